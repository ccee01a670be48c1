// The anchor objects of parallel, ordinate, perpendicular and angular
// point-associative dimensions: which member view each lands in, where the
// point or line stands in the model, and when a builder gives up. A
// drawing "SHEET1" shows FRONT (picture 1, drawing x 0 to 100, scale 1,
// model origin at (40, 30)) and TOP (picture 2, x 100 to 200, scale 0.5,
// model origin at (150, 50)); a drawing point (x, y) is the model point
// ((x - 40) / 1, (y - 30) / 1) in FRONT and ((x - 150) / 0.5,
// (y - 50) / 0.5) in TOP. Lengths are millimetres; points agree to 1e-9 mm.
#include "tests/nx_write/dimensions/drawing_fixture.h"
#include "tests/apps/run_program.h"

#include "gco/records/rec_topology.h"
#include "nx_write/dimensions/datum_lines.h"
#include "nx_write/dimensions/datum_point_builders.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

const tag_t FRONT_TAG = 901, TOP_TAG = 902, LINE_TAG = 777;

int32_t bits(float f)
{
    int32_t v;
    memcpy(&v, &f, sizeof v);
    return v;
}

// One object as a builder should fill it: an anchor point or line at
// `at` (a line from at to to), or an entity's own tag; 0 in view for the
// drawing's own view.
struct want_object {
    int assoc_type, modifier;
    tag_t view;
    double at[3];
    tag_t own = NULL_TAG;
    bool line = false;
    double to[3] = {0, 0, 0};
};

using builder_fn = int (*)(gco_data *, int, int, const dimension2 *, const int *, int, UF_DRF_object_t *, int *);

struct datum_case {
    const char *name;
    std::vector<dim2_datum> datums;  // he_id, picture, type, dim_point
    int picture_number;
    int status, n;
    std::vector<want_object> want;
    bool no_views = false;
};

class DatumBuildersTest : public DrawingTest {
protected:
    int front = -1, top = -1;
    std::vector<int> views;
    tag_t sheet_view = NULL_TAG;

    void SetUp() override
    {
        DrawingTest::SetUp();
        front = add_view("FRONT", 1, 0, 0, 100, 100);
        top = add_view("TOP", 2, 100, 0, 200, 100);
        place(front, 40, 30, 1);
        place(top, 150, 50, 0.5);
        store_.gco_data[front].tg_id = FRONT_TAG;
        store_.gco_data[top].tg_id = TOP_TAG;
        make_drawing({"FRONT_D", "TOP_D"});
        views = views_of_drawing();
        ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("SHEET1@0", &sheet_view));
    }
    void place(int id, double ox, double oy, double scale)
    {
        view *v = static_cast<view *>(store_.gco_data[id].entity);
        v->model_origin = {ox, oy};
        v->scale = {scale, scale};
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                v->model_to_draw[r][c] = r == c;
    }
    int with_he(int id, int he, char realm = 'm')
    {
        store_.gco_data[id].he_id = he;
        store_.gco_data[id].header->realm = realm;
        return id;
    }
    static void set_datums(dimension2 *d, const std::vector<dim2_datum> &datums)
    {
        d->ndatum = (int)datums.size();
        d->datum = (dim2_datum **)calloc(datums.size(), sizeof(dim2_datum *));
        for (size_t i = 0; i < datums.size(); i++) {
            d->datum[i] = (dim2_datum *)malloc(sizeof(dim2_datum));
            *d->datum[i] = datums[i];
        }
    }
    void expect_objects(const char *name, const UF_DRF_object_t *objects, const std::vector<want_object> &want)
    {
        for (size_t k = 0; k < want.size(); k++) {
            const UF_DRF_object_t &o = objects[k];
            const want_object &w = want[k];
            SCOPED_TRACE(std::string(name) + " object " + std::to_string(k));
            EXPECT_EQ(w.assoc_type, o.object_assoc_type);
            EXPECT_EQ(w.modifier, o.object_assoc_modifier);
            EXPECT_EQ(w.view ? w.view : sheet_view, o.object_view_tag);
            if (w.own) {
                EXPECT_EQ(w.own, o.object_tag);
                continue;
            }
            ASSERT_NE(NULL_TAG, o.object_tag);
            double got[6] = {};
            if (w.line) {
                UF_CURVE_line_t l;
                ASSERT_EQ(0, UF_CURVE_ask_line_data(o.object_tag, &l));
                memcpy(got, l.start_point, sizeof l.start_point);
                memcpy(got + 3, l.end_point, sizeof l.end_point);
            } else {
                ASSERT_EQ(0, UF_CURVE_ask_point_data(o.object_tag, got));
            }
            for (int j = 0; j < 3; j++) {
                EXPECT_NEAR(w.at[j], got[j], 1e-9) << j;
                if (w.line) {
                    EXPECT_NEAR(w.to[j], got[3 + j], 1e-9) << j;
                }
            }
            char ent[UF_OBJ_NAME_BUFSIZE] = "";
            ASSERT_EQ(0, UF_OBJ_ask_name(o.object_tag, ent));
            EXPECT_EQ("ENT" + std::to_string((int)o.object_tag), std::string(ent));
            UF_OBJ_disp_props_t props = {};
            ASSERT_EQ(0, UF_OBJ_ask_display_properties(o.object_tag, &props));
            EXPECT_EQ(1, props.blank_status);
            UF_ATTR_value_t value = {};
            EXPECT_EQ(0, UF_ATTR_read_value(o.object_tag, "QX_BLANKED", UF_ATTR_any, &value));
        }
    }
    // The builder on the record of the case's datums and picture number:
    // its status, how many objects and which, and NX back on the drawing.
    void run_case(builder_fn builder, const datum_case &c)
    {
        owned_dim2 d{valued_dimension2(10)};
        d.d->picture_number = c.picture_number;
        set_datums(d.d, c.datums);
        UF_DRF_object_t objects[3];
        for (UF_DRF_object_t &obj : objects)
            UF_DRF_init_object_structure(&obj);
        int n = 0;
        EXPECT_EQ(c.status,
                  builder(store_.gco_data, store_.num_ents, drawing_id, d.d, c.no_views ? nullptr : views.data(),
                          c.no_views ? 0 : (int)views.size(), objects, &n))
            << c.name;
        EXPECT_EQ(c.n, n) << c.name;
        expect_objects(c.name, objects, c.want);
        expect_on_drawing(c.name);
    }
    void expect_on_drawing(const char *name)
    {
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(2, state) << name;
    }
};

