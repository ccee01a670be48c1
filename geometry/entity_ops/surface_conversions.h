// Surfaces made from curves turned into NURBS psurfaces: ruled surfaces
// between two pcurves, surfaces of revolution and tabulated cylinders.
// Each takes detached records and gives a new psurface (form 'n', flags 0)
// that the caller frees.
#ifndef QX_GEOMETRY_SURFACE_CONVERSIONS_H
#define QX_GEOMETRY_SURFACE_CONVERSIONS_H

struct pcurve;
struct psurface;
struct rsurface;
struct srevolution;
struct tcylinder;

// Degree 1 in v between c1 (row 0, v = 0) and c2 (row 1): the curves are
// brought to one degree and one knot vector (both may be replaced or
// changed), u knots normalised to 0 .. 1. 0; -2 the degrees cannot be
// matched; -3 the knot vectors cannot be merged; -4 a knot insertion
// failed; -5 the pole counts still differ.
int create_ruled_psurface(pcurve **c1, pcurve **c2, psurface **out);

// The ruled psurface of the two generators, converted exactly (generator 1
// reversed when jdir is 1, a trimmed pcurve generator cut to its trim).
// 0, or -1 after "Error in conversion of ruled surface to psurface %d\n".
int convert_rsurface_to_psurface(const rsurface *r, psurface **out);

// The generator within tol, turned about the axis along a polynomial unit
// arc within tol over the largest radius of the generator's poles: u the
// generator's parameter, v the angle. -1 when the generator cannot be
// converted or lies on the axis throughout (within 1e-4).
int convert_srevolution_to_psurface(const srevolution *s, double tol, psurface **out);

// The generator (within tol, or at degree 11) moved to both ends of the
// directrix: v from low_bound to high_bound. -1 for a directrix that is not
// one section of two points ("Tcyl unsupported directrix definition nsegs
// %d nlocs %d\n" on standard output) or a generator that cannot be
// converted.
int convert_tcylinder_to_psurface(const tcylinder *t, double tol, psurface **out);
int convert_tcylinder_to_psurface_npts(const tcylinder *t, psurface **out);

#endif
