/*
 * Drives the progress and screen message functions through the shared g_run_log state and checks
 * the exact bytes that reach the progress file, stdout or stderr. A log_file sets the output form
 * and opens the file, the test calls message functions, and close() resets the state and hands
 * back the text. Longer output is compared with golden files through run_script(), while single
 * rules are checked against strings held in tables. Because the state is global, one log has to be
 * closed before the next is opened, and settings a test changes by hand must come after the
 * log_file is constructed.
 */
#include "frame/log/run_log.h"

#include "frame/log/error_count.h"

#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using qx_test::expect_golden;
using qx_test::read_file;
using qx_test::scratch_dir;

namespace {

using qx_test::CLASSIFIED;
using qx_test::form;
using qx_test::PLAIN;
using qx_test::XML;
using qx_test::XML_CLASSIFIED;

// Opens a progress file in the scratch directory with the run log set to one
// form; close() returns what was written.
struct log_file {
    std::string path;
    // The reset comes first because it would otherwise undo the form flags and the file set after
    // it. XML_CLASSIFIED turns on both flags, and PLAIN turns on neither. The directory object has
    // to outlive the log, since the file is read back from there in close().
    explicit log_file(const scratch_dir &dir, form f, const char *name = "progress.log")
    {
        path = dir.file(name);
        reset_run_log_state();
        g_run_log.progress_xml = f == XML || f == XML_CLASSIFIED;
        g_run_log.progress_classify = f == CLASSIFIED || f == XML_CLASSIFIED;
        g_run_log.progress_file = fopen(path.c_str(), "w");
    }
    std::string close()
    {
        // Taken before the state is reset below, because the check further down needs the form in
        // which the file was written.
        bool xml = g_run_log.progress_xml;
        // Closing the stream pushes out what stdio still buffers, so this has to come before
        // read_file(). The pointer is then cleared so that a later message cannot write to a
        // closed stream.
        if (g_run_log.progress_file)
            fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
        reset_run_log_state();
        std::string text = read_file(path);
        // Elements written without the document's frame must still be
        // well-formed once they stand inside it.
        if (xml && !text.empty() && text.rfind("<?xml", 0) != 0 && text.rfind("<qx_progress>", 0) != 0) {
            // The framed text goes to a second file beside the log. The log itself and the
            // returned string keep the bytes as written, so callers can compare them exactly.
            qx_test::write_file(path + ".xml", "<qx_progress>\n" + text + "</qx_progress>\n");
            std::string why;
            // A failed EXPECT does not leave the function, so the caller still receives the text
            // and can report its own mismatch.
            EXPECT_TRUE(qx_test::xml_well_formed(path + ".xml", &why)) << why << text;
        }
        return text;
    }
};

// The fixed script of messages every form is driven with. Each line says
// what it checks.
void message_script()
{
    progress_error("Error - x\n");                                  // prefix replaced by "ERROR: "
    progress_error("ERROR: ");                                      // nothing after the prefix: nothing
    progress_error("a&\n");                                         // escaped in XML, ends with &amp;
    progress_error("<ERROR> - path \"%s\" <bad>\n", "/tmp/a&b'c");  // hostile path
    progress_warning("WARNING FAILED to load %s\n", "m1");          // twelve-character cut: "ED to ..."
    progress_warning("Warning - w %d\n", 2);
    progress_info("INFO : outside a section\n");  // XML: dropped
    progress_info("INFO : ");                     // nothing after the cut: unchanged
    progress_debug("DEBUG: hidden\n");            // DEBUG is off
    progress_continue("not continued\n");         // follows the switched-off level
    // The section is part of the shared state and is moved by hand here. From this point the info
    // lines appear in the XML forms, which dropped them while no section was open.
    g_run_log.xml_section = XML_SECTION_READ;
    progress_info("\nINFO : inside %d\n", 3);  // leading newline skipped in XML
    progress_info("Latin-1 caf\xe9\n");        // converted to UTF-8 in XML
    progress_info("ctrl \x01 char\n");         // control character becomes a blank
    progress_read_ents("INFO : read line\n");
    progress_write_ents("INFO : wrote line\n");
    // A continuation has no level of its own. It follows the level asked for last, which here is
    // the write-entities line just above.
    progress_continue("  continued\n");
    progress_continue("\n");  // XML: element of two blanks
    g_run_log.xml_section = XML_SECTION_OPTIONS;
    progress_options("| confirm       | ON                 | Create file containing exit code |\n");
    // The value has characters that XML must escape and is padded to 53 columns, so the row tests
    // escaping and padding together.
    progress_options("| mask          | %-53s |\n", "/m&<\"ask");
    progress_options("| font file     | Use font file      | %-32s |\n", "f.fnt");
    // Here the value follows the row's closing bar on a line of its own, and the third cell is
    // blank. The row and the value arrive in one call, so the XML form has to handle text outside
    // the cells.
    progress_options("| font file     | Use font file      |                                  |\n%s\n",
                     "/a/long/font&name");
    progress_options("\n");
    g_run_log.xml_section = XML_SECTION_HEADER;
    progress_header("  Header line\n");
    g_run_log.xml_section = XML_SECTION_NONE;
    progress_header("  Header outside\n");
    progress_footer("  Footer & end\n");
    // The three list rows differ in which number columns are filled. This one has all three, with
    // 12 split into 10 and 2, while the next two leave out the last or the middle column, so the
    // column position carries the meaning.
    progress_list_ents("  Points        %-8d %-8d    %-8d\n", 12, 10, 2);  // mixed
    progress_list_ents("  Lines         %-8d %-8d\n", 4, 4);               // none subordinate
    progress_list_ents("  Faces         %-8d             %-8d\n", 3, 3);   // all subordinate
    progress_info("INFO : after the sections\n");                          // XML: dropped
    progress_error("Error - last\n");
}

// The XML frame is written straight to the file with fputs, past the message functions. As the
// text then starts with the XML declaration, close() does not add a frame of its own, and the
// whole document is checked for well-formedness here instead. The plain forms skip both steps.
std::string run_script(form f)
{
    scratch_dir dir;
    log_file log(dir, f);
    if (f == XML || f == XML_CLASSIFIED)
        fputs("<?xml version=\"1.0\" ?>\n<qx_progress>\n", g_run_log.progress_file);
    message_script();
    if (f == XML || f == XML_CLASSIFIED)
        fputs("</qx_progress>\n", g_run_log.progress_file);
    std::string text = log.close();
    if (f == XML || f == XML_CLASSIFIED) {
        std::string why;
        EXPECT_TRUE(qx_test::xml_well_formed(log.path, &why)) << why << text;
    }
    return text;
}

// Sends the message as an argument of "%s", so the format holds no prefix that could be cut. DEBUG
// is switched on and a section is opened so that neither rule can suppress the line. Both settings
// follow the log_file constructor, which would reset them.
std::string capture(int (*level)(const char *, ...), const char *msg, form f = PLAIN)
{
    scratch_dir dir;
    log_file log(dir, f);
    g_run_log.progress_debug_enabled = 1;
    g_run_log.xml_section = XML_SECTION_READ;
    level("%s", msg);
    return log.close();
}
}  // namespace

