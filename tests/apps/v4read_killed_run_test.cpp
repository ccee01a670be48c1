// v4read_vo2406 killed outright in the middle of its element loop: the
// progress file it leaves ends in a whole line and holds the banner, the
// option table and the warning the reader wrote before the loop.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const std::string program = V4READ_PROGRAM;

// Starts the program in dir with its temporary directory there; its id.
pid_t start_in(const std::string &dir, const std::vector<std::string> &args)
{
    return start_program(program, args, dir, {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}});
}

// Stops the run (SIGSTOP) as soon as the file in dir holds `what`, looking
// at it each time something in dir is made or written; false when the run
// ended first, or nothing came for two minutes.
bool stop_when_file_holds(pid_t pid, const std::string &dir, const std::string &file, const std::string &what)
{
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    inotify_add_watch(fd, dir.c_str(), IN_CREATE | IN_MODIFY);
    bool seen = false;
    for (int quiet = 0; !seen && quiet < 120;) {
        if (read_file(file).find(what) != std::string::npos) {
            kill(pid, SIGSTOP);
            seen = true;
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 1000) == 0) {
            quiet++;
            continue;
        }
        alignas(struct inotify_event) char buffer[8192];
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
    }
    close(fd);
    return seen;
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

    pid_t pid = start_in(s.dir, {s.path("bulk.model"), s.path("bulk.prt")});
    ASSERT_GT(pid, 0);
    // Stopped as soon as the element loop has shown its first lines, then
    // killed: the file is looked at whenever it changes, not on a clock.
    bool stopped = stop_when_file_holds(pid, s.dir, log, "\npoint catia id ");
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(stopped) << "the element loop was not seen running";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be killed";

    std::string text = read_file(log);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("returning completion code"), std::string::npos);
    // The banner, the end of the option table and the reader's warning.
    EXPECT_NE(text.find("  * CATIA - Siemens NX(2406) Trannex Version 27.1.001      *\n"), std::string::npos);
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
