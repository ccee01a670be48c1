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

// Pieces of the table that the option tables of the family share: the
// frame (plain rows or the qx_options element), the run rows (the mask
// rows printed from the kind and layer tables given; draft_name for a
// draft chosen by name) and the output rows (axis_group_rows adds the
// remove_axis_system_groups rows).
void option_table_opening(void);
void option_table_closing(void);
void option_table_run_rows(const char *mask_file, const char *draft_name, const int *kinds, const int *layers);
void option_table_output_rows(int axis_group_rows);

// A row whose text is its own format (so that the XML form finds its
// cells), written when the condition holds.
#define OPTION_TABLE_ROW(when, text) \
    do {                             \
        if (when)                    \
            progress_options(text);  \
    } while (0)

struct translator_option_state;
// The rows of how the NX part is read (names, assemblies, PMI, views,
// attributes, reference sets, layers, facets, solids and surfaces);
// upload_KBN stands for those from the names to the publish rows. Prints
// only: the caller applies the views rule (no exploded views without
// views) beforehand.
void option_table_nx_read_rows(const translator_option_state *o);

#endif
