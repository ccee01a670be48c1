// Placement planes of plane-based CSG primitives and the primitive
// transforms: the plane made from a placement block, degenerate blocks,
// placed planes under rotations, translations and mirrorings (lengths in
// model units).
#include "catia4_read/csg/placement_plane.h"
#include "tests/catia4_read/model_fixture.h"

#include <cmath>

namespace {
void expect_near3(const double *got, std::initializer_list<double> want, const char *what)
{
    int k = 0;
    for (double w : want) {
        EXPECT_NEAR(w, got[k], 1e-12) << what << " component " << k;
        ++k;
    }
}

// Block row by row: x of origin, first, second direction; then y; then z.
void block_of(const double o[3], const double u[3], const double v[3], double b[9])
{
    for (int k = 0; k < 3; ++k) {
        b[3 * k] = o[k];
        b[3 * k + 1] = u[k];
        b[3 * k + 2] = v[k];
    }
}

const double k_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
}  // namespace

class PlacementPlaneTest : public ModelFileTest {};

TEST_F(PlacementPlaneTest, APlaneFromItsBlock)
{
    // A slanted second direction: the second axis is made square to the
    // first, in the plane of both.
    const double o[3] = {1, 2, 3}, u[3] = {2, 0, 0}, v[3] = {1, 5, 0};
    double b[9], p[12];
    block_of(o, u, v, b);
    ASSERT_EQ(0, make_placement_plane(b, p));
    expect_near3(p, {1, 2, 3}, "origin");
    expect_near3(p + 3, {1, 0, 0}, "first axis");
    expect_near3(p + 6, {0, 1, 0}, "second axis");
    expect_near3(p + 9, {0, 0, 1}, "normal");
    // A second direction turned back reverses the normal.
    const double back[3] = {-1, -5, 0};
    block_of(o, u, back, b);
    ASSERT_EQ(0, make_placement_plane(b, p));
    expect_near3(p + 9, {0, 0, -1}, "reversed normal");
    expect_near3(p + 6, {0, -1, 0}, "reversed second axis");
}

TEST_F(PlacementPlaneTest, DegenerateBlocksAreRefused)
{
    struct row {
        const char *name;
        double u[3], v[3];
        int result;
    } rows[] = {
        {"first direction too short", {0.003, 0, 0}, {0, 1, 0}, -1},  // |u|^2 = 9e-6
        {"first direction just long enough", {0.004, 0, 0}, {0, 1000, 0}, 0},
        {"parallel directions", {1, 0, 0}, {2, 0, 0}, -1},
        {"second direction zero", {1, 0, 0}, {0, 0, 0}, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        const double o[3] = {0, 0, 0};
        double b[9], p[12];
        block_of(o, r.u, r.v, b);
        const size_t before = progress_text().size();
        EXPECT_EQ(r.result, make_placement_plane(b, p));
        const bool said = progress_text().find("Degenerate plane defined", before) != std::string::npos;
        EXPECT_EQ(r.result != 0, said);
    }
}

TEST_F(PlacementPlaneTest, PlacedPlanes)
{
    const double o[3] = {1, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    double b[9], plane[12], out[12];
    block_of(o, u, v, b);
    ASSERT_EQ(0, make_placement_plane(b, plane));
    // A quarter turn about z, then a move by (10, 20, 30).
    const double turn[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
    ASSERT_EQ(0, transform_placement_plane(turn, plane, out));
    expect_near3(out, {10, 21, 30}, "origin");
    expect_near3(out + 3, {0, 1, 0}, "first axis");
    expect_near3(out + 6, {-1, 0, 0}, "second axis");
    expect_near3(out + 9, {0, 0, 1}, "normal");
    EXPECT_GT(transform_4x3_determinant(turn), 0);
    // A scaling transform: the axes come back unit.
    const double scale[12] = {3, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_EQ(0, transform_placement_plane(scale, plane, out));
    expect_near3(out, {3, 0, 0}, "scaled origin");
    expect_near3(out + 3, {1, 0, 0}, "scaled first axis");
    // A mirror in the plane x = 0: the placed axes give a normal of their
    // own; the determinant says the transform mirrors.
    const double mirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_LT(transform_4x3_determinant(mirror), 0);
    ASSERT_EQ(0, transform_placement_plane(mirror, plane, out));
    expect_near3(out, {-1, 0, 0}, "mirrored origin");
    expect_near3(out + 3, {-1, 0, 0}, "mirrored first axis");
    expect_near3(out + 9, {0, 0, -1}, "normal of the mirrored axes");
    // In place.
    double same[12];
    for (int k = 0; k < 12; ++k)
        same[k] = plane[k];
    ASSERT_EQ(0, transform_placement_plane(k_identity, same, same));
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(plane[k], same[k], 1e-12) << k;
}

TEST_F(PlacementPlaneTest, AFlatteningTransformHasNoPlacedNormal)
{
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    double b[9], plane[12], out[12];
    block_of(o, u, v, b);
    ASSERT_EQ(0, make_placement_plane(b, plane));
    const double flatten[12] = {1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};  // y goes onto x
    EXPECT_EQ(-1, transform_placement_plane(flatten, plane, out));
    EXPECT_NE(std::string::npos, progress_text().find("Error: in evaluation of transformed plane normal vector"));
    EXPECT_EQ(0.0, transform_4x3_determinant(flatten));
}

TEST_F(PlacementPlaneTest, PointsAndDirectionsUnderATransform)
{
    const double t[12] = {0, 0, 1, 1, 0, 0, 0, 1, 0, 5, 6, 7};  // x -> z, y -> x, z -> y
    const double p[3] = {1, 2, 3};
    double out[3];
    place_point_4x3(t, p, out);
    expect_near3(out, {7, 9, 8}, "point");
    place_direction_4x3(t, p, out);
    expect_near3(out, {2, 3, 1}, "direction");
    EXPECT_NEAR(1.0, transform_4x3_determinant(t), 1e-15);
}
