// Edge uv curves: sampling, inversion, unwrapping, iso lines and the
// Hermite fit with its refinement; see edge_uv_fit.h.
#include "brep/split/edge_uv_fit.h"

#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const int kUvSamplesPerSegment = 4;
const int kUvFitPasses = 12;
const int kUvMaxBreaks = 4096;

double uvfit_dot(const double *a, const double *b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double uvfit_dist(const double *a, const double *b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(uvfit_dot(d, d));
}

bool is_curve_type(int type)
{
    return type == CONIC || type == STRING || type == PCURVE;
}

bool is_surface_type(int type)
{
    return type == PSURFACE || type == TCYLINDER || type == SREVOLUTION || type == RSURFACE ||
           type == PLANE || type == CYLINDER || type == CONE || type == SPHERE || type == TORUS;
}

// The curve's range with its inner break points: the distinct knots of a
// pcurve inside its range, nothing more for a conic or a string.
int edge_breakpoints(gco_data *entries, int k, std::vector<double> &b)
{
    double t0 = 0.0, t1 = 0.0;
    if (get_gco_curve_extents(entries, k, &t0, &t1) != 0 || !(t1 > t0))
        return -1;
    b.assign(1, t0);
    const pcurve *pc = static_cast<const pcurve *>(entries[k].entity);
    if (entries[k].header->entity_type == PCURVE && pc->knots && pc->form != 'z') {
        int count = 0;
        double *d = nullptr;
        if (get_distinct_knots(pc->knots, pc->npoints + pc->degree - 1, pc->degree, &count, &d) ==
            0) {
            const double eps = 1e-9 * (t1 - t0);
            for (int i = 0; i < count; i++)
                if (d[i] > t0 + eps && d[i] < t1 - eps && d[i] > b.back() + eps)
                    b.push_back(d[i]);
            std::free(d);
        }
    }
    b.push_back(t1);
    return 0;
}

struct uv_sample_set {
    std::vector<double> t, C, S, uv, duv;
};

// Samples at every break point and kUvSamplesPerSegment - 1 equal steps
// between, evaluated and inverted onto the surface; -1 when an evaluation
// or an inversion fails, or a sample lies farther than tol from the surface.
int sample_and_invert(gco_data *entries, int s, int k, const std::vector<double> &b, double tol,
                      uv_sample_set &w)
{
    const int m = (int)b.size() - 1;
    const int n = kUvSamplesPerSegment * m + 1;
    w.t.resize(n);
    w.C.resize(6 * (size_t)n);
    w.S.resize(9 * (size_t)n);
    w.uv.resize(2 * (size_t)n);
    w.duv.resize(2 * (size_t)n);
    for (int j = 0; j < m; j++)
        for (int i = 0; i < kUvSamplesPerSegment; i++)
            w.t[kUvSamplesPerSegment * j + i] =
                b[j] + (b[j + 1] - b[j]) * i / (double)kUvSamplesPerSegment;
    w.t[n - 1] = b[m];
    if (eval_gco_curve_deriv(entries, k, n, w.t.data(), 0, w.C.data()) != 0)
        return -1;
    for (int i = 0; i < n; i++) {
        double *uv = &w.uv[2 * (size_t)i];
        if (i > 0) {
            uv[0] = uv[-2];
            uv[1] = uv[-1];
        }
        if (project_point_to_gco_surface(&w.C[6 * (size_t)i], entries, s, 1e-9, i > 0, 1,
                                         &w.S[9 * (size_t)i], uv) != 0 ||
            uvfit_dist(&w.S[9 * (size_t)i], &w.C[6 * (size_t)i]) > tol)
            return -1;
    }
    return 0;
}

// An end sample on a collapsed boundary has an arbitrary free coordinate:
// it is extrapolated from the two next samples.
void fix_pole_ends(uv_sample_set &w)
{
    const int n = (int)w.t.size();
    if (n < 3)
        return;
    for (int end = 0; end < 2; end++) {
        const int i = end ? n - 1 : 0, a = end ? n - 2 : 1, c = end ? n - 3 : 2;
        const double *S = &w.S[9 * (size_t)i];
        const double lu = std::sqrt(uvfit_dot(S + 3, S + 3));
        const double lv = std::sqrt(uvfit_dot(S + 6, S + 6));
        // |dS/dv| = 0: v is free at this point; |dS/du| = 0: u is free.
        const int free_coord = lv < 1e-7 ? 1 : (lu < 1e-7 ? 0 : -1);
        if (free_coord < 0)
            continue;
        w.uv[2 * i + free_coord] = 2.0 * w.uv[2 * a + free_coord] - w.uv[2 * c + free_coord];
    }
}

// Snaps an end coordinate onto the domain bound that it nearly touches,
// when the surface there is still within snap_tol of the end's 3D point.
void snap_ends_to_domain(gco_data *entries, int s, uv_sample_set &w, double snap_tol)
{
    double box[4];
    int uc = 0, vc = 0;
    if (check_gco_surface_closed(entries, s, &uc, &vc, box) != 0)
        return;
    const int n = (int)w.t.size();
    for (int end = 0; end < 2; end++) {
        const int i = end ? n - 1 : 0;
        for (int c = 0; c < 2; c++) {
            const double lo = box[c], hi = box[c + 2], span = hi - lo;
            if (!(span > 0.0))
                continue;
            for (double bound : {lo, hi}) {
                double trial[2] = {w.uv[2 * i], w.uv[2 * i + 1]}, P[3];
                if (std::fabs(trial[c] - bound) > 1e-3 * span || trial[c] == bound)
                    continue;
                trial[c] = bound;
                if (eval_gco_surface(entries, s, 1, trial, P) == 0 &&
                    uvfit_dist(P, &w.C[6 * (size_t)i]) <= snap_tol)
                    w.uv[2 * i + c] = bound;
            }
        }
    }
}

// The cubic through the samples: per segment of break points the Hermite
// piece from the end samples' uv and uv tangents; joints are C1, so each
// keeps a double knot and loses its pole.
pcurve *make_hermite_uv_curve(const std::vector<double> &b, const uv_sample_set &w)
{
    const int m = (int)b.size() - 1;
    const int np = 2 * m + 2;
    std::vector<double> poles(4 * (size_t)np, 0.0), knots;
    knots.reserve(np + 2);
    auto put = [&](int p, double u, double v) {
        poles[4 * p] = u;
        poles[4 * p + 1] = v;
        poles[4 * p + 3] = 1.0;
    };
    put(0, w.uv[0], w.uv[1]);
    for (int j = 0; j < m; j++) {
        const int i0 = kUvSamplesPerSegment * j, i1 = i0 + kUvSamplesPerSegment;
        const double h = (b[j + 1] - b[j]) / 3.0;
        put(2 * j + 1, w.uv[2 * i0] + h * w.duv[2 * i0], w.uv[2 * i0 + 1] + h * w.duv[2 * i0 + 1]);
        put(2 * j + 2, w.uv[2 * i1] - h * w.duv[2 * i1], w.uv[2 * i1 + 1] - h * w.duv[2 * i1 + 1]);
    }
    put(np - 1, w.uv[2 * (kUvSamplesPerSegment * m)], w.uv[2 * (kUvSamplesPerSegment * m) + 1]);
    for (int r = 0; r < 3; r++)
        knots.push_back(b[0]);
    for (int j = 1; j < m; j++) {
        knots.push_back(b[j]);
        knots.push_back(b[j]);
    }
    for (int r = 0; r < 3; r++)
        knots.push_back(b[m]);
    const double origin[3] = {0.0, 0.0, 0.0}, range[2] = {b[0], b[m]};
    return create_pcurve(702, 3, np, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 1);
}

// Marks the segments where the surface at the fitted uv leaves the edge by
// more than tol, checked at the inner samples and halfway between samples.
// The number of failing segments, or -1 when an evaluation fails.
int check_uv_fit(gco_data *entries, int s, int k, pcurve *pc, const std::vector<double> &b,
                 const uv_sample_set &w, double tol, std::vector<int> &bad)
{
    const int m = (int)b.size() - 1;
    const int per = 2 * kUvSamplesPerSegment - 1;
    std::vector<double> t((size_t)m * per), X(3 * t.size()), F(3 * t.size()), P(3 * t.size());
    for (int j = 0; j < m; j++)
        for (int q = 0; q < per; q++)
            t[(size_t)j * per + q] =
                b[j] + (b[j + 1] - b[j]) * (q + 1) / (2.0 * kUvSamplesPerSegment);
    const int nt = (int)t.size();
    if (eval_gco_curve(entries, k, nt, t.data(), 0, X.data()) != 0 ||
        eval_pcurve(pc, nt, t.data(), 0, F.data()) != 0)
        return -1;
    std::vector<double> uv(2 * (size_t)nt);
    for (int i = 0; i < nt; i++) {
        uv[2 * i] = F[3 * i];
        uv[2 * i + 1] = F[3 * i + 1];
    }
    if (eval_gco_surface(entries, s, nt, uv.data(), P.data()) != 0)
        return -1;
    (void)w;
    bad.assign(m, 0);
    int nbad = 0;
    for (int i = 0; i < nt; i++)
        if (uvfit_dist(&P[3 * i], &X[3 * i]) > tol && !bad[i / per]) {
            bad[i / per] = 1;
            nbad++;
        }
    return nbad;
}

int fit_iso_line_dir(gco_data *entries, int s, const double *C, const double *uv, int n,
                     double tol, int c, pcurve **out)
{
    const double w = uv[c];
    if (std::fabs(uv[2 * (n - 1) + c] - w) >= 1e-5)
        return -1;
    std::vector<double> line(2 * (size_t)n), P(3 * (size_t)n);
    for (int i = 0; i < n; i++) {
        if (std::fabs(uv[2 * i + c] - w) > 0.01)
            return -1;
        line[2 * i] = uv[2 * i];
        line[2 * i + 1] = uv[2 * i + 1];
        line[2 * i + c] = w;
    }
    if (eval_gco_surface(entries, s, n, line.data(), P.data()) != 0)
        return -1;
    for (int i = 1; i < n; i++)
        if (uvfit_dist(&P[3 * i], &C[3 * i]) > tol)
            return -1;
    create_uv_line_pcurve(line[0], line[1], line[2 * (n - 1)], line[2 * (n - 1) + 1], out);
    return *out ? 0 : -1;
}

} // namespace

