// libFuzzer target: arbitrary bytes as a GCO dump whose model dimensions
// the PMI stroke engine preprocesses and strokes.
#include "fuzz/stroke_engine_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    walk_stroke_engine_bytes(data, size);
    return 0;
}
