// Steps of the GD&T stroke reader: the subtypes asked per tolerance type,
// the plane test of two records' frames, and the move of graphics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gco/records/rec_dimension2.h"
#include "nx_read/pmi/gdt_stroke.h"

namespace {

TEST(GdtStrokeSubtypes, TableOfToleranceTypes)
{
    struct row {
        std::vector<int> types;
        bool rendered;
        std::vector<int> expected;
    };
    const row rows[] = {
        {{7, 0}, false, {6, 6}},        // a circular area makes every target an area
        {{0}, false, {2}},              // target point
        {{1}, false, {3}},              // target line
        {{8}, false, {5}},              // rectangular area
        {{10}, false, {7}},             // cylindrical area
        {{5, 5}, false, {0, 0}},        // frames
        {{6, 9, 0}, false, {0, 0, 0}},  // a size tolerance asks every type for subtype 0
        {{3}, false, {1}},              // datum identifier
        {{3}, true, {-1}},              // its symbol already rendered
        {{11, 12}, false, {0, 0}},      // wall thickness, depth
        {{4}, false, {-1}},             // a multiple datum shows nothing
    };
    for (const row &r : rows)
        EXPECT_EQ(r.expected, gdt_stroke_subtypes(r.types.data(), (int)r.types.size(), r.rendered)) << r.types[0];
}

TEST(GdtStrokeSteps, MatricesDifferBeyondOneHundredThousandth)
{
    const double a[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double b[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(0, util_matrix3_differ(a, b));
    b[5] = 0.9e-5;
    EXPECT_EQ(0, util_matrix3_differ(a, b));
    b[5] = 2e-5;
    EXPECT_EQ(1, util_matrix3_differ(a, b));
}

dim2_graphics *graphic(int type)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(std::calloc(1, sizeof(dim2_graphics)));
    g->type = type;
    return g;
}

TEST(GdtStrokeSteps, GraphicsMoveInOrderAndLeaveTheSourceEmpty)
{
    dimension2 *target = create_dimension2(0), *source = create_dimension2(0);
    target->graphics = static_cast<dim2_graphics **>(std::malloc(sizeof(dim2_graphics *)));
    target->graphics[0] = graphic(1);
    target->ngraphics = 1;
    source->graphics = static_cast<dim2_graphics **>(std::malloc(2 * sizeof(dim2_graphics *)));
    source->graphics[0] = graphic(2);
    source->graphics[1] = graphic(3);
    source->ngraphics = 2;
    ASSERT_EQ(0, move_dim2_graphics(target, source));
    ASSERT_EQ(3, target->ngraphics);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(i + 1, target->graphics[i]->type);
    EXPECT_EQ(0, source->ngraphics);
    EXPECT_EQ(nullptr, source->graphics);
    // Nothing to move: the target as it was.
    EXPECT_EQ(0, move_dim2_graphics(target, source));
    EXPECT_EQ(3, target->ngraphics);
    free_dimension2(&target);
    free_dimension2(&source);
}

}  // namespace
