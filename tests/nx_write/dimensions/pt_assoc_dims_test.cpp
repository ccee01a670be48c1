// Point-associative drawing dimensions: a record whose datums name nothing
// is attached to blanked anchor points made at the feet of its own
// extension lines, in the member view that holds them, and kept only when
// NX measures what the record shows. A drawing "SHEET1" shows FRONT
// (picture 1, drawing x 0 to 100, scale 1, model origin at (40, 30)): the
// drawing point (x, y) is the model point (x - 40, y - 30). Lengths are
// millimetres; values agree to 1e-9 mm.
#include "tests/nx_write/dimensions/drawing_fixture.h"

#include "nx_write/dimensions/pt_assoc_dims.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct pt_case {
    const char *name;
    int dim_type, sub_type;
    double dim_angle, proj_angle;  // degrees
    double value;                  // millimetres
    int extension_lines;           // at drawing x 20 and 60, feet at y 20
    int arrows;
    int result;
    int nx_subtype;  // of the dimension made
    const char *said;
};

class PtAssocDimsTest : public DrawingTest {
protected:
    int front = -1;

    void SetUp() override
    {
        DrawingTest::SetUp();
        front = add_view("FRONT", 1, 0, 0, 100, 100);
        view *v = static_cast<view *>(store_.gco_data[front].entity);
        v->model_origin = {40, 30};
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                v->model_to_draw[r][c] = r == c;
        // The member view looks along the model's z axis at scale 1, as
        // the store view does.
        UF_DRAW_info_t a3{};
        a3.size[0] = 420, a3.size[1] = 297, a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 1;
        ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET1", &a3, &sheet));
        ASSERT_EQ(0, uc6450("", "FRONT_D", 0, 0));
        const double xy[6] = {1, 0, 0, 0, 1, 0};
        ASSERT_EQ(0, uc6434("FRONT_D", 4, NULL_TAG, xy));
        tag_t model_view = NULL_TAG, member = NULL_TAG;
        ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("FRONT_D", &model_view));
        UF_DRAW_view_info_t info;
        ASSERT_EQ(0, UF_DRAW_initialize_view_info(&info));
        info.view_scale = 1;
        const double at[2] = {40, 30};  // the model origin, where the store view draws it
        ASSERT_EQ(0, UF_DRAW_import_view_nocheck(sheet, model_view, at, &info, &member));
        drawing *d = create_drawing(0);
        free(d->name);
        d->name = strdup("SHEET1");
        drawing_id = add(DRAWING, d);
        store_.gco_data[drawing_id].tg_id = (int32_t)sheet;
        store_.gco_data[front].tg_id = (int32_t)member;
        g_run_log.progress_debug_enabled = 1;
    }
    int add_record(const pt_case &c)
    {
        dimension2 *d = valued_dimension2(c.value);
        d->dim_type = c.dim_type, d->sub_type = c.sub_type;
        d->dim_angle = c.dim_angle, d->proj_angle = c.proj_angle;
        d->associative = 'n';
        d->picture_number = 1;
        char text[32];
        snprintf(text, sizeof text, "%g", c.value);
        Gco_char_block2 *b = make_block(1, 38, 26);
        add_subtext(b, make_subtext(text));
        add_block(d, b);
        const double xs[2] = {20, 60};
        for (int k = 0; k < c.extension_lines; k++)
            add_graphic(d, 1, DIM2_LINE, xs[k], 20, xs[k], 30);
        add_graphic(d, 0, DIM2_LINE, 20, 25, 60, 25);
        for (int k = 0; k < c.arrows; k++)
            add_arrow(d, 1, xs[k], 25);
        return add_dim2(d, 'd');
    }
    static int count_of(int type)
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), type, &t) == 0 && t != NULL_TAG)
            n++;
        return n;
    }
};

