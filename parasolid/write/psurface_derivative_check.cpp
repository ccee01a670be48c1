/*
 * Writes a report on a B-spline surface to the progress log: its knots, the derivatives at the
 * corners of every patch, the patch sizes and the jumps between neighbouring patches. The knots
 * are checked and grouped first, since the groups define the patches. The poles then become a
 * homogeneous net, from which one record per patch is filled, and all later printing and comparing
 * reads those records. Patches are stored row by row, u running fastest, and each corner holds
 * point, du, d2u, dv, d2v and dudv in that order. A failure ends the report early with a line in
 * the log, not with an error code.
 */
#include "parasolid/write/psurface_derivative_check.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/knots_degree_joins.h"
#include "parasolid/write/diagnostic_support.h"
#include "parasolid/write/pcurve_structure_dump.h"

#include <cmath>
#include <vector>

// Gives 0 for n = 0, even with k = 0. The quotient rule below asks only for k from 1 to n, so it
// does not meet that case.
double binomial_coeff(int n, int k)
{
    if (n <= 0 || k < 0 || k > n)
        return 0.0;
    return binomial_coefficient(n, k);
}

// Sums basis products over the (degree_u + 1) by (degree_v + 1) poles that act on one patch.
// u_span and v_span are the first column and row of that block, not knot indices. The result is a
// square table of 4-vectors with k the u order and l the v order: at order 2, dudv (k = 1, l = 1)
// starts at (1 * 3 + 1) * 4 = 16.
void calc_surface_derivs_homogeneous(const double *net, int ncols, int degree_u, int degree_v, int u_span, int v_span,
                                     const double *basis_u, const double *basis_v, int order, double *out)
{
    const int n = order + 1;
    // Entries with k + l above the order are not computed below and keep this zero.
    for (int i = 0; i < n * n * 4; i++)
        out[i] = 0.0;
    for (int k = 0; k <= order; k++)
        for (int l = 0; k + l <= order; l++) {
            double *o = out + (k * n + l) * 4;
            for (int b = 0; b <= degree_v; b++) {
                // Each basis table holds one row per derivative order, degree + 1 values wide.
                const double nv = basis_v[l * (degree_v + 1) + b];
                const double *row = net + size_t((v_span + b) * ncols + u_span) * 4;
                for (int a = 0; a <= degree_u; a++) {
                    const double f = basis_u[k * (degree_u + 1) + a] * nv;
                    for (int c = 0; c < 4; c++)
                        o[c] += f * row[4 * a + c];
                }
            }
        }
}

// Turns homogeneous derivatives into those of the surface by the quotient rule: from each one the
// weight derivatives times lower surface derivatives are taken off, and the rest is divided by the
// weight. For du with A' = 6, w' = 1, S = 2 and w = 2 this gives (6 - 1 * 2) / 2 = 2. The weight
// at the point must not be zero.
void calc_rational_surface_derivs(const double *h, int order, double *out)
{
    const int n = order + 1;
    auto w = [&](int k, int l) { return h[(k * n + l) * 4 + 3]; };
    for (int i = 0; i < n * n * 3; i++)
        out[i] = 0.0;
    // The rising order of k and l matters: S reads results back from out, and every one it needs
    // has a smaller k or l and is already there.
    for (int k = 0; k <= order; k++)
        for (int l = 0; k + l <= order; l++) {
            double v[3];
            for (int c = 0; c < 3; c++)
                v[c] = h[(k * n + l) * 4 + c];
            auto S = [&](int a, int b, int c) { return out[(a * n + b) * 3 + c]; };
            for (int j = 1; j <= l; j++)
                for (int c = 0; c < 3; c++)
                    v[c] -= binomial_coeff(l, j) * w(0, j) * S(k, l - j, c);
            for (int i = 1; i <= k; i++) {
                for (int c = 0; c < 3; c++)
                    v[c] -= binomial_coeff(k, i) * w(i, 0) * S(k - i, l, c);
                for (int j = 1; j <= l; j++)
                    for (int c = 0; c < 3; c++)
                        v[c] -= binomial_coeff(k, i) * binomial_coeff(l, j) * w(i, j) * S(k - i, l - j, c);
            }
            for (int c = 0; c < 3; c++)
                out[(k * n + l) * 3 + c] = v[c] / w(0, 0);
        }
}

