// NX curves drawn into a DIMENSION2 record's annotation frame, polylines in
// the record's style, and the pattern record of planar region curves;
// positions against closed forms.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/curve_entity.h"
#include "nx_read/stroking/dim2_curves.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Draws NX curves into DIMENSION2 records and compares the resulting line and arc items with
// hand-worked values. A test makes curves with line(), arc() or spline(), and a record with
// framed(), plain() or bare(). It passes both to the function under test and reads the items back
// through line_of() and arc_of(). The orient matrix of the record's first text block is the frame
// that model coordinates are projected onto, so most tests depend on it. The planar region test
// instead collects its curves in a temporary block and finds the finished record in the fixture's
// store. Unit scaling and PMI mode are globals that tests set before the call.
const double kPi = 3.14159265358979323846;

// Records made by framed() and bare() are owned by records_ and freed in TearDown, even when an
// ASSERT ends the test early. A record placed in the store must not be added to that list, because
// its entry already holds it.
class Dim2CurvesTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("curves.prt").c_str(), 1, &part_));
    }
    void TearDown() override
    {
        for (dimension2 *r : records_)
            free_dimension2(&r);
        // This global outlives the test object. Left at the 25.4 of the inch test, it could scale
        // the curves of whichever test runs next.
        component_units_factor = 0.0;
        NxReadTest::TearDown();
    }
    // A record whose annotation frame has the columns x, y and x cross y.
    dimension2 *framed(const double x[3], const double y[3])
    {
        dimension2 *r = create_dimension2(1);
        r->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
        r->text[0] = create_dim2_text(0);
        r->ntext = 1;
        // The cross product keeps the frame right-handed. For x = (1, 0, 0) and y = (0, 0, 1) it
        // gives (0, -1, 0); for y = (0, -1, 0) it gives (0, 0, -1), a view from the back.
        const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
        for (int i = 0; i < 3; i++) {
            // Axes are stored as columns, so a point's annotation X is its dot product with column
            // 0 and its Y the one with column 1. Filling rows instead would transpose the frame
            // and turn the drawing the other way.
            r->text[0]->orient[i][0] = x[i];
            r->text[0]->orient[i][1] = y[i];
            r->text[0]->orient[i][2] = z[i];
        }
        records_.push_back(r);
        return r;
    }
    dimension2 *plain()
    {
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        return framed(x, y);
    }
    // A record with no text block and therefore no frame, used to test refusals and the functions
    // that need no frame.
    dimension2 *bare()
    {
        dimension2 *r = create_dimension2(1);
        records_.push_back(r);
        return r;
    }
    tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        UF_CURVE_line_t l = {{x0, y0, z0}, {x1, y1, z1}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        return t;
    }
    // An arc of the plane whose rows (axes) are m.
    tag_t arc(const double m[9], const double centre[3], double radius, double a0, double a1)
    {
        UF_CURVE_arc_t a{};
        EXPECT_EQ(0, UF_CSYS_create_matrix(m, &a.matrix_tag));
        // NX keeps an arc's centre in the coordinates of the arc's own matrix, so the model centre
        // is projected onto the three rows. For the XZ plane arc below, (10, 0, 20) becomes (10,
        // 20, 0).
        for (int i = 0; i < 3; i++)
            a.arc_center[i] = m[3 * i] * centre[0] + m[3 * i + 1] * centre[1] + m[3 * i + 2] * centre[2];
        a.radius = radius;
        a.start_angle = a0;
        a.end_angle = a1;
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_arc(&a, &t));
        return t;
    }
    // A B-spline through NX's data: poles (x, y, z, w) unweighted here.
    tag_t spline(int order, const std::vector<double> &knots, const std::vector<std::vector<double>> &poles)
    {
        std::vector<double> p;
        // NX expects x, y and z already multiplied by the weight. The pole (5, 6, 0) with weight
        // 0.7071 is passed as (3.5355, 4.2426, 0, 0.7071).
        for (const std::vector<double> &q : poles)
            p.insert(p.end(), {q[0] * q[3], q[1] * q[3], q[2] * q[3], q[3]});
        tag_t t = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(0, UF_MODL_create_spline((int)poles.size(), order, knots.data(), p.data(), &t, &kf, &pf));
        return t;
    }
    tag_t part_ = NULL_TAG;
    std::vector<dimension2 *> records_;
};

