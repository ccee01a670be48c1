// The product-structure output: the name forms and CADDS_REP_CHAR, the
// reference table (mirrored placements, part names, names that cannot
// stand on a line, details without a TAG), and the "_ps" file: instances,
// parents, item names and types, orientations in centimetres and radians,
// the root's geometry, concat_assy, the folder made when missing.
#include "driver_fixture.h"

#include "frame/v4write/product_structure.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "tests/frame/log_fixture.h"

#include <filesystem>
#include <sstream>

using namespace driver_test;

namespace {
using ps_store = test_store;

const double at_origin[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
const double mirrored_x[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

std::string form_of(const char *name, int encode)
{
    char out[PS_NAME_SIZE];
    return ps_name_form(name, out, sizeof out, encode);
}

// The lines of component n, without the leading number.
std::vector<std::string> component(const std::string &ps, int n)
{
    std::vector<std::string> lines;
    std::istringstream in(ps);
    const std::string lead = std::to_string(n) + " ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(lead, 0) == 0)
            lines.push_back(line.substr(lead.size()));
    return lines;
}

class ProductStructureTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        reset_ps_name_forms();
        env.set("CADDS_REP_CHAR", nullptr);
        env.set("QX_APPEND_TO_CONFIRM_FILE", nullptr);
    }
    void TearDown() override
    {
        reset_ps_name_forms();
        DriverTest::TearDown();
    }
    qx_test::env_guard env;
};
}  // namespace

// Both name forms, by character and position.
TEST_F(ProductStructureTest, NameFormsMapEveryCharacter)
{
    struct form_case {
        const char *name;
        const char *encoded, *decoded;
    } cases[] = {
        {"Bolt_M8.head", "BOLT&M8@HEAD", "bolt_m8.head"},
        {"/usr/part", "=USR.PART", "+usr+part"},
        {"=abc=d", "+ABC+D", "/abc+d"},
        {"x&y@z", "X&Y@Z", "x_y.z"},
        {"  spaced name  ", "SPACED+NAME", "spaced+name"},
        {"a#b$c%d+e-f", "A#B$C%D+E-F", "a#b$c%d+e-f"},
        {"a!b(c)\xe9", "A+B+C++", "a+b+c++"},
        {"", "", ""},
    };
    ProgressCapture capture;
    for (const form_case &c : cases) {
        EXPECT_EQ(form_of(c.name, 1), c.encoded) << c.name;
        EXPECT_EQ(form_of(c.name, 0), c.decoded) << c.name;
    }
    // Without CADDS_REP_CHAR nothing is said about it.
    EXPECT_FALSE(holds(capture.text(), "Truncated to"));
}

// CADDS_REP_CHAR: its first character replaces, read once; anything but
// one character is said to be too long; an empty one keeps '+'.
TEST_F(ProductStructureTest, TheReplacementCharacterComesFromCaddsRepChar)
{
    struct rep_case {
        const char *value;
        const char *encoded;
        bool too_long;
        const char *said;
    } cases[] = {
        {"~", "A~B", false, "          Truncated to \" ~ \"\n"},
        {"#x", "A#B", true, "          Truncated to \" # \"\n"},
        {"", "A+B", true, "          Truncated to \" + \"\n"},
    };
    for (const rep_case &c : cases) {
        reset_ps_name_forms();
        env.set("CADDS_REP_CHAR", c.value);
        ProgressCapture capture;
        EXPECT_EQ(form_of("a b", 1), c.encoded) << c.value;
        EXPECT_EQ(form_of("a!b", 1), c.encoded) << "read once";
        EXPECT_EQ(holds(capture.text(), "Warning - replacement character provided too long\n"), c.too_long);
        EXPECT_EQ(count_of(capture.text(), c.said), 1) << capture.text();
    }
}

