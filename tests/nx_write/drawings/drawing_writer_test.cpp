// Drawings and drawing views: sheet size, units, names and projection of a
// drawing; name, placement, scale, boundary, hidden lines, clipping and
// perspective of a view placed on it.
#include "tests/nx_write/core/session/writer_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "nx_write/drawings/drawing_writer.h"
#include "platform/nx_drafting/nx_open_drafting.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {

class DrawingWriterTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        nx_writer.proj_angle = 1;
        nx_writer.proj_angle_second = 0;
        open_new_part();
        // What every model holds: a point for the views to show.
        add_point(10, 20, 30);
    }
    // A DRAWING of the units, sheet from (x0, y0) to (x1, y1) millimetres.
    int add_drawing(const char *name, double units = 1.0, double x0 = 100, double y0 = 50, double x1 = 520,
                    double y1 = 347)
    {
        drawing *d =
            create_drawing(1000, name, 1, units, x0, y0, x1, y1, 1.0, 0, static_cast<const int32_t *>(nullptr), 0,
                           static_cast<const uint16_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr), 0, 0);
        return add(DRAWING, d);
    }
    // A front VIEW on the drawing at model origin (ox, oy) on the sheet,
    // depth zmin to zmax (millimetres).
    int add_view(const char *name, int drawing_id, double scale = 1.0, double ox = 200, double oy = 150,
                 double zmin = -50, double zmax = 50, int hidden_font = 2)
    {
        const double rows[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
        view *v =
            create_view(1602, name, 1, drawing_id, 120.0, 70.0, 300.0, 230.0, zmin, zmax, scale, scale, ox, oy, rows, 0,
                        static_cast<const uint16_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr), 0, 0.0, 0.0,
                        0.0, 1, 0, hidden_font, 1, 0.0, 1, 0, 1, 1, 0.0, 1, 0, 0, 0, -1, -1);
        return add(VIEW, v);
    }
    int write_drawing(int id)
    {
        tag_t t = NULL_TAG;
        int s = wr_drawing_ug(store_.gco_data, store_.num_ents, id, &t);
        store_.gco_data[id].tg_id = static_cast<int32_t>(t);
        return s;
    }
    // The view made and placed as the writer's view pass does.
    int write_and_place(int id)
    {
        tag_t t = NULL_TAG;
        int s = wr_view_ug(store_.gco_data, store_.num_ents, id, &t);
        if (s != 0)
            return s;
        store_.gco_data[id].tg_id = static_cast<int32_t>(t);
        return add_view_to_drawing_ug(store_.gco_data, store_.num_ents, id);
    }
    // A section line (DIMENSION2 of type 22) of the kind: an arrow graphic at
    // each end, whose symbol's angle is the arrows' direction turned half way
    // round (degrees), and the cut from `at` along `step` (drawing millimetres).
    int add_section_line(int sub_type, const double at[2], const double step[2], double symbol_angle)
    {
        dimension2 *r = static_cast<dimension2 *>(calloc(1, sizeof(dimension2)));
        r->type = DIMENSION2;
        r->dim_type = 22;
        r->sub_type = sub_type;
        r->ngraphics = 3;
        r->graphics = static_cast<dim2_graphics **>(calloc(3, sizeof(dim2_graphics *)));
        r->nsymbols = 2;
        r->term_symbols = static_cast<dim2_term_symbol **>(calloc(2, sizeof(dim2_term_symbol *)));
        const double ends[4] = {-5, 0, 30, 35};
        for (int g = 0; g < 3; g++) {
            dim2_graphics *gr = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
            gr->dim_graphics.dim_line.start = {at[0] + ends[g] * step[0], at[1] + ends[g] * step[1]};
            gr->dim_graphics.dim_line.end = {at[0] + ends[g + 1] * step[0], at[1] + ends[g + 1] * step[1]};
            if (g != 1) {
                gr->nsymbols = 1;
                gr->term_symbols = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
                gr->term_symbols[0] = g / 2;
                dim2_term_symbol *ts = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
                ts->angle = symbol_angle;
                r->term_symbols[g / 2] = ts;
            }
            r->graphics[g] = gr;
        }
        return add(DIMENSION2, r);
    }
    std::string name_of(tag_t t)
    {
        char n[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(t, n);
        return n;
    }
};

