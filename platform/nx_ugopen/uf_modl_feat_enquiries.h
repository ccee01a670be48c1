// Enquiries of the NX stand-in that name the objects a feature holds: the
// components of a datum coordinate system and the promotion feature of a
// promoted body; promotions of component bodies.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_FEAT_ENQUIRIES_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_FEAT_ENQUIRIES_H

#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// The objects of a DATUM_CSYS feature: its coordinate system, its origin
// point, its datum axes (X, Y, Z) and datum planes (XY, YZ, ZX), in the
// order the feature holds them; a component it does not hold is NULL_TAG
// (deleting a component deletes the feature). A dead tag answers NX_ERR_BAD_TAG, any other
// feature or object NX_ERR_WRONG_TYPE, a null output NX_ERR_BAD_ARGUMENT.
int UF_MODL_ask_datum_csys_components(tag_t datum_csys_tag, tag_t *csys_tag, tag_t *origin_tag, tag_t daxes[3],
                                      tag_t dplanes[3]);
// The PROMOTION feature that holds a body (UF_OBJ_is_object_a_promotion
// is TRUE for such a body). A body of any other feature answers
// NX_ERR_NOT_FOUND, a dead tag NX_ERR_BAD_TAG, an object that is not a
// body NX_ERR_WRONG_TYPE.
int UF_MODL_ask_prom_feat_of_solid(tag_t solid, tag_t *feature);
// A PROMOTION feature of the work part over an occurrence of a solid body
// of a component in the work part's tree: its body is a copy of the
// component's body placed by the occurrence (the occurrence's layer and
// colour), a body of the work part's own. A dead tag answers
// NX_ERR_BAD_TAG; a body of the work part itself, an occurrence in another
// part or of anything but a solid body NX_ERR_WRONG_TYPE; a null output
// NX_ERR_BAD_ARGUMENT.
int UF_MODL_create_promotion(tag_t body, tag_t *promotion);

#ifdef __cplusplus
}
#endif

#endif
