// With smart_sketch, cylinders and parallelepipeds become extrusions and
// spheres and cones revolutions of a sketched profile; Open CASCADE finds
// each body valid and equal to its closed form (mm^3 and mm^2 within 1e-6
// relative, centres within 1e-6 mm). A hollow cylinder, a profile NX
// cannot draw and a sketch that cannot be made fall back to the analytic
// feature; lengths reach NX with every digit.
#include "parasolid/attributes/ps_attributes.h"
#include "tests/nx_write/features/csg_fixture.h"

#include "gco/records/rec_psol.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>

#include <cstring>
#include <functional>

namespace {

const double kSketchPi = M_PI;

bool sketch_logged(const std::string &log, const std::string &line)
{
    return log.find(line) != std::string::npos;
}

class SketchPrimitiveTest : public CsgWriterTest {
protected:
    void SetUp() override
    {
        CsgWriterTest::SetUp();
        reset_profile_sketches();
        translator_options.smart_sketch = 1;
    }
    void TearDown() override
    {
        translator_options.smart_sketch = 0;
        CsgWriterTest::TearDown();
    }
    // A sphere (1), cylinder (3) or cone (4); values as the reader files
    // them (the cone's height the distance of its points).
    int rotational(int kind, std::array<double, 3> p1, std::array<double, 3> p2, double v1, double v2)
    {
        prot *r = create_prot(0);
        for (int k = 0; k < 3; ++k) {
            r->point1[k] = p1[k];
            r->point2[k] = p2[k];
        }
        r->radius1 = v1;
        r->radius2 = v2;
        r->height = std::sqrt((p2[0] - p1[0]) * (p2[0] - p1[0]) + (p2[1] - p1[1]) * (p2[1] - p1[1]) +
                              (p2[2] - p1[2]) * (p2[2] - p1[2]));
        psol *p = create_psol(0);
        p->psol_type = kind;
        p->prim = r;
        const int id = add(PRIMSOL, p);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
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
    int count_features(const char *prefix)
    {
        int n = 0;
        for (const std::string &f : feature_names())
            n += f.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    int count_of(int type)
    {
        int n = 0;
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), type, &t) == 0 && t;)
            ++n;
        return n;
    }
    const prot *record(int id)
    {
        return static_cast<const prot *>(static_cast<psol *>(store_.gco_data[id].entity)->prim);
    }
};

struct sketch_body_case {
    const char *name;
    int kind;  // 1 sphere, 2 block, 3 cylinder, 4 cone
    std::array<double, 3> p1, p2;
    double v1, v2;
    std::array<std::array<double, 3>, 3> axes;  // blocks: directions; p1 corner, p2 lengths
    double volume;                              // mm^3
    double area;                                // mm^2
    std::array<double, 3> centre;               // mm
    const char *feature;                        // the feature that made it
    int features;                               // how many of them
    int sketches;                               // SKETCH features
};

