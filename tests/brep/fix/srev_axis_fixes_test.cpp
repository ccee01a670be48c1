// Surfaces of revolution made coaxial with a solved neighbour (types 1, 2,
// 3) or moved through its circle along a parallel axis (type 4): the angle
// ranges of type 2, a type-3 axis already in place, a neighbour generator
// of another shape refused with nothing changed, the shared circle rebuilt
// as a whole turn, the circle's parameter chosen from settled vertices and
// the radius rule of type 4v.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "brep/fix_solvers/srev_coaxial_fixes.h"
#include "brep/fix_solvers/srev_parallel_fixes.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/brep/fix/srev_fix_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

struct sax_store {
    gco_block s{};
    sax_store()
    {
        set_default_translator_options();
        init_gco_block(&s, 1);
    }
    ~sax_store() { free_gco_block(&s); }
    int add(int type, void *record) { return add_brep_fixture_entry(&s, type, record, 'g'); }
};

}  // namespace

TEST(SrevCoaxialFixes, Type2RangesAbutTheNeighbours)
{
    const double tp = 2 * sfx_pi;
    struct {
        double s0, s1, o0, o1, want0, want1;
    } cases[] = {
        {0.0, 1.0, 1.0, tp, 0.0, 1.0},             // together a whole turn, S first
        {1.00002, tp + 2e-5, 0.0, 1.0, 1.0, tp},   // a whole turn, S after O
        {-0.99997, 0.00003, 0.0, 2.0, -1.0, 0.0},  // S ends where O starts
        {2.00004, 3.00004, 0.5, 2.0, 2.0, 3.0},    // S starts where O ends
        {3.0, 4.0, 0.0, 1.0, 3.0, 4.0},            // apart: unchanged
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.s0);
        double s0 = c.s0, s1 = c.s1;
        srev_type2_range(c.o0, c.o1, &s0, &s1);
        EXPECT_NEAR(c.want0, s0, 1e-12);
        EXPECT_NEAR(c.want1, s1, 1e-12);
    }
}

TEST(SrevCoaxialFixes, Type3PutsTheAxisAndGeneratorOnTheNeighboursAndTheCircleFollows)
{
    // S: radius 5 about an axis 1e-4 off z, from z = 0 to 4; O: radius 5
    // about z from 4 to 8. The shared circle at z = 4 is S's old one.
    sax_store st;
    const int S = st.add(SREVOLUTION, sfx_line_srev(1e-4, 0, 5.0, 0.0, 5.0, 4.0));
    const int O = st.add(SREVOLUTION, sfx_line_srev(0, 0, 5.0, 4.0, 5.0, 8.0));
    const int c = st.add(CONIC, sfx_circle(1e-4, 0, 4.0, 5.0));
    const double P[3] = {5.0 + 1e-4, 0, 4.0};
    sfx_pair pr(&st.s, S, O, c, P, P, true);
    pr.edge.bnd1 = 2, pr.edge.iso1 = 1.0, pr.edge.bnd2 = 1, pr.edge.iso2 = 0.0;
    pr.constraint0().type = 3;
    pr.constraint0().iso_type = 1;
    {
        ef_log log;
        EXPECT_EQ(0, fix_srev_type3(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts, 2.5e-7));
        EXPECT_NE(std::string::npos, log.text().find("srev type3 original axis")) << log.text();
    }
    const double *A = pr.srev(S)->axis->sections[0].points;
    EXPECT_NEAR(0.0, A[0], 1e-15);
    EXPECT_NEAR(0.0, A[3], 1e-15);
    const double *G = static_cast<string *>(pr.srev(S)->generator->curve)->sections[0].points;
    EXPECT_NEAR(5.0, G[0], 1e-15);
    EXPECT_NEAR(5.0, G[3], 1e-15);
    double C[3];
    sfx_centre(pr.edge_conic(), C);
    EXPECT_NEAR(0.0, C[0], 1e-12);
    EXPECT_NEAR(4.0, C[2], 1e-12);
    EXPECT_NEAR(2 * sfx_pi, pr.edge_conic()->end_angle - pr.edge_conic()->start_angle, 1e-12);
    EXPECT_NEAR(5.0, pr.org(0)[0], 1e-12);
    // Again: the axis is on O's line already.
    {
        ef_log log;
        EXPECT_EQ(0, fix_srev_type3(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts, 2.5e-7));
        EXPECT_NE(std::string::npos, log.text().find("srev type3 axis no change\n")) << log.text();
        EXPECT_EQ(std::string::npos, log.text().find("srev type3 modded axis")) << log.text();
    }
    // No edge towards O: the location message and -1.
    pr.face.nedges = 0;
    EXPECT_EQ(-1, fix_srev_echo_type3(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts, 2.5e-7));
}

