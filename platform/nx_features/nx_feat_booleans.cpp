// Booleans of bodies (UNITE, SUBTRACT and INTERSECT features), the
// interference check and the body copy of the numbered routines, trims and
// patches, over the kernel stand-in's booleans, clashes, splits and copies.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_undo_journal.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace nx;

namespace nx {

// Translates kernel failure codes for callers of this layer. A refused parameter, such as a blend
// radius of 0, is reported as bad geometry, and codes without a case of their own become
// NX_ERR_KERNEL_FAILED.
int kernel_status(int code)
{
    switch (code) {
    case 0:
        return 0;
    case KI_tool_outside_target:
        return NX_ERR_TOOL_OUTSIDE_TARGET;
    case KI_not_implemented_in_standin:
        return NX_ERR_NOT_SUPPORTED;
    case KI_bad_parameter:
        return NX_ERR_BAD_GEOMETRY;
    default:
        return NX_ERR_KERNEL_FAILED;
    }
}

int kernel_tag_list(const std::vector<int> &tags, int *list)
{
    // List positions in the kernel count from 1. An empty vector gives an empty list, with no call
    // to fill it. After success the list belongs to the caller, who deletes it with DELENT.
    int type = KI_list_tag, ifail = 0, start = 1, n = (int)tags.size();
    CRLIST(&type, list, &ifail);
    if (ifail == 0 && n > 0)
        PTTGLI(list, &start, &n, tags.data(), &ifail);
    return ifail;
}

// Reads a kernel list and deletes it, so the list must not be used afterwards. An empty result can
// mean an empty list or a failed read.
std::vector<int> kernel_tags(int list)
{
    int n = 0, ifail = 0, start = 1;
    COLIST(&list, &n, &ifail);
    std::vector<int> out(ifail == 0 && n > 0 ? n : 0);
    if (!out.empty())
        GTTGLI(&list, &start, &n, out.data(), &ifail);
    // The deletion has its own failure code, so it cannot overwrite the outcome of the read that
    // decides the result.
    int drop = 0;
    DELENT(&list, &drop);
    return ifail == 0 ? out : std::vector<int>();
}

// Looks up a body and accepts only solids. body_object is given the outputs before the kind is
// known, so callers should use them only when the status is 0.
int solid_object(tag_t tag, Object **body, int *ps)
{
    int status = body_object(tag, body, ps);
    if (status != 0)
        return status;
    int type = 0;
    if (PK_BODY_ask_type(*ps, &type) != 0)
        return NX_ERR_KERNEL_FAILED;
    return type == UF_MODL_SOLID_BODY ? 0 : NX_ERR_WRONG_TYPE;
}

Object *last_feature_of(Part *part, const Object *body)
{
    Object *found = nullptr;
    // The members are walked in feature order without stopping at the first match, so the latest
    // live feature on the body wins. Null means that no live feature made or changed it.
    for (Object *f : live_members(part, part->feature_order)) {
        auto it = part->features.find(f->index);
        if (it != part->features.end() && it->second.body == body->index)
            found = f;
    }
    return found;
}

Object *recent_solid(Part *part)
{
    // The active body is preferred, but only its index is stored, so it has to be checked again:
    // it may have been deleted or no longer be a solid. In that case the search below takes over.
    if (part->active_body != NO_OBJECT && part->active_body < part->count) {
        Object *a = object_at(part, part->active_body), *b;
        int ps;
        if (a->alive && solid_object(a->tag, &b, &ps) == 0)
            return a;
    }
    // Counts down from the highest index, so the newest object comes first. The test decrements
    // before the body runs: a count of 3 visits 2, 1, 0 and stops without the unsigned index
    // wrapping into the loop.
    for (uint32_t i = part->count; i-- > 0;) {
        Object *o = object_at(part, i);
        Object *b;
        int ps;
        if (o->alive && o->type == UF_solid_type && o->subtype == 0 && solid_object(o->tag, &b, &ps) == 0)
            return o;
    }
    return nullptr;
}

// Runs the boolean in the kernel and makes objects for the results. `pieces` starts with the
// target, which keeps its object and tag, followed by a new object for each further body. Parents,
// undo and the feature are left to the caller.
int combine_bodies(Part *part, int sign, Object *target, const std::vector<int> &tools, std::vector<Object *> *pieces)
{
    pieces->clear();
    int ps_target = part->body_links[target->index].ps;
    int list = 0;
    int ifail = kernel_tag_list(tools, &list);
    if (ifail != 0)
        return kernel_status(ifail);
    std::vector<int> results;
    // The intersection returns a plain array, freed with PK_MEMORY_free, while unite and subtract
    // return a kernel list. Both branches end with the tags in `results` and the tool list
    // deleted.
    if (sign == UF_INTERSECT) {
        int n = 0, *bodies = nullptr;
        ifail = KF_intersect(ps_target, list, &n, &bodies);
        if (ifail == 0)
            results.assign(bodies, bodies + n);
        PK_MEMORY_free(bodies);
        int drop = 0;
        DELENT(&list, &drop);
    } else {
        int out = 0, n = 0;
        if (sign == UF_UNITE)
            UNIBYS(&ps_target, &list, &out, &n, &ifail);
        else
            SUBBYS(&ps_target, &list, &out, &n, &ifail);
        // Kept apart from ifail so that deleting the list does not hide a failed boolean.
        int drop = 0;
        DELENT(&list, &drop);
        // kernel_tags deletes the result list as it reads it; on failure the list is deleted here,
        // if one was made.
        if (ifail == 0)
            results = kernel_tags(out);
        else if (out != 0)
            DELENT(&out, &drop);
    }
    if (ifail != 0)
        return kernel_status(ifail);
    // Done only after the kernel has succeeded, so a refused boolean leaves the target's face and
    // edge objects alone.
    drop_stale_sub_objects(target);
    pieces->push_back(target);
    for (int ps : results) {
        // The target's kernel body already has its object; adding one for it would give the same
        // body two.
        if (ps == ps_target)
            continue;
        Object *o = nullptr;
        int status = add_body_object(part, ps, &o);
        if (status != 0)
            return status;
        pieces->push_back(o);
    }
    return 0;
}

}  // namespace nx