// Neither the index nor the item's kind is checked here, so tests assert ngraphics before calling
// this or arc_of().
const dim2_line &line_of(const dimension2 *r, int i)
{
    return r->graphics[i]->dim_graphics.dim_line;
}
const dim2_arc &arc_of(const dimension2 *r, int i)
{
    return r->graphics[i]->dim_graphics.dim_arc;
}

TEST_F(Dim2CurvesTest, RecordWithoutTextRefusesEveryCurve)
{
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, c[3] = {0, 0, 0};
    const tag_t a = arc(m, c, 2, 0, 1);
    dimension2 *r = bare();
    EXPECT_EQ(-1, add_curve_to_dim2(r, l, UF_line_type, 0));
    EXPECT_EQ(-1, add_line_to_dim2(l, r));
    EXPECT_EQ(-1, add_arc_to_dim2(a, r));
    // A line's tag is enough for the spline function, because the missing text block alone must
    // make it refuse.
    EXPECT_EQ(-1, add_spline_to_dim2(l, r));
    EXPECT_EQ(0, r->ngraphics);
    EXPECT_TRUE(logged("ERROR: Can't add line to dim2 - no text (orient)"));
    EXPECT_TRUE(logged("ERROR: Can't add arc to dim2 - no text (orient)"));
    EXPECT_TRUE(logged("ERROR: Can't add graphics to dim2 - no text (orient)"));
}

TEST_F(Dim2CurvesTest, PointsAndConicsAddNothing)
{
    const double at[3] = {1, 2, 3};
    tag_t p = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(at, &p));
    dimension2 *r = plain();
    EXPECT_EQ(0, add_curve_to_dim2(r, p, UF_point_type, 0));
    // The tag is still the point's, so the type argument is what marks this as a conic. Both calls
    // return 0: a curve kind that adds nothing is not an error, unlike the missing text above.
    EXPECT_EQ(0, add_curve_to_dim2(r, p, UF_conic_type, 2));
    EXPECT_EQ(0, r->ngraphics);
}

TEST_F(Dim2CurvesTest, LinesAndArcsAreDrawnInTheAnnotationFrame)
{
    // The annotation plane is the model's XZ plane: X = x, Y = z, normal -y.
    const double x[3] = {1, 0, 0}, y[3] = {0, 0, 1};
    dimension2 *r = framed(x, y);
    // Projected onto the frame, (1, 0, 2) becomes (1, 2) and (4, 0, 6) becomes (4, 6).
    ASSERT_EQ(0, add_curve_to_dim2(r, line(1, 0, 2, 4, 0, 6), UF_line_type, 0));
    ASSERT_EQ(1, r->ngraphics);
    EXPECT_EQ(0, r->graphics[0]->type);
    EXPECT_EQ(DIM2_LINE, r->graphics[0]->sub_type);
    EXPECT_NEAR(1, line_of(r, 0).start.x, 1e-12);
    EXPECT_NEAR(2, line_of(r, 0).start.y, 1e-12);
    EXPECT_NEAR(4, line_of(r, 0).end.x, 1e-12);
    EXPECT_NEAR(6, line_of(r, 0).end.y, 1e-12);
    // The style of a first item in a record whose text block has no sub-text: font 1, density 1
    // and a line width of -1.
    EXPECT_EQ(1, r->graphics[0]->line_font);
    EXPECT_EQ(1, r->graphics[0]->line_density);
    EXPECT_EQ(-1.0, r->graphics[0]->line_width);

    // A quarter arc of the XZ plane (rows X = x, Y = z, Z = -y) about
    // (10, 0, 20), from the x direction to the z direction.
    const double m[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0}, c[3] = {10, 0, 20};
    ASSERT_EQ(0, add_curve_to_dim2(r, arc(m, c, 5, 0, kPi / 2), UF_circle_type, 0));
    ASSERT_EQ(2, r->ngraphics);
    EXPECT_EQ(DIM2_ARC, r->graphics[1]->sub_type);
    EXPECT_NEAR(10, arc_of(r, 1).origin.x, 1e-12);
    EXPECT_NEAR(20, arc_of(r, 1).origin.y, 1e-12);
    EXPECT_NEAR(5, arc_of(r, 1).radius, 1e-12);
    EXPECT_NEAR(0, arc_of(r, 1).start_angle, 1e-12);
    EXPECT_NEAR(kPi / 2, arc_of(r, 1).end_angle, 1e-12);
}

