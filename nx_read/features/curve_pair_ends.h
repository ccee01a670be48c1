// How two curves of a chain meet: the gaps between their ends and whether
// they cross. The profile ordering of the extrude readers and the boundary
// checks of cross-hatches both chain store curves with it.
#ifndef QX_NX_READ_FEATURES_CURVE_PAIR_ENDS_H
#define QX_NX_READ_FEATURES_CURVE_PAIR_ENDS_H

struct gco_data;

// The pair test of two boundary curves (GCO ids), the four gaps between
// their ends (a start - b start, a start - b end, a end - b start, a end -
// b end), the smallest (the first of equal ones) and its place, and the
// free ends of a (when it is the first curve) and of b (when it is the
// last). -1 when the curves cross each other; 0 otherwise.
struct curve_pair_ends {
    double gaps[4];
    double smallest;
    int at;
    double free_a[3], free_b[3];
};
int find_curves_intersection(gco_data *entries, int id_a, int id_b, int pos_a, int pos_b, bool b_last,
                             double connect_tol, double intersect_tol, curve_pair_ends *out);

#endif
