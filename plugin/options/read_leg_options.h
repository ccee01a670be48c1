// The read-leg option parsers of the plug-in: before the in-process read of
// the part loaded in NX, the words of the translator that will write the
// chosen target fill the option state, so that the read sees the user's
// options. The write leg parses the same vector again in its own process.
#ifndef QX_PLUGIN_OPTIONS_READ_LEG_OPTIONS_H
#define QX_PLUGIN_OPTIONS_READ_LEG_OPTIONS_H

#include <cstddef>

// The CATIA V4 target: arguments 0 the program, 1 the NX part, 2 the CATIA
// model file, 3 the model title, option words from 4. The mask path
// (mask_size bytes, terminator included) is emptied and receives the file
// named by mask. 1 below four arguments (after the usage line; the option
// state is reset all the same), else 0: a word that cannot be used is
// reported and never changes the result.
int parse_catia_v4_read_options(int count, char **arguments, char *mask_path, size_t mask_size);

// The CADDS target: arguments 0 the program, 1 the NX part, 2 the CADDS
// part name, option words from 3; as the CATIA V4 target otherwise.
int parse_cadds_read_options(int count, char **arguments, char *mask_path, size_t mask_size);
// The CATIA V5 targets: arguments 0 the program, 1 the NX part, 2 the
// CATIA V5 file, option words from 3.
int parse_catia_v5_read_options(int count, char **arguments, char *mask_path, size_t mask_size);
// The 3D PDF target: arguments 0 the program, 1 the NX part, 2 the PDF
// file, option words from 3.
int parse_3dpdf_read_options(int count, char **arguments, char *mask_path, size_t mask_size);

// The resets of the targets: every field of the option state to the
// target's defaults, the texts of an earlier parse dropped; the progress
// file name is kept.
void reset_cadds_read_options(void);
void reset_catia_v5_read_options(void);
void reset_3dpdf_read_options(void);

// The GCO target (ZYM viewer file, XR package). The set-up: arguments 0
// the leg name, 1 the NX part, 2 the GCO file (or the package folder),
// option words from 3. It empties the mask path (mask_size bytes), resets
// the option state, applies the run-log environment (QX_PROGRESS ...),
// puts the words of a configuration file (the word qx_cfile and its
// location, or QX_CFILE) ahead of arguments 1 onward and parses them all.
// 10 below three arguments (after the usage line), -1 when the word list
// cannot be made, else 0. Exploded views are not read unless views are.
int ug_gco_options(int count, char **arguments, char *mask_path, size_t mask_size);
// The GCO parser alone, on the state as it stands: every word of
// words[0 .. count - 1], file names included (they match no word).
void parse_gco_read_options(int count, char **words, char *mask_path, size_t mask_size);
void reset_gco_read_options(void);

// Resets the fields of the CATIA V4 target's words to their defaults and
// drops the texts of an earlier parse; the progress file name is kept.
void reset_catia_v4_read_options(void);

#endif
