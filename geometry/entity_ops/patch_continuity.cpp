// Continuity of polynomial patch grids and their conversion into one
// B-spline surface.
//
// A joint between patches j and j + 1 is C^i in knot space when the i-th
// derivative at the end of patch j, D, and the i-th coefficient c_i of
// patch j + 1 satisfy i! c_i = D rho^i, where rho is the ratio of the two
// patches' knot lengths; rho comes from the first derivatives.
#include "geometry/entity_ops/patch_continuity.h"

#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"

#include "frame/log/run_log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The largest degree and the largest pole count of one direction that a
// psurface record holds.
constexpr int kMaxPatchDegree = 49;
constexpr int kMaxPoles = 32767;
// Samples of the whole grid (u samples times v samples) the conversion
// holds at once: far beyond any real surface, well within memory.
constexpr long long kMaxSamples = 4000000;

int direction_ok(int npatches, int degree)
{
    // npatches * degree + 1 is the pole count when every joint is merely C0, which is the largest
    // possible: two cubic patches give at most 7. The product is formed in long long so that it
    // cannot overflow before the comparison.
    return npatches >= 1 && degree >= 1 && degree <= kMaxPatchDegree && (long long)npatches * degree + 1 <= kMaxPoles;
}

// Coefficient l of the iso-curve row q, patch j (p + 1 coefficients a
// patch), of the three coordinates.
struct patch_rows {
    // One array per coordinate. Within it the patches of a row lie next to each other and the rows
    // follow one another, so patch j + 1 starts ncoef values after patch j.
    const double *c[3];
    int npatches, ncoef;
    const double *at(int x, int q, int j) const { return c[x] + ((size_t)q * npatches + j) * ncoef; }
};

// Evaluates c[0] + c[stride] t + ... from the highest power down. The stride lets one routine run
// along either direction of a patch's coefficient block.
double horner(const double *c, int n, int stride, double t)
{
    double s = 0.0;
    for (int k = n - 1; k >= 0; k--)
        s = s * t + c[(size_t)k * stride];
    return s;
}

// The C^i residual of one row at joint j, summed over x, y, z: the C1 test
// divides by p, the higher ones multiply by p (p - 1) ... (p - i + 1).
double joint_residual(const patch_rows &r, int q, int j, int i, int p, double rho)
{
    double fact = 1.0, falling = 1.0;
    for (int k = 1; k <= i; k++) {
        fact *= k;
        falling *= p - k + 1;
    }
    const double scale = (i == 1) ? 1.0 / p : falling;
    double sum = 0.0;
    for (int x = 0; x < 3; x++) {
        const double *a = r.at(x, q, j), *b = r.at(x, q, j + 1);
        double D = 0.0;
        // D is the i-th derivative at local parameter 1, where each power of t is 1 and a[l]
        // contributes l! / (l - i)! times itself. For 1 + 2t + 3t^2 the first derivative is 2 + 6
        // = 8, so with rho = 0.5 a C1 joint needs b[1] = 4.
        for (int l = i; l <= p; l++) {
            double f = 1.0;
            for (int k = l - i + 1; k <= l; k++)
                f *= k;
            D += a[l] * f;
        }
        const double e = (b[i] - D * std::pow(rho, i) / fact) * scale;
        sum += e * e;
    }
    return sum;
}

void end_and_start_derivs(const patch_rows &r, int q, int j, int p, double A[3], double B[3])
{
    // A is the tangent at the end of patch j, B the one at the start of patch j + 1, each in its
    // own patch's local parameter. Their ratio therefore carries the ratio of knot lengths.
    for (int x = 0; x < 3; x++) {
        const double *a = r.at(x, q, j), *b = r.at(x, q, j + 1);
        A[x] = 0.0;
        for (int l = 1; l <= p; l++)
            A[x] += l * a[l];
        B[x] = b[1];
    }
}

