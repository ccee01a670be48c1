// Feature sets (uf_modl_sets.h): mirror sets and plain sets made by the
// test hook, their enquiries, datum plane features and owning groups.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <string>
#include <vector>

using namespace nx;

namespace {

// The roles tie sets and features together: roles[k] of a feature says what parents[k] of its
// object list is to it. The two kinds of set are linked in opposite directions. A plain set lists
// its members among its own parents (ROLE_MEMBER), while a mirror set lists only its sources and
// its plane, and each mirrored member points back at the set with ROLE_OF_SET. A question about
// membership therefore has to look both ways.
const char ROLE_MIRRORED[] = "Mirror Feature";
const char ROLE_MIRROR_PLANE[] = "Mirror Plane from MIRROR_SET";
const char ROLE_OF_SET[] = "Mirror Set";
const char ROLE_MEMBER[] = "Set Member";

bool is_set(const Feature &f)
{
    return f.type == UF_FEAT_TYPE_MIRROR_SET || f.type == UF_FEAT_TYPE_FSET;
}

// The parents of a feature that carry a role, in order.
std::vector<Object *> parents_by_role(Object *feature, const char *role)
{
    Part *p = feature->part;
    const Feature &f = p->features[feature->index];
    std::vector<Object *> out;
    auto list = p->object_lists.find(feature->index);
    if (list == p->object_lists.end())
        return out;
    const std::vector<uint32_t> &parents = list->second.parents;
    // Parents and roles are matched by index, so the walk ends with the shorter list. Dead parents
    // are left out: a deleted plane or source makes the result shorter or empty, not an error.
    for (size_t k = 0; k < parents.size() && k < f.roles.size(); k++)
        if (f.roles[k] == role && object_at(p, parents[k])->alive)
            out.push_back(object_at(p, parents[k]));
    return out;
}

// The live set feature of a tag (of `type`, or any set for null).
int set_feature(tag_t tag, const char *type, Object **obj)
{
    Feature *f;
    int status = feature_record(tag, obj, &f);
    // The record is read only after feature_record has succeeded. A live feature of another type
    // gives NX_ERR_WRONG_TYPE.
    if (status == 0 && (type != nullptr ? f->type != type : !is_set(*f)))
        status = NX_ERR_WRONG_TYPE;
    return status;
}

// A new feature of the work part with its parents by role.
Object *feature_with_parents(Part *p, const std::string &type, const std::string &label,
                             const std::vector<Parent> &parents)
{
    Object *f = create_feature(p, type, {});
    if (f == nullptr)
        return nullptr;
    Feature &rec = p->features[f->index];
    rec.label = label;
    ObjectList &list = p->object_lists[f->index];
    // Each parent and its role are pushed together, since parents_by_role pairs them by position.
    for (const Parent &q : parents) {
        list.parents.push_back(q.object->index);
        rec.roles.push_back(q.role);
    }
    return f;
}

}  // namespace

