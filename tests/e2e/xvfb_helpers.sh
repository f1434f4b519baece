# shellcheck shell=bash
# Shared harness for the end-to-end tests: a private X server, an optional window manager,
# screenshots and checks on them, and waiting for JSON event lines. Source it from bash:
#
#   . "$(dirname "$0")/xvfb_helpers.sh"
#   trap stop_xvfb EXIT   # or a cleanup of your own that ends with stop_xvfb
#   start_xvfb            # sets DISPLAY and XVFB_PID
#   screenshot shot.png
#   region_matches shot.png 100 80 expected.ppm || fail "window A is not where it belongs"
#
# Needs Xvfb, xdotool, xwd and ImageMagick (convert, compare).

XVFB_PID=""
WM_PID=""
E2E_FAILURES=0

note() { echo "e2e: $*" >&2; }

fail() {
  echo "e2e: FAIL: $*" >&2
  E2E_FAILURES=$((E2E_FAILURES + 1))
}

# Starts Xvfb on the first display number from 90 up without a lock file. Another test
# may take the same number between the look and the start, so a server that dies at once
# is retried on the next number. -displayfd tells when the server accepts clients.
start_xvfb() {
  local number ready
  for number in $(seq 90 189); do
    [ -e "/tmp/.X${number}-lock" ] && continue
    ready=$(mktemp)
    Xvfb ":${number}" -screen 0 1024x768x24 -noreset -nolisten tcp -displayfd 3 \
      3>"$ready" >/dev/null 2>&1 &
    XVFB_PID=$!
    local waited=0
    while [ ! -s "$ready" ] && kill -0 "$XVFB_PID" 2>/dev/null && [ $waited -lt 250 ]; do
      sleep 0.02
      waited=$((waited + 1))
    done
    if [ -s "$ready" ]; then
      rm -f "$ready"
      export DISPLAY=":${number}"
      note "Xvfb on $DISPLAY (pid $XVFB_PID)"
      return 0
    fi
    rm -f "$ready"
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  done
  echo "e2e: cannot start Xvfb on any display from :90 to :189" >&2
  return 1
}

stop_xvfb() {
  stop_window_manager
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  fi
}

# Starts openbox and waits until it announces itself on the root window.
start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  local waited=0
  while [ $waited -lt 250 ]; do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.02
    waited=$((waited + 1))
  done
  echo "e2e: the window manager did not start" >&2
  return 1
}

stop_window_manager() {
  if [ -n "$WM_PID" ]; then
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
    WM_PID=""
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
  fi
}

# screenshot FILE.png: the whole screen as it is now.
screenshot() {
  xwd -root -silent | convert xwd:- "png:$1"
}

# region_matches SHOT X Y EXPECTED: true when the part of SHOT at X,Y of EXPECTED's size
# holds exactly EXPECTED's pixels; otherwise says how many differ.
region_matches() {
  local shot=$1 x=$2 y=$3 expected=$4 size differing
  size=$(identify -format '%wx%h' "$expected")
  differing=$(convert "$shot" -crop "${size}+${x}+${y}" +repage ppm:- |
    compare -metric AE ppm:- "$expected" null: 2>&1)
  [ "$differing" = "0" ] && return 0
  note "$(basename "$expected") at $x,$y in $(basename "$shot"): $differing pixels differ"
  return 1
}

# region_is_plain SHOT X Y WIDTHxHEIGHT: true when that part of SHOT holds one colour only.
region_is_plain() {
  local colours
  colours=$(convert "$1" -crop "${4}+${2}+${3}" +repage -format '%k' info:)
  [ "$colours" = "1" ]
}

# line_count FILE: a mark for expect_line, so that it looks only at later lines.
line_count() { wc -l <"$1"; }

# expect_line FILE MARK TEXT [SECONDS]: waits until a line after MARK contains TEXT.
expect_line() {
  local file=$1 mark=$2 text=$3 seconds=${4:-5} waited=0
  while [ $waited -lt $((seconds * 50)) ]; do
    tail -n +"$((mark + 1))" "$file" 2>/dev/null | grep -qF -- "$text" && return 0
    sleep 0.02
    waited=$((waited + 1))
  done
  fail "no line with $text in $(basename "$file") after line $mark"
  return 1
}

# refuse_line FILE MARK TEXT: fails when a line after MARK contains TEXT.
refuse_line() {
  if tail -n +"$(($2 + 1))" "$1" | grep -qF -- "$3"; then
    fail "unexpected line with $3 in $(basename "$1") after line $2"
    return 1
  fi
}

# cpu_ns PID: the CPU time PID has used, in nanoseconds.
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }

# --- the program under test: its process, its windows, and pictures compared by window ---

