// The fillet-block fixes of a blend surface of revolution: where the arc's
// centre goes for three meeting axes, one cylinder, two coaxial
// neighbours and a cone; the type 11 fix's block errors and parallel axes;
// a straight generator refused; and the corner of a rounded cube, its
// octant moved off its fillets, solved back and passed by the kernel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "brep/fix_solvers/srev_fillet_edges.h"
#include "brep/fix_solvers/srev_fillet_type10.h"
#include "brep/fix_solvers/srev_fillet_type11.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "platform/os/vec3.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/brep/fix/srev_fillet_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

int sf_solid(const gco_block &s)
{
    return last_brep_solid(&s);
}

// The surface of the first face whose surface is an srev with a generator
// of the kind (2 conic, 3 string), and its face row.
int sf_srev_row(gco_block &s, const brep_fixer_rows &rows, int gen_kind, int skip = 0)
{
    for (int f = 0; f < rows.nfaces; f++) {
        const int id = static_cast<const face *>(s.gco_data[rows.faces[f].id].entity)->surfid;
        if (s.gco_data[id].header->entity_type != SREVOLUTION)
            continue;
        if (static_cast<const srevolution *>(s.gco_data[id].entity)->generator->type == gen_kind && skip-- == 0)
            return f;
    }
    return -1;
}

int sf_surface(gco_block &s, const brep_fixer_rows &rows, int f)
{
    return static_cast<const face *>(s.gco_data[rows.faces[f].id].entity)->surfid;
}

// Moves a surface of revolution (axis and generator) by v.
void sf_move_srev(gco_block &s, int id, const double v[3])
{
    srevolution *r = static_cast<srevolution *>(s.gco_data[id].entity);
    double *p = r->axis->sections[0].points;
    for (int k = 0; k < 6; k++)
        p[k] += v[k % 3];
    if (r->generator->type == 2) {
        conic *c = static_cast<conic *>(r->generator->curve);
        double C[3], x[3], y[3], z[3];
        sfil_conic_frame(c, C, x, y, z);
        for (int k = 0; k < 3; k++)
            C[k] += v[k];
        sfil_set_conic(c, C, x, y);
    } else {
        string *g = static_cast<string *>(r->generator->curve);
        for (int j = 0; j < g->sections[0].npoints; j++)
            for (int k = 0; k < 3; k++)
                g->sections[0].points[3 * j + k] += v[k];
    }
}

void sf_centre(gco_block &s, int id, double C[3])
{
    double x[3], y[3], z[3];
    sfil_conic_frame(
        static_cast<const conic *>(static_cast<const srevolution *>(s.gco_data[id].entity)->generator->curve), C, x, y,
        z);
}

}  // namespace

TEST(SrevFilletBlock, ACornerOctantMovedOffItsFilletsIsSolvedBackOntoThem)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("corner_blend", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, sf_solid(s), &rows));
    const int corner = sf_srev_row(s, rows, 2);
    ASSERT_GE(corner, 0);
    const int sphere = sf_surface(s, rows, corner);
    free_brep_fixer_rows(&rows);
    const double v[3] = {3e-4, 0, 4e-4};
    sf_move_srev(s, sphere, v);
    {
        const sr_body before = sr_measure(&s);
        EXPECT_GT(before.largest(), 1e-4);
    }
    ASSERT_EQ(0, build_brep_fixer_rows(&s, sf_solid(s), &rows));
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    ef_log log;
    const sr_solved solved = sr_solve_groups(&s, &rows, &cr);
    for (size_t k = 0; k < solved.rows.size(); k++)
        EXPECT_EQ(0, solved.results[k]) << "row " << solved.rows[k] << "\n" << log.text();
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    EXPECT_EQ(0, sr_pass_loop(&s, sf_solid(s)));
    double C[3];
    sf_centre(s, sphere, C);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(2.0, 10 - C[k], 1e-9) << k;
    const sr_body after = sr_measure(&s);
    EXPECT_LE(after.largest(), 2.5e-7);
    EXPECT_EQ("check valid", after.check);
    free_gco_block(&s);
}

