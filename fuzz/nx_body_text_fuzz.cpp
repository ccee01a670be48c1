// libFuzzer target: arbitrary bytes as the B-rep text of a part's body.
#include "fuzz/nx_body_text_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    walk_nx_body_text_bytes(data, size);
    return 0;
}
