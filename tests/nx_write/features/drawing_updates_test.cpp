// The written part's finishing steps: out-of-date drawings updated (views
// made automatic first, the part saved only when one was updated) and the
// design's default view shown in the layout "ISO_LAYOUT" in modelling
// display, by name, by the he_id of a VIEW_3D, or the fallback view.
#include "nx_write/features/drawing_updates.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_for_save.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_write/progress_capture.h"
#include "tests/support/nx/nx_drawings_example.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, progress file, NX test session and model store. SetUp builds the
// store only; a test that needs a part with drawings calls example_master() itself, and that part
// is then the display part. Tests that loop over cases reset the session and the folder by hand,
// but block_ lives on through all their cases.
class DrawingUpdates : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        // The process id and the test name keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("qx_dwg_updates_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        nx_test_reset();
        // Variables inherited from the caller's shell could change which view is chosen, so each
        // test starts without them.
        unsetenv("QX_DEF_MODEL_VIEW");
        unsetenv("QX_MASTER_MODEL");
        // If this fails, GoogleTest skips the test body but still runs TearDown, which then meets
        // a block_ that is zeroed and not yet set up.
        ASSERT_EQ(0, UF_initialize());
        nx_writer.debug = 1;
        // The store of a model: the design, its workspace, four views and
        // one named 3D view (he_id 57).
        init_gco_block(&block_, 1);
        // The design goes in first because the tests pass index 0 wherever they set or read its
        // attributes.
        add(DESIGN, nullptr, 0);
        add(ESPACE, nullptr, 0);
        for (int i = 0; i < 4; i++)
            add(VIEW, nullptr, 0);
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        // "V1" is also the name of the model view made in example_master(), so he_id 57 leads
        // through this record to a view that exists in the part.
        add(VIEW_3D, create_view_3d(3401, "V1", o, x, y), 57);
    }
    void TearDown() override
    {
        free_gco_block(&block_);
        nx_test_reset();
        nx_writer.debug = 0;
        unsetenv("QX_DEF_MODEL_VIEW");
        // The log lets go of the stream before it is closed, so no later message can be written to
        // a closed file. Closing also deletes it, as it came from tmpfile().
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        set_default_translator_options();
        fs::remove_all(dir_);
    }
    // Appends an entry with its header and record. An he_id of 0 asks for a made-up one, index +
    // 100: the design at index 0 gets 100, while the 3D view passes 57 and keeps it. The entry
    // holds the record pointer itself, and the fixture does not free it separately.
    void add(int type, void *record, int he_id)
    {
        int id = add_gco_entry(&block_);
        gco_data &e = block_.gco_data[id];
        e.he_id = he_id > 0 ? he_id : id + 100;
        e.tg_id = -1;
        e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
        e.entity = record;
    }
    // The example master with drawings D1 and D2, and a model view as the
    // writer makes them. "TFR-ISO" is the part's own isometric view.
    tag_t example_master()
    {
        nxb_drawings_example ex;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns a tag.
        EXPECT_EQ(0, nxb_build_drawings_example((dir_ / "m.prt").string().c_str(), &ex));
        ex_ = ex;
        EXPECT_EQ(0, uc6450("Isometric", "V1", 0, 0));
        return UF_PART_ask_display_part();
    }
    std::string log() { return captured_progress(progress_); }
    FILE *progress_ = nullptr;
    fs::path dir_;
    gco_block block_{};
    // Filled by example_master(); its tags mean nothing before that call, and they belong to the
    // session in which it was made.
    nxb_drawings_example ex_;
};

bool out_of_date(tag_t object)
{
    logical stale = FALSE;
    EXPECT_EQ(0, UF_DRAW_is_object_out_of_date(object, &stale));
    return stale != FALSE;
}

