// Which part of its curve a B-rep edge uses, found from the edge's
// vertices (and written into the curve as its range), and the ends of a
// surface of revolution's generator on its axis.
//
// Parameters: a conic's angle, a string's 0 .. 1, a pcurve's knot
// parameter. On a closed curve an interval that runs across the seam is
// unwrapped so that t0 < t1: t1 moves up by one period, or t0 down by one.
#ifndef QX_GEOMETRY_EDGE_PARAM_RANGES_H
#define QX_GEOMETRY_EDGE_PARAM_RANGES_H

struct gco_data;
struct srevolution;

// range = the parameters of the edge's start and end vertex on its curve
// (an unprojectable vertex keeps the curve's own end value), unwrapped
// over the seam of a closed curve; a closed single-vertex edge gets one
// whole period. A trimmed pcurve is worked on whole and left trimmed as it
// was. 0, or -1 when the edge, its curve or the curve's range cannot be
// had.
int get_edge_param_range(gco_data *entries, int edge_id, double range[2]);

// The edge's curve cut to the parameters of its vertices
// (set_curve_param_range): across the seam of a closed curve by one
// period, and a closed pcurve whose range would leave the curve re-seamed
// at the start vertex first (the new record replaces the old one in the
// curve's entry; the old one is released). A closed single-vertex edge
// whose vertex sits on the seam is left as it is (0). tol is not used: the
// projections keep their own tolerance. 0, or -1 when a vertex cannot be
// projected, the seam cannot be moved or the range cannot be set.
int trim_edge_curve_to_vertices(gco_data *entries, int edge_id, double tol);

// ends: 1 when the generator's start (the surface at umin, vmin) lies
// within tol of the axis line, plus 2 when its end (umax, vmax) does; an
// end between tol 1e-4 and tol off the axis is moved onto it where the
// axis meets the generator (a conic's angle, a line's end point or a
// pcurve's end pole). second is set to 0; box receives the surface's
// parameter box (after any move). 0, or the sum of the failures (-1 each:
// an evaluation, or a meeting point too far from the end to be that end).
int check_srevolution_generator_on_axis(srevolution *s, double tol, int *ends, int *second, double box[4]);

#endif