// Each datum lands in the view of its own picture (the dimension's where
// it names none), a drawing entity's point carried into the model through
// that view; end datums become the curve at parameters 0 and 1, a float
// parameter is normalised, a vertex gives its position. A bare drawing
// position goes onto the drawing; one whose x reads 0 is not set and ends
// the builder, as does a curve that cannot be evaluated.
TEST_F(DatumBuildersTest, ParamPointsEachInTheViewOfItsPicture)
{
    const double o[3] = {0, 0, 0}, x10[3] = {10, 0, 0};
    const int line5000 = with_he(add_line(o, x10), 5000);
    store_.gco_data[line5000].tg_id = LINE_TAG;
    const double bend[9] = {0, 0, 0, 10, 0, 0, 10, 10, 0};
    with_he(add(STRING, create_string(301, 3, bend, 304)), 5001);
    const double org[3] = {1, 2, 3};
    with_he(add(VERTEX, create_vertex(2300, org, -1, 0, nullptr)), 5002);
    with_he(add_point(160, 60, 0), 5003, 'd');
    const double lone[3] = {4, 4, 4};
    with_he(add(STRING, create_string(301, 1, lone, 304)), 5004);
    const datum_case cases[] = {
        {"ends in their pictures",
         {{5000, 1, 2, 1}, {5000, 2, 2, 2}},
         1,
         0,
         2,
         {{1, 1, FRONT_TAG, {0, 0, 0}}, {1, 1, TOP_TAG, {10, 0, 0}}}},
        {"own objects",
         {{5000, 1, 2, 0}, {5000, 1, 2, 0}},
         1,
         0,
         2,
         {{1, 1, FRONT_TAG, {}, LINE_TAG}, {1, 2, FRONT_TAG, {}, LINE_TAG}}},
        {"normalised parameter, vertex in the dimension's view",
         {{5001, 0, 2, bits(0.5f)}, {5002, 0, 2, 1}},
         2,
         0,
         2,
         {{1, 1, TOP_TAG, {10, 0, 0}}, {1, 1, TOP_TAG, {1, 2, 3}}}},
        {"drawing point into the model",
         {{5003, 2, 2, 1}, {5000, 2, 2, 2}},
         1,
         0,
         2,
         {{1, 1, TOP_TAG, {20, 20, 0}}, {1, 1, TOP_TAG, {10, 0, 0}}}},
        {"drawing position",
         {{-1, bits(310.0f), 2, bits(320.0f)}, {5000, 1, 2, 1}},
         1,
         0,
         2,
         {{5, 0, 0, {320, 310, 0}}, {1, 1, FRONT_TAG, {0, 0, 0}}}},
        {"position x 0.0 not set", {{5000, 1, 2, 1}, {-1, bits(25.0f), 2, bits(0.0f)}}, 1, -1, 1, {}},
        {"curve not evaluated", {{5004, 1, 2, bits(0.7f)}}, 1, -1, 0, {}},
        {"no views: own objects on the drawing",
         {{5000, 1, 2, 1}, {5000, 1, 2, 2}},
         1,
         0,
         2,
         {{1, 1, 0, {}, LINE_TAG}, {1, 2, 0, {}, LINE_TAG}},
         true},
    };
    for (const datum_case &c : cases)
        run_case(create_datum_param_points, c);
    // A class-1 dimension whose datum holds a parameter is made here too.
    owned_dim2 d{valued_dimension2(10)};
    d.d->picture_number = 1;
    set_datums(d.d, {{5001, 1, 2, bits(0.5f)}, {5000, 1, 2, 2}});
    UF_DRF_object_t objects[3];
    for (UF_DRF_object_t &obj : objects)
        UF_DRF_init_object_structure(&obj);
    int n = 0;
    EXPECT_EQ(0, create_datum_points(store_.gco_data, store_.num_ents, drawing_id, d.d, views.data(), (int)views.size(),
                                     objects, &n));
    expect_objects("parameter under class 1", objects, {{1, 1, FRONT_TAG, {10, 0, 0}}, {1, 1, FRONT_TAG, {10, 0, 0}}});
}

