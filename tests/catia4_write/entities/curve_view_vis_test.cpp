// How model curves look in each drawing view: erased in a view, cut by the
// view's depth clipping at sample parameters, hidden over ranges or drawn
// with another line type by per-view display attributes; and the whole-
// element list of the views an entity is erased in.
#include "tests/catia4_write/drawing_fixtures.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/entities/draft_writer.h"
#include "catia4_write/entities/view_visibility.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"

#include <cmath>

namespace {

struct cvv_item {
    int plane, hidden, partial, flags, seg_mark, line_byte;
    double start, end;
};

std::vector<cvv_item> cvv_items(const cat_write_state *ws)
{
    std::vector<cvv_item> out;
    for (int at = 0; ws->crv_vis_list && at + 32 <= ws->crv_vis_size; at += 32) {
        const unsigned char *b = ws->crv_vis_list + at;
        cvv_item i;
        i.plane = (b[0] << 8) | b[1];
        i.hidden = b[2];
        i.partial = b[3];
        i.flags = int((uint32_t(b[4]) << 24) | (uint32_t(b[5]) << 16) | (uint32_t(b[6]) << 8) | b[7]);
        EXPECT_EQ(b[9], b[11]);
        EXPECT_EQ(0, b[8] | b[10] | b[12] | b[13] | b[14]);
        i.seg_mark = b[9];
        i.line_byte = b[15];
        memcpy(&i.start, b + 16, 8);
        memcpy(&i.end, b + 24, 8);
        out.push_back(i);
    }
    return out;
}

// The mask of a view that erases the entries listed (bit i of entry i, 0
// erased).
void cvv_erase_in_view(test_store &s, int view_id, const std::vector<int> &erased)
{
    const int nbits = int(s.entries.size()) + 8;
    attributes *list = create_attributes(1900, 1, ATTR_VIEW_VIS_BITMASK, 'k', "VIEW ENT VIS BITMASK", 'i', 2, nbits, 0);
    unsigned char *mask = static_cast<unsigned char *>(malloc(size_t(nbits + 7) / 8));
    memset(mask, 0xFF, size_t(nbits + 7) / 8);
    for (int e : erased)
        mask[e / 8] &= (unsigned char)~(0x80u >> (e % 8));
    list->items[0].values[1].p = mask;
    s.entries[size_t(view_id)].attributes = list;
}

// A drawing of two views (numbers 1 and 2) on planes 5 and 6, whose depth
// clip is given; the views list of the drawing as the drafts writer leaves
// it.
struct cvv_drawing {
    test_store s;
    cat_draft_views list{0, nullptr};
    cat_draft_view_item items[3];
    cvv_drawing(double zmin, double zmax)
    {
        std::vector<dwf_view> v(2);
        v[0].number = 1, v[0].zmin = zmin, v[0].zmax = zmax;
        v[1].number = 2;
        const double sheet[4] = {0, 0, 420, 297};
        const int d = dwf_add_drawing(s, "SHEET", 1, 1.0, sheet, v);
        items[0] = {d, 1, 4, 90};
        items[1] = {d + 1, 1, 5, 100};
        items[2] = {d + 2, 2, 6, 110};
        list.count = 3;
        list.items = items;
    }
    // A string along z through the points' depths (x = y = 0).
    int add_depth_string(const std::vector<double> &z)
    {
        std::vector<double> p;
        for (double d : z)
            p.insert(p.end(), {0.0, 0.0, d});
        return s.add(STRING, create_string(301, int(z.size()), p.data(), 304));
    }
    int add_arc(double start, double end)
    {
        const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return s.add(CONIC, create_conic(200, centre, 10.0, start, end, orient));
    }
    std::vector<cvv_item> build(cat_write_state *ws, int id)
    {
        cat_draft_views *lists[1] = {&list};
        build_crv_view_vis(ws, s.entries.data(), int(s.entries.size()), id, 1, lists);
        return cvv_items(ws);
    }
};

}  // namespace

class CurveViewVis : public CatWriteTest {
protected:
    void SetUp() override
    {
        CatWriteTest::SetUp();
        ws_ = create_cat_write_state();
    }
    void TearDown() override
    {
        free_cat_write_state(&ws_);
        CatWriteTest::TearDown();
    }
    cat_write_state *ws_ = nullptr;
};

