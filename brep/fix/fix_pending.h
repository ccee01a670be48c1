// Stand-ins of the solid fixer's pieces that are not built yet (see
// fix_pending.cpp). Each is declared as its real function will be.
#ifndef QX_BREP_FIX_FIX_PENDING_H
#define QX_BREP_FIX_FIX_PENDING_H

#include "brep/fix/psurf_solver.h"  // solve_psurf_constraints, built
#include "brep/fix/srev_solver.h"  // solve_srev_constraints, built
#include "brep/fix/tcyl_solver.h"  // solve_tcyl_constraints, built
#include "brep/prep/fixer_tables.h"

struct gco_block;


#endif
