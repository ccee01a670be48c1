// Dimension graphics as drafting elements: the CATIA symbol of each
// terminator kind, its construction points and scale in a view, in
// millimetres with the rux options, an arc's angles across 0 degrees, and
// lines too short to draw.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/dim_graphics_writer.h"
#include "gco/records/rec_dimension2.h"

#include <cmath>

TEST(DimensionGraphics, TerminatorSymbolsPointsAndScales)
{
    struct {
        int type, sub_type;
        double x, y, length, angle, view_scale;
        int rux;
        double units;
        int symbol;
        // The second point lies `length` from the position along `angle` in degrees: (10, 5) with
        // 3 at 90 gives (10, 8). The scales follow factor * view scale * length / 3, so the first
        // row gives 1 * 2 * 3 / 3 = 2. The factor goes with the type, not the symbol: 3/0 and 4/3
        // both give symbol 9, but with factors 0.25 and 1.
        double p2[2], scale;
    } cases[] = {
        {1, 3, 10, 5, 3, 90, 2, 0, 1, 2, {10, 8}, 2.0},     {3, 0, 0, 0, 4, 0, 1, 0, 1, 9, {4, 0}, 0.25 * 4 / 3},
        {1, 2, 0, 0, 3, 180, 1, 1, 25.4, 1, {-3, 0}, 25.4}, {1, 1, 0, 0, 3, 0, 1, 0, 1, 5, {3, 0}, 1},
        {1, 4, 0, 0, 3, 0, 1, 0, 1, 6, {3, 0}, 1},          {1, 0, 0, 0, 3, 0, 1, 0, 1, 5, {3, 0}, 1},
        {2, 1, 0, 0, 3, 0, 1, 0, 1, 12, {3, 0}, 1},         {7, 0, 0, 0, 3, 0, 1, 0, 1, 12, {3, 0}, 1},
        {4, 2, 0, 0, 3, 0, 1, 0, 1, 7, {3, 0}, 1},          {4, 3, 0, 0, 3, 0, 1, 0, 1, 9, {3, 0}, 1},
        {4, 4, 0, 0, 3, 0, 1, 0, 1, 8, {3, 0}, 1},          {4, 5, 0, 0, 3, 0, 1, 0, 1, 10, {3, 0}, 1},
        {5, 3, 0, 0, 3, 0, 1, 0, 1, 4, {3, 0}, 1},          {5, 2, 0, 0, 3, 0, 1, 0, 1, 3, {3, 0}, 1},
        {6, 0, 0, 0, 3, 0, 1, 0, 1, 11, {3, 0}, 1},         {0, 0, 0, 0, 3, 0, 1, 0, 1, 0, {3, 0}, 1},
        {-1, 0, 0, 0, 3, 0, 1, 0, 1, 0, {3, 0}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.sub_type));
        // A new state for each case keeps the rux option and inch units of one row out of the
        // next.
        cat_write_state *ws = create_cat_write_state();
        ws->opts.rux_options = c.rux;
        ws->units = c.units;
        dim2_term_symbol t{};
        t.type = c.type;
        t.sub_type = c.sub_type;
        t.position = {c.x, c.y};
        t.length = c.length;
        t.angle = c.angle;
        double factor = 0;
        // Also fills `factor`, which the scale check below needs, so this call has to come first.
        EXPECT_EQ(c.symbol, cat_dim_symbol_number(c.type, c.sub_type, &factor));
        double p1[2], p2[2];
        calc_dim_symbol_points(&t, p1, p2);
        // The first point is the position itself and must match exactly; the second comes from an
        // angle and gets a tolerance.
        EXPECT_EQ(c.x, p1[0]);
        EXPECT_EQ(c.y, p1[1]);
        EXPECT_NEAR(c.p2[0], p2[0], 1e-12);
        EXPECT_NEAR(c.p2[1], p2[1], 1e-12);
        // Types 0 and -1 have no symbol, so no scale is checked for them, though their points
        // still are.
        if (c.symbol != 0) {
            EXPECT_NEAR(c.scale, calc_dim_symbol_scale(ws, factor, c.view_scale, c.length), 1e-12);
        }
        free_cat_write_state(&ws);
    }
}

TEST(DimensionGraphics, ArcAnglesAcrossZero)
{
    struct {
        // Radians in, degrees out. An end below the start gains a full turn: 0.5 is 28.648
        // degrees, and after a start of 5.5 it becomes 388.648. Equal angles stay equal and are
        // not widened to a full circle.
        double start, end, want_start, want_end;
    } cases[] = {{5.5, 0.5, 315.127, 388.648}, {0.5, 5.5, 28.648, 315.127}, {1, 1, 57.296, 57.296}};
    for (const auto &c : cases) {
        dim2_arc a{{0, 0}, 1, c.start, c.end};
        double start = 0, end = 0;
        calc_dim_arc_degrees(&a, &start, &end);
        EXPECT_NEAR(c.want_start, start, 1e-3);
        EXPECT_NEAR(c.want_end, end, 1e-3);
    }
}

TEST_F(CatWriteTest, DimensionLinesTooShortToDraw)
{
    test_store store;
    dimension2 *d = create_dimension2(0);
    d->ngraphics = 1;
    d->graphics = static_cast<dim2_graphics **>(calloc(2, sizeof(dim2_graphics *)));
    d->graphics[0] = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    d->graphics[0]->sub_type = DIM2_LINE;
    // 0.0009 mm in an inch model: below the shortest drawn line.
    d->graphics[0]->dim_graphics.dim_line = {{1, 1}, {1 + 0.0009 / 25.4, 1}};
    const int id = store.add(DIMENSION2, d, 3);
    cat_write_state *ws = create_cat_write_state();
    // The shortest length depends on the units, so they are set before the call. In inches the
    // line is 0.0009 / 25.4 = 0.0000354 long, under the 0.000039 that the warning names.
    ws->units = 25.4;
    int model = 1;
    // A line too short is no failure: the call still returns 0, and just the log tells of it.
    EXPECT_EQ(0, wr_dim_graphics_catia(ws, &model, &store.entries[0], id, 1.0));
    const std::string log = progress_text();
    EXPECT_NE(std::string::npos, log.find("Warning dimension line length < 0.000039\n")) << log;
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
    free_cat_write_state(&ws);
}
