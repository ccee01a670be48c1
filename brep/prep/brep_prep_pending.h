// Stand-ins of the B-rep preparation services the kernel writers call
// whose owners are not built yet; see brep_prep_pending.cpp.
#ifndef QX_BREP_PREP_BREP_PREP_PENDING_H
#define QX_BREP_PREP_BREP_PREP_PENDING_H

#include "brep/prep/brep_preparation.h"

struct gco_block;
struct gco_data;

// The solid fixer: degenerate edges and faces and small gaps of a B-rep or
// open solid mended in place (flag unused). -1 when the entry is not such a
// solid, else 0 or not.
int fix_brep_solid(gco_block *block, int solid_id, int flag, double tolerance, double second_tolerance);

#endif
