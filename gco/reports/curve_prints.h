// Debug prints of any curve entry of the store by its type: the record
// itself, or the points that lie on the curve.
#ifndef QX_GCO_CURVE_PRINTS_H
#define QX_GCO_CURVE_PRINTS_H

struct gco_data;
struct pcurve;

// Conic, string and pcurve entries print their record; other types print
// nothing.
void print_gco_curve(const gco_data *entries, int index);

// A conic prints five evaluated points (at 0, 0.05, 0.5, 0.95 and 1 of its
// range, no closing line), a string its points section by section, a pcurve
// its control points placed at its origin; other types print nothing.
void print_curve_points(const gco_data *entries, int index);
void print_pcurve_control_points(const pcurve *rd);

#endif
