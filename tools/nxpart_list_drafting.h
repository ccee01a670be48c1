// nxpart_list's words for crosshatches, user-defined symbols and the
// annotation runs of drafting objects.
#ifndef QX_TOOLS_NXPART_LIST_DRAFTING_H
#define QX_TOOLS_NXPART_LIST_DRAFTING_H

#include "platform/nx_ugopen/uf_defs.h"

// " crosshatch boundaries B (L lines, A arcs) lines N length X centre (X,
// Y)": the boundaries as kept, the hatch lines' count, total length and
// centre of gravity (each line weighted by its length), in the plane.
void put_crosshatch(tag_t crosshatch);
// " ud symbol 'NAME' anchor X Y Z angle A length L height H entries N",
// then per font entry " entry C points P" and its points, "m" moves and
// "d" draws, each "(x y)" in font units.
void put_ud_symbol(tag_t symbol);
// " runs lines L, arcs A, texts T, arrows W": the object's runs by kind.
void put_runs(tag_t object);

#endif
