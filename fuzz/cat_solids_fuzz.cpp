// libFuzzer target: arbitrary bytes as a CATIA V4 model of exact solids.
#include "fuzz/cat_solids_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    read_cat_solids_bytes(data, size);
    return 0;
}
