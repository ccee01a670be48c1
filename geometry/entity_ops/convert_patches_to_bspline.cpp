// One B-spline surface from a grid of polynomial patches, with knot
// multiplicities that follow the continuity found across the patch joints
// in each direction: the joints measured on iso-curves of the patches, the
// knots built from the scaled patch lengths, the poles interpolated patch
// by patch and averaged where neighbouring patches share them.
#include "geometry/entity_ops/continuity_fit.h"

#include "frame/run/run_log.h"

#include <cmath>
#include <vector>

namespace {
// The three coefficient arrays, X, Y and Z in that order, belong to the caller and are only read.
// The orders ku and kv are the numbers of coefficients per direction, so bicubic patches have 4
// and 4.
struct patch_grid {
    int nu, nv, ku, kv;  // patches and orders (degree + 1)
    const double *c[3];
};

double coefficient(const patch_grid &g, int d, int iu, int iv, int r, int m)
{
    // Patches are stored u first and each takes ku * kv values. With nu = 2 and ku = kv = 4, patch
    // (1, 0), r = 2, m = 1 is at 1 * 16 + 1 * 4 + 2 = 22.
    return g.c[d][(size_t(iu) + size_t(g.nu) * size_t(iv)) * size_t(g.ku * g.kv) + size_t(m * g.ku + r)];
}

// Gives 1 for n = 0 even when t is 0, so the constant coefficient survives on the iso-curve at the
// start of a patch.
double power(double t, int n)
{
    double v = 1.0;
    for (int i = 0; i < n; ++i)
        v *= t;
    return v;
}

// Iso-curve coefficient rows: for direction 1 the curves along u at
// v = k / degv of every v patch (and v = 1 of the last), each row holding
// for every u patch its ku coefficients in u; direction 2 the same with u
// and v exchanged. rows[d] holds nrows x npatches x order values.
void sample_patch_rows(int direction, const patch_grid &g, std::vector<double> rows[3], int *nrows)
{
    const bool along_u = direction == 1;
    // The cuts run across the curves, so their number follows from the other direction's degree:
    // two cubic patches across give 2 * 3 + 1 = 7 rows.
    const int across = along_u ? g.nv : g.nu, cut_degree = (along_u ? g.kv : g.ku) - 1;
    const int npatches = along_u ? g.nu : g.nv, order = along_u ? g.ku : g.kv;
    *nrows = across * cut_degree + 1;
    for (int d = 0; d < 3; ++d)
        rows[d].assign(size_t(*nrows) * size_t(npatches) * size_t(order), 0.0);
    int row = 0;
    for (int j = 0; j < across; ++j)
        for (int k = 0; k <= cut_degree; ++k) {
            // The end of this patch is the start of the next one, so the shared iso-curve is taken
            // once, from the next patch. Two cubic patches thus give 3 + 4 rows, which matches
            // *nrows; without the skip the writes would run past the arrays.
            if (k == cut_degree && j + 1 < across)
                continue;
            const double t = cut_degree > 0 ? double(k) / cut_degree : 1.0;
            for (int i = 0; i < npatches; ++i)
                for (int a = 0; a < order; ++a)
                    for (int d = 0; d < 3; ++d) {
                        // Summing over the cross direction at fixed t leaves the coefficient of
                        // power a of the iso-curve, so joints can then be analysed as those of
                        // plain curves.
                        double v = 0.0;
                        for (int b = 0; b <= cut_degree; ++b)
                            v += along_u ? coefficient(g, d, i, j, a, b) * power(t, b)
                                         : coefficient(g, d, j, i, b, a) * power(t, b);
                        rows[d][(size_t(row) * size_t(npatches) + size_t(i)) * size_t(order) + size_t(a)] = v;
                    }
            ++row;
        }
}

// The breakpoints and the continuity order of each joint.
void analyse_patch_continuity(int nrows, int npatches, int p, const std::vector<double> rows[3], double tol,
                              double *s, int *orders)
{
    const int order = p + 1;
    auto c = [&](int d, int row, int patch, int i) {
        return rows[d][(size_t(row) * size_t(npatches) + size_t(patch)) * size_t(order) + size_t(i)];
    };
    // The first patch has length 1 in knot units and the others are scaled from it, so s needs
    // npatches + 1 values.
    s[0] = 0.0;
    if (npatches > 0)
        s[1] = 1.0;
    // The length ratio of each joint is kept because the higher-order tests below rescale
    // derivatives with it. At least one element is allocated, so a single patch needs no special
    // case.
    std::vector<double> rho(size_t(npatches > 1 ? npatches - 1 : 1), 1.0);
    const double tol2 = tol * tol;
    for (int j = 0; j + 1 < npatches; ++j) {
        orders[j] = 0;
        bool found = false, pass = true;
        double r = 1.0;
        for (int row = 0; row < nrows && pass; ++row) {
            double A[3], B[3];
            // A is the first derivative at the end of patch j (parameter 1, hence the sum of l
            // times coefficient l), B the one at the start of patch j + 1, which is just its
            // linear coefficient.
            for (int d = 0; d < 3; ++d) {
                A[d] = 0.0;
                for (int l = 1; l <= p; ++l)
                    A[d] += l * c(d, row, j, l);
                B[d] = c(d, row, j + 1, 1);
            }
            const double aa = A[0] * A[0] + A[1] * A[1] + A[2] * A[2];
            const double bb = B[0] * B[0] + B[1] * B[1] + B[2] * B[2];
            // Rows whose tangent is 0.001 long or less on either side give no reliable direction
            // or ratio and take no part in the test.
            if (aa <= 1e-6 || bb <= 1e-6)
                continue;
            const bool first = !found;
            // The first usable row fixes the ratio, as the projection of B on A, and every later
            // row is tested with that same ratio, because one knot vector has to serve all rows.
            if (first) {
                r = (A[0] * B[0] + A[1] * B[1] + A[2] * B[2]) / aa;
                found = true;
            }
            double e = 0.0;
            for (int d = 0; d < 3; ++d) {
                // Dividing by the degree turns a difference of end derivatives into a distance
                // between Bezier poles, which can be compared with tol. For a cubic a difference
                // of 0.03 counts as 0.01.
                const double v = (B[d] - A[d] * r) / p;
                e += v * v;
            }
            if (e > tol2) {
                pass = false;
                // If the first row itself fails, its tangents are not parallel enough for the
                // projection, and the ratio of their lengths scales the next patch instead. A
                // failure in a later row leaves the ratio as it is.
                if (first)
                    r = std::sqrt(bb / aa);
            }
        }
        // With no usable tangent in any row nothing is known about smoothness, so the patches get
        // equal length and the joint stays merely continuous.
        if (!found) {
            r = 1.0;
            pass = false;
        }
        rho[size_t(j)] = r;
        // The next patch is r times as long as this one, which equalises the derivatives in knot
        // units. For A = (3, 0, 0) and B = (6, 0, 0), r is 2 and s runs 0, 1, 3: both sides then
        // have 3 / 1 = 6 / 2.
        s[j + 2] = s[j + 1] + r * (s[j + 1] - s[j]);
        // Order 1 needs degree 2 or more, since a joint's order may not exceed degree - 1.
        orders[j] = pass && p >= 2 ? 1 : 0;
    }
    // Orders are raised one at a time, so i has to ascend: a joint is tested for order i when it
    // already holds i - 1, and one that failed earlier keeps its order.
    for (int i = 2; i <= p - 1; ++i) {
        // fi becomes p (p - 1) ... (p - i + 1) and ifact i!. For p = 5 and i = 2 they are 20 and
        // 2.
        double fi = 1.0, ifact = 1.0;
        for (int t = 0; t < i; ++t)
            fi *= p - t;
        for (int t = 2; t <= i; ++t)
            ifact *= t;
        for (int j = 0; j + 1 < npatches; ++j) {
            if (orders[j] != i - 1)
                continue;
            bool pass = true;
            for (int row = 0; row < nrows && pass; ++row) {
                double e = 0.0;
                for (int d = 0; d < 3; ++d) {
                    // D is the i-th derivative of patch j at its end. With i = 2, c2 = 1 and c3 =
                    // 2 in a cubic, it is 2 * 1 + 6 * 2 = 14.
                    double D = 0.0;
                    for (int l = i; l <= p; ++l) {
                        double f = 1.0;
                        for (int t = 0; t < i; ++t)
                            f *= l - t;
                        D += c(d, row, j, l) * f;
                    }
                    // Compares coefficient i of the next patch with the value the smooth
                    // continuation would have, D rho^i / i!. For D = 14, rho = 2 and i = 2 that is
                    // 14 * 4 / 2 = 28.
                    const double v = (c(d, row, j + 1, i) - D * power(rho[size_t(j)], i) / ifact) * fi;
                    e += v * v;
                }
                pass = e <= tol2;
            }
            if (pass)
                orders[j] = i;
        }
    }
}

// The patch surface at every pair of samples (patch units), v-major.
void eval_power_patches(const patch_grid &g, const std::vector<double> &us, const std::vector<double> &vs,
                        std::vector<double> *points)
{
    points->assign(3 * us.size() * vs.size(), 0.0);
    for (size_t b = 0; b < vs.size(); ++b) {
        // Truncation splits a sample into patch number and local parameter. With two patches 1.0
        // falls at the start of patch 1, while 2.0 would name a patch that does not exist and is
        // clamped to the end of patch 1.
        int iv = int(vs[b]);
        if (iv > g.nv - 1)
            iv = g.nv - 1;
        const double tv = vs[b] - iv;
        for (size_t a = 0; a < us.size(); ++a) {
            int iu = int(us[a]);
            if (iu > g.nu - 1)
                iu = g.nu - 1;
            const double tu = us[a] - iu;
            for (int d = 0; d < 3; ++d) {
                double v = 0.0;
                // Horner's scheme in both directions: the inner loop reduces each power of v to a
                // value in u, the outer one combines these in v. Both have to run from the highest
                // power down.
                for (int m = g.kv - 1; m >= 0; --m) {
                    double row = 0.0;
                    for (int r = g.ku - 1; r >= 0; --r)
                        row = row * tu + coefficient(g, d, iu, iv, r, m);
                    v = v * tv + row;
                }
                (*points)[3 * (b * us.size() + a) + size_t(d)] = v;
            }
        }
    }
}

// Replaces each line of samples (count lines of n samples each, at stride
// apart) by its poles: local poles from each patch's inverse, averaged with
// their weights. -1 when a pole has no weight.
int average_patch_poles(int npatches, int order, const std::vector<double> &inverses,
                        const std::vector<double> &weights, const std::vector<int> &first, int npoles,
                        const std::vector<double> &samples, int lines, std::vector<double> *poles, bool error_level)
{
    // Each line holds order samples per patch, patch after patch, stored contiguously; a caller
    // whose lines run the other way has to transpose them first.
    const int nsamples = npatches * order;
    poles->assign(3 * size_t(lines) * size_t(npoles), 0.0);
    std::vector<double> sum(3 * size_t(npoles)), total(npoles);
    for (int line = 0; line < lines; ++line) {
        std::fill(sum.begin(), sum.end(), 0.0);
        std::fill(total.begin(), total.end(), 0.0);
        const double *pts = &samples[3 * size_t(line) * size_t(nsamples)];
        for (int i = 0; i < npatches; ++i) {
            const double *inv = &inverses[size_t(i) * size_t(order) * size_t(order)];
            for (int l = 0; l < order; ++l) {
                // Local pole l of patch i is global pole J. Smooth joints make neighbouring
                // patches overlap: two cubics joined with order 1 have 6 poles, not 8, and the two
                // shared ones collect a contribution from each patch.
                const int J = first[size_t(i)] + l;
                if (J < 0 || J >= npoles)
                    continue;
                const double w = weights[size_t(i) * size_t(order) + size_t(l)];
                for (int d = 0; d < 3; ++d) {
                    // Row l of the inverted collocation matrix times the patch's own samples gives
                    // that patch's estimate of the pole.
                    double v = 0.0;
                    for (int k = 0; k < order; ++k)
                        v += inv[size_t(l) * size_t(order) + size_t(k)] *
                             pts[3 * (size_t(i) * size_t(order) + size_t(k)) + size_t(d)];
                    sum[3 * size_t(J) + size_t(d)] += w * v;
                }
                total[size_t(J)] += w;
            }
        }
        for (int J = 0; J < npoles; ++J) {
            // Guards the division below against poles that got no contribution or almost none. The
            // function gives up at the first such pole, with the lines before it already written,
            // so the result must not be used after -1.
            if (total[size_t(J)] < 0.001) {
                // The flag changes the log level of the message, not the outcome.
                if (error_level)
                    progress_error("Pole not defined %d\n", J);
                else
                    progress_info("Pole not defined %d\n", J);
                return -1;
            }
            for (int d = 0; d < 3; ++d)
                (*poles)[3 * (size_t(line) * size_t(npoles) + size_t(J)) + size_t(d)] =
                    sum[3 * size_t(J) + size_t(d)] / total[size_t(J)];
        }
    }
    return 0;
}

// The knots, samples and inverted collocation of one direction.
struct direction_fit {
    // Filled by fit_direction. The sample parameters are kept twice: patch units for evaluating
    // the patches, knot units for the basis functions. Both lists describe the same samples in the
    // same order.
    std::vector<double> knots, samples_patch, samples_knot, inverses, weights;
    std::vector<int> first;
    int nknots = 0, npoles = 0;
};

// The steps depend on each other: the rows feed the joint analysis, its breakpoints and orders
// give the knots and samples, and these give the matrices. A non-zero result comes from the matrix
// inversion.
int fit_direction(int direction, const patch_grid &g, double tol, direction_fit *f)
{
    const int npatches = direction == 1 ? g.nu : g.nv, p = (direction == 1 ? g.ku : g.kv) - 1;
    std::vector<double> rows[3];
    int nrows = 0;
    sample_patch_rows(direction, g, rows, &nrows);
    std::vector<double> s(size_t(npatches) + 1);
    std::vector<int> orders(size_t(npatches > 1 ? npatches - 1 : 1), 0);
    analyse_patch_continuity(nrows, npatches, p, rows, tol, s.data(), orders.data());
    // Sized for the worst case, in which every joint has order 0 and its knot is repeated p times:
    // two cubic patches need at most 9 knots. nknots says how many are in use.
    f->knots.assign(size_t(p) * size_t(npatches + 1), 0.0);
    f->samples_patch.assign(size_t(npatches) * size_t(p + 1), 0.0);
    f->samples_knot.assign(f->samples_patch.size(), 0.0);
    build_continuity_knots(npatches, p, orders.data(), s.data(), f->knots.data(), &f->nknots,
                           f->samples_patch.data(), f->samples_knot.data());
    // The knots are in store form, without the outermost value at each end, hence + 1 and not - 1.
    // Two cubics joined with order 1 have 3 + 2 + 3 = 8 knots and 6 poles.
    f->npoles = f->nknots - p + 1;
    f->inverses.assign(size_t(npatches) * size_t(p + 1) * size_t(p + 1), 0.0);
    f->weights.assign(size_t(npatches) * size_t(p + 1), 0.0);
    f->first.assign(size_t(npatches), 0);
    return invert_patch_collocation(npatches, p, f->nknots, f->knots.data(), f->samples_knot.data(),
                                    f->inverses.data(), f->weights.data(), f->first.data());
}
}  // namespace

