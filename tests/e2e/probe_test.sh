#!/bin/bash
# The SDL backend on a real X server: sdl-probe's two windows must appear exactly where
# and as they were presented, and xdotool's input must come back as the right events,
# first on a bare server (the program moves its windows itself), then under openbox.
#
#   probe_test.sh PATH/TO/sdl-probe OUTPUT-DIR
set -u
PROBE=$1
OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"

PROBE_PID=""
cleanup() {
  [ -n "$PROBE_PID" ] && kill "$PROBE_PID" 2>/dev/null
  stop_xvfb
}
trap cleanup EXIT

rm -rf "$OUT"
mkdir -p "$OUT"

# The probe's windows (sdl_probe.cpp): A shown at 10,10 but moved to 100,80 before its
# first picture; B at 400,300.
A=$OUT/A.ppm
B=$OUT/B.ppm
GROWN=$OUT/A-grown.ppm

start_probe() {  # start_probe LOG
  TESSERA_LAUNCH_NS=$(date +%s%N) "$PROBE" --dump "$OUT" >"$1" 2>"$1.err" &
  PROBE_PID=$!
  expect_line "$1" 0 '"event":"ready"' 10
}

wait_for_probe_exit() {  # wait_for_probe_exit LOG
  local waited=0
  while kill -0 "$PROBE_PID" 2>/dev/null && [ $waited -lt 250 ]; do
    sleep 0.02
    waited=$((waited + 1))
  done
  wait "$PROBE_PID"
  local status=$?
  PROBE_PID=""
  [ $status -eq 0 ] || fail "the probe ended with status $status: $(cat "$1.err")"
  expect_line "$1" 0 '"event":"exit"' 1
}

# --- without a display -------------------------------------------------------------------
MESSAGE=$(env -u DISPLAY "$PROBE" 2>&1 >/dev/null)
STATUS=$?
[ $STATUS -eq 1 ] || fail "without a display the probe ended with $STATUS, not 1"
[ "$MESSAGE" = "tessera: cannot open the display (DISPLAY is not set)" ] ||
  fail "without a display the message was: $MESSAGE"

start_xvfb || exit 1

# --- a bare X server ---------------------------------------------------------------------
LOG=$OUT/events.jsonl
start_probe "$LOG" || exit 1
expect_line "$LOG" 0 '"wm":false,"ppi":96,"screen":[0,0,1024,768]' 1
expect_line "$LOG" 0 '"event":"before-present","mapped":false,"direct":true' 1
sleep 0.3
screenshot "$OUT/start.png"
region_matches "$OUT/start.png" 100 80 "$A" || fail "A is not at its final place as presented"
region_matches "$OUT/start.png" 400 300 "$B" || fail "B is not where it was presented"
region_is_plain "$OUT/start.png" 10 10 90x70 || fail "A left something at its first place"

# A was created "untitled", then given its title and a 32x32 icon.
WINDOW_A=$(xdotool search --name '^probe A$')
[ -n "$WINDOW_A" ] || fail "no window is titled \"probe A\""
ICON=$(xprop -id "$WINDOW_A" -f _NET_WM_ICON 32c _NET_WM_ICON | cut -d= -f2 | cut -d, -f1-3)
[ "$ICON" = " 32, 32, $((0xFF102030))" ] || fail "A's icon starts with$ICON"
# The window manager is told A's least size and the place the program gave it. The least
# width asked for (240) is more than A's own (200), which it comes down to.
HINTS=$(xprop -id "$WINDOW_A" WM_NORMAL_HINTS)
grep -q "program specified minimum size: 200 by 40" <<<"$HINTS" || fail "A's size hints: $HINTS"
grep -q "user specified location: 100, 80" <<<"$HINTS" || fail "A's size hints: $HINTS"

# Keys reach the window with the focus: A, raised last.
MARK=$(line_count "$LOG")
xdotool key a shift+b Tab Return KP_Enter Escape space Left Up Right Down alt+F4 ctrl+x 7
for KEY in '65,"shift":0' '66,"shift":1' '9,"shift":0' '27,"shift":0' '32,"shift":0' \
  '37,"shift":0' '38,"shift":0' '39,"shift":0' '40,"shift":0' '115,"shift":2' \
  '88,"shift":4' '55,"shift":0'; do
  expect_line "$LOG" "$MARK" "\"event\":\"KeyDown\",\"window\":\"A\",\"x\":0,\"y\":0,\"key\":$KEY"
done
expect_line "$LOG" "$MARK" '"event":"KeyUp","window":"A","x":0,"y":0,"key":66'
RETURN_DOWN='"event":"KeyDown","window":"A","x":0,"y":0,"key":13,'
RETURNS=$(tail -n +"$((MARK + 1))" "$LOG" | grep -cF "$RETURN_DOWN")
[ "$RETURNS" = 2 ] || fail "Return and keypad Enter gave $RETURNS Return presses, not 2"
refuse_line "$LOG" "$MARK" '"CloseRequest"'  # without a window manager Alt+F4 is a key

