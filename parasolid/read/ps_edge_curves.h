// The curve of a kernel edge read into the store: as a B-spline of the
// whole edge, from the curves of its fins, or made from its own curve, its
// vertices or points along it. Each appends the curve's entry and returns
// 0, or -1 after its error line.
#ifndef QX_PARASOLID_READ_PS_EDGE_CURVES_H
#define QX_PARASOLID_READ_PS_EDGE_CURVES_H

struct gco_block;
struct pcurve;
struct ps_read_index;

// The edge as a B-spline (OUBSED, tolerance surf_tol when given, else
// 1e-6): poles scaled relative to the first, knots divided by their range,
// a periodic curve unwrapped, trimmed to its domain; a PCURVE entry of
// usage 'g' and he_id 0. Code 914 reads the fins' curves instead; another
// failure, fewer poles than the order or an order below 2 makes the curve
// from the edge's own curve (rd_create_curve_ps).
int rd_edge_curve_ps(int edge_tag, gco_block *store, ps_read_index *index);

// The 3D curve of an edge from its fins' curves (up to two fins): a curve
// that is no SP-curve is read as it is; an SP-curve (reversed for the
// second fin) becomes a 3D pcurve on its basis surface, found through the
// index by the surface's identifier; when that surface is not there the
// next fin is tried.
int rd_fin_curve_ps(int edge_tag, gco_block *store, ps_read_index *index);

// The curve of an edge made by other means: its own curve read and trimmed
// to its vertices, a degree-1 pcurve between vertices closer than 5e-6
// metres, or a cubic fitted through points along it (OUCOCU, with the
// retries of ps_curve_points) for intersection curves.
int rd_create_curve_ps(int edge_tag, gco_block *store, ps_read_index *index);

// Points along a kernel curve from start to end (metres) for a nominal
// length: chordal tolerance 1e-6 and step 0.001 below 0.1, else 1e-5 and a
// hundredth of the length (1e-4 when `coarse`), angular tolerance 0.05.
// Code 1064 repeats with tolerance and step x 50; in the last pass a list of
// more than 1000 values repeats x 5 (unless 1064 came), then one of more
// than 500 values x 2, x 3 or x 10 (below 901, 2001 values, else); 961
// repeats with the ends swapped (*swapped set). 0 and the values (three
// per point, metres), or the kernel's last code.
int ps_curve_points(int curve, const double start[3], const double end[3], double length, int last_pass, int coarse,
                    double *values_out[], int *count, int *swapped);

// An edge curve from points along its kernel curve (ps_curve_points from
// start to end, metres; `passes` 2 for a ring edge, whose first pass gives
// the length of the second): another failure asks again between the
// curve's own two points and then trims the result to the vertices; two
// points give a degree-1 pcurve between the vertices (six values, metres);
// more are fitted by a cubic within five times the chordal tolerance. A
// PCURVE entry of usage 'g' and he_id 0; a swapped request reverses it.
int approximate_ps_edge_curve(int edge_tag, int curve, const double start[3], const double end[3], double length,
                              int passes, const double vertices[6], gco_block *store);

// A cubic pcurve through a point list (n points, three values each):
// thinned to points farther than d apart, two poles per kept point on its
// chord-weighted tangent, knots the cumulative chord lengths (each twice).
// 0 and the record, or -1 (fewer than 3 points, nothing to keep, a
// vanishing tangent).
int fit_cubic_pcurve_through_points(const double *points, int n, double d, pcurve **out);

#endif
