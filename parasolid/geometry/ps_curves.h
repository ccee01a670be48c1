// Store points and curves made into kernel geometry. Kernel lengths are
// store lengths divided by the option scale_factor (model units per metre);
// directions, weights and angles pass unchanged. Each creator returns 0 and
// writes the new tag, or -1 (or the kernel's code where said) after its
// error line; a sense of -1 (any value below 1) makes the curve run the
// other way.
#ifndef QX_PARASOLID_GEOMETRY_PS_CURVES_H
#define QX_PARASOLID_GEOMETRY_PS_CURVES_H

struct conic;
struct pcurve;
struct string;
struct vertex;

// A kernel point at store coordinates.
int create_ps_point(const double xyz[3], int *tag);

// A B-curve of a pcurve: its trim applied (a failed trim is reported, sets
// the solid error flag and the untrimmed curve goes on), knots completed for the kernel
// (the first and last stored knot once more at each end; uniform knots for
// the forms 's' and 'z'), mirrored with the poles for sense -1, joints of
// multiplicity degree whose pole lies on the segment between its
// neighbours removed, and knots a hair below their predecessor raised to
// it. When the kernel refuses it and the option fix_degen is on, a copy
// without its degenerate end spans (tolerance 1e-5 / units_factor) is tried
// once more. "Error %d in creation of pcurve\n" with the kernel's code.
int create_ps_bcurve(const pcurve *rd, int sense, int *tag);

// One kernel curve through all sections of a string: a single two-point
// section is an unbounded line through its first point along the second
// minus the first; anything else one degree-1 B-curve through every point
// of every section in order (a point that repeats the one before it is
// left out). Fewer than two distinct points: "Error in creation of string
// curve - fewer than two points\n" and -1.
int create_ps_string_curve(const string *rd, int sense, int *tag);
// The bounded form: one degree-1 B-curve through every point of every
// section (repeats left out) whatever the string's size, as the edges of a
// face need; the same errors.
int create_ps_string_bcurve(const string *rd, int sense, int *tag);

// The full circle or ellipse of a conic; the axis is the conic's normal
// times the sense, the ellipse's major direction its first axis turned by
// theta (times the sense). "Error %d in circle creation\n",
// "Error %d in ellipse creation\n" and -1.
int conic_to_ps_circle(const conic *c, int sense, int *tag);
int conic_to_ps_ellipse(const conic *c, int sense, int *tag);

// A conic for body geometry: an arc is its full circle, or with the option
// pstrim the circle trimmed (CRTRCU) from the parameter of its start point
// to that of its end (ENPAPC, the end moved on by 2 pi when below the
// start; the ends swapped for sense -1), a failure of either answering the
// kernel's code; an ellipse is its full ellipse without pstrim; with pstrim,
// or when the ellipse fails, and for hyperbolas and parabolas, the exact
// rational B-curve. Another kind: -1.
int create_ps_conic_curve(const conic *c, int sense, int *tag);

// A conic for contours: an arc is its circle bounded by its two end points
// (CRCUPC, the end first for sense -1), answering the kernel's code; other
// kinds the rational B-curve. Another kind: -1.
int conic_to_ps_curve(const conic *c, int sense, int *tag);

// An unbounded line of a string of one two-point section (else -1): through
// the first point along the second minus the first (reversed for sense -1).
int string_to_ps_line(const string *s, int sense, int *tag);

// The degree-1 B-curve of a string (string_to_pcurve, the sections in
// order) through create_ps_bcurve: bounded, as generators of swept and
// ruled surfaces need. -1 when the string gives no pcurve.
int string_to_ps_curve(const string *s, int sense, int *tag);

// An unbounded line of a pcurve of degree 1 with two poles (else -1):
// through origin plus the first pole along the second minus the first
// (reversed for sense -1). The kernel's code on failure.
int pcurve_to_ps_line(const pcurve *p, int sense, int *tag);

// A kernel point at a vertex's position ("Error %d in creation of vertex
// point\n").
int create_ps_vertex_point(const vertex *v, int *tag);

// A minimum body at a free point (CRMINO; 0 makes a point at the origin);
// the point attached to its vertex comes back through `point`. "Error %d in
// creation of minimum body\n".
int create_ps_minimal_body(int *point, int *body);

// A store curve record by its entity type: 2 conic (conic_to_ps_curve), 3
// string (string_to_ps_curve), 6 pcurve (create_ps_bcurve), with the sense
// given; another type or no record: -1. gco_curve_to_ps_curve is the same
// with sense +1 (the generators of swept and ruled surfaces).
int curve_record_to_ps_curve(int type, const void *record, int sense, int *tag);
int gco_curve_to_ps_curve(int type, const void *record, int *tag);

#endif