// Gives NULL_TAG unless the drawing has exactly one view, so a changed example shows up as a null
// tag and not as an arbitrary view. The tag is copied out before the array is freed.
tag_t only_view(tag_t drawing)
{
    int n = 0;
    tag_t *views = nullptr;
    EXPECT_EQ(0, UF_DRAW_ask_views(drawing, &n, &views));
    tag_t v = n == 1 ? views[0] : NULL_TAG;
    UF_free(views);
    return v;
}

// Joins the layout and work view names, for example "ISO_LAYOUT/FRONT", so that one comparison
// checks both.
std::string shown()
{
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    EXPECT_EQ(0, uc6466(layout, work));
    return std::string(layout) + "/" + work;
}

}  // namespace

TEST_F(DrawingUpdates, PartWithoutDrawingsIsLeftUnsaved)
{
    tag_t part = NULL_TAG, other = NULL_TAG;
    std::string file = (dir_ / "plain.prt").string();
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    // The second new part takes over the display, so the call below has to work on a part that is
    // not displayed and then restore this one.
    ASSERT_EQ(0, UF_PART_new((dir_ / "other.prt").string().c_str(), 1, &other));
    EXPECT_EQ(-1, update_out_of_date_dwgs_ug(part));
    EXPECT_FALSE(fs::exists(file)) << "not saved";
    EXPECT_EQ(other, UF_PART_ask_display_part()) << "the display part is given back";
    EXPECT_NE(std::string::npos, log().find("<INFO> - ndraw = 0\n"));
}

TEST_F(DrawingUpdates, OutOfDateDrawingGetsAutomaticViewsUpdatedAndThePartSaved)
{
    tag_t part = example_master();
    tag_t top = only_view(ex_.d2);
    // With automatic update off, the view stays stale until the code under test switches it on;
    // the log lines below show the state before and after.
    ASSERT_EQ(0, UF_DRAW_set_auto_update(top, FALSE));
    // Saving before the move means that the part's unsaved changes come from the move and the
    // update, so an unmodified part at the end proves a second save.
    ASSERT_EQ(0, UF_PART_save());
    const double up[3] = {0, 0, 10};                        // mm
    ASSERT_EQ(0, nx_test_move_object(ex_.model_line, up));  // shown in D2 only
    ASSERT_TRUE(out_of_date(ex_.d2));
    ASSERT_FALSE(out_of_date(ex_.d1));
    EXPECT_EQ(1, update_out_of_date_dwgs_ug(part));
    EXPECT_FALSE(out_of_date(ex_.d2));
    logical automatic = FALSE;
    ASSERT_EQ(0, UF_DRAW_ask_auto_update(top, &automatic));
    EXPECT_TRUE(automatic);
    EXPECT_FALSE(UF_PART_is_modified(part)) << "saved";
    const std::string text = log();
    const char *lines[] = {"<INFO> - ndraw = 2\n",
                           "<INFO> - draw 'D1' is NOT out of date\n",
                           "<INFO> - draw 'D2' is out of date\n",
                           "<INFO> - draw 'D2' has 1 views\n",
                           "<INFO> -   view 0 'TOP@2' is NOT auto update\n",
                           "<INFO> -   (after set_update) view 0 'TOP@2' is auto update\n",
                           "<INFO> - All views updated\n"};
    for (const char *l : lines)
        EXPECT_NE(std::string::npos, text.find(l)) << l << text;
    // The three results seen in these tests: 1 when a drawing was updated, 0 when none was stale,
    // -1 when there are no drawings or a query failed.
    EXPECT_EQ(0, update_out_of_date_dwgs_ug(part)) << "none out of date now";
}