// The cases of one view: what the curve becomes on plane 5 (view 1); view
// 2 (plane 6) has no depth clip and only the attributes for every view.
TEST_F(CurveViewVis, PortionsOfOneView)
{
    const double M = translator_options.model_dimension;
    const int restyled = (map_font_catia(3) - 1) * 16;
    struct cvv_case {
        const char *what;
        double zmin, zmax;
        std::function<int(cvv_drawing &)> make;
        std::vector<cvv_item> want;
    } cases[] = {
        {"erased in the view",
         -M,
         M,
         [](cvv_drawing &d) {
             int id = d.add_depth_string({0, 10});
             cvv_erase_in_view(d.s, d.items[1].gco_id, {id});
             dwf_display_row(d.s, id, 1, 0.2, 0.4, 0);
             return id;
         },
         {{5, 1, 0, 8, 0, 0, 0, 0}}},
        {"wholly behind the clip box",
         20,
         30,
         [](cvv_drawing &d) {
             int id = d.add_depth_string({0, 10});
             dwf_display_row(d.s, id, 1, 0.2, 0.4, 0);
             dwf_display_row(d.s, id, 1, 0, 0, 3);
             return id;
         },
         {{5, 1, 0, 8, 0, 0, 0, 0}}},
        {"lower clip plane crossed at the third sample",
         1.5,
         M,
         [](cvv_drawing &d) {
             return d.add_depth_string({0, 19});
         },
         {{5, 1, 1, 8, 1, 0, 0, 0.1}}},
        {"only the second sample beyond the crossing",
         0.5,
         M,
         [](cvv_drawing &d) {
             return d.add_depth_string({0, 19});
         },
         {}},
        {"upper clip plane crossed at the twelfth sample",
         -M,
         10,
         [](cvv_drawing &d) {
             return d.add_depth_string({0, 19});
         },
         {{5, 1, 1, 8, 1, 0, 0.55, 1}}},
        // Reversed in depth: the range runs from 1 to 0 and the hidden
        // portion from its start to the crossing would run backwards.
        {"reversed string",
         1.5,
         M,
         [](cvv_drawing &d) {
             return d.add_depth_string({19, 0});
         },
         {}},
        {"no depth test within the model space",
         -M,
         M,
         [](cvv_drawing &d) {
             return d.add_depth_string({-1e3, 1e3});
         },
         {}},
        {"arc hidden twice",
         -M,
         M,
         [](cvv_drawing &d) {
             int id = d.add_arc(0, 3);
             dwf_display_row(d.s, id, 1, 0.5, 1.0, 0);
             dwf_display_row(d.s, id, -1, 2.0, 2.5, 0);
             dwf_display_row(d.s, id, 2, 0.1, 0.2, 3);  // another view's
             return id;
         },
         {{5, 0, 1, 0, 0, 0, 0, 0.5},
          {5, 1, 1, 8, 0, 0, 0.5, 1.0},
          {5, 0, 1, 0, 0, 0, 1.0, 2.0},
          {5, 1, 1, 8, 0, 0, 2.0, 2.5},
          {5, 0, 1, 0, 0, 0, 2.5, 3.0},
          // The range for every view hides 2.0 to 2.5 in view 2 as well,
          // whose shown portions take its line type.
          {6, 1, 1, 1, 0, restyled, 0, 2.0},
          {6, 1, 1, 8, 0, 0, 2.0, 2.5},
          {6, 1, 1, 1, 0, restyled, 2.5, 3.0}}},
        {"font only",
         -M,
         M,
         [](cvv_drawing &d) {
             int id = d.add_arc(0, 3);
             dwf_display_row(d.s, id, 1, 0, 0, 3);
             return id;
         },
         {{5, 1, 0, 1, 0, restyled, 0, 0}}},
        {"string hidden in its middle and restyled",
         -M,
         M,
         [](cvv_drawing &d) {
             int id = d.add_depth_string({0, 10});
             dwf_display_row(d.s, id, 1, 0.25, 0.5, 0);
             dwf_display_row(d.s, id, 1, 0, 0, 3);
             return id;
         },
         {{5, 1, 1, 1, 1, restyled, 0, 0.25}, {5, 1, 1, 8, 1, 0, 0.25, 0.5}, {5, 1, 1, 1, 1, restyled, 0.5, 1}}},
        // An ellipse (depths -5 to 0) partly clipped is not cut: no portion.
        {"ellipse partly clipped",
         -2,
         M,
         [](cvv_drawing &d) {
             const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
             return d.s.add(CONIC, create_conic(204, centre, 0.0, 10.0, 5.0, 0.0, 3.0, orient));
         },
         {}},
    };
    for (const cvv_case &c : cases) {
        SCOPED_TRACE(c.what);
        cvv_drawing d(c.zmin, c.zmax);
        const int id = c.make(d);
        const size_t logged = progress_text().size();
        const std::vector<cvv_item> got = d.build(ws_, id);
        ASSERT_EQ(c.want.size(), got.size());
        for (size_t k = 0; k < got.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(c.want[k].plane, got[k].plane);
            EXPECT_EQ(c.want[k].hidden, got[k].hidden);
            EXPECT_EQ(c.want[k].partial, got[k].partial);
            EXPECT_EQ(c.want[k].flags, got[k].flags);
            EXPECT_EQ(c.want[k].seg_mark, got[k].seg_mark);
            EXPECT_EQ(c.want[k].line_byte, got[k].line_byte);
            EXPECT_NEAR(c.want[k].start, got[k].start, 1e-12);
            EXPECT_NEAR(c.want[k].end, got[k].end, 1e-12);
        }
        const std::string log = progress_text().substr(logged);
        if (std::string(c.what) == "ellipse partly clipped") {
            EXPECT_EQ(std::string::npos, log.find("partial z-clipped")) << log;
        }
        if (std::string(c.what) == "lower clip plane crossed at the third sample") {
            EXPECT_NE(std::string::npos, log.find("min lower clipped param 0.100000")) << log;
        }
    }
}

