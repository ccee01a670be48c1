// The tabulated cylinder's shared operations and its ruling-line edge
// refits: the directrix turned to a direction refuses a degenerate call and
// keeps a surface whose first directrix point lies off its line where it
// was; the whole surface moves by an offset; an edge laid on a ruling
// takes its vertices along by their fix states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_solvers/tcyl_ruling_refit.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/surface_projection.h"
#include "tests/brep/fix/tcyl_fix_fixtures.h"

namespace {

// A tcylinder of each generator kind, swept from P0 = (1, 2, 3) (off the
// line through the origin along its direction) along (1, 1, 1) / sqrt 3.
tcylinder *tr_offset_tcyl(int kind)
{
    const double s = 1 / std::sqrt(3.0), P0[3] = {1, 2, 3}, P1[3] = {1 + 4 * s, 2 + 4 * s, 3 + 4 * s};
    const double C[3] = {0.5, -0.25, 0.1}, x[3] = {1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0},
                 y[3] = {s / std::sqrt(2.0), s / std::sqrt(2.0), -2 * s / std::sqrt(2.0)};
    const double o[3] = {0.1, 0.2, 0.3};
    switch (kind) {
    case CONIC:
        return tf_tcyl(0, 4, P0, P1, CONIC, tf_arc(C, 1.5, 0.2, 2.5, x, y));
    case STRING:
        return tf_tcyl(0, 4, P0, P1, STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, -1.0, 0.5, 304));
    default:
        return tf_tcyl(-1, 3, P0, P1, PCURVE, tf_cubic({0, 0, 0, 1, 0.5, -1, 2, -0.5, 1, 3, 0, -1}, o));
    }
}

}  // namespace

