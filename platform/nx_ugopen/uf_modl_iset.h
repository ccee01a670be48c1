// Instance sets of the NX stand-in: form features (uf_modl_holes.h,
// uf_modl_pockets.h) repeated round an axis or along the WCS's X and Y. The
// set is a feature of its own (CIRCULAR_ISET, LINEAR_ISET) whose
// parameters are expressions like every feature's; each place of the
// pattern is an "INSTANCE" feature of each repeated feature, named
// "INSTANCE[k]", the first (k 0) standing at the repeated feature's own
// place and adding nothing. The repeated features' tools are built again
// at each other place and combined with their body in one operation.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_ISET_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_ISET_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_modl.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FEAT_TYPE_CIRCULAR_ISET "CIRCULAR_ISET"
#define UF_FEAT_TYPE_LINEAR_ISET "LINEAR_ISET"
#define UF_FEAT_TYPE_INSTANCE "INSTANCE"

// A circular set: `number` places (an expression text; its value's whole
// part, at least 1), each turned `angle` degrees further about the axis
// through `origin` along `direction` (anticlockwise seen from its tip).
// `method` 0, 1 or 2 (they make the same bodies here). The list holds the
// form features to repeat, all on one solid and all cutting or all adding
// (else NX_ERR_NOT_SUPPORTED), and may hold datum axis features, which are
// kept as the set's parents. A place whose tool misses the body answers
// NX_ERR_TOOL_OUTSIDE_TARGET; on any failure the body, the expressions and
// the features are as they were.
int UF_MODL_create_circular_iset(int method, double origin[3], double direction[3], char *number, char *angle,
                                 uf_list_p_t feature_list, tag_t *feature_obj_id);
// A linear set: `number_in_x` by `number_in_y` places, `distance_x` and
// `distance_y` apart along the WCS's X and Y axes as they stand at the
// call.
int UF_MODL_create_linear_iset(int method, char *number_in_x, char *distance_x, char *number_in_y, char *distance_y,
                               uf_list_p_t feature_list, tag_t *feature_obj_id);
// Their parameters as heap texts for UF_free ("name=formula" with edit 1,
// the value with edit 0). A circular set has no radius: `radius` comes
// back null. NX_ERR_WRONG_TYPE for another feature.
int UF_MODL_ask_circular_iset_parms(tag_t feature_obj_id, int edit, char **radius, char **number, char **angle);
int UF_MODL_ask_linear_iset_parms(tag_t feature_obj_id, int edit, char **number_in_x, char **number_in_y,
                                  char **distance_x, char **distance_y);
// The INSTANCE features of a set in their order (a new list), the set of
// an INSTANCE feature and the feature it repeats; NX_ERR_WRONG_TYPE for a
// feature of another type.
int UF_MODL_ask_instance(tag_t feature_obj_id, uf_list_p_t *instances);
int UF_MODL_ask_instance_iset(tag_t instance, tag_t *iset);
int UF_MODL_ask_master(tag_t instance, tag_t *master);

#ifdef __cplusplus
}
#endif

#endif
