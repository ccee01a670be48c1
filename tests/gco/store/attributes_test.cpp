/*
 * Checks attribute lists on two levels: whole lists that are created, merged, copied and freed,
 * and the list hanging from a store entry, whose items are added, found, read and rewritten by row
 * or by code. create_attributes and modify_attributes take a mode or operation first, and that
 * decides how the remaining arguments are read. A list owns copies of its texts, so comparing
 * pointers as well as contents is a recurring check. Tests that build lists directly release them
 * with free_attributes. Errors appear on standard output or in the progress text, and each is
 * captured before the call that causes it.
 */
#include "gco/store/attributes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/gco/attribute_store.h"
#include "tests/gco/capture.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"

// Builds the same kind of item through each mode: values written inline (1900), values read
// through array pointers (1902), items copied from an existing array (1901), and the two modes
// that give an empty list.
TEST(AttributeCreate, EveryModeFillsItemsWithPrivateCopies)
{
    char text[] = "abc";
    // Each item is written as code, flag, name, type, count, then that many values. Type and count
    // tell the callee what to read next, so a double must be written as 1.5 or -2.0: an integer in
    // its place would be misread.
    attributes *args = create_attributes(1900, 2, 1001, 'k', "TAG", 't', 1, text, 7, 'u', "V", 'd', 2, 1.5, -2.0);
    ASSERT_NE(args, nullptr);
    ASSERT_EQ(args->count, 2);
    const Gco_attribute &tag = args->items[0];
    EXPECT_EQ(tag.code, 1001);
    EXPECT_EQ(tag.flag, 'k');
    EXPECT_STREQ(tag.name, "TAG");
    EXPECT_EQ(tag.type, 't');
    EXPECT_EQ(tag.count, 1);
    EXPECT_STREQ(tag.values[0].t, "abc");
    EXPECT_NE(tag.values[0].t, text);
    EXPECT_DOUBLE_EQ(args->items[1].values[1].d, -2.0);

    const int16_t shorts[] = {1, -2, 3};
    const char *texts[] = {"x", nullptr};
    const char chars[] = {'p', 'q'};
    const float floats[] = {0.25f};
    // Each item passes one pointer to an array of its own type. The short, char and float values
    // thus keep their width, where single variadic arguments would be promoted to int or double. A
    // null name becomes an empty one.
    attributes *arrays = create_attributes(1902, 4, 5, 'u', nullptr, 's', 3, shorts, 6, 'k', "T", 't', 2, texts, 8, 'u',
                                           "C", 'c', 2, chars, 9, 'u', "F", 'f', 1, floats);
    ASSERT_NE(arrays, nullptr);
    ASSERT_EQ(arrays->count, 4);
    EXPECT_STREQ(arrays->items[0].name, "");
    EXPECT_EQ(arrays->items[0].values[1].s, -2);
    EXPECT_STREQ(arrays->items[1].values[0].t, "x");
    EXPECT_STREQ(arrays->items[1].values[1].t, "");  // a null text becomes empty
    EXPECT_EQ(arrays->items[2].values[1].c, 'q');
    EXPECT_FLOAT_EQ(arrays->items[3].values[0].f, 0.25f);

    attributes *copy = create_attributes(1901, 2, args->items);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->items[0].values[0].t, "abc");
    // The text is copied once more, so either list can be freed without harming the other.
    EXPECT_NE(copy->items[0].values[0].t, tag.values[0].t);

    // An empty list is still an object to be freed, with a count of 0 and no item array.
    attributes *empty[] = {create_attributes(-1), create_attributes(0)};
    for (attributes *list : empty) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count, 0);
        EXPECT_EQ(list->items, nullptr);
        free_attributes(&list);
    }
    free_attributes(&args);
    free_attributes(&arrays);
    free_attributes(&copy);
    // Freeing also clears the caller's pointer, which is why its address is passed.
    EXPECT_EQ(args, nullptr);
}

// An unknown mode gives null and a message whose exact text, blank first line included, is
// compared.
TEST(AttributeCreate, UndefinedModeReportsCode2)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_attributes(1903, 0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n%GCO_ERR% 2 in Function [create_attributes]\n [BAD ARGUMENT SENT TO CREATELIB]\n");
}

