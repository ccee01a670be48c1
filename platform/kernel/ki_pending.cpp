// Kernel routines that later slices of the stand-in serve: each answers
// KI_not_implemented_in_standin, zeroing its single-value outputs, and is
// journaled like every routine.
#include "platform/kernel/ki_pending.h"
#include "platform/kernel/kernel_model.h"

using namespace kernel;

namespace {

int pending(const char *routine)
{
    return run_call(routine, "", [&](const KernelTestAnswer *) {
        return fail(KI_not_implemented_in_standin, "%s is not served by the kernel stand-in yet", routine);
    });
}

}  // namespace

extern "C" {

void KABORT(const int *, int *ifail)
{
    if (ifail != nullptr)
        *ifail = pending("KABORT");
}

}  // extern "C"
