// Fillet surfaces: the check of a psurface's iso-curves for circular arcs
// along each direction with the trend of their radius, and the rebuild of
// a fillet from arc sections along its spine as a small non-rational NURBS.
#include "catia4_write/approx/fillet_surfaces.h"
#include "catia4_write/approx/surface_refit.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_end_fitting.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/curve_fitting.h"
#include "geometry/kernels/pcurve_refits.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// Upper end of the degree search in fit_spine_rows; when no degree up to this one meets the
// tolerance, the caller must add breakpoints or take denser sections.
const int MAX_SPINE_DEGREE = 11;

void fillet_trace(bool on, const char *format, ...) QX_PRINTF(2, 3);
void fillet_trace(bool on, const char *format, ...)
{
    // Leaving before any formatting keeps the calls inside the sampling loops cheap when tracing
    // is off; their arguments are still evaluated.
    if (!on)
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished text goes through "%s" so that a percent sign in it is not read as a format
    // again. Text beyond 255 characters has been cut by vsnprintf.
    progress_debug("%s\n", line);
}

// Knots as the surface stores them: n + p - 1 values, with an end knot p times rather than p + 1.
// Span k therefore runs from knots[k - 1] to knots[k] for k = p .. n - 1. A cubic direction with 4
// poles has 6 knots and the single span knots[2] .. knots[3].
std::vector<double> direction_knots(const psurface *s, int dir)
{
    const int p = dir == 1 ? s->degree_u : s->degree_v, n = dir == 1 ? s->ncols : s->nrows;
    std::vector<double> knots(size_t(n + p - 1));
    psurface_stored_knots(s, dir != 1, knots.data());
    return knots;
}

const double *pole(const psurface *s, int col, int row)
{
    // A pole takes four doubles in its row; callers here read the first three as coordinates.
    return s->rows[row] + 4 * col;
}

// A circular section: the arc of an iso-curve, or a point where the
// iso-curve collapses.
struct fillet_section {
    // Owned by the section and released by free_sections; null for a collapsed section, whose
    // poles are then all taken from point.
    conic *arc;
    double point[3];
};

// Arc test of the iso-curve of direction dir at value: 0 an arc (radius,
// sweep and, when asked, the arc itself), 1 not an arc, -1 no iso-curve.
// When point is given it receives the curve's first pole and *collapsed
// whether all its poles lie within tol (summed coordinates) of it.
int iso_arc(psurface *s, int dir, double value, int normalised, double tol, double *radius, double *sweep,
            conic **arc = nullptr, double *point = nullptr, int *collapsed = nullptr)
{
    pcurve *pc = nullptr;
    if (extract_psurface_iso_curve(s, dir, value, normalised, &pc) != 0 || !pc)
        return -1;
    conic *c = nullptr;
    // Both a zero return and a conic are required, so that the radius and sweep are never read
    // through a null pointer. On any other outcome *radius and *sweep keep the caller's values.
    int r = convert_pcurve_to_arc(pc, tol, &c) == 0 && c ? 0 : 1;
    if (r == 0) {
        *radius = c->hmajor;
        *sweep = c->end_angle - c->start_angle;
    }
    // A caller that passes point must pass collapsed too, since it is written here without a
    // check. Both are filled even when the curve is no arc, which is how rebuild_at accepts a
    // fillet end that shrinks to a point.
    if (point) {
        *collapsed = 1;
        for (int i = 0; i < pc->npoints; ++i) {
            double d = 0.0;
            for (int k = 0; k < 3; ++k)
                d += std::fabs(pc->points[4 * i + k] - pc->points[k]);
            if (d > tol)
                *collapsed = 0;
        }
        // Poles are relative to the curve's origin. The differences above cancel it, but the point
        // is used as an absolute position and needs it added.
        for (int k = 0; k < 3; ++k)
            point[k] = pc->points[k] + pc->origin[k];
    }
    // Ownership of the conic passes to the caller only on success with arc given; otherwise it is
    // freed here. *arc is left untouched on failure, so callers must set it to null beforehand.
    if (arc && r == 0)
        *arc = c;
    else if (c)
        free_conic(&c);
    free_pcurve(&pc);
    return r;
}

