// Psurface faces of B-rep and open solids made simpler before the NX
// writer checks and writes them: a psurface that is really a surface of
// revolution, or a cylinder, cone, sphere or torus, is written as such.
#ifndef QX_BREP_CHECK_SOLID_PSURFACES_H
#define QX_BREP_CHECK_SOLID_PSURFACES_H

struct gco_data;

// Every psurface under a face of a live solid, solid by solid and face by
// face: replaced in its own entry (gco id and he_id kept) by the simplest
// surface that fits it within tol. Every face on the surface, of whichever
// solid, follows: its loops turned round when the new surface's normal is
// the other way, its u,v curves rebuilt when it had them. When a face's
// u,v curves cannot be rebuilt ("ERROR : Failure to create uv edges for
// simplified face %d"), the surface and its faces are put back as they
// were. Returns 0.
int simplify_solid_psurfaces(gco_data *entries, int num_ents, double tol);

#endif
