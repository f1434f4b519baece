#!/bin/bash
# The start-up benchmark of the desktop program, on the display DISPLAY names when it is set,
# else on a private Xvfb without a window manager:
#   0. every program once, kept on the screen: its window must show, at its size, with its
#      picture, or the timings below would be of programs that show nothing;
#   1. process start to the launcher's first frame, beside a minimal SDL2 program (as a
#      careful SDL2 user writes it, and once more started as the program's backend starts
#      SDL) and a GTK 3 window (when built), run by run in rotating order (interleave.py);
#   2. process start to exit when the launcher is closed right after its first frame;
#   3. resident memory of build/tessera with the launcher open, and at its peak once the
#      four buttons have been clicked;
#   4. CPU time build/tessera uses in 5 seconds of idling after start-up.
# Usage: bench/startup/run.sh [BUILD]   (BUILD defaults to build; RUNS=N sets the rounds, >= 20)
# Prints a table; every timed run (JSON) and the program's logs stay in BUILD/bench-startup.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-build}" && pwd) || exit 1
RUNS=${RUNS:-30}
PROGRAMS="$BUILD/bench/startup"
OUT="$BUILD/bench-startup"
IDLE_SECONDS=5

for needed in Xvfb xdotool python3; do
  command -v "$needed" >/dev/null || { echo "run.sh: $needed is missing (scripts/install-bench-deps.sh)" >&2; exit 1; }
done
for binary in "$BUILD/tessera" "$BUILD/tessera-snapshot" "$PROGRAMS/tessera_first_frame" \
  "$PROGRAMS/minimal_sdl" "$PROGRAMS/minimal_sdl_env"; do
  [ -x "$binary" ] || { echo "run.sh: $binary is not built" >&2; exit 1; }
done
[ "$RUNS" -ge 20 ] 2>/dev/null || { echo "run.sh: RUNS must be a number of at least 20" >&2; exit 1; }

. "$HERE/../../tests/e2e/xvfb_helpers.sh"
cleanup() {
  stop_program
  stop_xvfb
}
trap cleanup EXIT
mkdir -p "$OUT"
rm -f "$OUT"/*.json
if [ -n "${DISPLAY:-}" ]; then
  note "measuring on the display $DISPLAY"
else
  start_xvfb 2>"$OUT/xvfb.log" || exit 1
fi

# The CPU time of every thread of PID, in nanoseconds.
process_cpu_ns() {
  local task total=0 ns rest
  for task in /proc/"$1"/task/*/schedstat; do
    read -r ns rest <"$task" && total=$((total + ns))
  done
  echo "$total"
}

status_kb() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"; }

# "LEFT TOP WIDTH HEIGHT" of the one shown window titled like PATTERN (GTK names a hidden
# leader window like its shown one).
shown_window_geometry() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$id" ] || return 1
  xdotool getwindowgeometry --shell "$id" |
    awk -F= '{v[$1] = $2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

# The part WIDTHxHEIGHT+LEFT+TOP of the picture SHOT.
crop() { convert "$1" -crop "$2" +repage ppm:-; }

# check_window NAME TITLE WIDTH HEIGHT EXPECTED COMMAND...: runs COMMAND --stay until its one
# window titled TITLE is shown at WIDTH x HEIGHT and the screen has settled, then looks at
# its picture, and ends it. EXPECTED says what the picture must be: "rgb(R,G,B)" one colour,
# "plain" any one colour, or a picture file:geometry whose part it must equal pixel for pixel.
check_window() {
  local name=$1 title=$2 width=$3 height=$4 expected=$5 status=0 left top shown_width shown_height
  shift 5
  "$@" --stay >"$OUT/$name.check.log" 2>&1 &
  PROGRAM_PID=$!
  if wait_for_visible_windows "^$title\$" 1 10 && settle_screen "$OUT/$name.check.png" 5; then
    read -r left top shown_width shown_height < <(shown_window_geometry "^$title\$")
    local part="${shown_width}x${shown_height}+${left}+${top}"
    if [ "$shown_width $shown_height" != "$width $height" ]; then
      fail "$name's window is ${shown_width}x${shown_height}, not ${width}x${height}"
      status=1
    elif [ "${expected#rgb}" != "$expected" ]; then
      local colour
      colour=$(crop "$OUT/$name.check.png" "$part" | convert ppm:- -unique-colors -depth 8 \
        -format '%[pixel:p{0,0}]/%k' info:)
      [ "$colour" = "srgb${expected#rgb}/1" ] || [ "$colour" = "${expected}/1" ] ||
        { fail "$name's window is not all $expected ($colour)"; status=1; }
    elif [ "$expected" = plain ]; then
      region_is_plain "$OUT/$name.check.png" "$left" "$top" "${shown_width}x${shown_height}" ||
        { fail "$name's window holds no plain picture"; status=1; }
    else
      local differing
      crop "${expected%:*}" "${expected##*:}" >"$OUT/$name.expected.ppm"
      differing=$(crop "$OUT/$name.check.png" "$part" |
        compare -metric AE ppm:- "$OUT/$name.expected.ppm" null: 2>&1)
      [ "$differing" = "0" ] ||
        { fail "$name's window differs from its headless picture in $differing pixels"; status=1; }
    fi
  else
    status=1
  fi
  stop_program
  [ $status -eq 0 ] || echo "run.sh: $name did not show its window; see $OUT/$name.check.*" >&2
  return $status
}

