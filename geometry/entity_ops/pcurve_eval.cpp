// Pcurve evaluation by kind: Bezier ('z'), uniform B-spline ('s') and NURBS
// ('n'). Each call copies the poles once into the layout the kernels want
// and evaluates all its parameters from that copy, so callers pass whole
// parameter lists.
#include "geometry/kernels/bezier_eval.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/entity_ops/curve_eval.h"

#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"

#include <cmath>
#include <cstdlib>

namespace {

// A pcurve that the kernels can read: degree at least 1, at least degree + 1
// poles, and the arrays present.
int readable(const pcurve *pc, int needs_knots)
{
    return pc && pc->degree >= 1 && pc->npoints >= pc->degree + 1 && pc->points && (!needs_knots || pc->knots);
}

// Work copies of one pcurve: Cartesian poles (3 per pole), weights, and room
// for a rebuilt knot vector; one allocation, released by drop_work.
struct pcurve_work {
    double *xyz;
    double *weights;
    double *knots;
};

int take_work(const pcurve *pc, int uniform_weights, pcurve_work *w)
{
    const size_t np = (size_t)pc->npoints;
    const size_t nk = (size_t)gco_knot_count(pc->npoints, pc->degree);
    w->xyz = static_cast<double *>(std::malloc(sizeof(double) * (4 * np + nk)));
    if (!w->xyz)
        return -1;
    w->weights = w->xyz + 3 * np;
    w->knots = w->weights + np;
    for (size_t i = 0; i < np; i++) {
        const double *P = pc->points + GCO_POLE_SIZE * i;
        w->xyz[3 * i] = P[0];
        w->xyz[3 * i + 1] = P[1];
        w->xyz[3 * i + 2] = P[2];
        w->weights[i] = uniform_weights ? 1.0 : P[3];
    }
    return 0;
}

void drop_work(pcurve_work *w)
{
    std::free(w->xyz);
    w->xyz = w->weights = w->knots = nullptr;
}

// The parameter range that normalised values run over: the extents of a
// trimmed curve, else (lo, hi).
void param_range(const pcurve *pc, double lo, double hi, double range[2])
{
    if (pc->trim == 1) {
        range[0] = pc->trim_start;
        range[1] = pc->trim_end;
    } else {
        range[0] = lo;
        range[1] = hi;
    }
}

double param_at(const double range[2], double u, int mode)
{
    return (mode == 1) ? range[0] + u * (range[1] - range[0]) : u;
}

// The polynomial form of one span: Taylor coefficients about the span's
// middle, in u = (t - middle) / width, of the homogeneous point (x w, y w,
// z w, w). A list of parameters that stays in a span (in order along the
// curve, as callers sample it) then costs one Horner pass per parameter
// instead of the basis functions.
const int kSpanFormDegree = 15;

struct span_form {
    int span;       // the kernel's span, -1 while there is none
    double lo, hi;  // parameters that the kernel also takes in this span
    double middle, width;
    double c[4][kSpanFormDegree + 1];
};

// Builds the form of span L; false when the span is too short or too high
// in degree for it (the kernel then serves its parameters).
bool build_span_form(const pcurve *pc, const pcurve_work &w, const double *knots, int rational, int L, span_form *f)
{
    const int p = pc->degree, nk = gco_knot_count(pc->npoints, p);
    f->span = -1;
    if (p > kSpanFormDegree || L < 0 || L + 1 >= nk)
        return false;
    // The kernel's own margin around knots, so that both choose one span.
    const double tol = 1e-7 * (knots[nk - 1] - knots[0]);
    const double a = knots[L], b = knots[L + 1];
    if (!(b - a > 4 * tol))
        return false;
    double basis[(kSpanFormDegree + 1) * (kSpanFormDegree + 1)];
    int first = 0;
    const double middle = 0.5 * (a + b), width = b - a;
    if (eval_bspline_basis(nk, p, knots, middle, p, basis, &first) != 0 || first != L - p + 1)
        return false;
    double scale = 1.0;
    for (int r = 0; r <= p; r++) {
        if (r > 0)
            scale *= width / r;
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (int j = 0; j <= p; j++) {
            const int i = first + j;
            const double wt = rational ? w.weights[i] : 1.0;
            const double nw = basis[r * (p + 1) + j] * wt;
            sum[0] += nw * w.xyz[3 * i];
            sum[1] += nw * w.xyz[3 * i + 1];
            sum[2] += nw * w.xyz[3 * i + 2];
            sum[3] += nw;
        }
        for (int c = 0; c < 4; c++)
            f->c[c][r] = scale * sum[c];
    }
    f->span = L;
    f->lo = a + tol;
    f->hi = b - tol;
    f->middle = middle;
    f->width = width;
    return true;
}

// The point (and with nderiv 1 its first derivative) at t from the form.
void eval_span_form(const span_form &f, int degree, int nderiv, double t, double *out)
{
    const double u = (t - f.middle) / f.width;
    double v[4], d[4];
    for (int c = 0; c < 4; c++) {
        double value = f.c[c][degree], slope = 0.0;
        for (int r = degree - 1; r >= 0; r--) {
            slope = slope * u + value;
            value = value * u + f.c[c][r];
        }
        v[c] = value;
        d[c] = slope / f.width;
    }
    for (int c = 0; c < 3; c++) {
        const double C = v[c] / v[3];
        out[c] = C;
        if (nderiv == 1)
            out[3 + c] = (d[c] - C * d[3]) / v[3];
    }
}

// Every parameter through the B-spline kernel with the given knots and
// rational flag; nderiv 0 writes 3 doubles per parameter, 1 writes 6. The
// origin is added to points when asked. When a second parameter in a row
// falls in the span of the one before, the span's polynomial form serves
// it and those after it in that span.
int eval_on_knots(const pcurve *pc, const pcurve_work &w, const double *knots, int rational, const double range[2],
                  int add_origin, int nderiv, int nparams, const double *params, int mode, double *out)
{
    const int step = 3 * (nderiv + 1);
    double origin[3] = {0.0, 0.0, 0.0};
    if (add_origin) {
        origin[0] = pc->origin[0];
        origin[1] = pc->origin[1];
        origin[2] = pc->origin[2];
    }
    int span = -1, last_span = -2;
    span_form form;
    form.span = -1;
    for (int k = 0; k < nparams; k++) {
        double *o = out + step * k;
        double t = param_at(range, params[k], mode);
        if (form.span >= 0 && t >= form.lo && t <= form.hi) {
            eval_span_form(form, pc->degree, nderiv, t, o);
        } else {
            if (eval_bspline_curve_deriv_hinted(w.xyz, pc->npoints, pc->degree, knots, rational, w.weights, 3, nderiv,
                                                t, o, &span) != 0)
                return -1;
            if (nderiv <= 1 && span == last_span && span != form.span)
                build_span_form(pc, w, knots, rational, span, &form);
            last_span = span;
        }
        o[0] += origin[0];
        o[1] += origin[1];
        o[2] += origin[2];
    }
    return 0;
}

int eval_stored_knots(const pcurve *pc, int rational, int nderiv, int nparams, const double *params, int mode,
                      double *out)
{
    if (!readable(pc, 1))
        return -1;
    pcurve_work w;
    if (take_work(pc, 0, &w) != 0)
        return -1;
    double range[2];
    param_range(pc, pc->knots[0], pc->knots[gco_knot_count(pc->npoints, pc->degree) - 1], range);
    int st = eval_on_knots(pc, w, pc->knots, rational, range, 1, nderiv, nparams, params, mode, out);
    drop_work(&w);
    return st;
}

int eval_uniform(const pcurve *pc, int nderiv, int nparams, const double *params, int mode, double *out)
{
    if (!readable(pc, 0))
        return -1;
    pcurve_work w;
    if (take_work(pc, 1, &w) != 0)
        return -1;
    make_uniform_knots(pc->degree, gco_knot_count(pc->npoints, pc->degree), w.knots);
    double range[2];
    param_range(pc, 0.0, (double)(pc->npoints - pc->degree), range);
    int st = eval_on_knots(pc, w, w.knots, pc->rational, range, 0, nderiv, nparams, params, mode, out);
    drop_work(&w);
    return st;
}

// The Bezier segment's poles in homogeneous form (x w, y w, z w, w), or
// (x, y, z, 1) when the curve is not rational; null when the record is not a
// single segment or memory is short.
double *bezier_hpoles(const pcurve *pc)
{
    if (!readable(pc, 0) || pc->npoints != pc->degree + 1)
        return nullptr;
    const int n = pc->npoints;
    double *h = static_cast<double *>(std::malloc(sizeof(double) * 4 * (size_t)n));
    if (!h)
        return nullptr;
    for (int i = 0; i < n; i++) {
        const double *P = pc->points + GCO_POLE_SIZE * i;
        double wt = pc->rational ? P[3] : 1.0;
        h[4 * i] = P[0] * wt;
        h[4 * i + 1] = P[1] * wt;
        h[4 * i + 2] = P[2] * wt;
        h[4 * i + 3] = wt;
    }
    return h;
}

int eval_bezier(const pcurve *pc, int deriv, int nparams, const double *params, int mode, double *out)
{
    double *h = bezier_hpoles(pc);
    if (!h)
        return -1;
    double range[2];
    param_range(pc, 0.0, 1.0, range);
    int status = 0;
    for (int k = 0; k < nparams && status == 0; k++) {
        double t = param_at(range, params[k], mode);
        if (deriv)
            status = eval_rational_bezier_deriv(h, 3, pc->degree, t, out + 6 * k);
        else
            eval_rational_bezier_point(h, 3, pc->degree, t, out + 3 * k);
    }
    std::free(h);
    return status;
}

// A rational curve whose weights are all equal evaluates as a polynomial
// one; the record's own flag stays as it is (an evaluation changes nothing
// its callers hold).
int effective_rational(const pcurve *pc)
{
    if (pc->rational != 1 || !pc->points)
        return pc->rational;
    const double w0 = pc->points[3];
    for (int i = 1; i < pc->npoints; i++)
        if (!(std::fabs(pc->points[GCO_POLE_SIZE * i + 3] - w0) <= 1e-8))
            return pc->rational;
    return 0;
}

}  // namespace

