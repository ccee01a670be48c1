// nxpart_list's words for the strokes a drafting object's text renders to.
#ifndef QX_TOOLS_NXPART_LIST_STROKES_H
#define QX_TOOLS_NXPART_LIST_STROKES_H

#include "platform/nx_ugopen/uf_defs.h"

// With --strokes, after a drafting object or dimension that holds a text:
// "  strokes moves M draws D arcs A symbols S", then one line each, in the
// order rendered, in absolute coordinates: "    move (x, y, z)", "    draw
// (x, y, z)", "    arc centre (x, y, z) radius r angles a1 a2" (radians, in
// the object's plane), "    symbol NAME at (x, y, z)" (user symbols and
// Asian characters by their codes).
void put_strokes(tag_t part, tag_t object);
// The same for a tabular note's cell, its own text laid out in its cell.
void put_cell_strokes(tag_t part, tag_t cell);

#endif
