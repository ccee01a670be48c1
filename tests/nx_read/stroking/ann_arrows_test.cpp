// Arrowheads of NX annotations drawn as symbol graphics, the arrows the
// preferences show, and lines and arcs re-oriented through two matrices.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/ann_arrows.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "nx_read/stroking/pmi_orient.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <vector>

namespace {

// Builds dimensions and labels in a new NX part, sets their arrow preferences, has
// add_ann_arrows_to_dim2 draw the heads into a dimension2 record, and counts the symbol lines and
// arcs it finds there. A drawing adds to what the record already holds, so tests that compare
// several drawings start each with a fresh record. The last tests turn finished graphics through
// two matrices and sort annotations into orientable ones and weld symbols.
const double PI = 3.14159265358979323846;

// One arrowhead as NX stores it: its type number, the point it sits at and its direction in
// radians. The tests use 1 for the filled closed head, 2 open, 4 filled dot and 6 cross.
struct arrow_at {
    int type;
    double x, y, angle;
};

class AnnArrowsTest : public NxReadTest {
protected:
    void SetUp() override
    {
        // The stroking settings are reset here and again in TearDown, so that a fill factor one
        // test put in the environment does not reach the next.
        NxReadTest::SetUp();
        reset_stroking_environment();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("arrows.prt").c_str(), 1, &part_));
        record_ = create_dimension2(0);
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        reset_stroking_environment();
        NxReadTest::TearDown();
    }
    // A dimension of one dimension line (0, 0)-(10, 0) and the arrows.
    tag_t dimension(const std::vector<arrow_at> &arrows)
    {
        // All four structures are passed to the create call, so each is initialised first; the
        // arcs and texts then stay empty.
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t heads;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        UF_DRF_init_assortpart_arc(&arcs);
        UF_DRF_init_assortpart_arrow(&heads);
        UF_DRF_init_assortpart_line(&lines);
        UF_DRF_init_assortpart_text(&texts);
        int segments[1] = {1};
        double ends[4] = {0, 0, 10, 0};
        lines.num_lines = 1;
        lines.num_segments = segments;
        lines.segments = ends;
        std::vector<int> types;
        std::vector<double> data;
        for (const arrow_at &a : arrows) {
            types.push_back(a.type);
            data.insert(data.end(), {a.x, a.y, a.angle});
        }
        // The pointers are taken only after the loop, since a growing vector moves its storage,
        // and the vectors must live until the create call returns. Each arrow has three doubles in
        // the data: x, y, angle. An empty list gives a dimension without arrows.
        heads.num_arrows = (int)arrows.size();
        heads.arrow_types = types.data();
        heads.arrow_data = data.data();
        tag_t d = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_assortpart_dim(&arcs, &heads, &lines, &texts, &d));
        return d;
    }
    // A label with a leader from (20, 5) to its text at (30, 10): one arrow.
    tag_t label()
    {
        const char text[1][UF_DRF_NOTE_ROW_BUFSIZE] = {"L"};
        const double at[3] = {30, 10, 0}, lead[3] = {20, 5, 0};
        UF_DRF_object_t target;
        UF_DRF_init_object_structure(&target);
        tag_t l = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_label(1, text, at, 2, &target, lead, &l));
        return l;
    }
    // Starts from the object's own preferences, changes the choice of arrows shown, the head size
    // and the included angle in degrees, and stores them back. The same arrays are returned, so
    // the object and the argument handed to the reader agree.
    nx_drf_prefs prefs(tag_t object, int shown, double size = 2.0, double included = 90.0)
    {
        nx_drf_prefs p = {};
        EXPECT_EQ(0, UF_DRF_ask_object_preferences(object, p.mpi, p.mpr, p.radius, p.diameter));
        drf_mpi(p, 32) = shown;
        drf_mpr(p, 6) = size;
        drf_mpr(p, 28) = included;
        EXPECT_EQ(0, UF_DRF_set_object_preferences(object, p.mpi, p.mpr, p.radius, p.diameter));
        return p;
    }
    // The record's dimension line, as the stroking reader has it before
    // the arrows.
    void add_dimension_line()
    {
        const int i = reserve_dim2_graphics(record_, 1, "test");
        ASSERT_EQ(0, i);
        // Written as type 0, so count() and first_tip(), which look for type 3, pass over it.
        set_dim2_line(record_->graphics[i], 0, 0, 0, 10, 0);
    }
    int count(int sub_type) const
    {
        int n = 0;
        for (int i = 0; i < record_->ngraphics; i++)
            n += record_->graphics[i]->type == 3 && record_->graphics[i]->sub_type == sub_type;
        return n;
    }
    // The point where the arrows were drawn: the first symbol line's start.
    dim2_point2 first_tip() const
    {
        // The first symbol graphic is read as a line without a look at its subtype, so this suits
        // only heads that begin with a line. Without any symbol graphic the answer is a point no
        // test expects.
        for (int i = 0; i < record_->ngraphics; i++)
            if (record_->graphics[i]->type == 3)
                return record_->graphics[i]->dim_graphics.dim_line.start;
        return {-99, -99};
    }
    tag_t part_ = NULL_TAG;
    // Owned by the fixture. A test that replaces it frees the old one first, and TearDown frees
    // the last.
    dimension2 *record_ = nullptr;
};