int fit_iso_uv_line(gco_data *entries, int s, const double *C, const double *uv, int n,
                    double tol, pcurve **out)
{
    *out = nullptr;
    if (n < 2)
        return -1;
    // An edge that closes on itself in uv tries the constant v line first.
    const bool v_first = std::fabs(uv[0] - uv[2 * (n - 1)]) > std::fabs(uv[1] - uv[2 * n - 1]);
    if (fit_iso_line_dir(entries, s, C, uv, n, tol, v_first ? 1 : 0, out) == 0)
        return 0;
    return fit_iso_line_dir(entries, s, C, uv, n, tol, v_first ? 0 : 1, out);
}

void calc_uv_tangents(const double *C, const double *S, const double *uv, const double *t,
                      int n, double *duv)
{
    auto diff = [&](int i, double *out) {
        if (n == 2) {
            for (int c = 0; c < 2; c++)
                out[c] = (uv[2 + c] - uv[c]) / (t[1] - t[0]);
            return;
        }
        const int j = i == 0 ? 1 : (i == n - 1 ? n - 2 : i);
        const double l1 = t[j] - t[j - 1], l2 = t[j + 1] - t[j];
        for (int c = 0; c < 2; c++) {
            const double d1 = uv[2 * j + c] - uv[2 * (j - 1) + c];
            const double d2 = uv[2 * (j + 1) + c] - uv[2 * j + c];
            out[c] = (d1 / l1 * l2 + d2 / l2 * l1) / (l1 + l2);
        }
    };
    for (int i = 0; i < n; i++) {
        const double *Su = S + 9 * (size_t)i + 3, *Sv = Su + 3, *D = C + 6 * (size_t)i + 3;
        const double lu = std::sqrt(uvfit_dot(Su, Su)), lv = std::sqrt(uvfit_dot(Sv, Sv));
        double *out = duv + 2 * (size_t)i;
        if (lu < 1e-7 || lv < 1e-7 || lu > 100.0 * lv || lv > 100.0 * lu) {
            diff(i, out);
            continue;
        }
        const double eu[3] = {Su[0] / lu, Su[1] / lu, Su[2] / lu};
        const double ev[3] = {Sv[0] / lv, Sv[1] / lv, Sv[2] / lv};
        const double c = uvfit_dot(eu, ev);
        if (std::fabs(c) > 0.95) {
            diff(i, out);
            continue;
        }
        // C' = a eu + b ev in the tangent plane: b from the direction in
        // the plane normal to eu, a from the rest.
        const double wv[3] = {ev[0] - c * eu[0], ev[1] - c * eu[1], ev[2] - c * eu[2]};
        const double beta = uvfit_dot(wv, D) / uvfit_dot(wv, ev);
        const double alpha = uvfit_dot(eu, D) - beta * c;
        out[0] = alpha / lu;
        out[1] = beta / lv;
    }
}

