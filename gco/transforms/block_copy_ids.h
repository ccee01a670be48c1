// The id map shared by the block copy and the explosion of dittos.
#ifndef QX_GCO_BLOCK_COPY_IDS_H
#define QX_GCO_BLOCK_COPY_IDS_H

#include <cstdint>
#include <vector>

struct gco_block;

// New ids of the source ids low .. low + cells.size() - 1 (-1: not taken).
struct block_id_map {
    int32_t low = 0;
    std::vector<int32_t> cells;
};

// Appends copies of the source entries ids (ascending, each with a header)
// to target, translating the references the copies hold through the map of
// those ids. A refused kind writes `refusal` with its type and gives -1
// before anything is appended; -1 also when target cannot grow.
int append_gco_entries(gco_block *source, const std::vector<int32_t> &ids, gco_block *target,
                       const char *refusal);

#endif
