// Attribute transfer into the part: part attributes as strings through the
// CAD property map, object attributes in their own kinds with array values
// at their own positions, parameter pairs, the mapped attributes and
// AUTOANN values of the customer-specific mode, instance attributes on
// occurrences, and the report of NX statuses.
#include "gco/records/rec_design.h"
#include "gco/store/attributes.h"
#include "gco/store/cad_property_map.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/attribute_transfer.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "writer_fixture.h"

#include <fstream>
#include <map>

namespace {

// The attributes of an object or part as "title[index]=value" texts.
std::vector<std::string> nx_attributes(tag_t owner)
{
    std::vector<std::string> out;
    // The filled iterator drives both calls below: the first get returns the first match and each
    // later one moves on. An owner without attributes leaves has FALSE, so the loop is skipped and
    // the result is an empty vector.
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    iter.unset = TRUE;
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = FALSE;
    UF_ATTR_get_user_attribute(owner, &iter, &info, &has);
    while (has) {
        std::string s = info.title;
        // Only array elements carry an index in the text, so a single value reads "LENGTH=r:12.5"
        // and an array element "LIMITS[2]=r:3". A gap in the indexes therefore stays visible to
        // the comparing test.
        if (info.array)
            s += "[" + std::to_string(info.index) + "]";
        s += "=";
        // Room for 159 characters and the terminator. With the "s:" in front, a string value is
        // cut after 157 characters, so a longer expected text would never compare equal.
        char v[160] = "";
        switch (info.type) {
        case UF_ATTR_integer:
            snprintf(v, sizeof v, "i:%d", info.int_value);
            break;
        case UF_ATTR_real:
            // %g prints six significant digits. That keeps 12.5 short as "r:12.5", but differences
            // beyond the sixth digit do not show in a comparison.
            snprintf(v, sizeof v, "r:%g", info.real_value);
            break;
        case UF_ATTR_string:
            snprintf(v, sizeof v, "s:%s", info.string_value);
            break;
        case UF_ATTR_time:
            snprintf(v, sizeof v, "t:%s", info.time_string);
            break;
        // Null attributes land here, and so does any kind without a case above. A test that needs
        // to tell another kind from null has to add a case first.
        default:
            snprintf(v, sizeof v, "null");
            break;
        }
        // The text is copied before the next call refills info, whose title and string pointers
        // belong to the current attribute.
        out.push_back(s + v);
        UF_ATTR_get_next_user_attribute(&iter, &info, &has);
    }
    UF_ATTR_free_user_attribute_info_strings(&info);
    return out;
}

// Fixture with an open part, one point in it to carry attributes, and a DESIGN entity in the
// store. The property map and the writer's attribute tables live outside the fixture, so they are
// freed here; otherwise the settings of one test would act on the next one.
class AttributeTransfer : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        free_cad_property_map();
        ASSERT_EQ(UF_initialize(), 0);
        ASSERT_EQ(UF_PART_new(part("attrs.prt").c_str(), 1, &part_), 0);
        // The DESIGN is the first entity added, so its id is 0. PartAttributesAsTexts passes that
        // 0 as a literal; an entity added before this line would break it.
        design_ = add(DESIGN, create_design(900, "MODEL", 6, 0, 0, 1.0));
        const double xyz[3] = {0, 0, 0};
        // The point needs a work part to go into, so it is made after UF_PART_new. It is an NX
        // object only and has no entry in the store.
        ASSERT_EQ(UF_CURVE_create_point(xyz, &object_), 0);
    }
    void TearDown() override
    {
        free_cad_property_map();
        free_writer_attribute_tables();
        WriterTest::TearDown();
    }
    // Adds one attribute holding all the values, so {1, 2, 3} is a single attribute of three
    // elements and not three attributes. Values arrive as doubles for either kind; any type other
    // than 'd' is stored as 'i'.
    void add_values(int id, const char *name, char type, std::vector<double> values, char flag = 'u', int code = 44444)
    {
        attributes *list = nullptr;
        if (type == 'd') {
            list =
                create_attributes(ATTRIBUTES_ARRAYS, 1, code, (int)flag, name, 'd', (int)values.size(), values.data());
        } else {
            // The data goes in through a bare pointer and is read by the kind letter, so the
            // doubles must first become real 32-bit integers. The conversion cuts fractions: 2.7
            // would be stored as 2.
            std::vector<int32_t> ints(values.begin(), values.end());
            list = create_attributes(ATTRIBUTES_ARRAYS, 1, code, (int)flag, name, 'i', (int)ints.size(), ints.data());
        }
        // The list is freed right after it is added, so this relies on the entity not holding on
        // to the pointer passed in.
        add_attributes_to_entity(store_.gco_data, id, list);
        free_attributes(&list);
    }
    tag_t part_ = NULL_TAG, object_ = NULL_TAG;
    int design_ = 0;
};

}  // namespace

