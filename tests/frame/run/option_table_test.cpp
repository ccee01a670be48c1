// The option table: the rows of a default run character for character, the
// rows that options add, the mask rows, and the XML form keeping every
// row's value.
#include "catia4_read/file/masks.h"
#include "frame/run/command_line.h"
#include "frame/run/option_table.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Gives each test a fresh progress file and default options and masks. A test calls parse to fill
// the global options, then table or rows to print them into the progress file and read the text
// back. The options, masks and log state are globals, so both SetUp and TearDown reset them.
class OptionTableTest : public ::testing::Test {
protected:
    qx_test::scratch_dir dir_;
    // Must stay below dir_, because members are initialised in the order of declaration and this
    // one uses the folder.
    std::string path_ = dir_.file("progress.log");
    void SetUp() override
    {
        reset_run_log_state();
        set_default_translator_options();
        reset_selection_masks_cat();
        clear_set_mask_cat();
        clear_tag_mask_cat();
        g_run_log.progress_file = fopen(path_.c_str(), "w");
    }
    void TearDown() override
    {
        // A test may have closed the file itself and left a null pointer here, as the XML test
        // does; closing it again would be an error.
        if (g_run_log.progress_file)
            fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
        reset_run_log_state();
        set_default_translator_options();
        clear_set_mask_cat();
        clear_tag_mask_cat();
    }
    // The options of a command line (keywords after the two file names).
    void parse(std::vector<std::string> keywords)
    {
        // The parser expects a full argument list, so the program name and the two file names go
        // in front of the keywords.
        keywords.insert(keywords.begin(), {"v4read_vo2406", "in.model", "out.prt"});
        // These pointers lead into the strings of keywords, so they are taken only after the
        // insert, which can move the strings. Nothing may be added to keywords from here until the
        // parser has returned.
        std::vector<char *> words;
        for (auto &w : keywords)
            words.push_back(&w[0]);
        char mask_file[MASK_FILE_NAME_SIZE];
        // Whatever the parser prints is captured and dropped, to keep it out of the test output.
        testing::internal::CaptureStdout();
        parse_command_line(static_cast<int>(words.size()), words.data(), mask_file);
        testing::internal::GetCapturedStdout();
    }
    std::string table(const char *mask_file = "")
    {
        // The file is read back by name while still open for writing, hence the flush. The result
        // holds everything written since the file was last opened, so a test that prints a second
        // table reopens the file with "w" first to drop the first one.
        print_option_table(mask_file);
        fflush(g_run_log.progress_file);
        return qx_test::read_file(path_);
    }
    // The table from its head on (the system lines above it vary by machine).
    std::string rows(const char *mask_file = "")
    {
        std::string t = table(mask_file);
        // An empty result means that no table was printed at all, which is what the nooptions test
        // relies on.
        size_t head = t.find("+-----");
        return head == std::string::npos ? "" : t.substr(head);
    }
    static bool has_row(const std::string &text, const std::string &row)
    {
        // The newline on each side makes the match cover whole lines, so a row with extra text at
        // either end does not count. A row argument may itself contain newlines; it then also
        // proves that those lines follow each other directly.
        return text.find("\n" + row + "\n") != std::string::npos;
    }
};
}  // namespace

TEST_F(OptionTableTest, DefaultRunRowsMatchTheGoldenFile)
{
    // golden/option_table_default.txt: every row is one the defaults select:
    // model 1 (model_number), the concat_assy and delete_parts OFF rows
    // (both 0), create_ materials OFF, remove_axis_ OFF, show info and read
    // face col (1), Pipelines UNGROUP and Axis Txt name ON (always rows),
    // facet_colour OFF, poly_sol ON (6297), wr_attrs ON (1), Heal NX bodies 0.0095,
    // keep bodies OFF, Solid Summary ON, no_match OFF, nocheck ON,
    // fix small feat and fix opensolid OFF (default), pstolmodel factor 3,
    // brep_prep ON, pssew -1 (260198 with no tolerance), PS fixup and fix
    // degen ON (default), face_edge_tol 0.0000060 Metres, fix pdegen and
    // validate_solid OFF (default), keep bodies OFF again (keep_bodies),
    // repair bodies ON, Surf Monikers ON, Polys to tris ON, the closing rule.
    qx_test::expect_golden("option_table_default.txt", rows());
}

