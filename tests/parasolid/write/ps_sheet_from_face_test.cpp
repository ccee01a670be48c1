// One store face made into a one-face kernel sheet: the tolerance steering
// seen in the kernel journal, both kernel environments, the check retries,
// the faces of a store cube, and the reports of a failed face.
#include "parasolid/write/ps_sheet_from_face.h"

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "brep/check/face_curvelist_tol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/transforms/brep_transformers.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The store cube (10 x 20 x 30 mm) and its faces.
struct SheetCube {
    gco_block store{};
    std::vector<int> faces;
    SheetCube()
    {
        init_gco_block(&store, 1);
        EXPECT_EQ(0, make_brep_fixture("box", &store));
        for (int id = 0; id < store.num_ents; id++)
            if (store.gco_data[id].header != nullptr && store.gco_data[id].header->entity_type == FACE)
                faces.push_back(id);
    }
    ~SheetCube() { free_gco_block(&store); }
    SheetCube(const SheetCube &) = delete;
    SheetCube &operator=(const SheetCube &) = delete;
    gco_data *e() { return store.gco_data; }
    const face *rec(int id) { return static_cast<const face *>(store.gco_data[id].entity); }
};

// The journal's calls of one routine: their argument texts.
std::vector<std::string> sheet_journal_args(const char *name)
{
    std::vector<std::string> out;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *args = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, &args, &code, &queued);
        if (std::string(routine) == name)
            out.push_back(args);
    }
    return out;
}

// The value after `word` in a journal argument text.
double sheet_arg_after(const std::string &args, const char *word)
{
    size_t at = args.find(std::string(word) + " ");
    return at == std::string::npos ? -1 : std::atof(args.c_str() + at + std::strlen(word) + 1);
}

std::vector<double> sheet_crtsfa_etols()
{
    std::vector<double> out;
    for (const std::string &a : sheet_journal_args("CRTSFA"))
        out.push_back(sheet_arg_after(a, "etol"));
    return out;
}

// The first CRSPTC tolerance of each attempt (after every CRTSFA and at the
// start): the tolerance of the first CRSPTC after each PK_MARK_create.
std::vector<double> sheet_first_sp_tolerances()
{
    std::vector<double> out;
    bool fresh = false;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *args = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, &args, &code, &queued);
        std::string r(routine);
        if (r == "PK_MARK_create")
            fresh = true;
        if (r == "CRSPTC" && fresh) {
            // Arguments: surface, curve, tolerance, ...
            std::string a(args);
            size_t first = a.find(' '), second = a.find(' ', first + 1);
            out.push_back(std::atof(a.c_str() + second + 1));
            fresh = false;
        }
    }
    return out;
}

void sheet_queue_state(int state, int times)
{
    KernelTestAnswer answer{};
    answer.crtsfa_state = state;
    for (int k = 0; k < times; k++)
        kernel_test_queue("CRTSFA", &answer);
}

int sheet_interface_parameter(int number)
{
    int value = -1, ifail = 0;
    double real = 0;
    OUINTP(&number, &value, &real, &ifail);
    return value;
}

// The store he_ids that the edges of a kernel face carry.
std::vector<int> sheet_edge_he_ids(int body)
{
    std::vector<int> ids;
    int list = 0, count = 0, ifail = 0, klass = KI_class_edge, start = 1;
    IDCOEN(&body, &klass, &list, &count, &ifail);
    std::vector<int> edges(static_cast<size_t>(count));
    if (count > 0)
        GTTGLI(&list, &start, &count, edges.data(), &ifail);
    const char *name = "QXL/HE_ID";
    int length = static_cast<int>(std::strlen(name)), definition = 0;
    ENDFNM(&length, name, &definition, &ifail);
    for (int edge : edges) {
        int attribute = 0, ints = 0, strings = 0, reals = 0, n = 0, value = -1;
        IDATEN(&edge, &definition, &attribute, &ifail);
        if (attribute == 0) {
            ids.push_back(-1);
            continue;
        }
        OUTATT(&attribute, &ints, &strings, &reals, &ifail);
        COLIST(&ints, &n, &ifail);
        if (n > 0)
            GTINLI(&ints, &start, &n, &value, &ifail);
        ids.push_back(value);
    }
    return ids;
}

class SheetFromFaceTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        reset_ps_kernel_environment();
        reset_ps_face_state_warning_count();
        define_ps_attribute_tags();
        translator_options.face_edge_tol = 6e-6;
        translator_options.nocheck = 1;
        translator_options.ps_use2d = 0;
        unsetenv("QXC_SPFACE_DUMP");
        unsetenv("QXL_DEBUG");
    }
    void TearDown() override
    {
        reset_ps_kernel_environment();
        unsetenv("QXC_SPFACE_DUMP");
        PsKernelTest::TearDown();
    }
    int run(SheetCube &cube, int face_id) { return create_ps_sheet_from_face(cube.e(), face_id, &body, &code, &state); }
    int body = 0, code = 0, state = 0;
};

TEST_F(SheetFromFaceTest, EveryCubeFaceBecomesASheetWhoseEdgesMatchStoreEdges)
{
    SheetCube cube;
    ASSERT_EQ(6u, cube.faces.size());
    for (int id : cube.faces) {
        SCOPED_TRACE(id);
        ASSERT_EQ(0, run(cube, id));
        EXPECT_GT(body, 0);
        EXPECT_EQ(0, code);
        EXPECT_EQ(KI_face_valid, state);
        std::vector<int> he = sheet_edge_he_ids(body);
        ASSERT_EQ(4u, he.size());
        std::set<int> expected;
        const face *f = cube.rec(id);
        for (int k = 0; k < f->nedges[0]; k++)
            expected.insert(cube.e()[f->edgeptr[k]].he_id);
        EXPECT_EQ(expected, std::set<int>(he.begin(), he.end()));
    }
    // The kernel keeps the six sheets only: the curves and lists are gone.
    int n_faces = 0, *faces = nullptr;
    EXPECT_EQ(0, PK_BODY_ask_faces(body, &n_faces, &faces));
    EXPECT_EQ(1, n_faces);
    PK_MEMORY_free(faces);
}

TEST_F(SheetFromFaceTest, ReversedFaceIsTheSameAfterwardsAndParametersAreRestored)
{
    SheetCube cube;
    // The same face held the other way: its plane turned and dirn -1.
    int id = cube.faces[2];
    reverse_face(cube.e(), id);
    ASSERT_EQ(-1, cube.rec(id)->dirn);
    face *before = copy_face(reinterpret_cast<face **>(&cube.e()[id].entity));
    int p10 = sheet_interface_parameter(10), p12 = sheet_interface_parameter(12);
    kernel_journal_on(1);
    EXPECT_EQ(0, run(cube, id));
    // While the face was made the kernel was told not to check.
    std::vector<std::string> sets = sheet_journal_args("SEINTP");
    ASSERT_EQ(4u, sets.size());
    EXPECT_EQ("12 1", sets[0]);
    EXPECT_EQ("10 0", sets[1]);
    EXPECT_EQ(p10, sheet_interface_parameter(10));
    EXPECT_EQ(p12, sheet_interface_parameter(12));
    const face *after = cube.rec(id);
    EXPECT_EQ(before->dirn, after->dirn);
    for (int k = 0; k < face_entry_count(before); k++) {
        EXPECT_EQ(before->edgeptr[k], after->edgeptr[k]);
        EXPECT_EQ(before->direction[k], after->direction[k]);
    }
    free_face(&before);

    // A failed face is turned back too.
    sheet_queue_state(KI_face_redundant, 1);
    EXPECT_EQ(-1, run(cube, id));
    EXPECT_EQ(-1, cube.rec(id)->dirn);
    EXPECT_EQ(p12, sheet_interface_parameter(12));
}

