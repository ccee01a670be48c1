// libFuzzer target: arbitrary bytes as the GCO dump of the solid converter.
#include "fuzz/gco_dump_convert_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    convert_gco_dump_bytes(data, size);
    return 0;
}
