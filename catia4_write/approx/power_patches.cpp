// B-spline and NURBS surfaces as power patches: Bezier patches taken in one
// pass per direction, polynomial patches converted exactly, rational ones
// fitted at the target degrees of their kind or at the lowest common
// degrees meeting the surface optimisation tolerance, and measured.
#include "catia4_write/approx/surface_conversion.h"

#include "catia4_write/approx/bezier_extraction.h"
#include "frame/log/run_log.h"
#include "geometry/kernels/bezier_forms.h"

#include <cmath>
#include <immintrin.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
const int DENSE_STEPS = 14;
const int FIXED_FIT_DEGREE = 9;

// The Bezier patches of a surface as homogeneous poles (w x, w y, w z, w):
// patch (a, b) at a npv + b, (du + 1) (dv + 1) poles each, rows along v.
struct bezier_patches {
    std::vector<double> poles, ubreaks, vbreaks;
    int npu, npv;
};

int extract_patches(const double *poles, int ncols, int nrows, int du, int dv, const double *uknots,
                    const double *vknots, int rational, const double *weights, bezier_patches *out)
{
    if (!poles || !uknots || !vknots || (rational && !weights) || du < 1 || dv < 1 || ncols < du + 1 || nrows < dv + 1)
        return -1;
    std::vector<double> U(size_t(ncols + du + 1)), V(size_t(nrows + dv + 1));
    if (make_bezier_knot_vector(uknots, ncols, du, U.data()) != 0 ||
        make_bezier_knot_vector(vknots, nrows, dv, V.data()) != 0)
        return -1;
    int npu = count_bezier_spans(U.data(), ncols, du, nullptr), npv = count_bezier_spans(V.data(), nrows, dv, nullptr);
    if (npu < 1 || npv < 1)
        return -1;
    out->npu = npu;
    out->npv = npv;
    out->ubreaks.resize(size_t(npu + 1));
    out->vbreaks.resize(size_t(npv + 1));
    count_bezier_spans(U.data(), ncols, du, out->ubreaks.data());
    count_bezier_spans(V.data(), nrows, dv, out->vbreaks.data());
    // Along u, row by row: each row becomes npu (du + 1) poles.
    int cu = npu * (du + 1), cv = npv * (dv + 1);
    std::vector<double> row(size_t(ncols) * 4), stage(size_t(nrows) * cu * 4), work(size_t(4 * (du + dv + 2)));
    for (int j = 0; j < nrows; ++j) {
        for (int i = 0; i < ncols; ++i) {
            size_t at = size_t(j) * ncols + i;
            double w = rational ? weights[at] : 1.0;
            for (int c = 0; c < 3; ++c)
                row[size_t(4 * i + c)] = w * poles[3 * at + c];
            row[size_t(4 * i + 3)] = w;
        }
        extract_bezier_spans(row.data(), ncols, 4, 4, du, U.data(), stage.data() + size_t(j) * cu * 4, work.data());
    }
    // Along v, column by column of the first stage.
    std::vector<double> column(size_t(cv) * 4);
    out->poles.resize(size_t(npu) * npv * (du + 1) * (dv + 1) * 4);
    for (int col = 0; col < cu; ++col) {
        extract_bezier_spans(stage.data() + size_t(col) * 4, nrows, cu * 4, 4, dv, V.data(), column.data(),
                             work.data());
        int a = col / (du + 1), i = col % (du + 1);
        for (int b = 0; b < npv; ++b)
            for (int l = 0; l <= dv; ++l) {
                size_t to = ((size_t(a) * npv + b) * (dv + 1) * (du + 1) + size_t(l) * (du + 1) + i) * 4;
                memcpy(&out->poles[to], &column[(size_t(b) * (dv + 1) + l) * 4], sizeof(double) * 4);
            }
    }
    return 0;
}

bool weights_differ(int count, const double *weights)
{
    for (int i = 1; i < count; ++i)
        if (std::fabs(weights[i] - weights[0]) > 1e-6)
            return true;
    return false;
}

