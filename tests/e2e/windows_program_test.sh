#!/bin/bash
# The Windows program under Wine on a bare X server, driven by xdotool: every window it shows
# must hold exactly the pixels the Windows snapshot tool gives for the same clicks.
#
#   windows_program_test.sh FOLDER OUTPUT-DIR [bare|openbox]
#
# FOLDER holds tessera.exe, tessera-snapshot.exe and BACK1.BMP, as the package does.
# WINEPREFIX names the Wine prefix to use (scripts/test-windows.sh sets it); the server is
# bare (the default) or runs openbox. In order: the program without a display; the launcher
# where it belongs; the four buttons opening A to D; D's window menu opened by its icon (and,
# bare, by Alt+Space) and closed by Escape; D moved by a drag of its caption; A sized
# by a drag of its corner, then (bare) maximised and restored by double clicks on its caption;
# D closed by its close box where the drag left it; B maximised, restored and minimised by its
# boxes; C closed by Alt+F4; the launcher's close box ending the program; then, at 144 pixels
# per inch, the launcher again and Alt+F4 on it ending the program. The windows are borderless
# to Wine, so the frames on the screen are the library's own: a frame of Wine's or of the
# window manager's would show in every comparison. Screenshots and the headless pictures stay
# in OUTPUT-DIR.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"
# The screen as the server holds it, in one read of the root window. Wine gives its windows a
# colormap of its own, unlike the root's; xwd then builds its dump window by window and reads
# a window that lies wholly inside another of the same visual through the lower one, where
# it is hidden: a menu opened over its window dumps black though the screen shows it.
screen_dump() {
  [ -n "$SCREEN_DUMPS" ] || SCREEN_DUMPS=$(mktemp -d)
  mkdir -p "$SCREEN_DUMPS"
  import -silent -window root -screen "xwd:$SCREEN_DUMPS/$1.xwd" 2>/dev/null
}
screenshot() { import -silent -window root -screen "png:$1"; }
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 FOLDER OUTPUT-DIR [bare|openbox]" >&2; exit 2; }
MANAGER=${3:-bare}
BUILD=$(cd "$1" && pwd) || exit 2
OUT=$2
TESSERA=$BUILD/tessera.exe
SNAPSHOT=$BUILD/tessera-snapshot.exe
export WINEDEBUG=-all
# Wine's own processes (its desktop among them) keep the display they started on; each part
# of the test starts them afresh and the end stops them.
end_wine() { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; }
trap 'stop_program; end_wine; stop_xvfb' EXIT
rm -rf "$OUT"
mkdir -p "$OUT"
SCREEN_DUMPS=$OUT/dumps
PICTURES=$OUT/pictures
mkdir -p "$PICTURES"
cp "$BUILD/BACK1.BMP" "$PICTURES/" || fail "the packaged BACK1.BMP is missing"
cd "$PICTURES" || exit 1

# headless NAME [OPTIONS...]: the Windows snapshot tool's picture and description, as
# headless-NAME.png and headless-NAME.json in OUT.
headless() {
  local name=$1
  shift
  wine "$SNAPSHOT" "$@" "$OUT/headless-$name.png" | tr -d '\r' >"$OUT/headless-$name.json" ||
    fail "tessera-snapshot.exe $* did not run"
}

# window_matches_at SHOT X Y EXPECTED.png JSON CLASS: the window of class CLASS in EXPECTED,
# cut at its bounds in JSON, must be at X,Y in SHOT, pixel for pixel.
window_matches_at() {
  local left top width height
  read -r left top width height < <(window_bounds "$5" "$6")
  convert "$4" -crop "${width}x${height}+${left}+${top}" +repage "$OUT/$6.expected.ppm"
  region_matches "$1" "$2" "$3" "$OUT/$6.expected.ppm"
}

# menu_bounds JSON [CAPTION]: the bounds of the open menu in a snapshot description, or of
# its item CAPTION, as WxH+X+Y.
menu_bounds() {
  python3 -c '
import json, sys
menu = json.load(open(sys.argv[1]))["menu"]
b = menu["bounds"]
if len(sys.argv) > 2:
    b = [i["bounds"] for i in menu["items"] if i["caption"] == sys.argv[2]][0]
print("%dx%d+%d+%d" % (b["width"], b["height"], b["left"], b["top"]))
' "$@"
}

