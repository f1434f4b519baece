#!/bin/bash
# A session of the real program recorded on the desktop and replayed on the headless backend:
# the replay's picture must equal the live screen window by window, pixel for pixel, and each
# window of its description must lie where the X server has it. The session, driven by
# xdotool: windows opened by mouse and keyboard, one moved by its caption, sized by its
# corner, maximised by a double click, minimised, the window menu used, an error box from a
# broken picture raised and dismissed, a window closed. The same recording replayed on the
# desktop must come to the same picture. Afterwards the picture file is changed and the
# replay must name it.
#
#   record_replay_test.sh PATH/TO/tessera PATH/TO/tessera-snapshot OUTPUT-DIR bare|openbox
set -u
TESSERA=$1
SNAPSHOT=$2
OUT=$3
MANAGER=${4:-bare}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_helpers.sh
. "$HERE/xvfb_helpers.sh"

begin_test "$OUT"
PICTURES="$OUT/pictures"
mkdir -p "$PICTURES"
printf 'BM broken' >"$PICTURES/BACK1.BMP"  # window C's error box
cd "$PICTURES" || exit 1
RECORDING="$OUT/session.jsonl"

start_xvfb || exit 1
[ "$MANAGER" = openbox ] && { start_window_manager || exit 1; }
"$SNAPSHOT" --dir "$PICTURES" "$OUT/launcher.png" >"$OUT/launcher.json" ||
  fail "tessera-snapshot did not run"
"$TESSERA" --record "$RECORDING" >"$OUT/live.log" 2>"$OUT/live.err" &
PROGRAM_PID=$!
wait_for_visible_windows '^frmMain$' 1 10 || exit 1
settle_screen "" 5

button() { control_centre "$OUT/launcher.json" "btnNewForm$1"; }
# drag X Y DX DY: a press at X,Y carried by DX,DY in steps, held as a hand holds it.
drag() {
  xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.2
  for step in 1 2 3 4; do
    xdotool mousemove $(($1 + step * $3 / 4)) $(($2 + step * $4 / 4)) sleep 0.1
  done
  xdotool sleep 0.2 mouseup 1
  settle_screen "" 10
}

# A by mouse, B by the keyboard (Tab from A's button to B's, then space).
read -r X Y < <(button A)
click_and_settle "$X" "$Y"
wait_for_visible_windows '^TfrmFuncA$' 1 5
read -r X Y < <(button B)
xdotool mousemove "$X" "$Y"
read -r L T W H < <(window_geometry '^frmMain$')
click_and_settle $((L + W / 2)) $((T + 12))  # the launcher's caption: it takes the focus
keys_and_settle Tab space
wait_for_visible_windows '^TfrmFuncB$' 1 5 || fail "the keyboard opened no B"

# A moved by its caption, then sized by its bottom-right corner.
read -r L T W H < <(window_geometry '^TfrmFuncA$')
drag $((L + 100)) $((T + 12)) 120 80
read -r L T W H < <(window_geometry '^TfrmFuncA$')
drag $((L + W - 2)) $((T + H - 2)) 60 40

# B maximised by a double click on its caption, and its window menu used to restore it.
read -r L T W H < <(window_geometry '^TfrmFuncB$')
xdotool mousemove $((L + W / 2)) $((T + 12)) sleep 0.1 mousedown 1 sleep 0.05 mouseup 1 \
  sleep 0.05 mousedown 1 sleep 0.05 mouseup 1
settle_screen "" 10
read -r L T W H < <(window_geometry '^TfrmFuncB$')
click_and_settle $((L + 12)) $((T + 12))  # the caption icon opens the menu
keys_and_settle r

# C's broken picture: an error box, dismissed with Return; then C closed by its close box.
read -r X Y < <(button C)
click_and_settle "$X" "$Y"
wait_for_visible_windows '^Error$|^tessera$|^Project1$' 1 5 >/dev/null 2>&1
keys_and_settle Return
read -r L T W H < <(window_geometry '^TfrmFuncC$') && {
  read -r X Y < <(close_box_centre "$L" "$T" "$W")
  click_and_settle "$X" "$Y"
}

