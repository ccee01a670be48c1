#include "platform/os/os_temp_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names the table holds in this test; each is taken off again at the end,
// so that later tests in the process find the table as it was.
struct listed_names {
    std::vector<std::string> names;
    ~listed_names()
    {
        for (const std::string &n : names)
            os_unlist_temp(n.c_str());
    }
    int list(const std::string &n)
    {
        names.push_back(n);
        return os_list_temp(n.c_str());
    }
};

// A file that is used again and again (the solid converter's transmit file
// of a shared store dump is listed on every solid) keeps one place in the
// table, so the table never fills with copies of it, and taking it off once
// takes it off.
TEST(TempFileList, ANameListedAgainKeepsOnePlace)
{
    listed_names l;
    const std::string reused = "/tmp/qx_temp_list_test_reused.xmt_txt";
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(0, l.list(reused)) << "listing " << i;
    // The table's other places are still free: fill it with distinct names
    // until it refuses, then free the reused name's place and list one more.
    int distinct = 0;
    while (l.list("/tmp/qx_temp_list_test_" + std::to_string(distinct)) == 0)
        ++distinct;
    EXPECT_GE(distinct, 8);
    os_unlist_temp(reused.c_str());
    EXPECT_EQ(0, l.list("/tmp/qx_temp_list_test_after"));
    // The reused name is off the table: a second name fits no more.
    EXPECT_EQ(-1, l.list("/tmp/qx_temp_list_test_full"));
}

}  // namespace