// Ordinate datums all land in the view of the dimension's picture number,
// an arc datum at its centre; an arc at an end is skipped; a dimension
// whose picture names no view gets nothing.
TEST_F(DatumBuildersTest, OrdinateDatumsInTheDimensionView)
{
    const double o[3] = {0, 0, 0}, x10[3] = {10, 0, 0};
    with_he(add_line(o, x10), 5000);
    with_he(add_arc(5, 6, 10, 0, 90), 6000);
    const datum_case cases[] = {
        {"arc centre",
         {{6000, 1, 5, -1}, {5000, 1, 2, 2}},
         1,
         0,
         2,
         {{1, 1, FRONT_TAG, {5, 6, 0}}, {1, 1, FRONT_TAG, {10, 0, 0}}}},
        {"arc at end 1 skipped", {{6000, 1, 5, 1}, {5000, 1, 2, 1}}, 2, 0, 1, {{1, 1, TOP_TAG, {0, 0, 0}}}},
        {"drawing position into the model",
         {{-1, bits(40.0f), 2, bits(50.0f)}, {5000, 1, 2, 1}},
         1,
         0,
         2,
         {{1, 1, FRONT_TAG, {10, 10, 0}}, {1, 1, FRONT_TAG, {0, 0, 0}}}},
        {"no view of the picture", {{5000, 1, 2, 1}, {5000, 1, 2, 2}}, 9, -1, 0, {}},
    };
    for (const datum_case &c : cases)
        run_case(create_datums_for_ordinate_dim, c);
}