// Parameter step that moves about 2 x away from an edge, from its first two poles: a Bezier curve
// of equal weights on 0 .. 1 leaves its end pole at speed degree * d. With degree 3, d = 1 and x =
// 0.015 the step is 0.03 / 3 = 0.01.
double edge_offset(const double *a, const double *b, int degree, double x)
{
    double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    // Written as a negated comparison so that a distance that is not a number also takes the
    // fallback; coincident poles would otherwise divide by zero. The same 1e-5 is the least step
    // returned below.
    if (!(d > 1e-6) || degree < 1)
        return 1e-5;
    double o = 2.0 * x / (degree * d);
    return o < 1e-5 ? 1e-5 : o;
}

// The walk of one direction's iso-curves over its knot spans (c samples a
// span, the last moved off the end by end_offset of the range): 0 when all
// are arcs (*radius, *trend as reached), 1 when one is not, -1 when one
// cannot be taken.
int check_direction(psurface *s, int dir, double first_radius, double x, double end_offset, int *second_chances,
                    int max_second, bool trace, double *radius_out, int *trend_out)
{
    int p = dir == 1 ? s->degree_u : s->degree_v, n = dir == 1 ? s->ncols : s->nrows;
    std::vector<double> U = direction_knots(s, dir);
    // Two samples more than the degree in a span, so a cubic direction is tested at five
    // parameters a span.
    int c = p + 2;
    double range = U.back() - U.front(), radius = first_radius, sum = first_radius;
    int count = 1, trend = 0, last = -1;
    // The last span of usable width must be known before the walk, because the end offset is
    // applied to its final sample. Spans no wider than c * 1e-7 of the range are treated as
    // repeated knots; without any usable span, last stays -1 and the walk does nothing.
    for (int k = p; k <= n - 1; ++k)
        if (U[size_t(k)] - U[size_t(k - 1)] > c * 1e-7 * range)
            last = k;
    fillet_trace(trace, "Starting %s check with r = %f", dir == 1 ? "u" : "v", first_radius);
    for (int k = p; k <= last; ++k) {
        double a = U[size_t(k - 1)], b = U[size_t(k)];
        if (!(b - a > c * 1e-7 * range))
            continue;
        // Sampling starts at j = 1 because a span's start is the previous span's end, and the
        // first one is covered by the caller's first_radius. For degree 2 on 0 .. 1 the samples
        // are 0.25, 0.5, 0.75 and 1 less the end offset.
        for (int j = 1; j <= c; ++j) {
            double t = a + j * (b - a) / c;
            if (k == last && j == c)
                t -= end_offset * range;
            fillet_trace(trace, "Evaluating %s iso curve at %f", dir == 1 ? "U" : "V", t);
            double rho = 0.0, sweep = 0.0;
            int r = iso_arc(s, dir, t, 0, 5 * x, &rho, &sweep);
            if (r < 0) {
                fillet_trace(trace, "Error return on iso curve %f", t);
                return -1;
            }
            if (r != 0) {
                // A curve that fails at 5 x gets one more try at 10 x. Such passes are counted
                // against max_second, so a surface that is an arc only loosely in many places is
                // still refused.
                if (iso_arc(s, dir, t, 0, 10 * x, &rho, &sweep) != 0) {
                    fillet_trace(trace, "Nonzero return from change_pcurve_arc at both tolerances");
                    return 1;
                }
                if (++*second_chances > max_second) {
                    fillet_trace(trace, "Maximum number of higher tolerance checkes reached in fillet check");
                    return 1;
                }
            }
            // Radii within x of the running mean belong to the same plateau and refine it, which
            // keeps small noise from being taken for a trend.
            if (std::fabs(rho - radius) <= x) {
                sum += rho;
                ++count;
                radius = sum / count;
            } else {
                // A new plateau of the radius: its running mean starts anew.
                bool take = true;
                // Trend is 0 while constant, 1 growing, 2 shrinking and -1 once both have been
                // seen, after which it stays -1. With x = 0.1, radii 5, 6, 7 set trend 1 and
                // radius 7; a following 5 sets -1 and leaves the radius at 7.
                if (trend == 0)
                    trend = rho > radius ? 1 : 2;
                else if ((trend == 1 && rho < radius - x) || (trend == 2 && rho > radius + x))
                    trend = -1, take = false;
                else if (trend == -1)
                    take = false;
                if (take) {
                    radius = rho;
                    sum = rho;
                    count = 1;
                }
            }
            fillet_trace(trace, "%s check i %d j %d radius %f mono %d", dir == 1 ? "u" : "v", k, j, rho, trend);
        }
    }
    *radius_out = radius;
    *trend_out = trend;
    // The outputs are written only on this path; after a return of 1 or -1 the caller must not
    // rely on them.
    return 0;
}

