// The store views the member views of an NX drawing stand for, the views a
// drawing point or picture number finds, drawing points carried into the
// model, the way back to the drawing and the blanked anchor objects.
// Lengths are millimetres.
#include "tests/nx_write/dimensions/drawing_fixture.h"
#include "tests/apps/run_program.h"
#include "platform/nx_ugopen/uf_part.h"

#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "nx_write/dimensions/datum_draw_points.h"
#include "nx_write/dimensions/datum_point_builders.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "nx_write/dimensions/labels.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class DrawingViewMapTest : public DrawingTest {};

// A member view stands for the first store view whose cleaned, upper-cased
// name is its own up to the last '_': "VIEW1" never takes "VIEW10", a
// view without a store view stands for none (with a warning), and the
// first of two equal names wins.
TEST_F(DrawingViewMapTest, MemberViewsStandForStoreViewsByName)
{
    int view10 = add_view("VIEW10", 10);
    int view1 = add_view("view1", 1);
    int front = add_view("Front", 2);
    add_view("FRONT", 3);
    make_drawing({"VIEW10_D", "VIEW1_D", "FRONT_D", "ORPHAN_D", "SIDE_D"});
    EXPECT_EQ((std::vector<int>{view10, view1, front, -1, -1}), views_of_drawing());
    EXPECT_NE(std::string::npos, progress().find("Warning - no store view for drawing view ORPHAN_D@4")) << progress();

    // The same store asked again, and a store view added later, are found.
    int side = add_view("Side", 4);
    std::vector<int> again = views_of_drawing();
    EXPECT_EQ(side, again[4]);

    // A drawing NX has no views of gives an empty list.
    int *list = nullptr, n = -1;
    drawing *empty = create_drawing(0);
    int id = add(DRAWING, empty);
    store_.gco_data[id].tg_id = -1;
    get_drawing_views_ug(store_.gco_data, store_.num_ents, id, &list, &n);
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, list);
}

// A drawing point lies in a view strictly inside its rectangle; a picture
// number names the view of that number.
TEST_F(DrawingViewMapTest, ViewsByPointAndNumber)
{
    int a = add_view("A", 7, 0, 0, 100, 100);
    int b = add_view("B", 8, 100, 0, 200, 100);
    const int list[3] = {-1, a, b};
    struct Case {
        double x, y;
        int slot;
    } cases[] = {{50, 50, 1}, {150, 50, 2}, {100, 50, -1}, {0, 50, -1}, {250, 50, -1}, {50, 100, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(c.slot, find_view_by_extents(store_.gco_data, list, 3, c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(2, find_view_by_number(store_.gco_data, list, 3, 8));
    EXPECT_EQ(-1, find_view_by_number(store_.gco_data, list, 3, 9));
}

// A drawing point goes into the model through the view's placement: less
// the model origin's place, divided by the scale, turned back.
TEST_F(DrawingViewMapTest, DrawingPointsIntoTheModel)
{
    struct Case {
        const char *name;
        double rows[9];
        double origin[2], scale;
        double at[3], model[3];
    } cases[] = {
        {"identity, half scale", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {100, 50}, 0.5, {110, 60, 0}, {20, 20, 0}},
        {"front view", {1, 0, 0, 0, 0, 1, 0, -1, 0}, {100, 50}, 2, {120, 70, 0}, {10, 0, 10}},
        {"quarter turn", {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0}, 1, {0, 5, 0}, {5, 0, 0}},
    };
    for (const Case &c : cases) {
        int id = add_view(c.name, 1);
        view *v = static_cast<view *>(store_.gco_data[id].entity);
        for (int k = 0; k < 9; k++)
            v->model_to_draw[k / 3][k % 3] = c.rows[k];
        v->model_origin = {c.origin[0], c.origin[1]};
        v->scale = {c.scale, c.scale};
        double p[3] = {c.at[0], c.at[1], c.at[2]};
        EXPECT_EQ(0, map_drawing_point_to_model(store_.gco_data, id, p));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(c.model[k], p[k], 1e-12) << c.name << " " << k;  // mm
    }
}

// After creating in the model the drawing comes back: current already,
// by its tag, or by its name when the tag is gone.
TEST_F(DrawingViewMapTest, BackToTheDrawing)
{
    make_drawing({});
    tag_t other = NULL_TAG;
    UF_DRAW_info_t a4{};
    a4.size[0] = 297, a4.size[1] = 210, a4.drawing_scale = 1, a4.drawing_units = 1, a4.projection_angle = 1;
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET2", &a4, &other));
    for (int tag_known : {1, 0}) {
        ASSERT_EQ(0, UF_DRAW_open_drawing(other));
        ASSERT_EQ(0, UF_DRAW_set_display_state(1));
        store_.gco_data[drawing_id].tg_id = tag_known ? (int32_t)sheet : -1;
        EXPECT_EQ(0, return_to_drawing(store_.gco_data, drawing_id, "test")) << tag_known;
        tag_t current = NULL_TAG;
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&current));
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(sheet, current) << tag_known;
        EXPECT_EQ(2, state) << tag_known;
    }
    tag_t found = 7;
    EXPECT_EQ(1, find_drawing_by_name_ug("sheet1", &found));  // names are matched exactly
    EXPECT_EQ(NULL_TAG, found);
    EXPECT_EQ(0, find_drawing_by_name_ug("SHEET2", &found));
    EXPECT_EQ(other, found);
}

// An anchor object is named "ENT" and its tag, blanked, and carries the
// QX_BLANKED attribute.
TEST_F(DrawingViewMapTest, AnchorObjectsAreBlankedAndNamed)
{
    double at[3] = {1, 2, 0};
    tag_t point = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(at, &point));
    EXPECT_EQ(0, finish_anchor_object_ug(point));
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(point, name));
    EXPECT_EQ("ENT" + std::to_string((int)point), std::string(name));
    UF_OBJ_disp_props_t props = {};
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(point, &props));
    EXPECT_EQ(1, props.blank_status);
    UF_ATTR_value_t value = {};
    ASSERT_EQ(0, UF_ATTR_read_value(point, "QX_BLANKED", UF_ATTR_any, &value));
    EXPECT_NE(0, value.type);
}

}  // namespace

