// Boxes of details, groups and dittos through placements: rotated member
// boxes by all their corners, the ditto's scale and an outer placement
// composed as points move, nested groups with members left out by the
// skip attribute, self-holding details, and the orthogonality check.
#include "gco/transforms/placed_extents.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

void pe_empty(double b[6])
{
    for (int k = 0; k < 3; k++) {
        b[k] = DBL_MAX;
        b[k + 3] = -DBL_MAX;
    }
}

// A full circle in the xy plane: its box is the square of half width r.
int pe_circle(XfStore &s, double cx, double cy, double r)
{
    const double centre[3] = {cx, cy, 0.0};
    int id = s.add(CONIC, create_conic(200, centre, r, 0.0, 2 * M_PI, xf_identity_orient()));
    s.e()[id].header->usage = 'g';
    return id;
}

int pe_container(XfStore &s, int type, std::initializer_list<int32_t> members)
{
    std::vector<int32_t> m(members);
    int id = s.add(type, create_detail(type == GROUP ? 2701 : 2700, (int)m.size(), m.data()));
    s.e()[id].header->usage = 'g';
    return id;
}

const double k_pe_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

void pe_expect_box(const double got[6], const double want[6], const char *what)
{
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(got[k], want[k], 1e-12) << what << " bound " << k;
}

}  // namespace

// A unit square member under a ditto turned 45 degrees about z: the box
// holds all four turned corners (x -0.7071 .. 0.7071, y 0 .. 1.4142),
// in both variants; scale 2 doubles the box in both.
TEST(PlacedExtents, TurnedAndScaledDittosBoundTheirMembers)
{
    const double h = sqrt(0.5);
    struct {
        const char *name;
        double scale;
        double matrix[12];
        double want[6];
    } rows[] = {
        {"45 degrees", 1.0, {h, h, 0, -h, h, 0, 0, 0, 1, 0, 0, 0}, {-h, 0, 0, h, 2 * h, 0}},
        {"scale 2", 2.0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 2, 2, 0}},
        {"scale 2 and a shift", 2.0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 1}, {5, 0, 1, 7, 2, 1}},
    };
    for (auto &r : rows) {
        XfStore s;
        int square = pe_circle(s, 0.5, 0.5, 0.5);
        int d = pe_container(s, DETAIL, {square});
        int t = s.add(DITTO, create_ditto(2710, d, r.scale, r.matrix));
        double placed[6], levels[6];
        pe_empty(placed);
        pe_empty(levels);
        calc_ditto_transformed_extents(s.e(), s.block.num_ents, t, k_pe_identity, 0, placed);
        EXPECT_EQ(calc_detail_transformed_extents(s.e(), s.block.num_ents, t, k_pe_identity, 0, levels), 1);
        pe_expect_box(placed, r.want, r.name);
        pe_expect_box(levels, r.want, r.name);
    }
}

// A ditto placed by an outer placement whose rotation is not symmetric:
// the ditto's translation turns with the outer rotation as a row vector,
// as every point of the detail does.
TEST(PlacedExtents, OuterPlacementComposesAsPointsMove)
{
    XfStore s;
    int dot = pe_circle(s, 0.0, 0.0, 1e-3);
    int d = pe_container(s, DETAIL, {dot});
    const double place[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 1, 0};
    int t = s.add(DITTO, create_ditto(2710, d, 1.0, place));
    // A quarter turn about z (x to y), then a shift.
    const double outer[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
    double combined[12];
    compose_ditto_placement(s.rec<ditto>(t), outer, combined);
    // The detail's origin lands at (3, 1, 0) R + T = (-1, 3, 0) + (10, 20, 30).
    EXPECT_NEAR(combined[9], 9.0, 1e-15);
    EXPECT_NEAR(combined[10], 23.0, 1e-15);
    EXPECT_NEAR(combined[11], 30.0, 1e-15);
    double box[6];
    pe_empty(box);
    calc_ditto_transformed_extents(s.e(), s.block.num_ents, t, outer, 0, box);
    EXPECT_NEAR(0.5 * (box[0] + box[3]), 9.0, 1e-12);
    EXPECT_NEAR(0.5 * (box[1] + box[4]), 23.0, 1e-12);
    EXPECT_NEAR(0.5 * (box[2] + box[5]), 30.0, 1e-12);
}

// Nested groups: a member carrying the int attribute 30318 is left out only
// with the skip flag; a nested ditto is placed within its detail.
TEST(PlacedExtents, NestedGroupsAndTheSkipAttribute)
{
    XfStore s;
    int a = pe_circle(s, 0.0, 0.0, 1.0);
    int b = pe_circle(s, 10.0, 0.0, 1.0);
    add_int_attribute(s.e(), b, 30318, "SKIP", 1);
    int inner = pe_container(s, GROUP, {b});
    int outer = pe_container(s, GROUP, {a, inner});
    int d = pe_container(s, DETAIL, {outer});
    const double shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 100, 0};
    int t = s.add(DITTO, create_ditto(2710, d, 1.0, shift));
    struct {
        int skip;
        double want[6];
    } rows[] = {{0, {-1, 99, 0, 11, 101, 0}}, {1, {-1, 99, 0, 1, 101, 0}}};
    for (auto &r : rows) {
        double box[6];
        pe_empty(box);
        calc_ditto_transformed_extents(s.e(), s.block.num_ents, t, k_pe_identity, r.skip, box);
        pe_expect_box(box, r.want, r.skip ? "skip" : "all");
    }
    // The same ditto inside another detail, placed once more by the outer
    // ditto: the nested placement comes first.
    int holder = pe_container(s, DETAIL, {t});
    const double lift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5};
    int top = s.add(DITTO, create_ditto(2710, holder, 1.0, lift));
    double box[6];
    pe_empty(box);
    calc_ditto_transformed_extents(s.e(), s.block.num_ents, top, k_pe_identity, 0, box);
    const double want[6] = {-1, 99, 5, 11, 101, 5};
    pe_expect_box(box, want, "nested");
    double nested[6];
    pe_empty(nested);
    EXPECT_EQ(calc_entity_extents_nested_all(s.e(), s.block.num_ents, holder, k_pe_identity, nested), 1);
    const double in_holder[6] = {-1, 99, 0, 11, 101, 0};
    pe_expect_box(nested, in_holder, "nested in its frame");
}