// Fixed target degrees of a rational surface of input degrees du, dv.
void fixed_targets(const double *poles, int ncols, int nrows, int du, int dv, int *m, int *n)
{
    if (du == 3 && dv == 2) {
        // Rows 1 and 3 closed (first and last pole together): a revolved
        // cubic profile that keeps its own u degree.
        auto closed_row = [&](int j) {
            if (j >= nrows)
                return false;
            const double *f = poles + 3 * size_t(j) * ncols, *l = f + 3 * (ncols - 1);
            double d2 = 0.0;
            for (int c = 0; c < 3; ++c)
                d2 += (f[c] - l[c]) * (f[c] - l[c]);
            return d2 < 0.01;
        };
        if (ncols > 10) {
            *m = 5;
            *n = 9;
        } else if (ncols == 4 && closed_row(0) && closed_row(2)) {
            *m = 3;
            *n = 9;
        } else {
            // Four columns with open rows, and five to ten columns alike.
            *m = 9;
            *n = 9;
        }
        return;
    }
    *m = du < FIXED_FIT_DEGREE ? FIXED_FIT_DEGREE : du + 1;
    *n = dv < FIXED_FIT_DEGREE ? FIXED_FIT_DEGREE : dv + 1;
}

// The patch's iso-curve of constant u (homogeneous poles along v), taken
// once for every v asked along it.
void rational_patch_row(const double *hpatch, int du, int dv, double u, double rows[4 * 32])
{
    double work[4 * 32];
    rational_patch_iso_at_u(hpatch, du, dv, u, rows, work);
}

// Two parameters side by side, one in each lane: each lane is multiplied,
// added and divided as a double alone is, so every point keeps the value
// it has when worked out by itself, at half the steps.
typedef double lane_pair __attribute__((vector_size(16)));

// The points at v[0] and v[1] of an iso-curve of rational_patch_row, each
// by de Casteljau's steps over its homogeneous poles. DV, when above 0, is
// the degree dv known at compile time, so that the steps unroll.
template <int DV>
void rational_row_points(const double *row, int dv, lane_pair v, lane_pair out[3])
{
    if (DV > 0)
        dv = DV;
    lane_pair rows[4 * 32];
    for (int k = 0; k < (dv + 1) * 4; ++k)
        rows[k] = lane_pair{row[k], row[k]};
    const lane_pair one = {1.0, 1.0};
    for (int r = 1; r <= dv; ++r)
        for (int l = 0; l + r <= dv; ++l)
            for (int c = 0; c < 4; ++c)
                rows[l * 4 + c] = (one - v) * rows[l * 4 + c] + v * rows[(l + 1) * 4 + c];
    lane_pair w;
    for (int k = 0; k < 2; ++k)
        w[k] = std::fabs(rows[3][k]) > 1e-12 ? rows[3][k] : 1.0;
    for (int c = 0; c < 3; ++c)
        out[c] = rows[c] / w;
}

// The power patch's polynomials in v at u: each row of coefficients
// summed in u once, for every v asked along it. Sum q = 3 k + c (row k,
// coordinate c) is summed by Horner's rule over the row's coefficients;
// eight sums run side by side, two to a lane pair, each lane summed as a
// double alone is, so that the sums overlap instead of waiting on one
// another. M and N, when above 0, are m and n known at compile time.
template <int M, int N>
void power_patch_row(const double *coeffs, int m, int n, double u, double *sums)
{
    if (M > 0)
        m = M;
    if (N > 0)
        n = N;
    const int count = 3 * (n + 1);
    const lane_pair uu = {u, u};
    for (int q0 = 0; q0 < count; q0 += 8) {
        size_t base[8];
        for (int t = 0; t < 8; ++t) {
            const int q = q0 + t < count ? q0 + t : count - 1;
            base[t] = size_t(3 * (q / 3) * (m + 1) + q % 3);
        }
        lane_pair row[4] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
        for (int i = m; i >= 0; --i)
            for (int t = 0; t < 4; ++t)
                row[t] = row[t] * uu + lane_pair{coeffs[base[2 * t] + 3 * i], coeffs[base[2 * t + 1] + 3 * i]};
        for (int t = 0; t < 8 && q0 + t < count; ++t)
            sums[q0 + t] = row[t / 2][t % 2];
    }
}

