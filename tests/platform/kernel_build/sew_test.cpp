// PK_BODY_sew_bodies: sheets within the tolerance sew into one body, sheets
// farther apart come back unsewn with a problem group; what cannot be sewn
// answers a code and changes nothing.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/pk_sew.h"
#include "platform/kernel_build/kernel_feature_ops.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace kt;

namespace {

struct Sewn {
    int code = 0;
    std::vector<int> sewn, unsewn;
    std::vector<std::pair<int, std::vector<int>>> groups;
};

Sewn sew(const std::vector<int> &bodies, double tolerance, int version = 8)
{
    PK_BODY_sew_bodies_o_t o{};
    o.o_t_version = version;
    o.logical_2 = o.logical_3 = 1;
    o.token_1 = 18073;
    o.token_2 = 18076;
    o.number_of_iterations = 5;
    int ns = -1, nu = -1, np = -1, *s = nullptr, *u = nullptr;
    PK_BODY_problem_group_t *p = nullptr;
    Sewn r;
    r.code =
        PK_BODY_sew_bodies(static_cast<int>(bodies.size()), bodies.data(), tolerance, &o, &ns, &s, &nu, &u, &np, &p);
    for (int i = 0; i < ns; i++)
        r.sewn.push_back(s[i]);
    for (int i = 0; i < nu; i++)
        r.unsewn.push_back(u[i]);
    for (int i = 0; i < np; i++)
        r.groups.emplace_back(p[i].type, std::vector<int>(p[i].edges, p[i].edges + p[i].n_edges));
    if (r.code != 0) {
        EXPECT_EQ(0, ns + nu + np);
        EXPECT_EQ(nullptr, s);
        EXPECT_EQ(nullptr, u);
        EXPECT_EQ(nullptr, p);
    }
    PK_MEMORY_free(s);
    PK_MEMORY_free(u);
    PK_MEMORY_free(p);  // the edge arrays go with it
    return r;
}

class Sew : public KernelTest {};

TEST_F(Sew, SheetsWithinTheToleranceBecomeOneSheet)
{
    int a = square_sheet(0, 0, 1), b = square_sheet(1 + 1e-5, 0, 1);
    Sewn r = sew({a, b}, 1e-4);
    ASSERT_EQ(0, r.code) << kernel_failure_text();
    ASSERT_EQ(std::vector<int>{a}, r.sewn);  // the first body's tag is kept
    EXPECT_TRUE(r.unsewn.empty());
    EXPECT_TRUE(r.groups.empty());
    EXPECT_FALSE(alive(b));
    int type = 0;
    EXPECT_EQ(0, PK_BODY_ask_type(a, &type));
    EXPECT_EQ(KI_body_sheet, type);
    EXPECT_EQ((std::array<int, 4>{1, 2, 7, 6}), counts(a));
    EXPECT_NEAR(2, mass(a).amount, 1e-12);  // the faces as they were, the gap within tolerance
}

// The six squares of the cube of side `side` (metres) at the origin, each
// anticlockwise about its normal looking out, or all turned to look in.
std::vector<int> cube_sheets(double side, bool looking_in)
{
    std::vector<P3> at;
    for (int i = 0; i < 8; i++)
        at.push_back({side * (i & 1), side * ((i >> 1) & 1), side * ((i >> 2) & 1)});
    const std::vector<std::vector<int>> out = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                               {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const std::vector<P3> normals = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    std::vector<int> sheets;
    for (size_t f = 0; f < out.size(); f++) {
        std::vector<P3> corners;
        for (int i : out[f])
            corners.push_back(at[size_t(i)]);
        P3 n = normals[f];
        if (looking_in) {
            std::reverse(corners.begin(), corners.end());
            n = {-n[0], -n[1], -n[2]};
        }
        sheets.push_back(polygon_sheet(corners, n));
    }
    return sheets;
}

// The one body the sheets sew into at 1e-6 m, which must be a solid; 0
// where it is not.
int sewn_solid(const std::vector<int> &sheets)
{
    Sewn r = sew(sheets, 1e-6);
    EXPECT_EQ(0, r.code) << kernel_failure_text();
    EXPECT_EQ(1u, r.sewn.size());
    int type = 0;
    if (r.sewn.size() != 1 || PK_BODY_ask_type(r.sewn[0], &type) != 0 || type != KI_body_solid) {
        ADD_FAILURE() << "the sheets sew into no one solid";
        return 0;
    }
    return r.sewn[0];
}

// Sheets closing a shell become a solid with its material inside, whichever
// way their faces looked: the unit cube's six squares all looking in or all
// out, and the cylinder's three sheets (curved, judged by the integration
// rule).
TEST_F(Sew, AClosedShellBecomesASolidTheRightWayOut)
{
    const double pi = 3.14159265358979323846;
    struct Case {
        const char *name;
        int kind;  // 0: squares looking out, 1: looking in, 2: the cylinder
        double volume;
    };
    for (Case c :
         {Case{"cube, faces out", 0, 1.0}, Case{"cube, faces in", 1, 1.0}, Case{"cylinder", 2, pi * 1.5 * 1.5 * 2}}) {
        SCOPED_TRACE(c.name);
        const int solid = sewn_solid(c.kind == 2 ? cylinder_sheets(1.5, 2) : cube_sheets(1, c.kind == 1));
        ASSERT_NE(0, solid);
        EXPECT_TRUE(check(solid).empty());
        EXPECT_NEAR(c.volume, mass(solid).amount, 1e-9 * c.volume);
    }
}

// Moves the plane of the body's face that lies flat at height z (metres)
// up by `lifted`, off the face's edges; the body's shape is built anew.
void lift_face_at(int body, double z, double lifted)
{
    int list = 0, n = 0, ifail = 0, cls = KI_class_face;
    IDCOEN(&body, &cls, &list, &n, &ifail);
    const std::vector<int> faces = list_ints(list);
    DELENT(&list, &ifail);
    int lifted_faces = 0;
    for (int face : faces) {
        double box[6] = {0, 0, 0, 0, 0, 0};
        ENBXEN(&face, box, &ifail);
        if (ifail != 0 || std::fabs(box[2] - z) > 1e-9 || std::fabs(box[5] - z) > 1e-9)
            continue;
        attach(face, plane({0, 0, z + lifted}, {0, 0, 1}), 1);
        lifted_faces++;
    }
    EXPECT_EQ(1, lifted_faces);
}

// A sewn solid's check is filed as its verdict, and the verdict holds where
// the solid is received: valid to Open CASCADE's own checker and bounding
// its closed-form volume the right way out, whichever way its sheets looked
// (the check takes the sign of the volume the sewing turned the shell by).
// A sewn solid whose face is then moved off its edges is filed without the
// verdict, and the received body's own check finds the same faults again.
TEST_F(Sew, ASewnSolidsVerdictHoldsOnTheReceivedSolid)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::current_path() / "kernel_tmp_sew_verdict";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "sewn.xmt_txt").string(), brep = (dir / "received.brep").string();
    const double pi = 3.14159265358979323846;
    struct Case {
        const char *name;
        int kind;       // 0: squares looking out, 1: looking in, 2: the cylinder
        double lifted;  // metres the top face is moved off its edges once sewn
        double volume;  // cubic metres
        bool sound;
    };
    kernel_transmit_set_verdicts(1);
    for (Case c : {Case{"cube, faces out", 0, 0, 1.0, true}, Case{"cube, faces in", 1, 0, 1.0, true},
                   Case{"cylinder", 2, 0, pi * 1.5 * 1.5 * 2, true},
                   Case{"cube, its top moved 0.1 mm off its edges", 0, 1e-4, 1.0, false}}) {
        SCOPED_TRACE(c.name);
        int solid = sewn_solid(c.kind == 2 ? cylinder_sheets(1.5, 2) : cube_sheets(1, c.kind == 1));
        ASSERT_NE(0, solid);
        if (c.lifted > 0)
            lift_face_at(solid, 1, c.lifted);
        const std::vector<std::pair<int, int>> found = check(solid);
        EXPECT_EQ(c.sound, found.empty());
        ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &solid)) << kernel_failure_text();
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string filed = text.str();
        const size_t head = filed.find("\nbody ");
        ASSERT_NE(std::string::npos, head);
        const std::string heading = filed.substr(head + 1, filed.find('\n', head + 1) - head - 1);
        EXPECT_EQ(c.sound, heading.size() > 6 && heading.compare(heading.size() - 6, 6, " sound") == 0) << heading;
        int n = 0, *received = nullptr;
        ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
        ASSERT_EQ(1, n);
        const int back = received[0];
        PK_MEMORY_free(received);
        if (!c.sound) {
            std::vector<int> tokens, again;
            for (const auto &f : found)
                tokens.push_back(f.first);
            for (const auto &f : check(back))
                again.push_back(f.first);
            EXPECT_EQ(tokens, again);
            continue;
        }
        ASSERT_EQ(0, kernel_export_brep(back, brep.c_str())) << kernel_failure_text();
        TopoDS_Shape shape;
        BRep_Builder make;
        ASSERT_TRUE(BRepTools::Read(shape, brep.c_str(), make));
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        GProp_GProps volume;
        BRepGProp::VolumeProperties(shape, volume);
        EXPECT_NEAR(c.volume, volume.Mass(), 1e-9 * c.volume);
    }
    kernel_transmit_set_verdicts(0);
    fs::remove_all(dir);
}

