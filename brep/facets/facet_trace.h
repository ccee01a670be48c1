// The facets of a face traced cell by cell: each grid cell's two triangles
// are walked round their perimeter (counter-clockwise in u,v), collecting
// the ids of the corners inside the face and of the crossings where the
// boundary meets the perimeter, and following the boundary inside the
// triangle wherever the perimeter leaves the face. Every closed piece
// becomes a polygon of the face's point store. The pieces are traced from
// a work list, so that no boundary, however often it crosses one
// perimeter, makes the tracing nest deeper.
#ifndef QX_BREP_FACET_TRACE_H
#define QX_BREP_FACET_TRACE_H

#include <cstdint>

struct ogl_face;
struct ogl_point_store;
struct grid_crossing;
struct grid_cell;
struct node_state;

// The triangle being traced and what every trace of it shares.
struct trace_state {
    int32_t corner;    // node code (i nv + j) 3 of the triangle's first corner
    int32_t codes[4];  // its edge codes in walking order; the fourth 0
    int32_t dirn;      // the face's dirn
    int32_t nuvals, nvvals;
    int32_t ncross;  // crossing count
    int32_t nsnapped;
    int32_t npts;         // boundary point count
    int32_t start_id;     // point id of the start of the piece being traced
    int32_t sorted;       // 1: index below sorted by number
    int32_t *index;       // crossings by ascending number
    int32_t *along;       // crossings by boundary position (seg, seg_param)
    int32_t *buffer;      // the point ids of the piece being traced: ncross + npts + 4
    int32_t *loop_first;  // per boundary point the first and last point of its loop (may be null)
    int32_t *loop_last;
};

// Edge codes: from a node, 1 walks +u along the constant-v line, 3 +v along
// the constant-u line, 2 the diagonal up and right; -1, -3, -2 the same
// backwards. Lower right triangle 1, 3, -2; upper left 2, -1, -3.

// Traces every cell's two triangles (lower right, then upper left) after
// merging coincident crossings and sorting them. 0, or -1 when a triangle
// failed (the others are still traced) or the polygons cannot have room.
int trace_grid_facets(const ogl_face *face, int npts, const int32_t *flags, const int32_t *catids,
                      grid_crossing *crossings, int *count, int *nsnapped, const node_state *nodes,
                      const grid_cell *cells, ogl_point_store *store);

// One triangle (state filled for it). 0 or -1 after a tracing error.
int trace_cell_facet(trace_state *state, const int32_t *flags, const int32_t *catids, const grid_crossing *crossings,
                     const node_state *nodes, const grid_cell *cells, ogl_point_store *store);

// Walking edge code from node c: the line piece walked (as a crossing
// number), |code|, the walking sign, the node at the other end and the uv
// direction of the walk.
void facet_edge_step(int c, int code, int nv, const grid_cell *cells, int *line, int *abs_code, int *sign,
                     int *end_node, double d[2]);

// The next crossing on a line piece walked from fraction `fraction`: its
// index (or -1) and its fraction along the walk; a crossing on the end node
// counts at fraction 1.
void next_line_crossing(int line, int sign, double fraction, int end_node, const grid_crossing *crossings, int count,
                        const int32_t *index, int *found, double *found_fraction);

// Whether a walk along d goes into the face at a crossing (from_prev p,
// to_next n): +1 in, -1 out, 2 in past a reflex boundary corner.
int line_inout(const double d[2], const double p[2], const double n[2]);

// The crossing that follows `last` along its boundary loop (by segment and
// segment parameter, wrapping to the loop's start), or `last` itself.
int next_boundary_crossing(const grid_crossing *crossings, int count, const int32_t *along, int last,
                           const int32_t *flags, int npts);

// Appends the ids of the boundary points from crossing `last` to crossing
// `next` and of `next`. The count grows past cap without writing, so that
// the caller sees the overflow.
void copy_boundary_run(int last, int next, const int32_t *flags, int npts, const int32_t *catids,
                       const grid_crossing *crossings, int32_t *buffer, int cap, int *count);

#endif
