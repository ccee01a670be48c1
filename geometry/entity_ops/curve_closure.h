// Whether a conic or pcurve closes on itself, with its parameter range.
#ifndef QX_GEOMETRY_CURVE_CLOSURE_H
#define QX_GEOMETRY_CURVE_CLOSURE_H

struct conic;
struct pcurve;

// Range (start_angle, end_angle); closed for an arc or ellipse whose range
// is a full turn within 1e-5.
void check_conic_closed(const conic *c, int *closed, double range[2]);

// Range from get_pcurve_extents. Never closed with 2 poles or fewer. A
// trimmed curve is judged on its points at the start, middle and end of the
// trim, an untrimmed one on its poles: coordinate by coordinate with a
// tolerance of 0.001 divided by 10 up to four times while undecided (ends
// apart: open; ends together and the middle, or an inner pole, apart:
// closed). Returns 0.
int check_pcurve_closed(pcurve *pc, int *closed, double range[2]);

#endif
