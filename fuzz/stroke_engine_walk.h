// Takes arbitrary bytes as a GCO dump (text or binary) and runs the PMI
// stroke engine on the store it reads, with the preprocessing and the
// stroking passes on, as a loaded-part export does before it writes its dump.
// Shared by the libFuzzer target and the corpus replay of ctest.
#ifndef QX_FUZZ_STROKE_ENGINE_WALK_H
#define QX_FUZZ_STROKE_ENGINE_WALK_H

#include <cstddef>
#include <cstdint>

void walk_stroke_engine_bytes(const uint8_t *data, size_t size);

#endif
