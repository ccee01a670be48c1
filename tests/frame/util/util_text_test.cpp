#include "frame/util/util_text.h"

#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
using qx_test::own;

// Copies the text and leaves the pointer itself alone, never freeing it. Null has to be replaced
// first, because building a std::string from a null pointer is undefined.
std::string slot(const char *text)
{
    return text ? text : "<none>";
}
}  // namespace

TEST(UtilEncoding, Latin1ToUtf8)
{
    // Code 0xE9 becomes two bytes: its upper two bits give 0xC0 | 3 = 0xC3, its lower six give
    // 0x80 | 0x29 = 0xA9. Codes up to 0x7F stay one byte.
    EXPECT_EQ(own(util_latin1_to_utf8("\xe9")), "\xc3\xa9");
    EXPECT_EQ(own(util_latin1_to_utf8("\x7f")), "\x7f");
    // The literal is split because a hex escape takes all hex digits that follow, and "b" is one;
    // unsplit, it would be read as part of the number.
    EXPECT_EQ(own(util_latin1_to_utf8("a\xff"
                                      "b")),
              "a\xc3\xbf"
              "b");
    EXPECT_EQ(util_latin1_to_utf8(nullptr), nullptr);
}

TEST(UtilEncoding, Utf8Check)
{
    // The refused rows cover a lead byte at the end of the text, a continuation byte with no lead,
    // a three-byte sequence cut after two, and a lead byte followed by an ordinary letter.
    struct {
        const char *text;
        int valid;
    } cases[] = {
        {"\xc3\xa9", 1},
        {"\xc3", 0},
        {"\xa9", 0},
        {"plain ascii", 1},
        {"\xe2\x82\xac", 1},
        {"\xe2\x82", 0},
        {"\xf0\x9f\x98\x80", 1},
        {"a\xc3"
         "b",
         0},
        {"\xc0\x80", 1},  // lead bytes C0 and C1 are accepted
    };
    for (const auto &c : cases)
        EXPECT_EQ(util_is_valid_utf8(c.text), c.valid) << c.text;
    // Null counts as valid, so a check passed does not mean there is a text.
    EXPECT_EQ(util_is_valid_utf8(nullptr), 1);
    EXPECT_EQ(util_check_utf8("\xc3"), 0);
}

TEST(UtilEnvironment, PercentForms)
{
    qx_test::env_guard env;
    env.set("QX_T_VAR", "value");
    // The variable is made absent so that the expected null does not depend on the environment the
    // tests are started from.
    env.set("QX_T_UNSET", nullptr);
    EXPECT_EQ(slot(util_getenv_percent("%QX_T_VAR%")), "value");
    // The name ends at the second percent sign and the "x" after it is dropped; text around a
    // variable is kept only by util_expand_env_vars.
    EXPECT_EQ(slot(util_getenv_percent("%QX_T_VAR%x")), "value");
    EXPECT_EQ(slot(util_getenv_percent("%QX_T_VAR")), "value");
    EXPECT_EQ(slot(util_getenv_percent("QX_T_VAR")), "value");
    EXPECT_EQ(slot(util_getenv_percent("%QX_T_UNSET%")), "<none>");
}

TEST(UtilEnvironment, Expansion)
{
    qx_test::env_guard env;
    env.set("TEMP", "/scratch");
    env.set("UNSET", nullptr);
    // An unknown name or an unpaired percent sign stays as written. Empty input gives null, so a
    // caller cannot take the result as text without a test.
    struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"%TEMP%/file.log", "/scratch/file.log"},
        {"a %TEMP% b", "a /scratch b"},
        {"%UNSET%", "%UNSET%"},
        {"100% sure", "100% sure"},
        {"50%", "50%"},
        {"%", "%"},
        {"%TEMP%%TEMP%", "/scratch/scratch"},
        {"", "<none>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(slot(util_expand_env_vars(c.text)), c.expected) << c.text;
    // The name of 300 letters must come back whole, percent signs included, and not cut to the
    // size of some name buffer.
    std::string long_name = "%" + std::string(300, 'A') + "%";
    EXPECT_EQ(slot(util_expand_env_vars(long_name.c_str())), long_name);
}

