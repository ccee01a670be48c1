// Curve and edge entries split in two: where each kind is cut, what the
// new entry inherits, and the edge and vertex links after an edge split.
#include "gco/services/curve_splits.h"

#include "gco/store/attributes.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

// A degree-1 NURBS on the given knots (one pole per knot) along y = x^2,
// so that a split point shows as a pole.
pcurve *cs_polyline_pcurve(const std::vector<double> &knots)
{
    std::vector<double> poles;
    for (double k : knots) {
        poles.insert(poles.end(), {k, k * k, 0.0, 1.0});
    }
    const double origin[3] = {0, 0, 0};
    const double range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, 1, (int)knots.size(), poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

void cs_expect_point(const double *got, double x, double y, double z, const char *what)
{
    EXPECT_NEAR(got[0], x, 1e-12) << what;
    EXPECT_NEAR(got[1], y, 1e-12) << what;
    EXPECT_NEAR(got[2], z, 1e-12) << what;
}

}  // namespace

// The split knot: the inner distinct knot nearest the middle, the first of
// equal ones, or the mean of the ends when there is no inner knot.
TEST(CurveSplits, NurbsSplitsAtTheInnerKnotNearestTheMiddle)
{
    struct {
        std::vector<double> knots;
        double split;
        double at[2];  // the curve's point there
    } rows[] = {
        {{0, 1, 2, 3, 4}, 2.0, {2, 4}},
        {{0, 1, 3, 4}, 1.0, {1, 1}},
        {{0, 2}, 1.0, {1, 2}},
    };
    for (auto &r : rows) {
        XfStore s;
        int id = s.add(PCURVE, cs_polyline_pcurve(r.knots));
        int nid = add_gco_entry(&s.block);
        ASSERT_EQ(split_gco_curve(s.e(), id, nid), 0) << r.split;
        double a[6], b[6];
        ASSERT_EQ(get_pcurve_end_points(s.rec<pcurve>(id), a), 0);
        ASSERT_EQ(get_pcurve_end_points(s.rec<pcurve>(nid), b), 0);
        const double last = r.knots.back();
        cs_expect_point(a, 0, 0, 0, "old start");
        cs_expect_point(a + 3, r.at[0], r.at[1], 0, "old end at the split");
        cs_expect_point(b, r.at[0], r.at[1], 0, "new start at the split");
        cs_expect_point(b + 3, last, last * last, 0, "new end");
        EXPECT_EQ(s.e()[nid].he_id, s.e()[id].he_id);
    }
}