// Tests both sides of the limit: 100 characters are cut to 79, and a name of exactly 79 is kept
// whole.
TEST(AttributeCreate, LongNameKeepsItsFirst79Characters)
{
    std::string name(100, 'n');
    // Index 78 is the last character kept. Marking it with 'L' makes a cut one character short or
    // long show up in the comparison.
    name[78] = 'L';
    attributes *list = create_attributes(1900, 1, 3, 'u', name.c_str(), 'i', 1, 4);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::string(list->items[0].name), name.substr(0, 79));
    std::string exact(79, 'e');
    attributes *fits = create_attributes(1900, 1, 3, 'u', exact.c_str(), 'i', 1, 4);
    EXPECT_EQ(std::string(fits->items[0].name), exact);
    free_attributes(&list);
    free_attributes(&fits);
}

// The four operations on a list holding codes 1 and 2: '=' replaces its contents, 'c' appends the
// whole source, 'e' appends one item, and 'g' removes by code. Appending does not merge equal
// codes, so 'c' gives 1, 2, 3, 2, 4 with code 2 twice.
TEST(AttributeModify, MergeOperations)
{
    struct Case {
        int op;
        std::vector<int> expected;
    };
    // Target holds codes 1, 2; source holds 3, 2, 4.
    const Case cases[] = {
        {'=', {3, 2, 4}}, {'c', {1, 2, 3, 2, 4}}, {'e', {1, 2, 3}}, {'g', {1}},  // removes code 2
    };
    for (const Case &c : cases) {
        attributes *target = create_attributes(1900, 2, 1, 'u', "A", 'i', 1, 10, 2, 'u', "B", 't', 1, "b");
        attributes *source =
            create_attributes(1900, 3, 3, 'k', "C", 'i', 1, 30, 2, 'k', "D", 't', 1, "d", 4, 'k', "E", 'd', 1, 4.0);
        attributes *result = nullptr;
        // The third argument changes its type with the operation: an item pointer for 'e', an
        // integer code for 'g', and the address of a list pointer for the others. A common call
        // for all four is therefore not possible.
        switch (c.op) {
        case 'e':
            result = modify_attributes(&target, 'e', &source->items[0]);
            break;
        case 'g':
            result = modify_attributes(&target, 'g', 2);
            break;
        default:
            result = modify_attributes(&target, c.op, &source);
            break;
        }
        // target is read after the call, because the operation gets its address and may put
        // another list there.
        EXPECT_EQ(result, target);
        EXPECT_EQ(codes_of(target), c.expected) << "op " << (char)c.op;
        if (c.op == 'c') {
            // Row 3 is the source's row 1 behind the target's two items. Its text must be a
            // separate copy, since both lists are freed below.
            EXPECT_STREQ(target->items[3].values[0].t, "d");
            EXPECT_NE(target->items[3].values[0].t, source->items[1].values[0].t);
        }
        free_attributes(&target);
        free_attributes(&source);
    }
}

// Both items share code 7, so a single 'g' removes them together. The list object survives, and a
// further removal on it is harmless.
TEST(AttributeModify, RemovingEveryItemLeavesAnEmptyListNotNone)
{
    attributes *list = create_attributes(1900, 2, 7, 'u', "A", 'i', 1, 1, 7, 'u', "B", 'i', 1, 2);
    attributes *result = modify_attributes(&list, 'g', 7);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(result, list);
    EXPECT_EQ(list->count, 0);
    modify_attributes(&list, 'g', 99);  // no such code: an equal list
    EXPECT_EQ(list->count, 0);
    free_attributes(&list);
}

