// The open solid writer: open solids become the expected sheet bodies,
// redundant faces are dropped alone and reported, failed faces counted,
// the native 2D curves give way to full preparation, superfluous bodies
// are deleted from the kernel, and the face fault explanations.
#include "parasolid/write/ps_open_solid_writer.h"

#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "frame/log/program_identity.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/apps/run_program.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_solid_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct OpenWriterStore {
    gco_block store{};
    int solid = -1;
    explicit OpenWriterStore(const char *name)
    {
        init_gco_block(&store, 1);
        // The return value is the id of the solid, which write() passes on; these fixtures put it
        // at 0.
        solid = make_brep_solid_fixture(name, &store);
        EXPECT_EQ(0, solid) << name;
    }
    ~OpenWriterStore() { free_gco_block(&store); }
    OpenWriterStore(const OpenWriterStore &) = delete;
    OpenWriterStore &operator=(const OpenWriterStore &) = delete;
};

// Shared ground for the writer tests: kernel environment, options and id label are set to known
// values, and write() runs the writer into the members below. Tests that loop over cases reset the
// kernel and the counters themselves, because SetUp runs once per test and not once per case.
class OpenSolidWriterTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        // The kernel environment outlives a single test, so it is reset on the way in as well as
        // on the way out.
        reset_ps_kernel_environment();
        define_ps_attribute_tags();
        // No preparation: its stand-ins would fail every face's snap.
        translator_options.brep_prep = 1111;
        translator_options.pssew = 260198;
        translator_options.pssew_tol = -1;
        translator_options.ps_use2d = 0;
        translator_options.keep_bodies = 0;
        ps_solid_error_flag = 0;
        // A global label that the messages put in front of a face's id. The tests below search for
        // it word for word, and TearDown empties it again.
        std::snprintf(source_id_label, sizeof source_id_label, "CATIA id");
    }
    void TearDown() override
    {
        source_id_label[0] = '\0';
        reset_ps_kernel_environment();
        ps_solid_error_flag = 0;
        PsKernelTest::TearDown();
    }
    // Results land in the fixture's members: ntags is the number of bodies left at the end,
    // face_bodies the number of faces turned into bodies before sewing, and failed the faces that
    // could not be made. A sewn open box therefore gives 1, 5 and 0.
    int write(OpenWriterStore &s)
    {
        return put_open_solid_ps(s.store.gco_data, s.solid, tags.data(), static_cast<int>(tags.size()), &ntags,
                                 &face_bodies, &failed);
    }
    // The size goes to the writer along with the array; 64 is well above the five bodies that the
    // largest case here leaves.
    std::vector<int> tags = std::vector<int>(64, 0);
    int ntags = 0, face_bodies = 0, failed = 0;
};

// A body's type, face count and area (mm2).
struct OpenWriterBody {
    int type = 0, faces = 0;
    double area = 0;
};