TEST_F(Dim2CurvesTest, ArcAnglesAreMeasuredInTheAnnotationFrame)
{
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, c[3] = {3, 4, 0};
    // Expected angles come from projecting the arc's end directions onto the frame. With X = (0,
    // 1, 0) and Y = (-1, 0, 0), the model's x direction becomes (0, -1), at 3pi/2. The y direction
    // becomes (1, 0), at 0, which is written as 2pi so that the end stays above the start.
    struct row {
        const char *what;
        double x[3], y[3];
        double start, end;  // expected, radians
    };
    // The arc runs from the model's x direction to its y direction.
    const row rows[] = {
        {"the frame of the arc", {1, 0, 0}, {0, 1, 0}, 0, kPi / 2},
        {"a frame turned a quarter about z", {0, 1, 0}, {-1, 0, 0}, 3 * kPi / 2, 2 * kPi},
        {"the plane seen from its back", {1, 0, 0}, {0, -1, 0}, 3 * kPi / 2, 2 * kPi},
        {"seen from the back, turned", {0, 1, 0}, {1, 0, 0}, 0, kPi / 2},
    };
    // One arc serves all the rows. Seen from the back it runs clockwise, so its ends change places
    // to keep the angles increasing: x falls at 0 and y at 3pi/2, and the drawn arc goes from
    // 3pi/2 to 2pi.
    const tag_t a = arc(m, c, 2, 0, kPi / 2);
    for (const row &w : rows) {
        dimension2 *r = framed(w.x, w.y);
        ASSERT_EQ(0, add_arc_to_dim2(a, r)) << w.what;
        ASSERT_EQ(1, r->ngraphics);
        // The centre (3, 4) is projected in the same way as a point. In the frame turned a quarter
        // it becomes (4, -3).
        const double cx = w.x[0] * 3 + w.x[1] * 4, cy = w.y[0] * 3 + w.y[1] * 4;
        EXPECT_NEAR(cx, arc_of(r, 0).origin.x, 1e-12) << w.what;
        EXPECT_NEAR(cy, arc_of(r, 0).origin.y, 1e-12) << w.what;
        EXPECT_NEAR(w.start, arc_of(r, 0).start_angle, 1e-12) << w.what;
        EXPECT_NEAR(w.end, arc_of(r, 0).end_angle, 1e-12) << w.what;
    }
}

TEST_F(Dim2CurvesTest, InchCurvesAreAllScaledToTheModelUnits)
{
    // An inch component read into a millimetre model: lines, arcs and
    // splines take one rule.
    component_units_factor = 25.4;
    translator_options.units_factor = 1.0;
    dimension2 *r = plain();
    ASSERT_EQ(0, add_line_to_dim2(line(1, 0, 0, 2, 1, 0), r));
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, c[3] = {1, 1, 0};
    ASSERT_EQ(0, add_arc_to_dim2(arc(m, c, 0.5, 0, 1), r));
    // An order 2 spline with two poles is a straight segment, so it arrives as a line item and can
    // be read with line_of().
    ASSERT_EQ(0, add_spline_to_dim2(spline(2, {0, 0, 1, 1}, {{0, 0, 0, 1}, {3, 0, 0, 1}}), r));
    ASSERT_EQ(3, r->ngraphics);
    EXPECT_NEAR(25.4, line_of(r, 0).start.x, 1e-12);
    EXPECT_NEAR(50.8, line_of(r, 0).end.x, 1e-12);
    EXPECT_NEAR(25.4, line_of(r, 0).end.y, 1e-12);
    EXPECT_NEAR(25.4, arc_of(r, 1).origin.x, 1e-12);
    EXPECT_NEAR(12.7, arc_of(r, 1).radius, 1e-12);
    EXPECT_NEAR(76.2, line_of(r, 2).end.x, 1e-12);
}