// Fills one record per patch, stopping with -1 as soon as a patch would need poles outside the
// net; records written up to then stay. The knots are full vectors and the multiplicities count
// the repeated end values. The multiplicity of the last breakpoint is not read, since no patch
// begins there.
int calc_psurface_patch_corner_derivs(const double *net, int ncols, int nrows, int degree_u, int degree_v,
                                      const double *full_u, int u_patches, const int *u_mults, const double *full_v,
                                      int v_patches, const int *v_mults, int rational, int order, double *out)
{
    // The record has slots up to second derivatives only, so higher orders are cut to 2. With a
    // lower order the slots not computed are set to zero.
    order = order < 0 ? 0 : order > 2 ? 2 : order;
    const int n = order + 1;
    std::vector<double> bu(size_t(n * (degree_u + 1))), bv(size_t(n * (degree_v + 1)));
    std::vector<double> h(size_t(n * n * 4)), d(size_t(n * n * 3));
    int lv = -1;
    for (int i = 0; i < v_patches; i++) {
        // lv becomes the index of the last knot equal to the patch's lower break. With degree 3
        // and full knots 0 0 0 0 1 2 2 2 2 (multiplicities 4, 1, 4) it is 3, then 4, so the first
        // pole rows are 0 and 1, and 5 rows are needed.
        lv += v_mults[i];
        const int sv = lv - degree_v;
        if (sv < 0 || sv + degree_v > nrows - 1)
            return -1;
        int lu = -1;
        for (int j = 0; j < u_patches; j++) {
            lu += u_mults[j];
            const int su = lu - degree_u;
            if (su < 0 || su + degree_u > ncols - 1)
                return -1;
            double *rec = out + size_t(i * u_patches + j) * PATCH_RECORD_DOUBLES;
            for (int corner = 0; corner < 4; corner++) {
                // Bit 0 of the corner selects the high u side and bit 1 the high v side, so corner
                // 2 is low u, high v. As lu is the last knot of its value, the next knot is the
                // next break. All four corners use the patch's own su and sv, so high corners give
                // the derivatives as seen from inside this patch, and neighbours can differ at a
                // shared break.
                const double u = full_u[lu + (corner & 1)];
                const double v = full_v[lv + (corner >> 1)];
                // The stored vector is the full one without its first value.
                eval_bspline_basis_derivs(degree_u, full_u + 1, u, order, su, bu.data());
                eval_bspline_basis_derivs(degree_v, full_v + 1, v, order, sv, bv.data());
                calc_surface_derivs_homogeneous(net, ncols, degree_u, degree_v, su, sv, bu.data(), bv.data(), order,
                                                h.data());
                if (rational) {
                    calc_rational_surface_derivs(h.data(), order, d.data());
                } else {
                    // Without weights the homogeneous derivatives are already the real ones; only
                    // the fourth component is dropped.
                    for (int q = 0; q < n * n; q++)
                        for (int c = 0; c < 3; c++)
                            d[size_t(q * 3 + c)] = h[size_t(q * 4 + c)];
                }
                double *c18 = rec + corner * PATCH_CORNER_DOUBLES;
                // The slot order fixed here is what the printing and comparing code reads by
                // offset: du at 3, d2u at 6, dv at 9, d2v at 12, dudv at 15. A change here must be
                // made there too.
                auto put = [&](int slot, int k, int l) {
                    for (int c = 0; c < 3; c++)
                        c18[slot * 3 + c] = k + l <= order ? d[size_t((k * n + l) * 3 + c)] : 0.0;
                };
                put(0, 0, 0);
                put(1, 1, 0);
                put(2, 2, 0);
                put(3, 0, 1);
                put(4, 0, 2);
                put(5, 1, 1);
            }
        }
    }
    return 0;
}

