// Patterns of the NX stand-in (type 10, UF_pattern_type): the content of a
// pattern part placed on the current drawing as one object, at an origin,
// scale and orientation, dependent in the drawing's sheet view.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_PATT_H
#define QX_PLATFORM_NX_UGOPEN_UF_PATT_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Placement values: the orientation's rows (9, orthonormal, never
// mirrored), the origin on the drawing (3, drawing units) and the scale
// (non-zero; negative for a mirrored placement).
#define UF_PATT_PLACEMENT_VALUES 13

// uc5823 retrieves the pattern part `file` (its name as given, '\' taken
// as '/'; ".prt" added when missing) onto the work part's current drawing.
// The pattern's name is `pattern_name`, or the file's name without folder
// and ".prt" when that is empty. Scale option 1 keeps the given scale, 2
// lets NX fit it (kept). NX_ERR_NO_DRAWING without a current drawing;
// NX_ERR_FILE_NOT_FOUND, NX_ERR_NOT_A_PART_FILE or NX_ERR_DAMAGED_PART_FILE
// for the file; NX_ERR_BAD_ARGUMENT for bad placement values or option.
int uc5823(const char *file, const char *pattern_name, int scale_option,
           const double placement[UF_PATT_PLACEMENT_VALUES], tag_t *pattern);
// uc5822 gives back a pattern's name, its pattern part's file, its view
// dependency (1: dependent in the sheet view of its drawing, 0 not), layer
// and retrieve status (1: retrieved, its file still readable; 2: its file
// is gone), and, when placement is not null, its placement values.
int uc5822(tag_t pattern, char pattern_name[UF_OBJ_NAME_BUFSIZE], char archive_name[MAX_FSPEC_BUFSIZE],
           int *view_dependency, int *layer, int *retrieve_status, double placement[UF_PATT_PLACEMENT_VALUES]);
// A pattern's three display parameters (0 or 1 each): its origin marker,
// its boundary and its content's own display. Kept and saved.
int UF_PATT_set_params(tag_t pattern, int origin_marker, int boundary, int content_display);
int UF_PATT_ask_params(tag_t pattern, int *origin_marker, int *boundary, int *content_display);
// How many objects the pattern part held when it was retrieved.
int UF_PATT_ask_content_count(tag_t pattern, int *count);

#ifdef __cplusplus
}
#endif

#endif
