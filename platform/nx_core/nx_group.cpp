// Groups and the object lists of features: members kept by slot in the
// part, so that deleted members are simply passed over.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_rule_calls.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace nx {

// Indexing the map makes an empty list for an object that has none yet, so a non-null result can
// be used at once. The list sits in a map node, so the pointer survives lists being added for
// other objects.
ObjectList *list_of(Object *obj)
{
    if (obj == nullptr || (obj->type != UF_group_type && obj->type != UF_feature_type && obj->type != UF_sketch_type &&
                           obj->type != UF_sketch_constraint_type))
        return nullptr;
    return &obj->part->object_lists[obj->index];
}

// The result keeps the order of `slots` and may be shorter: a deleted object still has its slot
// but is no longer alive. With slots 4, 7, 9 and 7 deleted, it holds the objects of 4 and 9.
std::vector<Object *> live_members(const Part *part, const std::vector<uint32_t> &slots)
{
    std::vector<Object *> out;
    for (uint32_t slot : slots) {
        Object *o = slot < part->count ? object_at(part, slot) : nullptr;
        if (o != nullptr && o->alive)
            out.push_back(o);
    }
    return out;
}

// The shape borrows the knots and poles of `from`, so use it while `from` still has them. Layer,
// colour, name and attributes have no place in a Shape and are not carried over.
Shape shape_of(const Object *from)
{
    Shape shape;
    shape.type = from->type;
    shape.subtype = from->subtype;
    set_values(shape, from->d, from->nd);
    shape.order = from->order;
    shape.kind = from->kind;
    shape.matrix = from->matrix;
    if (from->npoles > 0) {
        shape.knots = knots_of(from);
        shape.nknots = knot_count(from);
        shape.poles = poles_of(from);
        // Each pole is x w, y w, z w, w, so 5 poles give 20 values.
        shape.npole_values = 4 * (size_t)from->npoles;
    }
    return shape;
}

int copy_object_data(const Object *from, tag_t *copy)
{
    return create_checked(from->part, shape_of(from), copy);
}

// A heap array of the tags of objects, for UF_free.
int tags_of(const std::vector<Object *> &objects, tag_t **tags, int *count)
{
    *tags = nullptr;
    *count = 0;
    if (objects.empty())
        return 0;
    *tags = static_cast<tag_t *>(std::malloc(objects.size() * sizeof(tag_t)));
    if (*tags == nullptr)
        return NX_ERR_NO_MEMORY;
    // The count is set after the array is filled, so a failed allocation leaves the caller with
    // null and 0.
    for (size_t i = 0; i < objects.size(); i++)
        (*tags)[i] = objects[i]->tag;
    *count = (int)objects.size();
    return 0;
}

}  // namespace nx

using namespace nx;

namespace {

int group_of(tag_t group, Object **g)
{
    return typed_object(group, UF_group_type, g);
}

// `group` must be of a type list_of accepts, as its result is used unchecked. add_list_member
// refuses an object already in the list, so adding A, B, A leaves A, B.
void add_member(Object *group, const Object *member)
{
    ObjectList &list = *list_of(group);
    if (add_list_member(group->part, group->index, list, member->index))
        list.members.push_back(member->index);
}

}  // namespace

extern "C" int UF_GROUP_create_group(const tag_t *members, int count, tag_t *group)
{
    NX_ENTER_PART("UF_GROUP_create_group", p);
    if (group == nullptr || (count > 0 && members == nullptr) || count < 0)
        return NX_ERR_BAD_ARGUMENT;
    *group = NULL_TAG;
    if (count == 0)
        return NX_ERR_EMPTY_GROUP;
    // Every member is resolved before the group is made, so one bad tag returns without leaving a
    // half-filled group in the part.
    std::vector<Object *> objects;
    for (int i = 0; i < count; i++) {
        Object *o;
        int status = live_object(members[i], &o);
        if (status != 0)
            return status;
        // Members are stored as slots, which mean something only within their own part.
        if (o->part != p)
            return NX_ERR_BAD_ARGUMENT;
        objects.push_back(o);
    }
    Shape shape;
    shape.type = UF_group_type;
    int status = create_checked(p, shape, group);
    if (status != 0)
        return status;
    Object *g = find_object(*group);
    for (Object *o : objects)
        add_member(g, o);
    return 0;
}

extern "C" int UF_GROUP_add_member_to_group(tag_t member, tag_t group)
{
    // No work part is needed: the group's own part is the one changed.
    NX_ENTER_INIT("UF_GROUP_add_member_to_group");
    Object *g, *o;
    int status = group_of(group, &g);
    if (status == 0)
        status = live_object(member, &o);
    if (status != 0)
        return status;
    // Only direct self-membership is refused here; a group may hold another group.
    if (o->part != g->part || o == g)
        return NX_ERR_BAD_ARGUMENT;
    add_member(g, o);
    part_changed(g->part);
    return 0;
}

extern "C" int UF_GROUP_del_member_from_group(tag_t member, tag_t group)
{
    NX_ENTER_INIT("UF_GROUP_del_member_from_group");
    Object *g, *o;
    int status = group_of(group, &g);
    if (status == 0)
        status = live_object(member, &o);
    if (status != 0)
        return status;
    std::vector<uint32_t> &members = list_of(g)->members;
    auto it = std::find(members.begin(), members.end(), o->index);
    if (it == members.end())
        return NX_ERR_NOT_FOUND;
    members.erase(it);
    // The set must follow the vector, or the object would still count as a member. list_holders
    // may keep its stale entry, since feature_of checks each against the list.
    list_of(g)->member_set.erase(o->index);
    part_changed(g->part);
    return 0;
}

extern "C" int UF_GROUP_ask_group_data(tag_t group, tag_t **members, int *count)
{
    NX_ENTER_INIT("UF_GROUP_ask_group_data");
    if (members == nullptr || count == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *members = nullptr;
    *count = 0;
    Object *g;
    int status = group_of(group, &g);
    if (status != 0)
        return status;
    // A group whose members were all deleted answers 0 with a null array, not an error.
    return tags_of(live_members(g->part, list_of(g)->members), members, count);
}

extern "C" int UF_MODL_ask_feat_object(tag_t feature, int *count, tag_t **objects)
{
    NX_ENTER_INIT("UF_MODL_ask_feat_object");
    if (count == nullptr || objects == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = 0;
    *objects = nullptr;
    Object *f;
    int status = typed_object(feature, UF_feature_type, &f);
    if (status != 0)
        return status;
    // Only the output objects are given; what the feature was made from is in `parents`.
    return tags_of(live_members(f->part, list_of(f)->members), objects, count);
}

extern "C" int UF_GROUP_ungroup_all(tag_t group)
{
    NX_ENTER_INIT("UF_GROUP_ungroup_all");
    Object *g;
    int status = group_of(group, &g);
    if (status != 0)
        return status;
    // The members stay where they are; only the group goes.
    delete_object(g);
    return 0;
}
