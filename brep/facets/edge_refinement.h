// Repairs of a solid's edge points for face boundaries that cross: a point
// of one edge that comes within the facet tolerance of another edge of the
// face gets a matching point on that edge; the two edges of a crossing have
// every segment quartered (at most twice per edge while one face is
// repaired); an edge can be subdivided evenly. New points go to the solid's
// point store and the edge's u,v points are made again on both faces.
#ifndef QX_BREP_EDGE_REFINEMENT_H
#define QX_BREP_EDGE_REFINEMENT_H

#include <cstdint>

struct gco_data;
struct ogl_face;
struct ogl_edge;
struct ogl_point_store;

// Projects the points of each boundary edge of face face_index onto the
// face's other edges and inserts a point where one comes within the facet
// tolerance. *inserted (may be null) counts the points added. On the first
// attempt (attempt 0) the edges that get none have their u,v made again.
// 0, or -1 after "Error in fsol edge add".
int add_edge_points_near_edges(gco_data *entries, ogl_face *faces, int face_index, int nbedges, ogl_edge *edges,
                               int attempt, ogl_point_store *store, int *inserted);

// Inserts points at m ascending parameters (the curve's own) into the
// edge, dropping any within 1e-4 (normalised) of a point it has. 0 or -1.
int insert_edge_points(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, int edge_index, int m,
                       const double *params, ogl_point_store *store);

// The edge's interior u,v points made again by projection, its four end
// pairs kept. 0 or -1.
int recalc_edge_uv_points(gco_data *entries, ogl_edge *edges, int edge_index, ogl_point_store *store);

// ends: face 1 first and last, face 2 first and last (u, v each). The
// interior points are projected onto each face's surface from their u,v
// curve positions. 0 or -1 after the message.
int project_edge_uv_points(gco_data *entries, ogl_edge *edge, const double ends[8], ogl_point_store *store);

// Quarters the two edges holding boundary points a and b, each at most
// twice for the face (counters per boundary edge). 0, or -1 when neither
// edge may be quartered again.
int refine_crossing_edges(gco_data *entries, ogl_face *faces, int face_index, int *counters, int a, int b,
                          const int32_t *edge_starts, int nbedges, ogl_edge *edges, int attempt,
                          ogl_point_store *store);

// The boundary edges holding boundary points a and b: the last edge whose
// start is at or before the point.
void find_boundary_point_edges(int a, int b, const int32_t *edge_starts, int nbedges, int *e1, int *e2);

// Loop starts (negative starts) among entries 1 .. e1 and 1 .. e2.
void count_loop_starts(int e1, int e2, const int32_t *edge_starts, int *l1, int *l2);

// Quarters e1 and/or e2 as may1 and may2 allow; at the junction of two
// consecutive edges of a loop on the first attempt only the edge whose end
// segment is involved. Always 0.
int refine_edges_at_crossing(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, int a, int b,
                             const int32_t *edge_starts, int nbedges, int attempt, int may1, int may2,
                             ogl_point_store *store);

// Every segment of the edge split in four; the faces' grids quartered (or
// made). 0 or -1.
int quarter_edge_segments(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, int edge_index,
                          ogl_point_store *store);

// h more points on every segment at equal steps; npts_plan follows. 0 or -1.
int increase_edge_definition(gco_data *entries, int h, ogl_edge *edges, int edge_index, ogl_point_store *store);

// The face's grid with the quarter points of every interval added, in each
// direction that has more than 2 values. 0, or -1 when memory runs out (the
// grid unchanged).
int quarter_face_grid(ogl_face *faces, int face_index);

// Room for m more points in the store. 0 or -1 after the message.
int grow_facet_points_array(ogl_point_store *store, int m);

#endif
