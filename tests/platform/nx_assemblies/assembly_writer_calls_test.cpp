// What the NX writer asks of an assembly in the stand-in: a reference set's
// data and membership (saved and opened again), the model reference set
// named by the customer default, an attribute looked for on a component,
// and the undo marks cleared after a component is closed; queued failures,
// dead tags and wrong kinds answer their codes.
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_assembly_example.h"

#include "platform/nx_assemblies/nx_assem_test.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_undo.h"

#include <string>
#include <vector>

namespace {

// The starting values are ones a good answer does not give, such as an origin of -1 and a matrix
// of zeros, so an output the call left untouched shows up in the comparisons.
struct RefSetData {
    int status = -1;
    char name[MAX_ENTITY_NAME_SIZE + 1] = "";
    double origin[3] = {-1, -1, -1};
    double matrix[9] = {0};
    std::vector<tag_t> members;
};

// The list is copied only on success: after a failure the count may still be -1, and list + n
// would be no valid range. The UF list is freed here, so callers own nothing but the vector.
RefSetData ask_data(tag_t set)
{
    RefSetData d;
    int n = -1;
    tag_t *list = nullptr;
    d.status = UF_ASSEM_ask_ref_set_data(set, d.name, d.origin, d.matrix, &n, &list);
    if (d.status == 0)
        d.members.assign(list, list + n);
    UF_free(list);
    return d;
}

// Answers -1 for an object of any other kind, which keeps it distinct from 0, the subtype of an
// ordinary reference set.
int subtype_of(tag_t object)
{
    int type = 0, subtype = -1;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    return type == UF_reference_set_type ? subtype : -1;
}

// The answer starts as -1, so a call that reports success without writing it matches neither TRUE
// nor FALSE.
logical member(tag_t object)
{
    logical answer = -1;
    EXPECT_EQ(0, UF_ASSEM_is_ref_set_member(object, &answer));
    return answer;
}

// A 2 x 3 x 4 mm block in MODEL, a line in the turned set "LIGHT" and a
// point in no set.
class NxRefSetData : public NxPartTest {
protected:
    // The objects are made before the sets, because a set is given its members' tags when it is
    // created.
    void SetUp() override
    {
        NxPartTest::SetUp();
        ASSERT_EQ(0, UF_PART_new(path("sets.prt").c_str(), 1, &part));
        double corner[3] = {0, 0, 0};
        // The block's lengths are passed as text through non-const pointers, hence writable arrays
        // instead of string literals.
        char x[] = "2", y[] = "3", z[] = "4";
        char *len[3] = {x, y, z};
        tag_t feature = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature));
        // The call above gives the feature; the reference set needs the body the feature made,
        // which has a tag of its own.
        ASSERT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
        double p[3] = {1, 2, 3};
        ASSERT_EQ(0, UF_CURVE_create_point(p, &point));
        double zero[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        ASSERT_EQ(0, UF_ASSEM_create_ref_set("MODEL", zero, identity, &body, 1, &model));
        // The rows turn the set a quarter about z: X becomes (0, 1, 0) and Y becomes (-1, 0, 0).
        // The uneven origin shows a swapped coordinate or a lost sign.
        double at[3] = {5, -6, 7.25}, turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        ASSERT_EQ(0, UF_ASSEM_create_ref_set("LIGHT", at, turned, &line, 1, &light));
    }
    tag_t part = NULL_TAG, body = NULL_TAG, line = NULL_TAG, point = NULL_TAG;
    tag_t model = NULL_TAG, light = NULL_TAG;
};

