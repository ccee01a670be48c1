// The records of the solid features: making one over its body, the body a
// feature answers as the model stands, bodies that booleans take in and
// bodies that are deleted.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_bodies/nx_consumed.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_geometry/nx_part_units.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <algorithm>
#include <vector>

namespace nx {

// Keeps feature records in step with the bodies they belong to. Records sit in the part's features
// map under the object's index and name their body by index, while body_links ties objects to
// kernel entities and the session's by_ps_tag leads back. After a kernel operation, follow_history
// renews the tracked faces and edges. keep_changed_sub_objects moves objects to changed entities
// and must run before drop_stale_sub_objects, which deletes those whose entity is gone.
const char ROLE_TARGET[] = "Target Body";
const char ROLE_TOOL[] = "Tool Body";
const char ROLE_SECTION[] = "Extrude Section";

// Factor from part lengths to kernel lengths: at 0.001 metres per unit, a length of 25 becomes
// 0.025.
double kernel_per_unit(const Part *part)
{
    return part_metres_per_unit(part);
}

// The result points into the part's map, so writes through it change the stored record. An object
// without a record gives NX_ERR_BAD_STATE, with *obj already set.
int feature_record(tag_t tag, Object **obj, Feature **feature)
{
    int status = typed_object(tag, FEATURE_TYPE, obj);
    if (status != 0)
        return status;
    auto it = (*obj)->part->features.find((*obj)->index);
    if (it == (*obj)->part->features.end())
        return NX_ERR_BAD_STATE;
    *feature = &it->second;
    return 0;
}

// Success guarantees that params can be indexed up to min_params - 1. With min_params 2, a record
// of the right type holding one parameter is still refused.
int typed_feature(tag_t tag, const char *type, size_t min_params, Object **obj, Feature **feature)
{
    int status = feature_record(tag, obj, feature);
    if (status == 0 && ((*feature)->type != type || (*feature)->params.size() < min_params))
        status = NX_ERR_WRONG_TYPE;
    return status;
}

// A null body is stored as NO_OBJECT, but each parent needs a real object.
Object *add_solid_feature(Part *part, const std::string &type, const std::string &label,
                          const std::vector<uint32_t> &params, int sign, Object *body,
                          const std::vector<Parent> &parents)
{
    Object *f = create_feature(part, type, {});
    if (f == nullptr)
        return nullptr;
    Feature &rec = part->features[f->index];
    rec.label = label;
    rec.params = params;
    rec.sign = sign;
    rec.body = body != nullptr ? body->index : NO_OBJECT;
    ObjectList &list = part->object_lists[f->index];
    // Parents and roles are pushed together, so the two lists grow in step.
    for (const Parent &p : parents) {
        list.parents.push_back(p.object->index);
        rec.roles.push_back(p.role);
    }
    // Called once the fields are filled in, so that it works on the finished record.
    keep_state(part, rec);
    part_changed(part);
    return f;
}

Object *feature_body(Part *part, const Feature &feature)
{
    // Valid indexes end at count - 1: with a count of 10, body 10 answers null. A dead body does
    // too.
    if (feature.body == NO_OBJECT || feature.body >= part->count)
        return nullptr;
    Object *b = object_at(part, feature.body);
    return b->alive ? b : nullptr;
}

// Both bodies must be in the same part, because features refer to them by index, and they must
// differ, as the first is deleted.
void body_taken_into(Object *body, Object *into)
{
    Part *p = body->part;
    for (auto &f : p->features)
        if (f.second.body == body->index)
            f.second.body = into->index;
    delete_object(body);
}

namespace {

// Forgets the link of an object and the session's entry of its entity.
void unlink(Part *p, uint32_t slot, int ps)
{
    Session &s = session();
    Object *o = object_at(p, slot);
    // The entity may have passed to another object by now; that object's entry must stay.
    auto found = s.by_ps_tag.find(ps);
    if (found != s.by_ps_tag.end() && found->second == o->tag)
        s.by_ps_tag.erase(found);
    p->body_links.erase(slot);
}

}  // namespace

void drop_stale_sub_objects(Object *body)
{
    Part *p = body->part;
    // Collected first, because unlink erases from body_links and would upset a loop over it.
    std::vector<std::pair<uint32_t, int>> stale;
    for (const auto &e : p->body_links)
        if (e.second.body == body->index && e.first != body->index && entity_class(e.second.ps) == 0)
            stale.emplace_back(e.first, e.second.ps);
    auto link = p->body_links.find(body->index);
    int ps_body = link != p->body_links.end() ? link->second.ps : 0;
    for (const auto &e : stale) {
        // The successor is noted while the object and its link still exist.
        note_successor(object_at(p, e.first), e.second, body->index, ps_body);
        note_consumed(object_at(p, e.first));
        unlink(p, e.first, e.second);
        Object *o = object_at(p, e.first);
        if (o->alive)
            delete_object(o);
    }
}

// Removes the kernel body, the links and the sub-objects, but leaves deleting the body object
// itself to others.
void drop_body(Object *body)
{
    Part *p = body->part;
    std::vector<std::pair<uint32_t, int>> links;
    for (const auto &e : p->body_links)
        if (e.second.body == body->index)
            links.emplace_back(e.first, e.second.ps);
    for (const auto &e : links) {
        if (e.first == body->index && entity_class(e.second) == KI_class_body) {
            int ps = e.second, ifail = 0;
            DELENT(&ps, &ifail);
        }
        unlink(p, e.first, e.second);
        Object *o = object_at(p, e.first);
        if (e.first != body->index && o->alive)
            delete_object(o);
    }
    p->body_densities.erase(body->index);
}

// A kernel failure gives an empty list, the same as a body with no such entities.
std::vector<int> body_entities(int ps_body, int cls)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&ps_body, &cls, &list, &count, &ifail);
    if (ifail != 0)
        return {};
    return kernel_tags(list);
}

