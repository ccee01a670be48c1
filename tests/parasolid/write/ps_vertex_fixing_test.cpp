// Vertex fixing before face creation: a folded spike cut at the step where
// its curves part, and the vertices it must leave alone.
#include "parasolid/write/ps_vertex_fixing.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A face P -> V -> Q -> P in z = 0 (mm): E the line P (0, 0) to V (10, 0);
// N a polyline from V' (10, 0.004) back along E to C (8, 0) at its
// parameter 0.1 and up to Q (8, 5) (parameters 0 .. 1); the closing line
// Q -> P. The loop folds back at V; the curves part at C.
struct SpikeFace {
    PsTestStore s;
    int face_id = -1, v = -1, e_curve = -1, n_curve = -1;
    explicit SpikeFace(double turn)
    {
        const double P[3] = {0, 0, 0}, V[3] = {10, 0, 0}, Q[3] = {8, 5, 0};
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        int plane = s.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
        e_curve = s.add(STRING, create_string(302, P[0], P[1], P[2], V[0], V[1], V[2], 304));
        const double poles[12] = {10, 0.004, 0, 1, 8, 0, 0, 1, 8, 5, 0, 1};
        const double knots[3] = {0, turn, 1}, range[2] = {0, 1};
        n_curve = s.add(PCURVE, create_pcurve(702, 1, 3, poles, knots, o, 0, range, 0, 0, 0, 0, 0));
        int q_curve = s.add(STRING, create_string(302, Q[0], Q[1], Q[2], P[0], P[1], P[2], 304));
        int vp = s.vertex_at(P), vq = s.vertex_at(Q);
        v = s.vertex_at(V);
        int e = s.edge_on(e_curve, vp, v), n = s.edge_on(n_curve, v, vq), c = s.edge_on(q_curve, vq, vp);
        const int32_t at_v[2] = {e, n}, at_p[2] = {c, e}, at_q[2] = {n, c};
        for (auto [vid, list] : {std::pair<int, const int32_t *>{v, at_v}, {vp, at_p}, {vq, at_q}}) {
            vertex *r = s.rec<vertex>(vid);
            r->ncurves = 2;
            r->edgelist = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
            std::memcpy(r->edgelist, list, 2 * sizeof(int32_t));
        }
        face *f = create_face(2100, -1, plane, 1, 3, 1);
        f->nedges[0] = 3;
        const int uses[3] = {e, n, c};
        for (int k = 0; k < 3; k++)
            f->edgeptr[k] = uses[k];
        face_id = s.add(FACE, f);
    }
    std::vector<double> point_of(int curve, double t)
    {
        std::vector<double> p(3);
        eval_gco_curve(s.e(), curve, 1, &t, 1, p.data());
        return p;
    }
};

using VertexFixingTest = PsKernelTest;

TEST_F(VertexFixingTest, FoldedSpikeIsCutWhereTheCurvesPart)
{
    SpikeFace spike(0.1);
    // The walk steps 0.002 along N; the fold opens at step 50 (parameter
    // 0.1002, just past C), where the curves are nearest.
    EXPECT_EQ(0, trim_folded_edge_pair(spike.s.e(), spike.face_id, spike.v));
    const double *org = spike.s.rec<vertex>(spike.v)->org;
    EXPECT_NEAR(8.0, org[0], 1e-6);
    EXPECT_NEAR(5 * 0.0002 / 0.9 / 2, org[1], 1e-6);
    // E now ends at C, N starts there.
    std::vector<double> e_end = spike.point_of(spike.e_curve, 1);
    std::vector<double> n_start = spike.point_of(spike.n_curve, 0);
    EXPECT_NEAR(8.0, e_end[0], 1e-6);
    EXPECT_NEAR(0.0, e_end[1], 1e-6);
    // N's cut lies at p0 + 50 steps, p0 being V's foot just past V'.
    EXPECT_NEAR(8.0, n_start[0], 1e-5);
    EXPECT_NEAR(0.0, n_start[1], 1e-5);
}

TEST_F(VertexFixingTest, SpikeThatStaysFoldedIsLeftAlone)
{
    // C at parameter 0.5: 100 steps of 0.002 never reach it.
    SpikeFace spike(0.5);
    EXPECT_EQ(0, trim_folded_edge_pair(spike.s.e(), spike.face_id, spike.v));
    EXPECT_EQ(10.0, spike.s.rec<vertex>(spike.v)->org[0]);
    EXPECT_NEAR(10.0, spike.point_of(spike.e_curve, 1)[0], 1e-12);
}

