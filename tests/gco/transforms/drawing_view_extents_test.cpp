// View-space dimensions and cross-hatchings placed on their drawing, the
// boxes of realms, views fitted to what they show (empty views of unknown
// boundary removed) and drawings to their views, and layer visibility.
#include "gco/transforms/drawing_views.h"

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"

#include "tests/gco/capture.h"
#include "tests/gco/dim2_fixture.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int dve_drawing(XfStore &s, int number)
{
    drawing *d = create_drawing(0);
    d->number = number;
    return s.add(DRAWING, d);
}

// A view turned a quarter, scale 2, placed at (100, 0) on drawing d.
int dve_placed_view(XfStore &s, int number, int drawing_he_id)
{
    view *v = create_view(0);
    v->number = number;
    v->drawing_id = drawing_he_id;
    v->scale = {2.0, 2.0};
    v->draw_data = 1;
    v->draw_angle = M_PI / 2;
    v->draw_tr[0] = 100.0;
    v->draw_tr[1] = 0.0;
    return s.add(VIEW, v);
}

// A view of scale 1 with the extents on the drawing whose he_id is given.
int dve_view(XfStore &s, int number, int drawing_he_id, double x0, double y0, double x1, double y1,
             const char *name = nullptr)
{
    view *v = create_view(0);
    v->number = number;
    v->drawing_id = drawing_he_id;
    v->scale = {1.0, 1.0};
    v->extents.min_extent = {x0, y0};
    v->extents.max_extent = {x1, y1};
    if (name) {
        v->name = static_cast<char *>(malloc(strlen(name) + 1));
        strcpy(v->name, name);
    }
    return s.add(VIEW, v);
}

void dve_in_realm(XfStore &s, int id, char realm, int realm_id)
{
    s.e()[id].header->realm = realm;
    s.e()[id].header->realm_id = realm_id;
}

void dve_near(double x, double y, double want_x, double want_y, const char *what)
{
    EXPECT_NEAR(x, want_x, 1e-12) << what;
    EXPECT_NEAR(y, want_y, 1e-12) << what;
}

}  // namespace

// The view point (1, 0) under angle pi/2, scale 2 and translation (100, 0)
// lands at (100, 2); a sub-text placed relative to its block turns as an
// offset; arcs turn and scale; angles in degrees turn and wrap.
TEST(DrawingViewExtents, DimensionsMoveOntoTheirDrawing)
{
    XfStore s;
    int dw = dve_drawing(s, 7);
    dve_placed_view(s, 3, s.e()[dw].he_id);
    Gco_char_block2 *b = dim2fx_block({{'A'}, {'B'}});
    b->origin[0] = 1;
    b->params.base_angle = 0.5;
    b->stxt[0]->origin_in_use = 1;
    b->stxt[0]->origin = {1, 0};
    b->stxt[1]->origin_in_use = 0;
    b->stxt[1]->origin = {1, 0};
    dimension2 *d = dim2fx_dimension(1, {b}, {dim2fx_line(1, 0, 0, 1), dim2fx_arc(0, 0, 3, 0, 1)});
    d->dim_angle = 350.0;
    d->nsymbols = 1;
    d->term_symbols = static_cast<dim2_term_symbol **>(calloc(1, sizeof(dim2_term_symbol *)));
    d->term_symbols[0] = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    d->term_symbols[0]->position = {0, 1};
    d->term_symbols[0]->length = 1.5;
    int id = s.add(DIMENSION2, d);
    dve_in_realm(s, id, 'v', 3);
    ASSERT_EQ(move_dimension_to_drawing(s.e(), s.block.num_ents, id), 0);
    EXPECT_EQ(s.e()[id].header->realm, 'd');
    EXPECT_EQ(s.e()[id].header->realm_id, 7);
    EXPECT_EQ(d->picture_number, 7);
    dve_near(b->origin[0], b->origin[1], 100, 2, "block origin");
    dve_near(b->stxt[0]->origin.x, b->stxt[0]->origin.y, 100, 2, "placed sub-text");
    dve_near(b->stxt[1]->origin.x, b->stxt[1]->origin.y, 0, 2, "relative sub-text");
    EXPECT_NEAR(b->params.base_angle, 0.5 + M_PI / 2, 1e-12);
    EXPECT_EQ(b->orientation_relative_to, 2);
    const dim2_line &l = d->graphics[0]->dim_graphics.dim_line;
    dve_near(l.start.x, l.start.y, 100, 2, "line start");
    dve_near(l.end.x, l.end.y, 98, 0, "line end");
    const dim2_arc &a = d->graphics[1]->dim_graphics.dim_arc;
    dve_near(a.origin.x, a.origin.y, 100, 0, "arc centre");
    EXPECT_DOUBLE_EQ(a.radius, 6.0);
    EXPECT_NEAR(a.start_angle, M_PI / 2, 1e-12);
    EXPECT_NEAR(d->dim_angle, 80.0, 1e-9);
    dve_near(d->term_symbols[0]->position.x, d->term_symbols[0]->position.y, 98, 0, "symbol");
    EXPECT_DOUBLE_EQ(d->term_symbols[0]->length, 3.0);
    // Already on the drawing: nothing more happens.
    EXPECT_EQ(move_dimension_to_drawing(s.e(), s.block.num_ents, id), 0);
    dve_near(b->origin[0], b->origin[1], 100, 2, "moved once");
}

