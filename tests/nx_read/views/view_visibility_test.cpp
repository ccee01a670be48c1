// The state of store entries in each model view, entries found by NX tag,
// and the objects a model view shows: dittos on the original layer, view
// dependent annotations and exceptions that fail the listing.
#include "nx_read/views/view_visibility.h"

#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_views_example.h"

#include <algorithm>
#include <cstdlib>

namespace {

class NxViewVisibility : public NxReadTest {
protected:
    // An entry of the type with its NX tag; the record for dittos,
    // details and views.
    int entry(int type, int32_t he_id, int layer = 0, void *record = nullptr, int32_t tg_id = 0)
    {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        int id = add_gco_entry(&store_);
        gco_data &e = store_.gco_data[id];
        e.header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', 'n');
        e.he_id = he_id;
        e.tg_id = tg_id;
        e.entity = record;
        return id;
    }
    int view_entry(tag_t view, int hidden_layer)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        int id = entry(VIEW_3D, (int32_t)view, 0,
                       create_view_3d(3403, "MyView", o, x, y, 0, 1.0, 0, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0.0, 0.0));
        if (hidden_layer > 0) {
            int32_t mask[256];
            for (int &m : mask)
                m = 1;
            mask[hidden_layer - 1] = 0;
            EXPECT_EQ(0, add_int_arr_attribute(store_.gco_data, id, 20141222, "QX_GCO_VIEW_3D_LAYMASK", 256, mask));
        }
        return id;
    }
    int placed(int detail_id, int32_t he_id, int layer)
    {
        ditto *d = create_ditto(0);
        d->detail_id = detail_id;
        return entry(DITTO, he_id, layer, d);
    }
    std::vector<tag_t> listed(int view_id, tag_t view, int expect = 0)
    {
        int n = -1;
        tag_t *tags = nullptr;
        EXPECT_EQ(expect,
                  list_vis_objects_in_view(view_id, view, "MyView", &n, &tags, store_.gco_data, store_.num_ents));
        std::vector<tag_t> out(tags, tags + (n > 0 ? n : 0));
        std::free(tags);
        return out;
    }
};

// The first state written for a view stays; each view has its own row.
TEST_F(NxViewVisibility, TheFirstStateForAViewStays)
{
    int v1 = entry(VIEW_3D, 101), v2 = entry(VIEW_3D, 102), line = entry(STRING, 7);
    gco_data *e = store_.gco_data;
    const int n = store_.num_ents;
    EXPECT_EQ(-1, get_3d_view_vis_state(n, e, line, v1)) << "no attributes at all";
    struct Case {
        int view;
        int state, want_result, want_state;
    } cases[] = {{v1, 1, 0, 1}, {v1, 0, 1, 1}, {v1, 1, 1, 1}, {v2, 2, 0, 2}, {v2, 0, 1, 2}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.want_result, add_3d_view_vis_attribute(n, e, line, c.view, 100 + c.view, c.state)) << c.view;
        EXPECT_EQ(c.want_state, get_3d_view_vis_state(n, e, line, c.view)) << c.view;
    }
    EXPECT_EQ(2, e[line].attributes->count) << "one row per view";
    EXPECT_EQ('k', e[line].attributes->items[0].flag);
    EXPECT_EQ(20150109, e[line].attributes->items[0].code);
}

