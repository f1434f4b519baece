#!/usr/bin/env python3
"""Writes data/BACK1.BMP, the 640 by 480 picture that drawing windows C and D show.

A sunset over the sea above a mosaic frieze: a gradient sky with a glowing sun between two
ridges of hills, the sun's reflection broken into one-pixel lines on the water, and the word
"tessera" laid in gold tiles. Below the frieze an info strip names the file in a small bitmap
font and holds five test panels (checks, vertical and horizontal hairlines, a fine grid, rings).
The one-pixel detail is there on purpose: the windows stretch the picture, and hairlines, checks
and small text show at once whether it was stretched smoothly, dropped rows or lost its edges.

Python standard library only, no randomness: every run writes the same bytes. Written as an
uncompressed 24-bit BMP (BITMAPINFOHEADER, bottom-up rows padded to four bytes), the plainest
form every reader takes. Usage: scripts/make_back1.py [OUT.bmp]
"""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 640, 480
HORIZON = 250  # first row of sea
SCENE_BOTTOM = 360  # first row below the scene
FRIEZE_TOP = 364  # below a four-row checkerboard strip
TILE = 10  # frieze tile pitch: 9 pixels of tile, 1 of grout
INFO_TOP = FRIEZE_TOP + 7 * TILE
SUN = (470, 212, 34)  # centre x, centre y, radius

GOLD = (238, 192, 92)
CREAM = (236, 224, 196)
TERRACOTTA = (178, 82, 52)
OCHRE = (214, 160, 72)
TEAL = (38, 112, 122)
GROUT = (58, 48, 44)
INK = (26, 24, 34)
PAPER = (232, 226, 210)

# A 5 by 7 font, one glyph a line: seven rows of five columns, '#' is ink; g, j, p, q and y
# hang two more rows below the line.
FONT = {
    " ": "..... ..... ..... ..... ..... ..... .....",
    ".": "..... ..... ..... ..... ..... .##.. .##..",
    ",": "..... ..... ..... ..... .##.. ..#.. .#...",
    "-": "..... ..... ..... .###. ..... ..... .....",
    "/": "..... ....# ...#. ..#.. .#... #.... .....",
    ":": "..... .##.. .##.. ..... .##.. .##.. .....",
    "_": "..... ..... ..... ..... ..... ..... #####",
    "(": "...#. ..#.. .#... .#... .#... ..#.. ...#.",
    ")": ".#... ..#.. ...#. ...#. ...#. ..#.. .#...",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.",
    "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####",
    "3": "##### ...#. ..#.. ...#. ....# #...# .###.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": "..##. .#... #.... ####. #...# #...# .###.",
    "7": "##### ....# ...#. ..#.. .#... .#... .#...",
    "8": ".###. #...# #...# .###. #...# #...# .###.",
    "9": ".###. #...# #...# .#### ....# ...#. .##..",
    "A": ".###. #...# #...# ##### #...# #...# #...#",
    "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.",
    "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####",
    "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".###. #...# #.... #.### #...# #...# .####",
    "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    "N": "#...# #...# ##..# #.#.# #..## #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.",
    "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#",
    "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.",
    "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.",
    "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "a": "..... ..... .###. ....# .#### #...# .####",
    "b": "#.... #.... #.##. ##..# #...# #...# ####.",
    "c": "..... ..... .###. #.... #.... #...# .###.",
    "d": "....# ....# .##.# #..## #...# #...# .####",
    "e": "..... ..... .###. #...# ##### #.... .###.",
    "f": "..##. .#..# .#... ###.. .#... .#... .#...",
    "g": "..... ..... .#### #...# #...# #...# .#### ....# .###.",
    "h": "#.... #.... #.##. ##..# #...# #...# #...#",
    "i": "..#.. ..... .##.. ..#.. ..#.. ..#.. .###.",
    "j": "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##..",
    "k": "#.... #.... #..#. #.#.. ##... #.#.. #..#.",
    "l": ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "m": "..... ..... ##.#. #.#.# #.#.# #...# #...#",
    "n": "..... ..... #.##. ##..# #...# #...# #...#",
    "o": "..... ..... .###. #...# #...# #...# .###.",
    "p": "..... ..... ####. #...# #...# #...# ####. #.... #....",
    "q": "..... ..... .#### #...# #...# #...# .#### ....# ....#",
    "r": "..... ..... #.##. ##..# #.... #.... #....",
    "s": "..... ..... .###. #.... .###. ....# ####.",
    "t": ".#... .#... ###.. .#... .#... .#..# ..##.",
    "u": "..... ..... #...# #...# #...# #..## .##.#",
    "v": "..... ..... #...# #...# #...# .#.#. ..#..",
    "w": "..... ..... #...# #...# #.#.# #.#.# .#.#.",
    "x": "..... ..... #...# .#.#. ..#.. .#.#. #...#",
    "y": "..... ..... #...# #...# #...# #...# .#### ....# .###.",
    "z": "..... ..... ##### ...#. ..#.. .#... #####",
}