// The octant's own fix against its three fillets: their axes meet at
// (8, 8, 8), so the centre and the axis go there and no offset is written.
TEST(SrevFilletBlock, ThreeMeetingAxesPutTheCentreWhereTheyMeet)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("corner_blend", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, sf_solid(s), &rows));
    const int corner = sf_srev_row(s, rows, 2);
    const int sphere = sf_surface(s, rows, corner);
    const double v[3] = {2e-4, -3e-4, 1e-4};
    sf_move_srev(s, sphere, v);
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    std::vector<int> list;
    for (int i = 0; i < cr.rows[corner].nconstraint; i++)
        if (cr.rows[corner].constraints[i].type == 10)
            list.push_back(i);
    ASSERT_EQ(3u, list.size());
    ef_log log;
    EXPECT_EQ(0, fix_srev_type10(&s, corner, cr.rows, sphere, 3, list.data(), rows.faces, rows.edges, rows.verts,
                                 rows.fix_tol, rows.heal_tol))
        << log.text();
    double C[3];
    sf_centre(s, sphere, C);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(8.0, C[k], 1e-12);
    double A1[3], A2[3], a[3], F[3], t = 0;
    ASSERT_EQ(0, sfil_axis(static_cast<srevolution *>(s.gco_data[sphere].entity), A1, A2, a));
    sfil_foot(A1, a, C, F, &t);
    EXPECT_LE(dist(F, C), 1e-12);
    EXPECT_EQ(std::string::npos, log.text().find("type 10 centre offset"));
    EXPECT_NE(std::string::npos, log.text().find("Srev type 10 modded centre"));
    // Every edge towards a fillet is that fillet's end circle through the
    // centre's level, its vertices on it.
    for (int k = 0; k < rows.faces[corner].nedges; k++) {
        const edge *e = static_cast<const edge *>(s.gco_data[rows.edges[rows.faces[corner].edge_rows[k]].id].entity);
        ASSERT_EQ(CONIC, s.gco_data[e->curvid].header->entity_type);
        const conic *c = static_cast<const conic *>(s.gco_data[e->curvid].entity);
        double O[3], x[3], y[3], z[3];
        sfil_conic_frame(c, O, x, y, z);
        EXPECT_NEAR(2.0, c->hmajor, 1e-12);
        EXPECT_LE(dist(O, C), 1e-12);
        for (int w = 0; w < 2; w++) {
            const double *p = static_cast<const vertex *>(s.gco_data[e->vertid[w]].entity)->org;
            EXPECT_NEAR(2.0, dist(p, C), 1e-12);
        }
    }
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

// A torus-like blend of radius 2 beside one cylinder of radius 10 about z:
// the centre moves along its radial line to d - R inside or d + R outside
// the cylinder (the table has no edges, so the fix ends without one).
TEST(SrevFilletBlock, OneCylinderPutsTheCentreAtItsTangencyDistance)
{
    struct {
        double w, want;
    } cases[] = {{9, 8}, {13, 12}, {12, 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.w);
        sr_rows t;
        const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, a[3] = {10, 0, 0}, b[3] = {10, 0, 5};
        const double D[3] = {0.6, 0.8, 0};
        const double C[3] = {c.w * D[0], c.w * D[1], 3}, x[3] = {D[0], D[1], 0}, y[3] = {0, 0, 1};
        const double A[3] = {0.1, 0.1, 0};  // the blend's axis slightly off the cylinder's
        const int own = t.arc_srev(A, Z, C, x, y, 2), cyl = t.line_srev(O, Z, a, b);
        t.rows();
        const int k = t.constrain(own, 10, cyl);
        EXPECT_EQ(-1, fix_srev_type10(&t.store, own, t.table, t.surfaces[size_t(own)], 1, &k, t.faces.data(),
                                      t.edges.data(), t.verts.data(), 2.5e-7, 1e-3));
        double N[3];
        sf_centre(t.store, t.surfaces[size_t(own)], N);
        EXPECT_NEAR(c.want, std::hypot(N[0], N[1]), 1e-12);
        EXPECT_NEAR(0.0, N[0] * D[1] - N[1] * D[0], 1e-12);
        EXPECT_NEAR(3.0, N[2], 1e-12);
        double A1[3], A2[3], d[3];
        ASSERT_EQ(0, sfil_axis(t.srev(own), A1, A2, d));
        EXPECT_NEAR(0.0, std::hypot(A1[0], A1[1]) + std::hypot(A2[0], A2[1]), 1e-12);
    }
}

