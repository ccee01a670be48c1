// The faces of a B-rep solid turned into the facets of its facetted
// solid: each face by the method that suits it (one polygon for a plane, a
// structured mesh for one loop of two, three or four edges, the surface
// grid for the rest), and the primitives every method adds its surface
// points and facets with. The working records are the facetter's
// (brep/facets/facet_records.h): the build is the solid's point store,
// whose polygons become the facets; a catid is a point's index in it.
#ifndef QX_CATIA4_WRITE_SOLIDS_FSOL_FACE_FACETS_H
#define QX_CATIA4_WRITE_SOLIDS_FSOL_FACE_FACETS_H

#include <cstdint>

struct gco_data;
struct ogl_face;
struct ogl_edge;
struct ogl_point_store;

// Every face in table order; first_facet[i] gets the build's facet count
// before face i. 0, or -1 at the first face that fails (after its message).
int facet_solid_faces_catia(gco_data *entries, ogl_face *faces, int nfaces, ogl_edge *edges, ogl_point_store *build,
                            int32_t *first_facet);

// A face on a plane as one facet of ndom loops (none when its edges have
// two segments or fewer). 0 or -1.
int facet_planar_face(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build);

// count points of the surface at the u,v pairs appended to the build
// (grown first when it lacks room); their catids. 0 or -1 after the message.
int add_surface_points(gco_data *entries, int surfid, int count, const double *uv, int grow, int32_t *catids,
                       ogl_point_store *build);

// One three-point facet, reversed for dirn below 1. 0, or -1 when the
// facet array cannot grow (the facet is not added).
int add_triangle_facet(ogl_point_store *build, int a, int b, int c, int dirn);

// The four points as one facet when they are flat and not folded, else
// as two triangles split along p1-p3. 0 or -1 as add_triangle_facet.
int add_quad_facet(ogl_point_store *build, int p0, int p1, int p2, int p3, int dirn);

// The unit normal of the facet a, b, c, times dirn: (1, 0, 0) with a
// warning for a side shorter than 1e-7.
void catia_normal(const ogl_point_store *build, int a, int b, int c, int dirn, double normal[3]);

#endif
