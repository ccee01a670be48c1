// The geometric builders of an annotation's dimension line: the main
// component of a linear or circular dimension line with its overruns and the
// secondary component that continues it at one end. Plane geometry in the
// drawing plane of the annotation, model units and radians.
//
// Every builder writes the six coordinates of a dimension-line component:
// point 1 (x, y), point 2 (x, y), centre (x, y); the centre is 0, 0 except
// for the circular main component (an arc run counter-clockwise from point 1
// to point 2 about the centre).
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_LINE_BUILDERS_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_LINE_BUILDERS_H

struct draft_span;

// Stored geometry of the dimension line, sub-record 163: the side code
// (byte 1), the end points (doubles at 8, 16, 24, 32) and the centre
// (doubles at 40, 48; meaningful for circular lines only).
struct dim_line_geom {
    int side;
    double p1[2], p2[2], c[2];
};

// A length the builder must divide by is zero: coincident end points, a zero
// radius or an arc of zero span.
enum { DIM_LINE_DEGENERATE = -1 };

// 0, or SPAN_SHORT when sub-record 163 is too short for these fields.
int read_dim_line_geom_catia(const draft_span *s163, dim_line_geom *g);

// out = b + t R(theta) v, R(theta) the counter-clockwise turn by theta.
void offset_point_rotated_catia(const double b[2], double t, double theta, const double v[2], double out[2]);

// Main component of a linear dimension line with overruns a and b, for the
// annotation type t, subtype u, dimension standard code d and secondary
// count n. 0 or DIM_LINE_DEGENERATE.
int build_linear_dim_main_catia(double a, double b, const dim_line_geom *g, int t, int u, int d, int n, double xy[6]);
// Main component of a circular dimension line: the stored arc prolonged by
// the arc lengths a and b. 0 or DIM_LINE_DEGENERATE.
int build_circular_dim_main_catia(double a, double b, const dim_line_geom *g, double xy[6]);
// Secondary component: a segment of length l2 at angle a2 from one end of the
// main component built with overruns l1 and e; o is the orientation code
// (1 along the line, else horizontal).
int build_linear_dim_secondary_catia(double l1, double l2, double a2, int o, double e, const dim_line_geom *g, int t,
                                     int u, int d, int n, double xy[6]);
int build_circular_dim_secondary_catia(double l1, double l2, double a2, int o, double e, const dim_line_geom *g,
                                       double xy[6]);

#endif
