// Knot groups, binomials, degree elevation, joins and re-seams.
#include "geometry/kernels/knots_degree_joins.h"

#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/curve_transforms.h"
#include "geometry/kernels/pcurve_inversion.h"

#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// Groups knots, raises the degree of B-splines, and joins or re-seams pcurves. Degree elevation
// stands on its own with bare homogeneous arrays, using binomial_coefficient for its Bezier
// weights. Re-seaming builds on joining: the closed curve is joined to itself, and one period is
// cut from the doubled curve at the parameter of the wanted point. Joining trims copies, so its
// inputs keep their own trims.
void get_knot_multiplicities_tol(const double *knots, int count, double tol, int *ngroups, double **values, int **mults)
{
    *ngroups = 0;
    *values = nullptr;
    *mults = nullptr;
    // Empty input returns the zero count and null arrays without a message, unlike a failed
    // allocation.
    if (!knots || count < 1)
        return;
    // Both arrays hold count entries because every knot may open a group of its own.
    double *v = static_cast<double *>(std::malloc(sizeof(double) * (size_t)count));
    int *m = static_cast<int *>(std::malloc(sizeof(int) * (size_t)count));
    if (!v || !m) {
        std::free(v);
        std::free(m);
        progress_error("Error in memory allocation\n");
        return;
    }
    *ngroups = group_knots(knots, 1, count - 1, tol * (knots[count - 1] - knots[0]), v, m);
    *values = v;
    *mults = m;
}

double binomial_coefficient(int n, int k)
{
    if (k < 0 || k > n)
        return 0.0;
    if (k == 0 || k == n)
        return 1.0;
    double c = 1.0;
    // Multiplying before dividing keeps each step a whole number, being itself a binomial
    // coefficient: for n = 5, k = 2, c goes 1, 4, 10.
    for (int i = 1; i <= k; i++)
        c = c * (n - k + i) / i;
    return c;
}

