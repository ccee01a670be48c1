// Display and user attributes of the items: line types and widths from NX
// fonts and widths, every NX attribute type and arrays arriving once, the
// feature's attributes for an object without any, long titles cut to the
// store's field.
#include "nx_read/core/entity_display.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/array_attributes.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/store/attributes.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {

// Every attribute of an item as "name:type=values;".
std::string ua_text(const gco_data &e)
{
    // The flag follows the type after a slash, as in "SIZES:i/u=10,20,30;". A null attribute has
    // nothing after the equals sign, and std::to_string writes a real with six decimals, so 2.5
    // reads 2.500000.
    std::string s;
    for (int i = 0; e.attributes && i < e.attributes->count; i++) {
        const Gco_attribute &a = e.attributes->items[i];
        s += std::string(a.name) + ":" + a.type + "/" + a.flag + "=";
        for (int k = 0; k < a.count; k++) {
            if (k)
                s += ",";
            if (a.type == 'i')
                s += std::to_string(a.values[k].i);
            else if (a.type == 'd')
                s += std::to_string(a.values[k].d);
            else if (a.type == 't')
                s += a.values[k].t;
        }
        s += ";";
    }
    return s;
}

// The tests fill one entry by hand and through the readers. It owns its attributes and header, and
// TearDown frees whichever of them a test left behind.
class NxUserAttributes : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        // The null pointers tell TearDown what there is to free, so they have to be set before a
        // test can fail.
        entry_ = gco_data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    }
    void TearDown() override
    {
        if (entry_.attributes)
            free_attributes(&entry_.attributes);
        if (entry_.header)
            free_entity_header(&entry_.header);
        NxReadTest::TearDown();
    }
    tag_t first(int type)
    {
        // NULL_TAG makes the search start at the beginning of the part, so the first object of the
        // type comes back.
        tag_t t = NULL_TAG;
        UF_MODL_ask_object(type, 0, &t);
        return t;
    }
    gco_data entry_;
};