check_windows() {
  "$BUILD/tessera-snapshot" "$OUT/launcher.png" >"$OUT/launcher.json" || return 1
  local launcher
  launcher=$(python3 -c '
import json, sys
main = next(w for w in json.load(open(sys.argv[1]))["windows"] if w["name"] == "frmMain")
b = main["bounds"]
print(b["width"], b["height"], "%dx%d+%d+%d" % (b["width"], b["height"], b["left"], b["top"]))
' "$OUT/launcher.json") || return 1
  local width height part
  read -r width height part <<<"$launcher"
  check_window tessera frmMain "$width" "$height" "$OUT/launcher.png:$part" \
    "$PROGRAMS/tessera_first_frame" || return 1
  check_window minimal_sdl minimal_sdl 386 91 "rgb(240,240,240)" "$PROGRAMS/minimal_sdl" || return 1
  check_window minimal_sdl_env minimal_sdl_env 386 91 "rgb(240,240,240)" \
    "$PROGRAMS/minimal_sdl_env" || return 1
  if [ -x "$PROGRAMS/gtk_window" ]; then
    check_window gtk3 gtk_window 386 91 plain "$PROGRAMS/gtk_window" || return 1
  fi
}

time_first_frames() {
  local programs=("tessera='$PROGRAMS/tessera_first_frame'" "minimal_sdl='$PROGRAMS/minimal_sdl'"
    "minimal_sdl_env='$PROGRAMS/minimal_sdl_env'")
  [ -x "$PROGRAMS/gtk_window" ] && programs+=("gtk3='$PROGRAMS/gtk_window'")
  python3 "$HERE/interleave.py" --warmup 3 --runs "$RUNS" --out "$OUT/first_frame.json" \
    "${programs[@]}" >"$OUT/first_frame.log" 2>&1 || { cat "$OUT/first_frame.log" >&2; return 1; }
}

time_close() {
  python3 "$HERE/interleave.py" --warmup 3 --runs "$RUNS" --out "$OUT/close.json" \
    "tessera_close='$PROGRAMS/tessera_first_frame' --close" \
    >"$OUT/close.log" 2>&1 || { cat "$OUT/close.log" >&2; return 1; }
}

# The screen point of the centre of button NAME on the real launcher: its place inside the
# launcher from the headless description, moved to where the launcher really is.
button_on_screen() {
  local left top width height
  read -r left top width height < <(window_geometry '^frmMain$') || return 1
  python3 -c '
import json, sys
windows = json.load(open(sys.argv[1]))["windows"]
main = next(w for w in windows if w["name"] == "frmMain")
button = next(c for c in main["controls"] if c["name"] == sys.argv[2])["bounds"]
print(int(sys.argv[3]) + button["left"] - main["bounds"]["left"] + button["width"] // 2,
      int(sys.argv[4]) + button["top"] - main["bounds"]["top"] + button["height"] // 2)
' "$OUT/launcher.json" "$1" "$left" "$top"
}

# Starts build/tessera, idles, then opens the drawing windows; leaves its figures in
# IDLE_NS, LAUNCHER_RSS, PEAK_HWM, PEAK_RSS and DRAWING_WINDOWS.
measure_program() {
  start_program "$BUILD/tessera" "$OUT/tessera.log" || return 1
  local before after
  before=$(process_cpu_ns "$PROGRAM_PID")
  sleep "$IDLE_SECONDS"
  after=$(process_cpu_ns "$PROGRAM_PID")
  IDLE_NS=$((after - before))
  LAUNCHER_RSS=$(status_kb "$PROGRAM_PID" VmRSS)
  local button point
  for button in btnNewFormA btnNewFormB btnNewFormC btnNewFormD; do
    point=$(button_on_screen "$button") || { fail "no launcher on the screen"; return 1; }
    # shellcheck disable=SC2086
    click_and_settle $point
  done
  DRAWING_WINDOWS=$(window_count '^TfrmFunc')
  PEAK_HWM=$(status_kb "$PROGRAM_PID" VmHWM)
  PEAK_RSS=$(status_kb "$PROGRAM_PID" VmRSS)
  kill -0 "$PROGRAM_PID" 2>/dev/null || { fail "build/tessera ended while measured"; return 1; }
}

check_windows || exit 1
time_first_frames || exit 1
time_close || exit 1
measure_program || { cat "$OUT/tessera.log.err" >&2; exit 1; }
[ "$E2E_FAILURES" -eq 0 ] || exit 1

python3 "$HERE/report.py" "$OUT/first_frame.json" "$OUT/close.json" \
  "$IDLE_NS" "$IDLE_SECONDS" "$LAUNCHER_RSS" "$PEAK_HWM" "$PEAK_RSS" "$DRAWING_WINDOWS"
