// Kernel curves read into store curves: lines as two-point strings,
// circles and ellipses as conics, B-curves, trimmed curves and SP-curves as
// pcurves. Each reader appends one entry (usage 'n', he_id the curve's
// identifier) and returns 0, or -1 after one error line naming the curve.
// Lengths are multiplied by scale_factor; parameters, knots and weights are
// taken unchanged.
#ifndef QX_PARASOLID_READ_PS_CURVE_READERS_H
#define QX_PARASOLID_READ_PS_CURVE_READERS_H

struct gco_block;
struct pcurve;

// A kernel B-spline given as lists (poles of dim 3 or 4, knots: n + order,
// or n + 1 for a periodic curve; both lists deleted here) as a NURBS
// pcurve: poles scaled, relative to the first (the origin), weight 1 when
// not rational; the knots divided by their range when asked; a periodic
// curve unwrapped into n + degree poles with degree knots of the next
// periods on either side; the knots without their first and last; trim 1
// with extents [knot[degree], knot[n]] (not applied). 0, or -1 with
// *bad_list 1 (poles) or 2 (knots) and the kernel's code in *ifail, or 3
// when the record cannot be made.
int ps_bspline_lists_to_pcurve(int pole_list, int dim, int order, int n, int knot_list, int periodic,
                               int normalise_knots, pcurve **out, int *bad_list, int *ifail);

// The line's stretch between its kernel parameter limits (ENCUPA): the
// limits are lengths and are scaled with the point.
int rd_line_ps(int tag, const double point[3], const double direction[3], gco_block *store);
// The circle in the frame u (towards its parameter 0), v = axis x u, n.
int rd_circle_ps(int tag, const double centre[3], const double axis[3], double radius, gco_block *store);
// The ellipse in the frame of its major and minor directions.
int rd_ellipse_ps(int tag, const double centre[3], const double u[3], const double v[3], double major, double minor,
                  gco_block *store);
// A B-curve (OUBSPC) as a NURBS pcurve: poles relative to the first, the
// knots without their first and last, a periodic curve unwrapped into a
// clamped one of n + degree poles, trimmed to its domain (the knots keep
// their values) and to the kernel's parameter limits when they differ.
int rd_bcurve_ps(int tag, gco_block *store);
// A trimmed curve through its B-curve form (OUBSCU, 1e-4).
int rd_trcurve(int tag, gco_block *store);
// An SP-curve as a u,v pcurve (u, v, 0); its basis surface's tag goes to
// *basis (a full 32-bit tag, kept beside the record).
int rd_spcurve(int tag, gco_block *store, int *basis);
// By the curve's type (OUTCUR): 3001 line, 3002 circle, 3003 ellipse, 3005
// B-curve, 3006 SP-curve (its basis into *basis when asked), 3009 trimmed
// curve; another type "Error in read of curve id %d " " => unsupported type
// %d\n" and -1. The new entry's id is store->num_ents - 1.
int rd_curve(int tag, gco_block *store, int *basis);

#endif