class Canvas:
    """Rows of (R, G, B) tuples; writes outside the picture are dropped."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [[(0, 0, 0)] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def get(self, x, y):
        return self.rows[y][x]

    def blend(self, x, y, colour, amount):
        if 0 <= x < self.width and 0 <= y < self.height and amount > 0:
            self.rows[y][x] = mix(self.rows[y][x], colour, min(amount, 1.0))

    def fill(self, x0, y0, x1, y1, colour):
        """Fills [x0, x1) by [y0, y1)."""
        for y in range(max(y0, 0), min(y1, self.height)):
            row = self.rows[y]
            for x in range(max(x0, 0), min(x1, self.width)):
                row[x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        """A one-pixel outline just inside [x0, x1) by [y0, y1)."""
        self.fill(x0, y0, x1, y0 + 1, colour)
        self.fill(x0, y1 - 1, x1, y1, colour)
        self.fill(x0, y0, x0 + 1, y1, colour)
        self.fill(x1 - 1, y0, x1, y1, colour)


def mix(a, b, t):
    return tuple(int(round(p + (q - p) * t)) for p, q in zip(a, b))


def gradient(stops, position):
    """The colour at position along [(position, colour), ...] stops in increasing order."""
    if position <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if position <= p1:
            return mix(c0, c1, (position - p0) / (p1 - p0))
    return stops[-1][1]


def noise(x, y, salt=0):
    """A repeatable value 0..255 for a position: tile shades and star places without random."""
    h = (x * 73856093 ^ y * 19349663 ^ salt * 83492791) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) & 0xFF


def jitter(colour, x, y, spread):
    """Shifts a colour's brightness a little, as real tesserae differ from one another."""
    shift = (noise(x, y, 7) - 128) * spread // 128
    return tuple(max(0, min(255, c + shift)) for c in colour)


# --- the scene ---------------------------------------------------------------------------

SKY = [(0, (16, 14, 52)), (80, (58, 32, 104)), (160, (176, 64, 104)), (215, (246, 134, 72)),
       (HORIZON, (255, 204, 120))]
SEA = [(HORIZON, (168, 84, 104)), (290, (92, 44, 92)), (SCENE_BOTTOM, (20, 20, 56))]


def draw_sky(canvas):
    """The gradient, warmed by a wide glow around the sun."""
    sx, sy, _ = SUN
    for y in range(HORIZON):
        base = gradient(SKY, y)
        row = canvas.rows[y]
        for x in range(WIDTH):
            glow = max(0.0, 1.0 - math.hypot(x - sx, (y - sy) * 1.4) / 190.0)
            row[x] = mix(base, (255, 196, 120), 0.7 * glow * glow)


def draw_stars(canvas):
    """Single pixels in the dark upper sky, fainter towards the glow; a few with a cross."""
    for n in range(90):
        x, y = noise(n, 1, 3) * WIDTH // 256, noise(n, 2, 3) * 140 // 256
        if 28 <= x < 340 and 22 <= y < 100:
            continue  # leave the title clear
        light = mix(canvas.get(x, y), (255, 250, 230), 0.9 - y / 200.0)
        canvas.put(x, y, light)
        if n % 11 == 0:
            for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                canvas.blend(x + dx, y + dy, light, 0.5)


def draw_sun(canvas):
    """A disc paler at the top, its edge smoothed by the distance to the rim."""
    sx, sy, radius = SUN
    for y in range(sy - radius - 1, sy + radius + 2):
        colour = mix((255, 246, 206), (255, 184, 96), (y - sy + radius) / (2 * radius))
        for x in range(sx - radius - 1, sx + radius + 2):
            canvas.blend(x, y, colour, radius + 0.5 - math.hypot(x - sx, y - sy))