// One line of samples (npatches n points, 3 doubles, stride doubles apart)
// into npoles poles (3 doubles, out_stride apart).
int average_line(int npatches, int n, const double *inverses, const double *weights, const int *first, int npoles,
                 const double *in, int stride, double *out, int out_stride, std::vector<double> &sum, int *undefined)
{
    // Four slots per pole: the weighted sums of x, y and z, then the sum of the weights. The
    // buffer comes from the caller so that successive lines can reuse its memory.
    sum.assign((size_t)4 * npoles, 0.0);
    for (int i = 0; i < npatches; i++) {
        const double *inv = inverses + (size_t)i * n * n;
        for (int l = 0; l < n; l++) {
            const int g = first[i] + l;
            if (g < 0 || g >= npoles)
                continue;
            const double w = weights[(size_t)i * n + l];
            for (int x = 0; x < 3; x++) {
                double s = 0.0;
                // A row of the inverse applied to the patch's n samples gives this patch's own
                // estimate of pole g. Poles shared by neighbouring patches receive several
                // estimates, which are blended by weight.
                for (int k = 0; k < n; k++)
                    s += inv[(size_t)l * n + k] * in[((size_t)i * n + k) * stride + x];
                sum[(size_t)4 * g + x] += w * s;
            }
            sum[(size_t)4 * g + 3] += w;
        }
    }
    for (int g = 0; g < npoles; g++) {
        const double total = sum[(size_t)4 * g + 3];
        // With hardly any weight the division would only magnify noise, so the line fails and the
        // pole's index is handed back for the caller's message.
        if (total < 0.001) {
            *undefined = g;
            return -1;
        }
        for (int x = 0; x < 3; x++)
            out[(size_t)g * out_stride + x] = sum[(size_t)4 * g + x] / total;
    }
    return 0;
}

// The patch of a position in patch units (its integer part, kept within
// the grid) and the local parameter there.
int patch_of(double position, int npatches, double *local)
{
    // The clamp gives the far end of the grid to the last patch: with two patches, position 2.0
    // becomes patch 1 at local 1.0. An inner joint belongs to the later patch, so 1.0 becomes
    // patch 1 at local 0.0.
    int i = (int)position;
    if (i > npatches - 1)
        i = npatches - 1;
    if (i < 0)
        i = 0;
    *local = position - i;
    return i;
}

// Knots, samples and collocation of one direction.
struct direction_fit {
    int npatches = 0, degree = 0, nknots = 0, npoles = 0;
    std::vector<double> breakpoints, knots, samples_patch, samples_knot, inverses, weights;
    std::vector<int> orders, first;
};

void analyse_direction(int direction, int nu, int nv, int degu, int degv, const double *X, const double *Y,
                       const double *Z, double tol, direction_fit *d)
{
    const int np = (direction == 1) ? nu : nv, p = (direction == 1) ? degu : degv;
    // The number of cuts sample_patch_rows makes across the other direction: degree cuts per patch
    // plus the closing one. It sizes the rows, so the two have to change together.
    const int nother = (direction == 1) ? nv * degv + 1 : nu * degu + 1;
    std::vector<double> rows((size_t)3 * nother * np * (p + 1));
    const size_t block = (size_t)nother * np * (p + 1);
    int nrows = 0;
    sample_patch_rows(direction, nu, nv, degu + 1, degv + 1, X, Y, Z, rows.data(), rows.data() + block,
                      rows.data() + 2 * block, &nrows);
    d->npatches = np;
    d->degree = p;
    d->breakpoints.resize((size_t)np + 1);
    // At least one element is kept even for a single patch, which has no joint.
    d->orders.resize((size_t)(np > 1 ? np - 1 : 1));
    analyse_patch_continuity(nrows, np, p, rows.data(), rows.data() + block, rows.data() + 2 * block, tol,
                             d->breakpoints.data(), d->orders.data());
    // p (np + 1) knots are needed when each joint is merely C0. Smoother joints use fewer, so
    // nknots and not the vector's size tells how many are valid.
    d->knots.resize((size_t)p * (np + 1));
    d->samples_patch.resize((size_t)np * (p + 1));
    d->samples_knot.resize((size_t)np * (p + 1));
    build_continuity_knots(np, p, d->orders.data(), d->breakpoints.data(), d->knots.data(), &d->nknots,
                           d->samples_patch.data(), d->samples_knot.data());
    // The end knots are repeated p times, not p + 1, which is why one is added: a single cubic
    // patch has 6 knots and 4 poles.
    d->npoles = d->nknots - p + 1;
    d->inverses.resize((size_t)np * (p + 1) * (p + 1));
    d->weights.resize((size_t)np * (p + 1));
    d->first.resize((size_t)np);
}

}  // namespace

