// The two end points of a curve entry and the reversal of its direction,
// dispatched on the entry's type.
#ifndef QX_BREP_CURVE_END_POINTS_H
#define QX_BREP_CURVE_END_POINTS_H

struct gco_data;

// Start then end point (six doubles) of a CONIC, STRING, PCURVE or
// COMP_CRV entry, in the curve's own direction: 0, or -1 for another type,
// an entry without record, or an end that cannot be evaluated.
int get_curve_end_points(gco_data *entries, int id, double ends[6]);

// Reverses a CONIC, STRING or PCURVE entry in place; any other entry is
// left unchanged.
void reverse_curve(gco_data *entry);

#endif
