// Surfaces of revolution moved to touch a solved plane or cylinder-like
// neighbour: a cylinder and a cone resting on a plane, a ring lying on a
// plane, a cylinder made the neighbour tabulated cylinder, an elbow met by
// a pipe (with its information lines at their thresholds and a centre on
// its own axis refused), a cylinder through a sphere's centre. Every
// refitted edge is checked on both its surfaces at 33 points, feet by Open
// CASCADE where it is installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "brep/fix_solvers/srev_echo_type10.h"
#include "brep/fix_solvers/srev_plane_fixes.h"
#include "brep/fix_solvers/srev_type7_fix.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/brep/fix/srev_fix_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>
#endif

namespace {

struct sct_store {
    gco_block s{};
    sct_store()
    {
        set_default_translator_options();
        init_gco_block(&s, 1);
    }
    ~sct_store() { free_gco_block(&s); }
    int add(int type, void *record) { return add_brep_fixture_entry(&s, type, record, 'g'); }
};

// The surface of revolution about the axis A0 -> A1 of the line G0 -> G1
// (a whole turn).
srevolution *sct_line_srev(const double A[6], const double G[6])
{
    string *axis = create_string(302, A[0], A[1], A[2], A[3], A[4], A[5], 304);
    void *line = create_string(302, G[0], G[1], G[2], G[3], G[4], G[5], 304);
    generator *g = create_generator(1200, STRING, &line);
    srevolution *s = create_srevolution(1300, 0.0, 2 * sfx_pi, &axis, &g);
    string *l = static_cast<string *>(line);
    free_string(&l);
    free_string(&axis);
    free_generator(&g);
    return s;
}

// The same of the arc of radius r about C in the plane of axes x, y (the
// frame's rows given as its columns x, y, z).
srevolution *sct_arc_srev(const double A[6], const double C[3], const double x[3], const double y[3], double r,
                          double t0, double t1)
{
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    const double M[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
    const double local[3] = {C[0] * x[0] + C[1] * x[1] + C[2] * x[2], C[0] * y[0] + C[1] * y[1] + C[2] * y[2],
                             C[0] * z[0] + C[1] * z[1] + C[2] * z[2]};
    string *axis = create_string(302, A[0], A[1], A[2], A[3], A[4], A[5], 304);
    void *arc = create_conic(200, local, r, t0, t1, M);
    generator *g = create_generator(1200, CONIC, &arc);
    srevolution *s = create_srevolution(1300, 0.0, 2 * sfx_pi, &axis, &g);
    conic *c = static_cast<conic *>(arc);
    free_conic(&c);
    free_string(&axis);
    free_generator(&g);
    return s;
}

// The distance of P from surface id: Open CASCADE's foot where it is
// installed, else the store's own projection.
double sct_off(gco_block *s, int id, const double P[3])
{
#ifdef QX_HAVE_OCCT
    Handle(Geom_Surface) surf;
    const int type = s->gco_data[id].header->entity_type;
    if (type == PLANE) {
        const plane *p = static_cast<const plane *>(s->gco_data[id].entity);
        surf = new Geom_Plane(gp_Pln(gp_Pnt(p->org[0], p->org[1], p->org[2]), gp_Dir(p->a, p->b, p->c)));
    } else if (type == SREVOLUTION) {
        const srevolution *r = static_cast<const srevolution *>(s->gco_data[id].entity);
        const double *a = r->axis->sections[0].points;
        const gp_Ax1 axis(gp_Pnt(a[0], a[1], a[2]), gp_Dir(a[3] - a[0], a[4] - a[1], a[5] - a[2]));
        Handle(Geom_Curve) meridian;
        if (r->generator->type == STRING) {
            const double *g = static_cast<const string *>(r->generator->curve)->sections[0].points;
            meridian = new Geom_Line(gp_Pnt(g[0], g[1], g[2]), gp_Dir(g[3] - g[0], g[4] - g[1], g[5] - g[2]));
        } else {
            const conic *c = static_cast<const conic *>(r->generator->curve);
            double C[3];
            sfx_centre(c, C);
            meridian = new Geom_Circle(
                gp_Ax2(gp_Pnt(C[0], C[1], C[2]), gp_Dir(c->orient[0][2], c->orient[1][2], c->orient[2][2]),
                       gp_Dir(c->orient[0][0], c->orient[1][0], c->orient[2][0])),
                c->hmajor);
        }
        surf = new Geom_SurfaceOfRevolution(meridian, axis);
    } else {
        const tcylinder *t = static_cast<const tcylinder *>(s->gco_data[id].entity);
        const conic *c = static_cast<const conic *>(t->generator->curve);
        const double *d = static_cast<const string *>(t->directrix->curve)->sections[0].points;
        double C[3];
        sfx_centre(c, C);
        Handle(Geom_Curve) circle = new Geom_Circle(gp_Ax2(gp_Pnt(C[0] + d[0], C[1] + d[1], C[2] + d[2]),
                                                           gp_Dir(c->orient[0][2], c->orient[1][2], c->orient[2][2]),
                                                           gp_Dir(c->orient[0][0], c->orient[1][0], c->orient[2][0])),
                                                    c->hmajor);
        surf = new Geom_SurfaceOfLinearExtrusion(circle, gp_Dir(d[3] - d[0], d[4] - d[1], d[5] - d[2]));
    }
    // A point on the axis of a surface of revolution is a singular place of
    // Open CASCADE's projection; there the store's own foot is taken.
    GeomAPI_ProjectPointOnSurf foot(gp_Pnt(P[0], P[1], P[2]), surf);
    if (foot.NbPoints() > 0)
        return foot.LowerDistance();
#endif
    double out9[9], uv[2];
    if (project_point_to_gco_surface(P, s->gco_data, id, 1e-12, 0, 1, out9, uv) != 0)
        return 1.0;
    return std::sqrt((out9[0] - P[0]) * (out9[0] - P[0]) + (out9[1] - P[1]) * (out9[1] - P[1]) +
                     (out9[2] - P[2]) * (out9[2] - P[2]));
}

// The edge's curve at 33 points lies on both surfaces within 2.5e-7.
void sct_on_both(sfx_pair &pr)
{
    for (int i = 0; i <= 32; i++) {
        const double t = i / 32.0;
        double P[3];
        ASSERT_EQ(0, eval_gco_curve(pr.s->gco_data, pr.curve, 1, &t, 1, P));
        EXPECT_LE(sct_off(pr.s, pr.S, P), 2.5e-7) << i;
        EXPECT_LE(sct_off(pr.s, pr.O, P), 2.5e-7) << i;
    }
}

int sct_plane(sct_store &st, double h)
{
    const double o[3] = {0, 0, h}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    return st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -h, o, x, y));
}

}  // namespace

