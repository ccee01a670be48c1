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
    ps_signal_states().push_back(s);
    // The handlers before may be anyone's: the run's go in for this solid.
    install_signal_handlers();
    push_signal_recovery();
}

void remove_ps_signal_handlers(void)
{
    pop_signal_recovery();
    ps_signal_restore(nullptr);
}

void on_ps_signal(int signal, int code)
{
    screen_print("SIGNAL %d CODE %d caught by Parasolid signal handler \n", signal, code);
    progress_error("SIGNAL %d CODE %d caught by Parasolid signal handler \n", signal, code);
    // The recovery point went with the jump; what the solid's frames held
    // open is closed here, its lines kept with the failure.
    PsSignalState s;
    if (ps_signal_restore(&s)) {
        unwind_log_captures(s.captures);
        translator_options.nocheck = s.nocheck;
        translator_options.ps_use2d = s.ps_use2d;
    }
    int abort_code = 2, ifail = 0;
    KABORT(&abort_code, &ifail);
    ps_signal_line("Error - KABORT failure %d\n", ifail);
    ps_signal_line("Attempt to resume after system error code %d\n", signal);
    ps_solid_error_flag = 1;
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
        remove_ps_signal_handlers();
        return status;
    }
    on_ps_signal(sig, 0);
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