OpenWriterBody open_writer_body(int tag)
{
    OpenWriterBody b;
    int ifail = 0;
    ENBYTY(&tag, &b.type, &ifail);
    // The null array asks for the count alone.
    PK_BODY_ask_faces(tag, &b.faces, nullptr);
    double density = 1, accuracy = 1, amount = 0;
    int selector = 14002, lists[5] = {0}, start = 1, one = 1;
    // The results come back as kernel lists whose tags are put in the five slots. The amount is
    // the first entry of the second list.
    MASSPR(&tag, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    GTRLLI(&lists[1], &start, &one, &amount, &ifail);
    // The lists are kernel entities and would stay alive after the call. Slots still at 0 were
    // never filled and are skipped.
    for (int l : lists)
        if (l != 0)
            DELENT(&l, &ifail);
    // Square metres to square millimetres: 1.2e-3 becomes 1200.
    b.area = amount * 1e6;
    return b;
}

// One expected outcome. The two vectors run in step with the returned tags, so their order
// matters, and their length is the number of bodies expected.
struct OpenWriterCase {
    const char *fixture;
    int whole;  // create_osol_topol
    int face_bodies;
    std::vector<int> faces;     // per body made
    std::vector<double> areas;  // per body, mm2
};

TEST_F(OpenSolidWriterTest, OpenSolidsBecomeTheExpectedSheets)
{
    const OpenWriterCase cases[] = {
        // Five faces sewn into one sheet without its top.
        {"open_box", 0, 5, {5}, {1200}},
        // Each piece made whole by tolerant modelling, then sewn.
        {"open_box", 1, 5, {5}, {1200}},
        {"single_face", 0, 1, {1}, {100}},
        // Two patches apart stay two sheets.
        {"two_patches", 0, 2, {1, 1}, {100, 100}},
        {"two_patches", 1, 2, {1, 1}, {100, 100}},
    };
    for (const OpenWriterCase &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + (c.whole ? " whole" : ""));
        // Clears what the previous case left in the kernel, so that tags and journal counts belong
        // to this case. The attribute tags are then defined afresh.
        kernel_test_reset();
        define_ps_attribute_tags();
        ntags = face_bodies = failed = 0;
        translator_options.create_osol_topol = c.whole;
        OpenWriterStore s(c.fixture);
        kernel_journal_on(1);
        PsLogCapture log;
        ASSERT_EQ(0, write(s)) << log.text();
        // Checked with an assertion because the loop below uses ntags to index the expected
        // vectors.
        ASSERT_EQ(static_cast<int>(c.faces.size()), ntags) << log.text();
        EXPECT_EQ(c.face_bodies, face_bodies);
        EXPECT_EQ(0, failed);
        EXPECT_EQ(0, ps_solid_error_flag);
        for (int k = 0; k < ntags; k++) {
            OpenWriterBody b = open_writer_body(tags[k]);
            EXPECT_EQ(KI_body_sheet, b.type) << k;
            EXPECT_EQ(c.faces[k], b.faces) << k;
            // The margin is relative, a thousand-millionth of the area: 1.2e-6 mm2 for the open
            // box.
            EXPECT_NEAR(c.areas[k], b.area, c.areas[k] * 1e-9) << k;
        }
        // Tolerant modelling builds from topology; face by face never does.
        EXPECT_EQ(c.whole != 0, ps_journal_calls("CRTOBY") > 0) << log.text();
    }
}

// Bodies of 100, 50 (two faces sewn), 0.05 and 0.0002 mm2: the last two,
// below a thousandth of the largest, go from the kernel with a warning.
TEST_F(OpenSolidWriterTest, SuperfluousBodiesAreDeletedWithAWarning)
{
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep ? "keep_bodies" : "default");
        kernel_test_reset();
        define_ps_attribute_tags();
        ntags = face_bodies = failed = 0;
        translator_options.keep_bodies = keep;
        OpenWriterStore s("patch_areas");
        kernel_journal_on(1);
        PsLogCapture log;
        ASSERT_EQ(0, write(s)) << log.text();
        std::string text = log.text();
        // The same in both runs, as it counts faces before sewing and deletion. Five faces give
        // four bodies once the two of 25 mm2 are joined; the limit is 100 / 1000 = 0.1 mm2, so
        // 0.05 and 0.0002 go and two remain.
        EXPECT_EQ(5, face_bodies);
        std::vector<double> areas;
        for (int k = 0; k < ntags; k++)
            areas.push_back(open_writer_body(tags[k]).area);
        if (keep) {
            EXPECT_EQ(4, ntags);
            EXPECT_EQ(std::string::npos, text.find("Deleted (tiny + superfluous)")) << text;
            continue;
        }
        // The array has closed up: the two survivors sit at the front, and the loop over ntags
        // above never meets a deleted tag.
        ASSERT_EQ(2, ntags) << text;
        EXPECT_NEAR(50, areas[0], 1e-7);
        EXPECT_NEAR(100, areas[1], 1e-7);
        const std::string warning = "Warning - Deleted (tiny + superfluous) sheet body (tag ";
        int warnings = 0;
        // Each search starts one character past the last hit, so every warning is visited once.
        for (size_t at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1)) {
            warnings++;
            // The tag follows the searched text directly, and atoi stops at the first character
            // that is not a digit.
            int dropped = std::atoi(text.c_str() + at + warning.size());
            // Gone from the kernel, by DELENT.
            int type = 0;
            // Asking the type of a tag that no longer exists returns an error code, hence the
            // nonzero expected.
            EXPECT_NE(0, PK_BODY_ask_type(dropped, &type));
            bool deleted = false;
            for (int i = 0; i < kernel_journal_count(); i++) {
                const char *routine = nullptr, *args = nullptr;
                int code = 0, queued = 0;
                kernel_journal_entry(i, &routine, &args, &code, &queued);
                // The journal's arguments begin with the tag. A DELENT that was refused does not
                // count, as its code would not be 0.
                deleted = deleted || (std::string(routine) == "DELENT" && std::atoi(args) == dropped && code == 0);
            }
            EXPECT_TRUE(deleted) << dropped;
        }
        // The 0.05 mm2 sheet as superfluous, the 0.0002 one as tiny.
        EXPECT_EQ(2, warnings) << text;
    }
}

