// How model elements look in the drafts' views, read from their display
// records: hidden in a view (its bit cleared in the view's mask, an "ENT
// VIS ATTR" of font 0), shown over a stretch (the stretch in the entry's own
// parameters, the line type as the store's font), the element's own line
// style, and nothing for plain elements or view-space entries.
#include "catia4_read/drafting/view_visibility.h"

#include "catia4_read/wire/element_identity.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_view_display.h"

#include <cmath>
#include <vector>

namespace {

struct vis_attr {
    int view, s0;
    double p0;
    int s1;
    double p1;
    int font, thickness;
};

std::vector<vis_attr> vis_attrs(gco_data *entries, int id)
{
    std::vector<vis_attr> out;
    const attributes *l = entries[id].attributes;
    for (int k = 0; l && k < l->count; k++) {
        const Gco_attribute &a = l->items[k];
        if (a.code != 2 || a.count != 8)
            continue;
        const gco_attr_cell *c = a.values;
        out.push_back({c[0].i, c[1].i, c[2].d, c[3].i, c[4].d, c[5].i, c[6].i});
    }
    return out;
}

// Those of one view number.
std::vector<vis_attr> in_view(const std::vector<vis_attr> &all, int view)
{
    std::vector<vis_attr> out;
    for (const vis_attr &a : all)
        if (a.view == view)
            out.push_back(a);
    return out;
}

bool shown_in(gco_data *entries, int view_id, int id)
{
    int row = -1;
    if (get_attribute_index(entries, view_id, ATTR_VIEW_VIS_BITMASK, &row) != 0)
        return true;
    const unsigned char *m = static_cast<const unsigned char *>(entries[view_id].attributes->items[row].values[1].p);
    return !m || (m[id / 8] & (128 >> (id % 8))) != 0;  // no block: every entry shown
}

class ViewVisibilityTest : public StoreReadTest {
protected:
    void SetUp() override
    {
        StoreReadTest::SetUp();
        translator_options.draft_mode = 2;
    }
    void TearDown() override
    {
        release_cat_vis_records();
        StoreReadTest::TearDown();
    }
    int entry_named(const std::string &name)
    {
        std::vector<std::string> t = tags();
        for (size_t i = 0; i < t.size(); i++)
            if (t[i] == name)
                return int(i) + 1;
        return -1;
    }
    int view_named(const std::string &name)
    {
        for (int i : entries_of_type(VIEW)) {
            const view *v = static_cast<const view *>(store_.gco_data[i].entity);
            if (v->name && name == v->name)
                return i;
        }
        return -1;
    }
};

TEST_F(ViewVisibilityTest, DisplaysInTheViewsBecomeMasksAndAttributes)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form);
        reset_read();
        translator_options.draft_mode = 2;
        tmw_model m = tmw_drafting_model(form);
        const int front = tmw_drafting_plane("FRONT");
        // HIDDEN: hidden in FRONT. PART: shown in FRONT from a quarter of
        // its length on (parameters 0 to its length, 40 mm), line type 3.
        const double a[3] = {0, 0, 0}, b[3] = {40, 0, 0}, c[3] = {0, 5, 0}, d[3] = {40, 5, 0};
        int hidden = tmw_chain_after(m, m.master_wsp, tmw_line_element("HIDDEN", a, b, form));
        tmw_curve_display h;
        h.plane = front;
        h.hidden = true;
        tmw_add_curve_displays(m, hidden, {h});
        tmw_element part_line = tmw_line_element("PART", c, d, form);
        int part = tmw_chain_after(m, m.master_wsp, part_line);
        tmw_curve_display q;
        q.plane = front;
        q.start_parameter = 10.0;
        q.end_segment = -1;
        q.end_parameter = 0.0;
        q.line_type = 3;  // byte 15 0x20
        tmw_add_curve_displays(m, part, {q});
        // A point hidden in FRONT through its own records.
        tmw_element point = tmw_point_element("HIDPT", 1, 2, 3, form);
        tmw_add_element_displays(point, {{front, true}});
        tmw_chain_after(m, m.master_wsp, point);
        tmw_element plain_line = tmw_line_element("PLAIN", c, b, form);
        plain_line.thickness = 0;
        plain_line.colour = 3;
        plain_line.flags |= 0x80;  // its colour given
        tmw_chain_after(m, m.master_wsp, plain_line);
        ASSERT_EQ(0, read(m, form == TMW_MVS ? "vis_mvs.model" : "vis.model")) << read_progress();
        gco_data *e = store_.gco_data;
        const int fv = view_named("FRONT"), tv = view_named("TOP");
        ASSERT_GE(fv, 0);
        ASSERT_GE(tv, 0);
        const int ih = entry_named("HIDDEN"), ip = entry_named("PART"), ipt = entry_named("HIDPT");
        ASSERT_GT(ih, 0);
        ASSERT_GT(ip, 0);
        ASSERT_GT(ipt, 0);
        const int plane = static_cast<const view *>(e[fv].entity)->number;
        // Hidden: its bit cleared in FRONT only, one attribute of font 0.
        EXPECT_FALSE(shown_in(e, fv, ih));
        EXPECT_TRUE(in_view(vis_attrs(e, ih), static_cast<const view *>(e[tv].entity)->number).empty());
        // (Each line also has its own display, view -1: thickness 2.)
        std::vector<vis_attr> got = in_view(vis_attrs(e, ih), plane);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].view, plane);
        EXPECT_EQ(got[0].font, 0);
        EXPECT_EQ(got[0].s0, 0);
        EXPECT_NEAR(got[0].p0, 0.0, 1e-12);
        EXPECT_NEAR(got[0].p1, 1.0, 1e-12);
        // The stretch: from 0.25 of the line to its end, dashed (store font
        // 2 for CATIA line type 3).
        EXPECT_TRUE(shown_in(e, fv, ip));
        got = in_view(vis_attrs(e, ip), plane);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].view, plane);
        EXPECT_EQ(got[0].s0, 0);
        EXPECT_NEAR(got[0].p0, 0.25, 1e-12);
        EXPECT_EQ(got[0].s1, 0);
        EXPECT_NEAR(got[0].p1, 1.0, 1e-12);
        EXPECT_EQ(got[0].font, 2);
        // The point: hidden in FRONT.
        EXPECT_FALSE(shown_in(e, fv, ipt));
        got = in_view(vis_attrs(e, ipt), plane);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].view, plane);
        EXPECT_EQ(got[0].font, 0);
        // A line drawn plainly everywhere (no thickness, solid) has none.
        const int plain = entry_named("PLAIN");
        ASSERT_GT(plain, 0);
        EXPECT_TRUE(vis_attrs(e, plain).empty());
        EXPECT_TRUE(shown_in(e, fv, plain));
    }
}

