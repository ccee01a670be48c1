// The held progress file: what goes out at once and what waits, whole lines
// only, and what a run leaves behind when it is killed or ended by a signal.
#include "frame/log/progress_buffer.h"

#include "frame/run/option_table.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/signal_recovery.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using qx_test::read_file;
using qx_test::scratch_dir;

namespace {

// A held progress file in a scratch directory, closed at the end.
struct held_log {
    scratch_dir dir;
    std::string path = dir.file("qxcprogresscu.log");
    held_log()
    {
        reset_run_log_state();
        set_progress_file_name(path.c_str());
    }
    ~held_log()
    {
        if (g_run_log.progress_file)
            fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
        reset_run_log_state();
    }
    std::string text() const { return read_file(path); }
};

// Line i of the loop the children write: a read line, an information line
// written in two calls, and every 50th an error.
void write_loop_line(int i)
{
    if (i % 50 == 49) {
        progress_error("ERROR : error %d\n", i);
    } else if (i % 2) {
        progress_info("INFO : item %d", i);
        progress_continue(" of the loop\n");
    } else {
        progress_read_ents("read line %d\n", i);
    }
}

std::string loop_line(int i)
{
    char line[64];
    if (i % 50 == 49)
        snprintf(line, sizeof line, "ERROR : error %d\n", i);
    else if (i % 2)
        snprintf(line, sizeof line, "INFO : item %d of the loop\n", i);
    else
        snprintf(line, sizeof line, "read line %d\n", i);
    return line;
}

// How many whole loop lines, from line 0 on, the text holds exactly; -1
// when anything else is in it.
int loop_lines_in(const std::string &text)
{
    size_t at = 0;
    int i = 0;
    while (at < text.size()) {
        std::string want = loop_line(i);
        if (text.compare(at, want.size(), want) != 0)
            return -1;
        at += want.size();
        i++;
    }
    return i;
}

struct child {
    pid_t pid = -1;
    int reports = -1;  // read end of the pipe the child reports on
};

// Runs body(report_fd) in a child process with a held progress file open.
template <typename F>
child start_child(const std::string &path, F body)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    fflush(stdout);
    child c;
    c.pid = fork();
    if (c.pid == 0) {
        close(fds[0]);
        // A test run started in the background inherits SIGINT and SIGQUIT
        // ignored, and the run log rightly leaves ignored signals alone:
        // the child starts as a program run from a terminal would.
        for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
            signal(s, SIG_DFL);
        reset_run_log_state();
        g_run_log.screen_print_enabled = 0;
        set_progress_file_name(path.c_str());
        if (open_progress_file() != 0)
            _exit(3);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    c.reports = fds[0];
    return c;
}

// Waits for the child's end: the signal that ended it, or 0.
int end_of(child &c)
{
    int status = 0;
    waitpid(c.pid, &status, 0);
    close(c.reports);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}
}  // namespace

TEST(HeldProgressFile, WaitsUntilAnUrgentLineAStageOrTheIntervalAndWritesWholeLines)
{
    held_log log;
    ASSERT_EQ(open_progress_file(), 0);
    // Each step, then what the file gains by it.
    const struct {
        const char *what;
        void (*step)(void);
        const char *gains;
    } steps[] = {
        {"information waits", [] { progress_info("INFO : one\n"); }, ""},
        {"entities read wait", [] { progress_read_ents("point catia id 1 layer 0 processed - gco id 1\n"); }, ""},
        {"an error goes out with all before it", [] { progress_error("ERROR : two\n"); },
         "INFO : one\npoint catia id 1 layer 0 processed - gco id 1\nERROR : two\n"},
        {"a warning goes out", [] { progress_warning("Warning: three\n"); }, "Warning: three\n"},
        {"the start of a stage writes what waits",
         [] {
             progress_info("INFO : four\n");
             begin_read_leg("CATIA V4", "27.1.001");
         },
         "INFO : four\n"},
        {"an error not yet ended waits for its end", [] { progress_error("ERROR : five"); }, ""},
        {"its continuation ends it and goes out as the error would", [] { progress_continue(" and the rest\n"); },
         "ERROR : five and the rest\n"},
        {"after the interval the next message writes what waits",
         [] {
             progress_info("INFO : six\n");
             usleep(250 * 1000);
             progress_read_ents("seven\n");
         },
         "INFO : six\nseven\n"},
        {"the end of a stage writes what waits",
         [] {
             progress_info("INFO : eight\n");
             end_read_leg();
         },
         "INFO : eight\n"},
        {"so does the end of the option table",
         [] {
             progress_info("INFO : nine\n");
             print_option_table("");
         },
         nullptr},
    };
    std::string file;
    for (const auto &s : steps) {
        s.step();
        if (!s.gains) {
            EXPECT_EQ(log.text().compare(0, file.size() + 12, file + "INFO : nine\n"), 0) << s.what;
            file = log.text();
            continue;
        }
        file += s.gains;
        EXPECT_EQ(log.text(), file) << s.what;
    }
    EXPECT_EQ(file.back(), '\n');
    // Closing writes the rest, a line without its end too.
    progress_info("INFO : last");
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
    EXPECT_EQ(log.text(), file + "INFO : last");
}

