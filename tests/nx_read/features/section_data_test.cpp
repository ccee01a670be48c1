// The section of an EXTRUDE: its output objects in rule order, the report
// of its rules and curves, and NX's names of object types.
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/store/refused_files.h"

#include "nx_read/features/section_data.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the section reader on the extrude example part and on a plain line, then checks the objects
// and names handed back and the text written to the progress log. The same fixture drives the
// lookup of object type names, which reads a header found through UGII_BASE_DIR. That lookup keeps
// its result between calls, so a test that changes the header calls reset_ug_object_type_names()
// before expecting new names. Reports are compared as exact text, down to the decimals and line
// ends.
class SectionData : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        // The tests read the reports back through progress(), so progress output is switched on
        // for each of them.
        g_run_log.progress_info_enabled = 1;
        reset_ug_object_type_names();
    }
    void TearDown() override
    {
        // The names kept from this test's header would otherwise answer lookups in a later test of
        // the same process.
        reset_ug_object_type_names();
        NxReadTest::TearDown();
    }
    // NX's type header of this installation, holding `lines`.
    void type_header(const std::vector<std::string> &lines)
    {
        std::filesystem::create_directories(dir_ / "nx" / "ugopen");
        // Opening the stream truncates the file, so a second call within one test replaces the
        // header instead of adding to it.
        std::ofstream out(dir_ / "nx" / "ugopen" / "uf_object_types.h");
        for (const std::string &l : lines)
            out << l << "\n";
        env("UGII_BASE_DIR", (dir_ / "nx").string().c_str());
    }
    std::string name(int type, int subtype)
    {
        // 160 bytes hold 159 characters and the terminator, so a longer name can be compared only
        // by its first 159 characters.
        char n[160];
        lookup_ug_object_type_name(type, subtype, n, (int)sizeof n);
        return n;
    }
};

}  // namespace

TEST_F(SectionData, ARuleOfThreeAndOneOfTwoGiveFiveObjectsInRuleOrder)
{
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("e.prt"), 1, nxb_extrude_example_rows(), &tags, false));
    UF_MODL_mswp_extrude_t x;
    ASSERT_EQ(0, UF_MODL_mswp_init_extrude_data(&x));
    // The example's rows 0 to 4 are the section's curves and row 5 is the extrude that uses them.
    ASSERT_EQ(0, UF_MODL_mswp_ask_extrude(tags[5], &x));
    int n = 0;
    tag_t *out = nullptr;
    char **names = nullptr;
    EXPECT_EQ(0, get_section_data(x.section, &n, &out, &names));
    ASSERT_EQ(5, n);
    // The set compares pointers, not text: five equal strings at five addresses count as five,
    // while one shared string would count as one.
    std::set<const char *> copies;
    for (int i = 0; i < 5; i++) {
        // The rule of three fills places 0 to 2 and the rule of two places 3 and 4, so the output
        // follows the order of the rows.
        EXPECT_EQ(tags[i], out[i]) << i;
        EXPECT_STREQ("Extrude Section", names[i]);
        copies.insert(names[i]);
    }
    EXPECT_EQ(5u, copies.size());  // each its own copy
    // Takes the addresses of both arrays so that it can null the caller's pointers. The pointers
    // held in the set must not be read after this.
    free_section_data(n, &out, &names);
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(nullptr, names);
    // The report: both rules with their codes and outputs, each curve's
    // geometry, and the names NX's header would give (none here).
    const std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("n_rules = 1\n"));
    EXPECT_NE(std::string::npos, log.find("UF_SC_CURVE_DUMB_CURVES = 34\n"));
    EXPECT_NE(std::string::npos, log.find("sec_rules[ii].n_output_objects = 3\n"));
    EXPECT_NE(std::string::npos, log.find("sec_rules[ii].n_output_objects = 2\n"));
    EXPECT_NE(std::string::npos, log.find("n_curves = 5\n"));
    EXPECT_NE(std::string::npos, log.find(" Start coordinates:  &curve_data[3] = 0.000000, 0.000000, 0.000000\n"));
    EXPECT_NE(std::string::npos, log.find(" End coordinates:  &curve_data[6] = 10.000000, 0.000000, 0.000000\n"));
    const std::string object = "sec_rules[ii].output_objects[jj].output_object = eid " + std::to_string((int)tags[0]) +
                               ":  (uf_object_types.h not found) (3/0)\n";
    EXPECT_NE(std::string::npos, log.find(object)) << log;
}

TEST_F(SectionData, ASectionWithoutOutputsGivesNothing)
{
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("e.prt"), 1, nxb_extrude_example_rows(), &tags, false));
    // Starting from 7 shows that the call itself sets the count to 0.
    int n = 7;
    tag_t *out = nullptr;
    char **names = nullptr;
    // A line is no section: NX refuses it, the report says so, nothing is given.
    EXPECT_EQ(0, get_section_data(tags[0], &n, &out, &names));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(nullptr, names);
    EXPECT_TRUE(logged("*** ERROR code "));
    EXPECT_TRUE(
        logged("UF_MODL_ask_section(section, &n_rules, &sec_rules, &starting_object, starting_point, "
               "direction)\n"));
}