TEST_F(DrawingWriterTest, DrawingUnitsSizeAndProjection)
{
    struct row {
        double units;
        int proj_code;  // the writer's default projection
        int status;
        int nx_units;
        int projection;
    } rows[] = {
        {1.0, projection_angle_code(nullptr), 0, 1, 1},
        {25.4, projection_angle_code("1"), 0, 2, 2},
        {1.0 + 5e-7, 0, 0, 1, 1},
        {2.0, 1, -1, 0, 0},
        {25.5, 1, -1, 0, 0},
    };
    int i = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(r.units);
        nx_writer.proj_angle = r.proj_code;
        translator_options.write_status = 0;
        std::string name = "SHEET" + std::to_string(++i);
        int id = add_drawing(name.c_str(), r.units);
        EXPECT_EQ(write_drawing(id), r.status);
        tag_t t = static_cast<tag_t>(store_.gco_data[id].tg_id);
        if (r.status != 0) {
            EXPECT_EQ(t, NULL_TAG);
            EXPECT_EQ(translator_options.write_status, 1);
            EXPECT_NE(progress().find("Error - Drawing units are not handled by UG"), std::string::npos);
            continue;
        }
        UF_DRAW_info_t info = {};
        ASSERT_EQ(UF_DRAW_ask_drawing_info(t, &info), 0);
        EXPECT_EQ(info.drawing_units, r.nx_units);
        EXPECT_EQ(info.projection_angle, r.projection);
        // Length (width) then height, in the drawing's units, as the
        // stand-in's drawings hold them: a landscape A3.
        EXPECT_NEAR(info.size[0], 420.0, 1e-9);
        EXPECT_NEAR(info.size[1], 297.0, 1e-9);
    }
}

TEST_F(DrawingWriterTest, DrawingNameKeepsBlanksInUpperCase)
{
    int id = add_drawing("Sheet a");
    ASSERT_EQ(write_drawing(id), 0);
    tag_t t = static_cast<tag_t>(store_.gco_data[id].tg_id);
    EXPECT_EQ(name_of(t), "SHEET A");
    EXPECT_STREQ(current_view_name_ug(), "SHEET A@0");
    tag_t sheet = NULL_TAG;
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("SHEET A@0", &sheet), 0);
    EXPECT_NE(sheet, NULL_TAG);
}

