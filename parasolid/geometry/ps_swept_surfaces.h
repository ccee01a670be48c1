// Store surfaces made from curves, made into kernel surfaces: surfaces of
// revolution (also a psurface that is one), tabulated cylinders and ruled
// surfaces. Lengths are divided by the option scale_factor; each creator
// returns 0 and writes the tag, or -1 after its error line. The caller's
// record is never changed: retries on the same record start from the same
// data.
#ifndef QX_PARASOLID_GEOMETRY_PS_SWEPT_SURFACES_H
#define QX_PARASOLID_GEOMETRY_PS_SWEPT_SURFACES_H

struct srevolution;
struct tcylinder;
struct rsurface;
struct psurface;

// The generator swung about the axis (CRSIPS). On a working copy: an open
// generator is widened by 0.1 % of its range at each end that is off the
// axis (an axis check that fails instead reports "Error in processing for
// degenerate srev\n" and sets the solid error flag), a part turn by 0.1 %
// of its sweep at both ends; a start angle in (0, 1e-7) counts as 0, one
// in (-1e-7, 0) as -1e-7, and the generator is turned by it (CREROT 32
// leaves it unturned); the sweep is end minus start, a full turn when above
// 6.28318.
int create_ps_srev(const srevolution *rd, int *tag);

// A NURBS psurface with an interior knot of full multiplicity in either
// direction that simplify_psurface finds to be a surface of revolution
// (tolerance 1e-5 / units_factor), made as such; -1 without a message
// otherwise.
int create_ps_srev_from_psurface(const psurface *rd, int *tag);

// The generator moved to the directrix's start and swept along the
// directrix (CRSEPS).
int create_ps_tcyl(const tcylinder *rd, int *tag);

// The ruled surface between the two generators (CRLFPS with 1, 13711, 0);
// curve 1 runs reversed when the record joins it end to start.
int create_ps_rsurf(const rsurface *rd, int *tag);

#endif