// A torus-like blend of radius 2 between a cylinder of radius 5 about z and
// a cone about z: the centre lands at 2 from both generator lines in its
// meridian plane, as a circle of radius 2 touching both lines there.
TEST(SrevFilletBlock, TwoCoaxialNeighboursPutTheCentreAtItsRadiusFromBoth)
{
    sr_rows t;
    const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1};
    const double c0[3] = {5, 0, 0}, c1[3] = {5, 0, 10}, k0[3] = {10, 0, 0}, k1[3] = {8, 0, 10};
    const double C[3] = {7.05, 0, 4.3}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1};
    const int own = t.arc_srev(O, Z, C, x, y, 2), cyl = t.line_srev(O, Z, c0, c1), cone = t.line_srev(O, Z, k0, k1);
    t.rows();
    const int list[2] = {t.constrain(own, 10, cyl), t.constrain(own, 10, cone)};
    EXPECT_EQ(0, fix_srev_type10(&t.store, own, t.table, t.surfaces[size_t(own)], 2, list, t.faces.data(),
                                 t.edges.data(), t.verts.data(), 2.5e-7, 1e-3));
    const double p0[2] = {5, 0}, d0[2] = {0, 1}, p1[2] = {10, 0}, d1[2] = {-2, 10}, near[2] = {C[0], C[2]};
    double want[2];
    ASSERT_EQ(0, sr_circle_touching_lines(p0, d0, p1, d1, 2, near, want));
    double N[3];
    sf_centre(t.store, t.surfaces[size_t(own)], N);
    EXPECT_NEAR(want[0], N[0], 1e-9);
    EXPECT_NEAR(0.0, N[1], 1e-12);
    EXPECT_NEAR(want[1], N[2], 1e-9);
}

// The type 11 fix takes one or two block surfaces; three fail before
// anything is changed.
TEST(SrevFilletBlock, ThreeType11BlockSurfacesAreRefused)
{
    sr_rows t;
    const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    const double C[3] = {3, 0, 0}, y[3] = {0, 0, 1};
    const int own = t.arc_srev(O, Z, C, X, y, 1);
    const double a[3] = {0, 1, 0}, b[3] = {10, 1, 0};
    const int s1 = t.line_srev(O, X, a, b), s2 = t.line_srev(O, Y, b, a);
    const double P[3] = {0, 0, 5};
    const int s3 = t.line_srev(P, X, a, b);
    t.rows();
    const int list[3] = {t.constrain(own, 11, s1), t.constrain(own, 11, s2), t.constrain(own, 11, s3)};
    ef_log log;
    EXPECT_EQ(-1, fix_srev_type11(&t.store, own, t.table, t.surfaces[size_t(own)], 3, list, t.faces.data(),
                                  t.edges.data(), t.verts.data(), 2.5e-7));
    EXPECT_NE(std::string::npos, log.text().find("Error 3 in fillet block set for type 11 constraint\n"));
    double N[3];
    sf_centre(t.store, t.surfaces[size_t(own)], N);
    EXPECT_EQ(3.0, N[0]);
    EXPECT_EQ(0.0, N[1]);
    EXPECT_EQ(0.0, N[2]);
}

// The detection can give type 10 to a straight generator; the fix refuses
// it and changes nothing.
TEST(SrevFilletBlock, AStraightGeneratorRowIsRefused)
{
    sr_rows t;
    const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, A[3] = {0.1, 0, 0};
    const double a[3] = {2, 0, 0}, b[3] = {2, 0, 5}, c[3] = {5, 0, 0}, d[3] = {5, 0, 5};
    const int own = t.line_srev(A, Z, a, b), cyl = t.line_srev(O, Z, c, d);
    t.rows();
    const int k = t.constrain(own, 10, cyl);
    EXPECT_EQ(-1, fix_srev_type10(&t.store, own, t.table, t.surfaces[size_t(own)], 1, &k, t.faces.data(),
                                  t.edges.data(), t.verts.data(), 2.5e-7, 1e-3));
    const srevolution *s = t.srev(own);
    EXPECT_EQ(0.1, s->axis->sections[0].points[0]);
    EXPECT_EQ(2.0, static_cast<const string *>(s->generator->curve)->sections[0].points[0]);
    EXPECT_EQ(10, t.table[own].constraints[k].type);
}