TEST_F(Dim2CurvesTest, StraightAndCircularSplinesBecomeLinesAndArcs)
{
    // The cosine of 45 degrees, which is the weight a quadratic needs on its corner pole to trace
    // an exact quarter circle. With weight 1 the same poles would give a parabola.
    const double h = std::sqrt(0.5);
    // The meaning of a to e depends on sub_type. The quarter circle has end poles (5, 2) and (1,
    // 6) and corner pole (5, 6), which gives centre (1, 2), radius 4 and angles 0 to pi/2.
    struct row {
        const char *what;
        int order;
        std::vector<double> knots;
        std::vector<std::vector<double>> poles;
        int sub_type;          // -1: nothing
        double a, b, c, d, e;  // line: x0 y0 x1 y1; arc: cx cy r start end
    };
    // The straight rows have inner poles slightly off the chord, yet the expected line joins the
    // end poles exactly. The full circle ends where it starts, so its chord has no length and
    // cannot tell it from a point. The S-bend crosses its chord at mid-parameter but lies about
    // 0.84 off it at a quarter, so testing the middle alone would take it for a line.
    const std::vector<row> rows = {
        {"straight cubic",
         4,
         {0, 0, 0, 0, 1, 1, 1, 1},
         {{0, 0, 0, 1}, {1, 0.004, 0, 1}, {2, -0.004, 0, 1}, {3, 0, 0, 1}},
         DIM2_LINE,
         0,
         0,
         3,
         0,
         0},
        {"straight on the second try (0.05 off)",
         3,
         {0, 0, 0, 1, 1, 1},
         {{0, 0, 0, 1}, {5, 0.05, 0, 1}, {10, 0, 0, 1}},
         DIM2_LINE,
         0,
         0,
         10,
         0,
         0},
        {"quarter circle of radius 4 about (1, 2)",
         3,
         {0, 0, 0, 1, 1, 1},
         {{5, 2, 0, 1}, {5, 6, 0, h}, {1, 6, 0, 1}},
         DIM2_ARC,
         1,
         2,
         4,
         0,
         kPi / 2},
        {"full circle of radius 1",
         3,
         {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1},
         {{1, 0, 0, 1},
          {1, 1, 0, h},
          {0, 1, 0, 1},
          {-1, 1, 0, h},
          {-1, 0, 0, 1},
          {-1, -1, 0, h},
          {0, -1, 0, 1},
          {1, -1, 0, h},
          {1, 0, 0, 1}},
         DIM2_ARC,
         0,
         0,
         1,
         0,
         2 * kPi},
        {"an S-bend",
         4,
         {0, 0, 0, 0, 1, 1, 1, 1},
         {{0, 0, 0, 1}, {1, 3, 0, 1}, {2, -3, 0, 1}, {3, 0, 0, 1}},
         -1,
         0,
         0,
         0,
         0,
         0},
    };
    for (const row &w : rows) {
        dimension2 *r = plain();
        const int result = add_spline_to_dim2(spline(w.order, w.knots, w.poles), r);
        // A spline that is neither straight nor circular is reported in the log and leaves the
        // record without graphics.
        if (w.sub_type < 0) {
            EXPECT_EQ(-1, result) << w.what;
            EXPECT_EQ(0, r->ngraphics) << w.what;
            EXPECT_TRUE(logged("INFO : pcurve can not be approxinmated to a line or arc - missing graphics"));
            continue;
        }
        ASSERT_EQ(0, result) << w.what;
        ASSERT_EQ(1, r->ngraphics) << w.what;
        EXPECT_EQ(w.sub_type, r->graphics[0]->sub_type) << w.what;
        if (w.sub_type == DIM2_LINE) {
            EXPECT_NEAR(w.a, line_of(r, 0).start.x, 1e-12) << w.what;
            EXPECT_NEAR(w.b, line_of(r, 0).start.y, 1e-12) << w.what;
            EXPECT_NEAR(w.c, line_of(r, 0).end.x, 1e-12) << w.what;
            EXPECT_NEAR(w.d, line_of(r, 0).end.y, 1e-12) << w.what;
        } else {
            // Centre, radius and angles have to be worked out from the spline, so they get a
            // looser tolerance than the line ends, which are the end poles.
            EXPECT_NEAR(w.a, arc_of(r, 0).origin.x, 1e-9) << w.what;
            EXPECT_NEAR(w.b, arc_of(r, 0).origin.y, 1e-9) << w.what;
            EXPECT_NEAR(w.c, arc_of(r, 0).radius, 1e-9) << w.what;
            EXPECT_NEAR(w.d, arc_of(r, 0).start_angle, 1e-9) << w.what;
            EXPECT_NEAR(w.e, arc_of(r, 0).end_angle, 1e-9) << w.what;
        }
    }
}

