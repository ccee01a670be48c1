// A face's boundary in the parameter space of its surface, ready for the
// grid crossings: the u,v points of its edges chained loop by loop in the
// direction each edge runs, junctions merged, straight iso-parameter edges
// thinned to their ends, self-crossings cut out, the loops turned
// anticlockwise, and points added where a slanted segment's chord would
// leave the surface between grid u lines.
#ifndef QX_BREP_FACE_BOUNDARY_H
#define QX_BREP_FACE_BOUNDARY_H

#include <cstdint>

struct gco_data;
struct ogl_face;
struct ogl_edge;

// One boundary edge as the face uses it.
struct boundary_edge_info {
    int32_t edge;    // ogl_edge index
    int32_t offset;  // start of this face's u,v block in the edge's uv: 0 or 2 npts
    int32_t dirn;    // +1 when the face runs the edge from its first point, -1 otherwise
    int32_t start;   // the edge point the face meets first: 0 or npts - 1
};

// The boundary arrays. uv has room for 2 x capacity points (the facetter
// keeps a copy of the boundary behind it), ids for 3 x capacity + 1 (the
// facetter's per-point codes follow the ids), flags for capacity + 1.
struct fsurf_boundary {
    double *uv;
    int32_t *flags;        // -1 at a loop's first point, 1 elsewhere
    int32_t *ids;          // solid point id of each point
    int32_t *edge_starts;  // first point of each boundary edge, negated for a loop's first edge
    int32_t *thinned;      // per boundary edge: 1 when reduced to its two end points
    int npts;
    int nedges;
    int capacity;
    double area;  // signed-area sum: above 0 when the loops run clockwise
};

void init_fsurf_boundary(fsurf_boundary *b);
void free_fsurf_boundary(fsurf_boundary *b);

// Aligns the face's edges, collects their points and the area sum. The face
// record is the facetter's copy (its edges list may be rewritten later);
// record is its index among the solid's face records. 0, or -1 when the
// edges cannot be aligned (the message is written).
int define_fsurf_boundary(const ogl_face *face, int record, const ogl_edge *edges, fsurf_boundary *out);

// Per boundary edge (the face's edge-index half, loop by loop) its side,
// direction and first point, the loops of three or more edges checked for
// continuity through their shared end points. info holds one entry per
// boundary edge. 0 or -1 after the message.
int align_boundary_edges(const ogl_face *face, int record, const ogl_edge *edges, boundary_edge_info *info);

// Joins edges a and b (ogl_edge indexes), a running in *dir_a: the
// directions that make a's end b's start, a possibly flipped. 0, or -1 when
// the edges share no end point.
int match_edge_end_points(const ogl_edge *edges, int a, int b, int *dir_a, int *dir_b);

// Fills the arrays from the aligned edges (out sized for them): P, the
// edge starts and the area sum.
void collect_boundary_points(const ogl_face *face, const ogl_edge *edges, const boundary_edge_info *info,
                             fsurf_boundary *out);

// Cuts every self-crossing of every loop: the crossing point replaces the
// point after the first crossing segment and the points up to the second
// are removed, with the edges that started among them (from edge_starts and
// from both halves of the face's edges list, and from its per-loop counts).
void remove_boundary_self_intersections(fsurf_boundary *b, ogl_face *face);

// The crossing of the lines through segments pa pb and qa qb: 1 with the
// parameter on each (not limited to 0 .. 1) and the point, 0 when a segment
// is shorter than 1e-5 or the two are nearly parallel.
int util_intersect_segments_2d(const double pa[2], const double pb[2], const double qa[2], const double qb[2],
                               double *r, double *s, double X[2]);

// -1 after reversing the loops when the area sum says they run clockwise,
// else +1 with nothing changed.
int orient_face_boundary_loops(fsurf_boundary *b, ogl_face *face);

// Each loop keeps its first point and gets its other points reversed; the
// edge starts and the face's edges list are reversed with them, so that
// every edge start still names its own edge.
void reverse_boundary_loops(fsurf_boundary *b, ogl_face *face);

// Adds a point on every grid u line that a slanted segment crosses where
// the segment's chord strays more than a quarter of tol from the surface;
// ids come from *counter. 0, or -1 when the arrays cannot grow.
int insert_boundary_grid_points(gco_data *entries, const ogl_face *face, int *counter, double tol, fsurf_boundary *b);

#endif
