// Curve conversions: conics to pcurves, pcurves to arcs, generators to
// pcurves.
#include "geometry/entity_ops/curve_conversions.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/pcurve_refits.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/shared_types.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Segments of a conic for the fitted forms: arcs, ellipses and hyperbolas
// by the largest sweep a segment may take (factor times pi), parabolas
// split at their apex and at 2 hmajor either way. 0 for another kind or a
// range that gives no segment.
int conic_segments(const conic *c, double factor)
{
    const double s = c->start_angle, e = c->end_angle;
    double n = 0;
    switch (c->type) {
    case 'a':
    case 'e':
    case 'h':
        n = std::trunc((e - s) / (factor * QX_PI) + 1.0);
        break;
    case 'p':
        n = (s * e < 0.0) ? 2 : 1;
        if (s < -2.0 * c->hmajor)
            n++;
        if (e > 2.0 * c->hmajor)
            n++;
        break;
    default:
        return 0;
    }
    // A malformed range (reversed, or absurdly many turns) gives nothing.
    if (!(n >= 1.0) || n > 10000.0)
        return 0;
    return (int)n;
}

// The degree-1 pcurve through the points of the string's first section,
// knots 0, 1, ..., n - 1 (the store's string pcurve).
int string_points_pcurve(const string *s, pcurve **out)
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npoints < 2 || !s->sections[0].points)
        return -1;
    const int n = s->sections[0].npoints;
    std::vector<double> poles((size_t)4 * n), knots((size_t)n);
    for (int i = 0; i < n; i++) {
        for (int x = 0; x < 3; x++)
            poles[(size_t)4 * i + x] = s->sections[0].points[3 * i + x];
        poles[(size_t)4 * i + 3] = 1.0;
        knots[i] = i;
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0.0, (double)(n - 1)};
    *out = create_pcurve(702, 1, n, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
    return *out ? 0 : -1;
}

// A copy of the pcurve; a uniform or Bezier copy gets its uniform knots
// stored (as_nurbs: and becomes form 'n', untrimmed over its knots, with
// the descriptive flags cleared; the weights keep counting).
int copy_with_knots(const pcurve *pc, int as_nurbs, pcurve **out)
{
    pcurve *src = const_cast<pcurve *>(pc);
    pcurve *cp = copy_pcurve(&src);
    if (!cp)
        return -1;
    if (cp->form == 's' || cp->form == 'z') {
        const int nk = gco_knot_count(cp->npoints, cp->degree);
        double *k = static_cast<double *>(std::malloc(sizeof(double) * (size_t)nk));
        if (!k) {
            free_pcurve(&cp);
            return -1;
        }
        make_uniform_knots(cp->degree, nk, k);
        drop_pcurve_knots(cp);
        cp->knots = k;
        if (as_nurbs) {
            cp->form = 'n';
            cp->trim = 0;
            cp->trim_start = k[0];
            cp->trim_end = k[nk - 1];
            cp->uniform = cp->closed = cp->iges_type = cp->planar = 0;
        }
    }
    *out = cp;
    return 0;
}

double dist2(const double *a, const double *b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// Centre and unit normal of an arc in model space.
void arc_centre_normal(const conic *a, double C[3], double N[3])
{
    const double *o = &a->orient[0][0];
    const double v[3] = {a->vertex.x, a->vertex.y, a->vertex.z};
    util_matrix3_times_vector(o, v, C);
    for (int i = 0; i < 3; i++)
        N[i] = a->orient[i][2];
}

}  // namespace

namespace {
const char *conic_word(const conic *c)
{
    switch (c->type) {
    case 'a':
        return "arc";
    case 'e':
        return "ellipse";
    case 'h':
        return "hyperbola";
    default:
        return "parabola";
    }
}
}  // namespace

int convert_conic_to_pcurve(const conic *c, double tol, pcurve **out)
{
    if (!c || !(tol > 0.0))
        return -1;
    const int n = conic_segments(c, 0.501);
    if (n < 1)
        return -1;
    double worst = 0.0;
    if (fit_conic_measured(c, n, 15, 4, tol, tol, out, &worst) != 0)
        return -1;
    report_fit_miss(conic_word(c), worst, tol);
    return 0;
}

