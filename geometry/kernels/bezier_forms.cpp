// Bezier segments: a 2D rational evaluator, the point and derivative of a
// polynomial Bezier of any dimension, the rows of least-squares Bezier fits
// with fixed ends, and the power basis.
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/lane_width.h"

#include "frame/log/run_log.h"

#include <cmath>
#include <cstring>
#include <cstdlib>

namespace {

// Work copies of Bezier poles up to this many doubles live on the stack.
const int kLocalBezierValues = 256;

// Two doubles side by side (GCC's vector extension): each lane is
// multiplied and added as a double alone is.
typedef double lane_pair __attribute__((vector_size(16)));

// Binomial coefficients C(p, 0 .. p) built by running products from both
// ends (exact integers as long as they fit a double).
void fill_binomials(int p, double *C)
{
    C[0] = C[p] = 1.0;
    for (int e = 1; e <= p - e; e++) {
        C[e] = C[e - 1] * (p - e + 1) / e;
        C[p - e] = C[e];
    }
}

// Rows first_pole .. last_pole of the fit's normal equations (row index
// b - first_pole, npoles columns): C(p, e) times the sum over the interior
// data points of B_b(t_i) B_e(t_i) without the row's own binomial factor;
// the power tables are filled on the way.
int fill_bezier_fit_rows(int m, const double *t, int npoles, int first_pole, int last_pole, double *matrix,
                         double *powers_t, double *powers_1t)
{
    const int p = npoles - 1;
    if (p < 1 || p >= 1000 || m < 0)
        return -1;
    for (int i = 0; i < m; i++) {
        powers_t[i] = 1.0;
        powers_1t[i] = 1.0;
    }
    for (int e = 1; e <= p; e++)
        for (int i = 0; i < m; i++) {
            powers_t[e * m + i] = powers_t[(e - 1) * m + i] * t[i];
            powers_1t[e * m + i] = powers_1t[(e - 1) * m + i] * (1.0 - t[i]);
        }
    double C[1000];
    fill_binomials(p, C);
    for (int b = first_pole; b <= last_pole; b++)
        for (int e = 0; e <= p; e++) {
            double sum = 0.0;
            for (int i = 1; i <= m - 2; i++)
                sum +=
                    powers_t[b * m + i] * powers_1t[(p - b) * m + i] * powers_t[e * m + i] * powers_1t[(p - e) * m + i];
            matrix[(b - first_pole) * npoles + e] = C[e] * sum;
        }
    return 0;
}

}  // namespace

int eval_2d_bezier(const double *poles, int degree, double t, double out[4])
{
    if (degree > 20) {
        // A kernel has no say on the program's own output: the limit goes
        // to the run log, for a developer who looks at the debug level.
        progress_debug("eval_2d_bezier limitation - degree %d requested, limit 20 \n", degree);
        return 1;
    }
    if (degree < 0)
        return 1;
    double v[63] = {};
    for (int i = 0; i < 3 * (degree + 1); i++)
        v[i] = poles[i];
    for (int i = 0; i < degree; i++)
        for (int j = 0; j < 3 * (degree - i); j++)
            v[j] += t * (v[j + 3] - v[j]);
    const double X = v[0], Y = v[1], W = v[2];
    const double div = std::fabs(W) > 1e-4 ? W : 1.0;
    out[0] = X / div;
    out[1] = Y / div;
    if (degree == 0) {
        out[2] = out[3] = 0.0;
        return 0;
    }
    const double d = degree;
    if (std::fabs(1.0 - t) > 1e-5) {
        // v[3 .. 4] hold the second point of the last level.
        out[2] = d * (v[3] - X) / ((1.0 - t) * div);
        out[3] = d * (v[4] - Y) / ((1.0 - t) * div);
    } else {
        const double *a = poles + 3 * (degree - 1), *b = poles + 3 * degree;
        out[2] = d * (b[0] - a[0]) / div;
        out[3] = d * (b[1] - a[1]) / div;
    }
    return 0;
}