namespace {

// Zero curvature becomes the finite radius 1e12, so two straight sides differ by 0 and not by
// infinity minus infinity, while a straight side against a curved one gives a huge difference.
double radius_of(const double *d1, const double *d2)
{
    double cur = 0.0;
    calc_curvature(d1, d2, &cur);
    return cur > 0.0 ? 1.0 / cur : 1e12;
}

void unit_of(const double *v, double u[3])
{
    u[0] = v[0];
    u[1] = v[1];
    u[2] = v[2];
    util_normalise_vector_or_zero(u);
}

double diff_norm(const double *a, const double *b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return util_vector_norm(d);
}

// The star flags a first derivative that nearly vanishes. The twist is printed without it, as a
// zero twist is normal, for instance on a flat parallelogram.
void magnitude_line(const double *v, bool star)
{
    double u[3];
    unit_of(v, u);
    const double m = util_vector_norm(v);
    if (star && m < 1e-5)
        progress_info("*           Magnitude = %f, Unit dirn = %f %f %f\n", m, u[0], u[1], u[2]);
    else
        progress_info("            Magnitude = %f, Unit dirn = %f %f %f\n", m, u[0], u[1], u[2]);
}

void curvature_tail(const char *head, const double *d1, const double *d2)
{
    double cur = 0.0;
    calc_curvature(d1, d2, &cur);
    const double rad = cur > 0.0 ? 1.0 / cur : 1e12;
    // The limit lies below the 1e12 used for zero curvature, so that value and any curvature under
    // 1e-11 both print as infinite.
    if (rad > 1e11)
        progress_info("%s  (Cur = %f, Rad = Infinite)\n", head, cur);
    else
        progress_info("%s  (Cur = %f, Rad = %f)\n", head, cur, rad);
}

void corner_lines(int corner, const double *c)
{
    char head[256];
    progress_info("  Corner %d:\n", corner);
    progress_info("    Pnt  =  X%f Y%f Z%f\n", c[0], c[1], c[2]);
    progress_info("    du   =  %f %f %f\n", c[3], c[4], c[5]);
    magnitude_line(c + 3, true);
    // snprintf cuts the text at the buffer's size, so very large values shorten the line and do
    // not overrun it.
    std::snprintf(head, sizeof head, "    d2u  =  %f %f %f", c[6], c[7], c[8]);
    curvature_tail(head, c + 3, c + 6);
    progress_info("    dv   =  %f %f %f\n", c[9], c[10], c[11]);
    magnitude_line(c + 9, true);
    std::snprintf(head, sizeof head, "    d2v  =  %f %f %f", c[12], c[13], c[14]);
    curvature_tail(head, c + 9, c + 12);
    progress_info("    dudv =  %f %f %f\n", c[15], c[16], c[17]);
    magnitude_line(c + 15, false);
}

// Result of one knot vector's check: false when it is invalid.
bool check_knot_lines(const std::vector<double> &knots, int degree, char dir, knot_groups *g)
{
    progress_info("Checking %cknotslist:\n", dir);
    const int status = group_knots_tightening(knots.data(), int(knots.size()), degree, g);
    // Fewer than two distinct values leave no interval, and so no patch to evaluate.
    if (status == KNOTS_END_BELOW_DEGREE || g->values.size() < 2) {
        progress_info("* Multiplicity < deg found at one end of %cknot vector\n", dir);
        progress_info("* Possible invalid %cknotslist:\n", dir);
        return false;
    }
    // One warning is printed for each tolerance given up, before the verdict, so it also appears
    // when the knots then pass.
    for (int r = 0; r < g->rejected; r++)
        progress_info("  Warning: Having to tighten tol to resolve multiplicity > degree\n");
    if (status == KNOTS_ABOVE_DEGREE) {
        progress_info("* Possible invalid %cknotslist:\n", dir);
        progress_info("    Breakpoint [%d] has multiplicity %d but deg%c = %d\n", g->bad_index, g->bad_mult,
                      dir == 'U' ? 'u' : 'v', degree);
        // The tolerance shown is relative to the knot range: knots from 0 to 2 give 2e-11.
        progress_info("    Tolerance checked to = %.15f\n", (knots.back() - knots.front()) * 1e-11);
        progress_info("    Multiple knot value = %.15f\n", g->bad_value);
        return false;
    }
    progress_info("  %cknotslist OK\n", dir);
    return true;
}

// Full vector (end values once more) and its multiplicities.
void full_knots(const std::vector<double> &stored, const knot_groups &g, std::vector<double> *full,
                std::vector<int> *mults)
{
    // Stored vectors lack one value at each end. For degree 3, stored 0 0 0 1 2 2 2 with
    // multiplicities 3, 1, 3 becomes 0 0 0 0 1 2 2 2 2 with 4, 1, 4. Both stored and g.mults must
    // have entries; the knot check before it sees to that.
    full->assign(1, stored.front());
    full->insert(full->end(), stored.begin(), stored.end());
    full->push_back(stored.back());
    *mults = g.mults;
    mults->front() += 1;
    mults->back() += 1;
}

// Length of the polyline through 20 points of the surface from a to b.
bool side_length(const psurface *s, double u0, double v0, double u1, double v1, double *length)
{
    // Twenty points make 19 chords, hence the division by 19, which puts the last point on the far
    // end. The sum of chords is an estimate from below for a curved side. On failure the length is
    // not set.
    double uv[40], p[60];
    for (int k = 0; k < 20; k++) {
        uv[2 * k] = u0 + (u1 - u0) * k / 19.0;
        uv[2 * k + 1] = v0 + (v1 - v0) * k / 19.0;
    }
    if (eval_psurface(s, 20, uv, p) != 0)
        return false;
    *length = 0.0;
    for (int k = 0; k < 19; k++)
        *length += diff_norm(p + 3 * k, p + 3 * k + 3);
    return true;
}

// A star marks a side no longer than T, which the caller sets to 1.5 times the tolerance.
void size_line(const char *label, double length, double T)
{
    progress_info("%s     Patch %s =  %f\n", T >= length ? "*" : " ", label, length);
}

void per_param_lines(const char *a, const char *b, double la, double lb, double interval)
{
    const double pa = la / interval, pb = lb / interval;
    progress_info("      Dist per unit param along %s =  %f\n", a, pa);
    progress_info("      Dist per unit param along %s =  %f\n", b, pb);
    const double lo = std::fmin(pa, pb), hi = std::fmax(pa, pb);
    // A side collapsed to a point has a speed of nearly 0; its ratio is left out to avoid dividing
    // by it.
    if (lo > 1e-9)
        progress_info("         Ratio =  %f\n", hi / lo);
}

// Keeps the largest value and where it occurred: both patches and both corners. The test is strict
// from 0, so the first of equal values stays, and zeros or NaNs are not recorded.
struct running_max {
    double value = 0.0;
    int li = 0, lj = 0, ri = 0, rj = 0, lc = 0, rc = 0;
    void offer(double v, int a, int b, int c, int d, int e, int f)
    {
        if (v > value) {
            value = v;
            li = a, lj = b, ri = c, rj = d, lc = e, rc = f;
        }
    }
};

// The plain maxima are offered every corner pair, but the two unit maxima only those pairs printed
// by vector_block, whose difference already exceeds the tolerance.
struct direction_maxima {
    running_max deriv, deriv_unit, radius, twist, twist_unit;
};

// Splits a difference into length and direction. Equal directions with unequal lengths give a unit
// difference of 0, a mere change of speed; perpendicular ones give about 1.414 and opposite ones
// 2.
void vector_block(const char *name, int li, int lj, int lc, const double *l, int ri, int rj, int rc, const double *r,
                  running_max *unit_max)
{
    progress_info("    %s for (%d,%d) corner %d  =  %f %f %f\n", name, li, lj, lc, l[0], l[1], l[2]);
    progress_info("    %s for (%d,%d) corner %d  =  %f %f %f\n", name, ri, rj, rc, r[0], r[1], r[2]);
    progress_info("       Magnitude difference = %f\n", std::fabs(util_vector_norm(l) - util_vector_norm(r)));
    double ul[3], ur[3];
    unit_of(l, ul);
    unit_of(r, ur);
    const double d[3] = {ul[0] - ur[0], ul[1] - ur[1], ul[2] - ur[2]};
    progress_info("       Unit dirn difference = %f %f %f\n", d[0], d[1], d[2]);
    progress_info("                  Magnitude = %f\n", util_vector_norm(d));
    progress_info("\n");
    unit_max->offer(util_vector_norm(d), li, lj, ri, rj, lc, rc);
}

void radius_line(int i, int j, int c, double r)
{
    if (r > 1e11)
        progress_info("    (%d,%d) corner %d Radius = Infinite\n", i, j, c);
    else
        progress_info("    (%d,%d) corner %d Radius = %f\n", i, j, c, r);
}

// Says nothing for a maximum within the tolerance, so the summary lists just the kinds of jump
// that were found.
void max_line(const char *text, const running_max &m, double tol)
{
    if (m.value <= tol)
        return;
    progress_info("%s = %f\n", text, m.value);
    progress_info("       across patches (%d,%d) & (%d,%d), corners %d & %d\n", m.li, m.lj, m.ri, m.rj, m.lc, m.rc);
}

// Across the patch boundaries of one direction: dir 0 compares (i, j) with
// (i, j + 1) on du, dir 1 (i, j) with (i + 1, j) on dv.
void compare_direction(const std::vector<double> &rec, int nu, int nv, int dir, double tol)
{
    const char name[3] = {'d', dir == 0 ? 'u' : 'v', 0};
    const int d1 = dir == 0 ? 3 : 9, d2 = dir == 0 ? 6 : 12;
    // The corner pairs that meet on the shared boundary: in u, corners 1 and 3 of the left patch
    // touch 0 and 2 of the right one; in v, corners 2 and 3 of the lower patch touch 0 and 1 of
    // the upper one.
    const int lc[2] = {dir == 0 ? 1 : 2, 3}, rc[2] = {dir == 0 ? 0 : 0, dir == 0 ? 2 : 1};
    progress_info("Comparing derivatives across adjacent patches in %c-direction\n", dir == 0 ? 'u' : 'v');
    direction_maxima mx;
    bool reported = false;
    // The count is one less in the direction compared, since the last patch there has no neighbour
    // after it.
    const int ni = dir == 0 ? nv : nv - 1, nj = dir == 0 ? nu - 1 : nu;
    for (int i = 0; i < ni; i++)
        for (int j = 0; j < nj; j++) {
            const int ri = dir == 0 ? i : i + 1, rj = dir == 0 ? j + 1 : j;
            const double *L = rec.data() + size_t(i * nu + j) * PATCH_RECORD_DOUBLES;
            const double *R = rec.data() + size_t(ri * nu + rj) * PATCH_RECORD_DOUBLES;
            double dd[2], rr[2], tt[2], radl[2], radr[2];
            for (int s = 0; s < 2; s++) {
                const double *a = L + lc[s] * PATCH_CORNER_DOUBLES, *b = R + rc[s] * PATCH_CORNER_DOUBLES;
                dd[s] = diff_norm(a + d1, b + d1);
                radl[s] = radius_of(a + d1, a + d2);
                radr[s] = radius_of(b + d1, b + d2);
                rr[s] = std::fabs(radl[s] - radr[s]);
                tt[s] = diff_norm(a + 15, b + 15);
                // Offered before the tolerance test, so the maxima take in boundaries that are not
                // printed.
                mx.deriv.offer(dd[s], i, j, ri, rj, lc[s], rc[s]);
                mx.radius.offer(rr[s], i, j, ri, rj, lc[s], rc[s]);
                mx.twist.offer(tt[s], i, j, ri, rj, lc[s], rc[s]);
            }
            if (!(dd[0] > tol || dd[1] > tol || rr[0] > tol || rr[1] > tol || tt[0] > tol || tt[1] > tol))
                continue;
            reported = true;
            progress_info("Differences between patches (%d,%d) & (%d,%d):\n", i, j, ri, rj);
            for (int s = 0; s < 2; s++) {
                const double *a = L + lc[s] * PATCH_CORNER_DOUBLES, *b = R + rc[s] * PATCH_CORNER_DOUBLES;
                if (dd[s] > tol)
                    vector_block(name, i, j, lc[s], a + d1, ri, rj, rc[s], b + d1, &mx.deriv_unit);
                if (rr[s] > tol) {
                    radius_line(i, j, lc[s], radl[s]);
                    radius_line(ri, rj, rc[s], radr[s]);
                    progress_info("       Difference = %f\n", rr[s]);
                    progress_info("\n");
                }
            }
            // A loop of its own, so that the twist blocks follow the derivative and radius blocks
            // of both corners.
            for (int s = 0; s < 2; s++) {
                const double *a = L + lc[s] * PATCH_CORNER_DOUBLES, *b = R + rc[s] * PATCH_CORNER_DOUBLES;
                if (tt[s] > tol)
                    vector_block("dudv", i, j, lc[s], a + 15, ri, rj, rc[s], b + 15, &mx.twist_unit);
            }
        }
    // With no boundary over the tolerance, every maximum is within it as well, so the summary is
    // skipped.
    if (!reported) {
        progress_info("   No differences beyond tol found\n");
        progress_info("\n");
        return;
    }
    const char c = dir == 0 ? 'u' : 'v';
    char text[128];
    std::snprintf(text, sizeof text, "   Max d%c magnitude difference found ................", c);
    max_line(text, mx.deriv, tol);
    std::snprintf(text, sizeof text, "   Max d%c unit directions difference magnitude found ", c);
    max_line(text, mx.deriv_unit, tol);
    std::snprintf(text, sizeof text, "   Max rad of curvature diff in %c dirn found ........", c);
    max_line(text, mx.radius, tol);
    std::snprintf(text, sizeof text, "   Max dudv magnitude difference in %c direction found", c);
    max_line(text, mx.twist, tol);
    std::snprintf(text, sizeof text, "   Max dudv unit dirns diff magnitude in %c dirn found", c);
    max_line(text, mx.twist_unit, tol);
    progress_info("\n");
}

void knot_row(const char *head, const std::vector<double> &knots)
{
    progress_info("%s", head);
    for (size_t i = 0; i < knots.size(); i++) {
        progress_info(" %f", knots[i]);
        // The first line takes 7 values to leave room for the heading, later ones 8. The last
        // value also ends its line.
        if (i % 8 == 6 || i + 1 == knots.size())
            progress_info("\n");
    }
    progress_info("\n");
}

// Reports a side whose ends meet although the side itself has length. With tolerance 0.01 and gap
// 0.002, a side of length 5 is reported, but one of length 0.001 is not, being shorter than its
// gap. Excused sides are those known to be collapsed, or closed in the direction they run.
void edge_meets(const char *name, const double *a, const double *b, double length, bool excused, double tol)
{
    const double gap = diff_norm(a, b);
    if (excused || !(gap < tol) || !(gap < length))
        return;
    progress_info("\n");
    progress_info("*  %s edge end pts coincident but edge has length = %f\n", name, length);
    progress_info("      Distance between end points = %f\n", gap);
}

}  // namespace