def far_ridge(x):
    valley = 24 * math.exp(-((x - SUN[0]) / 80.0) ** 2)  # the sun sets into a dip
    return 204 + 14 * math.sin(x * 0.011 + 0.5) + 7 * math.sin(x * 0.037 + 2) + valley


def near_ridge(x):
    left = 56 * math.exp(-((x - 70) / 130.0) ** 2)
    right = 34 * math.exp(-((x - 660) / 90.0) ** 2)
    return HORIZON - left - right + 3 * math.sin(x * 0.07)


def draw_ridge(canvas, top_of, top_colour, bottom_colour):
    for x in range(WIDTH):
        top = top_of(x)
        for y in range(int(top), HORIZON):
            shade = mix(top_colour, bottom_colour, (y - top) / max(HORIZON - top, 1))
            canvas.blend(x, y, shade, min(1.0, y + 1 - top))


def draw_cypresses(canvas):
    """Three dark trees on the near hill: narrow ellipses whose feet the hill, drawn next,
    covers."""
    for cx, height in ((52, 46), (74, 36), (128, 42)):
        base = near_ridge(cx) + 10
        for y in range(int(base - height), int(base)):
            half = 5.5 * math.sqrt(max(0.0, 1 - ((y - (base - height / 2)) / (height / 2)) ** 2))
            for x in range(int(cx - half - 1), int(cx + half + 2)):
                canvas.blend(x, y, (22, 16, 34), half + 0.5 - abs(x - cx))


def draw_sea(canvas):
    """The water's gradient; a light hairline marks the horizon."""
    for y in range(HORIZON, SCENE_BOTTOM):
        canvas.fill(0, y, WIDTH, y + 1, gradient(SEA, y))
    canvas.fill(0, HORIZON, WIDTH, HORIZON + 1, (255, 214, 160))


def draw_reflection(canvas):
    """The sun's path on the water as one-pixel lines on every other row, broken into dashes,
    wider and dimmer towards the viewer; fainter glints scattered across the rest of the sea."""
    for y in range(HORIZON + 2, SCENE_BOTTOM, 2):
        t = (y - HORIZON) / (SCENE_BOTTOM - HORIZON)
        half = 14 + 46 * t + 8 * math.sin(y * 0.9)
        colour = mix((255, 232, 170), (224, 120, 96), t)
        x = int(SUN[0] - half)
        while x < SUN[0] + half:
            dash = 4 + noise(x, y, 5) % 18
            canvas.fill(x, y, int(min(x + dash, SUN[0] + half)), y + 1, colour)
            x += dash + 2 + noise(x, y, 6) % 6
    for n in range(160):
        x, y = noise(n, 3, 9) * WIDTH // 256, HORIZON + 4 + noise(n, 4, 9) * 100 // 256
        length = 3 + noise(n, 5, 9) % 12
        for i in range(length):
            canvas.blend(x + i, y, (250, 190, 160), 0.3 + 0.3 * (y - HORIZON) / 100)


# --- lettering ---------------------------------------------------------------------------


def draw_text(canvas, x, y, text, colour, scale=1):
    """Text in FONT, each font pixel a scale by scale square; one column between letters."""
    for ch in text:
        rows = FONT[ch].split()
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "#":
                    canvas.fill(x + gx * scale, y + gy * scale, x + (gx + 1) * scale,
                                y + (gy + 1) * scale, colour)
        x += 6 * scale
    return x


def draw_tiled_word(canvas, x, y, word, cell):
    """A word laid in gold tesserae: each font pixel a tile of cell - 1 pixels with a shadow,
    the sky showing through the one-pixel joints."""
    for layer in ("shadow", "tile"):
        left = x
        for ch in word:
            for gy, row in enumerate(FONT[ch].split()):
                for gx, bit in enumerate(row):
                    if bit != "#":
                        continue
                    tx, ty = left + gx * cell, y + gy * cell
                    if layer == "shadow":
                        for sy in range(ty + 2, ty + cell + 1):
                            for sx in range(tx + 2, tx + cell + 1):
                                canvas.blend(sx, sy, (14, 10, 36), 0.55)
                    else:
                        canvas.fill(tx, ty, tx + cell - 1, ty + cell - 1, jitter(GOLD, tx, ty, 26))
                        canvas.fill(tx, ty, tx + cell - 1, ty + 1, (255, 232, 170))
            left += 6 * cell


# --- the mosaic frieze -------------------------------------------------------------------


