// Transmit files: bodies filed and received back equal, listed by
// kernel_list as a user would; files that are missing, truncated, foreign,
// newer or damaged refused with nothing made; a failed write keeps the
// file that was there.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/pk_sew.h"
#include "tests/apps/run_program.h"
#include "tests/support/store/transmit_sealing.h"
#include "tests/platform/wavy_patch_fixture.h"
#include "platform/kernel_store/kernel_occt.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_CartesianPoint.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace kt;

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path &p, const std::string &text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

int sewn(const std::vector<int> &sheets)
{
    PK_BODY_sew_bodies_o_t o{};
    o.o_t_version = 8;
    o.number_of_iterations = 4;
    int ns = 0, nu = 0, np = 0, *s = nullptr, *u = nullptr;
    PK_BODY_problem_group_t *p = nullptr;
    EXPECT_EQ(0,
              PK_BODY_sew_bodies(static_cast<int>(sheets.size()), sheets.data(), 1e-6, &o, &ns, &s, &nu, &u, &np, &p));
    int body = ns == 1 ? s[0] : 0;
    PK_MEMORY_free(s);
    PK_MEMORY_free(u);
    PK_MEMORY_free(p);
    return body;
}

// What a body must keep through a transmit file.
struct Seen {
    int type = 0;
    std::array<int, 4> counts{};
    MassProps mass;
    std::vector<P3> vertices;
};

Seen seen(int body)
{
    Seen s;
    EXPECT_EQ(0, PK_BODY_ask_type(body, &s.type));
    s.counts = counts(body);
    s.mass = mass(body);
    s.vertices = vertex_positions(body);
    return s;
}

// One body's text as the kernel hands it out alone.
std::string text_of(int body)
{
    char *text = nullptr;
    size_t size = 0;
    EXPECT_EQ(0, kernel_transmit_text(1, &body, &text, &size)) << kernel_failure_text();
    std::string out(text != nullptr ? text : "", size);
    PK_MEMORY_free(text);
    return out;
}

class Transmit : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::current_path() / (std::string("kernel_tmp_") + info->test_suite_name() + "_" + info->name() + "_" +
                                    std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Open to the unprivileged user that runs kernel_list.
        fs::permissions(dir, fs::perms::all);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        KernelTest::TearDown();
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }
    // The four bodies: box and cylinder, by CRTOBY and sewn.
    std::vector<int> four_bodies()
    {
        return {box_solid(2, 3, 4).body, sewn(box_sheets(2, 3, 4)), cylinder_solid(1.5, 2).body,
                sewn(cylinder_sheets(1.5, 2))};
    }
    // The next tag the session would give.
    int next_tag() { return point({0, 0, 0}); }
    fs::path dir;
};

TEST_F(Transmit, BodiesComeBackWithTheirTypeCountsMassAndVertices)
{
    std::vector<int> bodies = four_bodies();
    std::vector<Seen> before;
    for (int b : bodies)
        before.push_back(seen(b));
    ASSERT_EQ(0, kernel_transmit(path("four.xmt_txt").c_str(), 4, bodies.data())) << kernel_failure_text();
    kernel_test_reset();
    int n = 0, *received = nullptr;
    ASSERT_EQ(0, kernel_receive(path("four.xmt_txt").c_str(), &n, &received)) << kernel_failure_text();
    ASSERT_EQ(4, n);
    for (int i = 0; i < 4; i++) {
        Seen after = seen(received[i]);
        EXPECT_EQ(before[i].type, after.type) << "body " << i;
        EXPECT_EQ(before[i].counts, after.counts) << "body " << i;
        EXPECT_NEAR(before[i].mass.amount, after.mass.amount, 1e-12 * before[i].mass.amount);
        EXPECT_NEAR(before[i].mass.periphery, after.mass.periphery, 1e-12 * before[i].mass.periphery);
        EXPECT_EQ(before[i].vertices, after.vertices) << "body " << i;
        EXPECT_TRUE(check(received[i]).empty()) << "body " << i;
        // A received body laid out again from its records (a point attached
        // anew) is the same body.
        int list = 0, count = 0, cls = KI_class_vertex, ifail = 0, p = 0, one = 1;
        IDCOEN(&received[i], &cls, &list, &count, &ifail);
        int vertex = list_ints(list).at(0);
        IDPOFV(&vertex, &p, &ifail);
        ATTGEO(&vertex, &p, &one, &ifail);
        ASSERT_EQ(0, ifail);
        EXPECT_TRUE(check(received[i]).empty()) << "body " << i << " laid out again";
        EXPECT_NEAR(before[i].mass.amount, mass(received[i]).amount, 1e-12 * before[i].mass.amount);
    }
    PK_MEMORY_free(received);
}

TEST_F(Transmit, SheetsAndWiresComeBackToo)
{
    int bodies[2] = {square_sheet(0, 0, 2), wire_body({0, 0, 0}, {3, 4, 0})};
    ASSERT_EQ(0, kernel_transmit(path("thin.xmt_txt").c_str(), 2, bodies)) << kernel_failure_text();
    kernel_test_reset();
    int n = 0, *received = nullptr;
    ASSERT_EQ(0, kernel_receive(path("thin.xmt_txt").c_str(), &n, &received)) << kernel_failure_text();
    ASSERT_EQ(2, n);
    Seen sheet = seen(received[0]), wire = seen(received[1]);
    EXPECT_EQ(KI_body_sheet, sheet.type);
    EXPECT_EQ((std::array<int, 4>{1, 1, 4, 4}), sheet.counts);
    EXPECT_NEAR(4, sheet.mass.amount, 1e-12);
    EXPECT_EQ(KI_body_wire, wire.type);
    EXPECT_EQ((std::array<int, 4>{1, 1, 1, 2}), wire.counts);
    EXPECT_NEAR(5, wire.mass.amount, 1e-12);
    PK_MEMORY_free(received);
}

TEST_F(Transmit, KernelListShowsTheBodiesAsAUserRunsIt)
{
    std::vector<int> bodies = four_bodies();
    std::string file = path("four.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 4, bodies.data()));
    program_run r = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"four.xmt_txt"}, dir.string());
    ASSERT_EQ(0, r.exit_code) << r.output;
    // Volumes 24 and 4.5 pi, areas 52 and 10.5 pi, to the ten digits listed.
    const char *box =
        "solid, 1 shells, 6 faces, 12 edges, 8 vertices, volume 24 area 52 "
        "centre (1, 1.5, 2), check valid";
    const char *cylinder =
        "solid, 1 shells, 3 faces, 2 edges, 2 vertices, volume 14.13716694 "
        "area 32.98672286 centre (0, 0, 1), check valid";
    EXPECT_NE(std::string::npos, r.output.find("four.xmt_txt: 4 bodies\n")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(std::string("body 1: ") + box)) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(std::string("body 2: ") + box)) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(std::string("body 3: ") + cylinder)) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(std::string("body 4: ") + cylinder)) << r.output;
    program_run missing = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"none.xmt_txt"}, dir.string());
    EXPECT_EQ(1, missing.exit_code);
    EXPECT_NE(std::string::npos, missing.output.find("transmit file missing")) << missing.output;
}

struct TransmitRefusal {
    const char *name;
    int code;
    // Makes the refused file from a good one (empty: no file at all).
    std::string (*damage)(const std::string &good);
};

