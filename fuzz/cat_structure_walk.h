// Takes arbitrary bytes as a CATIA V4 session file and as an assembly file:
// reads each into a store as v4read_vo2406 does (its referenced models
// looked for beside it). Shared by the libFuzzer target and the corpus
// replay of ctest.
#ifndef QX_FUZZ_CAT_STRUCTURE_WALK_H
#define QX_FUZZ_CAT_STRUCTURE_WALK_H

#include <cstddef>
#include <cstdint>

void walk_cat_structure_bytes(const uint8_t *data, size_t size);

#endif