namespace {
// The fewest equal segments in which a degree-p fit of an arc or ellipse
// keeps within tol (model units): the best polynomial of degree p to
// a cos t and a sin t over a sweep h misses by about
// a (h / 2)^(p + 1) / ((p + 1)! 2^p); the fit, whose ends and end tangents
// are held, is given kFitMargin times that. `rule` (the count by the
// sweep alone) for another kind, a range that gives no segment, or when
// no count up to kMostSegments meets tol.
int fewest_arc_segments(const conic *c, int p, double tol, int rule)
{
    const double kFitMargin = 64.0;
    const int kMostSegments = 1024;
    if ((c->type != 'a' && c->type != 'e') || !(tol > 0.0) || rule < 1)
        return rule;
    const double a = std::fmax(std::fabs(c->hmajor), c->type == 'e' ? std::fabs(c->hminor) : 0.0);
    const double sweep = c->end_angle - c->start_angle;
    double factorial = 1.0;
    for (int k = 2; k <= p + 1; k++)
        factorial *= k;
    for (int n = 1; n <= kMostSegments; n++) {
        const double h = sweep / n;
        if (kFitMargin * a * std::pow(h / 2, p + 1) / (factorial * std::ldexp(1.0, p)) <= tol)
            return n;
    }
    return rule;
}
}  // namespace

int convert_conic_to_pcurve_npts(const conic *c, int p, double tol, pcurve **out)
{
    if (!c || p < 3)
        return -1;
    const int m = (p > 10) ? p + 5 : 15;
    const double a = c->hmajor;
    const double f = (p < 9 || ((p == 9 || p == 10) && a > 1300.0) || a > 300000.0) ? 0.501 : 1.001;
    // Within a tolerance an arc or ellipse takes the fewest segments that
    // meet it, so that it is fitted and measured once.
    const int n = fewest_arc_segments(c, p, tol, conic_segments(c, f));
    if (n < 1)
        return -1;
    double worst = 0.0;
    if (fit_conic_measured(c, n, m, p + 1, 0.0, tol, out, &worst) != 0)
        return -1;
    report_fit_miss(conic_word(c), worst, tol);
    return 0;
}