TEST(HeldProgressFile, RepeatsOfAWarningWaitAndEveryOneOfThemIsKept)
{
    held_log log;
    ASSERT_EQ(open_progress_file(), 0);
    static const char far[] = "Warn: Found conic on invalid plane converting to pcurve\n";
    auto repeat_far = [] {
        for (int i = 0; i < 1000; i++)
            progress_warning("%s", far);
    };
    std::string thousand;
    for (int i = 0; i < 1000; i++)
        thousand += far;
    const struct {
        const char *what;
        std::function<void()> step;
        std::string gains;
    } steps[] = {
        {"the first of a run of warnings goes out", [] { progress_warning("%s", far); }, far},
        {"its repeats wait", repeat_far, ""},
        {"a warning that differs goes out with them",
         [] { progress_warning("Warning - Arc length too small - %f\n", 1e-4); },
         thousand + "Warning - Arc length too small - 0.000100\n"},
        {"a warning of the same words but another value is no repeat",
         [] { progress_warning("Warning - Arc length too small - %f\n", 2e-4); },
         "Warning - Arc length too small - 0.000200\n"},
        {"an information line between repeats waits with them",
         [] {
             progress_warning("%s", far);
             progress_info("INFO : between\n");
             progress_warning("%s", far);
         },
         far},
        {"a repeated error still goes out at once",
         [] {
             progress_error("ERROR : again\n");
             progress_error("ERROR : again\n");
         },
         std::string("INFO : between\n") + far + "ERROR : again\nERROR : again\n"},
        {"after the interval the next message writes the repeats",
         [] {
             progress_warning("%s", far);
             progress_warning("%s", far);
             usleep(250 * 1000);
             progress_warning("%s", far);
         },
         std::string(far) + far + far},
    };
    std::string file;
    for (const auto &s : steps) {
        s.step();
        file += s.gains;
        EXPECT_EQ(log.text(), file) << s.what;
    }
    // Repeats that wait at the close are written then.
    progress_warning("%s", far);
    progress_warning("%s", far);
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
    EXPECT_EQ(log.text(), file + far + far);
}

TEST(HeldProgressFile, ManyLinesAndLinesLongerThanTheBlockKeepTheirOrder)
{
    held_log log;
    ASSERT_EQ(open_progress_file(), 0);
    std::string expected;
    for (int i = 0; i < 20000; i++) {
        write_loop_line(i);
        expected += loop_line(i);
    }
    const size_t loop_size = expected.size();
    std::string long_line(200000, 'x');
    progress_info("%s\n", long_line.c_str());
    expected += long_line + "\n";
    progress_read_ents("after\n");
    expected += "after\n";
    // The loop went out as the block filled, and so did the part of the
    // long line that does not fit the block.
    std::string before_close = log.text();
    EXPECT_EQ(before_close, expected.substr(0, before_close.size()));
    EXPECT_GT(before_close.size(), loop_size + long_line.size() / 2);
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
    EXPECT_EQ(log.text(), expected);
}