void sample_patch_rows(int direction, int nu, int nv, int ncoef_u, int ncoef_v, const double *X, const double *Y,
                       const double *Z, double *rows_x, double *rows_y, double *rows_z, int *nrows)
{
    const double *in[3] = {X, Y, Z};
    double *out[3] = {rows_x, rows_y, rows_z};
    const int block = ncoef_u * ncoef_v;
    // The direction analysed runs along the rows; the other is cut.
    const int np = (direction == 1) ? nu : nv, ncut = (direction == 1) ? nv : nu;
    const int pc = (direction == 1) ? ncoef_v - 1 : ncoef_u - 1;
    const int nc = (direction == 1) ? ncoef_u : ncoef_v;
    int q = 0;
    for (int ic = 0; ic < ncut; ic++)
        for (int k = 0; k <= pc; k++) {
            if (k == pc && ic < ncut - 1)
                continue;  // the next patch's start is the same cut
            // Along a cut, a patch is a polynomial of degree pc in t, which pc + 1 distinct values
            // determine. A residual that is zero on all these cuts is therefore zero along the
            // whole joint.
            const double t = (double)k / pc;
            for (int j = 0; j < np; j++) {
                const int iu = (direction == 1) ? j : ic, iv = (direction == 1) ? ic : j;
                // The patches of the grid are stored with u running fastest, and so are the
                // coefficients inside each block.
                const size_t b = (size_t)(iu + nu * iv) * block;
                for (int x = 0; x < 3; x++)
                    for (int l = 0; l < nc; l++) {
                        // Direction 1: coefficient of u^l is sum_m c[m ncoef_u + l] v^m;
                        // direction 2: coefficient of v^l is sum_r c[l ncoef_u + r] u^r.
                        const double *c = in[x] + b;
                        const double v = (direction == 1) ? horner(c + l, ncoef_v, ncoef_u, t)
                                                          : horner(c + (size_t)l * ncoef_u, ncoef_u, 1, t);
                        out[x][((size_t)q * np + j) * nc + l] = v;
                    }
            }
            q++;
        }
    *nrows = q;
}

