// Feature sets of the NX stand-in: mirror sets ("MIRROR_SET") and plain
// feature sets ("FSET"), made by a test hook (nx_test_create_feature_set,
// nx_test.h) since the writers make none; datum plane features; the groups
// that own an object.
//
// A mirror set names the features it mirrors and its mirror plane as its
// references ("Mirror Feature", "Mirror Plane from MIRROR_SET") and has, per
// mirrored feature, a member feature of the same type whose reference is
// the set ("Mirror Set"); the members make no geometry of their own. A
// plain set's members are the features it was given ("Set Member").
// Members are children of their set, so they are suppressed with it and
// cannot be unsuppressed while it is (uf_modl_history.h).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_SETS_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_SETS_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FEAT_TYPE_MIRROR_SET "MIRROR_SET"
#define UF_FEAT_TYPE_FSET "FSET"

// The sets a feature is a member of, in model order; heap arrays for
// UF_free (null when none).
int UF_MODL_ask_sets_of_member(tag_t feature, tag_t **sets, int *number_of_sets);
// The features a mirror set mirrors, in the order given; its members in
// model order (a plain set's: the features given). NX_ERR_WRONG_TYPE for
// a feature that is no such set.
int UF_MODL_ask_features_of_mirror_set(tag_t mirror_set, tag_t **features, int *number_of_features);
int UF_MODL_ask_all_members_of_set(tag_t set, tag_t **members, int *number_of_members);
// The plane (datum plane or plane object) of a mirror set.
int UF_MODL_ask_plane_of_mirror_set(tag_t mirror_set, tag_t *plane);
// A datum plane feature's plane: a point of it and its unit normal (part
// units). Fixed planes have no offset or angle: both come back null.
// NX_ERR_WRONG_TYPE for another feature.
int UF_MODL_ask_datum_plane_parms(tag_t feature, double origin[3], double normal[3], char **offset, char **angle);
// The groups that hold an object, the one holding it directly first, then
// those holding that group in turn; heap array for UF_free (null when none).
int UF_GROUP_ask_all_owning_groups(tag_t object, int *number_of_groups, tag_t **groups);

#ifdef __cplusplus
}
#endif

#endif
