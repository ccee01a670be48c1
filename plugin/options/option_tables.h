// The option tables of the loaded-part exports: "Print of Selected and
// Default Options" in the progress file, after the parse and the mask
// file, before the NX read. One printer per target; they share every row
// but those of the target's own output. mask_path is the mask file the
// parse found (empty: none). Text rows, or the qx_options element when the
// progress file is in XML form.
#ifndef QX_PLUGIN_OPTIONS_OPTION_TABLES_H
#define QX_PLUGIN_OPTIONS_OPTION_TABLES_H

// The ZYM viewer file and XR package: prints only (the set-up applied the
// views rule).
void print_options_gco(const char *mask_path);
// The other targets, whose parsers leave the views rule to the table:
// exploded views are switched off while views are not read, then printed.
void print_options_3dpdf(const char *mask_path);
void print_options_cadds(const char *mask_path);
void print_options_catia5(const char *mask_path);

#endif
