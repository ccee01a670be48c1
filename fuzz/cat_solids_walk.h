// The walk of the exact-solids fuzz target: bytes as a CATIA V4 model read
// into a store by the reader, whose solide and volume passes read every
// exact solid and volume through the solid reader.
#ifndef QX_FUZZ_CAT_SOLIDS_WALK_H
#define QX_FUZZ_CAT_SOLIDS_WALK_H

#include <cstddef>
#include <cstdint>

void read_cat_solids_bytes(const uint8_t *data, size_t size);

#endif
