// What each model view shows as store attributes: the bit string of the
// entries a view shows (states, layers, dittos and their detail members,
// edges and their curves, PMI links), bodies blanked in a view with the
// dittos placing them, and its listing.
#include "nx_read/core/model_view_steps.h"
#include "nx_read/views/view_dep_ents.h"
#include "nx_read/views/view_visibility.h"

#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/transforms/drawing_views.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_views_example.h"

#include <cstring>

namespace {

// Attribute code of a link between a view and an annotation entry. The item holds one integer, the
// id of the entry at the other end, so a link both ways is two items, one on each entry.
const int VIEW_PMI = 30301;

// Builds small stores by hand. An entry's id is its index in the store, given in the order the
// helpers are called, so adding or moving a call shifts the ids that follow. The tests put a point
// at entry 0 first.
class ViewBitStrings : public NxReadTest {
protected:
    // he_id is the tag a view's list is matched against; tg_id is a second way in, used for a
    // ditto's part occurrence. Usage 'n' marks a top-level entry, 'g' one reached through
    // something else, such as a detail's member or an edge's curve.
    int entry(int type, int32_t he_id, int layer = 1, void *record = nullptr, int32_t tg_id = 0, char usage = 'n')
    {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        int id = add_gco_entry(&store_);
        gco_data &e = store_.gco_data[id];
        e.header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', usage);
        e.he_id = he_id;
        e.tg_id = tg_id;
        e.entity = record;
        return id;
    }
    // With hidden_layer 0 the view gets no layer mask at all, which is not the same as a mask with
    // all layers on.
    int view_entry(const char *name, int32_t tag, int hidden_layer = 0)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        int id = entry(VIEW_3D, tag, 0,
                       create_view_3d(3403, name, o, x, y, 0, 1.0, 0, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0.0, 0.0));
        if (hidden_layer > 0) {
            int32_t mask[256];
            for (int &m : mask)
                m = 1;
            // Layers count from 1 and the mask from 0: hiding layer 12 clears mask[11].
            mask[hidden_layer - 1] = 0;
            EXPECT_EQ(0, add_int_arr_attribute(store_.gco_data, id, 20141222, "QX_GCO_VIEW_3D_LAYMASK", 256, mask));
        }
        return id;
    }
    // A detail of the members and a ditto placing it.
    int detail_of(std::vector<int32_t> members)
    {
        return entry(DETAIL, 0, 0, create_detail(2700, (int)members.size(), members.data()), 0, 'g');
    }
    // The ditto refers to its detail by entry id, so the detail must be added first. Several
    // dittos may share one detail.
    int ditto_of(int detail_id, int32_t he_id, int layer = 1, int32_t tg_id = 0, char usage = 'n')
    {
        ditto *d = create_ditto(0);
        d->detail_id = detail_id;
        return entry(DITTO, he_id, layer, d, tg_id, usage);
    }
    // The view's bit string (the last one), null when it has none.
    const Gco_attribute *bit_string(int view_id, int *count = nullptr)
    {
        const Gco_attribute *last = nullptr;
        const attributes *a = store_.gco_data[view_id].attributes;
        int n = 0;
        // The scan runs to the end instead of stopping at the first match, because a rebuilt
        // string is appended after the older ones and the newest counts.
        for (int k = 0; a != nullptr && k < a->count; k++)
            if (a->items[k].code == 1)
                last = &a->items[k], n++;
        if (count)
            *count = n;
        return last;
    }
    bool shown(int view_id, int id) { return !is_ent_erased_in_view(store_.gco_data[view_id].attributes, id); }
    int build(int view_id, std::vector<tag_t> tags)
    {
        // The tags go in ascending order, so the tests may list them in any order.
        std::sort(tags.begin(), tags.end());
        return create_3d_view_vis_bitmask(store_.num_ents, store_.gco_data, view_id, "V1", (int)tags.size(),
                                          tags.data());
    }
    int links(int id, int value)
    {
        // Counts exact matches, so a link written twice gives 2 and fails the tests that want 1.
        int n = 0;
        const attributes *a = store_.gco_data[id].attributes;
        for (int k = 0; a != nullptr && k < a->count; k++)
            n += a->items[k].code == VIEW_PMI && a->items[k].count == 1 && a->items[k].values[0].i == value;
        return n;
    }
};