int convert_conic_to_rational_pcurve(const conic *c, pcurve **out)
{
    if (!c)
        return -1;
    double C[3];
    const double *o = &c->orient[0][0];
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    util_matrix3_times_vector(o, v, C);
    const double X[3] = {c->orient[0][0], c->orient[1][0], c->orient[2][0]};
    const double Y[3] = {c->orient[0][1], c->orient[1][1], c->orient[2][1]};
    const double ct = std::cos(c->theta), st = std::sin(c->theta);
    // A local point of the conic's plane, turned by theta, relative to C.
    auto map = [&](double x, double y, double *P) {
        const double xr = x * ct - y * st, yr = x * st + y * ct;
        for (int i = 0; i < 3; i++)
            P[i] = xr * X[i] + yr * Y[i];
    };
    double start = c->start_angle, end = c->end_angle;
    std::vector<double> poles, knots;
    double origin[3] = {C[0], C[1], C[2]};
    if (c->type == 'a' || c->type == 'e') {
        const double D = end - start;
        int n;
        if (D < 1.0563343654358)
            n = 1;
        else if (D < 2.1035319321)
            n = 2;
        else if (D <= 3.150729498)
            n = 3;
        else if (D <= 4.197927065436)
            n = 4;
        else if (D <= 5.245124465145)
            n = 5;
        else if (D <= 6.283186) {
            n = 6;
            if (D > 6.283184)
                end = start + QX_TWO_PI;
        } else
            return -1;
        // A range that is not positive has no segment either.
        if (!(D > 0.0))
            return -1;
        const double a = c->hmajor, b = (c->type == 'a') ? c->hmajor : c->hminor;
        const double h = (end - start) / n, w = std::cos(h / 2);
        poles.resize((size_t)4 * (2 * n + 1));
        for (int i = 0; i <= n; i++) {
            const double t = (i == n) ? end : start + i * h;
            map(a * std::cos(t), b * std::sin(t), &poles[(size_t)8 * i]);
            poles[(size_t)8 * i + 3] = 1.0;
            knots.push_back(t);
            knots.push_back(t);
            if (i == n)
                break;
            const double mid = start + (i + 0.5) * h;
            map(a * std::cos(mid) / w, b * std::sin(mid) / w, &poles[(size_t)8 * i + 4]);
            poles[(size_t)8 * i + 7] = w;
        }
    } else if (c->type == 'h') {
        const double a = c->hmajor, b = c->hminor, t0 = start, t1 = end;
        const double k = std::floor((std::fabs(t0) + QX_PI / 2) / QX_PI);
        if (std::fabs(t0) < k * QX_PI - 1.57079632 || std::fabs(t1) > k * QX_PI + 1.57079632)
            return -1;
        const double c0 = std::cos(t0), c1 = std::cos(t1);
        const double x0 = a / c0, y0 = b * std::tan(t0), x1 = a / c1, y1 = b * std::tan(t1);
        const double w0 = 2 * c0 / (1 + c0), w2 = 2 * c1 / (1 + c1);
        const double D = x0 * y1 - x1 * y0;
        double mx, my;
        if (std::fabs(D) < 1e-5) {
            mx = 0.5 * (x0 + x1);
            my = 0.5 * (y0 + y1);
        } else {
            mx = (y1 - y0) * a * a / D;
            my = (x1 - x0) * b * b / D;
        }
        const double cc = std::cos(t1 - t0);
        double q;
        if (std::fabs(1 - cc) > 1e-5) {
            const double ds = std::sin(t1) - std::sin(t0);
            q = 0.5 * w0 * w2 * ds * ds / (c0 * c1 * (1 - cc));
        } else {
            q = w0 * w2 * (1 - (t1 - t0) / (QX_PI - 2 * t0)) * (1 - (t1 - t0) / (QX_PI - 2 * t1));
        }
        if (q < 0.0) {
            progress_warning("CONIC_HYPERBOLA - warning hsq -ve value = %g \n", q);
            print_conic(c);
            q = -q;
        }
        poles.resize(12);
        map(x0, y0, &poles[0]);
        poles[3] = w0;
        map(mx, my, &poles[4]);
        poles[7] = std::sqrt(q);
        map(x1, y1, &poles[8]);
        poles[11] = w2;
        knots = {t0, t0, t1, t1};
    } else if (c->type == 'p') {
        const double ends[2] = {0.0, 1.0};
        double E[12];
        if (eval_conic_deriv(c, 2, ends, 1, E) != 0)
            return -1;
        double s1, s2, X1[3];
        if (util_intersect_lines_3d(E, E + 3, E + 6, E + 9, &s1, &s2, X1) != 1)
            return -1;
        poles = {0, 0, 0, 1, X1[0] - E[0], X1[1] - E[1], X1[2] - E[2], 1, E[6] - E[0], E[7] - E[1], E[8] - E[2], 1};
        for (int i = 0; i < 3; i++)
            origin[i] = E[i];
        knots = {start, start, end, end};
    } else {
        return -1;
    }
    const int npoints = (int)poles.size() / 4;
    if (c->type == 'p' || c->type == 'h') {
        // Far from the model origin the poles are kept relative to the
        // start, so that their digits go to the shape.
        if (std::fabs(origin[0]) > 1000 || std::fabs(origin[1]) > 1000 || std::fabs(origin[2]) > 1000) {
            const double P0[3] = {poles[0], poles[1], poles[2]};
            for (int i = 0; i < npoints; i++)
                for (int x = 0; x < 3; x++)
                    poles[(size_t)4 * i + x] -= P0[x];
            for (int x = 0; x < 3; x++)
                origin[x] += P0[x];
        }
        const double k0 = knots[0], kl = knots[(size_t)npoints - 1];
        if (kl - k0 < 0.01)
            for (double &k : knots)
                k = (kl - k0 > 0.0) ? (k - k0) / (kl - k0) : k - k0;
        const double w0 = poles[3];
        if (w0 < 0.1)
            for (int i = 0; i < npoints; i++)
                poles[(size_t)4 * i + 3] = (w0 > 1e-6) ? poles[(size_t)4 * i + 3] / w0 : 1.0;
    }
    const double range[2] = {knots.front(), knots.back()};
    *out = create_pcurve(702, 2, npoints, poles.data(), knots.data(), origin, 0, range, 0, 1, 0, 0, 0);
    return *out ? 0 : -1;
}