std::string cut_half(const std::string &good)
{
    return good.substr(0, good.size() / 2);
}
std::string cut_end(const std::string &good)
{
    return good.substr(0, good.size() - 7);
}
std::string foreign(const std::string &)
{
    return "{\"format\":\"qx-nx-part\",\"version\":1}\n";
}
std::string newer(const std::string &good)
{
    return "qx-kernel-transmit 5 m" + good.substr(good.find('\n'));
}
std::string flipped(const std::string &good)
{
    std::string bad = good;
    size_t at = bad.find("CASCADE Topology");
    bad[at + 200] = bad[at + 200] == '1' ? '2' : '1';
    return bad;
}
std::string extra_body(const std::string &good)
{
    std::string bad = good;
    size_t at = bad.find("bodies 1\n");
    return bad.replace(at, 9, "bodies 2\n");
}
std::string no_file(const std::string &)
{
    return std::string();
}
std::string zero_schema(const std::string &good)
{
    return "qx-kernel-transmit 2 m schema 0" + good.substr(good.find('\n'));
}
std::string schema_word_only(const std::string &good)
{
    return "qx-kernel-transmit 2 m schema" + good.substr(good.find('\n'));
}

const TransmitRefusal refusals[] = {
    {"missing", KI_transmit_file_missing, no_file},
    {"cut in half", KI_transmit_file_damaged, cut_half},
    {"last line cut", KI_transmit_file_damaged, cut_end},
    {"another format", KI_transmit_file_foreign, foreign},
    {"newer version", KI_transmit_file_newer, newer},
    {"a byte changed", KI_transmit_file_damaged, flipped},
    {"a body missing", KI_transmit_file_damaged, extra_body},
    {"schema 0", KI_transmit_file_damaged, zero_schema},
    {"schema without a version", KI_transmit_file_damaged, schema_word_only},
};

TEST_F(Transmit, RefusedFilesMakeNothing)
{
    int box = box_solid(2, 3, 4).body;
    std::string good_path = path("good.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(good_path.c_str(), 1, &box));
    std::string good = read_file(good_path);
    for (const TransmitRefusal &r : refusals) {
        std::string bad_path = path("bad.xmt_txt");
        fs::remove(bad_path);
        if (r.damage != no_file)
            write_file(bad_path, r.damage(good));
        int before = next_tag();
        int n = -1, *bodies = reinterpret_cast<int *>(&n);
        EXPECT_EQ(r.code, kernel_receive(bad_path.c_str(), &n, &bodies)) << r.name;
        EXPECT_STRNE("", kernel_failure_text()) << r.name;
        EXPECT_EQ(0, n) << r.name;
        EXPECT_EQ(nullptr, bodies) << r.name;
        EXPECT_EQ(before + 1, next_tag()) << r.name << ": a tag was given";
    }
}

// The kernel version asked for goes into the header; files with and without
// it are received alike, and a reset session writes none again.
TEST_F(Transmit, TheAskedKernelVersionIsInTheHeader)
{
    int box = box_solid(2, 3, 4).body;
    std::string file = path("schema.xmt_txt");
    kernel_transmit_set_schema(361);
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box)) << kernel_failure_text();
    std::string text = read_file(file);
    EXPECT_EQ("qx-kernel-transmit 2 m schema 361\n", text.substr(0, text.find('\n') + 1));
    kernel_test_reset();
    int n = 0, *received = nullptr;
    ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
    ASSERT_EQ(1, n);
    EXPECT_NEAR(24, seen(received[0]).mass.amount, 1e-12);
    PK_MEMORY_free(received);
    box = box_solid(2, 3, 4).body;
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box));
    text = read_file(file);
    EXPECT_EQ("qx-kernel-transmit 2 m\n", text.substr(0, text.find('\n') + 1));
}

// Forced to the disc or not (the converter's scratch files), a file is
// renamed into place only when whole: a failed write keeps the earlier file
// and leaves no temporary one; a scratch file comes back as its body.
TEST_F(Transmit, AFailedWriteKeepsTheEarlierFile)
{
    for (int scratch : {0, 1}) {
        SCOPED_TRACE(scratch ? "scratch" : "forced to the disc");
        kernel_transmit_set_scratch(scratch);
        int box = box_solid(2, 3, 4).body, cylinder = cylinder_solid(1.5, 2).body;
        std::string file = path("kept" + std::to_string(scratch) + ".xmt_txt");
        ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box));
        std::string earlier = read_file(file);
        kernel_test_fail_next("kernel_transmit_write", KI_transmit_file_unwritable);
        EXPECT_EQ(KI_transmit_file_unwritable, kernel_transmit(file.c_str(), 1, &cylinder));
        EXPECT_EQ(earlier, read_file(file));
        int entries = 0;
        for (const auto &e : fs::directory_iterator(dir))
            entries += e.exists() ? 1 : 0;
        EXPECT_EQ(1 + scratch, entries) << "the temporary file was left behind";
        std::string nowhere = path("no/such/folder.xmt_txt");
        EXPECT_EQ(KI_transmit_file_unwritable, kernel_transmit(nowhere.c_str(), 1, &cylinder));
        int n = 0, *received = nullptr;
        ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
        ASSERT_EQ(1, n);
        EXPECT_NEAR(24, seen(received[0]).mass.amount, 1e-12);
        PK_MEMORY_free(received);
    }
    kernel_transmit_set_scratch(0);
}

TEST_F(Transmit, BodiesThatCannotBeFiledAreRefused)
{
    Made m = box_solid(1, 1, 1);
    int dead = 9999;
    EXPECT_EQ(KI_dead_tag, kernel_transmit(path("x.xmt_txt").c_str(), 1, &dead));
    EXPECT_EQ(KI_bad_parameter, kernel_transmit(path("x.xmt_txt").c_str(), 1, &m.faces[0]));
    int ifail = 0;
    DETGEO(&m.edges[0], &ifail);
    EXPECT_EQ(KI_missing_geom, kernel_transmit(path("x.xmt_txt").c_str(), 1, &m.body));
    EXPECT_FALSE(fs::exists(path("x.xmt_txt")));
}