int build_bezier_fit_matrix(int m, const double *t, int npoles, double *matrix, double *powers_t, double *powers_1t)
{
    return fill_bezier_fit_rows(m, t, npoles, 1, npoles - 2, matrix, powers_t, powers_1t);
}

int calc_bernstein_basis(int nparams, const double *t, int order, double *M, double *T, double *U)
{
    // The first two and the last two poles are fixed by the end points and
    // end tangents: rows for the inner poles 2 .. order - 3 only.
    return fill_bezier_fit_rows(nparams, t, order, 2, order - 3, M, T, U);
}

namespace {
// The sums of one row i of convert_bezier_to_power_basis over many
// coordinates, sixteen and then four at a time in lane quads, for
// processors that have them: each coordinate summed and scaled as alone.
typedef double lane_quad __attribute__((vector_size(32)));

template <int Q>
__attribute__((always_inline)) inline void power_row_quads(const double *signed_row, int i, const double *poles,
                                                           int dim, double cdi, double *row, int x)
{
    lane_quad sum[Q];
    for (int t = 0; t < Q; t++)
        sum[t] = lane_quad{0.0, 0.0, 0.0, 0.0};
    for (int j = 0; j <= i; j++) {
        const double b = signed_row[j], *pole = poles + (size_t)j * dim + x;
        for (int t = 0; t < Q; t++) {
            lane_quad q;
            std::memcpy(&q, pole + 4 * t, sizeof q);
            sum[t] += b * q;
        }
    }
    for (int t = 0; t < Q; t++) {
        const lane_quad c = cdi * sum[t];
        std::memcpy(row + x + 4 * t, &c, sizeof c);
    }
}

// Row i's coordinates in lane quads; returns the first coordinate left.
__attribute__((target("avx"))) int power_row_in_quads(const double *signed_row, int i, const double *poles, int dim,
                                                      double cdi, double *row)
{
    int x = 0;
    for (; x + 16 <= dim; x += 16)
        power_row_quads<4>(signed_row, i, poles, dim, cdi, row, x);
    for (; x + 4 <= dim; x += 4)
        power_row_quads<1>(signed_row, i, poles, dim, cdi, row, x);
    return x;
}

// Lane quads where the processor has four lanes or more.
bool has_lane_quads()
{
    return lane_width() >= 4;
}

// Row i of the signed binomials (-1)^(i-j) C(i, j), j = 0 .. i, each C(i, j)
// by the running product C(i, j - 1) (i - j + 1) / j.
struct signed_binomials {
    double row[33][33];
};

signed_binomials make_signed_binomials()
{
    signed_binomials b;
    for (int i = 0; i < 33; i++) {
        double cij = 1.0;
        for (int j = 0; j <= i; j++) {
            if (j > 0)
                cij = cij * (i - j + 1) / j;
            b.row[i][j] = ((i - j) % 2) ? -cij : cij;
        }
    }
    return b;
}
}  // namespace