def draw_checker_strip(canvas, y0, y1, a, b):
    for y in range(y0, y1):
        for x in range(WIDTH):
            canvas.put(x, y, a if (x + y) % 2 == 0 else b)


def frieze_colour(column, row):
    """Terracotta border rows; inside, a chain of diamonds alternating teal and ochre, each with
    a red heart, and a small terracotta dot between neighbours, on cream."""
    if row in (0, 6):
        return TERRACOTTA
    offset = (column + 4) % 8 - 4  # -4..3, 0 at a diamond's centre
    reach = abs(offset) + abs(row - 3)
    if reach == 0:
        return (170, 40, 40)
    if reach <= 2:
        return TEAL if (column + 4) // 8 % 2 == 0 else OCHRE
    if offset == -4 and row == 3:
        return TERRACOTTA
    return CREAM


def draw_frieze(canvas):
    canvas.fill(0, FRIEZE_TOP, WIDTH, FRIEZE_TOP + 7 * TILE, GROUT)
    for row in range(7):
        for column in range(WIDTH // TILE):
            x, y = column * TILE, FRIEZE_TOP + row * TILE
            colour = jitter(frieze_colour(column, row), x, y, 14)
            canvas.fill(x, y + 1, x + TILE - 1, y + TILE, colour)


# --- the info strip and test panels ------------------------------------------------------


def panel_checks(x, y):
    return (x + y) % 2 == 0


def panel_vertical_lines(x, y):
    return x % 2 == 0


def panel_horizontal_lines(x, y):
    return y % 2 == 0


def panel_grid(x, y):
    return x % 4 == 0 or y % 4 == 0


def panel_rings(x, y):
    """One-pixel rings three pixels apart: every slope of edge at once."""
    return int(math.hypot(x - 23.5, y - 18.5) + 0.5) % 3 == 0


PANELS = [panel_checks, panel_vertical_lines, panel_horizontal_lines, panel_grid, panel_rings]


def draw_panels(canvas, left, top):
    width, height, gap = 48, 38, 6
    for n, ink_at in enumerate(PANELS):
        x0 = left + n * (width + gap)
        canvas.frame(x0 - 1, top - 1, x0 + width + 1, top + height + 1, PAPER)
        for y in range(height):
            for x in range(width):
                canvas.put(x0 + x, top + y, INK if ink_at(x, y) else PAPER)


def draw_info(canvas):
    canvas.fill(0, INFO_TOP, WIDTH, HEIGHT, INK)
    canvas.fill(0, INFO_TOP, WIDTH, INFO_TOP + 1, GOLD)
    draw_text(canvas, 14, INFO_TOP + 8, "BACK1.BMP", CREAM, scale=2)
    draw_text(canvas, 14, INFO_TOP + 28, "640 x 480, 24-bit, drawn by scripts/make_back1.py",
              (176, 168, 190))
    draw_panels(canvas, 360, INFO_TOP + 5)


def picture():
    canvas = Canvas(WIDTH, HEIGHT)
    draw_sky(canvas)
    draw_stars(canvas)
    draw_sun(canvas)
    draw_ridge(canvas, far_ridge, (132, 62, 112), (172, 90, 116))
    draw_cypresses(canvas)
    draw_ridge(canvas, near_ridge, (52, 26, 62), (74, 36, 76))
    draw_sea(canvas)
    draw_reflection(canvas)
    draw_tiled_word(canvas, 36, 28, "tessera", 7)
    draw_text(canvas, 38, 88, "a mosaic sunset", (250, 226, 200))
    draw_checker_strip(canvas, SCENE_BOTTOM, FRIEZE_TOP, CREAM, GROUT)
    draw_frieze(canvas)
    draw_info(canvas)
    return canvas


def bmp(canvas):
    """BITMAPFILEHEADER, BITMAPINFOHEADER, then B, G, R rows from the bottom up, each padded
    to a multiple of four bytes."""
    stride = (canvas.width * 3 + 3) & ~3
    padding = bytes(stride - canvas.width * 3)
    pixels = b"".join(bytes(c for (r, g, b) in row for c in (b, g, r)) + padding
                      for row in reversed(canvas.rows))
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(pixels),
                       3780, 3780, 0, 0)  # 3780 pixels per metre: 96 per inch
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + pixels


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "BACK1.BMP")
    with open(out, "wb") as f:
        f.write(bmp(picture()))