TEST_F(DrawingWriterTest, ViewNamesAreSuffixedAndShortened)
{
    int d = add_drawing("SHEET 1");
    ASSERT_EQ(write_drawing(d), 0);
    struct row {
        const char *name;
        const char *nx_name;
    } rows[] = {
        {"front", "FRONT_D"},
        {"side view#2", "SIDE VIEW_2_D"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "ABCDEFGHIJKLMTUVWXYZ1234_D"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        int v = add_view(r.name, d);
        tag_t t = NULL_TAG;
        ASSERT_EQ(wr_view_ug(store_.gco_data, store_.num_ents, v, &t), 0);
        EXPECT_STREQ(current_view_name_ug(), r.nx_name);
        EXPECT_EQ(name_of(t), r.nx_name);
        EXPECT_EQ(strlen(r.nx_name) <= 26, true);
    }
}

TEST_F(DrawingWriterTest, PlacedViewTakesReferencePointScaleAndBoundary)
{
    int d = add_drawing("SHEET 1");
    ASSERT_EQ(write_drawing(d), 0);
    int v = add_view("FRONT", d, 0.5, 200, 150);
    ASSERT_EQ(write_and_place(v), 0);
    tag_t member = static_cast<tag_t>(store_.gco_data[v].tg_id);
    EXPECT_EQ(name_of(member), current_view_name_ug());
    EXPECT_EQ(std::string(current_view_name_ug()).rfind("FRONT_D@", 0), 0u);
    double ref[2] = {0, 0}, scale = 0;
    ASSERT_EQ(uc6442(current_view_name_ug(), ref, &scale), 0);
    // Model origin less the sheet's lower-left corner, millimetres.
    EXPECT_NEAR(ref[0], 100.0, 1e-9);
    EXPECT_NEAR(ref[1], 100.0, 1e-9);
    EXPECT_NEAR(scale, 0.5, 1e-12);
    double b[4] = {0, 0, 0, 0};
    ASSERT_EQ(UF_DRAW_ask_view_borders(member, b), 0);
    const double want[4] = {20, 20, 200, 180};
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(b[k], want[k], 1e-9) << k;
    tag_t dt = static_cast<tag_t>(store_.gco_data[d].tg_id);
    int n = 0;
    ASSERT_EQ(UF_DRAW_ask_num_views(dt, &n), 0);
    EXPECT_EQ(n, 1);
    // A view without perspective stays orthographic.
    EXPECT_FALSE(nx_open::view_perspective(member));
}

// A view fitted round model objects that lie off the model origin: NX puts
// the view's centre at the reference point, so the reference point is where
// the store view draws that centre, and the model origin lands at the
// view's model origin on the sheet (for a metric and an inch drawing of a
// millimetre model: the centre's offset is in the drawing's units).
TEST_F(DrawingWriterTest, FittedViewKeepsTheModelOriginWhereTheStoreViewDrawsIt)
{
    const double at[3] = {10, 20, 30};  // mm, off the origin
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    struct row {
        const char *name;
        double units, scale, ox, oy, corner[2];
    } rows[] = {
        {"SHEET MM", 1.0, 0.5, 200, 150, {100, 50}},
        {"SHEET IN", 25.4, 2.0, 8, 6, {100, 50}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        int d = add_drawing(r.name, r.units, r.corner[0], r.corner[1], r.corner[0] + 420, r.corner[1] + 297);
        ASSERT_EQ(write_drawing(d), 0);
        int v = add_view("FRONT", d, r.scale, r.ox, r.oy);
        ASSERT_EQ(write_and_place(v), 0) << progress();
        double ref[2] = {0, 0}, scale = 0, centre[3] = {0, 0, 0}, cscale = 0;
        ASSERT_EQ(uc6442(current_view_name_ug(), ref, &scale), 0);
        ASSERT_EQ(uc6430(current_view_name_ug(), centre, &cscale), 0);
        ASSERT_GT(std::fabs(centre[0]) + std::fabs(centre[2]), 1.0);  // the fit moved the centre
        // FRONT's rows (1 0 0) and (0 0 1): the origin is the centre less
        // scale x (centre.x, centre.z) in drawing units.
        const double f = r.units == 1.0 ? 1.0 : 1.0 / 25.4;
        EXPECT_NEAR(ref[0] - scale * f * centre[0], r.ox - r.corner[0], 1e-9);
        EXPECT_NEAR(ref[1] - scale * f * centre[2], r.oy - r.corner[1], 1e-9);
    }
}

// A view turned on its drawing (the store's model_to_draw holds its axes
// after the turn, draw_angle the turn): the modelling view takes FRONT's
// axes before the turn, the member view the angle in degrees, and the
// model origin still lands at the view's model origin on the sheet through
// the turned axes. A view without draw_data is not turned.
TEST_F(DrawingWriterTest, TurnedViewKeepsItsAxesAndTakesItsAngle)
{
    const double at[3] = {10, 20, 30};  // mm, off the origin
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    int d = add_drawing("SHEET 1");
    ASSERT_EQ(write_drawing(d), 0);
    const double pi = std::acos(-1.0);
    struct row {
        const char *name;
        int draw_data;
        double radians, degrees;  // given, and as the member view holds it
    } rows[] = {
        {"T30", 1, pi / 6, 30}, {"T90", 1, pi / 2, 90}, {"TM90", 1, -pi / 2, 270},
        {"T180", 1, pi, 180},   {"TOFF", 0, pi / 6, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        int id = add_view(r.name, d, 0.5, 200, 150);
        view *v = static_cast<view *>(store_.gco_data[id].entity);
        const double a = r.draw_data ? r.radians : 0.0, c = std::cos(a), s = std::sin(a);
        const double front[2][3] = {{1, 0, 0}, {0, 0, 1}};
        for (int k = 0; k < 3; k++) {
            v->model_to_draw[0][k] = c * front[0][k] - s * front[1][k];
            v->model_to_draw[1][k] = s * front[0][k] + c * front[1][k];
        }
        v->draw_data = r.draw_data;
        v->draw_angle = r.radians;
        tag_t t = NULL_TAG;
        ASSERT_EQ(wr_view_ug(store_.gco_data, store_.num_ents, id, &t), 0) << progress();
        const std::string modelling = current_view_name_ug();
        store_.gco_data[id].tg_id = static_cast<int32_t>(t);
        ASSERT_EQ(add_view_to_drawing_ug(store_.gco_data, store_.num_ents, id), 0) << progress();
        double m[9];
        ASSERT_EQ(uc6433(modelling.c_str(), m), 0);
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(front[0][k], m[k], 1e-12) << k;
            EXPECT_NEAR(front[1][k], m[3 + k], 1e-12) << k;
        }
        double degrees = -1;
        ASSERT_EQ(UF_DRAW_ask_view_angle(static_cast<tag_t>(store_.gco_data[id].tg_id), &degrees), 0);
        EXPECT_NEAR(r.degrees, degrees, 1e-9);
        double ref[2] = {0, 0}, scale = 0, centre[3] = {0, 0, 0}, cscale = 0;
        ASSERT_EQ(uc6442(current_view_name_ug(), ref, &scale), 0);
        ASSERT_EQ(uc6430(current_view_name_ug(), centre, &cscale), 0);
        double drawn[2] = {0, 0};
        for (int r2 = 0; r2 < 2; r2++)
            for (int k = 0; k < 3; k++)
                drawn[r2] += v->model_to_draw[r2][k] * centre[k];
        EXPECT_NEAR(ref[0] - scale * drawn[0], 100.0, 1e-9);  // mm: model origin less the sheet's corner
        EXPECT_NEAR(ref[1] - scale * drawn[1], 100.0, 1e-9);
    }
}

// A view's layer mask on its NX views: NX layer n shows the store's layer
// n, where the writer puts an entity of that layer, and NX layer 256 the
// store's layer 0 (a CATIA view showing only layers 0, 2 and 255).
TEST_F(DrawingWriterTest, ViewLayersAreTheLayersItsEntitiesLieOn)
{
    int d = add_drawing("SHEET 1");
    ASSERT_EQ(write_drawing(d), 0);
    int v = add_view("TOP", d);
    view *rec = static_cast<view *>(store_.gco_data[v].entity);
    rec->layer_mask_count = 256;
    rec->layer_mask = static_cast<uint16_t *>(calloc(16, sizeof(uint16_t)));
    for (int layer : {0, 2, 255})
        rec->layer_mask[layer / 16] = static_cast<uint16_t>(rec->layer_mask[layer / 16] | (0x8000 >> (layer % 16)));
    ASSERT_EQ(write_and_place(v), 0) << progress();
    for (const std::string &name : {std::string("TOP_D"), std::string(current_view_name_ug())}) {
        SCOPED_TRACE(name);
        int kind = 0, layers[256] = {0};
        ASSERT_EQ(uc6446(name.c_str(), &kind, layers), 0);
        EXPECT_EQ(kind, 2);
        for (int n = 1; n <= 256; n++)
            EXPECT_EQ(layers[n - 1], n == 2 || n == 255 || n == 256 ? 1 : 0) << "NX layer " << n;
    }
}

TEST_F(DrawingWriterTest, MemberViewNameIsTheOneNxGave)
{
    int d = add_drawing("SHEET 1");
    ASSERT_EQ(write_drawing(d), 0);
    // A member view already in the part shifts NX's numbering.
    ASSERT_EQ(uc6450("", "OLD", 0, 0), 0);
    tag_t old = NULL_TAG, member = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("OLD", &old), 0);
    UF_DRAW_view_info_t info;
    UF_DRAW_initialize_view_info(&info);
    const double ref[2] = {10, 10};
    ASSERT_EQ(UF_DRAW_import_view_nocheck(static_cast<tag_t>(store_.gco_data[d].tg_id), old, ref, &info, &member), 0);
    reset_view_counter_ug();
    int v = add_view("FRONT", d);
    ASSERT_EQ(write_and_place(v), 0);
    EXPECT_EQ(view_counter_ug(), 1);
    tag_t placed = static_cast<tag_t>(store_.gco_data[v].tg_id);
    EXPECT_NE(placed, NULL_TAG);
    EXPECT_EQ(std::string(current_view_name_ug()), name_of(placed));
    EXPECT_EQ(std::string(current_view_name_ug()), "FRONT_D@2");
}

TEST_F(DrawingWriterTest, HiddenLineFontOfPlacedView)
{
    int d = add_drawing("SHEET 1");
    ASSERT_EQ(write_drawing(d), 0);
    struct row {
        int gco_font;
        int nx_font;
    } rows[] = {{2, 2}, {7, 7}, {8, 1}, {-3, 1}};
    int i = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(r.gco_font);
        std::string name = "V" + std::to_string(++i);
        int v = add_view(name.c_str(), d, 1.0, 200, 150, -50, 50, r.gco_font);
        ASSERT_EQ(write_and_place(v), 0);
        UF_DRAW_view_prfs_t p = {};
        ASSERT_EQ(UF_DRAW_ask_view_display(static_cast<tag_t>(store_.gco_data[v].tg_id), &p), 0);
        EXPECT_EQ(p.hidden_line_font, r.nx_font);
        EXPECT_EQ(p.hidden_line, 1);
    }
}

