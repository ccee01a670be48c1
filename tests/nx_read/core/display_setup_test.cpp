// Display set-up: packed colours and the colour table, default colours,
// each object's display, the layer mask from layer status and 3D views,
// and the display state through the object interface.
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {

// Each test writes a small part with make_part, opens it and calls the display functions on that
// open part, checking both the returned values and the text they log. The colour test hands its
// loaded table to the global colour_cache, through which later lookups go. The layer test drives
// set_part_laymask_ug through translator_options, which also receives the resulting mask. Session
// state such as layer status or the work view must be set after open_part, since the functions
// read it from the part then open.
class NxDisplaySetup : public NxReadTest {};

TEST_F(NxDisplaySetup, ColoursArePackedAndEverySlotOfTheTableIsSet)
{
    const double orange[3] = {1.0, 0.5, 0.0};
    // The half intensity fixes the conversion: 0.5 x 255 = 127.5 is cut to 127 (7F), where
    // rounding would give 80. Red takes the high byte and blue the low one.
    EXPECT_EQ(0xFF7F00, pack_ug_rgb(orange));
    make_part("colours.prt", 1, {nxr_point(0, 0, 0)});
    open_part("colours.prt");
    ASSERT_EQ(0, UF_DISP_set_color(5, UF_DISP_rgb_model, "Orange", orange));
    // NX cannot give colour 10: its slot says so, as a lookup would.
    nx_test_fail_after("UF_DISP_ask_color", 9, NX_ERR_BAD_COLOR);
    int count = 0;
    int32_t *table = nullptr;
    // Colours are asked once each from 1 upwards, so the tenth call, the one made to fail, is the
    // one for colour 10. One failed colour leaves the result 0 and the other slots filled.
    ASSERT_EQ(0, load_colour_table_ug(&count, &table));
    ASSERT_EQ(217, count);
    EXPECT_EQ(0, table[0]);
    EXPECT_EQ(0xFF7F00, table[5]);
    EXPECT_EQ(-1, table[10]);
    EXPECT_EQ(0xFFFFFF, table[1]);
    EXPECT_EQ(-1, table[217]);  // no colour 217: set, never left undefined
    EXPECT_TRUE(logged("ERROR: 1019 from UF_DISP_ask_color for colour id 10\n"));
    free(colour_cache);  // a cache an earlier read left
    // The global takes over the allocated table, so the test must not free it through its own
    // pointer afterwards.
    colour_cache = table;
    colour_cache_count = count;
    EXPECT_EQ(0, get_ug_colour_rgb(0));
    EXPECT_EQ(0xFF7F00, get_ug_colour_rgb(5));
    EXPECT_EQ(-1, get_ug_colour_rgb(10));
    // Outside the cache NX is asked; a colour it has not fails.
    EXPECT_EQ(-1, get_ug_colour_rgb(300));
    EXPECT_TRUE(logged("Error 1019 Asking Colour 300 - "));
    reset_nx_reader_state();
    // The same colour must still come back after the reader state is reset, so a lookup may not
    // depend on the caller having loaded a table first.
    EXPECT_EQ(0xFF7F00, get_ug_colour_rgb(5));
}

TEST_F(NxDisplaySetup, DefaultColoursAndTheDisplayOfAnObject)
{
    nxb_object blanked = nxr_point(1, 1, 1, 7);
    blanked.blank = 1;
    nxb_object line = nxr_line({0, 0, 0, 1, 0, 0}, 9);
    // Colour, font and width all differ, so outputs handed back in the wrong order would show.
    line.colour = 186, line.font = 2, line.width = 7;
    make_part("display.prt", 1, {blanked, line});
    open_part("display.prt");
    int customer = -1, creation = -1;
    EXPECT_EQ(0, get_default_obj_colour_ug(&customer, &creation));
    EXPECT_EQ(87, customer);
    EXPECT_EQ(87, creation);
    EXPECT_TRUE(logged("INFO: Default customer object colour No. is 87\n"));

    tag_t p = NULL_TAG, l = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_object(UF_point_type, 0, &p));
    ASSERT_EQ(0, UF_MODL_ask_object(UF_line_type, 0, &l));
    int type, subtype, layer, show, colour, font, width;
    get_ug_display_info(p, &type, &subtype, &layer, &show, &colour, &font, &width);
    EXPECT_EQ(2, type);
    EXPECT_EQ(7, layer);
    EXPECT_EQ(0, show);
    get_ug_display_info(l, &type, &subtype, &layer, &show, &colour, &font, &width);
    EXPECT_EQ(3, type);
    EXPECT_EQ(9, layer);
    EXPECT_EQ(1, show);
    EXPECT_EQ(186, colour);
    EXPECT_EQ(2, font);
    EXPECT_EQ(7, width);
    // A view has no display: all 0 but its type.
    tag_t top = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    get_ug_display_info(top, &type, &subtype, &layer, &show, &colour, &font, &width);
    EXPECT_EQ(UF_view_type, type);
    // The variables still hold 9, 1, 186, 2 and 7 from the line, so a sum of 0 shows that the call
    // overwrites its outputs even for an object without display data.
    EXPECT_EQ(0, layer + show + colour + font + width);
}