// The six calls match the six messages in order. A target or source list that is null is a bad
// object type (1), a null argument pointer is error 7, and an unknown operation is error 3. The
// return value is the target as it was, null included.
TEST(AttributeModify, BadArgumentsAreReportedAndChangeNothing)
{
    attributes *none = nullptr;
    attributes *list = create_attributes(1900, 1, 1, 'u', "A", 'i', 1, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(modify_attributes(&none, 'g', 1), nullptr);
    EXPECT_EQ(modify_attributes(&none, 'c', &list), nullptr);
    EXPECT_EQ(modify_attributes(&list, '=', &none), list);
    // The casts give each null the pointer type that its operation reads.
    EXPECT_EQ(modify_attributes(&list, 'c', (attributes **)nullptr), list);
    EXPECT_EQ(modify_attributes(&list, 'e', (Gco_attribute *)nullptr), list);
    EXPECT_EQ(modify_attributes(&list, 'x', 0), list);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n%GCO_ERR% 1 in Function [modify_attributes]\n [BAD OBJECT TYPE]\n"
              "\n%GCO_ERR% 1 in Function [modify_attributes]\n [BAD OBJECT TYPE]\n"
              "\n%GCO_ERR% 1 in Function [modify_attributes]\n [BAD OBJECT TYPE]\n"
              "\n%GCO_ERR% 7 in Function [modify_attributes]\n [NULL POINTER]\n"
              "\n%GCO_ERR% 7 in Function [modify_attributes]\n [NULL POINTER]\n"
              "\n%GCO_ERR% 3 in Function [modify_attributes]\n [BAD ARGUMENT SENT TO MODIFYLIB]\n");
    EXPECT_EQ(list->count, 1);
    free_attributes(&list);
}

// A view mask item holds a count in its first value and a pointer to a block of bits in its
// second, so a copy must duplicate the block rather than the pointer.
TEST(AttributeViewMask, CopiedAsItsOwnKindAndReleased)
{
    // Entry count 12: a mask of (12 + 8) / 8 = 2 bytes.
    unsigned char *mask = (unsigned char *)malloc(2);
    mask[0] = 0xA5;
    mask[1] = 0x80;
    // Created with two integers because a 't' value would be read as a text; the block is then put
    // into the second value by hand. From there the list owns it, and the test does not free mask
    // itself.
    attributes *list = create_attributes(1900, 1, 1, 'k', "VIEW ENT VIS BITMASK", 'i', 2, 12, 0);
    list->items[0].values[1].p = mask;
    attributes *copy = copy_attributes(&list);
    ASSERT_NE(copy, nullptr);
    const Gco_attribute &item = copy->items[0];
    EXPECT_EQ(item.type, 't');
    EXPECT_EQ(item.values[0].i, 12);
    ASSERT_NE(item.values[1].p, mask);
    // Compares by length, as the block is raw bits without a terminator.
    EXPECT_EQ(memcmp(item.values[1].p, mask, 2), 0);
    free_attributes(&copy);
    free_attributes(&list);  // the leak checker proves both masks went
}

// A mask without a block means nothing is erased. The block is made only when a change is about to
// be written, and it must not alter what the other entries show.
TEST(AttributeViewMask, WithoutABlockEveryEntryIsShownUntilOneIsErased)
{
    Store s;
    ASSERT_EQ(add_view_mask_attribute(s.e(), 0, 20, nullptr), 0);
    Gco_attribute &item = s.list()->items[0];
    EXPECT_EQ(item.values[0].i, 20);
    EXPECT_EQ(item.values[1].p, nullptr);
    // The ids on either side of the first byte boundary (7 and 8), with the first and the last
    // one.
    for (int id : {0, 7, 8, 20})
        EXPECT_EQ(is_ent_erased_in_view(s.list(), id), 0) << id;
    // A copy stays without a block (a pool cell left as it was would be
    // taken for one and freed).
    attributes *list = s.list();
    attributes *copy = copy_attributes(&list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->items[0].values[1].p, nullptr);
    free_attributes(&copy);
    // The first erasure makes the block of (20 + 8) / 8 = 3 bytes, every
    // other bit set.
    unsigned char *mask = view_mask_to_change(&item);
    ASSERT_NE(mask, nullptr);
    // The AND of the three bytes is 0xFF only if every bit in all of them is set.
    EXPECT_EQ(mask[0] & mask[1] & mask[2], 0xFF);
    // Bits run from the high end of each byte, and a cleared bit means erased. Entry 9 is in byte
    // 9 / 8 = 1, with mask 128 >> 1 = 64.
    mask[9 / 8] &= (unsigned char)~(128 >> (9 % 8));
    EXPECT_EQ(view_mask_to_change(&item), mask);  // made once
    // The upper bound is included: a count of 20 allows ids 0 to 20, which need 21 of the 24 bits.
    for (int id = 0; id <= 20; id++)
        EXPECT_EQ(is_ent_erased_in_view(s.list(), id), id == 9 ? 1 : 0) << id;
    // Not a view mask: no block.
    ASSERT_EQ(add_int_attribute(s.e(), 0, 5, "N", 1), 0);
    EXPECT_EQ(view_mask_to_change(&s.list()->items[1]), nullptr);
}

