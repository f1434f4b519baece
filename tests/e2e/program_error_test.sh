#!/bin/bash
# The error box on a bare X server, raised by a real click on error-probe's button (its
# OnClick throws): the box must show the headless picture of the same click, centred on the
# screen above the probe's form, keep the form from reacting while it is up, go away on
# Return or Escape, and leave the program running.
#
#   program_error_test.sh PATH/TO/error-probe OUTPUT-DIR
set -u
PROBE=$1
OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"

begin_test "$OUT"
LOG=$OUT/probe.log
BOX_LINE='{"event": "box", "title": "tessera", "text": "Probe failure."}'

# lines_count TEXT: how many lines of the probe's log are exactly TEXT.
lines_count() { grep -cxF -- "$1" "$LOG"; }

# box_shown SHOT: the box is up, the only window titled "tessera", centred on the screen, and
# it and the form below hold the headless picture's pixels, the stop icon included.
box_shown() {
  local shot=$1 left top width height icon_x icon_y red
  wait_for_visible_windows '^tessera$' 1 || return 1
  settle_screen "$shot"
  read -r left top width height < <(window_geometry '^tessera$')
  [ "$left $top $width $height" = "$BOX_BOUNDS" ] ||
    fail "the box is at $left,$top, ${width}x$height, not at $BOX_BOUNDS"
  # Centred: the gaps left and right (above and below) differ by one pixel at most.
  if [ $(((left * 2 + width - 1024) ** 2)) -gt 1 ] || [ $(((top * 2 + height - 768) ** 2)) -gt 1 ]
  then
    fail "the box at $left,$top, ${width}x$height is not centred on the 1024x768 screen"
  fi
  windows_match "$shot" "$OUT/headless-box.png" "$OUT/headless-box.json" ||
    fail "the box or the form below it differs from the headless picture"
  # The icon sits 12 pixels into the client area: mostly the disc's red, a white centre.
  icon_x=$((left + 4 + 12))
  icon_y=$((top + 4 + 19 + 12))
  red=$(convert "$shot" -crop "32x32+${icon_x}+${icon_y}" +repage txt:- | grep -c '(224,40,40)')
  [ "$red" -gt 300 ] || fail "the box shows only $red pixels of the stop icon's red"
  [ "$(convert "$shot" -format "%[pixel:p{$((icon_x + 16)),$((icon_y + 16))}]" info:)" = \
    "srgb(255,255,255)" ] || fail "the stop icon has no white cross at its centre"
}

# box_dismissed_by KEY: KEY takes the box away and gives the form back.
box_dismissed_by() {
  xdotool key "$1"
  wait_for_window_count '^tessera$' 0 || fail "$1 did not dismiss the box"
  settle_screen "" 5
}

# --- the same click on the headless backend -------------------------------------------------
"$PROBE" --headless "$OUT/headless-box.png" >"$OUT/headless-box.json" ||
  { fail "error-probe --headless did not run"; exit 1; }
# The description's checks, one line each for what is wrong, then the box's bounds.
DESCRIPTION=$(python3 -c '
import json, sys
windows = json.load(open(sys.argv[1]))["windows"]
box = windows[-1]
buttons = [(c["class"], c["caption"]) for c in box["controls"]]
said = (box["class"], box["caption"], box.get("text"))
if said != ("TErrorBox", "tessera", "Probe failure."):
    print("the topmost window is not the box titled tessera saying Probe failure.:", box)
if buttons != [("TButton", "OK")]:
    print("the box has", buttons, "instead of one OK button")
if windows[0]["enabled"]:
    print("the form stays enabled while the box is up")
b = box["bounds"]
print("bounds", b["left"], b["top"], b["width"], b["height"])
' "$OUT/headless-box.json")
while read -r LINE; do
  case $LINE in
    bounds\ *) BOX_BOUNDS=${LINE#bounds } ;;
    *) fail "headless: $LINE" ;;
  esac
done <<<"$DESCRIPTION"
[ -n "${BOX_BOUNDS:-}" ] || exit 1
read -r BUTTON_X BUTTON_Y < <(control_centre "$OUT/headless-box.json" btnFail)

# --- on the desktop -------------------------------------------------------------------------
start_xvfb || exit 1
start_program "$PROBE" "$LOG" Probe || exit 1

xdotool mousemove "$BUTTON_X" "$BUTTON_Y" click 1
box_shown "$OUT/box.png"
[ "$(lines_count "$BOX_LINE")" -eq 1 ] ||
  fail "the first click did not report one box: $(cat "$LOG")"

# A click on the form's button while the box is up is handled before the Return that
# follows it, so a second box or a second click would show in the log.
xdotool mousemove "$BUTTON_X" "$BUTTON_Y" click 1
box_dismissed_by Return
[ "$(lines_count '{"event": "click"}')" -eq 1 ] ||
  fail "the form's button reacted while the box was up: $(cat "$LOG")"
[ "$(lines_count "$BOX_LINE")" -eq 1 ] || fail "a second box was raised: $(cat "$LOG")"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the probe did not survive its error"

# The program goes on: the next click raises the box again.
xdotool mousemove "$BUTTON_X" "$BUTTON_Y" click 1
box_shown "$OUT/box-again.png"
[ "$(lines_count "$BOX_LINE")" -eq 2 ] || fail "the second click did not report a box"
box_dismissed_by Escape

read -r LEFT TOP WIDTH _ < <(window_geometry '^Probe$')
read -r CLOSE_X CLOSE_Y < <(close_box_centre "$LEFT" "$TOP" "$WIDTH")
click_and_expect_exit "$CLOSE_X" "$CLOSE_Y" 2 "closing the probe"

if [ "$E2E_FAILURES" -ne 0 ]; then
  note "$E2E_FAILURES checks failed; screenshots, headless picture and log are in $OUT"
  exit 1
fi
note "all checks passed"
