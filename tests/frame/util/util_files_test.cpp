/*
 * Exercises the file, folder, temporary-path and HTML helpers on real files in scratch folders,
 * comparing return values with what is then found on disk. Checks that need a lasting restriction
 * on the process, a system call filter or a file size limit, run in a forked child through
 * in_child. The child reports by exit code, 0 for success and a number of its own for each failing
 * step, and the parent then inspects the files it left. Tests that change environment variables do
 * so through an env_guard.
 */
#include "frame/util/util_files.h"
#include "frame/util/util_lists.h"
#include "frame/util/util_temp.h"

#include "tests/frame/log_fixture.h"
#include "tests/support/store/refused_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using qx_test::read_file;
using qx_test::scratch_dir;
using qx_test::write_file;

namespace {
using qx_test::own;

// From here on this process cannot start another: clone, fork, vfork and
// exec fail with EPERM. Only for a forked test child.
bool forbid_child_processes()
{
#if defined(__x86_64__)
    // The architecture is checked first, because system call numbers have a meaning only for one
    // architecture. Jump offsets count the instructions skipped after the current one: clone is
    // entry 4 and skips 6, landing on entry 11, the EPERM return, just past the ALLOW at entry 10.
    // Adding a call to the list means raising the offset of each comparison above it.
    struct sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 6, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 5, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fork, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_vfork, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_execve, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_execveat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    struct sock_fprog prog = {static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    // The first prctl has to precede the second, since an unprivileged process may install a
    // filter only after giving up new privileges. Neither step can be undone, which is why the
    // caller must be a throwaway child.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
#else
    return false;
#endif
}

// Runs body in a forked child; its exit code (body's result), or -1.
int in_child(int (*body)(const std::string &), const std::string &arg)
{
    pid_t pid = fork();
    // _exit leaves without running exit handlers or flushing stdio buffers copied from the parent,
    // so the test framework's output is not written twice.
    if (pid == 0)
        _exit(body(arg));
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal yields -1. An exit status keeps only eight bits, so bodies must
    // return small non-negative numbers.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(UtilCopyMove, HostileNamesWithoutChildProcess)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "process filter written for x86-64";
#endif
    scratch_dir dir;
    // Quotes, an ampersand, a semicolon and both forms of command substitution: a shell would
    // split or rewrite this name unless it were quoted with care.
    std::string name = dir.file("a \"quoted\" & name; $(x) `y`.txt");
    write_file(name, "content\n");
    // The lambda captures nothing, as only then does it convert to the plain function pointer
    // in_child takes; the path comes in as its argument.
    auto body = [](const std::string &path) -> int {
        if (!forbid_child_processes())
            return 10;
        // The filter works: a child cannot be started.
        pid_t pid;
        const char *argv[] = {"/bin/true", nullptr};
        // A successful start here means the filter is not working, and the checks below would
        // prove nothing about child processes.
        if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, const_cast<char **>(argv), environ) == 0)
            return 11;
        std::string copy = path + " copy & \"2\"";
        std::string moved = path + " moved";
        if (util_copy_file(path.c_str(), copy.c_str()) != 1)
            return 12;
        if (util_move_file(copy.c_str(), moved.c_str()) != 1)
            return 13;
        // The move must deliver the content and also take away its source, the copy made just
        // before.
        if (read_file(moved) != "content\n" || util_file_exists(copy.c_str()))
            return 14;
        std::string dir = path.substr(0, path.rfind('/'));
        std::string tree = dir + "/tree & \"t\"";
        mkdir(tree.c_str(), 0755);
        std::string copied = dir + "/copied \"tree\"";
        if (util_copy_tree(tree.c_str(), copied.c_str()) != 1 || !util_is_directory(copied.c_str()))
            return 15;
        if (util_remove_directory_tree(copied.c_str()) != 1)
            return 16;
        return 0;
    };
    // The child's file changes outlast it, so the parent can check that the moved copy is there
    // and the original untouched.
    EXPECT_EQ(in_child(body, name), 0);
    EXPECT_EQ(read_file(name + " moved"), "content\n");
    EXPECT_EQ(read_file(name), "content\n");
}

