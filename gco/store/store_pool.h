// The store's small blocks (entity headers, attribute lists, items, value
// cells and texts, point and string records): a translation makes several
// per entity, so they come from large chunks of blocks of one size, without
// a header per block; a released block waits in its chunk for the next
// block of that size. A chunk goes back to the system when its last block
// is released (the last chunk of a size stays for the next blocks), so
// that releasing what a pass no longer needs lowers the run's memory.
//
// A block is released with the size it was asked for or a smaller one. A
// block that did not come from the pool (made with malloc elsewhere) is
// handed to free() when released.
#ifndef QX_GCO_STORE_POOL_H
#define QX_GCO_STORE_POOL_H

#include <cstddef>

// A zeroed block of `bytes`; null without memory. Blocks larger than the
// pool's sizes come from malloc.
void *gco_pool_alloc(size_t bytes);
// The same for the parts of an entity's record (a point, a string, its
// sections and their points): they come from chunks of their own, so that
// records given back free whole chunks. Released with gco_pool_free.
void *gco_pool_alloc_record(size_t bytes);
// The same for entity headers, which live as long as their entries: apart
// from the attribute lists and cells of their size, which a pass gives back
// while the headers stay, so that those free whole chunks too.
void *gco_pool_alloc_header(size_t bytes);
void gco_pool_free(void *block, size_t bytes);
// The chunks of 256 KiB the pool holds now.
size_t gco_pool_chunks(void);

// A pool copy of a text ("" for a null text); released with
// gco_pool_free_text.
char *gco_pool_text(const char *text);
void gco_pool_free_text(char *text);

// The shared copy of an attribute name, cut to `max` characters; a null
// name gives "". Names are never released: a run has few distinct names.
const char *gco_shared_name(const char *name, size_t max);

#endif
