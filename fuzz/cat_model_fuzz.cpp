// libFuzzer target: arbitrary bytes as a CATIA V4 model file.
#include "fuzz/cat_model_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    walk_cat_model_bytes(data, size);
    return 0;
}
