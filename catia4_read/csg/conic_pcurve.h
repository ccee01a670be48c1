// A conic entry of the store turned in place into its exact pcurve: arcs
// and ellipses as rational quadratic NURBS in segments of under 180
// degrees, a parabola as one quadratic Bezier, a hyperbola through a
// degree-11 fit. The segment rule is this reader's own (an arc of pi in 2
// segments, 2 pi in 3); the 60-degree segments of the entity operations'
// rational conversion are another matter.
#ifndef QX_CATIA4_READ_CSG_CONIC_PCURVE_H
#define QX_CATIA4_READ_CSG_CONIC_PCURVE_H

struct gco_data;

// 0 with the entry a PCURVE (its conic freed), or an entry it leaves as it
// is (not a conic, or a conic of no type it knows); -1 with the conic kept
// when the hyperbola fit fails, the conic's span is not a positive finite
// angle or its poles would not be finite.
int convert_conic_entry_to_pcurve(gco_data *entry);

#endif
