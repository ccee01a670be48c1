// Groups, composite curve features and the attribute setters of the NX
// stand-in: members kept in order and without duplicates, deleted members
// passed over, lists saved and opened again; attribute kinds, arrays,
// reserved and existing titles, locks; damaged member lists.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_features/nx_open_composite.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <algorithm>
#include <vector>

namespace {

tag_t point_at(double x)
{
    double xyz[3] = {x, 0, 0};
    tag_t p = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_point(xyz, &p));
    return p;
}

tag_t line_from(double x0, double x1)
{
    UF_CURVE_line_t l = {{x0, 0, 0}, {x1, 0, 0}};
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
    return t;
}

// Persistent ids in member order. Unlike tags they can be compared across a save and open, which
// is why the tests keep these and not the tags.
std::vector<long long> pids_of(tag_t group)
{
    tag_t *members = nullptr;
    int n = 0;
    EXPECT_EQ(0, UF_GROUP_ask_group_data(group, &members, &n));
    std::vector<long long> out;
    for (int i = 0; i < n; i++)
        out.push_back(nx_ask_persistent_id(members[i]));
    // The member array is allocated by the ask call and belongs to the caller.
    UF_free(members);
    return out;
}

// The null tag asks for the first object of the type. The status is not checked, so with nothing
// found the result stays NULL_TAG unless the call writes another value.
tag_t first_of_type(tag_t part, int type)
{
    tag_t o = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(part, type, &o);
    return o;
}

}  // namespace

