/*
 * Checks the helpers that keep tag, colour, material, file and placement data as attribute items
 * under fixed codes. Most tests make a small Store, call a helper on one entry of s.e(), then
 * compare both the return code and the item left in s.list(). Return codes carry much of the
 * meaning: an add that finds its code already present gives -2, for example, and several helpers
 * tell "added" from "rewritten" by the number. Text and integer arrays handed out by the getters
 * belong to the caller, so the tests free them. TempFile and EnvVar tie the file and the
 * environment variable to a scope.
 */
#include "gco/store/attributes_numbered.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/gco/attribute_store.h"
#include "tests/gco/capture.h"
#include "gco/store/attributes.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"

// Walks one entry through the life of its tag; the steps build on each other, since later calls
// rely on the items earlier ones left.
TEST(NumberedTag, AddSetGetAndCopyIntoABoundedBuffer)
{
    Store s;
    EXPECT_EQ(add_tag_attribute(s.e(), 0, "PART-1"), 0);
    EXPECT_EQ(add_tag_attribute(s.e(), 0, "PART-2"), -2);
    EXPECT_EQ(s.item(0).flag, 'k');
    EXPECT_STREQ(s.item(0).name, "TAG");
    // The general adder does not look for an existing code, so it can put a second TAG on the
    // entry where add_tag_attribute has just refused one. Two items are needed to show that a set
    // reaches both.
    add_text_attribute(s.e(), 0, ATTR_TAG, "TAG", "second");
    // Every TAG is rewritten, to a longer text than it held.
    EXPECT_EQ(set_tag_attribute(s.e(), 0, "A-MUCH-LONGER-PART-NAME"), 0);
    EXPECT_STREQ(s.item(0).values[0].t, "A-MUCH-LONGER-PART-NAME");
    EXPECT_STREQ(s.item(1).values[0].t, "A-MUCH-LONGER-PART-NAME");
    // The getter returns a heap copy, not a pointer into the item, hence the free below.
    char *tag = get_tag_attribute(s.e(), 0);
    EXPECT_STREQ(tag, "A-MUCH-LONGER-PART-NAME");
    free(tag);
    char small[8];
    memset(small, 'z', sizeof small);
    // The size counts the terminator: with 6, five characters "A-MUC" and a zero fill small[0] to
    // small[5], and the 'z' at small[6] must survive.
    EXPECT_EQ(copy_tag_attribute(s.e(), 0, small, 6), 0);
    EXPECT_STREQ(small, "A-MUC");
    EXPECT_EQ(small[6], 'z');  // nothing beyond the given size is touched
    // Nothing is stored under this code yet, which gives -1; the same call succeeds once the item
    // is added below.
    EXPECT_EQ(copy_mpartname_attribute(s.e(), 0, small, 8), -1);
    add_text_attribute(s.e(), 0, ATTR_MPARTNAME, "MPARTNAME", "M1");
    EXPECT_EQ(copy_mpartname_attribute(s.e(), 0, small, 8), 0);
    EXPECT_STREQ(small, "M1");
    add_text_attribute(s.e(), 0, ATTR_CSYS_TYPE, "CSYS_TYPE", "Axis");
    char *csys = get_csys_type_attribute(s.e(), 0);
    EXPECT_STREQ(csys, "Axis");
    free(csys);
}

// Presence is judged by code, but reading and rewriting also need the text type. An integer under
// ATTR_TAG therefore blocks the add with -2, fails the set with -3 instead of gaining a text item
// beside it, and reads back as null.
TEST(NumberedTag, ATagOfAnotherTypeBlocksAddAndSet)
{
    Store s;
    add_int_attribute(s.e(), 0, ATTR_TAG, "TAG", 5);
    EXPECT_EQ(add_tag_attribute(s.e(), 0, "X"), -2);
    EXPECT_EQ(set_tag_attribute(s.e(), 0, "X"), -3);
    EXPECT_EQ(s.list()->count, 1);
    EXPECT_EQ(get_tag_attribute(s.e(), 0), nullptr);
    Store empty;
    EXPECT_EQ(set_tag_attribute(empty.e(), 0, "NEW"), 0);  // adds when there is none
    EXPECT_STREQ(empty.item(0).values[0].t, "NEW");
}

