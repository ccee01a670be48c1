// The direction of NX edges and curves against the store's edges and
// curves, and the stand-in's curve evaluators it relies on.
#include <cmath>

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "nx_write/core/trimmed_faces.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "writer_fixture.h"

namespace {

// Opens a part before each test, because the lines, blocks and matrices made here need a work part
// to go into. The helpers give an NX line and a store edge from the same kind of end points, so a
// test sets their relative direction by the order of its arguments.
class EdgeDirection : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
    }
    tag_t nx_line(const double a[3], const double b[3])
    {
        UF_CURVE_line_t l;
        for (int k = 0; k < 3; k++)
            l.start_point[k] = a[k], l.end_point[k] = b[k];
        tag_t t = NULL_TAG;
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // recorded here and the caller gets NULL_TAG.
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }
    // An edge from a to b over a line curve, with its two vertices.
    int add_edge(const double a[3], const double b[3])
    {
        int curve = add_line(a, b);
        // Slot 0 is the start and slot 1 the end. A braced list is evaluated from left to right,
        // so the start vertex is also added to the store first.
        int32_t v[2] = {add(VERTEX, create_vertex(2300, a, 0, 0, nullptr)),
                        add(VERTEX, create_vertex(2300, b, 0, 0, nullptr))};
        int32_t faces[2] = {-1, -1};
        return add(EDGE, create_edge(2200, curve, 0, faces, v));
    }
};

}  // namespace

TEST_F(EdgeDirection, OnlyTheStartDecidesWithinTwoHundredthsOfAMillimetre)
{
    const double a[3] = {0, 0, 0}, b[3] = {50, 0, 0};
    struct {
        // The offset is in millimetres whatever the part's unit, so the limit of 0.02 falls
        // between 0.015 and 0.025 at factor 1 and at 25.4 alike.
        double units_factor, offset_mm;
        bool reversed;
        int expect;
    } cases[] = {
        {1.0, 0.015, false, 1},   {1.0, 0.025, false, -1}, {25.4, 0.015, false, 1},
        {25.4, 0.025, false, -1}, {1.0, 0.0, true, -1},    {10.0, 0.0, false, 1},
    };
    // The same table is run on an edge record and on a bare curve record, since
    // check_edge_direction_ug accepts the id of either.
    const int edge_id = add_edge(a, b), curve_id = add_line(a, b);
    for (auto &c : cases) {
        translator_options.units_factor = c.units_factor;
        // Turns the offset into part units: 0.025 mm at factor 25.4 is a shift of about 0.00098.
        const double shift = c.offset_mm / c.units_factor;
        const double s[3] = {a[0], a[1] + shift, a[2]}, e[3] = {b[0], b[1] + shift, b[2]};
        tag_t line = c.reversed ? nx_line(e, s) : nx_line(s, e);
        EXPECT_EQ(check_edge_direction_ug(store_.gco_data, edge_id, line), c.expect)
            << "edge, units " << c.units_factor << " offset " << c.offset_mm;
        EXPECT_EQ(check_edge_direction_ug(store_.gco_data, curve_id, line), c.expect)
            << "curve, units " << c.units_factor << " offset " << c.offset_mm;
    }
}

// A body's edge evaluates in the part's millimetres, as the store's edge
// does: the top edges of a 10 mm block, away from the origin, keep their
// direction when the store runs the same way and turn when it runs back.
TEST_F(EdgeDirection, BodyEdgesCompareInPartUnits)
{
    translator_options.units_factor = 1.0;
    double corner[3] = {0, 0, 0};
    // The sizes are passed as expressions in text through non-const pointers, which a string
    // literal cannot initialise, hence the array.
    char ten[] = "10";
    char *sizes[3] = {ten, ten, ten};
    tag_t block = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(block, &body), 0);
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(body, &list), 0);
    int n = 0, top = 0;
    UF_MODL_ask_list_count(list, &n);
    for (int i = 0; i < n; i++) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &t);
        UF_EVAL_p_t ev = nullptr;
        double lim[2], p[3], q[3];
        ASSERT_EQ(UF_EVAL_initialize(t, &ev), 0);
        ASSERT_EQ(UF_EVAL_ask_limits(ev, lim), 0);
        // The points at the two parameter limits are the edge's ends, in the direction in which NX
        // runs it.
        ASSERT_EQ(UF_EVAL_evaluate(ev, 0, lim[0], p, nullptr), 0);
        ASSERT_EQ(UF_EVAL_evaluate(ev, 0, lim[1], q, nullptr), 0);
        UF_EVAL_free(ev);
        // Both ends must be at the top: a vertical edge has one end at z = 10 as well.
        if (std::fabs(p[2] - 10) > 1e-9 || std::fabs(q[2] - 10) > 1e-9)  // mm
            continue;
        top++;
        // The store edge is built from the NX edge's own end points, so p to q agrees by
        // construction, and q to p starts 10 mm away at the far end.
        EXPECT_EQ(check_edge_direction_ug(store_.gco_data, add_edge(p, q), t), 1) << i;
        EXPECT_EQ(check_edge_direction_ug(store_.gco_data, add_edge(q, p), t), -1) << i;
    }
    UF_MODL_delete_list(&list);
    // Without this count the test would also pass if the filter let no edge through.
    EXPECT_EQ(top, 4);
}

