/*
 * Runs programs as child processes and hands their results back as plain values, with helpers for
 * the files such runs leave. The waiting variants share one fork-and-exec routine: the child sends
 * its output to files in the working directory, and the parent waits, reads them into strings and
 * deletes them. The background start uses posix_spawn instead and leaves the child running, so a
 * caller learns of its progress by polling for a file. A failed setup or exec in the forked child
 * shows as exit code 127.
 */
#include "run_program.h"
#include "run_program_streams.h"
#include "tests/support/cat/cat_model_writer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {
// A null `errors` merges standard error into the output; otherwise it receives that text
// separately. The capture files have fixed names, so waiting runs in one directory must follow one
// another.
program_run run(const std::string &program, const std::vector<std::string> &args, const std::string &directory,
                const std::vector<std::pair<std::string, std::string>> &env, bool unprivileged,
                std::string *errors = nullptr)
{
    std::string out_path = directory + "/.run_output", err_path = directory + "/.run_errors";
    pid_t pid = fork();
    if (pid == 0) {
        // Everything from here to execv changes only the child: the tests keep their own
        // directory, user and environment. Failures leave by _exit, which skips the exit handlers
        // and stdio buffers copied from the parent.
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        // The user "nobody": file permissions hold for it, as for any user.
        if (unprivileged && getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(127);
        for (const auto &kv : env)
            setenv(kv.first.c_str(), kv.second.c_str(), 1);
        FILE *out = freopen(out_path.c_str(), "w", stdout);
        // With dup2 both streams share one file offset, so neither overwrites the other's text.
        // Opening the same file twice would give each its own offset.
        if (!out || (errors ? !freopen(err_path.c_str(), "w", stderr) : dup2(fileno(stdout), 2) < 0))
            _exit(127);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        // A relative program path is looked up from `directory`, because chdir has already
        // happened. execv returns only when it fails.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    program_run r;
    // A child ended by a signal has no exit status and gives -1.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = read_file(out_path);
    // Removed once read, so a test that looks through the directory finds only what the program
    // left.
    unlink(out_path.c_str());
    if (errors) {
        *errors = read_file(err_path);
        unlink(err_path.c_str());
    }
    return r;
}
}  // namespace

program_run run_program(const std::string &program, const std::vector<std::string> &args, const std::string &directory,
                        const std::vector<std::pair<std::string, std::string>> &env)
{
    return run(program, args, directory, env, false);
}

program_streams run_program_streams(const std::string &program, const std::vector<std::string> &args,
                                    const std::string &directory,
                                    const std::vector<std::pair<std::string, std::string>> &env)
{
    program_streams s;
    program_run r = run(program, args, directory, env, false, &s.errors);
    s.exit_code = r.exit_code;
    s.output = r.output;
    return s;
}

// The switch of user takes effect only when the tests run as root. The output file is opened after
// the switch, so the other user must be able to create files in `directory`.
program_run run_program_unprivileged(const std::string &program, const std::vector<std::string> &args,
                                     const std::string &directory,
                                     const std::vector<std::pair<std::string, std::string>> &env)
{
    return run(program, args, directory, env, true);
}

// The returned process is not waited for here; ending and reaping it is up to the caller.
int start_program(const std::string &program, const std::vector<std::string> &args, const std::string &directory,
                  const std::vector<std::pair<std::string, std::string>> &env)
{
    std::vector<std::string> env_text;
    for (const auto &e : env)
        env_text.push_back(e.first + "=" + e.second);
    for (char **e = environ; *e; ++e) {
        bool replaced = false;
        // The '=' check makes the whole name match: for TEMP, "TEMP=/a" is replaced while
        // "TEMPDIR=/a" stays.
        for (const auto &v : env)
            replaced = replaced || (strncmp(*e, v.first.c_str(), v.first.size()) == 0 && (*e)[v.first.size()] == '=');
        if (!replaced)
            env_text.push_back(*e);
    }
    // Pointers are taken only once env_text is complete, since a later push_back could move the
    // strings and leave them dangling.
    std::vector<char *> envp;
    for (auto &e : env_text)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    // The signals a test sends reach the run with their default action, also
    // when the tests themselves run with some of them ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across an exec, unlike handlers, which are reset.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGXFSZ})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int r = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno, so 0 is the only success.
    return r == 0 ? static_cast<int>(pid) : -1;
}

bool wait_for_file(const std::string &path, double seconds)
{
    // A file that another process makes by a rename appears whole.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The file is tested before the clock, so one already there is found even with `seconds` 0.
    while (access(path.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string make_scratch_dir(void)
{
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qx_apps_XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, null-terminated
    // copy. An empty TMPDIR counts as unset, and a failure gives "".
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return "";
    return buf.data();
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string last_line(const std::string &text)
{
    // "a\n\n" gives "a", but a line of blanks alone counts as non-empty.
    std::istringstream in(text);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    return last;
}

scratch_dir::~scratch_dir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

#ifdef V4READ_PROGRAM
// An exit code of -1 with "model file not written" means the translator was never started; the
// message tells this from an end by a signal.
program_run write_part_of_model(const tmw_model &model, const std::string &directory, const std::string &model_file,
                                const std::string &part_file)
{
    tmw_file f;
    tmw_model m = model;
    tmw_add_model(f, m);
    tmw_end_models(f);
    if (!tmw_write(f, directory + "/" + model_file))
        return program_run{-1, "model file not written"};
    return run_program(V4READ_PROGRAM, {model_file, part_file}, directory,
                       {{"QXC_TEMP_DIR", directory}, {"TEMP", directory}});
}
#endif
