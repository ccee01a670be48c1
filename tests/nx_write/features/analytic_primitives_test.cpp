// Cones, cylinders, blocks, spheres and tori of a CSG solid become NX
// features whose bodies Open CASCADE finds valid and equal to their closed
// forms (mm^3 and mm^2 within 1e-6 relative, centres within 1e-6 mm); the
// degenerate ones are refused with their lines before NX is asked; the
// work coordinate system is the user's again after every block.
#include "parasolid/attributes/ps_attributes.h"
#include "tests/nx_write/features/csg_fixture.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cstring>

namespace {

bool logged(const std::string &log, const std::string &line)
{
    return log.find(line) != std::string::npos;
}

class AnalyticPrimitiveTest : public CsgWriterTest {
protected:
    // A sphere (1), cylinder (3), cone (4) or torus (5) primitive; its id.
    int rotational(int kind, std::array<double, 3> p1, std::array<double, 3> p2, double v1, double v2,
                   const char *v2_text = nullptr)
    {
        prot *r = create_prot(0);
        for (int k = 0; k < 3; ++k) {
            r->point1[k] = p1[k];
            r->point2[k] = p2[k];
        }
        r->radius1 = v1;
        r->radius2 = v2;
        if (v2_text)
            r->radius2_exp = strdup(v2_text);
        psol *p = create_psol(0);
        p->psol_type = kind;
        p->prim = r;
        const int id = add(PRIMSOL, p);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // A parallelepiped from its corner along three unit directions; its id.
    int parallelepiped(std::array<double, 3> corner, std::array<std::array<double, 3>, 3> axes,
                       std::array<double, 3> lengths)
    {
        brep_fixture_block b{};
        for (int i = 0; i < 3; ++i) {
            b.corner[i] = corner[i];
            b.lengths[i] = lengths[i];
            for (int k = 0; k < 3; ++k)
                b.axes[i][k] = axes[i][k];
        }
        const int id = add_block_primitive(&store_, b);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // The primitive written as the one operand of a NULL history.
    int write_alone(int primitive) { return write(csg({{CSG_NULL, primitive, 0}}, {}, "PRIM")); }
    int count_features(const char *prefix)
    {
        int n = 0;
        for (const std::string &f : feature_names())
            n += f.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    tag_t wcs()
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CSYS_ask_wcs(&t));
        return t;
    }
};

const double kPi = M_PI;

struct body_case {
    const char *name;
    int kind;  // 1 sphere, 3 cylinder, 4 cone, 5 torus, 2 block
    std::array<double, 3> p1, p2;
    double v1, v2;
    double volume;                 // mm^3
    double area;                   // mm^2
    std::array<double, 3> centre;  // mm
    const char *feature;           // the feature that made it
    int features;                  // how many of them
};

// Each kind by its closed form, in the places that matter: a cone given tip
// first is turned round, a cylinder along each axis, a bore of 2e-6 mm is
// cut and one of 1e-6 mm is not, a torus on an axis no coordinate axis.
TEST_F(AnalyticPrimitiveTest, BodiesKeepTheirClosedForms)
{
    const double s2 = std::sqrt(2.0);
    const double cone_side = std::sqrt(16.0 + 4.0);  // slant of radius 2, height 4
    const body_case cases[] = {
        {"sphere", 1, {1, 2, 3}, {0, 0, 0}, 0, 2, 32.0 / 3.0 * kPi, 16 * kPi, {1, 2, 3}, "SPHERE", 1},
        {"cylinder along x", 3, {0, 0, 0}, {10, 0, 0}, 0, 1, 10 * kPi, 22 * kPi, {5, 0, 0}, "CYLINDER", 1},
        {"cylinder along y", 3, {0, 0, 0}, {0, 10, 0}, 0, 1, 10 * kPi, 22 * kPi, {0, 5, 0}, "CYLINDER", 1},
        {"bore of 1e-6 mm stays solid", 3, {0, 0, 0}, {0, 0, 4}, 1e-6, 2, 16 * kPi, 24 * kPi, {0, 0, 2}, "CYLINDER", 1},
        {"hollow cylinder", 3, {0, 0, 0}, {0, 0, 4}, 1, 2, 12 * kPi, 30 * kPi, {0, 0, 2}, "CYLINDER", 2},
        {"cone base first",
         4,
         {0, 0, 0},
         {0, 0, 4},
         2,
         0,
         16.0 / 3.0 * kPi,
         4 * kPi + 2 * kPi * cone_side,
         {0, 0, 1},
         "CONE",
         1},
        {"cone tip first turns round",
         4,
         {0, 0, 4},
         {0, 0, 0},
         0,
         2,
         16.0 / 3.0 * kPi,
         4 * kPi + 2 * kPi * cone_side,
         {0, 0, 1},
         "CONE",
         1},
        {"cone of radii 0 and 10 made from point 2 towards point 1",
         4,
         {0, 0, 4},
         {0, 0, 0},
         0,
         10,
         400.0 / 3.0 * kPi,
         100 * kPi + 10 * kPi * std::sqrt(116.0),
         {0, 0, 1},
         "CONE",
         1},
        {"frustum",
         4,
         {0, 0, 0},
         {0, 0, 3},
         2,
         1,
         kPi * 3.0 / 3.0 * (4 + 2 + 1),
         kPi * 5 + kPi * 3 * std::sqrt(9.0 + 1.0),
         {0, 0, 3.0 * (4 + 4 + 3) / (4.0 * 7)},
         "CONE",
         1},
        {"torus on z", 5, {0, 0, 0}, {0, 0, 1}, 5, 1, 10 * kPi * kPi, 20 * kPi * kPi, {0, 0, 0}, "REVOLVED", 1},
        {"torus on a slanted axis",
         5,
         {1, 1, 1},
         {1 + 1 / s2, 1, 1 + 1 / s2},
         5,
         1,
         10 * kPi * kPi,
         20 * kPi * kPi,
         {1, 1, 1},
         "REVOLVED",
         1},
    };
    for (const body_case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        const int id = rotational(c.kind, c.p1, c.p2, c.v1, c.v2);
        ASSERT_EQ(0, write_alone(id)) << progress();
        ASSERT_EQ(1u, bodies_.size()) << progress();
        const csg_body_measure m = measure(bodies_[0]);
        EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses the body";
        EXPECT_TRUE(near_rel(m.volume, c.volume)) << m.volume << " mm^3, expected " << c.volume;
        EXPECT_TRUE(near_rel(m.area, c.area)) << m.area << " mm^2, expected " << c.area;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.centre[k], m.centre[k], 1e-6);  // mm
        EXPECT_EQ(c.features, count_features(c.feature)) << ::testing::PrintToString(feature_names());
    }
}

// Primitives combined by the history keep the closed forms of the result:
// a box less a cylinder across it, a cone cut at half its height by a box.
TEST_F(AnalyticPrimitiveTest, CombinedPrimitivesKeepTheirClosedForms)
{
    struct combined_case {
        const char *name;
        int op_code;
        double volume;  // mm^3
        double area;    // mm^2
        std::array<const char *, 3> features;
    } const cases[] = {
        {"box 30 x 20 x 40 less a cylinder of radius 5 across it",
         CSG_SUBTRACT,
         24000 - 500 * kPi,
         5200 + 150 * kPi,
         {"BLOCK", "CYLINDER", "SUBTRACT"}},
        {"cone of radius 2 to 0 and height 4 cut by a box at height 2",
         CSG_INTERSECT,
         14 * kPi / 3,
         kPi * 4 + kPi * 1 + kPi * 3 * std::sqrt(5.0),
         {"CONE", "BLOCK", "INTERSECT"}},
        {"box 2 x 3 x 4 united with a sphere of radius 1 on its corner",
         CSG_UNION,
         24 + 7 * kPi / 6,
         52 + 11 * kPi / 4,
         {"BLOCK", "SPHERE", "UNITE"}},
    };
    const std::array<std::array<double, 3>, 3> axes = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (const combined_case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        int a = 0, b = 0;
        if (c.op_code == CSG_SUBTRACT) {
            a = parallelepiped({0, 0, 0}, axes, {30, 20, 40});
            b = rotational(3, {15, 0, 20}, {15, 20, 20}, 0, 5);
        } else if (c.op_code == CSG_INTERSECT) {
            a = rotational(4, {0, 0, 0}, {0, 0, 4}, 2, 0);
            b = parallelepiped({-5, -5, 0}, axes, {10, 10, 2});
        } else {
            a = parallelepiped({0, 0, 0}, axes, {2, 3, 4});
            b = rotational(1, {2, 3, 4}, {0, 0, 0}, 0, 1);
        }
        ASSERT_EQ(0, write(csg({{c.op_code, a, b}}, {}, "COMBINED"))) << progress();
        ASSERT_EQ(1u, bodies_.size()) << progress();
        const csg_body_measure m = measure(bodies_[0]);
        EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses the body";
        EXPECT_TRUE(near_rel(m.volume, c.volume)) << m.volume << " mm^3, expected " << c.volume;
        EXPECT_TRUE(near_rel(m.area, c.area)) << m.area << " mm^2, expected " << c.area;
        for (const char *f : c.features)
            EXPECT_EQ(1, count_features(f)) << f << " " << ::testing::PrintToString(feature_names());
    }
}

// Blocks: along the absolute axes, along turned axes, with the third
// direction against the cross product of the first two (the same space),
// and skewed at 89.9 degrees through the kernel (its volume the triple
// product).
TEST_F(AnalyticPrimitiveTest, BlocksOccupyTheirParallelepiped)
{
    const double c = std::cos(89.9 * kPi / 180.0), s = std::sin(89.9 * kPi / 180.0);
    const double r = std::sqrt(0.5);
    struct block_case {
        const char *name;
        std::array<double, 3> corner;
        std::array<std::array<double, 3>, 3> axes;
        std::array<double, 3> lengths;  // mm
        double volume;                  // mm^3
        double area;                    // mm^2
        std::array<double, 3> centre;   // mm
        bool feature;                   // an NX block, not a kernel body
    } const cases[] = {
        {"absolute axes", {1, 2, 3}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {2, 3, 4}, 24, 52, {2, 3.5, 5}, true},
        {"turned about z", {0, 0, 0}, {{{r, r, 0}, {-r, r, 0}, {0, 0, 1}}}, {2, 2, 1}, 4, 16, {0, 2 * r, 0.5}, true},
        {"third direction against the cross product",
         {0, 0, 0},
         {{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
         {2, 3, 4},
         24,
         52,
         {1, 1.5, -2},
         true},
        {"skewed at 89.9 degrees",
         {0, 0, 0},
         {{{1, 0, 0}, {c, s, 0}, {0, 0, 1}}},
         {2, 3, 4},
         24 * s,
         2 * (2 * 3 * s) + 2 * (2 * 4) + 2 * (3 * 4),
         {1 + 1.5 * c, 1.5 * s, 2},
         false},
    };
    for (const block_case &b : cases) {
        SCOPED_TRACE(b.name);
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        const tag_t before = wcs();
        auto axis_systems = [] {
            int n = 0;
            for (tag_t t = NULL_TAG;
                 UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_coordinate_system_type, &t) == 0 &&
                 t != NULL_TAG;)
                ++n;
            return n;
        };
        const int systems = axis_systems();
        const int id = parallelepiped(b.corner, b.axes, b.lengths);
        tag_t tag = NULL_TAG;
        int through_kernel = -1;
        ASSERT_EQ(0, write_alone(id)) << progress();
        EXPECT_EQ(before, wcs()) << "the user's work coordinate system is back";
        // The axis system that placed the block is no object of the model.
        EXPECT_EQ(systems, axis_systems());
        ASSERT_EQ(1u, bodies_.size()) << progress();
        const csg_body_measure m = measure(bodies_[0]);
        EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses the body";
        EXPECT_TRUE(near_rel(m.volume, b.volume)) << m.volume << " mm^3, expected " << b.volume;
        EXPECT_TRUE(near_rel(m.area, b.area)) << m.area << " mm^2, expected " << b.area;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(b.centre[k], m.centre[k], 1e-6);  // mm
        EXPECT_EQ(b.feature ? 1 : 0, count_features("BLOCK")) << ::testing::PrintToString(feature_names());
        // The builder itself says which kind of tag it made.
        ASSERT_EQ(0, wr_block_ug(store_.gco_data, id, &tag, &through_kernel)) << progress();
        EXPECT_EQ(b.feature ? 0 : 1, through_kernel);
        EXPECT_NE(NULL_TAG, tag);
    }
}

// What cannot be a feature is refused with its line before NX is asked,
// and a block NX refuses leaves the user's work coordinate system current.
TEST_F(AnalyticPrimitiveTest, DegenerateDefinitionsAreRefused)
{
    struct refusal_case {
        const char *name;
        int kind;
        std::array<double, 3> p2;
        const char *line;
    } const cases[] = {
        {"cone of coincident points", 4, {0, 0, 0}, "ERROR : in cone definition - zero height\n"},
        {"cone axis of 3e-5 mm", 4, {3e-5, 0, 0}, "ERROR : in cone definition - zero height\n"},
        {"cylinder of coincident points", 3, {0, 0, 0}, "ERROR : in cylinder definition - zero height\n"},
        {"torus of coincident points", 5, {0, 0, 0}, "ERROR : in torus definition - degenerate axis vector"},
    };
    for (const refusal_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = rotational(c.kind, {0, 0, 0}, c.p2, 2, 1);
        tag_t tag = NULL_TAG;
        const int status = c.kind == 4   ? wr_cone_ug(store_.gco_data, id, &tag)
                           : c.kind == 3 ? wr_cylinder_ug(store_.gco_data, id, &tag)
                                         : wr_torus_ug(store_.gco_data, id, &tag);
        EXPECT_EQ(-1, status);
        EXPECT_EQ(NULL_TAG, tag);
        EXPECT_TRUE(logged(progress(), c.line)) << progress();
        EXPECT_TRUE(feature_names().empty());
    }
    // A cone axis just long enough (squared length above 1e-9 mm^2) is
    // handed to NX.
    {
        const size_t refused = progress().size();
        const int id = rotational(4, {0, 0, 0}, {4e-5, 0, 0}, 2, 1);
        tag_t tag = NULL_TAG;
        wr_cone_ug(store_.gco_data, id, &tag);
        EXPECT_FALSE(logged(progress().substr(refused), "zero height")) << progress();
    }
    // A block NX refuses (an edge of length 0).
    const tag_t before = wcs();
    const int flat = parallelepiped({0, 0, 0}, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}, {2, 3, 0});
    tag_t tag = NULL_TAG;
    int through_kernel = 0;
    EXPECT_NE(0, wr_block_ug(store_.gco_data, flat, &tag, &through_kernel));
    EXPECT_TRUE(logged(progress(), "ERROR : Failure to create block")) << progress();
    EXPECT_EQ(before, wcs()) << "the user's work coordinate system is back after the failure";
    EXPECT_EQ(0, through_kernel);
}

// A diameter whose expression NX cannot make fails the builder with its
// line; NX is not handed a null text.
TEST_F(AnalyticPrimitiveTest, DiameterWithoutExpressionFailsTheBuilder)
{
    for (int kind : {1, 3, 4}) {
        SCOPED_TRACE(kind);
        // "rad" names no expression of the part, so "rad*2" cannot be made.
        const int id = rotational(kind, {0, 0, 0}, {0, 0, 5}, kind == 3 ? 0 : 2, 1, "rad=1");
        tag_t tag = NULL_TAG;
        const int status = kind == 1   ? wr_sphere_ug(store_.gco_data, id, &tag)
                           : kind == 3 ? wr_cylinder_ug(store_.gco_data, id, &tag)
                                       : wr_cone_ug(store_.gco_data, id, &tag);
        EXPECT_EQ(-1, status);
        const std::string line = std::string("ERROR : in ") +
                                 (kind == 1   ? "sphere"
                                  : kind == 3 ? "cylinder"
                                              : "cone") +
                                 " definition - no expression for the diameter 2\n";
        EXPECT_TRUE(logged(progress(), line)) << progress();
        EXPECT_TRUE(feature_names().empty()) << ::testing::PrintToString(feature_names());
    }
}

// The torus's circle about the z axis lies in the x-z plane, centred on
// the major radius along x; its matrix has x along -z and y along x.
TEST_F(AnalyticPrimitiveTest, TorusCircleOnTheZAxis)
{
    const int id = rotational(5, {1, 2, 3}, {1, 2, 7}, 5, 1);
    tag_t feature = NULL_TAG;
    ASSERT_EQ(0, wr_torus_ug(store_.gco_data, id, &feature)) << progress();
    tag_t arc = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_circle_type, &arc));
    ASSERT_NE(NULL_TAG, arc);
    UF_CURVE_arc_t data{};
    ASSERT_EQ(0, UF_CURVE_ask_arc_data(arc, &data));
    double m[9];
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(data.matrix_tag, m));
    const double expected[9] = {0, 0, -1, 1, 0, 0, 0, -1, 0};  // rows x (-n), y (u), z (-w = -y)
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(expected[k], m[k], 1e-12);
    EXPECT_NEAR(1.0, data.radius, 1e-12);  // mm
    // The centre (6, 2, 3) in the circle's coordinates.
    EXPECT_NEAR(-3.0, data.arc_center[0], 1e-12);
    EXPECT_NEAR(6.0, data.arc_center[1], 1e-12);
    EXPECT_NEAR(-2.0, data.arc_center[2], 1e-12);
}

}  // namespace