TEST_F(OpenSolidWriterTest, SummaryFlagsTinyAndSmallBodies)
{
    // Unsewn sheets of 100, 25, 25, 0.05 and 0.0002 mm2 (0.02 x 0.01, a
    // diagonal of 0.022 mm).
    OpenWriterStore s("patch_areas");
    // With sewing off the two 25 mm2 faces stay apart and the small sheets survive the writer, so
    // the summary gets all five bodies to judge.
    translator_options.pssew = 0;
    ASSERT_EQ(0, write(s));
    ASSERT_EQ(5, ntags);
    // Allocated by the summary and freed here with std::free.
    ps_body_record *records = nullptr;
    PsLogCapture log;
    g_run_log.progress_debug_enabled = 1;
    ASSERT_EQ(0, summarize_ps_bodies(ntags, tags.data(), &records));
    ASSERT_NE(nullptr, records);
    // The two flags are separate judgements. 0.05 mm2 falls below a thousandth of the largest area
    // and is not kept, yet is not tiny; 0.0002 mm2 is both.
    const int keep[5] = {1, 1, 1, 0, 0}, tiny[5] = {0, 0, 0, 0, 1};
    const double areas[5] = {100, 25, 25, 0.05, 0.0002};
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(tags[k], records[k].tag);
        EXPECT_EQ(KI_body_sheet, records[k].type);
        EXPECT_EQ(1, records[k].nfaces);
        EXPECT_EQ(keep[k], records[k].keep) << k;
        EXPECT_EQ(tiny[k], records[k].tiny) << k;
        EXPECT_NEAR(areas[k], records[k].area, areas[k] * 1e-9) << k;
    }
    std::free(records);
    std::string text = log.text();
    // The message counts bodies from zero, so number 4 is the fifth and smallest.
    EXPECT_NE(std::string::npos, text.find("INFO : Body : 4 : marked as tiny\n")) << text;
    EXPECT_NE(std::string::npos, text.find("INFO : No. of sheet bodies flagged for keeping = 3\n")) << text;
    EXPECT_NE(std::string::npos, text.find("INFO : Min - Max surface area of bodies = 0.000200 - 100.000000\n"))
        << text;
}

// How often CRTSFA was called, and the routines' journal in one text.
std::string open_writer_journal(void)
{
    std::string out;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *args = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, &args, &code, &queued);
        // A call answered from the test's queue is marked, which lets a test prove that its
        // prepared answer was really used and not left waiting.
        out += std::string(routine) + (queued ? " (queued)" : "") + "\n";
    }
    return out;
}

// A check of a sheet that finds a self-intersecting loop.
KernelTestAnswer open_writer_check_fault(void)
{
    // Zeroed first, so that the fields not set here report nothing.
    KernelTestAnswer fault{};
    fault.n_faults = 1;
    fault.fault_tokens[0] = 13804;
    return fault;
}