TEST_F(DrawingWriterTest, ClippingFollowsTheViewDepth)
{
    int d = add_drawing("SHEET 1");
    ASSERT_EQ(write_drawing(d), 0);
    // zmin, zmax (millimetres) and the planes wanted: statuses, front, back.
    struct row {
        double zmin, zmax;
        int state;
        double front, back;
        bool swapped;
    } rows[] = {
        {-2e6, 2e6, 3, 0, 0, false},
        {-40, 60, 2, 60, -40, false},
        {30, -20, 2, 30, -20, true},
    };
    int i = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(r.zmax);
        std::string name = "C" + std::to_string(++i);
        int v = add_view(name.c_str(), d, 1.0, 200, 150, r.zmin, r.zmax);
        ASSERT_EQ(write_and_place(v), 0);
        int st[2] = {0, 0};
        double dist[2] = {0, 0};
        ASSERT_EQ(uc6436(current_view_name_ug(), st, dist), 0);
        EXPECT_EQ(st[0], r.state);
        EXPECT_EQ(st[1], r.state);
        if (r.state == 2) {
            EXPECT_NEAR(dist[0], r.front, 1e-9);
            EXPECT_NEAR(dist[1], r.back, 1e-9);
        }
        EXPECT_EQ(progress().find("swapping & retrying") != std::string::npos, r.swapped);
    }
}

