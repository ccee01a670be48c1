// Curves pressed into a plane: strings and pcurves projected along the
// plane's normal (CSG profiles whose plane was straightened), and the
// centre of a contour in its plane.
//
// A plane frame is nine doubles: origin, u vector, v vector; its normal is
// unit(u x v).
#ifndef QX_GEOMETRY_CURVE_PLANE_PROJECTION_H
#define QX_GEOMETRY_CURVE_PLANE_PROJECTION_H

struct gco_data;
struct string;
struct pcurve;
struct plane;
struct cont_def;

// Every point moved along the normal into the plane (normal uvec x vvec of
// the record). -1, with nothing moved, when the normal cannot be formed.
int project_string_onto_plane(string *s, const plane *p);
// The origin and every pole (weights kept); the cache is dropped.
int project_pcurve_onto_plane(pcurve *pc, const plane *p);

// Every string and pcurve of the list (later curves are still projected
// after a failure; a conic is refused with "Error in projection of
// conic\n", another type with "Error in projection of curce type %d\n").
// 0 when all were projected, negative otherwise; -1 with nothing moved for
// a frame without normal.
int project_curves_onto_plane(gco_data *entries, int count, const int *ids, const double frame[9]);
// The same over every curve of a profile.
int project_profile_onto_plane(gco_data *entries, const cont_def *profile, const double frame[9]);
// The profile of the primitive solid entry (linear or rotational sweep)
// onto its own plane; -1 for an entry without such a profile.
int project_primitive_profile_onto_plane(gco_data *entries, int id);

// centre = the mean of the curves' start points, projected into the plane;
// radius = the largest distance from it to a start point. 0, or -1 for a
// frame without normal or after a curve of another type ("Error in curve
// point calc for type %d\n"; that curve is left out).
int calc_contour_centre(gco_data *entries, int count, const int *ids, const double frame[9], double centre[3],
                        double *radius);

#endif
