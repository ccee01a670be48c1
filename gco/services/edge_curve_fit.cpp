// Edge curves fitted on their surface; see edge_curve_fit.h.
#include "gco/services/edge_curve_fit.h"

#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/curve_fitting.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// More samples than this mean a degree or knot count no edge curve has.
const size_t kMostSamples = 20000000;
// How often a span whose fit strays between its samples is halved.
const int kMostHalvings = 5;

// Every point of the run within tol of the first in each coordinate.
bool ecf_collapsed(const double *pts, size_t count, double tol)
{
    for (size_t i = 1; i < count; i++)
        for (int k = 0; k < 3; k++)
            if (!(std::fabs(pts[3 * i + k] - pts[k]) <= tol))
                return false;
    return true;
}

// The break points of the u,v curve that the samples run between: its
// distinct knots (cut to the trim range of a trimmed curve), each span
// halved when a curve of high degree has few distinct knots.
int ecf_breaks(const pcurve *uvc, const double *knots, std::vector<double> *breaks)
{
    const int nk = gco_knot_count(uvc->npoints, uvc->degree);
    if (get_uv_curve_breaks(uvc, knots, breaks) != 0)
        return -1;
    const int m = (int)breaks->size() - 1;
    if (2 * m + 2 < nk && uvc->degree > 4) {
        std::vector<double> halved;
        for (int i = 0; i < m; i++) {
            halved.push_back((*breaks)[i]);
            halved.push_back(0.5 * ((*breaks)[i] + (*breaks)[i + 1]));
        }
        halved.push_back(breaks->back());
        breaks->swap(halved);
    }
    return 0;
}

// Samples per span: a psurface's degrees (and, for a straight u,v line,
// its pole counts) call for more than other surfaces.
int ecf_samples_per_span(const pcurve *uvc, const gco_data *surface)
{
    if (surface->header->entity_type != PSURFACE)
        return 2 * uvc->degree + 15;
    const psurface *s = static_cast<const psurface *>(surface->entity);
    int p = 2 * (uvc->degree + s->degree_u + s->degree_v) + 2;
    if (uvc->degree == 1 && uvc->npoints == 2)
        p = std::max(p, 2 * std::max<int>(s->ncols, s->nrows));
    return p;
}

// One span's Bezier: control point counts from 4 up to q, the sample
// parameters corrected towards their feet as it goes. 0 with the poles and
// their count, -1 (and the message) when no count fits.
int ecf_span_bezier(const double *pts, int np, double *par, int q, double t, std::vector<double> *bez, int *count)
{
    bez->assign((size_t)3 * q, 0.0);
    int last_good = 0, last_failed = 0, c = 4;
    while (c <= q) {
        double E = 0.0, step = HUGE_VAL;
        last_failed = 0;
        for (int pass = 0; pass < 3 && step > 0.02; pass++) {
            if (fit_bezier_fixed_ends(pts, np, par, 3, c, bez->data()) != 0) {
                last_failed = 1;
                E = 2.0 * t * t;
                break;
            }
            last_good = c;
            correct_fit_parameters(bez->data(), c, np, pts, 3, par, &step, &E);
        }
        *count = c;
        if (E < 0.01 * t * t)
            break;
        c += (E > 100.0 * t * t && c < q - 2) ? 2 : 1;
    }
    if (last_good == 0) {
        progress_error("Error in calculation of edge curve base data\n");
        return -1;
    }
    if (last_failed) {
        *count = last_good;
        if (fit_bezier_fixed_ends(pts, np, par, 3, last_good, bez->data()) != 0) {
            progress_error("Error in recalculation of edge curve base data\n");
            return -1;
        }
    }
    return 0;
}

// One span fitted: the cubic B-spline on [0, 1] (stored knots) through the
// span's samples and the span's chord length L.
struct ecf_span {
    std::vector<double> knots, poles, par;
    double L = 0.0;
};

