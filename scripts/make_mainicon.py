#!/usr/bin/env python3
"""Writes resources/MAINICON.ico, the program's 32 by 32, 16-colour icon, and the same
picture as data/tessera.png for the desktop entry.

Four tiles in black grout, one for each drawing window kind: red frames, a blue ring, a
picture under a frame, and a picture alone. Kept as a script so the picture can be changed
and rebuilt; the build only embeds the .ico it writes.
"""
import struct
import sys
import zlib

# The standard 16-colour palette, as (R, G, B).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, WHITE, RED, BLUE, GREEN, YELLOW, SILVER, TEAL, OLIVE = 0, 15, 9, 12, 10, 11, 7, 6, 3
SIZE = 32


def picture():
    px = [[BLACK] * SIZE for _ in range(SIZE)]
    tiles = [(1, 1), (17, 1), (1, 17), (17, 17)]
    for n, (x0, y0) in enumerate(tiles):
        for y in range(14):
            for x in range(14):
                px[y0 + y][x0 + x] = SILVER
        if n == 0:  # nested red frames
            for inset in (0, 3, 6):
                for i in range(inset, 14 - inset):
                    for (x, y) in ((x0 + i, y0 + inset), (x0 + i, y0 + 13 - inset),
                                   (x0 + inset, y0 + i), (x0 + 13 - inset, y0 + i)):
                        px[y][x] = RED
        elif n == 1:  # a blue ring
            for y in range(14):
                for x in range(14):
                    d = (x - 6.5) ** 2 + (y - 6.5) ** 2
                    if 16 <= d <= 42:
                        px[y0 + y][x0 + x] = BLUE
        else:  # a little landscape, framed for the third kind
            for y in range(14):
                for x in range(14):
                    px[y0 + y][x0 + x] = TEAL if y < 8 else (GREEN if (x + y) % 5 else OLIVE)
            for (x, y) in ((9, 2), (10, 2), (9, 3), (10, 3)):
                px[y0 + y][x0 + x] = YELLOW
            if n == 2:
                for i in range(2, 12):
                    for (x, y) in ((i, 2), (i, 11), (2, i), (11, i)):
                        px[y0 + y][x0 + x] = BLACK
    return px


def ico(px):
    stride = 16  # 32 pixels at 4 bits
    xor = b"".join(bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
                   for row in reversed(px))
    mask = bytes(4 * SIZE)  # every pixel opaque; rows of 32 bits
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(xor) + len(mask),
                         0, 0, 16, 0)
    image = header + palette + xor + mask
    assert len(xor) == stride * SIZE
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4,
                                                           len(image), 6 + 16)
    return directory + image


def png(px):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(c for i in row for c in PALETTE[i]) for row in px)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open("resources/MAINICON.ico", "wb") as f:
        f.write(ico(picture()))
    with open("data/tessera.png", "wb") as f:
        f.write(png(picture()))
