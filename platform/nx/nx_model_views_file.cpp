// Model views' zoom, camera, synchronisation, fitted box, hidden
// components and section planes in the part record: one entry per view
// naming it, its camera and its components by persistent id.
#include "platform/nx/nx_model_views.h"

#include "platform/nx/nx_assem_model.h"
#include "platform/nx/nx_view_file.h"
#include "platform/nx/nx_view_model.h"
#include "platform/nx/uf_obj.h"

#include <cmath>

using json = nlohmann::json;

namespace nx {

namespace {

struct Bad {};

void read_reals(const json &j, const char *key, double *out, int n)
{
    if (!read_view_reals(j.at(key), out, n))
        throw Bad();
}

Object *by_id(const Part *p, const json &id, int type)
{
    Object *o = id.is_number_integer() ? object_by_pid(p, id.get<long long>()) : nullptr;
    if (o == nullptr || o->type != type)
        throw Bad();
    return o;
}

json entry_json(const Part *p, const Object *v, const ModelView &m)
{
    json j = {{"view", v->pid}, {"zoom", m.zoom}};
    const Object *c = camera_of(v);
    if (c != nullptr)
        j["camera"] = c->pid;
    if (m.synchronize)
        j["synchronize"] = 1;
    if (m.fitted)
        j["fit_box"] = view_reals_json(m.fit_box, 4);
    if (m.eye_distance > 0)
        j["perspective"] = m.eye_distance;
    json hidden = json::array();
    for (uint32_t slot : m.hidden)
        if (object_at(p, slot)->alive)
            hidden.push_back(object_at(p, slot)->pid);
    if (!hidden.empty())
        j["hidden"] = hidden;
    if (is_section_view(v)) {
        json cut = json::array();
        for (uint32_t slot : m.sectioned)
            if (object_at(p, slot)->alive)
                cut.push_back(object_at(p, slot)->pid);
        j["section"] = {{"origin", view_reals_json(m.section_origin, 3)},
                        {"normal", view_reals_json(m.section_normal, 3)},
                        {"objects", cut}};
    }
    return j;
}

void read_entry(Part *p, const json &j)
{
    if (!j.is_object())
        throw Bad();
    Object *v = by_id(p, j.at("view"), UF_view_type);
    if (p->model_views.count(v->index) != 0)
        throw Bad();
    ModelView m;
    m.zoom = j.at("zoom").get<double>();
    if (!std::isfinite(m.zoom) || !(m.zoom > 0))
        throw Bad();
    if (j.contains("camera"))
        m.camera = by_id(p, j.at("camera"), UF_camera_type)->index;
    if (j.contains("synchronize")) {
        if (j.at("synchronize") != 1)
            throw Bad();
        m.synchronize = true;
    }
    if (j.contains("fit_box")) {
        read_reals(j, "fit_box", m.fit_box, 4);
        m.fitted = true;
    }
    if (j.contains("perspective")) {
        m.eye_distance = j.at("perspective").get<double>();
        if (!std::isfinite(m.eye_distance) || !(m.eye_distance > 0))
            throw Bad();
    }
    if (j.contains("hidden")) {
        if (!j.at("hidden").is_array())
            throw Bad();
        for (const json &id : j.at("hidden"))
            m.hidden.push_back(by_id(p, id, INSTANCE_TYPE)->index);
    }
    // A section view has its plane; another view none.
    if (j.contains("section") != is_section_view(v))
        throw Bad();
    if (j.contains("section")) {
        const json &s = j.at("section");
        read_reals(s, "origin", m.section_origin, 3);
        read_reals(s, "normal", m.section_normal, 3);
        const double *n = m.section_normal;
        if (std::fabs(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) - 1) > 1e-9 || !s.at("objects").is_array())
            throw Bad();
        for (const json &id : s.at("objects"))
            m.sectioned.push_back(by_id(p, id, UF_solid_type)->index);
    }
    p->model_views[v->index] = m;
}

}  // namespace

void put_model_views(const Part *p, json &record)
{
    json list = json::array();
    for (const auto &entry : p->model_views) {
        const Object *v = object_at(p, entry.first);
        if (v->alive && v->type == UF_view_type)
            list.push_back(entry_json(p, v, entry.second));
    }
    if (!list.empty())
        record["model_views"] = list;
}

int read_model_views(Part *p, const json &record)
{
    p->model_views.clear();
    try {
        // Every section view has its entry, which holds its plane.
        auto list = record.find("model_views");
        if (list != record.end()) {
            if (!list->is_array())
                return NX_ERR_DAMAGED_PART_FILE;
            for (const json &j : *list)
                read_entry(p, j);
        }
        for (Object *v = nullptr; (v = next_of_type(p, UF_view_type, v));)
            if (is_section_view(v) && model_view_of(v) == nullptr)
                throw Bad();
    } catch (const Bad &) {
        p->model_views.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    } catch (const json::exception &) {
        p->model_views.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    }
    return 0;
}

}  // namespace nx
