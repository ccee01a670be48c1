// The master-model stage of the NX writer: each drawing of the written part
// (the master) is exported into a drawing part made from the drawing seed,
// which holds the master as a component; the master keeps no drawings.
#include "nx_write/features/master_model.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/display_for_save.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/finishing_steps.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/drawings/drawing_writer.h"
#include "nx_write/drawings/view_pass.h"
#include "nx_write/features/drawing_export_lists.h"
#include "nx_write/features/drawing_part_attrs.h"
#include "nx_write/features/drawing_part_colours.h"
#include "nx_write/features/drawing_part_layers.h"
#include "nx_write/features/drawing_part_names.h"
#include "nx_write/features/drawing_updates.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

int get_date_string(char date[DATE_STRING_BYTES])
{
    date[0] = '\0';
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
        return -1;
    return std::strftime(date, DATE_STRING_BYTES, "%Y%m%d", &local) == DATE_STRING_BYTES - 1 ? 0 : -1;
}

namespace {

const int MODELLING_STATE = 1, DRAWING_STATE = 2;

bool is_set(const char *name)
{
    return std::getenv(name) != nullptr;
}

int int_setting(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v != nullptr ? std::atoi(v) : fallback;
}

// The settings of the stage, read once at its start.
struct master_settings {
    std::string dwg_prefix = "dr";
    bool have_prefix_map = false;
    std::vector<dwg_prefix_entry> prefix_map;
    bool no_del = false, always_del = false;
    bool no_export = false, no_export_views = false, no_export_view_ents = false, no_export_draw_view = false;
    int assy_layer = -1;
    const char *lay_vis_file = nullptr;
    UF_PART_export_options_t export_options = {FALSE, 0, 0};
    bool ungroup = false, no_export_groups = false, no_master_col = false, no_autoann = false;
    const char *migrate_file = nullptr;
    std::string def_model_view = "TFR-ISO";
};

void read_settings(master_settings *s, bool per_drawing)
{
    const translator_option_state &o = translator_options;
    if (const char *p = std::getenv("QX_DWG_PREFIX"))
        s->dwg_prefix = p;
    const char *map_file = std::getenv("QX_DWG_PREFIX_MAP_FILE");
    if (map_file != nullptr && (o.equip_id[0] != '\0' || o.krw_option))
        s->have_prefix_map = read_dwg_prefix_map_file(map_file, &s->prefix_map) == 0 && per_drawing;
    if (o.krw_option && is_set("QXL_VIEW_VIS")) {
        progress_warning("<WARNING> - View visibility control via env var 'QXL_VIEW_VIS'\n");
        progress_warning("<WARNING> -    this functionality is NOT yet implemented\n");
        if (nx_writer.debug) {
            progress_debug("<INFO> - silhouette set to %d\n", int_setting("QXL_SILHOETTE", 0));
            progress_debug("<INFO> - hidden edges set to %d\n", int_setting("QXL_HIDDENEDGE", 0));
            progress_debug("<INFO> - smooth edges set to %d\n", int_setting("QXL_SMOOTHEDGE", 0));
        }
    }
    s->no_del = is_set("QXL_NO_DEL_MASTER_DWGS");
    s->always_del = is_set("QXL_ALWAYS_DEL_MASTER_DWGS");
    s->no_export = is_set("QXL_NO_EXPORT");
    s->no_export_views = is_set("QXL_NO_EXPORT_VIEWS");
    s->no_export_view_ents = is_set("QXL_NO_EXPORT_VIEW_ENTS");
    s->no_export_draw_view = !per_drawing && is_set("QXL_NO_EXPORT_DRAW_VIEW");
    if (o.krw_option)
        s->assy_layer = int_setting("QXL_ASSY_LAYER", -1);
    s->lay_vis_file = std::getenv("QX_LAY_VIS_FILE");
    // QXL_EXPORT_OPTION 1..5: parameters mode, expression mode.
    static const int modes[6][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {1, 0}, {1, 1}};
    int option = int_setting("QXL_EXPORT_OPTION", 0);
    if (option < 1 || option > 5)
        option = 0;
    s->export_options.params_mode = modes[option][0];
    s->export_options.expression_mode = modes[option][1];
    s->ungroup = is_set("QX_UNGROUP_OBJS");
    s->no_export_groups = is_set("QX_NO_EXPORT_GROUPS");
    s->no_master_col = is_set("QX_NO_MASTER_COL");
    s->no_autoann = is_set("QX_NOAUTOANN_PROPS");
    if (per_drawing && o.krw_option)
        s->migrate_file = std::getenv("QX_MIGRATE_PATT_MAP_FILE");
    if (const char *v = std::getenv("QX_DEF_MODEL_VIEW"))
        s->def_model_view = v;
}

std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(object, name) != 0)
        name[0] = '\0';
    return name;
}

