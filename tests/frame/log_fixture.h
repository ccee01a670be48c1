// Shared helpers of the run log and progress file tests: a progress file in
// a scratch directory, environment changes undone at the end of a test,
// golden files, and the XML well-formedness check by xmllint.
#ifndef QX_TESTS_FRAME_LOG_FIXTURE_H
#define QX_TESTS_FRAME_LOG_FIXTURE_H

#include "frame/log/run_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace qx_test {

inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_file(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A fresh scratch directory under the build tree (or under parent when
// given, for a path that must stay short), removed with the object.
struct scratch_dir {
    std::string path;
    explicit scratch_dir(const char *parent = nullptr)
    {
        const char *bin = parent ? parent : getenv("QX_BINARY_DIR");
        std::string base = std::string(bin ? bin : "/tmp") + "/qx_scratch_XXXXXX";
        std::vector<char> tmpl(base.begin(), base.end());
        tmpl.push_back('\0');
        path = mkdtemp(tmpl.data()) ? tmpl.data() : "";
    }
    ~scratch_dir()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string &name) const { return path + "/" + name; }
};

// Sets or unsets environment variables; the old values come back at the end.
struct env_guard {
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
    void set(const char *name, const char *value)
    {
        const char *old = getenv(name);
        saved.push_back({name, {old != nullptr, old ? old : ""}});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~env_guard()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second.first)
                setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
};

// Runs xmllint --noout on the file; true when it accepts it.
inline bool xml_well_formed(const std::string &path, std::string *why = nullptr)
{
    std::string err = path + ".lint";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const char *argv[] = {"xmllint", "--noout", path.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "xmllint", &fa, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        if (why)
            *why = "xmllint could not be started";
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (why)
        *why = read_file(err);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Compares a text with a golden file of tests/frame/run/golden; with
// QX_UPDATE_GOLDEN set the golden file is rewritten instead.
inline void expect_golden(const std::string &name, const std::string &actual)
{
    const char *src = getenv("QX_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    std::string path = std::string(src) + "/tests/frame/run/golden/" + name;
    if (getenv("QX_UPDATE_GOLDEN"))
        write_file(path, actual);
    EXPECT_EQ(actual, read_file(path)) << "golden file " << path;
}

// The four forms of the progress file.
enum form { PLAIN, CLASSIFIED, XML, XML_CLASSIFIED };

// A text the caller must free, as a string ("<none>" for a null pointer).
inline std::string own(char *text)
{
    std::string s = text ? text : "<none>";
    free(text);
    return s;
}

}  // namespace qx_test

#endif
