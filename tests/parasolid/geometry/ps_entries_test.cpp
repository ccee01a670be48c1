// Store surface and curve entries made into kernel geometry by their type,
// in millimetre and inch models: the store evaluator and the kernel
// surface agree at 25 parameters; the kind words; the tag-map line.
#include "parasolid/geometry/ps_entries.h"
#include "parasolid/geometry/ps_swept_surfaces.h"

#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "geometry/entity_ops/surface_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/os/vec3.h"
#include "tests/parasolid/ps_test_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Straight-line distance between two points. Both must already be in the same unit, since nothing
// is converted here.
double entry_gap3(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Builds a one-span quadratic from three x, y, z poles, giving each weight 1. Degree 2 with 3
// poles takes 3 + 2 - 1 = 4 stored knots, so k0 and k1 are each written twice, and the curve's
// parameter runs from k0 to k1.
pcurve *entry_quadratic(const double p[9], double k0, double k1)
{
    double points[12] = {p[0], p[1], p[2], 1, p[3], p[4], p[5], 1, p[6], p[7], p[8], 1};
    double knots[4] = {k0, k0, k1, k1}, origin[3] = {0, 0, 0}, range[2] = {k0, k1};
    return create_pcurve(702, 2, 3, points, knots, origin, 0, range, 0, 0, 0, 0, 0);
}

// Uses up its argument: p is freed once the generator is made, and the caller's pointer is not
// cleared because it came by value. Pass a fresh curve, as the calls here do, and do not touch it
// afterwards.
generator *entry_generator(pcurve *p)
{
    generator *g = create_generator(1200, (int)PCURVE, (void **)&p);
    free_pcurve(&p);
    return g;
}

string *entry_line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return create_string(302, x0, y0, z0, x1, y1, z1, 304);
}

// The kernel parameters of a store (u, v), for the surfaces whose kernel
// parameterisation follows from how they are made.
using KernelParams = std::function<void(double u, double v, double *ku, double *kv)>;

struct SurfaceCase {
    const char *name;
    // The kind word create_ps_surface must write for this surface. Both ruled cases expect the
    // same one, so the word does not tell the joins apart.
    const char *word;
    // Adds the surface to the store: its id, the store (u, v) box to sample,
    // and the map to kernel parameters (none for the analytic surfaces, which
    // are checked against their kernel definition).
    std::function<int(PsTestStore &, double box[4], KernelParams *)> make;
};

const double entry_axis_frame[9] = {0.8, 0, 0.6, 0, 1, 0, -0.6, 0, 0.8};

// A ruled surface between two quadratics, curve 1 joined start to start
// (jdir 0) or end to start (jdir 1).
int entry_rsurface(PsTestStore &s, int jdir, double box[4], KernelParams *map)
{
    // Curve a lies around z = 0 and curve b around z = 60 to 70. They bend opposite ways in y and
    // end at different y, so joining the wrong ends gives visibly different points.
    double a[9] = {0, 0, 0, 50, 10, 0, 100, 0, 0}, b[9] = {0, 0, 60, 50, -10, 70, 100, 5, 60};
    string *corners = create_string(301, 0, nullptr, 304);
    generator *g1 = entry_generator(entry_quadratic(a, 0, 1));
    generator *g2 = entry_generator(entry_quadratic(b, 0, 1));
    rsurface *r = create_rsurface(1400, jdir, 0, 0.0, 1.0, &corners, &g1, &g2);
    free_string(&corners);
    free_generator(&g1);
    free_generator(&g2);
    // The box is ordered u low, v low, u high, v high. The map below is the same for both join
    // directions, so the kernel surface has to follow the store's own u and v even when curve 1 is
    // joined from its end.
    box[0] = 0, box[1] = 0, box[2] = 1, box[3] = 1;
    *map = [](double u, double v, double *ku, double *kv) { *ku = u, *kv = v; };
    return s.add(RSURFACE, r);
}

