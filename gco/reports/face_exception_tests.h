// The per-face tests of the model analysis report: the measurement
// attributes that check_viewer_tols left on a face, its edges and their
// vertices compared with the analysis tolerance (model units), one
// "#AMSG01" to "#AMSG08" block per exception, and the sample points that let
// a user find a sliver or a spike.
#ifndef QX_GCO_REPORTS_FACE_EXCEPTION_TESTS_H
#define QX_GCO_REPORTS_FACE_EXCEPTION_TESTS_H

struct gco_data;

// The exceptions of one solid, counted by the face tests; bands split a
// range below its limit at a thousandth, a hundredth and a tenth of it.
struct analysis_counts {
    int edge_gaps = 0;
    int vertex_gaps = 0;
    int small_edges = 0;
    int small_edge_bands[4] = {0, 0, 0, 0};
    int slivers = 0;
    int sliver_bands[4] = {0, 0, 0, 0};
    int pinched_faces = 0;
    int self_intersecting_faces = 0;
    int face_spikes = 0;
    int connectivity_errors = 0;
    int small_angles = 0;
    int angle_bands[4] = {0, 0, 0, 0};
    int double_edges = 0;
    int oriented_faces = 0;
};

// Every face test on one face, in the report's order: edge gaps with their
// classification and vertex gaps, edge angles, sliver width,
// self-intersection, minimum width, split domains, spikes, small edges.
// A missing attribute skips its test; an unreadable one gives its "#AMSG01"
// line. May rewrite the face's FACE_EDGE_ANGLES when its count is wrong.
void run_face_exception_tests(gco_data *entries, int num_ents, int face_id, double tol, analysis_counts *c);

// The classification lines of an EDGE_TYPE_AND_FORM code for edge e with
// faces f0 and f1.
void print_edge_classification(int e, int f0, int f1, int code);

// One angle per loop slot of the face (radians): 2 pi for a slot without a
// real edge or whose angle cannot be measured. Returns 0.
int calc_face_edge_angles(gco_data *entries, int num_ents, int face_id, double tol, double *angles);

// Sample points along every real edge of the face, each along its loop's
// sense (print_edge_points).
void print_face_edge_points(gco_data *entries, int num_ents, int face_id, int count, double spacing,
                            const char *prefix);
// Sample points along one edge (its vertices' range on its curve, swapped
// for a sense below 0); nothing when the range cannot be had.
void print_edge_points(gco_data *entries, int num_ents, int edge_id, int sense, int count, double spacing,
                       const char *prefix);
// count (1 .. 20) points of the curve entity from range[0] towards range[1]
// (range[1] itself not among them), thinned to about one per spacing when
// they lie closer; each line the prefix and "x, y, z". Nothing when the
// curve cannot be evaluated.
void print_sampled_curve_points(gco_data *entries, int curve_id, const double range[2], int count, double spacing,
                                const char *prefix);

#endif
