// Pieces of the CATIA V4 models of faces on bicubic polynomial surfaces:
// the bicubic itself, its iso lines as curve segments, its patches cut at
// the knots of a B-spline block, and Gauss-Legendre quadrature to take its
// integrals.
#ifndef QX_TESTS_CATIA4_READ_SOLIDS_BSPLINE_FACE_PARTS_H
#define QX_TESTS_CATIA4_READ_SOLIDS_BSPLINE_FACE_PARTS_H

#include "tests/catia4_read/solids/face_model_parts.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <string>
#include <vector>

// The polynomial along U = U0 + dU t, V = V0 + dV t as one curve segment
// of order `order` (coefficients of t^0 ..., x then y then z).
inline tmw_poly_segment frt_iso_segment(const std::vector<double> &poly, int ku, int kv, double U0, double dU,
                                        double V0, double dV, int order)
{
    tmw_poly_segment s{order, std::vector<double>(3 * size_t(order), 0.0)};
    // Binomial expansion of (U0 + dU t)^a (V0 + dV t)^b.
    for (int d = 0; d < 3; ++d)
        for (int b = 0; b < kv; ++b)
            for (int a = 0; a < ku; ++a) {
                const double c = poly[size_t(d * ku * kv + b * ku + a)];
                if (c == 0.0)
                    continue;
                std::vector<double> term(1, c);
                for (int i = 0; i < a + b; ++i) {
                    const double p0 = i < a ? U0 : V0, p1 = i < a ? dU : dV;
                    std::vector<double> next(term.size() + 1, 0.0);
                    for (size_t k = 0; k < term.size(); ++k) {
                        next[k] += term[k] * p0;
                        next[k + 1] += term[k] * p1;
                    }
                    term = next;
                }
                for (size_t k = 0; k < term.size() && k < size_t(order); ++k)
                    s.coeffs[size_t(d * order) + k] += term[k];
            }
    return s;
}

// A bicubic polynomial: x = 10 U, y = 10 V, z a mixed cubic.
inline std::vector<double> frt_bicubic(double scale)
{
    std::vector<double> poly(48, 0.0);
    poly[1] = scale;
    poly[16 + 4] = scale;
    const double z[16] = {1, 0.5, 0.1, 0.05, -0.3, 0.2, 0, 0.01, 0.04, 0, 0.02, 0, -0.05, 0.01, 0, 0.002};
    for (int i = 0; i < 16; ++i)
        poly[32 + size_t(i)] = z[i] * scale / 10.0;
    return poly;
}

// The patches of the polynomial (in the parameters U, V of the knots) cut
// at the distinct knots, each over its own unit square.
inline std::vector<tmw_patch> frt_patches_on_knots(const std::vector<double> &uk, const std::vector<double> &vk,
                                                   const std::vector<double> &poly)
{
    auto binom = [](int n, int k) {
        double b = 1;
        for (int i = 1; i <= k; ++i)
            b = b * (n - k + i) / i;
        return b;
    };
    std::vector<tmw_patch> out;
    for (size_t iu = 0; iu + 1 < uk.size(); ++iu)
        for (size_t iv = 0; iv + 1 < vk.size(); ++iv) {
            const double k = uk[iu], h = uk[iu + 1] - uk[iu], l = vk[iv], g = vk[iv + 1] - vk[iv];
            tmw_patch p{4, 4, std::vector<double>(48, 0.0)};
            for (int d = 0; d < 3; ++d)
                for (int b = 0; b < 4; ++b)
                    for (int a = 0; a < 4; ++a) {
                        const double A = poly[size_t(d * 16 + b * 4 + a)];
                        for (int q = 0; q <= b; ++q)
                            for (int pp = 0; pp <= a; ++pp)
                                p.coeffs[size_t(d * 16 + q * 4 + pp)] += A * binom(a, pp) * std::pow(k, a - pp) *
                                                                         std::pow(h, pp) * binom(b, q) *
                                                                         std::pow(l, b - q) * std::pow(g, q);
                    }
            out.push_back(p);
        }
    return out;
}

// Gauss-Legendre nodes and weights on [0, 1], n = 16.
inline void frt_gauss(std::vector<double> *x, std::vector<double> *w)
{
    const int n = 16;
    x->assign(n, 0);
    w->assign(n, 0);
    for (int i = 0; i < n; ++i) {
        double z = std::cos(M_PI * (i + 0.75) / (n + 0.5)), dp = 0;
        for (int it = 0; it < 100; ++it) {
            double p0 = 1, p1 = 0;
            for (int j = 0; j < n; ++j) {
                const double p2 = p1;
                p1 = p0;
                p0 = ((2 * j + 1) * z * p1 - j * p2) / (j + 1);
            }
            dp = n * (z * p0 - p1) / (z * z - 1);
            const double dz = p0 / dp;
            z -= dz;
            if (std::fabs(dz) < 1e-16)
                break;
        }
        (*x)[size_t(i)] = 0.5 * (1 - z);
        (*w)[size_t(i)] = 1.0 / ((1 - z * z) * dp * dp);
    }
}

