// Face definitions made acceptable to CATIA V4 before the surface pass:
// psurfaces with a very short parameter range rescaled, rational patches
// with low weights split, analytic face surfaces turned into surfaces of
// revolution and fillet psurfaces refitted.
#ifndef QX_CATIA4_WRITE_SOLIDS_FACE_DEFINITION_PREP_H
#define QX_CATIA4_WRITE_SOLIDS_FACE_DEFINITION_PREP_H

struct gco_data;
struct psurface;

// When the psurface's u (v) range is above 0 and below 0.01, its knots are
// rescaled to run from 0 to the longest of its first, middle and last pole
// rows (columns) and the face's curve list is rebuilt (1e-8 of the model
// dimension): the rebuild's result. 0 when nothing was rescaled.
int rescale_short_psurface_params(gco_data *entries, int count, int face_id, int surface_id);

// A rational psurface with a pole weight below 0.66666 gets a knot in the
// middle of every Bezier span (in u, then v) whose inner poles of the
// first or last row (column) hold such a weight. 0, or -1 at the first
// failed insertion. May replace the record.
int split_low_weight_patches(psurface **address);

// Inserts the knot m times into the u (v) knots of a NURBS psurface and
// replaces the record by the new one. -1 for another form or m above the
// degree.
int insert_knot_nurbs_u(psurface **address, double knot, int m);
int insert_knot_nurbs_v(psurface **address, double knot, int m);

// A cylinder, cone, sphere or torus under the face becomes a surface of
// revolution, the face adjusted; other kinds 0. Non-zero after "Error in
// %s conversion - gco id %d".
int convert_face_analytic_to_srev(gco_data *entries, int count, int face_id);

// A fillet psurface under the face is rebuilt as a non-rational one when
// that is smaller than the budget of the surface it replaces; the face's
// curve list is then rebuilt. 1 replaced, 0 not a fillet or not worth it,
// -1 the refit failed. tol 0 or less: 0.0001 / U.
int refit_fillet_face_surface(gco_data *entries, int count, int face_id, double tol);

#endif
