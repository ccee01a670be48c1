// Associative dimensions in the part file: the "dim" value of their drf
// record (kind, value, objects by persistent id, measured points, appended
// texts). Their lines and runs are saved as every drafting object's.
#include "platform/nx/nx_assem_model.h"
#include "platform/nx/nx_drf_dims.h"
#include "platform/nx/nx_drf_file.h"
#include "platform/nx/nx_rules.h"

#include <cmath>
#include <stdexcept>

using json = nlohmann::json;

namespace nx {

json dim_json(const Part *p, const DimData &d)
{
    json objects = json::array();
    for (int i = 0; i < d.num_objects; i++) {
        const UF_DRF_object_t &o = d.objects[i];
        Object *obj = nullptr;
        long long pid = live_object(o.object_tag, &obj) == 0 && obj->part == p ? obj->pid : 0;
        objects.push_back({pid, o.object_assoc_type, o.object_assoc_modifier});
    }
    json appended = json::array();
    for (const auto &site : d.appended)
        appended.push_back(site);
    return {
        {"kind", d.kind},
        {"value", d.value},
        {"objects", objects},
        {"points", {d.points[0][0], d.points[0][1], d.points[0][2], d.points[1][0], d.points[1][1], d.points[1][2]}},
        {"centre", {d.centre[0], d.centre[1], d.centre[2]}},
        {"radius", d.radius},
        {"appended", appended}};
}

// Throws on a value that breaks the rules. An object deleted before the
// part was saved is kept as tag 0.
std::shared_ptr<DimData> read_dim(const json &j, const Object *obj)
{
    auto d = std::make_shared<DimData>();
    d->kind = j.at("kind").get<int>();
    if (d->kind != obj->subtype || d->kind < 1 || d->kind > UF_dim_concir_subtype)
        throw std::runtime_error("kind");
    d->value = j.at("value").get<double>();
    const json &objects = j.at("objects");
    if (!objects.is_array() || objects.size() < 1 || objects.size() > 2)
        throw std::runtime_error("objects");
    d->num_objects = (int)objects.size();
    for (size_t i = 0; i < objects.size(); i++) {
        const json &o = objects[i];
        UF_DRF_init_object_structure(&d->objects[i]);
        long long pid = o.at(0).get<long long>();
        Object *target = pid > 0 ? object_by_pid(obj->part, pid) : nullptr;
        d->objects[i].object_tag = target != nullptr ? target->tag : NULL_TAG;
        d->objects[i].object_assoc_type = o.at(1).get<int>();
        d->objects[i].object_assoc_modifier = o.at(2).get<int>();
    }
    const json &points = j.at("points"), &centre = j.at("centre");
    if (points.size() != 6 || centre.size() != 3)
        throw std::runtime_error("points");
    for (int k = 0; k < 6; k++)
        d->points[k / 3][k % 3] = points[(size_t)k].get<double>();
    for (int k = 0; k < 3; k++)
        d->centre[k] = centre[(size_t)k].get<double>();
    d->radius = j.at("radius").get<double>();
    const json &appended = j.at("appended");
    if (!appended.is_array() || appended.size() != 4)
        throw std::runtime_error("appended");
    for (size_t s = 0; s < 4; s++)
        for (const json &l : appended[s]) {
            std::string line = l.get<std::string>();
            if (line.size() >= UF_DRF_NOTE_ROW_BUFSIZE)
                throw std::runtime_error("appended");
            d->appended[s].push_back(line);
        }
    if (!std::isfinite(d->value) || !finite_values(d->points[0], 3) || !finite_values(d->points[1], 3) ||
        !finite_values(d->centre, 3) || !std::isfinite(d->radius))
        throw std::runtime_error("values");
    return d;
}

}  // namespace nx