// Entry i owns bit 7 - (i mod 8) of byte i div 8, N bits in (N + 8) div 8
// bytes; a view that shows nothing gets no string.
TEST_F(ViewBitStrings, EachEntryOwnsOneBitMostSignificantFirst)
{
    entry(POINT, 100);  // the part's axis system point
    // Entry 5 is the view itself; the strings at 1 to 4 and 6 to 8 carry tags 101 to 104 and 106
    // to 108, so a tag minus 100 is its entry id.
    for (int i = 1; i < 9; i++)
        i == 5 ? view_entry("V1", 500) : entry(STRING, 100 + i);
    entry(POINT, 109);
    ASSERT_EQ(10, store_.num_ents);
    ASSERT_EQ(0, create_3d_view_vis_bitmask(10, store_.gco_data, 5, "V1", 0, nullptr));
    EXPECT_EQ(nullptr, bit_string(5)) << "a view showing nothing";

    // Tags 100 and 109 are entries 0 and 9; 555 belongs to no entry and must set no bit.
    ASSERT_EQ(0, build(5, {100, 109, 555}));
    const Gco_attribute *b = bit_string(5);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(std::string("VIEW ENT VIS BITMASK"), b->name);
    EXPECT_EQ('k', b->flag);
    // The first value is the number of bits, the second points to the bytes.
    EXPECT_EQ(10, b->values[0].i);
    const unsigned char *bytes = (const unsigned char *)b->values[1].p;
    // Entry 0 is bit 7 of byte 0, 0x80. Entry 9 is in byte 9 div 8 = 1 at bit 7 - 1 = 6, 0x40.
    EXPECT_EQ(0x80, bytes[0]);
    EXPECT_EQ(0x40, bytes[1]);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(i == 0 || i == 9, shown(5, i)) << i;

    // A second run appends a newer string, which the writers take.
    ASSERT_EQ(0, build(5, {103}));
    int n = 0;
    bit_string(5, &n);
    EXPECT_EQ(2, n);
    EXPECT_TRUE(shown(5, 3));
    // The new string replaces the old one and is not merged with it: entry 0, set in the first
    // run, is off now.
    EXPECT_FALSE(shown(5, 0));

    ASSERT_EQ(0, print_view_ent_vis_bitmask(store_.gco_data, 5));
    EXPECT_TRUE(logged("View ent vis bitmask (nbits = 10) for view 5 'V1'")) << progress();
    // Entry 3 is the fourth digit from the left. The number before a group is the id of its first
    // entry, and the second group stops after entries 8 and 9, the last of the 10 bits.
    EXPECT_TRUE(logged("    0 00010000     8 00")) << progress();
}