std::vector<tag_t> take_tags(int n, tag_t *tags)
{
    std::vector<tag_t> out(tags, tags + (n > 0 && tags != nullptr ? n : 0));
    UF_free(tags);
    return out;
}

// What the stage works with, owned by it.
struct master_run {
    master_settings settings;
    tag_t master = NULL_TAG;
    int units = 1;                 // 1 millimetres, 2 inches
    std::string top_part_name;     // the master's final file, without ".prt"
    std::string master_part_name;  // its last component: the component's instance name
    int layer_status[256] = {};
    int layer_vis[256] = {};
    std::vector<tag_t> model_drafting;
    std::vector<group_info> groups;
    size_t regroup_count = 0;
    colour_entry *colours = nullptr;
    int colour_count = 0;
    std::vector<dwg_id> ids;
    std::vector<tag_t> processed;
    bool delete_drawings = true;
    ~master_run() { free_colour_table(&colours, colour_count); }
};

// Settings, layer tables, the master's names, its model drafting objects
// and groups (each member marked for the regrouping), its drawings
// counted. 0, or -1 when the drawings cannot be counted.
int start_run(master_run *r, bool per_drawing)
{
    read_settings(&r->settings, per_drawing);
    if (per_drawing && nx_writer.debug) {
        char date[DATE_STRING_BYTES];
        get_date_string(date);
        progress_debug("<INFO> - Date = '%s'\n", date);
    }
    if (r->settings.lay_vis_file != nullptr)
        read_layer_vis_map_file(r->settings.lay_vis_file, r->layer_vis);
    ask_layer_status_table(r->layer_status);
    r->delete_drawings = !r->settings.no_del;

    r->master = UF_PART_ask_display_part();
    check_uf_status("UF_PART_ask_units", UF_PART_ask_units(r->master, &r->units));
    // The drawing parts follow the master's final name: the master is
    // still open under its temporary one.
    std::string spec = ug_output_part_final_name();
    if (spec.empty()) {
        char fspec[MAX_FSPEC_BUFSIZE] = "";
        check_uf_status("UF_PART_ask_part_name", UF_PART_ask_part_name(r->master, fspec));
        spec = fspec;
    }
    if (spec.size() > 4 && spec.compare(spec.size() - 4, 4, ".prt") == 0)
        spec.resize(spec.size() - 4);
    r->top_part_name = spec;
    size_t cut = spec.find_last_of("\\/");
    r->master_part_name = cut == std::string::npos ? spec : spec.substr(cut + 1);

    list_model_drafting_objects(r->master, &r->model_drafting);
    list_groups_ug(r->master, &r->groups);
    for (const group_info &g : r->groups)
        for (const std::string &p : g.pattern_names) {
            if (per_drawing)
                progress_info("<INFO> - Pattern name = '%s'\n", p.c_str());
            else
                progress_debug("<INFO> - Pattern name = '%s'\n", p.c_str());
        }
    r->regroup_count = r->groups.size();
    // The marks travel with the exported members and rebuild the groups in
    // the drawing parts, also when the master's own groups are undone.
    mark_group_members_ug(r->groups);
    if (r->settings.ungroup) {
        for (const group_info &g : r->groups)
            check_uf_status("UF_GROUP_ungroup_all", UF_GROUP_ungroup_all(g.group));
        if (!per_drawing)
            r->regroup_count = 0;
    }

    int count = 0;
    tag_t d = NULL_TAG;
    const char *label = "UF_OBJ_cycle_objs_in_part - first dwg count";
    for (;;) {
        if (check_uf_status(label, UF_OBJ_cycle_objs_in_part(r->master, UF_drawing_type, &d)) != 0)
            return -1;
        label = "UF_OBJ_cycle_objs_in_part - next dwg count";
        if (d == NULL_TAG)
            break;
        count++;
    }
    if (count > 0) {
        if (!r->settings.no_master_col)
            read_master_colour_table(&r->colours, &r->colour_count);
        if (per_drawing)
            assign_dwg_ids(r->master, &r->ids, count, r->settings.have_prefix_map ? &r->settings.prefix_map : nullptr,
                           r->settings.dwg_prefix.c_str());
        else
            assign_dwg_ids_1part(r->master, &r->ids, count, r->settings.dwg_prefix.c_str());
    }
    try {
        r->processed.reserve(r->ids.size());
    } catch (const std::bad_alloc &) {
        return -1;
    }
    // Once for the run: every drawing's turn finds the master up to date.
    if (count > 0 && update_out_of_date_dwgs_ug(r->master) == 1)
        check_uf_status("UF_PART_save main part after view update", UF_PART_save());
    return 0;
}