// The area of the graph of the bicubic over [0, U1] x [0, V1] in its own
// parameters, by composite Gauss quadrature (exact to rounding for this
// smooth integrand).
inline double frt_area(const std::vector<double> &poly, double U1, double V1)
{
    std::vector<double> x, w;
    frt_gauss(&x, &w);
    const int cells = 8;
    double area = 0;
    for (int cu = 0; cu < cells; ++cu)
        for (int cv = 0; cv < cells; ++cv)
            for (size_t i = 0; i < x.size(); ++i)
                for (size_t j = 0; j < x.size(); ++j) {
                    const double U = (cu + x[i]) * U1 / cells, V = (cv + x[j]) * V1 / cells;
                    double su[3], sv[3];
                    for (int d = 0; d < 3; ++d) {
                        su[d] = sv[d] = 0;
                        for (int b = 0; b < 4; ++b)
                            for (int a = 0; a < 4; ++a) {
                                const double c = poly[size_t(d * 16 + b * 4 + a)];
                                if (a > 0)
                                    su[d] += c * a * std::pow(U, a - 1) * std::pow(V, b);
                                if (b > 0)
                                    sv[d] += c * b * std::pow(U, a) * std::pow(V, b - 1);
                            }
                    }
                    const double n0 = su[1] * sv[2] - su[2] * sv[1], n1 = su[2] * sv[0] - su[0] * sv[2],
                                 n2 = su[0] * sv[1] - su[1] * sv[0];
                    area += w[i] * w[j] * std::sqrt(n0 * n0 + n1 * n1 + n2 * n2) * (U1 / cells) * (V1 / cells);
                }
    return area;
}

// The u,v segments, local to their patches, of the boundary side of a
// surface of nu x nv patches from corner a to corner b (patch parameters,
// both on one boundary iso line): one straight segment per patch crossed.
inline std::vector<tmw_poly_segment> frt_boundary_uv(const double a[2], const double b[2], int nu, int nv)
{
    std::vector<tmw_poly_segment> out;
    const bool along_u = a[1] == b[1];
    const int spans = along_u ? nu : nv;
    const bool forward = along_u ? b[0] > a[0] : b[1] > a[1];
    for (int j = 0; j < spans; ++j) {
        const int patch = forward ? j + 1 : spans - j;
        const double s = forward ? 0.0 : 1.0, e = 1.0 - s;
        if (along_u) {
            const int pv = a[1] > 0 ? nv : 1;
            const double v = a[1] > 0 ? 1.0 : 0.0;
            out.push_back(frt_uv_segment(s, v, e, v, patch, pv));
        } else {
            const int pu = a[0] > 0 ? nu : 1;
            const double u = a[0] > 0 ? 1.0 : 0.0;
            out.push_back(frt_uv_segment(u, s, u, e, pu, patch));
        }
    }
    return out;
}

// The polynomial surface of the polynomial cut at the distinct knots uk x
// vk (subtype 2) with its B-spline block: cubic in both directions, the
// knots stored unless uniform.
inline tmw_element frt_bspline_surface_element(const std::string &name, const std::vector<double> &uk,
                                               const std::vector<double> &vk, bool uniform,
                                               const std::vector<double> &poly, int form)
{
    tmw_element s =
        tmw_surface_element(name, int(uk.size()) - 1, int(vk.size()) - 1, frt_patches_on_knots(uk, vk, poly), form);
    s.subtype = 2;
    auto block = [uniform](const std::vector<double> &k) {
        tmw_bspline_block b{int(k.size()) + 2, 3, 3, 1, k.front(), k.back(), {}};
        if (!uniform) {
            b.itype = 2;
            b.knots = {k.front(), k.front(), k.front()};
            b.knots.insert(b.knots.end(), k.begin(), k.end());
            b.knots.insert(b.knots.end(), {k.back(), k.back(), k.back()});
        }
        return b;
    };
    const tmw_bspline_block bu = block(uk), bv = block(vk);
    s.subs.push_back(tmw_bspline_block_sub(bu, &bv, false, form));
    return s;
}

#endif
