// Per-model colour tables of the CATIA V4 reader driver, released at the end
// of every model together with the font map.
#ifndef QX_CATIA4_READ_CAT_COLOUR_CACHES_H
#define QX_CATIA4_READ_CAT_COLOUR_CACHES_H

struct cat_colour_caches {
    void *colour_index_map;  // colour index by layer and element type
    void *colour_cache;      // colour found per key of the colour visualisation mode
    int colour_cache_count;
    void *view_by_bpln_cache;  // view found per background plane
    int view_by_bpln_count;
    void *model_colours;      // the model's colour table
    int model_colours_state;  // 1 built from the model, -1 not yet looked for
};

extern cat_colour_caches g_cat_colour_caches;

// Each frees its block (malloc'ed by the driver), clears the pointer and
// does nothing when the pointer is already clear.
void release_cat_colour_index_map(void);
void release_cat_colour_cache(void);
void release_cat_view_by_bpln_cache(void);
void release_cat_colours(void);

#endif