int set_display_part(const char *label, tag_t part)
{
    return check_uf_status(label, UF_PART_set_display_part(part));
}

// Drawing display (state 2) for the member views' settings.
void drawing_state(bool error_level)
{
    int state = 0;
    if (UF_DRAW_ask_display_state(&state) != 0 || state != MODELLING_STATE)
        return;
    int s = UF_DRAW_set_display_state(DRAWING_STATE);
    if (s == 0)
        return;
    if (error_level)
        progress_error("INFO> - Error %d setting draw state\n", s);
    else
        progress_info("INFO> - Error %d setting draw state\n", s);
}

// The drawing part made from the drawing seed, the master added as a
// component under its final name, the marked objects blanked, saved once.
// The master is the display part again on success. 0 or the failing status.
int create_drawing_part(master_run *r, const std::string &name, tag_t *part, bool *seed_has_sht1)
{
    char label[600];
    std::snprintf(label, sizeof label, "creation of new part (%s)", name.c_str());
    int s = check_uf_status(label, open_ug_output_part(name.c_str(), 2, r->units, 0, part));
    if (s != 0)
        return s;
    int n = 0;
    tag_t *drawings = nullptr;
    *seed_has_sht1 = false;
    if (check_uf_status("UF_DRAW_ask_drawings", UF_DRAW_ask_drawings(&n, &drawings)) == 0)
        for (tag_t d : take_tags(n, drawings))
            *seed_has_sht1 = *seed_has_sht1 || name_of(d) == "SHT1";
    if ((s = set_display_part("Setting dwg file to display part", *part)) != 0)
        return s;
    // The component names the master's final file: the master takes that
    // name in the session only while it is added.
    char temp[MAX_FSPEC_BUFSIZE] = "";
    check_uf_status("UF_PART_ask_part_name", UF_PART_ask_part_name(r->master, temp));
    const std::string final_file = r->top_part_name + ".prt";
    s = check_uf_status("adding master part to assembly", UF_PART_rename(r->master, final_file.c_str()));
    if (s == 0) {
        double origin[3] = {0, 0, 0};
        double axes[6] = {1, 0, 0, 0, 1, 0};
        tag_t instance = NULL_TAG;
        UF_PART_load_status_t load = {};
        s = check_uf_status(
            "adding master part to assembly",
            UF_ASSEM_add_part_to_assembly(*part, final_file.c_str(), nullptr, r->master_part_name.c_str(), origin, axes,
                                          r->settings.assy_layer, &instance, &load));
        UF_PART_free_load_status(&load);
        int back = check_uf_status("adding master part to assembly", UF_PART_rename(r->master, temp));
        if (s == 0)
            s = back;
    }
    if (s != 0)
        return s;
    blank_marked_objects_ug(*part);
    std::snprintf(label, sizeof label, "saving part '%s'", name.c_str());
    if ((s = check_uf_status(label, UF_PART_save())) != 0)
        return s;
    return set_display_part("Setting master part to display part", r->master);
}

