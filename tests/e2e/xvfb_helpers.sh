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