// Covers the four ways to write a colour, each case on a fresh entry. Plain calls flag a new item
// 'u'; the k_u forms take the flag as an argument, and the unrecognised letters 'x' and 'q' both
// end as 'k'.
TEST(NumberedColour, AddSetGetWithFlags)
{
    struct Case {
        const char *what;
        int (*run)(gco_data *);
        // Lambdas that capture nothing convert to this plain function pointer. A case with a
        // set-up step returns only the result of its last call.
        int result;
        char flag;
        int colour;
    };
    const Case cases[] = {
        {"add", [](gco_data *e) { return add_colour_attribute(e, 0, 3, 4); }, 0, 'u', 3},
        {"add twice",
         [](gco_data *e) {
             add_colour_attribute(e, 0, 3, 4);
             return add_colour_attribute(e, 0, 5, 6);
         },
         -2, 'u', 3},
        {"k_u bad flag is known", [](gco_data *e) { return add_colour_attribute_k_u(e, 0, 3, 4, 'x'); }, 0, 'k', 3},
        {"k_u on existing marks only",
         [](gco_data *e) {
             // The item starts as 3 with flag 'u'. The second call returns -2 and leaves the
             // colour at 3 rather than 9, yet the flag becomes 'k'.
             add_colour_attribute(e, 0, 3, 4);
             return add_colour_attribute_k_u(e, 0, 9, 9, 'k');
         },
         -2, 'k', 3},
        {"set adds", [](gco_data *e) { return set_colour_attribute(e, 0, 7, 8); }, 0, 'u', 7},
        {"set rewrites",
         [](gco_data *e) {
             add_colour_attribute(e, 0, 3, 4);
             return set_colour_attribute(e, 0, 7, 8);
         },
         0, 'u', 7},
        {"set k_u adds and says so", [](gco_data *e) { return set_colour_attribute_k_u(e, 0, 7, 8, 'u'); }, -1, 'u', 7},
        {"set k_u rewrites flag too",
         [](gco_data *e) {
             add_colour_attribute(e, 0, 3, 4);
             return set_colour_attribute_k_u(e, 0, 7, 8, 'q');
         },
         0, 'k', 7},
    };
    for (const Case &c : cases) {
        Store s;
        EXPECT_EQ(c.run(s.e()), c.result) << c.what;
        // One item after two calls shows that the second neither appended a duplicate nor removed
        // the first. It is also asserted before item(0) is read.
        ASSERT_EQ(s.list()->count, 1) << c.what;
        EXPECT_EQ(s.item(0).flag, c.flag) << c.what;
        int32_t colour = 0, second = 0;
        EXPECT_EQ(get_colour_attribute(s.e(), 0, &colour, &second), 0) << c.what;
        EXPECT_EQ(colour, c.colour) << c.what;
    }
    Store s;
    int32_t colour, second;
    // An entry with no attributes and an entry index of -1 both give -1.
    EXPECT_EQ(get_colour_attribute(s.e(), 0, &colour, &second), -1);
    EXPECT_EQ(get_colour_attribute(s.e(), -1, &colour, &second), -1);
    // A COLOUR with one value is not read past its end.
    add_int_attribute(s.e(), 0, ATTR_COLOUR, "COLOUR", 1);
    EXPECT_EQ(get_colour_attribute(s.e(), 0, &colour, &second), -1);
}