TEST_F(OptionTableTest, OptionsAddTheirRows)
{
    // Inches show up as the factor 25.4, and the layer keyword of cvm as mode 2. The entity colour
    // takes three numbers, printed in columns of three characters.
    parse({"units", "inches", "from", "5", "confirm", "2", "max_nerr", "7", "psver", "31", "pstolmin", "0.00001", "cvm",
           "layer", "entity_colour", "255", "0", "7", "assoc"});
    std::string t = rows("my masks.txt");
    EXPECT_TRUE(has_row(t, "| mask          | my masks.txt                                          |"));
    EXPECT_TRUE(has_row(t, "| from          | 5                  | GCO id to start output from      |"));
    EXPECT_TRUE(has_row(t, "| units         | 25.4               | Units Factor (1.0 = mm.)         |"));
    EXPECT_TRUE(has_row(t, "| assoc         | ON                 | Produce Associative Dimensions   |"));
    EXPECT_TRUE(has_row(t, "| confirm       | ON                 | Create file containing exit code |"));
    EXPECT_TRUE(has_row(t, "| max no. err's | 7                  | Maximnum number of err's         |"));
    EXPECT_TRUE(has_row(t, "| psver         | 31.0               | Parasolid transmit file version  |"));
    EXPECT_TRUE(has_row(t, "| pstolmin      |  0.0000100 Metres  | Tolerant Modelling Minimum Value |"));
    EXPECT_TRUE(has_row(t, "| cvm           | 2                  | Layer Colour Visualization Mode  |"));
    EXPECT_TRUE(has_row(t, "| entity colour | 255 0   7          | Colour all entities              |"));
    // Only a start id was given, so there must be no row for an end id.
    EXPECT_EQ(t.find("| to "), std::string::npos);
}

TEST_F(OptionTableTest, DefaultValuesPrintNoRow)
{
    // Both options are given explicitly but with their default values, so the table has to judge
    // by value and not by whether the keyword was present.
    parse({"units", "mm", "pstolmin", "0.000005"});
    std::string t = rows();
    EXPECT_EQ(t.find("| units "), std::string::npos);
    EXPECT_EQ(t.find("| pstolmin "), std::string::npos);
}

TEST_F(OptionTableTest, LongNamesGoOnALineOfTheirOwn)
{
    // The two lengths sit on either side of the limit: 49 characters still fit in the row, while
    // 50 leave the cell blank and put the name on the next line.
    std::string fits(49, 'f'), too_long(50, 'g');
    parse({"surf_check_file", fits, "catia_fonts", std::string(31, 'c')});
    std::string t = rows();
    EXPECT_TRUE(has_row(t, "| surf check file | " + fits + "  |"));
    EXPECT_TRUE(has_row(t, "| font file     | Use font file      | " + std::string(31, 'c') + "  |"));
    // Reopening with "w" empties the file, so the next call of rows finds only the second table.
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = fopen(path_.c_str(), "w");
    parse({"surf_check_file", too_long});
    t = rows();
    EXPECT_TRUE(has_row(t, "| surf check file |                                                     |\n" + too_long));
}

TEST_F(OptionTableTest, OptionsLevelOffLeavesOnlyTheSystemLines)
{
    parse({"nooptions", "units", "inches"});
    EXPECT_EQ(rows(), "");
}

