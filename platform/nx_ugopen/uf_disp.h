// Display of the NX stand-in: the work part's colour palette and its
// display system parameters.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_DISP_H
#define QX_PLATFORM_NX_UGOPEN_UF_DISP_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_DISP_rgb_model 0               // the only colour model served
#define UF_DISP_CCM_EUCLIDEAN_DISTANCE 1  // the only closest-colour method
#define UF_DISP_MAX_NAME_SIZE 32          // a palette colour's name

// Display parameters of a part, kept and saved with it. The stand-in knows
// them by position only; a new part holds 1 in values[18].
typedef struct UF_DISP_system_params_s {
    int values[24];
} UF_DISP_system_params_t, *UF_DISP_system_params_p_t;

// The palette index (1 to 216) nearest to an RGB triple (0 to 1 each); on a
// tie the lowest index.
int UF_DISP_ask_closest_color(int color_model, double clr_values[3], int closest_method, int *color_num);
// A palette colour (0 the background, 1 to 216): its name as a new heap
// string for UF_free, and its RGB values.
int UF_DISP_ask_color(int color_num, int color_model, char **color_name, double clr_values[3]);
// Redefines palette colour 1 to 216: a name of at most UF_DISP_MAX_NAME_SIZE
// characters and RGB values from 0 to 1. The palette is saved with the part.
int UF_DISP_set_color(int color_num, int color_model, const char *color_name, const double clr_values[3]);
// Makes the work part's palette current; nothing to load in the stand-in.
int UF_DISP_load_color_table(void);
// The number of palette entries, background included: 217.
int UF_DISP_ask_color_count(int *count);
int UF_DISP_ask_system_parameters(UF_DISP_system_params_t *params);
int UF_DISP_set_system_parameters(const UF_DISP_system_params_t *params);

#ifdef __cplusplus
}
#endif

#endif
