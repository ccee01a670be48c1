// New random identifiers: the standard's form, different each time, and
// a failure that a caller can see.
#include "platform/os/os_uuid.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <set>
#include <string>

namespace {

TEST(OsUuid, EachIsNewAndOfTheStandardForm)
{
    const std::regex form("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 100; i++) {
        char text[37];
        ASSERT_EQ(0, os_new_uuid(text));
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        // Offsets count the hyphens: 8+1+4+1 = 14 starts the third group and 14+4+1 = 19 the
        // fourth, whose top bits 10 allow 8, 9, a or b.
        EXPECT_EQ('4', text[14]) << "version 4: random";
        EXPECT_TRUE(std::string("89ab").find(text[19]) != std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(100u, seen.size());
}

TEST(OsUuid, AFailureLeavesTheTextEmpty)
{
    // With 1, just the next call fails; the second call below must succeed and refill the same
    // buffer.
    os_test_fail_uuid(1);
    char text[37] = "unchanged";
    EXPECT_EQ(EIO, os_new_uuid(text));
    EXPECT_STREQ("", text);
    EXPECT_EQ(0, os_new_uuid(text));
    EXPECT_EQ(36u, std::string(text).size());
}

}  // namespace
