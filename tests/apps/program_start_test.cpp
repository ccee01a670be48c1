// The start of a run of either translator as a user meets it: --help and -h
// print the program's own usage on standard output and end with code 0; no
// word, or too few, print it on standard error and end with code 3; none of
// these opens or touches the last run's progress file.
#include "run_program.h"
#include "run_program_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct start_case {
    const char *program;  // "v4read" or "v4write"
    std::vector<std::string> words;
    int code;
    bool on_standard_output;  // else on standard error
};

const start_case k_start_cases[] = {
    {"v4read", {"--help"}, 0, true},
    {"v4read", {"-h"}, 0, true},
    {"v4read", {}, 3, false},
    {"v4read", {"only.model"}, 3, false},
    {"v4read", {"-h", "a.model", "b"}, 0, true},
    {"v4write", {"--help"}, 0, true},
    {"v4write", {"-h"}, 0, true},
    {"v4write", {}, 3, false},
    {"v4write", {"a.prt"}, 3, false},
    {"v4write", {"a.prt", "b.model"}, 3, false},
};

}  // namespace

TEST(ProgramStart, UsageOnHelpAndOnTooFewWordsLeavesTheLastProgressFile)
{
    scratch_dir s;
    for (const start_case &c : k_start_cases) {
        const bool reader = std::string(c.program) == "v4read";
        const std::string program = reader ? V4READ_PROGRAM : V4WRITE_PROGRAM;
        const std::string own = reader ? "v4read_vo2406" : "vo2406_v4write";
        const std::string other = reader ? "vo2406_v4write" : "v4read_vo2406";
        std::string words;
        for (const std::string &w : c.words)
            words += " " + w;
        SCOPED_TRACE(own + words);
        // The last run's progress file, where this run would write its own.
        const std::string progress = s.path(reader ? "qxcprogresscu.log" : "qxcprogressuc.log");
        const std::string last_run = "the last run's progress\n";
        std::ofstream(progress) << last_run;

        program_streams r = run_program_streams(program, c.words, s.dir, {{"QXC_TEMP_DIR", s.dir}});
        EXPECT_EQ(c.code, r.exit_code);
        const std::string &shown = c.on_standard_output ? r.output : r.errors;
        const std::string &quiet = c.on_standard_output ? r.errors : r.output;
        EXPECT_EQ(0u, shown.find("Usage - " + own + " ")) << shown;
        EXPECT_EQ("", quiet);
        for (const char *name : {"v4read_ug", "vu_z4udiru"})
            EXPECT_EQ(std::string::npos, shown.find(name)) << shown;
        EXPECT_EQ(std::string::npos, shown.find(other)) << shown;
        EXPECT_EQ(last_run, read_file(progress));
    }
}

namespace {
// The option words of docs/options.md for one program ("both" rows
// included), each with a value when its row names one.
std::vector<std::vector<std::string>> ps_page_words(const std::string &program)
{
    const char *source = getenv("QX_SOURCE_DIR");
    std::ifstream page(std::string(source ? source : ".") + "/docs/options.md");
    std::vector<std::vector<std::string>> words;
    std::string line;
    bool in_words = false;
    while (std::getline(page, line)) {
        if (line.rfind("## ", 0) == 0)
            in_words = line == "## Option words";
        if (!in_words || line.rfind("| `", 0) != 0)
            continue;
        const size_t end = line.find('`', 3);
        const size_t cell = line.find('|', end);
        const size_t next = line.find('|', cell + 1);
        std::string who = line.substr(cell + 1, next - cell - 1);
        who.erase(0, who.find_first_not_of(' '));
        who.erase(who.find_last_not_of(' ') + 1);
        if (who != "both" && who != program)
            continue;
        std::vector<std::string> w;
        std::string text = line.substr(3, end - 3);
        for (size_t at = 0; at <= text.size();) {
            const size_t space = std::min(text.find(' ', at), text.size());
            w.push_back(text.substr(at, space - at));
            at = space + 1;
        }
        words.push_back(w);
    }
    return words;
}
}  // namespace

// Every word the options page names is known to the program it names for:
// a run of them all names none as unknown, while a misspelt word, given
// twice, is named once.
TEST(ProgramStart, EveryWordOfTheOptionsPageIsKnown)
{
    scratch_dir s;
    for (const char *program : {"v4read_vo2406", "vo2406_v4write"}) {
        SCOPED_TRACE(program);
        const bool reader = std::string(program) == "v4read_vo2406";
        const std::vector<std::vector<std::string>> page = ps_page_words(program);
        ASSERT_GE(page.size(), 10u);
        // The progress file the words name (append_progress_file wants it there).
        const std::string log = s.path(std::string(program) + ".log");
        std::ofstream(log).flush();
        std::vector<std::string> words = {s.path("missing.input"), s.path("out.output")};
        if (!reader)
            words.push_back("TITLE");
        words.push_back("drafft");
        for (const std::vector<std::string> &w : page) {
            // summary turns the warnings off, which would hide the one looked for.
            if (w[0] == "summary")
                continue;
            words.push_back(w[0]);
            if (w.size() > 1)
                words.push_back(w[1] == "N" ? "1" : w[1] == "U" ? "mm" : w[1] == "FILE" ? log : w[1]);
        }
        words.push_back("drafft");
        words.push_back("progress_file");
        words.push_back(log);
        program_streams r =
            run_program_streams(reader ? V4READ_PROGRAM : V4WRITE_PROGRAM, words, s.dir, {{"QXC_TEMP_DIR", s.dir}});
        const std::string said = read_file(log);
        ASSERT_FALSE(said.empty()) << r.output << r.errors;
        const std::string unknown = "word drafft is not known - ignored";
        const size_t at = said.find(unknown);
        EXPECT_NE(std::string::npos, at) << said;
        EXPECT_EQ(std::string::npos, said.find(unknown, at + 1)) << said;
        size_t count = 0;
        for (size_t k = said.find("is not known"); k != std::string::npos; k = said.find("is not known", k + 1))
            ++count;
        EXPECT_EQ(1u, count) << said;
    }
}

// TEMP naming a folder the user may not write, and no other temporary folder
// named: either program stops with code 3, names the progress file it could
// not make, and leaves the folder as it was.
TEST(ProgramStart, AReadOnlyTempFolderStopsTheRunWithCode3)
{
    scratch_dir s;
    const std::string ro = s.path("read only");
    std::filesystem::create_directories(ro);
    std::filesystem::permissions(s.dir, std::filesystem::perms::all);
    std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                         std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const std::vector<std::pair<std::string, std::string>> env = {
        {"TEMP", ro}, {"TMP", ""}, {"TMPDIR", ""}, {"QXC_TEMP_DIR", ""}, {"QXC_PROG_FILE", ""}};
    const struct {
        const char *program;
        std::vector<std::string> words;
        const char *progress;
    } cases[] = {
        {V4READ_PROGRAM, {s.path("in.model"), s.path("out.prt")}, "qxcprogresscu.log"},
        {V4WRITE_PROGRAM, {s.path("in.prt"), s.path("out.model"), "TITLE"}, "qxcprogressuc.log"},
    };
    for (const auto &c : cases) {
        program_run r = run_program_unprivileged(c.program, c.words, s.dir, env);
        EXPECT_EQ(3, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find(ro + "/" + c.progress)) << r.output;
        EXPECT_TRUE(std::filesystem::is_empty(ro)) << c.program;
    }
    std::filesystem::permissions(ro, std::filesystem::perms::owner_all);
}
