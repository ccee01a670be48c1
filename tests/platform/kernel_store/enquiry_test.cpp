// Walking a body: the entities connected to each entity (each met once,
// however many), tolerances, and geometry attached, replaced and detached.
#include "tests/platform/kernel_fixture.h"

#include <algorithm>
#include <cmath>

using namespace kt;

namespace {

// With an ifail pointer the caller judges the code itself, which is how refusals are tested;
// without one, any failure fails the test. Either way the reported count must match the list's
// length.
std::vector<int> connected(int entity, int cls, int *ifail = nullptr)
{
    int list = 0, n = 0, f = 0;
    IDCOEN(&entity, &cls, &list, &n, &f);
    if (ifail != nullptr)
        *ifail = f;
    else
        EXPECT_EQ(0, f) << kernel_failure_text();
    // A list tag still 0 means nothing was handed out; it becomes an empty vector and is neither
    // read nor deleted.
    std::vector<int> v = list != 0 ? list_ints(list) : std::vector<int>();
    EXPECT_EQ(n, static_cast<int>(v.size()));
    // The list is an entity of its own, deleted once its tags are copied. The caller's code was
    // stored earlier, so the result of this deletion can't overwrite it.
    if (list != 0)
        DELENT(&list, &f);
    return v;
}

class Enquiry : public KernelTest {};

TEST_F(Enquiry, EntitiesConnectUpAndDownTheBody)
{
    Made box = box_solid(2, 3, 4);
    // Face 0 is z = 0 through vertices 0 2 3 1; edge 0 joins vertices 0 and 2.
    int face = box.faces[0];
    // Each row is a start entity, the class asked for and the expected count. The body's 24 fins
    // are 6 faces with 4 sides each, or equally 12 edges with 2 fins each.
    struct Row {
        int entity, cls;
        size_t count;
    } rows[] = {{box.body, KI_class_shell, 1},
                {box.body, KI_class_face, 6},
                {box.body, KI_class_loop, 6},
                {box.body, KI_class_fin, 24},
                {box.body, KI_class_edge, 12},
                {box.body, KI_class_vertex, 8},
                {box.body, KI_class_curve, 12},
                {box.body, KI_class_surface, 6},
                {face, KI_class_body, 1},
                {face, KI_class_shell, 1},
                {face, KI_class_loop, 1},
                {face, KI_class_fin, 4},
                {face, KI_class_edge, 4},
                {face, KI_class_vertex, 4},
                {box.edges[0], KI_class_face, 2},
                {box.edges[0], KI_class_fin, 2},
                {box.edges[0], KI_class_loop, 2},
                {box.vertices[0], KI_class_edge, 3},
                {box.vertices[0], KI_class_face, 3},
                {box.vertices[0], KI_class_point, 1}};
    for (const Row &r : rows)
        EXPECT_EQ(r.count, connected(r.entity, r.cls).size()) << r.entity << " class " << r.cls;
    EXPECT_EQ(std::vector<int>{box.surfaces[0]}, connected(face, KI_class_surface));
    // Compared as an ordered list, so vertex 0 has to come before vertex 2.
    EXPECT_EQ((std::vector<int>{box.vertices[0], box.vertices[2]}), connected(box.edges[0], KI_class_vertex));
    EXPECT_EQ(std::vector<int>{box.curves[0]}, connected(box.edges[0], KI_class_curve));
    // A fin reaches the edge it belongs to and, through that, the edge's curve.
    int fin = connected(box.edges[0], KI_class_fin).at(0);
    EXPECT_EQ(std::vector<int>{box.edges[0]}, connected(fin, KI_class_edge));
    EXPECT_EQ(std::vector<int>{box.curves[0]}, connected(fin, KI_class_curve));
    int ifail = 0;
    // Asking a face for its own class is refused, as is 4711, which is no class at all.
    connected(face, KI_class_face, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    connected(face, 4711, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

// A walk down from a body or a face meets each edge and vertex once, in the
// body's order, however many there are: prisms on polygons of a few sides
// and of more sides than a face's walk marks in its short list.
TEST_F(Enquiry, AWalkDownMeetsEachEdgeAndVertexOnce)
{
    // 31, 32 and 33 step across 32 one side at a time, where an off-by-one would show; 3 is the
    // smallest prism and 40 lies well beyond.
    for (int sides : {3, 31, 32, 33, 40}) {
        std::vector<P3> at;
        for (int k = 0; k < 2; k++)
            for (int i = 0; i < sides; i++) {
                // Vertices 0 to sides - 1 form the ring at z = 0 and the next sides vertices the
                // ring at z = 1, so vertex sides + i stands directly above vertex i.
                const double a = 2 * M_PI * i / sides;
                at.push_back({std::cos(a), std::sin(a), double(k)});
            }
        std::vector<std::vector<int>> faces;
        std::vector<P3> normals;
        std::vector<int> bottom, top;
        for (int i = 0; i < sides; i++) {
            // The bottom ring is listed backwards so that, like the top, it runs counter-clockwise
            // seen from outside. With 3 sides the bottom is 2, 1, 0 and the top 3, 4, 5.
            bottom.push_back(sides - 1 - i);
            top.push_back(sides + i);
        }
        faces.push_back(bottom);
        normals.push_back({0, 0, -1});
        faces.push_back(top);
        normals.push_back({0, 0, 1});
        for (int i = 0; i < sides; i++) {
            // The last side wraps round to vertex 0: with 3 sides and i = 2, j is 0 and the face
            // is 2, 0, 3, 5.
            const int j = (i + 1) % sides;
            faces.push_back({i, j, sides + j, sides + i});
            // Half a step further than corner i, so the normal points out through the middle of
            // the side.
            const double a = 2 * M_PI * (i + 0.5) / sides;
            normals.push_back({std::cos(a), std::sin(a), 0});
        }
        Made prism = polyhedron_solid(at, faces, normals);
        // Works on a copy, here and in same_set, so sorting leaves the caller's vector in the
        // order it was walked.
        auto once = [](std::vector<int> v) {
            std::sort(v.begin(), v.end());
            return std::adjacent_find(v.begin(), v.end()) == v.end();
        };
        auto same_set = [](std::vector<int> a, std::vector<int> b) {
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            return a == b;
        };
        const std::vector<int> edges = connected(prism.body, KI_class_edge);
        const std::vector<int> vertices = connected(prism.body, KI_class_vertex);
        // Each side adds a bottom edge, a top edge and an upright: 40 sides give 120 edges and 80
        // vertices.
        EXPECT_EQ(size_t(3 * sides), edges.size()) << sides;
        EXPECT_TRUE(once(edges)) << sides;
        EXPECT_TRUE(same_set(prism.edges, edges)) << sides;
        EXPECT_EQ(size_t(2 * sides), vertices.size()) << sides;
        EXPECT_TRUE(once(vertices)) << sides;
        EXPECT_TRUE(same_set(prism.vertices, vertices)) << sides;
        // Face 0 is the bottom cap, the first one pushed; its single loop has as many edges and
        // vertices as the prism has sides.
        const std::vector<int> cap_edges = connected(prism.faces[0], KI_class_edge);
        const std::vector<int> cap_vertices = connected(prism.faces[0], KI_class_vertex);
        EXPECT_EQ(size_t(sides), cap_edges.size()) << sides;
        EXPECT_TRUE(once(cap_edges)) << sides;
        EXPECT_EQ(size_t(sides), cap_vertices.size()) << sides;
        EXPECT_TRUE(once(cap_vertices)) << sides;
        int ifail = 0, body = prism.body;
        DELENT(&body, &ifail);
        EXPECT_EQ(0, ifail);
    }
}

TEST_F(Enquiry, BodiesHandOutTheirFacesAndShells)
{
    Made box = box_solid(2, 3, 4);
    int n = 0, *faces = nullptr;
    ASSERT_EQ(0, PK_BODY_ask_faces(box.body, &n, &faces));
    EXPECT_EQ(box.faces, std::vector<int>(faces, faces + n));
    PK_MEMORY_free(faces);
    // A null array asks for the count alone, so there is nothing to free after this call.
    EXPECT_EQ(0, PK_BODY_ask_faces(box.body, &n, nullptr));
    EXPECT_EQ(6, n);
    int *shells = nullptr;
    ASSERT_EQ(0, PK_BODY_ask_shells(box.body, &n, &shells));
    EXPECT_EQ(1, n);
    PK_MEMORY_free(shells);
    int type = 0, ifail = 0;
    ENBYTY(&box.body, &type, &ifail);
    EXPECT_EQ(KI_body_solid, type);
    int p = 0;
    IDPOFV(&box.vertices[3], &p, &ifail);
    EXPECT_EQ(box.points[3], p);
}

TEST_F(Enquiry, TolerancesAreSetAndAskedBack)
{
    Made box = box_solid(2, 3, 4);
    double t = 0, small = 1e-9, none = std::nan(""), fine = 5e-6;
    int ifail = 0, list = 0, n = 0;
    OUTLEN(&box.edges[0], &t, &ifail);
    // An edge that was never given a tolerance answers with 1e-7.
    EXPECT_EQ(1e-7, t);
    // 1e-9 is finer than that 1e-7 and is refused.
    SETLEN(&box.edges[0], &small, &list, &n, &ifail);
    EXPECT_EQ(KI_bad_tolerance, ifail);
    // NaN makes every ordered comparison false, so a plain test for too small a value would let it
    // through; it needs its own refusal.
    SETLEN(&box.edges[0], &none, &list, &n, &ifail);
    EXPECT_EQ(KI_bad_tolerance, ifail);
    SETLEN(&box.edges[0], &fine, &list, &n, &ifail);
    EXPECT_EQ(0, ifail);
    OUTLEN(&box.edges[0], &t, &ifail);
    EXPECT_EQ(5e-6, t);
    EXPECT_TRUE(check(box.body).empty());
}

TEST_F(Enquiry, GeometryIsAttachedReplacedAndDetached)
{
    Made box = box_solid(2, 3, 4);
    int s = 2, ifail = 0;
    // Refused for the sense value 2; the attachments below use 1.
    ATTGEO(&box.faces[0], &box.surfaces[0], &s, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    // The same plane as face 0, z = 0, with its normal along -z, which points out of the box
    // there; attached with sense 1, it keeps the body valid.
    int other = plane({0, 0, 0}, {0, 0, -1});
    attach(box.faces[0], other, 1);  // replaces the plane, which is free again
    DELENT(&box.surfaces[0], &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_TRUE(check(box.body).empty());
    // One plane may serve two faces of one body; detaching it frees both.
    attach(box.faces[1], other, 1);
    // Given the surface instead of a face, DETGEO releases it from both faces in one call.
    DETGEO(&other, &ifail);
    EXPECT_EQ(0, ifail);
    std::vector<std::pair<int, int>> faults = check(box.body);
    ASSERT_EQ(1u, faults.size());  // the first face without geometry is reported
    EXPECT_EQ(KI_fault_invalid_geometry, faults[0].first);
    DETGEO(&box.faces[0], &ifail);  // nothing attached any more: not an error
    EXPECT_EQ(0, ifail);
}

TEST_F(Enquiry, AWireBodyIsLaidDownCheckedAndMeasured)
{
    int wire = wire_body({0, 0, 0}, {3, 4, 0});
    int type = 0;
    EXPECT_EQ(0, PK_BODY_ask_type(wire, &type));
    EXPECT_EQ(KI_body_wire, type);
    EXPECT_TRUE(check(wire).empty());
    // The amount of a wire is its length: from the origin to (3, 4, 0) that is sqrt(9 + 16) = 5.
    EXPECT_NEAR(5, mass(wire).amount, 1e-12);
}

}  // namespace