// The cone is not in the table: the kernel narrows a cone along its axis
// for a positive half angle, the store widens it (the writer passes the
// store angle negated, the reader negates the axis); ps_surfaces_test
// checks the data the cone reaches the kernel with and its points.
const std::vector<SurfaceCase> entry_surfaces = {
    {"psurface", "psurf",
     [](PsTestStore &s, double box[4], KernelParams *map) {
         // Three poles along u by two along v, u running fastest, four numbers each. The single
         // weight of 2, at (50, 80, 40), makes the surface rational, so a lost weight would move
         // the sampled points.
         double poles[] = {0, 0, 0, 1, 50, 0, 10, 1, 100, 0, 0, 1, 0, 80, 20, 1, 50, 80, 40, 2, 100, 80, 10, 1};
         double uk[4] = {0, 0, 3, 3}, vk[1] = {1}, origin[3] = {-20, 30, 5};
         double vk2[2] = {1, 2};
         (void)vk;
         psurface *p = create_psurface(802, 2, 1, 3, 2, poles, 0.0, uk, vk2, origin, 0, 0, 1, 0, 0, 0, 0);
         // Here u runs 0 to 3 and v runs 1 to 2. The ranges differ, so exchanged parameters would
         // not pass unnoticed.
         box[0] = 0, box[1] = 1, box[2] = 3, box[3] = 2;
         *map = [](double u, double v, double *ku, double *kv) { *ku = u, *kv = v; };
         return s.add(PSURFACE, p);
     }},
    {"surface of revolution", "srev",
     [](PsTestStore &s, double box[4], KernelParams *map) {
         double g[9] = {40, 20, -10, 55, 20, 10, 60, 20, 30};
         string *axis = entry_line(10, 20, 0, 10, 20, 50);
         generator *gen = entry_generator(entry_quadratic(g, 0, 1));
         srevolution *r = create_srevolution(1300, 0.3, 2.0, &axis, &gen);
         free_string(&axis);
         free_generator(&gen);
         // Store u runs along the generator and v is the angle, while the kernel takes the angle
         // first, so the map swaps them. The widened start is 0.3003 - 0.002 = 0.2983, which puts
         // the store's v = 0.3 at kernel angle 0.0017.
         box[0] = 0, box[1] = 0.3, box[2] = 1, box[3] = 2.0;
         // The generator keeps its parameter; the angle counts from the
         // start widened by 0.1 % of the sweep.
         double start = 1.001 * 0.3 - 0.001 * 2.0;
         *map = [start](double u, double v, double *ku, double *kv) { *ku = v - start, *kv = u; };
         return s.add(SREVOLUTION, r);
     }},
    {"tabulated cylinder", "tcyl",
     [](PsTestStore &s, double box[4], KernelParams *map) {
         double g[9] = {0, 0, 0, 30, 10, 0, 60, 0, 5};
         // The direction is (0, 60, 80), whose length is exactly 100 model units. The kernel's
         // second parameter is measured as length along it.
         string *dir = entry_line(5, -40, 5, 5, -40 + 60, 5 + 80);
         pcurve *gen = entry_quadratic(g, 0, 2);
         tcylinder *t = create_tcylinder(1100, 1.0, 3.0, STRING, (void **)&dir, PCURVE, (void **)&gen);
         free_string(&dir);
         free_pcurve(&gen);
         box[0] = 0, box[1] = 1, box[2] = 2, box[3] = 3;
         // The store's v from 1 to 3 becomes 0 to this length in metres: in millimetres v = 2
         // gives (2 - 1) / 2 * 0.1 = 0.05. The length is captured by value, so the scale factor
         // must be set before the case is made.
         double length = 100 / translator_options.scale_factor;
         *map = [length](double u, double v, double *ku, double *kv) { *ku = u, *kv = (v - 1) / 2 * length; };
         return s.add(TCYLINDER, t);
     }},
    {"ruled surface", "rsurf",
     [](PsTestStore &s, double box[4], KernelParams *map) { return entry_rsurface(s, 0, box, map); }},
    {"ruled surface joined end to start", "rsurf",
     [](PsTestStore &s, double box[4], KernelParams *map) { return entry_rsurface(s, 1, box, map); }},
    {"plane", "plane",
     [](PsTestStore &s, double box[4], KernelParams *) {
         // The numbers have to agree with each other: 0.6 * 10 + 0.8 * 30 - 30 = 0 puts the origin
         // on the plane, and u cross v gives the normal (0.6, 0, 0.8).
         double o[3] = {10, 20, 30}, u[3] = {0.8, 0, -0.6}, v[3] = {0, 1, 0};
         box[0] = -50, box[1] = -50, box[2] = 50, box[3] = 50;
         return s.add(PLANE, create_plane(2500, 0.6, 0.0, 0.8, -30.0, o, u, v));
     }},
    {"cylinder", "cylinder",
     [](PsTestStore &s, double box[4], KernelParams *) {
         double c[3] = {10, 20, 30}, ref[3] = {0.8, 0, -0.6}, axis[3] = {0.6, 0, 0.8};
         box[0] = -40, box[1] = 0, box[2] = 40, box[3] = 6;
         return s.add(CYLINDER, create_cylinder(3000, 25.0, c, ref, axis));
     }},
    {"sphere", "sphere",
     [](PsTestStore &s, double box[4], KernelParams *) {
         double c[3] = {10, 20, 30};
         box[0] = -1.2, box[1] = 0, box[2] = 1.2, box[3] = 6;
         return s.add(SPHERE, create_sphere(3202, 35.0, c));
     }},
    {"torus", "torus",
     [](PsTestStore &s, double box[4], KernelParams *) {
         double c[3] = {10, 20, 30};
         box[0] = 0, box[1] = 0, box[2] = 6, box[3] = 6;
         return s.add(TORUS, create_torus(3302, 60.0, 15.0, c));
     }},
};

