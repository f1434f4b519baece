#!/bin/bash
# The real program on a bare X server, driven by xdotool: every window it shows must hold
# exactly the pixels the headless backend gives for the same clicks and keys.
#
#   program_test.sh PATH/TO/tessera PATH/TO/tessera-snapshot OUTPUT-DIR
#
# Both run in a folder holding the program's shipped BACK1.BMP, so windows C and D show it.
# One session by mouse (the four buttons, then the launcher's close box with A to D open),
# one by keyboard (the four buttons again, then closing A by its close box, sizing A by its
# corner, active and inactive at several pointer speeds, and by its left border to the
# minimum, and the launcher's close box), and one that loses its X server. Before them, the
# program without a display, and with SDL's Wayland driver asked for (it runs on X11 all the
# same). Screenshots and the headless pictures stay in OUTPUT-DIR; every
# difference is named there.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"
begin_program_test "$@"
enter_picture_folder || exit 1

# click_button LETTER: a click at the centre of the launcher's button "New Form<LETTER>".
click_button() {
  local x y
  read -r x y < <(control_centre "$OUT/headless-launcher.json" "btnNewForm$1")
  click_and_settle "$x" "$y"
}

# click_close_box CLASS JSON: a click on the close box of the window of class CLASS, at its
# bounds in JSON.
click_close_box() {
  local left top width height x y
  read -r left top width height < <(window_bounds "$2" "$1")
  read -r x y < <(close_box_centre "$left" "$top" "$width")
  click_and_settle "$x" "$y"
}

# --- without a display --------------------------------------------------------------------
# Also where SDL's Wayland driver is asked for: the program runs on X11 or not at all.
for DISPLAY_SETTING in unset ":65000" "unset wayland" ":65000 wayland"; do
  read -r DISPLAY_NAME DRIVER <<<"$DISPLAY_SETTING"
  if [ "$DISPLAY_NAME" = unset ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY ${DRIVER:+SDL_VIDEODRIVER=$DRIVER} "$TESSERA" \
      >"$OUT/no-display.out" 2>"$OUT/no-display.err"
  else
    env -u WAYLAND_DISPLAY DISPLAY="$DISPLAY_NAME" ${DRIVER:+SDL_VIDEODRIVER=$DRIVER} "$TESSERA" \
      >"$OUT/no-display.out" 2>"$OUT/no-display.err"
  fi
  STATUS=$?
  [ $STATUS -eq 1 ] || fail "with DISPLAY $DISPLAY_SETTING the program ended with $STATUS, not 1"
  [ -s "$OUT/no-display.out" ] && fail "with DISPLAY $DISPLAY_SETTING it wrote to stdout"
  if [ "$(wc -l <"$OUT/no-display.err")" -ne 1 ] || [ -n "$(tail -n +2 "$OUT/no-display.err")" ]
  then
    fail "with DISPLAY $DISPLAY_SETTING stderr was not one line: $(cat "$OUT/no-display.err")"
  fi
  grep -q '^tessera: .' "$OUT/no-display.err" ||
    fail "with DISPLAY $DISPLAY_SETTING the message was: $(cat "$OUT/no-display.err")"
done
# The unreachable display is named, in the program's words alone.
[ "$(cat "$OUT/no-display.err")" = "tessera: cannot open the display :65000" ] ||
  fail "with DISPLAY :65000 the message was: $(cat "$OUT/no-display.err")"

start_xvfb || exit 1
screenshot "$OUT/desktop.png"  # the bare screen: what a closed window must uncover
headless launcher
headless four --open ABCD

# --- SDL's Wayland driver asked for, with an X server: the program runs on it as ever ------
export SDL_VIDEODRIVER=wayland
start_program "$TESSERA" "$OUT/wayland.log" || exit 1
unset SDL_VIDEODRIVER
click_button A
wait_for_visible_windows '^TfrmFuncA$' 1
close_launcher_and_expect_exit
[ -s "$OUT/wayland.log.err" ] && fail "asked for Wayland, it wrote: $(cat "$OUT/wayland.log.err")"
settle_screen "" 5

# --- the four buttons by mouse ------------------------------------------------------------
start_program "$TESSERA" "$OUT/mouse.log" || exit 1
for LETTER in A B C D; do click_button "$LETTER"; done
for KIND in A B C D; do wait_for_visible_windows "^TfrmFunc$KIND\$" 1; done
settle_screen "$OUT/mouse.png"
windows_match "$OUT/mouse.png" "$OUT/headless-four.png" "$OUT/headless-four.json" ||
  fail "clicked by mouse, the windows differ from the headless picture"
NAMED=$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)
[ "$NAMED" -eq 5 ] || fail "$NAMED windows are shown, not the launcher and A to D"

