// CHCKEN: faults of small damaged bodies as the kernel's tokens on the
// entities they concern; tolerances that make a body good again.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_mend.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <BRep_TVertex.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace kt;

namespace {

bool has(const std::vector<std::pair<int, int>> &faults, int token, int entity)
{
    return std::find(faults.begin(), faults.end(), std::make_pair(token, entity)) != faults.end();
}

std::string text(const std::vector<std::pair<int, int>> &faults)
{
    std::string s;
    for (const auto &f : faults)
        s += " " + std::to_string(f.first) + "@" + std::to_string(f.second);
    return s;
}

class Check : public KernelTest {};

TEST_F(Check, AVertexOffItsEdgesIsFoundAndATolerancePassesIt)
{
    Made box = box_solid(2, 3, 4);
    // Vertex 0 at the origin, moved 1e-4 off its three edges and three faces.
    double d = 1e-4 / std::sqrt(3.0);
    attach(box.vertices[0], point({-d, -d, -d}), 1);
    // Faults of its three edges and its three faces, and nothing that only
    // follows from them: the callers' tolerant retry takes these tokens alone.
    std::vector<std::pair<int, int>> faults = check(box.body);
    int on_curve = 0, on_surface = 0;
    for (const auto &f : faults) {
        on_curve += f.first == KI_fault_vertex_not_on_curve;
        on_surface += f.first == KI_fault_vertex_not_on_surface;
    }
    EXPECT_EQ(3, on_curve) << text(faults);
    EXPECT_EQ(3, on_surface) << text(faults);
    EXPECT_EQ(6u, faults.size()) << text(faults);
    int ifail = 0, replacing = -1, n = -1;
    double tolerance = 2e-4, now = 0;
    SETLEN(&box.vertices[0], &tolerance, &replacing, &n, &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_EQ(0, replacing);
    EXPECT_EQ(0, n);
    OUTLEN(&box.vertices[0], &now, &ifail);
    EXPECT_EQ(2e-4, now);
    EXPECT_TRUE(check(box.body).empty()) << text(check(box.body));
}

TEST_F(Check, AFindingKeptWithTheBodyFollowsItsTolerancesThroughARollBack)
{
    kernel_test_roll_marks(1);
    Made box = box_solid(2, 3, 4);
    double d = 1e-4 / std::sqrt(3.0);
    attach(box.vertices[0], point({-d, -d, -d}), 1);
    const std::vector<std::pair<int, int>> first = check(box.body);
    ASSERT_EQ(6u, first.size()) << text(first);
    // Asked again, and after the body was measured, the same.
    EXPECT_EQ(first, check(box.body));
    mass(box.body);
    EXPECT_EQ(first, check(box.body));
    int ifail = 0, replacing = -1, n = -1;
    ROLSMK(&ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    double tolerance = 2e-4;
    SETLEN(&box.vertices[0], &tolerance, &replacing, &n, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_TRUE(check(box.body).empty()) << text(check(box.body));
    // Back at the mark the vertex has its small tolerance again: off.
    ROLBLM(&ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(first, check(box.body)) << text(check(box.body));
    // A wider tolerance set without a mark passes it, a narrow one again not.
    SETLEN(&box.vertices[0], &tolerance, &replacing, &n, &ifail);
    EXPECT_TRUE(check(box.body).empty()) << text(check(box.body));
    tolerance = 1e-5;
    SETLEN(&box.vertices[0], &tolerance, &replacing, &n, &ifail);
    EXPECT_EQ(first, check(box.body));
}

TEST_F(Check, AFaceOffItsEdgesGivesEdgeAndVertexNotOnSurface)
{
    Made box = box_solid(2, 3, 4);
    attach(box.faces[1], plane({0, 0, 4 + 1e-4}, {0, 0, 1}), 1);  // the top, lifted
    std::vector<std::pair<int, int>> faults = check(box.body);
    EXPECT_TRUE(has(faults, KI_fault_edge_not_on_surface, box.faces[1])) << text(faults);
    EXPECT_TRUE(has(faults, KI_fault_vertex_not_on_surface, box.faces[1])) << text(faults);
}

// A bilinear B-surface at height z over [x0, x1] x [y0, y1], in the plane.
int top_patch(double x0, double y0, double x1, double y1, double z)
{
    const P3 rows[2][2] = {{{x0, y0, z}, {x0, y1, z}}, {{x1, y0, z}, {x1, y1, z}}};
    std::vector<double> poles;
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++)
            poles.insert(poles.end(), rows[i][j].begin(), rows[i][j].end());
    double knots[] = {0, 0, 1, 1};
    int dim = 3, order = 2, n = 2, surface = 0, ifail = 0;
    CRBSPS(&dim, &order, &order, &n, &n, poles.data(), knots, knots, &surface, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return surface;
}

// A bilinear B-surface over the box's top, at height z: free-form, so its
// vertices are judged by the searches' feet as well as by their place on
// the face's curves.
int flat_patch(double z)
{
    return top_patch(-1, -1, 3, 4, z);
}

TEST_F(Check, VerticesOnAndOffAFreeFormTop)
{
    // The top on a free-form surface lying on it: nothing is wrong.
    Made box = box_solid(2, 3, 4);
    attach(box.faces[1], flat_patch(4), 1);
    EXPECT_TRUE(check(box.body).empty()) << text(check(box.body));
    // Its corner over the origin moved 1e-4 off its three edges and faces,
    // the free-form top among them.
    int corner = -1;
    for (int v : box.vertices) {
        int p = 0, ifail = 0;
        P3 xyz{};
        IDPOFV(&v, &p, &ifail);
        OUTPOI(&p, xyz.data(), &ifail);
        if (xyz == P3{0, 0, 4})
            corner = v;
    }
    ASSERT_NE(-1, corner);
    double d = 1e-4 / std::sqrt(3.0);
    attach(corner, point({-d, -d, 4 + d}), 1);
    std::vector<std::pair<int, int>> faults = check(box.body);
    int on_surface = 0;
    for (const auto &f : faults)
        on_surface += f.first == KI_fault_vertex_not_on_surface;
    EXPECT_EQ(3, on_surface) << text(faults);
    EXPECT_TRUE(has(faults, KI_fault_vertex_not_on_surface, box.faces[1])) << text(faults);
    // Lifted whole, the top leaves its edges behind.
    Made lifted = box_solid(2, 3, 4);
    attach(lifted.faces[1], flat_patch(4 + 1e-4), 1);
    EXPECT_TRUE(has(check(lifted.body), KI_fault_edge_not_on_surface, lifted.faces[1])) << text(check(lifted.body));
}

TEST_F(Check, AnInsideOutSolidIsFound)
{
    // The box with every face turned round: loops reversed, normals inward.
    std::vector<P3> at;
    for (int i = 0; i < 8; i++)
        at.push_back({double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)});
    std::vector<std::vector<int>> faces = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<P3> inward = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    Made box = polyhedron_solid(at, faces, inward);
    std::vector<std::pair<int, int>> faults = check(box.body);
    EXPECT_TRUE(has(faults, KI_fault_inside_out, box.body)) << text(faults);
    // Measured first, the volume kept with the body tells the same.
    Made measured = polyhedron_solid(at, faces, inward);
    EXPECT_NEAR(-1.0, mass(measured.body).amount, 1e-12);
    faults = check(measured.body);
    EXPECT_TRUE(has(faults, KI_fault_inside_out, measured.body)) << text(faults);
}

// The volume of a body's shape by the library's adaptive integration: the
// judge of the check's inside-out finding, which does not integrate so.
double adaptive_volume(int body)
{
    const kernel::BodyShape *shape = kernel::stored_shape(body);
    if (shape == nullptr)
        return 0;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape->shape, props, 1e-9);
    return props.Mass();
}

TEST_F(Check, InsideOutIsFoundOnCurvedFreeFormThinTinyAndHugeSolids)
{
    // A box from `at` with its top on a B-surface reaching past its edges.
    auto topped = [](double a, double b, double c, const P3 &at) {
        Made box = box_solid(a, b, c, at);
        attach(box.faces[1], top_patch(at[0] - a / 2, at[1] - b / 2, at[0] + 1.5 * a, at[1] + 1.5 * b, at[2] + c), 1);
        return box.body;
    };
    struct Row {
        const char *name;
        std::function<int()> make;
    };
    // Metres.
    const Row rows[] = {
        {"whole sphere", [] { return whole_sphere_solid(0.005); }},
        {"whole torus", [] { return whole_torus_solid(0.01, 0.002); }},
        {"cone from its apex", [] { return apex_cone_solid(M_PI / 6, 0.01); }},
        {"cylinder", [] { return cylinder_solid(0.005, 0.01).body; }},
        {"B-spline top",
         [&] {
             return topped(2, 3, 4, {0, 0, 0});
         }},
        {"thin, B-spline top",
         [&] {
             return topped(0.02, 0.03, 1e-6, {0.1, 0.1, 0.1});
         }},
        {"tiny, B-spline top",
         [&] {
             return topped(2e-5, 3e-5, 4e-5, {1, 1, 1});
         }},
        {"huge, B-spline top",
         [&] {
             return topped(200, 300, 400, {-100, -150, -200});
         }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        int body = r.make();
        std::vector<std::pair<int, int>> faults = check(body);
        EXPECT_FALSE(has(faults, KI_fault_inside_out, body)) << text(faults);
        EXPECT_GT(adaptive_volume(body), 0);
        int ifail = 0;
        NEGENT(&body, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        faults = check(body);
        EXPECT_TRUE(has(faults, KI_fault_inside_out, body)) << text(faults);
        EXPECT_LT(adaptive_volume(body), 0);
    }
}

TEST_F(Check, ACrossedLoopIsASelfIntersectingFace)
{
    int sheet = polygon_sheet({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1});
    int face = 0, list = 0, n = 0, ifail = 0, cls = KI_class_face;
    IDCOEN(&sheet, &cls, &list, &n, &ifail);
    face = list_ints(list).at(0);
    std::vector<std::pair<int, int>> faults = check(sheet);
    EXPECT_TRUE(has(faults, KI_fault_self_intersecting, face)) << text(faults);
}

TEST_F(Check, ALoopRunningTheWrongWayIsInconsistent)
{
    // Anticlockwise about +z, on a face whose normal is -z.
    int sheet = polygon_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, -1});
    int list = 0, n = 0, ifail = 0, cls = KI_class_face;
    IDCOEN(&sheet, &cls, &list, &n, &ifail);
    int face = list_ints(list).at(0);
    std::vector<std::pair<int, int>> faults = check(sheet);
    EXPECT_TRUE(has(faults, KI_fault_loops_inconsistent, face)) << text(faults);
}

TEST_F(Check, MissingGeometryIsAFaultOfItsEntity)
{
    Made box = box_solid(2, 3, 4);
    int ifail = 0;
    DETGEO(&box.points[5], &ifail);  // given the geometry: detached from its vertex
    EXPECT_EQ(0, ifail);
    std::vector<std::pair<int, int>> faults = check(box.body);
    ASSERT_EQ(1u, faults.size());
    EXPECT_EQ(std::make_pair(int(KI_fault_invalid_geometry), box.vertices[5]), faults[0]);
    attach(box.vertices[5], box.points[5], 1);
    DETGEO(&box.faces[2], &ifail);  // given the face: its surface detached
    faults = check(box.body);
    ASSERT_EQ(1u, faults.size());
    EXPECT_EQ(std::make_pair(int(KI_fault_invalid_geometry), box.faces[2]), faults[0]);
}

TEST_F(Check, FaultPositionsAreGivenWhereAFaultHasOne)
{
    Made box = box_solid(2, 3, 4);
    attach(box.vertices[7], point({2 + 1e-3, 3, 4}), 1);
    int tokens = 0, entities = 0, positions = 0, n = 0, ifail = 0, none = 0;
    CHCKEN(&box.body, &none, nullptr, &tokens, &entities, &positions, &n, &ifail);
    ASSERT_EQ(0, ifail);
    ASSERT_LT(0, n);
    std::vector<int> t = list_ints(tokens), p = list_ints(positions);
    for (int i = 0; i < n; i++) {
        if (t[i] != KI_fault_vertex_not_on_curve)
            continue;
        std::vector<double> at = list_reals(p[i]);
        ASSERT_EQ(3u, at.size());
        EXPECT_NEAR(2 + 1e-3, at[0], 1e-12);
    }
}

// Open CASCADE's own verdict on a body brought to a unit size, every
// tolerance the library's least there: what a body of ordinary size with no
// tolerances of its own would be judged.
bool valid_at_unit_size(int body, double size)
{
    TopoDS_Shape shape;
    if (kernel::body_shape_copy("test", body, &shape) != 0)
        return false;
    gp_Trsf scale;
    scale.SetScale(gp_Pnt(0, 0, 0), 1 / size);
    TopoDS_Shape unit = BRepBuilderAPI_Transform(shape, scale, Standard_True).Shape();
    const double least = Precision::Confusion();  // the unit body's units
    for (TopExp_Explorer x(unit, TopAbs_VERTEX); x.More(); x.Next())
        Handle(BRep_TVertex)::DownCast(x.Current().TShape())->Tolerance(least);
    for (TopExp_Explorer x(unit, TopAbs_EDGE); x.More(); x.Next())
        Handle(BRep_TEdge)::DownCast(x.Current().TShape())->Tolerance(least);
    for (TopExp_Explorer x(unit, TopAbs_FACE); x.More(); x.Next())
        Handle(BRep_TFace)::DownCast(x.Current().TShape())->Tolerance(least);
    return BRepCheck_Analyzer(unit).IsValid();
}

TEST_F(Check, BodiesFromAMicrometreToMetresAreJudgedAtAToleranceFittedToThem)
{
    struct Row {
        const char *name;
        std::function<int(double)> make;  // a body of about the size given (metres)
        bool sound;
    };
    // A box whose corner at the origin lies `off` (a share of its size) off
    // its three edges and faces.
    auto moved_corner = [](double size, double off) {
        Made box = box_solid(size, size, size);
        double d = off * size / std::sqrt(3.0);
        attach(box.vertices[0], point({-d, -d, -d}), 1);
        return box.body;
    };
    const Row rows[] = {
        {"whole sphere", [](double s) { return whole_sphere_solid(s / 2); }, true},
        {"whole torus", [](double s) { return whole_torus_solid(s / 2, s / 8); }, true},
        {"cylinder", [](double s) { return cylinder_solid(s / 2, s).body; }, true},
        {"box", [](double s) { return box_solid(s, 2 * s, 3 * s).body; }, true},
        {"corner 1e-9 of the size off", [&](double s) { return moved_corner(s, 1e-9); }, true},
        {"corner 5e-2 of the size off", [&](double s) { return moved_corner(s, 5e-2); }, false},
    };
    // Metres: at 1e-6 the session's default tolerance of 1e-7 m is a tenth
    // of the body and passed a corner 5e-2 of it off.
    for (double size : {1e-6, 1e-5, 2e-3, 2.0}) {
        for (const Row &r : rows) {
            SCOPED_TRACE(std::string(r.name) + " of " + std::to_string(size) + " m");
            int body = r.make(size);
            std::vector<std::pair<int, int>> faults = check(body);
            EXPECT_EQ(r.sound, valid_at_unit_size(body, size));
            EXPECT_EQ(r.sound, faults.empty()) << text(faults);
        }
        SCOPED_TRACE(size);
        std::vector<std::pair<int, int>> faults = check(moved_corner(size, 5e-2));
        EXPECT_EQ(3, std::count_if(faults.begin(), faults.end(),
                                   [](const auto &f) { return f.first == KI_fault_vertex_not_on_curve; }))
            << text(faults);
        EXPECT_EQ(3, std::count_if(faults.begin(), faults.end(),
                                   [](const auto &f) { return f.first == KI_fault_vertex_not_on_surface; }))
            << text(faults);
        // A tolerance given to the corner is its own at every size.
        Made box = box_solid(size, size, size);
        double d = 5e-2 * size / std::sqrt(3.0);
        attach(box.vertices[0], point({-d, -d, -d}), 1);
        int ifail = 0, replacing = -1, n = -1;
        double tolerance = 1e-1 * size;
        SETLEN(&box.vertices[0], &tolerance, &replacing, &n, &ifail);
        ASSERT_EQ(0, ifail);
        EXPECT_TRUE(check(box.body).empty()) << text(check(box.body));
    }
}

TEST_F(Check, WhatCannotBeCheckedAnswersACode)
{
    Made box = box_solid(1, 1, 1);
    int ifail = 0;
    check(9999, &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
    check(box.faces[0], &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    int one = 1, tokens = 0, entities = 0, positions = 0, n = 0;
    CHCKEN(&box.body, &one, &one, &tokens, &entities, &positions, &n, &ifail);
    EXPECT_EQ(KI_not_implemented_in_standin, ifail);
}

}  // namespace
