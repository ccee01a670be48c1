// The option table of vo2406_v4write in the progress file.
#ifndef QX_FRAME_V4WRITE_OPTION_TABLE_CATIA_H
#define QX_FRAME_V4WRITE_OPTION_TABLE_CATIA_H

// "Print of Selected and Default Options": plain rows, or the qx_options
// element in the XML form; mask_file is the main's mask file (empty: none).
// Sets read_exploded_views to 0 when no 3D views are read, and a draw
// point, line or curve type the writers do not know back to 0.
void print_option_table_catia(const char *mask_file);

#endif