// Looks items up by code and removes them by code and by row, on one entry whose code 5 occurs
// three times.
TEST(AttributeEntity, AddDeleteAndFindByCode)
{
    Store s;
    for (int code : {5, 6, 5, 7, 8, 5})
        ASSERT_EQ(add_int_attribute(s.e(), 0, code, "N", code * 10), 0);
    std::vector<int> rows;
    // The search continues after the position passed in, so -1 starts at row 0, and feeding each
    // hit back yields rows 0, 2 and 5 before the call fails.
    int pos = -1;
    while (find_entity_attribute(s.e(), 0, 5, &pos) == 0)
        rows.push_back(pos);
    EXPECT_EQ(rows, (std::vector<int>{0, 2, 5}));
    int row = -1;
    EXPECT_EQ(get_attribute_index(s.e(), 0, 7, &row), 0);
    EXPECT_EQ(row, 3);
    // Here -2 says that the code is taken and 0 that it is free, the same -2 that adders refusing
    // a duplicate return.
    EXPECT_EQ(check_attribute_code(s.e(), 0, 8), -2);
    EXPECT_EQ(check_attribute_code(s.e(), 0, 9), 0);
    EXPECT_EQ(delete_attributes_by_code(s.e(), 0, 5), 0);
    EXPECT_EQ(codes_of(s.list()), (std::vector<int>{6, 7, 8}));
    // Three items are left, in rows 0 to 2, so row 3 is one past the end.
    EXPECT_EQ(delete_attribute(s.e(), 0, 3), -1);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(delete_attribute(s.e(), 0, 0), 0);
    ASSERT_NE(s.list(), nullptr);
    EXPECT_EQ(s.list()->count, 0);
    EXPECT_EQ(s.list()->items, nullptr);
    EXPECT_EQ(find_entity_attribute(s.e(), 0, 6, &pos), -1);
}

// Plain adders flag their items 'u', and the k_u forms use the flag they are given. Eleven items
// come from twelve calls, because the first add_int_attribute_if_new finds code 2 and adds
// nothing.
TEST(AttributeEntity, AddersSetFlagTypeAndValues)
{
    Store s;
    const int32_t ints[] = {1, 2, 3};
    const double doubles[] = {0.5, 1.5};
    ASSERT_EQ(add_text_attribute(s.e(), 0, 1, "T", "text"), 0);
    ASSERT_EQ(add_int_attribute(s.e(), 0, 2, "I", 42), 0);
    ASSERT_EQ(add_double_attribute(s.e(), 0, 3, "D", 2.5), 0);
    ASSERT_EQ(add_int_arr_attribute(s.e(), 0, 4, "IA", 3, ints), 0);
    ASSERT_EQ(add_double_arr_attribute(s.e(), 0, 5, "DA", 2, doubles), 0);
    ASSERT_EQ(add_text_attribute_k_u(s.e(), 0, 6, "TK", "k", 'k'), 0);
    ASSERT_EQ(add_int_attribute_k_u(s.e(), 0, 7, "IK", 7, 'u'), 0);
    ASSERT_EQ(add_double_attribute_k_u(s.e(), 0, 8, "DK", 8.0, 'k'), 0);
    ASSERT_EQ(add_int_arr_attribute_k_u(s.e(), 0, 9, "IAK", 3, ints, 'k'), 0);
    ASSERT_EQ(add_double_arr_attribute_k_u(s.e(), 0, 10, "DAK", 2, doubles, 'k'), 0);
    add_int_attribute_if_new(s.e(), 0, 2, "I", 43);
    add_int_attribute_if_new(s.e(), 0, 11, "NEW", 44);
    struct Expected {
        char flag, type;
        int count;
    };
    // One line for each item in the order of the calls above; the last is the item that was new.
    const Expected expected[] = {{'u', 't', 1}, {'u', 'i', 1}, {'u', 'd', 1}, {'u', 'i', 3},
                                 {'u', 'd', 2}, {'k', 't', 1}, {'u', 'i', 1}, {'k', 'd', 1},
                                 {'k', 'i', 3}, {'k', 'd', 2}, {'u', 'i', 1}};
    ASSERT_EQ(s.list()->count, 11);
    for (int i = 0; i < 11; i++) {
        const Gco_attribute &item = s.list()->items[i];
        EXPECT_EQ(item.flag, expected[i].flag) << i;
        EXPECT_EQ(item.type, expected[i].type) << i;
        EXPECT_EQ(item.count, expected[i].count) << i;
    }
    // Still 42, not 43: a code already present keeps its value.
    EXPECT_EQ(s.list()->items[1].values[0].i, 42);
    EXPECT_EQ(s.list()->items[10].values[0].i, 44);
    EXPECT_EQ(s.list()->items[8].values[2].i, 3);
}