void unwrap_uv_points_periodic(double *uv, int n, int uclosed, int vclosed, const double box[4])
{
    for (int c = 0; c < 2; c++) {
        if ((c == 0 ? uclosed : vclosed) != 1)
            continue;
        const double P = box[c + 2] - box[c];
        if (!(P > 0.0))
            continue;
        bool shifted = false;
        for (int i = 1; i < n; i++) {
            const double d = uv[2 * i + c] - uv[2 * (i - 1) + c];
            if (!(std::fabs(d) > 0.5 * P))
                continue;
            // Whole periods of the jump: up to 1.5 periods count as one,
            // beyond that the truncated count, rounded up past a half.
            const double a = std::fabs(d);
            double k = 1.0;
            if (a > 1.5 * P) {
                k = std::floor(a / P);
                if (a - k * P > 0.5 * P)
                    k += 1.0;
            }
            const double step = d > 0.0 ? -k * P : k * P;
            // A seam crossing moves the rest of the list; a single sample
            // on the wrong side moves alone, because its successor already
            // lies in the period it is moved into.
            for (int j = i; j < n; j++) {
                uv[2 * j + c] += step;
                if (j < n - 1 && std::fabs(uv[2 * j + c] - uv[2 * (j + 1) + c]) < 0.4 * P)
                    break;
            }
            shifted = true;
        }
        if (!shifted || n < 1)
            continue;
        double mean = 0.0;
        for (int i = 0; i < n; i++)
            mean += uv[2 * i + c];
        mean /= n;
        const double move = mean < box[c] ? P : (mean > box[c + 2] ? -P : 0.0);
        if (move != 0.0)
            for (int i = 0; i < n; i++)
                uv[2 * i + c] += move;
    }
}