// Part attributes: numbers as "%f " texts, 'k' rows only with
// write_attrs 2, names through the CAD property map.
TEST_F(AttributeTransfer, PartAttributesAsTexts)
{
    // Both number kinds go through the same text form: 2.5 becomes "2.500000 " and the integer 7
    // becomes "7.000000 ". The space at the end is part of the expected value.
    add_values(design_, "SCALE", 'd', {2.5});
    add_values(design_, "COUNT", 'i', {7});
    add_text_attribute_k_u(store_.gco_data, design_, 1001, "KNOWN", "kept back", 'k');
    add_text_attribute(store_.gco_data, design_, 44444, "SOURCE", "model.model");
    add_text_attribute(store_.gco_data, design_, 44444, "DROPPED", "x");
    std::string map = (dir_ / "map.txt").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the transfer reads it. The two rows differ in the third column: with 1, SOURCE
    // arrives as "Source file"; with 0, DROPPED arrives under neither name.
    std::ofstream(map) << "SOURCE,Source file,1,0,0,0\nDROPPED,Gone,0,0,0,0\n";
    // The option is a plain char pointer, so it gets a heap copy that does not depend on the
    // lifetime of the local string.
    translator_options.cad_prop_map_file = strdup(map.c_str());

    // The expected texts stand in the order in which the attributes were added, and the comparison
    // is order sensitive. KNOWN therefore comes third in the second case, between COUNT and the
    // renamed SOURCE.
    struct part_case {
        int write_attrs;
        std::vector<std::string> want;
    } cases[] = {
        {1, {"SCALE=s:2.500000 ", "COUNT=s:7.000000 ", "Source file=s:model.model"}},
        {2, {"SCALE=s:2.500000 ", "COUNT=s:7.000000 ", "KNOWN=s:kept back", "Source file=s:model.model"}},
    };
    for (const part_case &c : cases) {
        SCOPED_TRACE(c.write_attrs);
        // A new part for each case; on a shared one the attributes of the first round would still
        // be there when the second is compared.
        tag_t other = NULL_TAG;
        std::string name = "p" + std::to_string(c.write_attrs) + ".prt";
        ASSERT_EQ(UF_PART_new(part(name.c_str()).c_str(), 1, &other), 0);
        translator_options.write_attrs = c.write_attrs;
        // Starts at a value no case expects, so a count that is not written fails against the 3 or
        // 4 wanted.
        int count = -1;
        EXPECT_EQ(wr_part_attributes_ug(store_.gco_data, 0, other, &count), 0) << progress();
        EXPECT_EQ(nx_attributes(other), c.want);
        EXPECT_EQ(count, (int)c.want.size());
    }
    // A DETAIL expected, a point found.
    int point = add_point(1, 2, 3);
    // The wrong kind of entity is not an error for the caller: the result stays 0 and an INFO line
    // names the type found, 1 for the point. A null count pointer is passed along this path as
    // well.
    EXPECT_EQ(wr_part_attributes_ug(store_.gco_data, point, part_, nullptr), 0);
    EXPECT_NE(progress().find("INFO : Invalid gco entity type (1), DETAIL expected\n"), std::string::npos);
}