TEST(TcylRecords, SetLineVecRefusesADegenerateCallAndChangesNothing)
{
    struct {
        const char *what;
        double vec[3], a, b;
    } cases[] = {
        {"a = b", {0, 0, 1}, 2.0, 2.0},
        {"a and b within 1e-5", {0, 0, 1}, 2.0, 2.0 + 5e-6},
        {"zero vector", {0, 0, 0}, 0.0, 4.0},
        {"vector below 1e-5 long", {3e-6, 0, 0}, 0.0, 4.0},
    };
    for (const auto &c : cases) {
        tcylinder *t = tr_offset_tcyl(CONIC);
        const std::vector<double> before = tf_grid(t);
        const double *P = static_cast<const string *>(t->directrix->curve)->sections[0].points;
        const std::vector<double> ends(P, P + 6);
        double vec[3] = {c.vec[0], c.vec[1], c.vec[2]};
        EXPECT_EQ(-1, set_tcyl_line_vec(t, vec, c.a, c.b)) << c.what;
        EXPECT_EQ(ends, std::vector<double>(P, P + 6)) << c.what;
        EXPECT_EQ(0.0, tf_max_apart(before, tf_grid(t))) << c.what;
        free_tcylinder(&t);
    }
    // A directrix of two sections is no line to turn.
    const double P0[3] = {0, 0, 0}, P1[3] = {0, 0, 1};
    tcylinder *t = tf_tcyl(0, 1, P0, P1, STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
    string *two = create_string(300, 2, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 300, 2, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 304);
    ASSERT_NE(nullptr, two);
    string *old = static_cast<string *>(t->directrix->curve);
    free_string(&old);
    t->directrix->curve = two;
    double vec[3] = {0, 0, 1};
    EXPECT_EQ(-1, set_tcyl_line_vec(t, vec, 0, 1));
    EXPECT_EQ(1.0, two->sections[0].points[5]);
    free_tcylinder(&t);
}

TEST(TcylRecords, SetLineVecKeepsASurfaceWhoseFirstDirectrixPointIsOffItsLine)
{
    for (int kind : {CONIC, STRING, PCURVE}) {
        tcylinder *t = tr_offset_tcyl(kind);
        const std::vector<double> before = tf_grid(t);
        double d[3], a = 0, b = 0;
        ASSERT_EQ(0, get_tcyl_line_dir(t, d, &a, &b));
        double vec[3] = {2 * d[0], 2 * d[1], 2 * d[2]};
        ASSERT_EQ(0, set_tcyl_line_vec(t, vec, a, b)) << kind;
        // vec normalised in place; the direction and extents unchanged.
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(d[k], vec[k], 1e-15);
        double d2[3], a2 = 0, b2 = 0;
        ASSERT_EQ(0, get_tcyl_line_dir(t, d2, &a2, &b2));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(d[k], d2[k], 1e-15) << kind;
        EXPECT_NEAR(a, a2, 1e-12);
        EXPECT_NEAR(b, b2, 1e-12);
        // The directrix now starts on its line through the origin ...
        const double *P = static_cast<const string *>(t->directrix->curve)->sections[0].points;
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(a * d[k], P[k], 1e-15);
        // ... and the surface has not moved.
        EXPECT_LE(tf_max_apart(before, tf_grid(t)), 1e-12) << kind;
        free_tcylinder(&t);
    }
}

TEST(TcylRecords, TranslateMovesEveryPointByTheOffsetAndDropsTheCache)
{
    const double off[3] = {1e-3, -2e-3, 0.5};
    for (int kind : {CONIC, STRING, PCURVE}) {
        tcylinder *t = tr_offset_tcyl(kind);
        const std::vector<double> before = tf_grid(t);
        // A projection leaves the point-inversion cache behind.
        const double X[3] = {1.5, 2.0, 3.5};
        double out9[9], uv[2] = {0, 0};
        project_point_to_tcylinder(X, t, 1e-9, 0, 0, out9, uv);
        ASSERT_NE(nullptr, t->cache) << kind;
        ASSERT_EQ(0, translate_tcylinder(off, t));
        EXPECT_EQ(nullptr, t->cache);
        const std::vector<double> after = tf_grid(t);
        for (size_t i = 0; i < after.size(); i++)
            EXPECT_NEAR(before[i] + off[i % 3], after[i], 1e-12) << kind;
        free_tcylinder(&t);
    }
    EXPECT_EQ(-1, translate_tcylinder(off, nullptr));
}

namespace {

// Rows for the ruling x = 0.25, y = 0 along z: an edge from vertex row 0
// near (0.25, 0, 0) to row 1 near (0.25, 0, 5) on a line, and, through
// row 0, the curves that may have placed it.
struct tr_ruling {
    tf_rows r;
    int e = -1, crossing = -1, parallel = -1;
    const double P[3] = {0.25, 0, 2}, D[3] = {0, 0, 1};
    tr_ruling()
    {
        r.vertex(0.2501, 0, 0);
        r.vertex(0.2497, 0.0002, 5);
        const double a[3] = {0.2501, 0, 0}, b[3] = {0.2497, 0.0002, 5};
        e = r.edge(r.line(a, b), 0, 1);
        // A line along x through row 0 (crosses the ruling at the origin's
        // height), and one running 0.01 off the ruling's direction.
        const double x0[3] = {-1, 0, 0}, x1[3] = {1, 0, 0};
        crossing = r.line(x0, x1);
        const double p0[3] = {0.2501 - 0.01, 0, -1}, p1[3] = {0.2501 + 0.01, 0, 1};
        parallel = r.line(p0, p1);
    }
};

}  // namespace

TEST(TcylRulingRefit, TheTwoNeighbourRefitHonoursEachFixState)
{
    struct {
        const char *what;
        int ctype, bound;  // bound: 0 none, 1 crossing line, 2 near-parallel line
        double x;          // where row 0 ends up along x
        int ctype_after;
    } cases[] = {
        {"free: onto the ruling, bound to the edge", 0, 0, 0.25, 1},
        {"bound, crossing curve: slides to where it meets the ruling", 1, 1, 0.25, 3},
        {"bound, near-parallel curve: stays", 1, 2, 0.2501, 3},
        {"placed by a point constraint: stays", 2, 0, 0.2501, 2},
        {"placed on two curves: stays", 3, 0, 0.2501, 3},
        {"corner of four surfaces: left alone", -4, 0, 0.2501, -4},
    };
    for (const auto &c : cases) {
        tr_ruling t;
        vertex_data &v = t.r.verts[0];
        v.ctype = c.ctype;
        v.ccurve1 = c.bound == 1 ? t.crossing : c.bound == 2 ? t.parallel : 0;
        ASSERT_EQ(0, refit_tcyl_2x_edge(&t.r.st.block, t.e, t.P, t.D, t.r.edges.data(), t.r.verts.data(), "type4"))
            << c.what;
        EXPECT_NEAR(c.x, t.r.org(0)[0], 1e-12) << c.what;
        EXPECT_NEAR(0.0, t.r.org(0)[1], 1e-12) << c.what;
        EXPECT_EQ(c.ctype_after, v.ctype) << c.what;
        if (c.ctype == 1) {
            EXPECT_EQ(t.r.curve_of(t.e), v.ccurve2) << c.what;
            EXPECT_EQ(0.0, v.cparam2) << c.what;
        }
        if (c.ctype == 0) {
            EXPECT_EQ(t.r.curve_of(t.e), v.ccurve1) << c.what;
            EXPECT_EQ(0.0, v.cparam1) << c.what;
        }
        // The free far end and the edge's line lie on the ruling.
        EXPECT_NEAR(0.25, t.r.org(1)[0], 1e-12);
        EXPECT_EQ(1.0, t.r.verts[1].cparam1);
        const double *q = t.r.record<string>(t.r.curve_of(t.e))->sections[0].points;
        for (int i = 0; i < 2; i++) {
            EXPECT_NEAR(0.25, q[3 * i], 1e-12);
            EXPECT_NEAR(0.0, q[3 * i + 1], 1e-12);
        }
    }
}

TEST(TcylRulingRefit, TypeFourAndSixMoveEveryVertexAndRefuseAConic)
{
    for (int six = 0; six < 2; six++) {
        tr_ruling t;
        t.r.verts[0].ctype = 3;
        t.r.verts[0].ccurve1 = t.crossing;
        auto refit = six ? refit_tcyl_type6_edge : refit_tcyl_type4_edge;
        ASSERT_EQ(0, refit(&t.r.st.block, t.e, t.P, t.D, t.r.edges.data(), t.r.verts.data()));
        for (int i = 0; i < 2; i++) {
            EXPECT_NEAR(0.25, t.r.org(i)[0], 1e-12);
            EXPECT_NEAR(0.0, t.r.org(i)[1], 1e-12);
            EXPECT_EQ(1, t.r.verts[i].ctype);
            EXPECT_EQ(t.r.curve_of(t.e), t.r.verts[i].ccurve1);
            EXPECT_EQ(double(i), t.r.verts[i].cparam1);
        }
        // A vertex already on the ruling stays put.
        const std::vector<double> was(t.r.org(0), t.r.org(0) + 3);
        ASSERT_EQ(0, refit(&t.r.st.block, t.e, t.P, t.D, t.r.edges.data(), t.r.verts.data()));
        EXPECT_EQ(was, std::vector<double>(t.r.org(0), t.r.org(0) + 3));
    }
    // A circular edge curve: the vertices move, the curve is refused.
    tf_rows r;
    r.vertex(1.0001, 0, 0);
    const double C[3] = {0, 0, 0};
    const int e = r.edge(r.st.add(CONIC, tf_circle(C, 1.0)), 0, 0);
    const double P[3] = {1, 0, 0}, D[3] = {0, 0, 1};
    EXPECT_EQ(-1, refit_tcyl_type4_edge(&r.st.block, e, P, D, r.edges.data(), r.verts.data()));
    EXPECT_EQ(-1, refit_tcyl_2x_edge(&r.st.block, e, P, D, r.edges.data(), r.verts.data(), "type6"));
    EXPECT_NEAR(1.0, r.org(0)[0], 1e-15);
}

TEST(TcylRulingRefit, ABSplineEdgeHasItsPolesLaidOnTheRuling)
{
    tf_rows r;
    r.vertex(0.3, 0.1, 0);
    r.vertex(0.2, -0.1, 3);
    const double o[3] = {5, 5, 5};
    const int c = r.st.add(PCURVE, tf_cubic({0.3, 0.1, 0, 0.31, 0.05, 1, 0.22, -0.02, 2, 0.2, -0.1, 3}, o));
    const int e = r.edge(c, 0, 1);
    const double P[3] = {0.25, 0, 0}, D[3] = {0, 0, 1};
    ASSERT_EQ(0, refit_tcyl_2xtype6_edge(&r.st.block, e, P, D, r.edges.data(), r.verts.data()));
    const pcurve *pc = r.record<pcurve>(c);
    for (int i = 0; i < pc->npoints; i++) {
        EXPECT_NEAR(0.25, pc->points[4 * i] + pc->origin[0], 1e-12);
        EXPECT_NEAR(0.0, pc->points[4 * i + 1] + pc->origin[1], 1e-12);
        EXPECT_EQ(1.0, pc->points[4 * i + 3]);
    }
    EXPECT_NEAR(3.0, pc->points[4 * 3 + 2] + pc->origin[2], 1e-12);
}
