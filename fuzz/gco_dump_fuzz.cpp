// libFuzzer target: arbitrary bytes as a GCO dump file.
#include "fuzz/gco_dump_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    walk_gco_dump_bytes(data, size);
    return 0;
}
