// Pcurves moved onto their own first control point.
#ifndef QX_BREP_PRIMITIVES_PCURVE_REBASE_H
#define QX_BREP_PRIMITIVES_PCURVE_REBASE_H

struct pcurve;

// The origin becomes the first control point (plus the old origin) and
// every control point is made relative to it; the curve does not move and
// the weights are kept. Nothing happens to a pcurve without points.
void rebase_pcurve_origin(pcurve *pc);

#endif