TEST_F(Dim2CurvesTest, PlanarRegionCurvesGiveOnePatternRecord)
{
    // The region's marker object: a point on layer 7.
    const double at[3] = {0, 0, 5};
    tag_t region = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(at, &region));
    ASSERT_EQ(0, UF_OBJ_set_layer(region, 7));
    // made tells whether a record is expected, and sub_type is compared just for those rows. The
    // three triangles differ in read_pmi alone: modes 1 and 3 give sub_type 99 and mode 2 gives 0.
    struct row {
        const char *what;
        std::vector<std::vector<double>> lines;
        int read_pmi;
        int made;
        int sub_type;
    };
    // In the fourth row three edges lie in z = 5 and the last climbs from z = 5 to z = 30, so a
    // check of the first few curves would miss it. In the last row a single straight line fixes no
    // plane.
    const std::vector<row> rows = {
        {"a triangle in z = 5, stroked", {{0, 0, 5, 10, 0, 5}, {10, 0, 5, 0, 10, 5}, {0, 10, 5, 0, 0, 5}}, 1, 1, 99},
        {"the same, semantic", {{0, 0, 5, 10, 0, 5}, {10, 0, 5, 0, 10, 5}, {0, 10, 5, 0, 0, 5}}, 2, 1, 0},
        {"the same, linked", {{0, 0, 5, 10, 0, 5}, {10, 0, 5, 0, 10, 5}, {0, 10, 5, 0, 0, 5}}, 3, 1, 99},
        {"a fourth edge leaves the plane",
         {{0, 0, 5, 10, 0, 5}, {10, 0, 5, 10, 10, 5}, {10, 10, 5, 0, 10, 5}, {0, 10, 5, 0, 10, 30}},
         1,
         0,
         0},
        {"one curve", {{0, 0, 5, 10, 0, 5}}, 1, 0, 0},
    };
    for (const row &w : rows) {
        translator_options.read_pmi = w.read_pmi;
        // The curves go into a block of their own, so store_ grows by the pattern record alone and
        // the count taken before the call stays meaningful.
        gco_block curves;
        init_gco_block(&curves, 4);
        for (const std::vector<double> &l : w.lines)
            ASSERT_EQ(0, add_curve_entity_to_gco(line(l[0], l[1], l[2], l[3], l[4], l[5]), &curves));
        const int before = store_.num_ents;
        dimension2 *out = nullptr;
        // The status is 0 even when no record is made, so callers must look at out to learn the
        // outcome. It starts as null for that reason.
        EXPECT_EQ(0, orient_dim2_graphics(region, curves.gco_data, curves.num_ents, &out, &store_)) << w.what;
        // Freed before the result is examined, so the pattern record must not refer to anything
        // inside the block.
        free_gco_block(&curves);
        if (!w.made) {
            EXPECT_EQ(nullptr, out) << w.what;
            EXPECT_EQ(before, store_.num_ents) << w.what;
            continue;
        }
        ASSERT_NE(nullptr, out) << w.what;
        ASSERT_EQ(before + 1, store_.num_ents);
        const gco_data &e = store_.gco_data[before];
        // The store entry holds the very record that is returned, so the test does not free it.
        EXPECT_EQ(out, e.entity);
        // The identity and the layer come from the marker object and not from the boundary curves:
        // the entry carries the region's tag and its layer 7.
        EXPECT_EQ((int32_t)region, e.he_id);
        EXPECT_EQ(37, e.header->entity_type);
        EXPECT_EQ(7, e.header->layer_number);
        EXPECT_EQ(17, out->dim_type);
        EXPECT_EQ(w.sub_type, out->sub_type) << w.what;
        ASSERT_EQ((int)w.lines.size(), out->ngraphics);
        // The frame's normal is the plane's (either sense), and every line
        // lies at the drawn ends: each edge's length is kept.
        EXPECT_NEAR(1.0, std::fabs(out->text[0]->orient[2][2]), 1e-12);
        for (int i = 0; i < out->ngraphics; i++) {
            const dim2_line &d = line_of(out, i);
            const std::vector<double> &l = w.lines[i];
            // The directions of the frame's X and Y within the plane are not fixed by this test,
            // so lengths are compared and not coordinates. The triangle's edges must stay 10,
            // 14.142 and 10.
            EXPECT_NEAR(std::hypot(l[3] - l[0], l[4] - l[1]), std::hypot(d.end.x - d.start.x, d.end.y - d.start.y),
                        1e-9);
        }
        // The depth is measured along the normal, whose sense is free, so both 5 and -5 are
        // accepted.
        EXPECT_NEAR(5.0, std::fabs(out->text[0]->origin[2]), 1e-9) << "the plane's depth";
    }
}

