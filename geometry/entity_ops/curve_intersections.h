// Intersections of the store's curve records (2 conic, 3 string, 6 pcurve):
// one point refined locally from a start point, or every intersection of
// two curves. A string taking part must be a line (one section of two
// points); its parameter runs from 0 at its first point to 1 at its second.
// Conic parameters are their own (angles, a parabola's ordinate), pcurve
// parameters knot values.
//
// The global intersections return their hits in two arrays allocated here
// (malloc) and freed by the caller: entry i of both belongs to hit i. With
// no hit the count is 0 and both arrays are null; on failure (-1) as well.
#ifndef QX_GEOMETRY_CURVE_INTERSECTIONS_H
#define QX_GEOMETRY_CURVE_INTERSECTIONS_H

struct conic;
struct string;
struct pcurve;

// ---- local: from a start point X, refined to a point on curve 1 ----------

// By the type of curve 2. 0 with X on curve 1 within tol and t the parameter
// of its foot on curve 1; -1 for an unsupported type, a failed step or no
// convergence.
int intersect_gco_curve_and_curve(void *curve1, int type1, void *curve2, int type2, double X[3], double tol, double *t);
// Curve 1 with the line of a line string (-1 for another string).
int intersect_line_and_curve(void *curve1, int type1, const string *line, double X[3], double tol, double *t);
// At most 25 passes: project onto the conic, meet its tangent line with
// curve 1; converged when a pass moves the point less than tol.
int intersect_curve_and_conic(void *curve1, int type1, const conic *c, double X[3], double tol, double *t);
// The same on a pcurve, with a working tolerance tightened from 1000 tol to
// tol in three steps before convergence counts.
int intersect_curve_and_pcurve(void *curve1, int type1, pcurve *pc, double X[3], double tol, double *t);

// ---- global: every hit ------------------------------------------------------

// Any pair of conic, line string and pcurve; the hits ordered along curve
// 1 (p1 ascending), p2 their parameters on curve 2.
int intersect_curves(void *curve1, int type1, void *curve2, int type2, double tol, int *count, double **p1,
                     double **p2);
// A conic, line string or pcurve with a line string: parameters on the
// curve, then on the string.
int intersect_curves_by_type(void *curve, int type, const string *line, double tol, int *count, double **pcurve_params,
                             double **pline);
// Parameters on the string, then on the conic.
int intersect_conic_and_string(const string *line, const conic *c, double tol, int *count, double **pline,
                               double **pconic);
// Parameters on the pcurve, then on the string.
int intersect_pcurve_and_string(pcurve *pc, const string *line, double tol, int *count, double **ppcurve,
                                double **pline);
// Two line strings: one hit where their closest points lie within tol of
// each other on both segments; parallel segments give no hit, unless they
// overlap on one line, when the overlap's ends are the hits.
int intersect_strings(const string *s1, const string *s2, double tol, int *count, double **p1, double **p2);
// The crossing (or closest points) of the lines of two line strings: t1
// and t2 as fractions of the strings, X on the first line. -1 when either
// is no line or the lines are parallel.
int intersect_string_lines(const string *s1, const string *s2, double *t1, double *t2, double X[3]);
// A conic or pcurve sampled at the given parameters against a line string.
int intersect_curve_sampled(void *curve, int type, const string *line, double tol, int nsamples, const double *samples,
                            int *count, double **pcurve_params, double **pline);

#endif
