// The part file rows of drafting: the part's drafting preferences and each
// note's and font table's data (nx_drf_file.h), the subtypes of drafting
// objects of older files, the frames drafting objects were turned to; a
// view's own data and layers and every object's per-view edits
// (nx_view_file.h) with the work view; the open drawing; layouts, model
// views and section lines; patterns; and the part's GD&T.
#include "platform/nx_drafting/nx_drf_part_rows.h"
#include "platform/nx_drafting/nx_drf_file.h"
#include "platform/nx_drafting/nx_view_file.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_gdt.h"
#include "platform/nx_core/nx_layouts.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_drafting/nx_patterns.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_tabnot.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace nx {

namespace {

using json = nlohmann::json;
using namespace part_values;

bool save_drf(const Object *o, LineBuf &s)
{
    s.spare.clear();
    put_drf_object(o, s.spare);
    s.put(s.spare);
    return true;
}

void load_drf(const json &j, int version, Object *o, void *)
{
    json drf;
    if (j.contains("drf")) {
        drf = j.at("drf");
        upgrade_drf_object(drf, o->type, version);
    }
    if (read_drf_object(drf, o) != 0)
        throw PartFileDamaged();
}

// The part's drafting preferences (from the third version on), and the
// open drawing, when the part has one (older parts have none).
void save_drf_part(Part *p, json &record)
{
    record["drafting"] = drf_part_json(p);
}

void load_drf_part(const json &record, int version, Part *p, void *)
{
    if (version >= 3 && read_drf_part(field_of(record, "drafting"), version, p) != 0)
        throw PartFileDamaged();
}

// A drafting object given a new frame names a matrix made after it.
void take_drf_frame(Object *o, Object *matrix)
{
    Note *note = note_of(o);
    if (note == nullptr)
        throw PartFileDamaged();
    set_matrix(o, matrix);
    if (build_runs(o, *note) != 0)
        throw PartFileDamaged();
}

bool save_view(const Object *o, LineBuf &s)
{
    // Asked of every object of every save: most are no view and have no
    // per-view state, and put nothing.
    const Part *p = o->part;
    if (p->view_edits.find(o->index) == p->view_edits.end() && p->view_data.find(o->index) == p->view_data.end())
        return true;
    s.spare.clear();
    put_view_object(o, s.spare);
    s.put(s.spare);
    return true;
}

// The views' own data and the objects' per-view edits of one open, applied
// once every object is there, and the work view.
struct ViewLoad {
    std::vector<ViewRecord> records;
    long long work_view = 0;
};

void *begin_view_load()
{
    return new ViewLoad;
}

void end_view_load(void *state)
{
    delete static_cast<ViewLoad *>(state);
}

void load_view(const json &j, int, Object *o, void *state)
{
    json view, edits;
    if (j.contains("view"))
        view = j.at("view");
    if (j.contains("view_edits"))
        edits = j.at("view_edits");
    if (!view.is_null() || !edits.is_null())
        static_cast<ViewLoad *>(state)->records.push_back({o, std::move(view), std::move(edits)});
}

void save_view_part(Part *p, json &record)
{
    record["work_view"] = p->work_view ? p->work_view->pid : 0;
}

void load_view_part(const json &record, int, Part *, void *state)
{
    static_cast<ViewLoad *>(state)->work_view = id_of(record, "work_view");
}

void resolve_views(const json &, int, Part *p, void *state)
{
    ViewLoad &load = *static_cast<ViewLoad *>(state);
    if (read_view_records(p, load.records) != 0)
        throw PartFileDamaged();
    Object *v = object_by_pid(p, load.work_view);
    if (v == nullptr || v->type != VIEW_TYPE)
        throw PartFileDamaged();
    p->work_view = v;
}

bool save_view_layers(const Object *o, LineBuf &s)
{
    const Part *p = o->part;
    auto own_layers = p->view_layers.find(o->index);
    if (own_layers != p->view_layers.end()) {
        put_key(s, "view_layers");
        s.put(layer_list(own_layers->second.data()).dump());
    }
    return true;
}

// Only a view keeps layers of its own.
void load_view_layers(const json &j, int, Object *o, void *)
{
    if (!j.contains("view_layers"))
        return;
    if (o->type != VIEW_TYPE)
        throw PartFileDamaged();
    std::vector<uint8_t> layers(NUM_LAYERS, 0);
    const json &list = field_of(j, "view_layers");
    if (!list.is_array())
        throw PartFileDamaged();
    for (const json &l : list)
        layers[(size_t)part_values::whole_in(l, 1, NUM_LAYERS, "view", "view_layers") - 1] = 1;
    o->part->view_layers[o->index] = layers;
}

void save_layouts(Part *p, json &record)
{
    put_layouts(p, record);
}

void resolve_layouts(const json &record, int, Part *p, void *)
{
    if (read_layouts(p, record) != 0)
        throw PartFileDamaged();
}

void save_model_views(Part *p, json &record)
{
    put_model_views(p, record);
}

void resolve_model_views(const json &record, int, Part *p, void *)
{
    if (read_model_views(p, record) != 0)
        throw PartFileDamaged();
}

void save_section_lines(Part *p, json &record)
{
    put_section_lines(p, record);
}

void resolve_section_lines(const json &record, int, Part *p, void *)
{
    if (read_section_lines(p, record) != 0)
        throw PartFileDamaged();
}

// The open drawing, when the part has one (older parts have none).
void save_drawing_part(Part *p, json &record)
{
    if (p->current_drawing != nullptr)
        record["current_drawing"] = p->current_drawing->pid;
}

void resolve_drawing(const json &record, int, Part *p, void *)
{
    if (!record.contains("current_drawing"))
        return;
    Object *drawing = object_by_pid(p, whole_at(record, "current_drawing", 1, 1LL << 53, "part"));
    if (drawing == nullptr || drawing->type != UF_drawing_type)
        throw PartFileDamaged();
    p->current_drawing = drawing;
}

bool save_pattern(const Object *o, LineBuf &s)
{
    json pattern = pattern_json(o);
    if (!pattern.is_null()) {
        put_key(s, "pattern");
        s.put(pattern.dump());
    }
    return true;
}

// A pattern's pattern part and parameters (other objects' are not read).
void load_pattern(const json &j, int, Object *o, void *)
{
    if (o->type != UF_pattern_type)
        return;
    json pattern;
    if (j.contains("pattern"))
        pattern = j.at("pattern");
    if (read_pattern(o, pattern) != 0)
        throw PartFileDamaged();
}

// The tolerancing standard (from the second version on), and true GD&T
// when the part has any (older parts have none).
void save_gdt_part(Part *p, json &record)
{
    record["gdt_standard"] = p->gdt_standard;
    if (has_gdt(p))
        record["gdt"] = gdt_part_json(p);
}

void load_gdt_part(const json &record, int version, Part *p, void *)
{
    if (version >= 2)
        p->gdt_standard = int_of(record, "gdt_standard", 0, UF_GDT_MAX_STANDARD);
}

// GD&T names faces and edges, and has objects without an id of its own.
void resolve_gdt(const json &record, Part *p, void *)
{
    if (record.contains("gdt") && read_gdt_part(record.at("gdt"), p) != 0)
        throw PartFileDamaged();
}

const int DRF_TYPES[] = {DRAFTING_TYPE, DIMENSION_TYPE, FONT_TABLE_TYPE, UF_tabular_note_type};
const int DRAFTING_TYPES[] = {DRAFTING_TYPE};
const int FRAMED_TYPES[] = {UF_drafting_entity_type, UF_dimension_type};
const int PATTERN_TYPES[] = {UF_pattern_type};
const char *const VIEW_LAYER_JSON_KEYS[] = {"view_layers", nullptr};

PartRow drf_row()
{
    PartRow row = {};
    row.key = "drf";
    row.types = DRF_TYPES;  // the kinds put_drf_object writes for
    row.type_count = 4;
    row.side_data = true;
    row.save_object = save_drf;
    row.save_part = save_drf_part;
    row.load_part = load_drf_part;
    row.load_object = load_drf;
    return row;
}

// Files before version 4 numbered drafting objects their own way.
PartRow drafting_subtype_row()
{
    PartRow row = {};
    row.types = DRAFTING_TYPES;
    row.type_count = 1;
    row.subtype_of_version = drf_subtype_of_version;
    return row;
}

PartRow drf_frame_row()
{
    PartRow row = {};
    row.types = FRAMED_TYPES;
    row.type_count = 2;
    row.take_later_matrix = take_drf_frame;
    return row;
}

PartRow view_row()
{
    PartRow row = {};
    row.key = "view";  // and "view_edits"
    row.save_object = save_view;
    row.save_part = save_view_part;
    row.begin_load = begin_view_load;
    row.end_load = end_view_load;
    row.load_part = load_view_part;
    row.load_object = load_view;
    row.resolve = resolve_views;
    return row;
}

PartRow view_layer_row()
{
    PartRow row = {};
    row.key = "view_layers";
    row.json_keys = VIEW_LAYER_JSON_KEYS;
    row.save_object = save_view_layers;
    row.load_object = load_view_layers;
    return row;
}

PartRow layout_row()
{
    PartRow row = {};
    row.save_part = save_layouts;
    row.resolve = resolve_layouts;
    return row;
}

PartRow model_view_row()
{
    PartRow row = {};
    row.save_part = save_model_views;
    row.resolve = resolve_model_views;
    return row;
}

PartRow section_line_row()
{
    PartRow row = {};
    row.save_part = save_section_lines;
    row.resolve = resolve_section_lines;
    return row;
}

PartRow drawing_row()
{
    PartRow row = {};
    row.save_part = save_drawing_part;
    row.resolve = resolve_drawing;
    return row;
}

PartRow pattern_row()
{
    PartRow row = {};
    row.key = "pattern";
    row.types = PATTERN_TYPES;
    row.type_count = 1;
    row.side_data = true;
    row.save_object = save_pattern;
    row.load_object = load_pattern;
    return row;
}

PartRow gdt_row()
{
    PartRow row = {};
    row.save_part = save_gdt_part;
    row.load_part = load_gdt_part;
    row.resolve_late = resolve_gdt;
    return row;
}

}  // namespace

void nx_drafting_part_file_rows(PartRows *rows)
{
    // In the order their passes run once every object is read.
    static const PartRow drf = drf_row(), subtypes = drafting_subtype_row(), frames = drf_frame_row(),
                         views = view_row(), view_layers = view_layer_row(), layouts = layout_row(),
                         model_views = model_view_row(), section_lines = section_line_row(), drawing = drawing_row(),
                         patterns = pattern_row(), gdt = gdt_row();
    add_part_row(rows, &drf);
    add_part_row(rows, &subtypes);
    add_part_row(rows, &frames);
    add_part_row(rows, &views);
    add_part_row(rows, &view_layers);
    add_part_row(rows, &layouts);
    add_part_row(rows, &model_views);
    add_part_row(rows, &section_lines);
    add_part_row(rows, &drawing);
    add_part_row(rows, &patterns);
    add_part_row(rows, &gdt);
}

}  // namespace nx
