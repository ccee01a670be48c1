// Centre lines, sketches and custom-symbol curves kept as PCURVE entries
// that a DIMENSION2 record refers to, checked on the entries themselves
// (their curves evaluated at their ends) and on the NX part, which is left
// as it was.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_read/stroking/dim2_curve_pcurves.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Draws curves as store entries and as graphics of one DIMENSION2 record, then checks that the two
// agree. SetUp opens a new part and gives the record a text block with an identity frame. The
// tests make NX lines, arcs, splines and sketches with the helpers and hand them to the function
// under test. They then compare the growth of store_.num_ents, the index held in the graphics item
// and the curve's evaluated ends. The store comes from the base fixture, so expected indices are
// counted from its size before the call and never written as fixed numbers.
class Dim2CurvePcurvesTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("symbols.prt").c_str(), 1, &part_));
        record_ = create_dimension2(1);
        // The text array is built by hand with one slot, and ntext must match it. The sketch test
        // shows that a record without a text block is refused with -1.
        record_->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
        record_->text[0] = create_dim2_text(0);
        record_->ntext = 1;
        // With ones on the diagonal the annotation axes are the model's x, y and z, so expected
        // coordinates can be written as model coordinates.
        for (int i = 0; i < 3; i++)
            record_->text[0]->orient[i][i] = 1.0;
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        NxReadTest::TearDown();
    }
    int nx_lines()
    {
        int n = 0;
        tag_t t = NULL_TAG;
        // The tag carries the position of the walk: NULL_TAG starts it and NULL_TAG comes back at
        // its end, so t must not be reset inside the loop.
        while (UF_OBJ_cycle_objs_in_part(part_, UF_line_type, &t) == 0 && t != NULL_TAG)
            n++;
        return n;
    }
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        return t;
    }
    // The curve of entry id at its start and its end.
    void expect_ends(int id, const double a[3], const double b[3])
    {
        // One call evaluates both ends, taking the curve to run over parameters 0 to 1. The start
        // lands in pts[0..2] and the end in pts[3..5].
        const double params[2] = {0, 1};
        double pts[6];
        // A failed ASSERT leaves this helper but not the calling test, so the id is printed to
        // tell which entry failed.
        ASSERT_EQ(0, eval_gco_curve(store_.gco_data, id, 2, params, 1, pts)) << id;
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(a[k], pts[k], 1e-12) << id;
            EXPECT_NEAR(b[k], pts[3 + k], 1e-12) << id;
        }
    }
    tag_t sketch_of(std::vector<tag_t> geoms)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "SYMBOL_SKETCH";
        // The x axis, the y axis and a zero origin, which puts the sketch in the plane z = 0 where
        // line() draws.
        const double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        tag_t open = NULL_TAG, k = NULL_TAG;
        // The sketch must be opened before it is created and filled, and terminated afterwards, or
        // it would stay active for the calls that follow.
        EXPECT_EQ(0, UF_SKET_initialize_sketch(name, &open));
        EXPECT_EQ(0, UF_SKET_create_sketch(name, 2, plane, nullptr, nullptr, 1, &k));
        EXPECT_EQ(0, UF_SKET_add_objects(k, (int)geoms.size(), geoms.data()));
        EXPECT_EQ(0, UF_SKET_terminate_sketch());
        return k;
    }
    tag_t part_ = NULL_TAG;
    dimension2 *record_ = nullptr;
};

