// Explosions of assemblies: named objects of a part holding positions of
// their own for some of its components, shown in the model views they are
// set on; and the parent of a component in the occurrence tree. A
// component is kept by the persistent ids of the instances from the part
// down to it, so an explosion outlives the session's occurrences and is
// saved with the part (put_explosions).
#include "platform/nx_assemblies/nx_assem.h"
#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_drafting/nx_view_file.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

using namespace nx;
using json = nlohmann::json;
using nx::part_values::whole_at;
using nx::part_values::whole_of;

namespace {

int explosion_of_tag(tag_t tag, Object **explosion)
{
    int status = typed_object(tag, UF_explosion_type, explosion);
    if (status != 0)
        return status;
    return (*explosion)->part->explosions.count((*explosion)->index) != 0 ? 0 : NX_ERR_WRONG_TYPE;
}

// The parent part occurrence of a part occurrence under the root `root`:
// found by walking the tree, which the stand-in keeps top-down.
tag_t parent_in_tree(tag_t root, tag_t occ)
{
    std::vector<tag_t> stack{root};
    while (!stack.empty()) {
        tag_t at = stack.back();
        stack.pop_back();
        tag_t *children = nullptr;
        int n = UF_ASSEM_ask_part_occ_children(at, &children);
        bool found = false;
        for (int i = 0; i < n; i++) {
            found = found || children[i] == occ;
            stack.push_back(children[i]);
        }
        UF_free(children);
        if (found)
            return at;
    }
    return NULL_TAG;
}

// The instance path of a part occurrence of `part`'s tree, from the part
// down: false when the tag is no part occurrence of that tree.
bool path_of(const Part *part, tag_t occ, std::vector<long long> *path)
{
    Object *o = find_object(occ);
    tag_t root = UF_ASSEM_ask_root_part_occ(part->tag);
    if (o == nullptr || o->type != COMPONENT_TYPE || root == NULL_TAG || occ == root || o->part != part)
        return false;
    path->clear();
    for (tag_t at = occ; at != root && at != NULL_TAG; at = parent_in_tree(root, at)) {
        Object *inst = find_object(UF_ASSEM_ask_inst_of_part_occ(at));
        if (inst == nullptr)
            return false;
        path->push_back(inst->pid);
    }
    std::reverse(path->begin(), path->end());
    return !path->empty();
}

// A component's position of its own in the explosion, or null.
ExplodedComponent *own_position(Explosion &e, const std::vector<long long> &path)
{
    for (ExplodedComponent &c : e.components)
        if (c.path == path)
            return &c;
    return nullptr;
}

// A rotation with orthonormal rows keeping handedness, finite values and
// the last row 0 0 0 1.
bool rigid(const double t[16])
{
    if (!finite_values(t, 16) || t[12] != 0 || t[13] != 0 || t[14] != 0 || t[15] != 1)
        return false;
    const double tol = 1e-9;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double dot = t[4 * i] * t[4 * j] + t[4 * i + 1] * t[4 * j + 1] + t[4 * i + 2] * t[4 * j + 2];
            if (std::fabs(dot - (i == j ? 1 : 0)) > tol)
                return false;
        }
    double det =
        t[0] * (t[5] * t[10] - t[6] * t[9]) - t[1] * (t[4] * t[10] - t[6] * t[8]) + t[2] * (t[4] * t[9] - t[5] * t[8]);
    return det > 0;
}

// The explosion of a tag and the instance path of a component of its part.
int explosion_and_path(tag_t explosion, tag_t component, Object **e, std::vector<long long> *path)
{
    int status = explosion_of_tag(explosion, e);
    if (status != 0)
        return status;
    if (find_object(component) == nullptr)
        return NX_ERR_BAD_TAG;
    return path_of((*e)->part, component, path) ? 0 : NX_ERR_WRONG_TYPE;
}

struct Bad {};

}  // namespace

