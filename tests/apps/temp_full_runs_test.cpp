// Both translators with TEMP on a small file system filled to five levels
// (nothing left, one page, a few pages, about half of the progress file,
// room for all of it): the progress file, the confirm file and the work
// files all meet a full disk. A failing run prints no success line; the
// confirm file (when the disk took it), the final box and the completion
// code tell one outcome. The file system is a 1 MiB tmpfs mounted for the
// test; without the right to mount one the test is skipped.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

namespace {

// A tmpfs of 1 MiB at dir/temp for the life of the object.
struct small_temp {
    std::string dir;
    bool mounted = false;
    explicit small_temp(const scratch_dir &d) : dir(d.path("temp"))
    {
        mkdir(dir.c_str(), 0700);
        mounted = mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") == 0;
    }
    ~small_temp()
    {
        if (mounted)
            umount(dir.c_str());
        rmdir(dir.c_str());
    }
    small_temp(const small_temp &) = delete;
    small_temp &operator=(const small_temp &) = delete;

    // Empties the file system, then fills it until `left` bytes are free.
    void fill_to(long left)
    {
        std::string clear = "rm -rf '" + dir + "'/* '" + dir + "'/.[!.]* 2>/dev/null";
        ASSERT_GE(system(clear.c_str()), 0);
        struct statvfs s;
        ASSERT_EQ(0, statvfs(dir.c_str(), &s));
        long free_bytes = long(s.f_bavail) * long(s.f_bsize);
        FILE *f = fopen((dir + "/fill").c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::vector<char> page(4096, 'x');
        for (long n = free_bytes - left; n > 0; n -= long(page.size()))
            if (fwrite(page.data(), 1, size_t(n < long(page.size()) ? n : long(page.size())), f) == 0)
                break;
        fclose(f);
    }
};

// The program in d with TEMP, TMP, TMPDIR and the project's temporary
// folder on the small file system.
program_run run_in(const scratch_dir &d, const small_temp &t, const std::string &program,
                   const std::vector<std::string> &words)
{
    return run_program(program, words, d.dir,
                       {{"TEMP", t.dir},
                        {"TMP", t.dir},
                        {"TMPDIR", t.dir},
                        {"QXC_TEMP_DIR", t.dir},
                        {"QXC_PROG_FILE", ""},
                        {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
}

void expect_one_outcome(const small_temp &t, const program_run &r, const std::string &progress, long left)
{
    SCOPED_TRACE(std::to_string(left) + " bytes left in TEMP");
    // 0 clean, 1 or 2 with errors; never the end by a signal.
    ASSERT_TRUE(r.exit_code >= 0 && r.exit_code <= 3) << r.exit_code << "\n" << r.output;
    const bool success = r.output.find("successfully created") != std::string::npos;
    EXPECT_EQ(r.exit_code == 0, success) << r.output;
    const std::string confirm = read_file(t.dir + "/qx_confirm7");
    EXPECT_EQ(r.exit_code == 0, confirm.rfind("0,", 0) == 0) << confirm << "\n" << r.output;
    if (r.exit_code != 0) {
        const bool told = r.output.find("Failure") != std::string::npos ||
                          r.output.find("progress file incomplete") != std::string::npos ||
                          r.output.find("is incomplete") != std::string::npos;
        EXPECT_TRUE(told) << r.output;
    }
    // A progress file the disk cut ends with the line that says so where the
    // disk took it, and the screen says it is incomplete.
    const std::string log = read_file(progress);
    const std::string note = "*** Progress file incomplete: the disk took no more of its lines ***\n";
    if (r.output.find("progress file " + progress + " is incomplete") != std::string::npos) {
        EXPECT_NE(0, r.exit_code);
        if (log.size() >= note.size() && log.find("***", log.size() - note.size()) != std::string::npos) {
            EXPECT_EQ(note, log.substr(log.size() - note.size()));
        }
    }
}

const long k_levels[] = {0, 4096, 3 * 4096, 48 * 1024, 900 * 1024};

TEST(TempFullRuns, V4ReadAtEachFillLevelTellsOneOutcome)
{
    scratch_dir d;
    small_temp t(d);
    if (!t.mounted)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {d.path("m.model"), "200", "50"}, d.dir).exit_code);
    for (long left : k_levels) {
        t.fill_to(left);
        remove(d.path("out.prt").c_str());
        program_run r = run_in(d, t, V4READ_PROGRAM, {"m.model", "out.prt", "confirm", "7", "debug", "9"});
        expect_one_outcome(t, r, t.dir + "/qxcprogresscu.log", left);
    }
    // With room for everything the run is clean.
    t.fill_to(900 * 1024);
    EXPECT_EQ(0, run_in(d, t, V4READ_PROGRAM, {"m.model", "out.prt", "confirm", "7"}).exit_code);
}

TEST(TempFullRuns, V4WriteAtEachFillLevelTellsOneOutcome)
{
    scratch_dir d;
    small_temp t(d);
    if (!t.mounted)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {d.path("m.model"), "200", "50"}, d.dir).exit_code);
    t.fill_to(900 * 1024);
    ASSERT_EQ(0, run_in(d, t, V4READ_PROGRAM, {"m.model", "p.prt"}).exit_code);
    for (long left : k_levels) {
        t.fill_to(left);
        remove(d.path("out.model").c_str());
        program_run r = run_in(d, t, V4WRITE_PROGRAM, {"p.prt", "out.model", "T", "confirm", "7", "debug", "9"});
        expect_one_outcome(t, r, t.dir + "/qxcprogressuc.log", left);
    }
    t.fill_to(900 * 1024);
    EXPECT_EQ(0, run_in(d, t, V4WRITE_PROGRAM, {"p.prt", "out.model", "T", "confirm", "7"}).exit_code);
}

}  // namespace
