// The CSG example's contour, revolved, surface and sweep solids (PRISM10 to
// CLS19) carry, beside their histories, the exact B-rep a CATIA V4 solid
// keeps. Run as a new user runs it, in clean directories, v4read_vo2406
// without "smart" reads those bodies by the exact-solid pass and with
// "smart" builds the solids from their histories: each part holds each
// solid once, of the closed-form volume and area, valid by the kernel's
// checker, standing where the closed form puts its centre, and the two
// parts agree.
#include "part_body_listings.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double cxp_pi = 3.14159265358979323846;

struct cxp_solid {
    std::string name;
    double volume, area;  // cubic and square millimetres
    double centre[3];     // millimetres
};

// Simpson's rule over [a, b] in 4000 intervals.
double cxp_simpson(double a, double b, const std::function<double(double)> &f)
{
    const int n = 4000;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += (i % 2 ? 4 : 2) * f(a + (b - a) * i / n);
    return sum * (b - a) / (3 * n);
}

// A tube of radius r about the quarter turn [t0, t1] of radius big about
// (ax, ay): its volume and its moments in x and y, from the volume element
// rho dtheta dA (the section's second moment about the axis is
// pi r^2 big^2 + pi r^4 / 4).
struct cxp_mass {
    double volume, mx, my, mz;
};

cxp_mass cxp_bent_tube(double ax, double ay, double big, double r, double t0, double t1)
{
    const double v = cxp_pi * r * r * big * (t1 - t0), k = cxp_pi * r * r * big * big + cxp_pi * r * r * r * r / 4;
    return {v, ax * v + k * (std::sin(t1) - std::sin(t0)), ay * v + k * (std::cos(t0) - std::cos(t1)), 0};
}

// CLS19 closes the two cubic quarters (control points r, k r of the
// circle of radius 2 about x = 830, z = 0) along y over 5 with the plane
// z = 0: the section's area and z moment by Green's theorem, its arc by
// length.
cxp_solid cxp_close(void)
{
    const double r = 2, k = 4.0 / 3.0 * std::tan(cxp_pi / 8), length = 5;
    // The first quarter from (r, 0) to (0, r) about the axis; the other is
    // its mirror.
    const double px[4] = {r, r, k * r, 0}, pz[4] = {0, k * r, r, r};
    auto point = [&](const double *c, double s) {
        return (1 - s) * (1 - s) * (1 - s) * c[0] + 3 * s * (1 - s) * (1 - s) * c[1] + 3 * s * s * (1 - s) * c[2] +
               s * s * s * c[3];
    };
    auto slope = [&](const double *c, double s) {
        return 3 * (1 - s) * (1 - s) * (c[1] - c[0]) + 6 * s * (1 - s) * (c[2] - c[1]) + 3 * s * s * (c[3] - c[2]);
    };
    // Over the quarter counter-clockwise: area = -int z dx, z moment = -int z^2 / 2 dx.
    const double area = 2 * cxp_simpson(0, 1, [&](double s) { return -point(pz, s) * slope(px, s); });
    const double moment =
        2 * cxp_simpson(0, 1, [&](double s) { return -point(pz, s) * point(pz, s) / 2 * slope(px, s); });
    const double arc = 2 * cxp_simpson(0, 1, [&](double s) { return std::hypot(slope(px, s), slope(pz, s)); });
    return {"CLS19", area * length, 2 * area + arc * length + 2 * r * length, {830, length / 2, moment / area}};
}

std::vector<cxp_solid> cxp_solids(void)
{
    const double q = 40 / (3 * cxp_pi);  // the centroid of the quarter disk of radius 10 from its sides
    const cxp_mass bend15 = cxp_bent_tube(650, 10, 10, 1, -cxp_pi / 2, 0),
                   tube15 = {10 * cxp_pi, 645 * 10 * cxp_pi, 0, 0};
    const double v15 = bend15.volume + tube15.volume;
    const cxp_mass bend16 = cxp_bent_tube(700, 0, 20, 2, 0, cxp_pi / 2);
    return {
        {"PRISM10", 5000, 2200, {411, 11, 5}},
        {"HOLE11", (400 - 25 * cxp_pi) * 10, 1600 + 50 * cxp_pi, {450, 10, 5}},
        {"PYR12", 2000, 400 + 40 * std::sqrt(325.0), {490, 10, 3.75}},
        {"VASE13", 2000 * cxp_pi, 600 * cxp_pi, {600, 0, 10}},
        {"VASE14", 500 * cxp_pi, 150 * cxp_pi + 400, {600 + q, q, 10}},
        {"PIPE15",
         v15,
         2 * cxp_pi * (10 + 5 * cxp_pi) + 2 * cxp_pi,
         {(bend15.mx + tube15.mx) / v15, bend15.my / v15, 0}},
        {"SWEEP16",
         bend16.volume,
         40 * cxp_pi * cxp_pi + 8 * cxp_pi,
         {bend16.mx / bend16.volume, bend16.my / bend16.volume, 0}},
        {"OFS17", 84, 122, {802, 1.5, -1.5}},
        {"PRJ18", 10, 42, {810.5, 0.5, 5}},
        cxp_close(),
    };
}