extern "C" int UF_ASSEM_create_explosion(tag_t part, const char *name, tag_t *explosion)
{
    NX_ENTER_INIT("UF_ASSEM_create_explosion");
    if (name == nullptr || explosion == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *explosion = NULL_TAG;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    std::string text = name;
    if (text.empty())
        return NX_ERR_BAD_ARGUMENT;
    if (text.size() > UF_OBJ_NAME_NCHARS)
        return NX_ERR_NAME_TOO_LONG;
    if (UF_ASSEM_ask_root_part_occ(part) == NULL_TAG)
        return NX_ERR_WRONG_TYPE;
    for (Object *o = nullptr; (o = next_of_type(p, UF_explosion_type, o));)
        if (has_name(o, text))
            return NX_ERR_EXISTS;
    Shape shape;
    shape.type = UF_explosion_type;
    shape.named = true;
    Object *o = create_object(p, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    if (set_object_name(o, text) != 0) {
        delete_object(o);
        return NX_ERR_NO_MEMORY;
    }
    p->explosions[o->index] = Explosion();
    part_changed(p);
    *explosion = o->tag;
    return 0;
}

extern "C" int UF_ASSEM_ask_explosions(tag_t part, int *n_explosions, tag_t **explosions)
{
    NX_ENTER_INIT("UF_ASSEM_ask_explosions");
    if (n_explosions == nullptr || explosions == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *n_explosions = 0;
    *explosions = nullptr;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    std::vector<Object *> found;
    for (Object *o = nullptr; (o = next_of_type(p, UF_explosion_type, o));)
        found.push_back(o);
    return tags_of(found, explosions, n_explosions);
}

extern "C" int UF_ASSEM_set_view_explosion(tag_t view, tag_t explosion)
{
    NX_ENTER_INIT("UF_ASSEM_set_view_explosion");
    Object *v, *e = nullptr;
    int status = model_view_of_tag(view, &v);
    if (status == 0 && explosion != NULL_TAG)
        status = explosion_of_tag(explosion, &e);
    if (status != 0)
        return status;
    if (e != nullptr && e->part != v->part)
        return NX_ERR_WRONG_TYPE;
    Part *p = v->part;
    for (auto &entry : p->explosions) {
        std::vector<uint32_t> &views = entry.second.views;
        views.erase(std::remove(views.begin(), views.end(), v->index), views.end());
    }
    if (e != nullptr)
        p->explosions[e->index].views.push_back(v->index);
    part_changed(p);
    return 0;
}

extern "C" int UF_ASSEM_ask_view_explosion(tag_t view, tag_t *explosion)
{
    NX_ENTER_INIT("UF_ASSEM_ask_view_explosion");
    if (explosion == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *explosion = NULL_TAG;
    Object *v;
    int status = model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    for (const auto &entry : v->part->explosions) {
        const std::vector<uint32_t> &views = entry.second.views;
        Object *e = object_at(v->part, entry.first);
        if (e->alive && std::find(views.begin(), views.end(), v->index) != views.end())
            *explosion = e->tag;
    }
    return 0;
}

extern "C" int UF_ASSEM_explode_component(tag_t explosion, tag_t component, double transform[4][4])
{
    NX_ENTER_INIT("UF_ASSEM_explode_component");
    if (transform == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *e;
    std::vector<long long> path;
    int status = explosion_and_path(explosion, component, &e, &path);
    if (status != 0)
        return status;
    double t[16];
    std::memcpy(t, transform, sizeof t);
    if (!rigid(t))
        return NX_ERR_BAD_ARGUMENT;
    Explosion &data = e->part->explosions[e->index];
    ExplodedComponent *own = own_position(data, path);
    if (own == nullptr) {
        data.components.push_back(ExplodedComponent());
        own = &data.components.back();
        own->path = path;
    }
    std::memcpy(own->transform, t, sizeof t);
    part_changed(e->part);
    return 0;
}

extern "C" int UF_ASSEM_ask_comp_position(tag_t explosion, tag_t component, double transform[4][4])
{
    NX_ENTER_INIT("UF_ASSEM_ask_comp_position");
    if (transform == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *e;
    std::vector<long long> path;
    int status = explosion_and_path(explosion, component, &e, &path);
    if (status != 0)
        return status;
    ExplodedComponent *own = own_position(e->part->explosions[e->index], path);
    if (own != nullptr) {
        std::memcpy(transform, own->transform, sizeof own->transform);
        return 0;
    }
    // Not moved: the assembly position, as a transform like the moved ones
    // (the axes in the columns); the occurrence's transform holds them as
    // rows.
    status = UF_ASSEM_ask_transform_of_occ(component, transform);
    if (status != 0)
        return status;
    for (int r = 0; r < 3; r++)
        for (int c = r + 1; c < 3; c++)
            std::swap(transform[r][c], transform[c][r]);
    return 0;
}

extern "C" int UF_ASSEM_ask_parent_component(tag_t component, tag_t *parent)
{
    NX_ENTER_INIT("UF_ASSEM_ask_parent_component");
    if (parent == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *parent = NULL_TAG;
    Object *o = find_object(component);
    if (o == nullptr)
        return NX_ERR_BAD_TAG;
    tag_t part_occ = NULL_TAG, prototype = NULL_TAG;
    if (object_occurrence(component, &part_occ, &prototype)) {
        *parent = part_occ;
        return 0;
    }
    if (o->type != COMPONENT_TYPE)
        return NX_ERR_WRONG_TYPE;
    tag_t root = UF_ASSEM_ask_root_part_occ(o->part->tag);
    if (root != NULL_TAG && component != root)
        *parent = parent_in_tree(root, component);
    return 0;
}

namespace nx {

void put_explosions(const Part *p, json &record)
{
    json list = json::array();
    for (const auto &entry : p->explosions) {
        const Object *e = object_at(p, entry.first);
        if (!e->alive)
            continue;
        json views = json::array(), comps = json::array();
        for (uint32_t slot : entry.second.views)
            if (object_at(p, slot)->alive)
                views.push_back(object_at(p, slot)->pid);
        for (const ExplodedComponent &c : entry.second.components)
            comps.push_back({{"path", c.path}, {"transform", view_reals_json(c.transform, 16)}});
        list.push_back({{"explosion", e->pid}, {"views", views}, {"components", comps}});
    }
    if (!list.empty())
        record["explosions"] = list;
}

int read_explosions(Part *p, const json &record)
{
    p->explosions.clear();
    try {
        auto list = record.find("explosions");
        if (list != record.end()) {
            if (!list->is_array())
                throw Bad();
            for (const json &j : *list) {
                Object *e = object_by_pid(p, whole_at(j, "explosion", INT64_MIN, INT64_MAX, "explosion"));
                if (e == nullptr || e->type != UF_explosion_type || p->explosions.count(e->index) != 0)
                    throw Bad();
                Explosion x;
                for (const json &id : j.at("views")) {
                    Object *v = object_by_pid(p, whole_of<long long>(id, "explosion", "views"));
                    if (v == nullptr || v->type != UF_view_type)
                        throw Bad();
                    x.views.push_back(v->index);
                }
                for (const json &c : j.at("components")) {
                    ExplodedComponent comp;
                    const json &path = c.at("path");
                    if (!path.is_array())
                        throw Bad();
                    for (const json &id : path)
                        comp.path.push_back(whole_of<long long>(id, "explosion", "path"));
                    // The first instance is the part's own; deeper ones
                    // belong to components not read yet.
                    Object *first = comp.path.empty() ? nullptr : object_by_pid(p, comp.path[0]);
                    if (first == nullptr || first->type != INSTANCE_TYPE)
                        throw Bad();
                    part_values::reals_at(c, "transform", comp.transform, 16, "explosion");
                    if (!rigid(comp.transform))
                        throw Bad();
                    x.components.push_back(comp);
                }
                p->explosions[e->index] = x;
            }
        }
        // Every explosion object has its entry.
        for (Object *o = nullptr; (o = next_of_type(p, UF_explosion_type, o));)
            if (p->explosions.count(o->index) == 0)
                throw Bad();
    } catch (const Bad &) {
        p->explosions.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    } catch (const json::exception &) {
        p->explosions.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    } catch (const PartFileDamaged &) {
        p->explosions.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    }
    return 0;
}

}  // namespace nx