// Entries by he_id (positive) or |tg_id|, of the type, from a start.
TEST_F(NxViewVisibility, EntriesAreFoundByTheirTags)
{
    entry(STRING, 40);
    int d1 = entry(DITTO, 40, 0, nullptr, -55);
    int d2 = entry(DITTO, 40, 0, nullptr, 55);
    entry(DITTO, -1);
    struct Case {
        bool tg;
        tag_t tag;
        int type, start, want;
    } cases[] = {{false, 40, DITTO, 0, d1},      {false, 40, DITTO, d1 + 1, d2}, {false, 40, DITTO, d2 + 1, -1},
                 {false, 40, DIMENSION2, 0, -1}, {false, 41, DITTO, 0, -1},      {true, 55, DITTO, 0, d1},
                 {true, 55, DITTO, d1 + 1, d2},  {true, 40, DITTO, 0, -1}};
    for (const Case &c : cases) {
        int id = 7;
        int got = c.tg ? find_gco_by_tg_id(c.tag, store_.gco_data, store_.num_ents, c.type, c.start, &id)
                       : find_gco_by_he_id(c.tag, store_.gco_data, store_.num_ents, c.type, c.start, &id);
        EXPECT_EQ(c.want < 0 ? -1 : 0, got) << c.tag << " from " << c.start;
        EXPECT_EQ(c.want, id) << c.tag << " from " << c.start;
    }
}

// A ditto on the original layer takes the layer of the first ditto of
// its detail the view shows; without one it keeps 9999 and no state.
TEST_F(NxViewVisibility, DittosOnTheOriginalLayerTakeAShownLayerOfTheirDetail)
{
    nxb_views_example ex;
    ASSERT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), &ex));
    translator_options.use_assy_original_layer = 1;
    entry(DESIGN, 0);
    int view = view_entry(ex.my_view, 5);  // layer 5 hidden in the view
    struct Case {
        int member_layer;
        int want_layer, want_state;
    } cases[] = {{6, 6, 1}, {5, 9999, -1}, {0, 9999, -1}};
    for (const Case &c : cases) {
        int member = placed(-1, 500, c.member_layer);
        int32_t members[1] = {member};
        int det = entry(DETAIL, 0, 0, create_detail(2700, 1, members));
        int top = placed(det, 600 + c.member_layer, 9999);
        std::vector<tag_t> got = listed(view, ex.my_view);
        SCOPED_TRACE(c.member_layer);
        EXPECT_EQ(c.want_layer, store_.gco_data[top].header->layer_number);
        EXPECT_EQ(c.want_state, get_3d_view_vis_state(store_.num_ents, store_.gco_data, top, view));
        EXPECT_EQ(c.want_state == 1, std::count(got.begin(), got.end(), (tag_t)(600 + c.member_layer)) == 1);
        // Done with: the next case's ditto is the only one on 9999.
        store_.gco_data[top].header->layer_number = 0;
    }
}

// Objects dependent in the view are listed once; an annotation among them
// gets state 2 on its DIMENSION2 entry.
TEST_F(NxViewVisibility, DependentObjectsAreListedOnceAndAnnotationsMarked)
{
    nxb_views_example ex;
    ASSERT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), &ex));
    char text[] = "ONLY IN MYVIEW";
    char *lines[] = {text};
    double at[3] = {1, 1, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, uc6449("MyView"));
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    ASSERT_EQ(0, uc6402("MyView", note));
    entry(DESIGN, 0);
    int view = view_entry(ex.my_view, 0);
    int dim = entry(DIMENSION2, (int32_t)note);
    std::vector<tag_t> got = listed(view, ex.my_view);
    EXPECT_EQ(1, std::count(got.begin(), got.end(), ex.point));
    EXPECT_EQ(1, std::count(got.begin(), got.end(), note));
    EXPECT_EQ(2, get_3d_view_vis_state(store_.num_ents, store_.gco_data, dim, view));
    EXPECT_TRUE(logged("INFO : END Cycling VIEW DEPENDENT object in view")) << progress();

    // A view of no store entry (id 0) marks nothing.
    int other = entry(DIMENSION2, (int32_t)note);
    listed(0, ex.my_view);
    EXPECT_EQ(-1, get_3d_view_vis_state(store_.num_ents, store_.gco_data, other, 0));

    // An NX exception fails the listing with nothing handed out.
    nx_test_fail_next("View::AskVisibleObjects", NX_ERR_NO_MEMORY);
    EXPECT_TRUE(listed(view, ex.my_view, -1).empty());
    EXPECT_TRUE(logged("ERROR : Exception thrown in 'list_vis_objects_in_view' for view tag ")) << progress();
}

}  // namespace
