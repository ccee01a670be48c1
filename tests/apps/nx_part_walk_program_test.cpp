// A part that v4read_vo2406 wrote, walked in-process by the calls the NX
// reader makes: every type and subtype pair of the reader's list, each
// object's display, name, attributes and data, views and layers.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pairs the reader walks, in its order (the datum axis pair once).
const int walk_pairs[][2] = {
    {2, 0},   {3, 0},   {3, 1},   {3, 101}, {5, 0},   {5, 1},   {6, 0},   {6, 2},   {6, 3},   {6, 4},   {8, 0},
    {9, 0},   {9, 1},   {9, 101}, {16, 0},  {17, 0},  {18, 0},  {19, 0},  {20, 0},  {21, 0},  {22, 0},  {23, 0},
    {24, 0},  {43, 0},  {46, 0},  {46, 1},  {63, 1},  {25, 1},  {25, 2},  {25, 3},  {25, 4},  {25, 10}, {25, 6},
    {25, 7},  {25, 13}, {25, 19}, {25, 5},  {25, 14}, {25, 15}, {25, 20}, {25, 21}, {25, 45}, {25, 16}, {247, 0},
    {251, 1}, {251, 0}, {251, 4}, {26, 1},  {26, 2},  {26, 3},  {26, 4},  {26, 5},  {26, 6},  {26, 7},  {26, 8},
    {26, 9},  {26, 10}, {26, 11}, {26, 12}, {26, 13}, {26, 14}, {26, 15}, {26, 16}, {26, 20}, {45, 0},  {155, 0},
    {155, 1}, {155, 2}, {155, 3}, {155, 4}, {155, 5}, {155, 6}, {155, 7}, {158, 0}, {158, 1}, {158, 2}, {139, 0},
    {139, 3}, {151, 0}, {197, 1}, {197, 0}, {164, 0}, {164, 1}, {165, 0}, {165, 1}, {196, 0}, {70, 0}};