TEST(RunLogForms, PlainScriptMatchesGolden)
{
    expect_golden("run_log_plain.txt", run_script(PLAIN));
}

TEST(RunLogForms, ClassifiedScriptMatchesGolden)
{
    std::string text = run_script(CLASSIFIED);
    expect_golden("run_log_classified.txt", text);
    // With start position 0, rfind can match at the very beginning and nowhere else, so this is a
    // test for "starts with".
    EXPECT_EQ(text.rfind("ERROR: x\n", 0), 0u) << "\"Error - x\" begins with \"ERROR: \"";
}

TEST(RunLogForms, XmlScriptMatchesGoldenAndIsWellFormed)
{
    std::string text = run_script(XML);
    expect_golden("run_log_xml.xml", text);
    // The script sends this info line before it opens a section, so the XML form must leave it
    // out.
    EXPECT_EQ(text.find("outside a section"), std::string::npos);
    // The source message is "a&" with a newline. The text gets a blank after the opening tag, but
    // none before the closing tag when it ends in an escaped character.
    EXPECT_NE(text.find("<qx_error> a&amp;</qx_error>\n"), std::string::npos);
}

TEST(RunLogForms, XmlWithClassifiedMatchesGoldenAndIsWellFormed)
{
    expect_golden("run_log_xml_classified.xml", run_script(XML_CLASSIFIED));
}