namespace {

// A label's datum seen in a member view attaches in that view at its
// first terminator, "VIEW1" taking "VIEW1_D" though "VIEW10_D" comes
// first.
TEST_F(DrawingViewMapTest, LabelDatumAttachesInItsMemberView)
{
    add_view("VIEW10", 10);
    add_view("VIEW1", 1);
    make_drawing({"VIEW10_D", "VIEW1_D"});
    tag_t view1 = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("VIEW1_D@2", &view1));
    int point = add_point(5, 5, 0);
    double at[3] = {5, 5, 0};
    tag_t written = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(at, &written));
    store_.gco_data[point].tg_id = (int32_t)written;
    store_.gco_data[point].he_id = 4711;

    dimension2 *d = create_dimension2(-1);
    d->dim_type = 10;
    d->associative = 'y';
    d->ndatum = 1;
    d->datum = (dim2_datum **)calloc(1, sizeof(dim2_datum *));
    d->datum[0] = (dim2_datum *)calloc(1, sizeof(dim2_datum));
    d->datum[0]->he_id = 4711, d->datum[0]->picture = 1;
    add_arrow(d, 1, 30, 40);
    int id = add(DIMENSION2, d);
    store_.gco_data[id].header->realm = 'd';

    UF_DRF_object_t object;
    int attach = 0;
    ASSERT_EQ(0, find_datum_attachment_ug(store_.gco_data, store_.num_ents, id, drawing_id, "label", &object, &attach));
    EXPECT_EQ(1, attach) << progress();
    EXPECT_EQ(written, object.object_tag);
    EXPECT_EQ(view1, object.object_view_tag);
    EXPECT_EQ(5, object.object_assoc_type);
    EXPECT_EQ(30, object.assoc_dwg_pos[0]);
    EXPECT_EQ(40, object.assoc_dwg_pos[1]);
}

