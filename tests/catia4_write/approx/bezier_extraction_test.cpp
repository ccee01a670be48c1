// Bezier pieces of B-splines: every span's poles are the blossom of its own
// poles at the span's ends, bit for bit as each pole blossomed on its own,
// and the pieces lie on the B-spline, for degrees 1 to 11, uneven knots, a
// break of full multiplicity, one span, zeros of both signs and homogeneous
// (rational) poles.
#include "catia4_write/approx/bezier_extraction.h"

#include "geometry/kernels/bspline_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Bezier pole j of span k, the plain way: the span's poles blossomed at
// a repeated p - j times and b repeated j times.
void blossom_pole(const std::vector<double> &P, int h, int p, const std::vector<double> &U, int k, int j, double *out)
{
    std::vector<double> w(P.begin() + size_t(k - p) * h, P.begin() + size_t(k + 1) * h);
    for (int r = 1; r <= p; ++r) {
        const double x = r <= p - j ? U[k] : U[k + 1];
        for (int i = p; i >= r; --i) {
            const double lo = U[k - p + i], alpha = (x - lo) / (U[k + i + 1 - r] - lo);
            for (int c = 0; c < h; ++c)
                w[i * h + c] = (1.0 - alpha) * w[(i - 1) * h + c] + alpha * w[i * h + c];
        }
    }
    for (int c = 0; c < h; ++c)
        out[c] = w[p * h + c];
}

// A point of a Bezier of h-double poles at local t by de Casteljau.
void bezier_point(const double *bez, int p, int h, double t, double *out)
{
    std::vector<double> w(bez, bez + size_t(p + 1) * h);
    for (int r = 1; r <= p; ++r)
        for (int i = 0; i + r <= p; ++i)
            for (int c = 0; c < h; ++c)
                w[i * h + c] = (1.0 - t) * w[i * h + c] + t * w[(i + 1) * h + c];
    for (int c = 0; c < h; ++c)
        out[c] = w[c];
}

TEST(BezierExtraction, SpansAreTheBlossomsOfTheirPolesAndLieOnTheCurve)
{
    struct extraction_case {
        const char *name;
        int degree, npoles;
        bool full_break;  // an interior knot repeated degree times
        bool zeros;       // z of both signs of zero (a blend turns -0 into +0)
    };
    const extraction_case cases[] = {
        {"lines", 1, 6, false, false},
        {"cubic", 3, 9, false, false},
        {"cubic with a break", 3, 10, true, false},
        {"quintic", 5, 12, false, false},
        {"degree 11", 11, 24, false, false},
        {"degree 11 with a break", 11, 34, true, false},
        {"one cubic span", 3, 4, false, false},
        {"one span of degree 11", 11, 12, false, false},
        {"one cubic span in a plane", 3, 4, false, true},
        {"cubic in a plane", 3, 9, false, true},
    };
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> coord(-50.0, 50.0), weight(0.5, 2.0), step(0.2, 3.0);
    for (const extraction_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int p = c.degree, n = c.npoles, h = 4;
        // Stored knots (n + p - 1 values): clamped ends, uneven interior.
        std::vector<double> knots(size_t(n + p - 1));
        for (int i = 0; i < p; ++i)
            knots[size_t(i)] = 0.0;
        for (int i = p; i < n - 1; ++i)
            knots[size_t(i)] = knots[size_t(i - 1)] + step(gen);
        if (c.full_break)
            for (int i = p + 2; i < 2 * p + 1 && i < n - 1; ++i)
                knots[size_t(i)] = knots[size_t(p + 1)];
        const double last = knots[size_t(n - 2)] + step(gen);
        for (int i = n - 1; i < n + p - 1; ++i)
            knots[size_t(i)] = last;
        std::vector<double> U(size_t(n + p + 1)), Hp(size_t(n) * h), xyz(size_t(3 * n)), w((size_t)n);
        ASSERT_EQ(make_bezier_knot_vector(knots.data(), n, p, U.data()), 0);
        for (int i = 0; i < n; ++i) {
            w[size_t(i)] = weight(gen);
            for (int x = 0; x < 3; ++x) {
                xyz[size_t(3 * i + x)] = coord(gen);
                if (c.zeros && x == 2)
                    xyz[size_t(3 * i + x)] = i % 2 ? 0.0 : -0.0;
                Hp[size_t(i * h + x)] = w[size_t(i)] * xyz[size_t(3 * i + x)];
            }
            Hp[size_t(i * h + 3)] = w[size_t(i)];
        }
        const int nspan = count_bezier_spans(U.data(), n, p, nullptr);
        ASSERT_GE(nspan, 1);
        std::vector<double> breaks(size_t(nspan + 1)), bez(size_t(nspan) * (p + 1) * h), work(size_t(p + 1) * h);
        count_bezier_spans(U.data(), n, p, breaks.data());
        extract_bezier_spans(Hp.data(), n, h, h, p, U.data(), bez.data(), work.data());
        int s = 0;
        for (int k = p; k < n; ++k) {
            if (!(U[size_t(k + 1)] > U[size_t(k)]))
                continue;
            const double *span = &bez[size_t(s) * (p + 1) * h];
            for (int j = 0; j <= p; ++j) {
                double plain[4];
                blossom_pole(Hp, h, p, U, k, j, plain);
                // To the bit, the sign of a zero too.
                for (int x = 0; x < h; ++x)
                    EXPECT_EQ(0, std::memcmp(&span[j * h + x], &plain[x], sizeof plain[x]))
                        << "span " << s << " pole " << j << ": " << span[j * h + x] << " " << plain[x];
            }
            // The piece against the B-spline's own evaluator at the same
            // curve parameters.
            for (double t : {0.0, 0.3, 0.71, 1.0}) {
                const double u = breaks[size_t(s)] + t * (breaks[size_t(s + 1)] - breaks[size_t(s)]);
                double hb[4], ref[3];
                bezier_point(span, p, h, t, hb);
                ASSERT_EQ(eval_bspline_curve_deriv(xyz.data(), n, p, knots.data(), 1, w.data(), 3, 0, u, ref), 0);
                for (int x = 0; x < 3; ++x)
                    EXPECT_NEAR(hb[x] / hb[3], ref[x], 1e-9 * 50.0) << "span " << s << " t " << t;
            }
            ++s;
        }
        EXPECT_EQ(s, nspan);
        if (c.full_break) {
            EXPECT_EQ(nspan, n - p - (p - 1));
        }
    }
}

}  // namespace
