#include "frame/log/signal_recovery.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "platform/os/os_temp_files.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

signal_recovery_point *recovery_top = nullptr;
volatile int last_signal = 0;

namespace {
int handlers_installed = 0;
// Points the handler took off the stack: free() is not safe inside a
// handler, so they wait here and are released by the next push or pop.
signal_recovery_point *volatile spent_points = nullptr;

const int handled_signals[] = {SIGSEGV, SIGINT, SIGILL, SIGFPE};

// A signal some process sent (kill, raise, an interrupt from the
// terminal): the instruction it came at can be gone back to. A fault of
// the instruction itself would come again at once.
bool signal_was_sent(int signal, const siginfo_t *info)
{
    return signal == SIGINT || info == nullptr || info->si_code <= 0;
}

void signal_handler_with_info(int signal, siginfo_t *info, void *)
{
    signal_recovery_point *p = recovery_top;
    if (p && p->resume && signal_was_sent(signal, info) && p->resume(signal))
        return;
    signal_handler(signal);
}

void register_handlers(void)
{
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = signal_handler_with_info;
    sigemptyset(&action.sa_mask);
    // The handler leaves by a jump: let the same signal arrive again later.
    action.sa_flags = SA_NODEFER | SA_SIGINFO;
    for (int s : handled_signals)
        sigaction(s, &action, nullptr);
}

void release_spent_points(void)
{
    while (spent_points) {
        signal_recovery_point *p = spent_points;
        spent_points = p->previous;
        free(p);
    }
}

// The closing message, formatted without stdio (which a fault may have
// left in any state).
size_t append_text(char *buffer, size_t used, size_t size, const char *text)
{
    while (*text && used + 1 < size)
        buffer[used++] = *text++;
    buffer[used] = '\0';
    return used;
}

size_t append_number(char *buffer, size_t used, size_t size, int value)
{
    char digits[16];
    int n = 0;
    unsigned int v = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && n < 15);
    if (value < 0)
        used = append_text(buffer, used, size, "-");
    while (n > 0 && used + 1 < size)
        buffer[used++] = digits[--n];
    buffer[used] = '\0';
    return used;
}
}  // namespace

void end_by_signal(int signal)
{
    // A run that a signal ends leaves nothing but what it had finished.
    os_remove_listed_temps_at_signal();
    struct sigaction fallback;
    memset(&fallback, 0, sizeof fallback);
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void install_signal_handlers(void)
{
    register_handlers();
    handlers_installed = 1;
}

void push_signal_recovery(void)
{
    if (!handlers_installed)
        install_signal_handlers();
    release_spent_points();
    signal_recovery_point *p = static_cast<signal_recovery_point *>(malloc(sizeof(signal_recovery_point)));
    if (!p)
        return;
    if (recovery_top)
        memcpy(p->context, recovery_top->context, sizeof p->context);
    else
        memset(p->context, 0, sizeof p->context);
    p->previous = recovery_top;
    p->resume = nullptr;
    recovery_top = p;
}

void set_signal_resume(int (*resume)(int signal))
{
    if (recovery_top)
        recovery_top->resume = resume;
}

void pop_signal_recovery(void)
{
    if (!handlers_installed) {
        install_signal_handlers();
        return;
    }
    release_spent_points();
    signal_recovery_point *p = recovery_top;
    if (!p)
        return;
    recovery_top = p->previous;
    free(p);
}

void signal_handler(int signal)
{
    register_handlers();
    signal_recovery_point *p = recovery_top;
    if (p) {
        recovery_top = p->previous;
        p->previous = spent_points;
        spent_points = p;
        last_signal = signal;
        siglongjmp(p->context, signal);
    }
    char message[128];
    size_t used = append_text(message, 0, sizeof message, "Program terminating ");
    switch (signal) {
    case SIGILL:
        used = append_text(message, used, sizeof message, " due to too many illegal instructions\n");
        break;
    case SIGFPE:
        used = append_text(message, used, sizeof message, " due to too many floating point errors\n");
        break;
    case SIGSEGV:
        used = append_text(message, used, sizeof message, " due to segmentation violation\n");
        break;
    case 0:
        used = append_text(message, used, sizeof message, " due to unknown error\n");
        break;
    default:
        used = append_text(message, used, sizeof message, " due to unknown error (signal ");
        used = append_number(message, used, sizeof message, signal);
        used = append_text(message, used, sizeof message, ")\n");
        break;
    }
    used = append_text(message, used, sizeof message, "\n");
    // Every line the run wrote reaches the progress file; no temporary file
    // of the run stays behind.
    flush_progress_file_at_signal();
    os_remove_listed_temps_at_signal();
    if (g_run_log.screen_print_enabled) {
        size_t done = 0;
        while (done < used) {
            ssize_t w = write(STDOUT_FILENO, message + done, used - done);
            if (w <= 0)
                break;
            done += static_cast<size_t>(w);
        }
    }
    _exit(-999);
}
