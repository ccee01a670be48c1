/*
 * Parses the bytes straight from memory into a new store, then frees the facet block and the store
 * whatever the parser answers, as its status is not looked at.
 */
#include "fuzz/gco_dump_walk.h"

#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/dump_file.h"
#include "gco/store/store.h"

void walk_gco_dump_bytes(const uint8_t *data, size_t size)
{
    translator_options.quiet = 1;
    gco_block store;
    init_gco_block(&store, 1);
    int unknown = 0, facets = 0;
    ogl_fsurf **surfaces = nullptr;
    get_gco_bytes(data, int64_t(size), &store, &unknown, &facets, &surfaces);
    free_read_facet_block(&surfaces, facets);
    free_gco_block(&store);
}
