// Separation of a solid into one-face open solids, and the loop link check.
#include "brep/prep/face_separation.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Type number of entry id, or 0 when the entry has no header, so the scans below can pass over
// such entries. The id is not range-checked and must lie inside the array.
int sep_test_type(const gco_data *e, int id)
{
    return e[id].header ? e[id].header->entity_type : 0;
}

// Pins the layout of the separated array: the open solid at t, its face at t + 1, the surface at t
// + 2 and the curves in t + 3 to t + 6. Edges and vertices are reached through the ids in the face
// and edge records, so their places within the fifteen are left free.
TEST(FaceSeparation, CubeGivesSixOpenSolidsOfFifteenEntries)
{
    gco_block store{};
    init_gco_block(&store, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &store));
    int solid = -1;
    for (int id = 0; id < store.num_ents; id++)
        if (sep_test_type(store.gco_data, id) == BREPSOL)
            solid = id;
    gco_data *out = nullptr;
    int count = 0;
    ASSERT_EQ(0, separate_brep_faces(store.gco_data, solid, &out, &count));
    EXPECT_EQ(90, count);
    // Stepping by 15 holds because each cube face gives the same number of entries: 6 x 15 = 90.
    // Ids inside the records are indices into this whole array, so they are compared with t plus
    // an offset.
    for (int t = 0; t < count; t += 15) {
        ASSERT_EQ(OPENSOL, sep_test_type(out, t));
        EXPECT_EQ(FACE, sep_test_type(out, t + 1));
        const face *f = static_cast<const face *>(out[t + 1].entity);
        EXPECT_EQ(t, f->solid);
        EXPECT_EQ(t + 2, f->surfid);
        EXPECT_EQ(out[t].he_id, out[t + 1].he_id);
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(EDGE, sep_test_type(out, f->edgeptr[k]));
            const edge *e = static_cast<const edge *>(out[f->edgeptr[k]].entity);
            // In the closed cube two faces share an edge; here each edge must name just the face
            // of its own open solid.
            EXPECT_EQ(1, e->nface);
            EXPECT_EQ(t + 1, e->faceid[0]);
            EXPECT_GE(e->curvid, t + 3);
            EXPECT_LT(e->curvid, t + 7);
            for (int end = 0; end < 2; end++) {
                ASSERT_EQ(VERTEX, sep_test_type(out, e->vertid[end]));
                const vertex *v = static_cast<const vertex *>(out[e->vertid[end]].entity);
                // A cube corner joins three edges, but only two of them bound any one face.
                EXPECT_EQ(2, v->ncurves);
                EXPECT_EQ(t, v->solid);
            }
        }
        // Each open solid is consistent on its own.
        EXPECT_EQ(0, check_face_edge_links(out, t + 1));
    }
    // The result comes back as a bare array, so a block is put round it for free_gco_block to
    // release.
    gco_block separated{out, count, count, -1};
    free_gco_block(&separated);
    free_gco_block(&store);
}

// A face whose loop fails the link check is dropped while the call still returns 0: five faces of
// 15 entries remain, hence 75.
TEST(FaceSeparation, BrokenLoopIsReportedAndLeftOut)
{
    gco_block store{};
    init_gco_block(&store, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &store));
    int solid = -1, first_face = -1;
    for (int id = 0; id < store.num_ents; id++) {
        if (sep_test_type(store.gco_data, id) == BREPSOL)
            solid = id;
        // Keeps the lowest face id, since first_face is set only while negative.
        if (sep_test_type(store.gco_data, id) == FACE && first_face < 0)
            first_face = id;
    }
    // Two uses of the first face swapped: the loop no longer joins.
    face *f = static_cast<face *>(store.gco_data[first_face].entity);
    // edgeptr and direction run in parallel, so both are swapped: each edge keeps its own
    // direction and only the order in the loop is wrong.
    std::swap(f->edgeptr[1], f->edgeptr[2]);
    std::swap(f->direction[1], f->direction[2]);
    reset_run_log_state();
    FILE *log = tmpfile();
    g_run_log.progress_file = log;
    gco_data *out = nullptr;
    int count = 0;
    EXPECT_EQ(0, separate_brep_faces(store.gco_data, solid, &out, &count));
    EXPECT_EQ(75, count);
    // The log lets go of the stream before it is read and closed, so nothing later can write to a
    // closed file.
    g_run_log.progress_file = nullptr;
    rewind(log);
    char line[256] = {0};
    std::string text;
    while (fgets(line, sizeof line, log))
        text += line;
    fclose(log);
    reset_run_log_state();
    EXPECT_NE(std::string::npos, text.find("to previous edge vertex linkage error")) << text;
    gco_block separated{out, count, count, -1};
    free_gco_block(&separated);
    // Not a solid: nothing made.
    EXPECT_EQ(-1, separate_brep_faces(store.gco_data, first_face, &out, &count));
    // count still held 75 from the call above, so zero shows that a refused call resets it.
    EXPECT_EQ(0, count);
    free_gco_block(&store);
}

}  // namespace
