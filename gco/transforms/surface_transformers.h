// Transformers of the surface records by a 4x3 transform (notation of
// curve_transformers.h): psurfaces, the generator-based surfaces
// (tabulated cylinders, surfaces of revolution, ruled surfaces) and the
// analytic ones (cylinder, cone, sphere, torus), and the reversal of a
// surface entry. Caches of changed records are dropped.
#ifndef QX_GCO_SURFACE_TRANSFORMERS_H
#define QX_GCO_SURFACE_TRANSFORMERS_H

struct gco_data;
struct psurface;
struct tcylinder;
struct srevolution;
struct rsurface;
struct cylinder;
struct cone;
struct sphere;
struct torus;

// Poles times M (the origin too), then plus the vector (the origin kept).
int rotate_psurface(const double matrix[12], psurface **address);
int translate_psurface(const double vector[3], psurface **address);
int transform_psurface(const double matrix[12], psurface **address);

// Generator-based surfaces with scale and mirror. The generator's curve is
// transformed by its kind (conic with scale and mirror, string, pcurve, and
// a held point or psurface as such); a tabulated cylinder's directrix is a
// displacement and only turns and scales; a surface of revolution under a
// mirror gets its axis reversed (its two points exchanged), so that every
// point (u, v) maps to the mirror image of the old point (u, v) within the
// same angle range. -1 for a missing record, a type word that does not
// match, a tabulated cylinder whose directrix is no string, or a generator
// curve that fails.
int transform_tcylinder(tcylinder **address, const double matrix[12], const double R[12], double s, double det);
int transform_srevolution(srevolution **address, const double matrix[12], const double R[12], double s, double det);
int transform_rsurface(rsurface **address, const double matrix[12], const double R[12], double s, double det);
// The variants of the B-rep solid walker: the whole matrix on every point
// (conic frames turn with it), the axis of a surface of revolution reversed
// when the matrix mirrors.
int transform_tcylinder_rigid(const double matrix[12], tcylinder **address);
int transform_srevolution_rigid(const double matrix[12], srevolution **address);
int transform_rsurface_rigid(const double matrix[12], rsurface **address);

// Analytic surfaces: the rotation step (centre, reference axis and axis
// times the 3x3 part), the translation step (centre plus the vector), both,
// and the scale step (centre and the kind's lengths times s; the cone's
// angle kept). The steps return 0, -1 for a missing record.
int rotate_cylinder(const double matrix[12], cylinder **address);
int translate_cylinder(const double vector[3], cylinder **address);
int transform_cylinder(const double matrix[12], cylinder **address);
int scale_cylinder(double s, cylinder **address);
int rotate_cone(const double matrix[12], cone **address);
int translate_cone(const double vector[3], cone **address);
int transform_cone(const double matrix[12], cone **address);
int scale_cone(double s, cone **address);
int rotate_sphere(const double matrix[12], sphere **address);
int translate_sphere(const double vector[3], sphere **address);
int transform_sphere(const double matrix[12], sphere **address);
int scale_sphere(double s, sphere **address);
int rotate_torus(const double matrix[12], torus **address);
int translate_torus(const double vector[3], torus **address);
int transform_torus(const double matrix[12], torus **address);
int scale_torus(double s, torus **address);

// The analytic surface of the entry (types 31 to 34) turned by R, scaled
// by s and moved by T: the sum of the three steps; -1 for another type.
int transform_analytic_surface(gco_data *entry, const double matrix[12], const double R[12], double s);

// Reverses the surface of the entry in place by its type: psurface,
// tabulated cylinder, surface of revolution, plane; other types are left.
void reverse_gco_surface(gco_data *entry);

#endif