// The text handed out in memory is the file's to the byte, for every kind
// of body, and receives back the same body; a body that cannot be filed
// hands out nothing.
TEST_F(Transmit, TheTextInMemoryIsTheFilesText)
{
    for (const FixtureBody &f : fixture_bodies()) {
        int body = f.make();
        // Wires and minimum bodies have no mass properties: their type,
        // counts and vertices say they came back.
        int type = 0;
        ASSERT_EQ(0, PK_BODY_ask_type(body, &type));
        bool measured = type == KI_body_solid || type == KI_body_sheet;
        Seen before = measured ? seen(body) : Seen{type, counts(body), {}, vertex_positions(body)};
        std::string file = path(std::string(f.name) + ".xmt_txt");
        ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &body)) << f.name << ": " << kernel_failure_text();
        char *text = nullptr;
        size_t size = 0;
        ASSERT_EQ(0, kernel_transmit_text(1, &body, &text, &size)) << f.name << ": " << kernel_failure_text();
        ASSERT_NE(nullptr, text) << f.name;
        EXPECT_EQ('\0', text[size]) << f.name;
        EXPECT_EQ(read_file(file), std::string(text, size)) << f.name;
        int n = 0, *received = nullptr;
        ASSERT_EQ(0, kernel_receive_text(text, size, &n, &received)) << f.name << ": " << kernel_failure_text();
        PK_MEMORY_free(text);
        ASSERT_EQ(1, n) << f.name;
        Seen after = measured ? seen(received[0]) : Seen{type, counts(received[0]), {}, vertex_positions(received[0])};
        EXPECT_EQ(before.type, after.type) << f.name;
        EXPECT_EQ(before.counts, after.counts) << f.name;
        EXPECT_NEAR(before.mass.amount, after.mass.amount, 1e-12 * std::fabs(before.mass.amount) + 1e-15) << f.name;
        EXPECT_NEAR(before.mass.periphery, after.mass.periphery, 1e-12 * std::fabs(before.mass.periphery) + 1e-15)
            << f.name;
        EXPECT_EQ(before.vertices, after.vertices) << f.name;
        EXPECT_TRUE(check(received[0]).empty()) << f.name;
        PK_MEMORY_free(received);
    }
    // The closed forms of the curved solids, through the text alone.
    struct Curved {
        int body;
        double volume, area;
    } curved[] = {
        {whole_sphere_solid(1), 4.0 / 3.0 * M_PI, 4 * M_PI},
        {whole_torus_solid(2, 0.5), 2 * M_PI * M_PI * 2 * 0.25, 4 * M_PI * M_PI * 2 * 0.5},
        {apex_cone_solid(0.5235987755982988, 1), M_PI / 9, M_PI / 3 + 2 * M_PI / 3},
    };
    for (const Curved &c : curved) {
        char *text = nullptr;
        size_t size = 0;
        ASSERT_EQ(0, kernel_transmit_text(1, &c.body, &text, &size)) << kernel_failure_text();
        int n = 0, *received = nullptr;
        ASSERT_EQ(0, kernel_receive_text(text, size, &n, &received)) << kernel_failure_text();
        PK_MEMORY_free(text);
        ASSERT_EQ(1, n);
        MassProps m = mass(received[0]);
        EXPECT_NEAR(c.volume, m.amount, 1e-9 * c.volume);
        EXPECT_NEAR(c.area, m.periphery, 1e-9 * c.area);
        PK_MEMORY_free(received);
    }

    Made m = box_solid(1, 1, 1);
    int dead = 9999;
    char *text = reinterpret_cast<char *>(&dead);
    size_t size = 7;
    EXPECT_EQ(KI_dead_tag, kernel_transmit_text(1, &dead, &text, &size));
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(0u, size);
    EXPECT_EQ(KI_bad_parameter, kernel_transmit_text(1, &m.faces[0], &text, &size));
    EXPECT_EQ(KI_bad_parameter, kernel_transmit_text(1, &m.body, nullptr, &size));
    EXPECT_EQ(KI_bad_parameter, kernel_transmit_text(-1, &m.body, &text, &size));
    int ifail = 0;
    DETGEO(&m.edges[0], &ifail);
    EXPECT_EQ(KI_missing_geom, kernel_transmit_text(1, &m.body, &text, &size));
    EXPECT_EQ(nullptr, text);
}

// A body's B-rep text is written when it is first filed and kept with its
// shape: a tolerance set in the shape, or set back by a roll-back, files
// a text that holds the tolerance the body has now (a kept text would
// bring the old one back), for every kind of body; the text received back
// holds it.
TEST_F(Transmit, AFiledTextFollowsTheTolerancesSetInTheShape)
{
    auto first_vertex = [](int body) {
        int list = 0, n = 0, ifail = 0, cls = KI_class_vertex;
        IDCOEN(&body, &cls, &list, &n, &ifail);
        std::vector<int> all = list_ints(list);
        DELENT(&list, &ifail);
        return all.empty() ? 0 : all[0];
    };
    auto received_tolerance = [&](const std::string &text) {
        int n = 0, *bodies = nullptr, ifail = 0;
        EXPECT_EQ(0, kernel_receive_text(text.data(), text.size(), &n, &bodies)) << kernel_failure_text();
        int vertex = n == 1 ? first_vertex(bodies[0]) : 0;
        PK_MEMORY_free(bodies);
        double t = 0;
        OUTLEN(&vertex, &t, &ifail);
        return t;
    };
    for (const FixtureBody &f : fixture_bodies()) {
        int body = f.make();
        int vertex = first_vertex(body);
        if (vertex == 0)
            continue;
        double own = 0, wider = 1e-4, widest = 2e-4;  // metres
        int ifail = 0, list = 0, n = 0, mark = 0;
        OUTLEN(&vertex, &own, &ifail);
        const std::string filed = text_of(body);
        EXPECT_EQ(filed, text_of(body)) << f.name;
        // The exact vertex lines are printf's "%.17g %.17g %.17g".
        std::istringstream lines(filed);
        std::string line;
        std::getline(lines, line);
        std::getline(lines, line);
        std::getline(lines, line);
        int type = 0, attributes = 0, identifiers = 0, seams = 0, vertices = 0;
        ASSERT_GE(std::sscanf(line.c_str(), "body %d attributes %d identifiers %d", &type, &attributes, &identifiers),
                  3)
            << f.name;
        const char *at = std::strstr(line.c_str(), " seams ");
        if (at != nullptr)
            seams = std::atoi(at + 7);
        ASSERT_NE(nullptr, std::strstr(line.c_str(), " vertices ")) << f.name;
        vertices = std::atoi(std::strstr(line.c_str(), " vertices ") + 10);
        for (int i = 0; i < attributes + identifiers + seams; i++)
            std::getline(lines, line);
        for (int i = 0; i < vertices; i++) {
            ASSERT_TRUE(std::getline(lines, line)) << f.name;
            double xyz[3] = {0, 0, 0};
            ASSERT_EQ(3, std::sscanf(line.c_str(), "%lf %lf %lf", &xyz[0], &xyz[1], &xyz[2])) << f.name;
            char printed[96];
            std::snprintf(printed, sizeof printed, "%.17g %.17g %.17g", xyz[0], xyz[1], xyz[2]);
            EXPECT_EQ(std::string(printed), line) << f.name;
        }
        SETLEN(&vertex, &wider, &list, &n, &ifail);
        ASSERT_EQ(0, ifail) << f.name;
        const std::string wide = text_of(body);
        EXPECT_EQ(wider, received_tolerance(wide)) << f.name;
        ASSERT_EQ(0, PK_MARK_create(&mark));
        SETLEN(&vertex, &widest, &list, &n, &ifail);
        EXPECT_EQ(widest, received_tolerance(text_of(body))) << f.name;
        ASSERT_EQ(0, PK_MARK_goto(mark));
        EXPECT_EQ(wide, text_of(body)) << f.name;
        SETLEN(&vertex, &own, &list, &n, &ifail);
        EXPECT_EQ(filed, text_of(body)) << f.name;
    }
}

// The kept texts lie on a scratch file that is never seen in its folder;
// without a folder to make it in, every filing writes the text anew, to
// the same bytes, and a tolerance set in the shape still reaches it. Each
// case runs in a forked copy, which makes a scratch file of its own.
TEST_F(Transmit, KeptTextsNeedNoFolderAndLeaveNoFile)
{
    auto filed = [](int body) {
        char *text = nullptr;
        size_t size = 0;
        if (kernel_transmit_text(1, &body, &text, &size) != 0)
            return std::string("failed");
        std::string out(text, size);
        PK_MEMORY_free(text);
        return out;
    };
    // The scratch file is open in this folder, removed from it.
    auto shelved_in = [](const std::string &folder) {
        for (const auto &fd : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = fs::read_symlink(fd.path(), ec).string();
            if (!ec && target.rfind(folder + "/.qxtexts.", 0) == 0 && target.find("(deleted)") != std::string::npos)
                return true;
        }
        return false;
    };
    const std::string none = (dir / "none").string();  // no such folder
    const std::string translators = (dir / "translators").string(), system = (dir / "system").string();
    fs::create_directories(translators);
    fs::create_directories(system);
    struct Case {
        const char *variable;  // names `folder`; TMPDIR names `system` unless it is TMPDIR
        std::string folder;
        bool shelved;  // the texts go to a scratch file in `folder`
    };
    const Case cases[] = {
        {"TMPDIR", system, true},    {"TMPDIR", none, false},    {"QXC_TEMP_DIR", translators, true},
        {"TEMP", translators, true}, {"TMP", translators, true},
    };
    for (const Case &c : cases) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (const char *v : {"QXC_TEMP_DIR", "QX_TEMP_DIR", "QX_TMP_DIR", "TEMP", "TMP"})
                unsetenv(v);
            setenv("TMPDIR", system.c_str(), 1);
            setenv(c.variable, c.folder.c_str(), 1);
            Made box = box_solid(2, 3, 4);
            const std::string first = filed(box.body), again = filed(box.body);
            int code = first != "failed" && first == again ? 0 : 1;
            if (fs::exists(c.folder) && !fs::is_empty(c.folder))
                code |= 2;  // the scratch file stays out of its folder
            if (shelved_in(c.folder) != c.shelved || shelved_in(system) != (c.folder == system))
                code |= 8;
            double wider = 1e-4;  // metres
            int list = 0, n = 0, ifail = 0;
            SETLEN(&box.vertices[0], &wider, &list, &n, &ifail);
            if (ifail != 0 || filed(box.body) == first)
                code |= 4;
            _exit(code);
        }
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        ASSERT_TRUE(WIFEXITED(status)) << c.variable << " " << c.folder;
        EXPECT_EQ(0, WEXITSTATUS(status)) << c.variable << " " << c.folder;
    }
}

