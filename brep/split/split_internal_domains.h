// Inner loops of a split face (holes that no split line meets) given to
// the new face of their side whose outer loop surrounds them.
#ifndef QX_BREP_SPLIT_SPLIT_INTERNAL_DOMAINS_H
#define QX_BREP_SPLIT_SPLIT_INTERNAL_DOMAINS_H

struct face;
struct gco_data;

// The loop through use `start` of the input face (linked by -curvends of
// its end links) added as a further domain of every new face of its side
// (faces[k] the record of new face ids[k], sides[k] its side) whose outer
// loop winds round the loop's first point; the uses are marked in used.
// A loop that lies in no face goes to faces[0] with an error line and
// *lost counted. 0, or -1 with a message when the loop meets a split line,
// does not close or memory runs out.
int assemble_internal_domain(gco_data *entries, const int *ids, const int *sides, face **faces, int count,
                             const face *input, const int *split_side, int *used, int n, int start, const int *curvends,
                             int *lost);

// The winding angle of the closed polygon through the control points of
// the outer loop (first domain) of f around (u, v): about 2 pi (or -2 pi
// for a clockwise loop) inside, about 0 outside.
double outer_loop_winding(const face *f, double u, double v);

#endif
