#!/usr/bin/env python3
"""Writes the installation's stroked fonts and the plug-in's built-in glyph
table from one set of glyphs of our own, every point in closed form: line
segments between grid points and circular arcs sampled at equal angles.

Usage: stroked_fonts.py DATA_DIR BUILTIN_CPP
  DATA_DIR     gets font_map.txt and the four font files
               (font_monospace821BT.txt, font_mincho.txt, font_minglui.txt,
               font_gulim.txt): the character count, then per character
               "C<code>" and one line per stroke of x y pairs in thousandths
               of the character cell (y 0 the baseline, 1000 the top).
  BUILTIN_CPP  gets the glyphs of the codes 32 to 127 as C++ arrays (run
               clang-format -i on it afterwards).

Glyph grid: one unit is 0.1 of the cell, so a Latin glyph spans x 0 to 6
and y 0 to 10 (descenders to -3); the CJK glyphs span x 0 to 10.
"""
import math
import sys


def P(text):
    """Strokes from "x,y x,y; x,y ..." in grid units."""
    strokes = []
    for part in text.split(";"):
        pts = [tuple(float(v) for v in p.split(",")) for p in part.split()]
        if pts:
            strokes.append(pts)
    return strokes


def arc(cx, cy, r, a0, a1, n):
    """n + 1 points of the circle (cx, cy, r) from angle a0 to a1 (degrees)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


DOT = "2.5,0 3.5,0 3.5,1 2.5,1 2.5,0"
LATIN = {
    '"': "2,10 2,7; 4,10 4,7",
    "#": "2,0 2,10; 4,0 4,10; 0,3 6,3; 0,7 6,7",
    "$": "6,8 5,9 1,9 0,8 0,6 1,5 5,5 6,4 6,2 5,1 1,1 0,2; 3,10 3,0",
    "%": "0,0 6,10; 0,10 2,10 2,8 0,8 0,10; 4,2 6,2 6,0 4,0 4,2",
    "&": "6,0 1,7 1,9 2,10 3,10 4,9 4,8 0,4 0,1 1,0 3,0 6,3",
    "'": "3,10 3,7",
    "(": "4,10 2,8 2,2 4,0",
    ")": "2,10 4,8 4,2 2,0",
    "*": "3,8 3,2; 0,7 6,3; 0,3 6,7",
    "+": "3,8 3,2; 0,5 6,5",
    ",": "3,1 3,0 2,-2",
    "-": "1,5 5,5",
    ".": DOT,
    "/": "0,0 6,10",
    "0": "1,0 5,0 6,1 6,9 5,10 1,10 0,9 0,1 1,0; 0,1 6,9",
    "1": "1,8 3,10 3,0; 1,0 5,0",
    "2": "0,9 1,10 5,10 6,9 6,6 0,0 6,0",
    "3": "0,9 1,10 5,10 6,9 6,6 5,5 2,5; 5,5 6,4 6,1 5,0 1,0 0,1",
    "4": "5,0 5,10 0,3 6,3",
    "5": "6,10 0,10 0,6 5,6 6,5 6,1 5,0 1,0 0,1",
    "6": "5,10 2,10 0,8 0,1 1,0 5,0 6,1 6,5 5,6 0,6",
    "7": "0,10 6,10 2,0",
    "8": "1,5 0,6 0,9 1,10 5,10 6,9 6,6 5,5 1,5 0,4 0,1 1,0 5,0 6,1 6,4 5,5",
    "9": "6,4 1,4 0,5 0,9 1,10 5,10 6,9 6,2 4,0 1,0",
    ":": "2.5,6 3.5,6 3.5,7 2.5,7 2.5,6; " + DOT,
    ";": "2.5,6 3.5,6 3.5,7 2.5,7 2.5,6; 3,1 3,0 2,-2",
    "<": "6,9 0,5 6,1",
    "=": "0,7 6,7; 0,3 6,3",
    ">": "0,9 6,5 0,1",
    "?": "0,9 1,10 5,10 6,9 6,7 3,5 3,3; " + DOT,
    "@": "4,3 2,3 2,7 4,7 4,3 6,3 6,9 5,10 1,10 0,9 0,1 1,0 6,0",
    # The legs run from the apex (3, 10) to (0, 0) and (6, 0): at height 3
    # they are at x 0.9 and 5.1.
    "A": "0,0 3,10 6,0; 0.9,3 5.1,3",
    "C": "6,8 5,10 1,10 0,8 0,2 1,0 5,0 6,2",
    "D": "0,0 0,10 4,10 6,8 6,2 4,0 0,0",
    "E": "6,10 0,10 0,0 6,0; 0,5 4,5",
    "F": "6,10 0,10 0,0; 0,5 4,5",
    "G": "6,8 5,10 1,10 0,8 0,2 1,0 5,0 6,2 6,4 3,4",
    "H": "0,0 0,10; 6,0 6,10; 0,5 6,5",
    "I": "1,10 5,10; 3,10 3,0; 1,0 5,0",
    "J": "2,10 6,10; 5,10 5,2 3,0 1,0 0,2",
    "K": "0,0 0,10; 6,10 0,4; 2,6 6,0",
    "L": "0,10 0,0 6,0",
    "M": "0,0 0,10 3,4 6,10 6,0",
    "N": "0,0 0,10 6,0 6,10",
    "O": "1,0 5,0 6,2 6,8 5,10 1,10 0,8 0,2 1,0",
    "P": "0,0 0,10 5,10 6,9 6,6 5,5 0,5",
    "Q": "1,0 5,0 6,2 6,8 5,10 1,10 0,8 0,2 1,0; 4,2 6,-1",
    "R": "0,0 0,10 5,10 6,9 6,6 5,5 0,5; 3,5 6,0",
    "S": "6,9 5,10 1,10 0,9 0,6 1,5 5,5 6,4 6,1 5,0 1,0 0,1",
    "T": "0,10 6,10; 3,10 3,0",
    "U": "0,10 0,1 1,0 5,0 6,1 6,10",
    "V": "0,10 3,0 6,10",
    "W": "0,10 1,0 3,6 5,0 6,10",
    "X": "0,0 6,10; 0,10 6,0",
    "Y": "0,10 3,5 6,10; 3,5 3,0",
    "Z": "0,10 6,10 0,0 6,0",
    "[": "4,10 2,10 2,-2 4,-2",
    "\\": "0,10 6,0",
    "]": "2,10 4,10 4,-2 2,-2",
    "^": "1,7 3,10 5,7",
    "_": "0,-2 6,-2",
    "`": "2,10 4,8",
    "a": "1,7 5,7 6,6 6,0; 6,4 1,4 0,3 0,1 1,0 5,0 6,1",
    "b": "0,10 0,0; 0,5 2,7 5,7 6,6 6,1 5,0 2,0 0,2",
    "c": "6,6 5,7 1,7 0,6 0,1 1,0 5,0 6,1",
    "d": "6,10 6,0; 6,5 4,7 1,7 0,6 0,1 1,0 4,0 6,2",
    "e": "0,4 6,4 6,6 5,7 1,7 0,6 0,1 1,0 5,0 6,1",
    "f": "5,10 3,10 2,9 2,0; 0,7 5,7",
    "g": "6,7 6,-2 5,-3 1,-3; 6,5 4,7 1,7 0,6 0,2 1,1 4,1 6,3",
    "h": "0,10 0,0; 0,5 2,7 5,7 6,6 6,0",
    "i": "3,7 3,0; 2.5,9 3.5,9 3.5,10 2.5,10 2.5,9",
    "j": "4,7 4,-2 3,-3 1,-3; 3.5,9 4.5,9 4.5,10 3.5,10 3.5,9",
    "k": "0,10 0,0; 5,7 0,2; 2,4 6,0",
    "l": "2,10 3,10 3,0; 2,0 4,0",
    "m": "0,7 0,0; 0,6 1,7 2,7 3,6 3,0; 3,6 4,7 5,7 6,6 6,0",
    "n": "0,7 0,0; 0,5 2,7 5,7 6,6 6,0",
    "o": "1,0 5,0 6,1 6,6 5,7 1,7 0,6 0,1 1,0",
    "p": "0,7 0,-3; 0,5 2,7 5,7 6,6 6,1 5,0 2,0 0,2",
    "q": "6,7 6,-3; 6,5 4,7 1,7 0,6 0,1 1,0 4,0 6,2",
    "r": "0,7 0,0; 0,4 3,7 6,7",
    "s": "6,6 5,7 1,7 0,6 0,5 1,4 5,3 6,2 6,1 5,0 1,0 0,1",
    "t": "2,10 2,1 3,0 5,0; 0,7 5,7",
    "u": "0,7 0,1 1,0 4,0 6,2; 6,7 6,0",
    "v": "0,7 3,0 6,7",
    "w": "0,7 1,0 3,5 5,0 6,7",
    "x": "0,7 6,0; 0,0 6,7",
    "y": "0,7 3,0; 6,7 2,-3 0,-3",
    "z": "0,7 6,7 0,0 6,0",
    "{": "4,10 3,9 3,6 2,5 3,4 3,1 4,0",
    "|": "3,10 3,-2",
    "}": "2,10 3,9 3,6 4,5 3,4 3,1 2,0",
    "~": "0,5 1,6 2,6 4,4 5,4 6,5",
}

GLYPHS = {ord(k): P(v) for k, v in LATIN.items()}
# The exclamation mark: a stroke from the top down to 4/11 and a dot of
# five points around (5/11, 1/22).
GLYPHS[ord("!")] = [[(50 / 11, 10.0), (50 / 11, 40 / 11)],
                    [(45 / 11, 0.0), (55 / 11, 0.0), (55 / 11, 10 / 11), (45 / 11, 10 / 11), (45 / 11, 0.0)]]
# B: a stem and two bowls, half circles of radius 2.5 about (3.5, 7.5) and
# (3.5, 2.5), sampled every 30 degrees.
GLYPHS[ord("B")] = [[(0, 0), (0, 10)] + arc(3.5, 7.5, 2.5, 90, -90, 6) + [(0, 5)],
                    arc(3.5, 2.5, 2.5, 90, -90, 6) + [(0, 0)]]
SQUARE = P("0,0 6,0 6,6 0,6 0,0")
GLYPHS[127] = SQUARE

LATIN_EXTRA = {
    176: [arc(3, 8.5, 1.5, 0, 360, 12)],                     # degree
    177: P("3,9 3,3; 0,6 6,6; 0,1 6,1"),                     # plus-minus
    8960: [arc(3, 5, 3, 0, 360, 16)] + P("0,0 6,10"),        # diameter
    9633: SQUARE,                                            # white square
}


def circled(letter):
    """A letter at 0.4 of its size inside a circle of radius 3 about the
    cell's middle (3, 5): the GD&T modifiers."""
    inner = [[(3 + (x - 3) * 0.4, 5 + (y - 5) * 0.4) for x, y in stroke] for stroke in GLYPHS[ord(letter)]]
    return [arc(3, 5, 3, 90, 450, 16)] + inner


