// Font tables of the NX stand-in. Each part has one font table, the object
// of type 27 that UF_OBJ_cycle_objs_in_part finds (made when first asked
// for); it starts with "blockfont" at position 1.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_UGFONT_H
#define QX_PLATFORM_NX_UGOPEN_UF_UGFONT_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_font_table_type 27
#define UF_UGFONT_MAX_FONTS 255

int UF_UGFONT_ask_number_of_fonts(tag_t font_table, int *count);
// The name of the font at `index` (from 1), for UF_free; NX_ERR_BAD_ARGUMENT
// outside 1 to the count.
int UF_UGFONT_ask_font_name(tag_t font_table, int index, char **font_name);
// Adds a font by name and gives its position; a name already in the table
// gives its position; a name the session does not know gives
// NX_ERR_UNKNOWN_FONT.
int UF_UGFONT_add_font(tag_t font_table, int *index, const char *font_name);

#ifdef __cplusplus
}
#endif

#endif