// One entry per detail and mirroring; names from the TAG, the part name or
// (for a part name of "#" and digits) the encoded TAG; mirrored entries
// "psmirror-" and "psm-"; a part name that cannot stand on a line gives way
// to the TAG; a detail without a TAG fails the table.
TEST_F(ProductStructureTest, TheReferenceTableHasOneEntryPerDetailAndMirroring)
{
    ps_store s;
    int bolt = s.add_named_detail("Bolt_M8.head");
    int nut = s.add_named_detail("NUT", "/parts/hex_nut.prt");
    int washer = s.add_named_detail("Washer", "#12");
    int odd = s.add_named_detail("ODD", "/parts/bad\nname.prt");
    s.add_placed(bolt, 1.0, at_origin);
    s.add_placed(bolt, 1.0, mirrored_x);
    s.add_placed(bolt, 1.0, at_origin);
    s.add_placed(nut, 1.0, at_origin);
    s.add_placed(washer, 1.0, mirrored_x);
    s.add_placed(odd, 1.0, at_origin);
    std::vector<ps_reference> table(9);
    int count = -1;
    ProgressCapture capture;
    ASSERT_EQ(build_ps_reference_table(&s.block, table.data(), 9, &count), 0) << capture.text();
    ASSERT_EQ(count, 5);
    struct entry_case {
        int detail_id, mirrored, kind;
        const char *node, *reference;
    } expected[] = {
        {bolt, 0, 0, "bolt_m8.head", "bolt_m8.head"},
        {bolt, 1, 0, "psmirror-bolt_m8.head", "psm-bolt_m8.head"},
        {nut, 0, -1, "nut", "hex_nut"},
        {washer, 1, 0, "psmirror-washer", "psm-WASHER"},
        {odd, 0, 0, "odd", "ODD"},
    };
    for (int k = 0; k < 5; k++) {
        const entry_case &e = expected[k];
        EXPECT_EQ(table[size_t(k)].detail_id, e.detail_id) << k;
        EXPECT_EQ(table[size_t(k)].mirrored, e.mirrored) << k;
        EXPECT_EQ(table[size_t(k)].reference_kind, e.kind) << k;
        EXPECT_STREQ(table[size_t(k)].node_name, e.node) << k;
        EXPECT_STREQ(table[size_t(k)].reference_name, e.reference) << k;
        EXPECT_EQ(table[size_t(k)].instance_counter, 1);
        EXPECT_EQ(table[size_t(k)].instance_number, 1);
    }
    EXPECT_STREQ(table[0].tag, "Bolt_M8.head");
    EXPECT_TRUE(holds(capture.text(), "cannot stand in the _ps file")) << capture.text();

    ps_store untagged;
    int none = untagged.add_named_detail(nullptr);
    untagged.add_placed(none, 1.0, at_origin);
    EXPECT_EQ(build_ps_reference_table(&untagged.block, table.data(), 9, &count), -1);
    EXPECT_TRUE(holds(capture.text(), "Error in accessing tag for detail id 0\n")) << capture.text();
}

