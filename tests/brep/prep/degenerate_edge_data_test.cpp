// Degenerate edge data: the missing u,v curves of a face completed one by
// one, a failure marked on the face without stopping the others, and the
// messages at their levels.
#include "brep/prep/degenerate_edge_data.h"

#include "brep/check/face_curvelist.h"
#include "frame/log/run_log.h"
#include "tests/brep/prep/prep_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The flat patch z = 0 over 0 .. 10 with parameters 0 .. 10.
int degen_patch(brep_test_store &st)
{
    std::vector<double> poles = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    const double origin[3] = {0, 0, 0};
    const double k[2] = {0, 10};
    return st.add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles.data(), 0.0, k, k, origin, 0, 0, 0, 0, 0, 0, 0));
}

TEST(DegenerateEdgeData, MissingCurvesBuiltAndFailuresMarked)
{
    struct Case {
        const char *name;
        bool break_second;  // the second edge's curve id names nothing
        int in_he_id, result, out_he_id;
    } cases[] = {
        {"every missing curve fitted", false, FACE_CURVELIST_FAILED, 0, FACE_CURVELIST_FAILED_BEFORE},
        {"one fit fails, the others still built", true, 7, -1, FACE_CURVELIST_FAILED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        int s = degen_patch(st);
        const double P[4][3] = {{1, 1, 0}, {4, 1, 0}, {4, 3, 0}, {1, 3, 0}};
        std::vector<int> edges;
        for (int k = 0; k < 4; k++) {
            const double *a = P[k], *b = P[(k + 1) % 4];
            int curve = st.add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
            edges.push_back(st.add_edge(curve));
        }
        if (c.break_second)
            static_cast<edge *>(st.block.gco_data[edges[1]].entity)->curvid = 9999;
        int f = st.add_face(s, edges, {1, 1, 1, 1});
        st.block.gco_data[f].he_id = c.in_he_id;
        // One curve is there already and stays.
        pcurve *kept = prep_uv_line(1, 1, 4, 1);
        st.face_at(f)->edgecurve[0] = kept;
        int rc = 0;
        std::string text = prep_run_logged([&] {
            g_run_log.progress_classify = 1;
            rc = make_degenerate_edge_data(st.block.gco_data, st.block.num_ents, f);
        });
        EXPECT_EQ(c.result, rc);
        EXPECT_EQ(c.out_he_id, st.block.gco_data[f].he_id);
        face *fr = st.face_at(f);
        EXPECT_EQ(kept, fr->edgecurve[0]);
        EXPECT_EQ(c.break_second, fr->edgecurve[1] == nullptr);
        EXPECT_NE(nullptr, fr->edgecurve[2]);
        EXPECT_NE(nullptr, fr->edgecurve[3]);
        // Each line through the run log carries its level's prefix.
        EXPECT_NE(std::string::npos, text.find("Simple edge generated for face"));
        for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
            EXPECT_TRUE(text.compare(at, 4, "INFO") == 0 || text.compare(at, 5, "ERROR") == 0 ||
                        text.compare(at, 4, "WARN") == 0 || text.compare(at, 5, "DEBUG") == 0)
                << text.substr(at, 40);
    }
}

}  // namespace
