// Section lines of drawing views read as DIMENSION2 records: arrowhead
// sizes and places, the record of a stand-in section line field by field,
// the curves it hands back and the section views it marks, before and
// after the rest of the drawing's views are read.
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/views/section_lines.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_views_example.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

TEST(SectionLineArrows, DiameterIsTwiceTheLengthByTheHalfAngle)
{
    struct Case {
        double length, angle, want;  // drawing mm, degrees, drawing mm
    } cases[] = {{5, 30, 2.6795}, {5, 0, 0}, {2, 90, 4}, {10, 60, 11.5470}};
    for (const Case &c : cases)
        EXPECT_NEAR(c.want, sxline_arrow_diameter(c.length, c.angle), 5e-5) << c.length << " " << c.angle;  // mm
}

TEST(SectionLineArrows, ASegmentAlongTheArrowCarriesItAtItsEnd)
{
    struct Case {
        const char *what;
        double dx, dy;
        double start[2], end[2];
        int want;
    } cases[] = {
        {"along", 0, -1, {40, 60}, {40, 40}, 2},
        {"against", 0, -1, {45, -30}, {45, -10}, 1},
        {"0.09 rad off", 1, 0, {0, 0}, {std::cos(0.09), std::sin(0.09)}, 2},
        {"0.11 rad off", 1, 0, {0, 0}, {std::cos(0.11), std::sin(0.11)}, 1},
        {"square to it", 1, 0, {0, 0}, {0, 1}, 1},
        // Either side of the direction both angles wrap at: their raw
        // difference is nearly 2 pi, their true one 0.02 rad.
        {"across the wrap", -1, 0.01, {0, 0}, {-1, -0.01}, 2},
        {"across the wrap, other side", -1, -0.01, {0, 0}, {-1, 0.01}, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, sxline_arrow_location(c.dx, c.dy, c.start, c.end)) << c.what;
}

class SectionLines : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, nxb_build_drawing_views_example(path("d.prt").c_str(), &ex_));
        ASSERT_EQ(0, UF_OBJ_ask_name(ex_.front, front_name_));
    }
    void TearDown() override
    {
        std::free(curves_);
        NxReadTest::TearDown();
    }
    int entry(int type, tag_t he_id, void *record)
    {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        int id = add_gco_entry(&store_);
        gco_data &e = store_.gco_data[id];
        e.header = create_entity_header(HEADER_FIELDS, type, 0, 'd', 'y', 'y', 'n');
        e.he_id = (int32_t)he_id;
        e.entity = record;
        return id;
    }
    int view_entry(tag_t v) { return entry(VIEW, v, create_view(0)); }
    const view *view_at(int id) { return static_cast<const view *>(store_.gco_data[id].entity); }
    // A line in FRONT@1 (drawing mm), dependent in it.
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        EXPECT_EQ(0, uc6402(front_name_, t));
        return t;
    }
    // Arrow down, cut, bend and an arrow drawn upwards; arrow direction -y.
    tag_t sxline(std::vector<tag_t> *made)
    {
        *made = {line(40, 60, 40, 40), line(40, 40, 40, -10), line(40, -10, 45, -10), line(45, -30, 45, -10)};
        const int types[4] = {UF_DRAW_SXSEG_ARROW, UF_DRAW_SXSEG_CUT, UF_DRAW_SXSEG_BEND, UF_DRAW_SXSEG_ARROW};
        const double step[3] = {1, 0, 0}, arrow[3] = {0, -1, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, nx_draw_create_sxline(ex_.front, UF_DRAW_SIMPLE_SXLINE, step, arrow, 4, types, made->data(), &t));
        EXPECT_EQ(0, nx_draw_add_sxview(t, ex_.section_view));
        UF_DRAW_sxline_prfs_t prefs = {5, 30, 3};  // drawing mm, degrees, style
        EXPECT_EQ(0, UF_DRAW_set_sxline_display(t, &prefs));
        return t;
    }
    nxb_drawing_views_example ex_;
    char front_name_[UF_OBJ_NAME_BUFSIZE] = "";
    int count_ = 0;
    tag_t *curves_ = nullptr;
};

