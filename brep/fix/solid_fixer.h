// The solid fixer: the surfaces, edges and vertices of one store B-rep or
// open solid made to agree closely enough for the kernel's body builder.
// Surfaces are brought to planes, surfaces of revolution, tabulated
// cylinders and polynomial surfaces, tangent groups of faces are solved
// together, then vertex and edge passes run until every edge and vertex
// lies within the accuracy aimed at (at most five times). A solid that
// cannot be brought within it is reported and put back as it was.
#ifndef QX_BREP_PREP_SOLID_FIXER_H
#define QX_BREP_PREP_SOLID_FIXER_H

#include "brep/check/solid_check.h"
#include "brep/check/solid_gaps.h"

struct gco_block;

// Most vertex and edge iterations of one call.
enum { FIX_SOLID_MAX_PASSES = 5 };

// Heals solid_id (BREPSOL or OPENSOL) in the store. copied says whether the
// caller placed the solid in a scratch store; the fixer works the same
// either way. heal_tol is the matching and solving tolerance (the heal
// option's value, else 0.001 / units_factor), fix_tol the accuracy aimed at
// (2.5e-10 x scale_factor). The fixer debug switch is set from the
// environment settings. -1 for an entity of another type (nothing
// changed); otherwise 0 when the solid ends within fix_tol, else the first
// failing status of a table build or pass, or -1 when five passes did not
// bring it within: the solid is then reported with its id and every entry
// it reaches is as it was before the call.
int fix_brep_solid(gco_block *store, int solid_id, int copied, double heal_tol, double fix_tol);

// What one call did.
struct fix_solid_outcome {
    int passes;     // vertex and edge iterations run
    int within;     // 1 when the last checks found every edge and vertex within fix_tol
    int status;     // the first failing status of a table build or pass, else 0
    int restored;   // 1 when the solid was put back as it was
};

// fix_brep_solid, telling what it did (out may be null).
int fix_brep_solid_outcome(gco_block *store, int solid_id, int copied, double heal_tol, double fix_tol,
                           fix_solid_outcome *out);

// The checks between passes as the fixer calls them; tests put their own
// in to drive the loop (null: the built ones).
struct fix_solid_checks {
    int (*edge_check)(gco_block *store, int nedges, double tol, const int *edge_ids, edge_data *edges);
    int (*vertex_check)(gco_block *store, double tol, int nverts, vertex_data *verts, const edge_data *edges);
};
void set_fix_solid_checks(const fix_solid_checks *checks);

#endif