// Exports the list into the drawing part (the master shown). 0, or the
// failing status; 641075 lists what stayed behind and counts as done.
int export_tags(master_run *r, const char *part_file, const std::vector<tag_t> &tags, int count, bool *failed)
{
    if (count <= 0)
        return 0;
    int s = UF_PART_export_with_options(part_file, count, tags.data(), &r->settings.export_options);
    if (s == 0)
        return 0;
    *failed = true;
    if (s != UF_PART_EXPORT_NOT_TRANSFERABLE && nx_writer.debug)
        for (int i = 0; i < count; i++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(tags[i], &type, &subtype);
            progress_info("<INFO> - Object[%d] '%d', type '%d' (subtype %d), status = %d\n", i, (int)tags[i], type,
                          subtype, UF_OBJ_ask_status(tags[i]));
        }
    check_uf_status("calling UF_PART_export_with_options", s);
    if (s != UF_PART_EXPORT_NOT_TRANSFERABLE)
        return s;
    for (int i = 0; i < count; i++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(tags[i], &type, &subtype);
        if (!UF_OBJ_is_type_transferable(type))
            progress_info("<INFO> - Object '%d', type '%d' (subtype %d) is not transferable\n", (int)tags[i], type,
                          subtype);
    }
    return 0;
}

// How many of the list's head are exported.
int export_count(const master_settings &s, size_t member_views, size_t full, int lead)
{
    if (s.no_export)
        return 0;
    if (s.no_export_views)
        return 1;
    if (s.no_export_view_ents)
        return (int)member_views + lead;
    return (int)full;
}

// The member views of every drawing of the display part set for display.
void set_member_view_displays(tag_t drawing, bool error_level)
{
    int n = 0;
    tag_t *views = nullptr;
    if (check_uf_status("UF_DRAW_ask_views", UF_DRAW_ask_views(drawing, &n, &views)) != 0)
        return;
    drawing_state(error_level);
    for (tag_t v : take_tags(n, views)) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        check_uf_status("UF_OBJ_ask_name for view tag", UF_OBJ_ask_name(v, name));
        progress_debug("INFO : exp_view_name = '%s'\n", name);
        set_view_display_ug(v, name, 0);
    }
}

// The drawing part's own finishing before its save: layers and colours
// of the master; in per-drawing mode the target drawing is found (the one
// the master's drawing `wanted` became) and the others deleted.
int finish_drawing_part(master_run *r, tag_t part, const char *wanted, bool seed_has_sht1, tag_t *target)
{
    int s = set_display_part("Setting dwg file to display part", part);
    if (s != 0)
        return s;
    int32_t layers[256];
    std::copy(r->layer_status, r->layer_status + 256, layers);
    set_layer_status_ug(layers);
    if (r->colour_count > 0)
        set_colour_table_ug(r->colours, r->colour_count);
    tag_t d = NULL_TAG, seed_sheet = NULL_TAG;
    if ((s = check_uf_status("UF_OBJ_cycle_objs_in_part - first exp drawing",
                             UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &d))) != 0)
        return s;
    while (d != NULL_TAG) {
        tag_t next = d;
        if ((s = check_uf_status("UF_OBJ_cycle_objs_in_part - next exp drawing",
                                 UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &next))) != 0)
            return s;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if ((s = check_uf_status("UF_OBJ_ask_name of exp drawing", UF_OBJ_ask_name(d, name))) != 0)
            return s;
        set_member_view_displays(d, wanted == nullptr);
        if (wanted == nullptr) {
            if (r->settings.lay_vis_file != nullptr)
                set_dwg_layer_visibility(r->layer_vis);
        } else {
            const bool same = std::strcmp(name, wanted) == 0;
            const bool wanted_sht1 = std::strcmp(wanted, "SHT1") == 0;
            if ((same && (!wanted_sht1 || !seed_has_sht1)) || std::strncmp(name, "SHT1_", 5) == 0)
                *target = d;
            else if (std::strcmp(name, "SHT1") == 0)
                seed_sheet = d;
            else if (!same && std::strncmp(name, "SHT1", 4) != 0) {
                if (nx_writer.debug)
                    progress_debug("<INFO> - deleting dwg '%s', tag %d\n", name, (int)d);
                check_uf_status("deleting dwg", UF_OBJ_delete_object(d));
            }
        }
        d = next;
    }
    // The seed's own sheet gives way to the drawing that takes its name.
    if (wanted != nullptr && *target != NULL_TAG && seed_sheet != NULL_TAG && seed_sheet != *target &&
        name_of(*target) != "SHT1") {
        if (nx_writer.debug)
            progress_debug("<INFO> - deleting seed dwg 'SHT1', tag %d\n", (int)seed_sheet);
        check_uf_status("deleting dwg", UF_OBJ_delete_object(seed_sheet));
    }
    return 0;
}