int fit_edge_curve_uv_tol(gco_data *entries, int s, int k, int sense, double tol, void *ends,
                          pcurve **out)
{
    *out = nullptr;
    if (!entries || s < 0 || k < 0 || !entries[s].header || !entries[s].entity ||
        !entries[k].header || !entries[k].entity ||
        !is_surface_type(entries[s].header->entity_type) ||
        !is_curve_type(entries[k].header->entity_type) || !(tol > 0.0))
        return -1;
    if (entries[k].header->entity_type == CONIC) {
        const conic *cn = static_cast<const conic *>(entries[k].entity);
        if (cn->type == 'a' && cn->hmajor > 0.0 && tol > 0.1 * cn->hmajor)
            tol = 0.1 * cn->hmajor;
    }
    std::vector<double> b;
    if (edge_breakpoints(entries, k, b) != 0)
        return -1;
    int uc = 0, vc = 0;
    double box[4] = {0.0, 0.0, 1.0, 1.0};
    check_gco_surface_closed(entries, s, &uc, &vc, box);

    uv_sample_set w;
    pcurve *pc = nullptr;
    // Every pass measures against tol itself: a fit outside it is no fit.
    const double fit_tol = tol;
    for (int pass = 0; pass < kUvFitPasses && !pc; pass++) {
        if (sample_and_invert(entries, s, k, b, tol, w) != 0)
            return -1;
        const int n = (int)w.t.size();
        unwrap_uv_points_periodic(w.uv.data(), n, uc, vc, box);
        fix_pole_ends(w);
        if (entries[s].header->entity_type != PLANE)
            snap_ends_to_domain(entries, s, w, 0.2 * tol);
        if (pass == 0) {
            std::vector<double> P(3 * (size_t)n);
            for (int i = 0; i < n; i++)
                for (int c = 0; c < 3; c++)
                    P[3 * i + c] = w.C[6 * i + c];
            if (fit_iso_uv_line(entries, s, P.data(), w.uv.data(), n, tol, &pc) == 0)
                break;
        }
        calc_uv_tangents(w.C.data(), w.S.data(), w.uv.data(), w.t.data(), n, w.duv.data());
        pcurve *trial = make_hermite_uv_curve(b, w);
        if (!trial)
            return -1;
        std::vector<int> bad;
        const int nbad = check_uv_fit(entries, s, k, trial, b, w, fit_tol, bad);
        if (nbad == 0) {
            pc = trial;
            break;
        }
        free_pcurve(&trial);
        if (nbad < 0 || (int)b.size() + nbad > kUvMaxBreaks)
            break;
        std::vector<double> nb;
        nb.reserve(b.size() + nbad);
        for (size_t j = 0; j + 1 < b.size(); j++) {
            nb.push_back(b[j]);
            if (bad[j])
                nb.push_back(0.5 * (b[j] + b[j + 1]));
        }
        nb.push_back(b.back());
        b.swap(nb);
    }
    if (!pc) {
        progress_debug("DEBUG: No u,v curve of edge curve %d on surface %d fits within %g\n", k,
                       s, tol);
        return -1;
    }
    const int n = (int)w.t.size();
    double *E = static_cast<double *>(ends);
    const double *first = &w.C[0], *last = &w.C[6 * (size_t)(n - 1)];
    if (sense < 0) {
        reverse_pcurve(&pc);
        std::swap(first, last);
    }
    if (E)
        for (int c = 0; c < 3; c++) {
            E[c] = first[c];
            E[3 + c] = last[c];
        }
    *out = pc;
    return pc ? 0 : -1;
}