TEST(SrevContactFixes, ACylinderFloatingAboveAPlaneIsLaidOnIt)
{
    sct_store st;
    const int O = sct_plane(st, 0.0);
    const double A[6] = {0, 0, 5.01, 10, 0, 5.01}, G[6] = {0, 0, 0.01, 10, 0, 0.01};
    const int S = st.add(SREVOLUTION, sct_line_srev(A, G));
    const int c = st.add(STRING, create_string(302, 1.0, 0.0, 0.01, 9.0, 0.0, 0.01, 304));
    const double P0[3] = {1, 0, 0.01}, P1[3] = {9, 0, 0.01};
    sfx_pair pr(&st.s, S, O, c, P0, P1, false);
    pr.constraint0().type = 5;
    pr.constraint0().iso_type = 2;
    ASSERT_EQ(0, fix_srev_type5(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts));
    const double *a = pr.srev(S)->axis->sections[0].points;
    const double *g = static_cast<string *>(pr.srev(S)->generator->curve)->sections[0].points;
    EXPECT_NEAR(5.0, a[2], 1e-12);
    EXPECT_NEAR(5.0, a[5], 1e-12);
    EXPECT_NEAR(0.0, g[2], 1e-12);
    EXPECT_NEAR(0.0, g[5], 1e-12);
    EXPECT_NEAR(0.0, pr.org(0)[2], 1e-12);
    EXPECT_NEAR(9.0, pr.org(1)[0], 1e-12);
    EXPECT_EQ(1, pr.verts[1].ctype);
    sct_on_both(pr);
}

