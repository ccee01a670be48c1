// Solid checks that are not built yet. Each says so at the debug level and
// fails, so that the caller leaves the solid as it was. Delete a stand-in
// when the real function lands.
#ifndef QX_BREP_SOLID_CHECK_PENDING_H
#define QX_BREP_SOLID_CHECK_PENDING_H

#include "brep/check/edge_tolerance_improvement.h"

#endif
