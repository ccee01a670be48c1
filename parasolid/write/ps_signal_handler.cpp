// The kernel's fault signals on the run's signal recovery: one recovery
// point per solid, and the way on after a jump back.
#include "parasolid/write/ps_signal_handler.h"

#include "brep/prep/log_capture.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_brep_solid_writer.h"
#include "parasolid/write/ps_open_solid_writer.h"
#include "platform/kernel_ki/ki_abort.h"
#include "platform/kernel_ki/ki_session.h"

#include <csignal>
#include <cstring>
#include <vector>

namespace {

// Signals 11, 2, 4 and 8, in the order they are installed.
const int kPsSignals[4] = {SIGSEGV, SIGINT, SIGILL, SIGFPE};

// What one install noted, to be put back by its remove or after a jump.
struct PsSignalState {
    struct sigaction previous[4];
    int captures = 0;
    int nocheck = 0;
    int ps_use2d = 0;
};

std::vector<PsSignalState> &ps_signal_states()
{
    static std::vector<PsSignalState> states;
    return states;
}

// Takes the newest install off and puts its handlers back; its state into
// *out when asked. False when there was none.
bool ps_signal_restore(PsSignalState *out)
{
    std::vector<PsSignalState> &states = ps_signal_states();
    if (states.empty())
        return false;
    PsSignalState s = states.back();
    states.pop_back();
    for (int k = 0; k < 4; k++)
        sigaction(kPsSignals[k], &s.previous[k], nullptr);
    if (out != nullptr)
        *out = s;
    return true;
}

// A signal the handler let go back into the solid's work: its number (0:
// none) and what KABORT answered then. The writer goes on to its end (the
// kernel call under way answers that it was aborted) and the solid is
// failed afterwards, so that no frame of the writer or the kernel is
// jumped over with what it holds.
volatile std::sig_atomic_t resumed_signal = 0;
volatile std::sig_atomic_t resumed_ifail = 0;

int resume_ps_signal(int signal)
{
    if (resumed_signal != 0)
        return 1;
    int abort_code = 2, ifail = 0;
    KABORT(&abort_code, &ifail);
    resumed_ifail = ifail;
    resumed_signal = signal;
    return 1;
}

// A line to the screen and, at the error level, to the progress file.
void ps_signal_line(const char *format, int value)
{
    screen_print(format, value);
    progress_error(format, value);
}

}  // namespace

void install_ps_signal_handlers(void)
{
    PsSignalState s;
    std::memset(s.previous, 0, sizeof s.previous);
    for (int k = 0; k < 4; k++)
        sigaction(kPsSignals[k], nullptr, &s.previous[k]);
    s.captures = open_log_capture_count();
    s.nocheck = translator_options.nocheck;
    s.ps_use2d = translator_options.ps_use2d;
    // A signal that came after the last solid was taken off is no signal of
    // this one.
    if (ps_signal_states().empty())
        resumed_signal = 0;
    ps_signal_states().push_back(s);
    // The handlers before may be anyone's: the run's go in for this solid.
    install_signal_handlers();
    push_signal_recovery();
    set_signal_resume(resume_ps_signal);
}

void remove_ps_signal_handlers(void)
{
    pop_signal_recovery();
    ps_signal_restore(nullptr);
}

// The reports and the failed solid of on_ps_signal, KABORT's answer given.
static void report_ps_signal(int signal, int code, int ifail)
{
    screen_print("SIGNAL %d CODE %d caught by Parasolid signal handler \n", signal, code);
    progress_error("SIGNAL %d CODE %d caught by Parasolid signal handler \n", signal, code);
    // The recovery point is gone (with the jump, or taken off); what the
    // solid's frames held open is closed here, its lines kept with the
    // failure.
    PsSignalState s;
    if (ps_signal_restore(&s)) {
        unwind_log_captures(s.captures);
        translator_options.nocheck = s.nocheck;
        translator_options.ps_use2d = s.ps_use2d;
    }
    ps_signal_line("Error - KABORT failure %d\n", ifail);
    ps_signal_line("Attempt to resume after system error code %d\n", signal);
    ps_solid_error_flag = 1;
}

void on_ps_signal(int signal, int code)
{
    int abort_code = 2, ifail = 0;
    KABORT(&abort_code, &ifail);
    report_ps_signal(signal, code, ifail);
}

int take_resumed_ps_signal(void)
{
    int signal = resumed_signal;
    if (signal == 0)
        return 0;
    resumed_signal = 0;
    // The solid's own point is still there: it goes as a jump would take it.
    pop_signal_recovery();
    report_ps_signal(signal, 0, resumed_ifail);
    return signal;
}

int put_ps_solid_guarded(gco_data *entries, int gco_id, int *tags, int capacity, int *ntags, int *nface_bodies,
                         int *nfailed)
{
    *ntags = 0;
    // Every slot known empty, so that the bodies of a solid cut short can be
    // found and deleted.
    if (tags != nullptr && capacity > 0)
        std::memset(tags, 0, sizeof(int) * static_cast<size_t>(capacity));
    bool brep_writer = translator_options.ps_fix_osol && !translator_options.ps_use2d;
    install_ps_signal_handlers();
    int sig = SIGNAL_RECOVERY_MARK();
    if (sig == 0) {
        int status = brep_writer ? put_brep_solid_ps(entries, gco_id, tags, capacity, ntags, nface_bodies, nfailed)
                                 : put_open_solid_ps(entries, gco_id, tags, capacity, ntags, nface_bodies, nfailed);
        if (take_resumed_ps_signal() == 0) {
            remove_ps_signal_handlers();
            return status;
        }
    } else {
        on_ps_signal(sig, 0);
    }
    for (int k = 0; tags != nullptr && k < capacity; k++) {
        if (tags[k] == 0)
            continue;
        int ignored = 0;
        DELENT(&tags[k], &ignored);
        tags[k] = 0;
    }
    *ntags = 0;
    return -1;
}
