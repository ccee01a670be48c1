/*
 * Frees the colour blocks of one model and sets their fields back to the starting values, so that
 * the next model begins with none and a repeated release is harmless.
 */
#include "catia4_read/file/cat_colour_caches.h"

#include <cstdlib>

cat_colour_caches g_cat_colour_caches = {nullptr, nullptr, 0, nullptr, 0, nullptr, -1};

void release_cat_colour_index_map(void)
{
    free(g_cat_colour_caches.colour_index_map);
    g_cat_colour_caches.colour_index_map = nullptr;
}

void release_cat_colour_cache(void)
{
    free(g_cat_colour_caches.colour_cache);
    g_cat_colour_caches.colour_cache = nullptr;
    // The count falls with the pointer, so it never describes a freed block.
    g_cat_colour_caches.colour_cache_count = 0;
}

void release_cat_view_by_bpln_cache(void)
{
    free(g_cat_colour_caches.view_by_bpln_cache);
    g_cat_colour_caches.view_by_bpln_cache = nullptr;
    g_cat_colour_caches.view_by_bpln_count = 0;
}

void release_cat_colours(void)
{
    // A model without a table must be looked at again too.
    free(g_cat_colour_caches.model_colours);
    g_cat_colour_caches.model_colours = nullptr;
    g_cat_colour_caches.model_colours_state = -1;
}
