// Views shown several times: a repeated name takes its drawing's id, a
// repeated number the next free one with its own copies of the shared
// view-dependent entities; the annotations of the model get each placed
// view's erasures; the part keeps the fitted isometric work view.
#include "tests/nx_write/drawings/view_fixture.h"

#include <cmath>

#include "gco/records/rec_dimension2.h"
#include "nx_write/drawings/drawing_writer.h"
#include "nx_write/drawings/view_pass.h"
#include "platform/nx_ugopen/uf_draw.h"

namespace {

const double FRONT_ROWS[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};

class MultiViewTest : public ViewPassTest {
protected:
    void TearDown() override
    {
        release_multi_view_ents(&store_, extra_);
        ViewPassTest::TearDown();
    }
    // A drawing whose he_id is `he_id`.
    int add_sheet(const char *name, int he_id)
    {
        drawing *d = create_drawing(1000, name, he_id, 1.0, 0.0, 0.0, 400.0, 260.0, 1.0, 0,
                                    static_cast<const int32_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr), 0,
                                    static_cast<const uint16_t *>(nullptr), 0, 0);
        int id = add(DRAWING, d, 256);
        store_.gco_data[id].he_id = he_id;
        return id;
    }
    const view *view_at(int id) { return static_cast<const view *>(store_.gco_data[id].entity); }
    int extra_ = 0;
};

TEST_F(MultiViewTest, RepeatedNamesTakeTheirDrawingsId)
{
    int d5 = add_sheet("SHEET 1", 5), d9 = add_sheet("SHEET 2", 9);
    (void)d5;
    (void)d9;
    struct row {
        const char *first, *second;
        int second_drawing;
        const char *want;
    } rows[] = {
        {"FRONT", "FRONT", 9, "FRONT9"}, {"TOP", "TOP", 5, "TOP5"}, {"SIDE", "SIDEA", 9, "SIDEA"},  // not the same name
    };
    for (const row &r : rows) {
        int a = add_view(r.first, 1, 5, FRONT_ROWS, 1.0, 100, 100);
        int b = add_view(r.second, 2, r.second_drawing, FRONT_ROWS, 1.0, 100, 100);
        gco_data *copies = nullptr;
        int n = -1;
        ASSERT_EQ(create_multi_view_ents(store_.gco_data + a, b - a + 1, &copies, &n), 0) << r.want;
        EXPECT_EQ(n, 0);
        EXPECT_EQ(copies, nullptr);
        EXPECT_STREQ(view_at(a)->name, r.first);
        EXPECT_STREQ(view_at(b)->name, r.want);
    }
}

TEST_F(MultiViewTest, RepeatedNumbersGetNewNumbersAndTheirOwnCopies)
{
    int sheet = add_sheet("SHEET 1", 0);
    const int k = 2;  // view-dependent entities of number 4
    int v1 = add_view("FRONT", 4, store_.gco_data[sheet].he_id, FRONT_ROWS, 1.0, 100, 100);
    int other = add_view("TOP", 7, store_.gco_data[sheet].he_id, FRONT_ROWS, 1.0, 300, 100);
    int v2 = add_view("FRONT", 4, store_.gco_data[sheet].he_id, FRONT_ROWS, 1.0, 100, 200);
    int v3 = add_view("FRONT", 4, store_.gco_data[sheet].he_id, FRONT_ROWS, 1.0, 200, 200);
    const double a[3] = {0, 0, 0}, b[3] = {20, 0, 0}, c[3] = {0, 5, 0};
    int l1 = add_view_line(a, b, 4);
    int l2 = add_view_line(a, c, 4);
    int l7 = add_view_line(b, c, 7);
    const int num_ents = store_.num_ents;
    ASSERT_EQ(process_multi_view_ents("out", 0, num_ents, 1.0, nx_identity_placement, &extra_, &store_), 0)
        << progress();
    EXPECT_EQ(store_.num_ents, num_ents);  // the copies lie after the entries
    EXPECT_EQ(view_at(v1)->number, 4);
    EXPECT_EQ(view_at(other)->number, 7);
    EXPECT_EQ(view_at(v2)->number, 8);
    EXPECT_EQ(view_at(v3)->number, 9);
    // The array counts one set per pair of views (3k); 2k copies are made.
    EXPECT_NE(progress().find("Info - 6 extra GCO entities created for multiple views"), std::string::npos)
        << progress();
    ASSERT_EQ(extra_, 2 * k);
    int by_number[10] = {0};
    for (int i = num_ents; i < num_ents + extra_; i++) {
        const gco_data &e = store_.gco_data[i];
        ASSERT_TRUE(e.header);
        EXPECT_EQ(e.header->realm, 'v');
        ASSERT_TRUE(e.header->realm_id == 8 || e.header->realm_id == 9) << e.header->realm_id;
        by_number[e.header->realm_id]++;
        EXPECT_GT(e.tg_id, 0) << "copy " << i << " written";
        EXPECT_NE(e.tg_id, store_.gco_data[l1].tg_id);
        EXPECT_NE(e.tg_id, store_.gco_data[l2].tg_id);
        EXPECT_NE(e.entity, store_.gco_data[l1].entity);  // its own record
    }
    EXPECT_EQ(by_number[8], k);
    EXPECT_EQ(by_number[9], k);
    // The entities of number 7 and the originals stay as they were.
    EXPECT_EQ(store_.gco_data[l7].header->realm_id, 7);
    EXPECT_EQ(store_.gco_data[l1].header->realm_id, 4);
}

