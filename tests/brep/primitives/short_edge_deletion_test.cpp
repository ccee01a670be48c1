// Short edges and thin two-edge faces of a converted solid.
#include "brep/primitives/short_edge_deletion.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "tests/brep/brep_test_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The deviations under test are multiples of this: 0.5 of it counts as coincident or short, 3 of
// it as apart.
const double sed_tol = 1e-4;

// Swaps the global run log for a fresh one that writes to a temporary file, runs fn, and returns
// the text written there. fn returns nothing, so results leave it through captures.
std::string sed_logged(const std::function<void()> &fn)
{
    const run_log_state saved = g_run_log;
    FILE *log = tmpfile();
    reset_run_log_state();
    g_run_log.progress_file = log;
    fn();
    // C lets a stream go from writing to reading only after a flush or a repositioning; rewind
    // also puts the read at the first byte.
    fflush(log);
    rewind(log);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, log)) > 0)
        out.append(buf, n);
    fclose(log);
    // Putting the whole state back also drops the pointer to the file just closed.
    g_run_log = saved;
    return out;
}

int sed_string(brep_test_store &st, const std::vector<double> &pts)
{
    // Three coordinates make a point, so six numbers give a string of two points.
    return st.add(STRING, create_string(301, (int)pts.size() / 3, pts.data(), 304));
}

// An empty edge list gives a vertex that names no edge: sed_thin fills the list in later,
// FailedDeletionIsReportedAndReturned leaves it empty.
int sed_vertex(brep_test_store &st, double x, double y, double z, std::vector<int32_t> edges)
{
    const double o[3] = {x, y, z};
    return st.add(VERTEX, create_vertex(2300, o, 0, (int)edges.size(), edges.data()));
}

// Face F between edges e0 (A to B, shared with G) and e1 (B back to A,
// through `middle`); G holds e0 and a third edge, or e1 when g_uses_e1.
struct sed_thin {
    brep_test_store st;
    int A, B, e0, e1, e2, F, G, solid;
    sed_thin(const double middle[3], bool g_uses_e1 = false, int extra_f_edge = 0)
    {
        int c0 = sed_string(st, {0, 0, 0, 10, 0, 0});
        // The first curve lies on the x axis, so the y of `middle` is how far the two edges of F
        // stand apart.
        int c1 = sed_string(st, {10, 0, 0, middle[0], middle[1], middle[2], 0, 0, 0});
        int c2 = sed_string(st, {0, 0, 0, 0, 10, 0});
        A = sed_vertex(st, 0, 0, 0, {});
        B = sed_vertex(st, 10, 0, 0, {});
        // Ids are known in advance: edges follow at the next entries.
        e0 = st.block.num_ents;
        // Edges and faces name each other, so the ids are fixed before the records exist. The
        // calls below must add exactly one entry each, in this order: three edges, F, G, solid.
        e1 = e0 + 1;
        e2 = e0 + 2;
        F = e0 + 3;
        G = e0 + 4;
        solid = e0 + 5;
        // -1 fills the second slot of an edge that has one face.
        int32_t f0[2] = {F, G}, f1[2] = {F, g_uses_e1 ? G : -1}, f2[2] = {G, -1};
        int32_t vab[2] = {A, B}, vba[2] = {B, A};
        st.add(EDGE, create_edge(2200, c0, 2, f0, vab));
        st.add(EDGE, create_edge(2200, c1, g_uses_e1 ? 2 : 1, f1, vba));
        st.add(EDGE, create_edge(2200, c2, 1, f2, vab));
        std::vector<int> fe = {e0, e1};
        if (extra_f_edge)
            fe.push_back(e2);
        st.add_face(0, fe, std::vector<int>(fe.size(), 1));
        // G runs e0 against its direction, as F runs it along.
        st.add_face(0, {e0, g_uses_e1 ? e1 : e2}, {-1, 1});
        int32_t nfaces[1] = {2}, ids[2] = {F, G};
        st.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids));
        for (int v : {A, B}) {
            vertex *vr = static_cast<vertex *>(st.block.gco_data[v].entity);
            vr->edgelist = static_cast<int32_t *>(calloc(2, sizeof(int32_t)));
            vr->edgelist[0] = e0;
            vr->edgelist[1] = e1;
            vr->ncurves = 2;
        }
    }
    const brep *b() { return static_cast<const brep *>(st.block.gco_data[solid].entity); }
    // A removed face keeps its place in the table with type 0, so the other ids stay valid.
    bool removed() { return st.block.gco_data[F].header->entity_type == 0; }
};

}  // namespace

