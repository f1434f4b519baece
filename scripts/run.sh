#!/bin/sh
# Runs the program on the desktop; where there is no display, renders what it shows with
# the launcher and windows A and B open instead, and says where the picture went.
BUILD=${1:-build}
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  if [ -x "$BUILD/tessera" ]; then
    exec "$BUILD/tessera"
  fi
fi
out="$BUILD/snapshot.png"
"$BUILD/tessera-snapshot" --open AB "$out" >"$BUILD/snapshot.json" || exit 1
echo "No display: rendered the launcher with windows A and B open to $out (description in $BUILD/snapshot.json)"
