// Bezier pieces of B-splines by blossoming, and the halving of a Bezier.
#include "catia4_write/approx/bezier_extraction.h"

#include "geometry/kernels/lane_width.h"

#include <cmath>
#include <immintrin.h>
#include <cstring>
#include <vector>

namespace {
// The span [U[k], U[k+1]]: Bezier pole j is the blossom of its p + 1 poles
// at a repeated p - j times and b repeated j times. The steps towards a
// come first, so pole j starts from the state after p - j of them, which
// every pole shares (states: p + 1 states of (p + 1) h doubles), and takes
// its j steps towards b with the ratios at b (alpha_b: (p + 1)^2 doubles)
// made once for the span: the same operations in the same order as
// blossoming each pole on its own, at less than half the work.
void extract_span(const double *P, int stride, int h, int p, const double *U, int k, double *bez, double *work,
                  double *states, double *alpha_b)
{
    const double a = U[k], b = U[k + 1];
    const size_t size = size_t(p + 1) * size_t(h);
    for (int i = 0; i <= p; ++i)
        memcpy(states + size_t(i) * h, P + size_t(k - p + i) * stride, sizeof(double) * size_t(h));
    for (int r = 1; r <= p; ++r) {
        const double *prev = states + size_t(r - 1) * size;
        double *cur = states + size_t(r) * size;
        memcpy(cur, prev, sizeof(double) * size);
        for (int i = p; i >= r; --i) {
            double lo = U[k - p + i], alpha = (a - lo) / (U[k + i + 1 - r] - lo);
            for (int c = 0; c < h; ++c)
                cur[i * h + c] = (1.0 - alpha) * prev[(i - 1) * h + c] + alpha * prev[i * h + c];
        }
        for (int i = r; i <= p; ++i) {
            double lo = U[k - p + i];
            alpha_b[r * (p + 1) + i] = (b - lo) / (U[k + i + 1 - r] - lo);
        }
    }
    for (int j = 0; j <= p; ++j) {
        memcpy(work, states + size_t(p - j) * size, sizeof(double) * size);
        for (int r = p - j + 1; r <= p; ++r)
            for (int i = p; i >= r; --i) {
                const double alpha = alpha_b[r * (p + 1) + i];
                for (int c = 0; c < h; ++c)
                    work[i * h + c] = (1.0 - alpha) * work[(i - 1) * h + c] + alpha * work[i * h + c];
            }
        memcpy(bez + size_t(j) * h, work + size_t(p) * h, sizeof(double) * size_t(h));
    }
}
}  // namespace

int make_bezier_knot_vector(const double *knots, int npoles, int p, double *U)
{
    int total = npoles + p + 1;
    if (p < 1 || npoles < p + 1)
        return -1;
    U[0] = knots[0];
    for (int i = 1; i < total - 1; ++i)
        U[i] = knots[i - 1];
    U[total - 1] = knots[npoles + p - 2];
    for (int i = 1; i < total; ++i)
        if (!(U[i] >= U[i - 1]))
            return -1;
    double range = U[total - 1] - U[0];
    if (!(range > 0.0))
        return -1;
    double tol = 1e-7 * range, b = U[p];
    int m = p;
    for (int i = p + 1; i < total; ++i) {
        if (U[i] - b > tol || m >= p) {
            b = U[i];
            m = 1;
        } else {
            U[i] = b;
            ++m;
        }
    }
    return 0;
}

int count_bezier_spans(const double *U, int npoles, int p, double *breaks)
{
    int n = 0;
    if (breaks)
        breaks[0] = U[p];
    for (int k = p; k < npoles; ++k)
        if (U[k + 1] > U[k]) {
            ++n;
            if (breaks)
                breaks[n] = U[k + 1];
        }
    return n;
}

namespace {
// Whether the poles are their own Bezier: one span between end knots of
// full multiplicity, where every ratio of the blossom is exactly 0 or 1,
// so that each step blends a value with a zero product and keeps it, and
// Bezier pole j is pole j. Not where a value is not finite or is a
// negative zero, which such a blend would change (-0 + 0 is +0).
bool own_bezier(const double *poles, int npoles, int stride, int h, int p, const double *U)
{
    if (npoles != p + 1)
        return false;
    const double a = U[0], b = U[p + 1];
    if (!std::isfinite(a) || !std::isfinite(b) || !(b > a) || !std::isfinite(b - a))
        return false;
    for (int i = 0; i <= p; ++i)
        if (U[i] != a || U[p + 1 + i] != b)
            return false;
    for (int i = 0; i <= p; ++i)
        for (int c = 0; c < h; ++c) {
            const double v = poles[size_t(i) * stride + c];
            if (!std::isfinite(v) || (v == 0.0 && std::signbit(v)))
                return false;
        }
    return true;
}
}  // namespace