// The entry's own states, its layer and what places it decide its bit.
TEST_F(ViewBitStrings, StatesLayersAndPlacementsDecideTheBit)
{
    entry(POINT, 1);
    int other = view_entry("V2", 600);
    int v = view_entry("V1", 500, 12);
    int line = entry(STRING, 10);
    int on12 = entry(STRING, 11, 12);
    int hidden_ditto_member = entry(STRING, 12, 1, nullptr, 0, 'g');
    int member = entry(STRING, 13, 1, nullptr, 0, 'g');
    int member12 = entry(STRING, 14, 12, nullptr, 0, 'g');
    // Two dittos share this detail, one hidden in the view and one shown. Its member must still
    // come out shown, as one visible placement is enough.
    int det = detail_of({member, member12});
    int hidden = ditto_of(det, 20);
    // Tag 21 is not in the list below; the ditto is found because its tg_id -31 is the listed
    // occurrence 31 negated.
    int by_occ = ditto_of(detail_of({hidden_ditto_member}), 21, 1, -31);
    int original = ditto_of(det, 22, 9999);
    int elsewhere = entry(STRING, 23);
    int here_too = entry(STRING, 24);
    int not_listed = entry(STRING, 25);
    // The curve has tag 0 and is not listed, so its bit can come only from the edge that names it
    // in curvid.
    int curve = entry(STRING, 0, 1, nullptr, 0, 'g');
    edge *ed = (edge *)calloc(1, sizeof(edge));
    ed->ent_type = EDGE, ed->curvid = curve;
    int e = entry(EDGE, 26, 1, ed);
    // Taken after the last entry is added, so that n covers them all.
    int n = store_.num_ents;
    gco_data *s = store_.gco_data;
    // Tag 20 is listed as well, so this checks that a hidden state wins over the list.
    add_3d_view_vis_attribute(n, s, hidden, v, 500, VIEW_VIS_HIDDEN);
    add_3d_view_vis_attribute(n, s, elsewhere, other, 600, VIEW_VIS_DEPENDENT);
    add_3d_view_vis_attribute(n, s, here_too, other, 600, VIEW_VIS_DEPENDENT);
    // Without this second state the entry would be in the same case as the one above, tied to the
    // other view and left out here.
    add_3d_view_vis_attribute(n, s, here_too, v, 500, VIEW_VIS_VISIBLE);
    // The ditto placing this member is shown in V1, yet the member stays off because its own state
    // names V2 alone.
    add_3d_view_vis_attribute(n, s, hidden_ditto_member, other, 600, VIEW_VIS_VISIBLE);
    translator_options.use_assy_original_layer = 1;
    ASSERT_EQ(0, build(v, {10, 11, 20, 22, 23, 24, 26, 31}));
    struct Case {
        const char *what;
        int id;
        bool shown;
    } cases[] = {
        {"a visible line", line, true},
        {"a line on the layer the view hides", on12, false},
        {"a ditto hidden in the view though its tag is listed", hidden, false},
        {"a ditto listed by its part occurrence", by_occ, true},
        {"its member shown in another view only", hidden_ditto_member, false},
        {"a ditto on the original layer", original, true},
        {"its detail's member", member, true},
        {"its detail's member on a hidden layer", member12, false},
        {"shown only in another top-level view", elsewhere, false},
        {"shown in another view and in this one", here_too, true},
        {"an entry the view does not list", not_listed, false},
        {"an edge", e, true},
        {"the edge's curve", curve, true},
        {"the view itself", v, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.shown, shown(v, c.id)) << c.what;
    // The tag is still listed, so the option is all that can turn the ditto off. The build appends
    // a string and shown() reads that one.
    translator_options.use_assy_original_layer = 0;
    ASSERT_EQ(0, build(v, {22}));
    EXPECT_FALSE(shown(v, original)) << "layer 9999 without use_assy_original_layer";
}

// A listed dimension is linked to the view both ways, once; one the view's
// layers hide is not shown and not linked.
TEST_F(ViewBitStrings, ListedDimensionsAreLinkedToTheViewOnce)
{
    entry(POINT, 1);
    int v = view_entry("V1", 500, 12);
    int dim = entry(DIMENSION2, 40);
    int dim12 = entry(DIMENSION2, 41, 12);
    int unlisted = entry(DIMENSION2, 42);
    // The second run meets the links of the first and must find them instead of adding more.
    for (int run = 0; run < 2; run++) {
        ASSERT_EQ(0, build(v, {40, 41}));
        EXPECT_TRUE(shown(v, dim));
        EXPECT_FALSE(shown(v, dim12));
        EXPECT_FALSE(shown(v, unlisted));
        EXPECT_EQ(1, links(dim, v)) << run;
        EXPECT_EQ(1, links(v, dim)) << run;
        EXPECT_EQ(0, links(dim12, v));
        EXPECT_EQ(0, links(v, dim12));
    }
    // -2 says the value is there; 0 says it is not, also for an entry without attributes.
    EXPECT_EQ(-2, find_int_attribute_value(store_.gco_data, dim, VIEW_PMI, v));
    EXPECT_EQ(0, find_int_attribute_value(store_.gco_data, dim, VIEW_PMI, v + 1));
    EXPECT_EQ(0, find_int_attribute_value(store_.gco_data, unlisted, VIEW_PMI, v)) << "no attributes at all";
}

// A detail that places itself is followed a bounded depth, not forever.
TEST_F(ViewBitStrings, ADetailPlacingItselfEndsTheWalk)
{
    entry(POINT, 1);
    int v = view_entry("V1", 500);
    // The detail starts empty because the loop needs both ids: the ditto must name the detail, and
    // the detail's member is the ditto, which does not exist yet.
    int det = detail_of({});
    int d = ditto_of(det, 50, 1, 0, 'g');
    detail *rec = (detail *)store_.gco_data[det].entity;
    rec->ents = (int32_t *)realloc(rec->ents, sizeof(int32_t));
    rec->ents[0] = d, rec->num_ents = 1;
    int top = ditto_of(det, 51);
    // Only the outer ditto is listed; the inner one, tag 50, gets its bit by the walk through the
    // detail.
    ASSERT_EQ(0, build(v, {51}));
    EXPECT_TRUE(shown(v, top));
    EXPECT_TRUE(shown(v, d));
    EXPECT_EQ(-1, enable_detail_members_in_view(store_.gco_data, store_.num_ents, v, v, "V1", nullptr, nullptr, 0));
}

// Through NX: a body a view does not show is blanked there, with every
// ditto placing its detail; in a view showing it nothing changes.
TEST_F(ViewBitStrings, ABodyBlankedInOneViewHidesBothDittosOfItsDetail)
{
    std::vector<tag_t> made;
    nxb_object shown_block = nxb_feature_row("BLOCK", {0, 0, 0}, {"10", "10", "10"});
    nxb_object hidden_block = nxb_feature_row("BLOCK", {50, 0, 0}, {"10", "10", "10"});
    ASSERT_EQ(0, nxb_build_part(path("bodies.prt"), 1, {shown_block, hidden_block}, &made, false));
    tag_t b1 = NULL_TAG, b2 = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(made[0], &b1));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(made[1], &b2));
    ASSERT_EQ(0, UF_OBJ_set_layer(b2, 12));
    ASSERT_EQ(0, uc6450("Top", "NO12", 0, 0));
    int layers[256];
    for (int &l : layers)
        l = 1;
    // Switches layer 12 off, the layer the second block was moved to, so NO12 shows the first
    // block alone.
    layers[11] = 0;
    ASSERT_EQ(0, uc6447("NO12", 2, layers));
    tag_t top = NULL_TAG, no12 = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("NO12", &no12));

    entry(POINT, 1);
    int body1 = entry(BREPSOL, (int32_t)b1, 1, nullptr, 0, 'g');
    int body2 = entry(BREPSOL, (int32_t)b2, 12, nullptr, 0, 'g');
    int det = detail_of({body2});
    // Tags 9001 to 9003 are made up. The two dittos of the hidden body are reached through their
    // shared detail.
    int d1 = ditto_of(det, 9001), d2 = ditto_of(det, 9002);
    int other = ditto_of(detail_of({body1}), 9003);
    int vt = view_entry("Top", (int32_t)top);
    int vn = view_entry("NO12", (int32_t)no12, 12);
    // One call handles both views: it is given the id of the first, and the second, added after
    // it, gets its states too.
    ASSERT_EQ(0, process_3d_view_dep_ents(store_.gco_data, vt, store_.num_ents));
    gco_data *s = store_.gco_data;
    int n = store_.num_ents;
    for (int id : {body2, d1, d2})
        EXPECT_EQ(VIEW_VIS_HIDDEN, get_3d_view_vis_state(n, s, id, vn)) << id << "\n" << progress();
    // -1 means no state is recorded for that view, which differs from a state saying visible.
    for (int id : {body1, other})
        EXPECT_EQ(-1, get_3d_view_vis_state(n, s, id, vn)) << id;
    for (int id : {body1, body2, d1, d2, other})
        EXPECT_EQ(-1, get_3d_view_vis_state(n, s, id, vt)) << id;
    EXPECT_TRUE(logged("INFO : blank body gco id " + std::to_string(body2))) << progress();
    EXPECT_NE(nullptr, bit_string(vn)) << "the view shows the other block";
}

