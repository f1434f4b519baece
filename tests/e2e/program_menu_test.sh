#!/bin/bash
# The window menu and minimising on a real X server. On a bare server the library's own
# strips and its menu popup must hold the headless pictures' pixels, the menu must leave the
# focus with its window, and the strips restore and close. Under openbox the menu opens in
# the same place above the windows, and its Minimise is the manager's iconify.
#
#   program_menu_test.sh PATH/TO/tessera PATH/TO/tessera-snapshot OUTPUT-DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"
begin_program_test "$@"
enter_picture_folder || exit 1

# menu_field JSON FIELD: the open menu's bounds as WxH+X+Y (FIELD bounds), or the centre
# "X Y" of its item captioned FIELD.
menu_field() {
  python3 -c '
import json, sys
menu = json.load(open(sys.argv[1]))["menu"]
if sys.argv[2] == "bounds":
    b = menu["bounds"]
    print("%dx%d+%d+%d" % (b["width"], b["height"], b["left"], b["top"]))
else:
    b = [i for i in menu["items"] if i["caption"] == sys.argv[2]][0]["bounds"]
    print(b["left"] + b["width"] // 2, b["top"] + b["height"] // 2)
' "$1" "$2"
}

# popup_windows: the mapped override-redirect windows on the screen, one "WxH+X+Y" a line
# (a window manager keeps one of its own off the screen).
popup_windows() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | awk '
      /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
      /Width:/ {w = $NF} /Height:/ {h = $NF}
      /Map State: IsViewable/ {shown = 1} /Override Redirect State: yes/ {popup = 1}
      END {if (shown && popup && x + w > 0 && y + h > 0) print w "x" h "+" x "+" y}'
  done
}

focused_name() { xdotool getwindowfocus getwindowname 2>/dev/null; }

# icon_centre LEFT TOP: the centre of the caption icon of a window at LEFT,TOP (Look.h: the
# 4-pixel border, the first 20 pixels of the 19-pixel caption bar).
icon_centre() { echo "$(($1 + 4 + 10)) $(($2 + 4 + 9))"; }

headless launcher
headless A --open A
headless menu --open A --menu A
headless launcher-menu --open A --menu L
headless strip --open A --minimize A
headless strips --open A --minimize AL
MENU=$(menu_field "$OUT/headless-menu.json" bounds)
read -r A_LEFT A_TOP A_WIDTH A_HEIGHT < <(window_bounds "$OUT/headless-A.json" TfrmFuncA)
read -r ICON_X ICON_Y < <(icon_centre "$A_LEFT" "$A_TOP")
read -r BUTTON_X BUTTON_Y < <(control_centre "$OUT/headless-launcher.json" btnNewFormA)

# --- without a window manager ---------------------------------------------------------------
start_xvfb || exit 1
start_program "$TESSERA" "$OUT/bare.log" || exit 1
click_and_settle "$BUTTON_X" "$BUTTON_Y"
wait_for_visible_windows '^TfrmFuncA$' 1

click_and_settle "$ICON_X" "$ICON_Y" "$OUT/menu.png"
windows_match "$OUT/menu.png" "$OUT/headless-menu.png" "$OUT/headless-menu.json" ||
  fail "with the menu open, the windows differ from the headless picture"
region_equal "$OUT/menu.png" "$OUT/headless-menu.png" "$MENU" menu ||
  fail "the menu differs from the headless one"
[ "$(popup_windows)" = "$MENU" ] || fail "the popups shown are '$(popup_windows)', not $MENU"
[ "$(focused_name)" = TfrmFuncA ] || fail "the menu took the focus from A to '$(focused_name)'"
keys_and_settle Escape
settle_screen "$OUT/escaped.png"
[ -z "$(popup_windows)" ] || fail "Escape left the popup $(popup_windows)"
windows_match "$OUT/escaped.png" "$OUT/headless-A.png" "$OUT/headless-A.json" ||
  fail "after Escape the windows differ from the headless picture"

# A press on the icon of the launcher, which is not active, activates it and opens its menu;
# the keyboard focus goes with the active caption, and stays there once Escape closed the menu.
read -r LEFT TOP _ < <(window_bounds "$OUT/headless-launcher.json" TfrmMain)
read -r X Y < <(icon_centre "$LEFT" "$TOP")
click_and_settle "$X" "$Y" "$OUT/launcher-menu.png"
windows_match "$OUT/launcher-menu.png" "$OUT/headless-launcher-menu.png" \
  "$OUT/headless-launcher-menu.json" ||
  fail "a press on the inactive launcher's icon: the windows differ from the headless picture"
LAUNCHER_MENU=$(menu_field "$OUT/headless-launcher-menu.json" bounds)
[ "$(popup_windows)" = "$LAUNCHER_MENU" ] ||
  fail "a press on the inactive launcher's icon shows the popups '$(popup_windows)'"
