// Point inversion on pcurves: the parameter, foot point and distance of
// the point of a pcurve nearest to a given point.
#ifndef QX_GEOMETRY_PCURVE_INVERSION_H
#define QX_GEOMETRY_PCURVE_INVERSION_H

struct pcurve;

// A first guess from the sample cache (built on first need), then a bracket
// of the foot (f(t) = (P - C(t)) . C'(t) changing sign), found by scans and
// marches along the samples, with two Newton walks where the tangents turn
// against each other (a cusp), and a safeguarded Newton and regula falsi
// iteration to within tol (a model distance). A result below the trim start
// of a trimmed closed curve is moved up by one period. 0 with foot, t and
// dist; -1 when the cache cannot be built, an evaluation fails, no foot is
// bracketed and the point is not within tol of an end sample, or 50 passes
// do not converge.
int invert_point_on_pcurve(pcurve *pc, const double P[3], double tol, double foot[3], double *t, double *dist);

#endif