// A perpendicular dimension: the third datum's drawing line becomes an
// anchor line in the dimension's view, then the other datum's point; a
// model line without a view is its own object. Three datums, a line third
// and another datum beside it are needed.
TEST_F(DatumBuildersTest, PerpendicularLineThenPoint)
{
    const double a[3] = {20, 40, 0}, b[3] = {80, 40, 0};
    with_he(add_line(a, b), 7000, 'd');
    const double o[3] = {0, 0, 0}, y5[3] = {0, 5, 0};
    const int line7002 = with_he(add_line(o, y5), 7002);
    store_.gco_data[line7002].tg_id = LINE_TAG;
    with_he(add_point(3, 4, 0), 7001);
    want_object line{1, 1, FRONT_TAG, {-20, 10, 0}};
    line.line = true;
    line.to[0] = 40, line.to[1] = 10;
    const datum_case cases[] = {
        {"drawing line in FRONT",
         {{7001, 1, 2, 1}, {7000, 1, 3, 0}, {7000, 1, 3, 0}},
         1,
         0,
         2,
         {line, {1, 1, FRONT_TAG, {3, 4, 0}}}},
        {"view from a datum's picture",
         {{7000, 1, 3, 0}, {7001, 1, 2, 2}, {7000, 1, 3, 0}},
         9,
         0,
         2,
         {line, {1, 1, FRONT_TAG, {3, 4, 0}}}},
        {"model line, no view",
         {{7001, 0, 2, 1}, {7002, 0, 3, 0}, {7002, 0, 3, 0}},
         9,
         0,
         2,
         {{1, 1, 0, {}, LINE_TAG}, {5, 0, 0, {3, 4, 0}}}},
        {"two datums", {{7001, 1, 2, 1}, {7000, 1, 3, 0}}, 1, -1, 0, {}},
        {"third no line", {{7001, 1, 2, 1}, {7000, 1, 3, 0}, {7001, 1, 2, 1}}, 1, -1, 0, {}},
        {"every datum the line", {{7000, 1, 3, 0}, {7000, 1, 3, 0}, {7000, 1, 3, 0}}, 1, -1, 1, {line}},
        {"other datum at dim_point 0", {{7001, 1, 2, 0}, {7000, 1, 3, 0}, {7000, 1, 3, 0}}, 1, -1, 1, {line}},
    };
    for (const datum_case &c : cases)
        run_case(create_datums_for_perp_dim, c);
}

struct line_case {
    const char *name;
    std::vector<std::array<double, 4>> extension;  // x0 y0 x1 y1 on the drawing
    std::vector<std::array<double, 2>> arrows;
    bool arc;  // a dimension arc about (50, 50)
    int status, n;
    std::vector<want_object> want;
};

// An angular dimension's anchor lines run a tenth of the way along each
// extension line from its foot, or from the arc's centre towards each
// arrow, in the view that holds the first foot (or arrow); three arrows,
// no arc or feet outside every view give none.
TEST_F(DatumBuildersTest, AngularDatumLines)
{
    auto line = [](tag_t view, double x0, double y0, double x1, double y1) {
        want_object w{1, 1, view, {x0, y0, 0}};
        w.line = true;
        w.to[0] = x1, w.to[1] = y1;
        return w;
    };
    const line_case cases[] = {
        {"extension lines in TOP",
         {{120, 20, 120, 80}, {180, 20, 180, 80}},
         {},
         false,
         0,
         2,
         {line(TOP_TAG, -60, -60, -60, -48), line(TOP_TAG, 60, -60, 60, -48)}},
        {"arrows about the arc centre",
         {},
         {{60, 50}, {50, 60}},
         true,
         0,
         2,
         {line(FRONT_TAG, 10, 20, 11, 20), line(FRONT_TAG, 10, 20, 10, 21)}},
        {"three arrows", {}, {{60, 50}, {50, 60}, {40, 50}}, true, -1, 0, {}},
        {"no arc", {}, {{60, 50}, {50, 60}}, false, -1, 0, {}},
        {"feet outside every view", {{300, 20, 300, 80}, {340, 20, 340, 80}}, {}, false, -1, 0, {}},
    };
    for (const line_case &c : cases) {
        owned_dim2 d{valued_dimension2(90)};
        for (const auto &e : c.extension)
            add_graphic(d.d, 1, DIM2_LINE, e[0], e[1], e[2], e[3]);
        if (c.arc) {
            add_graphic(d.d, 0, DIM2_ARC, 0, 0, 0, 0);
            d.d->graphics[d.d->ngraphics - 1]->dim_graphics.dim_arc = {{50, 50}, 10, 0, 90};
        }
        for (const auto &a : c.arrows)
            add_arrow(d.d, 1, a[0], a[1]);
        UF_DRF_object_t objects[3];
        for (UF_DRF_object_t &obj : objects)
            UF_DRF_init_object_structure(&obj);
        int n = 0;
        EXPECT_EQ(c.status, create_datum_lines(store_.gco_data, drawing_id, d.d, views.data(), (int)views.size(),
                                               (int)c.extension.size(), objects, &n))
            << c.name;
        EXPECT_EQ(c.n, n) << c.name;
        expect_objects(c.name, objects, c.want);
        expect_on_drawing(c.name);
    }
}