// The points at v[0] and v[1] of power_patch_row's sums, each summed as a
// whole point is.
template <int N>
void power_row_points(const double *sums, int n, lane_pair v, lane_pair out[3])
{
    if (N > 0)
        n = N;
    lane_pair value[3] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
    for (int k = n; k >= 0; --k)
        for (int c = 0; c < 3; ++c)
            value[c] = value[c] * v + lane_pair{sums[3 * k + c], sums[3 * k + c]};
    for (int c = 0; c < 3; ++c)
        out[c] = value[c];
}

// Largest distance between a rational patch and its power form at the
// middles of the fit sample grid and its corners, where a fit strays most.
// The grid is walked a constant u at a time: both forms are reduced to
// curves in v there once, each point then costs only its v sums. DV, M
// and N, when above 0, are the degrees known at compile time: the same
// sums, unrolled.
// power_patch_row at fixed degrees M, N from the coefficients laid out
// once a patch by the power of u (lay_out_power_rows): the sums' next
// coefficients lie side by side, so sixteen sums run in eight lane pairs
// kept in registers; each is still summed by Horner's rule in its order.
template <int M, int N>
struct power_rows {
    enum { COUNT = 3 * (N + 1), WIDTH = (COUNT + 15) / 16 * 16 };
    double by_power[M + 1][WIDTH];
};

template <int M, int N>
void lay_out_power_rows(const double *coeffs, power_rows<M, N> *t)
{
    for (int i = 0; i <= M; ++i)
        for (int q = 0; q < power_rows<M, N>::WIDTH; ++q)
            t->by_power[i][q] = q < power_rows<M, N>::COUNT ? coeffs[3 * (q / 3) * (M + 1) + q % 3 + 3 * i] : 0.0;
}

template <int M, int N>
void power_rows_at(const power_rows<M, N> &t, double u, double *sums)
{
    const lane_pair uu = {u, u};
    for (int q0 = 0; q0 < power_rows<M, N>::WIDTH; q0 += 16) {
        lane_pair row[8];
        for (int k = 0; k < 8; ++k)
            row[k] = lane_pair{0.0, 0.0};
        for (int i = M; i >= 0; --i)
            for (int k = 0; k < 8; ++k) {
                lane_pair c;
                memcpy(&c, &t.by_power[i][q0 + 2 * k], sizeof c);
                row[k] = row[k] * uu + c;
            }
        for (int k = 0; k < 8; ++k)
            for (int l = 0; l < 2; ++l)
                if (q0 + 2 * k + l < power_rows<M, N>::COUNT)
                    sums[q0 + 2 * k + l] = row[k][l];
    }
}

