// wr_model_catia: its result on every way out, the recovery point and side
// files released whatever the way, a trapped signal ending the writing with
// result 1, and the models written for each output kind.
#include "driver_fixture.h"

#include "tests/frame/log_fixture.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"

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
        int type;           // an entity that makes a pass fail; 0 none
        std::string name;
        int kind;
        int result;
    } cases[] = {
        {"base name of 80", 0, dir.file(std::string(80, 'n') + ".model"), CAT_OUT_MODEL, WR_MODEL_NAME_LIMIT},
        {"faces", FACE, dir.file("f.model"), CAT_OUT_MODEL, WR_MODEL_INITIAL_DATA},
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
        if (c.type == FACE)
            add_gapped_psurface_face(s);
        else if (c.type)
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
    EXPECT_TRUE(holds(log, "Error in initial data pre-processing\n")) << log;
    EXPECT_EQ(count_of(log, "* Failure to write file data to CATIA *"), int(std::size(cases))) << log;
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
// title buffer and the session file; ps_assy the structure file instead.
TEST_F(DriverTest, ModelsWrittenByOutputKind)
{
    struct kind_case {
        int kind;
        int offditto;
        std::vector<std::string> models;
        std::vector<std::string> titles;
        int sessions, structures;
    } cases[] = {
        {CAT_OUT_MODEL, 0, {"top.model"}, {"T"}, 0, 0},
        {CAT_OUT_EXPORT, 0, {"top.model"}, {"T"}, 0, 0},
        {CAT_OUT_ASSEMBLY, 0, {"./D1_2.model", "top.model"}, {"", ""}, 1, 0},
        {CAT_OUT_SESSION, 0, {"./D1_2.model", "TOP.model"}, {"", ""}, 1, 0},
        {CAT_OUT_PS_ASSY, 0, {"./D1_2.model"}, {""}, 0, 1},
        // offditto: the dittos are exploded (not built yet) into one model.
        {CAT_OUT_SESSION, 1, {"TOP.model"}, {"T"}, 0, 0},
    };
    for (const kind_case &c : cases) {
        set_default_translator_options();
        run_options.output_kind = c.kind;
        run_options.offditto = c.offditto;
        use_recording_steps();
        test_store s;
        s.add(POINT);
        int detail = s.add_detail({0});
        s.add_ditto(detail, 2.0);
        std::string name = "top.model";
        EXPECT_EQ(run_driver(s, name), WR_MODEL_DONE) << c.kind;
        EXPECT_EQ(seen.models, c.models) << c.kind;
        EXPECT_EQ(seen.titles, c.titles) << c.kind;
        EXPECT_EQ(seen.sessions, c.sessions) << c.kind;
        EXPECT_EQ(seen.structures, c.structures) << c.kind;
    }
    EXPECT_TRUE(holds(progress.text(), "DITTO found GCO id 2, detail 1, scale 2\n")) << progress.text();
    EXPECT_TRUE(holds(progress.text(), "Remove Ditto Structure ...\n"));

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
