#include "run_program.h"
#include "tests/support/cat_model_writer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {
program_run run(const std::string &program, const std::vector<std::string> &args,
                const std::string &directory,
                const std::vector<std::pair<std::string, std::string>> &env, bool unprivileged)
{
    std::string out_path = directory + "/.run_output";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        // The user "nobody": file permissions hold for it, as for any user.
        if (unprivileged && getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
                                              setuid(65534) != 0))
            _exit(127);
        for (const auto &kv : env)
            setenv(kv.first.c_str(), kv.second.c_str(), 1);
        FILE *out = freopen(out_path.c_str(), "w", stdout);
        if (!out || dup2(fileno(stdout), 2) < 0)
            _exit(127);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    program_run r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = read_file(out_path);
    unlink(out_path.c_str());
    return r;
}
}  // namespace

program_run run_program(const std::string &program, const std::vector<std::string> &args,
                        const std::string &directory,
                        const std::vector<std::pair<std::string, std::string>> &env)
{
    return run(program, args, directory, env, false);
}

program_run run_program_unprivileged(const std::string &program,
                                     const std::vector<std::string> &args,
                                     const std::string &directory,
                                     const std::vector<std::pair<std::string, std::string>> &env)
{
    return run(program, args, directory, env, true);
}

std::string make_scratch_dir(void)
{
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qx_apps_XXXXXX";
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
    std::istringstream in(text);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    return last;
}

scratch_dir::~scratch_dir()
{
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

#ifdef V4READ_PROGRAM
program_run write_part_of_model(const tmw_model &model, const std::string &directory,
                                const std::string &model_file, const std::string &part_file)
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