TEST(AttributeEntity, AddersWithABadFlagReportAndAddNothing)
{
    struct Case {
        const char *routine_line;
        int (*add)(gco_data *);
    };
    // Static, so that the lambdas can use them without a capture; one with a capture would not
    // convert to the function pointer in Case.
    static const int32_t ints[] = {1};
    static const double doubles[] = {1.0};
    const Case cases[] = {
        {"     :  (in add_text_attribute_k_u'\n",
         [](gco_data *e) { return add_text_attribute_k_u(e, 0, 1, "T", "t", 'x'); }},
        {"     :  (in add_int_attribute_k_u)\n",
         [](gco_data *e) { return add_int_attribute_k_u(e, 0, 1, "T", 1, 'x'); }},
        {"     :  (in add_double_attribute_k_u)\n",
         [](gco_data *e) { return add_double_attribute_k_u(e, 0, 1, "T", 1.0, 'x'); }},
        {"     :  (in add_int_arr_attribute_k_u)\n",
         [](gco_data *e) { return add_int_arr_attribute_k_u(e, 0, 1, "T", 1, ints, 'x'); }},
        {"     :  (in add_double_arr_attribute_k_u)\n",
         [](gco_data *e) { return add_double_arr_attribute_k_u(e, 0, 1, "T", 1, doubles, 'x'); }},
    };
    for (const Case &c : cases) {
        Store s;
        ProgressCapture progress;
        EXPECT_EQ(c.add(s.e()), -1);
        EXPECT_EQ(progress.text(), std::string("ERROR: Invalid 'unknown' flag supplied 'x'\n"
                                               "     :  Must be ATTR_UNKNOWN or ATTR_KNOWN\n") +
                                       c.routine_line);
        // The refusal leaves the entry as it was, without an empty list.
        EXPECT_EQ(s.list(), nullptr);
    }
}