// Stores a packed colour, reads it back and splits it into red, green and blue.
TEST(NumberedColour, PackedColourUnpacksIntoItsChannels)
{
    struct Case {
        int32_t packed;
        int r, g, b;
    };
    // 0x123456 splits into bytes 0x12, 0x34 and 0x56, that is 18, 52 and 86, and 16711680 is
    // 0xFF0000. The last row sets the top byte, which must not leak into red; it is negative as an
    // int32_t, hence the cast.
    const Case cases[] = {{0x123456, 18, 52, 86},
                          {16711680, 255, 0, 0},
                          {0xFFFFFF, 255, 255, 255},
                          {0, 0, 0, 0},
                          {(int32_t)0xFF00FF00, 0, 255, 0}};
    for (const Case &c : cases) {
        Store s;
        // The NX reader's form: colour 100 and the packed 0xRRGGBB value.
        set_colour_attribute(s.e(), 0, 100, c.packed);
        int32_t colour, packed;
        ASSERT_EQ(get_colour_attribute(s.e(), 0, &colour, &packed), 0);
        int rgb[3];
        unpack_rgb(packed, rgb);
        EXPECT_EQ(rgb[0], c.r) << c.packed;
        EXPECT_EQ(rgb[1], c.g) << c.packed;
        EXPECT_EQ(rgb[2], c.b) << c.packed;
        // Rebuilds the value from its channels. The mask drops the top byte, so the last row
        // compares 255 * 256 = 65280 with 0x00FF00.
        EXPECT_EQ(rgb[0] * 65536 + rgb[1] * 256 + rgb[2], c.packed & 0xFFFFFF);
    }
}

// Covers the three starting points for the read leg code: a store without a DESIGN, an empty
// block, and a store that already has some.
TEST(NumberedReadLeg, AppendsADesignOrSetsTheCodeAndReportsSuccess)
{
    // No DESIGN: one is appended with he_id 1 carrying the code.
    Store none(2);
    EXPECT_EQ(set_gco_read_leg_code(&none.block, 7), 0);
    // The store began with two entries, so the new one must be at index 2. This is asserted
    // because the next line indexes it.
    ASSERT_EQ(none.block.num_ents, 3);
    const gco_data &d = none.e()[2];
    EXPECT_EQ(d.he_id, 1);
    EXPECT_EQ(d.header->entity_type, DESIGN);
    EXPECT_EQ(d.header->layer_number, 0);
    EXPECT_STREQ(static_cast<design *>(d.entity)->name, "GCODESIGN");
    ASSERT_NE(d.attributes, nullptr);
    EXPECT_EQ(d.attributes->items[0].code, ATTR_READ_LEG_CODE);
    EXPECT_EQ(d.attributes->items[0].flag, 'k');
    EXPECT_EQ(d.attributes->items[0].values[0].i, 7);
    // A second call rewrites the same item, appends nothing and succeeds.
    EXPECT_EQ(set_gco_read_leg_code(&none.block, 9), 0);
    EXPECT_EQ(none.block.num_ents, 3);
    EXPECT_EQ(none.e()[2].attributes->count, 1);
    EXPECT_EQ(none.e()[2].attributes->items[0].values[0].i, 9);

    // An empty store with no array at all grows.
    gco_block empty;
    init_gco_block(&empty, 1);
    EXPECT_EQ(set_gco_read_leg_code(&empty, 3), 0);
    EXPECT_EQ(empty.num_ents, 1);
    // The block starts without an array, so the append has to make room first; the count may never
    // pass the capacity.
    EXPECT_LE(empty.num_ents, empty.capacity);
    free_gco_block(&empty);

    // An existing DESIGN gets the attribute.
    Store designs(2, DESIGN);
    // Both entries are DESIGN, but the code goes to the first alone and the second keeps no list
    // at all. Nothing is appended.
    EXPECT_EQ(set_gco_read_leg_code(&designs.block, 4), 0);
    EXPECT_EQ(designs.block.num_ents, 2);
    EXPECT_EQ(codes_of(designs.list(0)), std::vector<int>{ATTR_READ_LEG_CODE});
    EXPECT_EQ(designs.list(1), nullptr);
}