TEST_F(NxDisplaySetup, LayerMaskFromLayerStatusAndTheViewsOwnLayers)
{
    nxb_object view;
    view.type = NXB_VIEW_LAYERS;
    view.name = "Front";
    view.layers = {4, 5};
    make_part("layers.prt", 1, {view});
    open_part("layers.prt");
    // Making layer 2 the work layer turns layer 1, the work layer until now, into a plain
    // selectable one; the log below therefore shows 1(2) and 2(1).
    ASSERT_EQ(0, UF_LAYER_set_status(2, UF_LAYER_WORK_LAYER));
    ASSERT_EQ(0, UF_LAYER_set_status(3, UF_LAYER_REFERENCE_LAYER));
    ASSERT_EQ(0, UF_LAYER_set_status(4, UF_LAYER_INACTIVE_LAYER));
    ASSERT_EQ(0, UF_LAYER_set_status(6, UF_LAYER_INACTIVE_LAYER));
    struct mask_case {
        // With -1 the views are left out and inactive layers 4 and 6 get 0. With 1 the view's own
        // layers 4 and 5 count too: 4 becomes 2, shown by a view only, 5 keeps its 1 from the
        // layer status, and 6, in no view, stays 0.
        int read_views;
        int expected[7];  // layers 1 to 6
    } cases[] = {{-1, {0, 1, 1, 1, 0, 1, 0}}, {1, {0, 1, 1, 1, 2, 1, 0}}};
    for (const mask_case &c : cases) {
        translator_options.read_views = c.read_views;
        EXPECT_EQ(0, set_part_laymask_ug());
        for (int layer = 1; layer <= 6; layer++)
            EXPECT_EQ(c.expected[layer], translator_options.layer_mask[layer]) << layer;
    }
    EXPECT_TRUE(logged("1(2) 2(1) 3(3) 4(4) 5(2) 6(4) 7(2) 8(2) 9(2)\n10(2) "));
    EXPECT_TRUE(logged("250(2) 251(2) 252(2) 253(2) 254(2) 255(2) 256(2)\n"));
}

TEST_F(NxDisplaySetup, WorkViewFittingAndTheDisplayedView)
{
    make_part("views.prt", 1, {nxr_point(0, 0, 0)});
    tag_t part = open_part("views.prt");
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    tag_t view = NULL_TAG;
    EXPECT_EQ(0, get_work_view_ug(name, &view));
    EXPECT_STREQ("Trimetric", name);
    EXPECT_EQ(0, set_display_part_opt());
    EXPECT_FALSE(nx_open::allow_multiple_displayed_parts());
    EXPECT_EQ(0, set_modeling_application());
    // Counted before the call, because finding the fitting option sets an undo mark of its own
    // that must be gone again afterwards.
    int marks = nx_open::undo_mark_count();
    int option = -1;
    EXPECT_EQ(0, get_view_fitting_option_ug(&option));
    EXPECT_EQ(0, option);
    EXPECT_EQ(marks, nx_open::undo_mark_count());  // its own mark is undone
    EXPECT_TRUE(logged("INFO : Customer Default View Scale = 0  'Fit'\n"));
    EXPECT_TRUE(logged("INFO : Default view fitting option = 0\n"));
    // The current work view changes nothing; another view replaces it.
    EXPECT_EQ(0, make_displayed_view(view, "Trimetric"));
    tag_t top = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    EXPECT_EQ(0, make_displayed_view(top, "Top"));
    EXPECT_EQ(top, nx_open::work_view(part).tag);
    EXPECT_TRUE(logged("INFO : New work view (Tag"));
    // A tag that belongs to no view must give -1.
    EXPECT_EQ(-1, make_displayed_view(top + 99999, "Nowhere"));
    // The stand-in's parts have no section views.
    int sections = -1;
    // The count starts at -1, so 0 proves that it was written and not merely left alone.
    EXPECT_EQ(0, list_3d_views_ug(path("views.prt").c_str(), &sections));
    EXPECT_EQ(0, sections);
}

}  // namespace