// Saves and closes the drawing part; the master is shown again.
int close_drawing_part(master_run *r, tag_t part, const std::string &name)
{
    update_out_of_date_dwgs_ug(part);
    if (r->regroup_count != 0)
        regroup_objects_ug(part, r->groups);
    int state = 0;
    UF_DRAW_ask_display_state(&state);
    char label[600];
    std::snprintf(label, sizeof label, "saving part '%s' after export (state = %d)", name.c_str(), state);
    int s = check_uf_status(label, UF_PART_save());
    if (s != 0)
        return s;
    check_uf_status("UF_PART_close of dwg part", UF_PART_close(part, 0, 1));
    release_ug_drawing_part_slot((name + ".prt").c_str());
    return set_display_part("Setting master part to display part", r->master);
}

// The master's member views, each set for display and appended to tags,
// and the objects drawn in each of them into *drawn. The status of the
// last view's query.
int append_member_views(tag_t drawing, const std::vector<tag_t> &views, std::vector<tag_t> *tags,
                        std::vector<tag_t> *drawn)
{
    for (size_t i = 0; i < views.size(); i++) {
        std::string name = name_of(views[i]);
        progress_debug("<INFO> - Alternate method - view %d tag %d, name '%s'\n", (int)i, (int)views[i], name.c_str());
        set_view_display_ug(views[i], name.c_str(), 0);
        tags->push_back(views[i]);
    }
    // What a member view shows of its own (its 2D elements, grids) goes
    // with it: the export takes a view without the objects drawn in it.
    int s = 0;
    for (tag_t v : views) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        s = UF_OBJ_ask_name(v, name);
        if (s != 0)
            continue;
        std::vector<tag_t> in_view;
        s = list_view_dependent_objects(drawing, name, &in_view);
        drawn->insert(drawn->end(), in_view.begin(), in_view.end());
    }
    return s;
}

// One drawing's turn: its member views, its sheet view and the objects
// drawn on the sheet.
struct drawing_turn {
    std::vector<tag_t> views;
    tag_t sheet = NULL_TAG;
    std::string sheet_name;
    std::vector<tag_t> objects;
};

// The drawing's views and sheet objects; the sheet view by the drawing
// (per drawing) or by its name "<drawing>@0" (one part). 0 or the failing
// status, which stops the stage.
int begin_turn(const dwg_id &entry, bool per_drawing, drawing_turn *t)
{
    int n = 0;
    tag_t *views = nullptr;
    int s = check_uf_status("UF_DRAW_ask_views", UF_DRAW_ask_views(entry.drawing, &n, &views));
    if (s != 0)
        return s;
    t->views = take_tags(n, views);
    if (per_drawing) {
        s = check_uf_status("calling UF_DRAW_ask_view_of_drawing\n",
                            UF_DRAW_ask_view_of_drawing(entry.drawing, &t->sheet));
        t->sheet_name = name_of(t->sheet);
    } else {
        progress_debug("<INFO> - dwg '%s' has %d views\n", entry.name.c_str(), (int)t->views.size());
        t->sheet_name = entry.name + "@0";
        s = check_uf_status("calling UF_VIEW_ask_tag_of_view_name for dwg view",
                            UF_VIEW_ask_tag_of_view_name(t->sheet_name.c_str(), &t->sheet));
    }
    if (s != 0)
        return s;
    list_view_dependent_objects(entry.drawing, t->sheet_name.c_str(), &t->objects);
    return 0;
}

// The export list of a turn: the drawing, its sheet view (unless left
// out), the member views (each set for display, drawing display shown),
// the sheet's objects, the objects drawn in the member views and the
// model drafting objects. The status of the member views' last query.
int export_list(const master_run &r, tag_t drawing, const drawing_turn &t, bool with_sheet, bool error_level,
                std::vector<tag_t> *tags)
{
    tags->push_back(drawing);
    if (with_sheet)
        tags->push_back(t.sheet);
    drawing_state(error_level);
    std::vector<tag_t> drawn;
    int s = append_member_views(drawing, t.views, tags, &drawn);
    if (s != 0)
        return s;
    tags->insert(tags->end(), t.objects.begin(), t.objects.end());
    tags->insert(tags->end(), drawn.begin(), drawn.end());
    tags->insert(tags->end(), r.model_drafting.begin(), r.model_drafting.end());
    return 0;
}