int convert_arc_to_pcurve(const conic *c, double tol, pcurve **out)
{
    if (!c || c->type != 'a')
        return -1;
    int degree = 0, segments = 0;
    if (calc_arc_pcurve_segments(c->hmajor, c->end_angle - c->start_angle, tol, &degree, &segments) != 0)
        return -1;
    return build_arc_pcurve(c, degree, segments, out);
}

int create_arc_from_3_points(const double p[9], conic **out)
{
    const double *P0 = p, *P1 = p + 3, *P2 = p + 6;
    double u[3], a2[3], w[3], v[3];
    util_subtract_vectors(P1, P0, u);
    util_subtract_vectors(P2, P0, a2);
    const double d = util_vector_norm(u);
    if (util_normalise_vector(u) != 0 || util_unit_cross_product(u, a2, w, 1e-7) != 0 ||
        util_unit_cross_product(w, u, v, 1e-7) != 0)
        return -1;
    const double x2 = util_dot_vector_point(a2, u), y2 = util_dot_vector_point(a2, v);
    if (std::fabs(y2) < 1e-7)
        return -1;
    const double cx = d / 2, cy = y2 / 2 + (x2 - d) * x2 / (2 * y2);
    double C[3];
    for (int i = 0; i < 3; i++)
        C[i] = P0[i] + cx * u[i] + cy * v[i];
    double X[3], Y[3], Q[3];
    util_subtract_vectors(P0, C, X);
    const double r = util_vector_norm(X);
    if (util_normalise_vector(X) != 0 || util_unit_cross_product(w, X, Y, 1e-7) != 0)
        return -1;
    util_subtract_vectors(P2, C, Q);
    double end = std::atan2(util_dot_vector_point(Q, Y), util_dot_vector_point(Q, X));
    if (end < 0.0)
        end += QX_TWO_PI;
    double local[3], M[9];
    if (util_make_orthonormal_axes(C, X, Y, local, M) != 0)
        return -1;
    conic *arc = create_conic(200, local, r, 0.0, end, M);
    if (!arc)
        return -1;
    *out = arc;
    return 0;
}

