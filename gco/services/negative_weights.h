// Rational pcurves with negative weights, which the solid kernel refuses,
// refined by knot insertion until the shape is carried by more poles.
#ifndef QX_BREP_NEGATIVE_WEIGHTS_H
#define QX_BREP_NEGATIVE_WEIGHTS_H

struct pcurve;

// When the pcurve is rational with at least one negative weight, inserts
// the middle of every knot span, as often as the smaller multiplicity of
// the span's ends, and replaces poles, knots and npoints by the refined
// ones. 0 when nothing was needed or the refinement succeeded; -1 (the
// pcurve unchanged) when it has no knots or an allocation fails.
int refine_negative_weight_pcurve(pcurve *pc);

#endif