TEST_F(SectionData, ReportLines)
{
    const double point[3] = {1, 2.5, -3};
    report_double_array("starting_point", point, 1, 3);
    const double rows[6] = {1, 2, 3, 4, 5, 6};
    // The last two arguments are rows and columns. The second row is indented by five blanks, the
    // width of "ab = ", so the columns line up.
    report_double_array("ab", rows, 2, 3);
    report_logical("flag", 1);
    report_logical("flag", 0);
    // A null tag writes no line at all, which is why the log is searched for the label's absence
    // below.
    report_section_object("sec_rules[ii].start_connector", NULL_TAG);
    EXPECT_EQ(0, report_uf_call_error("here.cpp", 12, "call()", 0));
    // The status comes back unchanged, so a caller can report a call and test its result in one
    // expression.
    EXPECT_EQ(NX_ERR_BAD_TAG, report_uf_call_error("here.cpp", 12, "call()", NX_ERR_BAD_TAG));
    const std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("starting_point = 1.000000, 2.500000, -3.000000\n"));
    EXPECT_NE(std::string::npos, log.find("ab = 1.000000, 2.000000, 3.000000\n     4.000000, 5.000000, 6.000000\n"));
    EXPECT_NE(std::string::npos, log.find("flag = TRUE\nflag = FALSE\n"));
    EXPECT_EQ(std::string::npos, log.find("start_connector"));
    EXPECT_NE(std::string::npos,
              log.find("*** ERROR code " + std::to_string(NX_ERR_BAD_TAG) + " at line 12 in here.cpp:\n+++ "));
    EXPECT_NE(std::string::npos, log.find("\n call()\n"));
}

// NX's type header that is no regular file within the settings bound is
// refused at once, named once, and read as no header.
TEST_F(SectionData, ATypeHeaderIsReadOnlyAsASmallRegularFile)
{
    std::filesystem::create_directories(dir_ / "nx" / "ugopen");
    const std::string header = (dir_ / "nx" / "ugopen" / "uf_object_types.h").string();
    env("UGII_BASE_DIR", (dir_ / "nx").string().c_str());
    for (const refused_file &c : make_refused_files(dir_.string())) {
        SCOPED_TRACE(c.kind);
        reset_ug_object_type_names();
        // Clears the file or link left by the previous round; removing a symbolic link leaves its
        // target alone, and a missing file is no error.
        std::filesystem::remove(header);
        // The device is reached through a link and stays where it is, while the other kinds are
        // moved into the header's place.
        if (std::string(c.kind) == "zero device")
            std::filesystem::create_symlink(c.path, header);
        else
            std::filesystem::rename(c.path, header);
        // The log grows over the rounds, so only the text after this point belongs to the current
        // case.
        const size_t before = progress().size();
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ("(uf_object_types.h not found)", name(70, 2));
        // A second lookup with another type must reuse the refusal; the find and rfind below agree
        // only if the line was written once.
        EXPECT_EQ("(uf_object_types.h not found)", name(3, 0));
        expect_prompt(start, c);
        const std::string line = "Error - type file " + header + " " + c.refusal + " - not read\n";
        const std::string log = progress().substr(before);
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "named once";
    }
    reset_ug_object_type_names();
    type_header({"#define UF_line_type 3"});
    // Type 3 has no built-in name, as the lookups above show, so "line" can come only from the
    // header.
    EXPECT_EQ("line", name(3, 0));
}

TEST_F(SectionData, TypeNamesComeFromNXsHeader)
{
    // Without an installation only the built-in names are known.
    EXPECT_EQ("arc", name(5, 0));
    EXPECT_EQ("expression", name(65536, 0));
    EXPECT_EQ("part", name(65537, 3));
    EXPECT_EQ("(uf_object_types.h not found)", name(70, 2));

    // The lookup above found no header and that result is kept, so it is dropped before one is
    // written.
    reset_ug_object_type_names();
    const std::string long_name(600, 'x');
    // Order matters here, since a subtype belongs to the type defined above it. Subtype 9 stands
    // under the point type, so 70/9 finds no subtype and gives just "solid". The last line, 500
    // blanks and an x, defines nothing and must be passed over.
    type_header({"/* NX object types */", "#define UF_" + long_name + "_type 99", "#define UF_line_type 3",
                 "#define UF_line_normal_subtype 0", "#define UF_solid_type 70", "#define UF_solid_body_subtype 0",
                 "#define UF_solid_face_subtype 2", "#define UF_datum_plane_type 197", "#define UF_dplane_subtype 1",
                 "#define UF_point_type 2", "#define UF_point_extra_subtype 9", std::string(500, ' ') + "x"});
    struct Case {
        int type, subtype;
        const char *expected;
    };
    // "line normal" already begins with "line" and stands alone, whereas "dplane" does not begin
    // with "datum plane", so both are joined by a slash. Type 5 is absent from the header and
    // still gets its built-in name; type 71 is in neither.
    const Case cases[] = {
        {70, 2, "solid face"},                                    // the subtype's name begins with the type's
        {3, 0, "line normal"},   {197, 1, "datum plane/dplane"},  // it does not
        {70, 9, "solid"},                                         // the next type's block ends the search
        {71, 0, "Unknown type"}, {5, 0, "arc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, name(c.type, c.subtype)) << c.type << "/" << c.subtype;
    // A name longer than any line buffer arrives whole.
    EXPECT_EQ(std::string(159, 'x'), name(99, 5).substr(0, 159));

    // The header is read once for the run: a changed file is not read again.
    type_header({"#define UF_solid_type 70", "#define UF_solid_edge_subtype 2"});
    // Subtype 2 is now an edge on disk, yet the answer stays "solid face" until the reset.
    EXPECT_EQ("solid face", name(70, 2));
    reset_ug_object_type_names();
    EXPECT_EQ("solid edge", name(70, 2));
}
