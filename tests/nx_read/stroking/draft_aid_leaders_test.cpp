// Leader lines, all-around circles and arrows of labels and GD&T symbols,
// and their symbols turned into a view: which line an arrow hangs on, what
// symbol it becomes, where the circle sits and how angles turn.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/draft_aid_leaders.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

class DraftAidLeadersTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        d_ = create_dimension2(0);
        ASSERT_NE(nullptr, d_);
    }
    void TearDown() override
    {
        free_dimension2(&d_);
        NxReadTest::TearDown();
    }
    // A first text block at depth z with one sub-text of the given height.
    void text(double height, double z = 0)
    {
        Gco_char_block2 *T = create_dim2_text(0);
        for (int i = 0; i < 3; i++)
            T->orient[i][i] = 1.0;
        T->origin[2] = z;
        T->stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
        T->stxt[0] = create_dim2_subtext(0);
        T->stxt[0]->params.height = height;
        T->stxt[0]->params.colour = 0x0000ff;
        T->nstxt = 1;
        d_->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
        d_->text[0] = T;
        d_->ntext = 1;
    }
    int leader(double x1, double y1, double x2, double y2)
    {
        const int i = reserve_dim2_graphics(d_, 1, "test");
        set_dim2_line(d_->graphics[i], 2, x1, y1, x2, y2);
        d_->graphics[i]->colour = 0x123456;
        return i;
    }
    int attach(double x, double y, int type, int filled, double angle, double size = 1.0)
    {
        const double o[3] = {x, y, 0};
        return attach_arrow_to_dim2_leader(d_, 0, o, type, filled, angle, size);
    }
    dimension2 *d_ = nullptr;
};

// Segment 1 of a two-segment leader line becomes a leader line in the
// colour, font and density of integer preferences 53 to 55; z is dropped.
TEST_F(DraftAidLeadersTest, ALeaderSegmentIsALeaderLineInTheLeaderPreferences)
{
    const double segments[12] = {0, 0, 5, 1, 1, 5, 1, 1, 5, 4, 2, 5};
    int prefs[100] = {};
    prefs[53] = 6, prefs[54] = 2, prefs[55] = 3;
    ASSERT_EQ(0, add_leader_segment_to_dim2(d_, segments, 1, prefs));
    ASSERT_EQ(1, d_->ngraphics);
    const dim2_graphics *g = d_->graphics[0];
    EXPECT_EQ(2, g->type);
    EXPECT_EQ(DIM2_LINE, g->sub_type);
    EXPECT_EQ(1.0, g->dim_graphics.dim_line.start.x);
    EXPECT_EQ(4.0, g->dim_graphics.dim_line.end.x);
    EXPECT_EQ(2.0, g->dim_graphics.dim_line.end.y);
    EXPECT_EQ(get_ug_colour_rgb(6), g->colour);
    EXPECT_EQ(2, g->line_font);
    EXPECT_EQ(3, g->line_density);
    EXPECT_EQ(-1.0, g->line_width);
    EXPECT_EQ('y', g->visible);
}

// A 5 mm text: the circle has radius 5/3 and a whole turn (2 pi, not
// 6.28), centred where the two lines meet: the last line's start when the
// other touches it, else its end. Three leaders, or none, give no circle.
TEST_F(DraftAidLeadersTest, TheAllAroundCircleSitsWhereTheTwoLeaderLinesMeet)
{
    EXPECT_EQ(-1, add_all_around_circle_to_dim2(d_));
    text(5);
    leader(0, 0, 10, 10);
    leader(10, 10, 20, 10);
    ASSERT_EQ(0, add_all_around_circle_to_dim2(d_));
    ASSERT_EQ(3, d_->ngraphics);
    const dim2_graphics *g = d_->graphics[2];
    EXPECT_EQ(2, g->type);
    EXPECT_EQ(DIM2_ARC, g->sub_type);
    EXPECT_EQ(10.0, g->dim_graphics.dim_arc.origin.x);
    EXPECT_EQ(10.0, g->dim_graphics.dim_arc.origin.y);
    EXPECT_DOUBLE_EQ(5.0 / 3.0, g->dim_graphics.dim_arc.radius);
    EXPECT_EQ(0.0, g->dim_graphics.dim_arc.start_angle);
    EXPECT_EQ(QX_TWO_PI, g->dim_graphics.dim_arc.end_angle);
    EXPECT_EQ(0x0000ff, g->colour);

    free_dimension2(&d_);
    d_ = create_dimension2(0);
    text(5);
    leader(0, 0, 10, 10);
    leader(20, 10, 10, 10.0005);
    ASSERT_EQ(0, add_all_around_circle_to_dim2(d_));
    EXPECT_EQ(10.0005, d_->graphics[2]->dim_graphics.dim_arc.origin.y);
    leader(0, 0, 1, 1);
    EXPECT_EQ(-1, add_all_around_circle_to_dim2(d_));
    EXPECT_EQ(4, d_->ngraphics);
}

