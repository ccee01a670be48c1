// Stand-ins of the curve and surface approximation for what is not built
// yet. Each says so in the progress file and hands out the failure marker
// its callers test for, so that the curve is reported as not written.
#include "catia4_write/approx/curve_conversion.h"
#include "catia4_write/approx/surface_conversion.h"

#include "frame/run/run_log.h"

#include <cstdlib>

namespace {
// The block is 32 zero bytes from calloc, so whoever receives it must release it with free. If
// even that allocation fails, the buffer is null and the size 0, so size never claims bytes that
// are not there.
void not_built(const char *what, unsigned char **buffer, int *size)
{
    progress_error("Error: %s not built yet\n", what);
    *buffer = static_cast<unsigned char *>(calloc(1, 32));
    *size = *buffer ? 32 : 0;
}
}  // namespace

// The state and the curve go unnamed because neither is read: the outcome is the same for every
// input, a null curve included.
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

// Returns -1 without touching the output array, so a caller must test the result before it reads
// any coefficient.
int bezier_to_power_patch(const double *, int, int, double *)
{
    progress_error("Error: Conversion of a Bezier net to power form not built yet\n");
    return -1;
}

// The three array pointers are nulled and both patch counts zeroed before the -1, so a caller that
// frees the arrays or loops over the patches after a failure does nothing harmful. The two degrees
// passed by pointer keep the values they came in with.
int bspline_to_power_patches(const double *, int, int, int *, int *, const double *, const double *, int,
                             const double *, double **coefficients, double **first, double **second, int *npu,
                             int *npv)
{
    progress_error("Error: Conversion of a B-spline surface to power patches not built yet\n");
    *coefficients = *first = *second = nullptr;
    *npu = *npv = 0;
    return -1;
}

// Passes everything but its last two arguments on, so it fails exactly as the plain conversion
// does, with the same message and the same cleared outputs.
int bspline_to_power_patches_opt(const double *poles, int ncols, int nrows, int *degree_u, int *degree_v,
                                 const double *uknots, const double *vknots, int rational, const double *weights,
                                 double **coefficients, double **first, double **second, int *npu, int *npv, int,
                                 double)
{
    return bspline_to_power_patches(poles, ncols, nrows, degree_u, degree_v, uknots, vknots, rational, weights,
                                    coefficients, first, second, npu, npv);
}