// Two unrelated numbered attributes: a count that is rewritten in place on a second set, and mass
// properties that are read only under conditions on the entity and the item.
TEST(NumberedAlloc, NumAllocAndMassProperties)
{
    Store g(1, GROUP);
    EXPECT_EQ(set_num_alloc_attribute(g.e(), 0, 5), 0);
    EXPECT_EQ(set_num_alloc_attribute(g.e(), 0, 6), 0);
    ASSERT_EQ(g.list()->count, 1);
    EXPECT_EQ(g.item(0).values[0].i, 6);
    EXPECT_EQ(g.item(0).flag, 'k');

    const double five[] = {1, 2, 3, 4, 5};
    const double three[] = {1, 2, 3};
    struct Case {
        int type;
        int n;
        const double *values;
        int result;
    };
    // Reading needs one of the solid types and a full set of five values. The FACE row holds the
    // right values on the wrong type, and the last row has the right type with three values; both
    // give -1.
    const Case cases[] = {
        {BREPSOL, 5, five, 0}, {FSOL2, 5, five, 0}, {CSGSOL, 5, five, 0}, {FACE, 5, five, -1}, {BREPSOL, 3, three, -1}};
    for (const Case &c : cases) {
        Store s(1, c.type);
        add_double_arr_attribute(s.e(), 0, ATTR_MPROPS, "MPROPS", c.n, c.values);
        // Must hold five doubles, the number a successful read fills.
        double out[5] = {0};
        EXPECT_EQ(get_solid_mprops_attribute(s.e(), 0, out), c.result) << c.type;
        if (c.result == 0) {
            EXPECT_DOUBLE_EQ(out[4], 5.0);
        }
    }
}