int ecf_fit_span(const double *pts, int np, int q, double t, ecf_span *out)
{
    std::vector<double> &par = out->par;
    par.assign((size_t)np, 0.0);
    calc_chord_parameters(np, pts, 3, par.data());
    out->L = par[(size_t)np - 1];
    for (double &v : par)
        v /= out->L;
    std::vector<double> bez;
    int nb = 0;
    if (ecf_span_bezier(pts, np, par.data(), q, t, &bez, &nb) != 0)
        return -1;
    int ns = 0;
    double splits[101];
    find_bezier_split_params(bez.data(), nb, t, 3, &ns, splits);
    remove_empty_knot_spans(&ns, splits, np, par.data());
    int nk = 0;
    double *knots = nullptr;
    make_knot_vector_with_multiplicity(ns, splits, 3, 1, &nk, &knots);
    if (!knots || nk < 6) {
        std::free(knots);
        progress_error("Error in calculation of edge curve base data\n");
        return -1;
    }
    out->knots.assign(knots, knots + nk);
    std::free(knots);
    const int npoles = nk - 2;
    out->poles.assign((size_t)3 * npoles, 0.0);
    if (fit_bspline_least_squares(np, pts, par.data(), 3, 3, nk, out->knots.data(), npoles, out->poles.data()) != 0) {
        progress_error("Error in calculation of edge curve base data\n");
        return -1;
    }
    return 0;
}

// The curve built so far: stored knots in units of length, poles (x, y, z).
struct ecf_curve {
    std::vector<double> knots, poles;
    double last_leg = 0.0;
};

// Appends a span to the curve. Where the join point lies within t of the
// point that the neighbouring legs' lengths give on the line between its
// two neighbouring poles, the join is smooth: its pole and one of its knots
// go. The span's knots are scaled so that the knot intervals at the join
// stand in the ratio of those legs, which puts the curve through the join
// point.
void ecf_append(ecf_curve *c, const ecf_span &s, double t)
{
    const size_t nk = s.knots.size();
    if (c->poles.empty()) {
        for (double k : s.knots)
            c->knots.push_back(k * s.L);
        c->poles = s.poles;
    } else {
        const double *P0 = s.poles.data(), *P1 = P0 + 3;
        const double a = c->last_leg, b = dist(P0, P1);
        // The last knot interval as the curve holds it: the ratio at the join
        // is taken against it, whatever scale the earlier spans got.
        const size_t ck = c->knots.size();
        const double z = c->knots[ck - 1] - c->knots[ck - 4];
        const double w = (s.knots[3] - s.knots[0]) * s.L;
        if (a + b > 0.0) {
            const double r = a / (a + b);
            const double *Pp = &c->poles[c->poles.size() - 6];
            double J[3];
            for (int k = 0; k < 3; k++)
                J[k] = Pp[k] + r * (P1[k] - Pp[k]);
            if (dist(P0, J) < t && c->poles.size() / 3 > 2) {
                c->poles.resize(c->poles.size() - 3);
                c->knots.pop_back();
            }
        }
        const double f = (a > 0.0 && w > 0.0 && z > 0.0) ? b * z * s.L / (a * w) : s.L;
        const double base = c->knots.back();
        for (size_t k = 3; k < nk; k++)
            c->knots.push_back(base + f * s.knots[k]);
        c->poles.insert(c->poles.end(), s.poles.begin() + 3, s.poles.end());
    }
    const size_t last = c->poles.size() / 3 - 1;
    c->last_leg = dist(&c->poles[3 * last], &c->poles[3 * (last - 1)]);
}

// What a span needs to sample the u,v curve on the surface.
struct ecf_source {
    const pcurve *uvc;  // with knots
    gco_data *surface;
    double origin[3];  // subtracted from every surface point
    int p;             // samples per span
    int q;             // most Bezier control points per span
    double t;
};

// The p samples of [k0, k1] after k0 itself, a quarter step closer at both
// ends: at[0 .. p - 1].
void ecf_span_params(double k0, double k1, int p, double *at)
{
    const double h = (k1 - k0) / (p - 2);
    at[0] = k0 + 0.25 * h;
    for (int j = 1; j <= p - 3; j++)
        at[j] = k0 + j * h;
    at[p - 2] = k0 + (p - 2.25) * h;
    at[p - 1] = k1;
}