TEST_F(NxPartTest, GroupsAndCompositeCurvesSurviveSaveAndOpen)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("groups.prt").c_str(), 1, &part));
    tag_t a = point_at(1), b = point_at(2), c = point_at(3);
    tag_t group = NULL_TAG;
    EXPECT_EQ(NX_ERR_EMPTY_GROUP, UF_GROUP_create_group(nullptr, 0, &group));
    // The repeated a is accepted but kept once, and so is the second add of c below. The group
    // then holds a, b, c.
    const tag_t first[] = {a, b, a};
    ASSERT_EQ(0, UF_GROUP_create_group(first, 3, &group));
    ASSERT_EQ(0, UF_GROUP_add_member_to_group(c, group));
    ASSERT_EQ(0, UF_GROUP_add_member_to_group(c, group));
    // The group is not a member of itself, so there is nothing to take out.
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_GROUP_del_member_from_group(group, group));
    ASSERT_EQ(0, UF_OBJ_set_name(group, "HOLES"));
    // Read while the tags are valid; these two ids are also what the reopened group and the member
    // text in the file are checked against.
    long long pa = nx_ask_persistent_id(a), pc = nx_ask_persistent_id(c);
    // Deleting a member leaves the group in place with the others in their old order: a, b, c
    // becomes a, c.
    ASSERT_EQ(0, UF_OBJ_delete_object(b));
    EXPECT_EQ(std::vector<long long>({pa, pc}), pids_of(group));

    tag_t l1 = line_from(0, 1), l2 = line_from(1, 2);
    // The null tag stands for no existing feature, so commit() makes a new one.
    nx_open::composite_curve_builder builder = nx_open::create_composite_curve_builder(NULL_TAG);
    std::vector<nx_open::nx_object> curves = {nx_open::get_object(l1), nx_open::get_object(l2)};
    EXPECT_EQ(nx_open::LINE_CURVE, curves[0].kind);
    const double help[3] = {0, 0, 0};
    builder.curves.add_to_section({nx_open::create_rule_base_curve_dumb(curves)}, NULL_TAG, NULL_TAG, NULL_TAG, help, 0,
                                  false);
    tag_t feature = builder.commit();
    int n = 0;
    tag_t *outputs = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_object(feature, &n, &outputs));
    ASSERT_EQ(2, n);
    UF_CURVE_line_t copy;
    // The outputs follow the order of the section. The second is the copy of l2, which runs from x
    // = 1 to x = 2, hence the 2.0 below.
    ASSERT_EQ(0, UF_CURVE_ask_line_data(outputs[1], &copy));
    EXPECT_EQ(2.0, copy.end_point[0]);
    tag_t owner = NULL_TAG;
    // The link works both ways: the feature lists its curves, and a curve names its feature.
    ASSERT_EQ(0, UF_MODL_ask_object_feat(outputs[0], &owner));
    EXPECT_EQ(feature, owner);
    UF_free(outputs);
    // b was deleted above, and the wrapper throws where the UF calls return a status.
    EXPECT_THROW(nx_open::get_object(b), nx_open::exception);
    // A builder whose section was never filled cannot be committed.
    nx_open::composite_curve_builder empty = nx_open::create_composite_curve_builder(NULL_TAG);
    EXPECT_THROW(empty.commit(), nx_open::exception);

    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("groups.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // All tags from before the close are dropped; the group and the feature are found again by
    // type.
    tag_t reopened = first_of_type(part, UF_group_type);
    ASSERT_NE(NULL_TAG, reopened);
    EXPECT_EQ(std::vector<long long>({pa, pc}), pids_of(reopened));
    ASSERT_EQ(0, UF_MODL_ask_feat_object(first_of_type(part, UF_feature_type), &n, &outputs));
    EXPECT_EQ(2, n);
    UF_free(outputs);

    // A member id that names no object makes the file damaged.
    UF_PART_close_all();
    std::string text = read_file(path("groups.prt"));
    // After the delete pa is the first member and pc follows it, so the text ends in a comma.
    // Matching the whole start of the list keeps the edit away from other places where the same
    // number occurs.
    std::string members = "\"members\":[" + std::to_string(pa) + ",";
    size_t at = text.find(members);
    ASSERT_NE(std::string::npos, at) << text;
    // Only the first id changes, to one no object of this small part has; the rest of the file
    // stays valid.
    text.replace(at, members.size(), "\"members\":[99999,");
    write_file(path("damaged.prt"), text);
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("damaged.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
}

// Each group's members come back with that group however the groups lie
// among the other objects: first of the part, side by side, after a
// deleted group, after the part's last point, or emptied of a deleted
// member. A layout reads left to right: 'p' a point, 'g' a group of the
// last two points, 'd' the last group deleted, 'x' the last point deleted.
TEST_F(NxPartTest, EveryGroupKeepsItsOwnMembersWhereverItLies)
{
    // In "ppgdg" the second group takes the same two points as the deleted one. In "pppgxg" the
    // first group holds points 1 and 2, loses point 2, and the second group is then made of points
    // 0 and 1.
    const char *const layouts[] = {"ppg", "ppgg", "ppgdg", "ppgpgpg", "ppgdpgdg", "pppgxg", "ppgppgpp"};
    for (const char *layout : layouts) {
        SCOPED_TRACE(layout);
        // Each layout gets a file of its own, named after it.
        const std::string file = path(std::string(layout) + ".prt");
        tag_t part;
        ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
        std::vector<tag_t> points, groups;
        std::vector<std::vector<long long>> expected;  // by group, in order of making
        for (const char *c = layout; *c; c++) {
            if (*c == 'p') {
                // The x coordinate is the number of points alive at that moment.
                points.push_back(point_at(double(points.size())));
            } else if (*c == 'x') {
                ASSERT_EQ(0, UF_OBJ_delete_object(points.back()));
                points.pop_back();
            } else if (*c == 'd') {
                ASSERT_EQ(0, UF_OBJ_delete_object(groups.back()));
                // groups and expected shrink and grow together, so index i means the same group in
                // both.
                groups.pop_back();
                expected.pop_back();
            } else {
                // Guards the layout strings: a 'g' needs two living points before it.
                ASSERT_GE(points.size(), 2u);
                const tag_t members[] = {points[points.size() - 2], points.back()};
                tag_t group = NULL_TAG;
                ASSERT_EQ(0, UF_GROUP_create_group(members, 2, &group));
                groups.push_back(group);
                expected.push_back({nx_ask_persistent_id(members[0]), nx_ask_persistent_id(members[1])});
            }
        }
        for (size_t i = 0; i < groups.size(); i++) {
            // Asked again once the whole layout is built, since a later 'x' may have removed a
            // member. In "pppgxg" the first group's pair has become a single id.
            expected[i] = pids_of(groups[i]);  // after any deleted member
            // The name carries the index through the file, so groups can be matched without
            // relying on tags or on the order in which they are read.
            ASSERT_EQ(0, UF_OBJ_set_name(groups[i], ("G" + std::to_string(i)).c_str()));
        }
        // From here on the tags in points and groups are out of date; only the number of groups is
        // still used.
        part = save_and_reopen(file);
        size_t seen = 0;
        for (tag_t g = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g) == 0 && g != NULL_TAG;) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            ASSERT_EQ(0, UF_OBJ_ask_name(g, name));
            // Skips the 'G', so "G1" gives index 1.
            const size_t i = size_t(std::stoul(name + 1));
            // Checked before expected is indexed, so a wrong name fails the test and does not read
            // past the end.
            ASSERT_LT(i, expected.size());
            EXPECT_EQ(expected[i], pids_of(g)) << name;
            seen++;
        }
        // The loop only checks groups that turn up; this count also notices a lost group, or a
        // deleted one that came back.
        EXPECT_EQ(groups.size(), seen);
        // The next layout starts with no part open.
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

TEST_F(NxPartTest, AttributeSettersKindsArraysTitlesAndLocks)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("attrs.prt").c_str(), 1, &part));
    tag_t p = point_at(0);
    struct set_case {
        const char *what;
        int status;
    };
    // The setters run while the list is built. Values in braces are evaluated from left to right,
    // so each call sees what the earlier ones left: "real again" replaces 2.5 with 3.5, and the
    // next two fail because MASS is by then a single real.
    std::vector<set_case> cases = {
        {"real", UF_ATTR_set_real_user_attribute(p, "MASS", UF_ATTR_NOT_ARRAY, 2.5, TRUE)},
        {"real again", UF_ATTR_set_real_user_attribute(p, "MASS", UF_ATTR_NOT_ARRAY, 3.5, TRUE)},
        {"string on a real title", UF_ATTR_set_string_user_attribute(p, "MASS", UF_ATTR_NOT_ARRAY, "x", TRUE)},
        {"array element on a single value", UF_ATTR_set_real_user_attribute(p, "MASS", 0, 1.0, TRUE)},
        {"reserved title", UF_ATTR_set_string_user_attribute(p, "material", UF_ATTR_NOT_ARRAY, "x", TRUE)},
        {"bad index", UF_ATTR_set_integer_user_attribute(p, "N", -2, 1, TRUE)},
        {"integer element 2", UF_ATTR_set_integer_user_attribute(p, "N", 2, 7, TRUE)},
        {"null", UF_ATTR_set_null_user_attribute(p, "EMPTY", UF_ATTR_NOT_ARRAY, TRUE)},
        {"time", UF_ATTR_set_string_time_user_attribute(p, "WHEN", UF_ATTR_NOT_ARRAY, "16 Dec 2026 21:37:05", TRUE)},
        {"bad time", UF_ATTR_set_string_time_user_attribute(p, "WHEN2", UF_ATTR_NOT_ARRAY, "yesterday", TRUE)},
    };
    // Matches cases entry by entry. Element 2 of N is accepted although elements 0 and 1 were
    // never set, while index -2 is refused.
    const int want[] = {
        0, 0, NX_ERR_ATTR_TITLE_EXISTS, NX_ERR_ATTR_TITLE_EXISTS, NX_ERR_ATTR_RESERVED_TITLE, NX_ERR_BAD_ARGUMENT, 0,
        0, 0, NX_ERR_BAD_ARGUMENT};
    for (size_t i = 0; i < cases.size(); i++)
        EXPECT_EQ(want[i], cases[i].status) << cases[i].what;

    int titles = 0;
    ASSERT_EQ(0, UF_ATTR_count_user_attribute_titles(p, nullptr, &titles));
    // MASS, N, EMPTY and WHEN. The refused calls leave no title behind.
    EXPECT_EQ(4, titles);
    // A locked value refuses even a setter of its own kind.
    ASSERT_EQ(0, nx_test_lock_attribute(p, "MASS"));
    EXPECT_EQ(NX_ERR_ATTR_LOCKED, UF_ATTR_set_real_user_attribute(p, "MASS", UF_ATTR_NOT_ARRAY, 9, TRUE));
    logical has = FALSE, locked = FALSE;
    ASSERT_EQ(0, UF_ATTR_get_user_attribute_lock_with_title_and_type(p, "MASS", UF_ATTR_real, UF_ATTR_NOT_ARRAY, &has,
                                                                     &locked));
    EXPECT_TRUE(has);
    EXPECT_TRUE(locked);
    // Only element 2 of N exists. Asking about element 1 succeeds and answers through has, not
    // through the status.
    ASSERT_EQ(0, UF_ATTR_get_user_attribute_lock_with_title_and_type(p, "N", UF_ATTR_integer, 1, &has, &locked));
    EXPECT_FALSE(has);

    // The lock and the time survive the part file.
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("attrs.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // The part holds a single point, so the first one found is p.
    tag_t again = first_of_type(part, UF_point_type);
    ASSERT_EQ(0, UF_ATTR_get_user_attribute_lock_with_title_and_type(again, "MASS", UF_ATTR_real, UF_ATTR_NOT_ARRAY,
                                                                     &has, &locked));
    EXPECT_TRUE(locked);
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    // With a title set, the iterator looks for that title only. This has to come after the init
    // call, which prepares the whole struct.
    snprintf(iter.title, sizeof iter.title, "WHEN");
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    ASSERT_EQ(0, UF_ATTR_get_user_attribute(again, &iter, &info, &has));
    ASSERT_TRUE(has);
    // The time comes back in the same text form it was set with.
    EXPECT_STREQ("16 Dec 2026 21:37:05", info.time_string);
    UF_ATTR_free_user_attribute_info_strings(&info);
}

