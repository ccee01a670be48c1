// Drawings of the NX stand-in. The stand-in keeps the drawing/modelling
// display state but has no drawings yet: the walks find nothing.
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
// The drawings of the work part: none (count 0, null list).
int UF_DRAW_ask_drawings(int *num_drawings, tag_t **drawings);
// No tag is a drawing: NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE.
int UF_DRAW_ask_drawing_info(tag_t drawing, UF_DRAW_info_t *info);

#ifdef __cplusplus
}
#endif

#endif
