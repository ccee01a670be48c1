// The header record of a loaded-part export: the banner box with the
// source and target systems and the table of input and output files, on
// the screen and at the head of the progress file. arguments is the
// driver's vector (0 the leg name, 1 the NX part, 2 the output, 3 the
// CATIA title); version the translator version text.
#ifndef QX_PLUGIN_OPTIONS_TRANSLATION_HEADERS_H
#define QX_PLUGIN_OPTIONS_TRANSLATION_HEADERS_H

void print_cadds_header(char **arguments, const char *version);
void print_catia_header(char **arguments, const char *version);
// In assembly script mode the second row names the script file, which is
// fixed here (".bat" added unless the name ends in ".cmd" or ".bat") and
// kept in assy_script_file, even when quiet stops the record.
void print_gco_header(char **arguments, const char *version);
void print_3dpdf_header(char **arguments, const char *version);
void print_catia5i_header(char **arguments, const char *version);
void print_catia5_header(char **arguments, const char *version);

#endif