int eval_pcurve_at_params(const pcurve *pc, int nparams, const double *params, int mode, double *out)
{
    return readable(pc, 1) ? eval_stored_knots(pc, pc->rational, 0, nparams, params, mode, out) : -1;
}

int eval_nurbs_pcurve_deriv(pcurve *pc, int nparams, const double *params, int mode, double *out)
{
    if (!readable(pc, 1))
        return -1;
    return eval_stored_knots(pc, effective_rational(pc), 1, nparams, params, mode, out);
}

int eval_bspline_pcurve(const pcurve *pc, int nparams, const double *params, int mode, double *out)
{
    return eval_uniform(pc, 0, nparams, params, mode, out);
}

int eval_bspline_pcurve_deriv(const pcurve *pc, int nparams, const double *params, int mode, double *out)
{
    return eval_uniform(pc, 1, nparams, params, mode, out);
}

int eval_bezier_pcurve(const pcurve *pc, int nparams, const double *params, int mode, double *out)
{
    return eval_bezier(pc, 0, nparams, params, mode, out);
}

int eval_bezier_pcurve_deriv(const pcurve *pc, int nparams, const double *params, int mode, double *out)
{
    return eval_bezier(pc, 1, nparams, params, mode, out);
}

int eval_pcurve(pcurve *pc, int nparams, const double *params, int mode, double *out)
{
    if (!pc)
        return -1;
    switch (pc->form) {
    case 'n':
        return eval_pcurve_at_params(pc, nparams, params, mode, out);
    case 's':
        return eval_bspline_pcurve(pc, nparams, params, mode, out);
    case 'z':
        return eval_bezier_pcurve(pc, nparams, params, mode, out);
    default:
        return -1;
    }
}

int eval_pcurve_deriv(pcurve *pc, int nparams, const double *params, int mode, double *out)
{
    if (!pc)
        return -1;
    switch (pc->form) {
    case 'n':
        return eval_nurbs_pcurve_deriv(pc, nparams, params, mode, out);
    case 's':
        return eval_bspline_pcurve_deriv(pc, nparams, params, mode, out);
    case 'z':
        return eval_bezier_pcurve_deriv(pc, nparams, params, mode, out);
    default:
        return -1;
    }
}