TEST_F(NxUserAttributes, FontsAndWidthsOfCurves)
{
    // Fonts 0 to 8 keep their number; 9 to 12 become line type 1.
    for (int font = 0; font <= 12; font++)
        EXPECT_EQ(font > 8 ? 1 : font, line_type_of_font(font)) << font;
    // Widths 5 to 13 pick from this table by width - 5: 5 is 0.13 mm and 13 is 2.0 mm. The widths
    // outside that range that are tried here give 0.0.
    const double mm[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
    for (int width = 0; width <= 14; width++)
        EXPECT_EQ(width >= 5 && width <= 13 ? mm[width - 5] : 0.0, line_width_mm(width)) << width;
    EXPECT_EQ(1, is_feature_object_type_ug(196));
    EXPECT_EQ(0, is_feature_object_type_ug(2));
    // Type 26 depends on this option: it counts as semantic at 2 and no longer at 1.
    translator_options.read_pmi = 2;
    EXPECT_EQ(1, is_semantic_read_type_ug(25));
    EXPECT_EQ(1, is_semantic_read_type_ug(26));
    translator_options.read_pmi = 1;
    EXPECT_EQ(0, is_semantic_read_type_ug(26));
}

TEST_F(NxUserAttributes, EveryTypeAndAnArrayArriveOnce)
{
    nxb_object pt = nxr_point(0, 0, 0);
    // Six single attributes and three elements of one array.
    pt.attrs.resize(9);
    pt.attrs[0].title = "COUNT", pt.attrs[0].type = UF_ATTR_integer, pt.attrs[0].integer = -7;
    pt.attrs[1].title = "MASS", pt.attrs[1].type = UF_ATTR_real, pt.attrs[1].real = 2.5;
    // Days since 1 January 1970 and seconds of the day: day 20000 is 4 October 2024, and 3661 s is
    // 01:01:01.
    pt.attrs[2].title = "WHEN", pt.attrs[2].type = UF_ATTR_time, pt.attrs[2].time[0] = 20000;
    pt.attrs[2].time[1] = 3661;
    pt.attrs[3].title = "EMPTY", pt.attrs[3].type = UF_ATTR_null;
    pt.attrs[4].title = "MAKER", pt.attrs[4].type = UF_ATTR_string, pt.attrs[4].text = "Quillon";
    // The reference arrives as its own text, not as the "Quillon" that MAKER holds.
    pt.attrs[5].title = "LINK", pt.attrs[5].type = UF_ATTR_reference, pt.attrs[5].text = "<W@MAKER>";
    // Three NX attributes with one title and the indices 0 to 2 have to come out as a single
    // attribute with the values 10,20,30.
    for (int i = 0; i < 3; i++) {
        pt.attrs[6 + i].title = "SIZES", pt.attrs[6 + i].type = UF_ATTR_integer;
        pt.attrs[6 + i].integer = 10 * (i + 1), pt.attrs[6 + i].index = i;
    }
    make_part("attrs.prt", 1, {pt});
    open_part("attrs.prt");
    tag_t t = first(UF_point_type);
    struct walk_case {
        int read_null_attrs;
        const char *expected;
    } cases[] = {
        {1,
         "COUNT:i/u=-7;MASS:d/u=2.500000;WHEN:t/u=04 Oct 2024 01:01:01;EMPTY:n/u=;MAKER:t/u=Quillon;"
         "LINK:t/u=<W@MAKER>;SIZES:i/u=10,20,30;"},
        {0,
         "COUNT:i/u=-7;MASS:d/u=2.500000;WHEN:t/u=04 Oct 2024 01:01:01;MAKER:t/u=Quillon;"
         "LINK:t/u=<W@MAKER>;SIZES:i/u=10,20,30;"},
    };
    for (const walk_case &c : cases) {
        // Starts the second walk from an empty list; otherwise the attributes of the first would
        // still be in the text and the count.
        if (entry_.attributes)
            free_attributes(&entry_.attributes);
        translator_options.read_null_attrs = c.read_null_attrs;
        int added = -1;
        ASSERT_EQ(0, get_ug_attr(&entry_, 0, t, &added));
        EXPECT_EQ(c.expected, ua_text(entry_));
        // An array counts once, so added is 7 with the null attribute and 6 without it.
        EXPECT_EQ(entry_.attributes->count, added);
    }
}

TEST_F(NxUserAttributes, AnObjectWithoutAttributesTakesItsFeatures)
{
    make_part("feature.prt", 1, {nxr_line({0, 0, 0, 1, 0, 0})});
    open_part("feature.prt");
    tag_t line = first(UF_line_type), feature = NULL_TAG;
    // The line carries no attributes of its own, so ORIGIN can only come from the feature built on
    // it.
    ASSERT_EQ(0, nx_test_create_feature("EXTRUDE", 1, &line, &feature));
    UF_ATTR_value_t v = {};
    v.type = UF_ATTR_string;
    v.value.string = const_cast<char *>("from the feature");
    ASSERT_EQ(0, UF_ATTR_assign(feature, "ORIGIN", v));
    int added = 0;
    ASSERT_EQ(0, get_ug_attr(&entry_, 0, line, &added));
    EXPECT_EQ("ORIGIN:t/u=from the feature;", ua_text(entry_));
    // An item used by another one gets nothing from the feature.
    free_attributes(&entry_.attributes);
    // The last argument, 'g', is the usage that marks an item used by another one. In the first
    // call the entry had no header, and the feature's attributes were taken.
    entry_.header = create_entity_header(HEADER_FIELDS, STRING, 1, 'm', 'y', 'y', 'g');
    ASSERT_EQ(0, get_ug_attr(&entry_, 0, line, &added));
    EXPECT_EQ("", ua_text(entry_));
}

TEST_F(NxUserAttributes, LongTitlesAreCutToTheField)
{
    std::string title(100, 'T');
    UF_ATTR_info_t info;
    // Gives each field of the info a defined value before the few that matter here are set.
    UF_ATTR_init_user_attribute_info(&info);
    info.title = const_cast<char *>(title.c_str());
    info.type = UF_ATTR_integer;
    info.int_value = 3;
    // The single add is called directly here, so the entry needs its list beforehand.
    entry_.attributes = create_attributes(ATTRIBUTES_EMPTY);
    ASSERT_EQ(0, add_single_user_attribute_to_gco(&entry_, 0, &info));
    ASSERT_EQ(1, entry_.attributes->count);
    // Of the 100 characters 79 are kept, and the name still ends in its null, as it is compared as
    // a C string.
    EXPECT_EQ(std::string(79, 'T'), entry_.attributes->items[0].name);
    info.type = 6;  // no row for "any"
    EXPECT_EQ(-1, add_single_user_attribute_to_gco(&entry_, 0, &info));
    // A refused type adds no half-filled item: the count stays at 1.
    EXPECT_EQ(1, entry_.attributes->count);
}

}  // namespace