// What each record becomes: a dimension of the NX kind on two blanked
// anchor points 40 mm apart in the model, or the code for none, with no
// dimension left and the reason in the progress file.
TEST_F(PtAssocDimsTest, DimensionsOnAnchorPointsAtTheirExtensionLines)
{
    const std::vector<pt_case> cases = {
        {"horizontal distance", 0, 0, 0, 90, 40, 2, 2, 0, UF_dim_horizontal_subtype, "using graphic positions"},
        {"an older distance along x either way round is horizontal", 0, 5, 180, 270, 40, 2, 2, 0,
         UF_dim_horizontal_subtype, "using graphic positions"},
        {"a length between two anchor points is their parallel distance", 0, 4, 30, 120, 40, 2, 2, 0,
         UF_dim_parallel_subtype, "using graphic positions"},
        {"a value NX does not measure is deleted", 0, 0, 0, 90, 45, 2, 2, -1, 0, "Cannot create UG dimension"},
        {"one extension line and one arrow", 0, 0, 0, 90, 40, 1, 1, -1, 0,
         "There are insufficient extension lines/arrow symbols in this dimension\n"
         "<DIM_INFO> - Creation of datums is not possible"},
        {"a chamfer has no point-associative form", 6, 0, 0, 90, 40, 2, 2, -1, 0,
         "is not supported for this dimension type ('Chamfer')"},
    };
    for (const pt_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int dims_before = count_of(UF_dimension_type), points_before = count_of(UF_point_type);
        const size_t said_before = progress().size();
        const int id = add_record(c);
        tag_t tag = NULL_TAG;
        dimension2 *copy = nullptr;
        EXPECT_EQ(c.result, create_pt_assoc_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag, &copy,
                                                          nullptr));
        EXPECT_NE(std::string::npos, progress().find(c.said, said_before)) << progress().substr(said_before);
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(2, state);
        if (c.result != 0) {
            EXPECT_EQ(NULL_TAG, tag);
            EXPECT_EQ(dims_before, count_of(UF_dimension_type));
            continue;
        }
        ASSERT_NE(NULL_TAG, tag);
        EXPECT_EQ(points_before + 2, count_of(UF_point_type));
        UF_DRF_dim_info_t info;
        ASSERT_EQ(0, UF_DRF_ask_dim_info(tag, &info));
        EXPECT_EQ(c.nx_subtype, info.dim_subtype);
        EXPECT_NEAR(c.value, info.value, 1e-9);
        ASSERT_EQ(2, info.num_objects);
        double at[2][3];
        for (int k = 0; k < 2; k++) {
            const tag_t point = info.objects[k].object_tag;
            ASSERT_EQ(0, UF_CURVE_ask_point_data(point, at[k])) << k;
            UF_OBJ_disp_props_t props = {};
            ASSERT_EQ(0, UF_OBJ_ask_display_properties(point, &props));
            EXPECT_EQ(1, props.blank_status) << k;
            EXPECT_EQ(store_.gco_data[front].tg_id, (int32_t)info.objects[k].object_view_tag) << k;
        }
        // The feet (20, 20) and (60, 20) seen through FRONT.
        EXPECT_NEAR(-20, std::fmin(at[0][0], at[1][0]), 1e-9);
        EXPECT_NEAR(20, std::fmax(at[0][0], at[1][0]), 1e-9);
        EXPECT_NEAR(-10, at[0][1], 1e-9);
        EXPECT_NEAR(-10, at[1][1], 1e-9);
    }
}

// An angle on two anchor lines drawn from its arc's centre (drawing (50,
// 50)) toward its arrows: a value above pi asks NX for the major angle, a
// smaller one for the minor; the dimension shows the record's value and
// stands on two blanked lines.
TEST_F(PtAssocDimsTest, AngleKindFollowsTheValue)
{
    const double PI = 3.14159265358979323846;
    struct angle_case {
        const char *name;
        double value;  // radians
        double line2;  // radians from the x axis
        int nx_subtype;
    } cases[] = {
        // Whole degrees, as the record's default precision shows them.
        {"230 degrees (4.01) the major angle", 230 * PI / 180, 130 * PI / 180, UF_dim_angular_major_subtype},
        {"170 degrees (2.97) the minor angle", 170 * PI / 180, 170 * PI / 180, UF_dim_angular_minor_subtype},
    };
    for (const angle_case &c : cases) {
        SCOPED_TRACE(c.name);
        dimension2 *d = valued_dimension2(c.value);
        d->dim_type = 2, d->sub_type = 0;
        d->associative = 'n';
        d->picture_number = 1;
        const double h = std::sqrt(0.5) * 20;  // the text 20 from the centre at 45 degrees
        Gco_char_block2 *b = make_block(1, 50 + h, 50 + h);
        add_subtext(b, make_subtext("A"));
        add_block(d, b);
        add_graphic(d, 0, DIM2_ARC, 0, 0, 0, 0);
        d->graphics[d->ngraphics - 1]->dim_graphics.dim_arc = {{50, 50}, 20, 0, c.value};
        add_arrow(d, 1, 70, 50);
        add_arrow(d, 1, 50 + 20 * std::cos(c.line2), 50 + 20 * std::sin(c.line2));
        const int id = add_dim2(d, 'd');
        tag_t tag = NULL_TAG;
        ASSERT_EQ(
            0, create_pt_assoc_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag, nullptr, nullptr))
            << progress();
        UF_DRF_dim_info_t info;
        ASSERT_EQ(0, UF_DRF_ask_dim_info(tag, &info));
        EXPECT_EQ(c.nx_subtype, info.dim_subtype);
        const double shown = c.nx_subtype == UF_dim_angular_major_subtype ? c.value : c.line2;
        EXPECT_NEAR(shown * 180 / PI, info.value, 1e-9);
        for (int k = 0; k < 2; k++) {
            int type = 0, subtype = 0;
            ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(info.objects[k].object_tag, &type, &subtype));
            EXPECT_EQ(UF_line_type, type) << k;
        }
    }
}

