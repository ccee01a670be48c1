// Small steps the plane fixes share: a PLANE record of the store, its unit
// normal, its axes rebuilt about a new normal, its coefficients set, and
// its origin and axes traced. For the sources of brep/fix only.
#ifndef QX_BREP_FIX_PASSES_PLANE_FIX_GEOMETRY_H
#define QX_BREP_FIX_PASSES_PLANE_FIX_GEOMETRY_H

#include "brep/check/solid_check.h"
#include "brep/check/solid_gaps.h"

#include <vector>

struct gco_block;
struct plane;

// The PLANE record of entry id, or null.
plane *pfix_plane(gco_block *store, int id);

// unit(uvec x vvec) at 1e-8. 0, or -1.
int pfix_normal(const plane *p, double n[3]);

// vvec = unit(n x uvec), then uvec = unit(vvec x n) (1e-8): the old u axis
// projected into the new plane. 0, or -1 with the plane unchanged.
int pfix_rebuild_axes(plane *p, const double n[3]);

// a, b, c = n and d = -(org . n).
void pfix_set_coefficients(plane *p, const double n[3]);

// The origin moved along n by h.
void pfix_move_origin(plane *p, const double n[3], double h);

// (X - org) . n.
double pfix_height(const plane *p, const double n[3], const double X[3]);

// The edge rows of face f whose other surface (surf2 when surf1 is the
// plane, else surf1) is `other`, in the face's order; uses without a row
// are passed over.
std::vector<int> pfix_shared_edges(const face_data &f, const edge_data *edges, int plane_id, int other);

// The debug lines "<org_label>  x y z" and "<vec_label>\n" with both axes,
// when the fixer's debug switch is on.
void pfix_trace(const char *org_label, const char *vec_label, const plane *p);

#endif
