#!/bin/bash
# The real program under a window manager (openbox): its windows must appear where the
# program puts them, with the headless picture's pixels; a drag of a caption must move the
# window through the window manager, which keeps to the library's minimum size; a
# double-click on a caption maximises and restores; and a click that arrives whole (press
# and release at once, as tools send it) starts no move that outlives it.
#
#   program_wm_test.sh PATH/TO/tessera PATH/TO/tessera-snapshot OUTPUT-DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"
begin_program_test "$@"

headless_launcher_and_a || exit 1

start_xvfb || exit 1
start_window_manager || exit 1
screenshot "$OUT/desktop.png"
start_program "$TESSERA" "$OUT/program.log" || exit 1

# The launcher where the program put it: left 10, bottom 40 pixels above the screen's.
read -r LEFT TOP WIDTH HEIGHT < <(window_bounds "$OUT/headless-launcher.json" TfrmMain)
[ "$LEFT $TOP $WIDTH $HEIGHT" = "10 637 386 91" ] ||
  fail "headless, the launcher is at $LEFT,$TOP, ${WIDTH}x$HEIGHT"
wait_for_geometry '^frmMain$' "$LEFT $TOP $WIDTH $HEIGHT" 5
settle_screen "$OUT/launcher.png"
windows_match "$OUT/launcher.png" "$OUT/headless-launcher.png" "$OUT/headless-launcher.json" ||
  fail "under openbox the launcher differs from the headless picture"

# Button A opens A at 10,10.
read -r X Y < <(control_centre "$OUT/headless-launcher.json" btnNewFormA)
xdotool mousemove "$X" "$Y" click 1
wait_for_visible_windows '^TfrmFuncA$' 1
read -r LEFT TOP WIDTH HEIGHT < <(window_bounds "$OUT/headless-A.json" TfrmFuncA)
wait_for_geometry '^TfrmFuncA$' "10 10 $WIDTH $HEIGHT" 5
settle_screen "$OUT/opened.png"
windows_match "$OUT/opened.png" "$OUT/headless-A.png" "$OUT/headless-A.json" ||
  fail "under openbox the launcher and A differ from the headless picture"

# A drag of A's caption by +200,+150, in steps: the window manager moves the window.
convert "$OUT/headless-A.png" -crop "${WIDTH}x${HEIGHT}+${LEFT}+${TOP}" +repage "$OUT/A.ppm"
GRAB_X=$((LEFT + 100))
GRAB_Y=$((TOP + 12))
xdotool mousemove $GRAB_X $GRAB_Y sleep 0.2 mousedown 1 sleep 0.2
for STEP in 1 2 3 4 5; do
  xdotool mousemove $((GRAB_X + STEP * 40)) $((GRAB_Y + STEP * 30)) sleep 0.1
done
xdotool sleep 0.2 mouseup 1
wait_for_geometry '^TfrmFuncA$' "$((LEFT + 200)) $((TOP + 150)) $WIDTH $HEIGHT" 5
settle_screen "$OUT/moved.png"
region_matches "$OUT/moved.png" $((LEFT + 200)) $((TOP + 150)) "$OUT/A.ppm" ||
  fail "A is not shown where the drag left it"
region_equal "$OUT/moved.png" "$OUT/desktop.png" "200x150+${LEFT}+${TOP}" left-behind ||
  fail "A left something where it was"

# A double-click on A's caption, its presses held a little as a hand holds them (the window
# manager takes each press), maximises A; one sent whole by xdotool restores it.
MOVED="$((LEFT + 200)) $((TOP + 150)) $WIDTH $HEIGHT"
CAPTION_X=$((LEFT + 200 + 100))
CAPTION_Y=$((TOP + 150 + 12))
xdotool mousemove $CAPTION_X $CAPTION_Y sleep 0.1 mousedown 1 sleep 0.05 mouseup 1 \
  sleep 0.05 mousedown 1 sleep 0.05 mouseup 1
wait_for_geometry '^TfrmFuncA$' "0 0 1024 768" 5
settle_screen "$OUT/own-maximized.png"
xdotool mousemove 300 10 click --repeat 2 --delay 80 1
wait_for_geometry '^TfrmFuncA$' "$MOVED" 5

# The manager's own maximise (wmctrl asks it as its window menu would) looks as the
# library's, restore box included; the manager's restore and the library's restore box
# each put A back where it was, and the manager's maximise is over.
A_ID=$(xdotool search --name '^TfrmFuncA$' | head -n 1)
manager_maximized() { xprop -id "$A_ID" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
wmctrl -i -r "$A_ID" -b add,maximized_vert,maximized_horz
wait_for_geometry '^TfrmFuncA$' "0 0 1024 768" 5
echo '{"windows": [{"class": "TfrmFuncA", "name": "A",
  "bounds": {"left": 0, "top": 0, "width": 1024, "height": 768}}]}' >"$OUT/maximized-A.json"
wait_for_windows_match "$OUT/manager-maximized.png" "$OUT/own-maximized.png" \
  "$OUT/maximized-A.json" ||
  fail "maximised by the manager, A differs from A maximised by its own caption"
wmctrl -i -r "$A_ID" -b remove,maximized_vert,maximized_horz
wait_for_geometry '^TfrmFuncA$' "$MOVED" 5
settle_screen "" 5
wait_for_geometry '^TfrmFuncA$' "$MOVED" 1
wmctrl -i -r "$A_ID" -b add,maximized_vert,maximized_horz
wait_for_geometry '^TfrmFuncA$' "0 0 1024 768" 5
settle_screen "" 5
read -r X Y < <(close_box_centre 0 0 1024)
xdotool mousemove $((X - 27)) "$Y" click 1
wait_for_geometry '^TfrmFuncA$' "$MOVED" 5
! manager_maximized || fail "A's restore box left the manager's maximise on"

# Sized by its bottom-right corner far up and left, A stops at the library's minimum size.
read -r LEFT TOP WIDTH HEIGHT < <(window_geometry '^TfrmFuncA$')
CORNER_X=$((LEFT + WIDTH - 2))
CORNER_Y=$((TOP + HEIGHT - 2))
xdotool mousemove $CORNER_X $CORNER_Y sleep 0.2 mousedown 1 sleep 0.2
for STEP in 1 2 3 4; do
  xdotool mousemove $((CORNER_X - STEP * 100)) $((CORNER_Y - STEP * 100)) sleep 0.1
done
xdotool sleep 0.2 mouseup 1
wait_for_geometry '^TfrmFuncA$' "$LEFT $TOP 112 27" 5

# A click sent whole on the launcher's caption: the pointer moving on afterwards takes no
# window along, and the keyboard still reaches the program (space on the launcher's focused
# button "New FormA" opens a second A).
read -r LEFT TOP WIDTH HEIGHT < <(window_geometry '^frmMain$')
xdotool mousemove $((LEFT + 150)) $((TOP + 12)) click 1
xdotool sleep 0.1 mousemove 500 300 sleep 0.1 mousemove 600 200
settle_screen "" 5
wait_for_geometry '^frmMain$' "$LEFT $TOP $WIDTH $HEIGHT" 1
xdotool key space
wait_for_window_count '^TfrmFuncA$' 2 5

close_launcher_and_expect_exit

if [ "$E2E_FAILURES" -ne 0 ]; then
  note "$E2E_FAILURES checks failed; screenshots and headless pictures are in $OUT"
  exit 1
fi
note "all checks passed"