int analyse_patch_continuity(int nrows, int npatches, int degree, const double *rows_x, const double *rows_y,
                             const double *rows_z, double tol, double *breakpoints, int *orders)
{
    const int p = degree;
    const patch_rows r = {{rows_x, rows_y, rows_z}, npatches, p + 1};
    breakpoints[0] = 0.0;
    if (npatches >= 1)
        breakpoints[1] = 1.0;
    // The first pass over the joints settles the ratios, the breakpoints and C0 or C1. The second
    // raises the order with those ratios fixed, since the breakpoints already depend on them.
    std::vector<double> rho((size_t)(npatches > 1 ? npatches - 1 : 1), 1.0);
    const double tol2 = tol * tol;
    for (int j = 0; j + 1 < npatches; j++) {
        orders[j] = 0;
        int passed = 1, found = 0;
        double ratio = 1.0;
        const double h = breakpoints[j + 1] - breakpoints[j];
        for (int q = 0; q < nrows && passed; q++) {
            double A[3], B[3];
            end_and_start_derivs(r, q, j, p, A, B);
            const double aa = A[0] * A[0] + A[1] * A[1] + A[2] * A[2];
            const double bb = B[0] * B[0] + B[1] * B[1] + B[2] * B[2];
            // A row whose tangent nearly vanishes, as at a collapsed edge, gives no usable ratio.
            // It is passed over and does not count against the joint.
            if (aa <= 1e-6 || bb <= 1e-6)
                continue;
            if (!found) {
                found = 1;
                // The ratio that brings A closest to B in the least-squares sense. For A = (2, 0,
                // 0) and B = (1, 0, 0) it is 0.5, so breakpoints 0 and 1 are followed by 1.5. The
                // first usable row sets it and the later rows are tested against it, because one
                // knot vector has to serve all rows.
                ratio = (A[0] * B[0] + A[1] * B[1] + A[2] * B[2]) / aa;
                // A tangent that turns back is no smooth joint, whatever
                // the residual: the knots must keep rising.
                if (!(ratio > 0.0) || joint_residual(r, q, j, 1, p, ratio) > tol2) {
                    passed = 0;
                    // The quotient of the tangent lengths is positive even where the projection
                    // above was not, so the breakpoints still rise across a C0 joint.
                    ratio = std::sqrt(bb / aa);
                }
            } else if (joint_residual(r, q, j, 1, p, ratio) > tol2) {
                passed = 0;
            }
        }
        // No row had usable tangents: the next patch gets the same knot length as this one, and
        // the joint stays C0.
        if (!found) {
            ratio = 1.0;
            passed = 0;
        }
        rho[j] = ratio;
        breakpoints[j + 2] = breakpoints[j + 1] + ratio * h;
        // For degree 1 the order has to stay 0, as build_continuity_knots writes p - order knots
        // at a joint and would otherwise drop the breakpoint altogether.
        orders[j] = (passed && p >= 2) ? 1 : 0;
    }
    // A joint is tried for C^i only if it reached C^(i - 1), so a chance match of a higher
    // derivative cannot skip a failed one. Stopping at p - 1 leaves at least one knot at each
    // joint.
    for (int i = 2; i <= p - 1; i++)
        for (int j = 0; j + 1 < npatches; j++) {
            if (orders[j] != i - 1)
                continue;
            int passed = 1;
            for (int q = 0; q < nrows && passed; q++)
                if (joint_residual(r, q, j, i, p, rho[j]) > tol2)
                    passed = 0;
            if (passed)
                orders[j] = i;
        }
    return 0;
}

void build_continuity_knots(int npatches, int degree, const int *orders, const double *breakpoints, double *knots,
                            int *nknots, double *samples_patch, double *samples_knot)
{
    const int p = degree;
    int n = 0;
    for (int k = 0; k < p; k++)
        knots[n++] = breakpoints[0];
    // A knot of multiplicity p - k leaves the spline C^k there. For p = 3, breakpoints 0, 1, 3 and
    // order 1 the knots are 0 0 0 1 1 3 3 3: eight knots and six poles.
    for (int j = 0; j + 1 < npatches; j++)
        for (int k = 0; k < p - orders[j]; k++)
            knots[n++] = breakpoints[j + 1];
    for (int k = 0; k < p; k++)
        knots[n++] = breakpoints[npatches];
    *nknots = n;
    int s = 0;
    for (int i = 0; i < npatches; i++)
        for (int k = 0; k <= p; k++) {
            // A later patch's start is its predecessor's end: it is
            // sampled just inside instead.
            const double local = (k == 0) ? (i == 0 ? 0.0 : 0.1 / p) : (double)k / p;
            // The same sample in two scales: patch units to evaluate the polynomials, knot units
            // to evaluate the basis. Both arrays share the index s, and the collocation relies on
            // that pairing. For p = 3 a later patch is sampled at local 0.033, 0.333, 0.667 and 1.
            samples_patch[s] = i + local;
            samples_knot[s] = breakpoints[i] + local * (breakpoints[i + 1] - breakpoints[i]);
            s++;
        }
}

void eval_power_patches(int nu, int nv, int ncoef_u, int ncoef_v, const double *u_samples, const double *v_samples,
                        const double *X, const double *Y, const double *Z, double *points)
{
    const double *in[3] = {X, Y, Z};
    const int nus = nu * ncoef_u, nvs = nv * ncoef_v;
    for (int b = 0; b < nvs; b++) {
        double tv;
        // The last sample of an inner patch lies on the joint and is therefore evaluated at the
        // start of the next patch. The result fits both only where neighbouring patches meet in
        // position.
        const int iv = patch_of(v_samples[b], nv, &tv);
        for (int a = 0; a < nus; a++) {
            double tu;
            const int iu = patch_of(u_samples[a], nu, &tu);
            const size_t block = (size_t)(iu + nu * iv) * ncoef_u * ncoef_v;
            for (int x = 0; x < 3; x++) {
                // sum_m v^m (sum_r c[m ncoef_u + r] u^r)
                double s = 0.0;
                // Nested Horner: each v power's row is first evaluated in u, and the results then
                // act as coefficients in v.
                for (int m = ncoef_v - 1; m >= 0; m--)
                    s = s * tv + horner(in[x] + block + (size_t)m * ncoef_u, ncoef_u, 1, tu);
                points[((size_t)b * nus + a) * 3 + x] = s;
            }
        }
    }
}