TEST(HeldProgressFile, MessagesFormattedIntoTheBlockReadAsPrintfWritesThem)
{
    // Plain conversions are formatted straight into the block, the others
    // by the C library; stdio calls on the stream between them keep their
    // place.
    held_log log;
    ASSERT_EQ(open_progress_file(), 0);
    char expected[4096];
    int n = 0;
    auto both = [&](const char *format, auto... args) {
        progress_read_ents(format, args...);
        n += snprintf(expected + n, sizeof expected - size_t(n), format, args...);
    };
    both("%s catia id %d ident %s layer %d processed - gco id %d\n", "point", 17, "PT1", 3, 4);
    both("min %d max %d zero %i unsigned %u\n", -2147483647 - 1, 2147483647, 0, 4294967295u);
    both("char %c, percent %%, empty '%s'\n", 'Q', "");
    both("INFO : gco id %d NX id %d No Ident Type %d Colour %d ", 12, -3, 2, 87);
    both("width %5d, real %.3f, long %ld, hex %x\n", 42, 2.5, 1234567890123L, 255);
    // A conversion the block does not take after ones it does.
    both("id %d ident %s then %.2f and %d\n", 17, "PT1", 0.125, -3);
    // Every count of digits, and both sides of each power of ten.
    for (unsigned v : {1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u})
        both("%u %d %d %u|", v - 1, int(v), -int(v - 1), v + 1);
    both("%u %i\n", 4294967295u, -1);
    // Identifiers printed by their length: cut, ended early by a
    // terminator, of no length, and with no precision (negative).
    const char ident[] = {'P', 'T', '9', '3', '4', 'x', 'y'};
    both("gco id %d catia id %d ident %.*s|%.*s|", 7, 8, 5, ident, 9, "PT1\0zz");
    both("[%.*s][%.*s] %d\n", 0, "PT1", -1, "whole", 12);
    // A format is split once and kept by its address: one made at run time
    // and rewritten in place is split again, a plain one after one that was
    // not, and the reverse.
    char made[64];
    const char *const rewrites[] = {"made %d then %s\n", "made %s %% %d\n", "made %5d wide\n", "made %c %u\n"};
    for (int round = 0; round < 2; round++) {
        snprintf(made, sizeof made, "%s", rewrites[0]);
        both(made, 5, "x");
        snprintf(made, sizeof made, "%s", rewrites[1]);
        both(made, "y", 6);
        snprintf(made, sizeof made, "%s", rewrites[2]);
        both(made, 7);
        snprintf(made, sizeof made, "%s", rewrites[3]);
        both(made, 'z', 8u);
    }
    // Formats too long or of too many conversions to be kept.
    both("%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d|\n", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
    const std::string long_format = std::string(200, 'L') + " %d %s\n";
    both(long_format.c_str(), 9, "end");
    both(long_format.c_str(), 10, "again");
    fputs("written by stdio\n", g_run_log.progress_file);
    n += snprintf(expected + n, sizeof expected - size_t(n), "written by stdio\n");
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
    EXPECT_EQ(log.text(), std::string(expected, size_t(n)));
}

TEST(HeldProgressFile, ManyFormatsInTurnAndFormatsRewrittenInPlaceReadAsPrintfWritesThem)
{
    // More formats than the kept splits hold, at as many addresses, taken
    // in turns that leave each kept split for others and come back to it;
    // between the turns some are rewritten in place with other texts and
    // conversions of the same arguments.
    held_log log;
    ASSERT_EQ(open_progress_file(), 0);
    const int count = 400;
    static char formats[count][48];
    for (int i = 0; i < count; i++)
        snprintf(formats[i], sizeof formats[i], "format %d: %%d and %%s\n", i);
    std::string expected;
    auto both = [&](const char *format, int v, const char *text) {
        progress_read_ents(format, v, text);
        char line[128];
        snprintf(line, sizeof line, format, v, text);
        expected += line;
    };
    for (int round = 0; round < 3; round++) {
        for (int i = 0; i < count; i++) {
            // A few formats in alternation, as an element's lines are.
            const int k = (i * 7) % count;
            both(formats[k], round, "a");
            both(formats[(k + 1) % count], i, "b");
            both(formats[k], -i, "c");
        }
        for (int i = round; i < count; i += 5)
            snprintf(formats[i], sizeof formats[i], round % 2 ? "again %d: %%d, %%s!\n" : "[%%d] %d %%.2s\n", i);
    }
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
    EXPECT_EQ(log.text(), expected);
}

TEST(HeldProgressFile, MessagesEndingAtTheEdgeOfTheBlockAreWrittenWhole)
{
    // A line fills the block of 64 KiB but for a few bytes; the message
    // after it fits exactly, misses by a byte or more, or leaves room.
    const size_t block = 64 * 1024;
    char line[128];
    int size = snprintf(line, sizeof line, "point catia id %d ident %s layer %d %c%% - gco id %u\n", -12345, "P934", 7,
                        'x', 4000000000u);
    for (size_t left = 0; left < size_t(size) + 8; left++) {
        held_log log;
        ASSERT_EQ(open_progress_file(), 0);
        std::string filler(block - left - 1, 'f');
        progress_read_ents("%s\n", filler.c_str());
        progress_read_ents("point catia id %d ident %s layer %d %c%% - gco id %u\n", -12345, "P934", 7, 'x',
                           4000000000u);
        progress_read_ents("after\n");
        fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
        EXPECT_TRUE(log.text() == filler + "\n" + line + "after\n") << left << " bytes left";
    }
}

TEST(HeldProgressFile, MessagesWithLongTextsNearTheEdgeOfTheBlockAreWrittenWhole)
{
    // A message of numbers and texts, one of them long, after a line that
    // leaves from no room to more than the message takes: the block fills
    // before the message, within or after its long text, or just after it.
    const size_t block = 64 * 1024;
    const std::string long_text(90, 't');
    const char *const format = "gco id %d ident %s layer %d %c|%.*s| id %u realm %s%%\n";
    char line[512];
    const int size =
        snprintf(line, sizeof line, format, -2147483647 - 1, long_text.c_str(), 250, 'm', 3, "P934x", 4294967295u, "m");
    for (size_t left = 0; left < size_t(size) + 80; left += left < 20 || left > size_t(size) - 20 ? 1 : 7) {
        held_log log;
        ASSERT_EQ(open_progress_file(), 0);
        std::string filler(block - left - 1, 'f');
        progress_read_ents("%s\n", filler.c_str());
        progress_read_ents(format, -2147483647 - 1, long_text.c_str(), 250, 'm', 3, "P934x", 4294967295u, "m");
        progress_read_ents("after %d\n", 1);
        fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
        EXPECT_TRUE(log.text() == filler + "\n" + line + "after 1\n") << left << " bytes left";
    }
}

TEST(HeldProgressFile, LinesMadeByTheirCallersReadAsTheirFormatsWriteThem)
{
    // Texts, numbers of every width and sign, characters (a NUL too) and a
    // null text, put together as a line and written as a read or a write
    // line; a level that is off writes neither.
    held_log log;
    ASSERT_EQ(open_progress_file(), 0);
    const int numbers[] = {0, 7, -7, 10, 99, -100, 12345, 809847, 2147483647, -2147483647 - 1};
    std::string expected;
    for (int n : numbers) {
        for (int level = 0; level < 2; level++) {
            g_run_log.progress_write_ents_enabled = n != 99;
            progress_line line;
            line_start(&line);
            line_text(&line, "INFO : gco id ");
            line_int(&line, n);
            line_text(&line, " ident ");
            line_text(&line, n == 7 ? nullptr : "P49957");
            line_text(&line, " realm ");
            line_char(&line, n == 10 ? '\0' : 'm');
            line_text(&line, " layer ");
            line_int(&line, -n / 3);
            line_char(&line, '\n');
            ASSERT_TRUE(line.whole);
            if (level == 0)
                progress_read_ents_line(&line);
            else
                progress_write_ents_line(&line);
            if (level == 1 && n == 99)
                continue;
            char made[128];
            const int size = snprintf(made, sizeof made, "INFO : gco id %d ident %s realm %c layer %d\n", n,
                                      n == 7 ? "(null)" : "P49957", n == 10 ? '\0' : 'm', -n / 3);
            expected.append(made, size_t(size));
        }
    }
    // A line longer than its room is not whole, and writes nothing.
    progress_line line;
    line_start(&line);
    const std::string text(PROGRESS_LINE_SIZE - 4, 'x');
    line_text(&line, text.c_str());
    line_int(&line, 123456);
    line_text(&line, "end\n");
    EXPECT_FALSE(line.whole);
    // Numbers up to the last byte of the room.
    progress_line full;
    line_start(&full);
    line_text(&full, std::string(PROGRESS_LINE_SIZE - 12, 'y').c_str());
    line_int(&full, -2147483647 - 1);
    line_char(&full, '\n');
    EXPECT_TRUE(full.whole);
    progress_read_ents_line(&full);
    expected += std::string(PROGRESS_LINE_SIZE - 12, 'y') + "-2147483648\n";
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
    EXPECT_EQ(log.text(), expected);
}

TEST(HeldProgressFile, LevelsThatAreOffStillLetHeldLinesOutAfterTheInterval)
{
    held_log log;
    ASSERT_EQ(open_progress_file(), 0);
    progress_info("INFO : one\n");
    for (int i = 0; i < 100; i++)
        progress_debug("DEBUG: off %d\n", i);
    EXPECT_EQ(log.text(), "") << "within the interval the line waits";
    usleep(250 * 1000);
    // A few dozen calls of a level that is off notice the interval.
    for (int i = 0; i < 64; i++)
        progress_debug("DEBUG: off %d\n", i);
    EXPECT_EQ(log.text(), "INFO : one\n");
}

TEST(HeldProgressFile, KilledRunEndsInAWholeLineAndKeepsEveryErrorWrittenBeforeTheKill)
{
    for (int run = 0; run < 3; run++) {
        held_log log;
        // After each error the child reports and waits for the test's word
        // to go on: the kill comes at a point the test chose, after a number
        // of errors that differs from run to run, whatever the machine's load.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        child c = start_child(log.path, [go](int report) {
            close(go[1]);
            for (int i = 0;; i++) {
                write_loop_line(i);
                if (i % 50 != 49)
                    continue;
                char word = 0;
                if (write(report, &i, sizeof i) != sizeof i || read(go[0], &word, 1) != 1)
                    _exit(4);
            }
        });
        close(go[0]);
        int last = -1, got = 0;
        const int wanted = 20 + 35 * run;
        while (got < wanted && read(c.reports, &last, sizeof last) == sizeof last) {
            if (++got < wanted) {
                ASSERT_EQ(write(go[1], "g", 1), 1);
            }
        }
        ASSERT_EQ(got, wanted);
        kill(c.pid, SIGKILL);
        EXPECT_EQ(end_of(c), SIGKILL);
        close(go[1]);
        std::string text = log.text();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        int lines = loop_lines_in(text);
        EXPECT_GT(lines, last) << "the error of line " << last << " was written before the kill";
    }
}

