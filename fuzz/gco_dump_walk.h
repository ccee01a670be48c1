// Takes arbitrary bytes as a GCO dump file and reads it into a store, as
// the converter that reads the NX solid writer's dump does. Shared by the
// libFuzzer target and the corpus replay of ctest.
#ifndef QX_FUZZ_GCO_DUMP_WALK_H
#define QX_FUZZ_GCO_DUMP_WALK_H

#include <cstddef>
#include <cstdint>

void walk_gco_dump_bytes(const uint8_t *data, size_t size);

#endif
