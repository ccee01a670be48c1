// The store's small blocks (entity headers, attribute lists, items, value
// cells and texts, point and string records): a translation makes several
// per entity, so they come from large chunks without a header per block
// and, when released, wait by size for the next one of that size. The
// chunks go back to the system when the last block is released.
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
void gco_pool_free(void *block, size_t bytes);

// A pool copy of a text ("" for a null text); released with
// gco_pool_free_text.
char *gco_pool_text(const char *text);
void gco_pool_free_text(char *text);

// The shared copy of an attribute name, cut to `max` characters; a null
// name gives "". Names are never released: a run has few distinct names.
const char *gco_shared_name(const char *name, size_t max);

#endif
