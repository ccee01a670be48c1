// The pieces of closing the loops of a face read from CATIA V4: the sense
// of each edge from how its u,v curve's ends meet its neighbours', curve
// ends moved onto one point, gaps across a collapsed side of the surface
// bridged by a degenerate edge, and the signed area that tells a loop's
// turning.
//
// End values are six doubles: the start (u, v, 0) then the end (u, v, 0) of
// a u,v curve, or the 3D start and end of an edge's curve. A sense is +1
// when the edge runs along the loop and -1 against it.
#ifndef QX_CATIA4_READ_SOLIDS_LOOP_ENDS_H
#define QX_CATIA4_READ_SOLIDS_LOOP_ENDS_H

#include <cstdint>

struct gco_data;
struct pcurve;

// The slices of a face's edge lists from one loop on: `nedges` the counts of
// this loop and of the `nloops - 1` loops after it; `edgeptr`, `direction`
// and `curves` the entries from this loop's first on, with room for
// `capacity` entries in all.
struct face_loop_lists {
    int32_t *nedges;
    int nloops;
    pcurve **curves;
    int32_t *edgeptr;
    int32_t *direction;
    int capacity;
};

// The 3D start and end of the curve (eval_gco_curve at 0 and 1 of its
// range), as its evaluation gives them; a pcurve unchanged since its ends
// were last asked takes the kept answer. 0, or the evaluation's failure.
int edge_curve_ends(gco_data *entries, int curve, double ends[6]);

// Reverses the curve in place: pole order, and for a NURBS curve the knots
// k -> k_last - k in reversed order and the trim (t0, t1) -> (k_last - t1,
// k_last - t0). Its links stay.
void reverse_uv_curve(pcurve *uvc);

// Twice the signed area the curve sweeps against the u axis, positive for a
// clockwise run: from its poles when it is a straight-span curve over its
// whole knot range, else from points along it. -1 when it cannot be
// evaluated.
int uv_curve_signed_area(pcurve *uvc, double *area);

// Its u,v ends into ends, the curve first turned round when its start lies
// at the end of its 3D curve on the surface. 0; -1 when the 3D curve's ends
// or the surface at the u,v start cannot be evaluated. A curve without 3D
// curve (a degenerate edge) is only measured.
int orient_uv_edge_curve(pcurve **uvc, gco_data *entries, double ends[6]);

// Senses of two edges from the nearest pair of their ends (ties: the first
// in the order B.start-A.end, B.end-A.end, B.start-A.start, B.end-A.start);
// -1 when that pair is not within tol.
int match_edge_ends(const double a[6], const double b[6], double tol, int *sense_a, int *sense_b);
// The same, each pairing completed by the distance from B's other end to
// the nearer end of C; the best must be within 2 tol.
int match_three_edge_ends(const double a[6], const double b[6], const double c[6], double tol, int *sense_a,
                          int *sense_b);
// The sense of an edge whose start (+1) or end (-1, also on a tie) lies at
// point; -1 when neither is within tol.
int match_free_end(const double point[3], const double ends[6], double tol, int *sense);
// The first edge's sense from the 3D ends of the curves of the last, first
// and second edges, within 0.1 mm.
int match_edge_ends_3d(int last, int first, int second, pcurve **curves, gco_data *entries, int *sense_first);

// Moves the meeting ends of a and b (a's end for sense +1, else its start;
// b's start for sense +1, else its end) onto one point: onto a trimmed
// curve's end, else onto the crossing of their end tangents when it lies
// near, else onto their midpoint.
void join_uv_edge_ends(const double ends_a[6], const double ends_b[6], pcurve *a, pcurve *b, int sense_a, int sense_b);

// Inserts after entry `index` a degenerate edge: a straight u,v curve from
// point a to point b with no 3D curve (edgeptr 0, sense +1). The entries of
// all later loops move up one place. -1 when the lists are full or the
// curve cannot be made.
int insert_degenerate_uv_edge(face_loop_lists *loop, int index, const double a[3], const double b[3]);

// Closes the gap between edge a (its sense known; a = -1 means the loop's
// first edge with its sense still open) and edge b from their 3D curves:
// b's sense (and a's when open) from the 3D ends, then either a degenerate
// edge across a collapsed side of the surface or the u,v ends joined. The
// 3D ends of both curves come back in ends3d_a and ends3d_b. -1 when a
// curve cannot be evaluated, the 3D ends do not meet, or the insertion
// fails.
int bridge_loop_gap(face_loop_lists *loop, int a, int b, const double uv_a[6], const double uv_b[6], double ends3d_a[6],
                    double ends3d_b[6], gco_data *entries);

// 0 when the curve of a single-edge loop closes within the gap tolerance
// (with a warning above a fifth of it), -1 otherwise.
int check_single_loop_curve(gco_data *entries, int curve_id);

// The error lines naming two u,v curves whose ends do not meet (positions
// 0-based, shown 1-based) and their end values.
void report_edge_mismatch(const double ends_a[6], const double ends_b[6], int index_a, int index_b);

// The gap tolerance of loop closure: 0.1 mm in model units.
double loop_gap_tol(void);

#endif
