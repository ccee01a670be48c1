// nx_stroke --walk: each drafting object walked into its DIMENSION2 record.
#ifndef QX_TOOLS_NX_STROKE_WALK_H
#define QX_TOOLS_NX_STROKE_WALK_H

#include "platform/nx_ugopen/uf_defs.h"

// Prints the record the segment walk, the symbol readers and the
// associativity build for every drafting object and dimension of the part.
void print_walks(tag_t part);

#endif