// Parameters of the sections along the spine: N a span, denser at the
// ends; the two ends alone for a straight spine of one span.
std::vector<double> section_params(const std::vector<double> &knots, int degree, int N)
{
    // Knots closer than h to the last kept bound or to the end are dropped, which removes repeated
    // knots and slivers that would gather samples at nearly one place.
    double s0 = knots.front(), e = knots.back(), h = 1e-4 * (e - s0);
    std::vector<double> bounds(1, s0);
    for (double k : knots)
        if (k - bounds.back() > h && k < e - h)
            bounds.push_back(k);
    bounds.push_back(e);
    if (degree == 1 && bounds.size() == 2)
        return {s0, e};
    std::vector<double> t(1, s0);
    // Extra samples at a quarter and a half step sit next to the start, and are mirrored at the
    // end with the last span's step. One span 0 .. 1 with N = 4 gives 0, 0.0625, 0.125, 0.25, 0.5,
    // 0.75, 0.875, 0.9375, 1, that is N + 5 values.
    double w = (bounds[1] - s0) / N;
    t.push_back(s0 + w / 4);
    t.push_back(s0 + w / 2);
    for (size_t b = 1; b < bounds.size(); ++b) {
        double from = bounds[b - 1];
        w = (bounds[b] - from) / N;
        // Inner spans include their end bound, which the next span does not repeat. The last span
        // stops a step short because e is appended after the two extra samples, keeping the
        // parameters strictly increasing.
        int count = b + 1 == bounds.size() ? N - 1 : N;
        for (int j = 1; j <= count; ++j)
            t.push_back(from + j * w);
    }
    t.push_back(e - w / 2);
    t.push_back(e - w / 4);
    t.push_back(e);
    return t;
}

// Clearing the vector after the conics are released leaves no dangling pointers behind; null arcs
// are skipped.
void free_sections(std::vector<fillet_section> &sections)
{
    for (fillet_section &f : sections)
        if (f.arc)
            free_conic(&f.arc);
    sections.clear();
}