namespace {

// Every attribute of an object as "TITLE=value" lines, in list order.
std::string attrs_listing(tag_t object)
{
    // A letter before the value tells its kind, so the integer 7 ("i7") and the text "7" ("s7")
    // differ. Reals are printed with six decimals: 0.5 gives "r0.500000". Array elements add their
    // index, as in "A[2]=i3".
    std::string out;
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = FALSE;
    // Stops at a failing status as well as at the end of the list. The iterator keeps the position
    // between the two calls, while info is filled anew for each attribute.
    for (int status = UF_ATTR_get_user_attribute(object, &iter, &info, &has); status == 0 && has;
         status = UF_ATTR_get_next_user_attribute(&iter, &info, &has)) {
        out += std::string(info.title);
        if (info.array)
            out += "[" + std::to_string(info.index) + "]";
        out += "=";
        // The type decides which value field of info is read.
        switch (info.type) {
        case UF_ATTR_integer:
            out += "i" + std::to_string(info.int_value);
            break;
        case UF_ATTR_real:
            out += "r" + std::to_string(info.real_value);
            break;
        case UF_ATTR_string:
            out += "s" + std::string(info.string_value);
            break;
        case UF_ATTR_reference:
            out += "f" + std::string(info.reference_value);
            break;
        case UF_ATTR_time:
            out += "d" + std::to_string(info.time_value[0]) + "," + std::to_string(info.time_value[1]);
            break;
        default:
            // Other kinds show their type number only.
            out += "t" + std::to_string(info.type);
            break;
        }
        out += "\n";
        // Released in every round, after the title and value have been copied into out and before
        // the next call fills info again.
        UF_ATTR_free_user_attribute_info_strings(&info);
    }
    // The iterator has strings of its own, released once the cycle is over.
    UF_ATTR_free_user_attribute_iterator_strings(&iter);
    return out;
}

}  // namespace

