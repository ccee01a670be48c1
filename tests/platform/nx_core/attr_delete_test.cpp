// Deleting user attributes in the NX stand-in: every value of a title and
// kind leaves its owner (all the elements of an array), other titles, kinds
// and owners keep theirs, a locked value stops the delete, and what is left
// is what a saved and opened part holds.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_attr_delete.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

namespace {

tag_t attr_point(double x)
{
    double xyz[3] = {x, 0, 0};  // mm
    tag_t p = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_point(xyz, &p));
    return p;
}

int kind_of(tag_t object, const char *title)
{
    int type = -1;
    EXPECT_EQ(0, UF_ATTR_find_attribute(object, UF_ATTR_any, title, &type)) << title;
    return type;
}

}  // namespace

TEST_F(NxPartTest, DeletedAttributesLeaveTheirOwnerOnlyAndStayGoneAfterSaving)
{
    tag_t part = NULL_TAG;
    const std::string file = path("attr_delete.prt");
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    tag_t a = attr_point(0), b = attr_point(10);
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(0, UF_ATTR_set_string_user_attribute(a, "MARK", i, "x", FALSE));
    ASSERT_EQ(0, UF_ATTR_set_string_user_attribute(a, "KEEP", UF_ATTR_NOT_ARRAY, "k", FALSE));
    ASSERT_EQ(0, UF_ATTR_set_string_user_attribute(b, "MARK", UF_ATTR_NOT_ARRAY, "y", FALSE));
    ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(part, "MARK", UF_ATTR_NOT_ARRAY, 7, FALSE));

    struct Case {
        tag_t owner;
        int type;
        const char *title;
        int status;
    } cases[] = {
        {a, UF_ATTR_integer, "MARK", NX_ERR_NOT_FOUND},  // a's MARK holds strings
        {a, UF_ATTR_string, "MARK", 0},                  // all three elements
        {a, UF_ATTR_string, "MARK", NX_ERR_NOT_FOUND},   // gone already
        {a, UF_ATTR_string, "NONE", NX_ERR_NOT_FOUND},
        {a, 0, "KEEP", NX_ERR_BAD_ARGUMENT},
        {a, UF_ATTR_string, "", NX_ERR_BAD_ARGUMENT},
        {part, UF_ATTR_any, "MARK", 0},  // the part's own, an integer
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.status, UF_ATTR_delete(c.owner, c.type, c.title)) << c.title << " type " << c.type;
    EXPECT_EQ(0, kind_of(a, "MARK"));
    EXPECT_EQ(UF_ATTR_string, kind_of(a, "KEEP"));
    EXPECT_EQ(UF_ATTR_string, kind_of(b, "MARK"));
    EXPECT_EQ(0, kind_of(part, "MARK"));

    // A locked value keeps the title whole.
    ASSERT_EQ(0, nx_test_lock_attribute(b, "MARK"));
    EXPECT_EQ(NX_ERR_ATTR_LOCKED, UF_ATTR_delete(b, UF_ATTR_string, "MARK"));
    EXPECT_EQ(UF_ATTR_string, kind_of(b, "MARK"));

    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    int counted = 0;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0;
        if (UF_ATTR_find_attribute(t, UF_ATTR_any, "KEEP", &type) == 0 && type != 0) {
            counted++;
            EXPECT_EQ(0, kind_of(t, "MARK")) << "the deleted elements do not come back";
        }
    }
    EXPECT_EQ(1, counted);
    EXPECT_EQ(0, kind_of(part, "MARK"));
}