// The example of a user's assembly: a holder (only dittos, named by its
// TAG) placed twice, the second turned 90 degrees about z at (100, 0, 0)
// mm; three bolts inside it, one mirrored; a point of the root's own.
TEST_F(ProductStructureTest, ThePsFileListsEveryPlacedInstance)
{
    qx_test::scratch_dir dir;
    ps_store s;
    s.add(POINT);
    int bolt = s.add_named_detail("BOLT", "/p/bolt.prt");
    int holder = s.add_named_detail("HOLDER");
    const double one[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
    s.put_in(holder, s.add_placed(bolt, 1.0, one));
    s.put_in(holder, s.add_placed(bolt, 1.0, at_origin));
    s.put_in(holder, s.add_placed(bolt, 1.0, mirrored_x));
    const double turned[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 0, 0};
    s.add_placed(holder, 1.0, at_origin);
    s.add_placed(holder, 1.0, turned);
    ProgressCapture capture;
    const std::string out = dir.file("asm");
    testing::internal::CaptureStdout();
    EXPECT_EQ(write_product_structure_catia(out.c_str(), nullptr, 0, &s.block, nullptr, nullptr, nullptr, nullptr), 0);
    const std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(holds(screen, "CATIA _ps file successfully created")) << screen;
    EXPECT_EQ(translator_options.write_status, 0);
    const std::string ps = qx_test::read_file(out + "/_ps");
    const std::vector<std::string> root = {"COMPONENT-NAME asm_1",
                                           "CLASS-NAME asm",
                                           "INSTANCE 1",
                                           "PARENT-NAME NULL",
                                           "ITEM-NAME ASM",
                                           "TYPE T PS Y",
                                           "COMPONENT-ORDER 1",
                                           "ORIENTATION 0.00000000 0.00000000 0.00000000 0.0000000000 "
                                           "0.0000000000 0.0000000000"};
    EXPECT_EQ(component(ps, 1), root) << ps;
    const std::vector<std::string> geometry = {"COMPONENT-NAME geom-asm_1",
                                               "CLASS-NAME geom-asm",
                                               "INSTANCE 1",
                                               "PARENT-NAME asm_1",
                                               "ITEM-NAME geom-asm",
                                               "TYPE P CATMODEL N",
                                               "COMPONENT-ORDER 1",
                                               "ORIENTATION 0.00000000 0.00000000 0.00000000 0.0000000000 "
                                               "0.0000000000 0.0000000000"};
    EXPECT_EQ(component(ps, 2), geometry) << ps;
    // The first holder: no item, its bolts below it.
    const std::vector<std::string> first_holder = {"COMPONENT-NAME holder_1",
                                                   "CLASS-NAME holder",
                                                   "INSTANCE 1",
                                                   "PARENT-NAME asm_1",
                                                   "TYPE C NONE N",
                                                   "COMPONENT-ORDER 1",
                                                   "ORIENTATION 0.00000000 0.00000000 0.00000000 0.0000000000 "
                                                   "0.0000000000 0.0000000000"};
    EXPECT_EQ(component(ps, 3), first_holder) << ps;
    struct row {
        int n;
        const char *name, *parent, *item, *type, *orientation;
    } rows[] = {
        {4, "bolt_1", "holder_1", "ITEM-NAME bolt", "TYPE P CATMODEL N",
         "ORIENTATION 1.00000000 2.00000000 3.00000000 0.0000000000 0.0000000000 0.0000000000"},
        {5, "bolt_2", "holder_1", "ITEM-NAME bolt", "TYPE P CATMODEL N",
         "ORIENTATION 0.00000000 0.00000000 0.00000000 0.0000000000 0.0000000000 0.0000000000"},
        // The mirrored model holds the bolt with every coordinate negated:
        // the mirror in x placing it is the half turn about x.
        {6, "psmirror-bolt_1", "holder_1", "ITEM-NAME psm-bolt", "TYPE P CATMODEL N",
         "ORIENTATION 0.00000000 0.00000000 0.00000000 3.1415926536 0.0000000000 0.0000000000"},
        {7, "holder_2", "asm_1", nullptr, "TYPE C NONE N",
         "ORIENTATION 10.00000000 0.00000000 0.00000000 0.0000000000 0.0000000000 1.5707963268"},
        {8, "bolt_3", "holder_2", "ITEM-NAME bolt", "TYPE P CATMODEL N",
         "ORIENTATION 1.00000000 2.00000000 3.00000000 0.0000000000 0.0000000000 0.0000000000"},
        {10, "psmirror-bolt_2", "holder_2", "ITEM-NAME psm-bolt", "TYPE P CATMODEL N", nullptr},
    };
    for (const row &r : rows) {
        const std::vector<std::string> lines = component(ps, r.n);
        ASSERT_GE(lines.size(), 7u) << r.n << ps;
        EXPECT_EQ(lines[0], std::string("COMPONENT-NAME ") + r.name) << ps;
        EXPECT_EQ(lines[3], std::string("PARENT-NAME ") + r.parent);
        EXPECT_EQ(lines[4], r.item ? r.item : r.type) << r.n;
        EXPECT_EQ(lines[r.item ? 5 : 4], r.type) << r.n;
        if (r.orientation) {
            EXPECT_EQ(lines.back(), r.orientation) << r.n;
        }
    }
    EXPECT_EQ(component(ps, 5)[2], "INSTANCE 2");
    EXPECT_EQ(component(ps, 8)[2], "INSTANCE 3");
    EXPECT_TRUE(component(ps, 11).empty()) << ps;
    const std::string log = capture.text();
    EXPECT_TRUE(holds(log, "Root node output as asm_1\n")) << log;
    EXPECT_TRUE(holds(log, "Root Node Geometry Present... Added Node geom-asm_1 to contain it\n")) << log;
    EXPECT_TRUE(holds(log, "   GCO ditto id 6 output as node holder_1\n")) << log;
    EXPECT_TRUE(holds(log, "      GCO ditto id 3 output as node bolt_1\n")) << log;
}

// concat_assy puts the root item in front of every other item; the folder
// is made when missing and "_ps" goes into it (appended to with
// QX_APPEND_TO_CONFIRM_FILE); a plain file of the folder's name refuses the
// "_ps" file, and the run ends with errors.
TEST_F(ProductStructureTest, ThePsFileGoesIntoItsFolder)
{
    qx_test::scratch_dir dir;
    ps_store s;
    int bolt = s.add_named_detail("BOLT");
    s.put_in(bolt, s.add(POINT));
    s.add_placed(bolt, 1.0, at_origin);
    struct folder_case {
        const char *what;
        const char *name;
        int concat, append;
        bool plain_file;
        int components;
        const char *item;
    } cases[] = {
        {"made when missing", "made/", 0, 0, false, 2, "2 ITEM-NAME bolt\n"},
        {"concat_assy", "Cat_Top", 1, 0, false, 2, "2 ITEM-NAME CAT&TOP/bolt\n"},
        {"appended", "Cat_Top", 0, 1, false, 4, "2 ITEM-NAME bolt\n"},
        {"a plain file", "plain", 0, 0, true, 0, nullptr},
    };
    for (const folder_case &c : cases) {
        translator_options.concat_assy = c.concat;
        translator_options.write_status = 0;
        env.set("QX_APPEND_TO_CONFIRM_FILE", c.append ? "1" : nullptr);
        const std::string out = dir.file(c.name);
        if (c.plain_file)
            qx_test::write_file(out, "x");
        ProgressCapture capture;
        testing::internal::CaptureStdout();
        write_product_structure_catia(out.c_str(), nullptr, 0, &s.block, nullptr, nullptr, nullptr, nullptr);
        const std::string screen = testing::internal::GetCapturedStdout();
        if (c.plain_file) {
            EXPECT_TRUE(holds(capture.text(), "Error - failure to open _ps file for write access\n")) << c.what;
            EXPECT_TRUE(holds(screen, "Failure to write file data to CATIA _ps")) << screen;
            EXPECT_EQ(translator_options.write_status, 1);
            EXPECT_EQ(qx_test::read_file(out), "x") << "nothing written over it";
            continue;
        }
        const std::string ps = qx_test::read_file(std::string(out) + (out.back() == '/' ? "" : "/") + "_ps");
        EXPECT_EQ(count_of(ps, " COMPONENT-NAME "), c.components) << c.what << ps;
        EXPECT_TRUE(holds(ps, c.item)) << c.what << ps;
        EXPECT_EQ(translator_options.write_status, 0) << c.what;
    }
    translator_options.concat_assy = 0;
}
