// Takes arbitrary bytes as an NX stand-in part file and reads it into a
// store as the translators do after the part file is parsed: once as
// vo2406_v4write reads it (drawings, views, sections and PMI asked for,
// features not) and once with features read as CSG solids, as the
// plug-in's read leg does with "smart". Shared by the libFuzzer target and
// the corpus replay of ctest.
#ifndef QX_FUZZ_NX_READ_WALK_H
#define QX_FUZZ_NX_READ_WALK_H

#include <cstddef>
#include <cstdint>

void read_nx_part_bytes(const uint8_t *data, size_t size);

#endif
