// The walk of the converter fuzz target: bytes as the GCO dump file the NX
// writer hands the solid converter, converted as solidconv361 does with
// its default words, the transmit file it makes removed again.
#ifndef QX_FUZZ_GCO_DUMP_CONVERT_WALK_H
#define QX_FUZZ_GCO_DUMP_CONVERT_WALK_H

#include <cstddef>
#include <cstdint>

void convert_gco_dump_bytes(const uint8_t *data, size_t size);

#endif
