// Spikes taken out of a face's boundary: an edge that runs out along its
// neighbour in the loop and straight back, leaving the face no width there
// (the FACE_EDGE_EDGE_WIDTH check attribute flags it). The spike edge is
// deleted when it is short, collapsed with a neighbour it covers end to
// end, or folded onto the part of the neighbour it lies on, the stretch
// going to the face on the neighbour's other side.
#ifndef QX_BREP_PREP_SPIKE_EDGES_H
#define QX_BREP_PREP_SPIKE_EDGES_H

#include <vector>

struct gco_data;

// Fixes the narrow positions (0 <= width < 1.001 tol) of the face one at a
// time, measuring the widths again after each fix, and rewrites the face's
// FACE_EDGE_EDGE_WIDTH from the last measure (removed when no position is
// left narrower than tol; a position not narrow carries 2 tol). widths
// holds n values, one per loop entry, and is rewritten. Always 0.
int fix_face_all_edge_edge_width(gco_data *entries, int num_ents, int face_id, int n, double *widths, double tol);

// The spike at loop entry `position` of the face: 0 when it was dealt with
// or nothing needed doing, else the failing step's status.
int fix_edge_spike(gco_data *entries, int num_ents, int face_id, int position, double tol);

// The spike edge at pos_e and its neighbour N (at pos_N, its vertid[side]
// the spike's tip) run between the same two points: both leave the face;
// the spike takes N's place in the face beyond N. 0, or -1.
int collapse_spike_edges(gco_data *entries, int num_ents, int face_id, int pos_e, int N, int pos_N, int side);

// The spike edge at pos_e lies on the end of N next to the tip (N's
// vertid[side]); side_of_N is -1 when N comes before the spike in the loop,
// +1 after it. N is cut back to the spike's far end (the sample of the
// spike nearest it, samples[3 sample ..]), and the spike takes over the
// overlapped stretch in the face beyond N. 0, or -1.
int fold_spike_partial(gco_data *entries, int num_ents, int face_id, int pos_e, int N, int side_of_N, int dom,
                       int pos_N, int side, int sample, const double *samples);

// Points along the edge of loop entry `position`, in loop order, inset by
// 0.1 % of its range at both ends: a conic conic_rate x its angle span + 2
// points (at least conic_min), a string 5, a pcurve npoints + 3, another
// curve 10. 0, or -1 when the entry holds no edge or the curve cannot be
// evaluated.
int sample_loop_edge(gco_data *entries, int num_ents, int face_id, int position, double conic_rate, int conic_min,
                     std::vector<double> *points);

#endif
