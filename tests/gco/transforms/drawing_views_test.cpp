// Drawings moved to an origin with their drawing-space entities and views,
// view-space texts placed on their drawing, erasure masks of views and
// model points seen on a drawing.
#include "gco/transforms/drawing_views.h"

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int dv_drawing(XfStore &s, int number, double x0, double y0, double x1, double y1)
{
    drawing *d = create_drawing(0);
    d->number = number;
    d->extents.min_extent = {x0, y0};
    d->extents.max_extent = {x1, y1};
    return s.add(DRAWING, d);
}

int dv_view(XfStore &s, int number, int drawing_he_id)
{
    view *v = create_view(0);
    v->number = number;
    v->drawing_id = drawing_he_id;
    v->scale = {1.0, 1.0};
    return s.add(VIEW, v);
}

int dv_point_in(XfStore &s, char realm, int realm_id, double x, double y, double z)
{
    int id = s.add(POINT, create_point(100, x, y, z));
    s.e()[id].header->realm = realm;
    s.e()[id].header->realm_id = realm_id;
    return id;
}

}  // namespace

// A drawing at (5, 7) reset to (0, 0): its drawing-space entities move by
// (-5, -7), its views shift, its extents run from (0, 0) to its size; a
// drawing already there and the entities of other drawings stay.
TEST(DrawingViews, DrawingsResetToTheOrigin)
{
    XfStore s;
    int moved = dv_drawing(s, 3, 5, 7, 25, 37);
    int kept = dv_drawing(s, 4, 1e-7, 0, 10, 10);
    int member = dv_point_in(s, 'd', 3, 6, 8, 1);
    int other = dv_point_in(s, 'd', 4, 6, 8, 1);
    int model = dv_point_in(s, 'm', 0, 6, 8, 1);
    int v = dv_view(s, 1, s.e()[moved].he_id);
    s.rec<view>(v)->extents.min_extent = {6, 8};
    s.rec<view>(v)->extents.max_extent = {9, 10};
    s.rec<view>(v)->model_origin = {7, 9};
    const double origin[2] = {0, 0};
    EXPECT_EQ(reset_drawing_origin(&s.block, origin), 0);
    const drawing *d = s.rec<drawing>(moved);
    EXPECT_EQ(d->extents.min_extent.x, 0.0);
    EXPECT_EQ(d->extents.min_extent.y, 0.0);
    EXPECT_DOUBLE_EQ(d->extents.max_extent.x, 20.0);
    EXPECT_DOUBLE_EQ(d->extents.max_extent.y, 30.0);
    EXPECT_DOUBLE_EQ(s.rec<point>(member)->x, 1.0);
    EXPECT_DOUBLE_EQ(s.rec<point>(member)->y, 1.0);
    EXPECT_DOUBLE_EQ(s.rec<point>(member)->z, 1.0);
    for (int id : {other, model})
        EXPECT_DOUBLE_EQ(s.rec<point>(id)->x, 6.0) << id;
    EXPECT_DOUBLE_EQ(s.rec<view>(v)->extents.min_extent.x, 1.0);
    EXPECT_DOUBLE_EQ(s.rec<view>(v)->extents.max_extent.y, 3.0);
    EXPECT_DOUBLE_EQ(s.rec<view>(v)->model_origin.x, 2.0);
    EXPECT_DOUBLE_EQ(s.rec<drawing>(kept)->extents.min_extent.x, 1e-7);
}

// The view placement: the view point (1, 0) under draw angle pi/2, scale
// 2 and translation (100, 0) lands at (100, 2); without draw data the
// angle is 0 and the model origin moves it.
TEST(DrawingViews, ViewPointsOnTheDrawing)
{
    view *v = create_view(0);
    v->scale = {2.0, 3.0};
    v->draw_data = 1;
    v->draw_angle = M_PI / 2;
    v->draw_tr[0] = 100.0;
    v->draw_tr[1] = 0.0;
    v->model_origin = {-50.0, 7.0};
    struct {
        int draw_data, text;
        double x, y, want_x, want_y;
    } rows[] = {
        {1, 1, 1, 0, 100, 2},
        {1, 0, 0, 1, 97, 0},    // dimensions take the y scale
        {1, 1, 0, 1, 98, 0},    // texts the x scale
        {0, 0, 1, 1, -48, 10},  // no draw data: model origin, angle 0
    };
    for (auto &r : rows) {
        v->draw_data = r.draw_data;
        double x = r.x, y = r.y;
        map_view_point_to_drawing(v, r.text, &x, &y);
        EXPECT_NEAR(x, r.want_x, 1e-12);
        EXPECT_NEAR(y, r.want_y, 1e-12);
    }
    free_view(&v);
}