template <int DV, int M, int N>
double measure_patch_at(const double *hpatch, int du, int dv, const double *coeffs, int m, int n)
{
    power_rows<(M > 0 ? M : 1), (N > 0 ? N : 1)> laid;
    if (M > 0 && N > 0)
        lay_out_power_rows(coeffs, &laid);
    double worst = 0.0, row[4 * 32], local[3 * 33], *sums = local;
    std::vector<double> more;
    if (n > 32) {
        more.resize(size_t(3 * (n + 1)));
        sums = more.data();
    }
    for (int a = 0; a <= 2 * DENSE_STEPS; ++a) {
        double u = double(a) / (2 * DENSE_STEPS);
        rational_patch_row(hpatch, du, dv, u, row);
        if (M > 0 && N > 0)
            power_rows_at(laid, u, sums);
        else
            power_patch_row<M, N>(coeffs, m, n, u, sums);
        // The points of this u whose v has the parity of a, two at a time
        // (the last one twice when they are odd in number).
        for (int b = a % 2; b <= 2 * DENSE_STEPS; b += 4) {
            const int b2 = b + 2 <= 2 * DENSE_STEPS ? b + 2 : b;
            const lane_pair v = {double(b) / (2 * DENSE_STEPS), double(b2) / (2 * DENSE_STEPS)};
            lane_pair p[3], q[3];
            rational_row_points<DV>(row, dv, v, p);
            power_row_points<N>(sums, n, v, q);
            const lane_pair d2 =
                (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
            for (int k = 0; k < 2; ++k)
                if (d2[k] > worst)
                    worst = d2[k];
        }
    }
    return std::sqrt(worst);
}

// The dense grid's points of one u four at a time (v = b / 28 for b = a %
// 2, a % 2 + 2, .. up to 28: 15 or 14 points in four groups, the last
// point repeated to fill the last group), with the cubic
// Bernstein values and the powers v^0 .. v^9 of each point's v, and the
// Bernstein values of each u.
struct dense_tables {
    double bern[2 * DENSE_STEPS + 1][4];
    alignas(32) double bern_v[2][4][4][4], power_v[2][4][FIXED_FIT_DEGREE + 1][4];
    double power_u[2 * DENSE_STEPS + 1][FIXED_FIT_DEGREE + 1];
    // The same eight points at a time (two groups).
    alignas(64) double bern_v8[2][2][4][8], power_v8[2][2][FIXED_FIT_DEGREE + 1][8];
};

const dense_tables &dense_grid_tables()
{
    static const dense_tables t = [] {
        dense_tables d;
        const int last = 2 * DENSE_STEPS;
        for (int a = 0; a <= last; ++a) {
            const double x = double(a) / last, y = 1.0 - x;
            d.bern[a][0] = y * y * y;
            d.bern[a][1] = 3.0 * x * y * y;
            d.bern[a][2] = 3.0 * x * x * y;
            d.bern[a][3] = x * x * x;
            d.power_u[a][0] = 1.0;
            for (int k = 1; k <= FIXED_FIT_DEGREE; ++k)
                d.power_u[a][k] = d.power_u[a][k - 1] * x;
        }
        for (int parity = 0; parity < 2; ++parity)
            for (int g = 0; g < 4; ++g)
                for (int l = 0; l < 4; ++l) {
                    int b = parity + 2 * (4 * g + l);
                    b = b <= last ? b : (parity ? last - 1 : last);
                    for (int j = 0; j < 4; ++j) {
                        d.bern_v[parity][g][j][l] = d.bern[b][j];
                        d.bern_v8[parity][g / 2][j][4 * (g % 2) + l] = d.bern[b][j];
                    }
                    for (int k = 0; k <= FIXED_FIT_DEGREE; ++k) {
                        d.power_v[parity][g][k][l] = d.power_u[b][k];
                        d.power_v8[parity][g / 2][k][4 * (g % 2) + l] = d.power_u[b][k];
                    }
                }
        return d;
    }();
    return t;
}

// The cheap look of surely_within_at_fixed over the grid, four points at
// a time with fused products: false at the first point whose distance
// squared is not within limit2 (or is not a number).
__attribute__((target("avx2,fma"))) bool grid_within_wide(const double *hpatch, const double *coeffs, double limit2)
{
    const dense_tables &t = dense_grid_tables();
    // The coefficients by the power of u: sum q = 3 k + c (power k of v,
    // coordinate c) runs over by_power[i][q].
    const int width = 3 * (FIXED_FIT_DEGREE + 1), padded = (width + 3) / 4 * 4;
    alignas(32) double by_power[FIXED_FIT_DEGREE + 1][(3 * (FIXED_FIT_DEGREE + 1) + 3) / 4 * 4];
    for (int i = 0; i <= FIXED_FIT_DEGREE; ++i)
        for (int q = 0; q < padded; ++q)
            by_power[i][q] = q < width ? coeffs[3 * (FIXED_FIT_DEGREE + 1) * (q / 3) + q % 3 + 3 * i] : 0.0;
    const __m256d bound = _mm256_set1_pd(limit2);
    for (int a = 0; a <= 2 * DENSE_STEPS; ++a) {
        // The patch's homogeneous iso-curve at u (its four poles along v)
        // and the power form's sums in u of each power of v.
        alignas(32) double row[4][4], sums[(3 * (FIXED_FIT_DEGREE + 1) + 3) / 4 * 4];
        const double *bu = t.bern[a], *pu = t.power_u[a];
        for (int j = 0; j < 4; ++j) {
            const double *h = hpatch + 16 * j;
            __m256d r = _mm256_mul_pd(_mm256_set1_pd(bu[0]), _mm256_loadu_pd(h));
            for (int i = 1; i < 4; ++i)
                r = _mm256_fmadd_pd(_mm256_set1_pd(bu[i]), _mm256_loadu_pd(h + 4 * i), r);
            _mm256_store_pd(row[j], r);
        }
        for (int q = 0; q < padded; q += 4) {
            __m256d sum = _mm256_mul_pd(_mm256_set1_pd(pu[0]), _mm256_load_pd(&by_power[0][q]));
            for (int i = 1; i <= FIXED_FIT_DEGREE; ++i)
                sum = _mm256_fmadd_pd(_mm256_set1_pd(pu[i]), _mm256_load_pd(&by_power[i][q]), sum);
            _mm256_store_pd(&sums[q], sum);
        }
        const int parity = a % 2;
        for (int g = 0; g < 4; ++g) {
            __m256d hw[4];
            for (int c = 0; c < 4; ++c) {
                __m256d s = _mm256_mul_pd(_mm256_load_pd(t.bern_v[parity][g][0]), _mm256_set1_pd(row[0][c]));
                for (int j = 1; j < 4; ++j)
                    s = _mm256_fmadd_pd(_mm256_load_pd(t.bern_v[parity][g][j]), _mm256_set1_pd(row[j][c]), s);
                hw[c] = s;
            }
            const __m256d inverse = _mm256_div_pd(_mm256_set1_pd(1.0), hw[3]);
            __m256d d2 = _mm256_setzero_pd();
            for (int c = 0; c < 3; ++c) {
                __m256d value = _mm256_mul_pd(_mm256_load_pd(t.power_v[parity][g][0]), _mm256_set1_pd(sums[c]));
                for (int k = 1; k <= FIXED_FIT_DEGREE; ++k)
                    value = _mm256_fmadd_pd(_mm256_load_pd(t.power_v[parity][g][k]), _mm256_set1_pd(sums[3 * k + c]),
                                            value);
                const __m256d e = _mm256_fmsub_pd(hw[c], inverse, value);
                d2 = _mm256_fmadd_pd(e, e, d2);
            }
            // Not above the bound, nor a number that is none.
            if (_mm256_movemask_pd(_mm256_cmp_pd(d2, bound, _CMP_LE_OQ)) != 15)
                return false;
        }
    }
    return true;
}

// grid_within_wide eight points at a time, for processors with lanes of
// eight doubles.
__attribute__((target("avx512f,avx2,fma"))) bool grid_within_wider(const double *hpatch, const double *coeffs,
                                                                   double limit2)
{
    const dense_tables &t = dense_grid_tables();
    const int width = 3 * (FIXED_FIT_DEGREE + 1), padded = (width + 7) / 8 * 8;
    alignas(64) double by_power[FIXED_FIT_DEGREE + 1][(3 * (FIXED_FIT_DEGREE + 1) + 7) / 8 * 8];
    for (int i = 0; i <= FIXED_FIT_DEGREE; ++i)
        for (int q = 0; q < padded; ++q)
            by_power[i][q] = q < width ? coeffs[3 * (FIXED_FIT_DEGREE + 1) * (q / 3) + q % 3 + 3 * i] : 0.0;
    const __m512d bound = _mm512_set1_pd(limit2);
    for (int a = 0; a <= 2 * DENSE_STEPS; ++a) {
        alignas(32) double row[4][4];
        alignas(64) double sums[(3 * (FIXED_FIT_DEGREE + 1) + 7) / 8 * 8];
        const double *bu = t.bern[a], *pu = t.power_u[a];
        for (int j = 0; j < 4; ++j) {
            const double *h = hpatch + 16 * j;
            __m256d r = _mm256_mul_pd(_mm256_set1_pd(bu[0]), _mm256_loadu_pd(h));
            for (int i = 1; i < 4; ++i)
                r = _mm256_fmadd_pd(_mm256_set1_pd(bu[i]), _mm256_loadu_pd(h + 4 * i), r);
            _mm256_store_pd(row[j], r);
        }
        for (int q = 0; q < padded; q += 8) {
            __m512d sum = _mm512_mul_pd(_mm512_set1_pd(pu[0]), _mm512_load_pd(&by_power[0][q]));
            for (int i = 1; i <= FIXED_FIT_DEGREE; ++i)
                sum = _mm512_fmadd_pd(_mm512_set1_pd(pu[i]), _mm512_load_pd(&by_power[i][q]), sum);
            _mm512_store_pd(&sums[q], sum);
        }
        const int parity = a % 2;
        for (int g = 0; g < 2; ++g) {
            __m512d hw[4];
            for (int c = 0; c < 4; ++c) {
                __m512d s = _mm512_mul_pd(_mm512_load_pd(t.bern_v8[parity][g][0]), _mm512_set1_pd(row[0][c]));
                for (int j = 1; j < 4; ++j)
                    s = _mm512_fmadd_pd(_mm512_load_pd(t.bern_v8[parity][g][j]), _mm512_set1_pd(row[j][c]), s);
                hw[c] = s;
            }
            const __m512d inverse = _mm512_div_pd(_mm512_set1_pd(1.0), hw[3]);
            __m512d d2 = _mm512_setzero_pd();
            for (int c = 0; c < 3; ++c) {
                __m512d value = _mm512_mul_pd(_mm512_load_pd(t.power_v8[parity][g][0]), _mm512_set1_pd(sums[c]));
                for (int k = 1; k <= FIXED_FIT_DEGREE; ++k)
                    value = _mm512_fmadd_pd(_mm512_load_pd(t.power_v8[parity][g][k]), _mm512_set1_pd(sums[3 * k + c]),
                                            value);
                const __m512d e = _mm512_fmsub_pd(hw[c], inverse, value);
                d2 = _mm512_fmadd_pd(e, e, d2);
            }
            // Not above the bound, nor a number that is none.
            if (_mm512_cmp_pd_mask(d2, bound, _CMP_LE_OQ) != 0xFF)
                return false;
        }
    }
    return true;
}

// True when the dense measure of a bicubic rational patch against its
// degree-9 power form surely comes out within the tolerance, from its
// points worked out more cheaply: each point of the rational patch from
// Bernstein values made once, each point of the power form from the sums
// in u of each power of v and the powers of v. Either way of working a
// distance out errs from the exact distance by a few units in the last
// place of the magnitudes summed (at most some 1e-14 of the poles' extent
// over the least weight plus the sum of the coefficients' magnitudes): the
// cheap look must find every point within the tolerance less 1e-12 of
// those, so the measure itself cannot exceed the tolerance. False when in
// doubt (a weight near zero, values too large or not numbers, a point too
// near the tolerance) or on a processor without the wide lanes: the
// measure then decides.
bool surely_within_at_fixed(const double *hpatch, const double *coeffs, double tolerance)
{
    static const int lanes = __builtin_cpu_supports("avx512f")                                 ? 8
                             : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? 4
                                                                                               : 0;
    if (lanes == 0)
        return false;
    const int cells = (FIXED_FIT_DEGREE + 1) * (FIXED_FIT_DEGREE + 1) * 3;
    double extent = 0.0, least_weight = HUGE_VAL, magnitude = 0.0;
    for (int k = 0; k < 16; ++k) {
        for (int c = 0; c < 3; ++c)
            extent = std::fmax(extent, std::fabs(hpatch[4 * k + c]));
        least_weight = std::fmin(least_weight, hpatch[4 * k + 3]);
    }
    for (int k = 0; k < cells; ++k)
        magnitude += std::fabs(coeffs[k]);
    if (!(least_weight > 1e-6) || !(extent < 1e100) || !(magnitude < 1e100))
        return false;
    const double limit = tolerance - 1e-12 * (extent / least_weight + magnitude + tolerance);
    if (!(limit > 0.0) || !(limit < 1e100))
        return false;
    return lanes == 8 ? grid_within_wider(hpatch, coeffs, limit * limit)
                      : grid_within_wide(hpatch, coeffs, limit * limit);
}
}  // namespace

