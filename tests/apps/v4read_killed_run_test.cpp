// v4read_vo2406 killed outright in the middle of its element loop: the
// progress file it leaves ends in a whole line and holds the banner, the
// option table and the warning the reader wrote before the loop.
#include "run_program.h"
#include "tests/support/cat_model_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {
const std::string program = V4READ_PROGRAM;

// Starts the program in dir with its temporary directory there; its id.
pid_t start_program(const std::string &dir, const std::vector<std::string> &args)
{
    std::vector<std::string> env_text = {"QXC_TEMP_DIR=" + dir, "TEMP=" + dir};
    for (char **e = environ; *e; ++e)
        if (strncmp(*e, "QXC_TEMP_DIR=", 13) != 0 && strncmp(*e, "TEMP=", 5) != 0)
            env_text.push_back(*e);
    std::vector<char *> env;
    for (auto &e : env_text)
        env.push_back(&e[0]);
    env.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    int r = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return r == 0 ? pid : -1;
}
}  // namespace

TEST(V4readKilledRun, ProgressFileEndsInAWholeLineAndKeepsEveryWarningAndStageLine)
{
    scratch_dir s;
    tmw_file f;
    tmw_model m = tmw_bulk_model(30000, 0, TMW_AIX);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("bulk.model")));
    const std::string log = s.path("qxcprogresscu.log");

    pid_t pid = start_program(s.dir, {s.path("bulk.model"), s.path("bulk.prt")});
    ASSERT_GT(pid, 0);
    // Kill it once the element loop has shown its first lines.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (read_file(log).find("\npoint catia id ") == std::string::npos &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be killed";

    std::string text = read_file(log);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("returning completion code"), std::string::npos);
    // The banner, the end of the option table and the reader's warning.
    EXPECT_NE(text.find("  * CATIA - Siemens NX(2406) Trannex Version 27.1.001      *\n"),
              std::string::npos);
    EXPECT_NE(text.find("| Surf Monikers | ON                 | Use surface ids for face monikers|\n"
                        "+---------------+--------------------+----------------------------------+\n\n"),
              std::string::npos);
    size_t warning = text.find("Warning: No colour table saved in model using default RGB values\n");
    ASSERT_NE(warning, std::string::npos);
    // After the warning: whole element lines, in order, one per element.
    std::istringstream lines(text.substr(warning));
    std::string line;
    std::getline(lines, line);
    int count = 0;
    while (std::getline(lines, line)) {
        // point catia id <address> ident P<n> (blanks to six) layer <n % 10> processed - gco id <n + 1>
        char ident[16];
        snprintf(ident, sizeof ident, "P%-5d", count);
        std::string tail = std::string(" ident ") + ident + " layer " + std::to_string(count % 10) +
                           " processed - gco id " + std::to_string(count + 1);
        ASSERT_EQ(line.compare(0, 15, "point catia id "), 0) << line;
        ASSERT_GT(line.size(), tail.size());
        ASSERT_EQ(line.substr(line.size() - tail.size()), tail) << line;
        count++;
    }
    EXPECT_GT(count, 0);
}
