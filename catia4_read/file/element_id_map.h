// The CATIA-id map of a read: for each element address of the model (its
// DATA address in double words) the store entry read from it, -1 while none.
// The elements of a model lie 8 to 40 double words apart, so a cell for every
// double word of the DATA section (4 bytes each, 6.5 MB for a model of
// 100,000 elements) held mostly -1 while the whole store was being filled;
// the map keeps only the addresses given an entry, in an open table of 8
// bytes a place, an eighth to a half of it free.
#ifndef QX_CATIA4_READ_FILE_ELEMENT_ID_MAP_H
#define QX_CATIA4_READ_FILE_ELEMENT_ID_MAP_H

#include <cstdint>

struct cat_id_cell {
    int32_t element;  // 0: a free place
    int32_t id;
};

struct cat_id_map {
    cat_id_cell *cells;  // places, a power of two of them
    uint32_t mask;       // places - 1
    uint32_t shift;      // 32 less the bits of a place's number
    uint32_t used;       // places with an element
    int32_t bound;       // the model's highest element address
    uint32_t lost;       // addresses given an entry that found no room
};

// A map for addresses 1 .. bound with room for about `expected` elements
// before it grows; 0, or -1 when it cannot be allocated (the map is then
// empty and owns nothing).
int init_cat_id_map(cat_id_map *map, int bound, int expected);
// A copy of from in to, places and all (to owns nothing before): 0, or -1
// when the places cannot be had (to is then empty and owns nothing).
int copy_cat_id_map(cat_id_map *to, const cat_id_map *from);
// Gives the map's places back; the map is empty after.
void free_cat_id_map(cat_id_map *map);
// Grows the places to twice as many (the slow path of set_cat_id): 0, or -1
// when they cannot be had (the map keeps its places).
int grow_cat_id_map(cat_id_map *map);

// The model's highest element address: every other address a caller takes
// from the model is checked against it first.
inline int cat_id_bound(const cat_id_map *map)
{
    return map->bound;
}

inline uint32_t cat_id_place(const cat_id_map *map, int element)
{
    // The high bits of the product: near addresses land far apart.
    return uint32_t(uint64_t(uint32_t(element) * 0x9E3779B1u) >> map->shift) & map->mask;
}

// The entry read from element, -1 while none. Address 0 answers -bound, as
// the first cell of the flat map did (its readers take it for no entry).
inline int cat_id_of(const cat_id_map *map, int element)
{
    if (element <= 0)
        return element == 0 ? -map->bound : -1;
    if (!map->cells)
        return -1;
    for (uint32_t at = cat_id_place(map, element);; at = (at + 1) & map->mask) {
        const cat_id_cell &c = map->cells[at];
        if (c.element == element)
            return c.id;
        if (c.element == 0)
            return -1;
    }
}

// Sets element's entry (-1: none). Addresses below 1 are not kept. 0, or
// -1 when a new address finds no room (the map keeps what it had and counts
// the address in `lost`).
inline int set_cat_id(cat_id_map *map, int element, int id)
{
    if (element <= 0)
        return 0;
    if (!map->cells) {
        map->lost += id != -1;
        return -1;
    }
    for (uint32_t at = cat_id_place(map, element);; at = (at + 1) & map->mask) {
        cat_id_cell &c = map->cells[at];
        if (c.element == element) {
            c.id = id;
            return 0;
        }
        if (c.element == 0)
            break;
    }
    // No entry yet: -1 is what the map answers already.
    if (id == -1)
        return 0;
    if (8 * (uint64_t(map->used) + 1) > 7 * (uint64_t(map->mask) + 1) && grow_cat_id_map(map) != 0) {
        // Counted, so that the read can say it is incomplete: the element
        // would otherwise be taken as never read.
        ++map->lost;
        return -1;
    }
    uint32_t at = cat_id_place(map, element);
    while (map->cells[at].element != 0)
        at = (at + 1) & map->mask;
    map->cells[at].element = element;
    map->cells[at].id = id;
    ++map->used;
    return 0;
}

#endif
