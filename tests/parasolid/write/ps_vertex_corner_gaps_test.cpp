// Corner gaps: a triangle in z = 0 whose first two sides cross and run
// past each other near their shared vertex (0.003 past the crossing): the
// vertex tolerance must grow to cover the gap, unless it already does.
#include "parasolid/write/ps_vertex_corner_gaps.h"

#include "brep/check/solid_check_attributes.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "tests/parasolid/ps_test_store.h"

#include <cmath>

namespace {

struct CornerTriangle {
    PsTestStore st;
    int solid = -1, face_id = -1, corner = -1, clean = -1;
    // overshoot: how far the first side runs past the crossing with the
    // second (0: the corner is exact).
    explicit CornerTriangle(double overshoot)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const double p1[3] = {0, 0, 0}, p2[3] = {10 + overshoot, 0, 0}, p3[3] = {5, 5, 0};
        solid = st.add(BREPSOL, nullptr);
        const int plane_id = st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
        int v1 = st.vertex_at(p1), v2 = st.vertex_at(p2), v3 = st.vertex_at(p3);
        // The second side leaves from below the first side's end, through the
        // crossing at (10, 0), towards p3.
        const double s = overshoot;
        int c1 = st.add(STRING, create_string(302, 0.0, 0.0, 0.0, p2[0], 0.0, 0.0, 304));
        int c2 = st.add(STRING, create_string(302, 10 + s, -s, 0.0, 5.0, 5.0, 0.0, 304));
        int c3 = st.add(STRING, create_string(302, 5.0, 5.0, 0.0, 0.0, 0.0, 0.0, 304));
        int e1 = st.edge_on(c1, v1, v2), e2 = st.edge_on(c2, v2, v3), e3 = st.edge_on(c3, v3, v1);
        face *f = create_face(2100, solid, plane_id, 1, 3, 1);
        f->nedges[0] = 3;
        const int edges[3] = {e1, e2, e3};
        for (int k = 0; k < 3; k++) {
            f->edgeptr[k] = edges[k];
            f->direction[k] = 1;
        }
        face_id = st.add(FACE, f);
        const int32_t nf[1] = {1}, ids[1] = {face_id};
        st.entries()[solid].entity = create_bsolid(2400, 1, 1, nf, ids);
        corner = v2;
        clean = v3;
    }
    double value(int id, int code)
    {
        Gco_attribute *item = find_attribute_item(st.entries(), id, code, 'd', 1);
        return item != nullptr ? item->values[0].d : -1;
    }
};

class PsCornerGapTest : public PsKernelTest {};

struct CornerCase {
    const char *name;
    double vertex_tol, curve_tol;  // -1: none
    double tol_after, mult_after;  // before the multipliers are applied
};

TEST_F(PsCornerGapTest, GapsBeyondTheVertexToleranceWidenIt)
{
    const double w = 0.003, wide = 1.01 * w;
    const CornerCase cases[] = {
        {"no tolerance", -1, -1, wide, 1.0},
        {"a smaller tolerance gets a multiplier", 0.001, -1, 0.001, wide / 0.001},
        {"a larger tolerance covers it", 0.005, -1, 0.005, -1},
        {"the curve tolerance raises it over the gap", 0.001, 0.004, 0.004, -1},
        {"a tiny tolerance is raised to 1e-9 first", 1e-12, -1, 1e-9, wide / 1e-9},
    };
    for (const CornerCase &c : cases) {
        SCOPED_TRACE(c.name);
        CornerTriangle t(w);
        gco_data *g = t.st.entries();
        if (c.vertex_tol >= 0)
            add_double_attribute(g, t.corner, CHECK_VERTEX_TOL, "VERTEX_TOL", c.vertex_tol);
        if (c.curve_tol >= 0)
            add_double_attribute(g, t.corner, CHECK_VERTEX_CURVE_TOL, "VERTEX_CURVE_TOL", c.curve_tol);
        const face *f = static_cast<const face *>(g[t.face_id].entity);
        ASSERT_EQ(0, check_vertex_corner_gap(g, f, 0, 1));
        EXPECT_NEAR(c.tol_after, t.value(t.corner, CHECK_VERTEX_TOL), 1e-9 * c.tol_after);
        if (c.mult_after < 0)
            EXPECT_EQ(-1, t.value(t.corner, PS_VERTEX_TOL_MULT));
        else
            EXPECT_NEAR(c.mult_after, t.value(t.corner, PS_VERTEX_TOL_MULT), 1e-6 * c.mult_after);
    }
}

TEST_F(PsCornerGapTest, TheSolidWalkAppliesTheMultipliers)
{
    CornerTriangle t(0.003);
    gco_data *g = t.st.entries();
    add_double_attribute(g, t.corner, CHECK_VERTEX_TOL, "VERTEX_TOL", 0.001);
    ASSERT_EQ(0, check_vertex_edge_curve_tols(g, t.solid));
    EXPECT_NEAR(1.01 * 0.003, t.value(t.corner, CHECK_VERTEX_TOL), 1e-12);
    // The other corners meet exactly: nothing is added there.
    EXPECT_EQ(-1, t.value(t.clean, CHECK_VERTEX_TOL));
    EXPECT_EQ(-1, t.value(t.clean, PS_VERTEX_TOL_MULT));
    // An exact triangle gets nothing anywhere.
    CornerTriangle exact(0);
    ASSERT_EQ(0, check_vertex_edge_curve_tols(exact.st.entries(), exact.solid));
    EXPECT_EQ(-1, exact.value(exact.corner, CHECK_VERTEX_TOL));
    // A gap of a tenth of a millimetre or more is no corner gap.
    CornerTriangle wide(0.2);
    ASSERT_EQ(0, check_vertex_edge_curve_tols(wide.st.entries(), wide.solid));
    EXPECT_EQ(-1, wide.value(wide.corner, CHECK_VERTEX_TOL));
    // Not a solid; a corner whose vertex is no vertex entry.
    EXPECT_EQ(-1, check_vertex_edge_curve_tols(g, t.face_id));
    edge *e1 = static_cast<edge *>(g[static_cast<face *>(g[t.face_id].entity)->edgeptr[0]].entity);
    e1->vertid[1] = t.face_id;
    EXPECT_EQ(-1, check_vertex_corner_gap(g, static_cast<const face *>(g[t.face_id].entity), 0, 1));
}

}  // namespace