TEST_F(Sew, SheetsFartherApartComeBackUnsewnWithAProblemGroup)
{
    int a = square_sheet(0, 0, 1), b = square_sheet(1 + 1e-3, 0, 1);
    Sewn r = sew({a, b}, 1e-4);
    ASSERT_EQ(0, r.code) << kernel_failure_text();
    EXPECT_TRUE(r.sewn.empty());
    EXPECT_EQ((std::vector<int>{a, b}), r.unsewn);
    ASSERT_EQ(1u, r.groups.size());
    EXPECT_EQ(KI_sew_unspecified, r.groups[0].first);
    // The two edges that face each other across the gap.
    ASSERT_EQ(2u, r.groups[0].second.size());
    for (int edge : r.groups[0].second) {
        int list = 0, n = 0, ifail = 0, cls = KI_class_body;
        IDCOEN(&edge, &cls, &list, &n, &ifail);
        EXPECT_EQ(0, ifail);
    }
    EXPECT_TRUE(alive(a) && alive(b));
}

// Sewing resolves a fine tolerance on small sheets as on large ones: two
// squares side by side with a gap (metres) below the tolerance sew into one
// sheet of both areas, one with a gap above it comes back unsewn, at sides
// of 1 m and of 1e-6 m alike. The library's own resolution (1e-7 m, its
// vertices' least tolerance) took the 5e-8 m gap of the small squares for
// none and sewed them at a tolerance of 2e-8 m.
TEST_F(Sew, AFineToleranceIsResolvedOnSmallSheetsAsOnLargeOnes)
{
    struct Case {
        double side, gap, tolerance;  // metres
        bool sewn;
    };
    for (Case c : {Case{1, 1e-8 * 1e6, 2e-8 * 1e6, true}, Case{1, 5e-8 * 1e6, 2e-8 * 1e6, false},
                   Case{1e-6, 1e-8, 2e-8, true}, Case{1e-6, 5e-8, 2e-8, false}}) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " gap " << c.gap << " tolerance " << c.tolerance);
        int a = square_sheet(0, 0, c.side), b = square_sheet(c.side + c.gap, 0, c.side);
        Sewn r = sew({a, b}, c.tolerance);
        ASSERT_EQ(0, r.code) << kernel_failure_text();
        if (!c.sewn) {
            EXPECT_TRUE(r.sewn.empty());
            EXPECT_EQ((std::vector<int>{a, b}), r.unsewn);
            continue;
        }
        ASSERT_EQ(std::vector<int>{a}, r.sewn);
        EXPECT_FALSE(alive(b));
        EXPECT_EQ((std::array<int, 4>{1, 2, 7, 6}), counts(a));
        EXPECT_TRUE(check(a).empty());
        // Square metres: both squares, and at most the strip of the gap
        // that the sewing may close.
        const double area = 2 * c.side * c.side;
        EXPECT_GE(mass(a).amount, area * (1 - 1e-9));
        EXPECT_LE(mass(a).amount, area * (1 + 1e-9) + c.gap * c.side);
    }
}

