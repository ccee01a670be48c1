// The short passes of the CATIA V4 solid preparation: the edge work-field
// reset, surface simplification, the facetting gates, the solid definition
// fix and the last conversion of standalone surfaces to psurfaces. Each
// works in place on the store's entries; a failed entity is erased or
// counted in *errors as each pass says.
#ifndef QX_CATIA4_WRITE_SOLIDS_SOLID_PASSES_H
#define QX_CATIA4_WRITE_SOLIDS_SOLID_PASSES_H

struct gco_block;
struct gco_data;

// Zeroes the four work fields of every live edge.
void reset_edge_work_fields_catia(gco_data *entries, int count);

// Psurfaces of solid faces (and standalone psurfaces) that are surfaces of
// revolution within tol become the analytic surface, or the surface of
// revolution itself; the faces' u,v curves are rebuilt. Returns 0.
int simplify_solid_surfaces_catia(gco_data *entries, int count, double tol);

// Every live BREPSOL becomes a facetted solid; its faces are erased unless
// QXC_SOLID_FACE (or QXC_SOLID_FACES, QX_SOLID_FACE, QX_SOLID_FACES) reads
// "ON". A failed solid is counted. Returns 0.
int facet_solids_catia(gco_data *entries, int count, int *errors);

// With QXC_PLANAR_SOLID_FIX (or its alternatives) "ON": every live BREPSOL
// whose faces all lie on planes becomes a facetted solid. Returns 0.
int fix_planar_solids_catia(gco_data *entries, int count, int *errors);

// The faces of every live BREPSOL are marked as used by it ('g'); a face
// with no real edge (no edge entry above 0) leaves its solid's face list;
// the faces' loops are turned anticlockwise (orient_solid_face_loops_catia).
void fix_solide_catia(gco_block *store);

// A CATIA V4 face bounds its region anticlockwise in its surface's u,v and
// says by its sense in the solid which side is outside. Every face of the
// solid whose outer loop runs clockwise in u,v (a hole's wall on a surface
// whose normal points away from the hole, whatever its dirn says) has its
// loops turned (edge order, senses and u,v curves) and its dirn set to -1:
// the region stays, and the outside lies against the surface's normal.
// Faces without u,v curves are left. Returns the number of faces turned.
int orient_solid_face_loops_catia(gco_block *store, int solid_id);

// Every live surface other than a plane or psurface becomes a psurface; a
// surface that cannot be converted is erased and counted. 0, or -1 when the
// error count reached the run's limit (the part cannot be written whole).
int convert_analytic_surfs_catia(gco_data *entries, int count, int *errors);

#endif
