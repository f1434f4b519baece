#!/bin/sh
# The snapshot tool as a user calls it: bad arguments, and a run with clicks and a resize
# whose picture and description agree with what the program does.
set -eu
SNAPSHOT=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for args in "" "--open AX x.png" "--screen 10 x.png" "--resize E=10x10 x.png" "--bogus x.png" "a.png b.png"; do
  set +e
  # shellcheck disable=SC2086
  "$SNAPSHOT" $args >"$out/stdout" 2>"$out/stderr"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "'$args' exited $status, not 2"
  [ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "'$args' did not print one line"
  grep -q "^usage: tessera-snapshot" "$out/stderr" || fail "'$args' printed no usage"
done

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
echo "snapshot tool: ok"
