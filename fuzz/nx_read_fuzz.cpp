// libFuzzer target: arbitrary bytes as an NX part read into a store with
// and without its features.
#include "fuzz/nx_read_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    read_nx_part_bytes(data, size);
    return 0;
}