void extract_bezier_spans(const double *poles, int npoles, int stride, int h, int p, const double *U, double *bezier,
                          double *work)
{
    if (own_bezier(poles, npoles, stride, h, p, U)) {
        for (int i = 0; i <= p; ++i)
            memcpy(bezier + size_t(i) * h, poles + size_t(i) * stride, sizeof(double) * size_t(h));
        return;
    }
    // Every span writes its states and ratios before it reads them, so the
    // arrays are kept from call to call: the face passes take the spans of
    // every patch row of every face, and fresh arrays each time left the
    // allocator a heap of small freed blocks to merge.
    thread_local std::vector<double> states, alpha_b;
    const size_t state_size = size_t(p + 1) * size_t(p + 1) * size_t(h), alpha_size = size_t(p + 1) * size_t(p + 1);
    if (states.size() < state_size)
        states.resize(state_size);
    if (alpha_b.size() < alpha_size)
        alpha_b.resize(alpha_size);
    for (int k = p; k < npoles; ++k)
        if (U[k + 1] > U[k]) {
            extract_span(poles, stride, h, p, U, k, bezier, work, states.data(), alpha_b.data());
            bezier += size_t(p + 1) * h;
        }
}

void halve_bezier(const double *bez, int p, int h, double *left, double *right)
{
    std::vector<double> tri(bez, bez + size_t((p + 1) * h));
    memcpy(left, tri.data(), sizeof(double) * size_t(h));
    memcpy(right + size_t(p) * h, tri.data() + size_t(p) * h, sizeof(double) * size_t(h));
    for (int r = 1; r <= p; ++r) {
        for (int i = 0; i + r <= p; ++i)
            for (int c = 0; c < h; ++c)
                tri[size_t(i * h + c)] = 0.5 * (tri[size_t(i * h + c)] + tri[size_t((i + 1) * h + c)]);
        memcpy(left + size_t(r) * h, tri.data(), sizeof(double) * size_t(h));
        memcpy(right + size_t(p - r) * h, tri.data() + size_t(p - r) * h, sizeof(double) * size_t(h));
    }
}

namespace {
// rational_patch_iso_at_u with du fixed at compile time (DU above 0), so
// that the steps unroll; the same products and sums in the same order.
template <int DU>
void patch_iso_at_u(const double *hpatch, int du, int dv, double u, double *iso, double *work)
{
    if (DU > 0)
        du = DU;
    for (int l = 0; l <= dv; ++l) {
        memcpy(work, hpatch + size_t(l) * (du + 1) * 4, sizeof(double) * size_t((du + 1) * 4));
        for (int r = 1; r <= du; ++r)
            for (int i = 0; i + r <= du; ++i)
                for (int c = 0; c < 4; ++c)
                    work[i * 4 + c] = (1.0 - u) * work[i * 4 + c] + u * work[(i + 1) * 4 + c];
        memcpy(iso + l * 4, work, sizeof(double) * 4);
    }
}
// patch_iso_at_u<3> a whole pole (x, y, z, w) at a time in a lane quad,
// for processors that have them: each lane blended as a double alone is.
typedef double lane_quad __attribute__((vector_size(32)));

__attribute__((target("avx"))) void cubic_iso_at_u_in_quads(const double *hpatch, int dv, double u, double *iso)
{
    const double a = 1.0 - u;
    for (int l = 0; l <= dv; ++l) {
        // Each pole loaded into its lanes: a copy to the stack is made in
        // halves that the whole poles' loads cannot take from the stores.
        lane_quad w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = lane_quad(_mm256_loadu_pd(hpatch + size_t(l) * 16 + 4 * i));
        for (int r = 1; r <= 3; ++r)
            for (int i = 0; i + r <= 3; ++i)
                w[i] = a * w[i] + u * w[i + 1];
        memcpy(iso + l * 4, &w[0], sizeof w[0]);
    }
}
}  // namespace

void rational_patch_iso_at_u(const double *hpatch, int du, int dv, double u, double *iso, double *work)
{
    static const bool quads = lane_width() >= 4;
    if (du == 3 && quads)
        cubic_iso_at_u_in_quads(hpatch, dv, u, iso);
    else if (du == 3)
        patch_iso_at_u<3>(hpatch, du, dv, u, iso, work);
    else
        patch_iso_at_u<0>(hpatch, du, dv, u, iso, work);
}