// Every kind through its profile, with the analytic feature where the
// profile cannot serve.
TEST_F(SketchPrimitiveTest, BodiesKeepTheirClosedForms)
{
    const double cone_side = std::sqrt(16.0 + 4.0);
    const double c = std::cos(89.9 * kSketchPi / 180.0), s = std::sin(89.9 * kSketchPi / 180.0);
    const double h = std::sqrt(0.5);
    const std::array<std::array<double, 3>, 3> none = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
    const std::array<std::array<double, 3>, 3> square = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const sketch_body_case cases[] = {
        {"cylinder along x",
         3,
         {0, 0, 0},
         {10, 0, 0},
         0,
         1,
         none,
         10 * kSketchPi,
         22 * kSketchPi,
         {5, 0, 0},
         "EXTRUDED",
         1,
         1},
        {"cylinder along y",
         3,
         {1, 2, 3},
         {1, 12, 3},
         0,
         1,
         none,
         10 * kSketchPi,
         22 * kSketchPi,
         {1, 7, 3},
         "EXTRUDED",
         1,
         1},
        {"cylinder on a slanted axis",
         3,
         {0, 0, 0},
         {3, 4, 0},
         0,
         2,
         none,
         20 * kSketchPi,
         28 * kSketchPi,
         {1.5, 2, 0},
         "EXTRUDED",
         1,
         1},
        {"hollow cylinder keeps its bore",
         3,
         {0, 0, 0},
         {0, 0, 4},
         1,
         2,
         none,
         12 * kSketchPi,
         30 * kSketchPi,
         {0, 0, 2},
         "CYLINDER",
         2,
         0},
        {"block on the absolute axes", 2, {1, 2, 3}, {2, 3, 4}, 0, 0, square, 24, 52, {2, 3.5, 5}, "EXTRUDED", 1, 1},
        {"block turned about z",
         2,
         {0, 0, 0},
         {2, 2, 1},
         0,
         0,
         {{{h, h, 0}, {-h, h, 0}, {0, 0, 1}}},
         4,
         16,
         {0, 2 * h, 0.5},
         "EXTRUDED",
         1,
         1},
        {"block whose third direction is against the cross product",
         2,
         {0, 0, 0},
         {2, 3, 4},
         0,
         0,
         {{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
         24,
         52,
         {1, 1.5, -2},
         "EXTRUDED",
         1,
         1},
        {"block skewed at 89.9 degrees",
         2,
         {0, 0, 0},
         {2, 3, 4},
         0,
         0,
         {{{1, 0, 0}, {c, s, 0}, {0, 0, 1}}},
         24 * s,
         2 * (2 * 3 * s) + 2 * (2 * 4) + 2 * (3 * 4),
         {1 + 1.5 * c, 1.5 * s, 2},
         "EXTRUDED",
         1,
         1},
        {"cone to a point: two lines",
         4,
         {0, 0, 0},
         {0, 0, 4},
         2,
         0,
         none,
         16.0 / 3.0 * kSketchPi,
         4 * kSketchPi + 2 * kSketchPi * cone_side,
         {0, 0, 1},
         "REVOLVED",
         1,
         1},
        {"frustum: three lines",
         4,
         {0, 0, 0},
         {0, 0, 3},
         2,
         1,
         none,
         kSketchPi * (4 + 2 + 1),
         kSketchPi * 5 + kSketchPi * 3 * std::sqrt(10.0),
         {0, 0, 3.0 * (4 + 4 + 3) / (4.0 * 7)},
         "REVOLVED",
         1,
         1},
        {"cone on a slanted axis",
         4,
         {1, 1, 1},
         {1, 1 + 4 * h, 1 + 4 * h},
         2,
         0,
         none,
         16.0 / 3.0 * kSketchPi,
         4 * kSketchPi + 2 * kSketchPi * cone_side,
         {1, 1 + h, 1 + h},
         "REVOLVED",
         1,
         1},
        {"cone of base radius 0 becomes the cone feature",
         4,
         {0, 0, 4},
         {0, 0, 0},
         0,
         10,
         none,
         400.0 / 3.0 * kSketchPi,
         100 * kSketchPi + 10 * kSketchPi * std::sqrt(116.0),
         {0, 0, 1},
         "CONE",
         1,
         0},
        {"sphere",
         1,
         {1, 2, 3},
         {1, 2, 3},
         0,
         2,
         none,
         32.0 / 3.0 * kSketchPi,
         16 * kSketchPi,
         {1, 2, 3},
         "REVOLVED",
         1,
         1},
    };
    for (const sketch_body_case &b : cases) {
        SCOPED_TRACE(b.name);
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        reset_profile_sketches();
        const int id = b.kind == 2 ? parallelepiped(b.p1, b.axes, b.p2) : rotational(b.kind, b.p1, b.p2, b.v1, b.v2);
        ASSERT_EQ(0, write(csg({{CSG_NULL, id, 0}}, {}, "PRIM"))) << progress();
        ASSERT_EQ(1u, bodies_.size()) << progress();
        const csg_body_measure m = measure(bodies_[0]);
        EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses the body";
        EXPECT_TRUE(near_rel(m.volume, b.volume)) << m.volume << " mm^3, expected " << b.volume;
        EXPECT_TRUE(near_rel(m.area, b.area)) << m.area << " mm^2, expected " << b.area;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(b.centre[k], m.centre[k], 1e-6);  // mm
        EXPECT_EQ(b.features, count_features(b.feature)) << ::testing::PrintToString(feature_names()) << progress();
        EXPECT_EQ(b.sketches, count_features("SKETCH")) << ::testing::PrintToString(feature_names());
    }
}

// Two primitives of one history each get their sketch, SKETCH_1 and
// SKETCH_2, and the result is the closed form: a box less a cylinder
// across it, a cone cut at half its height by a box, a box united with a
// sphere on its corner.
TEST_F(SketchPrimitiveTest, CombinedPrimitivesFromTwoSketches)
{
    const std::array<std::array<double, 3>, 3> axes = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    struct combined_case {
        const char *name;
        int op_code;
        std::function<std::array<int, 2>()> operands;
        double volume;  // mm^3
        double area;    // mm^2
        std::array<const char *, 3> features;
        std::array<int, 3> counts;
    } const cases[] = {
        {"box 30 x 20 x 40 less a cylinder of radius 5 across it",
         CSG_SUBTRACT,
         [&] {
             return std::array<int, 2>{parallelepiped({0, 0, 0}, axes, {30, 20, 40}),
                                       rotational(3, {15, 0, 20}, {15, 20, 20}, 0, 5)};
         },
         24000 - 500 * kSketchPi,
         5200 + 150 * kSketchPi,
         {"EXTRUDED", "SUBTRACT", "SKETCH"},
         {2, 1, 2}},
        {"cone of radius 2 to 0 and height 4 cut by a box at height 2",
         CSG_INTERSECT,
         [&] {
             return std::array<int, 2>{rotational(4, {0, 0, 0}, {0, 0, 4}, 2, 0),
                                       parallelepiped({-5, -5, 0}, axes, {10, 10, 2})};
         },
         14 * kSketchPi / 3,
         kSketchPi * 4 + kSketchPi * 1 + kSketchPi * 3 * std::sqrt(5.0),
         {"REVOLVED", "EXTRUDED", "INTERSECT"},
         {1, 1, 1}},
        // The box's face runs through the seam of the revolved faces.
        {"frustum of radius 2 to 1 and height 3 halved by a box",
         CSG_INTERSECT,
         [&] {
             return std::array<int, 2>{rotational(4, {0, 0, 0}, {0, 0, 3}, 2, 1),
                                       parallelepiped({0, -5, -1}, axes, {5, 10, 5})};
         },
         7 * kSketchPi / 2,
         3 * kSketchPi * std::sqrt(10.0) / 2 + 5 * kSketchPi / 2 + 9,
         {"REVOLVED", "EXTRUDED", "INTERSECT"},
         {1, 1, 1}},
        {"box 2 x 3 x 4 united with a sphere of radius 1 on its corner",
         CSG_UNION,
         [&] {
             return std::array<int, 2>{parallelepiped({0, 0, 0}, axes, {2, 3, 4}),
                                       rotational(1, {2, 3, 4}, {2, 3, 4}, 0, 1)};
         },
         24 + 7 * kSketchPi / 6,
         52 + 11 * kSketchPi / 4,
         {"EXTRUDED", "REVOLVED", "UNITE"},
         {1, 1, 1}},
    };
    // A frustum of radius 6 to 2 and height 12 on (50, 0, 0) within a
    // square prism of half side 4 about its axis, every side of which cuts
    // the revolved face (its seam among them): Open CASCADE's own cone,
    // box and common are the reference (mm^3, mm^2).
    GProp_GProps square_volume, square_area;
    {
        const TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(50, 0, 0), gp::DZ()), 6, 2, 12).Shape();
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(46, -4, 0), 8, 8, 20).Shape();
        const TopoDS_Shape common = BRepAlgoAPI_Common(cone, box).Shape();
        BRepGProp::VolumeProperties(common, square_volume);
        BRepGProp::SurfaceProperties(common, square_area);
    }
    const combined_case square = {"frustum within a square prism cutting its seam",
                                  CSG_INTERSECT,
                                  [&] {
                                      return std::array<int, 2>{rotational(4, {50, 0, 0}, {50, 0, 12}, 6, 2),
                                                                parallelepiped({46, -4, 0}, axes, {8, 8, 20})};
                                  },
                                  square_volume.Mass(),
                                  square_area.Mass(),
                                  {"REVOLVED", "EXTRUDED", "INTERSECT"},
                                  {1, 1, 1}};
    std::vector<combined_case> all(std::begin(cases), std::end(cases));
    all.push_back(square);
    for (const combined_case &c : all) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        reset_profile_sketches();
        const std::array<int, 2> operands = c.operands();
        ASSERT_EQ(0, write(csg({{c.op_code, operands[0], operands[1]}}, {}, "COMBINED"))) << progress();
        ASSERT_EQ(1u, bodies_.size()) << progress();
        const csg_body_measure m = measure(bodies_[0]);
        EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses the body";
        EXPECT_TRUE(near_rel(m.volume, c.volume)) << m.volume << " mm^3, expected " << c.volume;
        EXPECT_TRUE(near_rel(m.area, c.area)) << m.area << " mm^2, expected " << c.area;
        const std::vector<std::string> names = feature_names();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(c.counts[k], count_features(c.features[k]))
                << c.features[k] << " " << ::testing::PrintToString(names);
        std::vector<std::string> sketches;
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_sketch_type, &t) == 0 && t;)
            sketches.push_back(name_of(t));
        EXPECT_EQ((std::vector<std::string>{"SKETCH_1", "SKETCH_2"}), sketches);
    }
}