TEST(DrawingViews, TextsMoveOntoTheirDrawing)
{
    XfStore s;
    int dw = dv_drawing(s, 12, 0, 0, 100, 100);
    int v = dv_view(s, 7, s.e()[dw].he_id);
    s.rec<view>(v)->draw_data = 1;
    s.rec<view>(v)->draw_angle = M_PI / 2;
    s.rec<view>(v)->scale = {2.0, 2.0};
    s.rec<view>(v)->draw_tr[0] = 100.0;
    int t = s.add(TEXT, create_text(-1));
    s.e()[t].header->realm = 'v';
    s.e()[t].header->realm_id = 7;
    s.rec<text>(t)->origin = {1.0, 0.0, 4.0};
    s.rec<text>(t)->params.base_angle = M_PI / 2;  // turns to pi, which folds to 0
    EXPECT_EQ(move_text_to_drawing(s.e(), s.block.num_ents, t), 0);
    EXPECT_EQ(s.e()[t].header->realm, 'd');
    EXPECT_EQ(s.e()[t].header->realm_id, 12);
    EXPECT_NEAR(s.rec<text>(t)->origin.x, 100.0, 1e-12);
    EXPECT_NEAR(s.rec<text>(t)->origin.y, 2.0, 1e-12);
    EXPECT_EQ(s.rec<text>(t)->origin.z, 4.0);
    EXPECT_EQ(s.rec<text>(t)->params.base_angle, 0.0);
    // Already on the drawing: nothing to do.
    EXPECT_EQ(move_text_to_drawing(s.e(), s.block.num_ents, t), 0);
    EXPECT_NEAR(s.rec<text>(t)->origin.x, 100.0, 1e-12);

    ProgressCapture log;
    int lost = s.add(TEXT, create_text(-1));
    s.e()[lost].header->realm = 'v';
    s.e()[lost].header->realm_id = 99;
    EXPECT_EQ(move_text_to_drawing(s.e(), s.block.num_ents, lost), -1);
    EXPECT_EQ(move_text_to_drawing(s.e(), s.block.num_ents, dw), -1);
    EXPECT_NE(log.text().find("Error locating text view \n"), std::string::npos);
    EXPECT_NE(log.text().find("Error GCO object is not a text \n"), std::string::npos);
}

// The mask of a view: bit i (most significant first) belongs to entry i,
// 0 means erased. No bit beyond the mask's count is read.
TEST(DrawingViews, ErasureMasks)
{
    auto make = [](int nbits, int nbytes) {
        attributes *list =
            create_attributes(1900, 1, ATTR_VIEW_VIS_BITMASK, 'k', "VIEW ENT VIS BITMASK", 'i', 2, nbits, 0);
        unsigned char *mask = static_cast<unsigned char *>(malloc(nbytes ? nbytes : 1));
        mask[0] = 0xA5;
        if (nbytes > 1)
            mask[1] = 0x80;
        list->items[0].values[1].p = mask;
        return list;
    };
    attributes *twelve = make(12, 2), *none = make(0, 1);
    struct {
        attributes *list;
        int index, want;
    } rows[] = {
        {twelve, 0, 0},  {twelve, 1, 1},   {twelve, 2, 0},  {twelve, 8, 0}, {twelve, 11, 1},
        {twelve, 12, 0}, {twelve, 400, 0}, {twelve, -1, 0}, {none, 0, 0},   {nullptr, 3, 0},
    };
    for (auto &r : rows)
        EXPECT_EQ(is_ent_erased_in_view(r.list, r.index), r.want) << r.index;
    free_attributes(&twelve);
    free_attributes(&none);
}

TEST(DrawingViews, ModelPointsSeenOnTheDrawing)
{
    XfStore s;
    int v = dv_view(s, 5, 0);
    view *rec = s.rec<view>(v);
    const double m[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};  // a quarter turn
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            rec->model_to_draw[r][c] = m[r][c];
    rec->scale = {2.0, 5.0};
    rec->model_origin = {10.0, 20.0};
    double p[3] = {1.0, 2.0, 3.0};
    ASSERT_EQ(map_model_point_to_drawing(s.e(), s.block.num_ents, 5, p), 0);
    EXPECT_DOUBLE_EQ(p[0], -2.0 * 2 + 10.0);
    EXPECT_DOUBLE_EQ(p[1], 1.0 * 2 + 20.0);
    EXPECT_DOUBLE_EQ(p[2], 3.0);
    double q[3] = {1.0, 2.0, 3.0};
    EXPECT_EQ(map_model_point_to_drawing(s.e(), s.block.num_ents, 6, q), -1);
    EXPECT_EQ(map_model_point_to_drawing(s.e(), 0, 5, q), -1);
    EXPECT_EQ(q[0], 1.0);
}

