// The drafting calls of the NX stand-in that answer for PMI
// (platform/nx_pmi): whether an object is a PMI display instance or PMI
// inherited from a component, and an annotation's lettering. The stand-in
// inherits no PMI into assemblies.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_DRF_PMI_H
#define QX_PLATFORM_NX_UGOPEN_UF_DRF_PMI_H

#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Set for a PMI display instance, clear for any other live object.
int UF_DRF_is_pmi_display_instance(tag_t object, logical *is_display_instance);
// Clear for every live object (nothing is inherited in the stand-in).
int UF_DRF_is_inherited_pmi(tag_t object, logical *is_inherited);
// NULL_TAG for a PMI display instance (none is inherited);
// NX_ERR_WRONG_TYPE for an object that is no PMI display instance.
int UF_DRF_ask_parent_of_inherited_pmi(tag_t object, tag_t *parent);

// An annotation's lettering: general text size (part units), aspect
// ratio, font index and colour (red, green, blue in [0, 1]).
typedef struct UF_DRF_lettering_preferences_s {
    double general_text_size;
    double aspect_ratio;
    int font;
    double color[3];
} UF_DRF_lettering_preferences_t, *UF_DRF_lettering_preferences_p_t;
// Of a PMI display instance; a drafting object that is none answers
// NX_ERR_NOT_SUPPORTED (its lettering is not served through this call),
// any other object NX_ERR_WRONG_TYPE.
int UF_DRF_ask_lettering_preferences(tag_t object, UF_DRF_lettering_preferences_p_t preferences);

#ifdef __cplusplus
}
#endif

#endif
