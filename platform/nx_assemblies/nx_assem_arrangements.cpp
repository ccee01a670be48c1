// Arrangements of the NX stand-in: named objects of a part, one of them the
// default (what a new parent uses) and one the active (what the part shows
// its components in when it is the root of the tree). A component may have
// a position of its own in each arrangement of its parent; a component of
// an assembly is shown in an arrangement of its own part (its used
// arrangement). Saved in the part file: one record per arrangement, the
// positions and the used arrangement with the instance's record.
#include "platform/nx_assemblies/nx_assem.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_assem.h"

#include <nlohmann/json.hpp>

#include <cstring>

using namespace nx;
using json = nlohmann::json;

namespace nx {

// The part of an occurrence and its instance (nx_assem_tree.cpp); the
// session's own choice of used arrangement for an occurrence below the
// first level.
bool occurrence_parts(tag_t occurrence, Part **part, Object **instance, bool *first_level);
void set_occurrence_arrangement(tag_t occurrence, tag_t arrangement);
tag_t occurrence_arrangement(tag_t occurrence);

namespace {

// The live arrangement object of a tag; null for anything else.
Object *arrangement_object(tag_t tag, int *status)
{
    Object *o = find_object(tag);
    *status = 0;
    if (o == nullptr || !o->alive)
        *status = NX_ERR_BAD_TAG;
    else if (o->type != ARRANGEMENT_TYPE)
        *status = NX_ERR_WRONG_TYPE;
    return *status == 0 ? o : nullptr;
}

Object *live_slot(const Part *p, uint32_t slot)
{
    if (slot == NO_OBJECT || slot >= p->count)
        return nullptr;
    Object *o = object_at(p, slot);
    return o->alive && o->type == ARRANGEMENT_TYPE ? o : nullptr;
}

Object *arrangement_named(const Part *p, const std::string &name)
{
    for (Object *o = nullptr; (o = next_of_kind(p, ARRANGEMENT_TYPE, 0, o));)
        if (has_name(o, name))
            return o;
    return nullptr;
}

// The first live arrangement, for a default or active one that was deleted.
uint32_t first_arrangement(const Part *p)
{
    Object *o = next_of_kind(p, ARRANGEMENT_TYPE, 0, nullptr);
    return o == nullptr ? NO_OBJECT : o->index;
}

uint32_t live_or_first(const Part *p, uint32_t slot)
{
    return live_slot(p, slot) != nullptr ? slot : first_arrangement(p);
}

tag_t tag_of_slot(const Part *p, uint32_t slot)
{
    Object *o = live_slot(p, slot);
    return o == nullptr ? NULL_TAG : o->tag;
}

Instance *instance_of(Object *o)
{
    if (o == nullptr || o->type != INSTANCE_TYPE)
        return nullptr;
    auto it = o->part->instances.find(o->index);
    return it == o->part->instances.end() ? nullptr : &it->second;
}

json reals(const double *v, int n)
{
    json a = json::array();
    for (int i = 0; i < n; i++)
        a.push_back(v[i]);
    return a;
}

bool reals_into(const json &a, double *out, size_t n)
{
    if (!a.is_array() || a.size() != n)
        return false;
    for (size_t i = 0; i < n; i++) {
        if (!a[i].is_number())
            return false;
        out[i] = a[i].get<double>();
    }
    return finite_values(out, (int)n);
}

}  // namespace

Pose position_in(const Instance &instance, uint32_t arrangement)
{
    auto it = instance.positions.find(arrangement);
    if (it != instance.positions.end())
        return it->second;
    Pose pose;
    std::memcpy(pose.origin, instance.origin, sizeof pose.origin);
    std::memcpy(pose.matrix, instance.matrix, sizeof pose.matrix);
    return pose;
}

uint32_t active_arrangement(const Part *part)
{
    return live_or_first(part, part->active_arrangement);
}

uint32_t used_arrangement(const Part *child, const Instance &instance, tag_t chosen)
{
    if (child == nullptr)
        return NO_OBJECT;
    if (chosen != NULL_TAG) {
        Object *o = find_object(chosen);
        if (o != nullptr && o->alive && o->type == ARRANGEMENT_TYPE && o->part == child)
            return o->index;
    }
    if (!instance.used_arrangement.empty())
        if (Object *o = arrangement_named(child, instance.used_arrangement))
            return o->index;
    return live_or_first(child, child->default_arrangement);
}

// The instance's arrangement keys: the used arrangement and its own
// positions, by the arrangement's persistent id. Stored files made before
// arrangements have neither.
void put_instance_arrangements(const Part *part, const Instance &in, json &j)
{
    if (!in.used_arrangement.empty())
        j["used_arrangement"] = in.used_arrangement;
    json positions = json::array();
    for (const auto &entry : in.positions) {
        Object *a = live_slot(part, entry.first);
        if (a == nullptr)
            continue;
        positions.push_back({{"arrangement", a->pid},
                             {"origin", reals(entry.second.origin, 3)},
                             {"matrix", reals(entry.second.matrix, 9)}});
    }
    if (!positions.empty())
        j["positions"] = positions;
}

bool read_instance_arrangements(const json &j, Part *part, Instance &in)
{
    if (j.contains("used_arrangement")) {
        const json &u = j.at("used_arrangement");
        if (!u.is_string() || u.get<std::string>().empty() || u.get<std::string>().size() > UF_OBJ_NAME_NCHARS)
            return false;
        in.used_arrangement = u.get<std::string>();
    }
    if (!j.contains("positions"))
        return true;
    const json &positions = j.at("positions");
    if (!positions.is_array())
        return false;
    for (const json &p : positions) {
        if (!p.is_object() || !p.contains("arrangement") || !p.at("arrangement").is_number_integer() ||
            !p.contains("origin") || !p.contains("matrix"))
            return false;
        Object *a = object_by_pid(part, p.at("arrangement").get<long long>());
        if (a == nullptr || a->type != ARRANGEMENT_TYPE || in.positions.count(a->index) != 0)
            return false;
        Pose pose;
        if (!reals_into(p.at("origin"), pose.origin, 3) || !reals_into(p.at("matrix"), pose.matrix, 9) ||
            check_matrix(pose.matrix) != 0)
            return false;
        in.positions[a->index] = pose;
    }
    return true;
}

// One arrangement record: 1 read, -1 damaged.
int read_arrangement_record(const json &j, Part *part)
{
    const json &pid = j.at("pid");
    if (!pid.is_number_integer())
        return -1;
    Object *o = object_by_pid(part, pid.get<long long>());
    if (o == nullptr || o->type != ARRANGEMENT_TYPE)
        return -1;
    bool is_default = j.value("default", false), is_active = j.value("active", false);
    if ((is_default && part->default_arrangement != NO_OBJECT) || (is_active && part->active_arrangement != NO_OBJECT))
        return -1;
    if (is_default)
        part->default_arrangement = o->index;
    if (is_active)
        part->active_arrangement = o->index;
    return 1;
}

bool put_arrangement_lines(FILE *f, const Part *part)
{
    uint32_t default_slot = live_or_first(part, part->default_arrangement);
    uint32_t active_slot = active_arrangement(part);
    for (Object *o = nullptr; (o = next_of_kind(part, ARRANGEMENT_TYPE, 0, o));) {
        json j = {{"record", "arrangement"},
                  {"pid", o->pid},
                  {"default", o->index == default_slot},
                  {"active", o->index == active_slot}};
        std::string s = j.dump() + "\n";
        if (std::fwrite(s.data(), 1, s.size(), f) != s.size())
            return false;
    }
    return true;
}

}  // namespace nx