// The states CRTSFA answers in turn and the etol of each call (metres),
// with face_edge_tol 6e-6: steps start at 5.4e-7 and become a tenth of the
// tolerance at each roll-back.
struct SheetSteering {
    const char *name;
    std::vector<int> states;
    std::vector<double> etols;
    int result;
};

class SheetSteeringTest : public SheetFromFaceTest, public ::testing::WithParamInterface<SheetSteering> {};

TEST_P(SheetSteeringTest, JournalShowsTheTolerances)
{
    for (int marks_on : {1, 0}) {
        SCOPED_TRACE(marks_on ? "PS environment" : "NX/JT environment");
        kernel_test_reset();
        reset_ps_kernel_environment();
        kernel_test_roll_marks(marks_on);
        SheetCube cube;
        for (int s : GetParam().states)
            sheet_queue_state(s, 1);
        kernel_journal_on(1);
        PsLogCapture log;
        g_run_log.progress_debug_enabled = 1;
        EXPECT_EQ(GetParam().result, run(cube, cube.faces[0]));
        std::vector<double> etols = sheet_crtsfa_etols();
        ASSERT_EQ(GetParam().etols.size(), etols.size());
        for (size_t k = 0; k < etols.size(); k++)
            EXPECT_NEAR(GetParam().etols[k], etols[k], 1e-15) << k;
        std::string text = log.text();
        if (GetParam().states.size() > 0 && GetParam().states[0] != KI_face_redundant) {
            EXPECT_NE(std::string::npos, text.find("INFO : etolincr changed from 0.00000054000 to 0.00000060000\n"))
                << text;
        }
        // The marks of the environment, and only those (the PS environment's
        // detection goes back once).
        int rollbacks = static_cast<int>(etols.size()) - 1;
        EXPECT_EQ(marks_on ? rollbacks + 1 : 0, ps_journal_calls("ROLBLM"));
        EXPECT_EQ(marks_on ? 0 : rollbacks, ps_journal_calls("PK_MARK_goto"));
        if (GetParam().result == 0) {
            EXPECT_GT(body, 0);
            EXPECT_EQ(KI_face_valid, state);
        } else {
            EXPECT_EQ(-1, body);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, SheetSteeringTest,
    ::testing::Values(
        // 16403 twice running: one step up (6e-7).
        SheetSteering{"senseless", {16403}, {6e-6, 6.6e-6}, 0},
        SheetSteering{"senseless_twice", {16403, 16403}, {6e-6, 6.6e-6, 7.26e-6}, 0},
        // 16403 then 16405: back by half a step (6.6e-7 / 2).
        SheetSteering{"senseless_invalid", {16403, 16405}, {6e-6, 6.6e-6, 6.27e-6}, 0},
        // 16405 twice running: one step down; then 16403 after it: half up.
        SheetSteering{"invalid_senseless", {16405, 16405, 16403}, {6e-6, 5.4e-6, 4.86e-6, 5.103e-6}, 0},
        // Redundant at once ends the face; inside the iteration it ends it.
        SheetSteering{"redundant_first", {16402}, {6e-6}, -1},
        SheetSteering{"redundant_later", {16403, 16402}, {6e-6, 6.6e-6}, -1}),
    [](const ::testing::TestParamInfo<SheetSteering> &info) { return std::string(info.param.name); });

TEST_F(SheetFromFaceTest, BothEnvironmentsEndWithTheSameBodies)
{
    std::vector<std::vector<std::set<int>>> runs;
    for (int marks_on : {1, 0}) {
        kernel_test_reset();
        reset_ps_kernel_environment();
        kernel_test_roll_marks(marks_on);
        SheetCube cube;
        kernel_journal_on(1);
        sheet_queue_state(16403, 2);
        std::vector<std::set<int>> edges;
        for (int id : cube.faces) {
            ASSERT_EQ(0, run(cube, id));
            std::vector<int> he = sheet_edge_he_ids(body);
            edges.push_back(std::set<int>(he.begin(), he.end()));
        }
        EXPECT_EQ(marks_on ? 0 : 2, ps_journal_calls("PK_MARK_goto"));
        EXPECT_EQ(marks_on ? 3 : 0, ps_journal_calls("ROLBLM"));
        runs.push_back(edges);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SheetFromFaceTest, CheckRetriesTightenTheSpCurveTolerance)
{
    translator_options.nocheck = 0;
    SheetCube cube;
    KernelTestAnswer fault{};
    fault.n_faults = 1;
    fault.fault_tokens[0] = 13823;
    for (int k = 0; k < 6; k++)
        kernel_test_queue("CHCKEN", &fault);
    kernel_journal_on(1);
    PsLogCapture log;
    EXPECT_EQ(-1, run(cube, cube.faces[0]));
    EXPECT_EQ(-1, body);
    std::vector<double> tolerances = sheet_first_sp_tolerances();
    std::vector<double> expected = {1e-5, 2e-9, 2e-10, 2e-11, 2e-12, 2e-13};
    ASSERT_EQ(expected.size(), tolerances.size());
    for (size_t k = 0; k < expected.size(); k++)
        EXPECT_NEAR(expected[k], tolerances[k], expected[k] * 1e-9);
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Edge not on surface\n"));
    EXPECT_NE(std::string::npos, text.find("ERROR : CHCKEN gives 1 errors\n"));
    EXPECT_NE(std::string::npos, text.find("INFO : Rolling back PS.  Attempt count =  5  tol  = 0.00000000000\n"));
    // Nothing of the attempts is left: no sheet body in the session.
    EXPECT_EQ(6, ps_journal_calls("CHCKEN"));
}

TEST_F(SheetFromFaceTest, WithoutCheckNoChcken)
{
    SheetCube cube;
    kernel_journal_on(1);
    EXPECT_EQ(0, run(cube, cube.faces[0]));
    EXPECT_EQ(0, ps_journal_calls("CHCKEN"));
    translator_options.nocheck = 0;
    EXPECT_EQ(0, run(cube, cube.faces[1]));
    EXPECT_EQ(1, ps_journal_calls("CHCKEN"));
    // With checking on the interface parameters are left alone: only the
    // first face set and reset them.
    EXPECT_EQ(4, ps_journal_calls("SEINTP"));
}

TEST_F(SheetFromFaceTest, FailedFaceIsReportedAndDumpedUnderTheProgressFileName)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::current_path() / "ps_sheet_dump_dir";
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char *progress;
        const char *dump;
    } cases[] = {{"run.log", "run_face%d.zym"}, {".log", ".log_face%d.zym"}, {"plain", "plain_face%d.zym"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.progress);
        kernel_test_reset();
        reset_ps_kernel_environment();
        SheetCube cube;
        int id = cube.faces[0];
        // Invalid loops at every tolerance: the iteration runs out.
        sheet_queue_state(KI_face_loops_invalid, 31);
        setenv("QXC_SPFACE_DUMP", "1", 1);
        PsLogCapture log;
        g_run_log.progress_debug_enabled = 1;
        set_progress_file_name((dir / c.progress).c_str());
        EXPECT_EQ(-1, run(cube, id));
        EXPECT_EQ(KI_face_loops_invalid, state);
        char name[64];
        std::snprintf(name, sizeof name, c.dump, id);
        EXPECT_TRUE(fs::exists(dir / name)) << name;
        std::string text = log.text();
        EXPECT_NE(std::string::npos, text.find("1 domain lists\n"));
        EXPECT_NE(std::string::npos, text.find("ERROR: failed face gco id " + std::to_string(id)));
        // With the DEBUG level on the refused face is dumped.
        EXPECT_NE(std::string::npos, text.find("----------- GCO FACE OBJECT STRUCTURE -----------\n"
                                               "3D tolerance being used = 0.001000\n"));
        EXPECT_NE(std::string::npos, text.find("Gco id of Face   = " + std::to_string(id) + ",   Name : "));
        EXPECT_NE(std::string::npos, text.find("---------------------- END ---------------------------\n"));
        set_progress_file_name(nullptr);
    }
    fs::remove_all(dir);
}

// With the DEBUG level off a refused face is not dumped.
TEST_F(SheetFromFaceTest, NoFaceDumpWithDebugOff)
{
    SheetCube cube;
    sheet_queue_state(KI_face_loops_invalid, 31);
    PsLogCapture log;
    g_run_log.progress_debug_enabled = 0;
    EXPECT_EQ(-1, run(cube, cube.faces[0]));
    EXPECT_EQ(std::string::npos, log.text().find("GCO FACE OBJECT STRUCTURE"));
}

// A face on a cylinder bounded by lines (strings) and arcs. The store's
// cylinder faces its axis (Pu x Pv, u along it), the kernel's away from it:
// the face along its store surface runs against the kernel's, and when held
// turned over (the store cannot turn a cylinder, so the turned face keeps
// it) along it.
TEST_F(SheetFromFaceTest, CylinderFaceRunsAlongOrAgainstItsSurface)
{
    gco_block store{};
    init_gco_block(&store, 1);
    ASSERT_EQ(0, make_brep_fixture("cyl_patch", &store));
    int id = -1;
    for (int k = 0; k < store.num_ents; k++)
        if (store.gco_data[k].header != nullptr && store.gco_data[k].header->entity_type == FACE)
            id = k;
    ASSERT_GE(id, 0);
    for (int turned : {0, 1}) {
        SCOPED_TRACE(turned);
        if (turned)
            reverse_face(store.gco_data, id);
        kernel_journal_on(1);
        kernel_journal_clear();
        PsLogCapture log;
        EXPECT_EQ(0, create_ps_sheet_from_face(store.gco_data, id, &body, &code, &state)) << log.text();
        std::vector<std::string> calls = sheet_journal_args("CRTSFA");
        ASSERT_EQ(1u, calls.size());
        // Arguments: surface, orientation flag, loops, ...
        std::string flag = calls[0].substr(calls[0].find(' ') + 1, 1);
        EXPECT_EQ(turned ? "1" : "0", flag);
        EXPECT_EQ(turned ? -1 : 1, static_cast<const face *>(store.gco_data[id].entity)->dirn);
        std::vector<int> he = sheet_edge_he_ids(body);
        EXPECT_EQ(4u, he.size());
        EXPECT_EQ(0, static_cast<int>(std::count(he.begin(), he.end(), -1)));
    }
    free_gco_block(&store);
}

// A cube face moved onto a bilinear patch of its own corners, its uv curves
// made by the face curve list.
void sheet_face_on_psurface(SheetCube &cube, int id)
{
    face *f = static_cast<face *>(cube.e()[id].entity);
    std::vector<const double *> corner;
    for (int k = 0; k < 4; k++) {
        const edge *e = static_cast<const edge *>(cube.e()[f->edgeptr[k]].entity);
        int start = f->direction[k] >= 0 ? e->vertid[0] : e->vertid[1];
        corner.push_back(static_cast<const vertex *>(cube.e()[start].entity)->org);
    }
    // Poles (u along corner 0 -> 1, v along corner 0 -> 3), weight 1.
    const double *net[4] = {corner[0], corner[1], corner[3], corner[2]};
    double poles[16];
    for (int k = 0; k < 4; k++) {
        for (int c = 0; c < 3; c++)
            poles[4 * k + c] = net[k][c];
        poles[4 * k + 3] = 1;
    }
    const plane *old = static_cast<const plane *>(cube.e()[f->surfid].entity);
    double du[3], dv[3];
    for (int c = 0; c < 3; c++) {
        du[c] = corner[1][c] - corner[0][c];
        dv[c] = corner[3][c] - corner[0][c];
    }
    double n[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2], du[0] * dv[1] - du[1] * dv[0]};
    double along = n[0] * old->a + n[1] * old->b + n[2] * old->c;
    int surface = add_gco_entry(&cube.store);
    cube.e()[surface].he_id = surface;
    cube.e()[surface].header = create_entity_header(HEADER_TYPE, PSURFACE);
    cube.e()[surface].entity = create_psurface(800, 1, 1, 2, 2, poles, 0.0);
    f = static_cast<face *>(cube.e()[id].entity);
    f->surfid = surface;
    if (along < 0)
        f->dirn = -f->dirn;
    ASSERT_EQ(0, make_face_curvelist_tol(cube.e(), cube.store.num_ents, id, 1e-4, 1));
}