TEST(UtilText, Numbers)
{
    // The index counts runs of digits from 0, so "a12b345" has run 0 = 12 and run 1 = 345, and -1
    // means there is no such run.
    EXPECT_EQ(util_nth_number("a12b345", 0), 12);
    EXPECT_EQ(util_nth_number("a12b345", 1), 345);
    EXPECT_EQ(util_nth_number("a12b345", 2), -1);
    EXPECT_EQ(util_nth_number("", 0), -1);
    EXPECT_EQ(util_nth_number(nullptr, 0), -1);
    // A run longer than the 63 digits taken, and one beyond int: bounded.
    std::string huge = "x" + std::string(200, '9') + "y7";
    EXPECT_EQ(util_nth_number(huge.c_str(), 0), 2147483647);
    // Run 1 is 7, so the digits beyond the 63 taken are skipped with their run and not counted as
    // another one.
    EXPECT_EQ(util_nth_number(huge.c_str(), 1), 7);
}

TEST(UtilText, SearchAndReplace)
{
    EXPECT_EQ(util_find_text("abc", "ab"), 0);
    EXPECT_EQ(util_find_text("aaab", "aab"), 1);
    EXPECT_EQ(util_find_text("ab", "abc"), -1);
    EXPECT_EQ(util_find_text(nullptr, "a"), -1);
    const char *mixed = "2<#A><#a5>";
    // The result points into the text passed in: offset 1 holds "<#A" and offset 5 holds "<#a".
    EXPECT_EQ(util_strstr(mixed, "<#a"), mixed + 5);  // case-sensitive: the upper form is passed
    EXPECT_EQ(util_strstr(mixed, "<#b"), nullptr);
    EXPECT_EQ(util_strstr(nullptr, "<#a"), nullptr);
    EXPECT_EQ(util_contains_text("hello", "ll"), 1);
    EXPECT_EQ(own(util_replace_all("a.b.c", ".", "::")), "a::b::c");
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // single "a" left over is copied.
    EXPECT_EQ(own(util_replace_all("aaa", "aa", "b")), "ba");
    EXPECT_EQ(own(util_replace_all("abc", "x", "y")), "<none>");
    // Null comes back here too, although the search text was found, so null alone does not tell a
    // caller that there was no match.
    EXPECT_EQ(own(util_replace_all("ab", "ab", "y")), "<none>");
    EXPECT_EQ(own(util_replace_ending("part.prt", ".prt", ".model")), "part.model");
    EXPECT_EQ(own(util_replace_ending("part.prt", ".x", ".y")), "<none>");
}

TEST(UtilText, PathsAndQuotes)
{
    EXPECT_EQ(own(util_to_backslash_path("a/b")), "a\\b");
    EXPECT_EQ(own(util_to_backslash_path("\\")), "\\\\");
    // An array is needed, not a pointer to a literal, since the quotes are removed in place.
    char quoted[] = "\"\"";
    strip_double_quotes(quoted);
    EXPECT_STREQ(quoted, "");
    char lead[] = "\"abc";
    // A quote on one side only is left standing.
    strip_double_quotes(lead);
    EXPECT_STREQ(lead, "\"abc");
    // Either slash separates and the last one decides, here the backslash before "c.txt".
    EXPECT_EQ(slot(util_path_dir("/a/b\\c.txt")), "/a/b");
    EXPECT_EQ(slot(util_path_file_name("/a/b\\c.txt")), "c.txt");
    EXPECT_EQ(slot(util_path_file_name("/a/")), "<none>");
    EXPECT_EQ(util_is_drive("c:"), 1);
    EXPECT_EQ(util_is_drive("c:/"), 0);
    char text[] = "dir/name.ext";
    char out[4];
    // The source is cut at the separator even when the tail does not fit, so the ".ext" that out
    // cannot hold is gone from both.
    EXPECT_EQ(util_split_at_last(text, out, sizeof out, '/'), 1);
    EXPECT_STREQ(out, "nam");  // bounded by the buffer
    EXPECT_STREQ(text, "dir");
}