# without_region PICTURE WxH+X+Y OUTPUT: PICTURE with that region painted over in one colour.
without_region() {
  local size=${2%%+*} at=${2#*+} w h x y
  w=${size%x*} h=${size#*x} x=${at%+*} y=${at#*+}
  convert "$1" -fill magenta -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" "$3"
}

# click_button LETTER: a click at the centre of the launcher's button "New Form<LETTER>".
click_button() {
  local x y
  read -r x y < <(control_centre "$OUT/headless-launcher.json" "btnNewForm$1")
  click_and_settle "$x" "$y"
}

# --- without a display ----------------------------------------------------------------------
env -u DISPLAY wine "$TESSERA" >"$OUT/no-display.out" 2>"$OUT/no-display.err"
STATUS=$?
[ $STATUS -eq 1 ] || fail "without a display the program ended with $STATUS, not 1"
[ -s "$OUT/no-display.out" ] && fail "without a display it wrote to stdout"
MESSAGE=$(tr -d '\r' <"$OUT/no-display.err")
[ "$(printf '%s\n' "$MESSAGE" | wc -l)" -eq 1 ] && [[ $MESSAGE == "tessera: cannot open the display ("* ]] ||
  fail "without a display stderr was not one line of the program's: $MESSAGE"
end_wine

# On the bare server no window manager runs, and Wine is told so: it leaves its windows
# unmanaged. A managed window's hide waits two seconds for a manager's word that never comes,
# and closing the launcher with four windows open would take ten. Under openbox Wine hands
# its windows to the manager as on a desktop (they ask it for no frame).
if [ "$MANAGER" = bare ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
    fail "cannot tell Wine that no window manager runs"
else
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1
fi
end_wine

start_xvfb || exit 1
if [ "$MANAGER" = openbox ]; then start_window_manager || exit 1; fi
headless launcher
headless four --open ABCD
headless resized --open BCDA --resize A=400x350
headless menu --open ABCD --menu D

# --- the launcher at its place --------------------------------------------------------------
wine "$TESSERA" --record "$OUT/session.jsonl" >"$OUT/program.log" 2>"$OUT/program.err" &
PROGRAM_PID=$!
wait_for_visible_windows '^frmMain$' 1 30 || exit 1
settle_screen "$OUT/launcher.png" 10
windows_match "$OUT/launcher.png" "$OUT/headless-launcher.png" "$OUT/headless-launcher.json" ||
  fail "the launcher differs from the headless picture"
[ "$(window_geometry '^frmMain$')" = "$(window_bounds "$OUT/headless-launcher.json" TfrmMain)" ] ||
  fail "the launcher's X window is at $(window_geometry '^frmMain$'), not at its bounds"

# --- the four buttons -----------------------------------------------------------------------
for LETTER in A B C D; do click_button "$LETTER"; done
for KIND in A B C D; do wait_for_visible_windows "^TfrmFunc$KIND\$" 1; done
settle_screen "$OUT/four.png"
windows_match "$OUT/four.png" "$OUT/headless-four.png" "$OUT/headless-four.json" ||
  fail "the four windows differ from the headless picture"

# --- D's window menu -----------------------------------------------------------------------
# A press on the icon of D (active, opened last) opens its window menu, a popup that is never
# activated: it must hold the headless menu's pixels, and the windows beneath stay as they
# were. Escape closes it and leaves the screen as before; Alt+Space opens it again.
read -r LEFT TOP _ _ < <(window_bounds "$OUT/headless-four.json" TfrmFuncD)
MENU=$(menu_bounds "$OUT/headless-menu.json")
click_and_settle $((LEFT + 4 + 10)) $((TOP + 4 + 9)) "$OUT/menu.png"
windows_match "$OUT/menu.png" "$OUT/headless-menu.png" "$OUT/headless-menu.json" ||
  fail "with D's menu open, the windows differ from the headless picture"
region_equal "$OUT/menu.png" "$OUT/headless-menu.png" "$MENU" menu ||
  fail "D's window menu differs from the headless one"
keys_and_settle Escape
settle_screen "$OUT/menu-closed.png"
region_equal "$OUT/menu-closed.png" "$OUT/four.png" "1024x768+0+0" menu-closed ||
  fail "Escape on D's menu did not leave the screen as it was"
# Opened by the keyboard, the menu marks its first enabled item, Move; the rest is as before.
# Under a window manager Alt+Space is the manager's own (openbox opens its menu of the window),
# and the program never hears it.
if [ "$MANAGER" = bare ]; then
  keys_and_settle alt+space
  settle_screen "$OUT/menu-keys.png"
  MOVE_ITEM=$(menu_bounds "$OUT/headless-menu.json" Move)
  region_equal "$OUT/menu-keys.png" "$OUT/headless-menu.png" "$MOVE_ITEM" menu-keys-move 2>/dev/null &&
    fail "D's window menu opened by Alt+Space does not mark Move"
  without_region "$OUT/menu-keys.png" "$MOVE_ITEM" "$OUT/menu-keys-masked.png"
  without_region "$OUT/headless-menu.png" "$MOVE_ITEM" "$OUT/headless-menu-masked.png"
  region_equal "$OUT/menu-keys-masked.png" "$OUT/headless-menu-masked.png" "$MENU" menu-keys ||
    fail "D's window menu opened by Alt+Space differs from the headless one"
  keys_and_settle Escape
fi

# --- D moved by its caption -----------------------------------------------------------------
# Pressed on the caption's empty middle and moved in steps by +100,+50: the system moves the
# window (the library's hit test says caption there), and the library hears where it went.
read -r LEFT TOP WIDTH HEIGHT < <(window_bounds "$OUT/headless-four.json" TfrmFuncD)
D_MOVED_TO="\"x\":$((LEFT + 100)),\"y\":$((TOP + 50))"
screen_mark
drag_in_steps $((LEFT + WIDTH / 2)) $((TOP + 12)) 20 10 5
wait_for_geometry '^TfrmFuncD$' "$((LEFT + 100)) $((TOP + 50)) $WIDTH $HEIGHT" 3
settle_screen "$OUT/moved.png"
window_matches_at "$OUT/moved.png" $((LEFT + 100)) $((TOP + 50)) "$OUT/headless-four.png" \
  "$OUT/headless-four.json" TfrmFuncD || fail "D moved by its caption differs from D before"
for KIND in TfrmFuncA TfrmFuncB TfrmFuncC TfrmMain; do
  read -r L T _ _ < <(window_bounds "$OUT/headless-four.json" $KIND)
  window_matches_at "$OUT/moved.png" "$L" "$T" "$OUT/headless-four.png" "$OUT/headless-four.json" \
    $KIND || fail "$KIND differs after D was moved"
done

# --- A sized by its bottom-right corner -----------------------------------------------------
# Held inside the 4-pixel border, moved in steps by +100,+50: 300x300 becomes 400x350, and
# the press activates A, so it is the headless picture of A opened last and sized so.
read -r LEFT TOP WIDTH HEIGHT < <(window_bounds "$OUT/headless-four.json" TfrmFuncA)
screen_mark
drag_in_steps $((LEFT + WIDTH - 2)) $((TOP + HEIGHT - 2)) 20 10 5
wait_for_geometry '^TfrmFuncA$' "$LEFT $TOP $((WIDTH + 100)) $((HEIGHT + 50))" 3
settle_screen "$OUT/resized.png"
window_matches_at "$OUT/resized.png" "$LEFT" "$TOP" "$OUT/headless-resized.png" \
  "$OUT/headless-resized.json" TfrmFuncA || fail "A sized by its corner differs from the headless A"

# --- A maximised and restored by double clicks on its caption ---------------------------------
# The system pairs the presses (it moves the window by its caption) and hands the pair to the
# library, which maximises; on the maximised caption SDL pairs them, and the library restores.
# Under a window manager Wine hands the caption's press to the manager, which takes the pointer
# for its move; Wine then never pairs the presses, and no double click reaches the program
# (a limitation of Wine's, not checked there).
if [ "$MANAGER" = bare ]; then
  read -r LEFT TOP WIDTH HEIGHT < <(window_geometry '^TfrmFuncA$')
  double_click() { xdotool mousemove "$1" "$2" sleep 0.1 click --repeat 2 --delay 80 1; }
  double_click $((LEFT + WIDTH / 2)) $((TOP + 12))
  wait_for_geometry '^TfrmFuncA$' "0 0 1024 768" 3 ||
    fail "a double click on A's caption did not maximise A"
  settle_screen "" 5
  double_click 512 12
  wait_for_geometry '^TfrmFuncA$' "$LEFT $TOP $WIDTH $HEIGHT" 3 ||
    fail "a double click on maximised A's caption did not restore A"
  settle_screen "" 5
fi

# --- D's close box where the drag left it ---------------------------------------------------
# The library's own idea of D's bounds must have followed the system's move.
read -r LEFT TOP WIDTH HEIGHT < <(window_geometry '^TfrmFuncD$')
read -r X Y < <(close_box_centre "$LEFT" "$TOP" "$WIDTH")
click_and_settle "$X" "$Y"
wait_for_visible_windows '^TfrmFuncD$' 0 || fail "D's close box at its new place did not close D"

# --- B maximised and restored by its box ----------------------------------------------------
read -r LEFT TOP WIDTH HEIGHT < <(window_geometry '^TfrmFuncB$')
read -r X Y < <(close_box_centre "$LEFT" "$TOP" "$WIDTH")
click_and_settle $((X - 27)) "$Y"
wait_for_geometry '^TfrmFuncB$' "0 0 1024 768" 3 || fail "B's maximise box did not fill the screen"
read -r X Y < <(close_box_centre 0 0 1024)
click_and_settle $((X - 27)) "$Y"
wait_for_geometry '^TfrmFuncB$' "$LEFT $TOP $WIDTH $HEIGHT" 3 || fail "B's restore box did not restore it"

# --- B minimised by its box -----------------------------------------------------------------
# The window manager iconifies B (it leaves the screen). With no manager and no shell to take
# minimised windows (no task bar), Wine parks B as Windows itself does: an iconic strip, 160x24
# (SM_CXMINIMIZED by SM_CYMINIMIZED), at the screen's bottom left.
read -r X Y < <(close_box_centre "$LEFT" "$TOP" "$WIDTH")
click_and_settle $((X - 54)) "$Y"
if [ "$MANAGER" = openbox ]; then
  wait_for_visible_windows '^TfrmFuncB$' 0 3 || fail "B's minimise box did not minimise B"
else
  wait_for_geometry '^TfrmFuncB$' "0 744 160 24" 3 || fail "B's minimise box did not minimise B"
fi

# --- Alt+F4 closes the active window --------------------------------------------------------
read -r LEFT TOP WIDTH HEIGHT < <(window_geometry '^TfrmFuncC$')
click_and_settle $((LEFT + WIDTH / 2)) $((TOP + HEIGHT / 2))
keys_and_settle alt+F4
wait_for_visible_windows '^TfrmFuncC$' 0 || fail "Alt+F4 did not close the active window C"

# --- the launcher's close box ends the program ----------------------------------------------
read -r LEFT TOP WIDTH HEIGHT < <(window_geometry '^frmMain$')
read -r X Y < <(close_box_centre "$LEFT" "$TOP" "$WIDTH")
click_and_expect_exit "$X" "$Y" 5 "closing the launcher"
[ -s "$OUT/program.err" ] && fail "the program wrote to stderr: $(cat "$OUT/program.err")"
# Of the session's input, the library heard of one move only: the caption drag's. Windows
# reports every window moved to 0,0 as SDL makes it, and the library set every other place.
MOVES=$(grep '"event":"moved"' "$OUT/session.jsonl" | grep -o '"x":-*[0-9]*,"y":-*[0-9]*' | sort -u)
[ "$MOVES" = "$D_MOVED_TO" ] ||
  fail "the library heard of moves other than D's drag to $D_MOVED_TO: $(echo $MOVES)"

# --- the system's pixels per inch -----------------------------------------------------------
# Wine's setting for them at 144: the program reads them from the system as it starts, and
# its launcher is the snapshot tool's at --ppi 144. Alt+F4 on the launcher ends the program.
set_pixels_per_inch() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "cannot set Wine's pixels per inch to $1"
  end_wine
}
headless launcher-144 --ppi 144
set_pixels_per_inch 144
wine "$TESSERA" >"$OUT/program-144.log" 2>"$OUT/program-144.err" &
PROGRAM_PID=$!
if wait_for_visible_windows '^frmMain$' 1 30; then
  settle_screen "$OUT/launcher-144.png" 10
  windows_match "$OUT/launcher-144.png" "$OUT/headless-launcher-144.png" \
    "$OUT/headless-launcher-144.json" || fail "at 144 pixels per inch the launcher differs"
  keys_and_settle alt+F4
  if wait_for_exit "$PROGRAM_PID" 5; then
    PROGRAM_PID=""
    [ "$EXIT_STATUS" -eq 0 ] || fail "Alt+F4 on the launcher ended the program with $EXIT_STATUS"
  else
    fail "the program still runs 5 s after Alt+F4 on its launcher"
  fi
fi
stop_program
# Back to Wine's default (96), for whatever runs in the prefix next.
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
end_wine

if [ "$E2E_FAILURES" -ne 0 ]; then
  note "$E2E_FAILURES checks failed; screenshots and headless pictures are in $OUT"
  exit 1
fi
note "all checks passed"
