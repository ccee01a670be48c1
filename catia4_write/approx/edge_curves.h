// The edge curve description of a CATIA V4 face edge: the edge's u,v
// curve as polynomial segments in the global patch parameters of its
// surface element, each segment carrying the patch it lies in and its
// coefficients relative to that patch. Host order until the edge element
// routine puts it into the model's form. Also the face edge element made
// from it (INDEX type 249), its debug print, and the check that an edge's
// 3D curve can become a CATIA curve.
#ifndef QX_CATIA4_WRITE_ELEMENTS_EDGE_CURVES_H
#define QX_CATIA4_WRITE_ELEMENTS_EDGE_CURVES_H

#include "catia4_write/file/write_state.h"

struct gco_data;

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

// Length in dw of a description: 4 plus its segments' lengths.
int size_cat_edge_curve(const void *description);

// The face edge element of one edge use, from a description (converted in
// place into the model's form, so that it cannot be used again). jsrf: the
// base surface's element ids (normal and exact-solid copy); jcrv: the
// edge curve element's ids (0: none); jedg: in, the edge element already
// written for the same store edge on the neighbouring face (0: none), out,
// the element made. In solide mode 2 the edge companion element follows
// (ids [1]); in mode 3 only the companion is made. ier: 0, 1 or 3 memory,
// 4 work-file write, 960-974 reads and writes of partner words, 980 a curve
// ring that already holds two edges, 981 a ring member that is no edge,
// 990 a ring member whose links do not point back, or the chain status.
void ccwedg(cat_write_state *ws, int *model, void *description, const int jsrf[2], const int jcrv[2], int jedg[2],
            int *ier);

// The description, as built, in the progress file at the info level.
void print_cat_edge_curve(const void *description);

// Whether the 3D curve of an edge (a conic, string or pcurve entry, taken
// in the sense given) can be written as a CATIA curve: 0; -1 another
// curve type; -2 its characteristics cannot be had; -3 no segment. Not 0
// is reported. Nothing is written.
int check_cat_edge_curve(cat_write_state *ws, const gco_data *curve, int sense);

#endif