double measure_power_patch(const double *hpatch, int du, int dv, const double *coeffs, int m, int n)
{
    // Bicubic rational patches fitted at degree 9, the common case, with
    // their sizes fixed.
    if (dv == 3 && m == 9 && n == 9)
        return measure_patch_at<3, 9, 9>(hpatch, du, dv, coeffs, m, n);
    return measure_patch_at<0, 0, 0>(hpatch, du, dv, coeffs, m, n);
}

int power_patch_surely_within(const double *hpatch, int du, int dv, const double *coeffs, int m, int n,
                              double tolerance)
{
    return du == 3 && dv == 3 && m == FIXED_FIT_DEGREE && n == FIXED_FIT_DEGREE &&
           surely_within_at_fixed(hpatch, coeffs, tolerance);
}

namespace {

// Hands the coefficient block and new breakpoint blocks to the caller.
int hand_over(const bezier_patches &bp, double *coeffs, double **coefficients, double **ubreaks, double **vbreaks,
              int *npu, int *npv)
{
    *coefficients = coeffs;
    *ubreaks = static_cast<double *>(malloc(sizeof(double) * bp.ubreaks.size()));
    *vbreaks = static_cast<double *>(malloc(sizeof(double) * bp.vbreaks.size()));
    if (!*coefficients || !*ubreaks || !*vbreaks) {
        progress_error("Error: Failed to malloc memory for surface patches %d x %d\n", bp.npu, bp.npv);
        free(*coefficients);
        free(*ubreaks);
        free(*vbreaks);
        *coefficients = *ubreaks = *vbreaks = nullptr;
        return -1;
    }
    memcpy(*ubreaks, bp.ubreaks.data(), sizeof(double) * bp.ubreaks.size());
    memcpy(*vbreaks, bp.vbreaks.data(), sizeof(double) * bp.vbreaks.size());
    *npu = bp.npu;
    *npv = bp.npv;
    return 0;
}

// Every patch in power form at degrees m x n: polynomial patches as they
// are, rational ones fitted; *worst = the largest measured deviation.
// A patch whose measure surely stays within the tolerance is not measured:
// the largest deviation is only read when it exceeds the tolerance, and
// then it is a measured patch's.
int patches_to_power(const bezier_patches &bp, int du, int dv, int rational, int m, int n, double tolerance,
                     double **block, double *worst)
{
    int np = bp.npu * bp.npv, size = (du + 1) * (dv + 1) * 4;
    if (rational && (du > 31 || dv > 31))
        return -1;
    std::vector<double> net(size_t((m + 1) * (n + 1) * 3));
    free(*block);
    *block = static_cast<double *>(malloc(sizeof(double) * size_t(np) * (m + 1) * (n + 1) * 3));
    if (!*block) {
        progress_error("Error: Failed to malloc memory for surface patches %d x %d\n", bp.npu, bp.npv);
        return -1;
    }
    double *coeffs = *block;
    *worst = 0.0;
    for (int p = 0; p < np; ++p) {
        const double *hpatch = &bp.poles[size_t(p) * size];
        double *out = coeffs + size_t(p) * (m + 1) * (n + 1) * 3;
        if (rational) {
            if (fit_rational_bezier_patch_poly(hpatch, du, dv, m, n, net.data()) != 0)
                return -1;
        } else {
            for (int k = 0; k < (du + 1) * (dv + 1); ++k)
                for (int c = 0; c < 3; ++c)
                    net[size_t(3 * k + c)] = hpatch[4 * k + c];
        }
        convert_bezier_patch_to_power_basis(net.data(), m, n, out);
        if (rational && !power_patch_surely_within(hpatch, du, dv, out, m, n, tolerance)) {
            double dev = measure_power_patch(hpatch, du, dv, out, m, n);
            if (dev > *worst)
                *worst = dev;
        }
    }
    return 0;
}

void clear_outputs(double **coefficients, double **ubreaks, double **vbreaks, int *npu, int *npv)
{
    *coefficients = *ubreaks = *vbreaks = nullptr;
    *npu = *npv = 0;
}
}  // namespace