struct cxp_variant {
    const char *label;
    std::vector<std::string> words;
};

bool cxp_near(double want, double got)
{
    return std::fabs(got - want) <= 1e-6 * std::fabs(want);
}

struct cxp_part {
    int code = -1;
    std::string log;
    std::vector<nxpart_body> bodies;
    std::vector<kernel_listed_body> kernel;
};

// The example model made and translated in a directory of its own, so
// that no sub-part an earlier run left is opened instead of written.
cxp_part cxp_translate(const cxp_variant &v, const std::vector<std::string> &words)
{
    scratch_dir d;
    cxp_part p;
    EXPECT_EQ(0, make_csg_example(d.dir, v.words));
    p.code = translate_csg_example(d.dir, words);
    p.log = read_file(d.path("qxcprogresscu.log"));
    const part_body_listings l = list_part_bodies(d.path("c.prt"), d.dir);
    p.bodies = l.bodies;
    p.kernel = l.kernel;
    return p;
}

// The progress file's ERROR lines that name the solid, by its name or by
// a store id the reader gave it: its exact body's ("Catia solid NAME catia
// id C gco entid N") or its history's ("csg solid catia id C ident NAME
// layer L processed - gco id N").
std::string cxp_errors_naming(const std::string &log, const std::string &name)
{
    std::vector<std::string> ids;
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        size_t at = std::string::npos;
        if (line.compare(0, 12 + name.size() + 10, "Catia solid " + name + " catia id ") == 0)
            at = line.find(" gco entid "), at = at == std::string::npos ? at : at + 11;
        else if (line.compare(0, 19, "csg solid catia id ") == 0 &&
                 line.find(" ident " + name + " ") != std::string::npos)
            at = line.rfind(" gco id "), at = at == std::string::npos ? at : at + 8;
        if (at != std::string::npos)
            ids.push_back(line.substr(at, line.find(' ', at) - at));
    }
    std::string out;
    for (const std::string &line : lines) {
        if (line.find("ERROR") == std::string::npos)
            continue;
        bool names = line.find(name) != std::string::npos;
        for (const std::string &id : ids)
            names = names || line.find("solid " + id + " ") != std::string::npos ||
                    line.find("gco id " + id + " ") != std::string::npos;
        if (names)
            out += line + "\n";
    }
    return out;
}

class CsgExactProfiles : public ::testing::TestWithParam<cxp_variant> {};

TEST_P(CsgExactProfiles, BothRoadsGiveTheClosedFormSolidsOnce)
{
    const cxp_part smart = cxp_translate(GetParam(), {"smart"});
    const cxp_part exact = cxp_translate(GetParam(), {});
    for (const cxp_solid &s : cxp_solids()) {
        SCOPED_TRACE(s.name);
        // Without smart the exact-solid pass reads the body and the CSG pass
        // leaves the history; with smart the history is built.
        EXPECT_NE(std::string::npos, exact.log.find("Solide " + s.name + " brep evaluation.\n")) << exact.log;
        EXPECT_EQ(std::string::npos, smart.log.find("Solide " + s.name + " brep evaluation.\n"));
        EXPECT_NE(std::string::npos, exact.log.find("Ident " + s.name + " Type 70 Colour 1 ent type brep solid"));
        EXPECT_NE(std::string::npos, exact.log.find("Catia solid " + s.name + " catia id "));
        EXPECT_EQ("", cxp_errors_naming(exact.log, s.name));

        const nxpart_body *a = only_body_named(smart.bodies, s.name), *b = only_body_named(exact.bodies, s.name);
        ASSERT_TRUE(a && b);
        for (const nxpart_body *body : {a, b}) {
            EXPECT_EQ("solid", body->kind);
            EXPECT_TRUE(body->checked);
            EXPECT_TRUE(cxp_near(s.volume * 1e-9, body->volume)) << body->volume;
            EXPECT_TRUE(cxp_near(s.area * 1e-6, body->area)) << body->area;
        }
        EXPECT_TRUE(cxp_near(a->volume, b->volume)) << a->volume << " " << b->volume;
        EXPECT_TRUE(cxp_near(a->area, b->area)) << a->area << " " << b->area;

        // Measured again by the kernel's own checker on the transmit files:
        // one valid body of the closed form standing where its centre is.
        for (const cxp_part *p : {&smart, &exact}) {
            int matches = 0;
            for (const kernel_listed_body &k : p->kernel) {
                bool stands = cxp_near(s.volume, k.volume);
                for (int i = 0; i < 3; ++i)
                    stands = stands && std::fabs(k.centre[i] - s.centre[i]) <= 1e-4;
                if (stands) {
                    ++matches;
                    EXPECT_TRUE(cxp_near(s.area, k.area)) << k.area;
                    EXPECT_TRUE(k.valid);
                }
            }
            EXPECT_EQ(1, matches) << (p == &smart ? "smart" : "exact");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, CsgExactProfiles,
                         ::testing::Values(cxp_variant{"mm_aix", {}}, cxp_variant{"inch_mvs", {"--inch", "--mvs"}}),
                         [](const ::testing::TestParamInfo<cxp_variant> &i) { return std::string(i.param.label); });

}  // namespace