namespace {
// A file of exactly five bytes that lasts as long as the object; the FILESIZE check below depends
// on that length.
struct TempFile {
    std::string path;
    TempFile()
    {
        // A writable array, not a pointer to a literal, because mkstemp replaces the X characters
        // in place. The path is copied after the call so that it holds the final name.
        char tmpl[] = "/tmp/qx_fileinfo_XXXXXX";
        int fd = mkstemp(tmpl);
        path = tmpl;
        if (fd >= 0) {
            if (write(fd, "12345", 5) != 5)
                path.clear();
            close(fd);
        }
    }
    ~TempFile() { unlink(path.c_str()); }
};

// Sets the variable for a scope, or removes it when value is null. The destructor unsets it
// whatever it held before, so a case does not leave its format to the next one.
struct EnvVar {
    std::string name;
    EnvVar(const char *n, const char *value) : name(n)
    {
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvVar() { unsetenv(name.c_str()); }
};
}  // namespace

// Checks the order and contents of the items describing a file, under different settings of the
// time format variable.
TEST(NumberedFileInfo, OwnerTimeNameSizeAndMtimeInOrder)
{
    TempFile f;
    ASSERT_FALSE(f.path.empty());
    struct Case {
        const char *format;
        size_t length;
    };
    const Case cases[] = {{nullptr, 24}, {"%Y", 4}, {"", 24}};
    for (const Case &c : cases) {
        // Declared before the call that reads the variable and alive until the end of the loop
        // body. A null format unsets it, which gives a text of 24 characters, while "%Y" gives the
        // four digits of the year.
        EnvVar env("QX_TIME_DATE", c.format);
        Store s;
        EXPECT_EQ(add_file_info_attributes(f.path.c_str(), s.e(), 0), 1);
        // The owner is looked up and put at the front only if one was stored, so the expected
        // order is built at run time.
        std::vector<int> expected = {ATTR_FILESAVETIME, ATTR_FILENAME, ATTR_FILESIZE, ATTR_MTIME};
        char *owner = get_text_attribute_by_code(s.e(), 0, ATTR_FILEOWNER);
        if (owner)  // the test account has a name wherever the suite runs
            expected.insert(expected.begin(), ATTR_FILEOWNER);
        EXPECT_EQ(codes_of(s.list()), expected);
        free(owner);
        char *saved = get_text_attribute_by_code(s.e(), 0, ATTR_FILESAVETIME);
        EXPECT_EQ(strlen(saved), c.length) << saved;
        if (c.length == 4) {
            // Only the year is compared with the clock, as finer fields could change between the
            // save and this check. tm_year counts from 1900.
            time_t now = time(nullptr);
            struct tm parts;
            localtime_r(&now, &parts);
            EXPECT_EQ(std::string(saved), std::to_string(parts.tm_year + 1900));
        }
        free(saved);
        char *name = get_text_attribute_by_code(s.e(), 0, ATTR_FILENAME);
        EXPECT_EQ(std::string(name), f.path);
        free(name);
        int32_t *size = nullptr;
        // The return value is the number of integers, here 1, and the array is allocated for the
        // caller.
        ASSERT_EQ(get_int_attribute_by_code(s.e(), 0, ATTR_FILESIZE, &size), 1);
        EXPECT_EQ(size[0], 5);
        free(size);
        for (int i = 0; i < s.list()->count; i++)
            EXPECT_EQ(s.item(i).flag, 'u');
    }
}

// A FILESAVETIME already on the entry makes the call add no owner, name or size, and return 0
// instead of 1. A missing file and a null path give -1.
TEST(NumberedFileInfo, KnownFileOnlyAddsMtimeAndMissingFileFails)
{
    TempFile f;
    Store s;
    add_text_attribute(s.e(), 0, ATTR_FILESAVETIME, "FILESAVETIME", "then");
    EXPECT_EQ(add_file_info_attributes(f.path.c_str(), s.e(), 0), 0);
    EXPECT_EQ(codes_of(s.list()), (std::vector<int>{ATTR_FILESAVETIME, ATTR_MTIME}));
    EXPECT_EQ(add_file_info_attributes(f.path.c_str(), s.e(), 0), 0);
    EXPECT_EQ(s.list()->count, 2);  // MTIME is added once
    EXPECT_EQ(add_mtime_attribute(s.e(), 0, "1"), -2);
    EXPECT_EQ(add_file_info_attributes("/nonexistent/qx/file", s.e(), 0), -1);
    EXPECT_EQ(add_file_info_attributes(nullptr, s.e(), 0), -1);
}

// A material code may be given short (1 to 15) or long (99991000 plus the short one): 5 and
// 99991005 name the same SHININESS. 0, 16 and 99991016 fall outside and are refused. The code also
// fixes the title and whether the value is kept as an integer or a double.
TEST(NumberedMaterial, AddGetAndSetByLongOrShortCode)
{
    struct Case {
        int code;
        double value;
        int result;
        const char *title;
        char type;
        std::string report;
    };
    const Case cases[] = {
        {5, 1.5, 1, "SHININESS", 'd', "Shininess value 1.5 outside GCO range 0.0 - 1.0\n"},
        {99991005, 0.5, 1, "SHININESS", 'd', ""},
        {2, 255.9, 1, "DIFFUSE_COLOUR", 'i', ""},
        {10, 3, 1, "TRANSPARENCY_COLOUR", 'i', ""},
        {15, 0.25, 1, "EMISSIVE_COEFF", 'd', ""},
        {16, 1, -1, nullptr, 0, ""},
        {0, 1, -1, nullptr, 0, ""},
        {99991016, 1, -1, nullptr, 0, ""},
    };
    for (const Case &c : cases) {
        Store s;
        // Has to exist before the add, since it collects the report that call writes.
        ProgressCapture progress;
        EXPECT_EQ(add_material_attribute(s.e(), 0, 7, c.value, c.code, 'x'), c.result) << c.code;
        EXPECT_EQ(progress.text(), c.report) << c.code;
        if (c.result < 0) {
            // A refused code leaves the entry without even an empty list.
            EXPECT_EQ(s.list(), nullptr);
            continue;
        }
        EXPECT_STREQ(s.item(0).name, c.title);
        EXPECT_EQ(s.item(0).type, c.type);
        EXPECT_EQ(s.item(0).flag, 'k');
        double value = 0;
        EXPECT_EQ(get_material_attribute_value(s.e(), 0, &value, c.code), 0);
        // Integer items lose the fraction: 255.9 is read back as 255.
        EXPECT_DOUBLE_EQ(value, c.type == 'i' ? (double)(int)c.value : c.value);
        // Adding again only sets the flag.
        EXPECT_EQ(add_material_attribute(s.e(), 0, 7, 0.1, c.code, 'u'), 0);
        EXPECT_EQ(s.list()->count, 1);
        EXPECT_EQ(s.item(0).flag, 'u');
        // A rewrite returns 0, whereas setting a missing item, as on the second store below, adds
        // it and returns 1. An integer item truncates 0.75 to 0.
        EXPECT_EQ(set_material_attribute_value(s.e(), 0, 9, 0.75, c.code), 0);
        EXPECT_EQ(get_material_attribute_value(s.e(), 0, &value, c.code), 0);
        EXPECT_DOUBLE_EQ(value, c.type == 'i' ? 0.0 : 0.75);
    }
    Store s;
    double value;
    EXPECT_EQ(get_material_attribute_value(s.e(), 0, &value, 6), -1);
    EXPECT_EQ(set_material_attribute_value(s.e(), 0, 100, 0.4, 6), 1);
    EXPECT_EQ(s.item(0).flag, 'k');
    EXPECT_EQ(set_material_attribute_value(s.e(), 0, 100, 0.4, 20), -1);
}

// Copies from entry 0 to entry 1 of the same store. The short codes 5 and 1 appear in the copy in
// their long form, and the order of the source is kept.
TEST(NumberedMaterial, CopyCarriesColourValuesAndName)
{
    Store s(2);
    set_colour_attribute(s.e(), 0, 100, 0x102030);
    set_material_attribute_value(s.e(), 0, 1, 0.5, 5);
    set_material_attribute_value(s.e(), 0, 1, 77, 1);
    add_text_attribute(s.e(), 0, 4242, "MATERIAL_NAME", "steel");
    EXPECT_EQ(copy_material_attributes(s.e(), 0, s.e(), 1), 1);
    EXPECT_EQ(codes_of(s.list(1)), (std::vector<int>{ATTR_COLOUR, 99991005, 99991001, 4242}));
    int32_t colour, packed;
    EXPECT_EQ(get_colour_attribute(s.e(), 1, &colour, &packed), 0);
    EXPECT_EQ(packed, 0x102030);
    double value;
    EXPECT_EQ(get_material_attribute_value(s.e(), 1, &value, 99991001), 0);
    EXPECT_DOUBLE_EQ(value, 77.0);
    // Entry 0 was set with 1 in the argument before the value, but the first cell of the copied
    // item is expected to be 100.
    EXPECT_DOUBLE_EQ(s.item(1, 1).values[0].d, 100.0);
    EXPECT_STREQ(s.item(3, 1).values[0].t, "steel");
    EXPECT_EQ(s.item(3, 1).flag, 'u');
    // With nothing to copy the result is 0, and the target does not gain an empty list.
    Store bare(2);
    EXPECT_EQ(copy_material_attributes(bare.e(), 0, bare.e(), 1), 0);
    EXPECT_EQ(bare.list(1), nullptr);
}

TEST(NumberedPlacement, OuterTransformComposesAfterThePlacement)
{
    // Placement: rotation of 90 degrees about Z, then a shift (1, 2, 3).
    // Outer: rotation of -90 degrees about Z, then a shift (10, 0, 0).
    double cells[13] = {0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3};
    // Three rotation rows followed by the shift. The stored item has 13 cells: a leading one,
    // which stays as it is, then the same twelve. Points are row vectors, so (1, 2, 3) times this
    // rotation is 1*(0, -1, 0) + 2*(1, 0, 0) + 3*(0, 0, 1) = (2, -1, 3).
    const double outer[12] = {0, -1, 0, 1, 0, 0, 0, 0, 1, 10, 0, 0};
    Store s;
    add_double_arr_attribute(s.e(), 0, ATTR_PLACEMENT, "", 13, cells);
    Gco_attribute *p = &s.list()->items[0];
    compose_placement_transform(outer, p);
    // Rp x Ro is the identity; t = to + tp x Ro = (10, 0, 0) + (2, -1, 3).
    const double expected[13] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 12, -1, 3};
    for (int i = 0; i < 13; i++)
        EXPECT_DOUBLE_EQ(p->values[i].d, expected[i]) << i;
    // A short or non-double item is left alone.
    add_double_arr_attribute(s.e(), 0, ATTR_PLACEMENT, "", 5, cells);
    // The item's address is taken from the list again because the append above may have moved the
    // array that p points into.
    compose_placement_transform(outer, &s.list()->items[1]);
    EXPECT_DOUBLE_EQ(s.list()->items[1].values[4].d, -1.0);
}

