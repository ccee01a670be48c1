// Face corners moved onto the position-only knot lines of their surface
// when they lie within the tolerance of one, and closed psurfaces trimmed
// to their face.
#include "brep/prep/corner_snap.h"

#include "geometry/entity_ops/curve_eval.h"
#include "tests/brep/prep/prep_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A flat patch z = 0 of cols x 2 poles at (c, r): degree 1 in both
// directions, so that every interior u knot 1, 2, ... is a C0 line and the
// point at (u, v) is (u, v, 0).
int snap_test_patch(brep_test_store &st, int cols)
{
    std::vector<double> poles, uk;
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < cols; c++)
            poles.insert(poles.end(), {(double)c, (double)r, 0.0, 1.0});
    for (int c = 0; c < cols; c++)
        uk.push_back(c);
    const double vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    return st.add(PSURFACE,
                  create_psurface(802, 1, 1, cols, 2, poles.data(), 0.0, uk.data(), vk, origin, 0, 0, 0, 0, 0, 0, 0));
}

// The rectangle u0 .. u1, v 0 .. 1 on the patch as a one-face open solid:
// bottom, right, top and left edges on straight pcurves running the way
// the loop runs, with their u,v curves.
int snap_test_face(brep_test_store &st, int s, double u0, double u1)
{
    const double c[4][2] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
    std::vector<int> verts, edges;
    for (int i = 0; i < 4; i++) {
        const double p[3] = {c[i][0], c[i][1], 0};
        verts.push_back(st.add(VERTEX, create_vertex(2300, p, 0, 0, nullptr)));
    }
    for (int i = 0; i < 4; i++) {
        const double *a = c[i], *b = c[(i + 1) % 4];
        const int k = st.add(PCURVE, prep_pcurve(1, {a[0], a[1], 0, 1, b[0], b[1], 0, 1}, {0, 1}));
        const int32_t faces[2] = {-1, -1}, ends[2] = {verts[i], verts[(i + 1) % 4]};
        edges.push_back(st.add(EDGE, create_edge(2200, k, 0, faces, ends)));
    }
    const int f = prep_uv_face(
        st, s, edges, {c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], c[3][0], c[3][1], c[0][0], c[0][1]});
    return f;
}

// The start (at_end 0) or end point of the edge's curve.
std::vector<double> snap_test_end(brep_test_store &st, int f, int k, int at_end)
{
    const int e = st.face_at(f)->edgeptr[k];
    const int c = static_cast<const edge *>(st.block.gco_data[e].entity)->curvid;
    const double t = at_end;
    std::vector<double> p(3);
    EXPECT_EQ(0, eval_gco_curve(st.block.gco_data, c, 1, &t, 1, p.data()));
    return p;
}

TEST(CornerSnap, CornersNearAKnotLineMovedOntoIt)
{
    struct row {
        const char *name;
        int cols;
        double u0, u1;  // the face's sides
        double left;    // u of the left corners afterwards
    } cases[] = {
        {"0.001 inside the line u = 1, tolerance 0.0025", 3, 0.999, 2, 1.0},
        {"0.003 inside the line", 3, 0.997, 2, 0.997},
        {"no interior knot line: the end line u = 0 is not looked at", 2, 0.001, 1, 0.001},
    };
    for (const row &c : cases) {
        brep_test_store st;
        const int s = snap_test_patch(st, c.cols);
        const int f = snap_test_face(st, s, c.u0, c.u1);
        const double left = c.left;
        EXPECT_EQ(0, snap_face_corners_to_knot_lines(st.block.gco_data, f, 0.0025)) << c.name;
        // Bottom edge start and left edge end at (left, 0); top edge end
        // and left edge start at (left, 1).
        const std::vector<double> b0 = snap_test_end(st, f, 0, 0), l1 = snap_test_end(st, f, 3, 1);
        const std::vector<double> t1 = snap_test_end(st, f, 2, 1), l0 = snap_test_end(st, f, 3, 0);
        EXPECT_NEAR(left, b0[0], 1e-12) << c.name;
        EXPECT_NEAR(0.0, b0[1], 1e-12) << c.name;
        EXPECT_NEAR(left, l1[0], 1e-12) << c.name;
        EXPECT_NEAR(left, t1[0], 1e-12) << c.name;
        EXPECT_NEAR(1.0, t1[1], 1e-12) << c.name;
        EXPECT_NEAR(left, l0[0], 1e-12) << c.name;
        // The far corners stay.
        const std::vector<double> b1 = snap_test_end(st, f, 0, 1);
        EXPECT_NEAR(c.u1, b1[0], 1e-12) << c.name;
    }
}

TEST(CornerSnap, ClosedSurfaceTrimmedToItsFaceOnlyWhenThatChangesIt)
{
    struct row {
        const char *name;
        double v_top;  // the face covers v 0 .. v_top of the tube
        bool trimmed;
    } cases[] = {
        {"face over half the tube's height", 0.5, true},
        {"face over the whole tube", 1.0, false},
    };
    for (const row &c : cases) {
        brep_test_store st;
        const int s = prep_square_tube(st, true);
        std::vector<int> edges;
        for (int k = 0; k < 4; k++)
            edges.push_back(st.add_edge(0));
        const int f = prep_uv_face(st, s, edges, {0, 0, 1, 0, 1, c.v_top, 0, c.v_top, 0, 0});
        std::string log;
        log = prep_run_logged([&] { EXPECT_EQ(0, trim_closed_face_surface(st.block.gco_data, f)); });
        EXPECT_EQ(c.trimmed, log.find("trimmed to avoid continuity problems") != std::string::npos) << c.name << "\n"
                                                                                                    << log;
        const psurface *ps = static_cast<const psurface *>(st.block.gco_data[s].entity);
        const double vmax = ps->vknots[ps->nrows + ps->degree_v - 2];
        if (c.trimmed)
            EXPECT_LT(vmax, 1.0) << c.name;
        else
            EXPECT_EQ(1.0, vmax) << c.name;
        // The face's own u,v curves stay.
        EXPECT_NE(nullptr, st.face_at(f)->edgecurve[0]) << c.name;
    }
}

}  // namespace
