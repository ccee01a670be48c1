// Drafting-object enquiries of the NX stand-in. The stand-in makes no
// drafting objects (type 25) and keeps no font tables (type 27) yet: the
// calls refuse every tag, as stated for each.
#ifndef QX_PLATFORM_NX_UF_DRF_H
#define QX_PLATFORM_NX_UF_DRF_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_font_table_type 27

typedef struct UF_DRF_draft_aid_text_info_s {
  int text_type;
  int num_lines;
  char **text;
  int font;            // index into the part's font table
  double origin[3];
} UF_DRF_draft_aid_text_info_t;

// The texts of a drafting aid: NX_ERR_BAD_TAG for a dead tag,
// NX_ERR_WRONG_TYPE for every live object.
int UF_DRF_ask_draft_aid_text_info(tag_t draft_aid, int *num_text,
                                   UF_DRF_draft_aid_text_info_t **text_info);
int UF_DRF_free_text(int num_text, UF_DRF_draft_aid_text_info_t **text_info);
// The name of font `index` of a font table: NX_ERR_BAD_TAG or
// NX_ERR_WRONG_TYPE (no font tables).
int UF_UGFONT_ask_font_name(tag_t font_table, int index, char **font_name);

#ifdef __cplusplus
}
#endif

#endif
