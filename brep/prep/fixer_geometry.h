// Small geometric operations of the solid fixer: the straight directrix of
// a tabulated cylinder, the corner poles of a polynomial surface, and a
// point placed alternately on a surface and a curve.
#ifndef QX_BREP_PREP_FIXER_GEOMETRY_H
#define QX_BREP_PREP_FIXER_GEOMETRY_H

struct gco_data;
struct tcylinder;
struct psurface;

// The unit direction of the directrix (p1 - p0) and its extent along it:
// low = dir . p0, high = dir . p1. 0, or -1 when the directrix is not a
// string of one section of two points at least 1e-8 apart.
int get_tcyl_line_dir(const tcylinder *t, double dir[3], double *low, double *high);

// The four corner poles, origin added: (row 0, column 0), (row 0, last
// column), (last row, column 0), (last row, last column). 0, or -1 for a
// surface without poles.
int get_psurface_corner_points(const psurface *s, double out[12]);

// Moves point alternately onto surface surf_id (projection at 0.01 tol from
// uv, the parameter `fixed` (1 u, 2 v) held at its entry value) and onto
// the curve record (type 2, 3 or 6) along the surface's derivative in the
// free parameter, at most five times, until it moves by less than tol.
// uv, point and *t (the curve parameter) hold the last pass. 0, or -1 when
// a projection, evaluation or intersection fails. iterations (may be null)
// receives the number of passes made.
int iterate_point_onto_surface_curve(void *curve, int type, gco_data *entries, int surf_id, int fixed, double uv[2],
                                     double point[3], double tol, double *t, int *iterations = nullptr);

#endif
