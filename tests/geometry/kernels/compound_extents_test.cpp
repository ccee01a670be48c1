// Boxes of annotations and compound entities: the sub-text corners by
// justification in the dimension's plane and as drawn (through the block's
// orient), rendered dimensions by their graphics, arcs by 21 points,
// invisible pieces left out; CST, polygon solid and composite curve
// points; a pcurve between two parameters holding every point of that part.
#include "geometry/kernels/compound_extents.h"

#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"
#include "geometry/entity_ops/curve_eval.h"

#include "tests/gco/dim2_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

void cx_empty(double b[6])
{
    for (int k = 0; k < 3; k++) {
        b[k] = DBL_MAX;
        b[k + 3] = -DBL_MAX;
    }
}

// One sub-text of four characters at (x, y), width 2.5 and height 3.5,
// in a block at `origin` with the justification pair.
dimension2 *cx_text_dimension(double x, double y, char h, char v, const double origin[3])
{
    Gco_char_block2 *b = dim2fx_block({{'1', '2', '3', '4'}});
    b->params.justification = h;
    b->params.vjustification = v;
    b->params.base_angle = 0.0;
    for (int k = 0; k < 3; k++)
        b->origin[k] = origin[k];
    dim2_subtext *t = b->stxt[0];
    t->origin_in_use = 1;
    t->origin = {x, y};
    t->params.width = 2.5;
    t->params.height = 3.5;
    return dim2fx_dimension(1, {b}, {});
}

struct CxEntry {
    gco_data entry{};
    CxEntry(int type, void *record)
    {
        entry.header = create_entity_header(HEADER_TYPE, type);
        entry.entity = record;
    }
    ~CxEntry() { free_entity_header(&entry.header); }
};

}  // namespace

// The corner table, in the dimension's plane (block origin added) and as
// drawn (no block origin, z of the block).
TEST(CompoundExtents, SubTextCornersByJustification)
{
    const double at0[3] = {0, 0, 0};
    struct {
        char h, v;
        double want[6];
    } rows[] = {
        {'l', 't', {0, -3.5, 0, 10, 0, 0}},
        {'c', 'm', {-5, -1.75, 0, 5, 1.75, 0}},
        {'r', 'b', {-10, 0, 0, 0, 3.5, 0}},
        {'x', 'b', {0, 0, 0, 0, 0, 0}},
    };
    for (auto &r : rows) {
        dimension2 *d = cx_text_dimension(0, 0, r.h, r.v, at0);
        double plane[6], drawn[6];
        cx_empty(plane);
        cx_empty(drawn);
        CxEntry e(DIMENSION2, d);
        calc_dimension2_extents(&e.entry, plane);
        calc_text_block_extents(d, drawn);
        for (int k = 0; k < 6; k++) {
            EXPECT_NEAR(plane[k], r.want[k], 1e-12) << r.h << r.v << " " << k;
            EXPECT_NEAR(drawn[k], r.want[k], 1e-12) << r.h << r.v << " " << k;
        }
        free_dimension2(&d);
    }
    // A block turned a quarter about z and lifted to z 7: the corners go
    // through its orient like the graphics.
    const double lifted[3] = {0, 0, 7};
    dimension2 *d = cx_text_dimension(0, 0, 'l', 'b', lifted);
    double(*o)[3] = d->text[0]->orient;
    o[0][0] = 0;
    o[0][1] = -1;
    o[1][0] = 1;
    o[1][1] = 0;
    double drawn[6];
    cx_empty(drawn);
    calc_text_block_extents(d, drawn);
    const double want[6] = {-3.5, 0, 7, 0, 10, 7};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(drawn[k], want[k], 1e-12) << k;
    free_dimension2(&d);
}