# Presses and releases in screen coordinates; a double click; another window and button.
MARK=$(line_count "$LOG")
xdotool mousemove 150 150 click 1
expect_line "$LOG" "$MARK" '"event":"MouseDown","window":"A","x":150,"y":150,"button":1,"clicks":1'
expect_line "$LOG" "$MARK" '"event":"MouseUp","window":"A","x":150,"y":150,"button":1'
sleep 0.7
MARK=$(line_count "$LOG")
xdotool mousemove 170 160 click --repeat 2 --delay 100 1
expect_line "$LOG" "$MARK" '"event":"MouseDown","window":"A","x":170,"y":160,"button":1,"clicks":2'
sleep 0.7
MARK=$(line_count "$LOG")
xdotool mousemove 450 350 click 3
expect_line "$LOG" "$MARK" '"event":"MouseDown","window":"B","x":450,"y":350,"button":3,"clicks":1'
expect_line "$LOG" "$MARK" '"event":"MouseMove","window":"B","x":450,"y":350'

# The probe captures the mouse on a press: moves outside the window still reach it.
MARK=$(line_count "$LOG")
xdotool mousemove 250 200 sleep 0.1 mousedown 1 sleep 0.2 mousemove 700 600 sleep 0.2 mouseup 1
expect_line "$LOG" "$MARK" '"event":"MouseMove","window":"A","x":700,"y":600'
expect_line "$LOG" "$MARK" '"event":"MouseUp","window":"A","x":700,"y":600,"button":1'

# A drag on the caption: the probe moves A itself while the motion keeps coming in true
# screen coordinates; the moves it made are not reported back as Moved.
MARK=$(line_count "$LOG")
xdotool mousemove 150 90 sleep 0.1 mousedown 1 sleep 0.2 mousemove 160 95 mousemove 175 110 \
  mousemove 190 125 mousemove 200 130 sleep 0.2 mouseup 1
expect_line "$LOG" "$MARK" '"event":"MouseMove","window":"A","x":175,"y":110'
expect_line "$LOG" "$MARK" '"event":"MouseUp","window":"A","x":200,"y":130,"button":1'
sleep 0.2
refuse_line "$LOG" "$MARK" '"event":"Moved"'
screenshot "$OUT/dragged.png"
region_matches "$OUT/dragged.png" 150 120 "$A" || fail "A is not where the drag left it"
region_is_plain "$OUT/dragged.png" 100 80 50x40 || fail "A left something where it was"

# B over A and away again: A's uncovered part is shown again without a new picture.
MARK=$(line_count "$LOG")
xdotool key m
expect_line "$LOG" "$MARK" '"event":"did","key":"M"'
sleep 0.2
screenshot "$OUT/covered.png"
region_matches "$OUT/covered.png" 150 100 "$B" || fail "B is not over A"
xdotool key n
expect_line "$LOG" "$MARK" '"event":"did","key":"N"'
sleep 0.3
screenshot "$OUT/uncovered.png"
region_matches "$OUT/uncovered.png" 150 120 "$A" || fail "A was not shown again when uncovered"
region_matches "$OUT/uncovered.png" 400 300 "$B" || fail "B is not back at its place"
refuse_line "$LOG" "$MARK" '"event":"Moved"'

# A new size and picture at once; hiding B and showing it elsewhere before any new picture.
MARK=$(line_count "$LOG")
xdotool key r
expect_line "$LOG" "$MARK" '"event":"did","key":"R"'
xdotool key h
expect_line "$LOG" "$MARK" '"event":"did","key":"H"'
xdotool key s
expect_line "$LOG" "$MARK" '"event":"did","key":"S"'
sleep 0.3
screenshot "$OUT/resized.png"
region_matches "$OUT/resized.png" 100 80 "$GROWN" || fail "A is not shown at its new size"
region_matches "$OUT/resized.png" 600 50 "$B" || fail "B is not shown again at its new place"
region_is_plain "$OUT/resized.png" 400 300 160x120 || fail "B is still at its old place"
refuse_line "$LOG" "$MARK" '"event":"Resized"'
refuse_line "$LOG" "$MARK" '"event":"Moved"'

# A new picture in part of the window, and only that part presented, shows over the rest.
MARK=$(line_count "$LOG")
xdotool key p
expect_line "$LOG" "$MARK" '"event":"did","key":"P"'
sleep 0.2
screenshot "$OUT/patched.png"
region_matches "$OUT/patched.png" 100 80 "$OUT/A-patched.ppm" || fail "a presented part is not shown"
refuse_line "$LOG" 0 '"event":"lent-size"'