TEST_F(Transmit, OneBodyExportsAsABrepFile)
{
    int box = box_solid(2, 3, 4).body;
    ASSERT_EQ(0, kernel_export_brep(box, path("box.brep").c_str()));
    EXPECT_NE(std::string::npos, read_file(path("box.brep")).find("CASCADE Topology"));
    EXPECT_EQ(KI_dead_tag, kernel_export_brep(9999, path("none.brep").c_str()));
}

// Damaged B-rep texts whose check sum was made over the damage (a file
// damaged before it was sealed, or made to pass): the text's structure is
// checked before the modelling library reads it.
namespace damaged_text {

std::string replace_first(std::string text, const std::string &what, const std::string &with, size_t from = 0)
{
    size_t at = text.find(what, from);
    if (at == std::string::npos)
        return std::string();
    return text.replace(at, what.size(), with);
}

// The line after the first line that starts with `heading`, replaced.
std::string replace_line_after(const std::string &brep, const std::string &heading, const std::string &line)
{
    size_t at = brep.find("\n" + heading);
    if (at == std::string::npos)
        return std::string();
    size_t start = brep.find('\n', at + 1) + 1;
    size_t end = brep.find('\n', start);
    return brep.substr(0, start) + line + brep.substr(end);
}

std::string trimmed_without_basis(const std::string &b)
{
    return replace_line_after(b, "Curves", "8 0 1 0 0 0 0 0 0");
}
std::string unknown_curve_kind(const std::string &b)
{
    return replace_line_after(b, "Curves", "42 0 0 0 1 0 0");
}
std::string spline_of_huge_count(const std::string &b)
{
    return replace_line_after(b, "Curves", "7 0 0 1 2000000000 2 0 0 0 1 1 1 0 2 1 2");
}
std::string huge_curve_count(const std::string &b)
{
    return replace_first(b, "\nCurves 12\n", "\nCurves 999999999\n");
}
std::string curve_index_past_table(const std::string &b)
{
    return replace_line_after(b, " 1e-07 1 1 0", "1  999 0 0 1");
}
std::string forward_shape_reference(const std::string &b)
{
    size_t edge = b.find("\nEd\n");
    size_t refs = b.find("\n+", edge);
    size_t end = b.find('\n', refs + 1);
    return b.substr(0, refs + 1) + "+1 0 -1 0 *" + b.substr(end);
}
std::string face_without_surface(const std::string &b)
{
    size_t face = b.find("\nFa\n");
    size_t end = b.find('\n', face + 4);
    return b.substr(0, face + 4) + "0  1e-07 999 0" + b.substr(end);
}
std::string plane_of_no_normal(const std::string &b)
{
    return replace_line_after(b, "Surfaces", "1 0 0 0 0 0 0 1 0 0 0 1 0");
}
std::string coordinate_not_a_number(const std::string &b)
{
    return replace_line_after(b, "Curves", "1 nan 0 0 1 0 0");
}
std::string unknown_shape_kind(const std::string &b)
{
    return replace_first(b, "\nWi\n", "\nXx\n");
}
std::string cut_short(const std::string &b)
{
    return b.substr(0, b.size() / 2);
}
std::string location_of_itself(const std::string &b)
{
    return replace_first(b, "Locations 0\n", "Locations 1\n2 1 1 0\n");
}
// The first curve a circle, and the first edge's range on it 10^14 turns.
std::string circle_of_many_turns(const std::string &b)
{
    std::string circle = replace_line_after(b, "Curves", "2 0 0 0 0 0 1 1 0 0 0 1 0 1");
    return circle.empty() ? circle : replace_line_after(circle, " 1e-07 1 1 0", "1  1 0 0 628318530717959");
}
struct Damage {
    const char *name;
    std::string (*damage)(const std::string &brep);
};

const Damage damages[] = {
    {"a trimmed curve with no basis", trimmed_without_basis},
    {"a curve of an unknown kind", unknown_curve_kind},
    {"a B-spline of two thousand million poles", spline_of_huge_count},
    {"a curve count beyond the text", huge_curve_count},
    {"an edge's curve past the table", curve_index_past_table},
    {"a shape naming one after it", forward_shape_reference},
    {"a face's surface past the table", face_without_surface},
    {"a plane of no normal", plane_of_no_normal},
    {"a coordinate that is not a number", coordinate_not_a_number},
    {"a shape of an unknown kind", unknown_shape_kind},
    {"the text cut short", cut_short},
    {"a location made of itself", location_of_itself},
    {"an edge round its circle 10^14 times", circle_of_many_turns},
};

}  // namespace damaged_text