// n carries the capacity in and the number of values out. A row that does not fit is copied up to
// the capacity and reported with -1.
TEST(AttributeEntity, ReadingByRowRespectsTheCallersCapacity)
{
    Store s;
    const double five[] = {1, 2, 3, 4, 5};
    add_double_arr_attribute(s.e(), 0, 9, "D", 5, five);
    add_int_attribute(s.e(), 0, 9, "I", 3);
    add_text_attribute(s.e(), 0, 9, "T", "hello");
    struct Case {
        int row, capacity, result, n_after, copied;
    };
    // Row 0 holds five doubles: capacity 3 copies three and fails, while 8 succeeds and lowers n
    // to 5. Row 1 is an integer item and rows 3 and -1 do not exist; these fail with n and the
    // output untouched.
    const Case cases[] = {{0, 3, -1, 3, 3}, {0, 8, 0, 5, 5},  {0, 5, 0, 5, 5},
                          {1, 8, -1, 8, 0}, {3, 8, -1, 8, 0}, {-1, 8, -1, 8, 0}};
    for (const Case &c : cases) {
        double out[8] = {0};
        int n = c.capacity;
        EXPECT_EQ(get_attribute_double_values(s.e(), 0, c.row, &n, out), c.result) << c.row;
        EXPECT_EQ(n, c.n_after);
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(out[i], i < c.copied ? five[i] : 0.0);
    }
    int32_t ints[1];
    int n = 1;
    EXPECT_EQ(get_int_arr_attribute(s.e(), 0, 1, &n, ints), 0);
    EXPECT_EQ(ints[0], 3);
    char *texts[1] = {nullptr};
    // The function gets the address of this pointer, which already refers to the caller's own
    // array. Only the text put into it is allocated, so only texts[0] is freed.
    char **array = texts;
    n = 1;
    EXPECT_EQ(get_attribute_text_array(s.e(), 0, 2, &n, &array), 0);
    EXPECT_STREQ(texts[0], "hello");
    free(texts[0]);
    EXPECT_EQ(get_attribute_value_count(s.e(), 0, 0, &n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(get_attribute_value_count(s.e(), 0, 3, &n), -1);
}

// Three items share code 3. The type picks among them: the integer getter passes over the text
// before its item, and the text getter stops at the first of two.
TEST(AttributeEntity, ReadingByCodeTakesTheFirstItemOfTheType)
{
    Store s;
    const int32_t ints[] = {4, 5};
    add_text_attribute(s.e(), 0, 3, "T", "first");
    add_int_arr_attribute(s.e(), 0, 3, "I", 2, ints);
    add_text_attribute(s.e(), 0, 3, "T", "second");
    int32_t *got = nullptr;
    EXPECT_EQ(get_int_attribute_by_code(s.e(), 0, 3, &got), 2);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got[1], 5);
    free(got);
    char *text = get_text_attribute_by_code(s.e(), 0, 3);
    EXPECT_STREQ(text, "first");
    free(text);
    EXPECT_EQ(get_text_attribute_by_code(s.e(), 0, 4), nullptr);
    got = nullptr;
    // A count of 0 means that nothing was found; got stays null and there is nothing to free.
    EXPECT_EQ(get_int_attribute_by_code(s.e(), 0, 4, &got), 0);
    EXPECT_EQ(got, nullptr);
}

// Changes the number of values in a row as well as the values, first growing a text row from one
// to three, then shrinking it to two.
TEST(AttributeEntity, RewritingValuesOfARow)
{
    Store s;
    add_text_attribute(s.e(), 0, 11, "T", "a");
    const char *three[] = {"one", "two", "three"};
    ASSERT_EQ(set_attribute_text_values(s.e(), 0, 0, 3, three), 0);
    const Gco_attribute &item = s.list()->items[0];
    ASSERT_EQ(item.count, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_STREQ(item.values[i].t, three[i]);
        EXPECT_NE(item.values[i].t, three[i]);
    }
    // Shorter texts reuse their blocks; the third is released.
    const char *shorter[] = {"1", "2"};
    // Remembers the block's address, as comparing contents could not show that it was reused.
    char *kept = item.values[0].t;
    ASSERT_EQ(set_attribute_text_values(s.e(), 0, 0, 2, shorter), 0);
    EXPECT_EQ(item.count, 2);
    EXPECT_EQ(item.values[0].t, kept);
    EXPECT_STREQ(item.values[1].t, "2");

    // Appending may move the item array, so the reference item is not used after this point and
    // row 1 is reached through s.list().
    add_double_attribute(s.e(), 0, 2, "D", 1.0);
    const double values[] = {7, 8, 9};
    ASSERT_EQ(set_attribute_double_values(s.e(), 0, 1, 3, values), 0);
    EXPECT_EQ(s.list()->items[1].count, 3);
    EXPECT_EQ(s.list()->items[1].values[2].d, 9.0);
    EXPECT_EQ(set_attribute_double_values(s.e(), 0, 0, 1, values), -1);  // a text row
    // Row 5 does not exist. Row 1 does, and cutting its three doubles to two is accepted.
    EXPECT_EQ(resize_attribute_values(s.e(), 0, 5, 1, 'd'), -1);
    EXPECT_EQ(resize_attribute_values(s.e(), 0, 1, 2, 'd'), 0);
}
