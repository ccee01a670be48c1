// Edges rebuilt on a changed surface of revolution: the plane section of a
// cylinder or cone given as a surface of revolution against its closed
// forms and Open CASCADE's quadric intersection, the cut of a curve to two
// points (a closed edge keeps its whole turn), an arc replaced by the
// section through its vertices, and the cylinder's cap circles rebuilt on
// a moved side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/fix_solvers/srev_edge_refit.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/brep/fix/srev_fix_fixtures.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

#ifdef QX_HAVE_OCCT
#include <IntAna_QuadQuadGeo.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>
#endif

namespace {

// The plane record through org with normal n (uvec any unit vector across).
plane *ser_plane(const double org[3], const double n[3])
{
    double u[3] = {n[1] * 0 - n[2] * 1, n[2] * 0 - n[0] * 0, n[0] * 1 - n[1] * 0};  // n x y
    if (std::hypot(u[0], std::hypot(u[1], u[2])) < 1e-6)
        u[0] = 1, u[1] = 0, u[2] = 0;
    const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double &x : u)
        x /= l;
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    return create_plane(2500, n[0], n[1], n[2], -(n[0] * org[0] + n[1] * org[1] + n[2] * org[2]), org, u, v);
}

// Points of the conic at 24 angles over its range.
void ser_samples(const conic *c, double out[24][3])
{
    for (int i = 0; i < 24; i++) {
        const double t = c->start_angle + (c->end_angle - c->start_angle) * i / 24.0;
        eval_conic(c, 1, &t, 0, out[i]);
    }
}

}  // namespace

TEST(SrevPlaneSection, CylinderSectionsHaveTheirClosedForms)
{
    srevolution *cyl = sfx_line_srev(0, 0, 5.0, 0.0, 5.0, 4.0);
    struct {
        double tilt, z, a, b;
        char kind;
    } cases[] = {{0.0, 3.0, 5.0, 5.0, 'a'}, {sfx_pi / 3, 1.0, 10.0, 5.0, 'e'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tilt);
        const double n[3] = {std::sin(c.tilt), 0.0, std::cos(c.tilt)}, org[3] = {0, 0, c.z};
        plane *pl = ser_plane(org, n);
        conic *k = nullptr;
        ASSERT_EQ(0, srev_plane_section_conic(cyl, pl, &k));
        EXPECT_EQ(c.kind, k->type);
        EXPECT_NEAR(c.a, k->hmajor, 1e-12);
        EXPECT_NEAR(c.b, c.kind == 'e' ? k->hminor : k->hmajor, 1e-12);
        EXPECT_NEAR(0.0, k->start_angle, 0.0);
        EXPECT_NEAR(2 * sfx_pi, k->end_angle, 1e-15);
        double P[24][3];
        ser_samples(k, P);
        for (auto &p : P) {
            EXPECT_NEAR(5.0, std::hypot(p[0], p[1]), 1e-12);
            EXPECT_NEAR(0.0, (p[0] - org[0]) * n[0] + (p[1] - org[1]) * n[1] + (p[2] - org[2]) * n[2], 1e-12);
        }
        // The section's x axis runs along the steepest line of the plane.
        EXPECT_NEAR(0.0, k->orient[1][0], 1e-12);
        free_conic(&k);
        free_plane(&pl);
    }
    // A plane along the axis cuts no ellipse.
    const double org[3] = {1, 0, 0}, n[3] = {1, 0, 0};
    plane *pl = ser_plane(org, n);
    conic *k = nullptr;
    EXPECT_EQ(-1, srev_plane_section_conic(cyl, pl, &k));
    EXPECT_EQ(nullptr, k);
    free_plane(&pl);
    free_srevolution(&cyl);
}

