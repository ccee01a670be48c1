// The services around details: detail names, the detail look-up of a
// component, REF_SET once, and the listing helper's value rule.
#include "nx_read/views/info_listing.h"
#include "nx_read/views/part_structure.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"

#include <fstream>

namespace {

// Runs the detail helpers on store entries and small files, checking both their return codes and
// what they leave behind. The attribute tests take a fresh entry from new_entry, let the helper
// write to it and read the result back by attribute code through text. The look-up tests work on
// the shared ipart_list and translator_options.ref_set instead, so they clear the list before
// filling it.
class DetailServices : public NxReadTest {
protected:
    int new_entry()
    {
        int id = add_gco_entry(&store_);
        store_.gco_data[id].he_id = 1;
        store_.gco_data[id].header = create_entity_header(600, DETAIL, 0, 'm', 'y', 'y', 'g');
        return id;
    }
    std::string text(int id, int code)
    {
        // The getter hands over a string that is freed here after copying. A null becomes "", so a
        // missing attribute and an empty one look alike to the tests.
        char *t = get_text_attribute_by_code(store_.gco_data, id, code);
        std::string out = t ? t : "";
        free(t);
        return out;
    }
};

TEST_F(DetailServices, DetailsAreNamedAfterTheirPartAndTheInputPart)
{
    struct naming_case {
        const char *detail, *top, *mpartname, *tag;
    };
    // The tag drops a leading top part name and underscore: top_bolt under top gives bolt. The top
    // part itself keeps its whole name, and .PRT is stripped like .prt.
    const naming_case cases[] = {
        {"C:\\parts\\bolt_MODEL.prt", "C:\\asm\\top.prt", "bolt_MODEL", "bolt_MODEL"},
        {"C:\\asm\\top_bolt.prt", "C:\\asm\\top", "top_bolt", "bolt"},
        {"/asm/parts/nut.PRT", "/asm/top.prt", "nut", "nut"},
        {"/asm/top.prt", "/asm/top", "top", "top"},
    };
    for (const naming_case &c : cases) {
        SCOPED_TRACE(c.detail);
        int id = new_entry();
        EXPECT_EQ(0, add_detail_name_attributes(c.detail, c.top, store_.gco_data, id));
        EXPECT_EQ(c.detail, text(id, 21101));
        EXPECT_EQ(c.mpartname, text(id, 21001));
        EXPECT_EQ(c.tag, text(id, 1001));
    }
}

TEST_F(DetailServices, AComponentFindsTheLastKeptDetailOfItsPartAndReferenceSet)
{
    struct entry_case {
        std::vector<int> ids;
        int expected_result, expected_id;
    };
    // An id of -1 is passed over, so {7, -1} gives 7, while -2 counts as kept and wins as the
    // later entry.
    const entry_case cases[] = {
        {{7, -1}, 1, 7},
        {{7, -2}, 1, -2},
        {{-1}, -1, 99},
        {{}, -1, 99},
    };
    for (const entry_case &c : cases) {
        ipart_list.clear();
        for (int id : c.ids) {
            ipart_entry e;
            e.part_name = "/asm/bolt.prt";
            e.refset_name = "MODEL";
            e.gco_detail_id = id;
            ASSERT_EQ(0, append_ipart(e));
        }
        // 99 is in none of the entries, so finding it afterwards shows that a failed look-up
        // leaves the output alone.
        int detail = 99;
        EXPECT_EQ(c.expected_result, find_part_struc_detail("/asm/bolt.prt", 0, "MODEL", &detail, true));
        EXPECT_EQ(c.expected_id, detail);
    }
    // With ref_set off the reference set plays no part.
    ipart_entry kept;
    kept.part_name = "/asm/bolt.prt";
    kept.refset_name = "MODEL";
    kept.gco_detail_id = 4;
    // The last case above added nothing, so this entry is alone in the list.
    ASSERT_EQ(0, append_ipart(kept));
    translator_options.ref_set = 0;
    int detail = 0;
    EXPECT_EQ(1, find_part_struc_detail("/asm/bolt.prt", 0, "OTHER", &detail));
    translator_options.ref_set = 1;
    EXPECT_EQ(-1, find_part_struc_detail("/asm/bolt.prt", 0, "OTHER", &detail));
    EXPECT_TRUE(logged("Error obtaining detail number for ditto\n"));
    ipart_list.clear();
}

// The next read of the process empties the list and fills it again: its
// entries are found under their own names, not the last read's.
TEST_F(DetailServices, TheNextReadsEntriesAreFoundUnderTheirNames)
{
    for (const char *name : {"/asm/first.prt", "/asm/second.prt"}) {
        SCOPED_TRACE(name);
        // Each round leaves exactly one entry, so the list's size cannot tell the second read from
        // the first.
        ipart_list.clear();
        ipart_entry e;
        e.part_name = name;
        e.refset_name = "MODEL";
        e.gco_detail_id = 3;
        ASSERT_EQ(0, append_ipart(e));
        ASSERT_EQ(1u, ipart_entries_named(name).size());
        int detail = 0;
        EXPECT_EQ(1, find_part_struc_detail(name, 0, "MODEL", &detail, true));
        EXPECT_EQ(3, detail);
    }
    EXPECT_TRUE(ipart_entries_named("/asm/first.prt").empty());
    ipart_list.clear();
}

TEST_F(DetailServices, ASecondRefSetIsRefused)
{
    int id = new_entry();
    EXPECT_EQ(0, add_ref_set_attribute(store_.gco_data, id, "MODEL"));
    // The refusal must also leave the first value in place, which the next check reads back.
    EXPECT_EQ(-2, add_ref_set_attribute(store_.gco_data, id, "LIGHT"));
    EXPECT_EQ("MODEL", text(id, 20160309));
}

TEST_F(DetailServices, AListingValueFollowsItsLabelInTheFirstLineKeyedByIt)
{
    struct listing_case {
        const char *text, *label;
        int found;
        const char *value;
    };
    // A colon is dropped only directly after the label, so "Camera : Front cam" keeps ": Front
    // cam". A label with nothing after it still counts as found, with an empty value.
    const listing_case cases[] = {
        {"Camera: Front cam\n", "Camera", 1, "Front cam"},
        {"Camera : Front cam\n", "Camera", 1, ": Front cam"},
        {"Layer: Original\nLayer: 5\n", "Layer", 1, "Original"},
        {"Color: 7\n", "Layer", 0, ""},
        {"Layer: 12", "Layer", 1, "12"},
        // A " = " separator is passed over.
        {"SECTION VIEW INPUT = PARAMETERS\n", "SECTION VIEW INPUT", 1, "PARAMETERS"},
        {"SECTION VIEW INPUT=PARAMETERS\n", "SECTION VIEW INPUT", 1, "PARAMETERS"},
        // The label is the line's key: a path or a longer word holding it
        // elsewhere is passed over, blanks before the key are not.
        {"Owning Part: /parts/CameraParts/v.prt\nCamera CAM1\n", "Camera", 1, "CAM1"},
        {"Name: MyCamera\nCameras: 2\n", "Camera", 0, ""},
        {"  Layer: 3\n", "Layer", 1, "3"},
        {"Lightweight Section View\n", "Lightweight Section View", 1, ""},
    };
    for (const listing_case &c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read; each case replaces the last one's file.
        std::ofstream(path("l.lis")) << c.text;
        char out[INFO_LISTING_LINE] = "";
        EXPECT_EQ(c.found, read_listing_value(path("l.lis").c_str(), c.label, out));
        EXPECT_STREQ(c.value, out);
    }
    char out[INFO_LISTING_LINE] = "";
    // A file that cannot be opened gives 0, the same as a label that is not there.
    EXPECT_EQ(0, read_listing_value(path("none.lis").c_str(), "Layer", out));
}

}  // namespace
