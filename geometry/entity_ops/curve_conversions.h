// Conversions between curve record kinds: conics into polynomial pcurves
// (within a tolerance or at a degree) or exact rational quadratic ones,
// arcs through the precision table, pcurves recognised as arcs, the arc
// through three points, and the curve a generator holds as a pcurve.
//
// Every function works on a detached record and gives a new record through
// its out-pointer (the caller frees it); 0, or -1 with nothing made. The
// pcurves made are NURBS ('n'), untrimmed, with the flags 0 (rational 1 for
// the exact conic form only). The fitted forms run over the conic's own
// parameter range, origin at the conic's start point.
#ifndef QX_GEOMETRY_CURVE_CONVERSIONS_H
#define QX_GEOMETRY_CURVE_CONVERSIONS_H

struct conic;
struct pcurve;
struct generator;

// Degree 3 up to 9 as the worst segment needs: arcs, ellipses and
// hyperbolas in segments of at most a little over a quarter turn, a
// parabola in one to four (split at its apex and beyond 2 hmajor either
// way), 15 samples a segment. Each segment is then measured densely and
// halved until it keeps within tol; a miss that halving cannot mend is
// reported with its size (report_fit_miss) and the curve kept.
int convert_conic_to_pcurve(const conic *c, double tol, pcurve **out);

// Degree p (3 or more), segments of a quarter or (high degrees) a half
// turn; the samples are sized from the data. With tol > 0 an arc or
// ellipse takes instead the fewest equal segments that a bound of the
// fit's error keeps within tol (one for a whole circle far below the
// tolerance's scale, more than the rule's when the rule's would miss),
// and the result is measured and halved as above;
// with tol <= 0 not measured.
int convert_conic_to_pcurve_npts(const conic *c, int p, double tol, pcurve **out);

// The exact rational quadratic: arcs and ellipses in segments of at most
// 60 degrees (a sweep beyond 6.283186 refused), a hyperbola branch or a
// parabola as one segment (a hyperbola range that leaves its branch, or a
// parabola whose end tangents do not meet, refused).
int convert_conic_to_rational_pcurve(const conic *c, pcurve **out);

// An arc ('a' only) at the degree and segment count of its precision table.
int convert_arc_to_pcurve(const conic *c, double tol, pcurve **out);

// The arc through the pcurve's start, middle and end (a full circle when
// its ends meet) when every sample of the pcurve lies within tol of that
// circle and of its plane; -1 otherwise (a line never is one).
int convert_pcurve_to_arc(pcurve *pc, double tol, conic **out);

// The arc from p[0..2] through p[3..5] to p[6..8]: centre, radius, start 0
// at the first point, counter-clockwise about the points' normal. -1 for
// coincident or collinear points.
int create_arc_from_3_points(const double p[9], conic **out);

// The generator's curve as a pcurve: exactly (rational for conics, form
// 'n' for every pcurve); within tol (rational forms approximated); at
// degree p (conics and rational pcurves refitted, arcs through the table).
// -1 for a generator that holds no conic, string or pcurve.
int convert_generator_to_nurbs_pcurve(const generator *g, pcurve **out);
int convert_generator_to_pcurve_tol(const generator *g, double tol, pcurve **out);
int convert_generator_to_pcurve(const generator *g, int p, pcurve **out);

#endif
