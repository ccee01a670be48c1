// Iso curves of surfaces of revolution, tabulated cylinders and the
// analytic surfaces, as new store curve records.
//
// Every extractor takes (surface, dir, value, normalised, &curve_type,
// &curve): dir 1 fixes u at value, any other dir fixes v; normalised 1
// takes value as a fraction of the parameter's range where that range is
// known (each extractor says which). On success curve_type is 2 (an arc
// conic), 3 (a two-point string) or 6 (a pcurve) and curve the new record,
// which the caller owns. -1 on failure, with nothing made.
#ifndef QX_GEOMETRY_SURFACE_ISO_CURVES_H
#define QX_GEOMETRY_SURFACE_ISO_CURVES_H

struct srevolution;
struct tcylinder;
struct cylinder;
struct cone;
struct sphere;
struct torus;

// Fixed u: the parallel circle through the generator point at u, over the
// surface's angle range (-1 when that point lies within 1e-8 of the axis).
// Fixed v: the generator turned about the axis by v, of the generator's
// kind (conic, string or pcurve). normalised maps into the box of
// get_srevolution_extents.
int extract_srevolution_iso_curve(const srevolution *s, int dir, double value, int normalised, int *curve_type,
                                  void **curve);

// Fixed u: the ruling from (u, vmin) to (u, vmax), a two-point string.
// Fixed v: the generator moved along the directrix to v (the directrix's
// first two points, whatever else its string holds). normalised maps into
// the box of get_tcylinder_extents.
int extract_tcylinder_iso_curve(const tcylinder *t, int dir, double value, int normalised, int *curve_type,
                                void **curve);

// Cylinder and cone: fixed u a full circle, fixed v the ruling from u = 0
// to u = 1; normalised applies to v only (2 pi value). Sphere: fixed u the
// parallel circle (normalised u = (2 value - 1) pi / 2), fixed v the
// meridian half circle from -pi/2 to pi/2. Torus: fixed u a circle about
// the axis, fixed v the tube circle over the minor-angle range of
// torus_minor_angle_range (normalised u maps into it).
int extract_cylinder_iso_curve(const cylinder *c, int dir, double value, int normalised, int *curve_type, void **curve);
int extract_cone_iso_curve(const cone *c, int dir, double value, int normalised, int *curve_type, void **curve);
int extract_sphere_iso_curve(const sphere *s, int dir, double value, int normalised, int *curve_type, void **curve);
int extract_torus_iso_curve(const torus *t, int dir, double value, int normalised, int *curve_type, void **curve);

// The range of the tube angle u that a torus uses: 0 .. 2 pi when the tube
// never reaches the axis (|R| > r), else the part outside the axis of a
// self-intersecting torus, -e .. e with e = pi - acos(R / r) for R > 0 and
// acos(-R / r) otherwise.
void torus_minor_angle_range(double R, double r, double *m, double *e);

#endif