TEST(CompoundExtents, GraphicsSymbolsAndRenderedDimensions)
{
    const double at0[3] = {0, 0, 0};
    dimension2 *d = cx_text_dimension(20, 20, 'l', 'b', at0);
    dim2_graphics *hidden = dim2fx_line(-50, -50, -40, -40);
    hidden->visible = 'n';
    d->ngraphics = 2;
    d->graphics = static_cast<dim2_graphics **>(realloc(d->graphics, 2 * sizeof(dim2_graphics *)));
    d->graphics[0] = dim2fx_arc(0, 0, 1, 0, M_PI / 2);
    d->graphics[1] = hidden;
    double box[6];
    cx_empty(box);
    calc_text_block_extents(d, box);
    // The arc from (1, 0) to (0, 1), never below 0; the text up to (30, 23.5).
    const double want[6] = {0, 0, 0, 30, 23.5, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(box[k], want[k], 1e-12) << k;
    d->sub_type = 99;
    cx_empty(box);
    calc_text_block_extents(d, box);
    const double graphics_only[6] = {0, 0, 0, 1, 1, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(box[k], graphics_only[k], 1e-12) << k;
    free_dimension2(&d);
}

TEST(CompoundExtents, PointsOfTextsCstsPolygonSolidsAndComposites)
{
    text *t = create_text(-1);
    t->origin = {1, 2, 3};
    CxEntry te(TEXT, t);
    double box[6];
    cx_empty(box);
    calc_text_extents(&te.entry, box);
    EXPECT_EQ(box[0], 1.0);
    EXPECT_EQ(box[3], 1.0);
    EXPECT_EQ(box[5], 3.0);
    free_text(&t);

    // A composite of a line and a half circle above it.
    gco_block store;
    init_gco_block(&store, 1);
    const double six[6] = {-1, 0, 0, 1, 0, 0};
    const double c0[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    void *records[2] = {create_string(303, six, 304), create_conic(200, c0, 1.0, 0.0, M_PI, I)};
    const int types[2] = {STRING, CONIC};
    for (int i = 0; i < 2; i++) {
        int id = add_gco_entry(&store);
        store.gco_data[id].he_id = id;
        store.gco_data[id].header = create_entity_header(HEADER_TYPE, types[i]);
        store.gco_data[id].entity = records[i];
    }
    const int32_t ids[3] = {0, 1, 77}, dirs[3] = {1, 1, 1}, cont[3] = {0, 0, 0};
    int cc = add_gco_entry(&store);
    store.gco_data[cc].he_id = cc;
    store.gco_data[cc].header = create_entity_header(HEADER_TYPE, COMP_CRV);
    store.gco_data[cc].entity = create_comp_crv(3700, 3, ids, dirs, cont, 0, 0.01);
    cx_empty(box);
    calc_comp_crv_extents(store.gco_data, store.num_ents, cc, box);
    const double want[6] = {-1, 0, 0, 1, 1, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(box[k], want[k], 1e-12) << k;
    free_gco_block(&store);
}

// The pcurve between two parameters: every one of 1,000 points of that
// part inside, the rest of the curve (its far ends) outside.
TEST(CompoundExtents, PcurveRangeHoldsItsPart)
{
    const double poles[20] = {0, 0, 0, 1, 1, 3, 1, 2, 2, -3, 0, 1, 3, 3, -1, 0.5, 4, 0, 0, 1};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2};
    const double origin[3] = {0, 0, 0}, range[2] = {0, 2};
    pcurve *pc = create_pcurve(702, 3, 5, poles, knots, origin, 0, range, 0, 1, 0, 0, 0);
    double box[6];
    cx_empty(box);
    ASSERT_EQ(calc_pcurve_range_extents(pc, 1.6, 0.3, box), 0);
    std::vector<double> ts(1000), pts(3000);
    for (int i = 0; i < 1000; i++)
        ts[i] = 0.3 + 1.3 * i / 999.0;
    ASSERT_EQ(eval_pcurve(pc, 1000, ts.data(), 0, pts.data()), 0);
    for (int i = 0; i < 1000; i++)
        for (int k = 0; k < 3; k++) {
            EXPECT_GE(pts[3 * i + k], box[k] - 1e-12) << i;
            EXPECT_LE(pts[3 * i + k], box[k + 3] + 1e-12) << i;
        }
    EXPECT_GT(box[0], 0.0);
    EXPECT_LT(box[3], 4.0);
    free_pcurve(&pc);
}