close_launcher_and_expect_exit

# --- the four buttons by keyboard ---------------------------------------------------------
# The focus starts on "New FormA"; each drawing window takes it when it opens, so a click on
# the launcher, away from its buttons, gives it back.
start_program "$TESSERA" "$OUT/keyboard.log" || exit 1
read -r LEFT TOP WIDTH HEIGHT < <(window_bounds "$OUT/headless-launcher.json" TfrmMain)
LAUNCHER_SPOT_X=$((LEFT + WIDTH - 10))
LAUNCHER_SPOT_Y=$((TOP + HEIGHT - 8))
keys_and_settle space
wait_for_visible_windows '^TfrmFuncA$' 1
click_and_settle $LAUNCHER_SPOT_X $LAUNCHER_SPOT_Y
keys_and_settle Tab Tab shift+Tab Return  # on to C, back to B
wait_for_visible_windows '^TfrmFuncB$' 1
click_and_settle $LAUNCHER_SPOT_X $LAUNCHER_SPOT_Y
keys_and_settle Tab Return                # C
wait_for_visible_windows '^TfrmFuncC$' 1
click_and_settle $LAUNCHER_SPOT_X $LAUNCHER_SPOT_Y
keys_and_settle Tab space                 # D, the last one opened and active, as headless
wait_for_visible_windows '^TfrmFuncD$' 1
settle_screen "$OUT/keyboard.png"
windows_match "$OUT/keyboard.png" "$OUT/headless-four.png" "$OUT/headless-four.json" ||
  fail "by keyboard, the windows differ from the headless picture of the same four clicks"
[ "$(window_count '^TfrmFunc')" -eq 4 ] || fail "by keyboard, not exactly A to D opened"

# --- closing A by its close box ------------------------------------------------------------
click_close_box TfrmFuncA "$OUT/headless-four.json"
wait_for_window_count 'TfrmFuncA' 0  # xdotool finds no window of that name
settle_screen "$OUT/closed.png"
headless closed --open BCD
windows_match "$OUT/closed.png" "$OUT/headless-closed.png" "$OUT/headless-closed.json" ||
  fail "after closing A, the other windows differ from the headless picture"
read -r LEFT TOP WIDTH HEIGHT < <(window_bounds "$OUT/headless-four.json" TfrmFuncA)
region_equal "$OUT/closed.png" "$OUT/desktop.png" "${WIDTH}x${HEIGHT}+${LEFT}+${TOP}" \
  uncovered || fail "where A was, the screen does not show the bare desktop again"

# --- sizing A by its bottom-right corner --------------------------------------------------
# Held inside the 4-pixel border, moved in steps by +100,+50: 300x300 becomes 400x350.
click_button A
wait_for_visible_windows '^TfrmFuncA$' 1
read -r LEFT TOP WIDTH HEIGHT < <(window_geometry '^TfrmFuncA$')
CORNER_X=$((LEFT + WIDTH - 2))
CORNER_Y=$((TOP + HEIGHT - 2))
screen_mark
xdotool mousemove $CORNER_X $CORNER_Y sleep 0.1 mousedown 1
for STEP in 1 2 3 4 5; do
  xdotool mousemove $((CORNER_X + STEP * 20)) $((CORNER_Y + STEP * 10)) sleep 0.05
done
xdotool mouseup 1
wait_for_screen_change 2
settle_screen "$OUT/resized.png"
GEOMETRY=$(window_geometry '^TfrmFuncA$')
[ "$GEOMETRY" = "$LEFT $TOP 400 350" ] || fail "A's window is $GEOMETRY after the drag"
headless resized --open BA --resize A=400x350
windows_match "$OUT/resized.png" "$OUT/headless-resized.png" "$OUT/headless-resized.json" ||
  fail "A sized by its corner differs from the headless picture of the same size"