TEST_F(Dim2CurvePcurvesTest, ACentreLineOfFourPointsGivesThreePcurvesAndLeavesThePart)
{
    // Counted before the call, so that lines made as a step towards the PCURVEs and left behind
    // would show up as a difference.
    const int lines_before = nx_lines();
    // An existing green item gives the new ones a colour to take over. It also shifts them by one,
    // so segment i is graphics[1 + i].
    reserve_dim2_graphics(record_, 1, "test");
    record_->graphics[0]->colour = 0x00ff00;
    // Four points as x, y, z triples give three segments. Segment 1 runs from pts + 3 = (10, 0, 0)
    // to pts + 6 = (10, 5, 2), so the change in z must survive as well.
    const double pts[12] = {0, 0, 0, 10, 0, 0, 10, 5, 2, 20, 5, 2};
    const int first = store_.num_ents;
    ASSERT_EQ(0, add_centerline_strings_to_dim2(&store_, record_, pts, 4));
    ASSERT_EQ(first + 3, store_.num_ents);
    ASSERT_EQ(4, record_->ngraphics);
    for (int i = 0; i < 3; i++) {
        const int id = first + i;
        const gco_data &e = store_.gco_data[id];
        ASSERT_NE(nullptr, e.header);
        EXPECT_EQ(6, e.header->entity_type) << "a PCURVE";
        EXPECT_EQ('g', e.header->usage);
        expect_ends(id, pts + 3 * i, pts + 3 * i + 3);
        const dim2_graphics *g = record_->graphics[1 + i];
        // Centre line items carry type -1, while the PCURVE items made from sketches and single
        // curves below carry type 2.
        EXPECT_EQ(-1, g->type);
        EXPECT_EQ(DIM2_PCURVE, g->sub_type);
        EXPECT_EQ(id, g->dim_graphics.dim_pcurve);
        EXPECT_EQ(0x00ff00, g->colour);
    }
    EXPECT_EQ(lines_before, nx_lines()) << "no NX line is made or left";
    ASSERT_EQ(0, add_centerline_strings_to_dim2(&store_, record_, pts, 1));
    EXPECT_EQ(first + 3, store_.num_ents) << "one point makes nothing";
}

TEST_F(Dim2CurvePcurvesTest, ASketchGivesLineItemsOrPcurveEntries)
{
    // Three lines closing a triangle. The loops below expect the graphics in the order in which
    // the lines are given to the sketch.
    const tag_t a = line(0, 0, 10, 0), b = line(10, 0, 10, 10), c = line(10, 10, 0, 0);
    const tag_t k = sketch_of({a, b, c});
    const int before = store_.num_ents;
    ASSERT_EQ(0, add_sketch_to_dim2(k, record_));
    ASSERT_EQ(3, record_->ngraphics);
    EXPECT_EQ(before, store_.num_ents) << "the line items touch no store";
    const double ends[3][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 0}};
    for (int i = 0; i < 3; i++) {
        const dim2_line &l = record_->graphics[i]->dim_graphics.dim_line;
        EXPECT_EQ(0, record_->graphics[i]->type);
        EXPECT_NEAR(ends[i][0], l.start.x, 1e-12);
        EXPECT_NEAR(ends[i][1], l.start.y, 1e-12);
        EXPECT_NEAR(ends[i][2], l.end.x, 1e-12);
        EXPECT_NEAR(ends[i][3], l.end.y, 1e-12);
    }

    // As pcurve entries after `last`: a free entry at last is filled first.
    const int free_slot = add_gco_entry(&store_);
    // last is read and written: it enters as the index to start from and returns as the index of
    // the last entry filled. With a free entry at 4, the three curves take 4, 5 and 6, hence
    // free_slot + 2.
    int last = free_slot;
    dimension2 *bare = create_dimension2(1);
    EXPECT_EQ(-1, add_sketch_geoms_to_dim2(k, bare, &store_, &last)) << "no text block";
    // TearDown frees record_ alone, so this extra record is released here.
    free_dimension2(&bare);
    ASSERT_EQ(0, add_sketch_geoms_to_dim2(k, record_, &store_, &last)) << "the last copy's status";
    EXPECT_EQ(free_slot + 2, last);
    // The three PCURVE items follow the three line items of the first call, which is why they are
    // read at 3 + i.
    ASSERT_EQ(6, record_->ngraphics);
    for (int i = 0; i < 3; i++) {
        const int id = free_slot + i;
        EXPECT_EQ(6, store_.gco_data[id].header->entity_type);
        EXPECT_EQ('g', store_.gco_data[id].header->usage);
        const double p[3] = {ends[i][0], ends[i][1], 0}, q[3] = {ends[i][2], ends[i][3], 0};
        expect_ends(id, p, q);
        EXPECT_EQ(2, record_->graphics[3 + i]->type);
        EXPECT_EQ(id, record_->graphics[3 + i]->dim_graphics.dim_pcurve);
    }
}