TEST(CatLineTypes, LineTypeToStoreFont)
{
    const int want[][2] = {{1, 1}, {2, 5}, {3, 2}, {4, 7}, {5, 3}, {6, 8}, {7, -7}, {0, 0}, {-2, 2}};
    for (const auto &w : want)
        EXPECT_EQ(map_cat_line_type(w[0]), w[1]) << w[0];
    int r = 0;
    clamp_cat_line_type(6, &r);
    EXPECT_EQ(r, 6);
    clamp_cat_line_type(9, &r);
    EXPECT_EQ(r, 1);
}

// The element's own display and entries of the view realm, on a store
// made in code.
TEST(CatViewDisplays, OwnLineStyleAndViewSpaceEntries)
{
    gco_block store;
    init_gco_block(&store, 1);
    int id = add_gco_entry(&store);
    store.gco_data[id].he_id = 7;
    store.gco_data[id].header = create_entity_header(HEADER_FIELDS, STRING, 1, 'm', 'y', 'y', 'n');
    // CATIA line type 3, nothing view-specific: one attribute of view -1.
    const subpart_struct own{-1, -1, 0, 0.0, 0, 1.0, 1, 3, 0, map_cat_line_type(3)};
    ASSERT_EQ(add_ent_vis_attrs(store.gco_data, id, 1, &own), 0);
    std::vector<vis_attr> got = vis_attrs(store.gco_data, id);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].view, -1);
    EXPECT_EQ(got[0].font, 2);
    EXPECT_EQ(got[0].thickness, -1);
    // Plain: shown, coloured, no thickness, solid.
    const subpart_struct plain{-1, -1, 0, 0.0, 0, 1.0, 1, 3, 0, 1};
    ASSERT_EQ(add_ent_vis_attrs(store.gco_data, id, 1, &plain), 0);
    EXPECT_EQ(vis_attrs(store.gco_data, id).size(), 1u);
    // An entry of the view realm gets no per-view displays.
    translator_options.draft_mode = 2;
    store.gco_data[id].header->realm = 'v';
    const int drawings[1] = {0};
    int count = 0;
    subpart_struct *parts = nullptr;
    EXPECT_EQ(get_view_subparts_cat(1, store.gco_data, 1, id, 7, nullptr, 0, 2, 1, drawings, &count, &parts), 0);
    EXPECT_EQ(count, 0);
    free(parts);
    free_gco_block(&store);
}

