#!/bin/bash
# Window C over a BACK1.BMP that is not a bitmap, sized twice by another client while its
# error box is up (as a window manager's resize or `xdotool windowsize` does): the box stays
# the only one, in front, and takes Return; once it is dismissed no box is left, the program
# idles without using the processor or growing, and its launcher ends it. Run on a bare X
# server and under openbox.
#
#   program_stacked_box_test.sh PATH/TO/tessera PATH/TO/tessera-snapshot OUTPUT-DIR [openbox]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"
begin_program_test "$@"
MANAGER=${4:-}
mkdir -p "$OUT/work"
echo "this is not a picture" >"$OUT/work/BACK1.BMP"

(cd "$OUT/work" && "$SNAPSHOT" ../headless.png >../headless.json) ||
  { fail "tessera-snapshot did not run"; exit 1; }
read -r BUTTON_X BUTTON_Y < <(control_centre "$OUT/headless.json" btnNewFormC)

start_xvfb || exit 1
if [ "$MANAGER" = openbox ]; then start_window_manager || exit 1; fi
cd "$OUT/work" || exit 1
start_program "$TESSERA" "$OUT/program.log" || exit 1

xdotool mousemove "$BUTTON_X" "$BUTTON_Y" click 1
wait_for_visible_windows '^TfrmFuncC$' 1 || exit 1
wait_for_visible_windows '^tessera$' 1 || exit 1

C=$(xdotool search --name '^TfrmFuncC$' | head -n 1)
for SIZE in "320 300" "340 320"; do
  # shellcheck disable=SC2086  # two numbers
  xdotool windowsize "$C" $SIZE
  sleep 0.5
done
settle_screen "$OUT/under-box.png" 5
[ "$(window_count '^tessera$')" -eq 1 ] ||
  fail "$(window_count '^tessera$') boxes after two sizes of C, not one"
xdotool key Return
wait_for_window_count '^tessera$' 0 || fail "Return did not dismiss the box"
settle_screen "$OUT/dismissed.png" 5

# Idle: next to no processor time and no growth over two seconds.
CPU_BEFORE=$(cpu_ns "$PROGRAM_PID")
RSS_BEFORE=$(rss_kb "$PROGRAM_PID")
sleep 2
CPU_USED=$((($(cpu_ns "$PROGRAM_PID") - CPU_BEFORE) / 1000000))
RSS_GROWN=$(($(rss_kb "$PROGRAM_PID") - RSS_BEFORE))
[ "$CPU_USED" -lt 100 ] || fail "the idle program used $CPU_USED ms of processor time in 2 s"
[ "$RSS_GROWN" -lt 1024 ] || fail "the idle program grew by $RSS_GROWN kB in 2 s"
[ "$(window_count '^tessera$')" -eq 0 ] || fail "a box came back while the program idled"

close_launcher_and_expect_exit

if [ "$E2E_FAILURES" -ne 0 ]; then
  note "$E2E_FAILURES checks failed; screenshots and log are in $OUT"
  exit 1
fi
note "all checks passed"