# A minimised by its minimise box (left of the close box), and the window menu of B left
# open: the session ends in both states.
read -r L T W H < <(window_geometry '^TfrmFuncA$')
read -r X Y < <(close_box_centre "$L" "$T" "$W")
click_and_settle $((X - 29)) "$Y"
read -r L T W H < <(window_geometry '^TfrmFuncB$')
click_and_settle $((L + 12)) $((T + 12))
settle_screen "$OUT/live.png" 10
# The live description: where the X server has each window of the program.
for NAME in frmMain TfrmFuncA TfrmFuncB; do
  echo "$NAME $(window_geometry "^$NAME\$")"
done >"$OUT/live-geometry.txt"
stop_program

# --- the replay ------------------------------------------------------------------------------
[ "$(head -c 23 "$RECORDING")" = '{"recording":"tessera",' ] || fail "no start line recorded"
grep -q '"file":"BACK1.BMP"' "$RECORDING" || fail "the picture file read is not recorded"
"$SNAPSHOT" --dir "$PICTURES" --replay "$RECORDING" "$OUT/replay.png" >"$OUT/replay.json" \
  2>"$OUT/replay.err" || fail "the replay did not replay cleanly: $(cat "$OUT/replay.err")"
windows_match "$OUT/live.png" "$OUT/replay.png" "$OUT/replay.json" ||
  fail "($MANAGER) the replay's windows differ from the live screen"
python3 - "$OUT/replay.json" "$OUT/live-geometry.txt" <<'PY' || fail "($MANAGER) the replay's description differs from the live windows"
import json, sys
windows = {w["name"]: w for w in json.load(open(sys.argv[1]))["windows"]}
status = 0
for line in open(sys.argv[2]):
    name, *live = line.split()
    w = windows.get(name)
    if w is None or w["state"] == "wsMinimized":
        continue  # a minimised window's X geometry is its strip's or none
    b = w["bounds"]
    if [str(b[k]) for k in ("left", "top", "width", "height")] != live:
        print("e2e:", name, "replayed at", b, "live at", live, file=sys.stderr)
        status = 1
sys.exit(status)
PY
grep -q '"menu": null' "$OUT/replay.json" && fail "($MANAGER) the replay ended without B's menu"

# --- the recording shown again on the desktop, as fast as it goes ---------------------------
"$TESSERA" --replay "$RECORDING" --fast >"$OUT/desktop-replay.log" 2>"$OUT/desktop-replay.err" &
PROGRAM_PID=$!
for _ in $(seq 200); do
  grep -q '^tessera: the replay is over' "$OUT/desktop-replay.err" && break
  sleep 0.05
done
grep -q '^tessera: the replay is over after' "$OUT/desktop-replay.err" ||
  fail "($MANAGER) the desktop replay did not end: $(cat "$OUT/desktop-replay.err")"
[ "$(wc -l <"$OUT/desktop-replay.err")" -eq 1 ] ||
  fail "($MANAGER) the desktop replay named differences: $(cat "$OUT/desktop-replay.err")"
settle_screen "$OUT/desktop-replay.png" 10
windows_match "$OUT/desktop-replay.png" "$OUT/replay.png" "$OUT/replay.json" ||
  fail "($MANAGER) the desktop replay's windows differ from the headless replay"
stop_program

# --- a changed picture file is named -------------------------------------------------------
cp "$HERE/../../data/BACK1.BMP" "$PICTURES/BACK1.BMP"
"$SNAPSHOT" --dir "$PICTURES" --replay "$RECORDING" "$OUT/changed.png" >/dev/null 2>"$OUT/changed.err"
STATUS=$?
[ $STATUS -eq 1 ] || fail "a replay over a changed BACK1.BMP ended with $STATUS, not 1"
grep -q '^tessera-snapshot: BACK1.BMP differs from the recording' "$OUT/changed.err" ||
  fail "the changed BACK1.BMP is not named: $(cat "$OUT/changed.err")"
[ -s "$OUT/changed.png" ] || fail "no picture was written for the changed replay"

[ "$E2E_FAILURES" -eq 0 ] && note "record and replay ($MANAGER): passed"
exit $((E2E_FAILURES > 0))