// The end of the stage on the master: its handled drawings deleted when
// every turn went through (never one whose export failed, whatever
// QXL_ALWAYS_DEL_MASTER_DWGS says), the model view shown, saved when
// changed. The stage's result.
int end_run(master_run *r, bool stopped, int status, const std::vector<bool> &exported, bool per_drawing)
{
    unmark_group_members_ug(r->groups);
    auto level = per_drawing ? progress_info : progress_error;
    if (stopped) {
        level("<INFO> - Errors processing master model - drawings NOT deleted from main part\n");
    } else if (r->delete_drawings || r->settings.always_del) {
        int s = UF_DRAW_set_display_state(MODELLING_STATE);
        if (s != 0) {
            check_uf_status("UF_DRAW_set_display_state to model", s);
            level(per_drawing ? "<INFO> - Error %d setting model state\n" : "<INFO> - Error %d setting model state \n",
                  s);
        }
        for (size_t i = 0; i < r->processed.size(); i++) {
            if (!exported[i]) {
                progress_warning("WARNING : drawing '%s' was not exported - kept in the master part\n",
                                 name_of(r->processed[i]).c_str());
                continue;
            }
            int d = UF_OBJ_delete_object(r->processed[i]);
            if (d == 0)
                continue;
            level("<INFO> - Unable to delete Drawing (tag %d)\n", (int)r->processed[i]);
            if (nx_writer.debug) {
                int type = 0, subtype = 0;
                UF_OBJ_ask_type_and_subtype(r->processed[i], &type, &subtype);
                progress_debug("<INFO> - Tag '%d' is type %d, stype %d, status '%d'\n", (int)r->processed[i], type,
                               subtype, UF_OBJ_ask_status(r->processed[i]));
            }
        }
    }
    int result = set_display_state_for_save_ug(r->settings.def_model_view.c_str());
    if (UF_PART_is_modified(r->master))
        result = check_uf_status("UF_PART_save of master part", UF_PART_save());
    return stopped ? status : result;
}

}  // namespace

int process_master_model(int *count)
{
    *count = 0;
    master_run r;
    if (start_run(&r, true) != 0)
        return -1;
    int status = 0;
    bool stopped = false;
    // Per handled drawing: whether its content reached a drawing part. An
    // empty drawing counts as exported: it has nothing to lose.
    std::vector<bool> exported;
    for (const dwg_id &entry : r.ids) {
        const tag_t drawing = entry.drawing;
        drawing_turn turn;
        if ((status = begin_turn(entry, true, &turn)) != 0) {
            stopped = true;
            break;
        }
        if (turn.views.empty() && turn.objects.empty()) {
            progress_info("<INFO> - Dwg '%s' has no views and no draw entities - ignored\n", entry.name.c_str());
            r.processed.push_back(drawing);
            exported.push_back(true);
            continue;
        }
        std::vector<attr_entry> attrs;
        if (writer_attrs.valid_attr_list_in_use) {
            if (!r.settings.no_autoann)
                check_for_autoann_ent_props(r.master, &turn.objects, &attrs);
            if (translator_options.equip_id[0] != '\0')
                set_equip_id_part_attrs(r.master, r.master_part_name.c_str(), translator_options.equip_id, &attrs);
        }
        std::vector<tag_t> tags;
        if ((status = export_list(r, drawing, turn, true, false, &tags)) != 0) {
            stopped = true;
            break;
        }
        const std::string part_name = r.top_part_name + "_" + entry.id;
        std::vector<char> clean(entry.name.begin(), entry.name.end());
        clean.push_back('\0');
        clean_ug_name_keep_blanks(clean.data());
        progress_info("<INFO> - Dwg ('%s') => part name = %s\n", clean.data(), part_name.c_str());
        tag_t part = NULL_TAG;
        bool seed_has_sht1 = false;
        if ((status = create_drawing_part(&r, part_name, &part, &seed_has_sht1)) != 0) {
            stopped = true;
            break;
        }
        char part_file[MAX_FSPEC_BUFSIZE] = "";
        UF_PART_ask_part_name(part, part_file);
        bool failed = false;
        const int exporting = export_count(r.settings, turn.views.size(), tags.size(), 2);
        status = export_tags(&r, part_file, tags, exporting, &failed);
        if (failed)
            r.delete_drawings = false;
        if (status != 0) {
            stopped = true;
            break;
        }
        tag_t target = NULL_TAG;
        if ((status = finish_drawing_part(&r, part, entry.name.c_str(), seed_has_sht1, &target)) != 0) {
            stopped = true;
            break;
        }
        if (target == NULL_TAG) {
            // Nothing of the master's drawing came over: the sheet keeps its
            // name and the master keeps its drawing.
            if (exporting > 0)
                progress_warning("WARNING : drawing '%s' did not reach drawing part %s\n", entry.name.c_str(),
                                 part_name.c_str());
        } else if ((status = rename_dwg_sht1(name_of(target).c_str(), target)) != 0) {
            stopped = true;
            break;
        }
        if (target != NULL_TAG) {
            if (r.settings.lay_vis_file != nullptr)
                set_dwg_layer_visibility(r.layer_vis);
            if (r.settings.migrate_file != nullptr)
                migrate_dwg_patterns(r.settings.migrate_file, target);
        }
        if (!attrs.empty())
            set_part_attrs(part, attrs);
        if ((status = close_drawing_part(&r, part, part_name)) != 0) {
            stopped = true;
            break;
        }
        r.processed.push_back(drawing);
        exported.push_back(exporting > 0 && target != NULL_TAG);
    }
    *count = (int)r.processed.size();
    return end_run(&r, stopped, status, exported, true);
}

