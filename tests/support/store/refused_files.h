// The files a reader of settings, mapping and list files must refuse before
// it reads them: a FIFO without a writer (opening it for reading blocked the
// run), a folder, a zero device (read without end) and a regular file past
// the settings bound (sparse, so it takes no room on the disk).
#ifndef QX_TESTS_SUPPORT_REFUSED_FILES_H
#define QX_TESTS_SUPPORT_REFUSED_FILES_H

#include "frame/util/util_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

struct refused_file {
    const char *kind;     // for the test's trace
    std::string path;     // the file under the name the reader is given
    const char *refusal;  // what the reader's line says of it
};

// Makes the refused files in dir (an existing folder the test owns).
inline std::vector<refused_file> make_refused_files(const std::string &dir)
{
    const std::string fifo = dir + "/settings.fifo", folder = dir + "/settings.dir", big = dir + "/settings.big";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0) << fifo;
    EXPECT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    const int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0) << big;
    if (fd >= 0) {
        EXPECT_EQ(ftruncate(fd, UTIL_SETTINGS_FILE_BYTES + 1), 0) << big;
        close(fd);
    }
    return {{"FIFO", fifo, "is not a regular file"},
            {"folder", folder, "is not a regular file"},
            {"zero device", "/dev/zero", "is not a regular file"},
            {"file past the bound", big, "is too large"}};
}

// A refusal is made before anything is read: well within a second.
inline void expect_prompt(std::chrono::steady_clock::time_point start, const refused_file &file)
{
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << file.kind;
}

#endif
