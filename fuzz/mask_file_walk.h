// Takes arbitrary bytes as a mask file: reads it as v4read_vo2406 does and
// asks the kind, layer, set, tag and draft tests of a few elements. Shared
// by the libFuzzer target and the corpus replay of ctest.
#ifndef QX_FUZZ_MASK_FILE_WALK_H
#define QX_FUZZ_MASK_FILE_WALK_H

#include <cstddef>
#include <cstdint>

void walk_mask_file_bytes(const uint8_t *data, size_t size);

#endif
