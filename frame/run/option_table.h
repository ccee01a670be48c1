// The option table of v4read_vo2406 in the progress file: the options that
// differ from their defaults and the rows that are always shown, with the
// selection masks; plain rows, or qx_opt elements in the XML form.
#ifndef QX_FRAME_OPTION_TABLE_H
#define QX_FRAME_OPTION_TABLE_H

// "Print of Selected and Default Options"; mask_file is the main's mask
// file name (empty: none).
void print_option_table(const char *mask_file);

// The entity-mask rows (and with mask_print_level 2 the layer mask rows).
void print_mask_table(void);
// The same rows for any kind table (ENT_TYPE_MASK_COUNT entries; the curve
// and surface entries are bit sets of forms) and layer table (1025 layers);
// level 2 adds the layer rows.
void print_mask_rows(const int *kinds, const int *layers, int level);

#endif