// Stretch ends in the entry's terms where the element gives nothing to
// divide by or names a segment past its knots.
TEST(CatViewDisplays, StretchEndsOfDegenerateElements)
{
    int arc = 0;
    double r = -1;
    // A line of no length: its ends stand (model form doubles 5, 5).
    unsigned char words[16];
    for (unsigned char &w : words)
        w = 0;
    words[0] = 0x40, words[1] = 0x14;  // 5.0 big-endian IEEE
    words[8] = 0x40, words[9] = 0x14;
    EXPECT_EQ(convert_vis_param(nullptr, 0, words, 2, 2, 0, 5.0, 1, &arc, &r), 0);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(convert_vis_param(nullptr, 0, words, 2, 2, 0, 5.0, 0, &arc, &r), 0);
    EXPECT_EQ(r, 1.0);
    // A pcurve of degree 3 (knots 0, 0, 1, 2, 3, 3, 3): segment 1 runs from
    // knot 0 to knot 3 (values 0 to 2), so 0.5 of it is knot value 1.0 (segment 1, fraction 0);
    // a segment past the knots takes the last one; the ends stand.
    gco_block store;
    init_gco_block(&store, 1);
    int id = add_gco_entry(&store);
    store.gco_data[id].he_id = 1;
    store.gco_data[id].header = create_entity_header(HEADER_FIELDS, PCURVE, 1, 'm', 'y', 'y', 'n');
    const double poles[20] = {0, 0, 0, 1, 10, 5, 0, 1, 20, 0, 0, 1, 30, 5, 0, 1, 40, 0, 0, 1};
    const double knots[7] = {0, 0, 1, 2, 3, 3, 3}, origin[3] = {0, 0, 0}, range[2] = {0, 3};
    store.gco_data[id].entity = create_pcurve(702, 3, 5, poles, knots, origin, 0, range, 0, 0, 0, 0, 1);
    struct row {
        int segment;
        double t;
        int start, want_arc;
        double want;
    } rows[] = {{1, 0.5, 1, 1, 0.0}, {-1, 0.0, 1, 0, 0.0}, {-1, 0.0, 0, 3, 0.0}, {40, 0.5, 1, 3, 0.0}};
    for (const row &w : rows) {
        EXPECT_EQ(convert_vis_param(store.gco_data, id, nullptr, 0, 3, w.segment, w.t, w.start, &arc, &r), 0);
        EXPECT_EQ(arc, w.want_arc) << w.segment;
        EXPECT_NEAR(r, w.want, 1e-12) << w.segment;
    }
    free_gco_block(&store);
}

}  // namespace
