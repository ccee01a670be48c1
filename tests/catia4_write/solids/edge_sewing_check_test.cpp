// The sewing check of a solid before it is written to CATIA V4: a sound
// box passes and is left alone; a box whose top surface is lifted off its
// edges is a defect once the gap passes t (a distance, not its square), and
// is replaced by the body its faces are sewn into; a failure anywhere on
// the way leaves it as it was.
#include "catia4_write/solids/edge_sewing_check.h"

#include "frame/log/run_log.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_quadric.h"
#include "tests/brep/prep/merge_fixtures.h"
#include "tests/brep/topology_snapshot.h"
#include "tests/support/store/topology_checker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The cube 0 .. 10 whose top plane (face 1) is lifted by `lift` along z,
// its edges and vertices left where they were.
void sew_lifted_box(mf_polyhedron &p, double lift)
{
    mf_build(p, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}},
             {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
    plane *top = p.at<plane>(p.at<face>(p.faces[1])->surfid);
    top->d += lift * top->c;
    top->org[2] += lift;
}

}  // namespace

TEST(EdgeSewingCheck, SurfaceGapComparedAsADistance)
{
    struct gap_case {
        double lift;
        int expected;
    };
    const double t = 0.01;
    // 0.05 squared is 0.0025, below t: only a comparison of distances
    // finds that gap.
    for (const gap_case c : {gap_case{0.0, 0}, gap_case{0.005, 0}, gap_case{0.05, -2}, gap_case{0.2, -2}}) {
        mf_polyhedron p;
        sew_lifted_box(p, c.lift);
        EXPECT_EQ(c.expected, check_solid_edge_sewing(p.store.gco_data, p.store.num_ents, p.solid, t)) << c.lift;
    }
}

TEST(EdgeSewingCheck, NoSolidIsNotExaminable)
{
    mf_polyhedron p;
    sew_lifted_box(p, 0.0);
    EXPECT_EQ(-1, check_solid_edge_sewing(p.store.gco_data, p.store.num_ents, p.faces[0], 0.01));
    EXPECT_EQ(-1, sew_check_solid_catia(&p.store, p.faces[0], 0.01));
}

TEST(EdgeSewingCheck, SoundSolidStaysAsItWas)
{
    reset_run_log_state();
    FILE *log = tmpfile();
    g_run_log.progress_file = log;
    mf_polyhedron p;
    sew_lifted_box(p, 0.0);
    const std::string before = topo_snapshot(&p.store);
    EXPECT_EQ(0, sew_check_solid_catia(&p.store, p.solid, 0.01));
    EXPECT_EQ(before, topo_snapshot(&p.store));
    fflush(log);
    EXPECT_EQ(0L, ftell(log)) << "nothing to say about a sound solid";
    g_run_log.progress_file = nullptr;
    fclose(log);
    reset_run_log_state();
}

TEST(EdgeSewingCheck, DefectiveSolidIsReplacedByItsSewnBody)
{
    mf_polyhedron p;
    sew_lifted_box(p, 0.05);
    const int old_solid = p.solid;
    const std::vector<int> old_faces = p.faces;
    ASSERT_EQ(0, sew_check_solid_catia(&p.store, p.solid, 0.01));
    std::vector<int> solids;
    for (int id = 0; id < p.store.num_ents; id++)
        if (p.store.gco_data[id].header && p.store.gco_data[id].entity &&
            (p.type(id) == BREPSOL || p.type(id) == OPENSOL))
            solids.push_back(id);
    ASSERT_EQ(1u, solids.size());
    EXPECT_NE(old_solid, solids[0]);
    EXPECT_EQ(BREPSOL, p.type(solids[0]));
    EXPECT_EQ(6, brep_face_total(p.at<brep>(solids[0])));
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&p.store, solids[0], 0, &why)) << why;
    for (int F : old_faces)
        EXPECT_EQ(-1, p.store.gco_data[F].he_id) << "old face " << F << " erased";
}

TEST(EdgeSewingCheck, FailedGrowthAnywhereLosesNothing)
{
    // Every growth of every store from the n-th on fails: the solid is
    // either replaced by a sound sewn body or left exactly as it was.
    bool sewn = false;
    for (int n = 0; n < 400 && !sewn; n++) {
        mf_polyhedron p;
        sew_lifted_box(p, 0.05);
        const std::string before = topo_snapshot(&p.store);
        gco_fail_growth_after(n);
        const int status = sew_check_solid_catia(&p.store, p.solid, 0.01);
        gco_fail_growth_after(-1);
        sewn = p.store.gco_data[p.solid].entity == nullptr;
        if (!sewn) {
            EXPECT_EQ(before, topo_snapshot(&p.store)) << "growth " << n << " status " << status;
            continue;
        }
        EXPECT_EQ(0, status) << n;
        int bodies = 0;
        for (int id = 0; id < p.store.num_ents; id++)
            if (p.store.gco_data[id].header && p.store.gco_data[id].entity && p.type(id) == BREPSOL) {
                std::string why;
                EXPECT_EQ(0, check_brep_topology(&p.store, id, 0, &why)) << why;
                bodies++;
            }
        EXPECT_EQ(1, bodies) << n;
    }
    EXPECT_TRUE(sewn);
}
