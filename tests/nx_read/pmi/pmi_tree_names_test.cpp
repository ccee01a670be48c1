// PMI tree names: each dimension2 entry read from a PMI display instance
// takes the name NX's PMI tree shows for it as its TAG, by the
// instance's class and its PMI's sequence number.
#include "tests/nx_read/nx_read_fixture.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/pmi_instance_names.h"
#include "nx_read/pmi/pmi_tree_names.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tests share one flow: annotation() makes a PMI in the open part, entry() adds a store entry
// that refers to it by tag, name_all() runs the naming, and name_of() reads the result. Sequence
// numbers start at 1 in each test because SetUp makes a new part.
class PmiTreeNameTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("tree_names.prt").c_str(), 1, &part));
        blank_ = translator_options.blank_pmi_numbers;
    }
    void TearDown() override
    {
        // The options are global and outlive the test, so a changed setting would otherwise leak
        // into the tests that run after it.
        translator_options.blank_pmi_numbers = blank_;
        NxReadTest::TearDown();
    }
    // A PMI of the class in the XY plane (its sequence number rises by
    // one with each made), with `label` for datums.
    tag_t annotation(int cls, const std::string &label = "")
    {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), cls, NULL_TAG);
        b.data.texts = {"A"};
        b.data.label = label;
        const tag_t made = nx_open::commit(b);
        nx_open::destroy(b);
        return made;
    }
    // A dimension2 entry read from `tag`, with `tag_text` as its TAG.
    int entry(tag_t tag, const char *tag_text = nullptr)
    {
        // EXPECT is used because this helper returns a value, and gtest's ASSERT macros compile
        // only in functions returning void.
        const int id = add_gco_entry(&store_);
        EXPECT_GE(id, 0);
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        // The instance's tag is kept as the entry's id. It is the link by which the naming finds
        // the entry's PMI, and several entries may carry the same one.
        store_.gco_data[id].he_id = (int)tag;
        store_.gco_data[id].entity = create_dimension2(0);
        if (tag_text) {
            EXPECT_EQ(0, add_tag_attribute(store_.gco_data, id, tag_text));
        }
        return id;
    }
    std::string name_of(int id)
    {
        char *t = get_tag_attribute(store_.gco_data, id);
        std::string s = t ? t : "<none>";
        std::free(t);
        return s;
    }
    void name_all(const std::vector<int> &skipped = {})
    {
        EXPECT_EQ(0, get_pmi_instance_names(store_.gco_data, store_.num_ents, skipped.data(), (int)skipped.size()));
    }
    int blank_ = 0;
};

TEST_F(PmiTreeNameTest, DimensionsAreNamedByClassAndSequenceNumber)
{
    for (int i = 0; i < 3; i++)
        annotation(nx_open::PMI_NOTE);
    // The three notes took numbers 1 to 3 without getting entries, so this dimension is 4. The
    // four further notes take 8 to 11, which makes the linear dimension 12: numbers count PMI
    // objects in the part, not store entries.
    const int minor = entry(annotation(nx_open::PMI_MINOR_ANGULAR_DIMENSION));          // 4
    const int major = entry(annotation(nx_open::PMI_MAJOR_ANGULAR_DIMENSION));          // 5
    const int radius = entry(annotation(nx_open::PMI_RADIUS_DIMENSION));                // 6
    const int perpendicular = entry(annotation(nx_open::PMI_PERPENDICULAR_DIMENSION));  // 7
    for (int i = 0; i < 4; i++)
        annotation(nx_open::PMI_NOTE);
    const int linear = entry(annotation(nx_open::PMI_LINEAR_DIMENSION));  // 12
    name_all();
    EXPECT_EQ("Minor  Angular Dimension (4)", name_of(minor));
    EXPECT_EQ("Major  Angular Dimension (5)", name_of(major));
    EXPECT_EQ("Radius Dimension (6)", name_of(radius));
    EXPECT_EQ("Perpendicular Dimension (7)", name_of(perpendicular));
    EXPECT_EQ("Linear Dimension (12)", name_of(linear));
    EXPECT_NE(std::string::npos,
              progress().find("This tag (" + std::to_string(store_.gco_data[linear].he_id) + ") is a dimension (12)"));
}

TEST_F(PmiTreeNameTest, BlankPmiNumbersDropsTheNumberAndKeepsTheBlank)
{
    for (int i = 0; i < 11; i++)
        annotation(nx_open::PMI_NOTE);
    const int linear = entry(annotation(nx_open::PMI_LINEAR_DIMENSION));
    translator_options.blank_pmi_numbers = 1;
    name_all();
    // The bracketed 12 goes but the blank before it stays, so the name ends in a blank. In the
    // middle of a text both blanks stay, and brackets in the wrong order leave the text unchanged.
    EXPECT_EQ("Linear Dimension ", name_of(linear));
    EXPECT_EQ("Note  after", blank_pmi_number("Note (3) after"));
    EXPECT_EQ("Note ) (", blank_pmi_number("Note ) ("));
}

