// The X_HATCH record (type 38): a cross-hatched area with its boundaries
// (graphics and member entities, boundary after boundary) and hatch lines.
#ifndef QX_GCO_REC_XHATCH_H
#define QX_GCO_REC_XHATCH_H

#include "gco/records/rec_dimension2.h"

#include <cstdint>

struct xhatch {
    int32_t ent_type;  // 38
    int32_t hatch_type;
    int32_t nbnds;
    int32_t *nbnd_graphics;  // graphics (and members) of each boundary
    int32_t ngraphics;
    dim2_graphics **graphics;  // boundary graphics, boundary after boundary
    int32_t nents;
    int32_t *ent_list;  // gco ids of the boundary entities
    double angle;
    double offset;
    double tolerance;
    int32_t nlines;
    dim2_line **lines;  // the hatch lines
};

// Modes: -1 hatch type 1, 0 hatch type -1; both empty, for the caller to fill.
xhatch *create_xhatch(int mode);
// A complete deep copy or null (the copy is never partial); null for null.
xhatch *copy_xhatch(xhatch **address);
void free_xhatch(xhatch **address);
void print_xhatch(const xhatch *rd);

#endif