// Rows of poles (row i: pole i of every section, ns points) fitted along
// the spine as one Bezier (nknots 0) or a B-spline on the given interior
// breakpoints, at the lowest common degree from start up to 11 within tol.
// poles: X rows of (npoles x 3); 0, or -1.
int fit_spine_rows(const std::vector<double> &grid, int X, int ns, const std::vector<double> &t,
                   const std::vector<double> &inner, int start, double tol, int *degree, std::vector<double> *knots,
                   std::vector<double> *poles)
{
    std::vector<double> row(size_t(3 * ns)), params(t), point(3);
    double lo = t.front(), hi = t.back();
    // The fits run on 0 .. 1, so t must have a positive length; rebuild_at checks the total chord
    // before calling.
    for (double &v : params)
        v = (v - lo) / (hi - lo);
    for (int d = start; d <= MAX_SPINE_DEGREE; ++d) {
        int npoles = d + 1;
        knots->clear();
        // Interior breakpoints get multiplicity d - 1, which keeps the first derivative continuous
        // there, and the ends get d as in the stored form. With d = 3 and one breakpoint this is 3
        // + 2 + 3 = 8 knots and 8 - 3 + 1 = 6 poles.
        if (!inner.empty()) {
            knots->insert(knots->end(), size_t(d), 0.0);
            for (double b : inner)
                knots->insert(knots->end(), size_t(d - 1), (b - lo) / (hi - lo));
            knots->insert(knots->end(), size_t(d), 1.0);
            npoles = int(knots->size()) - d + 1;
        }
        // More poles than sections cannot be determined by the samples, and a higher degree would
        // need still more, so the search ends.
        if (npoles > ns)
            return -1;
        poles->assign(size_t(X) * npoles * 3, 0.0);
        bool ok = true;
        for (int i = 0; i < X && ok; ++i) {
            // The grid holds whole sections one after another; this gathers pole i across all
            // sections into one curve along the spine.
            for (int j = 0; j < ns; ++j)
                for (int k = 0; k < 3; ++k)
                    row[size_t(3 * j + k)] = grid[(size_t(j) * X + i) * 3 + k];
            double *out = &(*poles)[size_t(i) * npoles * 3];
            double dev = 0.0;
            if (inner.empty()) {
                if (fit_bezier_fixed_ends(row.data(), ns, params.data(), 3, npoles, out) != 0)
                    return -1;
                calc_fit_max_deviation(row.data(), ns, params.data(), 3, npoles, out, &dev);
            } else {
                if (fit_bspline_least_squares(ns, row.data(), params.data(), d, 3, int(knots->size()), knots->data(),
                                              npoles, out) != 0)
                    return -1;
                // The least squares fit is measured here at the section parameters, and the
                // largest distance is compared with tol. Deviations between the sections are not
                // seen.
                for (int j = 0; j < ns; ++j) {
                    if (eval_bspline_curve_deriv(out, npoles, d, knots->data(), 0, nullptr, 3, 0, params[size_t(j)],
                                                 point.data()) != 0)
                        return -1;
                    dev = std::max(dev, std::hypot(point[0] - row[size_t(3 * j)], point[1] - row[size_t(3 * j + 1)],
                                                   point[2] - row[size_t(3 * j + 2)]));
                }
            }
            // One row beyond the tolerance rejects the degree for all rows, as the rows of one
            // surface must share degree and knots.
            ok = dev <= tol;
        }
        if (ok) {
            *degree = d;
            // The Bezier case built no knots while fitting; the surface needs them, d zeros and d
            // ones.
            if (inner.empty()) {
                knots->assign(size_t(d), 0.0);
                knots->insert(knots->end(), size_t(d), 1.0);
            }
            return 0;
        }
    }
    return -1;
}

// The new surface: sections of P, S along one direction (kind 1: along u),
// the spine (degree q, stored knots) along the other; origin the first pole.
int build_fillet_surface(const std::vector<double> &rows, int X, int P, int S, int q, const std::vector<double> &spine,
                         int kind, psurface **out)
{
    // The pole count follows from the stored knot count n + q - 1, solved for n.
    int m = int(spine.size()) - q + 1;
    // Section knots run 0 .. S with one unit per arc segment and inner multiplicity P - 1. For P =
    // 3 and S = 2 they are 0 0 0 1 1 2 2 2, which matches 6 section poles.
    std::vector<double> sk(size_t(P), 0.0);
    for (int i = 1; i < S; ++i)
        sk.insert(sk.end(), size_t(P - 1), double(i));
    sk.insert(sk.end(), size_t(P), double(S));
    const double *first = &rows[0];
    double origin[3] = {first[0], first[1], first[2]};
    std::vector<double> poles;
    // Kind 1: row j (along v) is spine pole j, column i section pole i.
    int ncols = kind == 1 ? X : m, nrows = kind == 1 ? m : X;
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c) {
            // Rows hold the m spine poles of section pole i together, so kind decides which of the
            // surface's column and row indices plays i and which plays j.
            int i = kind == 1 ? c : r, j = kind == 1 ? r : c;
            const double *p = &rows[(size_t(i) * m + j) * 3];
            poles.insert(poles.end(), {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2], 1.0});
        }
    const std::vector<double> &uk = kind == 1 ? sk : spine, &vk = kind == 1 ? spine : sk;
    *out = create_psurface(802, kind == 1 ? P : q, kind == 1 ? q : P, ncols, nrows, poles.data(), 0.0, uk.data(),
                           vk.data(), origin, 0, 0, 0, 0, 0, 0, 0);
    return *out ? 0 : -1;
}

