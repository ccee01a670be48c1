// The progress file's name and opening, the framing of a run in each form
// (golden files), the final status box and the confirm file.
#include "frame/log/progress_file.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "platform/os/os_process.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using qx_test::env_guard;
using qx_test::expect_golden;
using qx_test::read_file;
using qx_test::scratch_dir;
using qx_test::write_file;

namespace {

using qx_test::CLASSIFIED;
using qx_test::form;
using qx_test::PLAIN;
using qx_test::XML;
using qx_test::XML_CLASSIFIED;

// Run log and option state back to their start values at both ends.
struct framing_state {
    // Members are static functions over g_run_log and translator_options, so a test that leaves
    // before its end still hands clean globals to the next one through the destructor.
    framing_state() { reset(); }
    ~framing_state()
    {
        // A test that stops at a failed ASSERT may leave the stream open. It is closed here, and
        // the pointer cleared, before the reset touches the run log.
        if (g_run_log.progress_file)
            fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
        reset();
    }
    static void reset()
    {
        // The run log reset comes first, so that the two codes hold whatever it leaves there. The
        // codes 'c' and 'u' are the "cu" in the built name qxcprogresscu.log.
        reset_run_log_state();
        g_run_log.input_system_code = 'c';
        g_run_log.output_system_code = 'u';
        translator_options.viewer = 0;
        translator_options.confirm = 0;
        translator_options.read_status = 0;
        translator_options.write_status = 0;
    }
    // The four forms are two independent switches: XML_CLASSIFIED sets both flags and PLAIN clears
    // both. Both are written on each call, so no flag survives from an earlier form.
    void set_form(form f)
    {
        g_run_log.progress_xml = f == XML || f == XML_CLASSIFIED;
        g_run_log.progress_classify = f == CLASSIFIED || f == XML_CLASSIFIED;
    }
    // Closing comes before reading because text still in the stdio buffer is not in the file yet.
    // The name and the form flags are left alone, so a test can open the same file again; the null
    // pointer keeps the destructor from closing the stream twice.
    std::string close()
    {
        if (g_run_log.progress_file)
            fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
        return read_file(g_run_log.progress_file_name ? g_run_log.progress_file_name : "");
    }
};

// The local time of the banner, as the calendar text of the C library
// ("Tue Dec 15 16:27:13 2026"), becomes "<time>".
std::string without_time(const std::string &text)
{
    // In the shape 'A' stands for an upper case letter, 'a' for a lower case one, '9' for a digit
    // and '_' for a digit or the blank that pads a day below 10. Spaces and colons stand for
    // themselves. Without the terminating null it is 24 characters long.
    static const char shape[] = "Aaa Aaa _9 99:99:99 9999";
    const size_t n = sizeof shape - 1;
    // Reads n characters from the given position without a bounds check, so the caller must know
    // that many are left.
    auto fits = [&](size_t at) {
        for (size_t k = 0; k < n; k++) {
            // The character class functions are undefined for negative values, which a plain char
            // above 127 can be. The progress text may hold such bytes.
            unsigned char c = static_cast<unsigned char>(text[at + k]);
            bool ok = shape[k] == 'A'   ? isupper(c)
                      : shape[k] == 'a' ? islower(c)
                      : shape[k] == '9' ? isdigit(c)
                      : shape[k] == '_' ? (c == ' ' || isdigit(c))
                                        : c == static_cast<unsigned char>(shape[k]);
            if (!ok)
                return false;
        }
        return true;
    };
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // The length test must stand first, since it is what keeps fits() inside the text. A match
        // skips all 24 characters at once; otherwise one character is copied and the scan moves on
        // by one, so every time in the text is replaced, not just the first.
        if (i + n <= text.size() && fits(i)) {
            out += "<time>";
            i += n;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Checks the XML well-formedness of a progress file the test wrote.
void expect_well_formed(const std::string &path)
{
    std::string why;
    // The reason and the whole file are streamed only when the check fails, so a passing test does
    // not read the file here.
    EXPECT_TRUE(qx_test::xml_well_formed(path, &why)) << why << read_file(path);
}

// One whole run as v4read_vo2406 frames it, with the main's texts.
void framed_run(const char *part)
{
    const char *const labels[] = {"CATIA Model", "NX Part"};
    // The ampersand, the angle brackets and the blank are there on purpose: they must be escaped
    // in the XML form and come through unchanged in the plain form.
    const char *const values[] = {"/models/a&b <1>.model", part};
    print_banner("CATIA", "", "Siemens NX", "(2406)", "27.1.001", 2, labels, values);
    // This element is written straight to the stream, not through the run log, so xml_section has
    // to be set by hand to match. It must name the options section while print_system_info runs
    // and go back to none once the element is closed.
    if (g_run_log.progress_xml) {
        fputs("<qx_options Description=\"Print of Selected and Default Options\">\n", g_run_log.progress_file);
        g_run_log.xml_section = XML_SECTION_OPTIONS;
    }
    print_system_info();
    if (g_run_log.progress_xml) {
        fputs("</qx_options>\n", g_run_log.progress_file);
        g_run_log.xml_section = XML_SECTION_NONE;
    }
    // The calls between each begin and end belong to that leg, and the final status is printed
    // while the write leg is still open. Moving a line across these calls changes the section it
    // lands in, and with it the golden files.
    begin_read_leg("CATIA V4", "27.1.001");
    progress_info("INFO : reading \"%s\"\n", "a&b");
    progress_error("Error - element %d <bad>\n", 7);
    end_read_leg();
    begin_write_leg("GCO", "27.1.001");
    progress_write_ents("INFO : wrote %d\n", 3);
    print_final_status("Siemens NX", "(2406)", part, 1, 1);
    end_write_leg();
    // Printed after the write leg has ended, when no section is open. The plain form may show it,
    // but the XML form has to drop it, since text there would stand outside the elements of the
    // run.
    progress_info("CATIA->UG returning completion code %d\n", 0);
    end_progress_xml();
}

std::string framed_run_text(form f)
{
    // The directory is declared before the state and so outlives it: the progress file is closed
    // before the destructor of the directory runs.
    scratch_dir dir;
    framing_state state;
    state.set_form(f);
    set_progress_file_name(dir.file("qxcprogresscu.log").c_str());
    // An EXPECT, because the ASSERT macros leave the function with a bare return and do not
    // compile in one that returns a string.
    EXPECT_EQ(open_progress_file(), 0);
    // The run also prints to the screen. That output is captured only to keep it out of the test
    // log and is thrown away; the text under test is the file's.
    testing::internal::CaptureStdout();
    framed_run("out & \"part\".prt");
    testing::internal::GetCapturedStdout();
    // The file must be closed before the well-formedness check reads it by name. The form flag
    // outlives the close, so it can still be asked afterwards.
    std::string text = state.close();
    if (g_run_log.progress_xml)
        expect_well_formed(dir.file("qxcprogresscu.log"));
    // The scratch directory differs from run to run.
    for (size_t at; (at = text.find(dir.path)) != std::string::npos;)
        text.replace(at, dir.path.size(), "<dir>");
    return without_time(text);
}
}  // namespace

// Each row gives the variables, the two system codes and the expected name. QXC_PROG_FILE gives a
// whole name; the others give a directory, tried in the order QXC_TEMP_DIR, TEMP, TMP, then /tmp.
// A value of one character is passed over, so "q" falls through to "/t", and "/q/" gets no second
// slash. A slash or a tab as a code puts the process id in place of both codes, while '#' and a
// blank are kept.
TEST(ProgressFileName, FromVariablesInOrder)
{
    framing_state state;
    const std::string pid = std::to_string(os_process_id());
    struct {
        const char *prog, *qxc_temp, *temp, *tmp;
        char in, out;
        std::string expected;
    } cases[] = {
        {"/logs/run.log", "/q", "/t", "/m", 'c', 'u', "/logs/run.log"},
        {"x", "/q", nullptr, nullptr, 'c', 'u', "/q/qxcprogresscu.log"},  // one character: ignored
        {nullptr, "/q/", "/t", nullptr, 'c', 'u', "/q/qxcprogresscu.log"},
        {nullptr, "q", "/t", "/m", 'c', 'u', "/t/qxcprogresscu.log"},
        {nullptr, nullptr, "x", "/m", 'c', 'u', "/m/qxcprogresscu.log"},
        {nullptr, nullptr, nullptr, nullptr, 'c', 'u', "/tmp/qxcprogresscu.log"},
        {nullptr, "/q", nullptr, nullptr, 'c', '/', "/q/qxcprogress_" + pid + ".log"},
        {nullptr, "/q", nullptr, nullptr, '\t', 'u', "/q/qxcprogress_" + pid + ".log"},
        {nullptr, "/q", nullptr, nullptr, '#', ' ', "/q/qxcprogress# .log"},
    };
    for (const auto &c : cases) {
        env_guard env;
        env.set("QXC_PROG_FILE", c.prog);
        env.set("QXC_TEMP_DIR", c.qxc_temp);
        env.set("TEMP", c.temp);
        env.set("TMP", c.tmp);
        // The codes are read when the name is made, so they have to be in place before the call.
        g_run_log.input_system_code = c.in;
        g_run_log.output_system_code = c.out;
        make_progress_file_name();
        EXPECT_EQ(std::string(g_run_log.progress_file_name), c.expected);
    }
}

TEST(ProgressFileOpen, NewFileAndFailures)
{
    scratch_dir dir;
    framing_state state;
    // One capture spans all the opens, so the messages of the three failures are looked for
    // together at the end.
    testing::internal::CaptureStdout();
    // A new XML file gets its prologue at once.
    g_run_log.progress_xml = 1;
    set_progress_file_name(dir.file("new.log").c_str());
    EXPECT_EQ(open_progress_file(), 0);
    EXPECT_EQ(state.close(), "<?xml version=\"1.0\" ?>\n<qx_progress>\n");
    // A directory is an existing name that cannot be opened.
    set_progress_file_name(dir.path.c_str());
    EXPECT_EQ(open_progress_file(), -1);
    // The parent directory is missing, so the name does not exist and the "New" message is
    // expected, not the "Existing" one that the directory above gives.
    set_progress_file_name(dir.file("no/such/dir.log").c_str());
    EXPECT_EQ(open_progress_file(), -1);
    // Appending needs an existing file.
    g_run_log.append_progress = 1;
    set_progress_file_name(dir.file("missing.log").c_str());
    EXPECT_EQ(open_progress_file(), -1);
    std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_NE(screen.find("Failed To Open Existing Progress File\nCheck permissions on file [" + dir.path + "]\n"),
              std::string::npos);
    EXPECT_NE(screen.find("Failed To Open New Progress File\n"), std::string::npos);
    EXPECT_NE(screen.find("Failed To Append Progress File [" + dir.file("missing.log") + "] (dosnt exists)\n"),
              std::string::npos);
    // A failed open must leave the pointer null, because other code takes a non-null pointer for
    // an open stream and would write to it or close it.
    EXPECT_EQ(g_run_log.progress_file, nullptr);
}

TEST(ProgressFileOpen, AppendedFileKeepsItsContentAndXmlStaysOneDocument)
{
    scratch_dir dir;
    framing_state state;
    std::string path = dir.file("shared.log");
    set_progress_file_name(path.c_str());
    // Plain form: nothing is written at the start of an appended file.
    write_file(path, "first run\n");
    g_run_log.append_progress = 1;
    ASSERT_EQ(open_progress_file(), 0);
    progress_info("second run\n");
    EXPECT_EQ(state.close(), "first run\nsecond run\n");
    // XML form: two runs in one file, one prologue, one well-formed document.
    g_run_log.append_progress = 0;
    g_run_log.progress_xml = 1;
    testing::internal::CaptureStdout();
    for (int run = 0; run < 2; run++) {
        ASSERT_EQ(open_progress_file(), 0);
        framed_run("p.prt");
        state.close();
        // Only the second pass appends. It has to continue inside the root element although the
        // first run already ended it with end_progress_xml.
        g_run_log.append_progress = 1;
    }
    testing::internal::GetCapturedStdout();
    std::string text = read_file(path);
    // Equal positions from the front and from the back mean that the prologue is not repeated.
    // Different positions for the header in the next check mean that it occurs at least twice,
    // once for each run.
    EXPECT_EQ(text.find("<?xml"), text.rfind("<?xml"));
    EXPECT_NE(text.find("<qx_header"), text.rfind("<qx_header")) << "two runs";
    expect_well_formed(path);
}

TEST(ProgressFileOpen, BuiltNameNeverFollowsALink)
{
    scratch_dir dir;
    framing_state state;
    env_guard env;
    env.set("QXC_PROG_FILE", nullptr);
    env.set("QXC_TEMP_DIR", dir.path.c_str());
    std::string victim = dir.file("victim.txt");
    write_file(victim, "keep me\n");
    ASSERT_EQ(symlink(victim.c_str(), dir.file("qxcprogresscu.log").c_str()), 0);
    make_progress_file_name();
    testing::internal::CaptureStdout();
    // The open must fail without touching the target: the victim keeps its text, so it was not
    // even truncated through the link.
    EXPECT_EQ(open_progress_file(), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(read_file(victim), "keep me\n");
    // A name the user gives is taken as it is.
    env.set("QXC_PROG_FILE", dir.file("qxcprogresscu.log").c_str());
    make_progress_file_name();
    // The path is the same as before and only its source differs, so the refusal depends on how
    // the name came about. Opening follows the link and empties the target, which is why "keep me"
    // is gone below.
    EXPECT_EQ(open_progress_file(), 0);
    progress_info("through the link\n");
    state.close();
    EXPECT_EQ(read_file(victim), "through the link\n");
}

TEST(RunFraming, PlainRunMatchesGolden)
{
    std::string text = framed_run_text(PLAIN);
    expect_golden("framing_plain.txt", text);
    // The box: every line as long as the others and ending in an asterisk.
    EXPECT_NE(text.find("  * CATIA - Siemens NX(2406) Trannex Version 27.1.001"), std::string::npos);
    // Labels are padded to the longest one, here "Progress File" with 13 characters, so "CATIA
    // Model" gets two blanks before the " : ". The values stand unescaped in this form.
    EXPECT_NE(text.find("    CATIA Model   : /models/a&b <1>.model\n"
                        "    NX Part       : out & \"part\".prt\n"
                        "    Progress File : "),
              std::string::npos);
}

TEST(RunFraming, ClassifiedRunMatchesGolden)
{
    expect_golden("framing_classified.txt", framed_run_text(CLASSIFIED));
}

TEST(RunFraming, XmlRunMatchesGoldenAndIsWellFormed)
{
    std::string text = framed_run_text(XML);
    expect_golden("framing_xml.xml", text);
    // No section is open for the completion line.
    EXPECT_EQ(text.find("returning completion code"), std::string::npos);
}

TEST(RunFraming, XmlWithClassifiedRunMatchesGoldenAndIsWellFormed)
{
    expect_golden("framing_xml_classified.xml", framed_run_text(XML_CLASSIFIED));
}

TEST(RunFraming, BannerBoxLinesAllOfOneWidth)
{
    framing_state state;
    // The second pass, with viewer set, expects another title and no list of labels below the box.
    for (int viewer = 0; viewer < 2; viewer++) {
        translator_options.viewer = viewer;
        const char *const labels[] = {"A much longer label than usual", "GCO file"};
        const char *const values[] = {"v1", "v2"};
        testing::internal::CaptureStdout();
        print_banner("GCO", "", "Siemens NX", "(2406)", "27.1.001", 2, labels, values);
        std::string screen = testing::internal::GetCapturedStdout();
        std::vector<std::string> box;
        std::istringstream in(screen);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("  *", 0) == 0)
                box.push_back(line);
        ASSERT_EQ(box.size(), 4u);
        for (const auto &l : box) {
            EXPECT_EQ(l.size(), box[0].size()) << l;
            EXPECT_EQ(l.back(), '*') << l;
        }
        if (viewer) {
            EXPECT_NE(screen.find("  * Siemens NX(2406) Write Version 27.1.001 "), std::string::npos);
            EXPECT_EQ(screen.find("GCO file"), std::string::npos);
            EXPECT_EQ(screen.find("Progress File"), std::string::npos);
        } else {
            // The longest label has 30 characters. "GCO file" has 8 and so needs 22 blanks;
            // "Progress File" has 13 and needs 17, and the 18th blank here belongs to the " : "
            // that follows.
            EXPECT_NE(screen.find("    A much longer label than usual : v1\n"
                                  "    GCO file" +
                                  std::string(22, ' ') +
                                  " : v2\n"
                                  "    Progress File" +
                                  std::string(18, ' ') + ": "),
                      std::string::npos);
        }
    }
}

TEST(RunFraming, SystemInformationEvenWithInfoOff)
{
    scratch_dir dir;
    framing_state state;
    testing::internal::CaptureStdout();
    // No progress file is open yet, so this call can only reach the screen and must cope with a
    // null stream.
    print_system_info();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n  System Information   : Linux\n");
    set_progress_file_name(dir.file("p.log").c_str());
    ASSERT_EQ(open_progress_file(), 0);
    // The line has to reach the file although info output is off, and the switch must read 0 again
    // afterwards, so that the lines that follow stay off.
    g_run_log.progress_info_enabled = 0;
    print_system_info();
    EXPECT_EQ(g_run_log.progress_info_enabled, 0);
    EXPECT_EQ(state.close(), "\n  System Information   : Linux\n");
}

// Negative statuses speak of an updated file and the others mostly of a created one. Status 7
// shows that a value without a text of its own counts as created. A read status other than 0
// changes the message for Siemens NX, but for GCO only when viewer is set: the same status gives
// "successfully created" without it.
TEST(FinalStatus, MessageByStatusAndReadErrors)
{
    framing_state state;
    struct {
        int status;
        int read_status;
        int viewer;
        const char *type;
        const char *message;
    } cases[] = {
        {0, 0, 0, "Siemens NX", "Incomplete Siemens NX(2406) file created"},
        {1, 0, 0, "Siemens NX", "Siemens NX(2406) file successfully created"},
        {1, 1, 0, "Siemens NX", "Siemens NX(2406) file created - read errors in translation"},
        {7, 1, 0, "Siemens NX", "Siemens NX(2406) file created - read errors in translation"},
        {1, 1, 0, "GCO", "GCO(2406) file successfully created"},
        {1, 1, 1, "GCO", "GCO(2406) file created - read errors in translation"},
        {1, 1, 0, "ZYM", "ZYM(2406) file successfully created"},
        {2, 0, 0, "Siemens NX", "No data written to Siemens NX(2406) file"},
        {3, 0, 0, "Siemens NX", "Failure to write file data to Siemens NX(2406)"},
        {4, 0, 0, "Siemens NX", "Complete Siemens NX(2406) file created but some solids may be open"},
        {-1, 0, 0, "Siemens NX", "Siemens NX(2406) file successfully updated"},
        {-1, 2, 0, "Siemens NX", "Siemens NX(2406) file updated - read errors in translation"},
        {-2, 0, 0, "Siemens NX", "Incomplete Siemens NX(2406) file updated"},
        {-3, 0, 0, "Siemens NX", "Siemens NX(2406) file output with errors found"},
    };
    for (const auto &c : cases) {
        translator_options.read_status = c.read_status;
        translator_options.viewer = c.viewer;
        testing::internal::CaptureStdout();
        EXPECT_EQ(print_final_status(c.type, "(2406)", "part.prt", 1, c.status), 0);
        std::string screen = testing::internal::GetCapturedStdout();
        // The leading asterisk ties the message to the start of a box line, and the blank after it
        // is there even for the longest text, as the box leaves one before its right edge.
        EXPECT_NE(screen.find("  * " + std::string(c.message) + " "), std::string::npos) << c.status << " " << screen;
        bool name_shown = screen.find("part.prt") != std::string::npos;
        // With statuses 2 and 3 nothing usable was written, so the box must not name a file.
        EXPECT_EQ(name_shown, c.status != 2 && c.status != 3) << c.status;
    }
}

TEST(FinalStatus, BoxInEachFormAndFooterSwitch)
{
    scratch_dir dir;
    framing_state state;
    set_progress_file_name(dir.file("p.log").c_str());
    // Plain form: the screen box, the same lines at FOOTER level.
    ASSERT_EQ(open_progress_file(), 0);
    testing::internal::CaptureStdout();
    print_final_status("Siemens NX", "(2406)", "/parts/p.prt", 3, 1);
    std::string screen = testing::internal::GetCapturedStdout();
    // The box is as wide as the message (42 characters), the longest text.
    const std::string stars = "  " + std::string(46, '*') + "\n";
    EXPECT_EQ(screen, stars +
                          "  * Siemens NX(2406) file successfully created *\n"
                          "  * /parts/p.prt" +
                          std::string(31, ' ') +
                          "*\n"
                          "  * 3 Files created" +
                          std::string(28, ' ') + "*\n" + stars);
    EXPECT_EQ(state.close(), screen);
    // XML form: one element whose values are escaped; a name that is not
    // UTF-8 is taken as Latin-1.
    g_run_log.progress_xml = 1;
    ASSERT_EQ(open_progress_file(), 0);
    testing::internal::CaptureStdout();
    // The blank after \xe9 also ends the escape, which would otherwise take in any hex digits that
    // follow. The byte must come out as the UTF-8 pair c3 a9. Unlike the box, the XML element
    // gives the name for status 2 as well.
    print_final_status("Siemens NX", "(2406)", "/p/caf\xe9 & \"x\".prt", 1, 2);
    // With two parts the element gets No_of_parts; the element for a single part above has none.
    print_final_status("Siemens NX", "(2406)", "two.prt", 2, 1);
    testing::internal::GetCapturedStdout();
    end_progress_xml();
    std::string xml = state.close();
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" ?>\n<qx_progress>\n"
              "<qx_foot Output_type=\"Siemens NX\" Version=\"(2406)\" \n"
              "  Name=\"/p/caf\xc3\xa9 &amp; &quot;x&quot;.prt\"\n"
              "  Message=\"No data written to Siemens NX(2406) file\"/>\n"
              "<qx_foot Output_type=\"Siemens NX\" Version=\"(2406)\" No_of_parts=\"2\" \n"
              "  Name=\"two.prt\"\n"
              "  Message=\"Siemens NX(2406) file successfully created\"/>\n"
              "</qx_progress>\n");
    expect_well_formed(dir.file("p.log"));
    // FOOTER off: nothing reaches the file, the screen still shows the box.
    g_run_log.progress_xml = 0;
    g_run_log.progress_footer_enabled = 0;
    // Opening without appending empties the file, so the empty text below shows both that the
    // earlier XML is gone and that no footer was written.
    ASSERT_EQ(open_progress_file(), 0);
    testing::internal::CaptureStdout();
    print_final_status("Siemens NX", "(2406)", "p.prt", 1, 1);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(state.close(), "");
}

// The line is a code, then a comma and the message if there is one. A write status other than 0
// gives 2 and outranks the read status, so -998 with a write error is 2. With no write error -998
// gives 13, the read status 5 gives 1, and 0 gives 0.
TEST(ConfirmFile, CodeFromReadAndWriteStatus)
{
    scratch_dir dir;
    framing_state state;
    env_guard env;
    env.set("TEMP", dir.path.c_str());
    translator_options.confirm = 3;
    std::string path = dir.file("qx_confirm3");
    struct {
        int read_status, write_status;
        const char *message;
        const char *line;
    } cases[] = {
        {0, 0, "out.prt", "0,out.prt\n"}, {5, 0, "out.prt", "1,out.prt\n"},    {-998, 0, "out.prt", "13,out.prt\n"},
        {0, 1, "out.prt", "2,out.prt\n"}, {-998, 1, "out.prt", "2,out.prt\n"}, {0, 0, nullptr, "0\n"},
    };
    std::string expected;
    for (const auto &c : cases) {
        translator_options.read_status = c.read_status;
        translator_options.write_status = c.write_status;
        EXPECT_EQ(write_confirm_file(c.message), 0);
        expected += c.line;
    }
    EXPECT_EQ(read_file(path), expected) << "lines are appended";
    // A message over 1000 characters leaves the code alone.
    translator_options.read_status = 0;
    translator_options.write_status = 0;
    testing::internal::CaptureStdout();
    // At 1001 characters the message is dropped but the call still succeeds and writes "0"; 1000
    // characters is the longest message that is kept.
    EXPECT_EQ(write_confirm_file(std::string(1001, 'm').c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "QX Confirm file name too long !\n");
    EXPECT_EQ(write_confirm_file(std::string(1000, 'm').c_str()), 0);
    expected += "0\n0," + std::string(1000, 'm') + "\n";
    EXPECT_EQ(read_file(path), expected);
    // No confirm number: nothing.
    translator_options.confirm = 0;
    EXPECT_EQ(write_confirm_file("x"), 0);
    EXPECT_EQ(read_file(path), expected);
    // A directory that does not exist.
    translator_options.confirm = 3;
    env.set("TEMP", dir.file("none").c_str());
    EXPECT_EQ(write_confirm_file("x"), -1);
}

// A confirm line the disk cannot take (here a file size limit just past
// what the file holds, as a full TEMP gives): the file keeps no cut line
// and no empty file is left, the write status makes the code a failure,
// and the last box says the failure.
TEST(ConfirmFile, ALineTheDiskCannotTakeLeavesTheFileAsItWasAndFailsTheRun)
{
    scratch_dir dir;
    framing_state state;
    env_guard env;
    env.set("TEMP", dir.path.c_str());
    FILE *progress = tmpfile();
    ASSERT_NE(progress, nullptr);
    // Set by hand, without open_progress_file. From here on the state's destructor closes the
    // stream if an ASSERT ends the test early.
    g_run_log.progress_file = progress;
    // Longer than what the run writes meanwhile to its other files.
    const std::string earlier = std::string(8000, 'x') + "\n";
    // The confirm line "0,out.prt" with its newline is 10 bytes. In the first row the limit is
    // 8001 + 3 bytes, so the write starts and is cut after 3, and those bytes must be taken back
    // out.
    struct Case {
        const char *name;
        const char *before;  // the file's text before the run, null for none
        rlim_t room;         // bytes the disk takes past it
    } cases[] = {
        {"an earlier line kept, the new one cut", earlier.c_str(), 3},
        {"an earlier line kept, no room at all", earlier.c_str(), 0},
        {"no file before, no room", nullptr, 0},
    };
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit fails with an error that the code under test can handle.
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    int n = 10;
    for (const Case &c : cases) {
        translator_options.confirm = ++n;
        // The failure sets this to 1, so it goes back to 0 for each case; otherwise the check
        // below would pass on the value left by the case before.
        translator_options.write_status = 0;
        std::string path = dir.file("qx_confirm" + std::to_string(n));
        if (c.before)
            write_file(path, c.before);
        struct rlimit limit = old_limit;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again after the call.
        limit.rlim_cur = (c.before ? strlen(c.before) : 0) + c.room;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        // The limit holds for every file the process writes, so text still buffered for the
        // progress file goes out before it comes down.
        fflush(progress);
        testing::internal::CaptureStdout();
        int result = write_confirm_file("out.prt");
        // The old limit returns before any check, so that failure messages and the next case's
        // files are not held to it.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::string screen = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, -1) << c.name;
        struct stat st;
        if (c.before)
            EXPECT_EQ(read_file(path), c.before) << c.name;
        else
            EXPECT_NE(stat(path.c_str(), &st), 0) << c.name << ": an empty confirm file is left";
        EXPECT_EQ(translator_options.write_status, 1) << c.name;
        // With no room at all the screen's capture cannot take it either.
        if (c.before) {
            EXPECT_NE(screen.find("cannot write the confirm file"), std::string::npos) << screen;
            EXPECT_NE(screen.find("Failure to write file data to confirm"), std::string::npos) << screen;
        }
        // Whatever the call left in the stdio buffer is written now that there is room, and can be
        // read back at the end.
        fflush(progress);
    }
    signal(SIGXFSZ, old_handler);
    fflush(progress);
    rewind(progress);
    std::string text;
    for (int ch; (ch = fgetc(progress)) != EOF;)
        text += char(ch);
    EXPECT_NE(text.find("Error: cannot write the confirm file"), std::string::npos) << text;
    // The pointer is cleared before the close, or the destructor of the state would close the same
    // stream again.
    g_run_log.progress_file = nullptr;
    fclose(progress);
}

TEST(ConfirmFile, WithoutTempTheRunLogTemporaryDirectoryIsUsed)
{
    scratch_dir dir;
    framing_state state;
    env_guard env;
    // QXC_TEMP_DIR, which the naming of the progress file also looks at, takes over here because
    // TEMP is not set.
    env.set("TEMP", nullptr);
    env.set("QXC_TEMP_DIR", dir.path.c_str());
    translator_options.confirm = 4;
    EXPECT_EQ(write_confirm_file("out.prt"), 0);
    EXPECT_EQ(read_file(dir.file("qx_confirm4")), "0,out.prt\n");
}

TEST(ConfirmFile, EarlyConfirmTakesTheLastNumberFromTheWords)
{
    scratch_dir dir;
    framing_state state;
    env_guard env;
    env.set("TEMP", dir.path.c_str());
    translator_options.read_status = -998;
    // The number 6 must win over 5, and the last "confirm" has no word after it, so the search
    // must neither read past the end nor lose the number already found.
    std::vector<std::string> w = {"v4read", "in", "out.prt", "confirm", "5", "confirm", "6", "confirm"};
    std::vector<char *> words;
    // The pointers lead into the strings of w, as argv needs writable text. They hold only as long
    // as w is unchanged, which is why words is cleared and filled again after w gets new words
    // below.
    for (auto &s : w)
        words.push_back(&s[0]);
    EXPECT_EQ(write_early_confirm_file((int)words.size(), words.data(), "out.prt"), 0);
    EXPECT_EQ(read_file(dir.file("qx_confirm6")), "13,out.prt\n");
    EXPECT_EQ(read_file(dir.file("qx_confirm5")), "");
    // Not a number: no confirm file.
    translator_options.confirm = 0;
    w = {"v4read", "confirm", "x"};
    words.clear();
    for (auto &s : w)
        words.push_back(&s[0]);
    EXPECT_EQ(write_early_confirm_file((int)words.size(), words.data(), "m"), 0);
    EXPECT_EQ(translator_options.confirm, 0);
    // A number set already is kept.
    translator_options.confirm = 7;
    // The words still hold "confirm" without a number, and the 7 set beforehand must survive them.
    // The code is 13 again because the read status is still -998.
    EXPECT_EQ(write_early_confirm_file((int)words.size(), words.data(), "m"), 0);
    EXPECT_EQ(read_file(dir.file("qx_confirm7")), "13,m\n");
}

TEST(TextFiles, WriteLineAndClose)
{
    scratch_dir dir;
    framing_state state;
    FILE *f = fopen(dir.file("t.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    write_text_line(f, "line");
    // A null text gives an empty line, the second newline in the expected file.
    write_text_line(f, nullptr);
    EXPECT_EQ(close_text_file(f), 0);
    EXPECT_EQ(read_file(dir.file("t.txt")), "line\n\n");
    set_progress_file_name(dir.file("p.log").c_str());
    ASSERT_EQ(open_progress_file(), 0);
    // Closing a null stream is reported as an error, and the message goes to the progress file,
    // which is opened here just to catch it.
    EXPECT_EQ(close_text_file(nullptr), -1);
    EXPECT_EQ(state.close(), "Error in close of text file\n");
}
