// Child processes: started from the word list itself (never a shell), so
// blanks, quotes and ';' in a word reach the child unchanged.
#include "frame/log/child_process.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "platform/os/os_process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int converter_time_option = -1;

char *join_command_words(char *const *words)
{
    size_t size = 1;
    for (int i = 0; words && words[i]; i++)
        size += strlen(words[i]) + 2;
    char *line = static_cast<char *>(malloc(size));
    if (!line)
        return nullptr;
    line[0] = '\0';
    size_t used = 0;
    for (int i = 0; words && words[i]; i++) {
        size_t n = strlen(words[i]);
        memcpy(line + used, words[i], n);
        used += n;
        line[used++] = ' ';
        line[used] = '\0';
    }
    return line;
}

namespace {
// The progress file may have been closed by the time a child is run (the
// run framing closes it at the end): reopen it for appending.
int reopen_progress_for_append(void)
{
    if (g_run_log.progress_file)
        return 1;
    g_run_log.append_progress = 1;
    return open_progress_file() == 0 && g_run_log.progress_file;
}
}  // namespace

int run_command_line(char *const *words)
{
    char *line = join_command_words(words);
    if (g_run_log.progress_file)
        progress_debug("Command: %s", line ? line : "");
    int pid = 0;
    int result;
    // A child may write to the same progress file: what is held goes first.
    flush_progress_file();
    int error = os_spawn(words, 0, &pid);
    if (error == 0) {
        int code = 0;
        error = os_wait(pid, &code);
        result = error == 0 ? code : error;
        if (reopen_progress_for_append()) {
            progress_info("Trannex process returned exit code %d\n", result);
            // The end of a child's run ends a stage.
            sync_progress_file(1);
        }
    } else {
        if (reopen_progress_for_append())
            progress_error("ERROR: %d invoking posix_spawn\n", error);
        result = CHILD_NOT_STARTED;
    }
    free(line);
    return result;
}

int run_command_line_limited(char *const *words, double seconds, child_run *run)
{
    return run_command_line_watched(words, seconds, nullptr, run);
}

int run_command_line_watched(char *const *words, double seconds, const char *watch, child_run *run)
{
    run->exit_code = CHILD_NOT_STARTED;
    run->signalled = 0;
    run->timed_out = 0;
    char *line = join_command_words(words);
    if (g_run_log.progress_file)
        progress_debug("Command: %s", line ? line : "");
    int pid = 0;
    flush_progress_file();
    int error = os_spawn_tied(words, &pid);
    if (error == 0) {
        int code = 0, ended_by = OS_CHILD_EXITED;
        error = os_wait_watched(pid, seconds, watch, &code, &ended_by);
        run->exit_code = error == 0 ? code : error;
        run->signalled = ended_by != OS_CHILD_EXITED;
        run->timed_out = ended_by == OS_CHILD_TIMED_OUT;
        if (reopen_progress_for_append()) {
            progress_info("Trannex process returned exit code %d\n", run->exit_code);
            sync_progress_file(1);
        }
    } else if (reopen_progress_for_append()) {
        progress_error("ERROR: %d invoking posix_spawn\n", error);
    }
    free(line);
    return run->exit_code;
}

int launch_process_async(char *const *words)
{
    char *line = join_command_words(words);
    if (g_run_log.progress_file)
        progress_debug("Command: %s", line ? line : "");
    int pid = 0;
    flush_progress_file();
    int error = os_spawn(words, 1, &pid);
    int result;
    if (error == 0) {
        result = 1;
        progress_debug("IFO : Asynch process launched OK\n");
    } else {
        result = error;
        progress_error("ERROR: %d invoking posix_spawn\n", error);
    }
    free(line);
    return result;
}

int report_translator_exit_code(int code)
{
    const char *message = nullptr;
    switch (code) {
    case 0:
        return 0;
    case 6:
    case 9009:
        message = "ERROR: Executable not found\n";
        break;
    case -101:
        message = "ERROR: Env QX_INST not set\n";
        break;
    case -102:
        message = "ERROR: Input arguments not correct format\n";
        break;
    case -103:
        message = "ERROR: Incorrect/no Trannex specified\n";
        break;
    case -104:
    case -109:
        message = "ERROR: Unable to read Input file\n";
        break;
    case -105:
        message = "ERROR: Unable to access Output file\n";
        break;
    case -106:
        message = "ERROR: Unable to access QuillonProps file\n";
        break;
    case -107:
        message = "ERROR: Config file missing or not of the correct Quillon format\n";
        break;
    case -108:
        message = "ERROR: Unable to find translator in the registry\n";
        break;
    default:
        screen_print("ERROR: Unrecognised error code %d\n", code);
        progress_info("ERROR: Unrecognised error code %d\n", code);
        return 0;
    }
    screen_print("%s", message);
    progress_info("%s", message);
    return 0;
}

int get_time_string(char *text, size_t size)
{
    if (!text || size == 0)
        return 0;
    snprintf(text, size, "%d", static_cast<int>(static_cast<unsigned int>(time(nullptr))));
    return 0;
}
