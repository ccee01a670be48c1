// libFuzzer target: arbitrary bytes as a CATIA V4 model file, read into a
// store and written as an NX part, as v4read_vo2406 does.
#include "fuzz/cat_read_write.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    read_write_cat_model_bytes(data, size);
    return 0;
}