TEST_F(NxRefSetData, EachSetAnswersItsNameOrientationAndMembersAlsoAfterReopening)
{
    // Both passes run the same checks, first on the objects in memory and then on what the file
    // gave back.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass == 0 ? "made" : "reopened");
        if (pass == 1) {
            ASSERT_EQ(0, UF_PART_save());
            // Everything is closed before the open, so the second pass reads the saved file and
            // not the part still in memory.
            ASSERT_EQ(0, UF_PART_close_all());
            UF_PART_load_status_t ls;
            ASSERT_EQ(0, UF_PART_open(path("sets.prt").c_str(), &part, &ls));
            UF_PART_free_load_status(&ls);
            // The old tags ended with the closed part. The cycles also start from the tag they are
            // handed, so each must be NULL_TAG again to find the first object.
            model = light = body = line = point = NULL_TAG;
            ASSERT_EQ(0, UF_OBJ_cycle_by_name("MODEL", &model));
            ASSERT_EQ(0, UF_OBJ_cycle_by_name("LIGHT", &light));
            UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body);
            UF_OBJ_cycle_objs_in_part(part, UF_line_type, &line);
            UF_OBJ_cycle_objs_in_part(part, UF_point_type, &point);
        }
        RefSetData m = ask_data(model);
        ASSERT_EQ(0, m.status);
        EXPECT_STREQ("MODEL", m.name);
        ASSERT_EQ(1u, m.members.size());
        EXPECT_EQ(body, m.members[0]);
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(identity[i], m.matrix[i]) << i;
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(0.0, m.origin[i]) << i;
        RefSetData l = ask_data(light);
        ASSERT_EQ(0, l.status);
        EXPECT_STREQ("LIGHT", l.name);
        ASSERT_EQ(1u, l.members.size());
        EXPECT_EQ(line, l.members[0]);
        // Exact: origin in mm, matrix rows as given.
        const double at[3] = {5, -6, 7.25}, turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(at[i], l.origin[i]) << i;
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(turned[i], l.matrix[i]) << i;
        // The set named by the customer default is the model reference set.
        EXPECT_EQ(UF_reference_design_model_subtype, subtype_of(model));
        // 0 and not -1: the set is still a reference set, just not the one for the model.
        EXPECT_EQ(0, subtype_of(light));
        EXPECT_EQ(TRUE, member(body));
        EXPECT_EQ(TRUE, member(line));
        EXPECT_EQ(FALSE, member(point));
        // A reference set does not count as a member of itself.
        EXPECT_EQ(FALSE, member(model));
    }
}

TEST_F(NxRefSetData, MembershipFollowsAddedMembersAndDeletedSets)
{
    double zero[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t empty = NULL_TAG;
    // A set may be created without members, with a null list and a count of 0.
    ASSERT_EQ(0, UF_ASSEM_create_ref_set("BARE", zero, identity, nullptr, 0, &empty));
    RefSetData e = ask_data(empty);
    ASSERT_EQ(0, e.status);
    EXPECT_STREQ("BARE", e.name);
    EXPECT_TRUE(e.members.empty());
    // Members can join after creation, and the membership answer follows at once.
    ASSERT_EQ(0, UF_ASSEM_add_ref_set_members(empty, 1, &point));
    EXPECT_EQ(TRUE, member(point));
    // A deleted member leaves the set; a deleted set no longer holds its members.
    ASSERT_EQ(0, UF_OBJ_delete_object(point));
    EXPECT_TRUE(ask_data(empty).members.empty());
    // LIGHT was the only set holding the line, so the line is in none afterwards, while the body
    // stays in MODEL.
    ASSERT_EQ(0, UF_OBJ_delete_object(light));
    EXPECT_EQ(FALSE, member(line));
    EXPECT_EQ(TRUE, member(body));
}

TEST_F(NxRefSetData, FailuresAnswerTheirCodesAndLeaveNothingMadeUp)
{
    tag_t dead = NULL_TAG;
    double p[3] = {0, 0, 0};
    // A tag that was valid and then deleted is a different case from NULL_TAG, and the table below
    // tries both.
    ASSERT_EQ(0, UF_CURVE_create_point(p, &dead));
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    const int QUEUED = 640017;
    struct Case {
        const char *what;
        const char *queue;  // the call a failure is queued for, or null
        tag_t set;
        int status;
    } cases[] = {
        {"a queued failure", "UF_ASSEM_ask_ref_set_data", model, QUEUED},
        {"a dead tag", nullptr, dead, NX_ERR_BAD_TAG},
        {"no tag", nullptr, NULL_TAG, NX_ERR_BAD_TAG},
        {"a line, no reference set", nullptr, line, NX_ERR_WRONG_TYPE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Queued right before the call it is meant for, and only in the first case; the others
        // fail because of their tag.
        if (c.queue)
            nx_test_fail_next(c.queue, QUEUED);
        RefSetData d = ask_data(c.set);
        EXPECT_EQ(c.status, d.status);
        // No name reaches the caller along with an error code.
        EXPECT_STREQ("", d.name);
    }
    char name[MAX_ENTITY_NAME_SIZE + 1];
    double origin[3], matrix[9];
    int n = 0;
    // The pointer for the member list is required, even when the other outputs are given and the
    // set is good.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ASSEM_ask_ref_set_data(model, name, origin, matrix, &n, nullptr));

    // Starts as TRUE, so the FALSE expected below must have been written by one of the failing
    // calls.
    logical answer = TRUE;
    nx_test_fail_next("UF_ASSEM_is_ref_set_member", QUEUED);
    EXPECT_EQ(QUEUED, UF_ASSEM_is_ref_set_member(body, &answer));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_ASSEM_is_ref_set_member(dead, &answer));
    EXPECT_EQ(FALSE, answer);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ASSEM_is_ref_set_member(body, nullptr));
    // The queued failure was taken once: the next call answers.
    EXPECT_EQ(TRUE, member(body));

    // Comes last, since the calls below it answer only that the session is not initialized.
    ASSERT_EQ(0, UF_terminate());
    EXPECT_EQ(NX_ERR_NOT_INITIALIZED, UF_ASSEM_is_ref_set_member(body, &answer));
    // The null list alone would be a bad argument, as shown above; the code expected here shows
    // that the session is checked before the arguments.
    EXPECT_EQ(NX_ERR_NOT_INITIALIZED, UF_ASSEM_ask_ref_set_data(model, name, origin, matrix, &n, nullptr));
    EXPECT_EQ(NX_ERR_NOT_INITIALIZED, UF_UNDO_delete_all_marks());
}

