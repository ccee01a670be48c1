// The working records of a solid being facetted: one ogl_face per face, one
// ogl_edge per edge and one ogl_vertex per vertex, and the point store that
// collects points and polygons while a solid or a face is worked on. The
// facetted result itself is an ogl_fsurf (gco/dump/dump_facets.h).
#ifndef QX_BREP_FACET_RECORDS_H
#define QX_BREP_FACET_RECORDS_H

#include <cstdint>

struct ogl_face {
    int32_t surfid;    // gco id of the face's surface
    int32_t surftype;  // entity type of that surface
    int32_t dirn;      // the face record's dirn
    int32_t ndom;      // boundary loops
    int32_t *nedges;   // [ndom] real edges per loop (degenerate and vertex-loop entries not counted)
    int32_t *edges;    // edge gco ids loop by loop, then in the same order each edge's ogl_edge index
    int32_t nuvals;    // grid sizes; 0 until a grid is made
    int32_t nvvals;
    double *uvals;  // ascending u values of the grid
    double *vvals;  // ascending v values
};

struct ogl_edge {
    int32_t curvid;       // gco id of the edge's 3D curve
    int32_t npts;         // edge points
    int32_t npts_plan;    // the point count first planned, before the points are made
    double *t;            // [npts] curve parameter of each point
    int32_t vert[2];      // vertex gco ids; their ogl_vertex indexes after linkage
    int32_t face_pos[2];  // position in each face's entry list, every entry of every loop counted
    int32_t face_id[2];   // gco ids of the faces; -1 where there is no second face
    int32_t face_rec[2];  // index of each face's ogl_face; -1 where none
    double tpt[10];       // face 1 uv-curve parameters at the first and last point, the same on
                          // face 2, then x, y, z of the first point and of the last
    int32_t *ipts;        // [npts] index of each point in the solid's point store
    double *uv;           // 4 x npts: npts (u, v) on face 1's surface, then npts on face 2's
};

struct ogl_vertex {
    int32_t id;  // the vertex's he_id; later the index of its point in the point store
    double org[3];
    int32_t nedges;  // edges that end here
    int32_t *edges;  // ogl_edge index of each; negative for an edge that is not the solid's
    int32_t *ends;   // 0 when the vertex is that edge's first, 1 its second
};

// Laid out like the first three fields of ogl_facet, so that a polygon's
// normal and loops carry over into a facet unchanged.
struct ogl_polygon {
    double normal[3];
    int32_t nloops;
    int32_t *loops;  // per loop its point count, then that many point indexes
};

struct ogl_point_store {
    int32_t npts;
    int32_t npolys;
    double *points;  // npts x (x, y, z)
    ogl_polygon *polys;
    int32_t max_pts;
    int32_t max_polys;
    int32_t grow_step;  // least number of points or polygons added when an array grows
};

// Frees each edge's t, ipts and uv, each face's nedges and edges (and its
// grid when it has one), then both arrays. Null arrays are left alone.
void free_ogl_solid_records(ogl_face *faces, ogl_edge *edges, int nfaces, int nedges);

// The release on every exit of a face facetting: the face's grid when
// own_grid is 1, then every non-null buffer. Returns status.
int free_face_facet_buffers(int status, int own_grid, ogl_face *face, void *b0, void *b1, void *b2, void *b3, void *b4,
                            void *b5, void *b6, void *b7, void *b8, void *b9);

// Points and polygons at the given capacities, none in use. When memory is
// short the capacities are taken at 0.8 and then at 0.64 of those asked,
// with the messages; -1 when even those cannot be had (store empty).
int alloc_ogl_point_store(ogl_point_store *store, int max_pts, int max_polys, int grow_step);

// Frees the loops of the polygons in use, then both arrays; counts 0.
void free_ogl_point_store(ogl_point_store *store);

// Appends one point (x, y, z), growing the points by at least grow_step:
// its index, or -1 when memory runs out (the store unchanged).
int add_ogl_store_point(ogl_point_store *store, const double xyz[3]);

#endif
