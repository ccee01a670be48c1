// Takes arbitrary bytes as an NX stand-in part file: opens it as the NX
// reader does, walks every object it holds, saves it under another name
// and opens that again, which must succeed. Shared by the libFuzzer target
// and the corpus replay of ctest.
#ifndef QX_FUZZ_NX_PART_FILE_WALK_H
#define QX_FUZZ_NX_PART_FILE_WALK_H

#include <cstddef>
#include <cstdint>

void walk_nx_part_file_bytes(const uint8_t *data, size_t size);

#endif
