// The signed area a pcurve sweeps against an axis in its first two
// coordinates: summed over the u,v curves of a loop it tells the loop's
// sense.
#ifndef QX_BREP_CHECK_PCURVE_AREAS_H
#define QX_BREP_CHECK_PCURVE_AREAS_H

struct pcurve;

// Twice the signed area between the curve and an axis, from 3 npoints + 2
// samples (500 from 167 poles on) evenly spread over its parameter range
// (the trim range when trimmed): mode 2 the sum of (y_i - y_i-1)(x_i-1 +
// x_i), against the y axis; any other mode the sum of (x_i - x_i-1)(y_i-1 +
// y_i), against the x axis. A loop running anticlockwise in (x, y) sums to
// minus twice its area in mode 1 and plus twice it in mode 2. 0, or -1
// (area unchanged) when the curve cannot be evaluated.
int calc_pcurve_2d_area(const pcurve *pc, int mode, double *area);
// calc_pcurve_2d_area in mode 1.
int calc_pcurve_uv_area(const pcurve *pc, double *area);

#endif