PROGRAM_PID=""
EXIT_STATUS=""  # the status of the process wait_for_exit saw end

# start_program BINARY LOG [TITLE]: starts BINARY with stdout and stderr in LOG and
# LOG.err, and waits until its main window (titled TITLE, frmMain unless given) is shown
# and the screen has settled.
start_program() {
  "$1" >"$2" 2>"$2.err" &
  PROGRAM_PID=$!
  wait_for_visible_windows "^${3:-frmMain}\$" 1 10 || return 1
  settle_screen "" 5
}

# stop_program: ends the program if it still runs (for a trap).
stop_program() {
  if [ -n "$PROGRAM_PID" ]; then
    kill "$PROGRAM_PID" 2>/dev/null
    wait "$PROGRAM_PID" 2>/dev/null
    PROGRAM_PID=""
  fi
}

# wait_for_exit PID SECONDS: true once PID has ended within SECONDS; its status is then in
# EXIT_STATUS. False (PID left running) when it is still alive at the time limit.
# shellcheck disable=SC2034  # EXIT_STATUS is for the scripts that source this file
wait_for_exit() {
  local pid=$1 limit=$(($2 * 50)) waited=0
  EXIT_STATUS=""
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt $limit ]; do
    sleep 0.02
    waited=$((waited + 1))
  done
  kill -0 "$pid" 2>/dev/null && return 1
  wait "$pid"
  EXIT_STATUS=$?
  return 0
}

# window_count PATTERN: how many windows have a title matching PATTERN (a regular expression).
# A search that meets a window being destroyed dies of an X error; it is asked again.
window_count() {
  local found
  for _ in 1 2 3 4 5; do
    found=$(xdotool search --name "$1" 2>&1)
    case $found in *"X Error"*) continue ;; esac
    grep -c '^[0-9][0-9]*$' <<<"$found"
    return 0
  done
  echo "e2e: xdotool search --name $1 kept failing" >&2
  echo -1
}

# wait_for_window_count PATTERN COUNT [SECONDS]: waits until exactly COUNT windows have a
# title matching PATTERN.
wait_for_window_count() {
  local pattern=$1 count=$2 limit=$((${3:-5} * 50)) waited=0
  while [ "$(window_count "$pattern")" -ne "$count" ]; do
    if [ $waited -ge $limit ]; then
      fail "$(window_count "$pattern") windows titled like $pattern, not $count"
      return 1
    fi
    sleep 0.02
    waited=$((waited + 1))
  done
}

# wait_for_visible_windows PATTERN COUNT [SECONDS]: waits until COUNT windows titled like
# PATTERN are mapped. The SDL backend maps a window with its first picture, so this also
# waits for the first paint of a new window.
wait_for_visible_windows() {
  local limit=$((${3:-5} * 10)) waited=0 count
  while :; do
    count=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -c '^[0-9]')
    [ "$count" -eq "$2" ] && return 0
    if [ $waited -ge $limit ]; then
      fail "$count windows titled like $1 are shown, not $2"
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
}

# The screen as raw dumps, quick to take and to compare byte for byte, kept in SCREEN_DUMPS
# (a new temporary folder unless the script names one).
SCREEN_DUMPS=""
screen_dump() {
  [ -n "$SCREEN_DUMPS" ] || SCREEN_DUMPS=$(mktemp -d)
  mkdir -p "$SCREEN_DUMPS"
  xwd -root -silent >"$SCREEN_DUMPS/$1.xwd" 2>/dev/null
}

# screen_mark: remembers the screen as it is now, for wait_for_screen_change.
screen_mark() { screen_dump mark; }

# screen_changes_within SECONDS: true once the screen differs from the last mark.
screen_changes_within() {
  local limit=$(($1 * 20)) waited=0
  while [ $waited -lt $limit ]; do
    screen_dump now
    cmp -s "$SCREEN_DUMPS/mark.xwd" "$SCREEN_DUMPS/now.xwd" || return 0
    sleep 0.05
    waited=$((waited + 1))
  done
  return 1
}

# wait_for_screen_change [SECONDS]: as screen_changes_within, failing at the time limit.
wait_for_screen_change() {
  screen_changes_within "${1:-5}" && return 0
  fail "the screen did not change within ${1:-5} s"
  return 1
}