# The GD&T characteristics and modifiers the GCO codes name (their Unicode
# values), in every font: a frame's symbols are drawn whatever the font.
GDT = {
    916: P("0,0 3,10 6,0 0,0"),                                   # delta
    8599: P("0,1 6,9; 6,9 3.5,8.5; 6,9 5.5,6.5"),                 # circular runout
    8736: P("6,8 0,2 6,2"),                                       # angularity
    8853: [arc(3, 5, 3, 0, 360, 16)] + P("3,2 3,8; 0,5 6,5"),     # circled plus
    8854: [arc(3, 5, 3, 0, 360, 16)] + P("0,5 6,5"),              # circled minus
    8978: [arc(3, 3, 3, 0, 180, 12)],                             # profile of a line
    8979: [arc(3, 3, 3, 0, 180, 12) + [(0, 3), (6, 3)]],          # profile of a surface
    8982: [arc(3, 5, 2, 0, 360, 16)] + P("3,1 3,9; 0,5 6,5"),      # position
    9005: [arc(3, 5, 2, 0, 360, 16)] + P("0,1.5 2,9; 4,1 6,8.5"),  # cylindricity
    9007: P("1,3 5,3; 0,5 6,5; 1,7 5,7"),                         # symmetry
    9008: P("0,2 6,2; 0,2 2,9; 2,9 0.7,7.5; 2,9 2.6,7.1; 3,2 5,9; 5,9 3.7,7.5; 5,9 5.6,7.1"),  # total runout
    9162: P("0,2 6,2; 3,2 3,9"),                                  # perpendicularity
    9188: P("0,5 6,5"),                                           # straightness
    9189: P("1,3 6,3 5,7 0,7 1,3"),                               # flatness
    9675: [arc(3, 5, 3, 0, 360, 16)],                             # circularity
    9678: [arc(3, 5, 3, 0, 360, 16), arc(3, 5, 1.5, 0, 360, 12)],  # concentricity
    11005: P("0,2 3,9; 3,2 6,9"),                                 # parallelism
}
for code, letter in ((9398, "A"), (9400, "C"), (9402, "E"), (9403, "F"), (9404, "G"), (9409, "L"), (9410, "M"),
                     (9411, "N"), (9413, "P"), (9416, "S"), (9417, "T"), (9418, "U"), (9421, "X")):
    GDT[code] = circled(letter)

