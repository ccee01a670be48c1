// Associative dimensions in the part file: the "dim" value of their drf
// record (kind, value, objects by persistent id, measured points, appended
// texts). Their lines and runs are saved as every drafting object's.
#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_drafting/nx_drf_dims.h"
#include "platform/nx_drafting/nx_drf_file.h"
#include "platform/nx_geometry/nx_rules.h"

#include <cmath>
#include <stdexcept>

using json = nlohmann::json;
using nx::part_values::real_at;
using nx::part_values::reals_at;
using nx::part_values::whole_at;
using nx::part_values::whole_of;

namespace {

// Origins, margins and ordinate dimensions keep what ties them together.
bool ordinate_part(int kind, bool margin)
{
    // Asked by dim_json and read_dim alike, so that the "ord" block is written for the same
    // objects for which reading demands it.
    return margin || kind == UF_dim_ordinate_horiz_subtype || kind == UF_dim_ordinate_vert_subtype ||
           kind == UF_dim_ordinate_origin_subtype;
}

}  // namespace

namespace nx {

// Tags are not written, since they hold for a session only; each object becomes a triple of
// persistent id, association type and modifier. Keys and array lengths must stay in step with
// read_dim, which throws on a missing one.
json dim_json(const Part *p, const DimData &d)
{
    json objects = json::array();
    for (int i = 0; i < d.num_objects; i++) {
        const UF_DRF_object_t &o = d.objects[i];
        Object *obj = nullptr;
        // An object that is gone or belongs to another part is written as id 0. Its place in the
        // list is kept, so the other object does not change position.
        long long pid = live_object(o.object_tag, &obj) == 0 && obj->part == p ? obj->pid : 0;
        objects.push_back({pid, o.object_assoc_type, o.object_assoc_modifier});
    }
    // One array a site, empty ones included: the position is the site number, and read_dim insists
    // on four.
    json appended = json::array();
    for (const auto &site : d.appended)
        appended.push_back(site);
    json j = {
        {"kind", d.kind},
        {"value", d.value},
        {"objects", objects},
        {"points", {d.points[0][0], d.points[0][1], d.points[0][2], d.points[1][0], d.points[1][1], d.points[1][2]}},
        {"centre", {d.centre[0], d.centre[1], d.centre[2]}},
        {"radius", d.radius},
        {"appended", appended}};
    // The key is left out when the flag is off; its presence is the flag, and the only value
    // accepted with it is 1.
    if (d.on_drawing)
        j["drawing"] = 1;
    // A margin is known here by its nonzero margin type, while read_dim goes by the object's type
    // and then checks that the two agree.
    if (ordinate_part(d.kind, d.margin_type != 0)) {
        auto pid_of = [p](tag_t tag) {
            Object *obj = nullptr;
            return live_object(tag, &obj) == 0 && obj->part == p ? obj->pid : 0;
        };
        j["ord"] = {{"quadrant", d.ord_quadrant},
                    {"arrows", d.ord_arrows},
                    {"display", d.ord_display},
                    {"name", d.ord_name},
                    {"origin", pid_of(d.ord_origin)},
                    {"margin", pid_of(d.ord_margin)},
                    {"margin_type", d.margin_type},
                    {"margin_at", {d.margin_at[0], d.margin_at[1], d.margin_at[2]}},
                    {"margin_dir", {d.margin_dir[0], d.margin_dir[1]}},
                    {"text_flag", d.text_flag}};
    }
    return j;
}

// Throws on a value that breaks the rules. An object deleted before the
// part was saved is kept as tag 0.
std::shared_ptr<DimData> read_dim(const json &j, const Object *obj)
{
    auto d = std::make_shared<DimData>();
    d->kind = (int)whole_at(j, "kind", INT32_MIN, INT32_MAX, "dimension");
    bool margin = obj->type == DRAFTING_TYPE;
    // A margin has one possible kind. Other objects take the kinds from 1 up to the vertical
    // ordinate one, and the ordinate origin; an assorted dimension is left out because it is made
    // of given parts and has no measure.
    bool known = margin
                     ? d->kind == UF_draft_ordinate_margin_subtype
                     : (d->kind >= 1 && d->kind <= UF_dim_ordinate_vert_subtype && d->kind != ASSORTED_DIM_SUBTYPE) ||
                           d->kind == UF_dim_ordinate_origin_subtype;
    if (d->kind != obj->subtype || !known)
        throw std::runtime_error("kind");
    d->value = real_at(j, "value", "dimension");
    const json &objects = j.at("objects");
    // A margin may have no object at all, while a dimension needs at least one. The limit of 2
    // must be tested before the loop, which writes d->objects by index.
    if (!objects.is_array() || objects.size() < (margin ? 0u : 1u) || objects.size() > 2)
        throw std::runtime_error("objects");
    d->num_objects = (int)objects.size();
    for (size_t i = 0; i < objects.size(); i++) {
        const json &o = objects[i];
        // Gives the fields that the file does not hold their initial values before the three
        // stored ones are set.
        UF_DRF_init_object_structure(&d->objects[i]);
        long long pid = whole_of<long long>(o.at(0), "dimension", "objects");
        // An id of 0, or one that finds no object in the part, gives NULL_TAG and is no error.
        Object *target = pid > 0 ? object_by_pid(obj->part, pid) : nullptr;
        d->objects[i].object_tag = target != nullptr ? target->tag : NULL_TAG;
        d->objects[i].object_assoc_type = whole_of<int>(o.at(1), "dimension", "objects");
        d->objects[i].object_assoc_modifier = whole_of<int>(o.at(2), "dimension", "objects");
    }
    double points[6];
    reals_at(j, "points", points, 6, "dimension");
    // The six numbers are two points in a row: k = 4 goes to points[1][1].
    for (int k = 0; k < 6; k++)
        d->points[k / 3][k % 3] = points[k];
    reals_at(j, "centre", d->centre, 3, "dimension");
    d->radius = real_at(j, "radius", "dimension");
    const json &appended = j.at("appended");
    if (!appended.is_array() || appended.size() != 4)
        throw std::runtime_error("appended");
    for (size_t s = 0; s < 4; s++)
        for (const json &l : appended[s]) {
            std::string line = l.get<std::string>();
            // The same limit as in UF_DRF_set_appended_text, so a file cannot bring in a line
            // which that call would refuse.
            if (line.size() >= UF_DRF_NOTE_ROW_BUFSIZE)
                throw std::runtime_error("appended");
            d->appended[s].push_back(line);
        }
    if (j.contains("drawing") && whole_at(j, "drawing", INT32_MIN, INT32_MAX, "dimension") != 1)
        throw std::runtime_error("drawing");
    d->on_drawing = j.contains("drawing");
    // Wrong both ways: an ordinate part without its block, and a block on another kind of
    // dimension.
    if (ordinate_part(d->kind, margin) != j.contains("ord"))
        throw std::runtime_error("ord");
    if (j.contains("ord")) {
        const json &o = j.at("ord");
        auto tag_of = [obj](long long pid) {
            Object *target = pid > 0 ? object_by_pid(obj->part, pid) : nullptr;
            return target != nullptr ? target->tag : NULL_TAG;
        };
        d->ord_quadrant = (int)whole_at(o, "quadrant", INT32_MIN, INT32_MAX, "ordinate dimension");
        d->ord_arrows = (int)whole_at(o, "arrows", INT32_MIN, INT32_MAX, "ordinate dimension");
        d->ord_display = (int)whole_at(o, "display", INT32_MIN, INT32_MAX, "ordinate dimension");
        d->ord_name = o.at("name").get<std::string>();
        d->ord_origin = tag_of(whole_at(o, "origin", INT64_MIN, INT64_MAX, "ordinate dimension"));
        d->ord_margin = tag_of(whole_at(o, "margin", INT64_MIN, INT64_MAX, "ordinate dimension"));
        d->margin_type = (int)whole_at(o, "margin_type", INT32_MIN, INT32_MAX, "ordinate dimension");
        // A margin must have margin type 1 or 2 and everything else 0, so a margin with 0 and a
        // dimension with 1 are both refused.
        if (margin != (d->margin_type == 1 || d->margin_type == 2) || (!margin && d->margin_type != 0))
            throw std::runtime_error("ord");
        if (d->ord_name.size() >= UF_DRF_NOTE_ROW_BUFSIZE)
            throw std::runtime_error("ord");
        reals_at(o, "margin_at", d->margin_at, 3, "ordinate dimension");
        reals_at(o, "margin_dir", d->margin_dir, 2, "ordinate dimension");
        d->text_flag = (int)whole_at(o, "text_flag", INT32_MIN, INT32_MAX, "ordinate dimension");
        if (!finite_values(d->margin_at, 3) || !finite_values(d->margin_dir, 2))
            throw std::runtime_error("ord");
    }
    // The numbers are tested last, but still before the measure is returned, so a caller gets
    // either a complete one or an exception.
    if (!std::isfinite(d->value) || !finite_values(d->points[0], 3) || !finite_values(d->points[1], 3) ||
        !finite_values(d->centre, 3) || !std::isfinite(d->radius))
        throw std::runtime_error("values");
    return d;
}

}  // namespace nx