namespace {

// With smart_sketch the torus revolves the sketch of its circle (SKETCH_1);
// when that sketch cannot be made (another sketch is open) it says so and
// revolves the circle itself. The body is the torus either way
// (2 pi^2 R r^2 mm^3).
TEST_F(AnalyticPrimitiveTest, TorusRevolvesItsSketchOrElseTheCircle)
{
    translator_options.smart_sketch = 1;
    for (const bool sketch_open : {false, true}) {
        SCOPED_TRACE(sketch_open ? "another sketch open" : "sketch made");
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        reset_profile_sketches();
        const size_t before = progress().size();
        char open_name[UF_OBJ_NAME_BUFSIZE] = "OPEN";
        tag_t other = NULL_TAG;
        if (sketch_open) {
            ASSERT_EQ(0, UF_SKET_initialize_sketch(open_name, &other));
        }
        const int id = rotational(5, {0, 0, 0}, {0, 1, 0}, 4, 1);
        tag_t feature = NULL_TAG;
        ASSERT_EQ(0, wr_torus_ug(store_.gco_data, id, &feature)) << progress();
        EXPECT_EQ(sketch_open, logged(progress().substr(before), "Error creating sketch - using curve\n"))
            << progress();
        EXPECT_EQ(sketch_open ? 0 : 1, count_features("SKETCH")) << ::testing::PrintToString(feature_names());
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        const csg_body_measure m = measure(body);
        EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses the body";
        EXPECT_TRUE(near_rel(m.volume, 8 * kPi * kPi)) << m.volume;
        EXPECT_TRUE(near_rel(m.area, 16 * kPi * kPi)) << m.area;
        if (sketch_open)
            UF_SKET_terminate_sketch();
    }
    translator_options.smart_sketch = 0;
}

}  // namespace
