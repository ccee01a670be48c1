// The CATIA-id map's places: made for the elements a model counts, grown
// by doubling when more addresses come, given back after the read.
#include "catia4_read/file/element_id_map.h"

#include <cstdlib>
#include <cstring>

namespace {
// Zeroed places (every one free), 2^bits of them; null when not had.
cat_id_cell *new_places(uint32_t bits)
{
    return static_cast<cat_id_cell *>(calloc(size_t(1) << bits, sizeof(cat_id_cell)));
}

void set_places(cat_id_map *map, cat_id_cell *cells, uint32_t bits)
{
    map->cells = cells;
    map->mask = uint32_t((uint64_t(1) << bits) - 1);
    map->shift = 32 - bits;
}
}  // namespace

int init_cat_id_map(cat_id_map *map, int bound, int expected)
{
    map->cells = nullptr;
    map->mask = 0;
    map->shift = 32;
    map->used = 0;
    map->lost = 0;
    map->bound = bound < 0 ? 0 : bound;
    // Room for the expected elements at seven eighths full at most.
    const uint64_t wanted = uint64_t(expected > 0 ? expected : 0) * 9 / 8 + 1;
    uint32_t bits = 6;
    while (bits < 31 && (uint64_t(1) << bits) < wanted)
        ++bits;
    cat_id_cell *cells = new_places(bits);
    if (!cells)
        return -1;
    set_places(map, cells, bits);
    return 0;
}

int copy_cat_id_map(cat_id_map *to, const cat_id_map *from)
{
    *to = *from;
    to->cells = nullptr;
    if (!from->cells)
        return 0;
    const size_t places = size_t(from->mask) + 1;
    to->cells = static_cast<cat_id_cell *>(malloc(places * sizeof(cat_id_cell)));
    if (!to->cells) {
        to->used = 0;
        return -1;
    }
    memcpy(to->cells, from->cells, places * sizeof(cat_id_cell));
    return 0;
}

void free_cat_id_map(cat_id_map *map)
{
    free(map->cells);
    map->cells = nullptr;
    map->mask = 0;
    map->shift = 32;
    map->used = 0;
}

int grow_cat_id_map(cat_id_map *map)
{
    const uint32_t bits = 33 - map->shift;
    if (bits > 31)
        return -1;
    cat_id_cell *cells = new_places(bits);
    if (!cells)
        return -1;
    cat_id_map grown = *map;
    set_places(&grown, cells, bits);
    for (uint64_t k = 0; k <= map->mask; ++k) {
        const cat_id_cell &c = map->cells[k];
        if (c.element == 0)
            continue;
        uint32_t at = cat_id_place(&grown, c.element);
        while (cells[at].element != 0)
            at = (at + 1) & grown.mask;
        cells[at] = c;
    }
    free(map->cells);
    *map = grown;
    return 0;
}
