#!/bin/sh
# Runs the program on the desktop; where there is no display, renders what it shows with
# the launcher and windows A and B open instead, and says where the picture went.
BUILD=${1:-build}
# X11, or Wayland through XWayland (which sets DISPLAY as well).
if [ -n "${DISPLAY:-}" ] && [ -x "$BUILD/tessera" ]; then
  exec "$BUILD/tessera"
fi
out="$BUILD/snapshot.png"
"$BUILD/tessera-snapshot" --open AB "$out" >"$BUILD/snapshot.json" || exit 1
echo "No display: rendered the launcher with windows A and B open to $out (description in $BUILD/snapshot.json)"