// A point dependent in a view is among what the view shows and among its
// dependent objects: the listing names it once.
TEST_F(ViewBitStrings, AnObjectBothShownAndDependentIsListedOnce)
{
    nxb_views_example ex;
    ASSERT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), &ex));
    std::vector<tag_t> shown_by_nx = nx_open::view_visible_objects(ex.my_view);
    // Makes sure the point comes from both sources; if NX did not show it, a count of one below
    // would prove nothing about duplicates.
    ASSERT_EQ(1, std::count(shown_by_nx.begin(), shown_by_nx.end(), ex.point)) << "NX shows it";
    entry(POINT, 1);
    int v = view_entry("MyView", (int32_t)ex.my_view, 12);
    int n = 0;
    tag_t *tags = nullptr;
    ASSERT_EQ(0, list_vis_objects_in_view(v, ex.my_view, "MyView", &n, &tags, store_.gco_data, store_.num_ents));
    EXPECT_EQ(1, std::count(tags, tags + n, ex.point)) << progress();
    // Shows that the dependent objects were gone through, so the single count is not due to their
    // being skipped.
    EXPECT_TRUE(logged("dependent : object " + std::to_string(ex.point))) << "it was cycled as dependent";
    // The list is handed over to the caller, who frees it.
    std::free(tags);
}

}  // namespace
