// The dependency list the analytic solvers build for a face solved after
// more than one other: the row's constraints on its before-faces, then its
// point constraints.
#ifndef QX_BREP_FIX_PASSES_SOLVER_DEPENDENCIES_H
#define QX_BREP_FIX_PASSES_SOLVER_DEPENDENCIES_H

#include "brep/prep/fixer_tables.h"

#include <vector>

// The row's constraints on the faces of its beforelist, beforelist entry by
// entry and each in row order: every constraint listed once (a face named
// twice adds nothing more) and never more than the row's count. Types for
// which `skip` holds are left out; an entry for which `leads` holds and
// whose type is below the first entry's is swapped to the front.
std::vector<int> list_before_constraints(const constraint &r, bool (*skip)(int), bool (*leads)(int));

// The row's point constraints (type 8) not listed yet appended in row
// order, within the row's count. The number appended.
int append_point_constraints(const constraint &r, std::vector<int> *list);

#endif
