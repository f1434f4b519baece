#!/bin/sh
# pictool as a user calls it: a good bitmap becomes a PNG; a refused one, an empty one and bad
# arguments each give one line on stderr and their exit status.
set -eu
PICTOOL=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

python3 - "$out" <<'PY'
import struct, sys
def bmp(width, height, pixels, truncate=0):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 0, 0, 0, 0)
    data = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) + info + pixels
    return data[:len(data) - truncate]
files = {"good.bmp": bmp(2, 1, bytes([0, 0, 255, 255, 0, 0, 0, 0])),
         "cut.bmp": bmp(2, 1, bytes([0, 0, 255, 255, 0, 0, 0, 0]), truncate=4),
         "zero-width.bmp": bmp(0, 5, b""), "empty.bmp": b"", "text.bmp": b"this text is not a bitmap file"}
for name, data in files.items():
    open(sys.argv[1] + "/" + name, "wb").write(data)
PY

# run EXPECTED-STATUS EXPECTED-LINE ARGS...: one line on stderr, exactly as given.
run() {
  status=$1 line=$2
  shift 2
  set +e
  "$PICTOOL" "$@" 2>"$out/stderr"
  got=$?
  set -e
  [ "$got" -eq "$status" ] || fail "'$*' exited $got, not $status"
  [ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "'$*' did not print one line"
  [ "$(cat "$out/stderr")" = "$line" ] || fail "'$*' printed '$(cat "$out/stderr")'"
}

"$PICTOOL" "$out/good.bmp" "$out/good.png" || fail "a good bitmap was refused"
python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n" and struct.unpack(">II",d[16:24])==(2,1)' "$out/good.png" || fail "no 2x1 PNG"
run 1 "pictool: $out/empty.bmp holds an empty picture" "$out/empty.bmp" "$out/x.png"
run 1 "pictool: $out/zero-width.bmp holds an empty picture" "$out/zero-width.bmp" "$out/x.png"
[ ! -e "$out/x.png" ] || fail "an empty picture left a PNG behind"
run 1 "Stream read error" "$out/cut.bmp" "$out/x.png"
run 1 "Bitmap image is not valid" "$out/text.bmp" "$out/x.png"
run 1 "Cannot open file $out/missing.bmp" "$out/missing.bmp" "$out/x.png"
run 2 "usage: pictool IN OUT.png" "$out/good.bmp"
echo "pictool: ok"