int process_master_model_1part(int *count)
{
    *count = 0;
    master_run r;
    if (start_run(&r, false) != 0)
        return -1;
    int status = 0;
    bool stopped = false;
    std::vector<bool> exported;
    tag_t part = NULL_TAG;
    char part_file[MAX_FSPEC_BUFSIZE] = "";
    const std::string part_name = r.top_part_name + "_" + r.settings.dwg_prefix;
    for (const dwg_id &entry : r.ids) {
        const tag_t drawing = entry.drawing;
        drawing_turn turn;
        if ((status = begin_turn(entry, false, &turn)) != 0) {
            stopped = true;
            break;
        }
        if (turn.views.empty() && turn.objects.empty()) {
            progress_warning("<INFO> - Dwg '%s' has no views and no draw entities - ignored\n", entry.name.c_str());
            r.processed.push_back(drawing);
            exported.push_back(true);
            continue;
        }
        std::vector<tag_t> tags;
        if ((status = export_list(r, drawing, turn, !r.settings.no_export_draw_view, true, &tags)) != 0) {
            stopped = true;
            break;
        }
        if (part == NULL_TAG) {
            progress_info("<INFO> - Dwg ('%s') => part name = %s\n", entry.name.c_str(), part_name.c_str());
            bool seed_has_sht1 = false;
            if ((status = create_drawing_part(&r, part_name, &part, &seed_has_sht1)) != 0) {
                stopped = true;
                break;
            }
            UF_PART_ask_part_name(part, part_file);
        }
        bool failed = false;
        const int lead = r.settings.no_export_draw_view ? 1 : 2;
        const int exporting = export_count(r.settings, turn.views.size(), tags.size(), lead);
        int s = export_tags(&r, part_file, tags, exporting, &failed);
        if (failed)
            r.delete_drawings = false;
        r.processed.push_back(drawing);
        // Another drawing may still go through when this one failed.
        exported.push_back(s == 0 && exporting > 0);
        // The model drafting objects go with the first drawing only: once
        // in the drawing part they would be taken again otherwise.
        if (s == 0 && !r.model_drafting.empty() && !r.settings.no_export && !r.settings.no_export_views &&
            !r.settings.no_export_view_ents)
            r.model_drafting.clear();
    }
    if (!stopped && part != NULL_TAG) {
        tag_t none = NULL_TAG;
        if ((status = finish_drawing_part(&r, part, nullptr, false, &none)) != 0 ||
            (status = close_drawing_part(&r, part, part_name)) != 0)
            stopped = true;
    }
    if (part != NULL_TAG && UF_PART_ask_display_part() != r.master)
        set_display_part("Setting master part to display part", r.master);
    *count = (int)r.processed.size();
    return end_run(&r, stopped, status, exported, false);
}
