#!/usr/bin/env python3
"""Writes resources/MAINICON.ico, the program's 16-colour icon, and its 32 by 32 picture as
data/tessera.png for the desktop entry.

Four tiles in black grout, one for each drawing window kind: red frames, a blue ring, a
picture under a frame, and a picture alone. The icon holds the picture at 32 by 32 (the
window icon), 16 by 16 (the caption's small icon at 96 pixels per inch), 24 by 24 (the
small icon at 144), 48 by 48 and 64 by 64 (the small icon at 288 and 384), each drawn for its
size rather than scaled, so that every line stays one clean pixel wide. Kept as a script so the picture can be changed and rebuilt; the build only
embeds the .ico it writes.
"""
import struct

# The standard 16-colour palette, as (R, G, B).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, WHITE, RED, BLUE, GREEN, YELLOW, SILVER, TEAL, OLIVE = 0, 15, 9, 12, 10, 11, 7, 6, 3
SIZES = (32, 16, 24, 48, 64)  # directory order; the 32 by 32 image first, as it always was

# Per icon size: the tile's side, the insets of the red frames, the blue ring's band as
# squared distances from the tile's centre, the first row of land, the sun's pixels, and the
# inset of the black frame over the third tile's picture.
LAYOUT = {
    64: dict(tile=30, frames=(0, 3, 6, 9, 12), ring=(100, 169), land=17,
             sun=tuple((x, y) for x in range(19, 23) for y in range(4, 8)), frame=4),
    48: dict(tile=22, frames=(0, 3, 6, 9), ring=(52, 90), land=13,
             sun=tuple((x, y) for x in range(14, 17) for y in range(3, 6)), frame=3),
    32: dict(tile=14, frames=(0, 3, 6), ring=(16, 42), land=8,
             sun=((9, 2), (10, 2), (9, 3), (10, 3)), frame=2),
    24: dict(tile=10, frames=(0, 3), ring=(8, 22), land=6, sun=((6, 1), (7, 1), (6, 2), (7, 2)),
             frame=2),
    16: dict(tile=6, frames=(0, 2), ring=(4, 7), land=3, sun=((4, 1),), frame=1),
}


def picture(size):
    layout = LAYOUT[size]
    tile = layout["tile"]
    px = [[BLACK] * size for _ in range(size)]
    far = size // 2 + 1  # the second column and row of tiles
    tiles = [(1, 1), (far, 1), (1, far), (far, far)]
    for n, (x0, y0) in enumerate(tiles):
        for y in range(tile):
            for x in range(tile):
                px[y0 + y][x0 + x] = SILVER
        if n == 0:  # nested red frames
            for inset in layout["frames"]:
                for i in range(inset, tile - inset):
                    for (x, y) in ((x0 + i, y0 + inset), (x0 + i, y0 + tile - 1 - inset),
                                   (x0 + inset, y0 + i), (x0 + tile - 1 - inset, y0 + i)):
                        px[y][x] = RED
        elif n == 1:  # a blue ring
            centre = (tile - 1) / 2
            low, high = layout["ring"]
            for y in range(tile):
                for x in range(tile):
                    if low <= (x - centre) ** 2 + (y - centre) ** 2 <= high:
                        px[y0 + y][x0 + x] = BLUE
        else:  # a little landscape, framed for the third kind
            for y in range(tile):
                for x in range(tile):
                    px[y0 + y][x0 + x] = (TEAL if y < layout["land"] else
                                          (GREEN if (x + y) % 5 else OLIVE))
            for (x, y) in layout["sun"]:
                px[y0 + y][x0 + x] = YELLOW
            if n == 2:
                inset = layout["frame"]
                for i in range(inset, tile - inset):
                    for (x, y) in ((i, inset), (i, tile - 1 - inset), (inset, i),
                                   (tile - 1 - inset, i)):
                        px[y0 + y][x0 + x] = BLACK
    return px


def image(px):
    """One 4-bit image: header, palette, colour rows and mask rows, both bottom-up."""
    size = len(px)
    xor = b"".join(bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2))
                   for row in reversed(px))
    mask_stride = (size + 31) // 32 * 4  # rows of one bit per pixel, padded to 32 bits
    mask = bytes(mask_stride * size)  # every pixel opaque
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(xor) + len(mask),
                         0, 0, 16, 0)
    assert len(xor) == size // 2 * size and (size // 2) % 4 == 0
    return header + palette + xor + mask


def ico(pictures):
    images = [image(px) for px in pictures]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for px, data in zip(pictures, images):
        directory += struct.pack("<BBBBHHII", len(px), len(px), 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return directory + b"".join(images)


def png(px):
    import zlib

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    size = len(px)
    raw = b"".join(b"\0" + bytes(c for i in row for c in PALETTE[i]) for row in px)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open("resources/MAINICON.ico", "wb") as f:
        f.write(ico([picture(size) for size in SIZES]))
    with open("data/tessera.png", "wb") as f:
        f.write(png(picture(32)))
