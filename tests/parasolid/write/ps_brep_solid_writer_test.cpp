// The B-rep solid writer: a store block becomes one checked solid through
// separated faces, sheets and sewing; lines of the attempts are held in
// captures that leave no file behind.
#include "parasolid/write/ps_brep_solid_writer.h"

#include "brep/prep/log_capture.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_solid_fixtures.h"
#include "tests/apps/run_program.h"
#include "platform/kernel_ki/kernel_transmit.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct WriterBox {
    gco_block store{};
    // Stays -1 unless the fixture holds a BREPSOL entry; the constructor's scan sets it to that
    // entry's id.
    int solid = -1;
    WriterBox()
    {
        init_gco_block(&store, 1);
        EXPECT_EQ(0, make_brep_fixture("box", &store));
        for (int id = 0; id < store.num_ents; id++)
            if (store.gco_data[id].header && store.gco_data[id].header->entity_type == BREPSOL)
                solid = id;
    }
    ~WriterBox() { free_gco_block(&store); }
    // Each box frees its store once, so copies are ruled out.
    WriterBox(const WriterBox &) = delete;
    WriterBox &operator=(const WriterBox &) = delete;
};

class BrepSolidWriterTest : public PsKernelTest {
protected:
    // Kernel environment, options and the error flag outlive a single test, so they are put to
    // known values here; a test changes only the options it is about.
    void SetUp() override
    {
        PsKernelTest::SetUp();
        reset_ps_kernel_environment();
        define_ps_attribute_tags();
        translator_options.brep_prep = 0;
        translator_options.pssew = 260198;
        translator_options.pssew_tol = -1;
        ps_solid_error_flag = 0;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the environment and the flag go back before the
        // base class ends its part.
        reset_ps_kernel_environment();
        ps_solid_error_flag = 0;
        PsKernelTest::TearDown();
    }
    // Room for 16 body tags, more than the largest number of faces among these solids (8), so even
    // unsewn faces fit.
    std::vector<int> tags = std::vector<int>(16, 0);
    // Filled by the writer: ntags is the number of tags put into the array, bodies the number of
    // bodies made from faces before sewing, failed the number of faces that could not be made.
    int ntags = 0, bodies = 0, failed = 0;
};