// One attempt of the rebuild at a sampling multiplier: 0 with the surface,
// 1 when a larger multiplier may succeed, -1 when the fillet cannot be
// rebuilt.
int rebuild_at(psurface *s, int kind, int M, double x, bool trace, psurface **out)
{
    // Sections are iso-curves of constant spine parameter, so both directions are the same number:
    // 2 (constant v, spine along v) for kind 1, 1 for kind 2.
    int sec_dir = kind == 1 ? 2 : 1, spine_dir = kind == 1 ? 2 : 1;
    int q = spine_dir == 1 ? s->degree_u : s->degree_v;
    std::vector<double> spine_knots = direction_knots(s, spine_dir);
    // Samples a span grow with the multiplier and the spine degree, degree 2 being sampled as
    // densely as degree 4. A cubic spine at M = 1 gets 12 a span, and 17 sections in all when it
    // has one span.
    std::vector<double> t = section_params(spine_knots, q, 4 * M * (q == 2 ? 4 : q));
    int ns = int(t.size());
    if (ns < 2)
        return -1;
    std::vector<fillet_section> sections(size_t(ns), fillet_section{nullptr, {0, 0, 0}});
    int P = 1, S = 1, smallest = 10;
    std::vector<double> radius(size_t(ns), 0.0), sweep(size_t(ns), 0.0);
    for (int j = 0; j < ns; ++j) {
        int collapsed = 0;
        int r = iso_arc(s, sec_dir, t[size_t(j)], 0, 5 * x, &radius[size_t(j)], &sweep[size_t(j)],
                        &sections[size_t(j)].arc, sections[size_t(j)].point, &collapsed);
        // A section that is no arc is accepted only as the first or last one and only when
        // collapsed to a point; anywhere else the rebuild is given up.
        if (r != 0 && !((j == 0 || j == ns - 1) && r == 1 && collapsed)) {
            fillet_trace(trace, "Iso to conic fails");
            free_sections(sections);
            return -1;
        }
        // All sections must end with the same degree and segment count to form a pole grid, so the
        // largest needs are collected. Arcs of radius 1e-4 or less have no say in this.
        if (r == 0 && radius[size_t(j)] > 1e-4) {
            int d = 0, n = 0;
            if (calc_arc_pcurve_segments(radius[size_t(j)], sweep[size_t(j)], 0.1 * x, &d, &n) == 0) {
                P = std::max(P, d);
                S = std::max(S, n);
                smallest = std::min(smallest, n);
            }
        }
    }
    // Some section asked for fewer segments than S, and its degree belonged to that smaller count.
    // The degree is asked again for the sweep of one of S segments, and P can only rise.
    if (smallest < S)
        for (int j = 0; j < ns; ++j) {
            int d = 0, n = 0;
            if (sections[size_t(j)].arc && radius[size_t(j)] > 1e-4 &&
                calc_arc_pcurve_segments(radius[size_t(j)], sweep[size_t(j)] / S, 0.1 * x, &d, &n) == 0)
                P = std::max(P, d);
        }
    P = std::max(P, 3);
    // Pole count of S segments of degree P joined with multiplicity P - 1: for P = 3 and S = 2 it
    // is 2 * 2 + 2 = 6. build_arc_pcurve must deliver exactly this many, or the sections would not
    // line up in the grid.
    int X = S * (P - 1) + 2;
    // Section poles side by side: grid[(j X + i) 3 + k].
    std::vector<double> grid(size_t(ns) * X * 3);
    for (int j = 0; j < ns; ++j) {
        pcurve *pc = nullptr;
        if (sections[size_t(j)].arc) {
            if (build_arc_pcurve(sections[size_t(j)].arc, P, S, &pc) != 0 || !pc || pc->npoints != X) {
                if (pc)
                    free_pcurve(&pc);
                free_sections(sections);
                return -1;
            }
        }
        // A collapsed section has no curve and repeats its point for all X poles, giving the new
        // surface a degenerate edge there.
        for (int i = 0; i < X; ++i)
            for (int k = 0; k < 3; ++k)
                grid[(size_t(j) * X + i) * 3 + k] =
                    pc ? pc->points[4 * i + k] + pc->origin[k] : sections[size_t(j)].point[k];
        if (pc)
            free_pcurve(&pc);
    }
    free_sections(sections);
    std::vector<double> rows, knots;
    int degree = 1;
    // Two sections arise only for a degree 1 spine of one span. Straight lines between
    // corresponding poles need no fit, so the grid is just reordered from sections to rows.
    if (q == 1 && ns == 2) {
        rows.resize(size_t(X) * 2 * 3);
        for (int i = 0; i < X; ++i)
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 3; ++k)
                    rows[(size_t(i) * 2 + j) * 3 + k] = grid[(size_t(j) * X + i) * 3 + k];
        return build_fillet_surface(rows, X, P, S, 1, {0.0, 1.0}, kind, out) == 0 ? 0 : -1;
    }
    // Spine parameters by chord length between the sections' middle poles.
    std::vector<double> chord(1, 0.0);
    for (int j = 1; j < ns; ++j) {
        const double *a = &grid[(size_t(j - 1) * X + X / 2) * 3], *b = &grid[(size_t(j) * X + X / 2) * 3];
        chord.push_back(chord.back() + std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
    }
    // With coincident middle poles throughout, the parameters could not be scaled to 0 .. 1.
    if (!(chord.back() > 0.0))
        return -1;
    // A single Bezier along the spine is tried first, from degree 1 and at a tenth of the
    // tolerance; the segmented fits below may use the full tolerance.
    if (fit_spine_rows(grid, X, ns, chord, {}, 1, 0.1 * x, &degree, &knots, &rows) == 0)
        return build_fillet_surface(rows, X, P, S, degree, knots, kind, out) == 0 ? 0 : -1;
    int J = ns - 4, K = std::max(2, J / 8) + 1;
    for (int I = 2; I < K || I == 2; ++I) {
        std::vector<double> inner;
        for (int k = 1; k < I; ++k) {
            // Breakpoints are placed at section parameters spread evenly by index. For J = 13 and
            // I = 2 the index is 2 + 6 = 8, the middle of 17 sections.
            int at = 2 + (k * J) / I;
            if (at <= 0 || at >= ns - 1)
                continue;
            inner.push_back(chord[size_t(at)]);
        }
        // Meeting the tolerance is not enough: I * (degree + 1) must stay below J, so that the
        // samples outnumber the freedom of the fit. With J = 13 and two segments, degree 5 passes
        // (12) and degree 6 does not (14).
        if (fit_spine_rows(grid, X, ns, chord, inner, 3, x, &degree, &knots, &rows) == 0 && I * (degree + 1) < J) {
            fillet_trace(trace, "Convert multi fit ok nusegs %d degree %d", I, degree);
            return build_fillet_surface(rows, X, P, S, degree, knots, kind, out) == 0 ? 0 : -1;
        }
    }
    fillet_trace(trace, "nusegs %d, ndeg %d np %d - try mult %d", K, degree, ns, M + 1);
    return 1;
}
}  // namespace