TEST(RunLogLevels, SwitchedOffLevelWritesNothingAndReturnsZero)
{
    // capture() opens and closes its own log, so it has to finish before the log below takes over
    // the shared state.
    EXPECT_EQ(capture(progress_info, "hello\n"), "hello\n");
    scratch_dir dir;
    log_file log(dir, PLAIN);
    // The return value is the level's flag, not a character count. The flag is also kept in
    // last_level_enabled, which a following progress_continue() consults.
    EXPECT_EQ(progress_debug("x\n"), 0);
    EXPECT_EQ(g_run_log.last_level_enabled, 0);
    EXPECT_EQ(progress_info("y\n"), 1);
    EXPECT_EQ(g_run_log.last_level_enabled, 1);
    EXPECT_EQ(log.close(), "y\n");
}

TEST(RunLogLevels, NoFileOrNoFormatWritesNothingButReturnsFlag)
{
    reset_run_log_state();
    // The returned 1 says that the error level is on, even though there is no file to write to. A
    // null format gives the same answer, whereas progress_error_ret() gives -1 in place of the
    // flag.
    EXPECT_EQ(progress_error("x"), 1);
    EXPECT_EQ(progress_error(nullptr), 1);
    EXPECT_EQ(progress_error_ret("x"), -1);
}

// Every error asked for is counted, whether the error level writes it or
// not, so that a stage can tell an element met one; other levels are not.
TEST(RunLogLevels, ErrorsAreCountedWhateverTheLevels)
{
    scratch_dir dir;
    log_file log(dir, PLAIN);
    // The lambdas capture nothing, so they convert to plain function pointers and calls with
    // different names and return values fit in one table.
    const struct {
        int errors_on;
        int (*call)(void);
        long counted;
    } cases[] = {
        {1, [] { return progress_error("a\n"); }, 1},     {0, [] { return progress_error("b\n"); }, 1},
        {1, [] { return progress_error_ret("c\n"); }, 1}, {0, [] { return progress_error_ret("d\n"); }, 1},
        {1, [] { return progress_warning("e\n"); }, 0},   {1, [] { return progress_info("f\n"); }, 0},
    };
    for (const auto &c : cases) {
        g_run_log.progress_errors_enabled = c.errors_on;
        // The count keeps running, so the difference around one call is compared and errors
        // counted earlier do not matter.
        const long before = progress_errors_reported();
        c.call();
        EXPECT_EQ(c.counted, progress_errors_reported() - before) << c.errors_on;
    }
    g_run_log.progress_errors_enabled = 1;
    // The errors "b" and "d" were counted while their level was off, but they must be missing from
    // the file.
    EXPECT_EQ(log.close(), "a\nc\ne\nf\n");
}

