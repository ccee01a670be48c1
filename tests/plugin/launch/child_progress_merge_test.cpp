// The merge of a child translator's progress file into the plug-in's: the
// first run of GCO read messages folded into one count line, the child's
// XML document nested inside the plug-in's, and a child file that is not
// there.
#include "frame/log/progress_buffer.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "plugin/launch/launch.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char *const COUNT_2 = "........... 2 GCO Read messages have been suppressed \n";

// The plug-in's progress file after the merge of a child file holding
// `child` (none when null): opened as the route opens it, holding one line
// of its own, closed as the route closes it after the merge.
std::string merged(const char *child, int xml = 0)
{
    qx_test::scratch_dir s;
    std::string own = s.file("qxcprogressnc.log");
    std::string child_path = s.file("qxcprogressgc.log");
    if (child)
        qx_test::write_file(child_path, child);
    reset_run_log_state();
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_xml = xml;
    translator_options.write_status = 0;
    set_progress_file_name(own.c_str());
    EXPECT_EQ(open_progress_file(), 0);
    // The child's lines arrive inside the write leg the route opened for it.
    begin_write_leg("CATIA", "2406");
    progress_info("read leg done\n");
    EXPECT_EQ(merge_child_progress(child_path.c_str(), 3), 0);
    flush_progress_file();
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
    if (xml) {
        std::string why;
        EXPECT_TRUE(qx_test::xml_well_formed(own, &why)) << why << qx_test::read_file(own);
    }
    std::string text = qx_test::read_file(own);
    reset_run_log_state();
    return text;
}

}  // namespace

TEST(ChildProgressMerge, TheFirstRunOfGcoReadMessagesBecomesOneCountLine)
{
    const std::string longer(600, 'x');
    const struct {
        const char *what;
        std::string child;
        std::string gains;
    } cases[] = {
        {"a run between other lines, a later one kept", "A\npoint gco id 1\nline gco id 2\nB\narc gco id 3\n",
         std::string("A\n") + COUNT_2 + "B\narc gco id 3\n"},
        {"a run at the start", "point gco id 1\nline gco id 2\nA\n", std::string(COUNT_2) + "A\n"},
        {"no such messages", "A\nB\n", "A\nB\n"},
        // A line that says why an entity was not written stays where it
        // stands; only the messages around it are counted.
        {"an error line inside the run stays",
         "point gco id 1\nERROR: the csg writer is not built yet - gco id 7 not written\nline gco id 2\nA\n",
         "ERROR: the csg writer is not built yet - gco id 7 not written\n" + std::string(COUNT_2) + "A\n"},
        {"an error line in the classified forms stays",
         "point gco id 1\n  Error - gco id 7\n<ERROR> - gco id 8\nline gco id 2\nA\n",
         "  Error - gco id 7\n<ERROR> - gco id 8\n" + std::string(COUNT_2) + "A\n"},
        {"a run at the end is still counted", "A\npoint gco id 1\nline gco id 2\n", std::string("A\n") + COUNT_2},
        {"a line longer than a piece arrives whole", "A\n" + longer + "\nB\n", "A\n" + longer + "\nB\n"},
        {"an empty child file", "", ""},
    };
    for (const auto &c : cases) {
        std::string text = merged(c.child.c_str());
        EXPECT_EQ(text, "read leg done\n" + c.gains) << c.what;
        EXPECT_EQ(translator_options.write_status, 0) << c.what;
    }
}

