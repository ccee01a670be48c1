// The part file rows of features, sketches and expressions: an
// expression's name and formula; a feature's record (type and number, and a
// solid feature's name, parameters, body, sign, placement, history and own
// faces and edges), its parents and the objects it made, the features in
// model order and the next number; a sketch's members and a constraint's
// objects with the way a dimension takes them.
#include "platform/nx_features/nx_feat_part_rows.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_features/nx_feat_replay.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/kernel_ki/ki_codes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace nx {

namespace {

using json = nlohmann::json;
using namespace part_values;

bool save_expression(const Object *o, LineBuf &s)
{
    const Part *p = o->part;
    auto exp = p->expressions.find(o->index);
    if (exp != p->expressions.end()) {
        put_key(s, "expression");
        s.put(json(exp->second.name + "=" + exp->second.formula).dump());
    }
    return true;
}

// Every expression has its "name=formula", a name no other has.
void load_expression(const json &j, int, Object *o, void *)
{
    if (o->type != UF_expression_type) {
        if (j.contains("expression"))
            throw PartFileDamaged();
        return;
    }
    std::string text = text_of(field_of(j, "expression"), 4096);
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
        throw PartFileDamaged();
    Expression expression = {text.substr(0, eq), text.substr(eq + 1)};
    Part *p = o->part;
    if (find_expression(p, expression.name) != nullptr)
        throw PartFileDamaged();
    p->expressions[o->index] = expression;
}

// The number of the next expression a feature names, once one has.
void save_expression_part(Part *p, json &record)
{
    if (p->next_exp_number > 0)
        record["next_expression"] = p->next_exp_number;
}

void load_expression_part(const json &record, int, Part *p, void *)
{
    if (record.contains("next_expression"))
        p->next_exp_number = int_of(record, "next_expression", 0, INT32_MAX);
}

// A feature's record: type and number; a solid feature's name, parameters
// and body by persistent id, sign and placement.
json feature_json(const Part *p, uint32_t slot, const Feature &f)
{
    json j = {{"number", f.number}, {"type", f.type}};
    // The parents' roles, of the parents that are saved (the live ones).
    auto list = p->object_lists.find(slot);
    if (!f.roles.empty() && list != p->object_lists.end()) {
        json roles = json::array();
        const std::vector<uint32_t> &parents = list->second.parents;
        for (size_t k = 0; k < parents.size() && k < f.roles.size(); k++)
            if (object_at(p, parents[k])->alive && object_at(p, parents[k])->pid != 0)
                roles.push_back(f.roles[k]);
        j["roles"] = roles;
        // Faces among them by their bodies and places.
        std::vector<std::string> face_roles;
        std::vector<long long> faces = face_parent_places(p, slot, f, &face_roles);
        if (!faces.empty()) {
            j["face_parents"] = faces;
            j["face_roles"] = face_roles;
        }
        consumed_references_json(p, slot, &j);
    }
    if (!f.label.empty())
        j["label"] = f.label;
    std::vector<long long> params;
    for (const Object *e : live_members(p, f.params))
        params.push_back(e->pid);
    if (!params.empty())
        j["params"] = params;
    if (f.sign != 0)
        j["sign"] = f.sign;
    if (f.subtype != 0)
        j["subtype"] = f.subtype;
    if (f.body != NO_OBJECT && object_at(p, f.body)->alive)
        j["body"] = object_at(p, f.body)->pid;
    // Its own faces and edges, by their places in the body's order.
    auto link = f.body != NO_OBJECT ? p->body_links.find(f.body) : p->body_links.end();
    if (f.tracked && link != p->body_links.end() && object_at(p, f.body)->alive) {
        const int classes[2] = {KI_class_face, KI_class_edge};
        const std::vector<int> *own[2] = {&f.faces, &f.edges};
        const char *keys[2] = {"faces", "edges"};
        for (int k = 0; k < 2; k++) {
            std::vector<int> all = body_entities(link->second.ps, classes[k]);
            std::vector<long long> places;
            for (int t : *own[k]) {
                auto at = std::find(all.begin(), all.end(), t);
                if (at != all.end())
                    places.push_back(at - all.begin());
            }
            j[keys[k]] = places;
        }
    }
    if (f.placed) {
        j["location"] = {f.location[0], f.location[1], f.location[2]};
        j["xdir"] = {f.xdir[0], f.xdir[1], f.xdir[2]};
        j["ydir"] = {f.ydir[0], f.ydir[1], f.ydir[2]};
    }
    if (!f.sweep.empty())
        j["sweep"] = f.sweep;
    if (!f.data.empty())
        j["data"] = f.data;
    if (!f.source.empty())
        j["source"] = f.source;
    history_json(p, f, &j);
    state_places_json(p, slot, &j);
    return j;
}

bool save_feature(const Object *o, LineBuf &s)
{
    const Part *p = o->part;
    auto feature = p->features.find(o->index);
    if (feature != p->features.end()) {
        put_key(s, "feature");
        s.put(feature_json(p, o->index, feature->second).dump());
    }
    return true;
}

// A feature's record as read, with what it names by persistent id and by
// place, resolved once every object is there.
struct FeatureRecord {
    Object *obj = nullptr;
    Feature feature;
    std::vector<long long> feature_params;  // its expressions
    long long feature_body = 0;
    bool tracked = false;  // and its own faces and edges, by place in the body
    std::vector<long long> feature_faces, feature_edges;
    std::vector<long long> state_own;     // its state's places of the body's features' own
    std::vector<long long> face_parents;  // body pid and face place, by pairs
    std::vector<std::string> face_roles;
};

// What the feature rows keep of one open.
struct FeatureLoad {
    std::vector<FeatureRecord> features;
    std::vector<long long> order;       // the part record's features in model order
    std::set<uint32_t> made;            // the objects some feature made
    std::vector<Object *> constraints;  // the constraints whose records carry lists
};

void *begin_feature_load()
{
    return new FeatureLoad;
}

void end_feature_load(void *state)
{
    delete static_cast<FeatureLoad *>(state);
}

// What a solid feature's record holds beside its type and number; a
// feature of an older file has none of it.
void read_solid_feature(const json &f, FeatureRecord &r)
{
    if (f.contains("label"))
        r.feature.label = text_of(field_of(f, "label"), NAME_MAX);
    ints_of<long long>(f, "params", 1, 1LL << 53, r.feature_params);
    if (f.contains("roles")) {
        const json &roles = f.at("roles");
        if (!roles.is_array())
            throw PartFileDamaged();
        for (const json &role : roles)
            r.feature.roles.push_back(text_of(role, NAME_MAX));
    }
    ints_of<long long>(f, "face_parents", 0, 1LL << 53, r.face_parents);
    if (f.contains("face_roles")) {
        const json &roles = f.at("face_roles");
        if (!roles.is_array())
            throw PartFileDamaged();
        for (const json &role : roles)
            r.face_roles.push_back(text_of(role, NAME_MAX));
    }
    if (r.face_roles.size() * 2 != r.face_parents.size())
        throw PartFileDamaged();
    if (f.contains("sign"))
        r.feature.sign = int_of(f, "sign", 0, 8);
    if (f.contains("subtype"))
        r.feature.subtype = int_of(f, "subtype", 1, 3);
    if (f.contains("body"))
        r.feature_body = id_of(f, "body");
    r.tracked = f.contains("faces");
    if (r.tracked != f.contains("edges") || (r.tracked && r.feature_body == 0))
        throw PartFileDamaged();
    ints_of<long long>(f, "faces", 0, INT32_MAX, r.feature_faces);
    ints_of<long long>(f, "edges", 0, INT32_MAX, r.feature_edges);
    if (f.contains("sweep") && (r.feature.sweep = reals_of(f, "sweep", SWEEP_VALUES)).size() != SWEEP_VALUES)
        throw PartFileDamaged();
    if (f.contains("data") && (r.feature.data = reals_of(f, "data", 1 << 16)).empty())
        throw PartFileDamaged();
    if (f.contains("source"))
        r.feature.source = text_of(field_of(f, "source"), 4096);
    if (read_history_json(f, &r.feature) != 0)
        throw PartFileDamaged();
    ints_of<long long>(f, "state_own", 0, INT32_MAX, r.state_own);
    r.feature.placed = f.contains("location");
    if (r.feature.placed) {
        const char *keys[3] = {"location", "xdir", "ydir"};
        double *out[3] = {r.feature.location, r.feature.xdir, r.feature.ydir};
        for (int k = 0; k < 3; k++) {
            std::vector<double> v = reals_of(f, keys[k], 3);
            if (v.size() != 3)
                throw PartFileDamaged();
            std::copy(v.begin(), v.end(), out[k]);
        }
    } else if (f.contains("xdir") || f.contains("ydir")) {
        throw PartFileDamaged();
    }
}

// A feature names its type and number from the second version on; an older
// one takes them from its subtype once the file is read.
void load_feature(const json &j, int version, Object *o, void *state)
{
    const bool has = j.contains("feature");
    if (has != (version >= 2 && o->type == FEATURE_TYPE))
        throw PartFileDamaged();
    if (o->type != FEATURE_TYPE)
        return;
    FeatureLoad &load = *static_cast<FeatureLoad *>(state);
    load.features.emplace_back();
    FeatureRecord &r = load.features.back();
    r.obj = o;
    if (!has)
        return;
    const json &f = field_of(j, "feature");
    r.feature.type = text_of(field_of(f, "type"), NAME_MAX);
    if (r.feature.type.empty())
        throw PartFileDamaged();
    r.feature.number = int_of(f, "number", 1, INT32_MAX);
    read_solid_feature(f, r);
    o->part->features[o->index] = r.feature;
}

// An object is made by one feature at most, never by a feature.
bool take_feature_member(Part *p, Object *owner, ObjectList &list, Object *member, void *state)
{
    FeatureLoad &load = *static_cast<FeatureLoad *>(state);
    if (!add_list_member(p, owner->index, list, member->index))
        return false;
    return member->type != FEATURE_TYPE && load.made.insert(member->index).second;
}

// The next feature number and the features in model order, when the part
// has any.
void save_feature_part(Part *p, json &record)
{
    record["next_feature"] = p->next_feature_number;
    std::vector<Object *> features = live_members(p, p->feature_order);
    if (!features.empty()) {
        json order = json::array();
        for (Object *f : features)
            order.push_back(f->pid);
        record["features"] = order;
    }
}

void load_feature_part(const json &record, int version, Part *p, void *state)
{
    FeatureLoad &load = *static_cast<FeatureLoad *>(state);
    if (version >= 2)
        p->next_feature_number = int_of(record, "next_feature", 1, INT32_MAX);
    ints_of<long long>(record, "features", 1, 1LL << 53, load.order);
}

// A feature's parents, expressions, body and own faces and edges, once
// every object and list of the file is there.
void resolve_feature(Part *p, const FeatureRecord &r)
{
    Feature &f = p->features[r.obj->index];
    ObjectList *list = list_of(r.obj);
    if (!f.roles.empty() && f.roles.size() != list->parents.size())
        throw PartFileDamaged();

    for (long long pid : r.feature_params) {
        Object *e = object_by_pid(p, pid);
        if (e == nullptr || e->type != UF_expression_type)
            throw PartFileDamaged();
        f.params.push_back(e->index);
    }
    if (r.feature_body != 0) {
        Object *b = object_by_pid(p, r.feature_body);
        if (b == nullptr || b->type != UF_solid_type || b->subtype != 0)
            throw PartFileDamaged();
        f.body = b->index;
        if (!f.state.empty())
            f.state_body = f.body;
        auto link = p->body_links.find(b->index);
        if (r.tracked && link != p->body_links.end()) {
            // A body the kernel refused leaves its features untracked.
            f.tracked = true;
            const int classes[2] = {KI_class_face, KI_class_edge};
            const std::vector<long long> *places[2] = {&r.feature_faces, &r.feature_edges};
            std::vector<int> *own[2] = {&f.faces, &f.edges};
            for (int k = 0; k < 2; k++) {
                std::vector<int> all = body_entities(link->second.ps, classes[k]);
                for (long long at : *places[k]) {
                    if (at >= (long long)all.size())
                        throw PartFileDamaged();
                    own[k]->push_back(all[at]);
                }
            }
        }
    }
}

void resolve_features(const json &, int version, Part *p, void *state)
{
    FeatureLoad &load = *static_cast<FeatureLoad *>(state);
    for (const FeatureRecord &r : load.features)
        resolve_feature(p, r);
    for (long long pid : load.order) {
        Object *f = object_by_pid(p, pid);
        if (f == nullptr || f->type != UF_feature_type ||
            std::find(p->feature_order.begin(), p->feature_order.end(), f->index) != p->feature_order.end())
            throw PartFileDamaged();
        p->feature_order.push_back(f->index);
    }
    if (version < 2) {
        // Features of the first version were composite curves and sketches,
        // numbered in model order.
        for (uint32_t slot : p->feature_order) {
            Feature &f = p->features[slot];
            f.type = object_at(p, slot)->subtype == 1 ? "SKETCH" : "COMPOSITE_CURVE";
            f.number = p->next_feature_number++;
        }
    }
    for (Object *o = nullptr; (o = next_object(p, o));)
        if (o->type == FEATURE_TYPE && p->features.count(o->index) == 0)
            throw PartFileDamaged();
    for (const auto &f : p->features)
        if (f.second.number >= p->next_feature_number)
            throw PartFileDamaged();
    // Before the objects without an id are added (the search by id).
    for (const FeatureRecord &r : load.features)
        if (restore_state_places(p, r.obj->index, r.state_own, [p](long long pid) { return object_by_pid(p, pid); }) !=
            0)
            throw PartFileDamaged();
}

// The face objects made here have no persistent id.
void resolve_features_late(const json &, Part *p, void *state)
{
    FeatureLoad &load = *static_cast<FeatureLoad *>(state);
    std::vector<FaceParents> face_parents;
    for (const FeatureRecord &r : load.features)
        if (!r.face_parents.empty())
            face_parents.push_back({r.obj, r.face_parents, r.face_roles});
    if (restore_face_parents(p, face_parents) != 0 || restore_consumed_references(p) != 0 || restore_lineages(p) != 0)
        throw PartFileDamaged();
}

// Whether a record's list of `key` holds an id.
bool lists_some(const json &j, const char *key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_array() && !it->empty();
}

void load_constraint(const json &j, int, Object *o, void *state)
{
    if (o->type == UF_sketch_constraint_type && (lists_some(j, "members") || lists_some(j, "parents")))
        static_cast<FeatureLoad *>(state)->constraints.push_back(o);
}

// A constraint may name one curve twice (both ends of one line), and keeps
// its objects in order only, as when it was made.
bool take_constraint_member(Part *, Object *, ObjectList &, Object *, void *)
{
    return true;
}

// How a dimension takes each of its (at most two) objects is kept in its
// values.
void resolve_constraints(const json &, int, Part *p, void *state)
{
    for (Object *c : static_cast<FeatureLoad *>(state)->constraints) {
        if (c->subtype != 1)
            continue;
        const ObjectList *list = list_of(c);
        std::vector<int> &assocs = p->constraint_assocs[c->index];
        for (uint32_t k = 4; k < c->nd && assocs.size() < 2 * list->members.size(); k++) {
            double v = c->d[k];
            if (v != std::trunc(v) || std::fabs(v) > 1e9)
                throw PartFileDamaged();
            assocs.push_back((int)v);
        }
    }
}

const int EXPRESSION_TYPES[] = {UF_expression_type};
const int FEATURE_TYPES[] = {FEATURE_TYPE};
const int SKETCH_TYPES[] = {UF_sketch_type};
const int CONSTRAINT_TYPES[] = {UF_sketch_constraint_type};
const char *const EXPRESSION_JSON_KEYS[] = {"expression", nullptr};

PartRow expression_row()
{
    PartRow row = {};
    row.key = "expression";
    row.types = EXPRESSION_TYPES;
    row.type_count = 1;
    row.every_object = true;
    row.side_data = true;
    row.json_keys = EXPRESSION_JSON_KEYS;
    row.save_object = save_expression;
    row.save_part = save_expression_part;
    row.load_part = load_expression_part;
    row.load_object = load_expression;
    return row;
}

// A feature's record, its lists (the parents saved too), the model order
// and the numbering.
PartRow feature_row()
{
    PartRow row = {};
    row.key = "feature";
    row.types = FEATURE_TYPES;
    row.type_count = 1;
    row.every_object = true;
    row.side_data = true;
    row.lists = ROW_LISTS | ROW_LISTS_ALWAYS | ROW_LISTS_PARENTS;
    row.save_object = save_feature;
    row.save_part = save_feature_part;
    row.begin_load = begin_feature_load;
    row.end_load = end_feature_load;
    row.load_part = load_feature_part;
    row.load_object = load_feature;
    row.take_member = take_feature_member;
    row.resolve = resolve_features;
    row.resolve_late = resolve_features_late;
    return row;
}

PartRow sketch_row()
{
    PartRow row = {};
    row.types = SKETCH_TYPES;
    row.type_count = 1;
    row.side_data = true;
    row.lists = ROW_LISTS;
    return row;
}

PartRow constraint_row()
{
    PartRow row = {};
    row.types = CONSTRAINT_TYPES;
    row.type_count = 1;
    row.side_data = true;
    row.lists = ROW_LISTS | ROW_LISTS_PARENTS;
    row.begin_load = begin_feature_load;
    row.end_load = end_feature_load;
    row.load_object = load_constraint;
    row.take_member = take_constraint_member;
    row.resolve = resolve_constraints;
    return row;
}

}  // namespace

void nx_features_part_file_rows(PartRows *rows)
{
    static const PartRow expression = expression_row(), feature = feature_row(), sketch = sketch_row(),
                         constraint = constraint_row();
    add_part_row(rows, &expression);
    add_part_row(rows, &feature);
    add_part_row(rows, &sketch);
    add_part_row(rows, &constraint);
}

}  // namespace nx
