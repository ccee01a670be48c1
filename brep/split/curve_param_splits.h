// A curve entry cut in two at a parameter, for an edge cut at a point: the
// entry keeps the part before the parameter and a new entry, at an id the
// caller has reserved (free, inside the store), receives the part after
// it with copies of the entry's header, relations, attributes and he_id.
// The caller advances num_ents itself.
//
// The parameter must lie strictly inside the curve's range: a conic's
// angles, 0 .. 1 along a line string, a pcurve's extents (its trim values
// when trimmed). Every result is 0, or -1 with the store unchanged.
#ifndef QX_BREP_SPLIT_CURVE_PARAM_SPLITS_H
#define QX_BREP_SPLIT_CURVE_PARAM_SPLITS_H

struct gco_data;

// By the entry's type: CONIC, STRING or PCURVE; -1 for another type.
int split_curve_at_param(gco_data *entries, int curve_id, int new_id, double t);

// The entry ends at angle t and the new one starts there.
int split_conic_at_param(gco_data *entries, int curve_id, int new_id, double t);
// A line (one section of two points) only: the entry's second point and the
// new entry's first become (1 - t) P0 + t P1.
int split_string_at_param(gco_data *entries, int curve_id, int new_id, double t);
// The entry cut to end at t, the new entry to start at t, both cut to their
// trims; the entry changes only when both cuts succeeded.
int split_pcurve_at_param(gco_data *entries, int curve_id, int new_id, double t);

#endif
