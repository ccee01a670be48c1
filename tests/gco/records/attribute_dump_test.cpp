// The attribute dump file and the bill of materials: the pairs of the
// DESIGN, the dittos and the details they place, the value text of every
// type, the include list, a file that cannot be written, and the
// occurrence counts of nested instances.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/log/translator_options.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/attribute_dump.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/support/store/refused_files.h"

namespace {

// Gives each test a new store with a DESIGN as entry 0, an empty directory and default options.
// The tests rely on entry 0 being the design: they hang attributes on it by that number, and
// bom_lines reads the result from it.
class AttributeReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options are global. They are reset before and after each test, so a path set by one
        // test does not reach the next.
        set_default_translator_options();
        init_gco_block(&store_, 1);
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir_ =
            std::filesystem::temp_directory_path() / ("qx_attrdump_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Anything left by an earlier run under the same name would upset the test that counts the
        // files here.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        add(DESIGN, create_design(900, "TOP", 6, 0, 0, 1.0), 'n');
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        std::filesystem::remove_all(dir_);
        set_default_translator_options();
    }
    // Returns the new entry's index, which is also its he_id, so the numbers in expected messages
    // can be read off the order of the add calls.
    int add(int type, void *record, char usage, const char *tag = nullptr)
    {
        int id = add_gco_entry(&store_);
        gco_data *e = &store_.gco_data[id];
        e->he_id = id;
        // The tests pass usage 'g' for a ditto that sits inside a detail and 'n' for everything
        // else.
        e->header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
        e->entity = record;
        if (tag)
            add_tag_attribute(store_.gco_data, id, tag);
        return id;
    }
    // Members are entry ids, so the contents have to be added before the detail that lists them.
    int add_detail(const char *tag, const std::vector<int32_t> &members)
    {
        return add(DETAIL, create_detail(2700, (int)members.size(), members.data()), 'n', tag);
    }
    int add_ditto(int detail_id, char usage)
    {
        // Nine numbers of a unit 3x3 matrix, then a zero translation.
        const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        return add(DITTO, create_ditto(2710, detail_id, 1.0, identity), usage);
    }
    // The bill is read back from the design's attributes, in list order; a design without
    // attributes gives an empty vector.
    std::vector<std::string> bom_lines()
    {
        std::vector<std::string> out;
        const attributes *list = store_.gco_data[0].attributes;
        for (int i = 0; list && i < list->count; ++i)
            if (list->items[i].code == ATTR_BOM_PROPERTY)
                out.push_back(list->items[i].values[0].t);
        return out;
    }
    std::string dump_path() const { return (dir_ / "a.txt").string(); }
    // A file that cannot be opened reads as "", so a missing dump shows up as a failed comparison.
    std::string read(const std::string &p) const
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    gco_block store_{};
    std::filesystem::path dir_;
    ProgressCapture capture_;
};

// Begins with a line end, which leaves an empty line between the last attribute of a section and
// the dashes.
const std::string separator = "\n--------------------------------------------------------------------\n";

}  // namespace

// Two instances of A, whose detail holds three instances of B: six B and
// two A, then the Input line.
TEST_F(AttributeReports, BillOfMaterialsCountsEveryOccurrence)
{
    // Ids follow the calls: the design is 0, B is 1, its dittos 2 to 4, A is 5 and the dittos of A
    // are 6 and 7.
    int b = add_detail("B", {});
    // The dittos of B sit in A's detail; A's detail is made after them.
    int b1 = add_ditto(b, 'g'), b2 = add_ditto(b, 'g'), b3 = add_ditto(b, 'g');
    int a = add_detail("A", {b1, b2, b3});
    add_ditto(a, 'n');
    int top2 = add_ditto(a, 'n');
    // Counts what lies below the ditto, not the ditto itself: the three of B.
    EXPECT_EQ(count_nested_dittos(&store_, top2), 3);
    EXPECT_EQ(detail_has_dittos(&store_, a), 1);
    EXPECT_EQ(detail_has_dittos(&store_, b), 0);
    EXPECT_EQ(print_ditto_bom(&store_), 0);
    // Two instances of A with three of B each give 2 * 3 = 6. B holds no dittos and is listed as a
    // Part, A holds some and is listed as an Assy.
    EXPECT_EQ(bom_lines(), std::vector<std::string>({"BOM: Part: B: Quantity 6", "BOM: Assy: A: Quantity 2",
                                                     "BOM: Input: TOP: Quantity 1"}));
}