extern "C" int nx_assem_create_arrangement(tag_t part, const char *name, tag_t *arrangement)
{
    NX_ENTER_INIT("nx_assem_create_arrangement");
    if (arrangement == nullptr || name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *arrangement = NULL_TAG;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    std::string text = name;
    if (text.empty())
        return NX_ERR_BAD_ARGUMENT;
    if (text.size() > UF_OBJ_NAME_NCHARS)
        return NX_ERR_NAME_TOO_LONG;
    if (arrangement_named(p, text) != nullptr)
        return NX_ERR_EXISTS;
    uint32_t from = active_arrangement(p);
    Shape shape;
    shape.type = ARRANGEMENT_TYPE;
    shape.named = true;
    Object *o = create_object(p, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    if (set_object_name(o, text) != 0) {
        delete_object(o);
        return NX_ERR_NO_MEMORY;
    }
    // A new arrangement starts with the positions of the active one.
    if (from != NO_OBJECT)
        for (auto &entry : p->instances) {
            auto own = entry.second.positions.find(from);
            if (own != entry.second.positions.end())
                entry.second.positions[o->index] = own->second;
        }
    if (live_slot(p, p->default_arrangement) == nullptr)
        p->default_arrangement = o->index;
    if (live_slot(p, p->active_arrangement) == nullptr)
        p->active_arrangement = o->index;
    part_changed(p);
    *arrangement = o->tag;
    return 0;
}

extern "C" int nx_assem_ask_instance_position(tag_t instance, tag_t arrangement, double origin[3],
                                              double csys_matrix[9], logical *own)
{
    NX_ENTER_INIT("nx_assem_ask_instance_position");
    if (origin == nullptr || csys_matrix == nullptr || own == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o = find_object(instance);
    Instance *in = instance_of(o);
    if (in == nullptr)
        return o == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
    uint32_t slot = NO_OBJECT;
    if (arrangement != NULL_TAG) {
        int status;
        Object *a = arrangement_object(arrangement, &status);
        if (a == nullptr)
            return status;
        if (a->part != o->part)
            return NX_ERR_BAD_ARGUMENT;
        slot = a->index;
    }
    Pose pose = position_in(*in, slot);
    std::memcpy(origin, pose.origin, sizeof pose.origin);
    std::memcpy(csys_matrix, pose.matrix, sizeof pose.matrix);
    *own = in->positions.count(slot) != 0 ? TRUE : FALSE;
    return 0;
}

extern "C" int UF_ASSEM_reposition_instance(tag_t instance, double new_origin[3], double new_csys_matrix[6])
{
    NX_ENTER_INIT("UF_ASSEM_reposition_instance");
    if (new_origin == nullptr || new_csys_matrix == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o = find_object(instance);
    Instance *in = instance_of(o);
    if (in == nullptr)
        return o == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
    Pose pose;
    std::memcpy(pose.origin, new_origin, sizeof pose.origin);
    std::memcpy(pose.matrix, new_csys_matrix, 6 * sizeof(double));
    const double *m = pose.matrix;
    pose.matrix[6] = m[1] * m[5] - m[2] * m[4] + 0.0;
    pose.matrix[7] = m[2] * m[3] - m[0] * m[5] + 0.0;
    pose.matrix[8] = m[0] * m[4] - m[1] * m[3] + 0.0;
    if (!finite_values(pose.origin, 3) || check_matrix(pose.matrix) != 0)
        return NX_ERR_BAD_GEOMETRY;
    uint32_t slot = active_arrangement(o->part);
    if (slot == NO_OBJECT) {
        std::memcpy(in->origin, pose.origin, sizeof pose.origin);
        std::memcpy(in->matrix, pose.matrix, sizeof pose.matrix);
    } else {
        in->positions[slot] = pose;
    }
    part_changed(o->part);
    return 0;
}

namespace {

// The default (or active) arrangement of a part, and setting it.
int ask_arrangement_of_part(tag_t part, tag_t *arrangement, bool active)
{
    if (arrangement == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *arrangement = NULL_TAG;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    *arrangement = tag_of_slot(p, active ? active_arrangement(p) : live_or_first(p, p->default_arrangement));
    return 0;
}

int set_arrangement_of_part(tag_t arrangement, bool active)
{
    int status;
    Object *a = arrangement_object(arrangement, &status);
    if (a == nullptr)
        return status;
    uint32_t &slot = active ? a->part->active_arrangement : a->part->default_arrangement;
    if (slot != a->index)
        part_changed(a->part);
    slot = a->index;
    return 0;
}

}  // namespace

extern "C" int UF_ASSEM_ask_default_arrangement(tag_t part, tag_t *arrangement)
{
    NX_ENTER_INIT("UF_ASSEM_ask_default_arrangement");
    return ask_arrangement_of_part(part, arrangement, false);
}

extern "C" int UF_ASSEM_set_default_arrangement(tag_t arrangement)
{
    NX_ENTER_INIT("UF_ASSEM_set_default_arrangement");
    return set_arrangement_of_part(arrangement, false);
}

extern "C" int UF_ASSEM_ask_active_arrangement(tag_t part, tag_t *arrangement)
{
    NX_ENTER_INIT("UF_ASSEM_ask_active_arrangement");
    return ask_arrangement_of_part(part, arrangement, true);
}

extern "C" int UF_ASSEM_set_active_arrangement(tag_t arrangement)
{
    NX_ENTER_INIT("UF_ASSEM_set_active_arrangement");
    return set_arrangement_of_part(arrangement, true);
}

extern "C" int UF_ASSEM_ask_used_arrangement(tag_t component, tag_t *arrangement)
{
    NX_ENTER_INIT("UF_ASSEM_ask_used_arrangement");
    if (arrangement == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *arrangement = NULL_TAG;
    Part *child = nullptr;
    Object *inst = nullptr;
    bool first_level = false;
    tag_t chosen = NULL_TAG;
    if (!occurrence_parts(component, &child, &inst, &first_level)) {
        // An instance: the arrangement its record names in its loaded part.
        inst = find_object(component);
        Instance *in = instance_of(inst);
        if (in == nullptr)
            return inst == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
        child = find_part_by_name(component_file(inst->part, *in));
    } else {
        chosen = occurrence_arrangement(component);
    }
    Instance *in = instance_of(inst);
    if (child == nullptr || in == nullptr)
        return 0;  // the root, or a component not loaded: none
    *arrangement = tag_of_slot(child, used_arrangement(child, *in, chosen));
    return 0;
}

extern "C" int UF_ASSEM_set_used_arrangement(tag_t component, tag_t arrangement)
{
    NX_ENTER_INIT("UF_ASSEM_set_used_arrangement");
    int status;
    Object *a = arrangement_object(arrangement, &status);
    if (a == nullptr)
        return status;
    Part *child = nullptr;
    Object *inst = nullptr;
    bool first_level = true;
    bool occurrence = occurrence_parts(component, &child, &inst, &first_level);
    if (!occurrence) {
        inst = find_object(component);
        if (inst == nullptr)
            return NX_ERR_BAD_TAG;
    }
    Instance *in = instance_of(inst);
    if (in == nullptr)
        return NX_ERR_WRONG_TYPE;
    if (!occurrence)
        child = find_part_by_name(component_file(inst->part, *in));
    // The arrangement must be one of the component part's own.
    if (child == nullptr || a->part != child)
        return NX_ERR_BAD_ARGUMENT;
    if (occurrence && !first_level) {
        // Deeper in the tree the choice belongs to this assembly alone.
        set_occurrence_arrangement(component, arrangement);
        return 0;
    }
    std::string name = name_of(a);
    if (in->used_arrangement != name) {
        in->used_arrangement = name;
        part_changed(inst->part);
    }
    if (occurrence)
        set_occurrence_arrangement(component, NULL_TAG);
    return 0;
}

extern "C" int UF_ASSEM_ask_arrangements_in_part(tag_t part, int *n_arrangements, tag_t **arrangements)
{
    NX_ENTER_INIT("UF_ASSEM_ask_arrangements_in_part");
    if (n_arrangements == nullptr || arrangements == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *n_arrangements = 0;
    *arrangements = nullptr;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    std::vector<Object *> list;
    for (Object *o = nullptr; (o = next_of_kind(p, ARRANGEMENT_TYPE, 0, o));)
        list.push_back(o);
    return tags_of(list, arrangements, n_arrangements);
}

extern "C" int UF_ASSEM_ask_name_of_arrangement(tag_t arrangement, char **name)
{
    NX_ENTER_INIT("UF_ASSEM_ask_name_of_arrangement");
    if (name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *name = nullptr;
    int status;
    Object *a = arrangement_object(arrangement, &status);
    if (a == nullptr)
        return status;
    *name = dup_text(name_of(a));
    return *name == nullptr ? NX_ERR_NO_MEMORY : 0;
}