// Each half of a long curve is trimmed from a copy of the whole: it keeps
// only a block of its own size, not the whole curve's block.
TEST(CurveSplits, NurbsHalvesHoldOnlyTheirOwnPoles)
{
    XfStore s;
    int id = s.add(PCURVE, cs_polyline_pcurve({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    int nid = add_gco_entry(&s.block);
    ASSERT_EQ(split_gco_curve(s.e(), id, nid), 0);
    for (int half : {id, nid}) {
        const pcurve *pc = s.rec<pcurve>(half);
        EXPECT_EQ(pc->npoints, 7) << half;
        EXPECT_EQ(pc->held, pc->npoints * GCO_POLE_SIZE + gco_knot_count(pc->npoints, pc->degree)) << half;
    }
}

// Conics at their middle angle, strings at their middle, the new entry
// carrying the header, he_id and attributes of the old one.
TEST(CurveSplits, ConicsAndStringsSplitInTheMiddle)
{
    XfStore s;
    const double centre[3] = {0, 0, 0};
    int arc = s.add(CONIC, create_conic(200, centre, 1.0, 0.0, M_PI, xf_identity_orient()));
    add_int_attribute(s.e(), arc, 777, "MARK", 5);
    s.e()[arc].header->layer_number = 42;
    const double line[6] = {0, 0, 0, 2, 0, 0};
    int two = s.add(STRING, create_string(303, line, 304));
    const double pts[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    int three = s.add(STRING, create_string(301, 3, pts, 304));

    int narc = add_gco_entry(&s.block);
    ASSERT_EQ(split_gco_curve(s.e(), arc, narc), 0);
    EXPECT_DOUBLE_EQ(s.rec<conic>(arc)->end_angle, M_PI / 2);
    EXPECT_DOUBLE_EQ(s.rec<conic>(narc)->start_angle, M_PI / 2);
    EXPECT_DOUBLE_EQ(s.rec<conic>(narc)->end_angle, M_PI);
    EXPECT_EQ(s.e()[narc].header->layer_number, 42);
    EXPECT_NE(s.e()[narc].header, s.e()[arc].header);
    int row = -1;
    EXPECT_EQ(get_attribute_index(s.e(), narc, 777, &row), 0);

    int ntwo = add_gco_entry(&s.block);
    ASSERT_EQ(split_gco_curve(s.e(), two, ntwo), 0);
    const section &o = s.rec<string>(two)->sections[0];
    const section &n = s.rec<string>(ntwo)->sections[0];
    ASSERT_EQ(o.npoints, 2);
    ASSERT_EQ(n.npoints, 2);
    cs_expect_point(o.points, 0, 0, 0, "old first");
    cs_expect_point(o.points + 3, 1, 0, 0, "old second");
    cs_expect_point(n.points, 1, 0, 0, "new first");
    cs_expect_point(n.points + 3, 2, 0, 0, "new second");

    // A polyline splits at its middle point: no piece doubles back.
    int nthree = add_gco_entry(&s.block);
    ASSERT_EQ(split_gco_curve(s.e(), three, nthree), 0);
    const section &o3 = s.rec<string>(three)->sections[0];
    const section &n3 = s.rec<string>(nthree)->sections[0];
    ASSERT_EQ(o3.npoints, 2);
    ASSERT_EQ(n3.npoints, 2);
    cs_expect_point(o3.points + 3, 1, 1, 0, "old end at the middle point");
    cs_expect_point(n3.points, 1, 1, 0, "new start at the middle point");
    cs_expect_point(n3.points + 3, 2, 0, 0, "new end");
}

// Kinds and forms it does not split leave both entries as they were.
TEST(CurveSplits, OtherKindsAndFormsAreRefused)
{
    XfStore s;
    int pt = s.add(POINT, create_point(100, 1.0, 2.0, 3.0));
    const double poles[16] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1};
    int bs = s.add(PCURVE, create_pcurve(700, 3, 4, poles));
    for (int id : {pt, bs}) {
        int nid = add_gco_entry(&s.block);
        EXPECT_EQ(split_gco_curve(s.e(), id, nid), -1) << id;
        EXPECT_EQ(s.e()[nid].header, nullptr);
        EXPECT_EQ(s.e()[nid].entity, nullptr);
    }
    EXPECT_EQ(s.rec<pcurve>(bs)->npoints, 4);
    // A new entry that holds something is never written over.
    const double line[6] = {0, 0, 0, 2, 0, 0};
    int two = s.add(STRING, create_string(303, line, 304));
    EXPECT_EQ(split_gco_curve(s.e(), two, pt), -1);
    EXPECT_DOUBLE_EQ(s.rec<string>(two)->sections[0].points[3], 2.0);
    EXPECT_EQ(s.e()[pt].header->entity_type, POINT);
}

// An edge split at a point: E ends at the new vertex, the new edge runs
// from it to E's old end, and that end vertex now names the new edge.
TEST(CurveSplits, EdgeSplitRelinksEdgesAndVertices)
{
    XfStore s;
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0};
    const double line[6] = {0, 0, 0, 2, 0, 0};
    int curve = s.add(STRING, create_string(303, line, 304));
    // Ids: vertices 1, 2, edge 3, another edge 4 at B.
    const int32_t at_a[1] = {3}, at_b[2] = {4, 3};
    int va = s.add(VERTEX, create_vertex(2300, a, 9, 1, at_a));
    int vb = s.add(VERTEX, create_vertex(2300, b, 9, 2, at_b));
    const int32_t faces[2] = {20, 21}, ends[2] = {va, vb};
    int e = s.add(EDGE, create_edge(2200, curve, 2, faces, ends));
    ASSERT_EQ(e, 3);
    int c = add_gco_entry(&s.block);
    ASSERT_EQ(split_gco_curve(s.e(), curve, c), 0);
    int ne = add_gco_entry(&s.block);
    int nv = add_gco_entry(&s.block);
    const double mid[3] = {1, 0, 0};
    ASSERT_EQ(split_gco_edge(s.e(), e, c, mid, ne, nv), 0);

    const edge *E = s.rec<edge>(e), *N = s.rec<edge>(ne);
    EXPECT_EQ(E->vertid[0], va);
    EXPECT_EQ(E->vertid[1], nv);
    EXPECT_EQ(N->vertid[0], nv);
    EXPECT_EQ(N->vertid[1], vb);
    EXPECT_EQ(N->curvid, c);
    EXPECT_EQ(N->nface, 2);
    EXPECT_EQ(N->faceid[1], 21);
    const vertex *V = s.rec<vertex>(nv);
    cs_expect_point(V->org, 1, 0, 0, "new vertex");
    EXPECT_EQ(V->solid, 9);
    ASSERT_EQ(V->ncurves, 2);
    EXPECT_EQ(V->edgelist[0], e);
    EXPECT_EQ(V->edgelist[1], ne);
    EXPECT_EQ(s.e()[nv].he_id, s.e()[va].he_id);
    const vertex *B = s.rec<vertex>(vb);
    EXPECT_EQ(B->edgelist[0], 4);
    EXPECT_EQ(B->edgelist[1], ne);
    EXPECT_EQ(s.rec<vertex>(va)->edgelist[0], e);

    // Not an edge: nothing changes.
    int spare_e = add_gco_entry(&s.block), spare_v = add_gco_entry(&s.block);
    EXPECT_EQ(split_gco_edge(s.e(), va, c, mid, spare_e, spare_v), -1);
    EXPECT_EQ(s.e()[spare_e].entity, nullptr);
}

// A closed edge whose vertex lists it once (or twice, once per end): after
// the split the vertex lists both halves, each once.
TEST(CurveSplits, ClosedEdgeSplitKeepsBothHalvesAtItsVertex)
{
    for (int listed : {1, 2}) {
        XfStore s;
        const double a[3] = {1, 0, 0};
        const double line[6] = {1, 0, 0, -1, 0, 0};
        int curve = s.add(STRING, create_string(303, line, 304));
        const int32_t at_a[2] = {2, 2};
        int va = s.add(VERTEX, create_vertex(2300, a, 9, listed, at_a));
        const int32_t faces[2] = {20, -1}, ends[2] = {va, va};
        int e = s.add(EDGE, create_edge(2200, curve, 1, faces, ends));
        ASSERT_EQ(e, 2);
        int c = add_gco_entry(&s.block);
        ASSERT_EQ(split_gco_curve(s.e(), curve, c), 0);
        int ne = add_gco_entry(&s.block);
        int nv = add_gco_entry(&s.block);
        const double far_end[3] = {-1, 0, 0};
        ASSERT_EQ(split_gco_edge(s.e(), e, c, far_end, ne, nv), 0);
        const vertex *A = s.rec<vertex>(va);
        ASSERT_EQ(A->ncurves, 2) << listed;
        EXPECT_EQ(std::count(A->edgelist, A->edgelist + 2, e), 1) << listed;
        EXPECT_EQ(std::count(A->edgelist, A->edgelist + 2, ne), 1) << listed;
        EXPECT_EQ(s.rec<edge>(ne)->vertid[1], va);
    }
}