int convert_bezier_patch_to_power_basis(const double *net, int du, int dv, double *coefficients)
{
    if (du < 0 || dv < 0)
        return -1;
    int cu = du + 1, cv = dv + 1;
    // The rows in u as one curve of cv points a pole (the net with its
    // indices swapped), then the columns in v as one curve of cu points a
    // pole: each coordinate of each row and column is converted as it is
    // alone, in the same order of sums.
    // Work arrays kept from call to call, each filled before it is read.
    static thread_local std::vector<double> work;
    const size_t size = size_t(cu) * cv * 3;
    if (work.size() < 3 * size)
        work.resize(3 * size);
    double *swapped = work.data(), *power = swapped + size, *stage = power + size;
    for (int l = 0; l < cv; ++l)
        for (int i = 0; i < cu; ++i)
            memcpy(&swapped[(size_t(i) * cv + l) * 3], net + (size_t(l) * cu + i) * 3, sizeof(double) * 3);
    convert_bezier_to_power_basis(swapped, du, 3 * cv, power);
    for (int i = 0; i < cu; ++i)
        for (int l = 0; l < cv; ++l)
            memcpy(&stage[(size_t(l) * cu + i) * 3], &power[(size_t(i) * cv + l) * 3], sizeof(double) * 3);
    convert_bezier_to_power_basis(stage, dv, 3 * cu, coefficients);
    return 0;
}