TEST_F(Transmit, DamagedBrepTextsAreRefusedBeforeTheLibraryReadsThem)
{
    using namespace damaged_text;
    int box = box_solid(2, 3, 4).body;
    std::string good_path = path("good.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(good_path.c_str(), 1, &box));
    std::string good = read_file(good_path);
    std::string brep = transmit_brep_text(good);
    // The file sealed again unchanged is received: the sealing is right.
    write_file(path("resealed.xmt_txt"), transmit_sealed(good, brep));
    int n = 0, *bodies = nullptr;
    ASSERT_EQ(0, kernel_receive(path("resealed.xmt_txt").c_str(), &n, &bodies)) << kernel_failure_text();
    EXPECT_EQ(1, n);
    PK_MEMORY_free(bodies);
    for (const Damage &d : damages) {
        std::string bad = d.damage(brep);
        ASSERT_FALSE(bad.empty()) << d.name << ": the damage found nothing to change";
        ASSERT_NE(brep, bad) << d.name;
        write_file(path("bad.xmt_txt"), transmit_sealed(good, bad));
        int before = next_tag();
        n = -1;
        bodies = nullptr;
        EXPECT_EQ(KI_transmit_file_damaged, kernel_receive(path("bad.xmt_txt").c_str(), &n, &bodies)) << d.name;
        EXPECT_NE(nullptr, std::strstr(kernel_failure_text(), "B-rep text is damaged"))
            << d.name << ": " << kernel_failure_text();
        EXPECT_EQ(0, n) << d.name;
        EXPECT_EQ(before + 1, next_tag()) << d.name << ": a tag was given";
    }
}

// A received face whose curve on it reaches where its B-spline surface,
// carried on past its own range, lies beyond the bound of a body's numbers
// is refused, though every pole lies near: only within its range are the
// surface's points among its poles.
TEST_F(Transmit, ACurveOnASplineFacePastItsRangeIsRefused)
{
    using namespace damaged_text;
    TopoDS_Face face = BRepBuilderAPI_MakeFace(wavy_bicubic_patch(), 1e-7).Face();
    kernel::ShapeBody read;
    ASSERT_EQ(0, kernel::analyse_shape("test", face, &read));
    int body = kernel::new_tag(KI_class_body);
    kernel::Body &made = kernel::session().bodies[body];
    made.tag = body;
    kernel::commit_shape(read, made);
    ASSERT_EQ(0, kernel_transmit(path("patch.xmt_txt").c_str(), 1, &body)) << kernel_failure_text();
    const std::string good = read_file(path("patch.xmt_txt"));
    const std::string brep = transmit_brep_text(good);
    // The first curve on the face, a line along v at u = 0 of the patch's
    // range [0, 1] (metres of its own parameter), moved to u = 1e14.
    const std::string far = replace_line_after(brep, "Curve2ds", "1 1e14 0 0 1");
    ASSERT_NE(brep.find("\nCurve2ds 4\n1 0 0 0 1 \n"), std::string::npos) << brep.substr(0, 2000);
    struct Case {
        const char *name;
        std::string brep;
        int code;
    } cases[] = {
        {"as filed", brep, 0},
        {"a curve on it at u = 1e14", far, KI_transmit_file_damaged},
    };
    for (const Case &c : cases) {
        write_file(path("case.xmt_txt"), transmit_sealed(good, c.brep));
        int n = -1, *bodies = nullptr;
        EXPECT_EQ(c.code, kernel_receive(path("case.xmt_txt").c_str(), &n, &bodies)) << c.name;
        EXPECT_EQ(c.code == 0 ? 1 : 0, n) << c.name;
        if (c.code != 0) {
            EXPECT_NE(nullptr, std::strstr(kernel_failure_text(), "face 1: a curve on it at parameter"))
                << c.name << ": " << kernel_failure_text();
        }
        PK_MEMORY_free(bodies);
    }
}

// A plane face bounded by B-spline curves on it, whose points the bound
// check takes within the bound from their poles and the plane's origin
// without evaluating them, still has a curve refused where the plane's
// origin and the curve's poles, each within the bound, reach past it
// together; and so on a B-spline patch whose range the curve's poles leave.
TEST_F(Transmit, CurvesOnPlanesAndPatchesBeyondTheBoundTogetherAreRefused)
{
    using namespace damaged_text;
    // A unit square on the plane z = 0, its sides degree-1 B-splines on it.
    auto square_on = [](const Handle(Geom_Surface) & surface) {
        const gp_Pnt2d corners[4] = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
        BRepBuilderAPI_MakeWire wire;
        for (int i = 0; i < 4; i++) {
            TColgp_Array1OfPnt2d poles(1, 2);
            poles(1) = corners[i];
            poles(2) = corners[(i + 1) % 4];
            TColStd_Array1OfReal knots(1, 2);
            knots(1) = 0;
            knots(2) = 1;
            TColStd_Array1OfInteger mults(1, 2);
            mults.Init(2);
            Handle(Geom2d_BSplineCurve) side = new Geom2d_BSplineCurve(poles, knots, mults, 1);
            TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(side, surface).Edge();
            BRepLib::BuildCurves3d(edge);
            wire.Add(edge);
        }
        BRepBuilderAPI_MakeFace face(surface, wire.Wire());
        return face.Face();
    };
    struct Kind {
        const char *name;
        Handle(Geom_Surface) surface;
        // The surface's line and the first curve on it, moved so that the
        // two reach past the bound together.
        const char *heading;
        std::string far_surface;
    };
    const std::vector<Kind> kinds = {
        {"plane", new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, 0), gp::DZ(), gp::DX())), "Surfaces",
         "1 6e14 0 0 0 0 1 1 0 0 0 1 0 "},
        {"patch", wavy_bicubic_patch(), "", ""},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        TopoDS_Face face = square_on(k.surface);
        kernel::ShapeBody read;
        ASSERT_EQ(0, kernel::analyse_shape("test", face, &read));
        int body = kernel::new_tag(KI_class_body);
        kernel::Body &made = kernel::session().bodies[body];
        made.tag = body;
        kernel::commit_shape(read, made);
        ASSERT_EQ(0, kernel_transmit(path("square.xmt_txt").c_str(), 1, &body)) << kernel_failure_text();
        const std::string good = read_file(path("square.xmt_txt"));
        const std::string brep = transmit_brep_text(good);
        // The first side's poles moved to u = 5e14 of the surface's
        // parameters, past a patch's range [0, 1].
        const size_t curves = brep.find("\nCurve2ds ");
        ASSERT_NE(std::string::npos, curves);
        const size_t first = brep.find('\n', curves + 1) + 1;
        const size_t end = brep.find('\n', first);
        const std::string side = brep.substr(first, end - first);
        ASSERT_EQ(0u, side.rfind("7 0 0  1 2 2  ", 0)) << side;
        std::string far_side = brep;
        far_side.replace(first, end - first, "7 0 0  1 2 2  5e14 0.25  5e14 0.75 ");
        std::vector<std::pair<const char *, std::string>> cases = {{"as filed", brep}};
        if (*k.heading != '\0') {
            cases.push_back({"the surface moved", replace_line_after(brep, k.heading, k.far_surface)});
            cases.push_back(
                {"the surface and a curve on it moved", replace_line_after(far_side, k.heading, k.far_surface)});
        } else {
            cases.push_back({"a curve on it moved past its range", far_side});
        }
        for (const auto &c : cases) {
            SCOPED_TRACE(c.first);
            ASSERT_FALSE(c.second.empty());
            write_file(path("case.xmt_txt"), transmit_sealed(good, c.second));
            int n = -1, *bodies = nullptr;
            const bool past = std::strstr(c.first, "curve") != nullptr;
            EXPECT_EQ(past ? KI_transmit_file_damaged : 0, kernel_receive(path("case.xmt_txt").c_str(), &n, &bodies))
                << kernel_failure_text();
            EXPECT_EQ(past ? 0 : 1, n);
            if (past) {
                EXPECT_NE(nullptr, std::strstr(kernel_failure_text(), "face 1: a curve on it at parameter"))
                    << kernel_failure_text();
            }
            PK_MEMORY_free(bodies);
        }
    }
}

// A face's seams, which a body's seam lines name, are found in one walk of
// its edges: against the edge-by-edge test (is_seam_of) on Open CASCADE's
// own primitives and on faces whose wires use one edge under two
// locations.

// The edges the face's wires use, each once (the first use of each edge:
// the same TShape and location), that is_seam_of holds for.
std::vector<TopoDS_Edge> seams_edge_by_edge(const TopoDS_Face &face)
{
    std::vector<TopoDS_Edge> first_uses;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        bool seen = false;
        for (const TopoDS_Edge &u : first_uses)
            seen = seen || u.IsSame(e.Current());
        if (!seen)
            first_uses.push_back(TopoDS::Edge(e.Current()));
    }
    std::vector<TopoDS_Edge> out;
    for (const TopoDS_Edge &u : first_uses)
        if (kernel::is_seam_of(u, face))
            out.push_back(u);
    return out;
}

// A face of the cylinder's side whose wire uses its seam edge forward and,
// moved by a location, reversed; `again` uses it reversed unmoved as well.
TopoDS_Face seam_under_two_locations(bool again)
{
    TopoDS_Face side;
    TopoDS_Edge seam;
    TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(1, 2).Shape();
    for (TopExp_Explorer f(cylinder, TopAbs_FACE); f.More() && seam.IsNull(); f.Next()) {
        std::vector<TopoDS_Edge> s = seams_edge_by_edge(TopoDS::Face(f.Current()));
        if (!s.empty()) {
            side = TopoDS::Face(f.Current());
            seam = s.front();
        }
    }
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 0.5));
    BRep_Builder b;
    TopoDS_Wire wire;
    b.MakeWire(wire);
    b.Add(wire, seam.Oriented(TopAbs_FORWARD));
    b.Add(wire, seam.Moved(TopLoc_Location(shift)).Oriented(TopAbs_REVERSED));
    if (again)
        b.Add(wire, seam.Oriented(TopAbs_REVERSED));
    TopoDS_Face face = TopoDS::Face(side.EmptyCopied());
    b.Add(face, wire);
    return face;
}

