// The view pass: a view that shows model entities is placed and holds its
// view-dependent entities; a view whose mask erases the whole model is not
// made, and its view-dependent entities are laid on the drawing sheet,
// scaled, turned and moved by the view's placement.
#include "tests/nx_write/drawings/view_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "nx_write/drawings/drawing_writer.h"
#include "nx_write/drawings/view_pass.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {

// FRONT leaves the model visible while TOP has it erased, so one run of the pass takes both
// routes. The drawing is written first and its tag stored in the DRAWING record before the pass
// starts; the checks then read the tags that the pass left in the view and line records.
TEST_F(ViewPassTest, ShownViewIsPlacedAndEmptyViewLaysItsEntitiesOnTheSheet)
{
    // The model: a point, written.
    int p = add_point(1, 2, 3);
    tag_t pt = NULL_TAG;
    const double at[3] = {1, 2, 3};
    ASSERT_EQ(UF_CURVE_create_point(at, &pt), 0);
    // The point is created directly and not by a writer, so its tag is put into the record by
    // hand; without it the record would not be tied to the NX object.
    store_.gco_data[p].tg_id = static_cast<int32_t>(pt);
    drawing *d = create_drawing(1000, "Sheet 1", 1, 1.0, 100.0, 50.0, 400.0, 260.0, 1.0, 0,
                                static_cast<const int32_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr), 0,
                                static_cast<const uint16_t *>(nullptr), 0, 0);
    int did = add(DRAWING, d, 256);
    const double front[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    const double top[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // turned 90 degrees
    int fv = add_view("FRONT", 1, did, front, 1.0, 150, 100);
    int tv = add_view("TOP", 2, did, top, 0.5, 300, 120);
    const double a[3] = {0, 0, 0}, b[3] = {20, 0, 0}, c[3] = {4, 6, 0}, e[3] = {4, 16, 0};
    // The last argument ties a line to its view by the number given to add_view: 1 is FRONT, 2 is
    // TOP.
    int fl = add_view_line(a, b, 1);
    int tl = add_view_line(c, e, 2);
    erase_all(tv, store_.num_ents);
    tag_t dt = NULL_TAG;
    ASSERT_EQ(wr_drawing_ug(store_.gco_data, store_.num_ents, did, &dt), 0);
    store_.gco_data[did].tg_id = static_cast<int32_t>(dt);
    // Cleared so that the check after the pass speaks for the pass alone, not for the setup before
    // it.
    translator_options.write_status = 0;
    ASSERT_EQ(process_views_ug("out", 0, store_.num_ents, 0, 1.0, nx_identity_placement, &store_), 0);
    EXPECT_EQ(translator_options.write_status, 0) << progress();
    // FRONT placed; TOP not.
    tag_t member = static_cast<tag_t>(store_.gco_data[fv].tg_id);
    ASSERT_NE(member, NULL_TAG);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(member, name);
    EXPECT_STREQ(name, "FRONT_D@1");
    // Zero and negative both count as no NX view, so the check does not depend on which of them
    // the pass leaves.
    EXPECT_LE(store_.gco_data[tv].tg_id, 0);
    int n = 0;
    ASSERT_EQ(UF_DRAW_ask_num_views(dt, &n), 0);
    EXPECT_EQ(n, 1);
    tag_t found = NULL_TAG;
    EXPECT_NE(UF_VIEW_ask_tag_of_view_name("TOP_D@2", &found), 0);
    EXPECT_EQ(dependent_view(static_cast<tag_t>(store_.gco_data[fl].tg_id)), "FRONT_D@1");
    // TOP's line on the sheet: 0.5 p turned by the view's rows, moved by
    // TOP's origin less the sheet's corner (200, 70) (mm).
    tag_t line = static_cast<tag_t>(store_.gco_data[tl].tg_id);
    // The sheet itself answers with the suffix @0, and the name given as "Sheet 1" comes back in
    // capitals.
    EXPECT_EQ(dependent_view(line), "SHEET 1@0");
    UF_CURVE_line_t got;
    ASSERT_EQ(UF_CURVE_ask_line_data(line, &got), 0);
    for (int k = 0; k < 2; k++) {
        const double *src = k == 0 ? c : e;
        const double *out = k == 0 ? got.start_point : got.end_point;
        double q[3] = {0.5 * src[0], 0.5 * src[1], 0.5 * src[2]};
        const double want_x = top[0] * q[0] + top[1] * q[1] + top[2] * q[2] + 200;
        const double want_y = top[3] * q[0] + top[4] * q[1] + top[5] * q[2] + 70;
        EXPECT_NEAR(out[0], want_x, 1e-9) << k;
        EXPECT_NEAR(out[1], want_y, 1e-9) << k;
    }
}

TEST_F(ViewPassTest, AllViewsPlacesTheEmptyViewToo)
{
    int p = add_point(1, 2, 3);
    tag_t pt = NULL_TAG;
    const double at[3] = {1, 2, 3};
    ASSERT_EQ(UF_CURVE_create_point(at, &pt), 0);
    store_.gco_data[p].tg_id = static_cast<int32_t>(pt);
    drawing *d =
        create_drawing(1000, "SHEET 1", 1, 1.0, 0.0, 0.0, 400.0, 260.0, 1.0, 0, static_cast<const int32_t *>(nullptr),
                       0, static_cast<const uint16_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr), 0, 0);
    int did = add(DRAWING, d, 256);
    const double top[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int tv = add_view("TOP", 2, did, top, 1.0, 100, 100);
    const double c[3] = {4, 6, 0}, e[3] = {4, 16, 0};
    int tl = add_view_line(c, e, 2);
    erase_all(tv, store_.num_ents);
    tag_t dt = NULL_TAG;
    ASSERT_EQ(wr_drawing_ug(store_.gco_data, store_.num_ents, did, &dt), 0);
    store_.gco_data[did].tg_id = static_cast<int32_t>(dt);
    // Turns off the skipping of empty views. The other two tests in this file leave the option as
    // the fixture sets it.
    translator_options.skip_empty_views = 0;
    ASSERT_EQ(process_views_ug("out", 0, store_.num_ents, 0, 1.0, nx_identity_placement, &store_), 0);
    // The view was added with number 2 yet its name ends in @1, so the suffix is not taken from
    // that number.
    EXPECT_EQ(dependent_view(static_cast<tag_t>(store_.gco_data[tl].tg_id)), "TOP_D@1");
    // The point the view hid is erased in it, cleanly.
    EXPECT_EQ(translator_options.write_status, 0) << progress();
    std::vector<UF_VIEW_vde_data_t> erased = edits_in(pt, "TOP_D@1");
    ASSERT_EQ(erased.size(), 1u);
    EXPECT_EQ(erased[0].font, 0);
}

// With dimensions to attach (assoc or pt_assoc), a view that shows no model
// entity but holds view-dependent ones is placed like any other, so that
// its entities keep the view's scale; an empty view with nothing of its own
// still lies on the sheet.
TEST_F(ViewPassTest, AttachingDimensionsKeepTheEmptyViewThatHoldsEntities)
{
    struct option_case {
        const char *words;
        int dim_assoc, pt_assoc;
        bool placed;
    };
    // Either option is enough to keep TOP: dim_assoc 0 alone, or pt_assoc 1 alone. The last row
    // has neither and must fall back to the sheet.
    const option_case cases[] = {
        {"assoc", 0, 0, true},
        {"pt_assoc", 25497, 1, true},
        {"assoc pt_assoc", 0, 1, true},
        {"neither", 25497, 0, false},
    };
    for (const option_case &c : cases) {
        // Fixture state is rebuilt for each row, so record ids, tags and the expected name TOP_D@1
        // do not depend on earlier rows. The options are set after SetUp so that it cannot
        // overwrite them.
        TearDown();
        SetUp();
        translator_options.dim_assoc = c.dim_assoc;
        translator_options.pt_assoc = c.pt_assoc;
        int p = add_point(1, 2, 3);
        tag_t pt = NULL_TAG;
        const double at[3] = {1, 2, 3};
        ASSERT_EQ(UF_CURVE_create_point(at, &pt), 0);
        store_.gco_data[p].tg_id = static_cast<int32_t>(pt);
        drawing *d = create_drawing(1000, "SHEET 1", 1, 1.0, 0.0, 0.0, 400.0, 260.0, 1.0, 0,
                                    static_cast<const int32_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr), 0,
                                    static_cast<const uint16_t *>(nullptr), 0, 0);
        int did = add(DRAWING, d, 256);
        const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        int tv = add_view("TOP", 2, did, rows, 0.5, 100, 100);
        int bare = add_view("SIDE", 3, did, rows, 1.0, 300, 100);  // nothing of its own
        const double a[3] = {4, 6, 0}, b[3] = {4, 16, 0};
        int tl = add_view_line(a, b, 2);
        erase_all(tv, store_.num_ents);
        erase_all(bare, store_.num_ents);
        tag_t dt = NULL_TAG;
        ASSERT_EQ(wr_drawing_ug(store_.gco_data, store_.num_ents, did, &dt), 0);
        store_.gco_data[did].tg_id = static_cast<int32_t>(dt);
        translator_options.write_status = 0;
        // Debug progress is on before the pass runs, because the placed rows look for a message in
        // the progress log.
        g_run_log.progress_debug_enabled = 1;
        ASSERT_EQ(process_views_ug("out", 0, store_.num_ents, 0, 1.0, nx_identity_placement, &store_), 0);
        EXPECT_EQ(translator_options.write_status, 0) << c.words << progress();
        // Holds for all four rows: SIDE has no line of its own, so neither option keeps it.
        EXPECT_LE(store_.gco_data[bare].tg_id, 0) << c.words;
        tag_t line = static_cast<tag_t>(store_.gco_data[tl].tg_id);
        UF_CURVE_line_t got;
        ASSERT_EQ(UF_CURVE_ask_line_data(line, &got), 0);
        if (c.placed) {
            EXPECT_GT(store_.gco_data[tv].tg_id, 0) << c.words;
            EXPECT_EQ(dependent_view(line), "TOP_D@1") << c.words;
            // In a placed view the line stays in model coordinates, 16 - 6 = 10, and the 0.5
            // belongs to the view. Scaling the line as well would apply it twice.
            EXPECT_NEAR(got.end_point[1] - got.start_point[1], 10.0, 1e-9) << c.words;  // model length kept
            EXPECT_NE(progress().find("model_invisible reset to 0, view not deleted"), std::string::npos) << c.words;
        } else {
            EXPECT_LE(store_.gco_data[tv].tg_id, 0) << c.words;
            EXPECT_EQ(dependent_view(line), "SHEET 1@0") << c.words;
            // With no view to carry the scale it goes into the line itself: 0.5 * 10 = 5, still
            // along y because the rows are the identity.
            EXPECT_NEAR(got.end_point[1] - got.start_point[1], 5.0, 1e-9) << c.words;  // sheet length, scale 0.5
        }
    }
}

}  // namespace