// A closed shell of small sheets sewn at a fine tolerance is a valid solid
// of its closed-form volume: the cube of side 1e-6 m at 1e-8 m.
TEST_F(Sew, ASmallClosedShellBecomesAValidSolid)
{
    const double side = 1e-6;  // metres
    std::vector<P3> at;
    for (int i = 0; i < 8; i++)
        at.push_back({side * (i & 1), side * ((i >> 1) & 1), side * ((i >> 2) & 1)});
    const std::vector<std::vector<int>> out = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                               {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const std::vector<P3> normals = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    std::vector<int> sheets;
    for (size_t f = 0; f < out.size(); f++) {
        std::vector<P3> corners;
        for (int i : out[f])
            corners.push_back(at[size_t(i)]);
        sheets.push_back(polygon_sheet(corners, normals[f]));
    }
    Sewn r = sew(sheets, 1e-8);
    ASSERT_EQ(0, r.code) << kernel_failure_text();
    ASSERT_EQ(1u, r.sewn.size());
    int type = 0;
    EXPECT_EQ(0, PK_BODY_ask_type(r.sewn[0], &type));
    EXPECT_EQ(KI_body_solid, type);
    EXPECT_EQ((std::array<int, 4>{1, 6, 12, 8}), counts(r.sewn[0]));
    EXPECT_TRUE(check(r.sewn[0]).empty());
    const double volume = side * side * side;  // cubic metres
    EXPECT_NEAR(volume, mass(r.sewn[0]).amount, 1e-9 * volume);
}

TEST_F(Sew, SheetsFarApartHaveNoProblem)
{
    Sewn r = sew({square_sheet(0, 0, 1), square_sheet(5, 0, 1)}, 1e-4);
    EXPECT_EQ(0, r.code);
    EXPECT_EQ(2u, r.unsewn.size());
    EXPECT_TRUE(r.groups.empty());
}

TEST_F(Sew, WhatCannotBeSewnAnswersACodeAndChangesNothing)
{
    int a = square_sheet(0, 0, 1), b = square_sheet(1, 0, 1), solid = box_solid(1, 1, 1).body;
    EXPECT_EQ(KI_solid_body, sew({a, solid}, 1e-4).code);
    EXPECT_EQ(KI_duplicate_item, sew({a, a}, 1e-4).code);
    EXPECT_EQ(KI_bad_tolerance, sew({a, b}, 0).code);
    EXPECT_EQ(KI_dead_tag, sew({a, 9999}, 1e-4).code);
    EXPECT_EQ(KI_bad_parameter, sew({a, b}, 1e-4, 7).code);
    EXPECT_EQ(KI_bad_parameter, sew({}, 1e-4).code);
    EXPECT_TRUE(alive(a) && alive(b) && alive(solid));
}

TEST_F(Sew, QueuedAnswersAreGivenAsQueued)
{
    int a = square_sheet(0, 0, 1), b = square_sheet(1, 0, 1);
    KernelTestAnswer nothing{};
    nothing.sew_nothing = 1;
    nothing.sew_problem_type = KI_sew_more_than_2_sheets;
    kernel_test_queue("PK_BODY_sew_bodies", &nothing);
    kernel_test_fail_next("PK_BODY_sew_bodies", KI_bodies_dont_knit);
    Sewn first = sew({a, b}, 1e-4);
    EXPECT_EQ(0, first.code);
    EXPECT_EQ((std::vector<int>{a, b}), first.unsewn);
    ASSERT_EQ(1u, first.groups.size());
    EXPECT_EQ(KI_sew_more_than_2_sheets, first.groups[0].first);
    EXPECT_EQ(KI_bodies_dont_knit, sew({a, b}, 1e-4).code);
    EXPECT_EQ(0, sew({a, b}, 1e-4).code);  // the queue is used up
}

// An integer attribute "SEW/ID" on faces and edges, its definition.
int sew_id_definition()
{
    std::string name = "SEW/ID";
    int length = static_cast<int>(name.size()), n = 3, d = 0, ifail = 0;
    int options[3] = {KI_attdef_class, KI_attdef_owners, KI_attdef_fields};
    int lists[3] = {make_list(KI_list_integer, {7001}), make_list(KI_list_integer, {KI_class_face, KI_class_edge}),
                    make_list(KI_list_integer, {KI_field_integer})};
    CRATDF(&length, name.c_str(), &n, options, lists, &d, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return d;
}

std::vector<int> sew_entities(int of, int cls)
{
    int list = 0, n = 0, ifail = 0;
    IDCOEN(&of, &cls, &list, &n, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return list_ints(list);
}

// The "SEW/ID" value of an entity, 0 when it owns none.
int sew_id_of(int entity, int definition)
{
    int a = 0, ifail = 0;
    IDATEN(&entity, &definition, &a, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    if (a == 0)
        return 0;
    int ints = 0, strings = 0, reals = 0;
    OUTATT(&a, &ints, &strings, &reals, &ifail);
    std::vector<int> v = list_ints(ints);
    return v.size() == 1 ? v[0] : -1;
}

std::array<double, 6> sew_box_of(int entity)
{
    std::array<double, 6> box{};
    int ifail = 0;
    ENBXEN(&entity, box.data(), &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return box;
}

// The six sheets of a box, each face and edge with its own identity (sheet
// n's face 1000 n, its edges 1000 n + 1 ...), except the first sheet's
// edges, which own none: every face and edge of the sewn solid owns the
// identity of the entity it came from, and an edge the two sheets shared
// owns the one of the earliest sheet whose edge had one.
// The box of sides 1, 2, 3 times `scale` (metres) sewn at 1e-5 times it:
// every face and edge of the solid owns the identity of the face or edge it
// came from.
void sew_keeps_attributes(double scale)
{
    std::vector<int> sheets = box_sheets(scale, 2 * scale, 3 * scale);
    int id = sew_id_definition();
    std::map<int, std::array<double, 6>> box_of_id;
    for (size_t s = 0; s < sheets.size(); s++) {
        int value = 1000 * static_cast<int>(s + 1), n = 1, no = 0, ifail = 0, a = 0;
        for (int face : sew_entities(sheets[s], KI_class_face)) {
            CREATT(&face, &id, &n, &value, &no, nullptr, &no, nullptr, nullptr, &a, &ifail);
            ASSERT_EQ(0, ifail) << kernel_failure_text();
            box_of_id[value] = sew_box_of(face);
        }
        if (s == 0)
            continue;
        for (int edge : sew_entities(sheets[s], KI_class_edge)) {
            value++;
            CREATT(&edge, &id, &n, &value, &no, nullptr, &no, nullptr, nullptr, &a, &ifail);
            ASSERT_EQ(0, ifail) << kernel_failure_text();
            box_of_id[value] = sew_box_of(edge);
        }
    }
    Sewn r = sew(sheets, 1e-5 * scale);
    ASSERT_EQ(0, r.code) << kernel_failure_text();
    ASSERT_EQ(std::vector<int>{sheets[0]}, r.sewn);
    int body = sheets[0], type = 0;
    EXPECT_EQ(0, PK_BODY_ask_type(body, &type));
    EXPECT_EQ(KI_body_solid, type);
    std::set<int> seen;
    for (int cls : {KI_class_face, KI_class_edge}) {
        std::vector<int> entities = sew_entities(body, cls);
        EXPECT_EQ(cls == KI_class_face ? 6u : 12u, entities.size());
        for (int e : entities) {
            int value = sew_id_of(e, id);
            SCOPED_TRACE(value);
            ASSERT_TRUE(box_of_id.count(value)) << "entity " << e << " owns no identity of its own";
            EXPECT_TRUE(seen.insert(value).second) << "two entities own one identity";
            std::array<double, 6> now = sew_box_of(e), was = box_of_id[value];
            for (int k = 0; k < 6; k++)
                EXPECT_NEAR(was[k], now[k], 1e-4 * scale);
            if (cls == KI_class_face) {
                EXPECT_EQ(0, value % 1000);
                continue;
            }
            // The earliest sheet with identities on its edges among the edge's two.
            int earliest = 1000;
            for (int f : sew_entities(e, KI_class_face)) {
                int sheet = sew_id_of(f, id) / 1000;
                if (sheet > 1)
                    earliest = std::min(earliest, sheet);
            }
            EXPECT_EQ(earliest, value / 1000);
        }
    }
}

TEST_F(Sew, FacesAndEdgesKeepTheirAttributes)
{
    sew_keeps_attributes(1);
}

// Also where the sewing runs on copies scaled up (a box of micrometres at
// a tolerance of 1e-11 m): the identities come through the scalings.
TEST_F(Sew, FacesAndEdgesKeepTheirAttributesWhenSewnScaled)
{
    sew_keeps_attributes(1e-6);
}

// The library's sewing given the stand-in's record of replaced shapes
// (`sewing_record`) sews as with its own: the same sewn shape to the last
// digit of its text (tolerances, curves, orientations), the same free,
// multiple and contiguous edges, and each input face traced to the same
// face of the result. Sheets of a box (faces out, turned in, one left
// out so the shell stays open, one moved off beyond the tolerance), of a
// cylinder (its side closed on itself by a seam) and of a box with a fin
// on one edge (three sheets at an edge: two sew, the third's edge stays
// free).
struct SewnByLibrary {
    std::string text;
    int free = 0, multiple = 0, contiguous = 0;
    std::vector<int> traced;  // each input face's image among the result's faces (0: none)
};

std::vector<TopoDS_Shape> own_faces(const TopoDS_Shape &solid)
{
    std::vector<TopoDS_Shape> faces;
    for (TopExp_Explorer x(solid, TopAbs_FACE); x.More(); x.Next())
        faces.push_back(BRepBuilderAPI_Copy(x.Current()).Shape());
    return faces;
}

std::vector<TopoDS_Shape> library_sheets(int kind)
{
    std::vector<TopoDS_Shape> faces =
        own_faces(kind == 4 ? BRepPrimAPI_MakeCylinder(1.5, 2).Shape() : BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    switch (kind) {
    case 1:
        for (TopoDS_Shape &f : faces)
            f.Reverse();
        break;
    case 2:
        faces.pop_back();
        break;
    case 3: {
        gp_Trsf off;
        off.SetTranslation(gp_Vec(0, 0, 1e-3));
        faces.back() = BRepBuilderAPI_Transform(faces.back(), off, true).Shape();
        break;
    }
    case 5: {
        BRepBuilderAPI_MakePolygon fin(gp_Pnt(0, 1, 1), gp_Pnt(1, 1, 1), gp_Pnt(1, 2, 2), gp_Pnt(0, 2, 2), true);
        faces.push_back(BRepBuilderAPI_MakeFace(fin.Wire(), true).Shape());
        break;
    }
    default:
        break;
    }
    return faces;
}

SewnByLibrary sew_by_library(const std::vector<TopoDS_Shape> &faces, bool record)
{
    BRepBuilderAPI_Sewing sewing(1e-4);
    if (record)
        sewing.SetContext(kernel::sewing_record());
    for (const TopoDS_Shape &f : faces)
        sewing.Add(f);
    sewing.Perform();
    SewnByLibrary out;
    std::ostringstream text;
    BRepTools::Write(sewing.SewedShape(), text);
    out.text = text.str();
    out.free = sewing.NbFreeEdges();
    out.multiple = sewing.NbMultipleEdges();
    out.contiguous = sewing.NbContigousEdges();
    TopTools_IndexedMapOfShape result;
    TopExp::MapShapes(sewing.SewedShape(), TopAbs_FACE, result);
    for (const TopoDS_Shape &f : faces) {
        TopoDS_Shape now = sewing.ModifiedSubShape(f);
        out.traced.push_back(now.IsNull() ? 0 : result.FindIndex(now));
    }
    return out;
}

TEST(SewingRecord, SewsAsTheLibrarysOwnRecord)
{
    struct Case {
        const char *name;
        int kind;
        int free;  // free edges the sewing leaves
    };
    for (Case c :
         {Case{"box, faces out", 0, 0}, Case{"box, faces in", 1, 0}, Case{"box without its last face", 2, 4},
          Case{"box with its last face moved off", 3, 8}, Case{"cylinder", 4, 0}, Case{"box with a fin", 5, 4}}) {
        SCOPED_TRACE(c.name);
        const SewnByLibrary own = sew_by_library(library_sheets(c.kind), false);
        const SewnByLibrary ours = sew_by_library(library_sheets(c.kind), true);
        EXPECT_EQ(c.free, own.free);
        EXPECT_EQ(own.text, ours.text);
        EXPECT_EQ(own.free, ours.free);
        EXPECT_EQ(own.multiple, ours.multiple);
        EXPECT_EQ(own.contiguous, ours.contiguous);
        EXPECT_EQ(own.traced, ours.traced);
        EXPECT_EQ(0, std::count(own.traced.begin(), own.traced.end(), 0));
    }
}

}  // namespace
