// The arrowheads of an NX annotation drawn as symbol graphics of its
// DIMENSION2 record, the re-orientation of a record's lines and arcs, and
// two tests of a drafting aid the stroking readers make.
#ifndef QX_NX_READ_STROKING_ANN_ARROWS_H
#define QX_NX_READ_STROKING_ANN_ARROWS_H

#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;

// Draws the arrowheads of the annotation that MPI[32] shows (1 both, 2 the
// first, 3 the second, other none; on a dimension, for 2 and 3, only the
// arrow at a dimension-line end, within 0.001). The result of the last
// arrow drawn, 0 when none.
int add_ann_arrows_to_dim2(tag_t tag, dimension2 *d, const nx_drf_prefs *prefs);

// One arrowhead of an arrow run of UF_DRF_ask_ann_data: a cross (only when
// MPI[29] is 16), an open or closed head, a triangle, or a circle; filled
// ones get nested figures. 0, the status of UF_DRF_ask_arrow_data (nothing
// added), or -1 when memory ran out.
int add_arrow_to_dim2(dimension2 *d, const int ann_data[10], const nx_drf_prefs *prefs);

// The fill of a closed head with tip `tip` and corners p[0..2] (p[1] the
// middle of the base): QXL_ARROW_FILL_FAC triangles shrinking towards the
// centroid of tip, p[0] and p[2]. 0 or -1.
int fill_dim2_arrow_triangle(dimension2 *d, const double tip[2], const double p[3][2], const nx_drf_prefs *prefs);
// The fill of a circle: QXL_ARROW_FILL_FAC circles of radii r (i + 1) /
// (n + 1). 0 or -1.
int fill_dim2_arrow_circle(dimension2 *d, const double centre[2], double radius, const nx_drf_prefs *prefs);

// Maps the lines and arcs of graphics [first, end) through B A (points at
// the depth of the first text block); arcs keep their turning sense, their
// angles taken again. 0, or -1 (nothing changed) without text blocks or
// graphics or with an index past the graphics.
int reorient_dim2_graphics(dimension2 *d, int first, int end, const double A[9], const double B[9]);

// 1 when the object is a line weld PMI annotation, else 0.
int is_weld_symbol(tag_t tag);
// 1 for the drafting aids of subtypes 1, 2, 3, 4 and 10, else 0.
int is_orientable_drafting_aid(tag_t tag);

#endif