// Surface points (relative to the origin) of the u,v curve at the
// parameters; -1 with the message of the step that failed.
int ecf_points(const ecf_source &src, size_t n, const double *params, double *pts)
{
    std::vector<double> uv3(3 * n), uv(2 * n);
    if (eval_pcurve_at_params(src.uvc, (int)n, params, 0, uv3.data()) != 0) {
        progress_error("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    for (size_t i = 0; i < n; i++) {
        uv[2 * i] = uv3[3 * i];
        uv[2 * i + 1] = uv3[3 * i + 1];
    }
    if (eval_gco_surface(src.surface, 0, (int)n, uv.data(), pts) != 0) {
        progress_error("Error in calculation of edge curve point data\n");
        return -1;
    }
    for (size_t i = 0; i < n; i++)
        for (int k = 0; k < 3; k++)
            pts[3 * i + k] -= src.origin[k];
    return 0;
}

// The largest distance of the surface points half-way between the samples
// from the fitted span (each foot found by Newton steps from the middle of
// its samples' fitted parameters); -1 when a point cannot be had.
double ecf_midpoint_deviation(const ecf_source &src, const double *params, const ecf_span &span)
{
    const int p = src.p;
    std::vector<double> mid((size_t)p), M(3 * (size_t)p);
    for (int i = 0; i < p; i++)
        mid[i] = 0.5 * (params[i] + params[i + 1]);
    if (ecf_points(src, (size_t)p, mid.data(), M.data()) != 0)
        return -1.0;
    const int npoles = (int)span.poles.size() / 3;
    double worst = 0.0;
    for (int i = 0; i < p; i++) {
        const double lo = std::max(0.0, span.par[i]), hi = std::min(1.0, span.par[i + 1]);
        double g = 0.5 * (lo + hi), C[6] = {0, 0, 0, 0, 0, 0};
        for (int it = 0; it < 6; it++) {
            if (eval_bspline_curve_deriv(span.poles.data(), npoles, 3, span.knots.data(), 0, nullptr, 3, 1, g, C) != 0)
                return -1.0;
            double rd = 0.0, dd = 0.0;
            for (int k = 0; k < 3; k++) {
                rd += (M[3 * i + k] - C[k]) * C[3 + k];
                dd += C[3 + k] * C[3 + k];
            }
            if (!(dd > 0.0))
                break;
            g = std::min(hi, std::max(lo, g + rd / dd));
        }
        if (eval_bspline_curve_deriv(span.poles.data(), npoles, 3, span.knots.data(), 0, nullptr, 3, 0, g, C) != 0)
            return -1.0;
        worst = std::max(worst, dist(&M[3 * i], C));
    }
    return worst;
}

// Fits the span [k0, k1] from its p + 1 samples and appends it. The fixed
// sampling can be too thin for a long, strongly bent span: when the fit
// strays beyond t half-way between samples, the span is halved and each
// half sampled and fitted again, at most kMostHalvings deep. A span that
// stays at one point (along a collapsed side) has no chord to fit on and is
// left out, which moves the curve by less than t.
int ecf_fit_range(const ecf_source &src, double k0, double k1, const double *params, const double *pts, int depth,
                  ecf_curve *curve)
{
    const int p = src.p;
    if (ecf_collapsed(pts, (size_t)p + 1, src.t))
        return 0;
    ecf_span span;
    if (ecf_fit_span(pts, p + 1, src.q, src.t, &span) != 0)
        return -1;
    if (depth < kMostHalvings) {
        const double dev = ecf_midpoint_deviation(src, params, span);
        if (dev < 0.0)
            return -1;
        if (dev > src.t) {
            const double km = 0.5 * (k0 + k1);
            const double ends[3] = {k0, km, k1};
            for (int h = 0; h < 2; h++) {
                std::vector<double> hp((size_t)p + 1), hpts(3 * ((size_t)p + 1));
                hp[0] = ends[h];
                ecf_span_params(ends[h], ends[h + 1], p, &hp[1]);
                if (ecf_points(src, (size_t)p + 1, hp.data(), hpts.data()) != 0 ||
                    ecf_fit_range(src, ends[h], ends[h + 1], hp.data(), hpts.data(), depth + 1, curve) != 0)
                    return -1;
            }
            return 0;
        }
    }
    ecf_append(curve, span, src.t);
    return 0;
}

}  // namespace

