// Parameter ranges, cuts and closure of the curve entries of the store
// (conics, strings, pcurves), equality of pcurves, and reversal of curves.
#ifndef QX_GEOMETRY_CURVE_RANGES_H
#define QX_GEOMETRY_CURVE_RANGES_H

struct gco_data;
struct conic;
struct string;
struct pcurve;

// Conic (start_angle, end_angle); string (0, 1); pcurve its extents. -1
// with a message for another type.
int get_gco_curve_extents(gco_data *entries, int id, double *t0, double *t1);

// Conic: the angles become (a, b); pcurve: trim (a, b) applied keeping the
// knot values; string: its first two points become the points at the
// normalised parameters a and b. -1 for another type.
int set_gco_curve_range(gco_data *entries, int id, double a, double b);

// Cuts the string's first section to the normalised parameters a to b:
// its points at a and b with every vertex between them, in the order a to
// b (b below a reverses the piece). Other sections are kept. -1 for fewer
// than two points or when the record cannot be made again.
int set_string_range(string *s, double a, double b);

// Drops the part of the curve before x (side 0, x in the first half of the
// range) or after it (side 1, x in the second half), unless x lies within
// 1e-6 of the range of that end. 0 when nothing is cut.
int cut_gco_curve_at_param(gco_data *entries, int id, double x, int side);

// Closure and range of a curve entry; -1 with a message for another type.
int check_gco_curve_closed(gco_data *entries, int id, int *closed, double range[2]);

// 0 different (degree, count, poles plus origin or knot offsets beyond
// tol), 1 equal, 2 the same shape placed or parametrised otherwise (extents,
// first knot or origin differ). Both must carry knots.
int check_pcurves_equal(const pcurve *a, const pcurve *b, double tol);

// Reverse the direction keeping the shape: the poles in reverse order, for
// form 'n' the knots and extents mirrored about the last knot (the first
// knot becomes 0) and an existing cache mirrored with them; for forms 's'
// and 'z' a trim is mirrored about their range and the cache dropped.
void reverse_pcurve(pcurve **address);
// The local y and z axes, vertex y and z and theta negated, the angles
// (-end, -start): every point stays, in the opposite order.
void reverse_conic(conic **address);
// The points of the first section in reverse order.
void reverse_string(string **address);

#endif