TEST(NxPartWalk, APartWrittenByV4readAnswersEveryReaderCall)
{
    scratch_dir s;
    program_run r = write_part_of_model(tmw_simple_kinds_model("KINDS", TMW_AIX), s.dir, "in.model", "part.prt");
    ASSERT_FALSE(read_file(s.path("part.prt")).empty()) << r.output;

    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(s.path("part.prt").c_str(), &part, &ls));
    EXPECT_FALSE(ls.failed);
    UF_PART_free_load_status(&ls);

    int walked = 0, curves = 0;
    for (const auto &pair : walk_pairs) {
        tag_t t = NULL_TAG;
        for (;;) {
            ASSERT_EQ(0, UF_MODL_ask_object(pair[0], pair[1], &t)) << pair[0] << "/" << pair[1];
            if (t == NULL_TAG)
                break;
            walked++;
            int type = 0, subtype = 0, displayable = 0;
            ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
            EXPECT_EQ(pair[0], type);
            EXPECT_EQ(pair[1], subtype);
            ASSERT_EQ(0, UF_OBJ_is_displayable(t, &displayable));
            EXPECT_EQ(1, displayable);
            UF_OBJ_disp_props_t dp;
            ASSERT_EQ(0, UF_OBJ_ask_display_properties(t, &dp));
            EXPECT_GE(dp.layer, 1);
            EXPECT_LE(dp.layer, 256);
            EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(t));
            char name[UF_OBJ_NAME_BUFSIZE], view[UF_OBJ_NAME_BUFSIZE];
            int rc = UF_OBJ_ask_name(t, name);
            EXPECT_TRUE(rc == 0 || rc == NX_ERR_NO_NAME);
            int view_dep = -1;
            ASSERT_EQ(0, uc6409(t, &view_dep, view));
            EXPECT_EQ(0, view_dep);
            UF_ATTR_iterator_t iter;
            UF_ATTR_init_user_attribute_iterator(&iter);
            int n_attrs = -1;
            ASSERT_EQ(0, UF_ATTR_count_user_attributes(t, &iter, &n_attrs));
            tag_t feature = 1;
            ASSERT_EQ(0, UF_MODL_ask_object_feat(t, &feature));
            double v[3];
            tag_t matrix = NULL_TAG;
            double mv[9];
            switch (type) {
            case UF_point_type:
                ASSERT_EQ(0, UF_CURVE_ask_point_data(t, v));
                break;
            case UF_line_type: {
                UF_CURVE_line_t l;
                ASSERT_EQ(0, UF_CURVE_ask_line_data(t, &l));
                curves++;
                break;
            }
            case UF_circle_type: {
                UF_CURVE_arc_t a;
                ASSERT_EQ(0, UF_CURVE_ask_arc_data(t, &a));
                ASSERT_EQ(0, UF_CSYS_ask_matrix_values(a.matrix_tag, mv));
                curves++;
                break;
            }
            case UF_conic_type: {
                UF_CURVE_conic_t c;
                ASSERT_EQ(0, UF_CURVE_ask_conic_data(t, &c));
                ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(t, &matrix));
                ASSERT_EQ(0, UF_CSYS_ask_matrix_values(matrix, mv));
                curves++;
                break;
            }
            case UF_spline_type: {
                UF_CURVE_spline_t sp;
                ASSERT_EQ(0, UF_CURVE_ask_spline_data(t, &sp));
                UF_free(sp.knots);
                UF_free(sp.poles);
                curves++;
                break;
            }
            case UF_coordinate_system_type:
                ASSERT_EQ(0, UF_CSYS_ask_csys_info(t, &matrix, v));
                ASSERT_EQ(0, UF_CSYS_ask_matrix_values(matrix, mv));
                break;
            default:
                break;
            }
        }
    }
    EXPECT_GE(walked, 8);  // points, lines, a circle and three conics at least
    EXPECT_GE(curves, 6);

    // Every object of the part by the solids pass's walk; views, layers and
    // categories as the display set-up asks for them.
    int all = 0;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t))
        all++;
    EXPECT_GT(all, walked);
    int views = 0;
    tag_t v = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_view_type, &v) == 0 && v != NULL_TAG) {
        char name[UF_OBJ_NAME_BUFSIZE];
        ASSERT_EQ(0, UF_OBJ_ask_name(v, name));
        int kind = 0, layers[256];
        ASSERT_EQ(0, uc6446(name, &kind, layers));
        int vt = -1, vs = -1;
        ASSERT_EQ(0, UF_VIEW_ask_type(v, &vt, &vs));
        views++;
    }
    EXPECT_EQ(8, views);
    for (int layer = 1; layer <= 256; layer++) {
        int status = 0;
        ASSERT_EQ(0, UF_LAYER_ask_status(layer, &status));
    }
    tag_t cat = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, &cat));
    char work[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, uc6448(work));
    tag_t work_tag = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name(work, &work_tag));
    EXPECT_EQ(work_tag, nx_open::work_view(part).tag);
    EXPECT_EQ(1u, nx_open::expression_groups(part).size());
    int units = 0;
    ASSERT_EQ(0, UF_PART_ask_units(part, &units));
    EXPECT_EQ(1, units);
    nx_test_reset();
}

// nxpart_list shows layer categories, features, views with their own
// layers and expressions besides the objects.
TEST(NxPartWalk, NxpartListShowsCategoriesFeaturesViewLayersAndExpressions)
{
    scratch_dir s;
    nx_test_reset();
    std::vector<nxb_object> rows(4);
    rows[0].type = UF_layer_category_type, rows[0].name = "CURVES", rows[0].text = "all curves";
    rows[0].layers = {3, 4, 200};
    rows[1].type = UF_datum_axis_type, rows[1].values = {0, 0, 0, 0, 0, 10};
    rows[2].type = NXB_VIEW_LAYERS, rows[2].name = "Front", rows[2].layers = {1, 2};
    rows[3].type = NXB_EXPRESSION, rows[3].name = "width=12.5";
    ASSERT_EQ(0, nxb_build_part(s.path("listed.prt"), 1, rows, nullptr));
    nx_test_reset();
    program_run r = run_program(NXPART_LIST_PROGRAM, {"listed.prt"}, s.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    for (const char *line : {"type 12/0 name 'CURVES' category description 'all curves' layers 3 4 200\n",
                             "type 205/0 feature DATUM_AXIS objects ", "type 60/0 name 'Front' own layers 1 2\n",
                             "expression width=12.5\n"})
        EXPECT_NE(std::string::npos, r.output.find(line)) << line << "\n" << r.output;
}

}  // namespace
