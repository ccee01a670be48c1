// A piece of a sampled curve as the curve piece comparison of the B-rep
// checks keeps it: its end points with their first derivatives, the planes
// through the ends normal to them bounding the piece's slab.
#ifndef QX_BREP_CURVE_PIECE_H
#define QX_BREP_CURVE_PIECE_H

struct curve_piece {
    double start[3];
    double start_deriv[3];
    double end[3];
    double end_deriv[3];
};

#endif