TEST_F(AttributeReports, BillOfMaterialsWithoutDittosAndWithACycle)
{
    // With no dittos at all the bill still has its Input line.
    EXPECT_EQ(print_ditto_bom(&store_), 0);
    EXPECT_EQ(bom_lines(), std::vector<std::string>({"BOM: Input: TOP: Quantity 1"}));

    // A detail whose ditto places the detail itself: reported, not walked
    // for ever.
    free_gco_block(&store_);
    // Starting the store again restarts the ids, so SELF is entry 1 and its ditto entry 2, the
    // numbers in the expected message.
    init_gco_block(&store_, 1);
    add(DESIGN, create_design(900, "LOOP", 6, 0, 0, 1.0), 'n');
    // The cycle has to be closed in two steps: the ditto needs the detail's id, and the detail
    // needs the ditto's. The detail is therefore made empty and its record exchanged once the
    // ditto exists.
    int self = add_detail("SELF", {});
    int inner = add_ditto(self, 'g');
    detail *d = (detail *)store_.gco_data[self].entity;
    // The entry holds a plain pointer, so the old record is freed before the new one takes its
    // place.
    free_detail(&d);
    store_.gco_data[self].entity = create_detail(2700, 1, &inner);
    add_ditto(self, 'n');
    print_ditto_bom(&store_);
    EXPECT_NE(capture_.text().find("Error: detail 1 places itself through ditto 2"), std::string::npos)
        << capture_.text();
}

TEST_F(AttributeReports, DumpListsDesignDittosAndDetailsOnce)
{
    // Used only until the next entry is added; after that the array is read from store_ again, so
    // nothing depends on it staying in place.
    gco_data *e = store_.gco_data;
    // The line end and the carriage return must each come out as one space, or the value would
    // break the one line per attribute.
    add_text_attribute(e, 0, 44444, "NOTE", "first line\nsecond\rthird");
    add_double_attribute(e, 0, 44444, "TOLERANCE", 0.1);
    add_int_attribute(e, 0, 44444, "COUNT", 42);
    // Widened to double, 0.1f is 0.10000000149; the expected "0.1" holds only if a float is
    // written to its own precision.
    const float ratio = 0.1f;
    attributes *f = create_attributes(ATTRIBUTES_ARRAYS, 1, 44444, 'u', "RATIO", 'f', 1, &ratio);
    add_attributes_to_entity(e, 0, f);
    // The list is freed before the dump runs, yet RATIO is expected in it, so the entity must not
    // depend on the caller's list.
    free_attributes(&f);
    add_colour_attribute(e, 0, 5, 186);
    int part = add_detail("PART", {});
    add_text_attribute(store_.gco_data, part, 44444, "MATERIAL", "STEEL");
    int first = add_ditto(part, 'n');
    add_text_attribute(store_.gco_data, first, 44444, "POSITION", "LEFT");
    add_ditto(part, 'n');  // the detail is listed the first time only
    // The option strings are released with free, hence strdup rather than a pointer into a
    // temporary.
    translator_options.attributes_file = strdup(dump_path().c_str());
    print_gco_attributes(&store_);
    std::string want =
        "Attributes in GCO\n\n"
        "Design Ent Attrs\n\n"
        "\tNOTE = first line second third\n"
        "\tTOLERANCE = 0.1\n"
        "\tCOUNT = 42\n"
        "\tRATIO = 0.1\n"
        "\tCOLOUR = 5 186\n" +
        separator + "Ditto Ent Attrs - (instance_node) (2) -> (part_node) (1) \n\n" + "\tPOSITION = LEFT\n" +
        separator +
        "Detail Ent Attrs - (part_node) (1)\n\n"
        "\tTAG = PART\n"
        "\tMATERIAL = STEEL\n" +
        separator + separator;
    EXPECT_EQ(read(dump_path()), want);

    // With an include list only its names are written.
    std::ofstream(dir_ / "include.txt") << "COUNT\r\nMATERIAL\n";
    // The first name ends in CR LF and must match without the CR. The ditto loses its heading too,
    // since POSITION, its one attribute, is not in the list.
    translator_options.attr_file_include = strdup((dir_ / "include.txt").c_str());
    print_gco_attributes(&store_);
    EXPECT_EQ(read(dump_path()), "Attributes in GCO\n\nDesign Ent Attrs\n\n\tCOUNT = 42\n" + separator +
                                     "Detail Ent Attrs - (part_node) (1)\n\n\tMATERIAL = STEEL\n" + separator +
                                     separator);
}

