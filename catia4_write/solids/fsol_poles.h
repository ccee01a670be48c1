// A face's boundary where it meets a pole of its surface: a sphere's pole,
// a cone's apex, a psurface whose row of poles collapses to one point.
// Two edges of the face join there at one point through two different
// u,v, and the whole collapsed side of the surface lies between those u,v.
// Chaining the edges as they come joins the u,v before the pole straight
// to the u,v after it, across the face, and the grid near the pole then
// meets the wrong boundary points. Here the boundary is made to walk the
// collapsed side instead: a pole segment whose two ends are the pole's
// one point, from which the facets next to it fan out.
#ifndef QX_CATIA4_WRITE_SOLIDS_FSOL_POLES_H
#define QX_CATIA4_WRITE_SOLIDS_FSOL_POLES_H

struct gco_data;
struct ogl_face;
struct ogl_edge;
struct fsurf_boundary;

// On a boundary of build_face_boundary_polygons (each edge without its last
// point): where an edge ends at a point that the next edge of its loop
// leaves from at other u,v, and the surface (surfid) between the two u,v
// stays within tol of that point, the edge's own last u,v is put back
// before the next edge's first point, with the same point id. The number
// of pole segments made, or -1 when the edges cannot be aligned or memory
// runs out (the boundary is then as it was).
int add_boundary_pole_segments(gco_data *entries, int surfid, const ogl_face *face, int face_index,
                               const ogl_edge *edges, double tol, fsurf_boundary *b);

// 1 when the surface from u,v a to u,v c stays at one point: both ends and
// three points between them within tol of a's point; else 0.
int surface_collapses_between(gco_data *entries, int surfid, const double a[2], const double c[2], double tol);

// 1 when the boundary segment from point a to point c is a pole segment:
// one point id at both ends, the u,v apart.
int is_boundary_pole_segment(const fsurf_boundary *b, int a, int c);

// For each side of the surface's parameter box that collapses to a point
// (within tol) and that the grid reaches: the grid's end value there moved
// off the pole, half way towards the nearest of the g inner boundary points
// (which keep the face's facets off the pole segment). The cells next to
// the pole then have their corners apart and flat triangles of a proper
// shape, rather than triangles with two corners at the pole. The number
// of grid ends moved.
int move_grid_off_poles(gco_data *entries, int surfid, double tol, const double *inner, int g, double *uvals, int nu,
                        double *vvals, int nv);

#endif