TEST(DrawingViewExtents, CrossHatchingsMoveAndFaultsAreReported)
{
    XfStore s;
    int dw = dve_drawing(s, 7);
    dve_placed_view(s, 3, s.e()[dw].he_id + 50);  // its drawing is missing
    xhatch *x = create_xhatch(-1);
    x->ngraphics = 2;
    x->graphics = static_cast<dim2_graphics **>(calloc(2, sizeof(dim2_graphics *)));
    x->graphics[0] = dim2fx_line(1, 0, 0, 1);
    x->graphics[1] = dim2fx_graphic(DIM2_CONIC);
    x->nlines = 1;
    x->lines = static_cast<dim2_line **>(calloc(1, sizeof(dim2_line *)));
    x->lines[0] = static_cast<dim2_line *>(calloc(1, sizeof(dim2_line)));
    x->lines[0]->start = {1, 0};
    x->angle = 0.25;
    int id = s.add(X_HATCH, x);
    dve_in_realm(s, id, 'v', 3);
    int lost = s.add(X_HATCH, create_xhatch(-1));
    dve_in_realm(s, lost, 'v', 99);
    int pt = s.add(POINT, create_point(100, 1.0, 0.0, 0.0));
    ProgressCapture log;
    ASSERT_EQ(move_x_hatch_to_drawing(s.e(), s.block.num_ents, id), 0);
    EXPECT_EQ(s.e()[id].header->realm_id, -1);
    dve_near(x->graphics[0]->dim_graphics.dim_line.start.x, x->graphics[0]->dim_graphics.dim_line.start.y, 100, 2,
             "boundary line");
    dve_near(x->lines[0]->start.x, x->lines[0]->start.y, 100, 2, "hatch line");
    EXPECT_DOUBLE_EQ(x->angle, 0.25);
    EXPECT_EQ(move_x_hatch_to_drawing(s.e(), s.block.num_ents, lost), -1);
    EXPECT_EQ(move_x_hatch_to_drawing(s.e(), s.block.num_ents, pt), -1);
    EXPECT_EQ(move_dimension_to_drawing(s.e(), s.block.num_ents, pt), -1);
    const std::string text = log.text();
    for (const char *line :
         {"Error in finding drawing for cross hatch\n", "Warning cross hatch conic not moved to drawing\n",
          "Error locating cross hatch view \n", "Error in finding drawing for dimension\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(DrawingViewExtents, RealmBoxes)
{
    XfStore s;
    int a = s.add(POINT, create_point(100, 1.0, 2.0, 3.0));
    int b = s.add(POINT, create_point(100, -4.0, 0.0, 0.0));
    int c = s.add(POINT, create_point(100, 9.0, 9.0, 9.0));
    dve_in_realm(s, a, 'v', 2);
    dve_in_realm(s, b, 'v', 2);
    dve_in_realm(s, c, 'v', 5);
    int sub = s.add(POINT, create_point(100, 50.0, 0.0, 0.0));
    dve_in_realm(s, sub, 'v', 2);
    s.e()[sub].header->usage = 'g';
    add_int_attribute(s.e(), b, 30318, "SKIP", 1);
    struct {
        char realm;
        int id, skip;
        double want[6];
    } rows[] = {
        {'v', 2, 0, {-4, 0, 0, 1, 2, 3}},
        {'v', 2, 1, {1, 2, 3, 1, 2, 3}},
        {'v', 5, 0, {9, 9, 9, 9, 9, 9}},
        {'d', 2, 0, {-1, -1, -1, 1, 1, 1}},
    };
    for (auto &r : rows) {
        double box[6];
        const double x = calc_realm_extents(s.e(), 0, s.block.num_ents, r.realm, r.id, r.skip, box);
        EXPECT_EQ(x, r.want[0]);
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(box[k], r.want[k]) << r.realm << r.id << r.skip << " " << k;
    }
}

// Views fitted: an empty view of unknown boundary is removed with its
// three lines and leaves its drawing; a view of known boundary is clipped
// to its entities; one of unknown boundary takes its entities' box widened
// by 5 % a side; the drawing spans its remaining views.
TEST(DrawingViewExtents, ViewsAndDrawingsFitted)
{
    XfStore s;
    int dw = dve_drawing(s, 1);
    const int dw_he = s.e()[dw].he_id;
    auto add_view = [&](int number, double x0, double y0, double x1, double y1) {
        return dve_view(s, number, dw_he, x0, y0, x1, y1, number == 1 ? "EMPTY1" : "OTHER");
    };
    int empty1 = add_view(1, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    int empty2 = add_view(2, -DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX);
    int clipped = add_view(3, -100, -100, 100, 100);
    int open = add_view(4, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    // View 3 holds a point at (1, 1) and one at (3, 5); view 4 one at (0, 0)
    // and one at (10, 20) (its box: centre (5, 10), radius |(10, 20)|/2).
    const double pts[4][3] = {{1, 1, 0}, {3, 5, 0}, {0, 0, 0}, {10, 20, 0}};
    for (int i = 0; i < 4; i++) {
        int p = s.add(POINT, create_point(100, pts[i][0], pts[i][1], pts[i][2]));
        dve_in_realm(s, p, 'v', i < 2 ? 3 : 4);
    }
    drawing *d = s.rec<drawing>(dw);
    d->view_count = 4;
    d->view_ids = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
    const int ids[4] = {empty1, empty2, clipped, open};
    for (int i = 0; i < 4; i++)
        d->view_ids[i] = s.e()[ids[i]].he_id;
    const int kept_he[2] = {s.e()[clipped].he_id, s.e()[open].he_id};
    ProgressCapture log;
    fit_drawing_view_extents(s.e(), s.block.num_ents);
    EXPECT_EQ(s.e()[empty1].he_id, GCO_ID_FREE);
    EXPECT_EQ(s.e()[empty2].he_id, GCO_ID_FREE);
    const std::string text = log.text();
    EXPECT_NE(text.find("Warning - View 1 - EMPTY1 removed from drawing\n"), std::string::npos) << text;
    EXPECT_NE(text.find("          as it contains no model or view entities\n"), std::string::npos);
    EXPECT_NE(text.find("          and its boundaries cannot be determined.\n"), std::string::npos);
    ASSERT_EQ(d->view_count, 2);
    EXPECT_EQ(d->view_ids[0], kept_he[0]);
    EXPECT_EQ(d->view_ids[1], kept_he[1]);

    // The known boundary clipped to the entities' drawing box: centre (2, 3),
    // radius |(2, 4)| / 2.
    const double r3 = 0.5 * std::sqrt(4.0 + 16.0);
    const view *v3 = s.rec<view>(clipped);
    dve_near(v3->extents.min_extent.x, v3->extents.min_extent.y, 2 - r3, 3 - r3, "clipped min");
    dve_near(v3->extents.max_extent.x, v3->extents.max_extent.y, 2 + r3, 3 + r3, "clipped max");
    const double r4 = 0.5 * std::sqrt(100.0 + 400.0), w = 0.05 * 2 * r4;
    const view *v4 = s.rec<view>(open);
    dve_near(v4->extents.min_extent.x, v4->extents.min_extent.y, 5 - r4 - w, 10 - r4 - w, "open min");
    dve_near(v4->extents.max_extent.x, v4->extents.max_extent.y, 5 + r4 + w, 10 + r4 + w, "open max");
    // The drawing spans both views (its empty drawing realm adds nothing).
    dve_near(d->extents.min_extent.x, d->extents.min_extent.y, 5 - r4 - w, 10 - r4 - w, "drawing min");
    dve_near(d->extents.max_extent.x, d->extents.max_extent.y, 5 + r4 + w, 10 + r4 + w, "drawing max");
}

// Entries whose records are given back count through their boxes as they
// did with their records: view 4 (unknown boundary) keeps its place with no
// record left, its box centre (5, 10), radius |(10, 20)| / 2, widened 5 % a
// side; view 3 (known boundary), one record given back beside one kept, is
// clipped to centre (2, 3), radius |(2, 4)| / 2; the drawing spans view 4.
// Without the boxes view 4 shows nothing and leaves the drawing.
TEST(DrawingViewExtents, EntriesGivenBackCountByTheirBoxes)
{
    for (bool boxes_given : {true, false}) {
        SCOPED_TRACE(boxes_given);
        XfStore s;
        int dw = dve_drawing(s, 1);
        const int dw_he = s.e()[dw].he_id;
        int clipped = dve_view(s, 3, dw_he, -100, -100, 100, 100);
        int open = dve_view(s, 4, dw_he, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
        const double pts[4][3] = {{1, 1, 0}, {3, 5, 0}, {0, 0, 0}, {10, 20, 0}};
        int ids[4];
        for (int i = 0; i < 4; i++) {
            ids[i] = s.add(POINT, create_point(100, pts[i][0], pts[i][1], pts[i][2]));
            dve_in_realm(s, ids[i], 'v', i < 2 ? 3 : 4);
        }
        drawing *d = s.rec<drawing>(dw);
        d->view_count = 2;
        d->view_ids = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
        d->view_ids[0] = s.e()[clipped].he_id;
        d->view_ids[1] = s.e()[open].he_id;
        view_content_boxes given;
        for (int i : {ids[1], ids[2], ids[3]}) {
            EXPECT_EQ(1, add_view_content_box(&given, s.e(), i));
            free_gco_entity(s.e(), i);
            ASSERT_EQ(s.e()[i].entity, nullptr);
        }
        // An entry without its record, of the model, or of a kind the fit
        // does not measure this way adds nothing.
        EXPECT_EQ(0, add_view_content_box(&given, s.e(), ids[1]));
        EXPECT_EQ(0, add_view_content_box(&given, s.e(), clipped));
        EXPECT_EQ(given.by_view.size(), 2u);
        ProgressCapture log;
        fit_drawing_view_extents_moved(s.e(), s.block.num_ents, nullptr, boxes_given ? &given : nullptr);
        if (!boxes_given) {
            EXPECT_EQ(s.e()[open].he_id, GCO_ID_FREE);
            continue;
        }
        ASSERT_EQ(d->view_count, 2);
        const double r3 = 0.5 * std::sqrt(4.0 + 16.0);
        const view *v3 = s.rec<view>(clipped);
        dve_near(v3->extents.min_extent.x, v3->extents.min_extent.y, 2 - r3, 3 - r3, "clipped min");
        dve_near(v3->extents.max_extent.x, v3->extents.max_extent.y, 2 + r3, 3 + r3, "clipped max");
        const double r4 = 0.5 * std::sqrt(100.0 + 400.0), w = 0.05 * 2 * r4;
        const view *v4 = s.rec<view>(open);
        dve_near(v4->extents.min_extent.x, v4->extents.min_extent.y, 5 - r4 - w, 10 - r4 - w, "open min");
        dve_near(v4->extents.max_extent.x, v4->extents.max_extent.y, 5 + r4 + w, 10 + r4 + w, "open max");
        dve_near(d->extents.min_extent.x, d->extents.min_extent.y, 5 - r4 - w, 10 - r4 - w, "drawing min");
        dve_near(d->extents.max_extent.x, d->extents.max_extent.y, 5 + r4 + w, 10 + r4 + w, "drawing max");
    }
}

// Boxes that do not frame their content: a box beside its view's points
// stays the view's boundary (clipping to the content would leave min above
// max); a box of no area takes the content's box (widened 5 % a side); a
// view that shows nothing keeps its +-100000 box but does not size the
// drawing, which spans the other two (its empty realm's default box, -1 to
// 1, adds nothing).
TEST(DrawingViewExtents, BoxesBesideOrWithoutTheirContent)
{
    XfStore s;
    int dw = dve_drawing(s, 1);
    const int dw_he = s.e()[dw].he_id;
    int beside = dve_view(s, 3, dw_he, 100, 100, 120, 120);
    int flat = dve_view(s, 4, dw_he, 5, 5, 5, 5);
    int hidden = dve_view(s, 5, dw_he, -100000, -100000, 100000, 100000);
    const double pts[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {4, 0, 0}};
    for (int i = 0; i < 4; i++) {
        int p = s.add(POINT, create_point(100, pts[i][0], pts[i][1], pts[i][2]));
        dve_in_realm(s, p, 'v', i < 2 ? 3 : 4);
    }
    drawing *d = s.rec<drawing>(dw);
    d->view_count = 3;
    d->view_ids = static_cast<int32_t *>(malloc(3 * sizeof(int32_t)));
    const int ids[3] = {beside, flat, hidden};
    for (int i = 0; i < 3; i++)
        d->view_ids[i] = s.e()[ids[i]].he_id;
    fit_drawing_view_extents(s.e(), s.block.num_ents);
    ASSERT_EQ(d->view_count, 3);
    const view *vb = s.rec<view>(beside);
    dve_near(vb->extents.min_extent.x, vb->extents.min_extent.y, 100, 100, "beside min");
    dve_near(vb->extents.max_extent.x, vb->extents.max_extent.y, 120, 120, "beside max");
    const view *vf = s.rec<view>(flat);
    dve_near(vf->extents.min_extent.x, vf->extents.min_extent.y, -0.2, -2.2, "flat min");
    dve_near(vf->extents.max_extent.x, vf->extents.max_extent.y, 4.2, 2.2, "flat max");
    const view *vh = s.rec<view>(hidden);
    dve_near(vh->extents.min_extent.x, vh->extents.min_extent.y, -100000, -100000, "hidden min");
    dve_near(vh->extents.max_extent.x, vh->extents.max_extent.y, 100000, 100000, "hidden max");
    dve_near(d->extents.min_extent.x, d->extents.min_extent.y, -0.2, -2.2, "drawing min");
    dve_near(d->extents.max_extent.x, d->extents.max_extent.y, 120, 120, "drawing max");
}

// A dimension carried from a view's space onto its drawing still counts as
// that view's content: the view's known boundary, clipped to its own point
// at (0, 0) and (2, 2) otherwise, then reaches the dimension's line from
// (5, 1) to (9, 4) on the drawing; a view of unknown boundary whose only
// content is such a dimension keeps it (widened 5 % a side) instead of being
// removed. Without the table both views lose the dimension.
TEST(DrawingViewExtents, AnnotationsMovedOutOfAViewStayItsContent)
{
    for (bool told : {true, false}) {
        SCOPED_TRACE(told);
        XfStore s;
        int dw = dve_drawing(s, 1);
        const int dw_he = s.e()[dw].he_id;
        int known = dve_view(s, 3, dw_he, -100, -100, 100, 100);
        int open = dve_view(s, 4, dw_he, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
        int p0 = s.add(POINT, create_point(100, 0.0, 0.0, 0.0));
        int p1 = s.add(POINT, create_point(100, 2.0, 2.0, 0.0));
        dve_in_realm(s, p0, 'v', 3);
        dve_in_realm(s, p1, 'v', 3);
        int dim3 = s.add(DIMENSION2, dim2fx_dimension(0, {}, {dim2fx_line(5, 1, 9, 4)}));
        int dim4 = s.add(DIMENSION2, dim2fx_dimension(0, {}, {dim2fx_line(20, 10, 30, 20)}));
        dve_in_realm(s, dim3, 'd', 1);
        dve_in_realm(s, dim4, 'd', 1);
        std::vector<int> moved(static_cast<size_t>(s.block.num_ents), -1);
        moved[static_cast<size_t>(dim3)] = 3;
        moved[static_cast<size_t>(dim4)] = 4;
        ProgressCapture log;
        fit_drawing_view_extents_moved(s.e(), s.block.num_ents, told ? moved.data() : nullptr);
        const view *v3 = s.rec<view>(known);
        const double r = 0.5 * std::sqrt(8.0);
        if (told) {
            dve_near(v3->extents.min_extent.x, v3->extents.min_extent.y, 1 - r, 1 - r, "known min");
            dve_near(v3->extents.max_extent.x, v3->extents.max_extent.y, 9, 4, "known max");
            ASSERT_GE(s.e()[open].he_id, 0) << log.text();
            const view *v4 = s.rec<view>(open);
            dve_near(v4->extents.min_extent.x, v4->extents.min_extent.y, 19.5, 9.5, "open min");
            dve_near(v4->extents.max_extent.x, v4->extents.max_extent.y, 30.5, 20.5, "open max");
        } else {
            dve_near(v3->extents.max_extent.x, v3->extents.max_extent.y, 1 + r, 1 + r, "known max");
            EXPECT_EQ(GCO_ID_FREE, s.e()[open].he_id);
        }
    }
}

TEST(DrawingViewExtents, LayerVisibility)
{
    XfStore s;
    view *v = create_view(0);
    v->layer_mask_count = -32;  // the magnitude counts
    v->layer_mask = static_cast<uint16_t *>(calloc(2, sizeof(uint16_t)));
    v->layer_mask[0] = 0x8001;  // layers 0 and 15
    int vi = s.add(VIEW, v);
    int pt = s.add(POINT, create_point(100, 0.0, 0.0, 0.0));
    struct {
        int layer, want;
    } rows[] = {{0, 1}, {1, 0}, {15, 1}, {16, 0}, {31, 0}, {32, 1}, {-1, 1}, {400, 1}};
    for (auto &r : rows)
        EXPECT_EQ(check_layer_visibility(s.e(), vi, r.layer), r.want) << r.layer;
    ProgressCapture log;
    EXPECT_EQ(check_layer_visibility(s.e(), pt, 0), -1);
    EXPECT_NE(log.text().find("Error - wrong GCO type for layer visibility check\n"), std::string::npos);
}