// Checks the whole request before it makes anything, so a bad argument leaves the part as it was.
// A plain set is one new feature; a mirror set of three sources is four: the set and one member
// for each source, pointing back at it.
extern "C" int nx_test_create_feature_set(const char *type, int n, const tag_t *features, tag_t plane, tag_t *set)
{
    if (type == nullptr || set == nullptr || n <= 0 || features == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *set = NULL_TAG;
    Part *p = work_part();
    if (!session().initialized || p == nullptr)
        return NX_ERR_NO_PART;
    const bool mirror = std::string(type) == UF_FEAT_TYPE_MIRROR_SET;
    if (!mirror && std::string(type) != UF_FEAT_TYPE_FSET)
        return NX_ERR_BAD_ARGUMENT;
    std::vector<Object *> given;
    for (int i = 0; i < n; i++) {
        Object *o;
        Feature *f;
        // One entry that is no feature of the work part refuses the whole set. Duplicates are not
        // filtered: a source given twice is listed twice and, in a mirror set, gets two members.
        if (feature_record(features[i], &o, &f) != 0 || o->part != p)
            return NX_ERR_BAD_ARGUMENT;
        given.push_back(o);
    }
    // The plane matters to a mirror set only; for a plain set it is looked up and then ignored.
    Object *plane_obj = find_object(plane);
    if (mirror && (plane_obj == nullptr || plane_obj->part != p ||
                   (plane_obj->type != UF_datum_plane_type && plane_obj->type != UF_plane_type)))
        return NX_ERR_BAD_ARGUMENT;
    // A chamfer is mirrored alone, so that a refusal leaves the body as it
    // was.
    for (Object *o : given)
        if (mirror && n > 1 && p->features[o->index].type == UF_FEAT_TYPE_CHAMFER)
            return NX_ERR_NOT_SUPPORTED;
    std::vector<Parent> parents;
    for (Object *o : given)
        parents.push_back({o, mirror ? ROLE_MIRRORED : ROLE_MEMBER});
    if (mirror)
        parents.push_back({plane_obj, ROLE_MIRROR_PLANE});
    // The set comes before its members because each of them needs it as a parent.
    Object *s = feature_with_parents(p, type, "", parents);
    if (s == nullptr)
        return NX_ERR_NO_MEMORY;
    if (mirror)
        for (Object *o : given) {
            const Feature &f = p->features[o->index];
            if (f.type == UF_FEAT_TYPE_CHAMFER) {
                // A chamfer is mirrored onto its body: a member of its own.
                Object *member = nullptr;
                // A chamfer is the only source here (n is 1, checked above), so on failure the set
                // is the one thing this call has to take back.
                int status = mirror_chamfer_member(p, o, plane_obj, &member);
                if (status != 0) {
                    delete_object(s);
                    return status;
                }
                // The link to the set goes behind the references the member already has. Both
                // lists grow by one, so its role stays at the index of its parent only if they
                // were equally long before.
                p->object_lists[member->index].parents.push_back(s->index);
                p->features[member->index].roles.push_back(ROLE_OF_SET);
            } else if (feature_with_parents(p, f.type, f.label, {{s, ROLE_OF_SET}}) == nullptr) {
                return NX_ERR_NO_MEMORY;
            }
        }
    // Reached only when the set and all its members exist; a refused request does not mark the
    // part changed.
    part_changed(p);
    *set = s->tag;
    return 0;
}

extern "C" int UF_MODL_ask_sets_of_member(tag_t feature, tag_t **sets, int *number_of_sets)
{
    NX_ENTER_INIT("UF_MODL_ask_sets_of_member");
    if (sets == nullptr || number_of_sets == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *sets = nullptr;
    *number_of_sets = 0;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    Part *p = o->part;
    std::vector<Object *> out;
    // Sets come out in feature order, and each at most once, however many links tie it to the
    // feature.
    for (Object *s : live_members(p, p->feature_order)) {
        if (!is_set(p->features[s->index]))
            continue;
        bool member = false;
        // A plain set names the feature itself; a mirror set is named by the feature, hence the
        // second loop. The source of a mirror set matches neither, so it does not count as a
        // member.
        for (Object *m : parents_by_role(s, ROLE_MEMBER))
            member |= m == o;
        for (Object *m : parents_by_role(o, ROLE_OF_SET))
            member |= m == s;
        if (member)
            out.push_back(s);
    }
    return tags_of(out, sets, number_of_sets);
}

extern "C" int UF_MODL_ask_features_of_mirror_set(tag_t mirror_set, tag_t **features, int *number_of_features)
{
    NX_ENTER_INIT("UF_MODL_ask_features_of_mirror_set");
    if (features == nullptr || number_of_features == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *features = nullptr;
    *number_of_features = 0;
    Object *s;
    int status = set_feature(mirror_set, UF_FEAT_TYPE_MIRROR_SET, &s);
    // Gives the sources that were mirrored, not the mirrored members; those come from
    // UF_MODL_ask_all_members_of_set.
    return status != 0 ? status : tags_of(parents_by_role(s, ROLE_MIRRORED), features, number_of_features);
}

extern "C" int UF_MODL_ask_all_members_of_set(tag_t set, tag_t **members, int *number_of_members)
{
    NX_ENTER_INIT("UF_MODL_ask_all_members_of_set");
    if (members == nullptr || number_of_members == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *members = nullptr;
    *number_of_members = 0;
    Object *s;
    // A null type accepts either kind of set.
    int status = set_feature(set, nullptr, &s);
    if (status != 0)
        return status;
    Part *p = s->part;
    // Members of a plain set come first, in the order they were given. A mirror set has none of
    // these and gets its members from the walk below, in feature order.
    std::vector<Object *> out = parents_by_role(s, ROLE_MEMBER);
    for (Object *g : live_members(p, p->feature_order))
        for (Object *of : parents_by_role(g, ROLE_OF_SET))
            if (of == s)
                out.push_back(g);
    return tags_of(out, members, number_of_members);
}

extern "C" int UF_MODL_ask_plane_of_mirror_set(tag_t mirror_set, tag_t *plane)
{
    NX_ENTER_INIT("UF_MODL_ask_plane_of_mirror_set");
    if (plane == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *plane = NULL_TAG;
    Object *s;
    int status = set_feature(mirror_set, UF_FEAT_TYPE_MIRROR_SET, &s);
    if (status != 0)
        return status;
    // A mirror set is given exactly one plane when it is made, so the first entry is the plane and
    // an empty list means it is dead.
    std::vector<Object *> planes = parents_by_role(s, ROLE_MIRROR_PLANE);
    if (planes.empty())
        return NX_ERR_BAD_STATE;  // its plane was deleted
    *plane = planes[0]->tag;
    return 0;
}

extern "C" int UF_MODL_ask_datum_plane_parms(tag_t feature, double origin[3], double normal[3], char **offset,
                                             char **angle)
{
    NX_ENTER_INIT("UF_MODL_ask_datum_plane_parms");
    if (origin == nullptr || normal == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Both texts are optional outputs and are only ever set to null here, also on success, so a
    // caller must be ready for no text.
    if (offset != nullptr)
        *offset = nullptr;
    if (angle != nullptr)
        *angle = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    if (f->type != "DATUM_PLANE")
        return NX_ERR_WRONG_TYPE;
    // The answer is that of the first live datum plane among the feature's members; a feature
    // whose plane is gone falls through to NX_ERR_BAD_STATE.
    for (Object *m : live_members(o->part, list_of(o)->members))
        if (m->type == UF_datum_plane_type)
            return UF_MODL_ask_datum_plane(m->tag, origin, normal);
    return NX_ERR_BAD_STATE;
}

extern "C" int UF_GROUP_ask_all_owning_groups(tag_t object, int *number_of_groups, tag_t **groups)
{
    NX_ENTER_INIT("UF_GROUP_ask_all_owning_groups");
    if (number_of_groups == nullptr || groups == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *number_of_groups = 0;
    *groups = nullptr;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    Part *p = o->part;
    std::vector<Object *> out;
    // Each round finds the groups that hold the last one found; a group
    // already found ends the walk (groups held round in a circle).
    for (Object *held = o; held != nullptr;) {
        Object *owner = nullptr;
        // Only one owner is taken per round, the first live group met that holds the object
        // directly. The result runs from the innermost group outwards: an object in A, with A in
        // B, gives A, B.
        for (const auto &l : p->object_lists) {
            Object *g = object_at(p, l.first);
            if (g->alive && g->type == UF_group_type && l.second.member_set.count(held->index)) {
                owner = g;
                break;
            }
        }
        // With A in B and B in A, an object in A gives A, then B, then A again, which is dropped
        // here and ends the loop. The object asked about is not in the list itself, so a group in
        // such a circle can be among its own owners.
        for (Object *seen : out)
            if (seen == owner)
                owner = nullptr;
        if (owner != nullptr)
            out.push_back(owner);
        held = owner;
    }
    return tags_of(out, groups, number_of_groups);
}