int check_fillet_psurface(psurface *s, double x, int *kind, double *radius, int *radius_kind)
{
    bool trace = getenv("QX_FILLET_DEBUG") != nullptr;
    *kind = 0;
    *radius = 0.0;
    *radius_kind = 0;
    // The outputs are already zeroed, so a surface too small to test reports kind 0 along with the
    // return of 1.
    if (!s || !s->rows || s->degree_u < 1 || s->degree_v < 1 || s->ncols < 2 || s->nrows < 2)
        return 1;
    fillet_trace(trace, "Checking for general fillet surface");
    int ucode = 0, vcode = 0, n = s->ncols, r = s->nrows;
    double box[4];
    check_psurface_degenerate(s, x, &ucode, &vcode, box);
    // Bits 1 and 2 of a code select the start and end edge. On a flagged edge the iso-curve may
    // shrink to a point with no usable radius, so the probe is moved inward by an amount taken
    // from the poles beside it.
    double u0 = (ucode & 1) ? edge_offset(pole(s, 0, 0), pole(s, 1, 0), s->degree_u, x) : 1e-5;
    double u1 = (ucode & 2) ? edge_offset(pole(s, n - 2, 0), pole(s, n - 1, 0), s->degree_u, x) : 1e-5;
    double v0 = (vcode & 1) ? edge_offset(pole(s, 0, 0), pole(s, 0, 1), s->degree_v, x) : 1e-5;
    double v1 = (vcode & 2) ? edge_offset(pole(s, 0, r - 2), pole(s, 0, r - 1), s->degree_v, x) : 1e-5;
    fillet_trace(trace, "udegen %d vdegen %d", ucode, vcode);
    fillet_trace(trace, "v0tol %f v1tol %f", v0, v1);
    double ra = 0.0, rb = 0.0, sweep = 0.0;
    // One iso-curve near the start of each direction is tested at x itself, tighter than the
    // walks. A direction that fails here is not walked, and the radius found seeds the running
    // mean.
    int a = iso_arc(s, 1, 5 * u0, 1, x, &ra, &sweep), b = iso_arc(s, 2, v0, 1, x, &rb, &sweep);
    fillet_trace(trace, "u0 %d v0 %d", a, b);
    if (a < 0 || b < 0)
        return -1;
    int seconds = 0, trend = 0, uresult = 1;
    double reached = 0.0;
    if (a == 0) {
        int c = s->degree_u + 2;
        uresult = check_direction(s, 1, ra, x, u1, &seconds, std::max(1, c * (n - 1)), trace, &reached, &trend);
        if (uresult == 0) {
            *kind = 2;
            *radius = reached;
            *radius_kind = trend + 1;
            fillet_trace(trace, "Set general v fillet %f type %d", reached, *radius_kind);
        }
    }
    // Without arcs at constant v the u walk alone decides; uresult is still 1 if that walk never
    // ran.
    if (b != 0)
        return uresult;
    // The v walk is allowed looser passes for roughly a tenth of its samples: 7 rows of degree 3
    // give 6 * 5 / 10 = 3. The count in seconds carries on from the u walk.
    int q = s->degree_v, limit = r == q + 1 ? r : r - 1;
    int vresult =
        check_direction(s, 2, rb, x, v1, &seconds, std::max(1, limit * (q + 2) / 10), trace, &reached, &trend);
    // A failed v walk, even one that could not take a curve, does not undo a fillet already found
    // from the u walk.
    if (vresult != 0)
        return *kind == 2 ? 0 : vresult;
    // When both directions hold, *radius keeps the value of the u walk and only the kinds are
    // overwritten.
    if (*kind == 0) {
        *kind = 1;
        *radius = reached;
        *radius_kind = trend + 1;
    } else {
        *kind = 3;
        *radius_kind = 3;
        fillet_trace(trace, "Bidirectional sculptured fillet");
    }
    return 0;
}

