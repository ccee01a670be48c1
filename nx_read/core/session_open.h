// NX session start and part opening of the NX reader.
#ifndef QX_NX_READ_CORE_SESSION_OPEN_H
#define QX_NX_READ_CORE_SESSION_OPEN_H

#include "platform/nx_ugopen/uf_defs.h"

// Initialises NX when needed, judges the release for PMI, restores the
// load options file and sets the assembly load options. -1 when NX cannot
// be initialised, else the status of setting (or, with QXL_DEBUG, asking
// back) the options.
int start_ug_session(void);

// Finds the part file of a component of the input part; 0 and a new heap
// name (without an appended ".prt") in *part_name, else the last NX status.
int open_component_part_ug(const char *component, const char *input_part, char **part_name);

// Opens the part to read: 0, or -1 after the error lines.
int open_input_part_ug(const char *name);

// Opens a part (and the JT files of its components when asked), taking the
// model units from it: 0, -1 for a missing or too long path, else the NX
// status of the last open.
int RD_opn_UG(const char *path);

// The tag of the part being read: the displayed part inside the plug-in,
// else the loaded part of that name; NULL_TAG (with a line) when none.
tag_t ask_read_part_tag(const char *part_name);

// Longest part file name NX takes.
enum { NX_PART_PATH_MAX = 1156 };

#endif
