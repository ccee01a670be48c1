// The solid fixer: the surfaces, edges and vertices of one store B-rep or
// open solid made to agree closely enough for the kernel's body builder.
// Surfaces are brought to planes, surfaces of revolution, tabulated
// cylinders and polynomial surfaces, tangent groups of faces are solved
// together, then vertex and edge passes run until every edge and vertex
// lies within the accuracy aimed at (at most five times). The result is
// then built as a body of the kernel and checked there: a solid is within
// only when the fixer's own distance checks, every constraint group and
// the kernel's checker agree. A solid that cannot be brought within it is
// reported, with the kernel's fault codes, and put back as it was.
#ifndef QX_BREP_PREP_SOLID_FIXER_H
#define QX_BREP_PREP_SOLID_FIXER_H

#include "brep/check/solid_check.h"
#include "brep/check/solid_gaps.h"

struct gco_block;

// Most vertex and edge iterations of one call.
enum { FIX_SOLID_MAX_PASSES = 5 };

// Statuses of a solid that ran through every pass but is not healed.
enum {
    FIX_SOLID_NOT_WITHIN = -1,     // the fixer's own checks still find a distance over fix_tol
    FIX_SOLID_GROUP_FAILED = -2,   // a constraint group could not be ordered or solved
    FIX_SOLID_KERNEL_FAULTS = -3,  // the kernel's checker finds faults, or cannot build the body
};

// Fault tokens of the kernel's check kept per solid (the count is kept whole).
enum { FIX_SOLID_KERNEL_TOKENS = 8 };

// The kernel's verdict on a fixed solid.
struct fix_solid_kernel_check {
    int built;                            // 1 when the body was made and checked
    int code;                             // the kernel's code when it could not be made or checked, else 0
    int nfaults;                          // faults the checker found (0 with built: the body is valid)
    int tokens[FIX_SOLID_KERNEL_TOKENS];  // the first faults' tokens (13801 ...)
};

// Makes solid_id of the store a body of the kernel, runs the kernel's
// checker on it and removes everything it made; fills *out. 0 when the body
// was made and checked (out->nfaults says whether it is valid), else
// non-zero. The Parasolid interface provides it (the fixer itself sits
// below the body builder).
typedef int (*fix_solid_body_check)(gco_block *store, int solid_id, fix_solid_kernel_check *out);

// The body check run at the end of every call (null: none). Without one a
// solid is within on the fixer's own checks and the outcome says that the
// kernel was not asked.
void set_fix_solid_body_check(fix_solid_body_check check);
fix_solid_body_check fix_solid_body_check_in_use(void);

// Heals solid_id (BREPSOL or OPENSOL) in the store. copied says whether the
// caller placed the solid in a scratch store; the fixer works the same
// either way. heal_tol is the matching and solving tolerance (the heal
// option's value, else 0.001 / units_factor), fix_tol the accuracy aimed at
// (2.5e-10 x scale_factor). The fixer debug switch is set from the
// environment settings. -1 for an entity of another type (nothing
// changed); otherwise 0 when the solid ends within fix_tol and the kernel
// accepts it, else the first failing status of a table build or pass,
// FIX_SOLID_NOT_WITHIN when five passes did not bring it within,
// FIX_SOLID_GROUP_FAILED when a constraint group failed, or
// FIX_SOLID_KERNEL_FAULTS when the kernel's checker refused it: the solid is
// then reported with its id (and the kernel's fault tokens) and every entry
// it reaches is as it was before the call.
int fix_brep_solid(gco_block *store, int solid_id, int copied, double heal_tol, double fix_tol);

// What one call did.
struct fix_solid_outcome {
    int passes;                     // vertex and edge iterations run
    int within;                     // 1 when the fixer's checks, every group and the kernel agree
    int status;                     // the first failing status of a table build or pass, else 0
    int restored;                   // 1 when the solid was put back as it was
    int checks_within;              // 1 when the fixer's own last checks found every edge and vertex within fix_tol
    int groups;                     // constraint groups that needed fixing
    int failed_groups;              // of them, those that could not be ordered or solved
    int kernel_asked;               // 1 when a body check was run
    fix_solid_kernel_check kernel;  // its verdict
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