TEST_F(OptionTableTest, MaskRows)
{
    // The masks are set directly in the globals before the parse. The Surface row then reads OFF,
    // and the layer value 2 is printed as it is in the second half of the test.
    ent_type_mask[ENT_MASK_CURVE] = 6;
    ent_type_mask[ENT_MASK_SURFACE] = 0;
    layer_sel_mask[1024] = 2;
    parse({"print_mask"});
    std::string t = rows();
    EXPECT_TRUE(has_row(t,
                        "+-Mask-Entity---+-Mask-State---------+----------------------------------+\n"
                        "| Point         | ON                 |                                  |\n"
                        "| Line          | ON                 |                                  |\n"
                        "| Arc           | ON                 |                                  |\n"
                        "| Conic         | ON                 |                                  |\n"
                        "| Bspline curve | ON                 |                                  |\n"
                        "| Nurbs curve   | ON                 |                                  |\n"
                        "| Comp_crv      | ON                 |                                  |\n"
                        "| Surface       | OFF                |                                  |\n"
                        "| Face          | ON                 |                                  |\n"
                        "| Solid         | OFF                |                                  |"));
    EXPECT_TRUE(has_row(t,
                        "| GROUP         | ON                 |                                  |\n"
                        "+---------------+--------------------+----------------------------------+"));
    // The print_mask keyword covers entities only; layers need print_mask_layer, tried next.
    EXPECT_EQ(t.find("| Layer "), std::string::npos);

    fclose(g_run_log.progress_file);
    g_run_log.progress_file = fopen(path_.c_str(), "w");
    parse({"print_mask_layer"});
    t = rows();
    EXPECT_TRUE(has_row(t, "| Layer   0- 25 | 1 1 1 1 1.1 1 1 1 1.1 1 1 1 1.1 1 1 1 1.1 1 1 1 1     |"));
    // Each row holds 25 digits in groups of five, so the upper number in its label is one past the
    // last layer shown. Layer 1024 is 24 places after 1000 and therefore the last digit, the 2 set
    // above.
    EXPECT_TRUE(has_row(t,
                        "| Layer 1000-1025 | 1 1 1 1 1.1 1 1 1 1.1 1 1 1 1.1 1 1 1 1.1 1 1 1 2     |\n"
                        "+---------------+--------------------+----------------------------------+"));
}

TEST_F(OptionTableTest, XmlFormIsWellFormedAndKeepsEveryValue)
{
    parse({"units", "inches", "search_path", "/a&b;/c<d>", "catia_fonts", std::string(40, 'x'), "read_set", "Body&1",
           "print_mask"});
    set_set_mask_all(0);
    std::string plain = rows("masks \"1\".txt");
    int plain_rows = 0;
    // Counts the lines that begin with a bar. Rules begin with a plus sign, and a long value moved
    // to its own line begins with neither, so each option counts once.
    for (size_t at = plain.find("\n|"); at != std::string::npos; at = plain.find("\n|", at + 1))
        plain_rows++;
    plain_rows -= 2;  // the title and the column heads

    fclose(g_run_log.progress_file);
    g_run_log.progress_file = fopen(path_.c_str(), "w");
    // From here the same options are printed again as XML, into the emptied file. The row count of
    // the plain form is the yardstick for the number of elements.
    g_run_log.progress_xml = 1;
    // A well-formed document needs a single root element, so the test supplies one around the
    // table.
    fputs("<qx_progress>\n", g_run_log.progress_file);
    table("masks \"1\".txt");
    fputs("</qx_progress>\n", g_run_log.progress_file);
    fclose(g_run_log.progress_file);
    // Cleared because the file is closed already and TearDown would otherwise close it a second
    // time.
    g_run_log.progress_file = nullptr;
    std::string why;
    EXPECT_TRUE(qx_test::xml_well_formed(path_, &why)) << why;
    std::string xml = qx_test::read_file(path_);
    int elements = 0;
    for (size_t at = xml.find("<qx_opt "); at != std::string::npos; at = xml.find("<qx_opt ", at + 1))
        elements++;
    EXPECT_EQ(elements, plain_rows);
    EXPECT_NE(xml.find("<qx_options Description=\"Print of Selected and Default Options\">\n"), std::string::npos);
    EXPECT_NE(xml.find("</qx_options>\n"), std::string::npos);
    EXPECT_EQ(g_run_log.xml_section, XML_SECTION_NONE);
    // The special characters must appear escaped, and the long font name must be complete. The set
    // name given as Body&1 comes back in capitals, as BODY&amp;1.
    for (const char *value : {"25.4", "/a&amp;b;/c&lt;d&gt;", "masks &quot;1&quot;.txt", "BODY&amp;1",
                              "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})
        EXPECT_NE(xml.find(value), std::string::npos) << value;
}
