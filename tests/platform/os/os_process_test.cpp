#include "platform/os/os_process.h"

#include <gtest/gtest.h>

TEST(OsProcess, IdIsPositive)
{
    EXPECT_GT(os_process_id(), 0);
}
