// The end points of the store's curves.
#ifndef QX_BREP_CHECK_CURVE_END_POINTS_H
#define QX_BREP_CHECK_CURVE_END_POINTS_H

struct gco_data;

// The start point, then the end point, of a CONIC, STRING, PCURVE or
// composite curve entry (six doubles); 0, or -1 when it cannot be
// evaluated.
int get_curve_end_points(gco_data *entries, int id, double ends[6]);

#endif
