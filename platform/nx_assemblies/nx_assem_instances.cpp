// Component instances and reference sets of the NX stand-in: adding a
// component to a part, loading components from the assembly's folder,
// reference sets with their members and orientation, and the part file's
// assembly records.
#include "platform/nx_assemblies/nx_assem.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_part.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <unordered_map>

using namespace nx;
using json = nlohmann::json;
using nx::part_values::whole_in;

namespace nx {

// Part occurrences follow new instances (nx_assem_tree.cpp).
void add_instance_occurrences(Part *parent, Object *instance);
void forget_instance_occurrences(Object *instance);
// Arrangement records and an instance's arrangement keys
// (nx_assem_arrangements.cpp).
void put_instance_arrangements(const Part *part, const Instance &in, nlohmann::json &j);
bool read_instance_arrangements(const nlohmann::json &j, Part *part, Instance &in);
int read_arrangement_record(const nlohmann::json &j, Part *part);
bool put_arrangement_lines(FILE *f, const Part *part);

namespace {

std::string folder_of(const std::string &file)
{
    size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

std::string base_of(const std::string &file)
{
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The instance record of a live instance object; null for anything else.
Instance *instance_record(tag_t tag, Object **obj)
{
    Object *o = find_object(tag);
    if (obj != nullptr)
        *obj = o;
    if (o == nullptr || o->type != INSTANCE_TYPE)
        return nullptr;
    auto it = o->part->instances.find(o->index);
    return it == o->part->instances.end() ? nullptr : &it->second;
}

RefSet *refset_record(tag_t tag, Object **obj)
{
    Object *o = find_object(tag);
    if (obj != nullptr)
        *obj = o;
    if (o == nullptr || o->type != REFSET_TYPE)
        return nullptr;
    auto it = o->part->ref_sets.find(o->index);
    return it == o->part->ref_sets.end() ? nullptr : &it->second;
}

// Loads one component file and its own components: 0 or the load's status.
int load_component(const std::string &file, Part **loaded)
{
    *loaded = find_part_by_name(file);
    if (*loaded != nullptr)
        return 0;
    int status = load_part_file(file, loaded);
    if (status != 0)
        return status;
    load_component_parts(*loaded);
    return 0;
}

// The third axis of a matrix given by its first two rows.
void complete_matrix(const double xy[6], double m[9])
{
    std::memcpy(m, xy, 6 * sizeof(double));
    m[6] = xy[1] * xy[5] - xy[2] * xy[4];
    m[7] = xy[2] * xy[3] - xy[0] * xy[5];
    m[8] = xy[0] * xy[4] - xy[1] * xy[3];
    for (int i = 6; i < 9; i++)
        m[i] += 0.0;  // no negative zeros
}

bool reserved_refset_name(const std::string &name)
{
    return name == "None" || name == "Empty" || name == "Entire Part";
}

Object *refset_by_name(const Part *p, const std::string &name)
{
    for (const auto &r : p->ref_sets) {
        Object *o = object_at(p, r.first);
        if (o->alive && has_name(o, name))
            return o;
    }
    return nullptr;
}

// Adds members (live objects of the part) to a reference set, each once.
int add_members(Object *set, RefSet &rs, int count, const tag_t *members)
{
    if (count < 0 || (count > 0 && members == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < count; i++) {
        Object *m = find_object(members[i]);
        if (m == nullptr || m->part != set->part || m == set)
            return NX_ERR_BAD_ARGUMENT;
    }
    for (int i = 0; i < count; i++) {
        uint32_t slot = find_object(members[i])->index;
        bool known = false;
        for (uint32_t s : rs.members)
            known = known || s == slot;
        if (!known)
            rs.members.push_back(slot);
    }
    // The members are kept in the set's record, on a line of its own after
    // the objects: no object line holds them, the set's own aside.
    object_changed(set->part, set);
    return 0;
}

json reals(const double *v, int n)
{
    json a = json::array();
    for (int i = 0; i < n; i++)
        a.push_back(v[i]);
    return a;
}

// A placement's values: each within the bound of a part's reals, else the
// record and field are the open's damage detail.
void reals_into(const json &j, const char *key, double *out, size_t n, const char *record)
{
    nx::part_values::reals_at(j, key, out, n, record);
}

std::string text_at(const json &j, const char *key, size_t max)
{
    const json &t = j.at(key);
    if (!t.is_string() || t.get<std::string>().size() > max)
        throw 0;
    return t.get<std::string>();
}

}  // namespace

std::string component_file(const Part *parent, const Instance &instance)
{
    std::string folder = folder_of(parent->file_name);
    std::string base = base_of(instance.part_file);
    return folder.empty() ? base : (folder == "/" ? "/" + base : folder + "/" + base);
}

void load_component_parts(Part *part)
{
    if (!session().assem_options.load_components)
        return;
    for (const auto &entry : part->instances) {
        Object *o = object_at(part, entry.first);
        if (!o->alive)
            continue;
        std::string file = component_file(part, entry.second);
        // A file that failed is listed once, however often it is used.
        bool listed = false;
        for (const auto &entry_status : session().next_load_status)
            listed = listed || entry_status.first == file;
        if (listed)
            continue;
        Part *loaded = nullptr;
        int status = load_component(file, &loaded);
        if (status != 0)
            session().next_load_status.push_back({file, status});
    }
}

int read_assembly_line(const char *begin, const char *end, Part *part)
{
    std::string line(begin, end);
    bool instance = line.find("\"record\":\"instance\"") != std::string::npos;
    bool refset = line.find("\"record\":\"refset\"") != std::string::npos;
    bool arrangement = line.find("\"record\":\"arrangement\"") != std::string::npos;
    if (!instance && !refset && !arrangement)
        return 0;
    try {
        json j = part_values::record_of_line(line.data(), line.data() + line.size());
        if (!j.is_object())
            return -1;
        std::string kind = j.at("record").get<std::string>();
        if (kind == "arrangement")
            return read_arrangement_record(j, part);
        if (kind != "instance" && kind != "refset")
            return -1;
        const json &pid = j.at("pid");
        if (!pid.is_number_integer())
            return -1;
        Object *o = object_by_pid(part, pid.get<long long>());
        if (o == nullptr)
            return -1;
        if (kind == "instance") {
            if (o->type != INSTANCE_TYPE || part->instances.count(o->index) != 0)
                return -1;
            Instance in;
            in.part_file = text_at(j, "part", MAX_FSPEC_NCHARS);
            in.refset = text_at(j, "refset", UF_OBJ_NAME_NCHARS);
            if (in.part_file.empty() || in.refset.empty())
                return -1;
            reals_into(j, "origin", in.origin, 3, "instance");
            reals_into(j, "matrix", in.matrix, 9, "instance");
            if (check_matrix(in.matrix) != 0)
                return -1;
            const json &layer = j.at("layer_option");
            in.layer_option = (int)whole_in(layer, -1, NUM_LAYERS, "instance", "layer_option");
            if (!read_instance_arrangements(j, part, in))
                return -1;
            part->instances[o->index] = in;
        } else {
            if (o->type != REFSET_TYPE || part->ref_sets.count(o->index) != 0)
                return -1;
            RefSet rs;
            reals_into(j, "origin", rs.origin, 3, "reference set");
            reals_into(j, "matrix", rs.matrix, 9, "reference set");
            if (check_matrix(rs.matrix) != 0)
                return -1;
            const json &members = j.at("members");
            if (!members.is_array())
                return -1;
            for (const json &m : members) {
                if (!m.is_number_integer())
                    return -1;
                Object *member = object_by_pid(part, m.get<long long>());
                if (member == nullptr || member == o)
                    return -1;
                rs.members.push_back(member->index);
            }
            part->ref_sets[o->index] = rs;
        }
    } catch (...) {
        return -1;
    }
    return 1;
}

int check_assembly_records(const Part *part)
{
    for (const Object *o = nullptr; (o = next_object(part, o));) {
        if (o->type == INSTANCE_TYPE && part->instances.count(o->index) == 0)
            return -1;
        if (o->type == REFSET_TYPE && part->ref_sets.count(o->index) == 0)
            return -1;
    }
    return 0;
}

bool put_assembly_lines(FILE *f, const Part *part)
{
    for (const auto &entry : part->instances) {
        const Object *o = object_at(part, entry.first);
        if (!o->alive)
            continue;
        const Instance &in = entry.second;
        json j = {{"record", "instance"},           {"pid", o->pid},
                  {"part", in.part_file},           {"refset", in.refset},
                  {"origin", reals(in.origin, 3)},  {"matrix", reals(in.matrix, 9)},
                  {"layer_option", in.layer_option}};
        put_instance_arrangements(part, in, j);
        std::string s = j.dump() + "\n";
        if (std::fwrite(s.data(), 1, s.size(), f) != s.size())
            return false;
    }
    for (const auto &entry : part->ref_sets) {
        const Object *o = object_at(part, entry.first);
        if (!o->alive)
            continue;
        json members = json::array();
        for (const Object *m : live_members(part, entry.second.members))
            members.push_back(m->pid);
        json j = {{"record", "refset"},
                  {"pid", o->pid},
                  {"members", members},
                  {"origin", reals(entry.second.origin, 3)},
                  {"matrix", reals(entry.second.matrix, 9)}};
        std::string s = j.dump() + "\n";
        if (std::fwrite(s.data(), 1, s.size(), f) != s.size())
            return false;
    }
    return put_arrangement_lines(f, part);
}

}  // namespace nx

extern "C" int UF_ASSEM_add_part_to_assembly(tag_t parent_part, const char *part_to_add, const char *refset_name,
                                             const char *instance_name, double origin[3], double csys_matrix[6],
                                             int layer, tag_t *instance, UF_PART_load_status_t *error_status)
{
    if (error_status != nullptr)
        *error_status = UF_PART_load_status_t{};
    NX_ENTER_INIT("UF_ASSEM_add_part_to_assembly");
    if (instance == nullptr || origin == nullptr || csys_matrix == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *instance = NULL_TAG;
    Part *parent = find_part(parent_part);
    if (parent == nullptr)
        return NX_ERR_BAD_TAG;
    if (layer < -1 || layer > NUM_LAYERS)
        return NX_ERR_BAD_LAYER;
    std::string name = part_file_name(part_to_add);
    if (name.empty())
        return NX_ERR_BAD_FILE_NAME;
    Instance in;
    in.part_file = base_of(name);
    // Components lie in the assembly's folder.
    if (component_file(parent, in) != name && folder_of(name) != folder_of(parent->file_name))
        return NX_ERR_BAD_FILE_NAME;
    std::string refset = refset_name != nullptr && refset_name[0] ? refset_name : "None";
    if (refset.size() > UF_OBJ_NAME_NCHARS)
        return NX_ERR_NAME_TOO_LONG;
    in.refset = refset;
    for (int i = 0; i < 3; i++)
        in.origin[i] = origin[i];
    complete_matrix(csys_matrix, in.matrix);
    if (!finite_values(in.origin, 3) || check_matrix(in.matrix) != 0)
        return NX_ERR_BAD_GEOMETRY;
    in.layer_option = layer;
    Part *child = nullptr;
    int status = load_component(component_file(parent, in), &child);
    if (status == 0 && child == parent)
        status = NX_ERR_BAD_ARGUMENT;  // a part holds no instance of itself
    fill_load_status(error_status, component_file(parent, in), status);
    if (status != 0)
        return status;
    Shape shape;
    shape.type = INSTANCE_TYPE;
    Object *o = create_object(parent, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    if (layer > 0)
        o->layer = (int16_t)layer;
    std::string label = instance_name != nullptr && instance_name[0] ? instance_name : "";
    if (label.empty()) {
        label = in.part_file.substr(0, in.part_file.size() - 4);
        for (char &c : label)
            c = (char)std::toupper((unsigned char)c);
    }
    if (label.size() > UF_OBJ_NAME_NCHARS)
        label.resize(UF_OBJ_NAME_NCHARS);
    set_object_name(o, label);
    parent->instances[o->index] = in;
    add_instance_occurrences(parent, o);
    *instance = o->tag;
    return 0;
}

extern "C" tag_t UF_ASSEM_cycle_inst_of_part(tag_t part, tag_t instance)
{
    if (take_failure("UF_ASSEM_cycle_inst_of_part") != 0 || !session().initialized)
        return NULL_TAG;
    Part *p = find_part(part);
    if (p == nullptr)
        return NULL_TAG;
    Object *from = nullptr;
    if (instance != NULL_TAG) {
        from = find_object(instance);
        if (from == nullptr || from->part != p || from->type != INSTANCE_TYPE)
            return NULL_TAG;
    }
    Object *next = next_of_kind(p, INSTANCE_TYPE, 0, from);
    return next == nullptr ? NULL_TAG : next->tag;
}

extern "C" int UF_ASSEM_remove_instance(tag_t instance)
{
    NX_ENTER_INIT("UF_ASSEM_remove_instance");
    Object *o;
    int status = live_object(instance, &o);
    if (status != 0)
        return status;
    if (instance_record(instance, nullptr) == nullptr)
        return NX_ERR_WRONG_TYPE;
    forget_instance_occurrences(o);
    o->part->instances.erase(o->index);
    delete_object(o);
    return 0;
}

extern "C" tag_t UF_ASSEM_ask_parent_of_instance(tag_t instance)
{
    Object *o;
    if (take_failure("UF_ASSEM_ask_parent_of_instance") != 0 || instance_record(instance, &o) == nullptr)
        return NULL_TAG;
    return o->part->tag;
}

extern "C" tag_t UF_ASSEM_ask_child_of_instance(tag_t instance)
{
    Object *o;
    Instance *in = instance_record(instance, &o);
    if (in == nullptr)
        return NULL_TAG;
    Part *child = find_part_by_name(component_file(o->part, *in));
    return child == nullptr ? NULL_TAG : child->tag;
}

extern "C" int UF_ASSEM_ensure_child_loaded(tag_t instance, UF_PART_load_status_t *load_status)
{
    if (load_status != nullptr)
        *load_status = UF_PART_load_status_t{};
    NX_ENTER_INIT("UF_ASSEM_ensure_child_loaded");
    Object *o;
    Instance *in = instance_record(instance, &o);
    if (in == nullptr)
        return o == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
    std::string file = component_file(o->part, *in);
    bool was_loaded = find_part_by_name(file) != nullptr;
    Part *child = nullptr;
    int status = load_component(file, &child);
    fill_load_status(load_status, file, status);
    if (status == 0 && !was_loaded)
        forget_instance_occurrences(nullptr);
    return status;
}

extern "C" int UF_ASSEM_create_ref_set(const char *ref_set_name, double origin[3], double matrix[9], tag_t *members,
                                       int member_count, tag_t *ref_set)
{
    NX_ENTER_PART("UF_ASSEM_create_ref_set", p);
    if (ref_set == nullptr || origin == nullptr || matrix == nullptr || ref_set_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *ref_set = NULL_TAG;
    std::string name = ref_set_name;
    if (name.empty() || reserved_refset_name(name))
        return NX_ERR_BAD_ARGUMENT;
    if (name.size() > NAME_MAX)
        return NX_ERR_NAME_TOO_LONG;
    if (refset_by_name(p, name) != nullptr)
        return NX_ERR_EXISTS;
    RefSet rs;
    for (int i = 0; i < 3; i++)
        rs.origin[i] = origin[i];
    for (int i = 0; i < 9; i++)
        rs.matrix[i] = matrix[i];
    if (!finite_values(rs.origin, 3) || check_matrix(rs.matrix) != 0)
        return NX_ERR_BAD_GEOMETRY;
    for (int i = 0; i < member_count && members != nullptr; i++) {
        Object *m = find_object(members[i]);
        if (m == nullptr || m->part != p)
            return NX_ERR_BAD_ARGUMENT;
    }
    if (member_count < 0 || (member_count > 0 && members == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    Shape shape;
    shape.type = REFSET_TYPE;
    if (name == model_refset_name())
        shape.subtype = UF_reference_design_model_subtype;
    shape.named = true;
    // A set touches no other object's line: it has a slot of its own and no
    // frame, and its record is a line after the objects.
    const bool stale = p->lines_stale;
    Object *o = create_object(p, shape);
    p->lines_stale = stale;
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    object_changed(p, o);
    set_object_name(o, name);
    RefSet &stored = p->ref_sets[o->index] = rs;
    add_members(o, stored, member_count, members);
    *ref_set = o->tag;
    return 0;
}

extern "C" int UF_ASSEM_add_ref_set_members(tag_t ref_set, int member_count, tag_t *members)
{
    NX_ENTER_INIT("UF_ASSEM_add_ref_set_members");
    Object *o;
    RefSet *rs = refset_record(ref_set, &o);
    if (rs == nullptr)
        return o == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
    return add_members(o, *rs, member_count, members);
}

extern "C" int UF_ASSEM_ask_ref_set_members(tag_t ref_set, int *member_count, tag_t **members)
{
    NX_ENTER_INIT("UF_ASSEM_ask_ref_set_members");
    if (member_count == nullptr || members == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *member_count = 0;
    *members = nullptr;
    Object *o;
    RefSet *rs = refset_record(ref_set, &o);
    if (rs == nullptr)
        return o == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
    return tags_of(live_members(o->part, rs->members), members, member_count);
}

extern "C" int UF_ASSEM_ask_ref_sets(tag_t object, int *num_ref_sets, tag_t **ref_sets)
{
    NX_ENTER_INIT("UF_ASSEM_ask_ref_sets");
    if (num_ref_sets == nullptr || ref_sets == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_ref_sets = 0;
    *ref_sets = nullptr;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    std::vector<Object *> sets;
    for (const auto &entry : o->part->ref_sets) {
        Object *set = object_at(o->part, entry.first);
        if (!set->alive)
            continue;
        for (uint32_t m : entry.second.members)
            if (m == o->index) {
                sets.push_back(set);
                break;
            }
    }
    return tags_of(sets, ref_sets, num_ref_sets);
}

extern "C" int UF_ASSEM_ask_orientation(tag_t ref_set, double origin[3], double csys_matrix[9])
{
    NX_ENTER_INIT("UF_ASSEM_ask_orientation");
    if (origin == nullptr || csys_matrix == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    RefSet *rs = refset_record(ref_set, &o);
    if (rs == nullptr)
        return o == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
    std::memcpy(origin, rs->origin, sizeof rs->origin);
    std::memcpy(csys_matrix, rs->matrix, sizeof rs->matrix);
    return 0;
}

extern "C" int UF_ASSEM_set_work_part(tag_t part)
{
    NX_ENTER_INIT("UF_ASSEM_set_work_part");
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    session().work = p;
    return 0;
}

extern "C" tag_t UF_ASSEM_ask_work_part(void)
{
    Part *p = work_part();
    return p == nullptr ? NULL_TAG : p->tag;
}

extern "C" int UF_OBJ_cycle_by_name(const char *name, tag_t *object)
{
    NX_ENTER_PART("UF_OBJ_cycle_by_name", p);
    if (name == nullptr || object == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *from = nullptr;
    if (*object != NULL_TAG) {
        from = find_object(*object);
        if (from == nullptr || from->part != p)
            return NX_ERR_BAD_TAG;
    }
    *object = NULL_TAG;
    for (Object *o = from; (o = next_object(p, o));)
        if (o->pid != 0 && has_name(o, name)) {
            *object = o->tag;
            break;
        }
    return 0;
}