int convert_patches_to_bspline(int nu, int nv, int degu, int degv, const double *X, const double *Y,
                               const double *Z, double origin[3], double tol, int *npoles_u, int *npoles_v,
                               double *poles, double *knots_u, double *knots_v)
{
    if (nu < 1 || nv < 1 || degu < 1 || degv < 1)
        return -1;
    const patch_grid g{nu, nv, degu + 1, degv + 1, {X, Y, Z}};
    direction_fit fu, fv;
    // Both directions are fitted before any surface point is computed, since the sample grid needs
    // the parameters of both.
    if (fit_direction(1, g, tol, &fu) != 0 || fit_direction(2, g, tol, &fv) != 0)
        return -1;
    std::vector<double> samples;
    eval_power_patches(g, fu.samples_patch, fv.samples_patch, &samples);
    // Along u on every row of v samples: one row of u poles per v sample.
    const int vcount = int(fv.samples_patch.size());
    std::vector<double> urows;
    // The surface is a tensor product, so it can be fitted one direction at a time. This pass
    // replaces the u samples of each row by fu.npoles poles; a missing pole is logged as
    // information here and as an error in the second pass.
    if (average_patch_poles(nu, degu + 1, fu.inverses, fu.weights, fu.first, fu.npoles, samples, vcount, &urows,
                            false) != 0)
        return -1;
    // Then along v on every column of those rows.
    std::vector<double> columns(3 * size_t(fu.npoles) * size_t(vcount));
    // Transposes the rows so that the v samples belonging to one u pole lie side by side, the
    // layout average_patch_poles reads.
    for (int c = 0; c < fu.npoles; ++c)
        for (int r = 0; r < vcount; ++r)
            for (int d = 0; d < 3; ++d)
                columns[3 * (size_t(c) * size_t(vcount) + size_t(r)) + size_t(d)] =
                    urows[3 * (size_t(r) * size_t(fu.npoles) + size_t(c)) + size_t(d)];
    std::vector<double> vpoles;
    if (average_patch_poles(nv, degv + 1, fv.inverses, fv.weights, fv.first, fv.npoles, columns, fu.npoles,
                            &vpoles, true) != 0)
        return -1;
    // vpoles holds, per u column, its v poles; the result is v-major.
    for (int d = 0; d < 3; ++d)
        origin[d] = vpoles[size_t(d)];
    // Transposes back while subtracting the origin, so the first pole comes out as zero. With 6
    // poles along u, the pole at r = 1, c = 2 starts at poles[24].
    for (int r = 0; r < fv.npoles; ++r)
        for (int c = 0; c < fu.npoles; ++c)
            for (int d = 0; d < 3; ++d)
                poles[3 * (size_t(r) * size_t(fu.npoles) + size_t(c)) + size_t(d)] =
                    vpoles[3 * (size_t(c) * size_t(fv.npoles) + size_t(r)) + size_t(d)] - origin[d];
    // Copies the knots in use; any further room in the caller's arrays is left untouched.
    for (int i = 0; i < fu.nknots; ++i)
        knots_u[i] = fu.knots[size_t(i)];
    for (int i = 0; i < fv.nknots; ++i)
        knots_v[i] = fv.knots[size_t(i)];
    *npoles_u = fu.npoles;
    *npoles_v = fv.npoles;
    // The caller's outputs are written after the last step that can fail, so a result of -1 leaves
    // them all as they were and the patches can still be joined another way.
    return 0;
}
