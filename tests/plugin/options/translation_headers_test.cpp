// The header records of the loaded-part exports: the banner line of each
// target, the rows of its files, and the assembly script name that the
// GCO record fixes even when quiet stops it.
#include "frame/log/translator_options.h"
#include "plugin/options/read_leg_options.h"
#include "plugin/options/translation_headers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
typedef void (*header_builder)(char **arguments, const char *version);

// Runs one builder on the words and returns what it printed. The words are a copy that ends with
// this call, so nothing a builder keeps for later may point into them.
std::string screen_of(header_builder build, std::vector<std::string> all)
{
    std::vector<char *> argv;
    // By reference: the pointers must lead to the strings in the vector, not to a loop copy that
    // is gone after each step.
    for (auto &w : all)
        argv.push_back(&w[0]);
    // The builders get no count, so the vector ends with a null pointer, as the one passed to main
    // does.
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    build(argv.data(), "27.1.001");
    return testing::internal::GetCapturedStdout();
}

// The "label : value" rows of the record, label trimmed.
std::vector<std::pair<std::string, std::string>> rows_of(const std::string &screen)
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) {
        size_t colon = line.find(" : ");
        // A row starts with four blanks and holds " : "; the banner and other lines are passed
        // over. The rfind from position 0 tests the start of the line only.
        if (line.rfind("    ", 0) != 0 || colon == std::string::npos)
            continue;
        std::string label = line.substr(4, colon - 4);
        // Cuts the padding before the colon: "    NX Part     : a.prt" gives "NX Part". Blanks
        // inside a label stay, as in "CATIA5      Part". For a label of blanks only,
        // find_last_not_of gives npos, which plus one is 0, and the label becomes empty.
        label.erase(label.find_last_not_of(' ') + 1);
        rows.push_back({label, line.substr(colon + 3)});
    }
    return rows;
}
}  // namespace

TEST(TranslationHeaders, EveryTargetNamesItsSystemsAndFiles)
{
    // Clears a script name and call flag left by an earlier test, so that the GCO case starts from
    // the reset options.
    reset_gco_read_options();
    const struct {
        header_builder build;
        std::vector<std::string> vector;
        // The last two cases have the same words and the same rows; only the banner tells
        // "Catia5i" from "CATIA5".
        const char *banner;
        std::vector<std::pair<std::string, std::string>> rows;
    } cases[] = {
        {print_cadds_header,
         {"ug_c4xwrite", "a.prt", "b"},
         "Siemens NX(2406) - CADDS Trannex Version 27.1.001",
         {{"NX Part", "a.prt"}, {"CADDS Part", "b"}}},
        {print_catia_header,
         {"vu_z4udiru", "a.prt", "a.model", "BRACKET"},
         "Siemens NX(2406) - CATIA Trannex Version 27.1.001",
         {{"NX Part", "a.prt"}, {"CATIA Model", "a.model"}, {"CATIA Title", "BRACKET"}}},
        {print_gco_header,
         {"ug_gco", "a.prt", "a.gco"},
         "Siemens NX(2406) - GCO Trannex Version 27.1.001",
         {{"NX Part", "a.prt"}, {"GCO File", "a.gco"}}},
        {print_3dpdf_header,
         {"NX_p3dwrite", "a.prt", "a.pdf"},
         "Siemens NX(2406) - 3DPDF Trannex Version 27.1.001",
         {{"NX Part", "a.prt"}, {"3DPDF File", "a.pdf"}}},
        {print_catia5i_header,
         {"ug_v5write", "a.prt", "a.CATPart"},
         "Siemens NX(2406) - Catia5i Trannex Version 27.1.001",
         {{"NX Part", "a.prt"}, {"CATIA5      Part", "a.CATPart"}}},
        {print_catia5_header,
         {"ug_v5write", "a.prt", "a.CATPart"},
         "Siemens NX(2406) - CATIA5 Trannex Version 27.1.001",
         {{"NX Part", "a.prt"}, {"CATIA5      Part", "a.CATPart"}}},
    };
    for (const auto &c : cases) {
        std::string screen = screen_of(c.build, c.vector);
        EXPECT_NE(screen.find(c.banner), std::string::npos) << screen;
        auto rows = rows_of(screen);
        // The first rows are the builder's; the record may add its own after them.
        ASSERT_GE(rows.size(), c.rows.size()) << screen;
        for (size_t i = 0; i < c.rows.size(); i++)
            EXPECT_EQ(rows[i], c.rows[i]) << c.banner;
        // The colons of the rows stand in one column.
        std::istringstream in(screen);
        // npos means no row seen yet. The first row sets the column and each later one is held to
        // it, including rows the record adds beyond those listed in the case.
        size_t column = std::string::npos;
        for (std::string line; std::getline(in, line);) {
            size_t colon = line.find(" : ");
            if (line.rfind("    ", 0) != 0 || colon == std::string::npos)
                continue;
            if (column == std::string::npos)
                column = colon;
            EXPECT_EQ(colon, column) << line;
        }
    }
}

// The name gets ".bat" unless it already ends in ".bat" or ".cmd". That ending is matched by case:
// "run.cmd" stays as it is, while "RUN.CMD" becomes "RUN.CMD.bat".
TEST(TranslationHeaders, AssemblyScriptNameIsFixedEvenWhenQuiet)
{
    const struct {
        std::string output;
        int quiet;
        const char *file;
    } cases[] = {
        {"run", 0, "run.bat"},         {"run.cmd", 0, "run.cmd"}, {"run.bat", 0, "run.bat"},
        {"RUN.CMD", 0, "RUN.CMD.bat"}, {"run", 1, "run.bat"},
    };
    for (const auto &c : cases) {
        // Comes before the switches are set, and in each round, so that the name checked below is
        // the one this build fixed and not the one of the case before.
        reset_gco_read_options();
        translator_options.assy_script = 1;
        translator_options.quiet = c.quiet;
        std::string screen = screen_of(print_gco_header, {"ug_gco", "assy.prt", c.output});
        ASSERT_NE(translator_options.assy_script_file, nullptr) << c.output;
        EXPECT_STREQ(translator_options.assy_script_file, c.file);
        EXPECT_EQ(translator_options.assy_script_call, 1);
        if (c.quiet) {
            // Quiet drops the whole record, banner included, yet the name and the call flag
            // checked above are set all the same.
            EXPECT_EQ(screen, "") << c.output;
        } else {
            auto rows = rows_of(screen);
            // Stops the test before rows[1] is read from a shorter list.
            ASSERT_GE(rows.size(), 2u) << screen;
            // With the script switch on, the second row carries this label and the completed name,
            // where the plain export above shows "GCO File".
            EXPECT_EQ(rows[1], std::make_pair(std::string("Assembly Script File"), std::string(c.file)));
        }
    }
    // The next export starts without a script file.
    reset_gco_read_options();
    // The last case left "run.bat" and a call flag of 1, so these two checks show that the reset
    // itself clears them.
    EXPECT_EQ(translator_options.assy_script_file, nullptr);
    EXPECT_EQ(translator_options.assy_script_call, 0);
}
