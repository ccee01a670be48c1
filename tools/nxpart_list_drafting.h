// nxpart_list's words for crosshatches and for the annotation runs of
// drafting objects.
#ifndef QX_TOOLS_NXPART_LIST_DRAFTING_H
#define QX_TOOLS_NXPART_LIST_DRAFTING_H

#include "platform/nx_ugopen/uf_defs.h"

// " crosshatch boundaries B (L lines, A arcs) lines N length X centre (X,
// Y)": the boundaries as kept, the hatch lines' count, total length and
// centre of gravity (each line weighted by its length), in the plane.
void put_crosshatch(tag_t crosshatch);
// " runs lines L, arcs A, texts T, arrows W": the object's runs by kind.
void put_runs(tag_t object);

#endif