HAN = {
    19968: P("0,5 10,5"),                                            # one
    19977: P("1,9 9,9; 2,5 8,5; 0,1 10,1"),                          # three
    20013: P("1,7.5 1,3; 1,7.5 9,7.5 9,3; 1,3.5 9,3.5; 5,10 5,0"),   # middle
    20108: P("1.5,8 8.5,8; 0,2 10,2"),                               # two
    20154: P("5,10 5,7 0,0; 5,7 10,0"),                              # person
    21313: P("0,6 10,6; 5,10 5,0"),                                  # ten
    21475: P("1,8 9,8 9,1 1,1 1,8"),                                 # mouth
    23665: P("5,10 5,1; 1,7 1,1 9,1 9,7"),                           # mountain
    26085: P("2,10 2,0; 2,10 8,10 8,0; 2,5 8,5; 2,0.5 8,0.5"),       # sun
    9633: P("0.5,0 9.5,0 9.5,9 0.5,9 0.5,0"),
}
HANGUL = {
    44032: P("0.5,8 4.5,8 4.5,1; 7,10 7,0; 7,5 9.5,5"),              # ga
    45208: P("1,9 1,2 5,2; 7,10 7,0; 7,5 9.5,5"),                    # na
    51060: [arc(3, 5, 2.5, 90, 450, 16)] + P("7.5,10 7.5,0"),        # i
    9633: HAN[9633],
}


