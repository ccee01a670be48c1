// Drawings of the NX stand-in (type 62, UF_drawing_type) and the
// drawing/modelling display state. Each drawing has its sheet view, a view
// named "<NAME>@0" with the drawing's name; a part has at most one current
// drawing, saved with it.
#ifndef QX_PLATFORM_NX_UF_DRAW_H
#define QX_PLATFORM_NX_UF_DRAW_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_DRAW_MODELING_STATE 1
#define UF_DRAW_DRAWING_STATE 2

typedef struct UF_DRAW_info_s {
    int drawing_units;
    double size[2];
    double drawing_scale;
    int projection_angle;  // 1 first angle, 2 third angle
} UF_DRAW_info_t;

// 1 modelling, 2 drawing; anything else NX_ERR_BAD_ARGUMENT.
int UF_DRAW_set_display_state(int state);
int UF_DRAW_ask_display_state(int *state);
// A new drawing of the work part, named (1 to UF_OBJ_NAME_NCHARS - 2
// characters, NX_ERR_EXISTS when the part has a drawing or view of that
// name or of its sheet view's), sized in its own units (width and height
// > 0), scale > 0, units 1 mm or 2 inch, angle 1 first or 2 third:
// anything else NX_ERR_BAD_ARGUMENT. It becomes current and the display
// goes to the drawing.
int UF_DRAW_create_drawing(const char *drawing_name, const UF_DRAW_info_t *info, tag_t *drawing);
// The work part's current drawing; NULL_TAG when it has none.
int UF_DRAW_ask_current_drawing(tag_t *drawing);
// Makes a drawing of the work part current and shows the drawing display.
int UF_DRAW_open_drawing(tag_t drawing);
// The drawings of the work part in creation order (count 0 and a null
// list when it has none; else a list for UF_free).
int UF_DRAW_ask_drawings(int *num_drawings, tag_t **drawings);
// A drawing's size, scale, units and projection angle; NX_ERR_BAD_TAG or
// NX_ERR_WRONG_TYPE for another tag.
int UF_DRAW_ask_drawing_info(tag_t drawing, UF_DRAW_info_t *info);

#ifdef __cplusplus
}
#endif

#endif