// As a user runs it: the datum objects of three records on a drawing with
// FRONT and TOP (the member views' own tags), saved and listed by
// nxpart_list. A distance gets blanked points named "ENT" and their tag at
// its extension line feet in FRONT_D@1, an angle in TOP two short lines in
// TOP_D@2, and an angle whose feet lie outside every view lines on the
// drawing itself.
TEST_F(DatumBuildersTest, AnchorObjectsOfThreeRecordsListed)
{
    tag_t front_view = NULL_TAG, top_view = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("FRONT_D@1", &front_view));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("TOP_D@2", &top_view));
    store_.gco_data[front].tg_id = (int32_t)front_view;
    store_.gco_data[top].tg_id = (int32_t)top_view;
    with_he(add_point(3, 4, 0), 8000);
    with_he(add_point(9, 4, 0), 8001);
    owned_dim2 distance{valued_dimension2(40)}, angle{valued_dimension2(90)}, outside{valued_dimension2(90)};
    add_graphic(distance.d, 1, DIM2_LINE, 20, 20, 20, 30);
    add_graphic(distance.d, 1, DIM2_LINE, 60, 20, 60, 30);
    set_datums(distance.d, {{8000, 1, 2, 0}, {8001, 1, 2, 0}});
    add_graphic(angle.d, 1, DIM2_LINE, 120, 20, 120, 80);
    add_graphic(angle.d, 1, DIM2_LINE, 180, 20, 180, 80);
    add_graphic(outside.d, 1, DIM2_LINE, 300, 20, 300, 80);
    add_graphic(outside.d, 1, DIM2_LINE, 340, 20, 340, 80);

    UF_DRF_object_t objects[3][3];
    for (auto &row : objects)
        for (UF_DRF_object_t &o : row)
            UF_DRF_init_object_structure(&o);
    int n[3] = {0, 0, 0};
    EXPECT_EQ(0, create_datum_points(store_.gco_data, store_.num_ents, drawing_id, distance.d, views.data(),
                                     (int)views.size(), objects[0], &n[0]));
    EXPECT_EQ(0, create_datum_lines(store_.gco_data, drawing_id, angle.d, views.data(), (int)views.size(), 2,
                                    objects[1], &n[1]));
    // No view holds the feet: the caller puts the lines on the drawing.
    EXPECT_EQ(-1, create_datum_lines(store_.gco_data, drawing_id, outside.d, views.data(), (int)views.size(), 2,
                                     objects[2], &n[2]));
    EXPECT_EQ(0, create_datum_lines_in_drawing(sheet_view, outside.d, 2, objects[2], &n[2]));
    ASSERT_EQ(2, n[0]);
    ASSERT_EQ(2, n[1]);
    ASSERT_EQ(2, n[2]);
    expect_objects("distance", objects[0], {{1, 1, front_view, {-20, -10, 0}}, {1, 1, front_view, {20, -10, 0}}});
    want_object drawing_line{1, 1, 0, {300, 20, 0}};
    drawing_line.line = true;
    drawing_line.to[0] = 300, drawing_line.to[1] = 26;
    expect_objects("outside", objects[2], {drawing_line});

    ASSERT_EQ(0, UF_PART_save());
    program_run run = run_program(NXPART_LIST_PROGRAM, {part()}, dir_.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    auto listing_of = [&run](tag_t t) {
        const std::string name = "ENT" + std::to_string((int)t);
        size_t at = run.output.find(name);
        if (at == std::string::npos)
            return std::string();
        size_t start = run.output.rfind('\n', at);
        size_t next = run.output.find("\n", at);
        while (next != std::string::npos && next + 2 < run.output.size() && run.output.compare(next + 1, 2, "  ") == 0)
            next = run.output.find('\n', next + 1);
        return run.output.substr(start == std::string::npos ? 0 : start + 1,
                                 next == std::string::npos ? std::string::npos : next - start);
    };
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 2; k++) {
            const std::string entry = listing_of(objects[r][k].object_tag);
            SCOPED_TRACE(entry);
            EXPECT_NE(std::string::npos, entry.find("QX_BLANKED")) << run.output;
            EXPECT_NE(std::string::npos, entry.find(r == 0 ? "point" : "line")) << run.output;
            const bool on_drawing = entry.find("dependent in view 'SHEET1@0'") != std::string::npos;
            EXPECT_EQ(r == 2, on_drawing) << run.output;
        }
    EXPECT_EQ(front_view, objects[0][0].object_view_tag);
    EXPECT_EQ(top_view, objects[1][0].object_view_tag);
    EXPECT_EQ(top_view, objects[1][1].object_view_tag);
    EXPECT_EQ(sheet_view, objects[2][1].object_view_tag);
}

}  // namespace
