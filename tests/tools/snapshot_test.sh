#!/bin/sh
# The snapshot tool as a user calls it: bad arguments with their reasons, a script step that
# cannot be done, runs with clicks and a resize whose picture and description agree with what
# the program does, other densities, and a machine without fonts.
set -eu
SNAPSHOT=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Each wrong command line: status 2, its reason, then the usage line; nothing else.
while IFS='|' read -r args reason; do
  set +e
  # shellcheck disable=SC2086
  "$SNAPSHOT" $args >"$out/stdout" 2>"$out/stderr"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "'$args' exited $status, not 2"
  [ "$(wc -l <"$out/stderr")" -eq 2 ] || fail "'$args' did not print two lines: $(cat "$out/stderr")"
  [ "$(head -n 1 "$out/stderr")" = "tessera-snapshot: $reason" ] ||
    fail "'$args' said '$(head -n 1 "$out/stderr")', not '$reason'"
  tail -n 1 "$out/stderr" | grep -q "^usage: tessera-snapshot" || fail "'$args' printed no usage"
  [ ! -s "$out/stdout" ] || fail "'$args' wrote a description"
done <<'CASES'
|no OUT.png given
--open A1 x.png|--open wants letters, got A1
--screen 10x x.png|--screen wants WIDTHxHEIGHT, got 10x
--screen 10 x.png|--screen wants WIDTHxHEIGHT, got 10
--screen 0x600 x.png|--screen wants sides of 1 to 16384 pixels, got 0x600
--screen|--screen wants a value
--ppi 144x x.png|--ppi wants pixels per inch from 48 to 960, got 144x
--ppi 20 x.png|--ppi wants pixels per inch from 48 to 960, got 20
--resize 1=10x10 x.png|--resize wants K=WIDTHxHEIGHT with K a letter, got 1=10x10
--resize A=10 x.png|--resize wants K=WIDTHxHEIGHT with K a letter, got A=10
--open A --resize A=0x10 x.png|--resize wants sides of 1 to 16384 pixels, got A=0x10
--open A --open B x.png|--open given twice (put every letter in one: --open ABC)
--open A --resize B=10x10 x.png|--resize B=10x10: no window of kind B is open; --open A opens none
--resize A=10x10 x.png|--resize A=10x10: no window of kind A is open; nothing is opened
--minimize A- x.png|--minimize wants letters (L: the launcher), got A-
--open A --minimize A --minimize L x.png|--minimize given twice (put every kind in one)
--minimize LA x.png|no window of kind A is open to minimise; nothing is opened
--menu AB x.png|--menu wants one letter (L: the launcher), got AB
--open A --menu B x.png|no window of kind B is open to open its menu; --open A opens none
--bogus x.png|unknown option --bogus
a.png b.png|one OUT.png only, got a.png and b.png
--open AE x.png|--open AE: the launcher has no button for E (it has ABCD)
--until 3 x.png|--until goes with --replay
--replay r.jsonl --until 3x x.png|--until wants a number of events, got 3x
--replay r.jsonl --open A x.png|--replay replays what the recording holds; --open, --resize, --minimize and --menu cannot go with it
CASES

# --help: the usage line and what each option does, on standard output, status 0.
"$SNAPSHOT" --help >"$out/help" || fail "--help exited $?"
head -n 1 "$out/help" | grep -q "^usage: tessera-snapshot" || fail "--help printed no usage line"
grep -q -- "--minimize KINDS" "$out/help" || fail "--help does not describe --minimize"

# OUT.png is relative to where the tool starts, not to --dir.
mkdir -p "$out/here/shots" "$out/there"
(cd "$out/here" && "$SNAPSHOT" --dir ../there --open A shots/rel.png >/dev/null) ||
  fail "a relative OUT.png with --dir failed"
[ -s "$out/here/shots/rel.png" ] && [ ! -e "$out/there/shots/rel.png" ] ||
  fail "a relative OUT.png was not written beside the caller"

