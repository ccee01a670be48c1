// libFuzzer target: bytes as a profile and a guide swept by the kernel stand-in.
#include "fuzz/kernel_sweeps_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    sweep_kernel_bytes(data, size);
    return 0;
}
