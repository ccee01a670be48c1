// A pcurve entry extended beyond its start or end until it reaches a point.
#ifndef QX_GCO_PCURVE_EXTENSION_H
#define QX_GCO_PCURVE_EXTENSION_H

struct gco_data;

// Extends the pcurve entry at index past its end (or start) by half its
// last (first) knot span, then by growing steps, up to three tries, until
// the point projects onto it; the entry's curve is then replaced by the
// extended one and the projection's parameter and distance are passed
// back. -1 with the entry unchanged for another type, a point not beyond
// one end, a point more than three spans beyond it, or three failed tries.
int extend_pcurve_to_point(gco_data *entries, int index, const double point[3], double *param, double *dist);

#endif