// Moving the line makes D2 stale, and the update returns 1. Copying it leaves the original where
// it was, so D2 stays current and the update returns 0.
TEST_F(DrawingUpdates, GeometryMovedUnderAViewIsBroughtUpToDate)
{
    // uf5947 moves the line (shown in D2's view) 10 mm up, or copies it.
    struct Case {
        const char *what;
        int move_or_copy;
        bool stale;
        int result;
    } cases[] = {{"moved", 1, true, 1}, {"copied", 2, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        nx_test_reset();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(0, UF_initialize());
        tag_t part = example_master();
        double m[12];
        const double up[3] = {0, 0, 10};  // mm
        uf5943(up, m);
        // uf5947 takes its options by address, hence the named constants.
        const int one = 1, keep_layer = 0, no_trace = 2;
        tag_t copy = NULL_TAG, trace = NULL_TAG;
        // Starts non-zero so that a call that never sets the status fails the check.
        int status = -1;
        uf5947(m, &ex_.model_line, &one, &c.move_or_copy, &keep_layer, &no_trace, &copy, &trace, &status);
        ASSERT_EQ(0, status);
        EXPECT_EQ(c.stale, out_of_date(ex_.d2));
        EXPECT_FALSE(out_of_date(ex_.d1)) << "D1's view does not show the line";
        EXPECT_EQ(c.result, update_out_of_date_dwgs_ug(part));
        EXPECT_FALSE(out_of_date(ex_.d2));
        EXPECT_FALSE(out_of_date(only_view(ex_.d2)));
    }
}

TEST_F(DrawingUpdates, FailingDrawingListEndsWithoutUpdate)
{
    tag_t part = example_master();
    const double up[3] = {0, 0, 10};  // mm
    ASSERT_EQ(0, nx_test_move_object(ex_.model_line, up));
    nx_test_fail_next("UF_DRAW_ask_drawings", NX_ERR_NO_MEMORY);
    EXPECT_EQ(-1, update_out_of_date_dwgs_ug(part));
    EXPECT_TRUE(out_of_date(ex_.d2));
    EXPECT_NE(std::string::npos, log().find("UF_DRAW_ask_drawings"));
    // Armed only now, because out_of_date() calls the same function and would use up the failure
    // itself. The update meets it at its first drawing and stops, so D2 is not reached and stays
    // stale.
    nx_test_fail_next("UF_DRAW_is_object_out_of_date", NX_ERR_BAD_TAG);
    EXPECT_EQ(-1, update_out_of_date_dwgs_ug(part)) << "the walk ends at the first drawing";
    EXPECT_TRUE(out_of_date(ex_.d2));
}

// A name on the design wins over an he_id: with FRONT and 57 both set, FRONT is shown and not V1.
// A name or he_id that leads to no view ends at Isometric when the fallback variable is unset.
TEST_F(DrawingUpdates, DefaultViewIsShownInIsoLayout)
{
    struct Case {
        const char *what;
        const char *def_name;  // DEF_VIEW_NAME on the design, or null
        int def_id;            // DEF_VIEW_HEID, or 0
        const char *fallback;  // QX_DEF_MODEL_VIEW, or null
        const char *expect;
    } cases[] = {
        {"nothing on the design", nullptr, 0, nullptr, "ISO_LAYOUT/Isometric"},
        {"named FRONT", "FRONT", 0, nullptr, "ISO_LAYOUT/FRONT"},
        {"named view missing", "NO_SUCH_VIEW", 0, nullptr, "ISO_LAYOUT/Isometric"},
        {"fallback variable", nullptr, 0, "FRONT", "ISO_LAYOUT/FRONT"},
        {"he_id of a VIEW_3D", nullptr, 57, nullptr, "ISO_LAYOUT/V1"},
        {"he_id of no VIEW_3D", nullptr, 58, nullptr, "ISO_LAYOUT/Isometric"},
        {"name before he_id", "FRONT", 57, nullptr, "ISO_LAYOUT/FRONT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The store outlives each pass, so the attributes of the case before must go, or "FRONT"
        // would still decide the later cases.
        delete_attributes_by_code(block_.gco_data, 0, DEF_VIEW_NAME);
        delete_attributes_by_code(block_.gco_data, 0, DEF_VIEW_HEID);
        if (c.def_name) {
            ASSERT_EQ(0, add_text_attribute(block_.gco_data, 0, DEF_VIEW_NAME, "DEF_VIEW_NAME", c.def_name));
        }
        if (c.def_id) {
            ASSERT_EQ(0, add_int_attribute(block_.gco_data, 0, DEF_VIEW_HEID, "DEF_VIEW_HEID", c.def_id));
        }
        if (c.fallback)
            setenv("QX_DEF_MODEL_VIEW", c.fallback, 1);
        else
            unsetenv("QX_DEF_MODEL_VIEW");
        tag_t part = example_master();
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        // Without a drawing on display at the start, the check for modelling display below would
        // pass even if nothing had switched it.
        ASSERT_EQ(UF_DRAW_DRAWING_STATE, state) << "the example ends on a drawing";
        EXPECT_EQ(0, process_drawing_parts_ug(&block_, part));
        EXPECT_EQ(c.expect, shown());
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(UF_DRAW_MODELING_STATE, state);
        int clip[2] = {0, 0};
        double distance[2] = {0, 0};
        // Cuts the layout part off the expected text: "ISO_LAYOUT/V1" gives "V1", the view whose
        // clipping is asked for.
        std::string view = std::string(c.expect).substr(std::strlen("ISO_LAYOUT/"));
        ASSERT_EQ(0, uc6436(view.c_str(), clip, distance));
        EXPECT_EQ(3, clip[0]);
        EXPECT_EQ(3, clip[1]);
    }
}

TEST_F(DrawingUpdates, ExistingLayoutIsReportedAndShownAllTheSame)
{
    example_master();
    // The first call makes the layout, so the second one finds it already there and gets status
    // 14.
    ASSERT_EQ(0, set_display_state_for_save_ug("FRONT"));
    EXPECT_EQ(0, set_display_state_for_save_ug("TOP")) << "status 14 of uc6460 goes on";
    EXPECT_EQ("ISO_LAYOUT/TOP", shown());
    EXPECT_NE(std::string::npos, log().find("Error 14 from uc6460\n"));
    // An unknown view is reported; the work view stays.
    EXPECT_NE(0, set_display_state_for_save_ug("NO_SUCH_VIEW"));
    EXPECT_EQ("ISO_LAYOUT/TOP", shown());
}

// get_def_view_attrs only reads: with "TOP" and 12 both present it returns both, and the choice
// between them is left to its caller. The result is 1 when at least one is found.
TEST_F(DrawingUpdates, DefaultViewAttributesAreReadFromTheEntry)
{
    struct Case {
        const char *what;
        const char *name;
        int id;
        int result;
    } cases[] = {
        {"none", nullptr, 0, 0},
        {"name only", "FRONT", 0, 1},
        {"id only", nullptr, 57, 1},
        {"both", "TOP", 12, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        delete_attributes_by_code(block_.gco_data, 0, DEF_VIEW_NAME);
        delete_attributes_by_code(block_.gco_data, 0, DEF_VIEW_HEID);
        // Another attribute on the design, as a real model has.
        add_int_attribute(block_.gco_data, 0, 7, "TAG", 1);
        if (c.name) {
            ASSERT_EQ(0, add_text_attribute(block_.gco_data, 0, DEF_VIEW_NAME, "DEF_VIEW_NAME", c.name));
        }
        if (c.id) {
            ASSERT_EQ(0, add_int_attribute(block_.gco_data, 0, DEF_VIEW_HEID, "DEF_VIEW_HEID", c.id));
        }
        char *name = nullptr;
        // A value no case uses, so an id left alone can be told from one that was written, even as
        // 0.
        int id = -5;
        EXPECT_EQ(c.result, get_def_view_attrs(&name, &id, block_.gco_data, 0));
        // A null name is compared as "(none)", since building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(c.name ? std::string(c.name) : std::string("(none)"), name ? std::string(name) : "(none)");
        EXPECT_EQ(c.id ? c.id : -5, id) << "untouched when none";
        // The caller owns the returned name; when none was found it is still null, which free()
        // accepts.
        free(name);
    }
}
