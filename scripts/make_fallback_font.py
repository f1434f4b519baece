#!/usr/bin/env python3
"""Writes lib/graphics/FontBuiltinGlyphs.cpp, the glyphs of the library's built-in face.

The face is the last fallback of the font engine: on a machine without any usable font file
text still draws, in these glyphs. One design size, an 11-pixel em in a 13-pixel cell (ascent
10, descent 3, the same text height as the interface font the forms were laid out with); the
engine scales it to other sizes. Every printable ASCII character, 0x20 to 0x7E, is drawn below
on glyph sheets, plus the box shown for any other character.

A sheet is a row of glyphs side by side, one space between them, '#' for ink and '.' for none.
Each sheet has ten rows: cell rows 2 to 9 sit above the baseline (capitals use all eight,
lower case letters the last six), rows 10 and 11 below it. A glyph advances the pen by its
width plus one column of spacing.

Python standard library only; every run writes the same bytes. Usage:
scripts/make_fallback_font.py [OUT.cpp]
"""
import os
import sys

CELL_HEIGHT = 13
BASELINE = 10  # cell rows above the baseline
FIRST_ROW = 2  # cell row of a sheet's first row
DESIGN_EM = 11

SHEETS = [
    ("ABCDEFGHI", """
.###. ####. .###. ####. ##### ##### .###. #...# ###
#...# #...# #...# #...# #.... #.... #...# #...# .#.
#...# #...# #.... #...# #.... #.... #.... #...# .#.
#...# ####. #.... #...# ####. ####. #.... ##### .#.
##### #...# #.... #...# #.... #.... #.### #...# .#.
#...# #...# #.... #...# #.... #.... #...# #...# .#.
#...# #...# #...# #...# #.... #.... #...# #...# .#.
#...# ####. .###. ####. ##### #.... .###. #...# ###
..... ..... ..... ..... ..... ..... ..... ..... ...
..... ..... ..... ..... ..... ..... ..... ..... ...
"""),
    ("JKLMNOPQR", """
..### #...# #.... #...# #...# .###. ####. .###. ####.
...#. #..#. #.... ##.## ##..# #...# #...# #...# #...#
...#. #.#.. #.... #.#.# ##..# #...# #...# #...# #...#
...#. ##... #.... #.#.# #.#.# #...# #...# #...# #...#
...#. ##... #.... #...# #.#.# #...# ####. #...# ####.
#..#. #.#.. #.... #...# #..## #...# #.... #.#.# #.#..
#..#. #..#. #.... #...# #..## #...# #.... #..#. #..#.
.##.. #...# ##### #...# #...# .###. #.... .##.# #...#
..... ..... ..... ..... ..... ..... ..... ..... .....
..... ..... ..... ..... ..... ..... ..... ..... .....
"""),
    ("STUVWXYZ", """
.###. ##### #...# #...# #...# #...# #...# #####
#...# ..#.. #...# #...# #...# #...# #...# ....#
#.... ..#.. #...# #...# #...# .#.#. .#.#. ...#.
.##.. ..#.. #...# #...# #.#.# ..#.. ..#.. ..#..
...#. ..#.. #...# .#.#. #.#.# ..#.. ..#.. ..#..
....# ..#.. #...# .#.#. #.#.# .#.#. ..#.. .#...
#...# ..#.. #...# ..#.. ##.## #...# ..#.. #....
.###. ..#.. .###. ..#.. #...# #...# ..#.. #####
..... ..... ..... ..... ..... ..... ..... .....
..... ..... ..... ..... ..... ..... ..... .....
"""),
    ("abcdefghij", """
.... #... .... ...# .... .## .... #... # .#
.... #... .... ...# .... #.. .... #... . ..
.##. ###. .##. .### .##. ### .### ###. # .#
...# #..# #..# #..# #..# #.. #..# #..# # .#
.### #..# #... #..# #### #.. #..# #..# # .#
#..# #..# #... #..# #... #.. #..# #..# # .#
#..# #..# #..# #..# #..# #.. #..# #..# # .#
.### ###. .##. .### .##. #.. .### #..# # .#
.... .... .... .... .... ... ...# .... . .#
.... .... .... .... .... ... ###. .... . #.
"""),
    ("klmnopqrs", """
#... # ..... .... .... .... .... ... ....
#... # ..... .... .... .... .... ... ....
#..# # ####. ###. .##. ###. .### #.# .###
#.#. # #.#.# #..# #..# #..# #..# ##. #...
##.. # #.#.# #..# #..# #..# #..# #.. .##.
#.#. # #.#.# #..# #..# #..# #..# #.. ...#
#..# # #.#.# #..# #..# #..# #..# #.. ...#
#..# # #.#.# #..# .##. ###. .### #.. ###.
.... . ..... .... .... #... ...# ... ....
.... . ..... .... .... #... ...# ... ....
"""),
    ("tuvwxyz", """
.#. .... ..... ..... .... .... ....
.#. .... ..... ..... .... .... ....
### #..# #...# #...# #..# #..# ####
.#. #..# #...# #...# #..# #..# ...#
.#. #..# .#.#. #.#.# .##. #..# ..#.
.#. #..# .#.#. #.#.# .##. #..# .#..
.#. #..# ..#.. #.#.# #..# #..# #...
..# .### ..#.. .#.#. #..# .### ####
... .... ..... ..... .... ...# ....
... .... ..... ..... .... .##. ....
"""),
    ("0123456789", """
.###. .#. .###. .###. ...#. ##### .###. ##### .###. .###.
#...# ##. #...# #...# ..##. #.... #.... ....# #...# #...#
#..## .#. ....# ....# .#.#. #.... #.... ...#. #...# #...#
#.#.# .#. ...#. ..##. #..#. ####. ####. ...#. .###. #...#
#.#.# .#. ..#.. ....# ##### ....# #...# ..#.. #...# .####
##..# .#. .#... ....# ...#. ....# #...# ..#.. #...# ....#
#...# .#. #.... #...# ...#. #...# #...# ..#.. #...# ....#
.###. ### ##### .###. ...#. .###. .###. ..#.. .###. .###.
..... ... ..... ..... ..... ..... ..... ..... ..... .....
..... ... ..... ..... ..... ..... ..... ..... ..... .....
"""),
    (" !\"#$%&'()", """
... # #.# ..... ..#.. ##..# .##.. # ..# #..
... # #.# .#.#. .#### ##.#. #..#. # .#. .#.
... # ... ##### #.#.. ...#. #..#. . #.. ..#
... # ... .#.#. .###. ..#.. .##.. . #.. ..#
... # ... .#.#. ..#.# ..#.. #.#.# . #.. ..#
... # ... ##### ..#.# .#... #..#. . #.. ..#
... . ... .#.#. ####. .#.## #..#. . #.. ..#
... # ... ..... ..#.. #..## .##.# . #.. ..#
... . ... ..... ..... ..... ..... . .#. .#.
... . ... ..... ..... ..... ..... . ..# #..
"""),
    ("*+,-./:;<=>?", """
..... ..... .. .... . .... . .. .... .... .... .###.
..#.. ..... .. .... . ...# . .. ...# .... #... #...#
#.#.# ..#.. .. .... . ...# . .. ..#. .... .#.. ....#
.###. ..#.. .. .... . ..#. # .# .#.. #### ..#. ...#.
#.#.# ##### .. #### . ..#. . .. #... .... ...# ..#..
..#.. ..#.. .. .... . .#.. . .. .#.. #### ..#. ..#..
..... ..#.. .# .... . .#.. . .. ..#. .... .#.. .....
..... ..... .# .... # #... # .# ...# .... #... ..#..
..... ..... #. .... . #... . #. .... .... .... .....
..... ..... .. .... . .... . .. .... .... .... .....
"""),
    ("@[\\]^_`{|}~", """
.###. ### #... ### ..#.. ..... #. ..# # #.. .....
#...# #.. #... ..# .#.#. ..... .# .#. # .#. .....
#.### #.. .#.. ..# #...# ..... .. .#. # .#. .....
#.#.# #.. .#.. ..# ..... ..... .. .#. # .#. .#..#
#.#.# #.. ..#. ..# ..... ..... .. #.. # ..# #.##.
#.##. #.. ..#. ..# ..... ..... .. .#. # .#. .....
#.... #.. ...# ..# ..... ..... .. .#. # .#. .....
.#### #.. ...# ..# ..... ..... .. .#. # .#. .....
..... #.. .... ..# ..... ##### .. .#. # .#. .....
..... ### .... ### ..... ..... .. ..# # #.. .....
"""),
    ("\0", """
#####
#...#
#...#
#...#
#...#
#...#
#...#
#####
.....
.....
"""),
]