# Waiting for events must not use the processor.
sleep 0.5
BEFORE=$(cpu_ns "$PROBE_PID")
sleep 5
AFTER=$(cpu_ns "$PROBE_PID")
IDLE_US=$(((AFTER - BEFORE) / 1000))
note "CPU time in 5 s idle: ${IDLE_US} us"
[ $IDLE_US -lt 10000 ] || fail "the idle probe used ${IDLE_US} us of CPU in 5 s"

# Another client destroys B, then A: close requests, and the probe survives the first.
MARK=$(line_count "$LOG")
xdotool windowclose "$(xdotool search --name '^probe B$')"
expect_line "$LOG" "$MARK" '"event":"CloseRequest","window":"B"'
expect_line "$LOG" "$MARK" '"event":"destroyed","window":"B"'
sleep 0.2
kill -0 "$PROBE_PID" 2>/dev/null || fail "the probe did not survive B's destruction"
xdotool windowclose "$(xdotool search --name '^probe A$')"
expect_line "$LOG" "$MARK" '"event":"CloseRequest","window":"A"'
wait_for_probe_exit "$LOG"
note "bare server: $(grep -o '"first_frame_ms_since_launch":[0-9.]*' "$LOG")"

# --- under a window manager ------------------------------------------------------------
start_window_manager || exit 1
# The font resolution the user set comes from the resource database.
RESOURCES=$(printf 'Xcursor.size:\t24\nXft.dpi:\t120\n')
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$RESOURCES"
LOG=$OUT/events-wm.jsonl
start_probe "$LOG" || exit 1
expect_line "$LOG" 0 '"wm":true,"ppi":120' 1
sleep 0.3
screenshot "$OUT/wm-start.png"
region_matches "$OUT/wm-start.png" 100 80 "$A" || fail "under the window manager A is misplaced"
region_matches "$OUT/wm-start.png" 400 300 "$B" || fail "under the window manager B is misplaced"

# The window manager moves A by its caption and sizes it by its corner, through hit tests.
MARK=$(line_count "$LOG")
xdotool mousemove 150 90 sleep 0.2 mousedown 1 sleep 0.2 mousemove 170 100 sleep 0.1 \
  mousemove 200 120 sleep 0.1 mousemove 210 130 sleep 0.3 mouseup 1
expect_line "$LOG" "$MARK" '"event":"Moved","window":"A","x":160,"y":120'
refuse_line "$LOG" "$MARK" '"event":"MouseDown","window":"A","x":150,"y":90'
sleep 0.2
screenshot "$OUT/wm-moved.png"
region_matches "$OUT/wm-moved.png" 160 120 "$A" || fail "A is not where the window manager put it"
MARK=$(line_count "$LOG")
xdotool mousemove 357 267 sleep 0.2 mousedown 1 sleep 0.2 mousemove 380 280 sleep 0.1 \
  mousemove 397 297 sleep 0.3 mouseup 1
expect_line "$LOG" "$MARK" '"event":"Resized","window":"A","x":0,"y":0,"width":240,"height":180'
sleep 0.3
screenshot "$OUT/wm-resized.png"
region_matches "$OUT/wm-resized.png" 160 120 "$GROWN" || fail "A's new size is not shown"

# Capture works with a window manager too.
MARK=$(line_count "$LOG")
xdotool mousemove 250 200 sleep 0.2 mousedown 1 sleep 0.2 mousemove 800 650 sleep 0.2 mouseup 1
expect_line "$LOG" "$MARK" '"event":"MouseDown","window":"A","x":250,"y":200,"button":1'
expect_line "$LOG" "$MARK" '"event":"MouseMove","window":"A","x":800,"y":650'
expect_line "$LOG" "$MARK" '"event":"MouseUp","window":"A","x":800,"y":650,"button":1'

# Minimized by the program, restored by the window manager, shown again as it was.
MARK=$(line_count "$LOG")
xdotool key i
expect_line "$LOG" "$MARK" '"event":"Minimized","window":"A"'
sleep 0.3
screenshot "$OUT/wm-minimized.png"
if region_matches "$OUT/wm-minimized.png" 160 120 "$GROWN" 2>/dev/null; then
  fail "A is still shown when minimized"
fi
xdotool windowactivate "$(xdotool search --name '^probe A$')"
expect_line "$LOG" "$MARK" '"event":"Restored","window":"A"'
sleep 0.3
screenshot "$OUT/wm-restored.png"
region_matches "$OUT/wm-restored.png" 160 120 "$GROWN" || fail "A is not shown again when restored"

# Alt+F4 is the window manager's: it asks A to close.
MARK=$(line_count "$LOG")
xdotool key alt+F4
expect_line "$LOG" "$MARK" '"event":"CloseRequest","window":"A"'
wait_for_probe_exit "$LOG"
note "window manager: $(grep -o '"first_frame_ms_since_launch":[0-9.]*' "$LOG")"

if [ "$E2E_FAILURES" -ne 0 ]; then
  note "$E2E_FAILURES checks failed; screenshots and event logs are in $OUT"
  exit 1
fi
note "all checks passed"
