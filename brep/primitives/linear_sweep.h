// A prism primitive (psol kind 8: a planar contour swept straight along a
// direction between two limits) as B-rep solids: one block per contour
// solid, with a planar cap on each limit and one side face per polynomial
// Bezier segment of the contour.
#ifndef QX_BREP_PRIMITIVES_LINEAR_SWEEP_H
#define QX_BREP_PRIMITIVES_LINEAR_SWEEP_H

struct gco_block;
struct gco_data;

// The prism at entries[psol_id] converted into the empty table `out`, one
// block of 10n + 5 entries per contour solid of n segments. The store
// changes and the changes stay: trimmed contour pcurves are trimmed in
// place, and a sweep whose end limit lies behind its start against the
// contour normal has its limit planes exchanged (those the limits stand
// for) and its sweep mode set to 0. 0 (no table for a contour without
// solids); -1 after a message, the table left empty.
int linear_sweep_to_brep(gco_data *entries, int psol_id, gco_block *out);

#endif
