/*
 * Checks the growable containers and the splitting functions that fill them, through return codes
 * and, where storage matters, through the public block and data pointers. Adding, removing and
 * setting report 1 when something changed and 0 when the call was refused. The text list is also
 * the target of the splitters, and its join functions turn the outcome into one string that can be
 * compared. Steps within a test build on each other, so a call inserted in the middle shifts the
 * counts and positions expected after it.
 */
#include "frame/util/util_lists.h"

#include <gtest/gtest.h>

#include <string>

// A block holds 1000 values, so 1001 is the smallest count that needs a second one. The stored
// values are the multiples of 3 from 3 to 3003, which leaves gaps for the lookups that must fail.
TEST(GenericUIntList, ThousandAndOneValuesSpanTwoBlocksAndStayUnique)
{
    Generic_UInt_List list;
    for (uint32_t v = 1; v <= 1001; v++)
        EXPECT_EQ(list.addTo(v * 3), 1);
    // The two repeats sit in different blocks, 3 in the first and 3003 in the second, so the
    // duplicate check has to walk the whole chain.
    EXPECT_EQ(list.addTo(3), 0);
    EXPECT_EQ(list.addTo(3003), 0);
    EXPECT_EQ(list.getCount(), 1001u);
    ASSERT_NE(list.first, nullptr);
    EXPECT_EQ(list.first->used, 1000u);
    ASSERT_NE(list.first->next, nullptr);
    EXPECT_EQ(list.first->next->used, 1u);
    EXPECT_EQ(list.last, list.first->next);
    EXPECT_EQ(list.getMin(), 3u);
    EXPECT_EQ(list.getMax(), 3003u);
    EXPECT_EQ(list.getItem(1000), 3003u);
    // Index 1001 is one past the last value. The answer 0 is no error code of its own, as 0 can
    // also be stored; compare the index with getCount first.
    EXPECT_EQ(list.getItem(1001), 0u);
    EXPECT_EQ(list.indexOf(3003), 1000);
    // 4 lies between the least and greatest value and has to be searched for, while 5000 lies
    // outside that range.
    EXPECT_EQ(list.contains(4), 0);
    EXPECT_EQ(list.contains(5000), 0);

    // Removing from the first block moves its other 999 values behind the
    // second block's value.
    EXPECT_EQ(list.remove(6), 1);
    EXPECT_EQ(list.remove(6), 0);
    EXPECT_EQ(list.getCount(), 1000u);
    EXPECT_EQ(list.getItem(0), 3003u);
    // With 6 gone, position 1 holds 3 and every later position i holds 3 * (i + 1): position 2
    // gives 9 and position 999 gives 3000. Positions are therefore not stable across a removal.
    EXPECT_EQ(list.getItem(1), 3u);
    EXPECT_EQ(list.getItem(2), 9u);
    EXPECT_EQ(list.getItem(999), 3000u);
    EXPECT_EQ(list.contains(6), 0);
    // Removing the least and greatest values recomputes both.
    EXPECT_EQ(list.remove(3), 1);
    EXPECT_EQ(list.remove(3003), 1);
    EXPECT_EQ(list.getMin(), 9u);
    EXPECT_EQ(list.getMax(), 3000u);
    EXPECT_EQ(list.getCount(), 998u);
    // Position and value map back to each other only because values are unique; a leftover copy
    // from the block move would make indexOf answer an earlier position.
    for (uint32_t i = 0; i < list.getCount(); i++)
        EXPECT_EQ(list.indexOf(list.getItem(i)), static_cast<int>(i));
}

TEST(GenericUIntList, ZeroOnFreshList)
{
    Generic_UInt_List list;
    // Zero counts as an ordinary value: it is new to an empty list and becomes both extremes.
    EXPECT_EQ(list.addTo(0), 1);
    EXPECT_EQ(list.getMin(), 0u);
    EXPECT_EQ(list.getMax(), 0u);
    EXPECT_EQ(list.contains(0), 1);
}

