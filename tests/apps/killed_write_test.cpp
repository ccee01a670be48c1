// Both translators ended by a signal in the middle of their write: no file
// of the run is left in the output or the temporary folder, the output
// that was there before is untouched, and the process ends by the signal.
// Files a killed run could not remove are removed by the next run.
#include "run_program.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/nx/nx_part_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Starts a translator in `dir` with its temporary folder `temp`; its id.
pid_t spawn_translator(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
                       const std::string &temp)
{
    return start_program(program, args, dir, {{"QXC_TEMP_DIR", temp}, {"TEMP", temp}, {"TMPDIR", temp}});
}

// Names in the folders that hold the run's own stem.
std::vector<std::string> files_of_run(const std::vector<std::string> &dirs, pid_t pid)
{
    const std::string stem = "qx" + std::to_string(pid) + "_";
    std::vector<std::string> found;
    for (const std::string &d : dirs)
        for (const auto &e : std::filesystem::directory_iterator(d))
            if (e.path().filename().string().find(stem) != std::string::npos)
                found.push_back(e.path().string());
    return found;
}

// Waits until a file whose name begins with `prefix` (after the run's
// "qx<pid>_" put in for "@") is made in one of the folders, and stops the
// run there. False when the run ended first.
bool stop_at_file(pid_t pid, const std::vector<std::string> &dirs, const std::string &prefix)
{
    std::string want = prefix;
    want.replace(want.find('@'), 1, "qx" + std::to_string(pid) + "_");
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const std::string &d : dirs)
        inotify_add_watch(fd, d.c_str(), IN_CREATE | IN_MOVED_TO);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < give_up) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            alignas(struct inotify_event) char buffer[8192];
            ssize_t n = read(fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const struct inotify_event *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (e->len > 0 && strncmp(e->name, want.c_str(), want.size()) == 0)
                    seen = true;
                at += sizeof(struct inotify_event) + e->len;
            }
        }
        if (seen)
            kill(pid, SIGSTOP);
        else if (waitpid(pid, nullptr, WNOHANG) == pid)
            break;
    }
    close(fd);
    return seen;
}

struct killed_case {
    const char *what;
    bool v4write;        // else v4read_vo2406
    const char *prefix;  // the file at whose making the signal comes
    bool in_temp;        // that file is made in the temporary folder
    int signal;
};

}  // namespace

TEST(KilledWrite, ASignalDuringTheWriteLeavesNoFileOfTheRunAndTheOldOutput)
{
    const killed_case cases[] = {
        {"NX part being filled", false, ".@bulk.prt", false, SIGTERM},
        {"NX part being saved", false, "..@bulk.prt.", false, SIGTERM},
        {"NX part being saved, hang-up", false, "..@bulk.prt.", false, SIGHUP},
        {"CATIA work files", true, "@T1", true, SIGTERM},
        {"CATIA model being joined", true, ".@o.model.", false, SIGTERM},
        {"CATIA model too large", true, ".@o.model.", false, SIGXFSZ},
    };
    scratch_dir s;
    tmw_file f;
    tmw_model bulk = tmw_bulk_model(40000, 0, TMW_AIX);
    tmw_add_model(f, bulk);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("bulk.model")));
    nx_test_reset();
    std::vector<nxb_object> rows(60000);
    for (size_t i = 0; i < rows.size(); i++) {
        rows[i].type = UF_point_type;
        rows[i].values = {double(i), 0.5 * double(i), -1.0};
    }
    ASSERT_EQ(0, nxb_build_part(s.path("part.prt"), 1, rows, nullptr));
    nx_test_reset();

    for (const killed_case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = s.path(std::string("out_") + std::to_string(&c - cases));
        const std::string temp = out + "_tmp";
        std::filesystem::create_directories(out);
        std::filesystem::create_directories(temp);
        const std::string old_output = out + (c.v4write ? "/o.model" : "/bulk.prt");
        FILE *o = fopen(old_output.c_str(), "wb");
        ASSERT_NE(o, nullptr);
        fputs("the output of an earlier run\n", o);
        fclose(o);
        pid_t pid =
            c.v4write ? spawn_translator(V4WRITE_PROGRAM, {s.path("part.prt"), old_output, "T", "noditto"}, s.dir, temp)
                      : spawn_translator(v4read_program, {s.path("bulk.model"), old_output}, s.dir, temp);
        ASSERT_GT(pid, 0);
        bool stopped = stop_at_file(pid, {c.in_temp ? temp : out}, c.prefix);
        kill(pid, c.signal);
        kill(pid, SIGCONT);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(stopped) << "the run ended before it wrote " << c.prefix;
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_EQ(files_of_run({out, temp}, pid), std::vector<std::string>());
        EXPECT_EQ(read_file(old_output), "the output of an earlier run\n");
    }
}

// A run killed outright leaves its files; the next run that writes in the
// same folders removes them once they are a minute old, and leaves those
// of live processes and other names alone.
TEST(KilledWrite, TheNextRunRemovesTheFilesOfAKilledRun)
{
    scratch_dir s;
    const std::string temp = s.path("tmp");
    std::filesystem::create_directories(temp);
    // A process id that is surely gone: a child that has ended.
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = "qx" + std::to_string(gone) + "_";
    const std::string live = "qx" + std::to_string(getpid()) + "_";
    const std::vector<std::string> stale = {s.path("." + dead + "o.model.Ab12Cd"), s.path("." + dead + "x.prt"),
                                            s.path(".." + dead + "x.prt.Zz9Yy8"), temp + "/" + dead + "T1Qw3Er4"};
    const std::vector<std::string> kept = {s.path("." + live + "o.model.Ab12Cd"), temp + "/" + live + "T2Qw3Er4",
                                           s.path("notes_" + dead + "keep.txt")};
    for (const std::string &p : stale) {
        FILE *o = fopen(p.c_str(), "wb");
        ASSERT_NE(o, nullptr);
        fclose(o);
        struct timespec old[2] = {{0, 0}, {time(nullptr) - 3600, 0}};
        old[0] = old[1];
        utimensat(AT_FDCWD, p.c_str(), old, 0);
    }
    for (const std::string &p : kept) {
        FILE *o = fopen(p.c_str(), "wb");
        ASSERT_NE(o, nullptr);
        fclose(o);
    }
    tmw_file f;
    tmw_model small = tmw_bulk_model(20, 0, TMW_AIX);
    tmw_add_model(f, small);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("small.model")));
    program_run r =
        run_program(v4read_program, {"small.model", "x.prt"}, s.dir, {{"QXC_TEMP_DIR", temp}, {"TEMP", temp}});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    r = run_program(V4WRITE_PROGRAM, {"x.prt", "o.model", "T", "noditto"}, s.dir,
                    {{"QXC_TEMP_DIR", temp}, {"TEMP", temp}});
    ASSERT_LE(r.exit_code, 1) << r.output;
    ASSERT_FALSE(read_file(s.path("o.model")).empty()) << r.output;
    for (const std::string &p : stale)
        EXPECT_FALSE(std::filesystem::exists(p)) << p;
    for (const std::string &p : kept)
        EXPECT_TRUE(std::filesystem::exists(p)) << p;
}