// Takes one knot span at a time: knot insertion turns it into a Bezier piece, the piece is raised
// by t, and the surplus knots at the joint with the previous piece are removed before its poles
// are written. Consecutive spans overlap, so state is carried from one pass to the next.
int elevate_bspline_degree(int npoles, const double *Pw, int p, const double *U, int t, int *new_npoles,
                           double **new_hpoles, int *new_nknots, double **new_knots)
{
    if (npoles < p + 1 || p < 1 || t < 0 || !Pw || !U)
        return -1;
    const int n = npoles - 1, m = n + p + 1, ph = p + t, ph2 = ph / 2;
    // Sized from the segments the scan below will write: knot values that
    // differ, compared exactly as the scan compares them.
    int s = 1;
    for (int i = 1; i <= m; i++)
        if (U[i] != U[i - 1])
            s++;
    // s counts distinct knot values, one more than the segments, and each array has one spare
    // place. Degree 2, 4 poles, knots 0 0 0 1 2 2 2, t = 1: s = 3 gives room for 7 poles and 11
    // knots, of which 6 and 10 are used.
    const int cap_poles = npoles + t * (s - 1) + 1, cap_knots = npoles + p + 1 + t * s + 1;
    std::vector<double> bezalfs((size_t)(ph + 1) * (p + 1), 0.0);
    auto BA = [&](int i, int j) -> double & { return bezalfs[(size_t)i * (p + 1) + j]; };
    // bpts holds the Bezier poles of the current segment, ebpts the raised ones, and next the
    // leading poles of the following segment, which fall out of the knot insertion.
    std::vector<double> bpts(4 * (size_t)(p + 1)), ebpts(4 * (size_t)(ph + 1)), next(4 * (size_t)(p > 1 ? p - 1 : 1)),
        alfs((size_t)(p > 1 ? p - 1 : 1));
    double *Qw = static_cast<double *>(std::malloc(sizeof(double) * 4 * (size_t)cap_poles));
    double *Uh = static_cast<double *>(std::malloc(sizeof(double) * (size_t)cap_knots));
    if (!Qw || !Uh) {
        std::free(Qw);
        std::free(Uh);
        return -1;
    }
    auto set = [](double *dst, const double *src) {
        for (int c = 0; c < 4; c++)
            dst[c] = src[c];
    };
    // dst may be the same pole as x or y, since each component is read before it is written.
    auto blend = [](double *dst, double a, const double *x, const double *y) {
        for (int c = 0; c < 4; c++)
            dst[c] = a * x[c] + (1.0 - a) * y[c];
    };
    BA(0, 0) = BA(ph, p) = 1.0;
    // Row i gives raised pole i as a mix of the old poles j. For p = 2, t = 1, row 1 is 1/3 and
    // 2/3.
    for (int i = 1; i <= ph2; i++) {
        const double inv = 1.0 / binomial_coefficient(ph, i);
        for (int j = std::max(0, i - t); j <= std::min(p, i); j++)
            BA(i, j) = inv * binomial_coefficient(p, j) * binomial_coefficient(t, i - j);
    }
    // The upper rows mirror the lower ones: in the same case row 2 takes 2/3 for pole 1 and 1/3
    // for pole 2.
    for (int i = ph2 + 1; i <= ph - 1; i++)
        for (int j = std::max(0, i - t); j <= std::min(p, i); j++)
            BA(i, j) = BA(ph - i, p - j);
    // a and b are the knot indices bounding the segment, kind and cind the next free knot and pole
    // in the output, and mh becomes the last output knot index. r is the number of insertions
    // needed at the segment's right end; -1 means no segment came before.
    int mh = ph, kind = ph + 1, r = -1, a = p, b = p + 1, cind = 1;
    double ua = U[0];
    set(Qw, Pw);
    for (int i = 0; i <= ph; i++)
        Uh[i] = ua;
    for (int i = 0; i <= p; i++)
        set(&bpts[4 * i], Pw + 4 * i);
    while (b < m) {
        int i = b;
        // Moves b to the last copy of the repeated knot, so that mul is its multiplicity.
        while (b < m && U[b] == U[b + 1])
            b++;
        const int mul = b - i + 1;
        mh = mh + mul + t;
        const double ub = U[b];
        const int oldr = r;
        r = p - mul;
        // lbz and rbz bound the raised poles that are kept, leaving out those that knot removal
        // makes redundant. Degree 3 with one simple interior knot, t = 1: r = 2, so the first
        // segment writes poles 1 .. 3 and the second 2 .. 4, which with the start pole makes 7.
        const int lbz = oldr > 0 ? (oldr + 2) / 2 : 1;
        const int rbz = r > 0 ? ph - (r + 1) / 2 : ph;
        if (r > 0) {
            // Insert ub r times to make the segment a Bezier.
            const double numer = ub - ua;
            for (int k = p; k > mul; k--)
                alfs[k - mul - 1] = numer / (U[a + k] - ua);
            for (int j = 1; j <= r; j++) {
                const int save = r - j, sj = mul + j;
                // k runs downwards so that pole k - 1 still has its value from the previous
                // insertion.
                for (int k = p; k >= sj; k--)
                    blend(&bpts[4 * k], alfs[k - sj], &bpts[4 * k], &bpts[4 * (k - 1)]);
                set(&next[4 * save], &bpts[4 * p]);
            }
        }
        for (int ii = lbz; ii <= ph; ii++) {
            double *e = &ebpts[4 * ii];
            for (int c = 0; c < 4; c++)
                e[c] = 0.0;
            for (int j = std::max(0, ii - t); j <= std::min(p, ii); j++)
                for (int c = 0; c < 4; c++)
                    e[c] += BA(ii, j) * bpts[4 * j + c];
        }
        if (oldr > 1) {
            // Remove the knot ua oldr times.
            int first = kind - 2, last = kind;
            const double den = ub - ua, bet = (ub - Uh[kind - 1]) / den;
            // Each pass widens the window by one at both ends. The left side corrects poles
            // already in Qw, the right side poles still in ebpts, so this must run before the copy
            // to Qw below.
            for (int tr = 1; tr < oldr; tr++) {
                int ii = first, j = last, kj = j - kind + 1;
                while (j - ii > tr) {
                    if (ii < cind) {
                        const double alf = (ub - Uh[ii]) / (ua - Uh[ii]);
                        blend(Qw + 4 * ii, alf, Qw + 4 * ii, Qw + 4 * (ii - 1));
                    }
                    if (j >= lbz) {
                        if (j - tr <= kind - ph + oldr) {
                            const double gam = (ub - Uh[j - tr]) / den;
                            blend(&ebpts[4 * kj], gam, &ebpts[4 * kj], &ebpts[4 * (kj + 1)]);
                        } else {
                            blend(&ebpts[4 * kj], bet, &ebpts[4 * kj], &ebpts[4 * (kj + 1)]);
                        }
                    }
                    ii++;
                    j--;
                    kj--;
                }
                first--;
                last++;
            }
        }
        // The first segment's start knots were written before the loop. A later joint gets ph -
        // oldr copies, its old multiplicity plus t, which keeps the continuity: a simple knot of a
        // cubic raised by 1 is written twice.
        if (a != p)
            for (int ii = 0; ii < ph - oldr; ii++)
                Uh[kind++] = ua;
        for (int j = lbz; j <= rbz; j++)
            set(Qw + 4 * (cind++), &ebpts[4 * j]);
        if (b < m) {
            // The first r poles come from the insertion just done; only the rest are original
            // poles.
            for (int j = 0; j < r; j++)
                set(&bpts[4 * j], &next[4 * j]);
            for (int j = r; j <= p; j++)
                set(&bpts[4 * j], Pw + 4 * (b - p + j));
            a = b;
            b = b + 1;
            ua = ub;
        } else {
            for (int ii = 0; ii <= ph; ii++)
                Uh[kind + ii] = ub;
        }
    }
    // Continuing the example with 4 poles of degree 2: mh = 3 + 2 + 4 = 9 and nh = 5, hence 6
    // poles and 10 knots.
    const int nh = mh - ph - 1;
    *new_npoles = nh + 1;
    *new_nknots = mh + 1;
    *new_hpoles = Qw;
    *new_knots = Uh;
    return 0;
}