// A view showing only layers 2 and 0 gives NX layer 2 visible, its
// neighbours hidden: entry k of the mask is layer k + 1, and NX layer 256
// holds the store's layer 0.
TEST_F(DrawingWriterTest, ViewLayerMaskEntryIsTheLayerAfterIt)
{
    int d = add_drawing("SHEET 1");
    uint16_t mask[17] = {0};
    mask[0] = 0x8000 | 0x2000;  // layers 0 and 2: bits 15 and 15 - 2 of word 0
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    view *v = create_view(1602, "TOP", 2, d, 120.0, 70.0, 300.0, 230.0, -50.0, 50.0, 1.0, 1.0, 200.0, 150.0, rows, 257,
                          mask, 0, static_cast<const uint16_t *>(nullptr), 0, 0.0, 0.0, 0.0, 1, 0, 1, 1, 0.0, 1, 0, 1,
                          1, 0.0, 1, 0, 0, 0, -1, -1);
    int id = add(VIEW, v);
    int layers[256];
    build_view_layer_mask_ug(store_.gco_data, id, layers);
    EXPECT_EQ(0, layers[0]) << "layer 1";
    EXPECT_EQ(1, layers[1]) << "layer 2";
    EXPECT_EQ(0, layers[2]) << "layer 3";
    EXPECT_EQ(1, layers[255]) << "layer 256, the store's layer 0";
}

