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

void calc_conic_length(const conic *, double *)
{
    not_built("Length of a conic");
}

int convert_conic_to_pcurve_npts(const conic *, int, pcurve **out)
{
    not_built("Conversion of a conic to a pcurve");
    *out = nullptr;
    return -1;
}

int project_point_to_pcurve(pcurve *, const double *, double *, double *, double *)
{
    not_built("Projection of a point onto a pcurve");
    return -1;
}

int check_pcurve_closed(pcurve *, int *closed, double range[2])
{
    not_built("Closure test of a pcurve");
    *closed = 0;
    range[0] = range[1] = 0.0;
    return -1;
}

int eval_psurface(psurface *, int, const double *, double *)
{
    not_built("Evaluation of a psurface");
    return -1;
}