# settle_screen [SHOT.png] [SECONDS]: waits until three dumps in a row, 50 ms apart, are
# the same, then writes that picture to SHOT (when given).
settle_screen() {
  local shot=$1 limit=$((${2:-10} * 20)) waited=0 same=0
  screen_dump previous
  while [ $same -lt 2 ]; do
    if [ $waited -ge $limit ]; then
      fail "the screen did not settle within ${2:-10} s"
      return 1
    fi
    sleep 0.05
    waited=$((waited + 1))
    screen_dump now
    if cmp -s "$SCREEN_DUMPS/previous.xwd" "$SCREEN_DUMPS/now.xwd"; then
      same=$((same + 1))
    else
      same=0
      mv "$SCREEN_DUMPS/now.xwd" "$SCREEN_DUMPS/previous.xwd"
    fi
  done
  [ -z "$shot" ] || convert "xwd:$SCREEN_DUMPS/now.xwd" "png:$shot"
}

# click_and_settle X Y [SHOT.png]: a left click at X,Y; waits for the screen to change
# (not long: some clicks change nothing) and to settle again.
click_and_settle() {
  screen_mark
  xdotool mousemove "$1" "$2" click 1
  screen_changes_within 1
  settle_screen "${3:-}" 10
}

# keys_and_settle KEY...: as click_and_settle, for keys typed to the focused window.
keys_and_settle() {
  screen_mark
  xdotool key --delay 30 "$@"
  screen_changes_within 1
  settle_screen "" 10
}

# drag_in_steps X Y DX DY COUNT: presses the left button at X,Y, moves the pointer COUNT
# times by DX,DY (one motion event each, 50 ms apart) and releases it where it ends.
drag_in_steps() {
  local x=$1 y=$2 step
  xdotool mousemove "$x" "$y" sleep 0.1 mousedown 1
  for step in $(seq 1 "$5"); do
    xdotool mousemove $((x + step * $3)) $((y + step * $4)) sleep 0.05
  done
  xdotool mouseup 1
}

# json_windows JSON: one line per window of a tessera-snapshot description, bottom first:
# class, name, left, top, width, height.
json_windows() {
  python3 -c '
import json, sys
for w in json.load(open(sys.argv[1]))["windows"]:
    b = w["bounds"]
    print(w["class"], w["name"], b["left"], b["top"], b["width"], b["height"])
' "$1"
}

# window_bounds JSON CLASS: "LEFT TOP WIDTH HEIGHT" of the topmost window of class CLASS.
window_bounds() {
  json_windows "$1" | awk -v class="$2" '$1 == class {b = $3 " " $4 " " $5 " " $6} END {print b}'
}