TEST(SeamsInFace, AreTheEdgesTheEdgeByEdgeTestFinds)
{
    struct Case {
        std::string name;
        TopoDS_Shape shape;
        int seams;  // of all its faces
    } cases[] = {
        {"box", BRepPrimAPI_MakeBox(1, 2, 3).Shape(), 0},
        {"cylinder", BRepPrimAPI_MakeCylinder(1, 2).Shape(), 1},
        {"cone", BRepPrimAPI_MakeCone(1, 0.5, 2).Shape(), 1},
        {"sphere", BRepPrimAPI_MakeSphere(1).Shape(), 1},
        {"torus", BRepPrimAPI_MakeTorus(2, 0.5).Shape(), 2},
        {"a seam moved in one of its uses", seam_under_two_locations(false), 0},
        {"a seam moved in one of its three uses", seam_under_two_locations(true), 1},
    };
    for (const Case &c : cases) {
        int seams = 0;
        for (TopExp_Explorer f(c.shape, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face &face = TopoDS::Face(f.Current());
            std::vector<TopoDS_Edge> want = seams_edge_by_edge(face);
            std::vector<TopoDS_Edge> got = kernel::seams_in_face(face);
            ASSERT_EQ(want.size(), got.size()) << c.name;
            for (size_t i = 0; i < want.size(); i++) {
                EXPECT_TRUE(want[i].IsEqual(got[i])) << c.name << ": seam " << i;
            }
            seams += static_cast<int>(got.size());
        }
        EXPECT_EQ(c.seams, seams) << c.name;
    }
}

}  // namespace

// A run that receives many bodies from transmit files holds the latest
// shapes only: an older body's shape is let go with its text filed, and
// read back from the text it was received from when it is asked for: the
// same body to the bit (mass, vertices, check, its faces' tags), filed to
// the same text as a body still held, without being read back for that. A
// change after it came back is filed; a body deleted forgets what was
// kept; nothing is let go under a roll-back mark.
TEST_F(Transmit, ReceivedShapesLetGoComeBackTheSame)
{
    auto entities = [](int body, int cls) {
        int list = 0, n = 0, ifail = 0;
        IDCOEN(&body, &cls, &list, &n, &ifail);
        std::vector<int> all = list_ints(list);
        DELENT(&list, &ifail);
        return all;
    };
    const int many = 72;  // more than the shapes held
    const std::vector<std::string> kinds = {"box", "sewn cylinder", "torus"};
    std::vector<std::string> files;
    for (const std::string &k : kinds) {
        int body = k == "box"     ? box_solid(2, 3, 4).body
                   : k == "torus" ? whole_torus_solid(2, 0.5)
                                  : sewn(cylinder_sheets(1.5, 2));
        files.push_back(path(k + ".xmt_txt"));
        ASSERT_EQ(0, kernel_transmit(files.back().c_str(), 1, &body)) << k << ": " << kernel_failure_text();
    }
    auto receive_many = [&](const std::string &file) {
        std::vector<int> got;
        for (int r = 0; r < many; r++) {
            int n = 0, *received = nullptr;
            EXPECT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
            if (n == 1)
                got.push_back(received[0]);
            PK_MEMORY_free(received);
        }
        return got;
    };
    for (size_t i = 0; i < kinds.size(); i++) {
        const std::string &k = kinds[i];
        kernel_test_reset();
        std::vector<int> got = receive_many(files[i]);
        ASSERT_EQ(size_t(many), got.size()) << k;
        const int gone = kernel_test_shapes_let_go();
        EXPECT_GT(gone, 0) << k;
        EXPECT_LT(gone, many) << k;
        const int first = got.front(), last = got.back();
        const std::vector<int> faces = entities(first, KI_class_face);
        const std::string held = text_of(last);
        EXPECT_EQ(held, text_of(first)) << k;
        EXPECT_EQ(gone, kernel_test_shapes_let_go()) << k << ": filed without being read back";
        const Seen a = seen(first), b = seen(last);
        EXPECT_EQ(gone - 1, kernel_test_shapes_let_go()) << k << ": read back when asked";
        EXPECT_EQ(b.counts, a.counts) << k;
        EXPECT_EQ(b.mass.amount, a.mass.amount) << k;
        EXPECT_EQ(b.mass.periphery, a.mass.periphery) << k;
        EXPECT_EQ(b.vertices, a.vertices) << k;
        EXPECT_TRUE(check(first).empty()) << k;
        EXPECT_EQ(faces, entities(first, KI_class_face)) << k;
        EXPECT_EQ(held, text_of(first)) << k;
        // Changed after it came back: the change is filed (a whole torus
        // has no vertex to widen).
        const std::vector<int> vertices = entities(first, KI_class_vertex);
        int list = 0, n = 0, ifail = 0;
        if (!vertices.empty()) {
            int vertex = vertices[0];
            double wider = 1e-4;  // metres
            SETLEN(&vertex, &wider, &list, &n, &ifail);
            ASSERT_EQ(0, ifail) << k;
            EXPECT_NE(held, text_of(first)) << k;
        }
        // Deleted, what was kept of it goes.
        int second = got[1];
        DELENT(&second, &ifail);
        ASSERT_EQ(0, ifail) << k;
        EXPECT_EQ(gone - 2, kernel_test_shapes_let_go()) << k;
    }
    kernel_test_reset();
    int mark = 0;
    ASSERT_EQ(0, PK_MARK_create(&mark));
    EXPECT_EQ(size_t(many), receive_many(files[0]).size());
    EXPECT_EQ(0, kernel_test_shapes_let_go());
}

// A shape let go takes the objects of its body's own surfaces, curves and
// points with it, so that a run of thousands of received bodies holds their
// records without their geometry; asked for, each comes back from the text
// the body was received from (its points from their exact coordinates) with
// the same values as a body still held, the shape staying let go. A body
// whose shape was let go and whose records then change is built again from
// them with that geometry.
TEST_F(Transmit, GeometryGoesWithAShapeLetGoAndComesBackTheSame)
{
    const int many = 72;  // more than the shapes held
    struct Case {
        const char *name;
        int (*make)();
    };
    const Case cases[] = {
        {"box", [] { return box_solid(2, 3, 4).body; }},
        {"sewn cylinder", [] { return sewn(cylinder_sheets(1.5, 2)); }},
        {"torus", [] { return whole_torus_solid(2, 0.5); }},
    };
    // The geometry tags of a body's records, faces' surfaces, then edges'
    // curves, then vertices' points.
    auto geometry_of = [](int body) {
        std::vector<int> tags;
        const kernel::Body &b = std::as_const(kernel::session().bodies).at(body);
        for (const kernel::Face &f : b.faces)
            tags.push_back(f.surface);
        for (const kernel::Edge &e : b.edges)
            tags.push_back(e.curve);
        for (const kernel::Vertex &v : b.vertices)
            tags.push_back(v.point);
        return tags;
    };
    // A point of each object, to the bit.
    auto values_of = [](const std::vector<int> &tags) {
        std::vector<double> out;
        for (int tag : tags) {
            Handle(Geom_Geometry) g = kernel::geometry_object(tag);
            gp_Pnt p;
            if (Handle(Geom_Surface) s = Handle(Geom_Surface)::DownCast(g); !s.IsNull())
                p = s->Value(0.25, 0.5);
            else if (Handle(Geom_Curve) c = Handle(Geom_Curve)::DownCast(g); !c.IsNull())
                p = c->Value(0.75);
            else if (Handle(Geom_CartesianPoint) q = Handle(Geom_CartesianPoint)::DownCast(g); !q.IsNull())
                p = q->Pnt();
            else
                ADD_FAILURE() << "tag " << tag << " has no object";
            out.insert(out.end(), {p.X(), p.Y(), p.Z()});
        }
        return out;
    };
    for (const Case &c : cases) {
        int body = c.make();
        const std::string file = path(std::string(c.name) + ".xmt_txt");
        ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &body)) << c.name << ": " << kernel_failure_text();
        kernel_test_reset();
        std::vector<int> got;
        for (int r = 0; r < many; r++) {
            int n = 0, *received = nullptr;
            ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
            ASSERT_EQ(1, n) << c.name;
            got.push_back(received[0]);
            PK_MEMORY_free(received);
        }
        const int gone = kernel_test_shapes_let_go();
        ASSERT_GT(gone, 1) << c.name;
        const std::vector<int> held = geometry_of(got.back()), first = geometry_of(got.front());
        ASSERT_EQ(held.size(), first.size()) << c.name;
        EXPECT_LT(kernel::geometry_objects().size(), size_t(many) * held.size())
            << c.name << ": the objects of shapes let go are held";
        EXPECT_EQ(values_of(held), values_of(first)) << c.name;
        EXPECT_EQ(gone, kernel_test_shapes_let_go()) << c.name << ": its shape read back for its geometry";
        // Its records taken as changed while its shape is let go: the body
        // is built again from them, with their geometry as it was.
        const int second = got[1];
        const std::vector<int> before = geometry_of(second);
        kernel::Body &b = kernel::session().bodies.at(second);
        b.shape_current = false;
        const kernel::BodyShape *shape = nullptr;
        kernel::BuildFault fault;
        EXPECT_EQ(0, kernel::body_shape("test", b, &shape, &fault)) << c.name << ": " << kernel_failure_text();
        EXPECT_EQ(values_of(held), values_of(before)) << c.name;
    }
}

