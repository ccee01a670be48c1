// The point of a surface entity nearest to a given point: its (u, v) and
// out9, the foot point with dP/du and dP/dv there (the derivative
// convention of the surface evaluators). Parameters per kind as in
// surface_eval.h. uv holds a start value on input when use_start is 1;
// periodic 1 lets a Newton iteration cross and wrap a closed direction.
// tol is the convergence tolerance in model units (1e-6 to 1e-9).
// Results are 0 or -1.
#ifndef QX_GEOMETRY_SURFACE_PROJECTION_H
#define QX_GEOMETRY_SURFACE_PROJECTION_H

struct gco_data;
struct psurface;
struct srevolution;
struct tcylinder;
struct rsurface;
struct plane;
struct cylinder;
struct cone;
struct sphere;
struct torus;

// By the entry's type: psurface, tcylinder, srevolution, rsurface, plane,
// cylinder, cone, sphere, torus. A projector that fails hands over (with
// the caller's start restored) to project_point_to_surface_by_isocurves.
// Another type: "Unsupported surface for normal evaluation type %d\n" and
// -1.
int project_point_to_gco_surface(const double X[3], gco_data *entries, int id, double tol, int use_start, int periodic,
                                 double out9[9], double uv[2]);

// Without a start, periodic: 0 and the results (best_sq their squared
// distance) when the foot is strictly nearer than best_sq; -1 with nothing
// changed otherwise.
int project_point_keep_nearest(const double X[3], gco_data *entries, int id, double tol, double *best_sq,
                               double out9[9], double uv[2]);

// The fallback: from a start (the kind's own start values, else the nearest
// of five iso curves each way) it projects alternately onto the iso curves
// through the current u and v, at most 20 times, until the foot stops
// moving or the distance stops falling. 0, or -1 when no iso curve gives a
// foot.
int project_point_to_surface_by_isocurves(const double X[3], gco_data *entries, int id, double tol, int use_start,
                                          double out9[9], double uv[2]);

// How often the fallback ran and how often it found the foot, since the
// start of the process or the last reset.
struct surface_fallback_counts {
    long uses;
    long hits;
};
surface_fallback_counts get_surface_fallback_counts();
void reset_surface_fallback_counts();

// Closed forms: the plane always answers; the analytic kinds fail when
// their axis and reference axis give no frame.
int project_point_to_plane(const double X[3], const plane *p, double out9[9], double uv[2]);
int project_point_to_cylinder(const double X[3], const cylinder *c, double out9[9], double uv[2]);
int project_point_to_cone(const double X[3], const cone *c, double out9[9], double uv[2]);
int project_point_to_sphere(const double X[3], const sphere *s, double out9[9], double uv[2]);
int project_point_to_torus(const double X[3], const torus *t, double out9[9], double uv[2]);

// Corner inversion first, then start values (control net for degree 1 x 1,
// cached iso curves otherwise), then up to two safeguarded Newton passes
// (the second from iso curves made on the spot), the snap onto a knot of a
// lasting oscillation, and at last the snap onto a collapsed side.
// "  Unsupported surface\n" for a form other than 'n', 's' and 'z'.
int project_point_to_psurface(const double X[3], psurface *s, double tol, int use_start, int periodic, double out9[9],
                              double uv[2]);

// Start from the circles and generators, up to two Newton passes (the
// second from the far side of the axis when that is as near), the knot
// snap of a pcurve generator and a cautious retry; v brought into the box.
int project_point_to_srevolution(const double X[3], srevolution *s, double tol, int use_start, int periodic,
                                 double out9[9], double uv[2]);
// Start from the swept generator polyline, Newton with a knot escape.
int project_point_to_tcylinder(const double X[3], tcylinder *t, double tol, int use_start, int periodic, double out9[9],
                               double uv[2]);
// Start from the rulings (or through the ruled surface's psurface), Newton
// inside the unit box; periodic is not used.
int project_point_to_rsurface(const double X[3], rsurface *r, double tol, int use_start, int periodic, double out9[9],
                              double uv[2]);

#endif
