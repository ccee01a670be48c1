// An edge's pcurve made a straight string or a circular arc where it is
// one within a tolerance.
#ifndef QX_BREP_CHECK_EDGE_CURVE_SIMPLIFY_H
#define QX_BREP_CHECK_EDGE_CURVE_SIMPLIFY_H

struct gco_data;

enum edge_curve_simplified { EDGE_CURVE_KEPT = 0, EDGE_CURVE_TO_LINE = 1, EDGE_CURVE_TO_ARC = 2 };

// The PCURVE in entry `curve`: a two-point STRING when every inner control
// point lies within tol of the chord, else a CONIC arc within tol whose
// radius is below 1e5 / units_factor (a larger arc leaves the pcurve).
// Returns which (edge_curve_simplified); a SIMP line is written for a
// change.
int simplify_edge_pcurve(gco_data *entries, int curve, double tol);

#endif