TEST_F(OpenSolidWriterTest, RedundantFaceIsDroppedAloneAndReported)
{
    OpenWriterStore s("open_box");
    KernelTestAnswer redundant{};
    redundant.crtsfa_state = KI_face_redundant;
    // The prepared answer goes to the next CRTSFA call, which is the one for the first face, id
    // 18.
    kernel_test_queue("CRTSFA", &redundant);
    kernel_journal_on(1);
    PsLogCapture log;
    ASSERT_EQ(0, write(s));
    std::string text = log.text();
    // The four other faces are made and sewn into one sheet.
    EXPECT_EQ(4, face_bodies);
    // A redundant face is dropped on purpose and is not a failure: the count and the error flag
    // both stay at 0, unlike in the test that follows.
    EXPECT_EQ(0, failed);
    ASSERT_EQ(1, ntags);
    EXPECT_EQ(4, open_writer_body(tags[0]).faces);
    EXPECT_NE(std::string::npos, text.find("Warning - redundant face CATIA id 18 of open solid 0 dropped\n")) << text;
    EXPECT_NE(std::string::npos,
              text.find("INFO : A problem (1061) has been encountered when creating a single face\n"));
    EXPECT_EQ(0, ps_solid_error_flag);
    std::string journal = open_writer_journal();
    EXPECT_NE(std::string::npos, journal.find("CRTSFA (queued)\n")) << journal;
}

TEST_F(OpenSolidWriterTest, ValidStateWithAnErrorCodeFailsTheFace)
{
    OpenWriterStore s("open_box");
    // Checking must be on, or the queued faults would never be asked for.
    translator_options.nocheck = 0;
    translator_options.fix_degen = 0;
    // The first face's check finds a fault at every attempt: its state is
    // valid, its code not.
    KernelTestAnswer fault = open_writer_check_fault();
    // Six answers because the first face is checked six times before it is given up. The other
    // four faces pass at their first check, which makes the 6 + 4 calls expected at the end. If
    // the number of attempts changes, this count must change too, or left-over faults would fall
    // on the next face.
    for (int k = 0; k < 6; k++)
        kernel_test_queue("CHCKEN", &fault);
    kernel_journal_on(1);
    PsLogCapture log;
    // One face lost does not fail the whole solid: the call returns 0, and the loss shows in
    // failed and in the error flag.
    ASSERT_EQ(0, write(s));
    std::string text = log.text();
    EXPECT_EQ(4, face_bodies);
    EXPECT_EQ(1, failed);
    EXPECT_EQ(1, ps_solid_error_flag);
    // The state is valid, the face not: once skipped without a word.
    EXPECT_NE(std::string::npos, text.find("INFO : A fault (16401) has been encountered when creating a single face"))
        << text;
    EXPECT_NE(std::string::npos, text.find("INFO : Failure to create face for solid face CATIA id 18\n")) << text;
    EXPECT_EQ(6 + 4, ps_journal_calls("CHCKEN")) << open_writer_journal();
}

TEST_F(OpenSolidWriterTest, NativeCurvesGiveWayToFullPreparation)
{
    OpenWriterStore s("two_patches");
    translator_options.ps_use2d = 1;
    translator_options.nocheck = 0;
    KernelTestAnswer fault = open_writer_check_fault();
    // The second face fails its check with the native curves.
    KernelTestAnswer clean{};
    // Answers are used in the order queued: the empty one, with no faults, lets the first face
    // pass, and the two faults then meet both attempts at the second. The queue is empty by the
    // time the faces are made again.
    kernel_test_queue("CHCKEN", &clean);
    for (int k = 0; k < 2; k++)
        kernel_test_queue("CHCKEN", &fault);
    kernel_journal_on(1);
    PsLogCapture log;
    int status = write(s);
    std::string text = log.text();
    EXPECT_EQ(0, status) << text;
    EXPECT_NE(std::string::npos,
              text.find("INFO : face create failed using native 2D curves and no data preparation\n"))
        << text;
    EXPECT_NE(std::string::npos,
              text.find("INFO : re-trying with full data preparation and refitting 2D curves for this face\n"));
    // The first face's body of the first pass went; both faces were made again.
    EXPECT_EQ(2, ntags);
    EXPECT_EQ(2, face_bodies);
    // The retry does without the native curves, but the caller's option has to read 1 again
    // afterwards.
    EXPECT_EQ(1, translator_options.ps_use2d);
    // Two faces, the second twice with the native curves, both again.
    EXPECT_GE(ps_journal_calls("CRTSFA"), 4);
    std::string journal = open_writer_journal();
    EXPECT_NE(std::string::npos, journal.find("DELENT")) << journal;
}