TEST(SrevContactFixes, EachEndOfAConeOnAPlaneMovesByItsOwnShift)
{
    sct_store st;
    const int O = sct_plane(st, 0.0);
    // A cone about an axis rising from 3.01 to 4.012 whose lowest line
    // runs 0.01 to 0.012 above the plane; its middle point lies halfway.
    const double A[6] = {0, 0, 3.01, 10, 0, 4.012};
    auto low = [](double x) { return 0.01 + 2e-4 * x; };
    const double xm = 5.0;
    string *axis = create_string(302, A[0], A[1], A[2], A[3], A[4], A[5], 304);
    void *line = create_string(300, 3, 0.0, 0.0, low(0), xm, 0.0, low(xm), 10.0, 0.0, low(10), 304);
    generator *gn = create_generator(1200, STRING, &line);
    const int S = st.add(SREVOLUTION, create_srevolution(1300, 0.0, 2 * sfx_pi, &axis, &gn));
    string *l = static_cast<string *>(line);
    free_string(&l);
    free_string(&axis);
    free_generator(&gn);
    const int c = st.add(STRING, create_string(302, 1.0, 0.0, low(1), 9.0, 0.0, low(9), 304));
    const double P0[3] = {1, 0, low(1)}, P1[3] = {9, 0, low(9)};
    sfx_pair pr(&st.s, S, O, c, P0, P1, false);
    pr.constraint0().type = 5;
    ASSERT_EQ(0, fix_srev_type5(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts));
    // Each axis end's new height is its distance from the lowest line.
    const double cs = 1.0 / std::sqrt(1.0 + 2e-4 * 2e-4);
    const double r0 = (A[2] - low(0)) * cs, r1 = (A[5] - low(10)) * cs;
    const double *a = pr.srev(S)->axis->sections[0].points;
    EXPECT_NEAR(r0, a[2], 1e-12);
    EXPECT_NEAR(r1, a[5], 1e-12);
    const double d0 = r0 - A[2], d1 = r1 - A[5];
    EXPECT_GT(std::fabs(d1 - d0), 1e-3);
    const double *g = static_cast<string *>(pr.srev(S)->generator->curve)->sections[0].points;
    EXPECT_NEAR(0.5 * (d0 + d1), g[5] - low(xm), 1e-5);
    EXPECT_NEAR(0.0, pr.org(0)[2], 1e-12);
    EXPECT_NEAR(0.0, pr.org(1)[2], 1e-12);
    sct_on_both(pr);
}

TEST(SrevContactFixes, ARingLyingOnAPlaneTouchesItAlongAWholeCircle)
{
    sct_store st;
    const int O = sct_plane(st, 0.0);
    // The tube of radius 1 about the circle of radius 5, 0.01 too high and
    // its axis leaning by 1e-3.
    const double A[6] = {0, 0, 0, 1e-3, 0, 1}, C[3] = {5, 0, 1.01}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1};
    const int S = st.add(SREVOLUTION, sct_arc_srev(A, C, x, y, 1.0, 0.0, 2 * sfx_pi));
    const double a = 1e-5;
    const int c = st.add(CONIC, sfx_circle(0, 0, 0.01, 5.0));
    const double P[3] = {5 * std::cos(a), 5 * std::sin(a), 0.01};
    sfx_pair pr(&st.s, S, O, c, P, P, true);
    pr.constraint0().type = 5;
    pr.constraint0().iso_type = 1;
    ASSERT_EQ(0, fix_srev_type5(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts));
    const conic *g = static_cast<const conic *>(pr.srev(S)->generator->curve);
    double Cn[3];
    sfx_centre(g, Cn);
    EXPECT_NEAR(1.0, Cn[2], 1e-12);
    const double *ax = pr.srev(S)->axis->sections[0].points;
    EXPECT_NEAR(0.0, ax[3] - ax[0], 1e-15);
    EXPECT_EQ(0.0, pr.edge_conic()->start_angle);
    EXPECT_NEAR(2 * sfx_pi, pr.edge_conic()->end_angle, 1e-15);
    EXPECT_NEAR(0.0, pr.org(0)[2], 1e-12);
    EXPECT_NEAR(0.0, pr.org(0)[1], 1e-15);
    sct_on_both(pr);
}

