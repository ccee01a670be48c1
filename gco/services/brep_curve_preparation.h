// The curves of the store's B-rep solids brought into the forms the solid
// kernel takes: NURBS pcurves without negative weights, straight edge
// curves as lines.
#ifndef QX_GCO_BREP_CURVE_PREPARATION_H
#define QX_GCO_BREP_CURVE_PREPARATION_H

struct gco_data;

// For every live BREPSOL and OPENSOL among the first *count entries, every
// face of every shell: a pcurve generator of a tcylinder or srevolution
// and every pcurve edge curve is put in NURBS form (uniform knots stored
// for the B-spline and Bezier forms) and refined where it has a negative
// weight; an edge curve straight within 1e-5 / units_factor becomes a
// two-point STRING. Ids outside the store are passed over. Returns 0.
int prepare_brep_curves_for_ps(gco_data *entries, int *count);

#endif