TEST_F(AnnArrowsTest, DraftingAidShowsTheArrowsItsPreferenceSelects)
{
    struct row {
        int shown;
        int lines;  // the label's filled closed arrowhead: 4 + 30 lines
    };
    for (const row &r : {row{1, 34}, row{2, 34}, row{3, 0}, row{0, 0}}) {
        const tag_t l = label();
        const nx_drf_prefs p = prefs(l, r.shown);
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        EXPECT_EQ(0, add_ann_arrows_to_dim2(l, record_, &p));
        // Lines and arcs are added up, so that 0 means no head of either form was drawn.
        EXPECT_EQ(r.lines, count(DIM2_LINE) + count(DIM2_ARC)) << "shown " << r.shown;
    }
    EXPECT_TRUE(logged("INFO : Arrow id 1 is NOT shown - ignoring")) << progress();
}

TEST_F(AnnArrowsTest, DimensionDrawsOnlyTheArrowAtADimensionLineEnd)
{
    // Open heads (type 2): the first off the line, the second at its end
    // (0.0005 off), the third at its start, which the walk no longer reaches.
    const tag_t d = dimension({{2, 5, 5, 0}, {2, 10.0005, 0, 0}, {2, 0, 0, PI}});
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(d, &type, &subtype));
    ASSERT_EQ(NX_DIMENSION_TYPE, type);
    const nx_drf_prefs p = prefs(d, 3);
    add_dimension_line();
    EXPECT_EQ(0, add_ann_arrows_to_dim2(d, record_, &p));
    // An open head is three lines, so 3 means one arrow: the one at (5, 5) is refused and 0.0005
    // off the end is near enough.
    EXPECT_EQ(3, count(DIM2_LINE));
    EXPECT_NEAR(10.0005, first_tip().x, 1e-12);
    // Both shown: every arrow, wherever it lies.
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    const nx_drf_prefs all = prefs(d, 1);
    EXPECT_EQ(0, add_ann_arrows_to_dim2(d, record_, &all));
    // Three heads of three lines, although this record was given no dimension line to compare
    // with.
    EXPECT_EQ(9, count(DIM2_LINE));
}

TEST_F(AnnArrowsTest, FilledClosedArrowGetsNestedTriangles)
{
    struct row {
        const char *factor;
        int lines;
    };
    // The outline takes 4 lines and each nested triangle 3 more: a factor of 3 adds 9, 0 adds
    // none, and with the variable unset ten triangles add 30.
    for (const row &r : {row{nullptr, 4 + 30}, row{"3", 4 + 9}, row{"0", 4}}) {
        env("QXL_ARROW_FILL_FAC", r.factor);
        // The reset has to follow the change of the variable, so that the reader takes the new
        // factor and not one kept from the round before.
        reset_stroking_environment();
        const tag_t d = dimension({{1, 0, 0, 0}});
        const nx_drf_prefs p = prefs(d, 1, 2.0, 60.0);
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        EXPECT_EQ(0, add_ann_arrows_to_dim2(d, record_, &p));
        EXPECT_EQ(r.lines, count(DIM2_LINE)) << (r.factor ? r.factor : "unset");
    }
    // The outline of the last: tip at the origin, the sides 2 / cos(30)
    // long at +-30 degrees, the base line across.
    const dim2_line &side = record_->graphics[0]->dim_graphics.dim_line;
    // About 2.309, which puts the side's end at x = 2, the head size, and y = 2 tan(30 degrees),
    // about 1.155.
    const double s = 2.0 / std::cos(PI / 6);
    EXPECT_NEAR(0.0, side.start.x, 1e-12);
    EXPECT_NEAR(s * std::cos(PI / 6), side.end.x, 1e-12);
    EXPECT_NEAR(s * std::sin(PI / 6), side.end.y, 1e-12);
}

TEST_F(AnnArrowsTest, FilledCircleGetsTenCirclesInside)
{
    // Type 4 (filled dot), height 2 x 2 x tan(45 degrees) = 4.
    const tag_t d = dimension({{4, 3, 1, 0}});
    const nx_drf_prefs p = prefs(d, 1, 2.0, 90.0);
    EXPECT_EQ(0, add_ann_arrows_to_dim2(d, record_, &p));
    ASSERT_EQ(11, count(DIM2_ARC));
    EXPECT_NEAR(2.0, record_->graphics[0]->dim_graphics.dim_arc.radius, 1e-12);
    for (int k = 1; k <= 10; k++) {
        const dim2_arc &c = record_->graphics[k]->dim_graphics.dim_arc;
        // The radii rise in equal steps of 2/11, from about 0.18 to 1.82, so the largest still
        // lies inside the outline of radius 2.
        EXPECT_NEAR(2.0 * k / 11, c.radius, 1e-12) << k;
        EXPECT_EQ(3.0, c.origin.x);
        EXPECT_EQ(0.0, c.start_angle);
        EXPECT_EQ(2 * PI, c.end_angle);
    }
}