TEST(SrevPlaneSection, ConeSectionsAgreeWithOpenCascade)
{
    // Radius 2 at z = 0, opening by 20 degrees, the generator upwards.
    const double b = 20 * sfx_pi / 180, r = 2.0;
    srevolution *cone_like = sfx_line_srev(0, 0, r, 0.0, r + 4 * std::tan(b), 4.0);
    for (double tilt_deg : {0.0, 30.0, 50.0, -40.0}) {
        SCOPED_TRACE(tilt_deg);
        const double tilt = tilt_deg * sfx_pi / 180;
        const double n[3] = {std::sin(tilt), 0.0, std::cos(tilt)}, org[3] = {0, 0, 3};
        plane *pl = ser_plane(org, n);
        conic *k = nullptr;
        ASSERT_EQ(0, srev_plane_section_conic(cone_like, pl, &k));
        double P[24][3];
        ser_samples(k, P);
        for (auto &p : P) {
            EXPECT_NEAR(r + p[2] * std::tan(b), std::hypot(p[0], p[1]), 1e-9);
            EXPECT_NEAR(0.0, (p[0] - org[0]) * n[0] + (p[1] - org[1]) * n[1] + (p[2] - org[2]) * n[2], 1e-9);
        }
#ifdef QX_HAVE_OCCT
        const gp_Pln pln(gp_Pnt(org[0], org[1], org[2]), gp_Dir(n[0], n[1], n[2]));
        const gp_Cone cone(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), b, r);
        IntAna_QuadQuadGeo inter(pln, cone, 1e-12, 1e-12);
        ASSERT_TRUE(inter.IsDone());
        gp_Pnt centre;
        double major = 0, minor = 0;
        if (inter.TypeInter() == IntAna_Circle) {
            centre = inter.Circle(1).Location();
            major = minor = inter.Circle(1).Radius();
        } else {
            ASSERT_EQ(IntAna_Ellipse, inter.TypeInter());
            centre = inter.Ellipse(1).Location();
            major = inter.Ellipse(1).MajorRadius();
            minor = inter.Ellipse(1).MinorRadius();
        }
        double C[3];
        for (int i = 0; i < 3; i++)
            C[i] = k->orient[i][0] * k->vertex.x + k->orient[i][1] * k->vertex.y + k->orient[i][2] * k->vertex.z;
        EXPECT_NEAR(centre.X(), C[0], 1e-9);
        EXPECT_NEAR(centre.Y(), C[1], 1e-9);
        EXPECT_NEAR(centre.Z(), C[2], 1e-9);
        EXPECT_NEAR(major, k->hmajor, 1e-9);
        EXPECT_NEAR(minor, k->type == 'a' ? k->hmajor : k->hminor, 1e-9);
#endif
        free_conic(&k);
        free_plane(&pl);
    }
    // A plane parallel to a generator: a parabola, refused.
    const double along[3] = {std::cos(b), 0.0, -std::sin(b)}, org[3] = {0, 0, 3};
    plane *pl = ser_plane(org, along);
    conic *k = nullptr;
    EXPECT_EQ(-1, srev_plane_section_conic(cone_like, pl, &k));
    free_plane(&pl);
    free_srevolution(&cone_like);
}

TEST(SrevTrim, ConicsAreCutToTheirPointsAndAClosedEdgeKeepsTheWholeTurn)
{
    const double c0[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    struct {
        double a1, a2;  // angles of the start and end points
        double sign;    // +1 tangent along the circle, -1 against it
        double start, end;
    } cases[] = {
        {0.5, 1.0, 1, 0.5, 1.0},
        {1.0, 0.5, 1, 1.0, 0.5 + 2 * sfx_pi},     // end below start: raised a whole turn
        {1.0, 1.0, 1, 1.0, 1.0 + 2 * sfx_pi},     // one vertex at both ends
        {0.5, 1.0, -1, -0.5, -1.0 + 2 * sfx_pi},  // against: reversed, angles negated
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.a1 * 10 + c.a2 + c.sign);
        conic *k = create_conic(200, c0, 2.0, 0.0, 2 * sfx_pi, I);
        const double ends[6] = {2 * std::cos(c.a1), 2 * std::sin(c.a1), 0, 2 * std::cos(c.a2), 2 * std::sin(c.a2), 0};
        const double T[3] = {-c.sign * std::sin(c.a1), c.sign * std::cos(c.a1), 0};
        ASSERT_EQ(0, trim_curve_to_points(k, CONIC, ends, T));
        EXPECT_NEAR(c.start, k->start_angle, 1e-12);
        EXPECT_NEAR(c.end, k->end_angle, 1e-12);
        EXPECT_EQ(c.sign > 0 ? 1.0 : -1.0, k->orient[2][2]);
        double P[3];
        eval_conic(k, 1, &k->start_angle, 0, P);
        EXPECT_NEAR(ends[0], P[0], 1e-12);
        EXPECT_NEAR(ends[1], P[1], 1e-12);
        free_conic(&k);
    }
    EXPECT_EQ(-1, trim_curve_to_points(nullptr, 7, c0, c0));
}

TEST(SrevTrim, APcurveEndingBeforeItsStartIsTakenOnlyAgainstItsTangent)
{
    const double o[3] = {0, 0, 0}, poles[16] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 2, 1, 0, 0, 3, 1};
    const double knots[6] = {0, 0, 0, 1, 1, 1}, range[2] = {0, 1};
    const double ends[6] = {0, 0, 2, 0, 0, 1}, up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
    pcurve *pc = create_pcurve(702, 3, 4, poles, knots, o, 0, range, 0, 0, 0, 0, 0);
    EXPECT_EQ(-1, trim_pcurve_to_points(pc, ends, up));
    ASSERT_EQ(0, trim_pcurve_to_points(pc, ends, down));
    ASSERT_EQ(1, pc->trim);
    double P[6];
    const double t[2] = {pc->trim_start, pc->trim_end};
    ASSERT_EQ(0, eval_pcurve(pc, 2, t, 0, P));
    EXPECT_NEAR(2.0, P[2], 1e-6);
    EXPECT_NEAR(1.0, P[5], 1e-6);
    free_pcurve(&pc);
}