// Object attributes in their own kinds; values of an array at their own
// positions even when NX refuses one of them.
TEST_F(AttributeTransfer, EntityAttributesInTheirKinds)
{
    int point = add_point(1, 2, 3);
    add_values(point, "LENGTH", 'd', {12.5});
    add_values(point, "HOLES", 'i', {4});
    add_values(point, "LIMITS", 'd', {1, 2, 3});
    // A name and the value that follows it make one attribute: WEIGHT becomes the title and "12
    // kg" its text. Neither PARAMETER_NAME nor PARAMETER_VALUE appears as a title on the object.
    add_text_attribute(store_.gco_data, point, 44448, "PARAMETER_NAME", "WEIGHT");
    add_text_attribute(store_.gco_data, point, 44449, "PARAMETER_VALUE", "12 kg");
    // The 'k' row is expected to stay off the object: TAG is missing from the list compared below.
    add_text_attribute_k_u(store_.gco_data, point, 1001, "TAG", "P1", 'k');
    // Added last, so no value can follow it. It must end in the log message checked at the end and
    // not in an attribute called ALONE.
    add_text_attribute(store_.gco_data, point, 44448, "PARAMETER_NAME", "ALONE");
    // Two calls of the real setter pass and the next one is refused. LENGTH is the first,
    // LIMITS[0] the second and LIMITS[1] the refused one; HOLES uses the integer setter and does
    // not count. Adding another real value before LIMITS would move the failure.
    nx_test_fail_after("UF_ATTR_set_real_user_attribute", 2, NX_ERR_BAD_ARGUMENT);
    wr_entity_attributes_ug(store_.gco_data, point, object_);
    // LIMITS[2] keeps its index although element 1 is missing. Closing the gap would show 3 at
    // index 1, which this comparison would catch.
    EXPECT_EQ(nx_attributes(object_), std::vector<std::string>({"LENGTH=r:12.5", "HOLES=i:4", "LIMITS[0]=r:1",
                                                                "LIMITS[2]=r:3", "WEIGHT=s:12 kg"}));
    std::string log = progress();
    EXPECT_NE(log.find("ERROR : UF_ATTR_set_real_user_attribute for real  - Invalid argument\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("PARAMETER_NAME attribute found without PARAMETER_VALUE\n"), std::string::npos);
}

// The debug lines of the transfer come with the debug level on only; with it
// off a continuation line after the transfer still finds the run log as the
// transfer's last message left it: after a debug line nothing is continued,
// after a reported failure the continuation follows the report.
TEST_F(AttributeTransfer, DebugLinesOnlyWithTheLevelAndTheLastMessageKept)
{
    const struct {
        const char *what;
        int debug;
        bool fail_last;  // the last value set is refused
        bool continued;  // a continuation after the transfer is written
    } cases[] = {
        {"level on", 1, false, true},
        {"level off, all set", 0, false, false},
        {"level off, last refused", 0, true, true},
        {"level on, last refused", 1, true, true},
    };
    for (const auto &c : cases) {
        int point = add_point(1, 2, 3);
        // Two values, so that one is set and the other can be refused. With the failure after one
        // call, 4 is assigned and 5 refused; the debug line for '4' is thus expected in both cases
        // with the level on.
        add_values(point, "HOLES", 'i', {4, 5});
        const double xyz[3] = {1, 2, 3};
        // A new object for each case, so no HOLES from an earlier round is in the way.
        tag_t object = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_point(xyz, &object), 0);
        if (c.fail_last)
            nx_test_fail_after("UF_ATTR_set_integer_user_attribute", 1, NX_ERR_BAD_ARGUMENT);
        g_run_log.progress_debug_enabled = c.debug;
        // The log grows over the cases. Only the part written from here on is searched; otherwise
        // a line from the first case would satisfy or spoil a later one.
        const size_t before = progress().size();
        wr_entity_attributes_ug(store_.gco_data, point, object);
        // Shows whether the log still takes a continuation. With the level off and both values
        // set, the last message was a debug line that was held back, so this text must vanish too.
        progress_continue("CONTINUED\n");
        g_run_log.progress_debug_enabled = 0;
        const std::string log = progress().substr(before);
        // Comparing two truth values checks both directions: the line must be there with the level
        // on and absent with it off. HOLES with its two elements counts as 1 attribute.
        EXPECT_EQ(c.debug != 0, log.find("<ATTR> - Adding 1 attrs to ent") != std::string::npos) << c.what << log;
        EXPECT_EQ(c.debug != 0, log.find("<ATTR> - integer attr '4' successfully assigned\n") != std::string::npos)
            << c.what << log;
        EXPECT_EQ(c.fail_last, log.find("ERROR : UF_ATTR_set_integer_user_attribute for integer") != std::string::npos)
            << c.what << log;
        EXPECT_EQ(c.continued, log.find("CONTINUED\n") != std::string::npos) << c.what << log;
    }
}

TEST_F(AttributeTransfer, StatusReports)
{
    // Only the two title statuses mention the title and the GCO id; the bad tag gives just the
    // context and the status text. A status without a known text is printed as its number.
    struct status_case {
        int status;
        const char *line;
    } cases[] = {
        {0, ""},
        {NX_ERR_ATTR_RESERVED_TITLE,
         "ERROR : ctx - The title is reserved for NX attributes  MATERIAL is an NX reserved "
         "attribute title. GCO ID is 4\n"},
        {NX_ERR_ATTR_TITLE_EXISTS,
         "INFO : ctx - An attribute of this title exists already  Attribute MATERIAL already "
         "exist and may contain more than one item. GCO ID is 4\n"},
        {NX_ERR_BAD_TAG, "ERROR : ctx - Invalid object tag\n"},
        {987654, "ERROR : ctx - NX status 987654\n"},
    };
    for (const status_case &c : cases) {
        EXPECT_EQ(report_attr_status_ug("ctx", c.status, "MATERIAL", 4), c.status);
        // An empty text is found in any log, so for status 0 only the returned value tells
        // something.
        if (c.status) {
            EXPECT_NE(progress().find(c.line), std::string::npos) << progress();
        }
    }
}

// The customer-specific mode: listed attributes under their mapped names,
// AUTOANN values through their map, NO_TRANSLATE deleting the object.
TEST_F(AttributeTransfer, MappedAttributesAndAutoann)
{
    // The list decides which attributes are looked at, the map what they are called. UNMAPPED
    // passes the first but has no map entry, and OTHER is not listed; both must be missing from
    // the result.
    writer_attrs.valid_attr_list = {"PARTNO", "AUTOANN", "UNMAPPED", "NULLED"};
    writer_attrs.valid_attr_list_in_use = true;
    // The four vectors run in parallel: entry 0 of each describes PARTNO, entry 1 NULLED. A name
    // added to one needs an entry in the other three. With a max_len of 0, "A-100" arrives uncut.
    writer_attrs.attr_map.from = {"PARTNO", "NULLED"};
    writer_attrs.attr_map.to = {"Part_Number", "Flag"};
    writer_attrs.attr_map.max_len = {0, 0};
    writer_attrs.attr_map.is_date = {0, 0};
    // This map works on the value and not on the title: AUTOANN stays the title while its value
    // BOLT becomes Fastener.
    writer_attrs.autoann_attr_map.from = {"BOLT", "HIDE"};
    writer_attrs.autoann_attr_map.to = {"Fastener", "NO_TRANSLATE"};
    writer_attrs.autoann_attr_map.max_len = {0, 0};
    writer_attrs.autoann_attr_map.is_date = {0, 0};
    writer_attrs.attr_line_font_set = true;
    writer_attrs.attr_line_font = 3;

    int kept = add_point(1, 2, 3);
    add_text_attribute(store_.gco_data, kept, 44444, "PARTNO", "A-100");
    add_text_attribute(store_.gco_data, kept, 44444, "UNMAPPED", "not passed");
    add_text_attribute(store_.gco_data, kept, 44444, "OTHER", "not listed");
    add_text_attribute(store_.gco_data, kept, 44444, "AUTOANN", "BOLT");
    // Kind 'n' with no values is an attribute without a value. It must arrive as a null attribute
    // under its mapped title Flag, not be skipped.
    attributes *nulled = create_attributes(ATTRIBUTES_ARGS, 1, 44444, 'u', "NULLED", 'n', 0);
    add_attributes_to_entity(store_.gco_data, kept, nulled);
    free_attributes(&nulled);
    // A copy of the tag is passed by address because the call may clear it; object_ keeps the
    // original for the checks.
    tag_t tag = object_;
    EXPECT_EQ(wr_mapped_attributes_ug(store_.gco_data, kept, &tag), 0);
    EXPECT_EQ(tag, object_);
    EXPECT_EQ(nx_attributes(object_),
              std::vector<std::string>({"Part_Number=s:A-100", "AUTOANN=s:Fastener", "Flag=null"}));
    UF_OBJ_disp_props_t props = {};
    ASSERT_EQ(UF_OBJ_ask_display_properties(object_, &props), 0);
    // The same call also puts the configured line font on the object it was given.
    EXPECT_EQ(props.font, 3);

    int hidden = add_point(4, 5, 6);
    add_text_attribute(store_.gco_data, hidden, 44444, "AUTOANN", "HIDE");
    // tag still names the point that took the attributes above, so this call deletes that very
    // object. Nothing after it may use object_ other than to ask its status.
    EXPECT_EQ(wr_mapped_attributes_ug(store_.gco_data, hidden, &tag), ATTR_OBJECT_DELETED);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(UF_OBJ_ask_status(object_), UF_OBJ_DELETED);
}

// Through the dispatch: the deleted object leaves no tag in the entry.
TEST_F(AttributeTransfer, DispatchClearsTheTagOfADeletedObject)
{
    writer_attrs.valid_attr_list = {"AUTOANN"};
    writer_attrs.valid_attr_list_in_use = true;
    writer_attrs.autoann_attr_map.from = {"HIDE"};
    writer_attrs.autoann_attr_map.to = {"NO_TRANSLATE"};
    writer_attrs.autoann_attr_map.max_len = {0};
    writer_attrs.autoann_attr_map.is_date = {0};
    int hidden = add_point(4, 5, 6);
    add_text_attribute(store_.gco_data, hidden, 44444, "AUTOANN", "HIDE");
    // A deletion through NO_TRANSLATE counts as success here, unlike the ATTR_OBJECT_DELETED of
    // the direct call. The entry must go back to -1, or it would name an object that no longer
    // exists.
    EXPECT_EQ(process_entity(part().c_str(), store_.gco_data, store_.num_ents, hidden, 1.0, nx_identity_placement), 0);
    EXPECT_EQ(store_.gco_data[hidden].tg_id, -1);
}

// An instance's attributes on its occurrence: MATERIAL under another
// title, arrays element by element, a locked value kept.
TEST_F(AttributeTransfer, InstanceAttributesOnTheOccurrence)
{
    const double xyz[3] = {1, 1, 1};
    // A plain point plays the occurrence; the copy needs just two objects that can carry
    // attributes.
    tag_t occurrence = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(xyz, &occurrence), 0);
    UF_ATTR_value_t v = {};
    v.type = UF_ATTR_string;
    v.value.string = const_cast<char *>("STEEL");
    ASSERT_EQ(UF_ATTR_assign(object_, "MATERIAL", v), 0);
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(UF_ATTR_set_integer_user_attribute(object_, "SIZES", k, 10 + k, TRUE), 0);
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(object_, "MASS", UF_ATTR_NOT_ARRAY, 2.5, TRUE), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(occurrence, "OWNER", UF_ATTR_NOT_ARRAY, "kept", TRUE), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(object_, "OWNER", UF_ATTR_NOT_ARRAY, "instance", TRUE), 0);
    // The lock comes after the value is set, as a locked attribute refuses changes. The copy then
    // has to leave "kept" in place of "instance" and still return 0.
    ASSERT_EQ(nx_test_lock_attribute(occurrence, "OWNER"), 0);
    EXPECT_EQ(copy_instance_attrs_to_occ_ug(object_, occurrence), 0);
    // OWNER comes first because it was on the occurrence before the copy; the others follow in the
    // order they were set on the instance.
    EXPECT_EQ(nx_attributes(occurrence), std::vector<std::string>({"OWNER=s:kept", "MATERIAL_=s:STEEL", "SIZES[0]=i:10",
                                                                   "SIZES[1]=i:11", "SIZES[2]=i:12", "MASS=r:2.5"}));
    // No instance means nothing to copy, which is a success.
    EXPECT_EQ(copy_instance_attrs_to_occ_ug(NULL_TAG, occurrence), 0);
}
