// 3D points and shading normals of a facetted surface cut in u,v.
#ifndef QX_BREP_FACETS_FSURF_POINTS_NORMALS_H
#define QX_BREP_FACETS_FSURF_POINTS_NORMALS_H

struct gco_data;
struct ogl_fsurf;

// Puts every point of the record on the surface and gives every facet
// corner a unit surface normal (the facets' normals arrays are allocated
// here). On a smooth surface each point is evaluated once and its normal is
// shared by all its facets; on a creased one each facet evaluates its
// corners inside its own u,v box, so a corner on a crease takes its facet's
// side's normal and the point the average of the facets' positions. A
// corner without a usable surface normal takes its facet's plane normal.
// 0; -1 when memory runs out (nothing changed), a facet has more than one
// loop or the surface cannot be evaluated (the facets before it are done).
int eval_ogl_fsurf_points_normals(ogl_fsurf *fsurf, gco_data *entries, int surface_id);

// Unit normal of the triangle p0 p1 p2: 0, or -1 when its sides are shorter
// than tol or nearly parallel.
int util_triangle_normal(const double p0[3], const double p1[3], const double p2[3], double tol, double out[3]);

#endif
