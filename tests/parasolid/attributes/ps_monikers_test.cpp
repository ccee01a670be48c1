// Body identifiers: new ones differ; a failing source gives the fixed one.
#include "parasolid/attributes/ps_monikers.h"

#include "platform/os/os_uuid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

// Copies each new identifier into a string and frees the C buffer, which the caller owns, so the
// test below can compare plain values.
std::string moniker_text()
{
    char *m = new_moniker_uuid();
    // Constructing a std::string from a null pointer is undefined, so null is replaced first.
    std::string s = m != nullptr ? m : "";
    std::free(m);
    return s;
}

TEST(PsMonikers, TwoBodiesGetDistinctIdentifiersAndAFailureTheFixedOne)
{
    const std::regex form("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$");
    std::string a = moniker_text(), b = moniker_text();
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_NE(a, b);
    EXPECT_NE(PS_FIXED_MONIKER_UUID, a);
    // The count covers the next two calls; the third, in the last check, must get a fresh
    // identifier again.
    os_test_fail_uuid(2);
    EXPECT_EQ(PS_FIXED_MONIKER_UUID, moniker_text());
    EXPECT_EQ(PS_FIXED_MONIKER_UUID, moniker_text());
    EXPECT_TRUE(std::regex_match(PS_FIXED_MONIKER_UUID, form));
    EXPECT_NE(PS_FIXED_MONIKER_UUID, moniker_text());
}

}  // namespace
