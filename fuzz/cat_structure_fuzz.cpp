// libFuzzer target: arbitrary bytes as a CATIA V4 session and assembly file.
#include "fuzz/cat_structure_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    walk_cat_structure_bytes(data, size);
    return 0;
}
