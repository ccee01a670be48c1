// Fault signals inside kernel calls: in a child process, SIGFPE and
// SIGSEGV raised in a chosen kernel call end that solid with the solid
// error flag set, the next solid is written, the handlers in place before
// are back afterwards, and the progress file has the solid's lines.
#include "parasolid/write/ps_signal_handler.h"

#include "brep/prep/log_capture.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_solid_fixtures.h"

#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

void ps_signal_test_handler(int) {}

// What the child found, one bit a fault; 0 when all held.
enum {
    SIGNAL_CHILD_FIRST_NOT_FAILED = 1,
    SIGNAL_CHILD_NO_FLAG = 2,
    SIGNAL_CHILD_NEXT_NOT_WRITTEN = 4,
    SIGNAL_CHILD_HANDLERS_NOT_BACK = 8,
    SIGNAL_CHILD_LINES_MISSING = 16,
    SIGNAL_CHILD_STATE_LEFT = 32,
    SIGNAL_CHILD_BODIES_LEFT = 64
};

// Two open boxes written one after the other, the signal raised in the
// first one's `routine`.
int ps_signal_child(const char *routine, int signal)
{
    kernel_test_reset();
    reset_ps_kernel_environment();
    define_ps_attribute_tags();
    translator_options.scale_factor = 1000;
    translator_options.units_factor = 1;
    translator_options.brep_prep = 1111;
    translator_options.pssew = 260198;
    translator_options.ps_use2d = 0;
    translator_options.ps_fix_osol = 0;
    // Handlers of the test's own, to be found again afterwards.
    struct sigaction mine;
    std::memset(&mine, 0, sizeof mine);
    mine.sa_handler = ps_signal_test_handler;
    sigaction(SIGFPE, &mine, nullptr);
    sigaction(SIGSEGV, &mine, nullptr);
    int result = 0;
    PsLogCapture log;
    gco_block first{}, second{};
    init_gco_block(&first, 1);
    init_gco_block(&second, 1);
    make_brep_solid_fixture("open_box", &first);
    make_brep_solid_fixture("open_box", &second);
    kernel_test_raise_signal(routine, signal);
    int tags[64], ntags = 0, bodies = 0, failed = 0;
    ps_solid_error_flag = 0;
    int nocheck = translator_options.nocheck;
    int status = put_ps_solid_guarded(first.gco_data, 0, tags, 64, &ntags, &bodies, &failed);
    if (status != -1 || ntags != 0)
        result |= SIGNAL_CHILD_FIRST_NOT_FAILED;
    if (ps_solid_error_flag != 1)
        result |= SIGNAL_CHILD_NO_FLAG;
    if (open_log_capture_count() != 0 || translator_options.nocheck != nocheck || recovery_top != nullptr)
        result |= SIGNAL_CHILD_STATE_LEFT;
    // Nothing the first solid made is left in the kernel.
    int n_bodies = 0;
    for (int tag = 1; tag < 2000; tag++) {
        int type = 0;
        if (PK_BODY_ask_type(tag, &type) == 0)
            n_bodies++;
    }
    if (n_bodies != 0)
        result |= SIGNAL_CHILD_BODIES_LEFT;
    ps_solid_error_flag = 0;
    status = put_ps_solid_guarded(second.gco_data, 0, tags, 64, &ntags, &bodies, &failed);
    int type = 0, ifail = 0;
    if (status == 0 && ntags == 1)
        ENBYTY(&tags[0], &type, &ifail);
    if (status != 0 || ntags != 1 || type != KI_body_sheet || ps_solid_error_flag != 0)
        result |= SIGNAL_CHILD_NEXT_NOT_WRITTEN;
    struct sigaction now;
    sigaction(SIGFPE, nullptr, &now);
    if (now.sa_handler != ps_signal_test_handler)
        result |= SIGNAL_CHILD_HANDLERS_NOT_BACK;
    sigaction(SIGSEGV, nullptr, &now);
    if (now.sa_handler != ps_signal_test_handler)
        result |= SIGNAL_CHILD_HANDLERS_NOT_BACK;
    std::string text = log.text();
    std::string caught = "SIGNAL " + std::to_string(signal) + " CODE 0 caught by Parasolid signal handler \n";
    std::string resume = "Attempt to resume after system error code " + std::to_string(signal) + "\n";
    if (text.find(caught) == std::string::npos || text.find(resume) == std::string::npos ||
        text.find("Error - KABORT failure 0\n") == std::string::npos)
        result |= SIGNAL_CHILD_LINES_MISSING;
    free_gco_block(&first);
    free_gco_block(&second);
    return result;
}

struct SignalCase {
    const char *routine;
    int signal;
};

TEST(PsSignalHandler, FaultInAKernelCallEndsOneSolid)
{
    // In the face creator, in the sewing (inside a log capture of nothing but
    // its own), and in the deletion of the summary.
    const SignalCase cases[] = {
        {"CRTSFA", SIGFPE}, {"CRTSFA", SIGSEGV}, {"PK_BODY_sew_bodies", SIGFPE}, {"PK_BODY_sew_bodies", SIGSEGV}};
    for (const SignalCase &c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.signal));
        fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            _exit(ps_signal_child(c.routine, c.signal));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(0, WEXITSTATUS(status));
    }
}

// A signal sent into a kernel call is let go back into it: the call answers
// that it was aborted and the writers go on to their ends, so that nothing
// the writers or the kernel held is jumped over. Run in this process, the
// leak checker then finds nothing (a jump out of the handler left the
// writers' and the kernel's arrays behind).
// The options the child sets, put back when this process runs it: the
// tests after it read the defaults.
struct ChildOptionsGuard {
    translator_option_state kept;
    ChildOptionsGuard()
    {
        const translator_option_state &o = translator_options;
        kept.scale_factor = o.scale_factor, kept.units_factor = o.units_factor, kept.brep_prep = o.brep_prep;
        kept.pssew = o.pssew, kept.ps_use2d = o.ps_use2d, kept.ps_fix_osol = o.ps_fix_osol;
    }
    ~ChildOptionsGuard()
    {
        translator_option_state &o = translator_options;
        o.scale_factor = kept.scale_factor, o.units_factor = kept.units_factor, o.brep_prep = kept.brep_prep;
        o.pssew = kept.pssew, o.ps_use2d = kept.ps_use2d, o.ps_fix_osol = kept.ps_fix_osol;
    }
};

TEST(PsSignalHandler, AbortedKernelCallLeavesNothingAllocated)
{
    ChildOptionsGuard options;
    struct sigaction fpe, segv;
    sigaction(SIGFPE, nullptr, &fpe);
    sigaction(SIGSEGV, nullptr, &segv);
    const SignalCase cases[] = {{"CRTSFA", SIGFPE}, {"PK_BODY_sew_bodies", SIGSEGV}};
    for (const SignalCase &c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.signal));
        EXPECT_EQ(0, ps_signal_child(c.routine, c.signal));
        EXPECT_EQ(nullptr, recovery_top);
        // The modelling library's arrays of the session's shapes are held
        // through pointers before their first element, which the checker
        // does not follow: the session lets them go first.
        kernel_test_reset();
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_EQ(0, __lsan_do_recoverable_leak_check());
#endif
    }
    sigaction(SIGFPE, &fpe, nullptr);
    sigaction(SIGSEGV, &segv, nullptr);
}

}  // namespace
