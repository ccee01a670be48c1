// The working state of the nsmooth refinement of an edge curve, shared by
// its two halves: the junction placement on the 3D edge and the segment
// merging, order repair and re-aiming that follow.
#ifndef QX_CATIA4_WRITE_SOLIDS_NSMOOTH_WORK_H
#define QX_CATIA4_WRITE_SOLIDS_NSMOOTH_WORK_H

#include <vector>

struct gco_data;

// Junction marks: a crossing of a u boundary (1), plus 2 for a v one; 10
// for a junction running in along a u boundary, plus 20 along a v one.
enum { NSM_FREE = 0, NSM_CROSS_U = 1, NSM_CROSS_V = 2, NSM_RUN_U = 10, NSM_RUN_V = 20 };

struct nsmooth_work {
    gco_data *entries;
    int surf_id;
    int curve_id;
    double *poles;    // packed (u, v)
    double *weights;  // one a pole, moved with them; null for a polynomial curve
    int n;
    int d;
    double tau;       // locate tolerance
    double keep_tol;  // model units: how far a pass may take the curve off the edge
    std::vector<int> mark;
    std::vector<double> param;  // edge curve parameter of each junction
    std::vector<double> leg;    // (u, v) length of the leg ending at each pole
    std::vector<double> point;  // 3D point of each junction
    double start[2];
    double end[2];
    int changed;
};

// fix_edge_points_nsmooth with the weights of a rational curve, which leave
// with their poles (weights may be null).
void fix_edge_points_nsmooth_weighted(gco_data *entries, int surf_id, int curve_id, double *poles, double *weights,
                                      int *n, int d, int P_u, int P_v, const double *bu, const double *bv, double L_u,
                                      double L_v);

// Recomputes leg[k] from the poles (k from 1 to n - 1).
void nsmooth_leg(nsmooth_work *w, int k);

// The largest distance (model units) from the 3D edge of the segment from
// pole a to pole a + d, mapped onto the surface at a few points; HUGE_VAL
// when a point cannot be had, 0 for a segment past the curve.
double nsmooth_segment_off(nsmooth_work *w, int a);
// The same over the segments starting at poles from, from + d, ... below to.
double nsmooth_off(nsmooth_work *w, int from, int to);
// Whether a pass took the curve from before to after off its edge: beyond
// keep_tol and farther than it was.
bool nsmooth_spoiled(const nsmooth_work *w, double before, double after);
// The inner poles of the polynomial segment from pole a refitted to the
// feet of the edge between its junctions' parameters; 0, or -1 with the
// poles untouched.
int nsmooth_refit_segment(nsmooth_work *w, int a);

// The second half: short segments merged, order repaired, inner poles
// re-spaced and re-aimed, the first and last poles put back.
void nsmooth_merge_and_reaim(nsmooth_work *w);

#endif