// Colouring a solid must follow its ids to the face, from there to the surface and the edges, and
// from each edge to its curve, and touch nothing else.
TEST(NumberedMaterial, SolidColourReachesFacesSurfacesEdgesAndCurves)
{
    // 0 solid, 1 face, 2 surface, 3 edge, 4 curve, 5 second edge, 6 its curve,
    // 7 an unrelated point.
    Store s(8, POINT);
    const int types[] = {BREPSOL, FACE, PLANE, EDGE, CONIC, EDGE, CONIC, POINT};
    for (int i = 0; i < 8; i++)
        s.e()[i].header->entity_type = (uint8_t)types[i];
    // Zeroed memory leaves the fields not set here null or 0. Only the ids and counts that lead
    // from the solid to its parts are filled in.
    brep *solid = static_cast<brep *>(calloc(1, sizeof(brep)));
    solid->nshells = 1;
    solid->nfaces = static_cast<int32_t *>(malloc(sizeof(int32_t)));
    solid->nfaces[0] = 1;
    solid->faceid = static_cast<int32_t *>(malloc(sizeof(int32_t)));
    solid->faceid[0] = 1;
    face *f = static_cast<face *>(calloc(1, sizeof(face)));
    f->surfid = 2;
    f->ndom = 2;
    f->nedges = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    // edgeptr is one flat array for both loops, cut up by nedges: the first loop takes one entry
    // (3) and the second takes two (-7 and 5), which makes three in all.
    f->nedges[0] = 1;
    f->nedges[1] = 2;
    f->edgeptr = static_cast<int32_t *>(malloc(3 * sizeof(int32_t)));
    f->edgeptr[0] = 3;
    f->edgeptr[1] = -7;  // a vertex loop is not an edge
    f->edgeptr[2] = 5;
    edge *e1 = static_cast<edge *>(calloc(1, sizeof(edge)));
    e1->curvid = 4;
    edge *e2 = static_cast<edge *>(calloc(1, sizeof(edge)));
    e2->curvid = 6;
    // Surface, curves and point stay without a record: they are ends of the walk, and only their
    // attributes are needed.
    void *records[] = {solid, f, nullptr, e1, nullptr, e2, nullptr, nullptr};
    for (int i = 0; i < 8; i++)
        s.e()[i].entity = records[i];
    // The point is entry 7, the magnitude of the -7 in edgeptr. Its own colour would be
    // overwritten if that entry were taken for an edge, which the check on packed == 1 would show.
    set_colour_attribute(s.e(), 7, 1, 1);
    // The face already has a colour, so the count of 1 below also proves that an old colour is
    // replaced and not joined by a second.
    add_colour_attribute(s.e(), 1, 3, 3);
    set_colour_attribute(s.e(), 0, 100, 0xABCDEF);
    set_solid_colour(s.e(), 0, 100, 0xABCDEF);
    for (int id : {1, 2, 3, 4, 5, 6}) {
        int32_t colour, packed;
        ASSERT_EQ(get_colour_attribute(s.e(), id, &colour, &packed), 0) << id;
        EXPECT_EQ(packed, 0xABCDEF) << id;
        EXPECT_EQ(s.list(id)->count, 1) << id;
    }
    int32_t colour, packed;
    get_colour_attribute(s.e(), 7, &colour, &packed);
    EXPECT_EQ(packed, 1);
    // Records were made by hand here: hand them back the same way.
    for (int i = 0; i < 8; i++)
        s.e()[i].entity = nullptr;
    free(solid->nfaces);
    free(solid->faceid);
    free(solid);
    free(f->nedges);
    free(f->edgeptr);
    free(f);
    free(e1);
    free(e2);
}