TEST_F(AnnArrowsTest, CrossOnlyWhenThePreferenceAsksForIt)
{
    const tag_t d = dimension({{6, 0, 0, 0}});
    nx_drf_prefs p = prefs(d, 1, 2.0);
    // Set in p alone, after prefs() has stored the object's copy, so the two results show that the
    // reader goes by the arrays it is given.
    drf_mpi(p, 29) = 1;
    EXPECT_EQ(0, add_ann_arrows_to_dim2(d, record_, &p));
    EXPECT_EQ(0, record_->ngraphics);
    drf_mpi(p, 29) = 16;
    EXPECT_EQ(0, add_ann_arrows_to_dim2(d, record_, &p));
    ASSERT_EQ(2, count(DIM2_LINE));
    // An arm reaches 2 from the centre at 45 degrees, so about 1.414 along x and along y.
    const double L = 2.0 / std::sqrt(2.0);
    EXPECT_NEAR(-L, record_->graphics[0]->dim_graphics.dim_line.start.x, 1e-12);
    EXPECT_NEAR(L, record_->graphics[0]->dim_graphics.dim_line.end.y, 1e-12);
}

TEST_F(AnnArrowsTest, ReorientMapsLinesAndKeepsArcAnglesInOrder)
{
    // Called for the text block it gives the record; without one the re-orientation is refused, as
    // the bare record below shows.
    dr_ug_dim2_origin(dimension({}), record_);
    ASSERT_GT(record_->ntext, 0);
    record_->text[0]->origin[2] = 0;
    const int first = reserve_dim2_graphics(record_, 2, "test");
    set_dim2_arc(record_->graphics[first], 3, 1, 2, 1, 0, PI / 2);
    set_dim2_line(record_->graphics[first + 1], 3, 1, 2, 3, 4);
    const double mirror_x[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The end of the range is exclusive: first + 2 covers the arc and the line, and first + 3 is
    // already past the graphics.
    ASSERT_EQ(0, reorient_dim2_graphics(record_, first, first + 2, mirror_x, I));
    const dim2_arc &c = record_->graphics[first]->dim_graphics.dim_arc;
    // Mirroring x takes an angle a to PI - a, so 0 and PI/2 become PI and PI/2. They are swapped
    // to keep the start below the end.
    EXPECT_NEAR(PI / 2, c.start_angle, 1e-12);
    EXPECT_NEAR(PI, c.end_angle, 1e-12);
    EXPECT_EQ(-1.0, c.origin.x);
    const dim2_line &l = record_->graphics[first + 1]->dim_graphics.dim_line;
    EXPECT_EQ(-1.0, l.start.x);
    EXPECT_EQ(-3.0, l.end.x);
    EXPECT_EQ(4.0, l.end.y);
    // Past the graphics, or a record without text blocks: nothing changes.
    EXPECT_EQ(-1, reorient_dim2_graphics(record_, first, first + 3, mirror_x, I));
    // l refers to the record itself, so a second mirroring would show here as +1.
    EXPECT_EQ(-1.0, l.start.x);
    dimension2 *bare = create_dimension2(0);
    EXPECT_EQ(-1, reorient_dim2_graphics(bare, 0, 0, mirror_x, I));
    free_dimension2(&bare);
    EXPECT_TRUE(logged("ERROR: Can't reorient dim2 graphics - mis-match in ngraphics")) << progress();
}

TEST_F(AnnArrowsTest, NotesAndLabelsAreOrientableAndNoWeldSymbols)
{
    char line[] = "N";
    char *text[] = {line};
    double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, text, at, 0, &note));
    const tag_t l = label();
    EXPECT_EQ(1, is_orientable_drafting_aid(note));
    EXPECT_EQ(1, is_orientable_drafting_aid(l));
    // The type query fails for a null tag; the failure is logged and the answer is 0.
    EXPECT_EQ(0, is_orientable_drafting_aid(NULL_TAG));
    EXPECT_TRUE(logged("UF_OBJ_ask_type_and_subtype")) << progress();
    EXPECT_EQ(0, is_weld_symbol(l));
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_LINE_WELD, NULL_TAG);
    const tag_t weld = nx_open::commit(b);
    nx_open::destroy(b);
    EXPECT_EQ(1, is_weld_symbol(weld));
    // A line weld is a label by its subtype; the reader leaves welds out
    // of the orientation check by the weld test, not by this one.
    EXPECT_EQ(1, is_orientable_drafting_aid(weld));
}

}  // namespace
