// The file names of the sub-part models: one per detail and scale, unique
// within the run, kept in the run's detail list so that a detail met again
// at the same scale gets the name it was given before.
#ifndef QX_FRAME_V4WRITE_DETAIL_NAMING_H
#define QX_FRAME_V4WRITE_DETAIL_NAMING_H

#include "frame/v4write/detail_list.h"

struct gco_data;

// The longest base name (after the last separator) of a sub-part name,
// without ".model".
enum { DETAIL_BASE_NAME_LIMIT = 68 };
// The room a sub-part path needs, ".model" and the terminator included.
enum { DETAIL_PATH_ROOM = 256 };

// The sub-part file name of a detail at a scale, ending in ".model", into
// name (at least DETAIL_PATH_ROOM bytes). 1 for a new name (the caller
// writes the detail), 0 when the detail has a name at this scale already
// (name holds it), -1 when no name fits (the directory of the CATIA file
// is too long; name is empty and the error written).
int make_detail_file_name(const char *catia_file, gco_data *entries, int detail_id, int mirror, double scale,
                          char *name, detail_file_record **details);

// The name itself (without ".model") from the prefix and the part name
// (preferred when not empty) or the detail name; has_tag 0 when the detail
// has a TAG, -1 when not. 1 when a name was made, 0 when a recorded one was
// reused, -1 when it does not fit into name (name_size bytes). *fallback
// is 1 when the name had to be made from the detail's gco id.
int make_unique_detail_name(char *name, int name_size, const char *part_name, const char *detail_name, int *fallback,
                            const char *prefix, const char *catia_file, int detail_id, int has_tag, double scale,
                            int limit, detail_file_record **details);

#endif
