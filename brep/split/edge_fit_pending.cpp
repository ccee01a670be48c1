// Stand-ins of the edge curve fitting; see edge_fit_pending.h.
#include "brep/split/edge_fit_pending.h"

#include "frame/log/run_log.h"
