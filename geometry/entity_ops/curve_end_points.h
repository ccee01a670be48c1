// The end points of the store's curves.
#ifndef QX_BREP_CHECK_CURVE_END_POINTS_H
#define QX_BREP_CHECK_CURVE_END_POINTS_H

struct gco_data;

// The start point, then the end point, of a CONIC, STRING, PCURVE or
// composite curve entry (six doubles); 0, or -1 when it cannot be
// evaluated.
int get_curve_end_points(gco_data *entries, int id, double ends[6]);

// The ends of a composite curve entry from its first and last members,
// each taken at the end its direction makes the composite's: -1 (ends
// unchanged) for an entry that is no composite, one without members or
// whose end members cannot be evaluated.
int get_comp_crv_end_points(gco_data *entries, int id, double ends[6]);

#endif
