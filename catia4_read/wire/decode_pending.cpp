// Stand-ins for the decoders that element decoding dispatches to but that
// are not built yet. Each says so at debug level and fails. They are weak
// so that the real definition wins wherever it is linked in; delete one
// when its real definition lands.
#include "catia4_read/wire/element_decode.h"

#include "frame/run/run_log.h"

#define QX_DECODE_PENDING __attribute__((weak))

namespace {
int not_built(const char *what)
{
    progress_debug("Debug: %s is not built yet\n", what);
    return -1;
}
}  // namespace

QX_DECODE_PENDING int dr_cat_curve(int, int, const void *, int, pcurve **)
{
    return not_built("Decoding of polynomial and B-spline curves");
}

QX_DECODE_PENDING int dr_cat_edge(const void *, int, pcurve **)
{
    return not_built("Decoding of surface edges");
}

QX_DECODE_PENDING int dr_cat_dcrv(const void *, int, pcurve **)
{
    return not_built("Decoding of drafting curves");
}

QX_DECODE_PENDING int dr_cat_surface(int, int, const void *, int, psurface **)
{
    return not_built("Decoding of polynomial and B-spline surfaces");
}

QX_DECODE_PENDING int read_fsol_data_catia(int, short *, int, fsol **)
{
    return not_built("Decoding of facetted solids");
}

QX_DECODE_PENDING int convert_fsol_edge_loops_catia(int, short *, int, fsol **)
{
    return not_built("Decoding of polyhedral solids");
}