// Titles, texts and reals are kept apart from the attribute records: values of one
// title on many objects, values that change kind back and forth, and the
// part's own attributes must each stay with their owner, also through the
// part file.
TEST_F(NxPartTest, AttributeValuesStayWithTheirOwnerWhenTitlesAreSharedAndKindsChange)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("shared.prt").c_str(), 1, &part));
    std::vector<tag_t> objects;
    for (int i = 0; i < 6; i++)
        objects.push_back(i % 2 ? line_from(i, i + 1) : point_at(i));
    UF_ATTR_value_t v;
    for (size_t i = 0; i < objects.size(); i++) {
        std::string text = "label " + std::to_string(i);
        v.type = UF_ATTR_string;
        // The value takes a non-const char pointer, hence the address of the first character. text
        // lives until the end of this round, past the assign call.
        v.value.string = &text[0];
        ASSERT_EQ(0, UF_ATTR_assign(objects[i], "LABEL", v));
        // ID is never changed afterwards, so it tells which object a listing belongs to once the
        // tags are gone.
        ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(objects[i], "ID", UF_ATTR_NOT_ARRAY, (int)i, TRUE));
    }
    // Each change in turn; a value that stops being a text or a real hands
    // its room on to the next one that needs it.
    char ref[] = "other.prt";
    char longer[] = "a label long enough to need a heap block of its own";
    // number serves integers and reals, text serves strings and references. A time uses neither
    // and gets fixed values in the loop.
    struct retype_case {
        size_t object;
        int type;
        double number;
        char *text;
    };
    // Applied in order, and the last change to an object counts. Object 1 goes from text to
    // integer 41 to a reference, object 4 from text to 1.25 to a time, and object 5 ends as
    // integer 7.
    const retype_case retypes[] = {
        {1, UF_ATTR_integer, 41, nullptr}, {1, UF_ATTR_reference, 0, ref},   {2, UF_ATTR_real, 0.5, nullptr},
        {3, UF_ATTR_string, 0, longer},    {4, UF_ATTR_real, 1.25, nullptr}, {4, UF_ATTR_time, 0, nullptr},
        {5, UF_ATTR_real, 2.5, nullptr},   {5, UF_ATTR_integer, 7, nullptr}, {0, UF_ATTR_real, 3.75, nullptr},
    };
    for (const retype_case &c : retypes) {
        // Zeroed first; then only the member that fits the kind is filled in.
        UF_ATTR_value_t value = {};
        value.type = c.type;
        if (c.type == UF_ATTR_integer)
            value.value.integer = (int)c.number;
        if (c.type == UF_ATTR_real)
            value.value.real = c.number;
        if (c.type == UF_ATTR_time)
            value.value.time[0] = 20000, value.value.time[1] = 3600;
        if (c.type == UF_ATTR_string)
            value.value.string = c.text;
        if (c.type == UF_ATTR_reference)
            value.value.reference = c.text;
        ASSERT_EQ(0, UF_ATTR_assign(objects[c.object], "LABEL", value)) << c.object << " " << c.type;
    }
    // The part carries the same title as its objects, and its value must not mix with theirs.
    ASSERT_EQ(0, UF_ATTR_set_string_user_attribute(part, "LABEL", UF_ATTR_NOT_ARRAY, "part", TRUE));

    // The listings before any change of kind; the lines below put in the last value each object
    // was given. LABEL stays ahead of ID throughout, because a new kind replaces the value in its
    // old place in the list.
    std::vector<std::string> want;
    for (size_t i = 0; i < objects.size(); i++)
        want.push_back("LABEL=slabel " + std::to_string(i) + "\nID=i" + std::to_string(i) + "\n");
    want[1] = "LABEL=fother.prt\nID=i1\n";
    want[2] = "LABEL=r0.500000\nID=i2\n";
    want[3] = std::string("LABEL=s") + longer + "\nID=i3\n";
    want[4] = "LABEL=d20000,3600\nID=i4\n";
    want[5] = "LABEL=i7\nID=i5\n";
    want[0] = "LABEL=r3.750000\nID=i0\n";
    // Checked before the save too, which separates a mix-up in memory from one in the file.
    for (size_t i = 0; i < objects.size(); i++)
        EXPECT_EQ(want[i], attrs_listing(objects[i])) << i;
    EXPECT_EQ("LABEL=spart\n", attrs_listing(part));

    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("shared.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<std::string> got;
    for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(part, o)) {
        std::string listing = attrs_listing(o);
        // The part may hold objects without these attributes; only those with an ID count.
        if (listing.find("ID=") != std::string::npos)
            got.push_back(listing);
    }
    // The comparison does not depend on the order in which objects are read back, so both lists
    // are sorted. After this want[i] no longer belongs to objects[i].
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, got);
    EXPECT_EQ("LABEL=spart\n", attrs_listing(part));
}