// A length reaches NX with every digit a double holds; the profile's plane
// follows its reference vector; degenerate definitions are refused before
// any curve is drawn.
TEST_F(SketchPrimitiveTest, ProfilesOfTheirDefinitions)
{
    struct cylinder_case {
        const char *name;
        std::array<double, 3> p2;
        const char *limit;
        std::array<double, 3> x;  // the plane's x direction
    } const cylinders[] = {
        {"height 12.3456789 along z", {0, 0, 12.3456789}, "12.3456789", {0, 1, 0}},
        {"height 123456.789 along z", {0, 0, 123456.789}, "123456.789", {0, 1, 0}},
        {"along x: reference (0, 0, 1)", {10, 0, 0}, "10", {0, -1, 0}},
        {"along y: reference (1, 0, 0)", {0, 10, 0}, "10", {0, 0, -1}},
    };
    for (const cylinder_case &c : cylinders) {
        SCOPED_TRACE(c.name);
        const int id = rotational(3, {0, 0, 0}, c.p2, 0, 1);
        primitive_profile profile{};
        ASSERT_EQ(0, cylinder_extrude_profile_ug(record(id), &profile)) << progress();
        EXPECT_STREQ(c.limit, profile.limits[1]);
        EXPECT_STREQ("0.0", profile.limits[0]);
        EXPECT_STREQ("0.0", profile.taper);
        EXPECT_EQ(1, profile.count);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.x[k], profile.plane[3 + k], 1e-12);
        free_primitive_profile(&profile);
    }
    // An extrusion of 123456.789 mm is that long, not 123457 mm.
    {
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        const int id = rotational(3, {0, 0, 0}, {0, 0, 123456.789}, 0, 1);
        tag_t feature = NULL_TAG;
        ASSERT_EQ(0, wr_primitive_as_extrude_ug(3, store_.gco_data[id], &feature)) << progress();
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        const csg_body_measure m = measure(body);
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, 123456.789 * kSketchPi)) << m.volume;
    }
    struct refusal_case {
        const char *name;
        int kind;
        const char *line;
    } const refusals[] = {
        {"block of third length 0", 2, "ERROR : in parallelepiped definition - zero dist\n"},
        {"cylinder of coincident points", 3, "ERROR : in cylinder definition - zero height\n"},
        {"cone of coincident points", 4, "ERROR : in cone definition - zero height\n"},
        {"cone axis of 3e-5 mm", 4, "ERROR : in cone definition - zero height\n"},
    };
    for (const refusal_case &r : refusals) {
        SCOPED_TRACE(r.name);
        nx_test_reset();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        open_new_part();
        const size_t before = progress().size();
        const int id = r.kind == 2   ? parallelepiped({0, 0, 0}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {2, 3, 0})
                       : r.kind == 3 ? rotational(3, {0, 0, 0}, {0, 0, 0}, 0, 1)
                                     : rotational(4, {0, 0, 0}, {std::strstr(r.name, "3e-5") ? 3e-5 : 0, 0, 0}, 2, 0);
        tag_t feature = NULL_TAG;
        const int status = r.kind == 4 ? wr_primitive_as_revolve_ug(4, store_.gco_data[id], &feature)
                                       : wr_primitive_as_extrude_ug(r.kind, store_.gco_data[id], &feature);
        EXPECT_EQ(-1, status);
        EXPECT_EQ(NULL_TAG, feature);
        const std::string log = progress().substr(before);
        EXPECT_TRUE(sketch_logged(log, r.line)) << log;
        EXPECT_EQ(0, count_of(UF_line_type) + count_of(UF_circle_type)) << "no curve is drawn";
    }
    // Kinds without a sketch form.
    tag_t feature = NULL_TAG;
    const int torus = rotational(5, {0, 0, 0}, {0, 0, 1}, 5, 1);
    EXPECT_EQ(-1, wr_primitive_as_extrude_ug(5, store_.gco_data[torus], &feature));
    EXPECT_TRUE(sketch_logged(progress(), "Unsupported primitive type '5' for conversion to extrude\n"));
    EXPECT_EQ(-1, wr_primitive_as_revolve_ug(3, store_.gco_data[torus], &feature));
    EXPECT_TRUE(sketch_logged(progress(), "Unsupported primitive type '3' for conversion to revolve\n"));
}

// A sketch that cannot be made sends the primitive to its analytic
// feature, which the primitive writer then names.
TEST_F(SketchPrimitiveTest, SketchFailureFallsBackToTheFeature)
{
    char open_name[UF_OBJ_NAME_BUFSIZE] = "OPEN";
    tag_t other = NULL_TAG;
    ASSERT_EQ(0, UF_SKET_initialize_sketch(open_name, &other));
    const int id = rotational(3, {0, 0, 0}, {0, 0, 5}, 0, 1);
    ASSERT_EQ(0, write(csg({{CSG_NULL, id, 0}}, {}, "PRIM"))) << progress();
    EXPECT_TRUE(sketch_logged(progress(), "Error creating sketch from curves - using curves\n")) << progress();
    EXPECT_EQ(1, count_features("CYLINDER")) << ::testing::PrintToString(feature_names());
    ASSERT_EQ(1u, bodies_.size());
    const csg_body_measure m = measure(bodies_[0]);
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(near_rel(m.volume, 5 * kSketchPi)) << m.volume;
    UF_SKET_terminate_sketch();
}

}  // namespace
