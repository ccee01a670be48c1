// The polygon facets of a facetted surface replaced by triangles, and the
// surface's xyz box.
#ifndef QX_BREP_FACETS_FSURF_TRIANGULATION_H
#define QX_BREP_FACETS_FSURF_TRIANGULATION_H

struct ogl_fsurf;

// Cuts every facet (outer loop counter-clockwise in the uv points, inner
// loops bridged in) into triangles carrying the facet's normal; face_id and
// normals are left empty for the next step. A facet that cannot be cut
// keeps the triangles made before the failure and is reported with its
// index; failures count 5 when no triangle was made, else 1, and every
// facet is worked on whatever the count. 0 when fewer than 50 error points
// were counted, else -1 (with the count reported). -1 with the facets as
// they were when memory runs out.
int triangulate_fsurf_facets(ogl_fsurf *fsurf);

// Sets box to the minimum then the maximum x, y, z of the npts points.
void fsurf_xyz_box(ogl_fsurf *fsurf);

#endif