// Drawing datums of an ordinate dimension become blanked model points in
// the member view under their curve's start; a curve outside every view,
// or a drawing NX does not know, gives up. Lengths are millimetres.
TEST_F(DrawingViewMapTest, DrawingDatumsBecomeModelPoints)
{
    int front = add_view("FRONT", 1, 0, 0, 100, 100);
    int top = add_view("TOP", 2, 100, 0, 200, 100);
    static_cast<view *>(store_.gco_data[front].entity)->model_origin = {40, 30};
    static_cast<view *>(store_.gco_data[top].entity)->model_origin = {150, 50};
    store_.gco_data[front].tg_id = 901;
    store_.gco_data[top].tg_id = 902;
    make_drawing({"FRONT_D", "TOP_D"});
    auto drawing_line = [this](double x0, double y0, double x1, double y1) {
        double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0};
        int id = add_line(a, b);
        store_.gco_data[id].header->realm = 'd';
        return id;
    };
    int in_top = drawing_line(160, 20, 160, 80), outside = drawing_line(300, 20, 300, 80);
    translator_options.krw_option = 1;
    struct Case {
        const char *name;
        int ids[2];
        tag_t views[2];
        int expected;
        tag_t view0, view1;
    } cases[] = {
        {"no drawing datum, views aligned", {-1, -1}, {5, 6}, 0, 6, 6},
        {"second datum in TOP", {-1, in_top}, {5, 6}, 0, 902, 902},
        {"datum outside every view", {outside, -1}, {5, 6}, -1, 5, 6},
    };
    for (const Case &c : cases) {
        UF_DRF_object_t objects[2];
        for (int i = 0; i < 2; i++) {
            UF_DRF_init_object_structure(&objects[i]);
            objects[i].object_view_tag = c.views[i];
        }
        EXPECT_EQ(c.expected, check_datum_objects(store_.gco_data, store_.num_ents, drawing_id, c.ids, objects, 2))
            << c.name;
        EXPECT_EQ(c.view0, objects[0].object_view_tag) << c.name;
        EXPECT_EQ(c.view1, objects[1].object_view_tag) << c.name;
        if (c.ids[1] < 0)
            continue;
        tag_t point = objects[1].object_tag;
        EXPECT_EQ(1, objects[1].object_assoc_type) << c.name;
        EXPECT_EQ(1, objects[1].object_assoc_modifier) << c.name;
        double at[3] = {}, want[3] = {160, 20, 0};
        ASSERT_EQ(0, UF_CURVE_ask_point_data(point, at)) << c.name;
        map_drawing_point_to_model(store_.gco_data, top, want);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(want[k], at[k], 1e-9) << c.name;
        UF_OBJ_disp_props_t props = {};
        ASSERT_EQ(0, UF_OBJ_ask_display_properties(point, &props));
        EXPECT_EQ(1, props.blank_status) << c.name;
        // Back on the drawing afterwards.
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(2, state) << c.name;
    }
    // A drawing NX does not know.
    drawing *lost = create_drawing(0);
    free(lost->name);
    lost->name = strdup("Sheet9");
    int lost_id = add(DRAWING, lost);
    UF_DRF_object_t objects[2];
    UF_DRF_init_object_structure(&objects[0]);
    UF_DRF_init_object_structure(&objects[1]);
    const int none[2] = {-1, -1};
    EXPECT_EQ(-1, check_datum_objects(store_.gco_data, store_.num_ents, lost_id, none, objects, 2));
    EXPECT_NE(std::string::npos, progress().find("Error in getting view tag for drawing view SHEET9@0")) << progress();
}