TEST_F(VertexFixingTest, CornersAndThreeEdgeVerticesAreLeftAlone)
{
    // The right-angled corner at Q (|cos + 1| = 1).
    SpikeFace spike(0.1);
    int q = spike.s.rec<edge>(spike.s.rec<face>(spike.face_id)->edgeptr[1])->vertid[1];
    std::vector<double> before(spike.s.rec<vertex>(q)->org, spike.s.rec<vertex>(q)->org + 3);
    EXPECT_EQ(0, trim_folded_edge_pair(spike.s.e(), spike.face_id, q));
    EXPECT_EQ(before, std::vector<double>(spike.s.rec<vertex>(q)->org, spike.s.rec<vertex>(q)->org + 3));
    // Not a vertex.
    EXPECT_EQ(-1, trim_folded_edge_pair(spike.s.e(), spike.face_id, spike.face_id));

    // A cube corner has three edges: never trimmed; fixing the whole cube
    // moves nothing.
    gco_block store{};
    init_gco_block(&store, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &store));
    std::vector<double> corners;
    int solid = -1;
    for (int id = 0; id < store.num_ents; id++) {
        int type = store.gco_data[id].header ? store.gco_data[id].header->entity_type : 0;
        if (type == BREPSOL)
            solid = id;
        if (type != VERTEX)
            continue;
        const vertex *v = static_cast<const vertex *>(store.gco_data[id].entity);
        EXPECT_EQ(3, v->ncurves);
        corners.insert(corners.end(), v->org, v->org + 3);
    }
    ASSERT_GE(solid, 0);
    EXPECT_EQ(0, fix_brep_vertices(store.gco_data, solid));
    std::vector<double> after;
    for (int id = 0; id < store.num_ents; id++)
        if (store.gco_data[id].header && store.gco_data[id].header->entity_type == VERTEX) {
            const vertex *v = static_cast<const vertex *>(store.gco_data[id].entity);
            after.insert(after.end(), v->org, v->org + 3);
        }
    ASSERT_EQ(corners.size(), after.size());
    for (size_t k = 0; k < after.size(); k++)
        EXPECT_NEAR(corners[k], after[k], 1e-9);
    EXPECT_EQ(-1, fix_brep_vertices(store.gco_data, 1));
    free_gco_block(&store);
}

TEST_F(VertexFixingTest, DegeneratePcurveEndsAreTakenOffOnceUnlessSwitchedOff)
{
    for (int fix_degen : {1, 0}) {
        SCOPED_TRACE(fix_degen);
        translator_options.fix_degen = fix_degen;
        PsTestStore s;
        // A solid of one face whose edge curve ends in a span of zero length.
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        int plane = s.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
        const double poles[16] = {0, 0, 0, 1, 5, 0, 0, 1, 10, 0, 0, 1, 10, 0, 0, 1};
        const double knots[4] = {0, 1, 2, 3}, range[2] = {0, 3};
        int curve = s.add(PCURVE, create_pcurve(702, 1, 4, poles, knots, o, 0, range, 0, 0, 0, 0, 0));
        int back = s.add(STRING, create_string(302, 10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 304));
        const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
        int va = s.vertex_at(a), vb = s.vertex_at(b);
        int e1 = s.edge_on(curve, va, vb), e2 = s.edge_on(back, vb, va);
        s.rec<edge>(e1)->nface = 1;
        s.rec<edge>(e2)->nface = 1;
        face *f = create_face(2100, -1, plane, 1, 2, 1);
        f->nedges[0] = 2;
        f->edgeptr[0] = e1;
        f->edgeptr[1] = e2;
        int face_id = s.add(FACE, f);
        const int32_t nfaces[1] = {1}, faceid[1] = {face_id};
        int solid = s.add(OPENSOL, create_bsolid(2400, 1, 1, nfaces, faceid));
        EXPECT_EQ(0, fix_brep_vertices(s.e(), solid));
        EXPECT_EQ(fix_degen ? 3 : 4, s.rec<pcurve>(curve)->npoints);
        EXPECT_EQ(fix_degen == 1, s.e()[curve].tg_id == -2);
    }
}

}  // namespace
