// Child processes of the end-to-end benchmarks: work done in a forked child
// so that the benchmark process stays small, and a translator run started
// through measured_run, which times it and takes its peak memory (the
// system counts the memory of the process a child was forked from in the
// child's peak, so the run must not be forked from the benchmark itself).
#ifndef QX_BENCH_MEASURED_CHILD_H
#define QX_BENCH_MEASURED_CHILD_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

// A scratch directory for the whole benchmark run, removed at exit. Its
// name is never destroyed: the removal at exit runs after the destructors
// of objects made before it was registered.
inline const std::string &bench_scratch_dir(void)
{
    static const std::string *dir = [] {
        char tmpl[] = "/tmp/qx_bench_XXXXXX";
        const char *made = mkdtemp(tmpl);
        const std::string *d = new std::string(made ? made : "/tmp");
        atexit([] {
            std::error_code ec;
            if (bench_scratch_dir() != "/tmp")
                std::filesystem::remove_all(bench_scratch_dir(), ec);
        });
        return d;
    }();
    return *dir;
}

// Runs body in a child process and waits for it: true when it returned true.
template <typename F>
bool in_child(F body)
{
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0)
        _exit(body() ? 0 : 1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct run_figures {
    bool ok;  // the program ended with code 0
    double seconds;
    double peak_bytes;
    double cpu_seconds;  // user and system time of the run
};

// Runs measured_run with the words (the program and its arguments), in an
// environment whose QXC_ and TEMP variables are the given ones and the rest
// this process's own.
inline run_figures run_measured(const char *measured_run, const std::vector<std::string> &words,
                                const std::vector<std::string> &own_env)
{
    run_figures r = {false, 0, 0, 0};
    std::vector<std::string> env_text = own_env;
    for (char **e = environ; *e; ++e)
        if (strncmp(*e, "QXC_", 4) != 0 && strncmp(*e, "TEMP=", 5) != 0)
            env_text.push_back(*e);
    std::vector<char *> env;
    for (auto &e : env_text)
        env.push_back(&e[0]);
    env.push_back(nullptr);
    std::vector<std::string> all = {measured_run};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char *> argv;
    for (auto &w : all)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    int error = posix_spawn(&pid, measured_run, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char line[128] = "";
    ssize_t n = error == 0 ? read(fds[0], line, sizeof line - 1) : -1;
    close(fds[0]);
    int status = 0;
    if (error != 0 || waitpid(pid, &status, 0) != pid || n <= 0)
        return r;
    line[n] = '\0';
    long peak_kb = 0;
    int code = -1;
    if (sscanf(line, "%lf %ld %d %lf", &r.seconds, &peak_kb, &code, &r.cpu_seconds) != 4)
        return r;
    r.peak_bytes = 1024.0 * double(peak_kb);
    r.ok = code == 0;
    return r;
}

// Runs body(&answer) in a forked child, its standard output to /dev/null,
// and hands the answer (plain data) back: true when the body returned true.
// *peak_bytes: the child's peak resident set (which counts what the child
// shares with this process).
template <typename T, typename F>
bool answer_in_child(F body, T *answer, double *peak_bytes)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            dup2(quiet, STDOUT_FILENO);
        T own = *answer;
        const bool done = body(&own);
        ssize_t n = done ? write(fds[1], &own, sizeof own) : 0;
        _exit(n == sizeof own ? 0 : 1);
    }
    close(fds[1]);
    ssize_t n = pid > 0 ? read(fds[0], answer, sizeof *answer) : -1;
    close(fds[0]);
    int status = 0;
    struct rusage usage;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return false;
    *peak_bytes = 1024.0 * double(usage.ru_maxrss);
    return n == sizeof *answer && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs body in a forked child and times it there: ok when it returned
// true, its wall and CPU time, and the child's peak resident set.
template <typename F>
run_figures timed_in_child(F body)
{
    struct took_times {
        double wall, cpu;
    } took = {-1.0, -1.0};
    run_figures r = {false, 0, 0, 0};
    r.ok = answer_in_child(
        [&](took_times *t) {
            struct timespec start, end, cpu_start, cpu_end;
            clock_gettime(CLOCK_MONOTONIC, &start);
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_start);
            const bool done = body();
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_end);
            clock_gettime(CLOCK_MONOTONIC, &end);
            t->wall = double(end.tv_sec - start.tv_sec) + 1e-9 * double(end.tv_nsec - start.tv_nsec);
            t->cpu = double(cpu_end.tv_sec - cpu_start.tv_sec) + 1e-9 * double(cpu_end.tv_nsec - cpu_start.tv_nsec);
            return done;
        },
        &took, &r.peak_bytes);
    r.ok = r.ok && took.wall > 0;
    r.seconds = took.wall;
    r.cpu_seconds = took.cpu;
    return r;
}

#endif
