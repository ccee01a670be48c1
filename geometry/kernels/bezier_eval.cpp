// de Casteljau evaluation of rational Bezier segments.
#include "geometry/kernels/bezier_eval.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int kLocalValues = 256;

// A work copy of the homogeneous poles: on the stack when small enough.
struct bezier_work {
    double local[kLocalValues];
    double *v;
};

int take_copy(bezier_work *w, const double *hpoles, int count)
{
    w->v = w->local;
    if (count > kLocalValues) {
        w->v = static_cast<double *>(std::malloc(sizeof(double) * (size_t)count));
        if (!w->v)
            return -1;
    }
    std::memcpy(w->v, hpoles, sizeof(double) * (size_t)count);
    return 0;
}

void drop_copy(bezier_work *w)
{
    if (w->v != w->local)
        std::free(w->v);
}

// One de Casteljau pass over the first npts points (of h values each).
void casteljau_pass(double *v, int h, int npts, double t)
{
    for (int j = 0; j < h * npts; j++)
        v[j] += t * (v[j + h] - v[j]);
}

}  // namespace

namespace {
// eval_rational_bezier_point of a curve in space (four values a pole) of
// degree D known at compile time: the same passes, two values at a time
// in a pair of doubles (GCC's vector extension), each multiplied and added
// as a double alone is.
typedef double lane_pair __attribute__((vector_size(16)));

template <int D>
void space_rational_point(const double *hpoles, double t, double *out)
{
    lane_pair v[2 * (D + 1)];
    std::memcpy(v, hpoles, sizeof v);
    for (int i = 0; i < D; i++)
        for (int j = 0; j < 2 * (D - i); j++)
            v[j] += t * (v[j + 2] - v[j]);
    const double wt = v[1][1];
    const double p[3] = {v[0][0], v[0][1], v[1][0]};
    for (int c = 0; c < 3; c++)
        out[c] = std::fabs(wt) > 1e-4 ? p[c] / wt : p[c];
}
}  // namespace

int eval_rational_bezier_point(const double *hpoles, int dim, int degree, double t, double *out)
{
    if (dim == 3 && degree == 3) {
        space_rational_point<3>(hpoles, t, out);
        return 0;
    }
    if (dim == 3 && degree == 2) {
        space_rational_point<2>(hpoles, t, out);
        return 0;
    }
    const int h = dim + 1;
    bezier_work w;
    if (take_copy(&w, hpoles, h * (degree + 1)) != 0) {
        for (int c = 0; c < dim; c++)
            out[c] = 0.0;
        return 0;
    }
    for (int i = 0; i < degree; i++)
        casteljau_pass(w.v, h, degree - i, t);
    double wt = w.v[dim];
    for (int c = 0; c < dim; c++)
        out[c] = std::fabs(wt) > 1e-4 ? w.v[c] / wt : w.v[c];
    drop_copy(&w);
    return 0;
}

int eval_rational_bezier_deriv(const double *hpoles, int dim, int degree, double t, double *out)
{
    const int h = dim + 1;
    for (int c = 0; c < 2 * dim; c++)
        out[c] = 0.0;
    bezier_work w;
    if (take_copy(&w, hpoles, h * (degree + 1)) != 0)
        return -1;
    if (degree < 1) {
        // A single pole: a point with no tangent.
        double wt = w.v[dim];
        int status = std::fabs(wt) > 1e-4 ? 0 : -1;
        for (int c = 0; c < dim && status == 0; c++)
            out[c] = w.v[c] / wt;
        drop_copy(&w);
        return status;
    }
    const double d = degree;
    if (t < 0.95) {
        for (int i = 0; i < degree; i++)
            casteljau_pass(w.v, h, degree - i, t);
        const double *H = w.v, *Q = w.v + h;
        double wt = H[dim];
        if (!(std::fabs(wt) > 1e-4)) {
            drop_copy(&w);
            return -1;
        }
        for (int c = 0; c < dim; c++) {
            out[c] = H[c] / wt;
            out[dim + c] = d * (Q[c] - out[c] * Q[dim]) / (wt * (1.0 - t));
        }
    } else {
        for (int i = 0; i < degree - 1; i++)
            casteljau_pass(w.v, h, degree - i, t);
        double R[8];
        double *Rv = (h <= 8) ? R : static_cast<double *>(std::malloc(sizeof(double) * h));
        if (!Rv) {
            drop_copy(&w);
            return 0;
        }
        std::memcpy(Rv, w.v, sizeof(double) * (size_t)h);
        casteljau_pass(w.v, h, 1, t);
        const double *H = w.v;
        double wt = H[dim];
        int status = 0;
        if (std::fabs(wt) > 1e-4) {
            for (int c = 0; c < dim; c++) {
                out[c] = H[c] / wt;
                out[dim + c] = d * (out[c] * Rv[dim] - Rv[c]) / (wt * t);
            }
        } else {
            status = -1;
        }
        if (Rv != R)
            std::free(Rv);
        if (status != 0) {
            drop_copy(&w);
            return -1;
        }
    }
    drop_copy(&w);
    return 0;
}

int subdivide_bezier(const double *poles, const double *weights, int degree, int dim, int rational, double t,
                     double *left, double *right, double *lweights, double *rweights)
{
    if (degree < 1 || dim < 1 || dim > 4 || !poles || !left || !right)
        return -1;
    if (rational && (!weights || !lweights || !rweights))
        return -1;
    const int h = dim + 1;
    const int n = degree + 1;
    std::vector<double> hom((size_t)(h * n));
    for (int i = 0; i < n; i++) {
        const double wi = rational ? weights[i] : 1.0;
        for (int k = 0; k < dim; k++)
            hom[(size_t)(h * i + k)] = poles[dim * i + k] * wi;
        hom[(size_t)(h * i + dim)] = wi;
    }
    double *v = hom.data();
    // Each pass leaves the left half's next pole at the front and the right
    // half's pole at the back of the shrinking triangle.
    auto put = [&](double *out, double *outw, int index, const double *hp) {
        const double wi = hp[dim];
        for (int k = 0; k < dim; k++)
            out[dim * index + k] = rational ? (std::fabs(wi) > 1e-300 ? hp[k] / wi : hp[k]) : hp[k];
        if (rational && outw)
            outw[index] = wi;
    };
    put(left, lweights, 0, v);
    put(right, rweights, degree, v + h * degree);
    for (int pass = 1; pass <= degree; pass++) {
        casteljau_pass(v, h, n - pass, t);
        put(left, lweights, pass, v);
        put(right, rweights, degree - pass, v + h * (degree - pass));
    }
    return 0;
}
