// Model views' zoom, camera, synchronisation, fitted box, hidden
// components and section planes in the part record: one entry per view
// naming it, its camera and its components by persistent id.
#include "platform/nx_drafting/nx_model_views.h"

#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_drafting/nx_view_file.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>

using json = nlohmann::json;
using nx::part_values::whole_at;

namespace nx {

namespace {

// Thrown for an entry whose JSON can be read but which breaks a rule of this reader: an id of the
// wrong object type, a second entry for one view, a plane on a view that is no section view. It
// carries no detail, because read_model_views turns it, like a JSON or part file exception, into
// the one status NX_ERR_DAMAGED_PART_FILE.
struct Bad {};

// The records a model view's entry, its section and the section's
// settings and symbol are named by when a value of them breaks the rules.
const char VIEW_RECORD[] = "model view";
const char SECTION_RECORD[] = "section";
const char SETTINGS_RECORD[] = "section settings";
const char SYMBOL_RECORD[] = "section symbol";

void read_reals(const json &j, const char *key, double *out, int n, const char *record)
{
    nx::part_values::reals_at(j, key, out, (size_t)n, record);
}

double read_real(const json &j, const char *key, const char *record)
{
    return nx::part_values::real_at(j, key, record);
}

Object *by_id(const Part *p, const json &id, int type, const char *record, const char *field)
{
    // Ids are taken from 1 to 2^53, the range in which a double still holds every whole number
    // exactly.
    Object *o = object_by_pid(p, nx::part_values::whole_in(id, 1, 1LL << 53, record, field));
    // An id that leads to an object of another type is refused like one that leads nowhere, so
    // callers can keep the index without testing the type again.
    if (o == nullptr || o->type != type)
        throw Bad();
    return o;
}

bool read_flag(const json &j, const char *key, const char *record)
{
    return whole_at(j, key, 0, 1, record) == 1;
}

// Fills the section settings in place. A throw halfway leaves `w` partly filled, which does no
// harm because it belongs to read_entry's local ModelView and is dropped with it.
void read_lw_settings(const json &j, LwSection &w)
{
    if (!j.is_object())
        throw Bad();
    w.show_clip = read_flag(j, "clip", SETTINGS_RECORD);
    w.show_cap = read_flag(j, "cap", SETTINGS_RECORD);
    read_reals(j, "cap_color", w.cap_color, 3, SETTINGS_RECORD);
    w.type = whole_at(j, "type", INT32_MIN, INT32_MAX, "section settings");
    w.clip_type = whole_at(j, "clip_type", INT32_MIN, INT32_MAX, "section settings");
    w.active_plane = whole_at(j, "active_plane", INT32_MIN, INT32_MAX, "section settings");
    w.thickness = read_real(j, "thickness", SETTINGS_RECORD);
    w.offset = read_real(j, "offset", SETTINGS_RECORD);
    w.rotation_angle = read_real(j, "rotation", SETTINGS_RECORD);
    read_reals(j, "box", w.box, 6, SETTINGS_RECORD);
    read_reals(j, "plane_size", w.plane_size, 2, SETTINGS_RECORD);
    // at() throws when the key is missing and get() when the value is no string; both are
    // json::exception, which read_model_views catches.
    w.cutting_text = j.at("text").get<std::string>();
    // Files written before cutting-plane symbols had settings read the
    // defaults.
    if (j.contains("symbol")) {
        const json &k = j.at("symbol");
        if (!k.is_object())
            throw Bad();
        w.symbol_shown = read_flag(k, "shown", SYMBOL_RECORD);
        w.arrowhead_length = read_real(k, "arrowhead", SYMBOL_RECORD);
        w.lettering_size = read_real(k, "lettering", SYMBOL_RECORD);
        w.lettering_font = whole_at(k, "font", INT32_MIN, INT32_MAX, "section symbol");
        read_reals(k, "direction", w.arrow_direction, 3, SYMBOL_RECORD);
        const long long arrows = whole_at(k, "arrows", INT32_MIN, INT32_MAX, "section symbol");
        // The file holds the number of arrows and memory a flag, so any number but 1 or 2 is
        // refused instead of being folded into true or false.
        if (arrows != 1 && arrows != 2)
            throw Bad();
        w.two_arrows = arrows == 2;
        // Files written before the arrows' direction option point away.
        if (k.contains("toward"))
            w.arrow_direction_option = read_flag(k, "toward", SYMBOL_RECORD) ? 1 : 0;
    }
    // The same test guards the builder's commit, so a file cannot bring in settings the builder
    // would refuse. With type 0, for instance, an active_plane of 2 passes the integer read above
    // and fails here.
    if (!lw_section_valid(w))
        throw Bad();
}

// Optional keys are written only when they differ from the state of an entry that lacks them, and
// read_entry takes a missing key as that state, so the two functions must change together. The
// entry refers to objects by persistent id, not by the slots kept in memory.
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
    // A distance of 0 means a parallel projection and is expressed by leaving the key out, which
    // is why read_entry refuses a stored distance that is not above 0.
    if (m.eye_distance > 0)
        j["perspective"] = m.eye_distance;
    // Dead components are passed over here but stay in m.hidden, which this function does not
    // change. If no live one is left, the key is omitted.
    json hidden = json::array();
    for (uint32_t slot : m.hidden)
        if (object_at(p, slot)->alive)
            hidden.push_back(object_at(p, slot)->pid);
    if (!hidden.empty())
        j["hidden"] = hidden;
    if (is_section_view(v)) {
        // Unlike "hidden", this list is written even when empty, since read_entry demands an
        // "objects" array in a section.
        json cut = json::array();
        for (uint32_t slot : m.sectioned)
            if (object_at(p, slot)->alive)
                cut.push_back(object_at(p, slot)->pid);
        j["section"] = {{"origin", view_reals_json(m.section_origin, 3)},
                        {"normal", view_reals_json(m.section_normal, 3)},
                        {"objects", cut}};
        const LwSection &w = m.lw;
        j["section"]["settings"] = {{"clip", w.show_clip ? 1 : 0},
                                    {"cap", w.show_cap ? 1 : 0},
                                    {"cap_color", view_reals_json(w.cap_color, 3)},
                                    {"type", w.type},
                                    {"clip_type", w.clip_type},
                                    {"active_plane", w.active_plane},
                                    {"thickness", w.thickness},
                                    {"offset", w.offset},
                                    {"rotation", w.rotation_angle},
                                    {"box", view_reals_json(w.box, 6)},
                                    {"plane_size", view_reals_json(w.plane_size, 2)},
                                    {"text", w.cutting_text},
                                    {"symbol",
                                     {{"shown", w.symbol_shown ? 1 : 0},
                                      {"arrowhead", w.arrowhead_length},
                                      {"lettering", w.lettering_size},
                                      {"font", w.lettering_font},
                                      {"direction", view_reals_json(w.arrow_direction, 3)},
                                      {"arrows", w.two_arrows ? 2 : 1}}}};
        // Only when set, so that sections of older builds keep their bytes.
        if (w.arrow_direction_option != 0)
            j["section"]["settings"]["symbol"]["toward"] = 1;
    }
    return j;
}

// Builds the entry in a local ModelView and stores it in the part with the last statement, so a
// throw on the way leaves nothing of this entry behind.
void read_entry(Part *p, const json &j)
{
    if (!j.is_object())
        throw Bad();
    Object *v = by_id(p, j.at("view"), UF_view_type, VIEW_RECORD, "view");
    // Two entries for one view are damage; otherwise the later one would silently replace the
    // earlier.
    if (p->model_views.count(v->index) != 0)
        throw Bad();
    ModelView m;
    m.zoom = read_real(j, "zoom", VIEW_RECORD);
    if (!std::isfinite(m.zoom) || !(m.zoom > 0))
        throw Bad();
    if (j.contains("camera"))
        m.camera = by_id(p, j.at("camera"), UF_camera_type, VIEW_RECORD, "camera")->index;
    // The key's presence is what sets the flag. Only 1 is ever written, so a stored 0 is refused
    // instead of being read as "off".
    if (j.contains("synchronize")) {
        if (whole_at(j, "synchronize", 1, 1, VIEW_RECORD) != 1)
            throw Bad();
        m.synchronize = true;
    }
    if (j.contains("fit_box")) {
        read_reals(j, "fit_box", m.fit_box, 4, VIEW_RECORD);
        m.fitted = true;
    }
    if (j.contains("perspective")) {
        m.eye_distance = read_real(j, "perspective", VIEW_RECORD);
        if (!std::isfinite(m.eye_distance) || !(m.eye_distance > 0))
            throw Bad();
    }
    if (j.contains("hidden")) {
        if (!j.at("hidden").is_array())
            throw Bad();
        for (const json &id : j.at("hidden"))
            m.hidden.push_back(by_id(p, id, INSTANCE_TYPE, VIEW_RECORD, "hidden")->index);
    }
    // A section view has its plane; another view none.
    if (j.contains("section") != is_section_view(v))
        throw Bad();
    if (j.contains("section")) {
        const json &s = j.at("section");
        read_reals(s, "origin", m.section_origin, 3, SECTION_RECORD);
        read_reals(s, "normal", m.section_normal, 3, SECTION_RECORD);
        const double *n = m.section_normal;
        // The normal must have length 1 to within 1e-9, as it is used without being scaled here:
        // (0, 0, 1) passes, while (0, 0, 1.001) is off by 0.001 and is refused.
        if (std::fabs(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) - 1) > 1e-9 || !s.at("objects").is_array())
            throw Bad();
        for (const json &id : s.at("objects"))
            m.sectioned.push_back(by_id(p, id, UF_solid_type, SECTION_RECORD, "objects")->index);
        // Files written before sections kept their settings hold none.
        if (s.contains("settings"))
            read_lw_settings(s.at("settings"), m.lw);
    }
    // The key is the view's slot, which put_model_views hands back to object_at to find the view
    // again.
    p->model_views[v->index] = m;
}

}  // namespace

// Entries whose view has died are left out. When none remains, the record gets no "model_views"
// key at all, which read_model_views accepts as long as the part has no section view.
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

// Reading is all or nothing: either each listed entry is taken, or the map ends up empty and the
// status reports damage.
int read_model_views(Part *p, const json &record)
{
    // Old entries must go first, because read_entry takes a view already in the map for a
    // duplicate.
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
        // read_entry can only check views that are listed, so this pass finds section views that
        // no entry named. It looks them up with model_view_of because model_view would make the
        // missing entry and so hide the damage.
        for (Object *v = nullptr; (v = next_of_type(p, UF_view_type, v));)
            if (is_section_view(v) && model_view_of(v) == nullptr)
                throw Bad();
    } catch (const Bad &) {
        // Drops the entries that were read before the bad one.
        p->model_views.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    } catch (const json::exception &) {
        p->model_views.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    } catch (const PartFileDamaged &) {
        p->model_views.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    }
    return 0;
}

}  // namespace nx
