#!/bin/sh
# pictool as a user calls it: a good bitmap, icon or metafile becomes a PNG, at its own size or
# the one --size gives; a refused one, an empty one, one of more pixels than a bitmap may hold,
# an unknown extension and bad arguments each give one line on stderr and their exit status.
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
def icon(sizes):
    # 32-bit images, each pixel half-transparent grey; the AND mask all clear.
    entries, images = b"", b""
    offset = 6 + 16 * len(sizes)
    for size in sizes:
        info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
        mask_row = ((size + 31) // 32) * 4
        image = info + bytes([128, 128, 128, 128]) * size * size + bytes(mask_row * size)
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        images += image
        offset += len(image)
    return struct.pack("<HHH", 0, 1, len(sizes)) + entries + images
def placeable_wmf(right, bottom, inch):
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, right, bottom, inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    meta = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + 3, 0, 3, 0)
    return head + struct.pack("<H", checksum) + meta + struct.pack("<IH", 3, 0)
def plain_wmf(width, height):
    # Its first window extent is its natural size, one logical unit a pixel.
    records = struct.pack("<IHhh", 5, 0x020C, height, width) + struct.pack("<IH", 3, 0)
    return struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + len(records) // 2, 0, 5, 0) + records
def emf(right, bottom):
    # Header and end only; the frame in 0.01 mm.
    end = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    head = struct.pack("<II4i4iIIIIHHIII4i5I", 1, 108, 0, 0, 10, 10, 0, 0, right, bottom,
                       0x464D4520, 0x10000, 128, 2, 1, 0, 0, 0, 0, 1024, 768, 270, 203, 0, 0, 0,
                       270000, 203000)
    return head + end
files = {"good.bmp": bmp(2, 1, bytes([0, 0, 255, 255, 0, 0, 0, 0])),
         "two.ico": icon([16, 24]), "half-inch.wmf": placeable_wmf(1440, 720, 1440),
         "cut.bmp": bmp(2, 1, bytes([0, 0, 255, 255, 0, 0, 0, 0]), truncate=4),
         "zero-width.bmp": bmp(0, 5, b""), "empty.bmp": b"", "text.bmp": b"this text is not a bitmap file",
         # A billion pixels and more from 34 to 128 bytes.
         "inches.wmf": placeable_wmf(32767, 32767, 1), "window.wmf": plain_wmf(32767, 32767),
         "frame.emf": emf(0x7FFFFFFF, 0x7FFFFFFF), "strip.emf": emf(0x7FFFFFFF, 2540)}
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
# png_size FILE: "WIDTH HEIGHT COLOURTYPE" of a PNG file.
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(26); print(*struct.unpack(">II",d[16:24]), d[25])' "$1"
}
"$PICTOOL" "$out/two.ico" "$out/ico.png" || fail "a good icon was refused"
[ "$(png_size "$out/ico.png")" = "24 24 6" ] || fail "the icon gave $(png_size "$out/ico.png"), not its 24x24 image with alpha"
"$PICTOOL" "$out/half-inch.wmf" "$out/wmf.png" || fail "a good metafile was refused"
[ "$(png_size "$out/wmf.png")" = "96 48 2" ] || fail "the metafile gave $(png_size "$out/wmf.png"), not 96x48"
run 1 "Unknown picture file extension (.xyz)" "$out/picture.xyz" "$out/x.png"
run 1 "pictool: $out/empty.bmp holds an empty picture" "$out/empty.bmp" "$out/x.png"
run 1 "pictool: $out/zero-width.bmp holds an empty picture" "$out/zero-width.bmp" "$out/x.png"
[ ! -e "$out/x.png" ] || fail "an empty picture left a PNG behind"
run 1 "Stream read error" "$out/cut.bmp" "$out/x.png"
run 1 "Bitmap image is not valid" "$out/text.bmp" "$out/x.png"
run 1 "Cannot open file $out/missing.bmp" "$out/missing.bmp" "$out/x.png"
# A natural size past what a bitmap may hold is refused; --size plays the same file.
for file in "inches.wmf 3145632x3145632" "window.wmf 32767x32767" "frame.emf 81164736x81164736" \
  "strip.emf 81164736x96"; do
  set -- $file
  run 1 "pictool: $out/$1 is $2 pixels, more than 268435456; choose a size with --size WxH" \
    "$out/$1" "$out/x.png"
  "$PICTOOL" --size 64x32 "$out/$1" "$out/sized.png" || fail "--size did not play $1"
  [ "$(png_size "$out/sized.png")" = "64 32 2" ] || fail "$1 at --size 64x32 gave $(png_size "$out/sized.png")"
done
[ ! -e "$out/x.png" ] || fail "a refused size left a PNG behind"
"$PICTOOL" --size 48x240 "$out/half-inch.wmf" "$out/wmf.png" || fail "--size refused a metafile"
[ "$(png_size "$out/wmf.png")" = "48 240 2" ] || fail "the metafile at 48x240 gave $(png_size "$out/wmf.png")"
# A bitmap or icon is stretched, its pixels and transparency kept.
"$PICTOOL" --size 4x3 "$out/good.bmp" "$out/good.png" || fail "--size refused a bitmap"
[ "$(png_size "$out/good.png")" = "4 3 2" ] || fail "the bitmap at 4x3 gave $(png_size "$out/good.png")"
"$PICTOOL" --size 7x5 "$out/two.ico" "$out/ico.png" || fail "--size refused an icon"
[ "$(png_size "$out/ico.png")" = "7 5 6" ] || fail "the icon at 7x5 gave $(png_size "$out/ico.png")"
for size in 0x5 5x0 5 x5 5x -5x5 5x5x5 " 5x5" 1234567890x1 16385x16385; do
  run 2 "pictool: --size wants WIDTHxHEIGHT of at most 268435456 pixels, got $size" \
    --size "$size" "$out/good.bmp" "$out/x.png"
done
[ ! -e "$out/x.png" ] || fail "a bad --size left a PNG behind"
# Memory that runs out is a failure like any other (not where a sanitizer's runtime needs the
# address space that a limit would take away).
if ! ldd "$PICTOOL" 2>/dev/null | grep -q 'libasan\|libubsan'; then
  (ulimit -v 400000 && run 1 "pictool: not enough memory for $out/half-inch.wmf" \
    --size 16384x16384 "$out/half-inch.wmf" "$out/x.png") || exit 1
fi
run 2 "usage: pictool [--size WxH] IN OUT.png" "$out/good.bmp"
run 2 "usage: pictool [--size WxH] IN OUT.png" --size 4x4 "$out/good.bmp"
run 2 "usage: pictool [--size WxH] IN OUT.png" --scale 4x4 "$out/good.bmp" "$out/x.png"
# A file without an extension is named as such, in a folder whose name has a dot too.
mkdir -p "$out/dotted.d"
cp "$out/good.bmp" "$out/dotted.d/noextension"
run 1 "pictool: $out/dotted.d/noextension has no extension; the extension (.bmp, .ico, .wmf, .emf) chooses how the picture is read" \
  "$out/dotted.d/noextension" "$out/x.png"
# --help: the usage line and what the tool does, on standard output, status 0.
"$PICTOOL" --help >"$out/help" || fail "--help exited $?"
[ "$(head -n 1 "$out/help")" = "usage: pictool [--size WxH] IN OUT.png" ] || fail "--help gave no usage line"
grep -q -- "--size WxH" "$out/help" || fail "--help does not describe --size"
echo "pictool: ok"