int invert_patch_collocation(int npatches, int degree, int nknots, const double *knots, const double *samples_knot,
                             double *inverses, double *weights, int *first)
{
    // Row k of M holds the basis values at sample k, and its columns stand for the n poles
    // starting at f0. M times the poles gives the samples, so its inverse turns samples into
    // poles.
    const int p = degree, n = p + 1;
    std::vector<double> M((size_t)n * n), basis((size_t)n);
    for (int i = 0; i < npatches; i++) {
        int status = 0;
        std::fill(M.begin(), M.end(), 0.0);
        int f0 = 0;
        for (int k = 0; k < n && status == 0; k++) {
            int fk = 0;
            if (eval_bspline_basis(nknots, p, knots, samples_knot[(size_t)i * n + k], 0, basis.data(), &fk) != 0) {
                status = -1;
                break;
            }
            if (k == 0)
                f0 = fk;
            // A sample on the closing joint may fall into the next knot span, where the basis
            // starts at a later pole. The row is then shifted by d, so that each value stays in
            // its own pole's column; a shift outside the patch's n poles fails.
            const int d = fk - f0;
            if (d < 0 || d >= n) {
                status = -1;
                break;
            }
            for (int l = 0; l + d < n; l++)
                M[(size_t)k * n + d + l] = basis[l];
        }
        // A pole's weight is its column sum, the total influence it has on this patch's samples.
        // Patches that barely feel a shared pole thus count little in its average.
        for (int l = 0; l < n && status == 0; l++) {
            double w = 0.0;
            for (int k = 0; k < n; k++)
                w += M[(size_t)k * n + l];
            weights[(size_t)i * n + l] = w;
        }
        if (status == 0)
            status = util_invert_matrix(M.data(), n, inverses + (size_t)i * n * n);
        // One patch that cannot be inverted ends the whole conversion, as its poles could not be
        // averaged with the others.
        if (status != 0) {
            progress_warning("Warning: continuity calculation matrix inversion failed\n");
            progress_warning("Continuity optimisation downgraded for this data\n");
            return -1;
        }
        first[i] = f0;
    }
    return 0;
}

int average_patch_poles_u(int npatches, int n, const double *inverses, const double *weights, const int *first,
                          int nrows, int npoles, double *points)
{
    const int nsamples = npatches * n;
    // The result is built apart and copied at the end, because rows of poles are shorter than rows
    // of samples and would otherwise land on samples not yet read. A failure leaves points
    // unchanged.
    std::vector<double> sum, out((size_t)nrows * npoles * 3);
    for (int r = 0; r < nrows; r++) {
        int g = 0;
        if (average_line(npatches, n, inverses, weights, first, npoles, points + (size_t)r * nsamples * 3, 3,
                         out.data() + (size_t)r * npoles * 3, 3, sum, &g) != 0) {
            progress_info("Pole not defined %d\n", g);
            return -1;
        }
    }
    // From here on the rows in points are npoles apart instead of nsamples. The pass in v depends
    // on this closer packing.
    std::copy(out.begin(), out.end(), points);
    return 0;
}

int average_patch_poles_v(int npatches, int n, const double *inverses, const double *weights, const int *first,
                          int ncols, int npoles, double *points)
{
    // Here a line runs across the rows, so consecutive samples are 3 * ncols doubles apart. ncols
    // has to be the pole count that the u pass left in each row.
    std::vector<double> sum, out((size_t)npoles * ncols * 3);
    for (int c = 0; c < ncols; c++) {
        int g = 0;
        if (average_line(npatches, n, inverses, weights, first, npoles, points + (size_t)c * 3, 3 * ncols,
                         out.data() + (size_t)c * 3, 3 * ncols, sum, &g) != 0) {
            progress_error("Pole not defined %d\n", g);
            return -1;
        }
    }
    std::copy(out.begin(), out.end(), points);
    return 0;
}

