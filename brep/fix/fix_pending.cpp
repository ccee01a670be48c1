// Stand-ins of the solid fixer's pieces that are not built yet. Each
// writes one debug line saying so and answers the failure its callers
// test for. Delete each when its real function lands.
#include "brep/fix/fix_pending.h"

#include "frame/log/run_log.h"