// With verdicts on, a transmit file ends the heading of each body that the
// check found sound with " sound" and the body is received as checked; a
// body not checked, or with a fault, is filed without it and checked where
// it is received. Texts in memory (a part's bodies) never carry it, nor
// files written with verdicts off. A file with a verdict is of version 4
// (older readers refuse it as newer); one without keeps the version it had,
// and in such a file the word is damage.
TEST_F(Transmit, TheChecksVerdictTravelsWithTheFile)
{
    auto version = [](const std::string &text) { return text.substr(0, text.find('\n')); };
    auto heading = [](const std::string &text) {
        size_t at = text.find("\nbody ");
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    auto sound = [&](const std::string &text) {
        const std::string h = heading(text);
        return h.size() > 6 && h.compare(h.size() - 6, 6, " sound") == 0;
    };
    Made box = box_solid(2, 3, 4);
    Made lifted = box_solid(2, 3, 4);
    attach(lifted.faces[1], plane({0, 0, 4 + 1e-4}, {0, 0, 1}), 1);  // its top 0.1 mm (model metres) off its edges
    const std::string file = path("verdict.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box.body)) << kernel_failure_text();
    EXPECT_FALSE(sound(read_file(file))) << "verdicts off";
    kernel_transmit_set_verdicts(1);
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box.body));
    EXPECT_FALSE(sound(read_file(file))) << "never checked";
    ASSERT_TRUE(check(box.body).empty());
    ASSERT_FALSE(check(lifted.body).empty());
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box.body));
    const std::string filed = read_file(file);
    EXPECT_TRUE(sound(filed)) << heading(filed);
    EXPECT_EQ("qx-kernel-transmit 4 m", version(filed));
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &lifted.body));
    const std::string faulty = read_file(file);
    EXPECT_FALSE(sound(faulty)) << heading(faulty);
    EXPECT_EQ("qx-kernel-transmit 2 m", version(faulty));
    char *text = nullptr;
    size_t size = 0;
    ASSERT_EQ(0, kernel_transmit_text(1, &box.body, &text, &size));
    EXPECT_FALSE(sound(std::string(text, size))) << "a text in memory";
    PK_MEMORY_free(text);
    kernel_transmit_set_verdicts(0);
    // Received, the verdict stands for the check: a faulty body's file whose
    // heading claims it sound checks sound, the same file without the claim
    // finds the fault again.
    const std::string h = heading(faulty);
    std::string claimed = faulty;
    claimed.replace(claimed.find(h), h.size(), h + " sound");
    int n = 0, *received = nullptr;
    for (const char *older : {"qx-kernel-transmit 2 m", "qx-kernel-transmit 3 m"}) {
        std::string old = claimed;
        old.replace(0, version(old).size(), older);
        write_file(file, old);
        EXPECT_EQ(KI_transmit_file_damaged, kernel_receive(file.c_str(), &n, &received)) << "the word in " << older;
    }
    claimed.replace(0, version(claimed).size(), "qx-kernel-transmit 4 m");
    write_file(file, claimed);
    ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
    ASSERT_EQ(1, n);
    EXPECT_TRUE(check(received[0]).empty());
    PK_MEMORY_free(received);
    for (const std::string &unclaimed : {faulty, version(claimed) + faulty.substr(faulty.find('\n'))}) {
        write_file(file, unclaimed);
        ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
        ASSERT_EQ(1, n);
        EXPECT_FALSE(check(received[0]).empty()) << version(unclaimed);
        PK_MEMORY_free(received);
    }
    // Any other word there is damage, as before.
    std::string other = claimed;
    other.replace(other.find(h + " sound"), h.size() + 6, h + " sounds");
    write_file(file, other);
    EXPECT_EQ(KI_transmit_file_damaged, kernel_receive(file.c_str(), &n, &received));
}

// A body received from a transmit file and filed again (a part saved)
// carries the B-rep text the library's writer gives its shape now, to the
// byte: the text it was received from where the writer gives that again,
// else a text written anew. The reader works some values out again: a
// direction that is not of unit length, an x direction not square to the
// normal, a trimmed curve's range on a closed basis; a text edited so (and
// sealed again) must not be filed as received.
TEST_F(Transmit, AReceivedBodyFilesTheTextAFreshWriteGives)
{
    // The first plane's record of a B-rep text with its numbers changed.
    auto first_plane = [](const std::string &brep, void (*change)(double *v)) {
        size_t at = brep.find("\nSurfaces ");
        at = at == std::string::npos ? at : brep.find("\n1 ", at + 1);
        if (at == std::string::npos)
            return std::string();
        const size_t end = brep.find('\n', at + 1);
        std::istringstream in(brep.substr(at + 3, end - at - 3));
        double v[12];
        for (double &x : v)
            in >> x;
        change(v);
        std::ostringstream out;
        out.precision(17);
        out << "\n1 ";
        for (double x : v)
            out << x << ' ';
        return brep.substr(0, at) + out.str() + brep.substr(end);
    };
    struct Case {
        const char *name;
        void (*change)(double *v);  // of a plane's point, normal, x and y directions; null: as filed
    } cases[] = {
        {"as filed", nullptr},
        {"a normal twice its length",
         [](double *v) {
             for (int i = 3; i < 6; i++)
                 v[i] *= 2;
         }},
        {"an x direction leaning on the normal",
         [](double *v) {
             for (int i = 6; i < 9; i++)
                 v[i] += 0.25 * v[i - 3];
         }},
    };
    const std::vector<std::string> kinds = {"box", "sewn cylinder", "torus", "sphere"};
    for (const std::string &k : kinds)
        for (const Case &c : cases) {
            if (c.change != nullptr && (k == "torus" || k == "sphere"))
                continue;  // no plane
            kernel_test_reset();
            int body = k == "box"      ? box_solid(2, 3, 4).body
                       : k == "torus"  ? whole_torus_solid(2, 0.5)
                       : k == "sphere" ? whole_sphere_solid(1.5)
                                       : sewn(cylinder_sheets(1.5, 2));
            const std::string file = path("fresh.xmt_txt");
            ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &body)) << k << ": " << kernel_failure_text();
            std::string filed = read_file(file);
            if (c.change != nullptr) {
                const std::string edited = first_plane(transmit_brep_text(filed), c.change);
                ASSERT_FALSE(edited.empty()) << k;
                filed = transmit_sealed(filed, edited);
                write_file(file, filed);
            }
            kernel_test_reset();
            int n = 0, *received = nullptr;
            ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received))
                << k << ", " << c.name << ": " << kernel_failure_text();
            ASSERT_EQ(1, n);
            const int got = received[0];
            PK_MEMORY_free(received);
            // Saved twice, as a part is: both times the same text.
            for (int save = 0; save < 2; save++) {
                char *text = nullptr;
                size_t size = 0;
                ASSERT_EQ(0, kernel_transmit_text(1, &got, &text, &size)) << kernel_failure_text();
                const std::string saved = transmit_brep_text(std::string(text, size));
                PK_MEMORY_free(text);
                ASSERT_EQ(0, kernel_export_brep(got, path("fresh.brep").c_str()));
                EXPECT_EQ(read_file(path("fresh.brep")), saved) << k << ", " << c.name << ", save " << save;
                if (c.change != nullptr) {
                    EXPECT_NE(transmit_brep_text(filed), saved) << k << ", " << c.name;
                }
            }
        }
}

