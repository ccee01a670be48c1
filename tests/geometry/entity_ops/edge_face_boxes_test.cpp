// Boxes of edges and faces: an edge by the part of its curve between its
// vertices (exact for arcs, holding every point for pcurves), a line edge
// by its vertices, a face and a solid by their edges' whole curves.
#include "geometry/entity_ops/edge_face_boxes.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/record_boxes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"

#include "tests/geometry/test_store.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

void efb_empty(double b[6])
{
    for (int k = 0; k < 3; k++) {
        b[k] = DBL_MAX;
        b[k + 3] = -DBL_MAX;
    }
}

// A planar cubic NURBS that bulges well beyond its chord.
pcurve *efb_cubic()
{
    const double poles[20] = {0, 0, 0, 1, 1, 3, 0, 1, 2, -3, 1, 1, 3, 3, 0, 1, 4, 0, 0, 1};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2};
    const double origin[3] = {1, 1, 1}, range[2] = {0, 2};
    return create_pcurve(702, 3, 5, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
}

}  // namespace

TEST(EdgeFaceBoxes, EdgesByTheirPartOfTheCurve)
{
    GeoTestStore s;
    const double c0[3] = {0, 0, 0};
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int circle = s.add(CONIC, create_conic(200, c0, 2.0, 0.0, 2 * M_PI, I));
    const double a[3] = {2, 0, 0}, b[3] = {0, 2, 0};
    int quarter = s.edge_on(circle, s.vertex_at(a), s.vertex_at(b));
    double box[6];
    efb_empty(box);
    calc_edge_extents(s.e(), s.n(), quarter, box);
    const double want[6] = {0, 0, 0, 2, 2, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(box[k], want[k], 1e-9) << k;

    // A pcurve edge between its points at 0.5 and 1.5: every point of that
    // part inside, the curve's ends (outside the part) left out.
    pcurve *pc = efb_cubic();
    int curve = s.add(PCURVE, pc);
    double ends[6];
    const double ts[2] = {0.5, 1.5};
    ASSERT_EQ(eval_pcurve(pc, 2, ts, 0, ends), 0);
    int part = s.edge_on(curve, s.vertex_at(ends), s.vertex_at(ends + 3));
    efb_empty(box);
    calc_edge_extents(s.e(), s.n(), part, box);
    std::vector<double> params(1000), pts(3000);
    for (int i = 0; i < 1000; i++)
        params[i] = 0.5 + i / 999.0;
    ASSERT_EQ(eval_pcurve(pc, 1000, params.data(), 0, pts.data()), 0);
    for (int i = 0; i < 1000; i++)
        for (int k = 0; k < 3; k++) {
            EXPECT_GE(pts[3 * i + k], box[k] - 1e-9) << i;
            EXPECT_LE(pts[3 * i + k], box[k + 3] + 1e-9) << i;
        }
    EXPECT_GT(box[0], 1.0 + 1e-3);  // the start (x = 1) lies outside the part
    EXPECT_LT(box[3], 5.0 - 1e-3);  // and so does the end (x = 5)

    // Vertices outside the store: the range cannot be had, the pole box
    // holds the whole curve.
    int loose = s.edge_on(curve, 9999, 9998);
    efb_empty(box);
    calc_edge_extents(s.e(), s.n(), loose, box);
    EXPECT_DOUBLE_EQ(box[0], 1.0);
    EXPECT_DOUBLE_EQ(box[3], 5.0);
    EXPECT_DOUBLE_EQ(box[1], -2.0);
    EXPECT_DOUBLE_EQ(box[4], 4.0);
}

TEST(EdgeFaceBoxes, LinesByVerticesFacesAndSolidsByWholeCurves)
{
    GeoTestStore s;
    const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {1, 1, 0};
    // A line edge whose string runs beyond its vertices (the edge uses its
    // middle): the edge box is the vertices', the face box the string's.
    const double long_line[6] = {-5, 0, 0, 6, 0, 0};
    int s1 = s.add(STRING, create_string(303, long_line, 304));
    const double up[9] = {1, 0, 0, 1, 0.5, 0, 1, 1, 0};
    int s2 = s.add(STRING, create_string(301, 3, up, 304));
    int v0 = s.vertex_at(p0), v1 = s.vertex_at(p1), v2 = s.vertex_at(p2);
    int e1 = s.edge_on(s1, v0, v1);
    int e2 = s.edge_on(s2, v1, v2);
    double box[6];
    efb_empty(box);
    calc_edge_extents(s.e(), s.n(), e1, box);
    EXPECT_DOUBLE_EQ(box[0], 0.0);
    EXPECT_DOUBLE_EQ(box[3], 1.0);

    int f = s.add(FACE, create_face(2100, 0, -1, 1, 3, 1));
    face *fc = static_cast<face *>(s.e()[f].entity);
    fc->nedges[0] = 3;
    fc->edgeptr[0] = e1;
    fc->edgeptr[1] = -v2;  // a vertex entry: no geometry
    fc->edgeptr[2] = e2;
    efb_empty(box);
    calc_face_extents(s.e(), s.n(), f, box);
    const double want[6] = {-5, 0, 0, 6, 1, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_DOUBLE_EQ(box[k], want[k]) << k;

    const int32_t nfaces[1] = {1}, faceid[1] = {f};
    int solid = s.add(OPENSOL, create_bsolid(2400, 1, 1, nfaces, faceid));
    double sb[6];
    efb_empty(sb);
    calc_brep_extents(s.e(), solid, sb);
    for (int k = 0; k < 6; k++)
        EXPECT_DOUBLE_EQ(sb[k], want[k]) << k;
    // A face id beyond the store adds nothing.
    static_cast<brep *>(s.e()[solid].entity)->faceid[0] = 5000;
    efb_empty(sb);
    calc_brep_extents_in(s.e(), s.n(), solid, sb);
    EXPECT_GT(sb[0], sb[3]);
}
