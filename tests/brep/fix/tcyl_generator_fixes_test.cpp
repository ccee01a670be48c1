// Tabulated cylinder fixes types 1, 2 and 3: a tabulated cylinder takes the
// direction and generator of the neighbour it continues, refuses a
// neighbour whose generator holds other counts, keeps its arc's own x axis
// and angles when it is only laid onto the neighbour's circle, and its
// shared closed circle comes back as one whole turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/fix_solvers/tcyl_generator_fixes.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/brep/fix/tcyl_fix_fixtures.h"

namespace {

typedef int (*tg_fix)(gco_block *, int, constraint *, int, int, const face_data *, const edge_data *, vertex_data *,
                      double);

// A rod of radius 3 about z in two tabulated cylinders: the lower one (the
// neighbour, face row 0) from z = 0 to 4, the upper one (row 1) from 4 to
// 10 with its circle moved by `shift` along x; the circle at z = 4 is a
// closed edge of one vertex.
struct tg_rod {
    tf_rows r;
    int lower = -1, upper = -1, e = -1;
    explicit tg_rod(double shift)
    {
        const double o[3] = {0, 0, 0}, s[3] = {shift, 0, 0};
        const double z0[3] = {0, 0, 0}, z4[3] = {0, 0, 4}, z10[3] = {0, 0, 10};
        lower = r.st.add(TCYLINDER, tf_tcyl(0, 4, z0, z4, CONIC, tf_circle(o, 3)));
        upper = r.st.add(TCYLINDER, tf_tcyl(0, 6, z4, z10, CONIC, tf_circle(s, 3)));
        r.vertex(3 + shift / 2, 0, 4);
        const double mid[3] = {shift / 2, 0, 4};
        e = r.edge(r.st.add(CONIC, tf_circle(mid, 3)), 0, 0, lower, upper);
    }
    tcylinder *t(int id) { return r.record<tcylinder>(id); }
};

}  // namespace

TEST(TcylGeneratorFixes, TypeOneAndTwoGiveTheRodTheNeighboursCircleAndAWholeTurnEdge)
{
    set_default_translator_options();
    for (tg_fix fix : {fix_tcyl_type1, fix_tcyl_type2}) {
        tg_rod rod(5e-4);
        tf_face_rows f({rod.lower, rod.upper}, {{rod.e}, {rod.e}});
        const int col = f.add(1, fix == fix_tcyl_type1 ? 1 : 2, 0);
        ASSERT_EQ(0, fix(&rod.r.st.block, 1, f.table, rod.upper, col, f.faces.data(), rod.r.edges.data(),
                         rod.r.verts.data(), 2.5e-7));
        const conic *g = static_cast<const conic *>(rod.t(rod.upper)->generator->curve);
        const conic *n = static_cast<const conic *>(rod.t(rod.lower)->generator->curve);
        EXPECT_TRUE(g->vertex.x == n->vertex.x && g->vertex.y == n->vertex.y && g->vertex.z == n->vertex.z);
        EXPECT_EQ(n->hmajor, g->hmajor);
        // The upper piece keeps its place along z: directrix 4 .. 10.
        double d[3], a = 0, b = 0;
        ASSERT_EQ(0, get_tcyl_line_dir(rod.t(rod.upper), d, &a, &b));
        EXPECT_NEAR(4.0, a, 1e-12);
        EXPECT_NEAR(10.0, b, 1e-12);
        // The joining circle: radius 3 about the axis, one whole turn through
        // its vertex.
        const conic *c = rod.r.record<conic>(rod.r.curve_of(rod.e));
        double C[3];
        for (int k = 0; k < 3; k++)
            C[k] = c->orient[k][0] * c->vertex.x + c->orient[k][1] * c->vertex.y + c->orient[k][2] * c->vertex.z;
        EXPECT_NEAR(0.0, std::hypot(C[0], C[1]), 1e-12);
        EXPECT_NEAR(4.0, C[2], 1e-12);
        EXPECT_NEAR(3.0, c->hmajor, 1e-12);
        EXPECT_NEAR(kTfTwoPi, c->end_angle - c->start_angle, 1e-12);
        const double *V = rod.r.org(0);
        EXPECT_NEAR(3.0, std::hypot(V[0], V[1]), 1e-12);
        EXPECT_NEAR(4.0, V[2], 1e-12);
    }
}