// The stamps a body's text is told unchanged by are kept for so many bodies
// only: a body past them has its text made again each time (told changed,
// numbered 0), and a body deleted gives its place to the next.
TEST_F(Transmit, TextStampsAreKeptForTheFirstBodiesOnly)
{
    kernel_test_reset();
    std::vector<int> bodies;
    for (int i = 0; i < 258; i++) {
        bodies.push_back(box_solid(1 + 0.01 * i, 2, 3).body);
        text_of(bodies.back());
    }
    for (int i = 0; i < 258; i++) {
        const long long serial = kernel_transmit_text_serial(bodies[i]);
        if (i < 256) {
            EXPECT_GT(serial, 0) << i;
            EXPECT_EQ(1, kernel_transmit_text_unchanged(bodies[i], serial)) << i;
        } else {
            EXPECT_EQ(0, serial) << i;
        }
    }
    int ifail = 0;
    DELENT(&bodies[0], &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    text_of(bodies[257]);
    const long long serial = kernel_transmit_text_serial(bodies[257]);
    EXPECT_GT(serial, 0);
    EXPECT_EQ(1, kernel_transmit_text_unchanged(bodies[257], serial));
    EXPECT_EQ(0, kernel_transmit_text_serial(bodies[256]));
}

// A body's text handed out alone is told unchanged, by the number it was
// handed out with, exactly while making it again would give the same bytes
// and change nothing: any change of what the text holds (an attribute, a
// tolerance set in the shape, the schema, a roll-back past a change, the
// body deleted), a later text of other bytes, and a call a test queued an
// answer for or the journal lists all tell it changed. Bodies built from
// their records, received and held, and received and let go alike.
TEST_F(Transmit, ABodysTextIsToldUnchangedExactlyWhileItWouldBeTheSame)
{
    auto first_of = [](int body, int cls) {
        int list = 0, n = 0, ifail = 0;
        IDCOEN(&body, &cls, &list, &n, &ifail);
        std::vector<int> all = list_ints(list);
        DELENT(&list, &ifail);
        return all.empty() ? 0 : all[0];
    };
    auto colour = [](int entity) {
        const std::string name = "SDL/TYSA_COLOUR";
        int length = static_cast<int>(name.size()), d = -1, ifail = 0, none = 0, three = 3, a = 0;
        ENDFNM(&length, name.c_str(), &d, &ifail);
        const double rgb[3] = {0.25, 0.5, 1};
        CREATT(&entity, &d, &none, nullptr, &three, rgb, &none, nullptr, "", &a, &ifail);
        EXPECT_EQ(0, ifail) << kernel_failure_text();
    };
    struct Case {
        const char *what;
        bool unchanged;
        std::function<void(int body, int other)> apply;
    };
    const std::vector<Case> cases = {
        {"nothing", true, [](int, int) {}},
        {"another body filed", true, [&](int, int other) { text_of(other); }},
        {"the same text made again", true, [&](int body, int) { text_of(body); }},
        {"an attribute on a face", false, [&](int body, int) { colour(first_of(body, KI_class_face)); }},
        {"an attribute on the body", false, [&](int body, int) { colour(body); }},
        {"a tolerance set on an edge", false,
         [&](int body, int) {
             int edge = first_of(body, KI_class_edge), list = 0, n = 0, ifail = 0;
             double wider = 1e-4;
             SETLEN(&edge, &wider, &list, &n, &ifail);
             EXPECT_EQ(0, ifail) << kernel_failure_text();
         }},
        {"the schema asked", false, [](int, int) { kernel_transmit_set_schema(32); }},
        {"gone back past an attribute, with its text made", false,
         [&](int body, int) {
             int mark = 0;
             ASSERT_EQ(0, PK_MARK_create(&mark));
             colour(first_of(body, KI_class_face));
             text_of(body);
             ASSERT_EQ(0, PK_MARK_goto(mark));
         }},
        {"a failure queued for the text", false,
         [](int, int) { kernel_test_fail_next("kernel_transmit_text", KI_standin_failure); }},
        {"the journal on", false, [](int, int) { kernel_journal_on(1); }},
        {"the body deleted", false,
         [](int body, int) {
             int ifail = 0;
             DELENT(&body, &ifail);
             EXPECT_EQ(0, ifail);
         }},
    };
    const std::string file = path("box.xmt_txt");
    {
        int box = box_solid(2, 3, 4).body;
        ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box)) << kernel_failure_text();
    }
    // A built body, a received one held, and one received before more
    // than the shapes held (its shape let go).
    auto received = [&](int count) {
        int last = 0;
        for (int i = 0; i < count; i++) {
            int n = 0, *got = nullptr;
            EXPECT_EQ(0, kernel_receive(file.c_str(), &n, &got)) << kernel_failure_text();
            if (n == 1 && (i == 0 || count == 1))
                last = got[0];
            PK_MEMORY_free(got);
        }
        return last;
    };
    const std::vector<std::pair<const char *, std::function<int()>>> kinds = {
        {"built", [] { return box_solid(2, 3, 4).body; }},
        {"received", [&] { return received(1); }},
        {"received and let go", [&] { return received(40); }},
    };
    for (const auto &kind : kinds) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.first) + ": " + c.what);
            kernel_test_reset();
            int body = kind.second();
            int other = box_solid(1, 1, 1).body;
            const std::string was = text_of(body);
            const long long serial = kernel_transmit_text_serial(body);
            ASSERT_GT(serial, 0);
            EXPECT_EQ(0, kernel_transmit_text_unchanged(body, serial + 1));
            EXPECT_EQ(0, kernel_transmit_text_unchanged(other, serial));
            c.apply(body, other);
            const int told = kernel_transmit_text_unchanged(body, serial);
            EXPECT_EQ(c.unchanged ? 1 : 0, told);
            kernel_journal_on(0);
            kernel_transmit_set_schema(0);
            char *text = nullptr;
            size_t size = 0;
            const int code = kernel_transmit_text(1, &body, &text, &size);
            const std::string now(text != nullptr ? text : "", size);
            PK_MEMORY_free(text);
            if (told == 1) {
                EXPECT_EQ(0, code);
                EXPECT_EQ(was, now);
                EXPECT_EQ(serial, kernel_transmit_text_serial(body));
            }
        }
    }
    kernel_test_reset();
}