// Anchor points of a point-associative dimension stand at the feet of its
// extension lines in the member view that holds them, blanked and named;
// datums outside every view become points on the drawing. Under PT_ASSOC
// the record keeps its own extension lines. Lengths are millimetres.
TEST_F(DrawingViewMapTest, AnchorPointsAtExtensionLineFeet)
{
    int front = add_view("FRONT", 1, 0, 0, 100, 100);
    int top = add_view("TOP", 2, 100, 0, 200, 100);
    static_cast<view *>(store_.gco_data[front].entity)->model_origin = {40, 30};
    store_.gco_data[front].tg_id = 901;
    store_.gco_data[top].tg_id = 902;
    make_drawing({"FRONT_D", "TOP_D"});
    std::vector<int> views = views_of_drawing();
    translator_options.pt_assoc = 1;
    auto bits = [](float f) {
        int32_t v;
        memcpy(&v, &f, sizeof v);
        return v;
    };
    int target = add_point(7, 8, 0);
    store_.gco_data[target].he_id = 4000;
    store_.gco_data[target].header->realm = 'd';
    struct Case {
        const char *name;
        double l1[4], l2[4];  // extension lines x0 y0 x1 y1 on the drawing
        tag_t view;           // of the objects, 0 for the drawing's own
        bool turned;          // the points at the lines' far ends
    } cases[] = {
        {"feet in FRONT, lengths 10 and 12", {20, 20, 20, 30}, {60, 22, 60, 34}, 901, true},
        {"feet in FRONT, lengths 10 and 9", {20, 20, 20, 30}, {60, 22, 60, 31}, 901, false},
        {"outside every view", {300, 20, 300, 30}, {340, 20, 340, 30}, 0, false},
    };
    std::vector<tag_t> made;
    for (const Case &c : cases) {
        owned_dim2 d{valued_dimension2(40)};
        add_graphic(d.d, 1, DIM2_LINE, c.l1[0], c.l1[1], c.l1[2], c.l1[3]);
        add_graphic(d.d, 1, DIM2_LINE, c.l2[0], c.l2[1], c.l2[2], c.l2[3]);
        d.d->ndatum = 2;
        d.d->datum = (dim2_datum **)calloc(2, sizeof(dim2_datum *));
        d.d->datum[0] = (dim2_datum *)malloc(sizeof(dim2_datum));
        d.d->datum[1] = (dim2_datum *)malloc(sizeof(dim2_datum));
        *d.d->datum[0] = {-1, bits(320.0f), 2, bits(310.0f)};  // x in dim_point, y in picture
        *d.d->datum[1] = {4000, 0, 2, -1};
        UF_DRF_object_t objects[3];
        for (UF_DRF_object_t &o : objects)
            UF_DRF_init_object_structure(&o);
        int n = 0;
        EXPECT_EQ(0, create_datum_points(store_.gco_data, store_.num_ents, drawing_id, d.d, views.data(),
                                         (int)views.size(), objects, &n))
            << c.name;
        ASSERT_EQ(2, n) << c.name;
        EXPECT_EQ(c.l1[1], d.d->graphics[0]->dim_graphics.dim_line.start.y) << c.name;
        EXPECT_EQ(c.l2[1], d.d->graphics[1]->dim_graphics.dim_line.start.y) << c.name;
        tag_t sheet_view = NULL_TAG;
        ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("SHEET1@0", &sheet_view));
        double want[2][3] = {{310, 320, 0}, {7, 8, 0}};
        if (c.view) {
            const int f = c.turned ? 2 : 0;
            double feet[2][3] = {{c.l1[f], c.l1[f + 1], 0}, {c.l2[f], c.l2[f + 1], 0}};
            for (int k = 0; k < 2; k++) {
                map_drawing_point_to_model(store_.gco_data, front, feet[k]);
                memcpy(want[k], feet[k], sizeof feet[k]);
            }
        }
        for (int k = 0; k < 2; k++) {
            const UF_DRF_object_t &o = objects[k];
            EXPECT_EQ(c.view ? c.view : sheet_view, o.object_view_tag) << c.name << " " << k;
            EXPECT_EQ(c.view ? 1 : 5, o.object_assoc_type) << c.name << " " << k;
            double at[3] = {};
            ASSERT_EQ(0, UF_CURVE_ask_point_data(o.object_tag, at)) << c.name << " " << k;
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(want[k][j], at[j], 1e-4) << c.name << " " << k;
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            ASSERT_EQ(0, UF_OBJ_ask_name(o.object_tag, name));
            EXPECT_EQ("ENT" + std::to_string((int)o.object_tag), std::string(name)) << c.name;
            UF_OBJ_disp_props_t props = {};
            ASSERT_EQ(0, UF_OBJ_ask_display_properties(o.object_tag, &props));
            EXPECT_EQ(1, props.blank_status) << c.name;
            UF_ATTR_value_t value = {};
            EXPECT_EQ(0, UF_ATTR_read_value(o.object_tag, "QX_BLANKED", UF_ATTR_any, &value)) << c.name;
            made.push_back(o.object_tag);
        }
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(2, state) << c.name;
    }

    // As a user lists the saved part: every anchor point by its name.
    ASSERT_EQ(0, UF_PART_save());
    program_run run = run_program(NXPART_LIST_PROGRAM, {part()}, dir_.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    for (tag_t t : made)
        EXPECT_NE(std::string::npos, run.output.find("ENT" + std::to_string((int)t))) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("QX_BLANKED")) << run.output;
}

}  // namespace
