#!/bin/sh
# Runs the program on the desktop in data/, the folder that holds the shipped BACK1.BMP, so
# the picture windows find it; where there is no display, renders what it shows with the
# launcher and windows A to D open instead, and says where the picture went.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PICTURES="$ROOT/data"
BUILD=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "run.sh: no build folder ${1:-build}" >&2; exit 1; }
# X11, or Wayland through XWayland (which sets DISPLAY as well).
if [ -n "${DISPLAY:-}" ] && [ -x "$BUILD/tessera" ]; then
  cd "$PICTURES" && exec "$BUILD/tessera"
fi
out="$BUILD/snapshot.png"
"$BUILD/tessera-snapshot" --dir "$PICTURES" --open ABCD "$out" >"$BUILD/snapshot.json" || exit 1
echo "No display: rendered the launcher with windows A to D open (run in $PICTURES, beside BACK1.BMP) to $out (description in $BUILD/snapshot.json)"
