// Body features of the NX stand-in that NX makes through its interactive
// builders (sewn sheets, flanges, bodies through curves, skins, subdivided
// faces, imported B-reps), and the parameter enquiries of subdivided
// faces, thickened sheets and patches.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_BODIES_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_BODIES_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// A SUBDIVIDE_FACE feature's face, its curves (a heap array for UF_free),
// their number, the projection type (1 along the face's normal, 2 along
// the vector) and the projection vector. 0, NX_ERR_BAD_TAG,
// NX_ERR_WRONG_TYPE, NX_ERR_BAD_ARGUMENT.
int UF_MODL_ask_subdiv_face_parms(tag_t feature, tag_t *face, tag_t **curves, int *n_curves, int *proj_type,
                                  double proj_vector[3]);
// A THICKEN_SHEET feature's sheet body (NULL_TAG once the sheet is gone)
// and its two thicknesses as heap texts "name=formula" (UF_free).
int UF_MODL_ask_thicken_sheet_parms(tag_t feature, tag_t *sheet_body, char **thickness1, char **thickness2);
// A PATCH feature's target body, its tool sheet body (NULL_TAG once gone)
// and its reverse flag.
int UF_MODL_ask_patch_body_parms(tag_t feature, tag_t *target_body, tag_t *tool_body, int *reverse_flag);

#ifdef __cplusplus
}
#endif

#endif