// Returns 0 on every path; the findings are in the log alone.
int check_psurface_derivatives(psurface *s, double tolerance)
{
    if (!s || !s->rows || s->ncols < 1 || s->nrows < 1 || s->degree_u < 1 || s->degree_v < 1) {
        progress_info("----------- GCO PSURFACE DERIVATIVES -----------\n");
        progress_info("*  Psurface has no usable poles\n");
        return 0;
    }
    int ucode = 0, vcode = 0, uclosed = 0, vclosed = 0;
    double box[4];
    check_psurface_degenerate(s, tolerance, &ucode, &vcode, box);
    check_psurface_closed_tol(s, tolerance, &uclosed, &vclosed, box);
    progress_info("----------- GCO PSURFACE DERIVATIVES -----------\n");
    const std::vector<double> U = psurface_uknots(s), V = psurface_vknots(s);
    knot_groups gu, gv;
    // Both directions are checked before either result is tested, so a bad U vector does not hide
    // the report on V.
    const bool uok = check_knot_lines(U, s->degree_u, 'U', &gu);
    const bool vok = check_knot_lines(V, s->degree_v, 'V', &gv);
    if (!uok || !vok) {
        progress_info("Unable to continue due to knotlist error\n");
        flush_progress_file();
        return 0;
    }
    const int nc = s->ncols, nr = s->nrows;
    const int rational = s->rational > 0;
    std::vector<double> net(size_t(nc * nr * 4));
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            const double *p = s->rows[r] + 4 * c;
            // The fourth value of a pole counts only on a rational surface; otherwise the weight
            // is 1 whatever is stored.
            const double w = rational ? p[3] : 1.0;
            double *h = net.data() + size_t(r * nc + c) * 4;
            // The origin is added before weighting. Pole 1, origin 10 and weight 0.5 give 5.5,
            // which divides back to 11; added afterwards it would give 10.5 and come back as 21.
            for (int k = 0; k < 3; k++)
                h[k] = (p[k] + s->origin[k]) * w;
            h[3] = w;
        }
    std::vector<double> fu, fv;
    std::vector<int> mu, mv;
    full_knots(U, gu, &fu, &mu);
    full_knots(V, gv, &fv, &mv);
    // Breakpoints bound the patches, so there is one patch fewer than there are distinct knots.
    const int nu = int(mu.size()) - 1, nv = int(mv.size()) - 1;
    std::vector<double> rec(size_t(nu * nv) * PATCH_RECORD_DOUBLES);
    // Order 2 is needed here because the corner lines and the comparisons read all six slots.
    if (calc_psurface_patch_corner_derivs(net.data(), nc, nr, s->degree_u, s->degree_v, fu.data(), nu, mu.data(),
                                          fv.data(), nv, mv.data(), rational, 2, rec.data()) != 0) {
        progress_info("* Knot multiplicities do not fit the control polygon\n");
        progress_info("Unable to continue due to knotlist error\n");
        flush_progress_file();
        return 0;
    }
    progress_info("Derivative equality tolerance being used = %f\n", tolerance);
    progress_info("Degree in u-direction:  %d\n", s->degree_u);
    progress_info("Degree in v-direction:  %d\n", s->degree_v);
    progress_info("# of rows in control polygon:  %d\n", nr);
    progress_info("# of cols in control polygon:  %d\n", nc);
    progress_info("# of patches in u-direction:  %d\n", nu);
    progress_info("# of patches in v-direction:  %d\n", nv);
    progress_info("\n");
    if (rational) {
        progress_info("Surface flagged as RATIONAL\n");
        progress_info("\n");
    }
    static const char *const picture[] = {"Patch corners numbered as follows:",
                                          "     +--------+",
                                          "  ^  |2      3|",
                                          "  |  |        |",
                                          "  v  |        |",
                                          "     |0      1|",
                                          "     +--------+",
                                          "         u->",
                                          ""};
    for (const char *line : picture)
        progress_info("%s\n", line);
    const double T = 1.5 * tolerance;
    // Lengths of the four outer sides of the whole surface, summed from the patches that lie along
    // each.
    double vmin_len = 0.0, vmax_len = 0.0, umin_len = 0.0, umax_len = 0.0;
    for (int i = 0; i < nv; i++)
        for (int j = 0; j < nu; j++) {
            const double *p = rec.data() + size_t(i * nu + j) * PATCH_RECORD_DOUBLES;
            progress_info("Patch (%d,%d):\n", i, j);
            for (int c = 0; c < 4; c++)
                corner_lines(c, p + c * PATCH_CORNER_DOUBLES);
            const double u0 = gu.values[size_t(j)], u1 = gu.values[size_t(j + 1)];
            const double v0 = gv.values[size_t(i)], v1 = gv.values[size_t(i + 1)];
            double w01, w23, h02, h13;
            // The evaluations stop at the first side that fails, and the report ends there without
            // the comparisons.
            if (!side_length(s, u0, v0, u1, v0, &w01) || !side_length(s, u0, v1, u1, v1, &w23) ||
                !side_length(s, u0, v0, u0, v1, &h02) || !side_length(s, u1, v0, u1, v1, &h13)) {
                progress_info("*  UNABLE TO EVALUATE SURFACE\n");
                flush_progress_file();
                return 0;
            }
            size_line("width corners  0 -> 1", w01, T);
            size_line("width corners  2 -> 3", w23, T);
            size_line("height corners 0 -> 2", h02, T);
            size_line("height corners 1 -> 3", h13, T);
            per_param_lines("vmin", "vmax", w01, w23, u1 - u0);
            per_param_lines("umin", "umax", h02, h13, v1 - v0);
            if (i == 0)
                vmin_len += w01;
            if (i == nv - 1)
                vmax_len += w23;
            if (j == 0)
                umin_len += h02;
            if (j == nu - 1)
                umax_len += h13;
        }
    // The four corners of the whole surface, each read from the patch that holds it. With nu = 3
    // and nv = 2 they come from records 0, 2, 3 and 5, at patch corners 0, 1, 2 and 3.
    const double *c0 = rec.data();
    const double *c1 = rec.data() + size_t(nu - 1) * PATCH_RECORD_DOUBLES + PATCH_CORNER_DOUBLES;
    const double *c2 = rec.data() + size_t((nv - 1) * nu) * PATCH_RECORD_DOUBLES + 2 * PATCH_CORNER_DOUBLES;
    const double *c3 = rec.data() + size_t((nv - 1) * nu + nu - 1) * PATCH_RECORD_DOUBLES + 3 * PATCH_CORNER_DOUBLES;
    // A code of 1 (low end) or 3 (both) marks the minimum side, 2 or 3 the maximum.
    edge_meets("Vmin", c0, c1, vmin_len, (vcode & 1) != 0 || uclosed == 1, tolerance);
    edge_meets("Vmax", c2, c3, vmax_len, (vcode & 2) != 0 || uclosed == 1, tolerance);
    edge_meets("Umin", c0, c2, umin_len, (ucode & 1) != 0 || vclosed == 1, tolerance);
    edge_meets("Umax", c1, c3, umax_len, (ucode & 2) != 0 || vclosed == 1, tolerance);
    progress_info("\n");
    if (s->form == 'n') {
        knot_row("U knots ", U);
        knot_row("V knots ", V);
    }
    // A single patch has no inner boundary; without this test the comparison would still print its
    // heading and claim that no differences were found.
    if (nu >= 2)
        compare_direction(rec, nu, nv, 0, tolerance);
    if (nv >= 2)
        compare_direction(rec, nu, nv, 1, tolerance);
    flush_progress_file();
    return 0;
}
