// Output names for the target system, and the process and file services of
// the output side: a converter started from its argument vector and waited
// for, a file copied, a directory made.
#include "nx_read/core/output_packaging.h"

#include "frame/log/child_process.h"
#include "frame/log/run_log.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

char *map_output_name(const char *name)
{
    const char *out_chars = getenv("QX_CATIA5_OUTCHARS");
    const char *rep_char = getenv("QX_CATIA5_REPCHAR");
    const char *case_mode = getenv("QX_CATIA5_CASE");
    const char *prefix = getenv("QX_CATIA5_NAME_PREFIX");
    const char *max_len = getenv("QX_CATIA5_MAX_NAME_LEN");
    std::string result = prefix ? prefix : "";
    for (const char *p = name ? name : ""; *p; p++) {
        char c = *p;
        if (out_chars && strchr(out_chars, c)) {
            if (rep_char && strcmp(rep_char, "NULL") == 0)
                continue;
            result += rep_char ? rep_char[0] : '-';
        } else if (case_mode && (unsigned char)c < 128) {
            if (case_mode[0] == 'U')
                result += (char)toupper((unsigned char)c);
            else if (case_mode[0] == 'L')
                result += (char)tolower((unsigned char)c);
            else
                result += c;
        } else {
            result += c;
        }
    }
    if (max_len) {
        long limit = strtol(max_len, nullptr, 10);
        if ((long)result.size() > limit)
            progress_info("**** WARNING **** Length of Output name %s (%d) exceeds maximum length (%d)\n",
                          result.c_str(), (int)result.size(), (int)limit);
    }
    return strdup(result.c_str());
}

int launch_converter(char *const *argv)
{
    if (!argv || !argv[0])
        return CHILD_NOT_STARTED;
    // The program path as given, without the quotes a command line needed.
    std::string program = argv[0];
    if (program.size() >= 2 && program.front() == '"' && program.back() == '"')
        program = program.substr(1, program.size() - 2);
    std::vector<char *> words;
    words.push_back(&program[0]);
    for (int i = 1; argv[i]; i++)
        words.push_back(argv[i]);
    words.push_back(nullptr);
    int code = run_command_line(words.data());
    if (code == -1) {
        const char *lines[] = {"Error converter '%s' cannot be invoked - system error\n",
                               "This is usually caused by lack of processes ",
                               "- try closing some processes and resubmit job.\n"};
        screen_print(lines[0], program.c_str());
        progress_error(lines[0], program.c_str());
        for (int i = 1; i < 3; i++) {
            screen_print("%s", lines[i]);
            progress_error("%s", lines[i]);
        }
    } else if (code > 0) {
        screen_print("Error %d converter '%s'\n", code, program.c_str());
        progress_error("Error %d converter '%s'\n", code, program.c_str());
    }
    return code;
}

char *get_windows_error_text(void)
{
    int code = errno;
    return strdup(code == 0 ? "" : strerror(code));
}

int qx_copy_file(const char *source, const char *destination)
{
    try {
        std::error_code ec;
        if (!source || !destination || !fs::copy_file(source, destination, fs::copy_options::overwrite_existing, ec) ||
            ec) {
            progress_error("%s\n", ec ? ec.message().c_str() : "No file to copy");
            return 1;
        }
        printf("Okay \n");
        return 0;
    } catch (...) {
        printf("ERROR : Unknown Exception thown in qx_copy_file \n");
        return 1;
    }
}

int qx_create_dir(const char *path)
{
    try {
        std::error_code ec;
        if (!path || !fs::create_directory(path, ec) || ec) {
            progress_error("%s\n", ec ? ec.message().c_str() : "The directory exists already");
            return 1;
        }
        printf("Dir created OK \n");
        return 0;
    } catch (...) {
        printf("ERROR : Unknown Exception thown in qx_create_dir \n");
        return 1;
    }
}

long wait_clock_ticks(long n)
{
    clock_t start = clock();
    // The run-time clock counts processor time: sleeping lets it stand, so
    // the wait sleeps in wall time for the same span and reads it once.
    if (n > 0) {
        struct timespec span;
        span.tv_sec = n / CLOCKS_PER_SEC;
        span.tv_nsec = (long)((n % CLOCKS_PER_SEC) * (1000000000L / CLOCKS_PER_SEC));
        while (nanosleep(&span, &span) != 0 && errno == EINTR) {
        }
    }
    return (long)(start + n);
}