// How far a point (metres) lies from an analytic kernel surface.
double off_analytic(int tag, const double *p)
{
    int type = 0, sense = 0, ifail = 0;
    double o[3], d[3], r[2];
    OUTSUR(&tag, &type, o, d, r, &sense, &ifail);
    EXPECT_EQ(0, ifail);
    // Everything is measured from the surface's own origin: h is the height along its direction d,
    // and rho the distance from the line through the origin along d. This needs d to be a unit
    // vector. The sense is not used, as a distance has no side.
    double q[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    double h = dot(q, d);
    // For a point on the axis, rounding can leave the difference slightly negative. Clamping to
    // zero keeps the square root from giving NaN.
    double rho = std::sqrt(std::max(0.0, dot(q, q) - h * h));
    switch (type) {
    case KI_surface_plane:
        return std::fabs(h);
    case KI_surface_cylinder:
        return std::fabs(rho - r[0]);
    case KI_surface_sphere:
        return std::fabs(std::sqrt(dot(q, q)) - r[0]);
    case KI_surface_torus:
        // In the half plane through the axis the tube is a circle of radius r[1] centred at (r[0],
        // 0). With radii 60 and 15, a point at rho 60 and h 15 gives hypot(0, 15) - 15 = 0.
        return std::fabs(std::hypot(rho - r[0], h) - r[1]);
    default:
        ADD_FAILURE() << "type " << type;
        return 1;
    }
}

class PsEntries : public PsKernelTest {};

// Each kind is made once per unit system in a fresh store, then sampled on a 5 by 5 grid. Store
// points are brought to metres and compared either with the kernel point at the mapped parameters
// or with the analytic definition.
TEST_F(PsEntries, EverySurfaceKindAgreesWithTheStoreInBothUnits)
{
    for (double units : {1.0, 25.4})
        for (const SurfaceCase &k : entry_surfaces) {
            SCOPED_TRACE(std::string(k.name) + (units == 1 ? " in mm" : " in inches"));
            translator_options.units_factor = units;
            // Model units per metre: 1000 for millimetres and about 39.37 for inches. Both options
            // must be set before the case is made, because making it may read them.
            translator_options.scale_factor = 1000 / units;
            PsTestStore store;
            double box[4];
            // Declared inside the loop so that it starts empty for each case. A case that leaves
            // it empty is sent to the analytic check below.
            KernelParams map;
            int id = k.make(store, box, &map);
            ASSERT_GE(id, 0);
            char word[PS_KIND_WORD_SIZE] = "?";
            int tag = 0;
            ASSERT_EQ(0, create_ps_surface(store.entries(), id, word, &tag)) << kernel_failure_text();
            EXPECT_STREQ(k.word, word);
            double size = 0;
            for (int i = 0; i < 5; i++)
                for (int j = 0; j < 5; j++) {
                    // The fractions are 0.05, 0.275, 0.5, 0.725 and 0.95, so samples stay off the
                    // box's edges. For v from 1 to 2 they run from 1.05 to 1.95.
                    double uv[2] = {box[0] + (box[2] - box[0]) * (0.05 + 0.225 * i),
                                    box[1] + (box[3] - box[1]) * (0.05 + 0.225 * j)};
                    double p[3];
                    ASSERT_EQ(0, eval_gco_surface(store.entries(), id, 1, uv, p));
                    for (double &x : p)
                        x /= translator_options.scale_factor;
                    // A running maximum that already includes the current point, so the tolerance
                    // is relative to the farthest point met so far: at 0.1 m from the origin a
                    // miss of 1e-10 m is allowed.
                    size = std::max(size, std::sqrt(dot(p, p)));
                    double off = 0;
                    if (map) {
                        double kuv[2], q[3];
                        map(uv[0], uv[1], &kuv[0], &kuv[1]);
                        int ifail = 0;
                        ENPOPS(&tag, kuv, q, &ifail);
                        ASSERT_EQ(0, ifail) << kernel_failure_text();
                        off = entry_gap3(p, q);
                    } else {
                        off = off_analytic(tag, p);
                    }
                    EXPECT_LT(off, 1e-9 * size) << uv[0] << " " << uv[1];
                }
        }
}

TEST_F(PsEntries, SurfacesOfRevolutionLeaveTheirRecordAndSnapTinyStartAngles)
{
    translator_options.units_factor = 1;
    translator_options.scale_factor = 1000;
    double g[9] = {40, 20, -10, 55, 20, 10, 60, 20, 30};
    string *axis = entry_line(10, 20, 0, 10, 20, 50);
    generator *gen = entry_generator(entry_quadratic(g, 0, 1));
    // The axis and generator stay with the caller. The axis is used again for the full turn
    // further down, so neither is freed until that record is made.
    srevolution *part = create_srevolution(1300, 0.3, 1.5, &axis, &gen);
    // A part turn is widened and turned to its start on a copy: the record
    // keeps its angles and untrimmed generator, so a retry makes the same.
    int first = 0, second = 0;
    ASSERT_EQ(0, create_ps_srev(part, &first)) << kernel_failure_text();
    // Compared exactly, since an angle that was widened and then put back could differ in its last
    // digits.
    EXPECT_EQ(0.3, part->start_angle);
    EXPECT_EQ(1.5, part->end_angle);
    EXPECT_EQ(0, static_cast<pcurve *>(part->generator->curve)->trim);
    ASSERT_EQ(0, create_ps_srev(part, &second));
    double kuv[2] = {1.0, 0.5}, a[3], b[3];
    int ifail = 0;
    ENPOPS(&first, kuv, a, &ifail);
    ENPOPS(&second, kuv, b, &ifail);
    // Exactly zero is expected: the same record taken twice through the same steps must give the
    // same numbers. A start angle turned in the record itself would be turned again the second
    // time and show up here.
    EXPECT_EQ(0, entry_gap3(a, b));
    free_srevolution(&part);
    // A full turn from 5e-8 starts at 0: nothing is turned.
    generator *gen2 = entry_generator(entry_quadratic(g, 0, 1));
    srevolution *full = create_srevolution(1300, 5e-8, 5e-8 + 2 * M_PI, &axis, &gen2);
    free_string(&axis);
    free_generator(&gen);
    free_generator(&gen2);
    // Switched on only now, so that the part turns made above do not add to the counts checked
    // below.
    kernel_journal_on(1);
    int whole = 0;
    ASSERT_EQ(0, create_ps_srev(full, &whole)) << kernel_failure_text();
    EXPECT_EQ(0, ps_journal_calls("CREROT"));
    EXPECT_EQ(1, ps_journal_calls("CRSIPS"));
    EXPECT_EQ(5e-8, full->start_angle);
    // The kernel's angle 0 is the store's angle 0, not 5e-8.
    double uv[2] = {0.5, 0}, p[3], q[3], kp[2] = {0, 0.5};
    ASSERT_EQ(0, eval_srevolution(full, 1, uv, p));
    for (double &x : p)
        x /= 1000;
    ENPOPS(&whole, kp, q, &ifail);
    // Tight enough to see the snap. At u = 0.5 the generator is 42.5 mm from the axis, so a start
    // left at 5e-8 would shift the point by about 2.1e-9 m, some two thousand times the tolerance.
    EXPECT_LT(entry_gap3(p, q), 1e-12);
    free_srevolution(&full);
}

// Arc and ellipse are both CONIC entries, yet get different words, so the word depends on the
// record's form as well as the entry type.
TEST_F(PsEntries, KindWordsOfCurvesAndRefusedTypes)
{
    translator_options.scale_factor = 1000;
    PsTestStore store;
    double v[3] = {0, 0, 0};
    const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int arc = store.add(CONIC, create_conic(200, v, 10.0, 0.0, 1.0, frame));
    int ellipse = store.add(CONIC, create_conic(204, v, 0.0, 20.0, 10.0, 0.0, 1.0, frame));
    int line = store.add(STRING, entry_line(0, 0, 0, 10, 0, 0));
    double g[9] = {0, 0, 0, 5, 5, 0, 10, 0, 0};
    int curve = store.add(PCURVE, entry_quadratic(g, 0, 1));
    // Only the entry type matters here: the record is an ordinary arc, filed as POINT to show that
    // the type alone gets it refused.
    int point = store.add(POINT, create_conic(200, v, 10.0, 0.0, 1.0, frame));
    struct Case {
        int id;
        const char *word;
        int result;
    } cases[] = {{arc, "arc", 0}, {ellipse, "conic", 0}, {line, "string", 0}, {curve, "pcurve", 0}, {point, "?", -1}};
    for (const Case &c : cases) {
        char word[PS_KIND_WORD_SIZE] = "?";
        // The word and tag start with values a successful call would not leave, so success has to
        // overwrite both. A refused curve must leave the word as it was and give no positive tag.
        int tag = -5;
        EXPECT_EQ(c.result, create_ps_curve(store.entries(), c.id, 1, word, &tag)) << c.word;
        EXPECT_STREQ(c.word, word);
        EXPECT_EQ(c.result == 0, tag > 0) << c.word;
    }
    char word[PS_KIND_WORD_SIZE] = "?";
    int tag = 0;
    // Surfaces refuse differently from curves: the result is the entry's type code instead of -1,
    // the word becomes a single blank and the tag is 0.
    EXPECT_EQ(CONIC, create_ps_surface(store.entries(), arc, word, &tag));
    EXPECT_STREQ(" ", word);
    EXPECT_EQ(0, tag);
}

TEST_F(PsEntries, TheTagMapLineNamesKindIdsAndTag)
{
    PsLogCapture log;
    // Turned off first, so that the lines found below prove the map prints regardless, and the
    // later check shows the setting is still off afterwards.
    g_run_log.progress_info_enabled = 0;
    std::snprintf(source_id_label, sizeof source_id_label, "%s", "CATIA id");
    translator_options.gco_tag_map = 1;
    print_gco_tag_map(12, 340, 77, 0, "plane");
    print_gco_tag_map(13, 341, 0, 1, "srev");
    std::string text = log.text();
    EXPECT_EQ(0, g_run_log.progress_info_enabled) << "the INFO level is forced on for the map only";
    EXPECT_NE(std::string::npos, text.find("GCO_TAG_MAP [plane] : GCO Id [12] HeId [340] PS Tag [77]"));
    EXPECT_NE(std::string::npos, text.find("GCO_TAG_MAP [srev] : GCO Id [13] HeId [341] PS Tag [??]"));
    EXPECT_NE(std::string::npos, text.find("INFO : gco id 12 CATIA id 340 Parasolids tag 77"));
    EXPECT_NE(std::string::npos, text.find("Error in Parasolids write on gco id 13 CATIA id 341 type srev"));
}

}  // namespace