TEST(SrevCoaxialFixes, ANeighbourGeneratorOfAnotherShapeIsRefusedWithNothingChanged)
{
    sax_store st;
    const int S = st.add(SREVOLUTION, sfx_line_srev(1e-4, 0, 5.0, 0.0, 5.0, 4.0));
    // O's generator has three points.
    string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
    const double pts[9] = {5, 0, 4, 5, 0, 6, 5, 0, 8};
    void *three = create_string(300, 3, pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], 304);
    generator *g = create_generator(1200, STRING, &three);
    const int O = st.add(SREVOLUTION, create_srevolution(1300, 0.5, 2.0, &axis, &g));
    string *t3 = static_cast<string *>(three);
    free_string(&t3);
    free_string(&axis);
    free_generator(&g);
    ASSERT_EQ(3, static_cast<string *>(static_cast<srevolution *>(st.s.gco_data[O].entity)->generator->curve)
                     ->sections[0]
                     .npoints);
    const int c = st.add(CONIC, sfx_circle(1e-4, 0, 4.0, 5.0));
    const double P[3] = {5.0 + 1e-4, 0, 4.0};
    sfx_pair pr(&st.s, S, O, c, P, P, true);
    const srevolution before = *pr.srev(S);
    double axis_before[6], gen_before[6];
    std::memcpy(axis_before, before.axis->sections[0].points, sizeof axis_before);
    std::memcpy(gen_before, static_cast<string *>(before.generator->curve)->sections[0].points, sizeof gen_before);
    const conic edge_before = *pr.edge_conic();
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        pr.constraint0().type = type;
        EXPECT_EQ(-1, (type == 1 ? fix_srev_type1 : fix_srev_type2)(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge,
                                                                    pr.verts, 2.5e-7));
        EXPECT_EQ(0, std::memcmp(axis_before, pr.srev(S)->axis->sections[0].points, sizeof axis_before));
        EXPECT_EQ(0, std::memcmp(gen_before, static_cast<string *>(pr.srev(S)->generator->curve)->sections[0].points,
                                 sizeof gen_before));
        EXPECT_EQ(0.0, pr.srev(S)->start_angle);
        EXPECT_EQ(edge_before.vertex.x, pr.edge_conic()->vertex.x);
        EXPECT_EQ(5.0 + 1e-4, pr.org(0)[0]);
    }
}

TEST(SrevParallelFixes, TheCircleIsTakenWhereSettledVerticesSayOrAtTheirStart)
{
    // S: radius 5 about z, its generator from z = 0 to 10 (u = z / 10).
    // The edge a quarter arc; both vertices settled (ctype 2) at heights
    // whose generator parameters lie 0.004 or 0.02 apart.
    struct {
        double z0, z1, want;
    } cases[] = {{4.0, 4.04, 4.02}, {4.0, 4.2, 4.0}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.z1);
        sax_store st;
        const int S = st.add(SREVOLUTION, sfx_line_srev(0, 0, 5.0, 0.0, 5.0, 10.0));
        const int O = st.add(SREVOLUTION, sfx_line_srev(20, 0, 5.0, 0.0, 5.0, 10.0));
        const int c = st.add(CONIC, sfx_circle(0, 0, k.z0, 5.0, 0.0, sfx_pi / 2));
        const double P0[3] = {5, 0, k.z0}, P1[3] = {0, 5, k.z1};
        sfx_pair pr(&st.s, S, O, c, P0, P1, false);
        pr.verts[0].ctype = pr.verts[1].ctype = 2;
        ASSERT_EQ(0, refit_srev_type4_edge(&st.s, S, 0, 0.7, &pr.edge, pr.verts));
        double C[3];
        sfx_centre(pr.edge_conic(), C);
        EXPECT_NEAR(k.want, C[2], 1e-9);
        EXPECT_NEAR(5.0, pr.edge_conic()->hmajor, 1e-12);
        // Settled vertices keep their places and marks.
        EXPECT_EQ(k.z1, pr.org(1)[2]);
        EXPECT_EQ(2, pr.verts[0].ctype);
        EXPECT_NEAR(0.0, pr.edge_conic()->start_angle, 1e-9);
        EXPECT_NEAR(sfx_pi / 2, pr.edge_conic()->end_angle, 1e-9);
    }
    // Free vertices: the circle at the stored parameter, the vertices on it
    // and bound to the edge's curve; a closed edge a whole turn.
    sax_store st;
    const int S = st.add(SREVOLUTION, sfx_line_srev(0, 0, 5.0, 0.0, 5.0, 10.0));
    const int O = st.add(SREVOLUTION, sfx_line_srev(20, 0, 5.0, 0.0, 5.0, 10.0));
    const int c = st.add(CONIC, sfx_circle(0, 0, 7.1, 5.0));
    const double P[3] = {5.001, 0, 7.1};
    sfx_pair pr(&st.s, S, O, c, P, P, true);
    ASSERT_EQ(0, refit_srev_type4_edge(&st.s, S, 0, 0.7, &pr.edge, pr.verts));
    double C[3];
    sfx_centre(pr.edge_conic(), C);
    EXPECT_NEAR(7.0, C[2], 1e-12);
    EXPECT_NEAR(2 * sfx_pi, pr.edge_conic()->end_angle - pr.edge_conic()->start_angle, 1e-12);
    EXPECT_NEAR(7.0, pr.org(0)[2], 1e-12);
    EXPECT_NEAR(5.0, pr.org(0)[0], 1e-12);
    EXPECT_EQ(1, pr.verts[0].ctype);
    EXPECT_EQ(c, pr.verts[0].ccurve1);
}