TEST_F(EdgeDirection, WhatCannotBeComparedCountsAsTheSameDirection)
{
    const double a[3] = {0, 0, 0}, b[3] = {5, 5, 0};
    const int point = add_point(1, 2, 3);
    const int edge_id = add_edge(a, b);
    // An edge whose vertex id names no vertex.
    static_cast<edge *>(store_.gco_data[edge_id].entity)->vertid[1] = point;
    // This edge runs against the line below, so a real comparison would give -1. A result of 1 for
    // the matrix and the deleted line can therefore come only from the fallback.
    const int good_edge = add_edge(b, a);
    tag_t line = nx_line(a, b);
    EXPECT_EQ(check_edge_direction_ug(store_.gco_data, point, line), 1);
    EXPECT_EQ(check_edge_direction_ug(store_.gco_data, edge_id, line), 1);
    EXPECT_EQ(check_edge_direction_ug(store_.gco_data, 0, line), 1);
    // The NX tag is no curve, or is gone.
    tag_t matrix = NULL_TAG;
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
    EXPECT_EQ(check_edge_direction_ug(store_.gco_data, good_edge, matrix), 1);
    ASSERT_EQ(UF_OBJ_delete_object(line), 0);
    EXPECT_EQ(check_edge_direction_ug(store_.gco_data, good_edge, line), 1);
    // A comparison that cannot be made must not mark the run as failed.
    EXPECT_EQ(translator_options.write_status, 0);
}

TEST_F(EdgeDirection, StandInEvaluatesArcsAndConicsInTheirPlane)
{
    // The plane's X axis along world Y, Y axis along world Z.
    const double m[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
    UF_CURVE_arc_t arc = {};
    arc.matrix_tag = matrix;
    arc.start_angle = 0;
    arc.end_angle = M_PI;
    // From the world centre (3, 1, 2), angle 0 adds the radius 4 along the plane's X axis, which
    // is world Y, and gives (3, 5, 2). Angle pi takes it off and gives (3, -3, 2).
    arc.arc_center[0] = 1, arc.arc_center[1] = 2, arc.arc_center[2] = 3;
    arc.radius = 4;
    tag_t a = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&arc, &a), 0);
    UF_CURVE_conic_t ellipse = {};
    ellipse.conic_type = UF_conic_ellipse_subtype;
    ellipse.matrix_tag = matrix;
    ellipse.rotation_angle = M_PI / 2;
    ellipse.start_param = 0;
    ellipse.end_param = M_PI;
    // The semi-axes are 6 and 2. The centre stays at the origin through the zero initialisation,
    // so the half turn starts at 6 on world Z and ends at -6.
    ellipse.k1 = 6, ellipse.k2 = 2;
    tag_t e = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_conic(&ellipse, &e), 0);
    struct {
        tag_t curve;
        double lo, hi, start[3], end[3];
    } cases[] = {
        // The arc's centre (1, 2, 3) is in the plane's own coordinates:
        // world (3, 1, 2).
        {a, 0, M_PI, {3, 5, 2}, {3, -3, 2}},
        // Turned a quarter: the major axis along the plane's Y (world Z).
        {e, 0, M_PI, {0, 0, 6}, {0, 0, -6}},
    };
    for (auto &c : cases) {
        UF_EVAL_p_t ev = nullptr;
        ASSERT_EQ(UF_EVAL_initialize(c.curve, &ev), 0);
        double limits[2], p[3], q[3];
        ASSERT_EQ(UF_EVAL_ask_limits(ev, limits), 0);
        EXPECT_DOUBLE_EQ(limits[0], c.lo);
        EXPECT_DOUBLE_EQ(limits[1], c.hi);
        ASSERT_EQ(UF_EVAL_evaluate(ev, 0, limits[0], p, nullptr), 0);
        ASSERT_EQ(UF_EVAL_evaluate(ev, 0, limits[1], q, nullptr), 0);
        for (int k = 0; k < 3; k++) {
            // The tolerance allows for rounding, as the sine of M_PI is not exactly zero.
            EXPECT_NEAR(p[k], c.start[k], 1e-12) << k;
            EXPECT_NEAR(q[k], c.end[k], 1e-12) << k;
        }
        // A parameter past the upper limit has to be refused, not extrapolated.
        EXPECT_NE(UF_EVAL_evaluate(ev, 0, limits[1] + 0.1, q, nullptr), 0);
        // The second argument is the number of derivatives; asking for one has to return an error.
        EXPECT_NE(UF_EVAL_evaluate(ev, 1, limits[0], q, nullptr), 0);
        UF_EVAL_free(ev);
    }
}