TEST(SrevContactFixes, Type7tMakesTheSurfaceTheNeighbourCylinder)
{
    sct_store st;
    // O: the tabulated cylinder of the circle of radius 3 about z, along z.
    const double o3[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    void *arc = create_conic(200, o3, 3.0, 0.0, 2 * sfx_pi, I);
    void *dir = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 8.0, 304);
    const int O = st.add(TCYLINDER, create_tcylinder(1100, 0.0, 1.0, STRING, &dir, CONIC, &arc));
    conic *ac = static_cast<conic *>(arc);
    free_conic(&ac);
    string *ds = static_cast<string *>(dir);
    free_string(&ds);
    const double A[6] = {1e-3, 0, 0, 1e-3, 0, 1}, G[6] = {3.002, 0, 0, 3.0025, 0, 4};
    const int S = st.add(SREVOLUTION, sct_line_srev(A, G));
    const int c = st.add(CONIC, sfx_circle(1e-3, 0, 4.0, 3.0015));
    const double P[3] = {3.0025, 0, 4.0};
    sfx_pair pr(&st.s, S, O, c, P, P, true);
    pr.constraint0().type = 7;
    ASSERT_EQ(0, fix_srev_type7(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts));
    const double *a = pr.srev(S)->axis->sections[0].points;
    const double *g = static_cast<string *>(pr.srev(S)->generator->curve)->sections[0].points;
    for (int k : {0, 1, 3, 4})
        EXPECT_NEAR(0.0, a[k], 1e-15) << k;
    EXPECT_NEAR(3.0, std::hypot(g[0], g[1]), 1e-12);
    EXPECT_NEAR(3.0, std::hypot(g[3], g[4]), 1e-12);
    EXPECT_NEAR(2 * sfx_pi, pr.edge_conic()->end_angle - pr.edge_conic()->start_angle, 1e-12);
    sct_on_both(pr);
}