def font_text(glyphs):
    lines = [str(len(glyphs))]
    for code in sorted(glyphs):
        lines.append("C%d" % code)
        for stroke in glyphs[code]:
            lines.append(" ".join("%d %d" % (round(x * 100), round(y * 100)) for x, y in stroke))
    return "\n".join(lines) + "\n"


def latin_with(extra):
    glyphs = {c: g for c, g in GLYPHS.items() if 33 <= c <= 126}
    glyphs.update(GDT)
    glyphs.update(extra)
    return glyphs


def write(path, text):
    with open(path, "w", newline="\n") as f:
        f.write(text)


FONT_MAP = """* Font names of the texts and the stroked font each is drawn in: font
* name (a prefix matches), language (KOREAN, CHINESE, JAPANESE, ENGLISH),
* data file in this folder. DEFAULT serves every name not listed.
DEFAULT english font_monospace821BT.txt
MONO english font_monospace821BT.txt
KANJI japanese font_mincho.txt
MINCHO japanese font_mincho.txt
MSGOTHIC japanese font_mincho.txt
MS japanese font_mincho.txt
KAITI chinese font_minglui.txt
FANGSONG chinese font_minglui.txt
SICH chinese font_minglui.txt
MINGLIU chinese font_minglui.txt
KOHG korean font_gulim.txt
GULIM korean font_gulim.txt
"""


def builtin_cpp():
    points, indices, index_starts, point_starts = [], [], [0], [0]
    for code in range(32, 128):
        indices.append(0)
        n = 0
        for stroke in GLYPHS.get(code, []):
            for x, y in stroke:
                points.append("%.6f, %.6f" % (x / 10.0, y / 10.0))
            n += len(stroke)
            indices.append(n)
        index_starts.append(len(indices))
        point_starts.append(2 * len(points))

    def rows(items, per):
        return "\n".join("    " + " ".join(x + "," for x in items[i:i + per]) for i in range(0, len(items), per))

    return """// The built-in stroke font: one glyph for each code 32 to 127, in the data
// file's units (x from 0 at the cell's left, y from 0 at the baseline to 1
// at the top). Written by tools/install/stroked_fonts.py from the same
// glyphs as the installation's fonts; do not edit by hand.
#include "plugin/pmi/builtin_glyphs.h"

static const double builtin_points[] = {
%s
};
static const int32_t builtin_indices[] = {
%s
};
static const int32_t builtin_index_starts[] = {
%s
};
static const int32_t builtin_point_starts[] = {
%s
};

const builtin_glyph_table builtin_glyphs = {builtin_points, builtin_indices, builtin_index_starts,
                                           builtin_point_starts};
""" % (rows(points, 4), rows([str(i) for i in indices], 16), rows([str(i) for i in index_starts], 16),
       rows([str(i) for i in point_starts], 16))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    data, cpp = argv[1], argv[2]
    write(data + "/font_map.txt", FONT_MAP)
    write(data + "/font_monospace821BT.txt", font_text(latin_with(LATIN_EXTRA)))
    write(data + "/font_mincho.txt", font_text(latin_with(HAN)))
    write(data + "/font_minglui.txt", font_text(latin_with(HAN)))
    write(data + "/font_gulim.txt", font_text(latin_with(HANGUL)))
    write(cpp, builtin_cpp())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