// Elements of an array attribute set through the attribute info stay
// together in the object's list, in the order they were first set, also
// when other titles came between them; setting one again replaces it.
TEST_F(NxPartTest, ArrayAttributeElementsStayTogetherAfterOtherTitles)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("array.prt").c_str(), 1, &part));
    tag_t p = point_at(0);
    struct element_case {
        const char *title;
        int index;  // -1: a single value
        int value;
    };
    // A[0] is set to 1, B comes in between, A[1] is added, A[0] becomes 5 in its old place, and
    // A[2] comes last.
    const element_case steps[] = {{"A", 0, 1}, {"B", -1, 8}, {"A", 1, 2}, {"A", 0, 5}, {"A", 2, 3}};
    for (const element_case &c : steps) {
        UF_ATTR_info_t info;
        UF_ATTR_init_user_attribute_info(&info);
        // The field is a plain char pointer, but the title is a string literal. It must not be
        // released, so no free call follows here as it does for an info filled by an ask.
        info.title = const_cast<char *>(c.title);
        info.type = UF_ATTR_integer;
        // An index of -1 becomes a non-array attribute with index 0; 0 and above become an array
        // element.
        info.array = c.index >= 0 ? TRUE : FALSE;
        info.index = c.index >= 0 ? c.index : 0;
        info.int_value = c.value;
        ASSERT_EQ(0, UF_ATTR_set_user_attribute(p, &info, FALSE)) << c.title << c.index;
    }
    // B was set second yet is listed last, because A[1] and A[2] joined A[0] and were not appended
    // after B.
    const std::string want = "A[0]=i5\nA[1]=i2\nA[2]=i3\nB=i8\n";
    EXPECT_EQ(want, attrs_listing(p));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("array.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // The grouping has to hold in the file as well, so the same text is expected from the reopened
    // point.
    EXPECT_EQ(want, attrs_listing(first_of_type(part, UF_point_type)));
}
