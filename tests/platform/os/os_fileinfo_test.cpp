/*
 * Checks file metadata and user-name lookup against what stat and getpwuid report on the running
 * machine, so no owner name or time is hard-coded.
 */
#include "platform/os/os_fileinfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(OsFileInfo, SizeTimeAndOwnerOfAFile)
{
    char tmpl[] = "/tmp/qx_os_fileinfo_XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abcdef", 6), 6);
    close(fd);
    os_file_info info;
    ASSERT_EQ(os_get_file_info(tmpl, &info), 0);
    EXPECT_EQ(info.size, 6);
    struct stat st;
    ASSERT_EQ(stat(tmpl, &st), 0);
    EXPECT_EQ(info.mtime, (int64_t)st.st_mtime);
    const passwd *pw = getpwuid(st.st_uid);
    // A uid can lack a passwd entry; the query must still return 0 and report that through
    // has_owner.
    if (pw) {
        EXPECT_EQ(info.has_owner, 1);
        EXPECT_STREQ(info.owner, pw->pw_name);
    } else {
        EXPECT_EQ(info.has_owner, 0);
    }
    unlink(tmpl);
    EXPECT_EQ(os_get_file_info(tmpl, &info), -1);
    EXPECT_EQ(os_get_file_info(nullptr, &info), -1);
}

TEST(OsFileInfo, UserNameMustFitTheBuffer)
{
    const passwd *pw = getpwuid(0);
    ASSERT_NE(pw, nullptr);
    std::string root = pw->pw_name;
    char buffer[64];
    EXPECT_EQ(os_user_name(0, buffer, sizeof buffer), 0);
    EXPECT_EQ(root, buffer);
    char tiny[2] = {'x', 'y'};
    // The terminator counts towards the size: "root" needs five bytes, so two give -1 and the last
    // byte keeps its 'y'.
    EXPECT_EQ(os_user_name(0, tiny, 2), root.size() < 2 ? 0 : -1);
    EXPECT_EQ(tiny[1], root.size() < 2 ? '\0' : 'y');
    EXPECT_EQ(os_user_name(0, nullptr, 10), -1);
}
