/*
 * Runs the file helpers on real files in a fresh directory under /tmp, which a scratch object
 * creates at the start of each test and deletes at its end. The tests build small trees with put,
 * mkdir and symlink, call the helpers, then read the outcome back through get or the helpers' own
 * queries.
 */
#include "platform/os/os_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Owns its directory: the destructor also runs when a failed ASSERT returns early from the test. A
// copy would delete the same directory, so keep one object per test.
struct scratch {
    std::string path;
    scratch()
    {
        char tmpl[] = "/tmp/qx_os_files_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~scratch() { std::filesystem::remove_all(path); }
    std::string file(const std::string &name) const { return path + "/" + name; }
};

void put(const std::string &path, const std::string &text)
{
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as an empty string, so a result of "" alone does not prove
// that the file exists.
std::string get(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The context is the set given to os_list_directory; a set makes the comparison independent of
// directory order.
void collect(const char *name, void *context)
{
    static_cast<std::set<std::string> *>(context)->insert(name);
}
}  // namespace

TEST(OsFiles, ListingKeepsDotEntries)
{
    scratch s;
    put(s.file("a"), "1");
    mkdir(s.file("d").c_str(), 0755);
    std::set<std::string> names;
    EXPECT_EQ(os_list_directory(s.path.c_str(), collect, &names), 0);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "a", "d"}));
    EXPECT_EQ(os_list_directory(s.file("none").c_str(), collect, &names), -1);
}

TEST(OsFiles, CopyTreeMoveAndRemove)
{
    scratch s;
    mkdir(s.file("src").c_str(), 0755);
    mkdir(s.file("src/sub").c_str(), 0755);
    put(s.file("src/sub/f"), "deep");
    mkdir(s.file("dst").c_str(), 0755);
    put(s.file("dst/old"), "kept");
    EXPECT_EQ(os_copy_tree(s.file("src").c_str(), s.file("dst").c_str()), 0);
    EXPECT_EQ(get(s.file("dst/sub/f")), "deep");
    EXPECT_EQ(get(s.file("dst/old")), "kept");
    EXPECT_EQ(os_copy_tree(s.file("src").c_str(), s.file("dst").c_str()), 0);        // again, replacing
    EXPECT_EQ(os_move_file(s.file("dst/sub/f").c_str(), s.file("dst").c_str()), 0);  // into it
    EXPECT_EQ(get(s.file("dst/f")), "deep");
    EXPECT_EQ(os_exists(s.file("dst/sub/f").c_str()), 0);
    // Source and destination are one file here: truncating the destination before reading would
    // lose the text, which the next check would show.
    EXPECT_EQ(os_copy_file(s.file("dst/f").c_str(), s.file("dst/f").c_str()), 0);
    EXPECT_EQ(get(s.file("dst/f")), "deep");
    EXPECT_EQ(os_remove_tree(s.file("dst").c_str()), 0);
    EXPECT_EQ(os_exists(s.file("dst").c_str()), 0);
    EXPECT_EQ(os_copy_file(s.file("none").c_str(), s.file("x").c_str()), -1);
}

TEST(OsFiles, RemoveTreeRemovesLinkNotTarget)
{
    scratch s;
    mkdir(s.file("real").c_str(), 0755);
    put(s.file("real/f"), "x");
    ASSERT_EQ(symlink(s.file("real").c_str(), s.file("link").c_str()), 0);
    // The link leads to a directory, so a removal that followed it would delete real/f.
    EXPECT_EQ(os_remove_tree(s.file("link").c_str()), 0);
    EXPECT_EQ(get(s.file("real/f")), "x");
    EXPECT_EQ(os_is_directory_no_follow(s.file("real").c_str()), 1);
}

TEST(OsFiles, ExclusiveCreateNeverFollowsOrClobbers)
{
    scratch s;
    put(s.file("target"), "keep");
    ASSERT_EQ(symlink(s.file("target").c_str(), s.file("link").c_str()), 0);
    EXPECT_EQ(os_create_exclusive(s.file("link").c_str()), -1);
    EXPECT_EQ(os_create_exclusive(s.file("target").c_str()), -1);
    EXPECT_EQ(get(s.file("target")), "keep");
    int fd = os_create_exclusive(s.file("new").c_str());
    ASSERT_GE(fd, 0);
    close(fd);
    char *path = nullptr;
    fd = os_create_unique(s.path.c_str(), "pre_", &path);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(std::string(path).rfind(s.file("pre_"), 0), 0u);
    // The unique file was closed without a write, so the target turning from "keep" to empty shows
    // that its content was replaced.
    EXPECT_EQ(os_replace_file(path, s.file("target").c_str()), 0);
    EXPECT_EQ(get(s.file("target")), "");
    free(path);
}