// Faults: a detail placing itself, a member beyond the store, an empty
// detail, a member kind whose box is not built; each is reported or left,
// and the box stays finite.
TEST(PlacedExtents, FaultsEndTheWalkCleanly)
{
    XfStore s;
    int a = pe_circle(s, 0.0, 0.0, 1.0);
    int d = pe_container(s, DETAIL, {a, 2, 999});
    const double shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
    int self = s.add(DITTO, create_ditto(2710, d, 1.0, shift));
    ASSERT_EQ(self, 2);
    int empty = pe_container(s, DETAIL, {});
    int on_empty = s.add(DITTO, create_ditto(2710, empty, 1.0, shift));
    ProgressCapture log;
    double box[6];
    pe_empty(box);
    calc_ditto_transformed_extents(s.e(), s.block.num_ents, self, k_pe_identity, 0, box);
    const double want[6] = {0, -1, 0, 2, 1, 0};  // the circle, placed once
    pe_expect_box(box, want, "self");
    EXPECT_NE(log.text().find("holds itself"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("lists member 999 beyond the store"), std::string::npos);
    double untouched[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(calc_detail_transformed_extents(s.e(), s.block.num_ents, on_empty, k_pe_identity, 0, untouched), 0);
    EXPECT_EQ(untouched[0], 1.0);
    EXPECT_EQ(untouched[5], 6.0);
}

TEST(PlacedExtents, OrthogonalityWithinATolerance)
{
    const double c = cos(0.3), sn = sin(0.3);
    struct {
        const char *name;
        double R[9];
        double tol;
        int want;
    } rows[] = {
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-10, 0},
        {"rotation", {c, sn, 0, -sn, c, 0, 0, 0, 1}, 1e-10, 0},
        {"mirror", {-1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-10, 0},
        {"shear", {1, 1, 0, 0, 1, 0, 0, 0, 1}, 1e-10, 1},
        {"off by 2e-10", {1 + 2e-10, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-10, 1},
        {"off by 4e-11", {1 + 4e-11, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-10, 0},
        {"scaled", {2, 0, 0, 0, 2, 0, 0, 0, 2}, 1e-10, 1},
    };
    for (auto &r : rows)
        EXPECT_EQ(check_matrix_orthogonal(r.R, r.tol), r.want) << r.name;
}

// The eight corners of a unit cube, as points of a group placed by a turn
// of 45 degrees about z: the placed box holds every turned corner.
TEST(PlacedExtents, TurnedGroupHoldsEveryCorner)
{
    XfStore s;
    std::vector<int32_t> corners;
    for (int c = 0; c < 8; c++) {
        int id = s.add(POINT, create_point(100, double(c & 1), double((c >> 1) & 1), double((c >> 2) & 1)));
        s.e()[id].header->usage = 'g';
        corners.push_back(id);
    }
    int g = s.add(GROUP, create_detail(2701, 8, corners.data()));
    const double h = sqrt(0.5);
    const double turn[12] = {h, h, 0, -h, h, 0, 0, 0, 1, 0, 0, 0};
    double box[6];
    pe_empty(box);
    calc_entity_extents(s.e(), s.block.num_ents, g, turn, 0, box);
    const double want[6] = {-h, 0, 0, h, 2 * h, 1};
    pe_expect_box(box, want, "turned cube");
}