TEST(GenericCharBigBuffer, ThousandTextsFillOneBlock)
{
    Generic_Char_Big_Buffer b;
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(b.addTo(std::to_string(i).c_str()), 1);
    // Texts 0 to 999 fill the block exactly, and no empty successor is made ahead of need; the
    // 1001st text opens it.
    EXPECT_EQ(b.first, b.last);
    EXPECT_EQ(b.addTo("next"), 1);
    EXPECT_NE(b.first, b.last);
    EXPECT_STREQ(b.getItem(1000), "next");
    EXPECT_STREQ(b.getItem(999), "999");
    EXPECT_EQ(b.getItem(1001), nullptr);
    // The refused null leaves no entry behind. Otherwise the removal below would take that entry,
    // and "next" would keep the second block alive.
    EXPECT_EQ(b.addTo(nullptr), 0);
    EXPECT_EQ(b.removeLast(), 1);  // its block goes with it
    EXPECT_EQ(b.first, b.last);
    EXPECT_EQ(b.setItem(5, "five"), 1);
    EXPECT_STREQ(b.getItem(5), "five");
    b.clear();
    EXPECT_EQ(b.getCount(), 0u);
    EXPECT_EQ(b.removeLast(), 0);
}

TEST(GenericCharBigBuffer, Sorts)
{
    Generic_Char_Big_Buffer b;
    for (const char *t : {"b2", "a9", "c1", "a1"})
        b.addTo(t);
    // Flag 1 sorts upwards and flag 0 downwards.
    b.sort(1);
    EXPECT_STREQ(b.getItem(0), "a1");
    EXPECT_STREQ(b.getItem(3), "c1");
    b.sort(0);
    EXPECT_STREQ(b.getItem(0), "c1");
    // Only the leading character decides: the two "a" texts keep their order.
    b.sortLeading(1, 1);
    EXPECT_STREQ(b.getItem(0), "a9");
    EXPECT_STREQ(b.getItem(1), "a1");
}

TEST(GenericCharList, UniqueTextsAndSlots)
{
    Generic_Char_List list;
    for (int i = 0; i < 25; i++)
        ASSERT_EQ(list.addTo(("t" + std::to_string(i)).c_str()), 1);
    EXPECT_EQ(list.addTo("t3"), 0);
    EXPECT_EQ(list.getCount(), 25);
    EXPECT_EQ(list.indexOf("t21"), 21);
    EXPECT_EQ(list.remove("t3"), 1);
    EXPECT_EQ(list.contains("t3"), 0);
    // While slot 3 is empty, getItem passes over it and position 3 answers the following text.
    // Once the slot is filled again, that position answers the new text.
    EXPECT_STREQ(list.getItem(3), "t4");
    EXPECT_EQ(list.addTo("new"), 1);  // fills the emptied slot
    EXPECT_EQ(list.indexOf("new"), 3);
    EXPECT_EQ(list.clear(), 1);
    // A second clear finds nothing to release and says 0, yet the list can still be filled
    // afterwards.
    EXPECT_EQ(list.clear(), 0);
    EXPECT_EQ(list.addTo("again"), 1);
}

TEST(GenericStringList, OperationsAndJoins)
{
    // Blanks and tabs both separate, and those at either end produce no empty items.
    Generic_String_List list("  one two\tthree ");
    EXPECT_EQ(list.getCount(), 3u);
    EXPECT_STREQ(list.getItem(2), "three");
    EXPECT_EQ(list.getItem(3), nullptr);
    list.addToFront("with blank");
    EXPECT_EQ(list.indexOf("one"), 1);
    EXPECT_STREQ(list.join(","), "with blank,one,two,three");
    EXPECT_STREQ(list.joinQuoted(" "), "\"with blank\" \"one\" \"two\" \"three\"");
    // Only the item containing a blank gets quotes here, whereas joinQuoted puts them around all
    // items.
    EXPECT_STREQ(list.joinCommandLine(" "), "\"with blank\" one two three");
    EXPECT_EQ(list.setItem(9, "x"), 0);
    EXPECT_EQ(list.removeLast(), 1);
    EXPECT_EQ(list.removeFirst(), 1);
    EXPECT_STREQ(list.join("+"), "one+two");
    list.clear();
    // An empty list joins to null, not to an empty string, so callers must test the pointer before
    // using it.
    EXPECT_EQ(list.join(","), nullptr);
    EXPECT_EQ(list.removeFirst(), 0);
}

