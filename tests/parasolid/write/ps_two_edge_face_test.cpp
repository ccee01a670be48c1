// Two-edge faces: a sliver face between a straight edge and a second edge
// that runs 1e-6 above it is folded into the neighbouring triangle; one
// whose second edge bulges away is left alone.
#include "parasolid/write/ps_two_edge_face.h"

#include "brep/check/solid_check_attributes.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "tests/parasolid/ps_test_store.h"

#include <cmath>

namespace {

// Triangle face B (v1 v2 v3) beside sliver face A (v1 v2 and back) in z = 0.
struct SliverPair {
    PsTestStore st;
    // Store ids of the entries the tests look up later; -1 until the constructor sets them.
    int solid = -1, sliver = -1, triangle = -1, e1 = -1, e2 = -1, v1 = -1, v2 = -1;
    explicit SliverPair(bool bulge)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const double p1[3] = {0, 0, 0}, p2[3] = {10, 0, 0}, p3[3] = {5, 5, 0};
        // The solid's entry is added without a record, because the record lists the face ids and
        // those exist only after both faces are added below.
        solid = st.add(BREPSOL, nullptr);
        const int plane_a = st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
        const int plane_b = st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
        v1 = st.vertex_at(p1);
        v2 = st.vertex_at(p2);
        const int v3 = st.vertex_at(p3);
        const int c1 = st.add(STRING, create_string(302, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 304));
        int c2;
        // Either curve ends at v2 and v1, to within 1e-6, so the end points alone cannot tell the
        // two cases apart; only the run between them differs.
        if (bulge) {
            // An arc from p2 back to p1 through (5, -1).
            const double r = (25 + 1) / 2.0, centre[3] = {5, r - 1, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            const double t0 = std::atan2(-centre[1], 5), t1 = std::atan2(-centre[1], -5);
            c2 = st.add(CONIC, create_conic(200, centre, r, t0, t1 + 2 * M_PI * (t1 < t0), frame));
        } else {
            // Runs against c1, from x = 10 to x = 0, lifted by 1e-6 in z. Its ends therefore miss
            // the vertices by that same 1e-6.
            c2 = st.add(STRING, create_string(302, 10.0, 0.0, 1e-6, 0.0, 0.0, 1e-6, 304));
        }
        const int c3 = st.add(STRING, create_string(302, 10.0, 0.0, 0.0, 5.0, 5.0, 0.0, 304));
        const int c4 = st.add(STRING, create_string(302, 5.0, 5.0, 0.0, 0.0, 0.0, 0.0, 304));
        e1 = st.edge_on(c1, v1, v2);
        e2 = st.edge_on(c2, v2, v1);
        const int e3 = st.edge_on(c3, v2, v3), e4 = st.edge_on(c4, v3, v1);
        // Both uses are reversed: e1 backwards goes v2 to v1, then e2 backwards goes v1 to v2,
        // which closes the loop. The triangle uses e1 forwards, so the two faces run along their
        // shared edge in opposite senses.
        sliver = add_face(plane_a, {e1, e2}, {-1, -1});
        triangle = add_face(plane_b, {e1, e3, e4}, {1, 1, 1});
        gco_data *g = st.entries();
        const int32_t nf[1] = {2}, ids[2] = {sliver, triangle};
        g[solid].entity = create_bsolid(2400, 1, 1, nf, ids);
        // The links back from edges to faces must agree with the loops above: only e1 has two
        // faces.
        edge_faces(e1, sliver, triangle);
        edge_faces(e2, sliver, -1);
        edge_faces(e3, triangle, -1);
        edge_faces(e4, triangle, -1);
        // v1 and v2 start with three edges each, since e1 and e2 both join them; v3 touches only
        // the triangle.
        const int32_t at1[3] = {e1, e2, e4}, at2[3] = {e1, e2, e3}, at3[2] = {e3, e4};
        set_edges(v1, at1, 3);
        set_edges(v2, at2, 3);
        set_edges(v3, at3, 2);
    }
    // Builds a face with a single loop. The lists run in parallel, so dirs needs at least as many
    // entries as edges.
    int add_face(int surface, std::vector<int> edges, std::vector<int> dirs)
    {
        face *f = create_face(2100, 0, surface, 1, static_cast<int>(edges.size()), 1);
        f->nedges[0] = static_cast<int>(edges.size());
        for (size_t k = 0; k < edges.size(); k++) {
            f->edgeptr[k] = edges[k];
            f->direction[k] = dirs[k];
        }
        return st.add(FACE, f);
    }
    // A negative b means the edge has one face; it is still stored in the second slot, but nface
    // then counts 1.
    void edge_faces(int e, int a, int b)
    {
        edge *r = st.rec<edge>(e);
        r->faceid[0] = a;
        r->faceid[1] = b;
        r->nface = b >= 0 ? 2 : 1;
    }
    void set_edges(int v, const int32_t *list, int n)
    {
        vertex *r = st.rec<vertex>(v);
        // The old list goes first because the vertex keeps just this one pointer; free accepts
        // null if there was no list.
        free(r->edgelist);
        r->edgelist = static_cast<int32_t *>(malloc(sizeof(int32_t) * n));
        for (int k = 0; k < n; k++)
            r->edgelist[k] = list[k];
        r->ncurves = n;
    }
};

class PsTwoEdgeFaceTest : public PsKernelTest {};

TEST_F(PsTwoEdgeFaceTest, CoincidentEdgesFoldTheSliverAway)
{
    SliverPair s(false);
    // A result of 1 reports a fold; the cases left alone below return 0.
    ASSERT_EQ(1, fix_two_edge_face(s.st.entries(), s.st.n(), s.solid, s.sliver, 3));
    const brep *b = s.st.rec<brep>(s.solid);
    ASSERT_EQ(1, b->nfaces[0]);
    // The sliver was listed first, so the triangle has moved from index 1 to index 0.
    EXPECT_EQ(s.triangle, b->faceid[0]);
    // The triangle now runs along the second edge, backwards: still v1 to v2.
    const face *t = s.st.rec<face>(s.triangle);
    // The second edge takes over the slot e1 had in the loop. It is stored v2 to v1, so it needs
    // direction -1 to keep the triangle's loop closed.
    EXPECT_EQ(s.e2, t->edgeptr[0]);
    EXPECT_EQ(-1, t->direction[0]);
    const edge *e2 = s.st.rec<edge>(s.e2);
    // Either face slot will do, as long as the triangle is there and the sliver is gone from both.
    EXPECT_TRUE(e2->faceid[0] == s.triangle || e2->faceid[1] == s.triangle);
    EXPECT_FALSE(e2->faceid[0] == s.sliver || e2->faceid[1] == s.sliver);
    // Its tolerance covers the 1e-6 between the curves and the plane.
    Gco_attribute *tol = find_attribute_item(s.st.entries(), s.e2, CHECK_EDGE_TOL, 'd', 1);
    ASSERT_NE(nullptr, tol);
    // At least 1.1 times the gap of 1e-6, with a factor of 0.999 to allow for rounding; the upper
    // bound catches a tolerance far larger than the gap.
    EXPECT_GE(tol->values[0].d, 1.1e-6 * 0.999);
    EXPECT_LT(tol->values[0].d, 1e-4);
    // The first edge left both vertices.
    for (int v : {s.v1, s.v2}) {
        const vertex *r = s.st.rec<vertex>(v);
        EXPECT_EQ(2, r->ncurves);
        for (int k = 0; k < r->ncurves; k++)
            EXPECT_NE(s.e1, r->edgelist[k]);
    }
}

TEST_F(PsTwoEdgeFaceTest, SeparateEdgesOrOtherFacesAreLeftAlone)
{
    SliverPair s(true);
    EXPECT_EQ(0, fix_two_edge_face(s.st.entries(), s.st.n(), s.solid, s.sliver, 3));
    EXPECT_EQ(2, s.st.rec<brep>(s.solid)->nfaces[0]);
    EXPECT_EQ(s.e1, s.st.rec<face>(s.triangle)->edgeptr[0]);
    // A face of three edges, and no face at all.
    SliverPair t(false);
    // This pair has the foldable sliver, so the zero results come from the id passed in: first the
    // triangle, then an edge entry.
    EXPECT_EQ(0, fix_two_edge_face(t.st.entries(), t.st.n(), t.solid, t.triangle, 3));
    EXPECT_EQ(0, fix_two_edge_face(t.st.entries(), t.st.n(), t.solid, t.e1, 3));
    EXPECT_EQ(2, t.st.rec<brep>(t.solid)->nfaces[0]);
}

}  // namespace