TEST(HeldProgressFile, RunEndedByAFatalSignalLeavesEveryLine)
{
    const struct {
        const char *what;
        int signal;
        void (*end)(void);
    } cases[] = {
        {"fault under the signal recovery's handler", 0,
         [] {
             install_signal_handlers();
             long page = sysconf(_SC_PAGESIZE);
             void *p = mmap(nullptr, static_cast<size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             *static_cast<volatile char *>(p) = 1;
         }},
        {"terminate", SIGTERM, [] { raise(SIGTERM); }},
        {"abort", SIGABRT, [] { abort(); }},
        {"hang-up", SIGHUP, [] { raise(SIGHUP); }},
        {"interrupt", SIGINT, [] { raise(SIGINT); }},
    };
    for (const auto &k : cases) {
        held_log log;
        child c = start_child(log.path, [&k](int) {
            for (int i = 0; i < 3000; i++)
                if (i % 50 != 49)
                    write_loop_line(i);
            progress_info("INFO : the last line, not ended");
            k.end();
        });
        EXPECT_EQ(end_of(c), k.signal) << k.what;
        std::string expected;
        for (int i = 0; i < 3000; i++)
            if (i % 50 != 49)
                expected += loop_line(i);
        expected += "INFO : the last line, not ended";
        EXPECT_EQ(log.text(), expected) << k.what;
    }
}

namespace {
// Lines of 10 to 99 bytes over three pages, one line longer than a page,
// and a last line without its end.
std::string lines_over_pages()
{
    std::string text;
    for (int i = 0; text.size() < 3 * 4096; i++)
        text += std::string(size_t(10 + (i * 37) % 90), char('a' + i % 26)) + "\n";
    text += std::string(5000, 'L') + "\n";  // a line longer than a page
    text += "no end";
    return text;
}

// Where a write of text put at file offset `start` may be cut, file
// offsets: the last line end at or before each page boundary and the end of
// the line across it, the pieces that go out whole.
std::vector<long long> piece_ends(const std::string &text, long long start)
{
    std::vector<long long> ends;
    for (long long boundary = (start / 4096 + 1) * 4096; boundary < start + (long long)text.size(); boundary += 4096) {
        size_t to = size_t(boundary - start);
        size_t before = text.rfind('\n', to - 1);
        if (before != std::string::npos)
            ends.push_back(start + (long long)before + 1);
        size_t after = text.find('\n', to);
        if (text[to - 1] != '\n' && after != std::string::npos)
            ends.push_back(start + (long long)after + 1);
    }
    return ends;
}
}  // namespace

TEST(HeldProgressFile, WritesCrossPagesOnlyWithinTheirFirstLineOneWriteAPage)
{
    // Each write arrives as one packet, so the writes can be seen one by one.
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
    const std::string text = lines_over_pages();
    const long long starts[] = {0, 100, 4095, 4096 * 3 - 7};
    for (long long start : starts) {
        long long offset = start;
        ASSERT_EQ(write_progress_lines(pair[0], text.data(), text.size(), &offset), 0);
        EXPECT_EQ(offset, start + (long long)text.size());
        std::string got;
        long long at = start;
        int writes = 0;
        static char packet[1 << 16];
        // Every write is queued by now: a missing one fails, never waits.
        while (got.size() < text.size()) {
            ssize_t n = recv(pair[1], packet, sizeof packet, MSG_DONTWAIT | MSG_TRUNC);
            ASSERT_GT(n, 0) << "fewer bytes arrived than were written";
            ASSERT_LE(size_t(n), sizeof packet);
            writes++;
            std::string piece(packet, size_t(n));
            size_t first_end = piece.find('\n');
            bool last = got.size() + size_t(n) == text.size();
            // The last boundary strictly inside the write, as an index of
            // the piece: it must lie within the first line or at its end.
            long long last_boundary = (at + n - 1) / 4096 * 4096;
            if (last_boundary > at) {
                size_t inside = size_t(last_boundary - at);
                EXPECT_TRUE(first_end == std::string::npos ? last : inside <= first_end + 1)
                    << "a write crosses a page past its first line, from " << at;
            }
            if (!last) {
                EXPECT_EQ(piece.back(), '\n') << "from " << at;
            }
            got += piece;
            at += n;
        }
        EXPECT_EQ(got, text);
        // One write a page the text touches, and one for the lines before
        // the first boundary.
        long long pages = (start + (long long)text.size() - 1) / 4096 - start / 4096 + 1;
        EXPECT_LE(writes, pages + 1) << "from " << start;
    }
    close(pair[0]);
    close(pair[1]);
}

TEST(HeldProgressFile, AFileThatRefusesBytesCountsThePiecesItTookWhole)
{
    // The file-size limit refuses the bytes past it, as a full disk does:
    // the offset stops at the end of the last piece the file took whole,
    // whatever it took of the piece after.
    scratch_dir dir;
    const std::string text = lines_over_pages();
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct Case {
        long long start;  // where the text goes in the file
        long long room;   // bytes of it the file takes
    } cases[] = {
        {0, 10},
        {0, 4090},
        {0, 4100},
        {0, 4096 * 2 + 30},
        {100, 4000},
        {100, 4096},
        {100, 8000},
        {4095, 1},
        {4095, 5000},
        {4096 * 3 - 7, 6},
        {4096 * 3 - 7, 300},
        {0, 4096 * 3 + 100},
        {0, (long long)text.size() - 3},
    };
    for (const Case &c : cases) {
        const std::string path = dir.file("refusing.log");
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(lseek(fd, c.start, SEEK_SET), c.start);
        struct rlimit limit = old_limit;
        limit.rlim_cur = rlim_t(c.start + c.room);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        long long offset = c.start;
        int result = write_progress_lines(fd, text.data(), text.size(), &offset);
        setrlimit(RLIMIT_FSIZE, &old_limit);
        close(fd);
        long long expected = c.start;
        for (long long end : piece_ends(text, c.start))
            if (end <= c.start + c.room && end > expected)
                expected = end;
        EXPECT_EQ(result, -1) << c.start << " " << c.room;
        EXPECT_EQ(offset, expected) << c.start << " " << c.room;
        // The file took every byte up to its limit.
        EXPECT_EQ(read_file(path).substr(size_t(c.start)), text.substr(0, size_t(c.room))) << c.start << " " << c.room;
    }
    signal(SIGXFSZ, old_handler);
}