TEST(RunLogLevels, ContinuationAfterScreenPrintFollowsScreenFlag)
{
    scratch_dir dir;
    log_file log(dir, PLAIN);
    g_run_log.screen_print_enabled = 0;
    EXPECT_EQ(screen_print("hidden\n"), 0);
    // The previous call was a screen_print() that was switched off, so this line is dropped
    // although it would go to the progress file and not to the screen.
    progress_continue("not written\n");
    g_run_log.screen_print_enabled = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(screen_print("shown %d\n", 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown 1\n");
    // The screen flag is now on, so the continuation is written. The text "shown 1" went to stdout
    // and must not turn up in the file.
    progress_continue("written\n");
    EXPECT_EQ(log.close(), "written\n");
}

TEST(RunLogLevels, ErrorRetCutsPrefixAndKeepsPercentSigns)
{
    scratch_dir dir;
    log_file log(dir, CLASSIFIED);
    g_run_log.progress_classify = 1;
    // The message holds conversions but no arguments go with it. It has to be copied as text after
    // the prefix is cut, because formatting it would read arguments that do not exist, and %n
    // would write through one.
    EXPECT_EQ(progress_error_ret("Error - 100% %s %n failed\n"), -1);
    EXPECT_EQ(log.close(), "ERROR: 100% %s %n failed\n");
}

TEST(RunLogLevels, ClassifiedPrefixesPerLevel)
{
    // Old prefixes are cut in any letter case and replaced by the level's own label. Several can
    // go at once: "<INFO> - Error - e" becomes "ERROR: e". Which ones are cut depends on the
    // level, as "<FEAT> - " is removed by the read level but kept by the write level. A message
    // that is nothing but a prefix comes out unchanged at the info level.
    struct {
        int (*level)(const char *, ...);
        const char *message;
        const char *expected;
    } cases[] = {
        {progress_error, "ERROR : e\n", "ERROR: e\n"},
        {progress_error, "<INFO> - Error - e\n", "ERROR: e\n"},
        {progress_error, "error - lower\n", "ERROR: lower\n"},  // any case
        {progress_warning, "warning- lower\n", "WARN : lower\n"},
        {progress_info, "info- lower\n", "INFO : lower\n"},
        {progress_debug, "sketch : lower\n", "DEBUG: lower\n"},
        {progress_error, "plain\n", "ERROR: plain\n"},
        {progress_warning, "WARN- w\n", "WARN : w\n"},
        {progress_warning, "INFO [WARNING] w\n", "WARN : w\n"},
        {progress_info, "<DIM_INFO> : i\n", "INFO : i\n"},
        {progress_info, "INFO : ", "INFO : "},
        {progress_debug, "<PATTERN_INFO> - d\n", "DEBUG: d\n"},
        {progress_read_ents, "<FEAT> - r\n", "READ : r\n"},
        {progress_write_ents, "INFO : w\n", "WRITE: w\n"},
        {progress_write_ents, "<FEAT> - w\n", "WRITE: <FEAT> - w\n"},
        {progress_options, "| row |\n", "OPTS : | row |\n"},
        {progress_header, "h\n", "HDR : h\n"},
        {progress_footer, "f\n", "FTR  : f\n"},
        {progress_list_ents, "l\n", "LIST : l\n"},
    };
    // Cuts are found on the format string, so drive them through a format.
    for (const auto &c : cases) {
        scratch_dir dir;
        log_file log(dir, CLASSIFIED);
        // Must follow the construction of the log, whose reset would switch DEBUG off again and
        // leave the debug rows empty.
        g_run_log.progress_debug_enabled = 1;
        std::string format = c.message;
        using fn = int (*)(const char *, ...);
        fn level = c.level;
        level(format.c_str());
        EXPECT_EQ(log.close(), c.expected) << c.message;
    }
}

TEST(RunLogXml, ElementLayout)
{
    // The text gets a blank after the opening tag, and a closing one unless it ends in an escaped
    // character. A lone newline therefore gives two blanks, while an empty text gives no element.
    // Control characters turn into blanks, but a tab stays. Latin-1 bytes are converted, and text
    // that is already UTF-8 is left as it is, not encoded twice.
    struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"plain\n", "<qx_info> plain </qx_info>\n"},
        {"a&", "<qx_info> a&amp;</qx_info>\n"},
        {"<x> & 'y' \"z\"", "<qx_info> &lt;x&gt; &amp; &apos;y&apos; &quot;z&quot;</qx_info>\n"},
        {"\n", "<qx_info>  </qx_info>\n"},
        {"", ""},
        {"tab\tkept\x02", "<qx_info> tab\tkept  </qx_info>\n"},
        {"\xe9t\xe9", "<qx_info> \xc3\xa9t\xc3\xa9 </qx_info>\n"},
        {"d\xc3\xa9j\xc3\xa0 UTF-8", "<qx_info> d\xc3\xa9j\xc3\xa0 UTF-8 </qx_info>\n"},
    };
    for (const auto &c : cases) {
        scratch_dir dir;
        log_file log(dir, XML);
        // The element writer takes a writable character pointer, so the literal is copied first.
        // For the empty row, &text[0] still points to a terminating zero.
        std::string text = c.text;
        testing::internal::CaptureStdout();
        // Called directly with no section open, so the rule that drops info lines outside a
        // section does not come into play.
        progress_xml_element("info", &text[0]);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.close(), c.expected) << c.text;
    }
}

