// An edge's curve made to run again exactly between its two vertices after
// a repair moved one of them, by the kind of curve: a conic's angles, a
// line string's first two points, a pcurve's trim. A closed pcurve whose
// vertices come in the wrong order is cycled (joined to itself and one
// period trimmed out of it).
//
// The geometry kernels' trim_edge_curve_to_vertices does the same job for
// the edge readers with other rules (a closed curve re-seamed first, a
// conic through the common range setter); the small-feature repairs keep
// these.
#ifndef QX_BREP_PREP_EDGE_RETRIM_H
#define QX_BREP_PREP_EDGE_RETRIM_H

struct gco_data;

// 0, or -1 when the entry is no edge, its curve is no conic, string or
// pcurve, a vertex cannot be placed on the curve, or a pcurve's vertices lie
// out of order on a curve that is not closed or far beyond its ends.
int retrim_edge_curve_to_vertices(gco_data *entries, int num_ents, int edge_id);

#endif