// NX arrow types as terminator symbols, filled and not.
TEST_F(DraftAidLeadersTest, EachNxArrowTypeBecomesItsTerminatorSymbol)
{
    struct row {
        int arrow, type, sub_filled, sub_empty;
    };
    const row rows[] = {{1, 1, 3, 2},   {2, 1, 1, 1},  {3, 6, 0, 0},   {4, 3, 3, 2},   {5, 1, 1, 1},
                        {7, 5, 3, 1},   {8, 1, 3, 2},  {9, 13, 3, 2},  {10, 13, 3, 2}, {11, 13, 1, 1},
                        {12, 14, 1, 1}, {13, 9, 1, 1}, {14, 11, 1, 1}, {15, 12, 1, 1}};
    for (const row &r : rows) {
        for (int filled = 0; filled < 2; filled++) {
            SCOPED_TRACE(r.arrow * 10 + filled);
            free_dimension2(&d_);
            d_ = create_dimension2(0);
            leader(0, 0, 10, 0);
            ASSERT_EQ(0, attach(0, 0, r.arrow, filled, 0));
            EXPECT_EQ(r.type, d_->term_symbols[0]->type);
            EXPECT_EQ(filled ? r.sub_filled : r.sub_empty, d_->term_symbols[0]->sub_type);
        }
    }
    for (int arrow : {0, 6, 16}) {
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        leader(0, 0, 10, 0);
        EXPECT_EQ(-1, attach(0, 0, arrow, 1, 0)) << arrow;
        EXPECT_EQ(0, d_->nsymbols);
    }
}

// An arrow at 3 pi / 2 runs along vertical lines: of two lines from its
// origin the vertical one takes it. One 0.05 mm off the end of a line it
// does not run along is taken in the second pass; 0.2 mm off, or 0.05 in
// an inch part (0.1 mm is 0.0039 inch), by none. A line takes one symbol.
TEST_F(DraftAidLeadersTest, AnArrowHangsOnTheNearestLeaderEndAlongItThenOnAny)
{
    leader(0, 0, 10, 0);
    const int up = leader(0, 0, 0, 10);
    ASSERT_EQ(0, attach(0, 0, 1, 1, 1.5 * QX_PI, 2.5));
    const dim2_term_symbol *s = d_->term_symbols[0];
    EXPECT_EQ(up, s->assoc_graphics);
    EXPECT_EQ(1, s->location);
    EXPECT_DOUBLE_EQ(270.0, s->angle);
    EXPECT_EQ(2.5, s->length);
    EXPECT_EQ(2.5, s->diam);
    EXPECT_EQ(0x123456, s->colour);
    EXPECT_EQ(0x123456, s->int_colour);
    ASSERT_EQ(1, d_->graphics[up]->nsymbols);
    EXPECT_EQ(0, d_->graphics[up]->term_symbols[0]);
    EXPECT_EQ(0, d_->graphics[0]->nsymbols);

    const int far = leader(20, 0, 30, 0);
    ASSERT_EQ(0, attach(30.05, 0, 1, 0, QX_HALF_PI));
    EXPECT_EQ(far, d_->term_symbols[1]->assoc_graphics);
    EXPECT_EQ(2, d_->term_symbols[1]->location);
    EXPECT_EQ(30.05, d_->term_symbols[1]->position.x);

    EXPECT_EQ(-1, attach(30.05, 0, 1, 0, 0));
    EXPECT_TRUE(logged("INFO : Symbol already attached to leader " + std::to_string(far)));
    EXPECT_EQ(-1, attach(40.2, 0, 1, 0, 0));
    leader(40, 0, 50, 0);
    translator_options.units_factor = 25.4;
    EXPECT_EQ(-1, attach(50.05, 0, 1, 0, 0));
    EXPECT_EQ(2, d_->nsymbols);
}

