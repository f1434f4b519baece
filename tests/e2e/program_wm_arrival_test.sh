#!/bin/bash
# A window manager (openbox) that starts while the program runs, then dies: the windows
# already open must get no frame of the manager's around their own and keep their place,
# their caption drags must go to the manager while it runs (its Escape drops a move), and
# back to the program once it is gone.
#
#   program_wm_arrival_test.sh PATH/TO/tessera PATH/TO/tessera-snapshot OUTPUT-DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"
begin_program_test "$@"

headless_launcher_and_a || exit 1

# drag_caption PATTERN DX DY [KEY]: holds the left button on the caption of the window
# titled like PATTERN, moves the pointer by DX,DY in steps, waits until the window has
# followed, types KEY (if given) while the button is still held, and lets go.
drag_caption() {
  local left top width height x y step
  read -r left top width height < <(window_geometry "$1")
  x=$((left + 100))
  y=$((top + 12))
  xdotool mousemove $x $y sleep 0.2 mousedown 1 sleep 0.2
  for step in 1 2 3 4; do
    xdotool mousemove $((x + step * $2 / 4)) $((y + step * $3 / 4)) sleep 0.05
  done
  wait_for_geometry "$1" "$((left + $2)) $((top + $3)) $width $height" 5
  [ -n "${4:-}" ] && xdotool key "$4"
  xdotool sleep 0.1 mouseup 1
}

start_xvfb || exit 1
start_program "$TESSERA" "$OUT/program.log" || exit 1
read -r X Y < <(control_centre "$OUT/headless-launcher.json" btnNewFormA)
click_and_settle "$X" "$Y"
wait_for_visible_windows '^TfrmFuncA$' 1
read -r LEFT TOP WIDTH HEIGHT < <(window_bounds "$OUT/headless-A.json" TfrmFuncA)
PLACE="$LEFT $TOP $WIDTH $HEIGHT"
wait_for_geometry '^TfrmFuncA$' "$PLACE" 5

# --- the manager arrives --------------------------------------------------------------------
start_window_manager || exit 1
for NAME in frmMain TfrmFuncA; do
  WINDOW=$(xdotool search --name "^$NAME\$" | head -n 1)
  WAITED=0
  until xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; do
    [ $WAITED -ge 250 ] && { fail "openbox did not take $NAME over"; break; }
    sleep 0.02
    WAITED=$((WAITED + 1))
  done
  EXTENTS=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | cut -d= -f2)
  [ "$EXTENTS" = " 0, 0, 0, 0" ] || fail "openbox gives $NAME a frame of$EXTENTS"
done
wait_for_geometry '^TfrmFuncA$' "$PLACE" 5
# Openbox gives the focus to no window as it starts; a click on A's client area makes A the
# active window again, as it was before.
xdotool mousemove $((LEFT + WIDTH / 2)) $((TOP + HEIGHT / 2)) click 1
wait_for_windows_match "$OUT/managed.png" "$OUT/headless-A.png" "$OUT/headless-A.json" 5 ||
  fail "once openbox runs, the launcher and A differ from the headless picture"

# A drag of A's caption is openbox's now: Escape during it puts A back.
drag_caption '^TfrmFuncA$' 80 60 Escape
wait_for_geometry '^TfrmFuncA$' "$PLACE" 5

# --- the manager dies -------------------------------------------------------------------------
# Killed outright, it leaves the root's _NET_SUPPORTING_WM_CHECK behind, naming a window
# that is gone; the program drags its windows itself again.
CHECK=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')
kill -KILL "$WM_PID"
wait "$WM_PID" 2>/dev/null
WM_PID=""
WAITED=0
while xprop -id "$CHECK" >/dev/null 2>&1; do
  [ $WAITED -ge 250 ] && { fail "openbox's check window outlived it"; break; }
  sleep 0.02
  WAITED=$((WAITED + 1))
done
settle_screen "" 5
wait_for_geometry '^TfrmFuncA$' "$PLACE" 5
drag_caption '^TfrmFuncA$' 80 60
settle_screen "$OUT/dragged.png"
wait_for_geometry '^TfrmFuncA$' "$((LEFT + 80)) $((TOP + 60)) $WIDTH $HEIGHT" 2

close_launcher_and_expect_exit

if [ "$E2E_FAILURES" -ne 0 ]; then
  note "$E2E_FAILURES checks failed; screenshots and headless pictures are in $OUT"
  exit 1
fi
note "all checks passed"