TEST(SrevEdgeRefit, AnArcIsReplacedByTheSectionThroughItsVertices)
{
    // A cylinder of radius 5 about z; its edge an ellipse of the plane
    // tilted 60 degrees through (0, 0, 1), first drawn 1e-4 off.
    set_default_translator_options();
    brep_test_store st;
    const int S = st.add(SREVOLUTION, sfx_line_srev(0, 0, 5.0, -10.0, 5.0, 10.0));
    const double c = std::cos(sfx_pi / 3), s = std::sin(sfx_pi / 3);
    const double off[3] = {s, 1e-4, c};  // own frame: the world centre (0, 1e-4, 1)
    const double tilt[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    const int curve = st.add(CONIC, create_conic(204, off, 0.0, 10.0, 5.0, 0.2, 1.4, tilt));
    const int e = st.add_edge(curve);
    edge *ed = static_cast<edge *>(st.block.gco_data[e].entity);
    // The vertices on the true ellipse at angles 0.3 and 1.2.
    const double ang[2] = {0.3, 1.2};
    for (int k = 0; k < 2; k++) {
        double *V = static_cast<vertex *>(st.block.gco_data[ed->vertid[k]].entity)->org;
        const double x = 10 * std::cos(ang[k]), y = 5 * std::sin(ang[k]);
        V[0] = c * x, V[1] = y, V[2] = 1.0 + s * x;
    }
    ASSERT_EQ(0, refit_srev_section_conic(&st.block, S, e));
    const conic *k = static_cast<const conic *>(st.block.gco_data[curve].entity);
    EXPECT_EQ('e', k->type);
    EXPECT_NEAR(10.0, k->hmajor, 1e-9);
    EXPECT_NEAR(5.0, k->hminor, 1e-9);
    EXPECT_GT(k->orient[2][2], 0.0);  // the normal kept the old way
    EXPECT_GT(k->orient[0][0], 0.0);  // and the x axis
    double P[6];
    const double t[2] = {k->start_angle, k->end_angle};
    ASSERT_EQ(0, eval_conic(k, 2, t, 0, P));
    for (int j = 0; j < 2; j++) {
        const double *V = static_cast<vertex *>(st.block.gco_data[ed->vertid[j]].entity)->org;
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(V[i], P[3 * j + i], 1e-9);
    }
    EXPECT_LT(k->start_angle, k->end_angle);
    // Vertices straight above each other: the plane holds the axis, no
    // ellipse; the conic stays as it is.
    const conic before = *k;
    for (int j = 0; j < 2; j++) {
        double *V = static_cast<vertex *>(st.block.gco_data[ed->vertid[j]].entity)->org;
        V[0] = 5, V[1] = 0, V[2] = 1.0 + 2 * j;
    }
    EXPECT_EQ(-1, refit_srev_section_conic(&st.block, S, e));
    EXPECT_EQ(before.hmajor, k->hmajor);
    EXPECT_EQ(before.start_angle, k->start_angle);
    EXPECT_EQ(before.vertex.z, k->vertex.z);
}

TEST(SrevEdgeRefit, TheCylindersCapCirclesFollowItsMovedSideAsWholeTurns)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("cylinder", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, last_brep_solid(&s), &rows));
    const int side = sfx_face_row_of_kind(&s, rows, SREVOLUTION);
    ASSERT_GE(side, 0);
    const int S = static_cast<const face *>(s.gco_data[rows.faces[side].id].entity)->surfid;
    // The side moved 3e-4 along x: its edges are 3e-4 off it.
    sfx_move_srev(&s, S, 3e-4, 0, 0);
    {
        ef_log log;
        for (int k = 0; k < rows.faces[side].nedges; k++)
            EXPECT_EQ(0, refit_srev_edge(&s, S, rows.faces[side].edge_rows[k], rows.edges, rows.verts, rows.fix_tol));
        EXPECT_NE(std::string::npos, log.text().find("srev type1/2 curve")) << log.text();
    }
    for (int k = 0; k < rows.faces[side].nedges; k++) {
        const edge_data &e = rows.edges[rows.faces[side].edge_rows[k]];
        const int cid = static_cast<const edge *>(s.gco_data[e.id].entity)->curvid;
        ASSERT_EQ(CONIC, s.gco_data[cid].header->entity_type);
        const conic *c = static_cast<const conic *>(s.gco_data[cid].entity);
        EXPECT_NEAR(2 * sfx_pi, c->end_angle - c->start_angle, 1e-12);
        EXPECT_NEAR(1.5, c->hmajor, 1e-12);
        double C[3];
        for (int i = 0; i < 3; i++)
            C[i] = c->orient[i][0] * c->vertex.x + c->orient[i][1] * c->vertex.y + c->orient[i][2] * c->vertex.z;
        EXPECT_NEAR(3e-4, C[0], 1e-12);
        EXPECT_NEAR(0.0, C[1], 1e-12);
        const double *V = static_cast<const vertex *>(s.gco_data[rows.verts[e.vrow[0]].id].entity)->org;
        EXPECT_NEAR(1.5, std::hypot(V[0] - 3e-4, V[1]), 1e-12);
    }
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}
