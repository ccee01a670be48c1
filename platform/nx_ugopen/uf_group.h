// Groups of the NX stand-in (type 15): named collections of objects of one
// part. A group is made with at least one member; members that are deleted
// later leave it, so a group may end up empty.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_GROUP_H
#define QX_PLATFORM_NX_UGOPEN_UF_GROUP_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A group of the count members (live objects of the work part, no
// duplicates kept) in the work part. NX_ERR_EMPTY_GROUP without members.
int UF_GROUP_create_group(const tag_t *members, int count, tag_t *group);
// Adds a live object of the group's part; one already in it stays once.
int UF_GROUP_add_member_to_group(tag_t member, tag_t group);
// Takes a member out; NX_ERR_NOT_FOUND when it is not in the group.
int UF_GROUP_del_member_from_group(tag_t member, tag_t group);
// The live members in the order they joined, a heap array for UF_free
// (null with a count of 0 when there are none).
int UF_GROUP_ask_group_data(tag_t group, tag_t **members, int *count);
// Deletes the group; its members stay.
int UF_GROUP_ungroup_all(tag_t group);

#ifdef __cplusplus
}
#endif

#endif
