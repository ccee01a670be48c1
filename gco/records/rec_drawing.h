// The DRAWING record (type 14): a sheet with its extents, scale, views and
// the layer and entity-type masks that choose what it shows.
#ifndef QX_GCO_REC_DRAWING_H
#define QX_GCO_REC_DRAWING_H

#include <cstdint>

struct sheet_point {
    double x;
    double y;
};

struct sheet_extents {
    sheet_point min_extent;
    sheet_point max_extent;
};

struct drawing {
    int32_t ent_type;  // 14
    char *name;        // owned
    int32_t number;
    double units;
    sheet_extents extents;
    double scale;
    int32_t view_count;
    int32_t *view_ids;          // gco ids of the drawing's views
    int32_t layer_mask_count;   // bits of layer_mask
    uint16_t *layer_mask;       // gco_mask_words(layer_mask_count) words
    int32_t entity_mask_count;  // bits of entity_mask
    uint16_t *entity_mask;      // gco_mask_words(entity_mask_count) words
    int32_t creation_date;
    int32_t last_modification_date;
};

// Number of 16-bit words that hold a mask of `bits` bits: (bits + 15) / 16,
// none for a count below 1. Every function that sizes, copies, prints or
// dumps a drawing or view mask uses this one rule.
int32_t gco_mask_words(int32_t bits);

// A new mask of gco_mask_words(bits) words copied from `source` (zeros where
// it is null), or every bit set when `all_set`. Null for no words or when it
// cannot be allocated (*failed then set).
uint16_t *gco_make_mask(int32_t bits, const uint16_t *source, int all_set, int *failed);

// Prints "<int*>\t\t rd-><name> = " and each word as "%d," on one line.
void print_gco_mask(const char *name, const uint16_t *mask, int32_t words);

// Prints the four "<double>\t rd->extents...." lines of a drawing or view.
void print_sheet_extents(const sheet_extents *extents);

// Modes: -1 defaults ("GCODRAWING", A0 sheet 118.9 x 84.1, 256-bit masks all
// set, dates now), 0 zeroed, 1000 (const char *name, int number, double
// units, double min_x, double min_y, double max_x, double max_y, double
// scale, int view_count, const int32_t *view_ids, int layer_mask_count,
// const uint16_t *layer_mask, int entity_mask_count, const uint16_t
// *entity_mask, int creation_date, int last_modification_date).
drawing *create_drawing(int mode, ...);
drawing *copy_drawing(drawing **address);
void free_drawing(drawing **address);
void print_drawing(const drawing *rd);

#endif