TEST_F(Dim2CurvePcurvesTest, ASketchArcIsDrawnBesideItsLines)
{
    const double top[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UF_CURVE_arc_t arc = {};
    // With identity axes the arc's own coordinates are the model's, so the centre (5, 5) is
    // expected back unchanged. The start angle stays 0 from the initialiser.
    ASSERT_EQ(0, UF_CSYS_create_matrix(top, &arc.matrix_tag));
    arc.arc_center[0] = 5, arc.arc_center[1] = 5, arc.radius = 2, arc.end_angle = 1.5;
    tag_t t = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_arc(&arc, &t));
    ASSERT_EQ(0, add_sketch_to_dim2(sketch_of({line(0, 0, 1, 0), t}), record_));
    ASSERT_EQ(2, record_->ngraphics);
    EXPECT_EQ(DIM2_ARC, record_->graphics[1]->sub_type);
    EXPECT_NEAR(5, record_->graphics[1]->dim_graphics.dim_arc.origin.x, 1e-12);
    EXPECT_NEAR(1.5, record_->graphics[1]->dim_graphics.dim_arc.end_angle, 1e-12);
}

TEST_F(Dim2CurvePcurvesTest, CustomSymbolCurvesArePlacedAfterLast)
{
    // A clamped quadratic: three poles of order 3 need six knots. Clamping makes the curve start
    // at the first pole and end at the last, (0, 0, 0) and (10, 0, 0), whatever the middle pole
    // is.
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    const double poles[12] = {0, 0, 0, 1, 5, 8, 0, 1, 10, 0, 0, 1};
    tag_t spline = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_spline(3, 3, knots, poles, &spline, nullptr, nullptr));
    // Here last names the end of the store instead of a free entry, so the first curve goes into a
    // new entry at index `before`.
    int last = store_.num_ents - 1;
    const int before = store_.num_ents;
    EXPECT_EQ(-1, add_curve_pcurves_data_to_dim2(NULL_TAG, record_, &store_, &last));
    ASSERT_EQ(0, add_curve_pcurves_data_to_dim2(line(1, 2, 3, 4), record_, &store_, &last));
    // This also shows that the refused NULL_TAG call moved neither last nor the store, since
    // otherwise the line would have landed further on.
    EXPECT_EQ(before, last);
    const double a[3] = {1, 2, 0}, b[3] = {3, 4, 0};
    expect_ends(last, a, b);
    // A spline is read as a PCURVE already: kept and referred to as it is.
    ASSERT_EQ(0, add_curve_pcurves_data_to_dim2(spline, record_, &store_, &last));
    EXPECT_EQ(before + 1, last);
    EXPECT_EQ(6, store_.gco_data[last].header->entity_type);
    const double s[3] = {0, 0, 0}, e[3] = {10, 0, 0};
    expect_ends(last, s, e);
    ASSERT_EQ(2, record_->ngraphics);
    EXPECT_EQ(2, record_->graphics[1]->type);
    EXPECT_EQ(last, record_->graphics[1]->dim_graphics.dim_pcurve);
    // A curve that cannot be read leaves the store as it was.
    const double at[3] = {0, 0, 0};
    tag_t point = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(at, &point));
    const int count = store_.num_ents;
    // A point is a valid object but no curve. It gives -2, distinct from the -1 for a null tag,
    // and both the count and last must stay put.
    EXPECT_EQ(-2, add_curve_pcurves_data_to_dim2(point, record_, &store_, &last));
    EXPECT_EQ(count, store_.num_ents);
    EXPECT_EQ(before + 1, last);
}

}  // namespace