// The customer default names the model reference set; an empty one is a
// default the site left unset: it answers success and no text, and no set
// becomes the model reference set.
TEST_F(NxPartTest, TheModelReferenceSetIsTheOneTheCustomerDefaultNames)
{
    struct Case {
        const char *site;  // null: the built-in default
        const char *answer;
        const char *set_name;
        int subtype;
    } cases[] = {
        {nullptr, "MODEL", "MODEL", UF_reference_design_model_subtype},
        {nullptr, "MODEL", "BODY", 0},
        {"BODY", "BODY", "BODY", UF_reference_design_model_subtype},
        {"BODY", "BODY", "MODEL", 0},
        {"", "", "MODEL", 0},
    };
    int at = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.site ? c.site : "(built-in)") + " / " + c.set_name);
        nx_test_set_customer_default("Assemblies_ModelReferenceSet", c.site);
        char *value = nullptr;
        ASSERT_EQ(0, UF_get_customer_default("Assemblies_ModelReferenceSet", 0, &value));
        // An unset default still hands back a string, the empty one, so callers may read it and
        // must free it without testing for null.
        ASSERT_NE(nullptr, value);
        EXPECT_STREQ(c.answer, value);
        UF_free(value);
        tag_t part = NULL_TAG, set = NULL_TAG;
        // Each case gets a part of its own, p0.prt to p4.prt, because names such as MODEL recur in
        // the table and a part takes a set name only once.
        ASSERT_EQ(0, UF_PART_new(path("p" + std::to_string(at++) + ".prt").c_str(), 1, &part));
        double zero[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        ASSERT_EQ(0, UF_ASSEM_create_ref_set(c.set_name, zero, identity, nullptr, 0, &set));
        EXPECT_EQ(c.subtype, subtype_of(set));
    }
    char *value = nullptr;
    nx_test_fail_next("UF_get_customer_default", 640017);
    EXPECT_EQ(640017, UF_get_customer_default("Assemblies_ModelReferenceSet", 0, &value));
    // A failed call leaves no string behind, so there is nothing to free.
    EXPECT_EQ(nullptr, value);
    // A reset gives back the site's built-in default.
    nx_test_reset();
    // The reset also ends the session, so UF must be started again before the default can be
    // asked.
    ASSERT_EQ(0, UF_initialize());
    ASSERT_EQ(0, UF_get_customer_default("Assemblies_ModelReferenceSet", 0, &value));
    EXPECT_STREQ("MODEL", value);
    UF_free(value);
}