TEST(RunLogXml, LongHostileMessageIsEscapedWhole)
{
    // Far beyond any fixed line buffer; every special character and every
    // byte value survives as well-formed XML.
    std::string big;
    // 3000 rounds of five special characters make 15,000 bytes. Escaped, five of them take 25
    // bytes (5 + 4 + 4 + 6 + 6), so one copy grows to 75,000. The loop after it starts at 1
    // because a zero byte would end the C string early.
    for (int i = 0; i < 3000; i++)
        big += "&<>\"'";
    for (int c = 1; c < 256; c++)
        big += static_cast<char>(c);
    big += "END";
    scratch_dir dir;
    log_file log(dir, XML);
    // With this frame at the start, close() adds none of its own, and the file itself can be
    // parsed as one document below.
    fputs("<qx_progress>\n", g_run_log.progress_file);
    testing::internal::CaptureStdout();
    progress_error("Error - %s\n", big.c_str());
    g_run_log.xml_section = XML_SECTION_OPTIONS;
    // The byte run in the value includes the bar that separates cells, so the row also tests
    // separators inside values. The options section has to be open for it to be written.
    progress_options("| %s | %s | %s |\n", big.c_str(), big.c_str(), big.c_str());
    progress_list_ents("  %s\n", big.c_str());
    g_run_log.xml_section = XML_SECTION_NONE;
    testing::internal::GetCapturedStdout();
    fputs("</qx_progress>\n", g_run_log.progress_file);
    std::string text = log.close();
    // The marker stands at the very end of the value, so finding it next to the closing tag shows
    // that the tail was not cut off.
    EXPECT_NE(text.find("END </qx_error>"), std::string::npos);
    EXPECT_GT(text.size(), 3000u * 5 * 3);
    std::string why;
    EXPECT_TRUE(qx_test::xml_well_formed(log.path, &why)) << why;
}

TEST(RunLogXml, OptionRowValueOutsideSecondCellIsKept)
{
    // The first cell becomes Name, the second the element text and the third Description. The bar
    // inside "/p|q" must not start another cell. The last row has a single cell, so its value
    // lands in Name and there is no Description. Its 14 characters are right-aligned in 70
    // columns, which gives the 56 blanks in the expected text.
    scratch_dir dir;
    log_file log(dir, XML);
    g_run_log.xml_section = XML_SECTION_OPTIONS;
    progress_options("| confirm       | ON                 | Create file containing exit code |\n");
    progress_options("| Search path   | Use search path    | %-32s |\n", "/p|q");
    progress_options("| %70s |\n", "/right/aligned");
    EXPECT_EQ(log.close(),
              "<qx_opt Name=\" confirm       \"  Description=\" Create file containing exit code\">"
              " ON                 </qx_opt>\n"
              "<qx_opt Name=\" Search path   \"  Description=\" /p|q                            \">"
              " Use search path    </qx_opt>\n"
              "<qx_opt Name=\" " +
                  std::string(56, ' ') + "/right/aligned \" >\n</qx_opt>\n");
}

TEST(RunLogXml, InfoAndOptionsOnlyInsideSectionErrorsAnywhere)
{
    scratch_dir dir;
    log_file log(dir, XML);
    progress_info("INFO : i\n");
    progress_options("| a | b |\n");
    progress_error("e\n");
    EXPECT_EQ(log.close(), "<qx_error> e </qx_error>\n");
}