region_equal "$OUT/launcher-menu.png" "$OUT/headless-launcher-menu.png" "$LAUNCHER_MENU" \
  launcher-menu || fail "the launcher's menu differs from the headless one"
[ "$(focused_name)" = frmMain ] || fail "the launcher's menu left the focus with '$(focused_name)'"
keys_and_settle Escape
[ -z "$(popup_windows)" ] || fail "Escape left the launcher's popup $(popup_windows)"
[ "$(focused_name)" = frmMain ] || fail "after Escape the focus is with '$(focused_name)'"

read -r X Y < <(close_box_centre "$A_LEFT" "$A_TOP" "$A_WIDTH")
click_and_settle $((X - 2 * 27)) "$Y" "$OUT/strip.png"  # the minimise box
[ "$(window_geometry '^TfrmFuncA$')" = "0 741 160 27" ] ||
  fail "minimised, A is at $(window_geometry '^TfrmFuncA$')"
windows_match "$OUT/strip.png" "$OUT/headless-strip.png" "$OUT/headless-strip.json" ||
  fail "minimised, A's strip and the launcher differ from the headless picture"
[ "$(focused_name)" = frmMain ] || fail "the focus went to '$(focused_name)', not the launcher"

keys_and_settle alt+space n
settle_screen "$OUT/strips.png"
windows_match "$OUT/strips.png" "$OUT/headless-strips.png" "$OUT/headless-strips.json" ||
  fail "the launcher minimised by its menu differs from the headless picture"

screen_mark
xdotool mousemove 60 754 click --repeat 2 --delay 60 1
wait_for_screen_change 2
settle_screen "$OUT/restored.png"
[ "$(window_geometry '^TfrmFuncA$')" = "$A_LEFT $A_TOP $A_WIDTH $A_HEIGHT" ] ||
  fail "a double click on its strip left A at $(window_geometry '^TfrmFuncA$')"
region_equal "$OUT/restored.png" "$OUT/headless-A.png" \
  "${A_WIDTH}x${A_HEIGHT}+${A_LEFT}+${A_TOP}" restored-A || fail "restored, A differs"

# The launcher's strip moved to the first place; its close box ends the program.
read -r X Y < <(close_box_centre 0 741 160)
click_and_expect_exit "$X" "$Y" 2 "closing the launcher's strip"

# --- under openbox ----------------------------------------------------------------------------
start_window_manager || exit 1
start_program "$TESSERA" "$OUT/wm.log" || exit 1
click_and_settle "$BUTTON_X" "$BUTTON_Y"
wait_for_visible_windows '^TfrmFuncA$' 1
settle_screen ""
click_and_settle "$ICON_X" "$ICON_Y" "$OUT/wm-menu.png"
[ "$(popup_windows)" = "$MENU" ] || fail "under openbox the popups are '$(popup_windows)', not $MENU"
region_equal "$OUT/wm-menu.png" "$OUT/headless-menu.png" "$MENU" wm-menu ||
  fail "under openbox the menu differs from the headless one"
[ "$(focused_name)" = TfrmFuncA ] || fail "under openbox the focus went to '$(focused_name)'"

read -r X Y < <(menu_field "$OUT/headless-menu.json" Minimise)
xdotool mousemove "$X" "$Y" click 1
WAITED=0
while [ "$(xdotool search --onlyvisible --name '^TfrmFuncA$' 2>/dev/null | wc -l)" -ne 0 ] &&
  [ $WAITED -lt 100 ]; do
  sleep 0.05
  WAITED=$((WAITED + 1))
done
[ $WAITED -lt 100 ] || fail "Minimise from the menu did not iconify A under openbox"
xprop -id "$(xdotool search --name '^TfrmFuncA$' | head -n 1)" WM_STATE 2>/dev/null |
  grep -q 'Iconic' || fail "under openbox A is not iconic"
[ -z "$(popup_windows)" ] || fail "the menu stayed open: $(popup_windows)"

xdotool search --name '^TfrmFuncA$' windowactivate 2>/dev/null
wait_for_visible_windows '^TfrmFuncA$' 1
[ "$(window_geometry '^TfrmFuncA$')" = "$A_LEFT $A_TOP $A_WIDTH $A_HEIGHT" ] ||
  fail "deiconified, A is at $(window_geometry '^TfrmFuncA$')"

read -r LEFT TOP WIDTH _ < <(window_geometry '^frmMain$')
read -r X Y < <(close_box_centre "$LEFT" "$TOP" "$WIDTH")
click_and_expect_exit "$X" "$Y" 2 "closing the launcher under openbox"

if [ "$E2E_FAILURES" -ne 0 ]; then
  note "$E2E_FAILURES checks failed; screenshots and headless pictures are in $OUT"
  exit 1
fi
note "all checks passed"