TEST(GenericStringList, TextSortDescendsAndNumberSortAscendsWithFlagZero)
{
    Generic_String_List list;
    for (const char *t : {"10", "9", "100"})
        list.addTo(t);
    // Compared as text, "9" is greatest by its first character, and "100" ranks above its own
    // prefix "10".
    list.sort(0);
    EXPECT_STREQ(list.join(" "), "9 100 10");
    list.sortByNumber(0);
    // The flag has the opposite sense in the two sorts: 0 means downwards for text but upwards for
    // numbers.
    EXPECT_STREQ(list.join(" "), "9 10 100");
    list.sortByNumber(1);
    EXPECT_STREQ(list.join(" "), "100 10 9");
}

TEST(GenericStringSplit, Table)
{
    // The splitters differ in what they drop. For a trailing separator, the keep-empty form adds
    // nothing while util_append_fields adds an empty item; util_split_string drops empty items and
    // control characters, and util_append_all_fields keeps the tab.
    struct {
        const char *name;
        void (*split)(const char *, Generic_String_List *, char);
        const char *text;
        const char *expected;  // items joined with '|'
    } cases[] = {
        {"keep empty", util_split_string_keep_empty, "a,,b", "a||b"},
        {"keep empty lead", util_split_string_keep_empty, ",a,", "|a"},
        {"plain", util_split_string, ",a,,b,", "a|b"},
        {"skips control", util_split_string, "a\tb,c", "ab|c"},
        {"fields", util_append_fields, "a,,b,", "a||b|"},
        {"fields empty", util_append_fields, "", ""},
        {"all chars", util_append_all_fields, "a\t,b", "a\t|b"},
    };
    for (const auto &c : cases) {
        Generic_String_List list;
        c.split(c.text, &list, ',');
        const char *joined = list.join("|");
        EXPECT_STREQ(joined ? joined : "<none>", c.expected) << c.name;
    }
    Generic_String_List words;
    // The blank inside quotes does not separate, and the quotes stay part of the word.
    util_split_words("copy \"a b\" c", &words);
    EXPECT_STREQ(words.join("|"), "copy|\"a b\"|c");
    Generic_String_List path;
    util_split_path("C:\\dir/sub\\\\file.txt", &path);
    EXPECT_STREQ(path.join("|"), "C:|dir|sub|file.txt");
    Generic_String_List lines;
    util_split_lines("l1\n\nl2\t\n", &lines);
    EXPECT_STREQ(lines.join("|"), "l1|l2\t");
    // The fields are added behind the two lines already held; the list is not emptied first.
    util_append_fields("x", &lines, ',');
    EXPECT_EQ(lines.getCount(), 3u);
}

TEST(GenericString, AssignAndBounds)
{
    Generic_String s("abc");
    EXPECT_EQ(s.length(), 3);
    Generic_String other("xyz");
    char *before = s.data;
    // Pointers into data survive only an assignment of equal size, as tested here.
    s.assign(other);  // same size: the array is kept
    EXPECT_EQ(s.data, before);
    EXPECT_EQ(s.compare(other), 0);
    s.assignFormatted("%s", std::string(1000, 'q').c_str());
    EXPECT_EQ(s.length(), 255);  // bounded by the work buffer
    s.assign(static_cast<const char *>(nullptr));
    EXPECT_EQ(s.isEmpty(), 1);
    EXPECT_EQ(s.compare(other), -1);
    s.assign("Name");
    s.append("_");
    s.appendNumber(42);
    s.toLower();
    EXPECT_STREQ(s.text(), "name_42");
    EXPECT_EQ(s.truncate(4), 0);
    EXPECT_STREQ(s.text(), "name");
    // The text has 4 characters, so a cut at 5 is refused with -1 instead of lengthening it.
    EXPECT_EQ(s.truncate(5), -1);
    EXPECT_EQ(s.assignCurrentDirectory(), 1);
    // The directory ends in a separator, so a file name can be appended directly.
    EXPECT_EQ(s.text()[s.length() - 1], '/');
}
