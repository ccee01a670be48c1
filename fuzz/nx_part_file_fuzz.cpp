// libFuzzer target: arbitrary bytes as an NX stand-in part file.
#include "fuzz/nx_part_file_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    walk_nx_part_file_bytes(data, size);
    return 0;
}