# control_centre JSON NAME: the screen point "X Y" at the centre of the control NAME.
control_centre() {
  python3 -c '
import json, sys
for w in json.load(open(sys.argv[1]))["windows"]:
    for c in w["controls"]:
        if c["name"] == sys.argv[2]:
            b = c["bounds"]
            print(b["left"] + b["width"] // 2, b["top"] + b["height"] // 2)
' "$1" "$2"
}

# region_equal SHOT EXPECTED WxH+X+Y LABEL: true when both pictures hold the same pixels in
# that region; otherwise says how many differ and leaves both cuts and a difference picture
# beside SHOT, named after LABEL.
region_equal() {
  local shot=$1 expected=$2 geometry=$3 label=$4 base differing
  base="$(dirname "$shot")/${label}"
  convert "$shot" -crop "$geometry" +repage "$base.actual.ppm"
  convert "$expected" -crop "$geometry" +repage "$base.expected.ppm"
  differing=$(compare -metric AE "$base.actual.ppm" "$base.expected.ppm" null: 2>&1)
  if [ "$differing" = "0" ]; then
    rm -f "$base.actual.ppm" "$base.expected.ppm"
    return 0
  fi
  compare "$base.actual.ppm" "$base.expected.ppm" "$base.difference.png" 2>/dev/null
  note "$label ($geometry): $differing pixels differ between $(basename "$shot") and" \
    "$(basename "$expected"); see $base.*"
  return 1
}

# windows_match SHOT HEADLESS.png JSON: every window the description lists, cut from the
# screenshot and from the headless picture at its bounds, must hold the same pixels. Only
# the windows are compared, never the desktop around them.
windows_match() {
  local shot=$1 expected=$2 json=$3 name left top width height status=0
  while read -r _ name left top width height; do
    region_equal "$shot" "$expected" "${width}x${height}+${left}+${top}" \
      "$(basename "$shot" .png)-$name" || status=1
  done < <(json_windows "$json")
  return $status
}

# wait_for_windows_match SHOT HEADLESS.png JSON [SECONDS]: as windows_match, for a screen
# that is still on its way there (a window manager that has just taken the windows over
# shows them again in its own time); fails, naming the differences, at the time limit.
wait_for_windows_match() {
  local limit=$((${4:-5} * 10)) waited=0
  while :; do
    settle_screen "$1" 5 || return 1
    windows_match "$1" "$2" "$3" 2>/dev/null && return 0
    [ $waited -ge $limit ] && break
    sleep 0.1
    waited=$((waited + 1))
  done
  windows_match "$1" "$2" "$3"
}

# rss_kb PID: the resident set size of PID in kB.
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# close_box_centre LEFT TOP WIDTH: the screen point "X Y" at the centre of the close box of a
# window with those outer bounds (the frame's metrics are lib/forms/Look.h's: a 4-pixel
# border, a 19-pixel caption, boxes 27 pixels wide, the close box rightmost).
close_box_centre() { echo "$(($1 + $3 - 4 - 27 + 27 / 2)) $(($2 + 4 + 19 / 2))"; }

# window_geometry PATTERN: "LEFT TOP WIDTH HEIGHT" of the one window titled like PATTERN.
window_geometry() {
  local id
  id=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
  [ -n "$id" ] || return 1
  xdotool getwindowgeometry --shell "$id" |
    awk -F= '{v[$1] = $2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

# wait_for_geometry PATTERN "LEFT TOP WIDTH HEIGHT" SECONDS: waits until the one window
# titled like PATTERN has those bounds (a window manager places and moves windows in its own
# time).
wait_for_geometry() {
  local waited=0 limit=$(($3 * 50))
  while [ "$(window_geometry "$1")" != "$2" ]; do
    if [ $waited -ge $limit ]; then
      fail "the window titled like $1 is at $(window_geometry "$1"), not at $2"
      return 1
    fi
    sleep 0.02
    waited=$((waited + 1))
  done
}

# begin_test OUT: the usual start of a test script: program and server stopped on every exit,
# and a fresh output folder OUT whose dumps/ keeps the screen dumps.
begin_test() {
  trap 'stop_program; stop_xvfb' EXIT
  rm -rf "$1"
  mkdir -p "$1"
  SCREEN_DUMPS=$1/dumps
}

# begin_program_test TESSERA SNAPSHOT OUT [...]: begin_test for a script that runs the program
# (TESSERA) beside its snapshot tool (SNAPSHOT), with OUT its output folder; sets all three.
# shellcheck disable=SC2034  # for the scripts that source this file
begin_program_test() {
  TESSERA=$1
  SNAPSHOT=$2
  OUT=$3
  begin_test "$OUT"
}

# enter_picture_folder: makes OUT/pictures, holding the program's shipped BACK1.BMP, the
# current folder (PICTURES), so that windows C and D show it.
enter_picture_folder() {
  PICTURES="$OUT/pictures"
  mkdir -p "$PICTURES"
  cp "$HERE/../../data/BACK1.BMP" "$PICTURES/" || fail "the shipped BACK1.BMP is missing"
  cd "$PICTURES" || return 1
}

# headless NAME [OPTIONS...]: the snapshot tool's picture and description, run in PICTURES, as
# headless-NAME.png and headless-NAME.json in OUT.
headless() {
  local name=$1
  shift
  "$SNAPSHOT" --dir "$PICTURES" "$@" "$OUT/headless-$name.png" >"$OUT/headless-$name.json" ||
    fail "tessera-snapshot $* did not run"
}

# headless_launcher_and_a: the snapshot tool's pictures and descriptions of the launcher alone
# and with A open, as OUT/headless-launcher.* and OUT/headless-A.*.
headless_launcher_and_a() {
  (cd "$OUT" && "$SNAPSHOT" headless-launcher.png >headless-launcher.json &&
    "$SNAPSHOT" --open A headless-A.png >headless-A.json) ||
    { fail "tessera-snapshot did not run"; return 1; }
}

# click_and_expect_exit X Y SECONDS WHAT: a click at (X, Y) must end the program with status 0
# within SECONDS; WHAT names the click in the failures ("closing the launcher"). A program
# that goes on is shown in still-running.png and stopped.
click_and_expect_exit() {
  xdotool mousemove "$1" "$2" click 1
  if ! wait_for_exit "$PROGRAM_PID" "$3"; then
    settle_screen "$OUT/still-running.png" 2
    fail "the program still runs $3 s after $4"
    stop_program
    return 1
  fi
  PROGRAM_PID=""
  [ "$EXIT_STATUS" -eq 0 ] || fail "$4 ended the program with $EXIT_STATUS"
}

# close_launcher_and_expect_exit: the launcher's close box must end the program with
# status 0 within 2 seconds, whatever windows are still open.
close_launcher_and_expect_exit() {
  local left top width height x y
  read -r left top width height < <(window_geometry '^frmMain$')
  read -r x y < <(close_box_centre "$left" "$top" "$width")
  click_and_expect_exit "$x" "$y" 2 "closing the launcher"
}
