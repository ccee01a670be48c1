// The sewing check of a solid before it is written to CATIA V4: a sound
// box passes and is left alone; a box whose top surface is lifted off its
// edges is a defect once the gap passes t (a distance, not its square), and
// the solid stays as it was while the sewing of its face bodies cannot be
// done.
#include "catia4_write/solids/edge_sewing_check.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_quadric.h"
#include "tests/brep/prep/merge_fixtures.h"
#include "tests/brep/topology_snapshot.h"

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

TEST(EdgeSewingCheck, SoundSolidAndUnsewableSolidStayAsTheyWere)
{
    for (const double lift : {0.0, 0.05}) {
        reset_run_log_state();
        FILE *log = tmpfile();
        g_run_log.progress_file = log;
        mf_polyhedron p;
        sew_lifted_box(p, lift);
        const std::string before = topo_snapshot(&p.store);
        const int status = sew_check_solid_catia(&p.store, p.solid, 0.01);
        EXPECT_EQ(0, status) << lift;
        EXPECT_EQ(before, topo_snapshot(&p.store)) << lift;
        fflush(log);
        rewind(log);
        std::string text;
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, log)) > 0)
            text.append(buf, n);
        EXPECT_EQ(lift == 0.0, text.find("not built yet") == std::string::npos) << text;
        g_run_log.progress_file = nullptr;
        fclose(log);
        reset_run_log_state();
    }
}