TEST(TcylGeneratorFixes, ANeighbourWhoseGeneratorHoldsOtherCountsIsRefusedAndNothingChanges)
{
    set_default_translator_options();
    const double z0[3] = {0, 0, 0}, z4[3] = {0, 0, 4}, o[3] = {0, 0, 0};
    struct {
        const char *what;
        int type;
        void *(*own)();
        void *(*other)();
    } cases[] = {
        {"string of 3 points against 4", STRING,
         [] { return (void *)create_string(300, 3, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 1.0, 0.0, 304); },
         [] { return (void *)create_string(300, 4, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 1.0, 0.0, 3.0, 1.0, 0.0, 304); }},
        {"string of one section against two", STRING,
         [] { return (void *)create_string(300, 3, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 1.0, 0.0, 304); },
         [] {
             return (void *)create_string(300, 2, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 300, 2, 1.0, 0.0, 0.0, 2.0, 1.0, 0.0,
                                          304);
         }},
        {"B-spline of 4 poles against 5", PCURVE,
         [] {
             const double org[3] = {0, 0, 0};
             return (void *)tf_cubic({0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 0, 0}, org);
         },
         [] {
             const double poles[20] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, -1, 0, 1, 4, 0, 0, 1};
             const double knots[7] = {0, 0, 0, 0.5, 1, 1, 1}, range[2] = {0, 1}, org[3] = {0, 0, 0};
             return (void *)create_pcurve(702, 3, 5, poles, knots, org, 0, range, 0, 0, 0, 0, 0);
         }},
    };
    for (const auto &c : cases)
        for (tg_fix fix : {fix_tcyl_type1, fix_tcyl_type2, fix_tcyl_type3}) {
            tf_rows r;
            const double tilt[3] = {0.001, 0, 4};
            const int own = r.st.add(TCYLINDER, tf_tcyl(0, 4, z0, tilt, c.type, c.own()));
            const int other = r.st.add(TCYLINDER, tf_tcyl(0, 4, z0, z4, c.type, c.other()));
            const std::vector<double> before = tf_grid(r.record<tcylinder>(own));
            tf_face_rows f({own, other}, {{}, {}});
            const int col = f.add(0, 1, 1);
            EXPECT_EQ(-1,
                      fix(&r.st.block, 0, f.table, own, col, f.faces.data(), r.edges.data(), r.verts.data(), 2.5e-7))
                << c.what;
            EXPECT_EQ(0.0, tf_max_apart(before, tf_grid(r.record<tcylinder>(own)))) << c.what;
        }
    // A neighbour that is no tabulated cylinder.
    tf_rows r;
    const int own = r.st.add(TCYLINDER, tf_tcyl(0, 4, z0, z4, CONIC, tf_circle(o, 3)));
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const int flat = r.st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
    tf_face_rows f({own, flat}, {{}, {}});
    const int col = f.add(0, 1, 1);
    for (tg_fix fix : {fix_tcyl_type1, fix_tcyl_type2, fix_tcyl_type3})
        EXPECT_EQ(-1, fix(&r.st.block, 0, f.table, own, col, f.faces.data(), r.edges.data(), r.verts.data(), 2.5e-7));
}

TEST(TcylGeneratorFixes, TypeThreeLaysAnArcOnTheNeighboursCircleKeepingItsOwnXAxisAndAngles)
{
    set_default_translator_options();
    tf_rows r;
    // Own: an arc of radius 2.0005 about (0.001, 0, 0), turned 0.1 about
    // z, from 0.3 to 1.2, swept along a directrix tilted 1/4000 off z. The
    // neighbour: radius 2 about the origin, swept down the z axis.
    const double C[3] = {0.001, 0, 0}, x[3] = {std::cos(0.1), std::sin(0.1), 0},
                 y[3] = {-std::sin(0.1), std::cos(0.1), 0}, o[3] = {0, 0, 0};
    const double z0[3] = {0, 0, 0}, tilt[3] = {0.001, 0, 4}, top[3] = {0, 0, 10}, low[3] = {0, 0, 6};
    const int own = r.st.add(TCYLINDER, tf_tcyl(0, 4, z0, tilt, CONIC, tf_arc(C, 2.0005, 0.3, 1.2, x, y)));
    const double nx[3] = {1, 0, 0}, ny[3] = {0, 1, 0};
    const int other = r.st.add(TCYLINDER, tf_tcyl(0, 4, top, low, CONIC, tf_arc(o, 2.0, 0.0, 3.0, nx, ny)));
    tf_face_rows f({own, other}, {{}, {}});
    const int col = f.add(0, 3, 1);
    std::string log;
    {
        ef_log capture;
        // No edge is shared: the surface is fixed all the same, and the fix
        // says it found no edge.
        EXPECT_EQ(-1, fix_tcyl_type3(&r.st.block, 0, f.table, own, col, f.faces.data(), r.edges.data(), r.verts.data(),
                                     2.5e-7));
        log = capture.text();
    }
    EXPECT_NE(std::string::npos, log.find("Error in location of tcyl type3 constraint edge")) << log;
    const tcylinder *t = r.record<tcylinder>(own);
    double d[3], a = 0, b = 0;
    ASSERT_EQ(0, get_tcyl_line_dir(t, d, &a, &b));
    // Its own sense along z, its own extents.
    EXPECT_NEAR(1.0, d[2], 1e-15);
    EXPECT_NEAR(0.0, a, 1e-12);
    EXPECT_NEAR(std::sqrt(16 + 1e-6), b, 1e-12);
    const conic *g = static_cast<const conic *>(t->generator->curve);
    EXPECT_DOUBLE_EQ(2.0, g->hmajor);
    EXPECT_EQ(0.3, g->start_angle);
    EXPECT_EQ(1.2, g->end_angle);
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(x[k], g->orient[k][0], 1e-15);
        EXPECT_NEAR(y[k], g->orient[k][1], 1e-15);
        EXPECT_NEAR(k == 2 ? 1.0 : 0.0, g->orient[k][2], 1e-15);
    }
    EXPECT_NEAR(0.0, g->vertex.x, 1e-15);
    EXPECT_NEAR(0.0, g->vertex.y, 1e-15);
}

TEST(TcylGeneratorFixes, ACircularEdgeOnAStraightGeneratorIsRefused)
{
    set_default_translator_options();
    tf_rows r;
    const double z0[3] = {0, 0, 0}, z4[3] = {0, 0, 4}, c2[3] = {0, 0, 2};
    const int t =
        r.st.add(TCYLINDER, tf_tcyl(0, 4, z0, z4, STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304)));
    r.vertex(1, 0, 2);
    const int e = r.edge(r.st.add(CONIC, tf_circle(c2, 1)), 0, 0, t, -1);
    std::string log;
    {
        ef_log capture;
        EXPECT_EQ(-1, refit_tcyl_type1_2_edge(&r.st.block, t, e, r.edges.data(), r.verts.data(), 2.5e-7));
        log = capture.text();
    }
    EXPECT_NE(std::string::npos, log.find("Error in support for type1/2 conic curve")) << log;
}
