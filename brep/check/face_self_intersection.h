// Where the edges of a face cross (a self-intersecting boundary) or come
// closer than a tolerance away from a shared vertex (a pinch), found
// through the edges' segment trees.
#ifndef QX_BREP_CHECK_FACE_SELF_INTERSECTION_H
#define QX_BREP_CHECK_FACE_SELF_INTERSECTION_H

struct gco_data;
struct curve_segment_tree;

// Shared-end flags of a pair of edges.
enum { SHARED_A_START = 1, SHARED_A_END = 2, SHARED_B_START = 4, SHARED_B_END = 8 };

// Every pair of real edges of the face (trees: one per real edge, in slot
// order) that may meet (boxes within c): each crossing is written as
// FACE_SELF_INTERSECT (curve ids, point) and each pair's narrowest
// approach within c as FACE_MIN_WIDTH (curve ids, width, both points).
// Near a vertex the two edges share the search starts where they part.
// The status of the last reporting step.
int check_face_self_intersection(gco_data *entries, int num_ents, int face_id, curve_segment_tree **trees, double c);

// From end a of A and end b of B (1 start, -1 end): where the two curves
// are first farther apart than c (status 2 with tA, tB), 3 when they never
// part, 0 or 1 when nothing was found. 0, or -1.
int find_shared_end_separation(curve_segment_tree *A, curve_segment_tree *B, int a, int b, double c,
                               const double range_a[2], const double range_b[2], double *tA, double *tB, int *status);
int find_curve_separation(curve_segment_tree *A, curve_segment_tree *B, int a, double c, const double range_a[2],
                          const double range_b[2], double *tA, double *tB, int *status);
int find_string_separation(curve_segment_tree *A, curve_segment_tree *B, int a, double c, const double range_a[2],
                           const double range_b[2], double *tA, double *tB, int *status);
int intersect_end_tangent_lines(const double pa[6], const double pb[6], double c, curve_segment_tree *A,
                                curve_segment_tree *B, double *tA, double *tB, int *status);

// Pairs of overlapping segments of two trees, subdivided once, searched for
// a crossing or closest approach; contacts hang on A's segments.
int intersect_segment_trees(curve_segment_tree *A, curve_segment_tree *B, const double range_a[2],
                            const double range_b[2], double c);
int intersect_segment_with_tree(curve_segment_tree *A, int index, curve_segment_tree *B, const double range_a[2],
                                const double range_b[2], double c);

// The closest approach of leaf i of A to leaf j of B: kind 1 crossing, 2
// within c, 3 within c at S's end only, 0 nothing. 0; 1 when the search
// stopped after its 20 steps (the best pair found is given); -1 on a failed
// evaluation.
int calc_segment_closest_approach(curve_segment_tree *A, int i, curve_segment_tree *B, int j, const double range_a[2],
                                  const double range_b[2], double c, double *tA, double *tB, double p1[3], double p2[3],
                                  double *dist, int *kind);

// Writes A's unreported contacts against curve cb as face attributes.
int record_face_contacts(curve_segment_tree *A, int shared, const double range_a[2], const double range_b[2],
                         gco_data *entries, int face_id, int ca, int cb, double c);

#endif
