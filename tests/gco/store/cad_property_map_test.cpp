// The CAD property mapping file: a missing file created with its header
// and the names met, escaped names, lines of the wrong field count or too
// long, derive codes, default lines and files of comments only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "gco/store/cad_property_map.h"
#include "tests/gco/capture.h"

namespace {

// The loaded table outlives a single lookup, so it is freed on both sides of each test; a test
// that rereads a file or changes to another one frees it again itself.
class CadPropertyMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        free_cad_property_map();
        // The process id and the test name together keep parallel runs, and the tests within one
        // run, from sharing files.
        dir_ =
            std::filesystem::temp_directory_path() / ("qx_cadmap_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused. A leftover new.txt from an aborted run would turn the
        // missing-file cases into existing-file cases.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        g_run_log.progress_debug_enabled = 1;
    }
    void TearDown() override
    {
        free_cad_property_map();
        std::filesystem::remove_all(dir_);
    }
    // The name is fixed, so a second call in one test overwrites the first file at the same path.
    // Binary mode leaves the \r\n line ends of the input as written.
    std::string file(const std::string &text)
    {
        std::string p = (dir_ / "map.txt").string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path reaches the reader.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::string content(const std::string &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The lookup's result and its target and derive code as one text.
    std::string lookup(const std::string &path, const char *name)
    {
        // These starting values show whether a miss leaves the outputs alone. An unknown name
        // gives "0 - -9", while a hit gives, for example, "1 Secret 6".
        const char *target = "-", *value = "-", *type = "-", *units = "-";
        int derive = -9;
        int r = lookup_cad_property(path.c_str(), name, &target, &derive, &value, &type, &units);
        return std::to_string(r) + " " + target + " " + std::to_string(derive);
    }
    ProgressCapture capture_;
    std::filesystem::path dir_;
};

// Compared byte for byte with the created file, so a change of wording or spacing here has to go
// together with the one in the writer.
const char *const header =
    "# Mapping from input attribute name to JT property name\n"
    "#\n"
    "# Line Format:-\n"
    "# Source name,Target name,Data derived from,Default Value,Value Type,Default Units\n"
    "#     Data derived from:-\n"
    "#     0 - Do not convert\n"
    "#     1 - Use the source values as given\n"
    "#     2 - Calculate the values form the source data\n"
    "#     3 - Always use the default values\n"
    "#     4 - Use the default values where no other values are found\n"
    "#     5 - Use null values only where no other values are found\n"
    "#     6 - Use the source values as given and hide\n"
    "#\n";

}  // namespace

TEST_F(CadPropertyMap, MissingFileIsCreatedWithTheNamesMet)
{
    std::string p = (dir_ / "new.txt").string();
    // A miss still returns 0 although the name is being added to the file.
    EXPECT_EQ(lookup(p, "Part Number"), "0 - -9");
    EXPECT_EQ(lookup(p, "Material"), "0 - -9");
    EXPECT_EQ(lookup(p, "Part Number"), "0 - -9");  // listed once
    EXPECT_EQ(lookup(p, "Size, nominal"), "0 - -9");
    // Each name is written as its own target with derive code 1. The comma in "Size, nominal" is
    // escaped in both columns; unescaped, that line would split into eight fields instead of six.
    EXPECT_EQ(content(p), std::string(header) +
                              "Part Number,Part Number,1,0,0,0\n"
                              "Material,Material,1,0,0,0\n"
                              "Size\\, nominal,Size\\, nominal,1,0,0,0\n");
    EXPECT_NE(capture_.text().find("CAD Property File " + p + " : created \n"), std::string::npos);

    // The next run reads the names back as they were met.
    free_cad_property_map();
    // After the free, the count comes from reading the file: three names from four lookups, and
    // what was a miss before is now a hit.
    EXPECT_EQ(cad_property_map_count(p.c_str()), 3);
    EXPECT_EQ(lookup(p, "Size, nominal"), "1 Size, nominal 1");
}

TEST_F(CadPropertyMap, CountOnAMissingFileWritesTheHeaderOnly)
{
    std::string p = (dir_ / "new.txt").string();
    // -1 marks a file that did not exist, as against 0 for an existing file without mappings.
    EXPECT_EQ(cad_property_map_count(p.c_str()), -1);
    EXPECT_EQ(content(p), header);
    EXPECT_EQ(cad_property_map_count(p.c_str()), -1);  // the state stays
    EXPECT_EQ(cad_property_map_count(nullptr), 0);
}

TEST_F(CadPropertyMap, LinesAndCodes)
{
    // The line has six fields and 1113 characters, so its length is the only thing that sets it
    // apart from an accepted line.
    std::string long_line = std::string(1100, 'L') + ",Long,1,0,0,0";
    // Empty fields count: the Part\,No line has six fields, two of them empty. Five and Seven miss
    // that number by one on either side, and the Secret line is accepted in spite of its carriage
    // return.
    std::string p = file(
        "# comment\n"
        "Part\\,No,Part Number,1,,string,\n"
        "Five,fields,1,0,0\n"
        "Seven,fields,1,0,0,0,0\n"
        "Secret,Secret,6,0,0,0\r\n"
        "Weight,Mass,0,0,real,kg\n"
        "Cost,Cost,3,0,0,0\n"
        "Back\\\\slash,Target,1,0,0,0\n" +
        long_line + "\n");
    struct lookup_case {
        const char *name;
        const char *want;
    } cases[] = {
        {"Part,No", "1 Part Number 1"},  // the escaped comma belongs to the name
        {"Five", "0 - -9"},
        {"Seven", "0 - -9"},
        {"Secret", "1 Secret 6"},
        {"Weight", "1 Mass 0"},
        {"Cost", "1 Cost 3"},
        {"Back\\slash", "1 Target 1"},
        {"Unknown", "0 - -9"},
    };
    for (const lookup_case &c : cases)
        EXPECT_EQ(lookup(p, c.name), c.want) << c.name;
    // Nine lines less the comment, the two with a wrong field count and the long one leave five.
    EXPECT_EQ(cad_property_map_count(p.c_str()), 5);
    // A second lookup of the hidden name, needed for the check below that its message is logged
    // once.
    EXPECT_EQ(lookup(p, "Secret"), "1 Secret 6");
    std::string log = capture_.text();
    EXPECT_NE(log.find("Ignoring line in property mapping table :- \"Five,fields,1,0,0\"\n"), std::string::npos);
    EXPECT_NE(log.find("Ignoring line in property mapping table :- \"Seven,fields,1,0,0,0,0\"\n"), std::string::npos);
    EXPECT_NE(log.find("Ignoring line in property mapping table :- \"" + long_line + "\"\n"), std::string::npos);
    const std::string hidden_line = "CAD Property Secret : Mapped to Secret and HIDDEN by CAD Property Mapping\n";
    size_t hidden = log.find(hidden_line);
    ASSERT_NE(hidden, std::string::npos);
    EXPECT_EQ(log.find("HIDDEN", hidden + hidden_line.size()), std::string::npos);  // said once
    EXPECT_NE(log.find("CAD Property Cost : Suppressed by invalid \"derive from\" setting in CAD "
                       "Property Mapping\n"),
              std::string::npos);

    const char *source, *target, *value, *type, *units;
    int derive = 0;
    // Indexes count accepted mappings only, so the leading comment line does not take index 0.
    // With five mappings the valid indexes are 0 to 4, and 5 returns 0.
    ASSERT_EQ(get_cad_property_mapping(0, &source, &target, &derive, &value, &type, &units), 1);
    EXPECT_STREQ(source, "Part,No");
    EXPECT_STREQ(value, "");
    EXPECT_STREQ(type, "string");
    EXPECT_EQ(get_cad_property_mapping(5, &source, &target, &derive, &value, &type, &units), 0);
}

TEST_F(CadPropertyMap, DefaultLineAndCommentsOnly)
{
    // The source name NULL marks the default line. It answers for names without a line of their
    // own, and its empty target is replaced by the name asked for; "Kept" still gets its own line.
    std::string p = file("Kept,Renamed,1,0,0,0\nNULL,,0,0,0,0\n");
    EXPECT_EQ(lookup(p, "Anything"), "1 Anything 0");
    EXPECT_EQ(lookup(p, "Kept"), "1 Renamed 1");

    // The next file has the same path as the first, so the path alone cannot tell the two apart;
    // the free forces a new read.
    free_cad_property_map();
    std::string comments = file("# only a comment\n#\n");
    EXPECT_EQ(lookup(comments, "Anything"), "0 - -9");
    EXPECT_EQ(cad_property_map_count(comments.c_str()), 0);
    EXPECT_NE(capture_.text().find("No mapping found for CAD Property Anything in CAD Property "
                                   "Mapping file\n"),
              std::string::npos);
}
