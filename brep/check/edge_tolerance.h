// How well an edge curve fits the surfaces of its one or two faces: the
// gaps, how the faces meet along it, and whether it runs along a side or an
// iso line of a surface's parameter box.
#ifndef QX_BREP_CHECK_EDGE_TOLERANCE_H
#define QX_BREP_CHECK_EDGE_TOLERANCE_H

struct gco_data;

// How two faces meet along an edge.
enum edge_meeting_type {
    EDGE_TANGENT = 0,       // |nA . nB| within 1e-5 of 1 at every sample
    EDGE_NEAR_TANGENT = 1,  // within 1e-4
    EDGE_SHARP = 2,
    EDGE_MIXED = 3,  // tangent at some inner samples, sharp at others
    EDGE_ONE_FACE = 5
};

// Bits of edge_tolerance_result::large: the measured value reached
// 0.01 / units_factor (it is kept all the same).
enum edge_gap_large { EDGE_LARGE_TOL = 1, EDGE_LARGE_GAP_A = 2, EDGE_LARGE_GAP_B = 4 };

struct edge_tolerance_result {
    int type;       // edge_meeting_type
    int form[2];    // on A, on B: 0 general, 1 u min, 2 u max, 3 v min, 4 v max,
                    // 5 u iso line, 6 v iso line
    double iso[2];  // the side's or the line's parameter value
    double tol;     // largest distance between the feet on A and B (one face:
                    // the curve's largest distance from A)
    double gap[2];  // largest distance of the curve from A, from B (0 without B)
    double box[8];  // uv box of the edge on A, on B (u min, v min, u max, v max)
    int large;      // edge_gap_large bits
};

// Samples curve entry curve (conic, string, pcurve or composite) over
// range (the whole sample list when range[1] <= range[0]) and measures it
// against surface entries a and b (b -1 for an edge with one face).
// 0 with *out filled; -1 when the curve cannot be evaluated or a sample
// cannot be projected; 1 / 2 when no normal is found at the first / a later
// sample; 10 without memory. A large gap is no failure: it is kept, marked
// in out->large and reported at the debug level.
int calc_edge_tolerance(gco_data *entries, int curve, int a, int b, const double range[2], edge_tolerance_result *out);

// The form of the curve points C (3 doubles each) with their uv on surface
// s of box `box` (n samples): 0 on a plane, else the one box side or iso
// line that every sample follows and that the surface confirms within tol.
// Returns 0.
int classify_edge_form(gco_data *entries, int s, const double *C, const double *uv, int n, const double box[4],
                       double tol, int *form, double *value);

#endif
