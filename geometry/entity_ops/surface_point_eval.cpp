// Count-form point and derivative evaluation of swept, ruled and plane
// surfaces, pair by pair over the one-pair kernels (whose messages they
// share, but for the axis of a surface of revolution, checked first with
// the message of the count-form evaluators).
#include "geometry/entity_ops/surface_point_eval.h"

#include "geometry/kernels/swept_surface_eval.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"

int eval_srev_points(const srevolution *s, int n, const double *uv, double *out)
{
    double A[6];
    if (get_srevolution_axis(s, A) != 0)
        return -1;
    int span = 0;
    for (int k = 0; k < n; k++)
        if (eval_srevolution_deriv(uv + 2 * k, s, out + 9 * k, &span) != 0)
            return -1;
    return 0;
}

int eval_tcylinder_points(const tcylinder *t, int n, const double *uv, double *out)
{
    int span = 0;
    for (int k = 0; k < n; k++)
        if (eval_tcylinder_deriv(uv + 2 * k, t, out + 9 * k, &span) != 0)
            return -1;
    return 0;
}

int eval_rsurface_points(const rsurface *r, int n, const double *uv, double *out)
{
    for (int k = 0; k < n; k++)
        if (eval_rsurface_deriv(uv + 2 * k, r, out + 9 * k) != 0)
            return -1;
    return 0;
}

int eval_plane_points(const plane *p, int n, const double *uv, double *out)
{
    for (int k = 0; k < n; k++) {
        const double u = uv[2 * k], v = uv[2 * k + 1];
        double *o = out + 9 * k;
        for (int x = 0; x < 3; x++) {
            o[x] = p->org[x] + u * p->uvec[x] + v * p->vvec[x];
            o[3 + x] = p->uvec[x];
            o[6 + x] = p->vvec[x];
        }
    }
    return 0;
}