TEST(SrevParallelFixes, Type4MovesTheAxisOntoTheNeighboursLineThroughItsCircle)
{
    // S: a cylinder of radius 5 about an axis 5e-4 off z, from z = 0 to 4;
    // O: a cone-like surface about z whose radius is 5 at z = 4. Their
    // shared circle at z = 4 is S's old one.
    sax_store st;
    const int S = st.add(SREVOLUTION, sfx_line_srev(5e-4, 0, 5.0, 0.0, 5.0, 4.0));
    const int O = st.add(SREVOLUTION, sfx_line_srev(0, 0, 5.0, 4.0, 3.0, 6.0));
    const int c = st.add(CONIC, sfx_circle(5e-4, 0, 4.0, 5.0));
    const double P[3] = {5.0005, 0, 4.0};
    sfx_pair pr(&st.s, S, O, c, P, P, true);
    pr.edge.bnd1 = 2, pr.edge.iso1 = 1.0, pr.edge.bnd2 = 1, pr.edge.iso2 = 0.0;
    pr.constraint0().type = 4;
    pr.constraint0().iso_type = 1;
    pr.constraint0().value1 = 1.0;
    pr.constraint0().value2 = 0.0;
    ASSERT_EQ(0, fix_srev_type4(&st.s, 0, pr.table, S, 0, &pr.face, &pr.edge, pr.verts));
    const double *A = pr.srev(S)->axis->sections[0].points;
    EXPECT_NEAR(0.0, A[0], 1e-15);
    EXPECT_NEAR(0.0, A[3], 1e-15);
    const double *G = static_cast<string *>(pr.srev(S)->generator->curve)->sections[0].points;
    EXPECT_NEAR(5.0, std::hypot(G[0], G[1]), 1e-12);
    EXPECT_NEAR(5.0, std::hypot(G[3], G[4]), 1e-12);
    double C[3];
    sfx_centre(pr.edge_conic(), C);
    EXPECT_NEAR(0.0, C[0], 1e-12);
    EXPECT_NEAR(4.0, C[2], 1e-12);
    EXPECT_NEAR(2 * sfx_pi, pr.edge_conic()->end_angle - pr.edge_conic()->start_angle, 1e-12);
    EXPECT_NEAR(5.0, std::hypot(pr.org(0)[0], pr.org(0)[1]), 1e-12);
}

TEST(SrevParallelFixes, Type4vRadiiFollowTheSideOfTheSharedEdge)
{
    struct {
        int side;
        double s, q, want;
    } cases[] = {{0, 10.0, 3.0, 7.0}, {1, 4.0, 9.0, 5.0}, {2, 4.0, 3.0, 7.0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.want, srev_type4v_radius(c.side, c.s, c.q)) << c.side;
}