TEST_F(BrepSolidWriterTest, StoreBlockBecomesOneCheckedSolid)
{
    WriterBox box;
    PsLogCapture log;
    ps_solid_error_flag = 0;
    ASSERT_EQ(0, put_brep_solid_ps(box.store.gco_data, box.solid, tags.data(), 16, &ntags, &bodies, &failed))
        << log.text();
    ASSERT_EQ(1, ntags) << log.text();
    // Six one-face bodies went into the sewing and one solid came out, so bodies is 6 while ntags
    // is 1.
    EXPECT_EQ(6, bodies);
    EXPECT_EQ(0, failed);
    int type = 0, ifail = 0;
    ENBYTY(&tags[0], &type, &ifail);
    EXPECT_EQ(KI_body_solid, type);
    // 10 x 20 x 30 mm: 6000 mm3, 2200 mm2 (kernel metres).
    double density = 1, accuracy = 1, area = 0, volume = 0;
    int selector = 14002, lists[5] = {0}, start = 1, one = 1;
    MASSPR(&tags[0], &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    // With this selector the first list holds the area and the second the volume, hence the two
    // reads.
    GTRLLI(&lists[0], &start, &one, &area, &ifail);
    GTRLLI(&lists[1], &start, &one, &volume, &ifail);
    EXPECT_NEAR(6000e-9, volume, 6000e-9 * 1e-6);
    // 2 x (10 x 20 + 10 x 30 + 20 x 30) = 2200 mm2, times 1e-6 for square metres.
    EXPECT_NEAR(2200e-6, area, 2200e-6 * 1e-6);
    int n_options = 0, tokens = 0, entities = 0, positions = 0, n_faults = 0;
    CHCKEN(&tags[0], &n_options, nullptr, &tokens, &entities, &positions, &n_faults, &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_EQ(0, n_faults);
    // The lines of every one-face solid that went through were dropped; no
    // capture is left open.
    EXPECT_EQ(0, open_log_capture_count());
    EXPECT_EQ(std::string::npos, log.text().find("Failure to create face")) << log.text();
}

TEST_F(BrepSolidWriterTest, CsgfixRetriesWithGrowingTolerances)
{
    WriterBox box;
    translator_options.csgfix = 1;
    // The first face fails in tries 0 to 3 (a redundant face); try 4 goes
    // through at 0.25.
    KernelTestAnswer redundant{};
    redundant.crtsfa_state = KI_face_redundant;
    // Each queued answer serves one CRTSFA call. Four of them use up tries 0 to 3 of the first
    // face, and the later faces get real answers.
    for (int k = 0; k < 4; k++)
        kernel_test_queue("CRTSFA", &redundant);
    PsLogCapture log;
    EXPECT_EQ(0, put_brep_solid_ps(box.store.gco_data, box.solid, tags.data(), 16, &ntags, &bodies, &failed));
    EXPECT_EQ(1, ntags);
    // A face that goes through on a later try does not count as failed.
    EXPECT_EQ(0, failed);
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Face creation successful for try 4 with tolerance 0.250000\n")) << text;
    // The failed tries' lines were dropped with their captures.
    EXPECT_EQ(std::string::npos, text.find("WARN : State of face")) << text;
    EXPECT_EQ(std::string::npos, text.find("Roll back for next try")) << text;
    EXPECT_EQ(0, open_log_capture_count());
}

TEST_F(BrepSolidWriterTest, FailedPlanarFaceFallsBackToWires)
{
    WriterBox box;
    translator_options.create_wire = 1;
    KernelTestAnswer redundant{};
    redundant.crtsfa_state = KI_face_redundant;
    // A single queued answer makes one face fail; the other five are created as usual.
    kernel_test_queue("CRTSFA", &redundant);
    PsLogCapture log;
    // The return is 0 although a face was lost: the loss shows in the failed count and in
    // ps_solid_error_flag, so a caller has to look at those as well.
    EXPECT_EQ(0, put_brep_solid_ps(box.store.gco_data, box.solid, tags.data(), 16, &ntags, &bodies, &failed));
    EXPECT_EQ(1, failed);
    EXPECT_EQ(1, ps_solid_error_flag);
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Failure to create face for solid face")) << text;
    EXPECT_NE(std::string::npos, text.find("Attempting to transfer face geometry as surface and wire body\n")) << text;
    EXPECT_NE(std::string::npos, text.find("ent type wire body\n")) << text;
    // The five sheets sew into one open sheet; the wire assembly follows.
    int assemblies = 0;
    // Counts the assemblies among the returned tags. ENENTY gives several types for an entity and
    // the class is read from the second, so at least two must have come back.
    for (int k = 0; k < ntags; k++) {
        int types[20] = {0}, room = 20, n = 0, ifail = 0;
        ENENTY(&tags[k], &room, types, &n, &ifail);
        assemblies += n >= 2 && types[1] == KI_class_assembly;
    }
    EXPECT_EQ(1, assemblies);
}

TEST_F(BrepSolidWriterTest, GroupedFacesAreNeverSewn)
{
    WriterBox box;
    // The mark sits on the solid itself and makes the writer leave out sewing altogether.
    ASSERT_EQ(0, add_int_attribute(box.store.gco_data, box.solid, 21117, "GROUPED_FACES", 1));
    kernel_journal_on(1);
    PsLogCapture log;
    EXPECT_EQ(0, put_brep_solid_ps(box.store.gco_data, box.solid, tags.data(), 16, &ntags, &bodies, &failed));
    // One tag for each face of the box, as nothing joined them.
    EXPECT_EQ(6, ntags);
    EXPECT_EQ(0, ps_journal_calls("PK_BODY_sew_bodies"));
    EXPECT_NE(std::string::npos, log.text().find("PS write - Auto Skipping Sew - grouped faces\n"));
}

TEST_F(BrepSolidWriterTest, TagsBeyondTheRoomAreRefused)
{
    WriterBox box;
    // Grouping keeps the six faces apart, which gives more bodies than the four places offered
    // below; sewn, the box would need only one.
    ASSERT_EQ(0, add_int_attribute(box.store.gco_data, box.solid, 21117, "GROUPED_FACES", 1));
    PsLogCapture log;
    // The array really has 16 places; only the room passed is 4. The writer fills those four, logs
    // the tags it has no place for and still returns 0.
    EXPECT_EQ(0, put_brep_solid_ps(box.store.gco_data, box.solid, tags.data(), 4, &ntags, &bodies, &failed));
    EXPECT_EQ(4, ntags);
    EXPECT_NE(std::string::npos, log.text().find("no room for body tag")) << log.text();
    // Not a solid.
    EXPECT_EQ(-1, put_brep_solid_ps(box.store.gco_data, 1, tags.data(), 16, &ntags, &bodies, &failed));
}

// Solids with arcs on planes and cylinder faces: one checked solid each,
// with the closed-form volume and area (millimetres in the store, metres in
// the kernel).
struct CurvedSolidCase {
    // Picks the fixture and also names the case's working directory.
    const char *name;
    // Checked twice: as the number of bodies made before sewing, and as the face count in the
    // listing of the filed solid.
    int faces;
    double volume, area;  // mm3, mm2
};

TEST_F(BrepSolidWriterTest, CylinderAndBlockWithAHoleBecomeOneCheckedSolidEach)
{
    const double pi = 4 * std::atan(1.0);
    // The cylinder has radius 5 and height 10: volume 25 pi x 10, area 100 pi + 2 x 25 pi. The
    // block is 20 x 20 x 10 with a hole of radius 4: the hole takes 160 pi of volume, adds a wall
    // of 80 pi and removes two discs of 16 pi, so 48 pi is gained.
    const CurvedSolidCase cases[] = {
        {"cylinder", 4, 250 * pi, 150 * pi},
        {"block_hole", 8, 4000 - 160 * pi, 1600 + 48 * pi},
    };
    for (const CurvedSolidCase &c : cases) {
        SCOPED_TRACE(c.name);
        gco_block store{};
        init_gco_block(&store, 1);
        int solid = make_brep_solid_fixture(c.name, &store);
        ASSERT_EQ(0, solid);
        PsLogCapture log;
        // The members carry over from one case to the next, so the results are cleared before each
        // call.
        ntags = bodies = failed = 0;
        ASSERT_EQ(0, put_brep_solid_ps(store.gco_data, solid, tags.data(), 16, &ntags, &bodies, &failed)) << log.text();
        ASSERT_EQ(1, ntags) << log.text();
        EXPECT_EQ(c.faces, bodies);
        EXPECT_EQ(0, failed) << log.text();
        int type = 0, ifail = 0;
        ENBYTY(&tags[0], &type, &ifail);
        EXPECT_EQ(KI_body_solid, type);
        double density = 1, accuracy = 1, area = 0, volume = 0;
        int selector = 14002, lists[5] = {0}, start = 1, one = 1;
        MASSPR(&tags[0], &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
        GTRLLI(&lists[0], &start, &one, &area, &ifail);
        GTRLLI(&lists[1], &start, &one, &volume, &ifail);
        EXPECT_NEAR(c.volume * 1e-9, volume, c.volume * 1e-9 * 1e-6);
        EXPECT_NEAR(c.area * 1e-6, area, c.area * 1e-6 * 1e-6);
        int n_options = 0, tokens = 0, entities = 0, positions = 0, n_faults = 0;
        CHCKEN(&tags[0], &n_options, nullptr, &tokens, &entities, &positions, &n_faults, &ifail);
        EXPECT_EQ(0, ifail);
        EXPECT_EQ(0, n_faults);
        // The store can go here: what follows works from the kernel body's tag alone.
        free_gco_block(&store);
        // Filed and listed as a user would see it.
        namespace fs = std::filesystem;
        fs::path dir = fs::current_path() / (std::string("ps_brep_writer_tmp_") + c.name);
        // Leftovers of an earlier run are removed first, so the listing can only be of the file
        // written now.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The listing program runs without privileges, perhaps as another user than the test, so
        // the directory is opened to all; the file, made later, needs the same.
        fs::permissions(dir, fs::perms::all);
        std::string file = (dir / "solid.xmt_txt").string();
        ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &tags[0]));
        fs::permissions(file, fs::perms::all);
        // Started inside the directory, so the bare file name is enough, and that name heads the
        // expected output line.
        program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"solid.xmt_txt"}, dir.string());
        EXPECT_EQ(0, k.exit_code) << k.output;
        EXPECT_NE(std::string::npos, k.output.find("solid.xmt_txt: 1 body\n")) << k.output;
        EXPECT_NE(std::string::npos, k.output.find("body 1: solid, 1 shells, " + std::to_string(c.faces) + " faces"))
            << k.output;
        EXPECT_NE(std::string::npos, k.output.find("check valid")) << k.output;
        fs::remove_all(dir);
    }
}

}  // namespace