// The text NX shows is the record's value text, whatever the dimension
// before it left in the session's preferences (five decimals here): a
// record with a value format by its linear precision and units, a record
// without one (a V4 annotation's) by the decimals of its own value text.
// Distances of 41.2346 part units and angles of 37.4562 degrees, drawn as
// long as their texts say; millimetre and inch models.
TEST_F(PtAssocDimsTest, CreatedTextIsTheRecordsValueText)
{
    const double PI = 3.14159265358979323846;
    const double length = 41.2346, degrees = 37.4562;
    for (int angle = 0; angle < 2; angle++)
        for (int inch = 0; inch < 2; inch++)
            for (int formatted = 0; formatted < 2; formatted++)
                for (int precision = 0; precision <= 3; precision++) {
                    char text[32];
                    snprintf(text, sizeof text, "%.*f", precision, angle ? degrees : length);
                    const double value = std::atof(text);
                    char name[96];
                    snprintf(name, sizeof name, "%s %s, %s, text %s", angle ? "angle" : "distance",
                             inch ? "inch" : "mm", formatted ? "value format" : "no value format", text);
                    SCOPED_TRACE(name);
                    translator_options.units_factor = inch ? 25.4 : 1.0;
                    int mpi[100];
                    double mpr[70];
                    char radius[27], diameter[27];
                    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
                    mpi[3] = mpi[4] = 5, mpi[90] = 0;
                    ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, radius, diameter));

                    dimension2 *d = valued_dimension2(angle ? value * PI / 180 : value);
                    d->associative = 'n';
                    d->picture_number = 1;
                    set_value_format(d, formatted, precision, inch ? "IN" : "MM");
                    if (angle) {
                        d->dim_type = 2, d->sub_type = 0;
                        const double h = std::sqrt(0.5) * 20;
                        Gco_char_block2 *b = make_block(1, 50 + h, 50 + h);
                        add_subtext(b, make_subtext(text));
                        add_block(d, b);
                        add_graphic(d, 0, DIM2_ARC, 0, 0, 0, 0);
                        d->graphics[d->ngraphics - 1]->dim_graphics.dim_arc = {{50, 50}, 20, 0, value * PI / 180};
                        add_arrow(d, 1, 70, 50);
                        add_arrow(d, 1, 50 + 20 * std::cos(value * PI / 180), 50 + 20 * std::sin(value * PI / 180));
                    } else {
                        d->dim_type = 0, d->sub_type = 0, d->proj_angle = 90;
                        Gco_char_block2 *b = make_block(1, 38, 26);
                        add_subtext(b, make_subtext(text));
                        add_block(d, b);
                        const double xs[2] = {20, 20 + value};
                        for (double x : xs) {
                            add_graphic(d, 1, DIM2_LINE, x, 20, x, 30);
                            add_arrow(d, 1, x, 25);
                        }
                        add_graphic(d, 0, DIM2_LINE, xs[0], 25, xs[1], 25);
                    }
                    const int id = add_dim2(d, 'd');
                    tag_t tag = NULL_TAG;
                    ASSERT_EQ(0, create_pt_assoc_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag,
                                                               nullptr, nullptr))
                        << progress();
                    UF_DRF_dim_info_t info;
                    ASSERT_EQ(0, UF_DRF_ask_dim_info(tag, &info));
                    EXPECT_NEAR(value, info.value, 1e-9);
                    EXPECT_STREQ(text, info.value_text);
                }
}

// A record on no drawing has nowhere to put its anchors.
TEST_F(PtAssocDimsTest, ARecordOnNoDrawingGivesNothing)
{
    const int id = add_record({"", 0, 0, 0, 90, 40, 2, 2, -1, 0, ""});
    const int points_before = count_of(UF_point_type);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(-1, create_pt_assoc_dimension2_ug(store_.gco_data, store_.num_ents, id, -1, &tag, nullptr, nullptr));
    EXPECT_EQ(NULL_TAG, tag);
    EXPECT_EQ(points_before, count_of(UF_point_type));
}

}  // namespace