TEST_F(Dim2CurvesTest, PolylinesAndArcsTakeTheRecordsStyle)
{
    // Five points that return to the start of a unit square. Closing it takes the repeated first
    // point, and n points give n - 1 lines.
    const double pts[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    // Polyline points are taken as annotation coordinates already, so this works without the text
    // block that the curve functions insist on.
    dimension2 *r = bare();
    ASSERT_EQ(0, add_polyline_to_dim2(r, pts, 5));
    ASSERT_EQ(4, r->ngraphics);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(3, r->graphics[i]->type);
        EXPECT_EQ(DIM2_LINE, r->graphics[i]->sub_type);
        EXPECT_EQ(0, r->graphics[i]->colour);
        EXPECT_EQ(1, r->graphics[i]->line_font);
        EXPECT_EQ(1, r->graphics[i]->line_density);
        EXPECT_EQ(-1.0, r->graphics[i]->line_width);
        // Line i ends at point i + 1, whose x is at 3 * i + 3. Exact comparison is right because
        // the values are copied without any arithmetic.
        EXPECT_EQ(pts[3 * i + 3], line_of(r, i).end.x);
        EXPECT_EQ(pts[3 * i + 4], line_of(r, i).end.y);
    }
    ASSERT_EQ(0, add_polyline_to_dim2(r, pts, 1));
    EXPECT_EQ(4, r->ngraphics) << "one point changes nothing";

    // A dashed red first item is copied by both.
    r->graphics[0]->colour = 0xff0000;
    r->graphics[0]->line_font = 2;
    r->graphics[0]->line_width = 0.35;
    // Two points add one line as item 4, and the arc that follows becomes item 5.
    ASSERT_EQ(0, add_polyline_to_dim2(r, pts, 2));
    const double centre[2] = {5, 6};
    ASSERT_EQ(0, append_dim2_graphics_item(r, centre, 2, 0.5, 1.5));
    ASSERT_EQ(6, r->ngraphics);
    for (int i = 4; i < 6; i++) {
        EXPECT_EQ(0xff0000, r->graphics[i]->colour);
        EXPECT_EQ(2, r->graphics[i]->line_font);
        EXPECT_EQ(0.35, r->graphics[i]->line_width);
    }
    EXPECT_EQ(DIM2_ARC, r->graphics[5]->sub_type);
    EXPECT_EQ(3, r->graphics[5]->type);
    EXPECT_EQ(5, arc_of(r, 5).origin.x);
    EXPECT_EQ(1.5, arc_of(r, 5).end_angle);

    // Without graphics the first sub-text's colour and density set them.
    dimension2 *t = plain();
    // The sub-text array is set up by hand like the text array, with one slot and nstxt to match.
    // This record has no graphics, so there is no first item to copy a style from.
    t->text[0]->stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
    t->text[0]->stxt[0] = create_dim2_subtext(0);
    t->text[0]->nstxt = 1;
    t->text[0]->stxt[0]->params.colour = 5;
    t->text[0]->stxt[0]->params.text_density = 2;
    ASSERT_EQ(0, append_dim2_graphics_item(t, centre, 1, 0, 1));
    EXPECT_EQ(5, t->graphics[0]->colour);
    EXPECT_EQ(2, t->graphics[0]->line_density);
    // The font is not taken from the sub-text: it keeps the default of 1 while colour and density
    // change.
    EXPECT_EQ(1, t->graphics[0]->line_font);
}

}  // namespace