int join_pcurves(const pcurve *first, const pcurve *second, pcurve **result)
{
    if (!first || !second || first->degree != second->degree)
        return -1;
    // Trimming changes the record, so it is done on copies; this also lets the same curve be
    // passed twice, as the re-seam does.
    pcurve *a = copy_pcurve(const_cast<pcurve **>(&first));
    pcurve *b = copy_pcurve(const_cast<pcurve **>(&second));
    int status = (a && b) ? 0 : -1;
    if (status == 0 && trim_pcurve(&a) != 0)
        status = -1;
    if (status == 0 && trim_pcurve(&b) != 0)
        status = -1;
    if (status == 0 && (!a->knots || !b->knots))
        status = -1;
    if (status == 0) {
        const double *pe = a->points + GCO_POLE_SIZE * (a->npoints - 1), *ps = b->points;
        // Poles are stored relative to each curve's origin, so the origins are added before
        // comparing. The tolerance applies to each coordinate, not to the distance.
        for (int c = 0; c < 3 && status == 0; c++)
            if (std::fabs(pe[c] + a->origin[c] - ps[c] - b->origin[c]) > 1e-4)
                status = -1;
        // The joint becomes a single pole with a single weight, so the two weights must agree as
        // well.
        if (std::fabs(pe[3] - ps[3]) > 1e-4)
            status = -1;
    }
    if (status == 0) {
        const int p = a->degree, n1 = a->npoints, n2 = b->npoints, n = n1 + n2 - 1;
        std::vector<double> pts((size_t)n * GCO_POLE_SIZE), knots((size_t)(n + p - 1));
        std::copy(a->points, a->points + (size_t)n1 * GCO_POLE_SIZE, pts.begin());
        // Starts at 1 because the second curve's first pole is the joint already copied. The
        // others are moved to the first curve's origin, which the result uses.
        for (int i = 1; i < n2; i++) {
            const double *q = b->points + GCO_POLE_SIZE * i;
            double *d = &pts[(size_t)(n1 + i - 1) * GCO_POLE_SIZE];
            for (int c = 0; c < 3; c++)
                d[c] = q[c] + b->origin[c] - a->origin[c];
            d[3] = q[3];
        }
        const int k1 = n1 + p - 1, k2 = n2 + p - 1;
        std::copy(a->knots, a->knots + k1, knots.begin());
        const double shift = a->knots[k1 - 1] - b->knots[0];
        // The second curve's first p knots are skipped, as the end knots of the first stand for
        // them. Two cubics of 4 poles on 0 0 0 1 1 1 give 7 poles and 9 knots: 0 0 0 1 1 1 2 2 2.
        for (int i = p; i < k2; i++)
            knots[(size_t)(k1 + i - p)] = b->knots[i] + shift;
        const double range[2] = {knots.front(), knots.back()};
        const int rational = (a->rational > 0 || b->rational > 0) ? 1 : 0;
        *result = create_pcurve(702, p, n, pts.data(), knots.data(), a->origin, 0, range, 0, rational, 0, 0, 0);
        if (!*result)
            status = -1;
    }
    free_pcurve(&a);
    free_pcurve(&b);
    return status;
}

int reseam_closed_pcurve(pcurve *pc, const double point[3], pcurve **result)
{
    int closed = 0;
    double range[2];
    check_pcurve_closed(pc, &closed, range);
    if (closed != 1)
        return -1;
    double foot[3], t, dist;
    // Only the parameter t is used afterwards; foot and dist are not examined here.
    if (invert_point_on_pcurve(pc, point, 1e-5, foot, &t, &dist) != 0)
        return -1;
    pcurve *joined = nullptr;
    // Two periods in a row contain a full period from any t in the first: with range 0 .. 1 and t
    // = 0.3 the joined curve runs 0 .. 2 and is cut to 0.3 .. 1.3.
    if (join_pcurves(pc, pc, &joined) != 0)
        return -1;
    joined->trim = 1;
    joined->trim_start = t;
    joined->trim_end = range[1] + t - range[0];
    if (trim_pcurve(&joined) != 0) {
        free_pcurve(&joined);
        *result = nullptr;
        return 0;
    }
    *result = joined;
    return 0;
}

int set_pcurve_end_point(pcurve *pc, int end, const double point[3])
{
    return set_pcurve_end_pole(pc, point, end);
}