TEST(UtilCopyMove, MissingSourceOrArgument)
{
    scratch_dir dir;
    EXPECT_EQ(util_copy_file(dir.file("none").c_str(), dir.file("x").c_str()), 0);
    EXPECT_EQ(util_move_file(nullptr, dir.file("x").c_str()), 0);
    EXPECT_EQ(util_copy_tree(nullptr, "x"), 0);
    // A copy that fails is a failure even where the destination exists already.
    write_file(dir.file("src"), "s");
    mkdir(dir.file("dst").c_str(), 0755);
    write_file(dir.file("dst/src"), "old");
    mkdir(dir.file("dst/src2").c_str(), 0755);
    // The destination is an existing folder, so the copy goes into it under the source's own name,
    // giving dst/src2/src.
    EXPECT_EQ(util_copy_file(dir.file("src").c_str(), dir.file("dst/src2").c_str()), 1);
    EXPECT_EQ(read_file(dir.file("dst/src2/src")), "s");
}

TEST(UtilPrepend, TextAndDataInFront)
{
    scratch_dir dir;
    std::string f = dir.file("log.txt");
    write_file(f, "old\n");
    // A mode unlikely to be the default, so the check below notices if the rewrite does not carry
    // the permissions over.
    chmod(f.c_str(), 0640);
    EXPECT_EQ(util_prepend_text(f.c_str(), "new\n"), 1);
    EXPECT_EQ(read_file(f), "new\nold\n");
    struct stat st;
    stat(f.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The leading zero byte shows that the length argument decides how much is written, where a
    // text function would stop at once.
    const char bytes[] = {'\0', '\x01', '\xff'};
    EXPECT_EQ(util_prepend_data(f.c_str(), bytes, sizeof bytes), 1);
    EXPECT_EQ(read_file(f), std::string(bytes, 3) + "new\nold\n");
    EXPECT_EQ(util_prepend_text(dir.file("missing").c_str(), "x"), 0);
    Generic_String_List entries;
    util_list_directory(dir.path.c_str(), &entries);
    // The three entries are ".", ".." and log.txt; the failed call for the missing file has not
    // created one either.
    EXPECT_EQ(entries.getCount(), 3u) << "no temporary file is left behind";
}

TEST(UtilPrepend, FileThatCannotBeRewrittenStaysIntact)
{
    // The file size limit lets the original stand but not the longer new
    // content: the rewrite fails part-way.
    scratch_dir dir;
    std::string f = dir.file("keep.txt");
    std::string original(4000, 'o');
    write_file(f, original);
    auto body = [](const std::string &path) -> int {
        // The default action of this signal ends the process. Once it is ignored, a write beyond
        // the limit fails with an error that the function under test can handle.
        signal(SIGXFSZ, SIG_IGN);
        // The 4000 bytes of the original fit below 4096, but with 500 more in front the new
        // content needs 4500.
        struct rlimit lim = {4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
            return 10;
        return util_prepend_text(path.c_str(), std::string(500, 'n').c_str()) == 0 ? 0 : 11;
    };
    EXPECT_EQ(in_child(body, f), 0);
    EXPECT_EQ(read_file(f), original);
    Generic_String_List entries;
    util_list_directory(dir.path.c_str(), &entries);
    EXPECT_EQ(entries.getCount(), 3u) << "the partial new file is removed";
}

TEST(UtilFiles, SizesAndReads)
{
    scratch_dir dir;
    write_file(dir.file("k1000"), std::string(1000, 'x'));
    write_file(dir.file("k1999"), std::string(1999, 'x'));
    // Part kilobytes are dropped: 1000 bytes are less than 1024 and give 0, and 1999 bytes give 1.
    EXPECT_EQ(util_file_size_kb(dir.file("k1000").c_str()), 0);
    EXPECT_EQ(util_file_size_kb(dir.file("k1999").c_str()), 1);
    // A missing file has size 0, just like an empty one; only the age tells it apart, with -1.
    EXPECT_EQ(util_file_size(dir.file("none").c_str()), 0);
    EXPECT_EQ(util_file_age(dir.file("none").c_str()), -1);
    EXPECT_GE(util_file_age(dir.file("k1000").c_str()), 0);
    // A stamp ahead of the clock (a share's skew, or the file system's finer
    // clock) is age 0, never the -1 of a missing file.
    struct utimbuf ahead = {time(nullptr) + 100, time(nullptr) + 100};
    ASSERT_EQ(utime(dir.file("k1999").c_str(), &ahead), 0);
    EXPECT_EQ(util_file_age(dir.file("k1999").c_str()), 0);
    std::string lines = "a\n" + std::string(2000, 'L') + "\nb\n";
    write_file(dir.file("lines"), lines);
    EXPECT_EQ(util_count_lines(dir.file("lines").c_str()), 4);  // the long line is two pieces
    Generic_Char_Big_Buffer b;
    EXPECT_EQ(util_read_lines(dir.file("lines").c_str(), &b, 2), 2);
    EXPECT_STREQ(b.getItem(0), "a\n");
    // The buffer still holds two lines from the call before. Item 3 is the last line only if the
    // buffer is refilled from the start; had the four pieces been appended, it would be the first
    // piece of the long line.
    EXPECT_EQ(util_read_all_lines(dir.file("lines").c_str(), &b), 4);
    EXPECT_STREQ(b.getItem(3), "b\n");
    EXPECT_EQ(own(read_text_file(dir.file("lines").c_str())), lines);
    write_file(dir.file("empty"), "");
    // An empty file gives null here, whereas util_read_settings_file returns an empty string for
    // one, as the next test shows.
    EXPECT_EQ(read_text_file(dir.file("empty").c_str()), nullptr);
    std::string big(150000, 'B');
    write_file(dir.file("big"), big);
    EXPECT_EQ(own(util_read_file(dir.file("big").c_str())), big);
    size_t n = 0;
    char *bytes = util_read_binary_file(dir.file("k1999").c_str(), &n);
    EXPECT_EQ(n, 1999u);
    free(bytes);
    EXPECT_EQ(util_append_to_file(dir.file("lines").c_str(), "c\n"), 1);
    EXPECT_EQ(util_count_lines(dir.file("lines").c_str()), 5);
}

// A settings file is read whole only when it is a regular file within the
// bound; a FIFO, a folder, a device or a larger file is refused at once
// with the reason, and the probe of existence never waits for a writer.
TEST(UtilFiles, SettingsFilesAreReadOnlyAsSmallRegularFiles)
{
    scratch_dir dir;
    for (const refused_file &c : make_refused_files(dir.path)) {
        SCOPED_TRACE(c.kind);
        auto start = std::chrono::steady_clock::now();
        int why = UTIL_OPEN_OK;
        // An arbitrary start value: a refused read must leave the caller's size as it was.
        size_t size = 7;
        EXPECT_EQ(util_read_settings_file(c.path.c_str(), &size, &why), nullptr);
        EXPECT_STREQ(util_open_refusal(why), c.refusal);
        EXPECT_EQ(size, 7u);
        EXPECT_EQ(util_open_settings_file(c.path.c_str()), nullptr);
        EXPECT_EQ(util_file_exists(c.path.c_str()), 1);
        expect_prompt(start, c);
    }
    int why = UTIL_OPEN_OK;
    // The size pointer may be null when the caller does not need the length.
    EXPECT_EQ(util_read_settings_file(dir.file("none").c_str(), nullptr, &why), nullptr);
    EXPECT_EQ(why, UTIL_OPEN_CANNOT);
    // A good file: all of it, with a terminating zero; an empty one is "".
    std::string text = "1 2\n" + std::string(10000, 'x') + "\n";
    write_file(dir.file("good.map"), text);
    size_t size = 0;
    char *got = util_read_settings_file(dir.file("good.map").c_str(), &size, &why);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(why, UTIL_OPEN_OK);
    EXPECT_EQ(size, text.size());
    // Building the string stops at the first zero byte, so equality proves both the content and
    // the terminator.
    EXPECT_EQ(std::string(got), text);
    free(got);
    write_file(dir.file("empty.map"), "");
    EXPECT_EQ(own(util_read_settings_file(dir.file("empty.map").c_str(), &size, &why)), "");
    EXPECT_EQ(size, 0u);
}

TEST(UtilDirectories, MakeListMeasureRemove)
{
    scratch_dir dir;
    std::string d = dir.file("sub");
    EXPECT_EQ(util_make_directory(d.c_str()), 1);
    EXPECT_EQ(util_make_directory(d.c_str()), 0);
    EXPECT_NE(util_is_directory((d + "/").c_str()), 0);
    EXPECT_NE(util_is_directory((d + "\\").c_str()), 0);
    write_file(d + "/a.dat", std::string(3000, 'a'));
    write_file(d + "/b.txt", std::string(2000, 'b'));
    util_make_directory((d + "/deep").c_str());
    write_file(d + "/deep/c.dat", std::string(5000, 'c'));
    // The link leads back to its own ancestor, so a walk that followed it would keep coming round
    // to the same folders.
    symlink(d.c_str(), (d + "/deep/loop").c_str());  // not followed
    // At the top level 3000 and 2000 bytes give 5. The .dat files at both levels hold 3000 and
    // 5000 and give 8, and all three files together give 10, each counted once.
    EXPECT_EQ(util_directory_size_kb(d.c_str(), nullptr, 0), 5);
    EXPECT_EQ(util_directory_size_kb(d.c_str(), ".dat", 1), 8);
    EXPECT_EQ(util_directory_size_kb(d.c_str(), nullptr, 1), 10);
    Generic_String_List entries;
    EXPECT_EQ(util_list_directory(d.c_str(), &entries), 1);
    // The listing covers one level and includes "." and "..": with a.dat, b.txt and deep that
    // makes five.
    EXPECT_EQ(entries.getCount(), 5u);
    EXPECT_GE(entries.indexOf("."), 0);
    EXPECT_GE(entries.indexOf(".."), 0);
    EXPECT_GE(entries.indexOf("deep"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(util_list_directory(dir.file("none").c_str(), &entries), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR : Unable to open Directory [" + dir.file("none") + "]\n");
    EXPECT_STREQ(util_file_dir((d + "/a.dat").c_str()), d.c_str());
    // The folder part is returned only for a file that exists; otherwise the result is null.
    EXPECT_EQ(util_file_dir((d + "/none").c_str()), nullptr);
    // A plain file is refused, so a wrong path cannot delete a single file through the tree
    // function.
    EXPECT_EQ(util_remove_directory_tree((d + "/a.dat").c_str()), 0);
    EXPECT_EQ(util_remove_directory_tree(d.c_str()), 1);
    EXPECT_EQ(util_is_directory(d.c_str()), 0);
}

TEST(UtilTemp, TempDirectoryChoices)
{
    char buf[256];
    {
        qx_test::env_guard env;
        env.set("QXC_TEMP_DIR", nullptr);
        env.set("TEMP", "x");
        env.set("TMP", "/from/tmp");
        // The result ends in exactly one slash: it is added to "/from/tmp", while "/q/" below
        // stays as it is.
        EXPECT_EQ(get_temp_dir(buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "/from/tmp/");
        env.set("TMP", nullptr);
        EXPECT_EQ(get_temp_dir(buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "/tmp/");
        env.set("QXC_TEMP_DIR", "/q/");
        EXPECT_EQ(get_temp_dir(buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "/q/");
        // "/q/" needs four bytes with its terminator. In three the call fails and leaves an empty
        // string, not a cut-off path.
        EXPECT_EQ(get_temp_dir(buf, 3), -1);
        EXPECT_STREQ(buf, "");
        env.set("QX_TEMP_DIR", "/qx");
        // QX_TEMP_DIR wins here although QXC_TEMP_DIR is still set, and this function adds no
        // slash.
        EXPECT_EQ(own(util_temp_dir_copy()), "/qx");
    }
}

// A user's temporary folder: QXC_TEMP_DIR, else TMPDIR, else TEMP, else
// /tmp; an empty value counts as unset.
TEST(UtilTemp, UserTempFolderTakesQxcThenTmpdirThenTemp)
{
    struct {
        const char *qxc, *tmpdir, *temp, *expected;
    } cases[] = {
        {"/q", "/d", "/t", "/q"},       {nullptr, "/d", "/t", "/d"},    {"", "/d", "/t", "/d"},
        {nullptr, nullptr, "/t", "/t"}, {nullptr, "", "/t", "/t"},      {nullptr, nullptr, nullptr, "/tmp"},
        {"", "", "", "/tmp"},           {"/q", nullptr, nullptr, "/q"},
    };
    for (const auto &c : cases) {
        qx_test::env_guard env;
        env.set("QXC_TEMP_DIR", c.qxc);
        env.set("TMPDIR", c.tmpdir);
        env.set("TEMP", c.temp);
        // Set in each case to a path that is never expected, to prove that TMP is not consulted.
        env.set("TMP", "/not/this");
        EXPECT_STREQ(util_user_temp_dir(), c.expected)
            << (c.qxc ? c.qxc : "-") << " " << (c.tmpdir ? c.tmpdir : "-") << " " << (c.temp ? c.temp : "-");
    }
}

TEST(UtilTemp, ProcessTempFilesAreCreatedExclusively)
{
    scratch_dir dir;
    qx_test::env_guard env;
    env.set("QXC_TEMP_DIR", dir.path.c_str());  // each test runs in a process of its own
    const char *temp = util_temp_dir();
    ASSERT_STREQ(temp, dir.path.c_str());
    ASSERT_NE(temp, nullptr);
    std::string pid = std::to_string(getpid());
    char *path = util_process_temp_file_path("qx_unit", "tmp");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), std::string(temp) + "/" + pid + "_qx_unit.tmp");
    struct stat st;
    // The file exists already when the path is returned. lstat looks at the name itself, so a link
    // would not pass for the regular file behind it.
    ASSERT_EQ(lstat(path, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // A link planted under the name is replaced, never followed.
    unlink(path);
    std::string victim = dir.file("victim");
    write_file(victim, "precious");
    ASSERT_EQ(symlink(victim.c_str(), path), 0);
    char *again = util_process_temp_file_path("qx_unit", "tmp");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(lstat(again, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Had the link been followed, the new file would have been opened on top of this content.
    EXPECT_EQ(read_file(victim), "precious");
    unlink(again);
    free(again);
    free(path);
    char *pdir = util_process_temp_dir("qx_unit_dir");
    ASSERT_NE(pdir, nullptr);
    EXPECT_TRUE(util_is_directory(pdir));
    EXPECT_EQ(util_remove_directory_tree(pdir), 1);
    free(pdir);
    // Without an extension no dot is added, and unlike the process variants this path carries no
    // process id.
    EXPECT_EQ(own(util_temp_file_path("n", nullptr)), std::string(temp) + "/n");
}

TEST(UtilHtml, ListRowsAndStyle)
{
    scratch_dir dir;
    std::string out = dir.file("rows.html");
    FILE *f = fopen(out.c_str(), "w");
    // Only the middle number turns a zero into a dash; the second row shows zeros printed as 0 in
    // the first and last columns.
    print_html_list_row(f, "Points", 5, 0, 5);
    print_html_list_row(f, "Lines", 0, 3, 0);
    fclose(f);
    EXPECT_EQ(read_file(out),
              "<tr><td align=right>Points</td><td align=right>5</td><td align=right>-</td>"
              "<td align=right>5</td></tr>"
              "<tr><td align=right>Lines</td><td align=right>0</td><td align=right>3</td>"
              "<td align=right>0</td></tr>");
    write_file(dir.file("style.css"), "td { color: red }\n");
    qx_test::env_guard env;
    // The value is wrapped in double quotes, which must be stripped before the file is opened.
    env.set("QX_HTML_DATA_CSS_STYLE", ("\"" + dir.file("style.css") + "\"").c_str());
    EXPECT_EQ(own(get_html_css_style()), "td { color: red }\n");
    env.set("QX_HTML_DATA_CSS_STYLE", dir.file("none.css").c_str());
    EXPECT_EQ(get_html_css_style(), nullptr);
}
