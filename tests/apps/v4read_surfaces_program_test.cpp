// v4read_vo2406 on a model of a polynomial surface, a NURBS surface and a
// plane in both machine forms, its NX part listed with nxpart_list as a user
// would: the B-surfaces evaluated from their listed poles and knots, the
// plane listed; a NURBS surface left out by the mask or damaged is said in
// the progress file, and only the damaged one fails the run.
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

bool surfprog_rational(const listed_bsurface &b)
{
    for (size_t i = 3; i < b.poles.size(); i += 4)
        if (b.poles[i] != 1.0)
            return true;
    return false;
}

const double kSurfprogRadius = 10.0, kSurfprogHeight = 4.0;

// A quarter of a cylinder about z, radius 10, z from 0 to 4: a rational
// arc of degree 2 along U, a line along V; with knots of its own (a V
// vector that is not clamped, say) it is a damaged element.
tmw_element surfprog_quarter_cylinder(int form, const std::vector<double> &vknots = {0, 0, 4, 4})
{
    const double R = kSurfprogRadius, w = std::sqrt(0.5);
    const size_t rows = vknots.size() - 2;
    std::vector<double> poles, weights;
    for (size_t r = 0; r < rows; ++r) {
        const double z = kSurfprogHeight * double(r) / double(rows - 1);
        poles.insert(poles.end(), {R, 0, z, R, R, z, 0, R, z});
        weights.insert(weights.end(), {1, w, 1});
    }
    return tmw_nurbs_surface_element("NS1", 3, int(rows), poles, weights,
                                     tmw_knots_from_vector(2, {0, 0, 0, 1, 1, 1}, 0, 1),
                                     tmw_knots_from_vector(1, vknots, 0, kSurfprogHeight), true, form);
}

}  // namespace

TEST(V4readSurfaces, PatchSurfaceNurbsSurfaceAndPlaneReachThePartInBothForms)
{
    // Bicubic over 2 x 3 patches: x = U, y = V, z = U V, U in 0 .. 2, V in 0 .. 3.
    std::vector<double> poly(48, 0.0);
    poly[1] = 1.0;
    poly[16 + 4] = 1.0;
    poly[32 + 5] = 1.0;
    const double o[3] = {0, 0, -5}, pu[3] = {1, 0, 0}, pv[3] = {0, 1, 0};
    for (int form : {TMW_AIX, TMW_MVS}) {
        v4read_scratch s;
        tmw_model m = tmw_workspace_model("SURFACES", form,
                                          {tmw_surface_element("S23", 2, 3, tmw_patches_of(2, 3, 3, 3, poly), form),
                                           surfprog_quarter_cylinder(form), tmw_plane_element("PL1", o, pu, pv, form)});
        program_run r = s.run(s.write_model(m, "surfaces.model"));
        EXPECT_EQ(r.exit_code, 0) << s.progress();
        int planes = 0;
        std::vector<listed_bsurface> b = listed_bsurfaces(s.part_listing(), &planes);
        EXPECT_EQ(planes, 1) << s.part_listing();
        ASSERT_EQ(b.size(), 2u) << s.part_listing();
        const bool first_rational = surfprog_rational(b[0]);
        ASSERT_NE(first_rational, surfprog_rational(b[1])) << s.part_listing();
        const listed_bsurface &patch = first_rational ? b[1] : b[0];
        const listed_bsurface &cylinder = first_rational ? b[0] : b[1];
        EXPECT_EQ(cylinder.nu * cylinder.nv, 6) << s.part_listing();
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                const double a = i / 4.0, c = j / 4.0;
                // NX runs 0 .. 1 over U = 2a, V = 3c.
                double got[3], want[3] = {2 * a, 3 * c, 6 * a * c};
                surfprog_point(patch, a, c, got);
                for (int d = 0; d < 3; ++d)
                    EXPECT_NEAR(got[d], want[d], 1e-9 * std::fmax(1.0, std::fabs(want[d])))
                        << "patch surface at " << a << "," << c;
                // Every point of the NURBS surface lies on the cylinder, and
                // its corners are those of the quarter.
                const double s0 = cylinder.uknots.front(), s1 = cylinder.uknots.back();
                const double t0 = cylinder.vknots.front(), t1 = cylinder.vknots.back();
                surfprog_point(cylinder, s0 + a * (s1 - s0), t0 + c * (t1 - t0), got);
                EXPECT_NEAR(std::hypot(got[0], got[1]), kSurfprogRadius, 1e-9 * kSurfprogRadius)
                    << "NURBS surface at " << a << "," << c;
                EXPECT_NEAR(got[2], kSurfprogHeight * c, 1e-9 * kSurfprogHeight) << "NURBS surface at " << a;
                if (i == 0 || i == 4) {
                    EXPECT_NEAR(i == 0 ? got[1] : got[0], 0.0, 1e-9 * kSurfprogRadius)
                        << "NURBS surface at " << a << "," << c;
                }
            }
    }
}

// What becomes of a NURBS surface beside a plane: read by default, left out
// (said, not a failure) by a mask that asks for no NURBS surfaces, and
// reported and counted when its record is damaged; the plane always stays.
TEST(V4readSurfaces, NurbsSurfaceReadLeftOutOrReportedButNeverSilent)
{
    struct nurbs_case {
        const char *name;
        const char *mask;  // mask file lines, none when empty
        std::vector<double> vknots;
        int exit_code;
        int surfaces;
        const char *line;  // in the progress file (none when empty)
    };
    const nurbs_case cases[] = {
        {"no mask file", "", {0, 0, 4, 4}, 0, 1, ""},
        {"surfaces and NURBS asked for", "ON SUR\nON NSU\n", {0, 0, 4, 4}, 0, 1, ""},
        {"NURBS surfaces masked out", "OFF NSU\n", {0, 0, 4, 4}, 0, 0, "not read: the mask leaves it out"},
        {"surface class masked out", "OFF SUR\nON NSU\n", {0, 0, 4, 4}, 0, 0, "not read: the mask leaves it out"},
        {"V knots not clamped", "", {0, 1, 2, 4, 4}, 1, 0, "ident NS1"},
    };
    const double o[3] = {0, 0, -5}, pu[3] = {1, 0, 0}, pv[3] = {0, 1, 0};
    for (const nurbs_case &c : cases)
        for (int form : {TMW_AIX, TMW_MVS}) {
            v4read_scratch s;
            tmw_model m = tmw_workspace_model(
                "SURFACES", form,
                {surfprog_quarter_cylinder(form, c.vknots), tmw_plane_element("PL1", o, pu, pv, form)});
            std::vector<std::string> more;
            if (c.mask[0]) {
                s.write_text("mask.txt", c.mask);
                more = {"mask", s.path("mask.txt")};
            }
            program_run r = s.run(s.write_model(m, "surfaces.model"), more);
            const std::string log = s.progress();
            EXPECT_EQ(r.exit_code, c.exit_code) << c.name << "\n" << log;
            EXPECT_NE(log.find(c.line), std::string::npos) << c.name << "\n" << log;
            // Nothing is said of a surface that was read.
            if (c.surfaces == 1) {
                EXPECT_EQ(log.find("NURBS surface catia id"), std::string::npos) << c.name << "\n" << log;
            }
            int planes = 0;
            std::vector<listed_bsurface> b = listed_bsurfaces(s.part_listing(), &planes);
            EXPECT_EQ(planes, 1) << c.name << "\n" << s.part_listing();
            EXPECT_EQ(int(b.size()), c.surfaces) << c.name << "\n" << s.part_listing();
        }
}
