#!/bin/bash
# Many windows at once: 300 clicks on the launcher's buttons A and B, alternately and as fast
# as xdotool sends them, must open 300 windows, each costing little more than its picture;
# closing them all must leave the program running with its launcher alone, its memory back
# near what the launcher alone used, and the launcher still working. Twice, so that memory kept for good on the first round (caches,
# the allocator's pools) can be told from memory lost on every round. The same 300 clicks on
# the headless backend must give 300 windows with unique names.
#
#   reliability_test.sh PATH/TO/tessera PATH/TO/tessera-snapshot OUTPUT-DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"
begin_program_test "$@"
PAIRS=150  # clicks on A and on B

# --- the headless backend -------------------------------------------------------------------
LETTERS=$(printf 'AB%.0s' $(seq $PAIRS))
START=$(date +%s%N)
(cd "$OUT" && "$SNAPSHOT" --open "$LETTERS" headless-many.png >headless-many.json) ||
  fail "tessera-snapshot --open with $((2 * PAIRS)) letters did not run"
note "headless: $((2 * PAIRS)) clicks in $((($(date +%s%N) - START) / 1000000)) ms"
HEADLESS=$(python3 -c '
import json, sys
windows = json.load(open(sys.argv[1]))["windows"]
names = [w["name"] for w in windows]
kinds = [w["class"] for w in windows]
print(len(windows), len(set(names)), kinds.count("TfrmFuncA"), kinds.count("TfrmFuncB"))
' "$OUT/headless-many.json")
[ "$HEADLESS" = "$((2 * PAIRS + 1)) $((2 * PAIRS + 1)) $PAIRS $PAIRS" ] ||
  fail "headless: windows, unique names, A and B: $HEADLESS, not" \
    "$((2 * PAIRS + 1)) $((2 * PAIRS + 1)) $PAIRS $PAIRS"
(cd "$OUT" && "$SNAPSHOT" headless-launcher.png >headless-launcher.json &&
  "$SNAPSHOT" --open AB headless-AB.png >headless-AB.json &&
  "$SNAPSHOT" --open A headless-A.png >headless-A.json) || fail "tessera-snapshot did not run"

# --- helpers --------------------------------------------------------------------------------
read -r A_X A_Y < <(control_centre "$OUT/headless-launcher.json" btnNewFormA)
read -r B_X B_Y < <(control_centre "$OUT/headless-launcher.json" btnNewFormB)
read -r LEFT TOP WIDTH _ < <(window_bounds "$OUT/headless-AB.json" TfrmFuncA)
read -r CLOSE_A_X CLOSE_A_Y < <(close_box_centre "$LEFT" "$TOP" "$WIDTH")
read -r LEFT TOP WIDTH _ < <(window_bounds "$OUT/headless-AB.json" TfrmFuncB)
read -r CLOSE_B_X CLOSE_B_Y < <(close_box_centre "$LEFT" "$TOP" "$WIDTH")

# settled_rss: the resident set once three samples 200 ms apart agree (at most 3 s).
settled_rss() {
  local previous=-1 current same=0 tries=0
  while [ $same -lt 2 ] && [ $tries -lt 15 ]; do
    current=$(rss_kb "$PROGRAM_PID")
    if [ "$current" = "$previous" ]; then same=$((same + 1)); else same=0; fi
    previous=$current
    tries=$((tries + 1))
    sleep 0.2
  done
  echo "$current"
}

# lowest_rss_within TARGET: the lowest resident set seen in 4 s, sampled every 250 ms, or
# the first at most TARGET (the allocator may give freed memory back late, or never).
lowest_rss_within() {
  local lowest current tries
  lowest=$(rss_kb "$PROGRAM_PID")
  for tries in $(seq 16); do
    [ "$lowest" -le "$1" ] && break
    sleep 0.25
    current=$(rss_kb "$PROGRAM_PID")
    [ "$current" -lt "$lowest" ] && lowest=$current
  done
  echo "$lowest"
}

# rss_parts: the anonymous, file and shared-memory parts of the resident set.
rss_parts() {
  awk '/^Rss(Anon|File|Shmem):/ {printf "%s %s kB  ", $1, $2}' "/proc/$PROGRAM_PID/status"
}

# wait_for_counts_to_settle: the drawing windows' count stops changing (the program closes
# them in its own time; the screen cannot tell, as each one uncovers a window just like it).
wait_for_counts_to_settle() {
  local previous=-1 current same=0 waited=0
  while [ $same -lt 3 ] && [ $waited -lt 300 ]; do
    current=$(window_count '^TfrmFunc')
    if [ "$current" = "$previous" ]; then same=$((same + 1)); else same=0; fi
    previous=$current
    waited=$((waited + 1))
    sleep 0.1
  done
}

# open_many: the 300 clicks in one xdotool command, without pauses; every one must count.
open_many() {
  local steps=() start
  for _ in $(seq $PAIRS); do
    steps+=(mousemove "$A_X" "$A_Y" mousedown 1 mouseup 1 mousemove "$B_X" "$B_Y" mousedown 1
      mouseup 1)
  done
  start=$(date +%s%N)
  xdotool "${steps[@]}"
  wait_for_window_count '^TfrmFuncA$' $PAIRS 60 &&
    wait_for_window_count '^TfrmFuncB$' $PAIRS 60 || return 1
  # A window is mapped with its first picture: then every one has been painted.
  wait_for_visible_windows '^TfrmFunc' $((2 * PAIRS)) 60 || return 1
  note "$((2 * PAIRS)) windows shown" \
    "$((($(date +%s%N) - start) / 1000000)) ms after the first click"
}

# close_all: clicks on the close boxes of the topmost A and B, one click per window still
# open, until none is left. A window goes once the messages already queued are handled, so
# clicks that come too fast land on the same window; the next round makes up for them.
close_all() {
  local round steps a b start
  start=$(date +%s%N)
  for round in $(seq 20); do
    a=$(window_count '^TfrmFuncA$')
    b=$(window_count '^TfrmFuncB$')
    if [ $((a + b)) -eq 0 ]; then
      note "closed in $((round - 1)) rounds, $((($(date +%s%N) - start) / 1000000)) ms"
      return 0
    fi
    steps=()
    for _ in $(seq "$a"); do
      steps+=(mousemove "$CLOSE_A_X" "$CLOSE_A_Y" mousedown 1 mouseup 1 sleep 0.02)
    done
    for _ in $(seq "$b"); do
      steps+=(mousemove "$CLOSE_B_X" "$CLOSE_B_Y" mousedown 1 mouseup 1 sleep 0.02)
    done
    xdotool "${steps[@]}"
    wait_for_counts_to_settle
  done
  fail "after 20 rounds of clicks on the close boxes, $(window_count '^TfrmFunc') windows remain"
  return 1
}

# within_tenth_of ACTUAL BASE: true when ACTUAL is at most 10% above BASE.
within_tenth_of() { [ $(($1 * 10)) -le $(($2 * 11)) ]; }

# --- the desktop ----------------------------------------------------------------------------
start_xvfb || exit 1
start_program "$TESSERA" "$OUT/program.log" || exit 1
LAUNCHER_RSS=$(settled_rss)
note "RSS, the launcher alone: $LAUNCHER_RSS kB ($(rss_parts))"

LOWEST_RSS=""
PEAK_RSS=0
for ROUND in 1 2; do
  open_many || break
  OPEN_RSS=$(settled_rss)
  [ "$OPEN_RSS" -gt "$PEAK_RSS" ] && PEAK_RSS=$OPEN_RSS
  note "RSS, round $ROUND, $((2 * PAIRS)) windows: $OPEN_RSS kB ($(rss_parts))"
  close_all || break
  kill -0 "$PROGRAM_PID" 2>/dev/null || { fail "the program died"; break; }
  REMAINING=$(xdotool search --name '^TfrmFunc' 2>/dev/null | wc -l)
  [ "$REMAINING" -eq 0 ] || fail "round $ROUND: $REMAINING drawing windows remain"
  [ "$(window_count '^frmMain$')" -eq 1 ] || fail "round $ROUND: the launcher is gone"
  ROUND_RSS=$(lowest_rss_within $((LAUNCHER_RSS * 11 / 10)))
  note "RSS, round $ROUND, all closed: $ROUND_RSS kB ($(rss_parts))"
  if [ "$ROUND" -eq 2 ] && ! within_tenth_of "$ROUND_RSS" "$LOWEST_RSS"; then
    fail "memory grows round by round: $ROUND_RSS kB after round 2, $LOWEST_RSS kB after round 1"
  fi
  if [ -z "$LOWEST_RSS" ] || [ "$ROUND_RSS" -lt "$LOWEST_RSS" ]; then LOWEST_RSS=$ROUND_RSS; fi
done
# Every window costs about its picture, which is the very memory the X server shows: at
# most 512 kB for one of 300x300. Closing them all gives that back. What stays is kept once,
# in the first burst: SDL's and Xlib's event queues keep the entries they grew by, and the
# heap's pages around them stay partly used, so giving freed memory back (malloc_trim) cannot
# return them (measured: 750 kB in use of a 1260 kB heap). How much that is depends on how
# many clicks pile up before the program reads them, so on the machine's speed: 7-9% above the
# launcher alone on 15 cores, 15% on 2. The bound is 25%; memory lost on every round is what
# the round-by-round check above catches.
if [ -n "$LOWEST_RSS" ]; then
  PER_WINDOW=$(((PEAK_RSS - LAUNCHER_RSS) / (2 * PAIRS)))
  note "RSS per open window: $PER_WINDOW kB; after closing every window: $LOWEST_RSS kB," \
    "launcher alone $LAUNCHER_RSS kB ($(((LOWEST_RSS - LAUNCHER_RSS) * 100 / LAUNCHER_RSS))%" \
    "above), peak $PEAK_RSS kB"
  [ "$PER_WINDOW" -le 512 ] || fail "memory: $PER_WINDOW kB per open window, more than 512 kB"
  [ $((LOWEST_RSS * 100)) -le $((LAUNCHER_RSS * 125)) ] ||
    fail "memory: $LOWEST_RSS kB after closing every window, more than 25% above the" \
      "launcher alone ($LAUNCHER_RSS kB)"
fi

# The launcher still works as at the start: one more A, as the headless program shows it.
kill -0 "$PROGRAM_PID" 2>/dev/null || exit 1
xdotool mousemove "$A_X" "$A_Y" click 1
wait_for_visible_windows '^TfrmFuncA$' 1
settle_screen "$OUT/after.png"
windows_match "$OUT/after.png" "$OUT/headless-A.png" "$OUT/headless-A.json" ||
  fail "after the many windows, A and the launcher differ from the headless picture"

close_launcher_and_expect_exit

if [ "$E2E_FAILURES" -ne 0 ]; then
  note "$E2E_FAILURES checks failed; screenshots, headless pictures and the log are in $OUT"
  exit 1
fi
note "all checks passed"