// Works on text alone, so it needs no kernel fixture.
TEST(OpenSolidFaultReport, StatesAreExplained)
{
    // A nonzero code is reported as a problem by its number. With code 0 the state is explained
    // instead, and a state outside the known ones, such as 7, gets the fallback line.
    struct Case {
        int code, state;
        const char *line;
    } cases[] = {
        {105, 0, "INFO : A problem (105) has been encountered when creating a single face\n"},
        {0, 16401, "INFO : ... Indicates that either all selected checks passed"},
        {0, 16403,
         "INFO : ... and there may be vertex tolerances computed as a result which exceed 10 times 'etol'.\n"},
        {0, 16404, "edges meet at a place other than a model vertex.\n"},
        {0, 16405, "INFO : ... (e.g. there is no peripheral loop on a planar surface)"},
        {0, 16406, "incorrectly ordered at at least one of its vertices.\n"},
        {0, 7, "INFO : ... unexpected state code\n"},
    };
    for (const Case &c : cases) {
        // A fresh capture for each case, because the last check wants the fault line at the very
        // start of the text.
        PsLogCapture log;
        EXPECT_EQ(0, report_single_face_fault(c.code, c.state));
        std::string text = log.text();
        EXPECT_NE(std::string::npos, text.find(c.line)) << text;
        // Holds both ways: the fault line opens the report when the code is 0 and must not open it
        // otherwise.
        EXPECT_EQ(c.code == 0, text.find("INFO : A fault (") == 0) << text;
    }
}

TEST_F(OpenSolidWriterTest, TransmitFileListsTheSheets)
{
    std::vector<int> all;
    for (const char *name : {"open_box", "single_face", "two_patches"}) {
        // The store goes at the end of each round while the bodies stay in the kernel, so only
        // their tags need keeping.
        OpenWriterStore s(name);
        ASSERT_EQ(0, write(s));
        // Copied at once, since the next write reuses the same array. Only the first ntags entries
        // are results; the three fixtures give 1 + 1 + 2 = 4.
        all.insert(all.end(), tags.begin(), tags.begin() + ntags);
    }
    scratch_dir dir;
    ASSERT_EQ(0, kernel_transmit((dir.dir + "/open.xmt_txt").c_str(), static_cast<int>(all.size()), all.data()));
    // The program runs inside the scratch directory, so the bare file name is enough. Lengths in
    // millimetres let the areas be compared with the fixtures' own.
    program_run list = run_program(KERNEL_LIST_PROGRAM, {"--mm", "open.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, list.exit_code) << list.output;
    const double areas[4] = {1200, 100, 100, 100};
    size_t at = 0;
    for (int k = 0; k < 4; k++) {
        // The search goes on from the previous body's line, so the bodies must be listed in the
        // order they were transmitted.
        at = list.output.find("body " + std::to_string(k + 1) + ": sheet,", at);
        ASSERT_NE(std::string::npos, at) << list.output;
        size_t area = list.output.find(" area ", at);
        // The 6 skips the length of the searched word with its two spaces, leaving atof at the
        // number.
        EXPECT_NEAR(areas[k], std::atof(list.output.c_str() + area + 6), 1e-6) << list.output;
    }
}

}  // namespace