TEST(ChildProgressMerge, TheChildsXmlDocumentIsNestedInThePluginsOwn)
{
    const char *child =
        "<?xml version=\"1.0\" ?>\n"
        "<qx_progress>\n"
        "<qx_info>point gco id 1</qx_info>\n"
        "<qx_info>line gco id 2</qx_info>\n"
        "<qx_info>CATIA file written</qx_info>\n"
        "</qx_progress>\n";
    std::string text = merged(child, 1);
    EXPECT_EQ(text.find("xml version"), text.rfind("xml version")) << text;
    EXPECT_NE(text.find("<qx_progress_write>\n<qx_info> ........... 2 GCO Read messages"), std::string::npos) << text;
    EXPECT_EQ(text.find("gco id 1"), std::string::npos) << text;
    const std::string tail =
        "<qx_info>CATIA file written</qx_info>\n</qx_progress_write>\n</qx_write_leg>\n</qx_progress>\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

// In XML form too an error element inside the run stays, and the run
// around it is still one count.
TEST(ChildProgressMerge, AnErrorElementInsideTheRunStays)
{
    const char *child =
        "<?xml version=\"1.0\" ?>\n"
        "<qx_progress>\n"
        "<qx_info>point gco id 1</qx_info>\n"
        "<qx_error> Error: no solid record - gco id 9 not written</qx_error>\n"
        "<qx_info>line gco id 2</qx_info>\n"
        "<qx_info>CATIA file written</qx_info>\n"
        "</qx_progress>\n";
    std::string text = merged(child, 1);
    EXPECT_NE(text.find("<qx_progress_write>\n<qx_error> Error: no solid record - gco id 9 not written</qx_error>\n"
                        "<qx_info> ........... 2 GCO Read messages"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("gco id 1"), std::string::npos) << text;
}

TEST(ChildProgressMerge, AMissingChildFileIsReportedAndCountsAsAWriteFailure)
{
    std::string text = merged(nullptr);
    EXPECT_NE(text.find("Error opening 3 progress file '"), std::string::npos) << text;
    EXPECT_NE(text.find("qxcprogressgc.log'"), std::string::npos) << text;
    EXPECT_EQ(translator_options.write_status, 1);
}

// At the end of a run the plug-in's own file (".logi") goes: the errors and
// warnings it holds first reach the run's progress file under a line that
// counts them, so that nothing of the run is only in the file removed. A
// file whose messages have no place (no run's progress file, an XML one)
// stays, and a debug variable keeps it whatever it holds. Messages written
// to another file (the run's own, by the loaded route's read leg) are not
// carried twice.
TEST(ChildProgressMerge, ThePluginsOwnFileGoesOnceItsErrorsAndWarningsAreInTheRunsFile)
{
    const std::string gained =
        "\nThe plug-in's own messages of this run: 1 error and 1 warning\n"
        "Warning: manifest file not found - parts listed by name\n"
        "Default publish file '/publish/defaultManifest.xml' does not exist\n";
    const struct {
        const char *what;
        bool messages, run_file, xml, keep;
        bool own_stays;
        std::string run_gains;
    } cases[] = {
        {"an error and a warning carried", true, true, false, false, false, gained},
        {"nothing to carry", false, true, false, false, false, ""},
        {"no run's progress file", true, false, false, false, true, ""},
        {"an XML run's progress file", true, true, true, false, true, ""},
        {"kept by a debug variable", true, true, false, true, true, gained},
    };
    for (const auto &c : cases) {
        qx_test::scratch_dir s;
        qx_test::env_guard env;
        reset_run_log_state();
        g_run_log.screen_print_enabled = 0;
        env.set("QXC_TEMP_DIR", s.path.c_str());
        env.set("QXC_PROG_FILE", nullptr);
        select_translation_pair(SYSTEM_NX, SYSTEM_CATIA4);
        const std::string own = plugin_progress_path();
        ASSERT_EQ(s.file("qxcprogress51.logi"), own) << c.what;
        const std::string run = s.file("qxcprogressuc.log");
        qx_test::write_file(run, "the translator's lines\n");
        // The plug-in's own lines, then one the run's file takes itself.
        ASSERT_EQ(0, open_progress_file()) << c.what;
        progress_info("INFO : Output directory '/parts' specified (with env QX_OUT_DIR)\n");
        if (c.messages) {
            progress_warning("Warning: manifest file not found - parts listed by name\n");
            progress_error("Default publish file '%s' does not exist\n", "/publish/defaultManifest.xml");
        }
        fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
        const std::string own_text = qx_test::read_file(own);
        set_progress_file_name(s.file("other.log").c_str());
        ASSERT_EQ(0, open_progress_file()) << c.what;
        progress_error("ERROR : a read leg's line in its own file\n");
        fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;

        g_run_log.progress_xml = c.xml;
        EXPECT_EQ(c.own_stays && !c.keep ? -1 : 0, settle_plugin_progress(c.run_file ? run.c_str() : "", c.keep))
            << c.what;
        EXPECT_EQ(c.own_stays, qx_test::read_file(own) == own_text && !own_text.empty()) << c.what;
        EXPECT_EQ("the translator's lines\n" + c.run_gains, qx_test::read_file(run)) << c.what;
        remove(own.c_str());
        remove(run.c_str());
        remove(s.file("other.log").c_str());
        reset_run_log_state();
    }
}
