// Faces whose loops wrap round a closed surface: a cylinder's side between
// two circles, a torus of two faces between profile circles, a sphere band,
// and a half torus swung from a profile circle trimmed to a whole turn
// whose meridians are real edges each of its faces uses both ways. The
// kernel takes such faces without a seam of their own; Open CASCADE, which
// needs one, judges the shapes the stand-in builds (valid, volume and area
// against closed forms), and a transmit file brings each back unchanged.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_sweeps.h"
#include "platform/kernel_ki/pk_sew.h"
#include "tests/support/store/transmit_sealing.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <ElCLib.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kt;

// Named: the tests of this folder are built together.
namespace wrapping_loops {

namespace fs = std::filesystem;

// A solid of faces on given surfaces, each bounded by ring loops: per face
// its surface and its loops, each loop one ring edge with its sense; per
// ring edge its circle and its vertex. Metres.
struct RingFace {
    int surface = 0;
    std::vector<int> rings;  // +-(edge number from 1)
};
struct Ring {
    P3 centre, axis;
    double radius = 0;
    P3 vertex;
};
Made ring_solid(const std::vector<RingFace> &faces, const std::vector<Ring> &rings)
{
    Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell);
    std::vector<int> f, e, v;
    for (size_t i = 0; i < faces.size(); i++)
        f.push_back(t.add(KI_class_face));
    for (size_t i = 0; i < rings.size(); i++)
        e.push_back(t.add(KI_class_edge)), v.push_back(t.add(KI_class_vertex));
    t.children[body - 1] = {shell};
    t.children[shell - 1] = f;
    for (size_t i = 0; i < faces.size(); i++)
        for (int r : faces[i].rings) {
            int loop = t.add(KI_class_loop);
            t.children[f[i] - 1].push_back(loop);
            t.children[loop - 1] = {r > 0 ? e[r - 1] : -e[-r - 1]};
        }
    for (size_t i = 0; i < rings.size(); i++)
        t.children[e[i] - 1] = {v[i]};
    std::vector<int> tags;
    int state = 0, failing = 0;
    EXPECT_EQ(0, t.make(KI_crtoby_solid, &tags, &state, &failing));
    EXPECT_EQ(KI_crtoby_ok, state) << "at id " << failing;
    Made m;
    if (tags.empty())
        return m;
    m.body = tags[0];
    for (size_t i = 0; i < faces.size(); i++) {
        m.faces.push_back(tags[f[i] - 1]);
        attach(m.faces.back(), faces[i].surface, 1);
    }
    for (size_t i = 0; i < rings.size(); i++) {
        m.edges.push_back(tags[e[i] - 1]);
        attach(m.edges.back(), circle(rings[i].centre, rings[i].axis, rings[i].radius), 1);
        m.vertices.push_back(tags[v[i] - 1]);
        attach(m.vertices.back(), point(rings[i].vertex), 1);
    }
    return m;
}

