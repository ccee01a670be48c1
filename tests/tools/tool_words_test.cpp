// Every developer program answers "--help" with its usage on standard
// output and exit code 0, and refuses an option it does not know with a
// message on standard error and exit code 2, writing no file: a mistyped
// option must never become the name of a model or a dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The built developer programs, from the build's list of them.
std::vector<std::string> tool_programs()
{
    std::vector<std::string> out;
    std::stringstream list(QX_TOOL_PROGRAMS);
    std::string path;
    while (std::getline(list, path, '|'))
        if (!path.empty())
            out.push_back(path);
    return out;
}

std::string tool_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct tool_run {
    int exit_code = -1;  // -1 when it did not end normally
    std::string out, err;
    std::vector<std::string> left;  // files the program left in its directory
};

// Runs `program word` in an empty directory of its own.
tool_run run_tool(const std::string &program, const std::string &word)
{
    namespace fs = std::filesystem;
    const char *bin = getenv("QX_BINARY_DIR");
    std::string pattern = std::string(bin ? bin : "/tmp") + "/qx_tool_words_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    tool_run r;
    if (!mkdtemp(name.data()))
        return r;
    const fs::path top = name.data(), work = top / "work";
    fs::create_directory(work);
    const std::string out = (top / "out").string(), err = (top / "err").string();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(work.c_str()) != 0 || !freopen("/dev/null", "r", stdin) || !freopen(out.c_str(), "w", stdout) ||
            !freopen(err.c_str(), "w", stderr))
            _exit(127);
        execl(program.c_str(), program.c_str(), word.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    r.out = tool_text(out);
    r.err = tool_text(err);
    for (const auto &e : fs::directory_iterator(work))
        r.left.push_back(e.path().filename().string());
    std::error_code ec;
    fs::remove_all(top, ec);
    return r;
}

TEST(ToolWords, TheBuildListsEveryDeveloperProgram)
{
    const std::vector<std::string> tools = tool_programs();
    EXPECT_GE(tools.size(), 12u);
    for (const char *name : {"make_example_model", "write_gco_dump", "brep_probe", "echo_argv"}) {
        bool found = false;
        for (const std::string &t : tools)
            found = found || std::filesystem::path(t).filename() == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST(ToolWords, HelpAndUnknownOptionsAreAnsweredBeforeAnythingIsWritten)
{
    struct word_case {
        const char *word;
        int exit_code;
        bool usage_on_stdout;  // else nothing on stdout, a message on stderr
    };
    const word_case cases[] = {
        {"--help", 0, true},
        {"--no-such-option", 2, false},
        {"-x", 2, false},
    };
    for (const std::string &program : tool_programs()) {
        for (const word_case &c : cases) {
            const tool_run r = run_tool(program, c.word);
            const std::string what = program + " " + c.word;
            EXPECT_EQ(c.exit_code, r.exit_code) << what << "\n" << r.err;
            EXPECT_TRUE(r.left.empty()) << what << " left " << r.left[0];
            if (c.usage_on_stdout) {
                EXPECT_EQ(0u, r.out.find("usage: ")) << what << "\n" << r.out;
                EXPECT_EQ("", r.err) << what;
            } else {
                EXPECT_EQ("", r.out) << what;
                EXPECT_NE("", r.err) << what;
            }
        }
    }
}

}  // namespace