// An attribute is found by title, kind and index: the writer asks a
// component's occurrence for its integer "DITTO_ID".
TEST_F(NxPartTest, AComponentAttributeIsFoundByTitleKindAndIndex)
{
    ASSERT_EQ(0, nxb_build_example_assembly(path("top.prt")));
    tag_t top = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("top.prt").c_str(), &top, &ls));
    UF_PART_free_load_status(&ls);
    tag_t *children = nullptr;
    ASSERT_GT(UF_ASSEM_ask_part_occ_children(UF_ASSEM_ask_root_part_occ(top), &children), 0);
    // The tag is taken out before the list that holds it is freed.
    tag_t occ = children[0];
    UF_free(children);
    ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(occ, "DITTO_ID", UF_ATTR_NOT_ARRAY, 4, FALSE));
    // Only index 1 of LIST is filled, so index 0 and the plain attribute of that title can serve
    // as misses below.
    ASSERT_EQ(0, UF_ATTR_set_string_user_attribute(occ, "LIST", 1, "b", FALSE));
    struct Case {
        const char *title;
        int type, index;
        logical has;
    } cases[] = {
        {"DITTO_ID", UF_ATTR_integer, UF_ATTR_NOT_ARRAY, TRUE},
        {"DITTO_ID", UF_ATTR_real, UF_ATTR_NOT_ARRAY, FALSE},
        {"DITTO_ID", UF_ATTR_integer, 0, FALSE},
        {"ditto_id", UF_ATTR_integer, UF_ATTR_NOT_ARRAY, FALSE},
        {"LIST", UF_ATTR_string, 1, TRUE},
        {"LIST", UF_ATTR_string, 0, FALSE},
        {"LIST", UF_ATTR_string, UF_ATTR_NOT_ARRAY, FALSE},
        {"NONE", UF_ATTR_integer, UF_ATTR_NOT_ARRAY, FALSE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.type) + " " + std::to_string(c.index));
        // Neither TRUE nor FALSE, so an answer that was not written fails the comparison.
        logical has = -1;
        ASSERT_EQ(0, UF_ATTR_has_user_attribute_with_title_and_type(occ, c.title, c.type, c.index, &has));
        EXPECT_EQ(c.has, has);
    }
    logical has = TRUE;
    nx_test_fail_next("UF_ATTR_has_user_attribute_with_title_and_type", 512001);
    EXPECT_EQ(512001, UF_ATTR_has_user_attribute_with_title_and_type(occ, "DITTO_ID", UF_ATTR_integer,
                                                                     UF_ATTR_NOT_ARRAY, &has));
    tag_t dead = NULL_TAG;
    double p[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_CURVE_create_point(p, &dead));
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_ATTR_has_user_attribute_with_title_and_type(dead, "DITTO_ID", UF_ATTR_integer,
                                                                             UF_ATTR_NOT_ARRAY, &has));
    // It was TRUE before the two failing calls, so a caller that ignores the code does not read a
    // false hit.
    EXPECT_EQ(FALSE, has);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ATTR_has_user_attribute_with_title_and_type(occ, "DITTO_ID", UF_ATTR_integer,
                                                                                  UF_ATTR_NOT_ARRAY, nullptr));
}

// Closing a component leaves undo marks naming it; the writer clears them all.
TEST_F(NxPartTest, DeletingAllUndoMarksForgetsVisibleAndInvisibleOnes)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("u.prt").c_str(), 1, &part));
    nx_open::set_undo_mark(0, "visible");
    nx_open::set_undo_mark(1, "invisible");
    // Both kinds are counted, so the later zero proves that the invisible mark went as well.
    ASSERT_EQ(2, nx_open::undo_mark_count());
    nx_test_fail_next("UF_UNDO_delete_all_marks", 640017);
    EXPECT_EQ(640017, UF_UNDO_delete_all_marks());
    // A failed delete removes nothing; the marks are all still there for the next try.
    EXPECT_EQ(2, nx_open::undo_mark_count());
    EXPECT_EQ(0, UF_UNDO_delete_all_marks());
    EXPECT_EQ(0, nx_open::undo_mark_count());
    // Clearing when there are no marks is a success, so the call may be repeated without checking
    // the count first.
    EXPECT_EQ(0, UF_UNDO_delete_all_marks());
    // A new mark after the clear is the only one.
    nx_open::set_undo_mark(0, "after");
    EXPECT_EQ(1, nx_open::undo_mark_count());
}

}  // namespace