TEST(RunLogProgressBar, SignalsOnceEachEvenWithLevelsOff)
{
    reset_run_log_state();
    g_run_log.progress_read_ents_enabled = 0;
    g_run_log.progress_write_ents_enabled = 0;
    // Mode 1 signals reading and then writing, 11 reading alone, 21 writing alone, and 0 nothing.
    // Each message is sent twice to show that the signal is not repeated. There is no reset
    // between rows: assigning the mode is enough for mode 11 to signal a read again after mode 1
    // has done so.
    struct {
        int mode;
        const char *expected;
    } cases[] = {
        {0, ""},
        {1, "QX_Translation_Read\nQX_Translation_Write\n"},
        {11, "QX_Translation_Read\n"},
        {21, "QX_Translation_Write\n"},
    };
    for (const auto &c : cases) {
        g_run_log.progress_bar_mode = c.mode;
        testing::internal::CaptureStderr();
        progress_read_ents("r\n");
        progress_read_ents("r\n");
        progress_write_ents("w\n");
        progress_write_ents("w\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.mode;
    }
    // A write message before any read message signals nothing in mode 1.
    g_run_log.progress_bar_mode = 1;
    testing::internal::CaptureStderr();
    progress_write_ents("w\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    reset_run_log_state();
}

TEST(RunLogEnvironment, ValuesTakenExactly)
{
    // A value counts only on an exact match, so "off", "on" or "ON " with a trailing blank leaves
    // the default standing. Those rows therefore expect the default of the field. The member
    // pointer lets one loop check different fields.
    struct {
        const char *name;
        const char *value;
        int run_log_state::*field;
        int expected;
    } cases[] = {
        {"QX_PROGRESS_MESSAGE_INFO", "OFF", &run_log_state::progress_info_enabled, 0},
        {"QX_PROGRESS_MESSAGE_INFO", "off", &run_log_state::progress_info_enabled, 1},
        {"QX_PROGRESS_MESSAGE_DEBUG", "ON", &run_log_state::progress_debug_enabled, 1},
        {"QX_PROGRESS_MESSAGE_DEBUG", "on", &run_log_state::progress_debug_enabled, 0},
        {"QX_PROGRESS_XML", "ON", &run_log_state::progress_xml, 1},
        {"QX_PROGRESS_XML", "ON ", &run_log_state::progress_xml, 0},
        {"QX_PROGRESS_CLASSIFY", "ON", &run_log_state::progress_classify, 1},
        {"QX_SCREEN_PRINT", "OFF", &run_log_state::screen_print_enabled, 0},
        {"QX_PROGRESS_OPTIONS", "OFF", &run_log_state::progress_options_enabled, 0},
        {"QX_PROGRESS", "NONE", &run_log_state::progress_errors_enabled, 0},
        {"QX_PROGRESS", "none", &run_log_state::progress_errors_enabled, 1},
        {"QX_PROGRESS", "SUMMARY", &run_log_state::progress_info_enabled, 0},
        {"QX_PROGRESS", "SUMMARY", &run_log_state::progress_list_ents_enabled, 1},
        {"QX_PROGRESS", "FULL", &run_log_state::progress_debug_enabled, 0},
    };
    for (const auto &c : cases) {
        qx_test::env_guard env;
        env.set(c.name, c.value);
        // The defaults have to be in place before the environment is read, because an unrecognised
        // value leaves a field as it was and would otherwise show the result of the previous row.
        reset_run_log_state();
        read_run_log_environment();
        EXPECT_EQ(g_run_log.*c.field, c.expected) << c.name << "=" << c.value;
    }
    {
        // FULL after NONE-like settings switches all but DEBUG back on.
        qx_test::env_guard env;
        env.set("QX_PROGRESS", "FULL");
        reset_run_log_state();
        // Every level is turned off after the reset, so the 1 expected for warnings can come from
        // nothing but the FULL setting.
        run_log_set_all_levels(0);
        read_run_log_environment();
        EXPECT_EQ(g_run_log.progress_warnings_enabled, 1);
        EXPECT_EQ(g_run_log.progress_debug_enabled, 0);
    }
    reset_run_log_state();
}

TEST(RunLogFlush, MessagesReachTheFileWhenTheProcessIsKilled)
{
    scratch_dir dir;
    std::string path = dir.file("killed.log");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child sets up its own copy of the state and writes three messages at different levels.
    // It uses no test assertions, since a failure recorded in the child would not reach the
    // parent.
    if (pid == 0) {
        reset_run_log_state();
        g_run_log.progress_classify = 1;
        g_run_log.progress_file = fopen(path.c_str(), "w");
        progress_error("Error - one\n");
        progress_warning("two\n");
        progress_info("INFO : three\n");
        // SIGKILL cannot be caught, and stdio gets no chance to flush on the way out. Text still
        // in the buffer would be lost, so the messages must have left the process before their
        // calls returned.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    // Waiting comes before the file is read, so the child has finished writing by then. The status
    // check confirms that it died from a signal and did not reach _exit().
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read_file(path), "ERROR: one\nWARN : two\nINFO : three\n");
}