// Turned by half a turn about z, an arrow at (2, 3) pointing along 0
// degrees points along 180 (the second quadrant) at (-2, -3); a quarter
// turn takes it to 90. A dot moves and keeps its angle. A range one past
// the symbols is refused and maps nothing.
TEST_F(DraftAidLeadersTest, SymbolsTurnWithTheViewAndArrowsTurnTheirAngles)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double half[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(-1, reorient_dim2_symbols(d_, 0, 0, I, half));
    EXPECT_TRUE(logged("ERROR: Can't reorient dim2 graphics - no text (origin)"));
    text(3, 7);
    EXPECT_EQ(-1, reorient_dim2_symbols(d_, 0, 0, I, half));
    EXPECT_TRUE(logged("ERROR: Can't reorient dim2 symbols - nsymbols = 0"));
    for (int type : {1, 3, 13}) {
        const int s = reserve_dim2_symbol(d_, "test");
        d_->term_symbols[s]->type = type;
        d_->term_symbols[s]->angle = type == 3 ? 33 : 0;
        d_->term_symbols[s]->position.x = 2, d_->term_symbols[s]->position.y = 3;
    }
    EXPECT_EQ(-1, reorient_dim2_symbols(d_, 0, 4, I, half));
    EXPECT_TRUE(logged("ERROR: Can't reorient dim2 symbols - mis-match in ngraphics"));
    EXPECT_EQ(2.0, d_->term_symbols[0]->position.x);
    ASSERT_EQ(0, reorient_dim2_symbols(d_, 0, 2, I, half));
    EXPECT_EQ(-2.0, d_->term_symbols[0]->position.x);
    EXPECT_EQ(-3.0, d_->term_symbols[0]->position.y);
    EXPECT_NEAR(180.0, d_->term_symbols[0]->angle, 1e-12);
    EXPECT_EQ(-2.0, d_->term_symbols[1]->position.x);
    EXPECT_EQ(33.0, d_->term_symbols[1]->angle);
    EXPECT_EQ(2.0, d_->term_symbols[2]->position.x);  // past `to`
    ASSERT_EQ(0, reorient_dim2_symbols(d_, 2, 3, quarter, I));
    EXPECT_NEAR(-3.0, d_->term_symbols[2]->position.x, 1e-12);
    EXPECT_NEAR(2.0, d_->term_symbols[2]->position.y, 1e-12);
    EXPECT_NEAR(90.0, d_->term_symbols[2]->angle, 1e-12);
}

// Whether a feature control frame has an all-around leader, asked of its
// builder: frames with and without one, objects that are no frame, and a
// dead tag (the failure written out, the answer 0).
TEST_F(DraftAidLeadersTest, AllAroundLeaderIsAskedOfTheFramesBuilder)
{
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG, top = NULL_TAG, line = NULL_TAG, note = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("frames.prt").c_str(), 1, &part));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    char text[] = "N";
    char *lines[1] = {text};
    double at[3] = {0, 20, 0};
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    // A PMI of the class with one leader to the line per terminator type.
    auto pmi = [&](int cls, const std::vector<int> &terminators) {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, cls, NULL_TAG);
        b.data.texts = {"<&70><+><&10><+>0.1<+>A<+><&90>"};
        b.data.views = {top};
        for (int t : terminators) {
            const double point[3] = {5, 0, 0};
            nx_open::pmi_builder_add_leader(b, line, top, point);
            b.data.leaders.back().terminator_type = t;  // 0 plain, 1 all around, 4 datum
        }
        const tag_t made = nx_open::commit(b);
        nx_open::destroy(b);
        return made;
    };
    const struct {
        const char *what;
        tag_t tag;
        int want;
    } cases[] = {
        {"the second of three leaders all around", pmi(nx_open::PMI_FCF, {0, 1, 0}), 1},
        {"plain and datum terminators", pmi(nx_open::PMI_FCF, {0, 4}), 0},
        {"a frame without leaders", pmi(nx_open::PMI_FCF, {}), 0},
        {"a PMI note with an all-around leader", pmi(nx_open::PMI_NOTE, {1}), -1},
        {"a drafting note", note, -1},
        {"no object", NULL_TAG, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.want, is_all_around_leader(c.tag)) << c.what;
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, is_all_around_leader(999999));
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos,
              out.find("ERROR : Exception thrown in 'is_all_around_leader' for draft aid tag 999999"))
        << out;
}

}  // namespace