// A section view of a front view cut across at a height: a simple section
// line gives NX's section view, looking up along the arrows, placed so
// that the model origin lands where the store's view draws it, holding
// the block's cut (closed form: the 20 x 10 mm rectangle at z = 2 mm) and
// named by the section line in its parent; the section line is then
// written by no later pass. A stepped line gives the two warnings and a
// normal view, with no error; a section line that is not there an error
// and a normal view.
TEST_F(DrawingWriterTest, SectionViewOfASimpleLineCutsTheParentsBodies)
{
    double corner[3] = {0, 0, 0};
    char *len[3] = {const_cast<char *>("20"), const_cast<char *>("10"), const_cast<char *>("5")};
    tag_t block = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
    int d = add_drawing("SHEET 1");
    ASSERT_EQ(write_drawing(d), 0);
    int front = add_view("FRONT", d, 1.0, 200, 150);
    ASSERT_EQ(write_and_place(front), 0) << progress();
    const std::string front_name = current_view_name_ug();
    // The drawing position of model height z = 2 mm in FRONT (rows x, z).
    double ref[2] = {0, 0}, scale = 0, centre[3] = {0, 0, 0}, cscale = 0;
    ASSERT_EQ(uc6442(front_name.c_str(), ref, &scale), 0);
    ASSERT_EQ(uc6430(front_name.c_str(), centre, &cscale), 0);
    const double at[2] = {ref[0] + scale * (-3 - centre[0]), ref[1] + scale * (2 - centre[2])};
    const double step[2] = {1, 0};
    struct row {
        const char *name;
        int sub_type;
        bool line_found, section;
    } rows[] = {{"SIMPLE", 1, true, true}, {"NO_LINE", 1, false, false}, {"STEPPED", 2, true, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        translator_options.write_status = 0;
        int line = add_section_line(r.sub_type, at, step, 270);  // arrows along drawing +y
        // The section view looks up (model +z) with the step as its X.
        const double sx_rows[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
        view *sv =
            create_view(1602, r.name, 2, d, 120.0, 70.0, 300.0, 230.0, -50.0, 50.0, 2.0, 2.0, 300.0, 250.0, sx_rows, 0,
                        static_cast<const uint16_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr), 0, 0.0, 0.0,
                        0.0, 1, 0, 2, 1, 0.0, 1, 0, 1, 1, 0.0, 1, 0, 1, 1, front, r.line_found ? line : 9999);
        int id = add(VIEW, sv);
        tag_t t = NULL_TAG;
        ASSERT_EQ(wr_view_ug(store_.gco_data, store_.num_ents, id, &t), 0) << progress();
        // A view whose line cannot be found is an error, and a normal view.
        EXPECT_EQ(translator_options.write_status, r.line_found ? 0 : 1);
        EXPECT_EQ(progress().find("Error in finding section line for section view - " + std::to_string(id)) !=
                      std::string::npos,
                  !r.line_found);
        const bool warned = progress().find("Only SIMPLE section views currently supported") != std::string::npos;
        logical is_sx = false;
        ASSERT_EQ(UF_DRAW_is_sxview(t, &is_sx), 0);
        EXPECT_EQ(bool(is_sx), r.section);
        if (!r.section) {
            EXPECT_EQ(warned, r.line_found);
            EXPECT_EQ(sv->view_type, 0);
            EXPECT_EQ(name_of(t), std::string(r.name) + "_D");
            EXPECT_EQ(store_.gco_data[line].he_id, line);
            continue;
        }
        EXPECT_FALSE(warned);
        EXPECT_EQ(name_of(t), current_view_name_ug());
        EXPECT_EQ(store_.gco_data[line].he_id, -1);
        // The model origin lands at the store view's model origin less the
        // sheet's corner (100, 50) mm: ref - scale x rows (centre).
        double sref[2] = {0, 0}, sscale = 0, sc[3] = {0, 0, 0}, sccale = 0;
        ASSERT_EQ(uc6442(current_view_name_ug(), sref, &sscale), 0);
        ASSERT_EQ(uc6430(current_view_name_ug(), sc, &sccale), 0);
        EXPECT_NEAR(sscale, 2.0, 1e-12);
        EXPECT_NEAR(sref[0] - sscale * sc[0], 300.0 - 100.0, 1e-9);
        EXPECT_NEAR(sref[1] + sscale * sc[1], 250.0 - 50.0, 1e-9);
        // The view's parameters: no section background, cross-hatching.
        UF_DRAW_sxview_prfs_t shown = {};
        ASSERT_EQ(UF_DRAW_ask_sxview_display(t, &shown), 0);
        EXPECT_EQ(shown.background, 0);
        EXPECT_EQ(shown.crosshatch, 1);
        // The cut: four lines on z = 2 mm round the block's 20 x 10 mm face.
        int n = 0, nc = 0;
        tag_t *objects = nullptr, *clipped = nullptr;
        ASSERT_EQ(UF_VIEW_ask_visible_objects(t, &n, &objects, &nc, &clipped), 0);
        UF_free(clipped);
        double length = 0, lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
        int lines = 0;
        for (int k = 0; k < n; k++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(objects[k], &type, &subtype);
            int dep = 0;
            char in[UF_OBJ_NAME_BUFSIZE] = "";
            uc6409(objects[k], &dep, in);
            if (type != UF_line_type || !dep)
                continue;
            EXPECT_EQ(std::string(in), current_view_name_ug());
            UF_CURVE_line_t l = {};
            ASSERT_EQ(UF_CURVE_ask_line_data(objects[k], &l), 0);
            for (const double *p : {l.start_point, l.end_point}) {
                EXPECT_NEAR(p[2], 2.0, 1e-9);
                for (int c = 0; c < 2; c++)
                    lo[c] = std::min(lo[c], p[c]), hi[c] = std::max(hi[c], p[c]);
            }
            length += std::hypot(l.end_point[0] - l.start_point[0], l.end_point[1] - l.start_point[1]);
            lines++;
        }
        UF_free(objects);
        EXPECT_EQ(lines, 4);
        EXPECT_NEAR(length, 60.0, 1e-9);
        EXPECT_NEAR(lo[0], 0.0, 1e-9);
        EXPECT_NEAR(lo[1], 0.0, 1e-9);
        EXPECT_NEAR(hi[0], 20.0, 1e-9);
        EXPECT_NEAR(hi[1], 10.0, 1e-9);
    }
}

TEST_F(DrawingWriterTest, ViewOnMissingDrawingFails)
{
    int v = add_view("FRONT", 99);
    translator_options.write_status = 0;
    EXPECT_EQ(write_and_place(v), -1);
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_NE(progress().find("Error in finding drawing for view - " + std::to_string(v)), std::string::npos);
}

}  // namespace
