// Stand-ins of the B-rep preparation services the kernel writers call
// whose owners are not built yet; see brep_prep_pending.cpp.
#ifndef QX_BREP_PREP_BREP_PREP_PENDING_H
#define QX_BREP_PREP_BREP_PREP_PENDING_H

#include "brep/prep/brep_preparation.h"

#endif