int convert_pcurve_to_arc(pcurve *pc, double tol, conic **out)
{
    if (!pc || pc->degree < 2)
        return -1;
    const double at[4] = {0.0, 0.5, 1.0, 0.75};
    double P[12];
    if (eval_pcurve(pc, 4, at, 1, P) != 0)
        return -1;
    const double *A = P, *B = P + 3, *E = P + 6;
    int closed = dist2(A, E) < tol * tol;
    double three[9] = {A[0], A[1], A[2], B[0], B[1], B[2], 0, 0, 0};
    const double *third = closed ? P + 9 : E;
    for (int x = 0; x < 3; x++)
        three[6 + x] = third[x];
    conic *arc = nullptr;
    if (create_arc_from_3_points(three, &arc) != 0)
        return -1;
    double t = tol;
    if (closed && arc->hmajor < 10 * tol) {
        // A small circle is judged against its own size.
        t = 0.1 * arc->hmajor;
        if (dist2(A, E) > t * t) {
            closed = 0;
            free_conic(&arc);
            for (int x = 0; x < 3; x++)
                three[6 + x] = E[x];
            if (create_arc_from_3_points(three, &arc) != 0)
                return -1;
        }
    }
    if (closed)
        arc->end_angle = arc->start_angle + QX_TWO_PI;
    const int k = (int)std::trunc(1 + (arc->end_angle - arc->start_angle) / 1.58);
    const int ns = 10 * k - 1;
    std::vector<double> params((size_t)ns), S((size_t)3 * ns);
    for (int j = 1; j <= ns; j++)
        params[(size_t)j - 1] = (double)j / (10 * k);
    double C[3], N[3];
    arc_centre_normal(arc, C, N);
    // On the circle, and in its plane: a helix or a saddle curve can keep
    // its distance from the centre while leaving the plane.
    auto off_arc = [&](int j) {
        const double *Q = S.data() + 3 * j;
        const double d[3] = {Q[0] - C[0], Q[1] - C[1], Q[2] - C[2]};
        return std::fabs(std::sqrt(dist2(Q, C)) - arc->hmajor) > t || std::fabs(util_dot_vector_point(d, N)) > t;
    };
    // Most curves that are no arc leave the circle by the first samples, so
    // these are evaluated and tested alone first. An evaluation takes each
    // parameter's value from those before it only, so the first samples of
    // the whole list are these same values.
    const int head = std::min(ns, 3);
    int ok = eval_pcurve(pc, head, params.data(), 1, S.data()) == 0;
    for (int j = 0; ok && j < head; j++)
        if (off_arc(j))
            ok = 0;
    if (ok && head < ns)
        ok = eval_pcurve(pc, ns, params.data(), 1, S.data()) == 0;
    for (int j = head; ok && j < ns; j++)
        if (off_arc(j))
            ok = 0;
    if (ok && closed) {
        double len = 0.0;
        for (int j = 1; j < ns; j++)
            len += std::sqrt(dist2(S.data() + 3 * j, S.data() + 3 * (j - 1)));
        if (len < arc->hmajor)
            ok = 0;
    }
    if (!ok) {
        free_conic(&arc);
        return -1;
    }
    *out = arc;
    return 0;
}

int convert_generator_to_nurbs_pcurve(const generator *g, pcurve **out)
{
    if (!g || !g->curve)
        return -1;
    switch (g->type) {
    case 2:
        return convert_conic_to_rational_pcurve(static_cast<const conic *>(g->curve), out);
    case 3:
        return string_points_pcurve(static_cast<const string *>(g->curve), out);
    case 6:
        return copy_with_knots(static_cast<const pcurve *>(g->curve), 1, out);
    default:
        return -1;
    }
}

int convert_generator_to_pcurve_tol(const generator *g, double tol, pcurve **out)
{
    if (!g || !g->curve)
        return -1;
    switch (g->type) {
    case 2:
        return convert_conic_to_pcurve(static_cast<const conic *>(g->curve), tol, out);
    case 3:
        return string_points_pcurve(static_cast<const string *>(g->curve), out);
    case 6: {
        pcurve *pc = static_cast<pcurve *>(g->curve);
        if (pc->rational == 1)
            return approximate_rational_pcurve(pc, tol, out);
        return copy_with_knots(pc, 0, out);
    }
    default:
        return -1;
    }
}

int convert_generator_to_pcurve(const generator *g, int p, pcurve **out)
{
    if (!g || !g->curve)
        return -1;
    switch (g->type) {
    case 2: {
        const conic *c = static_cast<const conic *>(g->curve);
        if (c->type == 'a' && convert_arc_to_pcurve(c, 1e-6, out) == 0)
            return 0;
        return convert_conic_to_pcurve_npts(c, p, 0.0, out);
    }
    case 3:
        return string_points_pcurve(static_cast<const string *>(g->curve), out);
    case 6: {
        pcurve *pc = static_cast<pcurve *>(g->curve);
        if (pc->rational != 1)
            return copy_with_knots(pc, 0, out);
        conic *arc = nullptr;
        if (convert_pcurve_to_arc(pc, 1e-6, &arc) == 0) {
            const int status = convert_arc_to_pcurve(arc, 1e-6, out);
            free_conic(&arc);
            if (status == 0)
                return 0;
        }
        return refit_pcurve_to_degree(pc, p, out);
    }
    default:
        return -1;
    }
}