TEST_F(SectionLines, FourSegmentsGiveFourGraphicsAndTwoArrowsListedByTheirSegments)
{
    std::vector<tag_t> segs;
    tag_t t = sxline(&segs);
    ASSERT_EQ(0, UF_OBJ_set_font(segs[1], 2));
    ASSERT_EQ(0, UF_OBJ_set_line_width(segs[1], 2));
    ASSERT_EQ(0, UF_OBJ_set_blank_status(segs[2], UF_OBJ_BLANKED));
    ASSERT_EQ(0, UF_OBJ_set_color(segs[0], 186));
    forget_ug_display_info();

    // One curve of another section line is listed already.
    curves_ = static_cast<tag_t *>(std::malloc(sizeof(tag_t)));
    curves_[0] = ex_.line;
    count_ = 1;
    int id = entry(DIMENSION2, t, nullptr);
    ASSERT_EQ(0, RD_section_line_UG(t, store_.gco_data, id, &count_, &curves_));

    ASSERT_EQ(5, count_);
    EXPECT_EQ(ex_.line, curves_[0]);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(segs[i], curves_[1 + i]) << i;

    const dimension2 *d = static_cast<const dimension2 *>(store_.gco_data[id].entity);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(37, d->type);
    EXPECT_EQ(22, d->dim_type);
    EXPECT_EQ(1, d->sub_type);  // simple
    ASSERT_EQ(4, d->ngraphics);
    ASSERT_EQ(2, d->nsymbols);
    const double pts[4][4] = {{40, 60, 40, 40}, {40, 40, 40, -10}, {40, -10, 45, -10}, {45, -30, 45, -10}};
    struct Want {
        char visible;
        int font, density, nsymbols;
    } want[4] = {{'y', 1, 1, 1}, {'y', 2, 2, 0}, {'n', 1, 1, 0}, {'y', 1, 1, 1}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const dim2_graphics *g = d->graphics[i];
        EXPECT_EQ(-1, g->type);
        EXPECT_EQ(DIM2_LINE, g->sub_type);
        EXPECT_DOUBLE_EQ(pts[i][0], g->dim_graphics.dim_line.start.x);  // drawing mm
        EXPECT_DOUBLE_EQ(pts[i][1], g->dim_graphics.dim_line.start.y);
        EXPECT_DOUBLE_EQ(pts[i][2], g->dim_graphics.dim_line.end.x);
        EXPECT_DOUBLE_EQ(pts[i][3], g->dim_graphics.dim_line.end.y);
        EXPECT_EQ(want[i].visible, g->visible);
        EXPECT_EQ(want[i].font, g->line_font);
        EXPECT_EQ(want[i].density, g->line_density);
        EXPECT_EQ(-1.0, g->line_width);
        ASSERT_EQ(want[i].nsymbols, g->nsymbols);
    }
    EXPECT_EQ(0xFF0000, d->graphics[0]->colour) << "NX colour 186 is red";
    EXPECT_EQ(0, d->graphics[0]->term_symbols[0]);
    EXPECT_EQ(1, d->graphics[3]->term_symbols[0]);

    // The first arrow segment runs along the arrow: the arrow at its end;
    // the last runs against it: at its start.
    struct Arrow {
        int graphic, location;
        double x, y;  // drawing mm
    } arrows[2] = {{0, 2, 40, 40}, {3, 1, 45, -30}};
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(k);
        const dim2_term_symbol *s = d->term_symbols[k];
        EXPECT_EQ(1, s->type);
        EXPECT_EQ(3, s->sub_type);  // NX style 3: filled
        EXPECT_EQ(arrows[k].graphic, s->assoc_graphics);
        EXPECT_EQ(arrows[k].location, s->location);
        EXPECT_DOUBLE_EQ(arrows[k].x, s->position.x);
        EXPECT_DOUBLE_EQ(arrows[k].y, s->position.y);
        EXPECT_EQ('y', s->visible);
        EXPECT_DOUBLE_EQ(5, s->length);                         // drawing mm
        EXPECT_NEAR(10 * std::tan(M_PI / 12), s->diam, 1e-12);  // drawing mm
        EXPECT_NEAR(90, s->angle, 1e-12);                       // degrees: -y turned by pi
        EXPECT_EQ(0, s->symbol_in);
        EXPECT_EQ(d->graphics[arrows[k].graphic]->colour, s->colour);
        EXPECT_EQ(s->colour, s->int_colour);
        EXPECT_EQ(1, s->line_font);
        EXPECT_EQ(1, s->line_density);
        EXPECT_EQ(-1.0, s->line_width);
        EXPECT_EQ(0, s->ngraphics);
    }
}

