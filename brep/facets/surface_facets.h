// Facets of untrimmed surfaces and of facetted solids for the facet block
// of the GCO dump file: whole surfaces are cut into triangles on their u,v
// grid, facetted solids are taken over after triangulation.
#ifndef QX_BREP_FACETS_SURFACE_FACETS_H
#define QX_BREP_FACETS_SURFACE_FACETS_H

struct fsol;
struct gco_data;
struct ogl_face;
struct ogl_fsurf;

// Above this many triangles a surface grid is thinned.
enum { OGL_SURFACE_MAX_TRIANGLES = 30000 };

// Triangles of a whole psurface, tcylinder, srevolution or rsurface into
// the caller's initialised record: 0 (also when the kind or its grid gives
// no facets), -1 when the record's arrays cannot be allocated (they are
// released).
int create_ogl_surface_facets(gco_data *entries, int surface_id, ogl_fsurf *fsurf);

// Keeps, in each direction of a grid of more than 30000 triangles, the
// values at 0, d + 1, 2 (d + 1), ... below the last, and the last, with
// d = (nu - 1)(nv - 1) / 15000.
void thin_ogl_surface_grid(ogl_face *grid);

// The triangles of the surface `grid.surfid` on the grid as it is: two per
// cell, with points, u,v and unit vertex normals. Same results as
// create_ogl_surface_facets.
int facet_ogl_surface_grid(gco_data *entries, const ogl_face *grid, ogl_fsurf *fsurf);

// The facet's normal from its loop's first three points (third - second) x
// (first - second); (0, 0, 1) when an index is outside the points or the
// points are collinear.
void calc_ogl_facet_normal(ogl_fsurf *fsurf, int facet);

// Triangulates the facetted solid in place, then appends its points and one
// facet per facet (one loop, face_id 0, no normals, u,v and normal 0).
// 0, or -1 with the record as it was.
int add_fsol_to_ogl_fsurf(fsol *solid, ogl_fsurf *fsurf);

#endif