# The press that activates A also sizes it, at any speed of the pointer: A inactive (the
# launcher clicked), its bottom-right corner dragged 5 motions out by so many pixels each.
for SPEED in 1 2 5 10 20; do
  click_and_settle $LAUNCHER_SPOT_X $LAUNCHER_SPOT_Y
  read -r LEFT TOP WIDTH HEIGHT < <(window_geometry '^TfrmFuncA$')
  screen_mark
  drag_in_steps $((LEFT + WIDTH - 2)) $((TOP + HEIGHT - 2)) "$SPEED" "$SPEED" 5
  wait_for_screen_change 2
  settle_screen "" 5
  GROWN="$LEFT $TOP $((WIDTH + 5 * SPEED)) $((HEIGHT + 5 * SPEED))"
  GEOMETRY=$(window_geometry '^TfrmFuncA$')
  [ "$GEOMETRY" = "$GROWN" ] ||
    fail "inactive A sized by $SPEED pixels a motion is $GEOMETRY, not $GROWN"
done

# --- sizing A by its left border to the minimum, released far away -----------------------
# The drag stops at the minimum width while the pointer goes on to the right, and the
# release there ends it. Then the same with the release lost: another client hides A and
# shows it again while the button is held, which ends the X server's pointer grab, so the
# release far away reaches no client. Either way the pointer passing over the launcher must
# not drag A further, and a click on "New FormB" must open a B.
drag_left_border_far_right() {  # drag_left_border_far_right [break]
  local left top width height x y step
  read -r left top width height < <(window_geometry '^TfrmFuncA$')
  x=$((left + 1))
  y=$((top + height / 2))
  screen_mark
  xdotool mousemove $x $y sleep 0.1 mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((x + step * 150)) $y sleep 0.05
  done
  wait_for_screen_change 2
  settle_screen "" 5
  if [ -n "${1:-}" ]; then
    local window
    window=$(xdotool search --name '^TfrmFuncA$' | head -n 1)
    xdotool windowunmap --sync "$window" windowmap --sync "$window"
  fi
  xdotool mouseup 1
  NARROW="$((left + width - 112)) $top 112 $height"
}
for LOST in "" lost; do
  drag_left_border_far_right $LOST
  wait_for_geometry '^TfrmFuncA$' "$NARROW" 2
  BEFORE=$(window_count '^TfrmFuncB$')
  read -r X Y < <(control_centre "$OUT/headless-launcher.json" btnNewFormB)
  xdotool mousemove 600 500 sleep 0.05 mousemove $((X + 40)) $((Y - 30)) sleep 0.05
  click_and_settle "$X" "$Y"
  wait_for_window_count '^TfrmFuncB$' $((BEFORE + 1))
  GEOMETRY=$(window_geometry '^TfrmFuncA$')
  [ "$GEOMETRY" = "$NARROW" ] || fail "${LOST:-released} drag: the pointer and click after it made A $GEOMETRY"
done

close_launcher_and_expect_exit

# --- losing the X server ------------------------------------------------------------------
# One line of the program's own, and status 1.
start_program "$TESSERA" "$OUT/lost.log" || exit 1
LOST_DISPLAY=$DISPLAY
stop_xvfb
if wait_for_exit "$PROGRAM_PID" 5; then
  PROGRAM_PID=""
  [ "$EXIT_STATUS" -eq 1 ] || fail "losing the X server ended the program with $EXIT_STATUS"
  [ "$(cat "$OUT/lost.log.err")" = "tessera: lost the connection to the display $LOST_DISPLAY" ] ||
    fail "losing the X server, stderr was: $(cat -A "$OUT/lost.log.err")"
else
  fail "the program still runs 5 s after its X server went"
fi

if [ "$E2E_FAILURES" -ne 0 ]; then
  note "$E2E_FAILURES checks failed; screenshots and headless pictures are in $OUT"
  exit 1
fi
note "all checks passed"
