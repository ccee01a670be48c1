#include "platform/os/os_temp_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Names the list holds in this test; each is taken off again at the end,
// so that later tests in the process find the list as it was.
struct temp_list_names {
    std::vector<std::string> names;
    ~temp_list_names()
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

// A folder of the test's own, removed with everything in it.
struct temp_list_folder {
    std::string path;
    explicit temp_list_folder(const char *test)
    {
        path = (std::filesystem::temp_directory_path() /
                ("TempFileList_" + std::string(test) + "_" + std::to_string(getpid())))
                   .string();
        std::filesystem::remove_all(path);
        std::filesystem::create_directory(path);
    }
    ~temp_list_folder() { std::filesystem::remove_all(path); }
    std::string file(const std::string &name) const { return path + "/" + name; }
    std::string made(const std::string &name) const
    {
        std::ofstream(file(name)) << "x";
        return file(name);
    }
    std::set<std::string> left() const
    {
        std::set<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(path))
            names.insert(e.path().filename().string());
        return names;
    }
};

void temp_list_remove_and_stop(int)
{
    os_remove_listed_temps_at_signal();
    _exit(0);
}

// Ends a copy of this process by a signal whose handler removes the listed
// files, as the translators' handlers do; true when the copy got there.
bool temp_list_end_copy_by_signal(void)
{
    pid_t pid = fork();
    if (pid == 0) {
        struct sigaction a = {};
        a.sa_handler = temp_list_remove_and_stop;
        sigaction(SIGTERM, &a, nullptr);
        raise(SIGTERM);
        _exit(2);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that is used again and again (the solid converter's transmit file
// of a shared store dump is listed on every solid) keeps one place in the
// list, and taking it off once takes it off: a signal then leaves it.
TEST(TempFileList, ANameListedAgainKeepsOnePlace)
{
    temp_list_folder s("ANameListedAgainKeepsOnePlace");
    temp_list_names l;
    const std::string reused = s.made("qx_reused.xmt_txt");
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(0, l.list(reused)) << "listing " << i;
    const std::string other = s.made("qx_other.gco");
    ASSERT_EQ(0, l.list(other));
    os_unlist_temp(reused.c_str());
    ASSERT_TRUE(temp_list_end_copy_by_signal());
    EXPECT_EQ(s.left(), (std::set<std::string>{"qx_reused.xmt_txt"}));
}

// The list has no fixed size: a batch of many solids lists a transmit file
// for each, and a signal that ends the run removes every one of them, also
// after names were taken off and their places taken again. A name longer
// than a path is refused, and nothing else.
TEST(TempFileList, EveryListedNameGoesAtASignal)
{
    temp_list_folder s("EveryListedNameGoesAtASignal");
    temp_list_names l;
    std::set<std::string> kept;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "qxcug_1_" + std::to_string(i) + ".xmt_txt";
        ASSERT_EQ(0, l.list(s.made(name))) << name;
        if (i % 7 == 3) {
            os_unlist_temp(s.file(name).c_str());
            kept.insert(name);
        }
    }
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(0, l.list(s.made("qxcug_2_" + std::to_string(i) + ".xmt_txt")));
    EXPECT_EQ(-1, l.list(s.file(std::string(5000, 'a'))));
    ASSERT_EQ(s.left().size(), 320u);
    ASSERT_TRUE(temp_list_end_copy_by_signal());
    EXPECT_EQ(s.left(), kept);
}

}  // namespace
