// wr_model_catia: its result on every way out, the recovery point and side
// files released whatever the way, a trapped signal ending the writing with
// result 1, and the models written for each output kind.
#include "driver_fixture.h"

#include "tests/frame/log_fixture.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "tests/support/store/brep_solid_fixtures.h"

#include <filesystem>

using namespace driver_test;

namespace {
translator_option_state &run_options = translator_options;

// A face on a bilinear psurface whose u knot 1 is repeated beyond its
// degree with the poles on either side of it apart: a gap that the face
// curve pass refuses.
void add_gapped_psurface_face(test_store &s)
{
    std::vector<double> poles;
    for (int r = 0; r < 2; r++)
        for (double x : {0.0, 1.0, 1.5, 2.5})
            poles.insert(poles.end(), {x, (double)r, 0.0, 1.0});
    const double uk[4] = {0, 1, 1, 2}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    const int surf =
        s.add(PSURFACE, create_psurface(802, 1, 1, 4, 2, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
    s.add(FACE, create_face(2100, 0, surf, 0, 0, 1));
}
}  // namespace

// A store with nothing a CATIA model holds (the part's DESIGN entry, a
// point of a drawing) gives a model without elements: the box says no
// data was written and the result is -10.
TEST_F(DriverTest, ARunThatWritesNoElementEndsWithMinus10)
{
    qx_test::scratch_dir dir;
    qx_test::env_guard env;
    env.set("QXC_TEMP_DIR", dir.path.c_str());
    test_store s;
    s.add(DESIGN);
    int drawing_point = s.add(POINT, create_point(100, 1.0, 2.0, 3.0));
    s.block.gco_data[drawing_point].header->realm = 'd';
    std::string name = dir.file("out.model"), out;
    EXPECT_EQ(run_driver(s, name, &out), WR_MODEL_NO_ELEMENTS);
    std::string log = progress.text();
    EXPECT_FALSE(holds(log, "not built yet")) << log;
    EXPECT_TRUE(holds(log, "* No data written to CATIA file *")) << log;
    EXPECT_TRUE(holds(out, "No data written to CATIA file")) << out;
    EXPECT_EQ(recovery_top, nullptr);
    // No work file is left behind.
    for (const auto &file : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(file.path().filename(), "out.model");
}

// Every early end releases the recovery point, closes the side files (the
// properties file then holds its units line on disk) and ends with the box
// of a failed write and a failed write status.
TEST_F(DriverTest, EarlyResultsLeaveNoRecoveryPointAndCloseTheSideFiles)
{
    qx_test::scratch_dir dir;
    struct early_case {
        const char *what;
        int type;  // an entity that makes a pass fail; 0 none
        std::string name;
        int kind;
        int result;
    } cases[] = {
        {"base name of 80", 0, dir.file(std::string(80, 'n') + ".model"), CAT_OUT_MODEL, WR_MODEL_NAME_LIMIT},
        {"analytic surfaces", CYLINDER, dir.file("c.model"), CAT_OUT_MODEL, WR_MODEL_ANALYTIC},
    };
    for (const early_case &c : cases) {
        set_default_translator_options();
        run_options.gvp = 1;
        run_options.surf_check = 1;
        run_options.units_factor = 25.4;
        run_options.output_kind = c.kind;
        // A surface that cannot be converted ends the part once the run's
        // error limit is reached.
        run_options.max_nerr = 1;
        use_recording_steps();
        test_store s;
        s.add(POINT);
        if (c.type)
            s.add(c.type);
        std::string name = c.name;
        std::string out;
        EXPECT_EQ(run_driver(s, name, &out), c.result) << c.what;
        EXPECT_EQ(recovery_top, nullptr) << c.what;
        // The run failed: the box and the status the completion code and
        // the confirm file are made of say so.
        EXPECT_NE(run_options.write_status, 0) << c.what;
        EXPECT_TRUE(holds(out, "Failure to write file data to CATIA")) << c.what << out;
        EXPECT_TRUE(seen.models.empty()) << c.what;
        std::string stem = c.name.substr(0, c.name.size() - 6);
        EXPECT_EQ(qx_test::read_file(stem + ".props"), "25.4 Units\n") << c.what;
        EXPECT_TRUE(std::filesystem::exists(stem + ".fcp")) << c.what;
    }
    std::string log = progress.text();
    EXPECT_EQ(count_of(log, "* Failure to write file data to CATIA *"), int(std::size(cases))) << log;
}

// A part of 100 lines and a solid (a block with a round hole through it)
// one face of which lies on a surface with a gap at a multiple knot: the
// face is named, counted and left out, the solid is written as its other
// faces, and every line is written; the run says it had errors.
TEST_F(DriverTest, AFaceThatCannotBePreparedCostsThatFaceAlone)
{
    qx_test::scratch_dir dir;
    qx_test::env_guard env;
    env.set("QXC_TEMP_DIR", dir.path.c_str());
    test_store s;
    free_gco_block(&s.block);
    init_gco_block(&s.block, 5);
    const int solid = make_brep_solid_fixture("block_hole", &s.block);
    ASSERT_GE(solid, 0);
    // The top face (the first planar one with an inner loop) moved onto the
    // gapped surface.
    const brep *b = static_cast<const brep *>(s.block.gco_data[solid].entity);
    int lost = -1, faces = 0;
    for (int k = 0; k < b->nshells; k++)
        faces += b->nfaces[k];
    for (int k = 0; k < faces && lost < 0; k++) {
        const face *f = static_cast<const face *>(s.block.gco_data[b->faceid[k]].entity);
        if (f->ndom == 2)
            lost = b->faceid[k];
    }
    ASSERT_GE(lost, 0);
    const int before = s.block.num_ents;
    add_gapped_psurface_face(s);
    const int gapped = before;  // the surface; the bare face after it is dropped
    s.block.gco_data[before + 1].he_id = -1;
    // A surface under a face, as the part reader marks it.
    free_entity_header(&s.block.gco_data[gapped].header);
    s.block.gco_data[gapped].header = create_entity_header(HEADER_FIELDS, PSURFACE, 1, 'm', 'y', 'y', 'g');
    static_cast<face *>(s.block.gco_data[lost].entity)->surfid = gapped;
    for (int i = 0; i < 100; i++) {
        const int id = add_gco_entry(&s.block);
        s.block.gco_data[id].he_id = 5000 + i;
        s.block.gco_data[id].header = create_entity_header(HEADER_FIELDS, STRING, 1, 'm', 'y', 'y', 'n');
        s.block.gco_data[id].entity = create_string(302, 0.0, 2.0 * i, 50.0, 30.0, 2.0 * i, 50.0, 304);
    }
    std::string name = dir.file("part.model"), out;
    const int result = run_driver(s, name, &out);
    const std::string log = progress.text();
    EXPECT_EQ(0, result) << log;
    EXPECT_FALSE(holds(log, "Error in initial data pre-processing")) << log;
    EXPECT_TRUE(holds(log, "Error - face " + std::to_string(lost) + " (")) << log;
    EXPECT_TRUE(holds(log, "lies on a surface with a gap at a multiple knot - the face is left out")) << log;
    EXPECT_TRUE(holds(log, "lost 1 face(s) and is written as its " + std::to_string(faces - 1) + " other faces"))
        << log;
    EXPECT_EQ(100, count_of(log, "ent type string")) << log;
    EXPECT_EQ(faces - 1, count_of(log, "ent type face")) << log;
    EXPECT_EQ(1, count_of(log, "ent type opensol")) << log;
    EXPECT_EQ(0, count_of(log, "ent type surface")) << log;
    EXPECT_TRUE(holds(out, "Write errors found")) << out;
    EXPECT_TRUE(holds(out, "Incomplete")) << out;
}

// A fault inside the writing ends it: the signal's lines, the framed
// EXITING message, the box of a failed write, result 1 (not -10, although
// no element was made) and no recovery point left.
TEST_F(DriverTest, ATrappedSignalEndsTheWritingWithResult1)
{
    struct signal_case {
        int sig;
        const char *line;
    } cases[] = {
        {SIGSEGV, "*** (*) segmentation violation \n"},
        {SIGFPE, "*** (*) floating point exception \n"},
        {SIGILL, "*** (*) illegal instruction (not reset when caught)\n"},
    };
    for (const signal_case &c : cases) {
        ProgressCapture capture;
        use_recording_steps();
        seen.fault_in_kind = 0;
        seen.fault_signal = c.sig;
        test_store s;
        s.add(POINT);
        std::string name = "sig.model", out;
        EXPECT_EQ(run_driver(s, name, &out), WR_MODEL_SIGNAL) << c.sig;
        EXPECT_EQ(recovery_top, nullptr);
        std::string log = capture.text();
        char framed[64];
        snprintf(framed, sizeof framed, "***  Signal %5d Error Occured - EXITING  ***\n", c.sig);
        EXPECT_TRUE(holds(log, c.line)) << log;
        EXPECT_TRUE(holds(log, framed)) << log;
        EXPECT_TRUE(holds(out, c.line)) << out;
        EXPECT_TRUE(holds(out, framed)) << out;
        EXPECT_TRUE(holds(log, "* Failure to write file data to CATIA *")) << log;
        EXPECT_EQ(seen.models.size(), 1u);
    }
    EXPECT_STREQ(trapped_signal_text(2), "*** interrupt, generated from terminal special char \n");
    EXPECT_STREQ(trapped_signal_text(15), "*** software termination signal \n");
    EXPECT_STREQ(trapped_signal_text(21), "*** Ctrl-break sequence \n");
    EXPECT_STREQ(trapped_signal_text(22), "*** (*) abort process \n");
    EXPECT_STREQ(trapped_signal_text(99), "*** unknown signal error\n");
}

// Model and export output write one model carrying its details; session
// and assembly output one sub-part per ditto, then the top model with the
// run's title and the session file; ps_assy the structure file instead.
// The dittos are kept at the option defaults (offditto 1, the reader's
// "dittos kept"); only off_ditto (remove_assy_structure) explodes them.
TEST_F(DriverTest, ModelsWrittenByOutputKind)
{
    struct kind_case {
        int kind;
        int off_ditto;
        std::vector<std::string> models;
        std::vector<std::string> titles;
        int sessions, structures;
    } cases[] = {
        {CAT_OUT_MODEL, 0, {"top.model"}, {"T"}, 0, 0},
        {CAT_OUT_EXPORT, 0, {"top.model"}, {"T"}, 0, 0},
        {CAT_OUT_ASSEMBLY, 0, {"./D1_2.model", "top.model"}, {"", "T"}, 1, 0},
        {CAT_OUT_SESSION, 0, {"./D1_2.model", "TOP.model"}, {"", "T"}, 1, 0},
        {CAT_OUT_PS_ASSY, 0, {"./D1_2.model"}, {""}, 0, 1},
        {CAT_OUT_SESSION, 1, {"TOP.model"}, {"T"}, 0, 0},
        {CAT_OUT_PS_ASSY, 1, {"top.model"}, {"T"}, 0, 0},
        {CAT_OUT_MODEL, 1, {"top.model"}, {"T"}, 0, 0},
    };
    for (const kind_case &c : cases) {
        set_default_translator_options();
        ASSERT_EQ(run_options.offditto, 1);
        run_options.output_kind = c.kind;
        run_options.remove_assy_structure = c.off_ditto;
        use_recording_steps();
        test_store s;
        s.add(POINT);
        int detail = s.add_detail({0});
        s.add_ditto(detail, 2.0);
        std::string name = "top.model";
        ProgressCapture capture;
        EXPECT_EQ(run_driver(s, name), WR_MODEL_DONE) << c.kind;
        EXPECT_EQ(seen.models, c.models) << c.kind;
        EXPECT_EQ(seen.titles, c.titles) << c.kind;
        EXPECT_EQ(seen.sessions, c.sessions) << c.kind;
        EXPECT_EQ(seen.structures, c.structures) << c.kind;
        EXPECT_EQ(holds(capture.text(), "Remove Ditto Structure ...\n"), c.off_ditto == 1) << c.kind;
        EXPECT_EQ(holds(capture.text(), "DITTO found GCO id 2, detail 1, scale 2\n"), c.sessions + c.structures > 0)
            << c.kind;
    }

    // The walk stops once the errors reach max_nerr; the top model follows.
    set_default_translator_options();
    run_options.output_kind = CAT_OUT_ASSEMBLY;
    run_options.offditto = 0;
    run_options.max_nerr = 0;
    use_recording_steps();
    test_store s;
    int detail = s.add_detail({});
    s.add_ditto(detail, 1.0);
    std::string name = "top.model";
    EXPECT_EQ(run_driver(s, name), WR_MODEL_DONE);
    EXPECT_EQ(seen.models, std::vector<std::string>{"top.model"});
}

// A ps_assy run that finds every sub-part on disk makes no element and
// has still done its work: it ends as done, not as a run without elements.
TEST_F(DriverTest, APsAssyRunThatReusesEverySubPartIsDone)
{
    qx_test::scratch_dir dir("/tmp");
    run_options.output_kind = CAT_OUT_PS_ASSY;
    use_recording_steps();
    seen.sub_part_dir = dir.path;
    test_store s;
    int detail = s.add_detail({});
    s.add_ditto(detail, 1.0);
    write_earlier_sub_part(dir.file("D0_1.model"));
    std::string name = dir.file("ps"), out;
    EXPECT_EQ(run_driver(s, name, &out), WR_MODEL_DONE) << out;
    EXPECT_TRUE(seen.models.empty());
    EXPECT_EQ(seen.structures, 1);
}

// A model written with element errors ends in the box of an incomplete
// file: the run's write status says so too, so that the completion code
// and the confirm file agree with the box.
TEST_F(DriverTest, AModelWrittenWithErrorsFailsTheRunAsItsBoxSays)
{
    set_default_translator_options();
    use_recording_steps();
    seen.errors_per_model = 2;
    test_store s;
    s.add(POINT);
    std::string name = "top.model";
    run_driver(s, name);
    EXPECT_TRUE(holds(progress.text(), "* Incomplete CATIA file created *")) << progress.text();
    EXPECT_NE(run_options.write_status, 0);
}

// A top model whose file the disk did not take (its close failed): the box
// says the write failed, not that an incomplete file was created, and the
// run fails, for a single model and for the top model of a session.
TEST_F(DriverTest, ATopModelTheDiskDidNotTakeEndsInTheBoxOfAFailedWrite)
{
    for (int kind : {CAT_OUT_MODEL, CAT_OUT_SESSION}) {
        SCOPED_TRACE(kind);
        set_default_translator_options();
        use_recording_steps();
        run_options.output_kind = kind;
        seen.errors_per_model = 1;
        seen.put_model_answer = PUT_MODEL_NOT_WRITTEN;
        test_store s;
        s.add(POINT);
        std::string name = "top.model";
        ProgressCapture capture;
        EXPECT_EQ(WR_MODEL_NOT_WRITTEN, run_driver(s, name));
        EXPECT_TRUE(holds(capture.text(), "* Failure to write file data to CATIA *")) << capture.text();
        EXPECT_FALSE(holds(capture.text(), "file created")) << capture.text();
        EXPECT_NE(run_options.write_status, 0);
    }
}

// Each export starts from an empty element id map: what an earlier export
// of the process mapped is not found under the ids of the next.
TEST_F(DriverTest, EachExportStartsFromAnEmptyElementIdMap)
{
    run_options.validate = 1;
    use_recording_steps();
    struct {
        int gco_id, jele;
    } earlier[] = {{0, 500}, {1, 100}, {1, 101}};
    for (const auto &e : earlier)
        ASSERT_GE(map_catia_tgid(e.gco_id, e.jele), 0);
    build_jele_index();
    ASSERT_EQ(jele_to_gco_id(101), 1);
    test_store s;
    s.add(POINT);
    s.add(STRING);
    std::string name = "second.model";
    EXPECT_EQ(run_driver(s, name), WR_MODEL_DONE);
    for (const auto &e : earlier)
        EXPECT_EQ(jele_to_gco_id(e.jele), -1) << e.jele;
    for (int slot = 0; slot < 2; slot++)
        EXPECT_EQ(tgid_jele_count(slot), -1) << slot;
}

// With validate on every entry starts with tg_id -2; RUX_CHECK=DEBUG lists
// the entries that got no element.
TEST_F(DriverTest, ValidateMarksEntriesAndListsThoseWithoutElements)
{
    qx_test::env_guard env;
    env.set("RUX_CHECK", "DEBUG");
    run_options.validate = 1;
    use_recording_steps();
    test_store s;
    s.add(POINT);
    s.add(STRING);
    std::string name = "v.model";
    EXPECT_EQ(run_driver(s, name), WR_MODEL_DONE);
    EXPECT_EQ(s.block.gco_data[0].tg_id, -2);
    EXPECT_EQ(s.block.gco_data[1].tg_id, -2);
    std::string log = progress.text();
    EXPECT_TRUE(holds(log, "MAP: 0 NULL\n")) << log;
    EXPECT_TRUE(holds(log, "MAP: 1 NULL\n")) << log;
}

// A solid that the preparation removes (here one without faces) is
// counted and named by its source id in one line after the passes, and the
// run ends with errors; the sound solid beside it is written.
TEST_F(DriverTest, EverySolidThePreparationLeavesOutIsCountedAndNamed)
{
    qx_test::scratch_dir dir;
    qx_test::env_guard env;
    env.set("QXC_TEMP_DIR", dir.path.c_str());
    test_store s;
    free_gco_block(&s.block);
    init_gco_block(&s.block, 5);
    ASSERT_GE(make_brep_solid_fixture("block_hole", &s.block), 0);
    const int32_t no_faces[1] = {0};
    const int empty = s.add(BREPSOL, create_bsolid(2400, 1, 1, no_faces, nullptr));
    ASSERT_NE(nullptr, s.block.gco_data[empty].entity);
    const int he_id = s.block.gco_data[empty].he_id;
    std::string name = dir.file("part.model"), out;
    const int result = run_driver(s, name, &out);
    const std::string log = progress.text();
    EXPECT_EQ(0, result) << log;
    EXPECT_TRUE(holds(log, "Error - solid " + std::to_string(empty) + " is not acceptably defined")) << log;
    EXPECT_TRUE(holds(log, "1 solid(s) of the part left out of the CATIA model: ")) << log;
    EXPECT_TRUE(holds(log, " " + std::to_string(he_id) + "\n")) << log;
    EXPECT_EQ(1, count_of(log, "ent type solide") + count_of(log, "ent type volume")) << log;
    EXPECT_TRUE(holds(out, "Write errors found")) << out;
}
