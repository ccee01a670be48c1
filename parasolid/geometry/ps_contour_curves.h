// The curves of sweep contours made into kernel curves: the face-body route
// and the scribing route each pick the simplest kernel curve that holds
// the store curve. Each writes the kind word ("line", "arc", or that of
// create_ps_curve) into kind (PS_KIND_WORD_SIZE characters) and returns 0,
// -1, or the kernel's code.
#ifndef QX_PARASOLID_GEOMETRY_PS_CONTOUR_CURVES_H
#define QX_PARASOLID_GEOMETRY_PS_CONTOUR_CURVES_H

struct gco_data;

// A pcurve that is an arc within 0.01 / units_factor becomes that arc
// (create_ps_conic_curve, "arc"); anything else goes to create_ps_curve.
int contour_curve_to_ps_curve(gco_data *entries, int id, int sense, char *kind, int *tag);

// With tol = 0.0001 / units_factor, the first rule that applies: a pcurve
// of degree 1 with two poles is a line; a pcurve whose inner poles lie
// within tol of its chord is that chord as a line; a pcurve that is an arc
// within tol is its full circle ("arc"); a conic of more than 10 km
// (hmajor above 10000 x scale_factor) is, through its rational pcurve, the
// chord as a line when straight within tol, else that B-curve (kind left as
// it was); anything else goes to create_ps_curve.
int scribe_curve_to_ps_curve(gco_data *entries, int id, int sense, char *kind, int *tag);

#endif