def read_sheets():
    """Every glyph as (width, rows of 0/1 over the whole cell), keyed by character."""
    glyphs = {}
    for chars, art in SHEETS:
        rows = [line.split(" ") for line in art.strip("\n").split("\n")]
        assert len(rows) == 10, (chars, len(rows))
        for row in rows:
            assert len(row) == len(chars), (chars, row)
        for n, char in enumerate(chars):
            width = len(rows[0][n])
            cell = [[0] * width for _ in range(CELL_HEIGHT)]
            for r, row in enumerate(rows):
                token = row[n]
                assert len(token) == width and set(token) <= {"#", "."}, (char, token)
                cell[FIRST_ROW + r] = [1 if c == "#" else 0 for c in token]
            assert char not in glyphs, char
            glyphs[char] = (width, cell)
    return glyphs


def source(glyphs):
    order = [chr(c) for c in range(0x20, 0x7F)] + ["\0"]
    missing = [c for c in order if c not in glyphs]
    assert not missing, missing
    lines = []
    for char in order:
        width, cell = glyphs[char]
        assert width <= 8
        row_bytes = [sum(bit << x for x, bit in enumerate(row)) for row in cell]
        name = "missing" if char == "\0" else repr(char)
        lines.append("    {%d, {%s}},  // %s" % (width, ", ".join("0x%02X" % b for b in row_bytes),
                                                  name))
    return """\
// Written by scripts/make_fallback_font.py from the glyph sheets in it: change the sheets and
// run the script again instead of editing this file.
#include "graphics/FontBuiltinGlyphs.h"

namespace BuiltinGlyphs {

static_assert(CellHeight == %d && Baseline == %d && DesignEm == %d);

const std::array<TBitmapGlyph, GlyphCount> Glyphs = {{
%s
}};

}  // namespace BuiltinGlyphs
""" % (CELL_HEIGHT, BASELINE, DESIGN_EM, "\n".join(lines))


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "lib/graphics/FontBuiltinGlyphs.cpp")
    with open(out, "w") as f:
        f.write(source(read_sheets()))
