// v4read_vo2406 on a model of a polynomial surface and a plane in both
// machine forms, its NX part listed with nxpart_list as a user would: the
// B-surface evaluated from its listed poles and knots, the plane listed.
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A B-surface as nxpart_list prints it.
struct listed_bsurface {
    int nu = 0, nv = 0, ku = 0, kv = 0;
    std::vector<double> uknots, vknots, poles;  // poles x w, y w, z w, w
};

std::vector<double> numbers_after(const std::string &line, const std::string &key, size_t count)
{
    std::vector<double> out;
    // The last use of the key: "poles" also follows "bsurface".
    size_t at = line.rfind(" " + key + " ");
    if (at == std::string::npos)
        return out;
    std::istringstream in(line.substr(at + key.size() + 2));
    double v;
    while (out.size() < count && in >> v)
        out.push_back(v);
    return out;
}

std::vector<listed_bsurface> listed_bsurfaces(const std::string &listing, int *planes)
{
    std::vector<listed_bsurface> out;
    std::istringstream in(listing);
    std::string line;
    *planes = 0;
    while (std::getline(in, line)) {
        if (line.find(" type 46/0 ") != std::string::npos && line.find(" plane origin ") != std::string::npos)
            ++*planes;
        if (line.find(" type 43/0 ") == std::string::npos)
            continue;
        listed_bsurface b;
        std::vector<double> sizes = numbers_after(line.substr(0, line.find(" orders ")), "poles", 2);
        std::vector<double> orders = numbers_after(line, "orders", 2);
        if (sizes.size() != 2 || orders.size() != 2)
            continue;
        b.nu = (int)sizes[0], b.nv = (int)sizes[1], b.ku = (int)orders[0], b.kv = (int)orders[1];
        b.uknots = numbers_after(line, "uknots", size_t(b.nu + b.ku));
        b.vknots = numbers_after(line, "vknots", size_t(b.nv + b.kv));
        b.poles = numbers_after(line, "poles", size_t(4 * b.nu * b.nv));
        if (b.uknots.size() != size_t(b.nu + b.ku) || b.vknots.size() != size_t(b.nv + b.kv) ||
            b.poles.size() != size_t(4 * b.nu * b.nv))
            continue;
        out.push_back(b);
    }
    return out;
}

// B-spline basis values of one direction at t (Cox - de Boor), the last
// span closed at its end.
std::vector<double> surfprog_basis(const std::vector<double> &k, int n, int order, double t)
{
    std::vector<double> N(k.size() - 1, 0.0);
    for (size_t i = 0; i + 1 < k.size(); ++i)
        if ((k[i] <= t && t < k[i + 1]) || (t == k[(size_t)n] && k[i] < t && t <= k[i + 1]))
            N[i] = 1.0;
    for (int p = 2; p <= order; ++p)
        for (size_t i = 0; i + p < k.size(); ++i) {
            double a = k[i + p - 1] - k[i], b = k[i + p] - k[i + 1];
            N[i] = (a > 0 ? (t - k[i]) / a * N[i] : 0) + (b > 0 ? (k[i + p] - t) / b * N[i + 1] : 0);
        }
    N.resize((size_t)n);
    return N;
}

void surfprog_point(const listed_bsurface &b, double s, double t, double out[3])
{
    std::vector<double> Nu = surfprog_basis(b.uknots, b.nu, b.ku, s);
    std::vector<double> Nv = surfprog_basis(b.vknots, b.nv, b.kv, t);
    double h[4] = {0, 0, 0, 0};
    for (int r = 0; r < b.nv; ++r)
        for (int c = 0; c < b.nu; ++c)
            for (int d = 0; d < 4; ++d)
                h[d] += Nu[(size_t)c] * Nv[(size_t)r] * b.poles[size_t(4 * (r * b.nu + c) + d)];
    for (int d = 0; d < 3; ++d)
        out[d] = h[d] / h[3];
}

}  // namespace

TEST(V4readSurfaces, PatchSurfaceAndPlaneReachThePartInBothForms)
{
    // Bicubic over 2 x 3 patches: x = U, y = V, z = U V, U in 0 .. 2, V in 0 .. 3.
    std::vector<double> poly(48, 0.0);
    poly[1] = 1.0;
    poly[16 + 4] = 1.0;
    poly[32 + 5] = 1.0;
    const double o[3] = {0, 0, -5}, pu[3] = {1, 0, 0}, pv[3] = {0, 1, 0};
    for (int form : {TMW_AIX, TMW_MVS}) {
        v4read_scratch s;
        tmw_model m = tmw_workspace_model(
            "SURFACES", form,
            {tmw_surface_element("S23", 2, 3, tmw_patches_of(2, 3, 3, 3, poly), form),
             tmw_plane_element("PL1", o, pu, pv, form)});
        program_run r = s.run(s.write_model(m, "surfaces.model"));
        EXPECT_EQ(r.exit_code, 0) << s.progress();
        int planes = 0;
        std::vector<listed_bsurface> b = listed_bsurfaces(s.part_listing(), &planes);
        EXPECT_EQ(planes, 1) << s.part_listing();
        ASSERT_EQ(b.size(), 1u) << s.part_listing();
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                const double a = i / 4.0, c = j / 4.0;
                // NX runs 0 .. 1 over U = 2a, V = 3c.
                double got[3], want[3] = {2 * a, 3 * c, 6 * a * c};
                surfprog_point(b[0], a, c, got);
                for (int d = 0; d < 3; ++d)
                    EXPECT_NEAR(got[d], want[d], 1e-9 * std::fmax(1.0, std::fabs(want[d])))
                        << "patch surface at " << a << "," << c;
            }
    }
}