namespace {

// The elbow of tube radius 2 about the axis x = 10 (along y) met by the
// pipe of radius 2 about z: the arc centre dx off the pipe's axis and its
// radius r.
struct sct_elbow {
    sct_store st;
    int S = -1, O = -1, c = -1;
    sfx_pair *pr = nullptr;
    sct_elbow(double dx, double r, double on_axis = 0.0)
    {
        const double B[6] = {0, 0, 0, 0, 0, 1}, L[6] = {2, 0, -10, 2, 0, 10};
        O = st.add(SREVOLUTION, sct_line_srev(B, L));
        const double A[6] = {10, 0, 0, 10, 1, 0}, C[3] = {dx + on_axis, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        S = st.add(SREVOLUTION, sct_arc_srev(A, C, x, y, r, 0.0, 2 * sfx_pi));
        c = st.add(CONIC, sfx_circle(dx, 0, 0, r));
        const double P[3] = {dx + r, 0, 0};
        pr = new sfx_pair(&st.s, S, O, c, P, P, true);
        pr->constraint0().type = 7;
    }
    ~sct_elbow() { delete pr; }
    int fix() { return fix_srev_type7(&st.s, 0, pr->table, S, 0, &pr->face, &pr->edge, pr->verts); }
};

}  // namespace

TEST(SrevContactFixes, Type7cCentresTheElbowsArcOnThePipeAndSaysSoAtItsThresholds)
{
    struct {
        double dx, r;
        bool offset_line, radius_line;
    } cases[] = {{0.02, 2.002, true, true}, {0.005, 2.0005, false, false}, {0.005, 2.002, false, true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.dx + k.r);
        sct_elbow el(k.dx, k.r);
        ef_log log;
        ASSERT_EQ(0, el.fix());
        const std::string text = log.text();
        EXPECT_EQ(k.offset_line, text.find("type7c surface fix - offset change") != std::string::npos) << text;
        EXPECT_EQ(k.radius_line, text.find("type7c surface fix - radius change") != std::string::npos) << text;
        const conic *g = static_cast<const conic *>(el.pr->srev(el.S)->generator->curve);
        double C[3];
        sfx_centre(g, C);
        EXPECT_NEAR(0.0, C[0], 1e-12);
        EXPECT_NEAR(2.0, g->hmajor, 1e-12);
        EXPECT_NEAR(2 * sfx_pi, el.pr->edge_conic()->end_angle - el.pr->edge_conic()->start_angle, 1e-12);
        sct_on_both(*el.pr);
    }
    // An arc centred on the elbow's own axis: nothing to keep, -1, nothing changed.
    sct_elbow el(0.0, 2.0, 10.0);
    const conic before = *static_cast<const conic *>(el.pr->srev(el.S)->generator->curve);
    EXPECT_EQ(-1, el.fix());
    const conic *after = static_cast<const conic *>(el.pr->srev(el.S)->generator->curve);
    EXPECT_EQ(before.vertex.x, after->vertex.x);
    EXPECT_EQ(before.hmajor, after->hmajor);
    EXPECT_EQ(2.0, el.pr->edge_conic()->hmajor);
    EXPECT_EQ(2.0, el.pr->org(0)[0]);
}

TEST(SrevContactFixes, Type7sThroughASpheresCentreOnlyTurnsTheAxis)
{
    sct_store st;
    // O: the sphere of radius 2 about the origin (a half arc about z).
    const double B[6] = {0, 0, 0, 0, 0, 1}, C0[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const int O = st.add(SREVOLUTION, sct_arc_srev(B, C0, x, z, 2.0, -sfx_pi / 2, sfx_pi / 2));
    // S: radius 2 about an axis through the centre leaning 1e-3 out of
    // the plane z = 0.
    const double A[6] = {0, 0, 0, 10, 0, 0.01}, G[6] = {0, 2, 0, 10, 2, 0.01};
    const int S = st.add(SREVOLUTION, sct_line_srev(A, G));
    const double centre[3] = {0, 0, 0}, frame[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    const int c = st.add(CONIC, create_conic(200, centre, 2.0, 0.0, 2 * sfx_pi, frame));
    const double P[3] = {0, 2, 0};
    sfx_pair pr(&st.s, S, O, c, P, P, true);
    pr.constraint0().type = 7;
    ASSERT_EQ(0, fix_srev_type7(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts));
    const double *a = pr.srev(S)->axis->sections[0].points;
    const double *g = static_cast<string *>(pr.srev(S)->generator->curve)->sections[0].points;
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(0.0, a[k], 1e-15) << k;
    EXPECT_NEAR(0.0, a[5], 1e-15);
    EXPECT_NEAR(2.0, g[1], 1e-12);
    EXPECT_NEAR(0.0, g[5], 1e-15);
    EXPECT_NEAR(2 * sfx_pi, pr.edge_conic()->end_angle - pr.edge_conic()->start_angle, 1e-12);
    sct_on_both(pr);
}

TEST(SrevContactFixes, TheType10EchoMakesTheEdgeTheCylindersCircleAtTheArcCentre)
{
    sct_store st;
    // O: the tabulated cylinder of radius 3 about z from 0 to 8; S: the
    // ring of tube radius 2 about the circle of radius 5 at z = 2, whose
    // inner side touches O. The shared circle is drawn 1e-3 too high, its
    // vertex 1e-3 out.
    const double o3[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    void *arc = create_conic(200, o3, 3.0, 0.0, 2 * sfx_pi, I);
    void *dir = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 8.0, 304);
    const int O = st.add(TCYLINDER, create_tcylinder(1100, 0.0, 1.0, STRING, &dir, CONIC, &arc));
    conic *ac = static_cast<conic *>(arc);
    free_conic(&ac);
    string *ds = static_cast<string *>(dir);
    free_string(&ds);
    const double A[6] = {0, 0, 0, 0, 0, 1}, C[3] = {5, 0, 2}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1};
    const int S = st.add(SREVOLUTION, sct_arc_srev(A, C, x, y, 2.0, 0.0, 2 * sfx_pi));
    const int c = st.add(CONIC, sfx_circle(0, 0, 2.001, 3.0));
    const double P[3] = {0, 3.001, 2.0};
    sfx_pair pr(&st.s, S, O, c, P, P, true);
    pr.constraint0().type = 10;
    ASSERT_EQ(0, fix_srev_echo_type10(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts));
    ASSERT_EQ(CONIC, st.s.gco_data[c].header->entity_type);
    double Cn[3];
    sfx_centre(pr.edge_conic(), Cn);
    EXPECT_NEAR(2.0, Cn[2], 1e-12);
    EXPECT_NEAR(3.0, pr.edge_conic()->hmajor, 1e-12);
    EXPECT_GT(pr.edge_conic()->orient[2][2], 0.0);
    EXPECT_NEAR(2.0, pr.org(0)[2], 1e-9);
    sct_on_both(pr);
    EXPECT_NEAR(3.0, std::hypot(pr.org(0)[0], pr.org(0)[1]), 1e-9);
    // A plane is no partner of the ring.
    pr.constraint0().gco_id = sct_plane(st, 0.0);
    EXPECT_EQ(-1, fix_srev_echo_type10(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts));
}