int get_uv_curve_breaks(const pcurve *uvc, const double *knots, std::vector<double> *breaks)
{
    const int nk = gco_knot_count(uvc->npoints, uvc->degree);
    int nd = 0;
    double *values = nullptr;
    int *mults = nullptr;
    get_knot_multiplicities(knots, nk, &nd, &values, &mults);
    std::free(mults);
    if (nd < 2 || !values) {
        std::free(values);
        return -1;
    }
    breaks->assign(values, values + nd);
    std::free(values);
    if (uvc->trim == 1) {
        // Only the trimmed part is the edge: the samples stay inside it.
        const double lo = std::max(uvc->trim_start, breaks->front());
        const double hi = std::min(uvc->trim_end, breaks->back());
        if (!(lo < hi))
            return -1;
        const double eps = 1e-9 * (hi - lo);
        std::vector<double> cut{lo};
        for (double k : *breaks)
            if (k > lo + eps && k < hi - eps)
                cut.push_back(k);
        cut.push_back(hi);
        breaks->swap(cut);
    }
    return 0;
}

int calc_edge_curve_data(const pcurve *uvc, gco_data *surface, double tol, pcurve **out)
{
    *out = nullptr;
    if (!uvc || uvc->degree < 1 || uvc->npoints < uvc->degree + 1 || !uvc->points || !surface || !surface->header ||
        !surface->entity || !(tol > 0.0) || !std::isfinite(tol)) {
        progress_error("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    const double t = tol;
    // 1. Break points; a curve kept without knots gets its uniform ones.
    pcurve view = *uvc;
    view.cache = nullptr;
    std::vector<double> own_knots;
    if (!view.knots) {
        own_knots.resize((size_t)gco_knot_count(uvc->npoints, uvc->degree));
        make_uniform_knots(uvc->degree, (int)own_knots.size(), own_knots.data());
        view.knots = own_knots.data();
    }
    std::vector<double> breaks;
    if (ecf_breaks(&view, view.knots, &breaks) != 0) {
        progress_error("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    // 2, 3. Samples: p per span, a quarter step closer at both span ends.
    const int m = (int)breaks.size() - 1;
    ecf_source src{&view, surface, {0.0, 0.0, 0.0}, ecf_samples_per_span(uvc, surface), 0, t};
    const int p = src.p;
    const size_t n = (size_t)m * p + 1;
    if (n > kMostSamples) {
        progress_error("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    std::vector<double> params(n), pts(3 * n);
    params[0] = breaks[0];
    for (int s = 0; s < m; s++)
        ecf_span_params(breaks[s], breaks[s + 1], p, &params[(size_t)s * p + 1]);
    // 4. The surface points of the u,v points.
    if (ecf_points(src, n, params.data(), pts.data()) != 0)
        return -1;
    // 5. A curve that stays at one point.
    if (ecf_collapsed(pts.data(), n, t))
        return 1;
    // 6. Relative to the first point.
    const double origin[3] = {pts[0], pts[1], pts[2]};
    for (int k = 0; k < 3; k++)
        src.origin[k] = origin[k];
    for (size_t i = 0; i < n; i++)
        for (int k = 0; k < 3; k++)
            pts[3 * i + k] -= origin[k];
    src.q = p > 11 ? 10 : p - 2;
    if (src.q < 5)
        src.q = 4;
    // 7. Span by span.
    ecf_curve curve;
    for (int s = 0; s < m; s++)
        if (ecf_fit_range(src, breaks[s], breaks[s + 1], &params[(size_t)s * p], &pts[(size_t)3 * s * p], 0, &curve) !=
            0)
            return -1;
    if (curve.poles.size() < 6) {
        progress_error("Error in calculation of edge curve base data\n");
        return -1;
    }
    // 8. The pcurve.
    const int npoles = (int)(curve.poles.size() / 3);
    std::vector<double> P4((size_t)4 * npoles);
    for (int j = 0; j < npoles; j++) {
        for (int k = 0; k < 3; k++)
            P4[(size_t)4 * j + k] = curve.poles[(size_t)3 * j + k];
        P4[(size_t)4 * j + 3] = 1.0;
    }
    const double range[2] = {0.0, curve.knots.back()};
    *out = create_pcurve(702, 3, npoles, P4.data(), curve.knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
    if (!*out) {
        progress_error("Error in calculation of edge curve base data\n");
        return -1;
    }
    return 0;
}