int rebuild_fillet_psurface(psurface *s, int kind, int multiplier, double x, psurface **out)
{
    *out = nullptr;
    bool trace = getenv("QX_FILLET_DEBUG") != nullptr;
    if (!s || !s->rows || kind < 1 || kind > 3 || !(x > 0.0))
        return -1;
    // Both directions have arcs, so one must be chosen as the sections. The radii at the start
    // edges are compared and the larger wins: d = 2 at constant u and f = 5 at constant v give
    // kind 1. Equal radii give kind 2, and -1 marks an edge without an arc.
    if (kind == 3) {
        double d = -1.0, f = -1.0, sweep = 0.0;
        if (iso_arc(s, 1, 0.0, 1, x, &d, &sweep) != 0)
            d = -1.0;
        if (iso_arc(s, 2, 0.0, 1, x, &f, &sweep) != 0)
            f = -1.0;
        // Sections are taken where the iso-curves are arcs: constant u
        // (direction 1) for kind 2, constant v for kind 1.
        if (f < 0.0)
            kind = d > 0.0 ? 2 : 0;
        else if (d < 0.0)
            kind = 1;
        else
            kind = d < f ? 1 : 2;
        if (kind == 0)
            return -1;
    }
    // Values outside 1 .. 4 are clamped, so at least one attempt is made.
    int M = multiplier < 1 ? 1 : multiplier > 4 ? 4 : multiplier;
    for (; M <= 4; ++M) {
        int r = rebuild_at(s, kind, M, x, trace, out);
        // Only a return of 1 leads to a denser attempt. Success ends the loop, and so does -1,
        // since rebuild_at reports with it a failure that more sections are not expected to cure.
        if (r <= 0)
            return r;
    }
    fillet_trace(trace, "Convert multi fit fails");
    return -1;
}
