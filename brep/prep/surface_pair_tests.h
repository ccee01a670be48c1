// Tests that compare two store geometries of neighbouring fixer faces
// within a tolerance and answer with a small code: lines and polylines,
// conics, surfaces of revolution and tabulated cylinders. Nothing but the
// outputs is changed.
#ifndef QX_BREP_PREP_SURFACE_PAIR_TESTS_H
#define QX_BREP_PREP_SURFACE_PAIR_TESTS_H

struct string;
struct conic;
struct pcurve;
struct srevolution;
struct tcylinder;
struct generator;

// 0 different shape (section or point counts; lines not parallel); 1 every
// point equal; 2 two lines on one line, not identical; 3 two parallel lines
// apart.
int compare_string_records(const string *s1, const string *s2, double tol);

// 0 not the same circle or conic; 1 identical; 2 the same curve otherwise
// oriented or bounded; 3 and 4 the like with the centre moved.
int compare_conics(const conic *c1, const conic *c2, double tol);

// The generators of two sweeps compared by curve type: 0 types differ or
// another type; compare_conics, compare_string_records, or for pcurves the
// pcurve comparison (1 the same).
int compare_generators(const generator *g1, const generator *g2, double tol);

// srev against srev: 0 none, 1 the same surface and range, 2 the same
// surface otherwise bounded, 3 same axis line and generator, 4 parallel
// axes or same axis with other generators, 5 to 7 from
// srev_arc_line_tangency, 14 same axis and the same surface by other
// generators. param_a (s1) and param_b (s2) carry meaning with 5 to 7.
int match_srev_srev(srevolution *s1, srevolution *s2, double tol, double *param_a, double *param_b);

// An arc srev against a line srev on different axes: 0, 5, 6 or 7; param_a
// always belongs to s1.
int srev_arc_line_tangency(srevolution *s1, srevolution *s2, double tol, double *param_a, double *param_b);

// 0 when the two srevs describe the same surface, else -1.
int same_srev_surface(const srevolution *s1, const srevolution *s2, double tol);

// 0 when the pcurves have the same degree and poles at equal parameters
// and distances from the axis with equal weights, and equal knot spans;
// else -1.
int compare_srev_pcurve_generators(const pcurve *p1, const pcurve *p2, const string *axis, double tol);

// 0 with the radius when the srev's generator is a line parallel to its
// axis within tol; else -1.
int srev_cylinder_radius(const srevolution *s, double tol, double *radius);

// tcyl against tcyl: 0 none, 1 identical, 2 same generator and direction
// other extent, 3 related generators, 4 parallel directions.
int match_tcyl_tcyl(const tcylinder *t1, const tcylinder *t2, double tol);

// The point projected onto the string's line(s): foot, parameter (section
// index plus fraction), distance. 0 or -1.
int project_point_on_axis(const double point[3], const string *axis, double foot[3], double *parameter,
                          double *distance);

#endif
