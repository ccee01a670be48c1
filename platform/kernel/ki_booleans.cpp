// Booleans of solids: union.
#include "platform/kernel/ki_body_ops.h"
#include "platform/kernel/kernel_model.h"

using namespace kernel;

extern "C" {

// Clears whichever result places are given, then answers KI_not_implemented_in_standin through
// run_call. Without ifail the code has nowhere to go, so nothing is written or run.
void UNIBYS(const int *, const int *, int *results, int *n_results, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (results != nullptr)
        *results = 0;
    if (n_results != nullptr)
        *n_results = 0;
    *ifail = run_call("UNIBYS", "", [&](const KernelTestAnswer *) {
        return fail(KI_not_implemented_in_standin, "UNIBYS is not served by the kernel stand-in yet");
    });
}

}  // extern "C"
