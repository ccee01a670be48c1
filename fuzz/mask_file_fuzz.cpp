// libFuzzer target: arbitrary bytes as a mask file.
#include "fuzz/mask_file_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    walk_mask_file_bytes(data, size);
    return 0;
}
