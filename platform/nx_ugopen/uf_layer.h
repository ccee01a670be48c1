// Layers of the NX stand-in: 256 per part, one of them the work layer on
// which new objects are made.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_LAYER_H
#define QX_PLATFORM_NX_UGOPEN_UF_LAYER_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_LAYER_WORK_LAYER 1       // objects are created here
#define UF_LAYER_ACTIVE_LAYER 2     // visible and selectable (a new part's layers)
#define UF_LAYER_REFERENCE_LAYER 3  // visible only
#define UF_LAYER_INACTIVE_LAYER 4   // invisible

#define UF_LAYER_MAX_CATEGORY_NAME 30

typedef struct UF_LAYER_category_info_s {
    char name[UF_LAYER_MAX_CATEGORY_NAME + 1];
    char descr[UF_UI_MAX_STRING_BUFSIZE];
    logical layer_mask[256];
} UF_LAYER_category_info_t;

// Status 1 makes the layer the work layer (the old one becomes active);
// the work layer itself can only be changed by making another the work layer.
int UF_LAYER_set_status(int layer, int status);
typedef struct UF_LAYER_status_info_s {
    int layer_number;
    int layer_status;
} UF_LAYER_status_info_t;
// The statuses of many layers in one call: a new work layer first, then the
// others in order. A pair that would change the work layer's status fails
// the call once the other pairs are applied.
int UF_LAYER_set_many_layers_status(int num_layers, const UF_LAYER_status_info_t *status_array);
int UF_LAYER_ask_status(int layer, int *status);
int UF_LAYER_ask_work_layer(int *layer);
// Layer categories of the work part (objects of type 12): a name of at most
// UF_LAYER_MAX_CATEGORY_NAME characters, unique in the part, a description
// and the layers that belong to it (layer_mask[i] for layer i + 1).
int UF_LAYER_create_category(const UF_LAYER_category_info_t *info, tag_t *category);
int UF_LAYER_ask_category_info(tag_t category, UF_LAYER_category_info_t *info);

#ifdef __cplusplus
}
#endif

#endif
