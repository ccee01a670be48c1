// The edge curve description of a CATIA V4 face edge: the edge's u,v
// curve as polynomial segments in the global patch parameters of its
// surface element, each segment carrying the patch it lies in and its
// coefficients relative to that patch. Host order until the edge element
// routine puts it into the model's form.
#ifndef QX_CATIA4_WRITE_ELEMENTS_EDGE_CURVES_H
#define QX_CATIA4_WRITE_ELEMENTS_EDGE_CURVES_H

#include "catia4_write/elements/write_state.h"

// Size in bytes of a description of nseg segments of the given degree.
int cat_edge_curve_size(int nseg, int degree);

// The 1-based patch (pu, pv) that a segment lies in: from its start, a
// segment starting on a patch boundary taken on the side its first
// non-zero derivative points to; clamped to the nu x nv patches. coeffs:
// n points of two doubles (u, v), lowest power first.
void find_cat_edge_patch(const double *coeffs, int n, int nu, int nv, int *pu, int *pv);

// Fills a description (cat_edge_curve_size bytes, allocated by the caller)
// from nseg segments of degree + 1 (u, v) coefficient points each; the
// display count comes from the last curve element's point count.
void build_cat_edge_curve(cat_write_state *ws, int first, int last, double local_start, double local_end, int nseg,
                          int degree, const double *coeffs, int nu, int nv, void *description);

#endif
