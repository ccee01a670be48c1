// The pinned environment of a test program (test_env.h).
#include "tests/support/env/test_env.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char **environ;

const char *const test_env_family_prefixes[] = {"QX", "KOV_", "KRW_", "UGII_", "NX_", "CATIAV5", "QUILLON", nullptr};
const char *const test_env_family_names[] = {"P_SCHEMA",         "PDN_PATH",    "CADDS_REP_CHAR", "DEBUG_FIX_SOLID",
                                             "DEBUG_PRINT_FACE", "GETCATDEBUG", "PUTCATDEBUG",    "PUTGCODEBUG",
                                             "LIST_ENTITIES",    "RUX_CHECK",   nullptr};

namespace {

// The harness's own variables (ctest sets them for every test program).
const char *const k_harness_names[] = {"QX_SOURCE_DIR", "QX_BINARY_DIR", nullptr};

std::string &pinned_dir()
{
    static std::string *dir = new std::string;  // outlives every static destructor
    return *dir;
}
pid_t g_owner = 0;

bool in_list(const char *const *list, const char *name, bool prefix)
{
    for (; *list; ++list)
        if (prefix ? strncmp(name, *list, strlen(*list)) == 0 : strcmp(name, *list) == 0)
            return true;
    return false;
}

// The folder the caller gave for temporary files: TEMP, TMP, TMPDIR, the
// first that names a folder it may write, else /tmp.
std::string caller_temp_base()
{
    for (const char *v : {"TEMP", "TMP", "TMPDIR"}) {
        const char *d = getenv(v);
        if (d && *d && access(d, W_OK | X_OK) == 0 && std::filesystem::is_directory(d))
            return d;
    }
    return "/tmp";
}

void remove_pinned_dir()
{
    // A forked child that calls exit() leaves the folder to its parent.
    if (getpid() != g_owner || pinned_dir().empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(pinned_dir(), ec);
}

// Runs before every other initialiser of the program, so that no test's
// static object sees the caller's environment.
__attribute__((constructor(101))) void pin_test_environment()
{
    std::vector<std::string> family;
    for (char **e = environ; e && *e; ++e) {
        const char *eq = strchr(*e, '=');
        const std::string name = eq ? std::string(*e, size_t(eq - *e)) : std::string(*e);
        if (test_env_is_family_variable(name.c_str()))
            family.push_back(name);
    }
    for (const std::string &name : family)
        unsetenv(name.c_str());

    std::string pattern = caller_temp_base() + "/qx-tests-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return;
    // Open to every user as the system's own temporary folder is (sticky):
    // tests run programs as a user without privileges in folders made here.
    chmod(buf.data(), 01777);
    pinned_dir() = buf.data();
    g_owner = getpid();
    const std::string config = pinned_dir() + "/config";
    std::filesystem::create_directory(config);
    for (const char *v : {"TEMP", "TMP", "TMPDIR"})
        setenv(v, pinned_dir().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    atexit(remove_pinned_dir);
}

}  // namespace

const std::string &test_env_temp_dir(void)
{
    return pinned_dir();
}

bool test_env_is_family_variable(const char *name)
{
    if (in_list(k_harness_names, name, false))
        return false;
    return in_list(test_env_family_prefixes, name, true) || in_list(test_env_family_names, name, false);
}

std::vector<std::string> test_env_caller_variables(void)
{
    std::vector<std::string> names = {"TEMP", "TMP", "TMPDIR"};
    for (char **e = environ; e && *e; ++e) {
        const char *eq = strchr(*e, '=');
        const std::string name = eq ? std::string(*e, size_t(eq - *e)) : std::string(*e);
        if (test_env_is_family_variable(name.c_str()))
            names.push_back(name);
    }
    return names;
}