// Hiding the whole curve in a view after portions of it were restyled, and
// restyling a view that has hidden and shown portions.
TEST_F(CurveViewVis, HidingAndRestylingAPlanesItems)
{
    add_crv_vis_portion(ws_, STRING, 5, 0, 0.0, 0.5);
    add_crv_vis_portion(ws_, STRING, 5, 1, 0.5, 1.0);
    add_crv_vis_portion(ws_, STRING, 6, 0, 0.0, 0.5);
    add_crv_vis_portion(ws_, STRING, 6, 0, 0.7, 0.6);  // backwards: not kept
    set_crv_vis_font(ws_, 5, 3);
    set_crv_vis_font(ws_, 7, 2);
    std::vector<cvv_item> got = cvv_items(ws_);
    ASSERT_EQ(4u, got.size());
    EXPECT_EQ(1, got[0].flags);
    EXPECT_EQ(32, got[0].line_byte);
    EXPECT_EQ(8, got[1].flags);  // hidden stays hidden
    EXPECT_EQ(0, got[2].flags);  // another plane
    EXPECT_EQ(7, got[3].plane);  // a whole restyled item
    EXPECT_EQ(0, got[3].partial);
    EXPECT_EQ(16, got[3].line_byte);
    add_crv_vis_hidden(ws_, STRING, 5);  // the restyled portion becomes hidden
    add_crv_vis_hidden(ws_, STRING, 8);  // a plane without items: one whole item
    got = cvv_items(ws_);
    ASSERT_EQ(5u, got.size());
    EXPECT_EQ(8, got[0].flags);
    EXPECT_EQ((std::vector<int>{8, 1, 1}), (std::vector<int>{got[4].flags, got[4].hidden, got[4].plane == 8}));
}

// The whole-element list: one hidden 16-byte entry per view that erases
// the entity, none for the others, none for a view that was not written.
TEST_F(CurveViewVis, WholeElementEntriesOfTheErasingViews)
{
    cvv_drawing d(-1e6, 1e6);
    const int id = d.add_arc(0, 1);
    cvv_erase_in_view(d.s, d.items[2].gco_id, {id});
    cvv_erase_in_view(d.s, d.items[1].gco_id, {id + 1});
    cat_draft_views *lists[2] = {&d.list, &d.list};
    build_view_vis_list(ws_, d.s.entries.data(), int(d.s.entries.size()), id, 2, lists);
    ASSERT_EQ(32, ws_->view_vis_size);
    for (int k = 0; k < 2; ++k) {
        const unsigned char *e = ws_->view_vis_list + 16 * k;
        EXPECT_EQ(6, (e[0] << 8) | e[1]);
        EXPECT_EQ(1, e[2]);
        EXPECT_EQ(8, e[7]);
    }
    d.items[2].view_id = 0;
    build_view_vis_list(ws_, d.s.entries.data(), int(d.s.entries.size()), id, 2, lists);
    EXPECT_EQ(0, ws_->view_vis_size);
}