int convert_psurface_to_power_patches(const double *poles, int ncols, int nrows, int *degree_u, int *degree_v,
                                      const double *uknots, const double *vknots, int rational, const double *weights,
                                      double **coefficients, double **ubreaks, double **vbreaks, int *npu, int *npv,
                                      double tolerance)
{
    clear_outputs(coefficients, ubreaks, vbreaks, npu, npv);
    int du = *degree_u, dv = *degree_v;
    rational = rational > 0 && weights && weights_differ(ncols * nrows, weights);
    bezier_patches bp;
    if (extract_patches(poles, ncols, nrows, du, dv, uknots, vknots, rational, weights, &bp) != 0)
        return -1;
    int m = du, n = dv;
    if (rational)
        fixed_targets(poles, ncols, nrows, du, dv, &m, &n);
    double *coeffs = nullptr, worst = 0.0;
    if (patches_to_power(bp, du, dv, rational, m, n, tolerance, &coeffs, &worst) != 0) {
        free(coeffs);
        progress_error("Error in conversion of rational surface - patch cannot be fitted\n");
        return -1;
    }
    if (worst > tolerance)
        progress_error("Error in conversion of rational surface - maximum error %f\n", worst);
    if (hand_over(bp, coeffs, coefficients, ubreaks, vbreaks, npu, npv) != 0)
        return -1;
    *degree_u = m;
    *degree_v = n;
    return 0;
}

