// print_option_table_catia: the rows chosen by the words, the four settings
// corrected on the way, and the XML form.
#include "frame/v4write/option_table_catia.h"
#include "tests/frame/log_fixture.h"
#include "tests/frame/v4write/parse_catia.h"

#include <gtest/gtest.h>

#include <string>

using namespace v4write_test;

namespace {
// The table written for the words, as the progress file holds it.
std::string table_for(const std::vector<std::string> &option_words, const char *mask_file = "")
{
    // The parse comes first because the table is printed from the global options it fills. It also
    // ends its own capture of standard output before returning; googletest aborts when two are
    // active at once.
    parse_catia(option_words);
    qx_test::scratch_dir s;
    std::string path = s.file("progress.log");
    FILE *f = fopen(path.c_str(), "w");
    // The table goes to the stream g_run_log holds, so the scratch file is lent to it for this one
    // call. A pointer left behind after the close would make later logging write to a closed
    // stream.
    g_run_log.progress_file = f;
    testing::internal::CaptureStdout();
    print_option_table_catia(mask_file);
    testing::internal::GetCapturedStdout();
    // Closing flushes the buffered rows, so read_file sees the whole table on disk.
    fclose(f);
    g_run_log.progress_file = nullptr;
    return qx_test::read_file(path);
}

bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}
}  // namespace

TEST(OptionTableCatia, UnknownDrawTypesShowUnknownAndAreReset)
{
    // Printing changes the options it prints: break parses to draw line type 5, is shown as
    // Unknown with solid as the type displayed, and leaves 0 behind.
    std::string t = table_for({"draw_line_type", "break", "draw_point_type", "star"});
    EXPECT_TRUE(has(t, "| Draw Line type | Unknown            | Displayed draw line type solid   |\n")) << t;
    EXPECT_TRUE(has(t, "| Draw Point type | * Star             | Displayed draw point type dot   |\n")) << t;
    EXPECT_EQ(o.draw_line_type, 0);
    EXPECT_EQ(o.draw_point_type, 3);
}

TEST(OptionTableCatia, CorrectionsHappenWithTheTableSwitchedOff)
{
    // A row of the plain form starts with a bar, so a text without one holds no rows; the options
    // must still come out corrected.
    std::string t = table_for({"nooptions", "draw_curve_type", "break"});
    EXPECT_FALSE(has(t, "|")) << t;
    EXPECT_EQ(o.draw_curve_type, 0);
    EXPECT_EQ(o.read_exploded_views, 0);  // no 3D views are read
    table_for({"read_views"});
    EXPECT_EQ(o.read_exploded_views, 1);
}

TEST(OptionTableCatia, XmlFormHasOneOptionsElement)
{
    std::string t = table_for({"progress_xml", "mvs"});
    EXPECT_TRUE(has(t, "<qx_options Description=\"Print of Selected and Default Options\">\n")) << t;
    EXPECT_TRUE(has(t, "</qx_options>\n")) << t;
    EXPECT_TRUE(has(t,
                    "<qx_opt Name=\" mvs           \"  Description=\" Produce a Mainframe (MVS) model \"> ON           "
                    "      </qx_opt>\n"))
        << t;
    // The bare name matches the opening and the closing tag, so neither may be left.
    EXPECT_FALSE(has(table_for({"progress_xml", "nooptions"}), "qx_options"));
}

TEST(OptionTableCatia, KbnUploadStandsForTheReadLegRows)
{
    std::string t = table_for({"upload_KBN", "read_attrs"});
    EXPECT_TRUE(has(t, "| KBN upload    | ON                 | Upload files for KBN             |\n")) << t;
    // The bar before and the blank after each name tie the search to the name cell; a description
    // that mentions the word does not count.
    for (const char *hidden : {"| read_facet ", "| ref_set ", "| read_attrs ", "| read_name "})
        EXPECT_FALSE(has(t, hidden)) << hidden;
    EXPECT_TRUE(has(t, "| ditto         | ON ")) << t;
}

TEST(OptionTableCatia, RowsOfChosenWords)
{
    struct {
        std::vector<std::string> words;
        // The mask name reaches the table through this argument alone: table_for drops the one
        // parse_catia returns, so the first case gives m.txt twice.
        const char *mask;
        const char *row;
    } cases[] = {
        {{"mask", "m.txt"}, "m.txt", "| mask          | m.txt"},
        {{"mdim", "12", "inch"}, "", "| mdim          | 12      inches     | Model Dimension Value            |\n"},
        {{"export_header", "hdr"}, "", "| export_header | hdr "},
        {{"read_pmi", "orient_pmi_in_view"},
         "",
         "| PMI Text angle| OFF                | No PMI text angle in flip check  |\n"},
        {{"read_views", "fit_view"}, "", "| Fit View      | ON                 | Fit the View before read         |\n"},
        {{"trim_infinite_surfs_tol", "0.5", "no_trim_face_surfs"},
         "",
         "|          tol  | 0.5                | except infinite surface types    |\n"},
        {{"plane_boundary", "dot-dash"}, "", "| Plane type    | Dot Dashed         | Solid plane boundary type    |\n"},
        {{"talven_min", "0.25"}, "", "| talven_opt    | MIN-PATCH 0.2500   | Refit with minimum patch width   |\n"},
        {{"sew_check"}, "", "| Sew Checking  | ON Tol 0           | Check edge sewing to model dim   |\n"},
        {{"print_mask"}, "", "| Point         | ON                 |                                  |\n"},
    };
    for (const auto &c : cases) {
        std::string t = table_for(c.words, c.mask);
        EXPECT_TRUE(has(t, c.row)) << c.row << "\n" << t;
    }
}