TEST_F(EdgeDirection, PlanarFaceBecomesASquareBilinearSurfaceAroundItsBox)
{
    // A 10 x 4 box in (u, v) from (100, 50), its edge curves with origins.
    const double corners[5][2] = {{100, 50}, {110, 50}, {110, 54}, {100, 54}, {100, 50}};
    // With these axes a point (u, v) of the plane lies at (1, 2 + u, 3 + v) in model space.
    const double org[3] = {1, 2, 3}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    plane *pl = create_plane(2500, 1.0, 0.0, 0.0, 1.0, org, u, v);
    struct {
        int dirn;
        double first_pole[2];  // (u, v) of NX pole (0, 0)
    } cases[] = {{1, {99, 46}}, {-1, {111, 46}}};
    for (auto &c : cases) {
        face *f = create_face(2100, 0, 1, 1, 4, c.dirn);
        f->nedges[0] = 4;
        for (int k = 0; k < 4; k++) {
            // Each curve's points are relative to its origin, here the corner it starts from. A
            // box taken from the points alone would lie around (0, 0) instead of around (105, 52).
            const double origin[3] = {corners[k][0], corners[k][1], 0}, range[2] = {0, 1};
            const double pts[8] = {0, 0, 0, 1, corners[k + 1][0] - corners[k][0], corners[k + 1][1] - corners[k][1],
                                   0, 1};
            const double knots[2] = {0, 1};
            f->edgecurve[k] = create_pcurve(702, 1, 2, pts, knots, origin, 0, range, 0, 0, 0, 0, 0);
            // The edges have no 3D geometry, so the box can come only from the u,v curves.
            f->edgeptr[k] = 0;
        }
        tag_t tag = NULL_TAG;
        ASSERT_EQ(wr_plane_as_psurface_ug(pl, f, &tag), 0) << progress();
        UF_MODL_bsurface_t b;
        ASSERT_EQ(UF_MODL_ask_bsurf(tag, &b), 0);
        ASSERT_EQ(b.num_poles_u * b.num_poles_v, 4);
        // 12 x 12 centred on (105, 52): u 99 .. 111, v 46 .. 58.
        double p0[3] = {org[0], org[1] + c.first_pole[0], org[2] + c.first_pole[1]};
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(b.poles[0][k], p0[k], 1e-9) << "dirn " << c.dirn;
        double span_u = 0, span_v = 0;
        for (int k = 0; k < 3; k++) {
            // Each side runs along one world axis, so the summed absolute differences equal its
            // length, also when u is reversed. Pole 1 is the neighbour in u and pole 2 the one in
            // v.
            span_u += std::fabs(b.poles[1][k] - b.poles[0][k]);
            span_v += std::fabs(b.poles[2][k] - b.poles[0][k]);
        }
        EXPECT_NEAR(span_u, 12, 1e-9);
        EXPECT_NEAR(span_v, 12, 1e-9);
        UF_MODL_free_bsurf_data(&b);
        free_face(&f);
    }
    // No edge curve at all: nothing to bound the plane with.
    face *bare = create_face(2100, 0, 1, 1, 2, 1);
    // Starts with a value that is no null tag, to show that the failing call clears it.
    tag_t tag = 9;
    EXPECT_EQ(wr_plane_as_psurface_ug(pl, bare, &tag), -1);
    EXPECT_EQ(tag, NULL_TAG);
    free_face(&bare);
    free_plane(&pl);
}

TEST_F(EdgeDirection, FaceSurfaceIsWrittenByItsKind)
{
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    struct {
        int type;
        void *record;
        const char *kind;
        int status, nx_type;
    } cases[] = {
        {PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0), "psurf", 0, UF_bsurface_type},
        {PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v), "plane", 0, UF_plane_type},
        {POINT, create_point(100, 1.0, 2.0, 3.0), " ", -1, 0},
        {PSURFACE, nullptr, " ", -1, 0},
    };
    for (auto &c : cases) {
        int id = add(c.type, c.record);
        // The kind and the tag both start with values no case expects, so a refused surface must
        // overwrite them with a blank and NULL_TAG.
        char kind[8] = "x";
        tag_t tag = 5;
        EXPECT_EQ(wr_face_surface_ug(&store_.gco_data[id], kind, &tag), c.status) << c.kind;
        EXPECT_STREQ(kind, c.kind);
        int type = 0, sub = 0;
        // Only a written surface has a tag to ask about; for the others the type stays 0, as the
        // table expects.
        if (c.status == 0)
            UF_OBJ_ask_type_and_subtype(tag, &type, &sub);
        else
            EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(type, c.nx_type) << c.kind;
    }
}