int approx_psurface_power_patches(const double *poles, int ncols, int nrows, int *degree_u, int *degree_v,
                                  const double *uknots, const double *vknots, int rational, const double *weights,
                                  double **coefficients, double **ubreaks, double **vbreaks, int *npu, int *npv,
                                  int max_degree, double tolerance)
{
    if (!(rational > 0 && weights && weights_differ(ncols * nrows, weights)))
        return convert_psurface_to_power_patches(poles, ncols, nrows, degree_u, degree_v, uknots, vknots, 0, weights,
                                                 coefficients, ubreaks, vbreaks, npu, npv, tolerance);
    clear_outputs(coefficients, ubreaks, vbreaks, npu, npv);
    int du = *degree_u, dv = *degree_v;
    bezier_patches bp;
    if (extract_patches(poles, ncols, nrows, du, dv, uknots, vknots, 1, weights, &bp) != 0)
        return -1;
    // The degrees reached by one patch are where the next starts, so that
    // all patches end at common degrees.
    int m = du > 3 ? du : 3, n = dv > 3 ? dv : 3;
    int size = (du + 1) * (dv + 1) * 4;
    std::vector<double> net(size_t((max_degree + 1) * (max_degree + 1) * 3));
    for (int p = 0; p < bp.npu * bp.npv; ++p) {
        double dev = 0.0;
        if (m > max_degree || n > max_degree ||
            approx_rational_bezier_patch_poly(&bp.poles[size_t(p) * size], du, dv, max_degree, tolerance, &m, &n,
                                              net.data(), &dev) != 0) {
            progress_error("Error in conversion of rational surface - patch cannot be fitted\n");
            return -1;
        }
    }
    // The search measures at its fit samples only; a dense miss between
    // them raises the degrees further while they may rise.
    double *coeffs = nullptr, worst = 0.0;
    for (;;) {
        if (patches_to_power(bp, du, dv, 1, m, n, tolerance, &coeffs, &worst) != 0) {
            free(coeffs);
            progress_error("Error in conversion of rational surface - patch cannot be fitted\n");
            return -1;
        }
        if (worst <= tolerance || (m >= max_degree && n >= max_degree))
            break;
        m = m < max_degree ? m + 1 : m;
        n = n < max_degree ? n + 1 : n;
    }
    if (worst > tolerance)
        progress_error("Error in conversion of rational surface - maximum error %f\n", worst);
    progress_info("Rational surface converted to non-rational degree %d x degree %d surface\n", m, n);
    if (hand_over(bp, coeffs, coefficients, ubreaks, vbreaks, npu, npv) != 0)
        return -1;
    *degree_u = m;
    *degree_v = n;
    return 0;
}