namespace {

const char *boolean_label(int sign)
{
    return sign == UF_UNITE ? UF_FEAT_NAME_UNITE : sign == UF_SUBTRACT ? UF_FEAT_NAME_SUBTRACT : UF_FEAT_NAME_INTERSECT;
}

// Whether a tool leaves the target untouched: apart, or (but for a union,
// which joins bodies that share a face) touching only. False when the
// kernel cannot tell: the boolean answers then.
bool misses(int target, int tool, int sign)
{
    int list = 0, results = 0, ifail = kernel_tag_list({tool}, &list);
    if (ifail != 0)
        return false;
    // One tool goes in, so one answer is read back. Both lists are deleted before the failure code
    // is looked at, so no path after this call leaves them behind.
    CLENEN(&target, &list, &results, &ifail);
    int answer = 0, start = 1, one = 1, drop = 0;
    if (ifail == 0)
        GTINLI(&results, &start, &one, &answer, &ifail);
    DELENT(&list, &drop);
    if (results != 0)
        DELENT(&results, &drop);
    if (ifail != 0)
        return false;
    // Two blocks that share only a face count as a miss for subtract and intersect, but go on to
    // the kernel for a unite.
    return answer == KI_clash_apart || (answer == KI_clash_touching && sign != UF_UNITE);
}

}  // namespace

bool nx::tool_misses(int target, int tool, int sign)
{
    return misses(target, tool, sign);
}