TEST_F(SectionLines, SectionViewsAreMarkedWhenTheirDrawingsViewsAreAllRead)
{
    std::vector<tag_t> segs;
    tag_t t = sxline(&segs);
    int front = view_entry(ex_.front);
    int before = view_entry(ex_.section_view);
    int id = entry(DIMENSION2, t, nullptr);
    int after = view_entry(ex_.section_view);  // a view read after its section line
    ASSERT_EQ(0, RD_section_line_UG(t, store_.gco_data, id, &count_, &curves_));

    EXPECT_EQ(1, view_at(before)->view_type);
    EXPECT_EQ((int32_t)ex_.front, view_at(before)->parent_view);
    EXPECT_EQ((int32_t)t, view_at(before)->section_line);
    EXPECT_EQ(0, view_at(front)->view_type) << "the parent view is no section view";
    EXPECT_EQ(0, view_at(after)->view_type) << "not read yet when the line was";

    // At the end of the drawing the reader marks again over every entry.
    EXPECT_EQ(2, mark_section_views_UG(t, store_.gco_data, store_.num_ents));
    EXPECT_EQ(1, view_at(after)->view_type);
    EXPECT_EQ((int32_t)ex_.front, view_at(after)->parent_view);
    EXPECT_EQ((int32_t)t, view_at(after)->section_line);
    EXPECT_EQ(0, view_at(front)->view_type);
}

// NX's arrowhead styles (1 closed / empty, 2 open, 3 filled) as the
// store's arrow sub-types (1 open, 2 closed / empty, 3 filled): set on a
// stand-in line and read back through the reader, and for styles NX has
// not, by the mapping alone.
TEST_F(SectionLines, ArrowheadStylesGiveTheirArrowSubTypes)
{
    struct Case {
        int style, sub_type;
        const char *what;
    } cases[] = {{1, 2, "closed / empty"}, {2, 1, "open"}, {3, 3, "filled"}};
    std::vector<tag_t> segs;
    tag_t t = sxline(&segs);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UF_DRAW_sxline_prfs_t prefs = {5, 30, c.style};  // drawing mm, degrees, style
        ASSERT_EQ(0, UF_DRAW_set_sxline_display(t, &prefs));
        int id = entry(DIMENSION2, t, nullptr);
        ASSERT_EQ(0, RD_section_line_UG(t, store_.gco_data, id, &count_, &curves_));
        const dimension2 *d = static_cast<const dimension2 *>(store_.gco_data[id].entity);
        ASSERT_NE(nullptr, d);
        ASSERT_EQ(2, d->nsymbols);
        for (int k = 0; k < 2; k++)
            EXPECT_EQ(c.sub_type, d->term_symbols[k]->sub_type) << k;
        EXPECT_EQ(c.sub_type, sxline_arrow_sub_type(c.style));
    }
    for (int style : {0, 4, -1})
        EXPECT_EQ(2, sxline_arrow_sub_type(style)) << style;
}

// A tag that is no section line still gives a record, without graphics,
// the failure in the progress file.
TEST_F(SectionLines, AnObjectThatIsNoSectionLineIsReportedAndGivesAnEmptyRecord)
{
    int id = entry(DIMENSION2, ex_.line, nullptr);
    ASSERT_EQ(0, RD_section_line_UG(ex_.line, store_.gco_data, id, &count_, &curves_));
    const dimension2 *d = static_cast<const dimension2 *>(store_.gco_data[id].entity);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(22, d->dim_type);
    EXPECT_EQ(-1, d->sub_type);
    EXPECT_EQ(0, d->ngraphics);
    EXPECT_EQ(0, d->nsymbols);
    EXPECT_EQ(0, count_);
    EXPECT_TRUE(logged("Error ")) << progress();
    EXPECT_TRUE(logged("in asking Section Line Type")) << progress();
}

}  // namespace