int torus_surface(double major, double minor)
{
    const double c[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int s = 0, ifail = 0;
    CRTOSU(c, z, &major, &minor, &s, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return s;
}

int sphere_surface(double radius)
{
    const double c[3] = {0, 0, 0};
    int s = 0, ifail = 0;
    CRSPSU(c, &radius, &s, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return s;
}

// The cylinder of the fixture: its side bounded by two rings.
Made cylinder_band()
{
    return cylinder_solid(2, 3);
}

// A torus (major 5, minor 1) of two faces, each on a torus of its own and
// between the profile circles at angles 0 and pi about z, their vertices on
// the outer equator.
Made torus_of_two_faces()
{
    return ring_solid({{torus_surface(5, 1), {1, -2}}, {torus_surface(5, 1), {-1, 2}}},
                      {{{5, 0, 0}, {0, -1, 0}, 1, {6, 0, 0}}, {{-5, 0, 0}, {0, 1, 0}, 1, {-6, 0, 0}}});
}

// The unit sphere between z = -0.5 and z = 0.5 with flat caps; the band's
// vertices a radian round from the sphere's own closure.
Made sphere_band()
{
    const double rc = std::sqrt(0.75);
    const P3 z{0, 0, 1};
    const P3 at_bottom{rc * std::cos(1.0), rc * std::sin(1.0), -0.5}, at_top{at_bottom[0], at_bottom[1], 0.5};
    return ring_solid(
        {{sphere_surface(1), {1, -2}}, {plane({0, 0, -0.5}, {0, 0, -1}), {-1}}, {plane({0, 0, 0.5}, z), {2}}},
        {{{0, 0, -0.5}, z, rc, at_bottom}, {{0, 0, 0.5}, z, rc, at_top}});
}

// A torus (major 5, minor 1) made as the swept primitives make it: each half
// on the profile circle at its start angle, trimmed to the whole turn from
// the outer equator and swung by pi about z; the halves meet at the two
// profile circles, and each is bounded by one loop running along a half of
// the outer equator, a real edge it uses both ways (once at each end of the
// profile's closure).
Made swung_torus_of(int kind)
{
    const P3 z{0, 0, 1};
    auto swung = [&](double angle) {
        const double c[3] = {5 * std::cos(angle), 5 * std::sin(angle), 0};
        const double axis[3] = {std::sin(angle), -std::cos(angle), 0};
        const double at[3] = {6 * std::cos(angle), 6 * std::sin(angle), 0};
        int profile = circle({c[0], c[1], c[2]}, {axis[0], axis[1], axis[2]}, 1);
        double t0 = ElCLib::Parameter(gp_Circ(gp_Ax2(gp_Pnt(c[0], c[1], c[2]), gp_Dir(axis[0], axis[1], axis[2])), 1),
                                      gp_Pnt(at[0], at[1], at[2]));
        double t1 = t0 + 2 * M_PI, half = M_PI;
        int trimmed = 0, s = 0, ifail = 0;
        CRTRCU(&profile, &t0, &t1, &trimmed, &ifail);
        EXPECT_EQ(0, ifail) << kernel_failure_text();
        const double o[3] = {0, 0, 0}, up[3] = {0, 0, 1};
        CRSIPS(&trimmed, o, up, &half, &s, &ifail);
        EXPECT_EQ(0, ifail) << kernel_failure_text();
        return s;
    };
    Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell);
    int f0 = t.add(KI_class_face), f1 = t.add(KI_class_face);
    int l0 = t.add(KI_class_loop), l1 = t.add(KI_class_loop);
    int ring0 = t.add(KI_class_edge), ring1 = t.add(KI_class_edge);
    int half0 = t.add(KI_class_edge), half1 = t.add(KI_class_edge);
    int v0 = t.add(KI_class_vertex), v1 = t.add(KI_class_vertex);
    t.children[body - 1] = {shell};
    t.children[shell - 1] = {f0, f1};
    t.children[f0 - 1] = {l0};
    t.children[f1 - 1] = {l1};
    // The equator's half from angle 0 to pi along the face, the ring at pi up
    // the profile, the equator's half back, the ring at 0 down.
    t.children[l0 - 1] = {half0, ring1, -half0, -ring0};
    t.children[l1 - 1] = {half1, ring0, -half1, -ring1};
    t.children[ring0 - 1] = {v0};
    t.children[ring1 - 1] = {v1};
    t.children[half0 - 1] = {v0, v1};
    t.children[half1 - 1] = {v1, v0};
    std::vector<int> tags;
    int state = 0, failing = 0;
    EXPECT_EQ(0, t.make(kind, &tags, &state, &failing));
    EXPECT_EQ(KI_crtoby_ok, state) << "at id " << failing;
    Made m;
    if (tags.empty())
        return m;
    m.body = tags[0];
    attach(tags[f0 - 1], swung(0), 1);
    attach(tags[f1 - 1], swung(M_PI), 1);
    attach(tags[ring0 - 1], circle({5, 0, 0}, {0, -1, 0}, 1), 1);
    attach(tags[ring1 - 1], circle({-5, 0, 0}, {0, 1, 0}, 1), 1);
    attach(tags[half0 - 1], circle({0, 0, 0}, z, 6), 1);
    attach(tags[half1 - 1], circle({0, 0, 0}, z, 6), 1);
    attach(tags[v0 - 1], point({6, 0, 0}), 1);
    attach(tags[v1 - 1], point({-6, 0, 0}), 1);
    return m;
}

Made swung_torus()
{
    return swung_torus_of(KI_crtoby_solid);
}

// One face of the swung torus as a sheet of its own: the half swung from
// `angle` (0 or pi), bounded by the equator's half it uses both ways and
// the two profile rings; the vertex at x 6 moved `off` metres along x.
int swung_half_sheet(double angle, double off = 0)
{
    const double c[3] = {5 * std::cos(angle), 5 * std::sin(angle), 0};
    const double axis[3] = {std::sin(angle), -std::cos(angle), 0};
    const double at[3] = {6 * std::cos(angle), 6 * std::sin(angle), 0};
    int profile = circle({c[0], c[1], c[2]}, {axis[0], axis[1], axis[2]}, 1);
    double t0 = ElCLib::Parameter(gp_Circ(gp_Ax2(gp_Pnt(c[0], c[1], c[2]), gp_Dir(axis[0], axis[1], axis[2])), 1),
                                  gp_Pnt(at[0], at[1], at[2]));
    double t1 = t0 + 2 * M_PI, half = M_PI;
    int trimmed = 0, surface = 0, ifail = 0;
    CRTRCU(&profile, &t0, &t1, &trimmed, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    const double o[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    CRSIPS(&trimmed, o, up, &half, &surface, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell), f = t.add(KI_class_face);
    int l = t.add(KI_class_loop), ring0 = t.add(KI_class_edge), ring1 = t.add(KI_class_edge);
    int equator = t.add(KI_class_edge), v0 = t.add(KI_class_vertex), v1 = t.add(KI_class_vertex);
    const bool first = angle == 0;
    t.children[body - 1] = {shell};
    t.children[shell - 1] = {f};
    t.children[f - 1] = {l};
    t.children[l - 1] =
        first ? std::vector<int>{equator, ring1, -equator, -ring0} : std::vector<int>{equator, ring0, -equator, -ring1};
    t.children[ring0 - 1] = {v0};
    t.children[ring1 - 1] = {v1};
    t.children[equator - 1] = first ? std::vector<int>{v0, v1} : std::vector<int>{v1, v0};
    std::vector<int> tags;
    int state = 0, failing = 0;
    EXPECT_EQ(0, t.make(KI_crtoby_sheet, &tags, &state, &failing));
    EXPECT_EQ(KI_crtoby_ok, state) << "at id " << failing;
    if (tags.empty())
        return 0;
    attach(tags[f - 1], surface, 1);
    attach(tags[ring0 - 1], circle({5, 0, 0}, {0, -1, 0}, 1), 1);
    attach(tags[ring1 - 1], circle({-5, 0, 0}, {0, 1, 0}, 1), 1);
    attach(tags[equator - 1], circle({0, 0, 0}, {0, 0, 1}, 6), 1);
    attach(tags[v0 - 1], point({6 + off, 0, 0}), 1);
    attach(tags[v1 - 1], point({-6, 0, 0}), 1);
    return tags[0];
}

struct Case {
    const char *name;
    Made (*make)();
    double volume, area;      // closed forms, cubic and square metres
    std::array<int, 4> seen;  // shells, faces, edges, vertices as the kernel's calls tell them
    int seams;                // edges of the body's own that a face uses both ways
};

const double RC2 = 0.75;  // the sphere band's cap radius squared

const Case CASES[] = {
    {"cylinder band", cylinder_band, M_PI * 4 * 3, 2 * M_PI * 2 * 3 + 2 * M_PI * 4, {1, 3, 2, 2}, 0},
    {"torus of two faces", torus_of_two_faces, 10 * M_PI *M_PI, 20 * M_PI *M_PI, {1, 2, 2, 2}, 0},
    {"sphere band", sphere_band, M_PI *(1 - 0.25 / 3), 2 * M_PI + 2 * M_PI *RC2, {1, 3, 2, 2}, 0},
    {"swung torus", swung_torus, 10 * M_PI *M_PI, 20 * M_PI *M_PI, {1, 2, 4, 2}, 2},
};

class WrappingLoops : public KernelTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        dir = fs::current_path() / (std::string("kernel_tmp_wrapping_") + case_name(GetParam().name));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        KernelTest::TearDown();
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }
    // The stand-in's shape of a body as Open CASCADE reads it back.
    TopoDS_Shape library_shape(int body, const std::string &name)
    {
        EXPECT_EQ(0, kernel_export_brep(body, path(name).c_str())) << kernel_failure_text();
        TopoDS_Shape s;
        BRep_Builder make;
        BRepTools::Read(s, path(name).c_str(), make);
        return s;
    }
    // Valid to Open CASCADE's checker and its mass properties the closed forms
    // (relative 1e-9); valid to CHCKEN and the same to MASSPR.
    void judged(int body, const std::string &name)
    {
        const Case &c = GetParam();
        TopoDS_Shape s = library_shape(body, name);
        ASSERT_FALSE(s.IsNull());
        EXPECT_TRUE(BRepCheck_Analyzer(s).IsValid());
        GProp_GProps volume, area;
        BRepGProp::VolumeProperties(s, volume);
        BRepGProp::SurfaceProperties(s, area);
        EXPECT_NEAR(c.volume, volume.Mass(), 1e-9 * c.volume);
        EXPECT_NEAR(c.area, area.Mass(), 1e-9 * c.area);
        EXPECT_TRUE(check(body).empty());
        MassProps m = mass(body);
        EXPECT_NEAR(c.volume, m.amount, 1e-9 * c.volume);
        EXPECT_NEAR(c.area, m.periphery, 1e-9 * c.area);
    }
    fs::path dir;
};

TEST_P(WrappingLoops, TheLibrarysShapeIsValidWithTheClosedFormsAndTheKernelsCountsStay)
{
    Made m = GetParam().make();
    ASSERT_NE(0, m.body);
    judged(m.body, "built.brep");
    EXPECT_EQ(GetParam().seen, counts(m.body));
}

TEST_P(WrappingLoops, ATransmitFileBringsTheBodyBackUnchanged)
{
    Made m = GetParam().make();
    ASSERT_NE(0, m.body);
    std::vector<P3> at = vertex_positions(m.body);
    ASSERT_EQ(0, kernel_transmit(path("body.xmt_txt").c_str(), 1, &m.body)) << kernel_failure_text();
    int n = 0, *bodies = nullptr;
    ASSERT_EQ(0, kernel_receive(path("body.xmt_txt").c_str(), &n, &bodies)) << kernel_failure_text();
    ASSERT_EQ(1, n);
    int back = bodies[0];
    PK_MEMORY_free(bodies);
    EXPECT_EQ(GetParam().seen, counts(back));
    EXPECT_EQ(at, vertex_positions(back));
    judged(back, "received.brep");
    // Filed again, the same text.
    ASSERT_EQ(0, kernel_transmit(path("again.xmt_txt").c_str(), 1, &back)) << kernel_failure_text();
    auto text = [&](const std::string &name) {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_EQ(text("body.xmt_txt"), text("again.xmt_txt"));
    // Only a file that lists seams is of the newer version.
    const std::string filed = text("body.xmt_txt");
    const int seams = GetParam().seams;
    EXPECT_EQ(std::string("qx-kernel-transmit ") + (seams > 0 ? "3" : "2") + " m\n",
              filed.substr(0, filed.find('\n') + 1));
    EXPECT_EQ(seams > 0, filed.find(" seams " + std::to_string(seams) + " ") != std::string::npos);
    if (seams == 0)
        return;
    // A seam line naming no edge of the shape is refused, though sealed.
    std::string bad = filed;
    size_t line = bad.find("\ns ");
    ASSERT_NE(std::string::npos, line);
    bad.replace(line + 3, bad.find('\n', line + 1) - line - 3, "99");
    std::ofstream(path("bad.xmt_txt"), std::ios::binary) << transmit_sealed(bad, transmit_brep_text(bad));
    n = 0;
    bodies = nullptr;
    EXPECT_EQ(KI_transmit_file_damaged, kernel_receive(path("bad.xmt_txt").c_str(), &n, &bodies));
    EXPECT_EQ(0, n);
    EXPECT_EQ(
        "kernel_receive: '" + path("bad.xmt_txt") + "' is damaged or truncated: body 1: a seam line names no edge",
        std::string(kernel_failure_text()));
}

INSTANTIATE_TEST_SUITE_P(Faces, WrappingLoops, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case> &i) { return case_name(i.param.name); });

class WrappingSeams : public KernelTest {
protected:
    // Valid to Open CASCADE's checker, with the volume (cubic metres; none
    // for a sheet when negative) and area (square metres) of its closed forms.
    void judged_by_occt(int body, const char *name, double volume, double area)
    {
        const fs::path dir =
            fs::current_path() / ("kernel_tmp_wrapping_seams_" + std::string(name) + "_" + std::to_string(getpid()));
        fs::create_directories(dir);
        const std::string file = (dir / "body.brep").string();
        ASSERT_EQ(0, kernel_export_brep(body, file.c_str())) << kernel_failure_text();
        TopoDS_Shape shape;
        BRep_Builder make;
        BRepTools::Read(shape, file.c_str(), make);
        fs::remove_all(dir);
        ASSERT_FALSE(shape.IsNull());
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        GProp_GProps v, a;
        BRepGProp::SurfaceProperties(shape, a);
        EXPECT_NEAR(area, a.Mass(), 1e-9 * area);
        if (volume < 0)
            return;
        BRepGProp::VolumeProperties(shape, v);
        EXPECT_NEAR(volume, v.Mass(), 1e-9 * volume);
    }
};

// The two halves of the swung torus as sheets, sewn along their rings: the
// solid keeps each half's equator, a real edge its face uses both ways,
// rather than taking it for the library's seam and dropping it. Open
// CASCADE judges the solid (valid, the torus's volume and area).
TEST_F(WrappingSeams, SewingKeepsTheEdgesAFaceUsesBothWays)
{
    int halves[2] = {swung_half_sheet(0), swung_half_sheet(M_PI)};
    ASSERT_NE(0, halves[0]);
    ASSERT_NE(0, halves[1]);
    EXPECT_EQ((std::array<int, 4>{1, 1, 3, 2}), counts(halves[0]));
    PK_BODY_sew_bodies_o_t o{};
    o.o_t_version = 8;
    o.logical_2 = o.logical_3 = 1;
    o.token_1 = 18073;
    o.token_2 = 18076;
    o.number_of_iterations = 1;
    int ns = 0, nu = 0, np = 0, *sewn = nullptr, *unsewn = nullptr;
    PK_BODY_problem_group_t *problems = nullptr;
    ASSERT_EQ(0, PK_BODY_sew_bodies(2, halves, 1e-6, &o, &ns, &sewn, &nu, &unsewn, &np, &problems))
        << kernel_failure_text();
    ASSERT_EQ(1, ns);
    EXPECT_EQ(0, nu);
    const int solid = sewn[0];
    PK_MEMORY_free(sewn);
    PK_MEMORY_free(unsewn);
    PK_MEMORY_free(problems);
    int type = 0;
    ASSERT_EQ(0, PK_BODY_ask_type(solid, &type));
    EXPECT_EQ(KI_body_solid, type);
    // Two rings and two halves of the equator, as the torus was built.
    EXPECT_EQ((std::array<int, 4>{1, 2, 4, 2}), counts(solid));
    EXPECT_TRUE(check(solid).empty());
    judged_by_occt(solid, "sewn", 10 * M_PI * M_PI, 20 * M_PI * M_PI);
}

// A half of the swung torus whose vertex lies 3e-6 m off its edges: the
// mend widens tolerances and keeps the equator's half, which the face uses
// both ways, as the sheet's edge.
TEST_F(WrappingSeams, MendingKeepsTheEdgesAFaceUsesBothWays)
{
    int sheet = swung_half_sheet(0, 3e-6);
    ASSERT_NE(0, sheet);
    ASSERT_FALSE(check(sheet).empty()) << "the vertex off its edges is a fault";
    int option = 1, state = 0, ifail = 0;
    MENDEN(&sheet, &option, &state, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(KI_mend_ok, state);
    EXPECT_TRUE(check(sheet).empty());
    EXPECT_EQ((std::array<int, 4>{1, 1, 3, 2}), counts(sheet));
    judged_by_occt(sheet, "mended", -1, 10 * M_PI * M_PI);
}

// The swung torus laid down as a closed sheet and made a solid of its
// faces: the solid keeps the halves of the equator, as the sheet has them.
TEST_F(WrappingSeams, ASolidOfASheetsFacesKeepsTheEdgesAFaceUsesBothWays)
{
    Made sheet = swung_torus_of(KI_crtoby_sheet);
    ASSERT_NE(0, sheet.body);
    EXPECT_EQ((std::array<int, 4>{1, 2, 4, 2}), counts(sheet.body));
    int faces = 0, count = 0, cls = KI_class_face, ifail = 0;
    IDCOEN(&sheet.body, &cls, &faces, &count, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    int option = KI_sheets_to_solid, bodies = 0, n = 0, states = 0;
    CRSOFA(&faces, &option, &bodies, &n, &states, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    ASSERT_EQ(1, n);
    const int solid = list_ints(bodies)[0];
    EXPECT_EQ(std::vector<int>{KI_solid_made}, list_ints(states));
    EXPECT_EQ((std::array<int, 4>{1, 2, 4, 2}), counts(solid));
    EXPECT_TRUE(check(solid).empty());
    judged_by_occt(solid, "closed", 10 * M_PI * M_PI, 20 * M_PI * M_PI);
}

}  // namespace wrapping_loops