TEST_F(PmiTreeNameTest, OtherKindsDatumLabelsAndAnExistingTag)
{
    const int note = entry(annotation(nx_open::PMI_NOTE));              // 1
    const int fcf = entry(annotation(nx_open::PMI_FCF));                // 2
    // A TAG the entry already has is not lost: it is put in quotes after the new name, giving
    // "Note (3) 'D1'".
    const int d1 = entry(annotation(nx_open::PMI_NOTE), "D1");          // 3
    const int datum = entry(annotation(nx_open::PMI_DATUM, "B"));       // 4
    // An empty label adds nothing, not even a second blank, so the name goes straight from the
    // class to the number.
    const int bare = entry(annotation(nx_open::PMI_DATUM));             // 5
    const int label = entry(annotation(nx_open::PMI_LABEL));            // 6
    const int finish = entry(annotation(nx_open::PMI_SURFACE_FINISH));  // 7
    const int general = entry(annotation(nx_open::PMI_GENERAL_NOTE));   // 8
    name_all();
    EXPECT_EQ("Note (1)", name_of(note));
    EXPECT_EQ("Feature Control Frame (2)", name_of(fcf));
    EXPECT_EQ("Note (3) 'D1'", name_of(d1));
    EXPECT_EQ("Datum Feature Symbol B (4)", name_of(datum));
    EXPECT_EQ("Datum Feature Symbol (5)", name_of(bare));
    EXPECT_EQ("Label (6)", name_of(label));
    EXPECT_EQ("Surface Finish (7)", name_of(finish));
    EXPECT_EQ("PMI Annotation (8)", name_of(general));
}

TEST_F(PmiTreeNameTest, EveryEntryOfAnInstanceIsNamedAndSkippedTagsAreNot)
{
    const tag_t a = annotation(nx_open::PMI_NOTE);
    const tag_t b = annotation(nx_open::PMI_LABEL);
    const int first = entry(a), second = entry(a), skipped = entry(b);
    // Skipping goes by the instance's tag, not by the entry's index, so it would cover every entry
    // read from b.
    name_all({(int)b});
    EXPECT_EQ("Note (1)", name_of(first));
    EXPECT_EQ("Note (1)", name_of(second));
    EXPECT_EQ("<none>", name_of(skipped));
}

TEST_F(PmiTreeNameTest, NoPmiEntriesWritesOnlyTheOneLine)
{
    annotation(nx_open::PMI_NOTE);
    // The part does hold a note, but no store entry refers to it, so there is nothing to name. The
    // unchanged count shows that no undo mark is left behind in this case either.
    const int marks = nx_open::undo_mark_count();
    name_all();
    EXPECT_NE(std::string::npos, progress().find("INFO : No PMI tree names read, no PMI \n"));
    EXPECT_EQ(marks, nx_open::undo_mark_count());
}

TEST_F(PmiTreeNameTest, TheUndoMarkIsGoneAfterTheWalk)
{
    const int note = entry(annotation(nx_open::PMI_NOTE));
    const int marks = nx_open::undo_mark_count();
    name_all();
    // The name proves that the walk took place, so the equal mark counts are not just the result
    // of an early return.
    EXPECT_EQ("Note (1)", name_of(note));
    EXPECT_EQ(marks, nx_open::undo_mark_count());
}

// A part of 1,000 PMI objects, their entries made in the reverse order
// of the objects and every tenth object read twice: each entry gets its
// own object's name and number (the map from tag to entries is built once;
// bench/pmi_tree_names_bench.cpp times it).
TEST_F(PmiTreeNameTest, AThousandObjectsAreEachNamedByTheirOwnNumber)
{
    std::vector<tag_t> made;
    for (int k = 0; k < 1000; k++)
        made.push_back(annotation(nx_open::PMI_NOTE));
    std::vector<std::pair<int, int>> entries;  // entry, sequence number
    // Object k has number k + 1, so walking down from 999 makes entry order and number order
    // disagree. The 100 multiples of ten get a second entry, 1,100 in all; a naming that paired
    // entries and objects by position would fail.
    for (int k = 999; k >= 0; k--) {
        entries.push_back({entry(made[(size_t)k]), k + 1});
        if (k % 10 == 0)
            entries.push_back({entry(made[(size_t)k]), k + 1});
    }
    name_all();
    ASSERT_EQ(1100u, entries.size());
    for (const auto &e : entries)
        ASSERT_EQ("Note (" + std::to_string(e.second) + ")", name_of(e.first)) << e.first;
}

TEST(PmiTreeNameList, SortedListLookUp)
{
    const int list[] = {2, 4, 6};
    // The values cover a gap between two members, a member, a value past the end, and an empty
    // list given as a null pointer with count 0.
    EXPECT_EQ(0, is_tag_in_sorted_list(5, list, 3));
    EXPECT_EQ(1, is_tag_in_sorted_list(4, list, 3));
    EXPECT_EQ(0, is_tag_in_sorted_list(7, list, 3));
    EXPECT_EQ(0, is_tag_in_sorted_list(4, nullptr, 0));
}

}  // namespace