TEST_F(MultiViewTest, NoRepeatsMakeNoCopies)
{
    int sheet = add_sheet("SHEET 1", 0);
    add_view("FRONT", 1, store_.gco_data[sheet].he_id, FRONT_ROWS, 1.0, 100, 100);
    add_view("TOP", 2, store_.gco_data[sheet].he_id, FRONT_ROWS, 1.0, 300, 100);
    const double a[3] = {0, 0, 0}, b[3] = {20, 0, 0};
    add_view_line(a, b, 1);
    ASSERT_EQ(process_multi_view_ents("out", 0, store_.num_ents, 1.0, nx_identity_placement, &extra_, &store_), 0);
    EXPECT_EQ(extra_, 0);
    EXPECT_EQ(progress().find("extra GCO entities"), std::string::npos);
}

// A placed view, a model line and a model annotation whose NX object the
// view hides: the visibility pass erases the annotation in the view.
TEST_F(MultiViewTest, ModelAnnotationsAreErasedInThePlacedViews)
{
    ASSERT_EQ(set_default_view_ug(), 0);
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work_before[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6466(layout, work_before), 0);
    int sheet = add_sheet("SHEET 1", 0);
    const double a[3] = {0, 0, 0}, b[3] = {20, 0, 0}, c[3] = {0, 30, 0};
    add_model_line(a, b);
    int fv = add_view("FRONT", 1, store_.gco_data[sheet].he_id, FRONT_ROWS, 1.0, 100, 100);
    // The annotation: a dimension record standing on a written NX line.
    int dim = add(DIMENSION2, create_dimension2(0));
    int carrier = add_model_line(a, c);
    store_.gco_data[carrier].he_id = -1;  // the line only carries the NX object
    add_vis_attr(dim, 1, 0, 0.0, 0, 1.0, 0);
    tag_t dt = NULL_TAG;
    ASSERT_EQ(wr_drawing_ug(store_.gco_data, store_.num_ents, sheet, &dt), 0);
    store_.gco_data[sheet].tg_id = static_cast<int32_t>(dt);
    ASSERT_EQ(process_views_ug("out", 0, store_.num_ents, 0, 1.0, nx_identity_placement, &store_), 0);
    ASSERT_GT(store_.gco_data[fv].tg_id, 0);
    // The part is left with the work view it had, not the last view made.
    char work_after[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6466(layout, work_after), 0);
    EXPECT_STREQ(work_after, work_before);
    EXPECT_STRNE(work_after, "FRONT_D");
    // The dimension pass writes the annotation after the views.
    store_.gco_data[dim].tg_id = store_.gco_data[carrier].tg_id;
    tag_t line = static_cast<tag_t>(store_.gco_data[dim].tg_id);
    EXPECT_TRUE(edits_in(line, "FRONT_D@1").empty());
    set_current_view_name_ug("");
    EXPECT_EQ(process_view_ent_visibility(0, store_.num_ents, &store_), 0);
    std::vector<UF_VIEW_vde_data_t> erased = edits_in(line, "FRONT_D@1");
    ASSERT_EQ(erased.size(), 1u) << progress();
    EXPECT_EQ(erased[0].font, 0);
    EXPECT_EQ(translator_options.write_status, 0) << progress();
}

}  // namespace
