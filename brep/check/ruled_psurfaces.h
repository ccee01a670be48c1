// Ruled surfaces made into NURBS psurfaces through their two generators,
// for the solid kernel, which takes no ruled surfaces.
#ifndef QX_BREP_CHECK_RULED_PSURFACES_H
#define QX_BREP_CHECK_RULED_PSURFACES_H

struct conic;
struct generator;
struct pcurve;
struct psurface;
struct rsurface;

// An arc or ellipse of a sweep up to 3.14 as one exact rational cubic span
// over its angles (knots a0 a0 a0 a1 a1 a1, origin at the conic's centre);
// longer sweeps, hyperbolas and parabolas as the exact rational quadratic.
// 0, or -1 with nothing made (any other kind).
int convert_conic_to_cubic_pcurve(const conic *c, pcurve **out);

// The generator's curve as a new NURBS pcurve: conics as above, strings as
// the degree-1 pcurve through their first section, pcurves copied (uniform
// and Bezier forms given their knots and made NURBS). 0, or -1.
int generator_to_pcurve(const generator *g, pcurve **out);

// The psurface through the ruled surface's generators (row 0 generator 1,
// reversed when jdir is 1; row 1 generator 2); the v range and the
// parameter form are not carried. 0, or -1 with the ruled surface kept and
// nothing made.
int convert_rsurface_to_psurface_ps(const rsurface *r, psurface **out);

#endif