void convert_bezier_to_power_basis(const double *poles, int degree, int dim, double *coeffs)
{
    // a_i = C(d, i) sum_j (-1)^(i-j) C(i, j) P_j, the binomials by running
    // products: C(d, i) from C(d, i - 1), C(i, j) along the inner sum. The
    // signed C(i, j) of a row are the same for every coordinate: made once
    // (up to degree 32 in place, else each time), then each coordinate sums
    // them with its poles in the same order.
    // The signed rows up to 32 are made once a run, by the same products.
    static const signed_binomials rows = make_signed_binomials();
    double cdi = 1.0;
    for (int i = 0; i <= degree; i++) {
        if (i > 0)
            cdi = cdi * (degree - i + 1) / i;
        const double *signed_row = rows.row[i < 33 ? i : 0];
        if (i < 33 && dim <= 4) {
            // The coordinates side by side, each summed in its own order.
            double sum[4] = {0.0, 0.0, 0.0, 0.0};
            for (int j = 0; j <= i; j++)
                for (int x = 0; x < dim; x++)
                    sum[x] += signed_row[j] * poles[j * dim + x];
            for (int x = 0; x < dim; x++)
                coeffs[i * dim + x] = cdi * sum[x];
            continue;
        }
        if (i < 33 && dim > 4) {
            // Many coordinates (several curves side by side): eight at a
            // time in four lane pairs kept in registers down the poles,
            // then the rest one by one, each coordinate summed in its order;
            // in lane quads first where the processor has them.
            int x = has_lane_quads() ? power_row_in_quads(signed_row, i, poles, dim, cdi, coeffs + (size_t)i * dim) : 0;
            for (; x + 8 <= dim; x += 8) {
                lane_pair sum[4] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
                for (int j = 0; j <= i; j++) {
                    const double b = signed_row[j], *pole = poles + (size_t)j * dim + x;
                    for (int t = 0; t < 4; t++) {
                        lane_pair q;
                        std::memcpy(&q, pole + 2 * t, sizeof q);
                        sum[t] += b * q;
                    }
                }
                for (int t = 0; t < 4; t++) {
                    const lane_pair c = cdi * sum[t];
                    std::memcpy(coeffs + (size_t)i * dim + x + 2 * t, &c, sizeof c);
                }
            }
            for (; x < dim; x++) {
                double sum = 0.0;
                for (int j = 0; j <= i; j++)
                    sum += signed_row[j] * poles[(size_t)j * dim + x];
                coeffs[(size_t)i * dim + x] = cdi * sum;
            }
            continue;
        }
        for (int x = 0; x < dim; x++) {
            double sum = 0.0, cij = 1.0;
            for (int j = 0; j <= i; j++) {
                if (i < 33) {
                    sum += signed_row[j] * poles[j * dim + x];
                    continue;
                }
                if (j > 0)
                    cij = cij * (i - j + 1) / j;
                const double sign = ((i - j) % 2) ? -1.0 : 1.0;
                sum += sign * cij * poles[j * dim + x];
            }
            coeffs[i * dim + x] = cdi * sum;
        }
    }
}

void eval_bezier_deriv(const double *poles, int d, int m, double t, double *out)
{
    if (d < 1) {
        // A single pole: the point, standing still.
        for (int x = 0; x < m; x++) {
            out[x] = poles[x];
            out[m + x] = 0.0;
        }
        return;
    }
    const int count = (d + 1) * m;
    double local[kLocalBezierValues];
    double *v = local;
    if (count > kLocalBezierValues) {
        v = static_cast<double *>(std::malloc(sizeof(double) * (size_t)count));
        if (!v) {
            for (int x = 0; x < 2 * m; x++)
                out[x] = 0.0;
            return;
        }
    }
    for (int i = 0; i < count; i++)
        v[i] = poles[i];
    // de Casteljau from the end nearer t, so that the derivative divides by
    // the larger of t and 1 - t.
    if (t < 0.5) {
        for (int i = 0; i < d; i++)
            for (int j = 0; j < m * (d - i); j++)
                v[j] += t * (v[j + m] - v[j]);
        for (int x = 0; x < m; x++) {
            out[x] = v[x];
            out[m + x] = d * (v[m + x] - v[x]) / (1.0 - t);
        }
    } else {
        for (int i = 0; i < d; i++)
            for (int j = m * (d + 1) - 1; j >= m * (i + 1); j--)
                v[j] += (1.0 - t) * (v[j - m] - v[j]);
        for (int x = 0; x < m; x++) {
            out[x] = v[d * m + x];
            out[m + x] = d * (v[d * m + x] - v[(d - 1) * m + x]) / t;
        }
    }
    if (v != local)
        std::free(v);
}
