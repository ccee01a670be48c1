// Stand-ins of the curve and surface approximation for what is not built
// yet. Each says so in the progress file and hands out the failure marker
// its callers test for, so that the curve is reported as not written.
#include "catia4_write/approx/curve_conversion.h"

#include "frame/run/run_log.h"

#include <cstdlib>

namespace {
void not_built(const char *what, unsigned char **buffer, int *size)
{
    progress_error("Error: %s not built yet\n", what);
    *buffer = static_cast<unsigned char *>(calloc(1, 32));
    *size = *buffer ? 32 : 0;
}
}  // namespace

void conv_bezier_curve_catia(cat_write_state *, pcurve *, unsigned char **buffer, int *size)
{
    not_built("Conversion of a Bezier curve to polynomial segments", buffer, size);
}

void conv_bspline_curve_catia(cat_write_state *, pcurve *, unsigned char **buffer, int *size)
{
    not_built("Conversion of a B-spline curve to polynomial segments", buffer, size);
}

void conv_rational_curve_catia(cat_write_state *, pcurve *, unsigned char **buffer, int *size)
{
    not_built("Conversion of a NURBS curve to polynomial segments", buffer, size);
}