TEST(ThinFace, CoincidentEdgePairDissolvesIntoTheNeighbour)
{
    const double middle[3] = {5, 0.5 * sed_tol, 0};
    sed_thin t(middle);
    // 0 means no error, not that nothing was removed; the table has to be looked at for that.
    EXPECT_EQ(0, check_thin_face(t.st.block.gco_data, t.st.block.num_ents, t.solid, t.F, sed_tol));
    ASSERT_TRUE(t.removed());
    EXPECT_EQ(-1, t.st.block.gco_data[t.e0].he_id);
    const face *g = t.st.face_at(t.G);
    // e1 takes the slot of e0 in G. G ran e0 backwards, from B to A, and e1 itself runs from B to
    // A, so its direction there is 1.
    EXPECT_EQ(t.e1, g->edgeptr[0]);
    EXPECT_EQ(1, g->direction[0]);  // -(1 * 1 * -1)
    const edge *e1 = static_cast<const edge *>(t.st.block.gco_data[t.e1].entity);
    EXPECT_EQ(t.G, e1->faceid[0]);
    EXPECT_EQ(1, t.b()->nfaces[0]);
    EXPECT_EQ(t.G, t.b()->faceid[0]);
    const vertex *a = static_cast<const vertex *>(t.st.block.gco_data[t.A].entity);
    ASSERT_EQ(1, a->ncurves);
    EXPECT_EQ(t.e1, a->edgelist[0]);
}

TEST(ThinFace, FacesThatAreNotThinStay)
{
    // The last two cases keep the near middle, so distance cannot be what saves the face.
    const double near_mid[3] = {5, 0.5 * sed_tol, 0}, far_mid[3] = {5, 3 * sed_tol, 0};
    struct {
        const char *why;
        const double *middle;
        bool g_uses_e1;
        int extra;
    } cases[] = {{"edges apart", far_mid, false, 0},
                 {"neighbour already uses the second edge", near_mid, true, 0},
                 {"three edge uses", near_mid, false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        sed_thin t(c.middle, c.g_uses_e1, c.extra);
        EXPECT_EQ(0, check_thin_faces(t.st.block.gco_data, t.st.block.num_ents, t.solid, sed_tol));
        EXPECT_FALSE(t.removed());
        EXPECT_EQ(2, t.b()->nfaces[0]);
    }
}

TEST(ShortEdges, EdgeThatLoopsAwayIsNotShort)
{
    // Both vertices at the origin, the curve a circle of radius 5 through it.
    brep_test_store st;
    const double c[3] = {0, 5, 0}, id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The arc starts at -pi/2, which is (0, 5 - 5, 0), the origin, and makes a full turn back to
    // it. The vertices are 0 apart while the curve is 10 pi long, so the gap between vertices
    // alone would call the edge short.
    int circle = st.add(CONIC, create_conic(200, c, 5.0, -1.5707963267948966, 4.71238898038469, id));
    int v = sed_vertex(st, 0, 0, 0, {});
    int e = st.block.num_ents, f = e + 1;
    int32_t faces[2] = {f, -1}, verts[2] = {v, v};
    st.add(EDGE, create_edge(2200, circle, 1, faces, verts));
    st.add_face(0, {e}, {1});
    int32_t nfaces[1] = {1}, ids[1] = {f};
    int solid = st.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids));
    std::string log = sed_logged(
        [&] { EXPECT_EQ(0, delete_short_edges_offset(st.block.gco_data, st.block.num_ents, solid, sed_tol)); });
    EXPECT_EQ("", log);
    EXPECT_EQ(EDGE, st.block.gco_data[e].header->entity_type);
}

TEST(ShortEdges, FailedDeletionIsReportedAndReturned)
{
    // A short straight edge whose vertices do not list it: the topology
    // edit refuses, the caller hears of it.
    brep_test_store st;
    int curve = sed_string(st, {0, 0, 0, 0.5 * sed_tol, 0, 0});
    int a = sed_vertex(st, 0, 0, 0, {}), b = sed_vertex(st, 0.5 * sed_tol, 0, 0, {});
    int e = st.block.num_ents, f = e + 1;
    int32_t faces[2] = {f, -1}, verts[2] = {a, b};
    st.add(EDGE, create_edge(2200, curve, 1, faces, verts));
    st.add_face(0, {e}, {1});
    int32_t nfaces[1] = {1}, ids[1] = {f};
    int solid = st.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids));
    int rc = 0;
    std::string log =
        sed_logged([&] { rc = delete_short_edges_offset(st.block.gco_data, st.block.num_ents, solid, sed_tol); });
    // rc started at 0, so the -1 comes from the call.
    EXPECT_EQ(-1, rc);
    EXPECT_NE(std::string::npos, log.find("Error in deletion of short edge " + std::to_string(e)));
}