// A cut copy writes what snprintf(out, size, "%s", text) writes, and not a
// byte beyond the room it is given.
TEST(UtilText, CutCopyAsTheFormatWritesIt)
{
    // "ident" needs 6 bytes with its terminator: 6 fits exactly, 5 leaves "iden", and 1 leaves the
    // terminator alone.
    const struct {
        const char *text;
        size_t size;
    } cases[] = {{"ident", 16}, {"ident", 6}, {"ident", 5}, {"ident", 1}, {"", 4}, {nullptr, 4}};
    for (const auto &c : cases) {
        char ours[20], theirs[20];
        // The filler makes stray writes visible. All 20 bytes are compared, so padding the rest
        // with zeros, as strncpy does, would fail too.
        memset(ours, '#', sizeof ours);
        memset(theirs, '#', sizeof theirs);
        util_copy_cut(ours, c.size, c.text);
        snprintf(theirs, c.size, "%s", c.text ? c.text : "");
        EXPECT_EQ(memcmp(ours, theirs, sizeof ours), 0) << (c.text ? c.text : "(absent)") << " in " << c.size;
    }
    char untouched[2] = {'#', '#'};
    // With no room at all, not even a terminator may be written.
    util_copy_cut(untouched, 0, "x");
    EXPECT_EQ(untouched[0], '#');
}

TEST(UtilText, SmallFunctions)
{
    // The text must come from the heap, because the functions below take the address of the
    // pointer and may replace it; only the final t may be freed.
    char *t = strdup("ab");
    EXPECT_EQ(util_append_text(&t, "cd"), 1);
    EXPECT_STREQ(t, "abcd");
    EXPECT_EQ(util_replace_extension(&t, "txt"), 1);
    EXPECT_STREQ(t, "abcd.txt");
    EXPECT_EQ(util_replace_extension(&t, "log"), 1);
    EXPECT_STREQ(t, "abcd.log");
    // Success is 0 here, unlike the 1 of the two functions above.
    EXPECT_EQ(util_cut_extension(&t), 0);
    EXPECT_STREQ(t, "abcd");
    free(t);
    char mixed[] = " a\tb\x80 c  ";
    // The tab and the byte 0x80 go, while blanks stay for the next two steps to remove.
    util_remove_control_chars(mixed);
    EXPECT_STREQ(mixed, " ab c  ");
    util_strip_trailing_blanks(mixed);
    EXPECT_STREQ(mixed, " ab c");
    util_remove_char(mixed, ' ');
    EXPECT_STREQ(mixed, "abc");
    util_to_upper(mixed);
    EXPECT_STREQ(mixed, "ABC");
    EXPECT_EQ(util_equal_ignore_case("AbC", "aBc"), 1);
    EXPECT_EQ(util_ends_with("file.PRT", ".prt", 0), 1);
    EXPECT_EQ(util_ends_with("file.PRT", ".prt", 1), 0);
    EXPECT_EQ(util_ends_with(".prt", ".prt", 1), 0);  // the ending must be shorter
    EXPECT_EQ(util_starts_with("CATIA", "cat", 0), 1);
    // An empty text passes as all digits, so test for emptiness before converting.
    EXPECT_EQ(util_is_all_digits(""), 1);
    EXPECT_EQ(util_is_all_digits("12a"), 0);
    EXPECT_EQ(util_has_letters("12-3"), 0);
    // The point counts as a letter here, though the minus sign above does not.
    EXPECT_EQ(util_has_letters("12.3"), 1);
    // The second argument comes first in the result, and a null third one adds nothing.
    EXPECT_EQ(slot(util_concat("b", "a", nullptr)), "ab");
    EXPECT_EQ(slot(util_substring_line("abcdef", 1, 3, "d")), "bcd\n");
    // The text is too short for the requested part, so the default is returned, without the line
    // end that a found part gets.
    EXPECT_EQ(slot(util_substring_line("ab", 1, 3, "d")), "d");
    EXPECT_EQ(slot(util_wide_to_multibyte(L"wide")), "wide");
}
