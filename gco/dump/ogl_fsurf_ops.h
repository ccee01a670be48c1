// Creating, growing, merging and releasing facetted surfaces (ogl_fsurf).
#ifndef QX_GCO_OGL_FSURF_OPS_H
#define QX_GCO_OGL_FSURF_OPS_H

#include "gco/dump/dump_facets.h"

// Counts and capacities 0, arrays null.
void init_ogl_fsurf(ogl_fsurf *fsurf);
// Frees each facet's loops and normals (of the facets in use), then the
// facets, points and u,v points; the counts are left as they were.
void free_ogl_fsurf(ogl_fsurf *fsurf);
// The same release for a record held by pointer; a null pointer or record
// is left alone.
void free_ogl_fsurf_arrays(ogl_fsurf **fsurf);
// Raises the capacities by add_pts points (points and u,v points) and
// add_facets facets: 0, or -1 after the message with the record as it was.
int grow_ogl_fsurf_points(ogl_fsurf *fsurf, int add_pts, int add_facets);
// Appends the points and facets of source to target, handing the facets'
// arrays over (their indexes shifted by target's former point count):
// 0, or -1 when target could not grow (nothing merged). A source without
// facets adds nothing, not even its points. Capacities grow at least
// geometrically, so that many merges into one record stay linear.
int merge_ogl_fsurf(ogl_fsurf *source, ogl_fsurf *target);

#endif