// With ps_use2d the SP-curves come from the store's uv curves.
TEST_F(SheetFromFaceTest, UvCurvesOfAPsurfaceFaceBecomeSpCurves)
{
    SheetCube cube;
    int id = cube.faces[0];
    sheet_face_on_psurface(cube, id);
    translator_options.ps_use2d = 1;
    kernel_journal_on(1);
    PsLogCapture log;
    EXPECT_EQ(0, run(cube, id)) << log.text();
    EXPECT_EQ(4, ps_journal_calls("CRSPCU"));
    EXPECT_EQ(0, ps_journal_calls("CRSPTC"));
    EXPECT_EQ(KI_face_valid, state);
}

// No roll-back on the second attempt with uv curves: the sheet is deleted
// and the face made again from the 3D edges.
TEST_F(SheetFromFaceTest, LostRollBackRetriesFromTheEdgesInSpace)
{
    SheetCube cube;
    int id = cube.faces[0];
    sheet_face_on_psurface(cube, id);
    translator_options.ps_use2d = 1;
    kernel_test_roll_marks(0);
    sheet_queue_state(KI_face_loops_senseless, 2);
    KernelTestAnswer fine{};
    kernel_test_queue("PK_MARK_goto", &fine);
    kernel_test_fail_next("PK_MARK_goto", KI_no_roll_mark);
    kernel_journal_on(1);
    PsLogCapture log;
    EXPECT_EQ(0, run(cube, id)) << log.text();
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("INFO: 2nd attempt to create face with orig 2D curves failed\n")) << text;
    EXPECT_NE(std::string::npos, text.find("INFO:   - re-trying by re-creating 2D curves from 3D edges\n"));
    // The second try made its SP-curves from the edges, at etol 1e-7.
    EXPECT_EQ(4, ps_journal_calls("CRSPCU"));
    EXPECT_EQ(4, ps_journal_calls("CRSPTC"));
    std::vector<double> etols = sheet_crtsfa_etols();
    ASSERT_EQ(3u, etols.size());
    EXPECT_NEAR(1e-7, etols[2], 1e-20);
}

TEST_F(SheetFromFaceTest, BadInputFailsWithAMessage)
{
    SheetCube cube;
    PsLogCapture log;
    EXPECT_EQ(-1, create_ps_sheet_from_face(cube.e(), 0, &body, &code, &state));
    EXPECT_EQ(-1, body);
    EXPECT_NE(std::string::npos, log.text().find("is not a face"));
    // Only degenerate uses: no loop has a curve.
    face *f = static_cast<face *>(cube.e()[cube.faces[0]].entity);
    for (int k = 0; k < face_entry_count(f); k++)
        f->edgeptr[k] = 0;
    EXPECT_EQ(-1, run(cube, cube.faces[0]));
    EXPECT_NE(std::string::npos, log.text().find("Error in creation of sp curve tag list list for face " +
                                                 std::to_string(cube.faces[0]) + "\n"));
}

}  // namespace