namespace {

// A boolean of two bodies as a META feature: the tool goes into the
// target; pieces beyond the first are new bodies.
int boolean_feature(const char *name, int sign, tag_t target, tag_t tool, std::vector<Object *> *pieces)
{
    NX_ENTER_PART(name, p);
    Object *t, *u;
    int ps_t = 0, ps_u = 0;
    int status = solid_object(target, &t, &ps_t);
    if (status == 0)
        status = solid_object(tool, &u, &ps_u);
    if (status != 0)
        return status;
    // A body cannot be combined with itself: the tool is used up by the operation, and here that
    // would be the target.
    if (t == u)
        return NX_ERR_BAD_ARGUMENT;
    if (t->part != p || u->part != p)
        return NX_ERR_WRONG_TYPE;
    // Asked before anything changes, so a tool that misses leaves no undo note, no kernel change
    // and no feature.
    if (misses(ps_t, ps_u, sign))
        return NX_ERR_TOOL_OUTSIDE_TARGET;
    // The parents are looked up while both bodies still stand on their own; after the boolean the
    // tool has gone into the target.
    std::vector<Parent> parents;
    if (Object *f = last_feature_of(p, t))
        parents.push_back({f, ROLE_TARGET});
    if (Object *f = last_feature_of(p, u))
        parents.push_back({f, ROLE_TOOL});
    // Both bodies are noted before the kernel changes them, as their earlier state cannot be read
    // afterwards.
    if (note_body_for_undo(t) != 0 || note_body_for_undo(u) != 0)
        return NX_ERR_KERNEL_FAILED;
    status = combine_bodies(p, sign, t, {ps_u}, pieces);
    if (status != 0)
        return status;
    // The history is followed for both bodies, since faces and edges of the result can come from
    // either one; only then is the tool object taken into the target.
    follow_history(p, ps_t, {t->index, u->index});
    body_taken_into(u, t);
    if (add_solid_feature(p, UF_FEAT_TYPE_META, boolean_label(sign), {}, 0, t, parents) == nullptr)
        return NX_ERR_NO_MEMORY;
    return 0;
}

int boolean_pieces(const char *name, int sign, tag_t target, tag_t tool, int *num_result, tag_t **resulting_bodies)
{
    if (num_result == nullptr || resulting_bodies == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_result = 0;
    *resulting_bodies = nullptr;
    // The outputs are already zero and null here, so a failed boolean hands out an empty result.
    // On success the target's tag comes first.
    std::vector<Object *> pieces;
    int status = boolean_feature(name, sign, target, tool, &pieces);
    if (status != 0)
        return status;
    return tags_of(pieces, resulting_bodies, num_result);
}

// The kernel body that cuts in a trim or patches: a sheet body, or the
// sheet body of a face.
int sheet_of(tag_t tool, int *ps)
{
    Object *o;
    int status = live_object(tool, &o);
    if (status != 0)
        return status;
    if (o->type == UF_solid_type && o->subtype == FACE_SUBTYPE) {
        // A face cuts with its body.
        auto link = o->part->body_links.find(o->index);
        if (link == o->part->body_links.end())
            return NX_ERR_WRONG_TYPE;
        Object *b = object_at(o->part, link->second.body);
        if (!b->alive)
            return NX_ERR_BAD_TAG;
        // From here on the face's body is checked in the same way as a body given directly, so a
        // face of a solid is refused below.
        tool = b->tag;
    }
    Object *b;
    status = body_object(tool, &b, ps);
    if (status != 0)
        return status;
    int type = 0;
    if (PK_BODY_ask_type(*ps, &type) != 0)
        return NX_ERR_KERNEL_FAILED;
    return type == UF_MODL_SHEET_BODY ? 0 : NX_ERR_WRONG_TYPE;
}

// A trim or patch done on the target: the feature over it.
int edit_feature(Part *p, Object *target, const char *type, tag_t tool, const std::vector<Object *> &pieces,
                 tag_t *feature)
{
    (void)pieces;
    std::vector<Parent> parents;
    if (Object *f = last_feature_of(p, target))
        parents.push_back({f, ROLE_TARGET});
    // A solid, sheet, face or edge used as tool is stood for by the last feature on its body, and
    // gives no tool parent if there is none. Other tools, such as a plane, are parents themselves.
    Object *t = find_object(tool);
    if (t != nullptr && t->type == UF_solid_type)
        t = last_feature_of(p, t->subtype == 0 ? t : object_at(p, p->body_links[t->index].body));
    if (t != nullptr && t != target)
        parents.push_back({t, ROLE_TOOL});
    Object *f = add_solid_feature(p, type, "", {}, 0, target, parents);
    if (f == nullptr)
        return NX_ERR_NO_MEMORY;
    *feature = f->tag;
    return 0;
}

}  // namespace

extern "C" int UF_MODL_unite_bodies(tag_t target, tag_t tool)
{
    std::vector<Object *> pieces;
    return boolean_feature("UF_MODL_unite_bodies", UF_UNITE, target, tool, &pieces);
}

extern "C" int UF_MODL_subtract_bodies(tag_t target, tag_t tool, int *num_result, tag_t **resulting_bodies)
{
    return boolean_pieces("UF_MODL_subtract_bodies", UF_SUBTRACT, target, tool, num_result, resulting_bodies);
}

extern "C" int UF_MODL_intersect_bodies(tag_t target, tag_t tool, int *num_result, tag_t **resulting_bodies)
{
    return boolean_pieces("UF_MODL_intersect_bodies", UF_INTERSECT, target, tool, num_result, resulting_bodies);
}

namespace {

int interference(const tag_t *target, const tag_t tools[], const int *num_tools, int results[])
{
    NX_ENTER_INIT("uf6544");
    if (target == nullptr || num_tools == nullptr || *num_tools < 0 ||
        (*num_tools > 0 && (tools == nullptr || results == nullptr)))
        return NX_ERR_BAD_ARGUMENT;
    Object *t;
    int ps_t = 0;
    int status = body_object(*target, &t, &ps_t);
    if (status != 0)
        return status;
    // Every tool is checked before the kernel is asked, so one bad tag fails the whole call with
    // no result written.
    std::vector<int> ps(*num_tools);
    for (int i = 0; i < *num_tools; i++) {
        Object *u;
        status = body_object(tools[i], &u, &ps[i]);
        if (status != 0)
            return status;
        if (u == t)
            return NX_ERR_BAD_ARGUMENT;
    }
    // No tools is a valid question with nothing to answer; returning here also means a null
    // results array is not touched.
    if (ps.empty())
        return 0;
    // All the tools are tested against the target in one call, and the answers come back in the
    // order of the tools.
    int list = 0, answers = 0, ifail = kernel_tag_list(ps, &list);
    if (ifail == 0)
        CLENEN(&ps_t, &list, &answers, &ifail);
    std::vector<int> codes(ps.size());
    int start = 1, n = (int)ps.size(), drop = 0;
    if (ifail == 0)
        GTINLI(&answers, &start, &n, codes.data(), &ifail);
    if (list != 0)
        DELENT(&list, &drop);
    if (answers != 0)
        DELENT(&answers, &drop);
    if (ifail != 0)
        return kernel_status(ifail);
    // Interfering gives 1, touching 3 and anything else 2, so answers of apart, interfering,
    // touching are returned as 2, 1, 3. The array is written only when the whole check succeeded.
    for (int i = 0; i < n; i++)
        results[i] = codes[i] == KI_clash_interfering ? 1 : codes[i] == KI_clash_touching ? 3 : 2;
    return 0;
}

int copy_body(const tag_t *body, tag_t *copy)
{
    NX_ENTER_INIT("uf6511");
    if (body == nullptr || copy == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *copy = NULL_TAG;
    Object *b;
    int ps = 0;
    int status = body_object(*body, &b, &ps);
    if (status != 0)
        return status;
    // Three rows of four, with the unit matrix and a zero last column: the copy lies exactly where
    // the original does.
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    int ps_copy = 0;
    status = kernel_status(KF_copy_transformed(ps, identity, &ps_copy));
    if (status != 0)
        return status;
    Object *o = nullptr;
    // The copy goes into the part of the original body. It gets its layer and colour but no
    // feature, so last_feature_of finds none for it.
    status = add_body_object(b->part, ps_copy, &o);
    if (status != 0)
        return status;
    o->layer = b->layer;
    o->color = b->color;
    *copy = o->tag;
    return 0;
}

}  // namespace

extern "C" void uf6544(const tag_t *target, const tag_t tools[], const int *num_tools, int results[], int *ifail)
{
    int status = interference(target, tools, num_tools, results);
    // The failure code is optional; without it the caller cannot tell whether the results were
    // written.
    if (ifail != nullptr)
        *ifail = status;
}

extern "C" void uf6511(const tag_t *body, tag_t *copy, int *ifail)
{
    int status = copy_body(body, copy);
    if (ifail != nullptr)
        *ifail = status;
}

namespace {

// What the operation that just changed the kernel body made of nothing.
std::vector<int> made_by_last_operation(int ps_body, int cls)
{
    int n = 0;
    KF_history_entry_t *entries = nullptr;
    std::vector<int> out;
    if (KF_ask_history(ps_body, cls, &n, &entries) == 0)
        for (int i = 0; i < n; i++)
            if (entries[i].kind == KF_generated && entries[i].result != 0)
                out.push_back(entries[i].result);
    PK_MEMORY_free(entries);
    return out;
}

}  // namespace

extern "C" int UF_MODL_trim_body(tag_t target_body, tag_t tool_tag, int direction_flag, tag_t *trim_feature)
{
    NX_ENTER_PART("UF_MODL_trim_body", p);
    if (trim_feature == nullptr || (direction_flag != 0 && direction_flag != 1))
        return NX_ERR_BAD_ARGUMENT;
    *trim_feature = NULL_TAG;
    Object *t;
    int ps = 0;
    int status = body_object(target_body, &t, &ps);
    if (status != 0)
        return status;
    KF_cutter_t cutter;
    // Zeroed so that a plane cut leaves the sheet tag at 0, and a sheet cut leaves the point and
    // normal at 0.
    std::memset(&cutter, 0, sizeof cutter);
    Object *tool;
    status = live_object(tool_tag, &tool);
    if (status != 0)
        return status;
    // The kernel splits sheets by planes only.
    int body_type = 0, ifail = 0;
    ENBYTY(&ps, &body_type, &ifail);
    const bool plane = tool->type == UF_plane_type || tool->type == UF_datum_plane_type;
    const bool sheet = ifail == 0 && body_type == KI_body_sheet;
    // Solids go on with either kind of tool, and sheets only with a plane or datum plane. Other
    // kinds of body are refused.
    if (ifail == 0 && body_type != KI_body_solid && (!sheet || !plane))
        return NX_ERR_NOT_SUPPORTED;
    if (plane) {
        // The first three values are a point and are scaled to kernel units; the next three are a
        // direction and are passed as they are.
        double k = kernel_per_unit(p);
        for (int i = 0; i < 3; i++) {
            cutter.point[i] = tool->d[i] * k;
            cutter.normal[i] = tool->d[3 + i];
        }
    } else {
        status = sheet_of(tool_tag, &cutter.sheet);
        if (status != 0)
            return status;
    }
    int n = 0, *bodies = nullptr;
    const int keep = direction_flag == 1 ? KF_keep_front : KF_keep_back;
    // This has to come before the split, which changes the target in place.
    if (note_body_for_undo(t) != 0)
        return NX_ERR_KERNEL_FAILED;
    status = kernel_status(sheet ? KF_split_sheet(ps, &cutter, keep, &n, &bodies)
                                 : KF_split(ps, &cutter, keep, &n, &bodies));
    std::vector<Object *> pieces = {t};
    drop_stale_sub_objects(t);
    // The status is part of the loop condition, so the loop ends at the first object that cannot
    // be made. The target's own kernel body is skipped because it already has an object.
    for (int i = 0; status == 0 && i < n; i++) {
        Object *o = nullptr;
        if (bodies[i] != ps && (status = add_body_object(p, bodies[i], &o)) == 0)
            pieces.push_back(o);
    }
    PK_MEMORY_free(bodies);
    if (status != 0)
        return status;
    // The faces and edges the cut made (read before the history is followed
    // on): a trimmed solid's own faces are its cut faces.
    std::vector<int> cut_faces = made_by_last_operation(ps, KI_class_face);
    std::vector<int> cut_edges = made_by_last_operation(ps, KI_class_edge);
    follow_history(p, ps, {t->index});
    status = edit_feature(p, t, UF_FEAT_TYPE_TRIM, tool_tag, pieces, trim_feature);
    Object *fo;
    Feature *f;
    // Tracking is limited to solids on which the cut made faces. A trimmed sheet, or a cut that
    // made none, keeps the feature record as edit_feature left it.
    if (status == 0 && !sheet && !cut_faces.empty() && feature_record(*trim_feature, &fo, &f) == 0) {
        f->tracked = true;
        f->faces = cut_faces;
        f->edges = cut_edges;
    }
    return status;
}

extern "C" int UF_MODL_patch_body(tag_t target_body, tag_t tool_body, int reverse_flag, tag_t *patch_feature)
{
    NX_ENTER_PART("UF_MODL_patch_body", p);
    if (patch_feature == nullptr || (reverse_flag != 0 && reverse_flag != 1))
        return NX_ERR_BAD_ARGUMENT;
    *patch_feature = NULL_TAG;
    Object *t;
    int ps = 0, sheet = 0;
    // The tool may be a sheet body or one of its faces; sheet_of turns either into the kernel
    // sheet. Both bodies are checked before the kernel changes anything.
    int status = body_object(target_body, &t, &ps);
    if (status == 0)
        status = sheet_of(tool_body, &sheet);
    if (status != 0)
        return status;
    status = kernel_status(KF_patch(ps, sheet, reverse_flag));
    if (status != 0)
        return status;
    follow_history(p, ps, {t->index});
    drop_stale_sub_objects(t);
    status = edit_feature(p, t, UF_FEAT_TYPE_PATCH, tool_body, {t}, patch_feature);
    // The reverse flag, for UF_MODL_ask_patch_body_parms.
    Object *fo;
    Feature *f;
    // Stored as the feature's single data value, since the enquiry takes the flag from data of
    // exactly that size.
    if (status == 0 && feature_record(*patch_feature, &fo, &f) == 0)
        f->data = {(double)reverse_flag};
    return status;
}

extern "C" int UF_MODL_active_part(tag_t body, int flag)
{
    NX_ENTER_PART("UF_MODL_active_part", p);
    if (flag != 0 && flag != 1)
        return NX_ERR_BAD_ARGUMENT;
    // A null tag clears the choice, and recent_solid then falls back to the newest live solid.
    if (body == NULL_TAG) {
        p->active_body = NO_OBJECT;
        return 0;
    }
    Object *b;
    int ps;
    int status = solid_object(body, &b, &ps);
    if (status != 0)
        return status;
    if (b->part != p)
        return NX_ERR_WRONG_TYPE;
    // The index is kept, not the tag, and nothing here ties it to the body's later life;
    // recent_solid checks that it is still a live solid each time.
    p->active_body = b->index;
    return 0;
}