// Takes a fresh snapshot of the faces and edges; the flag lets follow_history update it
// afterwards.
void track_body(Feature &feature, int ps_body)
{
    feature.tracked = true;
    feature.faces = body_entities(ps_body, KI_class_face);
    feature.edges = body_entities(ps_body, KI_class_edge);
}

namespace {

// The entities after an operation of those before: a modified one by what
// it became, a deleted or dead one dropped, the rest kept.
void remap(const std::vector<KF_history_entry_t> &history, std::vector<int> &tags)
{
    std::vector<int> out;
    for (int t : tags) {
        bool seen = false;
        for (const KF_history_entry_t &e : history)
            if (e.source == t && (e.kind == KF_modified || e.kind == KF_deleted)) {
                // Set for deletions as well, so the tag is not kept below. A split adds every
                // piece: 5 modified into 8 and 9 leaves both.
                seen = true;
                if (e.kind == KF_modified && e.result != 0)
                    out.push_back(e.result);
            }
        if (!seen && entity_class(t) != 0)
            out.push_back(t);
    }
    tags = std::move(out);
}

// Copies the entries before freeing the kernel's array. A failed call gives an empty history, with
// which remap keeps the live tags.
std::vector<KF_history_entry_t> history_of(int ps_body, int cls)
{
    int n = 0;
    KF_history_entry_t *entries = nullptr;
    std::vector<KF_history_entry_t> out;
    if (KF_ask_history(ps_body, cls, &n, &entries) == 0 && n > 0)
        out.assign(entries, entries + n);
    PK_MEMORY_free(entries);
    return out;
}

}  // namespace

void keep_changed_sub_objects(Object *body)
{
    Part *p = body->part;
    auto link = p->body_links.find(body->index);
    if (link == p->body_links.end())
        return;
    const std::vector<KF_history_entry_t> faces = history_of(link->second.ps, KI_class_face);
    const std::vector<KF_history_entry_t> edges = history_of(link->second.ps, KI_class_edge);
    Session &s = session();
    for (auto &e : p->body_links) {
        Object *o = object_at(p, e.first);
        if (e.second.body != body->index || e.first == body->index || !o->alive || entity_class(e.second.ps) != 0 ||
            (o->subtype != FACE_SUBTYPE && o->subtype != EDGE_SUBTYPE))
            continue;
        // One image only: an entity split in pieces, or two merged into
        // one, leaves its object to its successor.
        int image = 0, n = 0;
        for (const KF_history_entry_t &h : o->subtype == FACE_SUBTYPE ? faces : edges)
            if (h.kind == KF_modified && h.source == e.second.ps && h.result != 0) {
                image = h.result;
                n++;
            }
        // An image that already has an object is refused, so no entity gets two. A face split into
        // 8 and 9 counts 2 and is skipped.
        if (n != 1 || s.by_ps_tag.count(image))
            continue;
        // The old entry goes before the link is overwritten, since the link holds its key.
        auto old = s.by_ps_tag.find(e.second.ps);
        if (old != s.by_ps_tag.end() && old->second == o->tag)
            s.by_ps_tag.erase(old);
        e.second.ps = image;
        s.by_ps_tag[image] = o->tag;
    }
}

void follow_history(int ps_body, Feature &feature)
{
    if (!feature.tracked)
        return;
    remap(history_of(ps_body, KI_class_face), feature.faces);
    remap(history_of(ps_body, KI_class_edge), feature.edges);
}

// Reads the history once for several features. The list must hold the body indexes the records
// carry at the time of the call.
void follow_history(Part *part, int ps_body, const std::vector<uint32_t> &bodies)
{
    std::vector<KF_history_entry_t> faces = history_of(ps_body, KI_class_face);
    std::vector<KF_history_entry_t> edges = history_of(ps_body, KI_class_edge);
    for (auto &f : part->features) {
        if (!f.second.tracked || std::find(bodies.begin(), bodies.end(), f.second.body) == bodies.end())
            continue;
        remap(faces, f.second.faces);
        remap(edges, f.second.edges);
    }
}

}  // namespace nx
