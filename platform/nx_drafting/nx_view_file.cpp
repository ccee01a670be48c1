// Views' own data and objects' per-view states in the part file.
#include "platform/nx_drafting/nx_view_file.h"

#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_drafting/nx_view_display.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>

using json = nlohmann::json;

namespace nx {

namespace {

// Writes view data and per-view edits as JSON on an object's record line, and reads them back
// under strict checks. Other objects are named by persistent id in the file and by index in
// memory, so writing looks up the id and reading turns it back. Keys left out stand for a new
// view's values, and the writer omits what the reader would refuse. Reading must run after the
// objects exist and takes views before edits; Bad, thrown by any helper here, ends it and becomes
// the damaged-file status.
struct Bad {};

json reals(const double *v, int n)
{
    json a = json::array();
    for (int i = 0; i < n; i++)
        a.push_back(v[i]);
    return a;
}

json ints(const int *v, int n)
{
    json a = json::array();
    for (int i = 0; i < n; i++)
        a.push_back(v[i]);
    return a;
}

// These three words are what read_edits compares with; a change to one side alone makes saved
// parts unreadable.
const char *kind_name(int kind)
{
    return kind == ViewEdit::DEPENDENT ? "dependent" : kind == ViewEdit::ERASED ? "erased" : "restyled";
}

// Keys in the first block are always written and the reader requires them. The later ones appear
// only when they differ from a new view's state.
json view_json(const Part *p, const ViewData &d)
{
    json j = {{"center", reals(d.center, 3)},
              {"scale", d.scale},
              {"clip", {d.clip_status[0], d.clip_status[1], d.clip_distance[0], d.clip_distance[1]}},
              {"settings", ints(d.settings, 6)},
              {"ref_point", reals(d.ref_point, 2)},
              {"draw_scale", d.draw_scale},
              {"display", ints(d.display, 16)},
              {"tolerance", d.tolerance},
              {"section", ints(d.section, 3)},
              {"angle", d.angle},
              {"status", d.status}};
    if (d.perspective)
        j["perspective"] = 1;
    // The display record's further members, when they are not a new view's.
    if (!default_display_extra(d.display_extra))
        j["display_extra"] = ints(d.display_extra, NUM_VIEW_DISPLAY_EXTRA);
    // A deleted drawing is left out, and then the boundary and update keys below go too, since the
    // reader refuses them without a drawing.
    if (d.drawing != NO_OBJECT && object_at(p, d.drawing)->alive)
        j["drawing"] = object_at(p, d.drawing)->pid;
    if (d.source != NO_OBJECT && object_at(p, d.source)->alive)
        j["source"] = object_at(p, d.source)->pid;
    if (d.manual_rect && j.contains("drawing"))
        j["rect"] = reals(d.rect, 4);
    // Member views' update state, when it is not a new view's.
    if (d.out_of_date && j.contains("drawing"))
        j["out_of_date"] = 1;
    // Stored inverted: the key appears when automatic update is off, so its absence means on.
    if (!d.auto_update && j.contains("drawing"))
        j["manual_update"] = 1;
    return j;
}

// The records a view's data and its objects' edits are named by when a
// value of them breaks the rules.
const char VIEW_RECORD[] = "view";
const char EDIT_RECORD[] = "view edit";

double real(const json &j, const char *key)
{
    return nx::part_values::real_at(j, key, VIEW_RECORD);
}

// Both bounds are allowed. The field and record names go along for reporting, and edits pass
// EDIT_RECORD in place of the default.
int integer(const json &v, int lo, int hi, const char *field, const char *record = VIEW_RECORD)
{
    return (int)nx::part_values::whole_in(v, lo, hi, record, field);
}

void read_reals(const json &j, const char *key, double *out, int n, const char *record = VIEW_RECORD)
{
    nx::part_values::reals_at(j, key, out, (size_t)n, record);
}

// Ids run from 1 to 2^53, the span in which a double holds every whole number exactly. An id that
// finds nothing, or an object of another type, is refused, so callers can use the result without a
// null test.
Object *object_named_by(const Part *p, const json &j, const char *key, int type, const char *record = VIEW_RECORD)
{
    const long long pid = nx::part_values::whole_at(j, key, 1, 1LL << 53, record);
    Object *o = object_by_pid(p, pid);
    if (o == nullptr || o->type != type)
        throw Bad();
    return o;
}

void read_view(Part *p, Object *v, const json &j)
{
    if (v->type != UF_view_type || !j.is_object())
        throw Bad();
    // Filled as a local and stored only at the end, so a throw on the way leaves this view's entry
    // in the part untouched.
    ViewData d;
    read_reals(j, "center", d.center, 3);
    d.scale = real(j, "scale");
    const json &clip = j.at("clip");
    if (!clip.is_array() || clip.size() != 4)
        throw Bad();
    // The array holds both statuses first, then both distances: index 0 pairs with 2, and 1 with
    // 3.
    for (int i = 0; i < 2; i++) {
        d.clip_status[i] = integer(clip[(size_t)i], 1, 3, "clip");
        d.clip_distance[i] = nx::part_values::real_in(clip[(size_t)i + 2], VIEW_RECORD, "clip");
    }
    // Highest value for each setting, counting from 1. A 3 is good as the sixth setting but
    // refused as the second.
    const int top[6] = {6, 2, 2, 2, 2, 3};
    const json &settings = j.at("settings");
    if (!settings.is_array() || settings.size() != 6)
        throw Bad();
    for (int i = 0; i < 6; i++)
        d.settings[i] = integer(settings[(size_t)i], 1, top[i], "settings");
    read_reals(j, "ref_point", d.ref_point, 2);
    d.draw_scale = real(j, "draw_scale");
    const json &display = j.at("display");
    if (!display.is_array() || display.size() != 16)
        throw Bad();
    for (int i = 0; i < 16; i++)
        d.display[i] = integer(display[(size_t)i], -1, NUM_COLORS, "display");
    d.tolerance = real(j, "tolerance");
    // Without the key the members keep the values ViewData starts with, matching the writer, which
    // drops the array when it equals those.
    if (j.contains("display_extra")) {
        const json &extra = j.at("display_extra");
        if (!extra.is_array() || extra.size() != NUM_VIEW_DISPLAY_EXTRA)
            throw Bad();
        for (int i = 0; i < NUM_VIEW_DISPLAY_EXTRA; i++)
            d.display_extra[i] = integer(extra[(size_t)i], -1, NUM_COLORS, "display_extra");
        // The loop above only bounds the numbers roughly. An extracted_edges of 5, for example,
        // gets through it and is refused here, where the limit is 2.
        if (!valid_display_extra(d.display_extra))
            throw Bad();
    }
    const json &section = j.at("section");
    if (!section.is_array() || section.size() != 3)
        throw Bad();
    for (int i = 0; i < 3; i++)
        d.section[i] = integer(section[(size_t)i], 0, 1, "section");
    d.angle = real(j, "angle");
    d.status = integer(j.at("status"), 1, 2, "status");
    // The only value accepted is 1, as the writer leaves the key out when the flag is off; a
    // stored 0 counts as damage.
    if (j.contains("perspective"))
        d.perspective = integer(j.at("perspective"), 1, 1, "perspective") == 1;
    // Written as negated comparisons for the three sizes, so anything not greater than zero is
    // refused. The angle may be 0 but not 360.
    if (!(d.scale > 0) || !(d.draw_scale > 0) || !(d.tolerance > 0) || d.angle < 0 || d.angle >= 360)
        throw Bad();
    if (j.contains("drawing"))
        d.drawing = object_named_by(p, j, "drawing", UF_drawing_type)->index;
    if (j.contains("source"))
        d.source = object_named_by(p, j, "source", UF_view_type)->index;
    if (j.contains("rect")) {
        read_reals(j, "rect", d.rect, 4);
        // Needs a drawing, and the first corner below the second in both directions: 10, 20, 110,
        // 90 passes, while 10, 20, 10, 90 has no width and fails.
        if (d.drawing == NO_OBJECT || !(d.rect[0] < d.rect[2]) || !(d.rect[1] < d.rect[3]))
            throw Bad();
        d.manual_rect = true;
    }
    if (j.contains("out_of_date") || j.contains("manual_update")) {
        if (d.drawing == NO_OBJECT)
            throw Bad();
        // Either key brings both flags here, so the missing one must give its default: with
        // "out_of_date" alone, auto_update comes out true.
        d.out_of_date = j.contains("out_of_date") && integer(j.at("out_of_date"), 1, 1, "out_of_date") == 1;
        d.auto_update = !(j.contains("manual_update") && integer(j.at("manual_update"), 1, 1, "manual_update") == 1);
    }
    p->view_data[v->index] = d;
    note_member_view_change();
}

// Replaces the object's whole list, and only after each entry has passed. An empty list is refused
// because the writer never makes one.
void read_edits(Part *p, Object *o, const json &list)
{
    if (!list.is_array() || list.empty())
        throw Bad();
    std::vector<ViewEdit> edits;
    bool dependent = false;
    for (const json &j : list) {
        if (!j.is_object())
            throw Bad();
        ViewEdit e;
        std::string kind = j.value("kind", std::string());
        Object *v = object_named_by(p, j, "view", UF_view_type, EDIT_RECORD);
        e.view = v->index;
        if (kind == "dependent") {
            // Drafting objects keep their view with their note data.
            if (dependent || note_of(o) != nullptr || !may_depend_on(o, v))
                throw Bad();
            e.kind = ViewEdit::DEPENDENT;
            dependent = true;
        } else if (kind == "erased") {
            e.kind = ViewEdit::ERASED;
        } else if (kind == "restyled") {
            e.kind = ViewEdit::RESTYLED;
            read_reals(j, "range", e.range, 2, EDIT_RECORD);
            e.color = integer(j.at("color"), -1, NUM_COLORS - 1, "color", EDIT_RECORD);
            e.font = integer(j.at("font"), -1, 7, "font", EDIT_RECORD);
            e.width = integer(j.at("width"), -1, 13, "width", EDIT_RECORD);
            // The same limits as uc6406. Color 0 and widths between those valid_width accepts pass
            // the integer bounds above, so they are caught here.
            if (!(e.range[0] >= 0 && e.range[0] < e.range[1] && e.range[1] <= 1) || e.color == 0 ||
                !(e.width == -1 || valid_width(e.width)))
                throw Bad();
        } else {
            // Also where an entry with no "kind" ends up, as it matches none of the three names.
            throw Bad();
        }
        edits.push_back(e);
    }
    note_view_input_change();
    p->view_edits[o->index] = edits;
}

}  // namespace

json view_reals_json(const double *values, int n)
{
    return reals(values, n);
}

// The length must be exactly n. The negated comparison also refuses NaN. Values are stored as they
// pass, so after false the start of out may already be overwritten.
bool read_view_reals(const json &a, double *out, int n)
{
    if (!a.is_array() || a.size() != (size_t)n)
        return false;
    for (int i = 0; i < n; i++) {
        if (!a[(size_t)i].is_number() || !(std::fabs(a[(size_t)i].get<double>()) <= PART_REAL_MAX))
            return false;
        out[i] = a[(size_t)i].get<double>();
    }
    return true;
}

// Both keys begin with a comma, so line must be an open JSON object that already has a member.
void put_view_object(const Object *o, std::string &line)
{
    const Part *p = o->part;
    auto data = p->view_data.find(o->index);
    if (data != p->view_data.end()) {
        line += ",\"view\":";
        line += view_json(p, data->second).dump();
    }
    auto edits = p->view_edits.find(o->index);
    if (edits == p->view_edits.end())
        return;
    json list = json::array();
    for (const ViewEdit &e : edits->second) {
        const Object *v = object_at(p, e.view);
        // Edits for deleted views are not saved; the reader could not find their view and would
        // refuse the part.
        if (!v->alive)
            continue;
        json j = {{"kind", kind_name(e.kind)}, {"view", v->pid}};
        if (e.kind == ViewEdit::RESTYLED) {
            j["range"] = reals(e.range, 2);
            j["color"] = e.color;
            j["font"] = e.font;
            j["width"] = e.width;
        }
        list.push_back(j);
    }
    // Tested after the loop, since dropping deleted views can empty a list that had entries.
    if (!list.empty()) {
        line += ",\"view_edits\":";
        line += list.dump();
    }
}

// Stops at the first bad record. Those applied before it stay in the part, so a caller that gets
// an error must not take the part as unchanged.
int read_view_records(Part *p, const std::vector<ViewRecord> &records)
{
    try {
        // Views first: an object's dependency needs its view to be a member view.
        for (const ViewRecord &r : records)
            if (!r.view.is_null())
                read_view(p, r.obj, r.view);
        for (const ViewRecord &r : records)
            if (!r.edits.is_null())
                read_edits(p, r.obj, r.edits);
    } catch (const Bad &) {
        return NX_ERR_DAMAGED_PART_FILE;
    } catch (const json::exception &) {
        // The JSON library throws these itself, for instance when at() misses a required key or
        // "kind" is not a string.
        return NX_ERR_DAMAGED_PART_FILE;
    }
    return 0;
}

}  // namespace nx