// An include list that is no regular file within the settings bound is
// refused at once with a line, and every name is written, as without a
// list.
TEST_F(AttributeReports, AnIncludeListIsReadOnlyAsASmallRegularFile)
{
    add_int_attribute(store_.gco_data, 0, 44444, "COUNT", 42);
    add_text_attribute(store_.gco_data, 0, 44444, "NOTE", "text");
    translator_options.attributes_file = strdup(dump_path().c_str());
    for (const refused_file &c : make_refused_files(dir_.string())) {
        SCOPED_TRACE(c.kind);
        free(translator_options.attr_file_include);
        translator_options.attr_file_include = strdup(c.path.c_str());
        // Taken just before the call, so that a read that waits or runs on for long is noticed as
        // well as a wrong result.
        auto start = std::chrono::steady_clock::now();
        print_gco_attributes(&store_);
        expect_prompt(start, c);
        EXPECT_NE(read(dump_path()).find("\tCOUNT = 42\n\tNOTE = text\n"), std::string::npos) << read(dump_path());
        EXPECT_NE(capture_.text().find("Error - attribute include file " + c.path + " " + c.refusal + " - not read\n"),
                  std::string::npos)
            << capture_.text();
    }
    std::ofstream(dir_ / "include.txt") << "NOTE\n";
    free(translator_options.attr_file_include);
    translator_options.attr_file_include = strdup((dir_ / "include.txt").c_str());
    print_gco_attributes(&store_);
    // A usable list filters again after the refusals, and COUNT from the earlier dumps is gone
    // because each dump replaces the file.
    EXPECT_EQ(read(dump_path()).find("COUNT"), std::string::npos) << read(dump_path());
    EXPECT_NE(read(dump_path()).find("\tNOTE = text\n"), std::string::npos);
}

// A file that cannot be written leaves nothing behind and is counted; the
// file already there stays whole.
TEST_F(AttributeReports, DumpThatCannotBeWritten)
{
    add_text_attribute(store_.gco_data, 0, 44444, "NOTE", "text");
    // The parent directory does not exist, and the dump must not create it.
    translator_options.attributes_file = strdup((dir_ / "missing" / "a.txt").c_str());
    print_gco_attributes(&store_);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
    EXPECT_NE(capture_.text().find("Error: cannot write the attribute file "), std::string::npos);
    EXPECT_EQ(translator_options.read_status, 1);

    std::ofstream(dump_path()) << "previous\n";
    free(translator_options.attributes_file);
    translator_options.attributes_file = strdup(dump_path().c_str());
    print_gco_attributes(&store_);
    // rfind with position 0 tests the start of the file only: the earlier content was replaced,
    // not added to.
    EXPECT_EQ(read(dump_path()).rfind("Attributes in GCO", 0), 0u);
    // Directories count as well, so a single entry means that only a.txt is there.
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir_)) {
        (void)entry;
        files++;
    }
    EXPECT_EQ(files, 1);  // no temporary file left
}