int convert_patches_to_bspline(int nu, int nv, int degu, int degv, const double *X, const double *Y, const double *Z,
                               double origin[3], double tol, int *npoles_u, int *npoles_v, double **poles,
                               double **knots_u, double **knots_v)
{
    // Degrees and counts come from a model file: nothing is sized from them
    // before they are known to fit a surface record.
    if (!X || !Y || !Z || !direction_ok(nu, degu) || !direction_ok(nv, degv) ||
        (long long)nu * (degu + 1) * nv * (degv + 1) > kMaxSamples)
        return -1;
    // Each direction is analysed from the original coefficients, so neither result depends on the
    // other. Both sample lists have to be ready before the grid is evaluated.
    direction_fit fu, fv;
    analyse_direction(1, nu, nv, degu, degv, X, Y, Z, tol, &fu);
    analyse_direction(2, nu, nv, degu, degv, X, Y, Z, tol, &fv);
    const int nus = nu * (degu + 1), nvs = nv * (degv + 1);
    std::vector<double> pts((size_t)nus * nvs * 3);
    eval_power_patches(nu, nv, degu + 1, degv + 1, fu.samples_patch.data(), fv.samples_patch.data(), X, Y, Z,
                       pts.data());
    // The order matters: inverting fills what averaging reads, and the u pass turns nvs rows of
    // samples into nvs rows of fu.npoles poles, which the v pass then reduces to fv.npoles rows.
    // The chain stops at the first failure, before anything is allocated for the caller.
    if (invert_patch_collocation(nu, degu, fu.nknots, fu.knots.data(), fu.samples_knot.data(), fu.inverses.data(),
                                 fu.weights.data(), fu.first.data()) != 0 ||
        average_patch_poles_u(nu, degu + 1, fu.inverses.data(), fu.weights.data(), fu.first.data(), nvs, fu.npoles,
                              pts.data()) != 0 ||
        invert_patch_collocation(nv, degv, fv.nknots, fv.knots.data(), fv.samples_knot.data(), fv.inverses.data(),
                                 fv.weights.data(), fv.first.data()) != 0 ||
        average_patch_poles_v(nv, degv + 1, fv.inverses.data(), fv.weights.data(), fv.first.data(), fu.npoles,
                              fv.npoles, pts.data()) != 0)
        return -1;
    const size_t count = (size_t)fu.npoles * fv.npoles;
    // These three blocks come from malloc and pass to the caller, who frees them. The output
    // arguments and origin are written only once all three exist, so a failed call leaves them
    // untouched.
    double *P = static_cast<double *>(std::malloc(sizeof(double) * 3 * count));
    double *KU = static_cast<double *>(std::malloc(sizeof(double) * (size_t)fu.nknots));
    double *KV = static_cast<double *>(std::malloc(sizeof(double) * (size_t)fv.nknots));
    if (!P || !KU || !KV) {
        std::free(P);
        std::free(KU);
        std::free(KV);
        return -1;
    }
    // The first pole becomes the origin and the others are stored relative to it, so the first
    // stored pole is (0, 0, 0). Adding origin to a pole restores its position.
    for (int x = 0; x < 3; x++)
        origin[x] = pts[x];
    for (size_t i = 0; i < count; i++)
        for (int x = 0; x < 3; x++)
            P[3 * i + x] = pts[3 * i + x] - origin[x];
    // Only the first nknots values are copied, as the vectors were sized for the C0 case and may
    // be longer.
    std::copy(fu.knots.begin(), fu.knots.begin() + fu.nknots, KU);
    std::copy(fv.knots.begin(), fv.knots.begin() + fv.nknots, KV);
    *npoles_u = fu.npoles;
    *npoles_v = fv.npoles;
    *poles = P;
    *knots_u = KU;
    *knots_v = KV;
    return 0;
}