// Two parallel block axes (cylinders of radius 1 about the lines y = 3 at
// z = 2 and z = 8, along x) take the one-axis path with the first; the
// second's circle is placed too, on its own axis level with the blend's
// new axis.
TEST(SrevFilletBlock, ParallelBlockAxesGiveBothCirclePoints)
{
    sr_rows t;
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0};
    const double tilt[3] = {0.01, 0, 1}, C[3] = {0, 3, 2}, x[3] = {0, 1, 0}, y[3] = {0, 0, 1};
    const int own = t.arc_srev(O, tilt, C, x, y, 1);
    const double B0[3] = {0, 3, 2}, B1[3] = {0, 3, 8}, a0[3] = {0, 4, 2}, b0[3] = {10, 4, 2}, a1[3] = {0, 4, 8},
                 b1[3] = {10, 4, 8};
    const int s0 = t.line_srev(B0, X, a0, b0), s1 = t.line_srev(B1, X, a1, b1);
    t.rows();
    double out[3][3];
    for (auto &p : out)
        for (double &w : p)
            w = std::nan("");
    EXPECT_EQ(0,
              fix_srev_type11b(&t.store, t.surfaces[size_t(own)], t.surfaces[size_t(s0)], t.surfaces[size_t(s1)], out));
    double A1[3], A2[3], a[3];
    ASSERT_EQ(0, sfil_axis(t.srev(own), A1, A2, a));
    EXPECT_NEAR(0.0, a[0], 1e-12);  // square to the block axes
    for (int k = 0; k < 2; k++) {
        EXPECT_TRUE(std::isfinite(out[k][0]) && std::isfinite(out[k][1]) && std::isfinite(out[k][2])) << k;
        EXPECT_NEAR(A1[0], out[k][0], 1e-12) << k;
        EXPECT_NEAR(3.0, out[k][1], 1e-12) << k;
        EXPECT_NEAR(k ? 8.0 : 2.0, out[k][2], 1e-12) << k;
    }
}

// A centre on the axis it is measured from gives no meridian plane or ray:
// each fix that divides by that distance refuses with nothing changed.
TEST(SrevFilletBlock, ACentreOnItsAxisIsRefusedBeforeAnythingChanges)
{
    sr_rows t;
    const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, X[3] = {1, 0, 0}, y[3] = {0, 0, 1};
    const double on_axis[3] = {0, 0, 4};
    const double c0[3] = {5, 0, 0}, c1[3] = {5, 0, 10}, k0[3] = {10, 0, 0}, k1[3] = {8, 0, 10};
    const int own = t.arc_srev(O, Z, on_axis, X, y, 2), cyl = t.line_srev(O, Z, c0, c1),
              cone = t.line_srev(O, Z, k0, k1);
    t.rows();
    const int S = t.surfaces[size_t(own)];
    const int pair[2] = {t.surfaces[size_t(cyl)], t.surfaces[size_t(cone)]};
    double P[3] = {0, 0, 0}, out[3];
    conic *arc = static_cast<conic *>(t.srev(own)->generator->curve);
    const conic before = *arc;
    EXPECT_EQ(-1,
              fix_srev_2xtype10(&t.store, own, S, pair, t.faces.data(), t.edges.data(), t.verts.data(), 1e-3, 2.5e-7));
    EXPECT_EQ(-1, fix_srev_type10_cone_centre(&t.store, S, pair[1], P));
    const double Q[3] = {5, 0, 0}, b[3] = {0, 1, 0};
    EXPECT_EQ(-1, refit_srev_type11_arc(arc, O, Z, Q, b, out));
    EXPECT_EQ(0, std::memcmp(&before, arc, sizeof before));
}

// A circle edge of one vertex refitted onto a cylinder spans a whole turn.
TEST(SrevFilletBlock, AClosedEdgeRefittedOntoACylinderSpansAWholeTurn)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("cylinder", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, sf_solid(s), &rows));
    const int side = sf_srev_row(s, rows, 3), surface = sf_surface(s, rows, side);
    int closed = -1;
    for (int k = 0; k < rows.faces[side].nedges; k++) {
        const int r = rows.faces[side].edge_rows[k];
        if (rows.edges[r].vrow[0] == rows.edges[r].vrow[1] &&
            static_cast<const vertex *>(s.gco_data[rows.verts[rows.edges[r].vrow[0]].id].entity)->org[2] > 1)
            closed = r;
    }
    ASSERT_GE(closed, 0);
    const double P[3] = {0, 0, 2};
    EXPECT_EQ(0, refit_srev_type10_11_edge(&s, surface, closed, P, rows.edges, rows.verts));
    const conic *c = static_cast<const conic *>(
        s.gco_data[static_cast<const edge *>(s.gco_data[rows.edges[closed].id].entity)->curvid].entity);
    EXPECT_NEAR(8 * std::atan(1.0), c->end_angle - c->start_angle, 1e-12);
    EXPECT_NEAR(1.5, c->hmajor, 1e-12);
    EXPECT_EQ(1, rows.verts[rows.edges[closed].vrow[0]].ctype);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}
