// Curve and edge entries split in two, the second half going to entries
// the caller has reserved.
#ifndef QX_GCO_CURVE_SPLITS_H
#define QX_GCO_CURVE_SPLITS_H

struct gco_data;
struct pcurve;

// Splits the curve entry id in two, the second half going to the empty
// entry new_id, which receives a copy of the header, relations, attributes
// and he_id of id. A conic at its middle angle; a string of two points at
// their midpoint, a longer one at its middle point (the sections after the
// first go with the second half); a NURBS pcurve (form 'n', cut to its trim
// first) at the inner distinct knot nearest the middle of its range (the
// mean of the two knots when it has no inner one). 0, or -1 with nothing
// changed for another type or form, a record that cannot be split, a
// new entry that is not free, or a failed allocation.
int split_gco_curve(gco_data *entries, int id, int new_id);

// Splits edge E at `point` into E and the new edge N on the new curve C
// (already split off by the caller), joined by the new vertex V. N runs
// from V to E's old end vertex B, E now ends at V, V lists E and N, and B's
// list names N where it named E. The faces' loops are left to the caller.
// 0, or -1 with nothing changed when E is no edge, a vertex is missing, a
// new entry is not free or a record cannot be made.
int split_gco_edge(gco_data *entries, int edge_id, int curve_id, const double point[3], int new_edge_id,
                   int new_vertex_id);

// The new entry `to` of a split takes `record` with copies of the header,
// relations, attributes and he_id of `from`; -1 (nothing kept, the record
// still the caller's) when `to` is not free or a copy fails.
int fill_split_entry(gco_data *entries, int from, int to, void *record);

// Two new records of the pcurve: `first` its part before t, `second` its
// part after t (within its extents, a trimmed curve keeping its trim start
// and end), both cut to their trims. 0, or -1 with nothing made when a copy
// or a cut fails; the curve itself never changes.
int split_pcurve_record(pcurve *pc, double t, pcurve **first, pcurve **second);

#endif
