// Hinted one-pair psurface evaluation on an explicit evaluation context.
#include "geometry/kernels/psurface_hinted_eval.h"

#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/surface_deriv_eval.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"

#include <cstdlib>
#include <cstring>

namespace {

// The basis of one direction at t, the hint tried first. The hint is taken
// by the rule of the search itself (a parameter on an interior knot belongs
// to the span that ends there, one a hair off an end knot is snapped onto
// it), so hinted and unhinted calls give identical results. Returns the
// span used, or -1.
int direction_basis(int n, int p, const double *K, double t, int hint, double *basis)
{
    int span = (hint >= 0 && hint <= n - 2 * p) ? hint : -1;
    if (find_span_and_basis_derivs(n, p, K, t, 1, basis, &span) != 0)
        return -1;
    return span;
}

// direction_basis through the buffer's held parameter: the basis of a
// parameter of the same bits is the one the buffer holds.
int held_direction_basis(int n, int p, const double *K, double t, int hint, double *basis, double *held, int *held_span,
                         bool *holds)
{
    if (*holds && std::memcmp(&t, held, sizeof t) == 0)
        return *held_span;
    int span = direction_basis(n, p, K, t, hint, basis);
    *holds = span >= 0;
    *held = t;
    *held_span = span;
    return span;
}

int clamp(int s, int hi)
{
    return s < 0 ? 0 : (s > hi ? hi : s);
}

}  // namespace

int init_psurface_eval_context(psurface_eval_context *ctx, const psurface *s)
{
    *ctx = psurface_eval_context{};
    if (!psurface_evaluable(s))
        return -1;
    const int pu = s->degree_u, pv = s->degree_v;
    const int nku = s->ncols + pu - 1, nkv = s->nrows + pv - 1;
    const int uniform = (s->form == 's' || s->form == 'z');
    if (!uniform && s->form != 'n') {
        progress_error("  Unsupported surface\n");
        return -1;
    }
    if (!uniform && (!s->uknots || !s->vknots))
        return -1;
    size_t size = 2 * (size_t)(pu + 1) + 2 * (size_t)(pv + 1);
    if (uniform)
        size += (size_t)nku + (size_t)nkv;
    double *block = static_cast<double *>(std::malloc(sizeof(double) * size));
    if (!block)
        return -1;
    ctx->owned = block;
    ctx->u_basis = block;
    ctx->v_basis = block + 2 * (pu + 1);
    if (uniform) {
        double *uk = ctx->v_basis + 2 * (pv + 1);
        make_uniform_knots(pu, nku, uk);
        make_uniform_knots(pv, nkv, uk + nku);
        ctx->u_knots = uk;
        ctx->v_knots = uk + nku;
    } else {
        ctx->u_knots = s->uknots;
        ctx->v_knots = s->vknots;
    }
    ctx->surface = s;
    return 0;
}

void free_psurface_eval_context(psurface_eval_context *ctx)
{
    std::free(ctx->owned);
    *ctx = psurface_eval_context{};
}

int eval_psurface_deriv_hinted(const double uv[2], const psurface *s, double out[9], int *u_span, int *v_span,
                               psurface_eval_context *ctx)
{
    if (!ctx || ctx->surface != s || !s)
        return -1;
    const int pu = s->degree_u, pv = s->degree_v;
    const int nku = s->ncols + pu - 1, nkv = s->nrows + pv - 1;
    const double u = uv[0], v = uv[1];
    int su = held_direction_basis(nku, pu, ctx->u_knots, u, *u_span, ctx->u_basis, &ctx->held_u, &ctx->held_u_span,
                                  &ctx->holds_u);
    if (su < 0) {
        progress_error("  Failure to evaluate u basis values for u = %f, v = %f on nsurface\n", u, v);
        progress_error("  u limits for surface are %f, %f\n", ctx->u_knots[0], ctx->u_knots[nku - 1]);
        return -1;
    }
    int sv = held_direction_basis(nkv, pv, ctx->v_knots, v, *v_span, ctx->v_basis, &ctx->held_v, &ctx->held_v_span,
                                  &ctx->holds_v);
    if (sv < 0) {
        progress_error("  Failure to evaluate v basis values for v = %f, u= %f on nsurface\n", v, u);
        progress_error("  v limits for surface are %f, %f\n", ctx->v_knots[0], ctx->v_knots[nkv - 1]);
        return -1;
    }
    su = clamp(su, s->ncols - pu - 1);
    sv = clamp(sv, s->nrows - pv - 1);
    double result[9];
    if (sum_psurface_poles(s, su, sv, ctx->u_basis, ctx->v_basis, 1, result) != 0)
        return -1;
    for (int i = 0; i < 9; i++)
        out[i] = result[i];
    *u_span = su;
    *v_span = sv;
    return 0;
}

void get_psurface_extents(const psurface *s, double box[4])
{
    if (s->form == 'n' && s->uknots && s->vknots) {
        box[0] = s->uknots[0];
        box[1] = s->vknots[0];
        box[2] = s->uknots[s->ncols + s->degree_u - 2];
        box[3] = s->vknots[s->nrows + s->degree_v - 2];
        return;
    }
    box[0] = 0.0;
    box[1] = 0.0;
    box[2] = s->ncols - s->degree_u;
    box[3] = s->nrows - s->degree_v;
}
