// The write-error summary: its lines by write status, element and error
// counts, the final status box by outcome, and the work file clean-up.
#include "driver_fixture.h"

#include "frame/v4write/write_errors.h"
#include "tests/frame/log_fixture.h"

#include <filesystem>

using namespace driver_test;

// Each row goes to write_status_box_code for the bare code, then to report_write_errors_catia with
// the same five counts, so the code and the printed box are held to the same decision.
TEST_F(DriverTest, StatusBoxCodeByOutcomeElementsAndErrors)
{
    // The rows fix the order of precedence. A nonzero outcome gives 3 even with 0 elements; next,
    // no elements (0 or -1) gives 2 whatever the errors say; next, a nonzero write_status or error
    // count makes the file incomplete, 0 when created and -2 when updated; what remains is 1 or
    // -1. So {-1, 3, 0, 5, 1} is 2, not -2.
    struct box_case {
        int elements, write_status, outcome, errors, updated;
        int code;
        const char *text;
    } cases[] = {
        {120, 0, 0, 0, 0, 1, "* CATIA file successfully created *"},
        {120, 0, 0, 0, 1, -1, "* CATIA file successfully updated *"},
        {120, 4, 0, 0, 0, 0, "* Incomplete CATIA file created *"},
        {120, 0, 0, 2, 0, 0, "* Incomplete CATIA file created *"},
        {120, 0, 0, 2, 1, -2, "* Incomplete CATIA file updated *"},
        {0, 0, 0, 0, 0, 2, "* No data written to CATIA file *"},
        {-1, 3, 0, 5, 1, 2, "* No data written to CATIA file *"},
        {120, 0, 1, 0, 0, 3, "* Failure to write file data to CATIA *"},
        {0, 0, 1, 0, 1, 3, "* Failure to write file data to CATIA *"},
    };
    for (const box_case &c : cases) {
        EXPECT_EQ(write_status_box_code(c.elements, c.write_status, c.outcome, c.errors, c.updated), c.code);
        ProgressCapture capture;
        testing::internal::CaptureStdout();
        EXPECT_EQ(report_write_errors_catia("MODEL-1", c.elements, c.write_status, c.outcome, c.errors, c.updated), 0);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(holds(capture.text(), c.text)) << c.code << "\n" << capture.text();
        EXPECT_TRUE(holds(out, c.text)) << out;
        // The model's name belongs on the screen only when there is a file to speak of, so codes 2
        // and 3 must leave it out.
        EXPECT_EQ(holds(out, "* MODEL-1"), c.code != 2 && c.code != 3) << out;
    }
    // Read errors change the words of a clean box.
    translator_options.read_status = 1;
    // One capture spans both reports; the two calls differ only in the updated flag, which selects
    // "created" or "updated".
    ProgressCapture capture;
    testing::internal::CaptureStdout();
    report_write_errors_catia("M", 10, 0, 0, 0, 0);
    report_write_errors_catia("M", 10, 0, 0, 0, 1);
    // The text is not needed, but the capture has to be ended: googletest allows one stdout
    // capture at a time.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(holds(capture.text(), "CATIA file created - read errors in translation")) << capture.text();
    EXPECT_TRUE(holds(capture.text(), "CATIA file updated - read errors in translation")) << capture.text();
}

TEST_F(DriverTest, WriteErrorLinesByStatusAndCounts)
{
    const std::string failure = "  CATIA write failure during part conversion\n";
    const std::string not_all = "  Not all of part has been converted\n";
    // Errors are weighed against max_nerr: 60 over a limit of 50 gives the "Too many" line, while
    // 3 with a limit of 0 gives the plain count, so 0 does not act as a limit. The disk line for
    // status 4 appears only without errors, and with 0 or 1 elements a single line replaces all
    // the others.
    struct lines_case {
        int elements, write_status, errors, max_nerr;
        std::string lines;  // the progress file's lines before the box
        bool errors_found;  // the standard output note
    } cases[] = {
        {120, 0, 0, 50, "", false},
        {500, 4, 0, 50,
         failure + "  Disk write error - disk may be full\n  If file has been created it may be invalid\n" + not_all,
         false},
        {500, 4, 60, 50, failure + "  Too many errors encountered ( > 50 )\n" + not_all, true},
        {500, 7, 0, 50, failure + "  Part full\n" + not_all, false},
        {500, 4, 3, 0, failure + "  3 errors encountered\n" + not_all, true},
        {500, 2, 3, 50, failure + not_all, true},
        {1, 4, 0, 50, "  Failure to write entities to CATIA model\n", false},
        {0, 7, 2, 50, "  Failure to write entities to CATIA model\n", true},
    };
    for (const lines_case &c : cases) {
        translator_options.max_nerr = c.max_nerr;
        ProgressCapture capture;
        testing::internal::CaptureStdout();
        report_write_errors_catia("M", c.elements, c.write_status, 0, c.errors, 0);
        std::string out = testing::internal::GetCapturedStdout();
        std::string log = capture.text();
        // Cuts the log where the box's first row of stars starts. Without a box, find gives npos
        // and the whole log is compared.
        std::string before_box = log.substr(0, log.find("  **"));
        EXPECT_EQ(before_box, c.lines) << c.elements << " " << c.write_status << " " << c.errors;
        EXPECT_TRUE(holds(out, c.lines)) << out;
        // The note follows the error count alone, not the write status, and goes to standard
        // output only.
        EXPECT_EQ(holds(out, " \n  Write errors found - see progress file\n \n"), c.errors_found) << out;
        EXPECT_FALSE(holds(log, "Write errors found"));
    }
}

// T1 to T5 go unless keep_tmp_files is on; a file that cannot be removed
// answers 98 and the others are still removed.
TEST_F(DriverTest, WorkFilesAreRemovedUnlessKept)
{
    qx_test::scratch_dir dir;
    for (int keep : {0, 1}) {
        translator_options.keep_tmp_files = keep;
        std::vector<std::string> names;
        for (int i = 1; i <= 5; i++) {
            names.push_back(dir.file("T" + std::to_string(i) + "work"));
            qx_test::write_file(names.back(), "w");
        }
        // The null and empty slots must be passed over without an error. The files at places 1 and
        // 3 exist but are not handed in, so names[1] has to survive both passes.
        const char *paths[] = {names[0].c_str(), nullptr, names[2].c_str(), "", names[4].c_str()};
        EXPECT_EQ(remove_work_file_set(paths, 5), 0);
        EXPECT_EQ(std::filesystem::exists(names[0]), keep == 1);
        EXPECT_EQ(std::filesystem::exists(names[4]), keep == 1);
        EXPECT_TRUE(std::filesystem::exists(names[1]));
    }
    // The loop ended with keep_tmp_files at 1, which would keep every file below.
    translator_options.keep_tmp_files = 0;
    // A directory with something in it stands for the file that cannot be removed, since a plain
    // remove refuses it.
    std::filesystem::create_directories(dir.file("busy/inner"));
    std::string busy = dir.file("busy"), gone = dir.file("gone"), last = dir.file("T5last");
    qx_test::write_file(last, "w");
    // The failing path comes first and the real file last, so the removal of T5last shows that the
    // loop went on after the failure.
    const char *paths[] = {busy.c_str(), gone.c_str(), last.c_str()};
    EXPECT_EQ(remove_work_file_set(paths, 3), 98);
    EXPECT_FALSE(std::filesystem::exists(last));
    // Without the model file writer there are no work files to remove.
    EXPECT_EQ(remove_cat_work_files(), 0);
}
