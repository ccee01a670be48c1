// Takes arbitrary bytes as a CATIA V4 model file and runs what
// v4read_vo2406 runs on it: the whole read pass into a store (element
// scan, masks, decoding, stand-ins) and the NX writer into a temporary
// part. Shared by the libFuzzer target and the corpus replay of ctest.
#ifndef QX_FUZZ_CAT_READ_WRITE_H
#define QX_FUZZ_CAT_READ_WRITE_H

#include <cstddef>
#include <cstdint>

void read_write_cat_model_bytes(const uint8_t *data, size_t size);

#endif
