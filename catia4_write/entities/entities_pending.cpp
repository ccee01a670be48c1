// Stand-ins of the entity writer for routines of the geometry subsystems
// that are not built yet. Each says so in the progress file and answers
// with the failure its callers test for.
#include "catia4_write/entities/geometry_services.h"

#include "frame/run/run_log.h"

namespace {
void not_built(const char *what)
{
    progress_error("Error: %s not built yet\n", what);
}
}  // namespace

int convert_conic_to_pcurve_npts(const conic *, int, pcurve **out)
{
    not_built("Conversion of a conic to a pcurve");
    *out = nullptr;
    return -1;
}

