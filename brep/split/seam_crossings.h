// Pieces of the seam split of faces on closed surfaces: a Bezier's point
// and derivative, the two crossings of a segment that turns across a line
// (where the segment search saw one), and split points snapped onto the
// lines of the split box.
//
// split_box: u min, v min, u mid, v mid, u max, v max; direction 1 looks at
// u, 2 at v.
#ifndef QX_BREP_SPLIT_SEAM_CROSSINGS_H
#define QX_BREP_SPLIT_SEAM_CROSSINGS_H

// Point and first derivative (six doubles) of the Bezier of degree d with
// poles of three doubles at t, evaluated from the nearer end.
void eval_bezier_point_deriv(const double *poles, int degree, double t, double out[6]);

// The segment (degree + 1 poles of three doubles) both of whose ends lie on
// one side of the line, with the one crossing params[0] the segment search
// found: the turning point near it replaces it when it lies within tol of
// the line; when it lies beyond the line the two crossings on either side
// of it replace it (*count 2); when it stays short of the line by more
// than tol there is no crossing (*count 0). 0, or -1 for bad arguments.
int find_bezier_double_crossing(const double *poles, int degree, double iso, double tol, int direction, int *count,
                                double *params);

// The split point's coordinate in the direction set onto the box's
// minimum, middle or maximum (tested in that order) when within 1e-5 of
// the period of it.
void snap_split_point_to_iso(double uv[2], int direction, const double split_box[6]);

#endif