namespace {

// The sheet box of a text of length l and height h (any units) at its
// anchor o, turned by angle (radians), anchored by the codes given: its
// lowest and highest x and y.
void dv_text_box(const double o[2], double angle, char horizontal, char vertical, double box[4])
{
    const double l = 30, h = 5;
    const double fx = horizontal == 'r' ? 1.0 : horizontal == 'c' ? 0.5 : 0.0;
    const double fy = vertical == 't' ? 1.0 : vertical == 'm' ? 0.5 : 0.0;
    box[0] = box[1] = 1e300;
    box[2] = box[3] = -1e300;
    for (double u : {-fx * l, (1 - fx) * l})
        for (double v : {-fy * h, (1 - fy) * h}) {
            const double x = o[0] + u * std::cos(angle) - v * std::sin(angle);
            const double y = o[1] + u * std::sin(angle) + v * std::cos(angle);
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
}

}  // namespace

// A text on a view turned by a, itself turned by b, stands on the sheet at
// a + b. Where the sheet angle is folded upright (180 to 0, 270 to 90), the
// text takes the anchor across its box, so that the box is where the sheet
// shows it; every angle comes out in [0, 2 pi), one sheet direction one
// angle however it is reached. Both the TEXT and the note block's road.
TEST(DrawingViews, TurnedTextsKeepTheirBoxOnTheSheet)
{
    const double degrees[] = {0, 90, 180, 270, -90};
    const char horizontal[] = {'l', 'c', 'r'}, vertical[] = {'b', 'm', 't'};
    for (int road = 0; road < 2; ++road)
        for (double a : degrees)
            for (double b : degrees)
                for (char hj : horizontal)
                    for (char vj : vertical) {
                        SCOPED_TRACE(std::to_string(road) + " " + std::to_string(a) + " + " + std::to_string(b) + " " +
                                     hj + vj);
                        XfStore s;
                        int dw = dv_drawing(s, 12, 0, 0, 400, 400);
                        int v = dv_view(s, 7, s.e()[dw].he_id);
                        s.rec<view>(v)->draw_data = 1;
                        s.rec<view>(v)->draw_angle = a * M_PI / 180;
                        s.rec<view>(v)->draw_tr[0] = 100.0;
                        s.rec<view>(v)->draw_tr[1] = 50.0;
                        double angle = 0, origin[2] = {0, 0};
                        char h = 0, vv = 0;
                        if (road == 0) {
                            int t = s.add(TEXT, create_text(-1));
                            s.e()[t].header->realm = 'v';
                            s.e()[t].header->realm_id = 7;
                            text *tx = s.rec<text>(t);
                            tx->origin = {3.0, 4.0, 0.0};
                            tx->params.base_angle = b * M_PI / 180;
                            tx->params.justification = hj;
                            tx->params.vjustification = vj;
                            ASSERT_EQ(move_text_to_drawing(s.e(), s.block.num_ents, t), 0);
                            angle = tx->params.base_angle;
                            origin[0] = tx->origin.x;
                            origin[1] = tx->origin.y;
                            h = tx->params.justification;
                            vv = tx->params.vjustification;
                        } else {
                            dimension2 *d = create_dimension2(0);
                            d->dim_type = DIM2_KIND_TEXT;
                            d->ntext = 1;
                            d->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
                            d->text[0] = create_dim2_text(0);
                            Gco_char_block2 *blk = d->text[0];
                            blk->origin[0] = 3.0;
                            blk->origin[1] = 4.0;
                            blk->params.base_angle = b * M_PI / 180;
                            blk->params.justification = hj;
                            blk->params.vjustification = vj;
                            int id = s.add(DIMENSION2, d);
                            s.e()[id].header->realm = 'v';
                            s.e()[id].header->realm_id = 7;
                            ASSERT_EQ(move_dimension_to_drawing(s.e(), s.block.num_ents, id), 0);
                            angle = blk->params.base_angle;
                            origin[0] = blk->origin[0];
                            origin[1] = blk->origin[1];
                            h = blk->params.justification;
                            vv = blk->params.vjustification;
                        }
                        // Where the sheet shows the text: at a + b, anchored as it was.
                        double shown[4], written[4];
                        dv_text_box(origin, (a + b) * M_PI / 180, hj, vj, shown);
                        dv_text_box(origin, angle, h, vv, written);
                        for (int k = 0; k < 4; ++k)
                            EXPECT_NEAR(shown[k], written[k], 1e-9) << k;
                        if (road == 0 || a != 0) {
                            EXPECT_GE(angle, 0.0);
                            EXPECT_LT(angle, 2 * M_PI);
                            // Upright: never beyond a quarter turn.
                            EXPECT_LE(angle, M_PI / 2 + 1e-12);
                        }
                    }
}
