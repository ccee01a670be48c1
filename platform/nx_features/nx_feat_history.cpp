// The feature history of the stand-in (uf_modl_history.h): the features of
// a body, suppression with the body rebuilt from the state each feature
// kept, the alive successors of consumed faces and edges, the expressions
// of a part and the mirror matrix.
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_features/nx_feat_replay.h"

#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

using namespace nx;

namespace {

// Where a consumed face or edge went: its body (by part and slot) and the
// kernel entity it became. Tags are never given twice in a session, so the
// table outlives the parts without mistaking one tag for another.
struct Successor {
    tag_t part;
    uint32_t body;
    int ps;
};
std::unordered_map<tag_t, Successor> &successors()
{
    static std::unordered_map<tag_t, Successor> table;
    return table;
}

// Where the faces and edges a feature was applied to stood in its body
// before its operation: the parent's index, its subtype and its place.
struct RefPlace {
    size_t parent;
    int subtype;
    long long place;
    uint32_t original;  // the object named when the feature was made
};
std::unordered_map<tag_t, std::vector<RefPlace>> &ref_places()
{
    static std::unordered_map<tag_t, std::vector<RefPlace>> table;
    return table;
}

// The features' own faces and edges of a whole body, by their places in
// the body's order, taken before the body is first rebuilt without some of
// its features and given back when it is whole again.
struct OwnPlaces {
    bool tracked = false;
    std::vector<size_t> faces, edges;
};
std::map<std::pair<tag_t, uint32_t>, std::map<uint32_t, OwnPlaces>> &whole_places()
{
    static std::map<std::pair<tag_t, uint32_t>, std::map<uint32_t, OwnPlaces>> table;
    return table;
}

// The same, of the body as a feature kept it (its state), taken as the
// state was kept: a body rebuilt from that state while later features stay
// suppressed gives the features standing their own faces and edges again.
struct StatePlaces {
    uint32_t body = NO_OBJECT;
    std::map<uint32_t, OwnPlaces> own;
};
std::map<std::pair<tag_t, uint32_t>, StatePlaces> &state_places()
{
    static std::map<std::pair<tag_t, uint32_t>, StatePlaces> table;
    return table;
}

std::vector<size_t> places_of(const std::vector<int> &own, const std::vector<int> &all)
{
    std::vector<size_t> out;
    for (int t : own) {
        auto at = std::find(all.begin(), all.end(), t);
        if (at != all.end())
            out.push_back(at - all.begin());
    }
    return out;
}

std::vector<int> entities_at(const std::vector<size_t> &places, const std::vector<int> &all)
{
    std::vector<int> out;
    for (size_t k : places)
        if (k < all.size())
            out.push_back(all[k]);
    return out;
}

int ps_of(const Part *p, uint32_t slot)
{
    auto link = p->body_links.find(slot);
    return link != p->body_links.end() ? link->second.ps : 0;
}

// The live features of a list, all of one part (null list: none).
int list_features(uf_list_p_t list, Part **part, std::vector<Object *> *out)
{
    *part = nullptr;
    if (list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (uf_list_p_t n = list->next; n != nullptr; n = n->next) {
        Object *o;
        Feature *f;
        int status = feature_record(n->eid, &o, &f);
        if (status != 0)
            return status;
        if (*part != nullptr && o->part != *part)
            return NX_ERR_BAD_ARGUMENT;
        *part = o->part;
        out->push_back(o);
    }
    return 0;
}

// Parents and children among the features of a part, by slot: a feature is
// a child of the feature that made an object it was made from (the feature
// itself, one of its members, or the body as it stood before it).
struct Relations {
    std::map<uint32_t, std::set<uint32_t>> parents, children;
};
Relations relations_of(Part *p)
{
    Relations r;
    std::unordered_map<uint32_t, uint32_t> owner;
    std::unordered_map<uint32_t, uint32_t> last_of_body;
    for (Object *g : live_members(p, p->feature_order)) {
        owner[g->index] = g->index;
        auto list = p->object_lists.find(g->index);
        if (list != p->object_lists.end())
            for (uint32_t m : list->second.members)
                owner.emplace(m, g->index);
    }
    for (Object *g : live_members(p, p->feature_order)) {
        auto list = p->object_lists.find(g->index);
        if (list != p->object_lists.end())
            for (uint32_t q : list->second.parents) {
                uint32_t from = NO_OBJECT;
                auto own = owner.find(q);
                if (own != owner.end())
                    from = own->second;
                else if (last_of_body.count(q))
                    from = last_of_body[q];
                if (from != NO_OBJECT && from != g->index) {
                    r.parents[g->index].insert(from);
                    r.children[from].insert(g->index);
                }
            }
        const Feature &f = p->features[g->index];
        if (f.body != NO_OBJECT)
            last_of_body[f.body] = g->index;
    }
    return r;
}

// A body brought to the state of one of its features (or to none).
struct Rebuild {
    ReplayBody line;
    bool whole;  // every feature answering it stays
    int ps = 0;  // the body received from that state
};

// The whole body again: a feature names what it was made on as it did
// then (consumed, with their successors).
void restore_references(Part *p, uint32_t feature)
{
    auto places = ref_places().find(object_at(p, feature)->tag);
    auto list = p->object_lists.find(feature);
    if (places == ref_places().end() || list == p->object_lists.end())
        return;
    for (const RefPlace &r : places->second)
        if (r.parent < list->second.parents.size())
            list->second.parents[r.parent] = r.original;
}

// The body is as it stood before `feature` was made: the faces and edges
// the feature was applied to are those at their places again.
void relink_references(Part *p, Object *body, uint32_t feature, const std::vector<int> &faces,
                       const std::vector<int> &edges)
{
    Object *f = object_at(p, feature);
    auto places = ref_places().find(f->tag);
    auto list = p->object_lists.find(feature);
    if (places == ref_places().end() || list == p->object_lists.end())
        return;
    for (const RefPlace &r : places->second) {
        const std::vector<int> &all = r.subtype == FACE_SUBTYPE ? faces : edges;
        if (r.parent >= list->second.parents.size() || r.place >= (long long)all.size())
            continue;
        if (Object *sub = sub_object(body, all[r.place], r.subtype))
            list->second.parents[r.parent] = sub->index;
        // What the feature was made on stands again: asked by the tag it
        // had then (gone with the body it was on), it answers its entity
        // here, unless what it became still stands.
        const Object *named = object_at(p, r.original);
        auto was = successors().find(named->tag);
        if (!named->alive && (was == successors().end() || entity_class(was->second.ps) == 0))
            successors()[named->tag] = {p->tag, body->index, all[r.place]};
    }
}

void drop_received(std::vector<Rebuild> &plan)
{
    for (Rebuild &r : plan)
        if (r.ps != 0) {
            int ifail = 0;
            DELENT(&r.ps, &ifail);
            r.ps = 0;
        }
}

// The features of the part take the suppression of `suppressed`, their
// bodies replayed from the states their features kept (nx_feat_replay.h):
// 0, or NX_ERR_NOT_SUPPORTED (and nothing changes) for a body the
// stand-in cannot rebuild so.
int apply_suppression(Part *p, const std::set<uint32_t> &suppressed)
{
    p->suppressed_known = false;
    ReplayPlan replay;
    int status = plan_replay(p, suppressed, &replay);
    if (status != 0)
        return status;
    std::vector<Rebuild> plan;
    for (const ReplayBody &line : replay.bodies) {
        Rebuild r{line, true};
        for (uint32_t s : line.after)
            r.whole &= !suppressed.count(s);
        plan.push_back(r);
    }
    // A body that is whole now is what its last feature's state must give
    // back (an operation made by no feature may have changed it).
    for (Rebuild &r : plan) {
        bool now_whole = r.line.stands_before && !r.line.before.empty();
        for (uint32_t s : r.line.before)
            now_whole &= !p->features[s].suppressed;
        if (now_whole && r.line.from_before == r.line.before.back()) {
            keep_state(p, p->features[r.line.before.back()]);
            keep_own_places(p, r.line.before.back());
        }
    }
    // Every body is received before any changes, so that a failure leaves
    // the model as it was.
    for (Rebuild &r : plan) {
        if (!r.line.stands_after)
            continue;
        int got = body_from_text(p->features[r.line.from].state, &r.ps);
        if (got != 0) {
            r.ps = 0;
            drop_received(plan);
            return got;
        }
    }
    for (Rebuild &r : plan) {
        Object *body = object_at(p, r.line.body);
        std::pair<tag_t, uint32_t> key{p->tag, r.line.body};
        if (r.line.stands_before) {
            int old = ps_of(p, r.line.body);
            bool was_whole = true;
            for (uint32_t s : r.line.before)
                was_whole &= !p->features[s].suppressed;
            if (was_whole) {
                std::map<uint32_t, OwnPlaces> &kept = whole_places()[key];
                kept.clear();
                std::vector<int> faces = body_entities(old, KI_class_face);
                std::vector<int> edges = body_entities(old, KI_class_edge);
                for (uint32_t s : r.line.before) {
                    const Feature &f = p->features[s];
                    kept[s] = {f.tracked, places_of(f.faces, faces), places_of(f.edges, edges)};
                }
            }
            if (r.line.stands_after) {
                int ifail = 0;
                DELENT(&old, &ifail);
                session().by_ps_tag.erase(old);
                link_body_object(body, r.ps);
                drop_stale_sub_objects(body);
            } else {
                body_goes(p, r.line.body);
            }
        } else if (r.line.stands_after) {
            body_comes_back(p, r.line.body, r.ps);
        }
        for (uint32_t s : r.line.before) {
            Feature &f = p->features[s];
            f.tracked = false;
            f.faces.clear();
            f.edges.clear();
        }
        if (!r.line.stands_after)
            continue;
        auto kept = whole_places().find(key);
        std::vector<int> faces = body_entities(r.ps, KI_class_face);
        std::vector<int> edges = body_entities(r.ps, KI_class_edge);
        for (uint32_t s : r.line.after) {
            Feature &f = p->features[s];
            f.tracked = false;
            f.faces.clear();
            f.edges.clear();
            if (r.whole && kept != whole_places().end() && kept->second.count(s)) {
                const OwnPlaces &own = kept->second[s];
                f.tracked = own.tracked;
                f.faces = entities_at(own.faces, faces);
                f.edges = entities_at(own.edges, edges);
            }
        }
        // Rebuilt from a state whose places were kept: the features that
        // stand have their own faces and edges there.
        auto at_state = state_places().find({p->tag, r.line.from});
        if (!r.whole && at_state != state_places().end() && at_state->second.body == r.line.body)
            for (uint32_t s : r.line.after) {
                auto own = at_state->second.own.find(s);
                if (suppressed.count(s) || own == at_state->second.own.end())
                    continue;
                Feature &f = p->features[s];
                f.tracked = own->second.tracked;
                f.faces = entities_at(own->second.faces, faces);
                f.edges = entities_at(own->second.edges, edges);
            }
        if (r.whole && kept != whole_places().end())
            whole_places().erase(kept);
        if (!r.whole && r.line.first_off != NO_OBJECT)
            relink_references(p, body, r.line.first_off, faces, edges);
        else if (r.whole)
            for (uint32_t s : r.line.after)
                restore_references(p, s);
    }
    for (const auto &moved : replay.body_of) {
        p->features[moved.first].body = moved.second;
        // A line standing nowhere keeps its features answering none.
        if (!object_at(p, moved.second)->alive)
            body_goes(p, moved.second);
    }
    for (Object *g : live_members(p, p->feature_order))
        p->features[g->index].suppressed = suppressed.count(g->index) > 0;
    part_changed(p);
    return 0;
}

std::set<uint32_t> suppressed_now(Part *p)
{
    std::set<uint32_t> out;
    for (Object *g : live_members(p, p->feature_order))
        if (p->features[g->index].suppressed)
            out.insert(g->index);
    return out;
}

// The features of a suppression call by slot, with the relations among
// the part's features and what is suppressed now.
int listed_features(uf_list_p_t list, Part **part, std::vector<uint32_t> *slots, Relations *relations,
                    std::set<uint32_t> *suppressed)
{
    std::vector<Object *> listed;
    int status = list_features(list, part, &listed);
    if (status != 0 || listed.empty())
        return status;
    for (Object *o : listed) {
        slots->push_back(o->index);
        // A pattern's first instance stands for its master, as NX lists it.
        const uint32_t master = master_of_first_instance(*part, o->index);
        if (master != NO_OBJECT && std::find(slots->begin(), slots->end(), master) == slots->end())
            slots->push_back(master);
    }
    *relations = relations_of(*part);
    *suppressed = suppressed_now(*part);
    return 0;
}

// The face or edge object that answers a kernel entity of a body.
int alive_sub(tag_t tag, int subtype, tag_t *alive)
{
    if (alive == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *alive = NULL_TAG;
    if (Object *o = find_object(tag)) {
        if (o->type != UF_solid_type || o->subtype != subtype)
            return NX_ERR_WRONG_TYPE;
        *alive = tag;
        return 0;
    }
    Session &s = session();
    if (tag == NULL_TAG || tag < s.tag_base || tag - s.tag_base >= s.by_tag.size())
        return NX_ERR_BAD_TAG;
    auto it = successors().find(tag);
    if (it == successors().end())
        return 0;
    Part *p = find_part(it->second.part);
    if (p == nullptr || it->second.body >= p->count)
        return 0;
    Object *body = object_at(p, it->second.body);
    if (!body->alive || entity_class(it->second.ps) == 0)
        return 0;
    if (Object *sub = sub_object(body, it->second.ps, subtype))
        *alive = sub->tag;
    return 0;
}

}  // namespace

namespace nx {

void forget_feature_history()
{
    successors().clear();
    whole_places().clear();
    state_places().clear();
    ref_places().clear();
    forget_gone_bodies();
}

void keep_state(Part *part, Feature &feature)
{
    feature.state.clear();
    feature.state_body = NO_OBJECT;
    Object *body = feature_body(part, feature);
    int ps = body != nullptr ? ps_of(part, body->index) : 0;
    if (ps == 0 || entity_class(ps) != KI_class_body)
        return;
    std::string text;
    if (body_to_text(ps, &text) == 0) {
        feature.state = std::move(text);
        feature.state_body = body->index;
    }
}

void keep_own_places(Part *part, uint32_t slot)
{
    const Feature &kept = part->features[slot];
    const int ps = kept.state_body != NO_OBJECT ? ps_of(part, kept.state_body) : 0;
    if (ps == 0 || kept.state.empty()) {
        state_places().erase({part->tag, slot});
        return;
    }
    StatePlaces &at = state_places()[{part->tag, slot}];
    at.body = kept.state_body;
    at.own.clear();
    const std::vector<int> faces = body_entities(ps, KI_class_face);
    const std::vector<int> edges = body_entities(ps, KI_class_edge);
    for (const auto &g : part->features)
        if (g.second.body == kept.state_body && g.second.tracked && !g.second.suppressed)
            at.own[g.first] = {true, places_of(g.second.faces, faces), places_of(g.second.edges, edges)};
}

const char ROLE_PLACEMENT_FACE[] = "Planar Placement Face";

std::vector<long long> reference_places(const Object *feature, int subtype)
{
    std::vector<long long> out;
    auto places = ref_places().find(feature->tag);
    if (places != ref_places().end())
        for (const RefPlace &r : places->second)
            if (r.subtype == subtype)
                out.push_back(r.place);
    return out;
}

long long entity_place(const Object *sub)
{
    const Part *p = sub->part;
    auto link = p->body_links.find(sub->index);
    if (link == p->body_links.end() || sub->subtype == 0)
        return -1;
    int cls = sub->subtype == FACE_SUBTYPE ? KI_class_face : KI_class_edge;
    std::vector<int> all = body_entities(ps_of(p, link->second.body), cls);
    auto at = std::find(all.begin(), all.end(), link->second.ps);
    return at != all.end() ? at - all.begin() : -1;
}

void add_entity_parents(Object *feature, const std::vector<Object *> &entities, const std::vector<long long> &places,
                        const char *given)
{
    Part *p = feature->part;
    Feature &f = p->features[feature->index];
    ObjectList &list = p->object_lists[feature->index];
    for (size_t i = 0; i < entities.size(); i++) {
        Object *e = entities[i];
        if (e == nullptr || e->type != UF_solid_type)
            continue;
        if (i < places.size() && places[i] >= 0)
            ref_places()[feature->tag].push_back({list.parents.size(), e->subtype, places[i], e->index});
        std::string role;
        if (given != nullptr)
            role = given;
        else if (e->subtype == FACE_SUBTYPE)
            role = " Face  from " + f.type;
        else if (f.type == UF_FEAT_TYPE_BLEND)
            role = "blend_def edge  from " + f.type;
        else
            role = " edge_refs  from " + f.type;
        list.parents.push_back(e->index);
        f.roles.push_back(role);
    }
}

void note_successor(const Object *sub, int ps_entity, uint32_t body, int ps_body)
{
    if (!sub->alive || ps_body == 0 || (sub->subtype != FACE_SUBTYPE && sub->subtype != EDGE_SUBTYPE))
        return;
    int cls = sub->subtype == FACE_SUBTYPE ? KI_class_face : KI_class_edge;
    int n = 0;
    KF_history_entry_t *entries = nullptr;
    if (KF_ask_history(ps_body, cls, &n, &entries) != 0)
        n = 0;
    int changed = 0, made = 0, made_from = 0;
    for (int i = 0; i < n; i++) {
        if (entries[i].kind == KF_modified && entries[i].source == ps_entity && entries[i].result != 0 && changed == 0)
            changed = entries[i].result;
        if (entries[i].kind == KF_generated && entries[i].result != 0 && made == 0)
            made = entries[i].result;
        if (entries[i].kind == KF_generated && entries[i].source == ps_entity && entries[i].result != 0 &&
            made_from == 0)
            made_from = entries[i].result;
    }
    PK_MEMORY_free(entries);
    int next = changed != 0 ? changed : made_from;
    if (next == 0 && cls == KI_class_face) {
        next = made;
    } else if (next == 0) {
        // An edge the operation used up (a blended edge) goes on as the
        // first edge of the face made from it; an edge nothing was made
        // from has no successor.
        KF_history_entry_t *faces = nullptr;
        int m = 0;
        if (KF_ask_history(ps_body, KI_class_face, &m, &faces) != 0)
            m = 0;
        for (int i = 0; i < m && next == 0; i++)
            if (faces[i].kind == KF_generated && faces[i].source == ps_entity && faces[i].result != 0) {
                std::vector<int> edges = body_entities(faces[i].result, KI_class_edge);
                next = edges.empty() ? 0 : edges[0];
            }
        PK_MEMORY_free(faces);
    }
    if (next != 0)
        successors()[sub->tag] = {sub->part->tag, body, next};
}

std::vector<uint32_t> suppressed_features(Part *part)
{
    if (!part->suppressed_known) {
        std::set<uint32_t> now = suppressed_now(part);
        part->suppressed_cache.assign(now.begin(), now.end());
        part->suppressed_known = true;
    }
    std::vector<uint32_t> out;
    for (uint32_t s : part->suppressed_cache)
        if (s < part->count && object_at(part, s)->alive)
            out.push_back(s);
    return out;
}

int restore_suppression(Part *part, const std::vector<uint32_t> &suppressed)
{
    if (suppressed == suppressed_features(part))
        return 0;
    std::set<uint32_t> wanted(suppressed.begin(), suppressed.end());
    return wanted == suppressed_now(part) ? 0 : apply_suppression(part, wanted);
}

bool gained_objects(Part *part, uint32_t count)
{
    for (uint32_t i = count; i < part->count; i++) {
        const Object *o = object_at(part, i);
        if (o->alive && !(o->type == UF_solid_type && o->subtype != 0 && o->pid == 0))
            return true;
    }
    return false;
}

void history_json(const Part *part, const Feature &feature, nlohmann::json *line)
{
    if (feature.suppressed)
        (*line)["suppressed"] = 1;
    if (!feature.state.empty() && feature.state_body != NO_OBJECT && feature.state_body == feature.body &&
        object_at(part, feature.body)->alive)
        (*line)["state"] = feature.state;
    else if (long long lineage = lineage_pid(part, feature); lineage != 0) {
        // The state of a tool body a boolean took in since.
        (*line)["state"] = feature.state;
        (*line)["lineage"] = lineage;
    }
}

int read_history_json(const nlohmann::json &line, Feature *feature)
{
    if (line.contains("suppressed")) {
        const nlohmann::json &v = line.at("suppressed");
        if (!v.is_number_integer() || v.get<long long>() != 1)
            return -1;
        feature->suppressed = true;
    }
    if (line.contains("state")) {
        const nlohmann::json &v = line.at("state");
        if (!v.is_string() || v.get_ref<const std::string &>().empty())
            return -1;
        feature->state = v.get<std::string>();
    }
    if (line.contains("lineage")) {
        const nlohmann::json &v = line.at("lineage");
        if (!v.is_number_integer() || v.get<long long>() <= 0 || !line.contains("state"))
            return -1;
        feature->lineage = v.get<long long>();
    }
    if (line.contains("consumed") || line.contains("consumed_roles")) {
        const nlohmann::json &pairs = line.at("consumed"), &roles = line.at("consumed_roles");
        if (!pairs.is_array() || !roles.is_array() || pairs.size() != 2 * roles.size())
            return -1;
        for (size_t k = 0; k < roles.size(); k++) {
            const nlohmann::json &subtype = pairs[2 * k], &place = pairs[2 * k + 1];
            if (!subtype.is_number_integer() || !place.is_number_integer() || !roles[k].is_string() ||
                (subtype.get<long long>() != FACE_SUBTYPE && subtype.get<long long>() != EDGE_SUBTYPE) ||
                place.get<long long>() < 0 || place.get<long long>() > INT32_MAX)
                return -1;
            feature->consumed.push_back(subtype.get<long long>());
            feature->consumed.push_back(place.get<long long>());
            feature->consumed_roles.push_back(roles[k].get<std::string>());
        }
    }
    return 0;
}

void state_places_json(const Part *part, uint32_t slot, nlohmann::json *line)
{
    auto at = state_places().find({part->tag, slot});
    auto f = part->features.find(slot);
    if (!line->contains("state") || at == state_places().end() || f == part->features.end() ||
        at->second.body != f->second.body)
        return;
    std::vector<long long> flat;
    for (const auto &g : at->second.own) {
        const Object *o = object_at(part, g.first);
        if (!o->alive || o->pid <= 0)
            continue;
        flat.push_back(o->pid);
        for (const std::vector<size_t> *own : {&g.second.faces, &g.second.edges}) {
            flat.push_back((long long)own->size());
            flat.insert(flat.end(), own->begin(), own->end());
        }
    }
    if (!flat.empty())
        (*line)["state_own"] = flat;
}

int restore_state_places(Part *part, uint32_t slot, const std::vector<long long> &flat,
                         const std::function<Object *(long long)> &by_pid)
{
    if (flat.empty())
        return 0;
    StatePlaces at;
    at.body = part->features[slot].body;
    for (size_t k = 0; k < flat.size();) {
        Object *g = by_pid(flat[k++]);
        if (g == nullptr || part->features.find(g->index) == part->features.end())
            return -1;
        OwnPlaces own;
        own.tracked = true;
        for (std::vector<size_t> *list : {&own.faces, &own.edges}) {
            if (k >= flat.size() || flat[k] < 0 || (size_t)flat[k] > flat.size() - k - 1)
                return -1;
            const size_t n = (size_t)flat[k++];
            list->assign(flat.begin() + k, flat.begin() + k + n);
            k += n;
        }
        at.own[g->index] = std::move(own);
    }
    state_places()[{part->tag, slot}] = std::move(at);
    return 0;
}

void consumed_references_json(const Part *part, uint32_t slot, nlohmann::json *line)
{
    const Object *g = object_at(part, slot);
    auto places = ref_places().find(g->tag);
    auto list = part->object_lists.find(slot);
    auto f = part->features.find(slot);
    if (places == ref_places().end() || list == part->object_lists.end() || f == part->features.end())
        return;
    nlohmann::json pairs = nlohmann::json::array(), roles = nlohmann::json::array();
    for (const RefPlace &r : places->second) {
        if (r.parent >= list->second.parents.size() || r.parent >= f->second.roles.size())
            continue;
        // Also a face or edge the feature left alive: saved by where it
        // stood before the feature, so that suppressing the feature in a
        // reopened part finds it (face_parent_places leaves it out).
        pairs.push_back(r.subtype);
        pairs.push_back(r.place);
        roles.push_back(f->second.roles[r.parent]);
    }
    if (!roles.empty()) {
        (*line)["consumed"] = pairs;
        (*line)["consumed_roles"] = roles;
    }
}

bool placed_reference(const Part *part, uint32_t slot, size_t parent)
{
    auto places = ref_places().find(object_at(part, slot)->tag);
    if (places == ref_places().end())
        return false;
    for (const RefPlace &r : places->second)
        if (r.parent == parent)
            return true;
    return false;
}

int restore_consumed_references(Part *part)
{
    for (auto &entry : part->features) {
        Feature &f = entry.second;
        if (f.consumed.empty())
            continue;
        Object *g = object_at(part, entry.first);
        ObjectList &list = part->object_lists[entry.first];
        for (size_t k = 0; k < f.consumed_roles.size(); k++) {
            // A reference of the session only, gone as the operation left
            // it: suppressing the feature names the entity at its place.
            Shape shape;
            shape.type = UF_solid_type;
            shape.subtype = (int)f.consumed[2 * k];
            bool modified = part->modified;
            Object *o = create_object(part, shape);
            if (o == nullptr)
                return -1;
            part->next_pid--;
            o->pid = 0;
            // Dead to every call until suppressing the feature finds it again.
            delete_object(o);
            part->modified = modified;
            ref_places()[g->tag].push_back({list.parents.size(), shape.subtype, f.consumed[2 * k + 1], o->index});
            list.parents.push_back(o->index);
            f.roles.push_back(f.consumed_roles[k]);
        }
        f.consumed.clear();
        f.consumed_roles.clear();
    }
    return 0;
}

}  // namespace nx

extern "C" int UF_MODL_ask_body_feats(tag_t body, uf_list_p_t *feature_list)
{
    NX_ENTER_INIT("UF_MODL_ask_body_feats");
    if (feature_list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_list = nullptr;
    Object *b;
    int ps;
    int status = body_object(body, &b, &ps);
    if (status != 0)
        return status;
    Part *p = b->part;
    if ((status = UF_MODL_create_list(feature_list)) != 0)
        return status;
    for (Object *g : body_feature_order(p, b->index))
        if ((status = UF_MODL_put_list_item(*feature_list, g->tag)) != 0) {
            UF_MODL_delete_list(feature_list);
            return status;
        }
    return 0;
}

// A face's features are those of its body whose own faces, followed
// through the later operations, hold it: a face a feature's history does
// not follow belongs to none.
extern "C" int UF_MODL_ask_face_feats(tag_t face, uf_list_p_t *feature_list)
{
    NX_ENTER_INIT("UF_MODL_ask_face_feats");
    if (feature_list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_list = nullptr;
    tag_t body = NULL_TAG, ps_face = NULL_TAG;
    int status = UF_MODL_ask_face_body(face, &body);
    if (status == 0)
        status = UF_PS_ask_ps_tag_of_object(face, &ps_face);
    Object *b = nullptr;
    int ps_body = 0;
    if (status == 0)
        status = body_object(body, &b, &ps_body);
    if (status != 0)
        return status;
    if ((status = UF_MODL_create_list(feature_list)) != 0)
        return status;
    for (Object *g : body_feature_order(b->part, b->index)) {
        Object *o;
        Feature *f;
        if (feature_record(g->tag, &o, &f) != 0 || !f->tracked)
            continue;
        if (std::find(f->faces.begin(), f->faces.end(), (int)ps_face) == f->faces.end())
            continue;
        if ((status = UF_MODL_put_list_item(*feature_list, g->tag)) != 0) {
            UF_MODL_delete_list(feature_list);
            return status;
        }
    }
    return 0;
}

extern "C" int UF_MODL_ask_suppress_feature(tag_t feature, int *suppressed)
{
    NX_ENTER_INIT("UF_MODL_ask_suppress_feature");
    if (suppressed == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *suppressed = 0;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status == 0)
        *suppressed = f->suppressed ? 1 : 0;
    return status;
}

extern "C" int UF_MODL_suppress_feature(uf_list_p_t feature_list)
{
    NX_ENTER_INIT("UF_MODL_suppress_feature");
    Part *p;
    std::vector<uint32_t> queue;
    Relations r;
    std::set<uint32_t> wanted;
    int status = listed_features(feature_list, &p, &queue, &r, &wanted);
    if (status != 0 || queue.empty())
        return status;
    while (!queue.empty()) {
        uint32_t s = queue.back();
        queue.pop_back();
        if (!wanted.insert(s).second && p->features[s].suppressed)
            continue;
        for (uint32_t c : r.children[s])
            if (!wanted.count(c))
                queue.push_back(c);
    }
    return apply_suppression(p, wanted);
}

// Suppressed features only: their bodies already stand without them, so
// nothing is rebuilt. Every child of a listed feature must be listed too.
extern "C" int UF_MODL_delete_feature(uf_list_p_t feature_list)
{
    NX_ENTER_INIT("UF_MODL_delete_feature");
    Part *p;
    std::vector<uint32_t> listed;
    Relations r;
    std::set<uint32_t> suppressed;
    int status = listed_features(feature_list, &p, &listed, &r, &suppressed);
    if (status != 0 || listed.empty())
        return status;
    std::set<uint32_t> going(listed.begin(), listed.end());
    // A feature that stands may go when nothing has to be rebuilt without
    // it: it made no body (a master cut), or every feature of its body goes
    // with it, and then the body goes too (a cut-body copy).
    std::set<uint32_t> bodies;
    for (uint32_t s : going) {
        if (!suppressed.count(s)) {
            const uint32_t body = p->features[s].body;
            bool whole = true;
            if (body != NO_OBJECT && object_at(p, body)->alive)
                for (Object *g : body_feature_order(p, body))
                    whole = whole && going.count(g->index) != 0;
            if (!whole)
                return NX_ERR_NOT_SUPPORTED;
            if (body != NO_OBJECT && object_at(p, body)->alive)
                bodies.insert(body);
        }
        for (uint32_t c : r.children[s])
            if (!going.count(c))
                return NX_ERR_BAD_STATE;
    }
    // A condemned object lives for the features that use it: it goes with
    // the last of them.
    std::set<uint32_t> condemned;
    for (uint32_t s : going)
        if (auto l = p->object_lists.find(s); l != p->object_lists.end())
            for (uint32_t q : l->second.parents)
                if (Object *o = object_at(p, q); o != nullptr && o->alive && o->condemned)
                    condemned.insert(q);
    for (uint32_t s : going)
        if (Object *o = object_at(p, s); o != nullptr && o->alive)
            delete_object(o);
    for (const auto &[slot, l] : p->object_lists)
        if (const Object *o = object_at(p, slot); !condemned.empty() && o->alive && o->type == FEATURE_TYPE)
            for (uint32_t q : l.parents)
                condemned.erase(q);
    for (uint32_t q : condemned)
        delete_object(object_at(p, q));
    for (uint32_t b : bodies)
        if (Object *o = object_at(p, b); o != nullptr && o->alive)
            delete_object(o);
    return 0;
}

extern "C" int UF_MODL_unsuppress_feature(uf_list_p_t feature_list)
{
    NX_ENTER_INIT("UF_MODL_unsuppress_feature");
    Part *p;
    std::vector<uint32_t> listed;
    Relations r;
    std::set<uint32_t> wanted;
    int status = listed_features(feature_list, &p, &listed, &r, &wanted);
    if (status != 0 || listed.empty())
        return status;
    std::set<uint32_t> going(listed.begin(), listed.end());
    // A pattern's first instance stands in its master's place: listed, it
    // brings back its master and its set with it (NX unsuppresses what a
    // listed feature depends on), so the instance itself stands again.
    for (uint32_t s : listed)
        if (master_of_first_instance(p, s) != NO_OBJECT)
            for (uint32_t parent : r.parents[s])
                if (wanted.count(parent))
                    going.insert(parent);
    // A first instance whose master stands (or comes back now) comes back
    // with its set.
    for (uint32_t c : std::set<uint32_t>(wanted)) {
        const uint32_t master = master_of_first_instance(p, c);
        if (master == NO_OBJECT || going.count(c) || (wanted.count(master) && !going.count(master)))
            continue;
        for (uint32_t parent : r.parents[c])
            if (parent != master && going.count(parent)) {
                going.insert(c);
                break;
            }
    }
    for (uint32_t s : going)
        for (uint32_t parent : r.parents[s])
            if (wanted.count(parent) && !going.count(parent))
                return NX_ERR_BAD_STATE;
    for (uint32_t s : going)
        wanted.erase(s);
    return apply_suppression(p, wanted);
}

extern "C" int UF_MODL_delete_list_item(uf_list_p_t *list, tag_t item)
{
    if (list == nullptr || *list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (uf_list_p_t prev = *list; prev->next != nullptr; prev = prev->next)
        if (prev->next->eid == item) {
            uf_list_p_t gone = prev->next;
            prev->next = gone->next;
            std::free(gone);
            return 0;
        }
    return NX_ERR_NOT_FOUND;
}

extern "C" int UF_MODL_ask_alive_face(tag_t face, tag_t *alive_face)
{
    NX_ENTER_INIT("UF_MODL_ask_alive_face");
    return alive_sub(face, FACE_SUBTYPE, alive_face);
}

extern "C" int UF_MODL_ask_alive_edge(tag_t edge, tag_t *alive_edge)
{
    NX_ENTER_INIT("UF_MODL_ask_alive_edge");
    return alive_sub(edge, EDGE_SUBTYPE, alive_edge);
}

extern "C" int UF_MODL_ask_exps_of_part(tag_t part, int *number_of_exps, tag_t **exps)
{
    NX_ENTER_INIT("UF_MODL_ask_exps_of_part");
    if (number_of_exps == nullptr || exps == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *number_of_exps = 0;
    *exps = nullptr;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    std::vector<Object *> out;
    for (const auto &e : p->expressions) {
        Object *o = object_at(p, e.first);
        if (o->alive)
            out.push_back(o);
    }
    return out.empty() ? 0 : tags_of(out, exps, number_of_exps);
}

extern "C" int UF_MTX4_mirror(const double origin[3], const double normal[3], double mtx[16])
{
    NX_ENTER("UF_MTX4_mirror");
    if (origin == nullptr || normal == nullptr || mtx == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    double len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!(len > 0) || !std::isfinite(len))
        return NX_ERR_BAD_ARGUMENT;
    double n[3] = {normal[0] / len, normal[1] / len, normal[2] / len};
    double d = origin[0] * n[0] + origin[1] * n[1] + origin[2] * n[2];
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++)
            mtx[4 * r + c] = (r == c ? 1.0 : 0.0) - 2 * n[r] * n[c];
        mtx[4 * r + 3] = 2 * d * n[r];
    }
    mtx[12] = mtx[13] = mtx[14] = 0;
    mtx[15] = 1;
    return 0;
}
