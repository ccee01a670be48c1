// The last surface kinds the CATIA V4 element writer cannot take, turned
// into psurfaces in place: tabulated cylinders, surfaces of revolution,
// ruled surfaces and the analytic cylinder, cone, sphere and torus.
#ifndef QX_CATIA4_WRITE_SOLIDS_SURFACE_TO_PSURFACE_H
#define QX_CATIA4_WRITE_SOLIDS_SURFACE_TO_PSURFACE_H

struct gco_data;
struct psurface;
struct srevolution;

// Converts entry id to a psurface, keeping its gco id: 0 when converted or
// nothing to do (a plane or psurface; with leave_others 1 any entity that
// is no surface). -1 after an error line when the conversion failed (the
// entry is left as it was, its callers erase it) or, with leave_others 0,
// when the entity is no surface (the entry is then erased).
int convert_surface_to_psurface_catia(gco_data *entries, int id, int leave_others);

// The surface of revolution as a psurface: the generator's poles turned by
// the exact rational circle of its angles. 0 with a new psurface, -1 with
// none.
int srevolution_to_psurface_catia(const srevolution *s, psurface **out);

#endif
