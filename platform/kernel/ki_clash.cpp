// Clash enquiries: CLENEN and CLPTFA.
#include "platform/kernel/ki_clash.h"
#include "platform/kernel/kernel_model.h"

using namespace kernel;

extern "C" {

// Both enquiries clear their one output where it is given, then pass KI_not_implemented_in_standin
// from run_call out through ifail. A null ifail ends the call before anything is written or run.
void CLENEN(const int *, const int *, int *results, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (results != nullptr)
        *results = 0;
    *ifail = run_call("CLENEN", "", [&](const KernelTestAnswer *) {
        return fail(KI_not_implemented_in_standin, "CLENEN is not served by the kernel stand-in yet");
    });
}

void CLPTFA(const double *, const int *, int *answer, int *ifail)
{
    if (ifail == nullptr)
        return;
    // Cleared ahead of run_call, so a caller that overlooks ifail reads 0 and not its old value.
    if (answer != nullptr)
        *answer = 0;
    *ifail = run_call("CLPTFA", "", [&](const KernelTestAnswer *) {
        return fail(KI_not_implemented_in_standin, "CLPTFA is not served by the kernel stand-in yet");
    });
}

}  // extern "C"