# Steps that cannot be done as asked, each named on standard error with status 1: a size below
# the smallest window, clicks off the screen. An error box is answered before the next step,
# so every step after it still runs.
echo "not a picture" >"$out/there/BACK1.BMP"
while IFS='|' read -r args said classes; do
  set +e
  # shellcheck disable=SC2086
  "$SNAPSHOT" --dir "$out/there" $args "$out/step.png" >"$out/step.json" 2>"$out/stderr"
  status=$?
  set -e
  if [ -n "$said" ]; then
    [ "$status" -eq 1 ] || fail "'$args' exited $status, not 1"
    [ "$(head -n 1 "$out/stderr")" = "tessera-snapshot: $said" ] ||
      fail "'$args' said '$(head -n 1 "$out/stderr")', not '$said'"
  else
    [ "$status" -eq 0 ] || fail "'$args' exited $status: $(cat "$out/stderr")"
  fi
  got=$(python3 -c 'import json, sys
print(" ".join(w["class"][-1] + ":" + w["state"] for w in json.load(open(sys.argv[1]))["windows"]))' "$out/step.json")
  [ "$got" = "$classes" ] || fail "'$args' left windows '$got', not '$classes'"
done <<'CASES'
--open A --resize A=10x10|--resize A=10x10: below the smallest size of frmFunc, 112x27; left out|n:normal A:normal
--screen 64x48 --open AB|the click on New FormA at 62,-32 is off the screen; left out|n:normal
--open CD||C:normal n:normal D:normal
--open CA||C:normal n:normal A:normal
--open C --resize C=400x400 --minimize C||C:minimized n:normal
CASES
rm "$out/there/BACK1.BMP"

"$SNAPSHOT" --screen 800x600 --dir "$out" --open ABA --resize B=200x150 "$out/shot.png" >"$out/shot.json"
python3 - "$out/shot.json" "$out/shot.png" <<'PY'
import json, struct, sys
doc = json.load(open(sys.argv[1]))
names = [(w["name"], w["class"]) for w in doc["windows"]]
# Each click brings the launcher to the front, and each new window opens above it.
assert names == [("frmFunc", "TfrmFuncA"), ("frmFunc_1", "TfrmFuncB"), ("frmMain", "TfrmMain"),
                 ("frmFunc_2", "TfrmFuncA")], names
b = doc["windows"][1]
assert b["bounds"] == {"left": 310, "top": 10, "width": 200, "height": 150}, b["bounds"]
assert b["client"] == {"left": 314, "top": 33, "width": 192, "height": 123}, b["client"]
main = doc["windows"][2]
assert main["bounds"] == {"left": 10, "top": 469, "width": 386, "height": 91}, main["bounds"]
assert [c["caption"] for c in main["controls"]] == ["New FormA", "New FormB", "New FormC", "New FormD"]
assert main["controls"][0]["bounds"] == {"left": 22, "top": 508, "width": 80, "height": 25}
assert all(w["visible"] and w["enabled"] for w in doc["windows"])
assert doc["errors"] == []
png = open(sys.argv[2], "rb").read(24)
assert png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", png[16:24]) == (800, 600)
PY

# Minimised without a window manager: strips along the bottom, in order; the window menu of
# A is open below its icon.
"$SNAPSHOT" --screen 800x600 --dir "$out" --open AB --minimize BL --menu A "$out/menu.png" >"$out/menu.json"
python3 - "$out/menu.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
windows = {w["class"]: w for w in doc["windows"]}
assert windows["TfrmFuncB"]["bounds"] == {"left": 0, "top": 573, "width": 160, "height": 27}
assert windows["TfrmMain"]["bounds"] == {"left": 160, "top": 573, "width": 160, "height": 27}
assert [windows[c]["state"] for c in ("TfrmFuncA", "TfrmFuncB", "TfrmMain")] == [
    "normal", "minimized", "minimized"]
menu = doc["menu"]
assert menu["owner"] == "frmFunc" and menu["bounds"]["left"] == 14 and menu["bounds"]["top"] == 33, menu
items = menu["items"]
assert [i["caption"] for i in items] == ["Restore", "Move", "Size", "Minimise", "Maximise", "",
                                         "Close"], items
assert [i["enabled"] for i in items] == [False, True, True, True, True, False, True], items
assert items[0]["bounds"] == {"left": 17, "top": 36, "width": menu["bounds"]["width"] - 6,
                              "height": 22}, items[0]
assert items[6]["bounds"]["top"] + 22 + 3 == menu["bounds"]["top"] + menu["bounds"]["height"]
PY
"$SNAPSHOT" --dir "$out" "$out/plain.png" | grep -q '"menu": null' || fail "a menu where none was opened"

# A click that would land on another window is left out and reported: status 1, the picture
# and description still written. On a 400 by 300 screen window A covers the launcher.
set +e
"$SNAPSHOT" --screen 400x300 --dir "$out" --open AB "$out/covered.png" >"$out/covered.json" 2>"$out/stderr"
status=$?
set -e
[ "$status" -eq 1 ] || fail "a covered click exited $status, not 1"
[ "$(cat "$out/stderr")" = "tessera-snapshot: the click on New FormB at 150,220 would land on frmFunc (TfrmFuncA); left out" ] ||
  fail "a covered click said: $(cat "$out/stderr")"
[ -s "$out/covered.png" ] || fail "no picture after a covered click"
python3 - "$out/covered.json" <<'PY'
import json, sys
classes = [w["class"] for w in json.load(open(sys.argv[1]))["windows"]]
assert classes == ["TfrmMain", "TfrmFuncA"], classes  # no window B
PY

# Other densities: the launcher's client area grows with its buttons, the frame with the
# density, and every button stays inside; drawing windows keep their 300 by 300.
for fonts in "" "--no-fonts"; do
  # shellcheck disable=SC2086
  "$SNAPSHOT" --ppi 144 $fonts --dir "$out" --open AB "$out/hidpi.png" >"$out/hidpi.json" 2>"$out/stderr"
  python3 - "$out/hidpi.json" <<'PY'
import json, sys
windows = {w["class"]: w for w in json.load(open(sys.argv[1]))["windows"]}
main = windows["TfrmMain"]
bounds, client = main["bounds"], main["client"]
assert client["left"] - bounds["left"] == 6 and client["top"] - bounds["top"] == 35, main
assert bounds["width"] - client["width"] == 12 and bounds["height"] - client["height"] == 41, main
assert client["width"] > 378 * 1.4 and client["height"] > 64 * 1.4, client
for control in main["controls"]:
    c = control["bounds"]
    assert c["left"] >= client["left"] and c["top"] >= client["top"], control
    assert c["left"] + c["width"] <= client["left"] + client["width"], control
    assert c["top"] + c["height"] <= client["top"] + client["height"], control
for kind in "AB":
    w = windows["TfrmFunc" + kind]
    assert (w["bounds"]["width"], w["bounds"]["height"]) == (300, 300), w
    assert (w["client"]["width"], w["client"]["height"]) == (288, 259), w
PY
done

# With the machine's fonts left unused the program runs on the built-in face and says so once.
"$SNAPSHOT" --no-fonts --dir "$out" --open ABC "$out/nofonts.png" >"$out/nofonts.json" 2>"$out/stderr"
[ "$(cat "$out/stderr")" = "tessera: fonts left unused; text is drawn in the built-in face" ] ||
  fail "without fonts the tool said: $(cat "$out/stderr")"

# fontconfig told of no font folder, the Liberation faces where they usually are: every face
# is found at its place, and nothing is said.
echo "<fontconfig></fontconfig>" >"$out/empty.conf"
if [ -f /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf ]; then
  FONTCONFIG_FILE="$out/empty.conf" "$SNAPSHOT" --dir "$out" --open ABCD "$out/fc.png" \
    >/dev/null 2>"$out/stderr" || fail "with an empty fontconfig the tool failed"
  [ ! -s "$out/stderr" ] || fail "with the faces at their places the tool said: $(cat "$out/stderr")"
fi
[ -s "$out/nofonts.png" ] || fail "no picture without fonts"

# The same with the machine's fonts really gone, where a private mount namespace can hide them:
# fontconfig told of no font folder, the folder of the files known by name left empty.
if [ -d /usr/share/fonts ] && unshare -m true 2>/dev/null; then
  FONTCONFIG_FILE="$out/empty.conf" unshare -m sh -c \
    'mount -t tmpfs none /usr/share/fonts && "$1" --dir "$2" --open A "$2/hidden.png"' \
    sh "$SNAPSHOT" "$out" >/dev/null 2>"$out/stderr" ||
    fail "without font files the tool failed: $(cat "$out/stderr")"
  # One line for each face the built-in one stands in for, by name and style.
  [ -s "$out/stderr" ] || fail "without font files the tool said nothing"
  if grep -v '^tessera: no font file found for "[^"]*"\( bold\)\?; it is drawn in the built-in face$' \
    "$out/stderr"; then
    fail "without font files the tool said: $(cat "$out/stderr")"
  fi
  [ "$(sort "$out/stderr" | uniq -d)" = "" ] || fail "a face was named twice: $(cat "$out/stderr")"
fi
# A recording written by hand: a click on the launcher's button A replays to the picture of
# --open A; a font the replay does not use is named (status 1, the picture still written);
# a recording that cannot be read is named in one line.
"$SNAPSHOT" "$out/launcher.png" >"$out/launcher.json" || fail "the launcher snapshot failed"
centre=$(python3 -c '
import json, sys
for w in json.load(open(sys.argv[1]))["windows"]:
    for c in w["controls"]:
        if c["name"] == "btnNewFormA":
            b = c["bounds"]; print(b["left"] + b["width"] // 2, b["top"] + b["height"] // 2)
' "$out/launcher.json")
bx=${centre% *}
by=${centre#* }
{
  echo '{"recording":"tessera","version":1,"left":0,"top":0,"width":1024,"height":768,"ppi":96,"wm":false}'
  echo "{\"event\":\"mousedown\",\"ms\":0,\"window\":1,\"button\":1,\"clicks\":1,\"x\":$bx,\"y\":$by}"
  echo "{\"event\":\"mouseup\",\"ms\":0,\"window\":1,\"button\":1,\"x\":$bx,\"y\":$by}"
} >"$out/click.jsonl"
"$SNAPSHOT" --no-fonts --replay "$out/click.jsonl" "$out/replayed.png" >"$out/replayed.json" 2>/dev/null ||
  fail "the replay of a click failed"
"$SNAPSHOT" --no-fonts --open A "$out/opened.png" >"$out/opened.json" 2>/dev/null ||
  fail "--open A failed"
cmp -s "$out/replayed.json" "$out/opened.json" || fail "the replayed click describes other windows"
cmp -s "$out/replayed.png" "$out/opened.png" || fail "the replayed click shows other pixels"
echo '{"font":"/nowhere/Gone.ttf"}' >>"$out/click.jsonl"
set +e
"$SNAPSHOT" --no-fonts --replay "$out/click.jsonl" "$out/font.png" >/dev/null 2>"$out/stderr"
status=$?
"$SNAPSHOT" --replay "$out/absent.jsonl" "$out/absent.png" >/dev/null 2>"$out/absent.err"
absent=$?
set -e
[ "$status" -eq 1 ] || fail "a replay without the recording's font exited $status, not 1"
grep -qxF "tessera-snapshot: the font /nowhere/Gone.ttf of the recording is not used in the replay" "$out/stderr" ||
  fail "the missing font was named as: $(cat "$out/stderr")"
[ -s "$out/font.png" ] || fail "no picture for a replay with a difference"
[ "$absent" -eq 1 ] || fail "a missing recording exited $absent, not 1"
[ "$(wc -l <"$out/absent.err")" -eq 1 ] && grep -q "^tessera-snapshot: cannot open the recording " "$out/absent.err" ||
  fail "a missing recording was named as: $(cat "$out/absent.err")"

echo "snapshot tool: ok"
