// The NX reader's entry: session and part, display set-up, the count that
// sizes the entity table, the solids table, the DESIGN entry with the
// part-level data, the flat or assembly read, then drawings, views,
// translucency and PMI, and the end of the session.
#include "nx_read/core/nx_reader.h"

#include "catia4_read/file/text_fields.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "geometry/entity_ops/record_boxes.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/feature_audit_file.h"
#include "gco/records/feature_faces.h"
#include "gco/store/store.h"
#include "gco/transforms/detail_explosion.h"
#include "gco/transforms/placed_extents.h"
#include "nx_read/core/display_for_save.h"
#include "nx_read/core/body_selection.h"
#include "nx_read/core/dimension_stroking.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/drafting_aid_stroke.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/face_features.h"
#include "nx_read/core/feature_prepass.h"
#include "nx_read/core/model_view_steps.h"
#include "nx_read/stroking/pmi_datum_attrs.h"
#include "nx_read/core/object_count.h"
#include "nx_read/core/output_packaging.h"
#include "nx_read/core/part_data.h"
#include "nx_read/driver/reader_entry.h"
#include "nx_read/features/feature_groups.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/session_open.h"
#include "nx_read/features/body_features.h"
#include "nx_read/features/body_history.h"
#include "nx_read/stroking/aligned_origin.h"
#include "nx_read/views/body_details.h"
#include "nx_read/views/cutting_plane_symbols.h"
#include "nx_read/views/drawing_read.h"
#include "nx_read/views/pattern_parts.h"
#include "nx_read/features/feature_summary.h"
#include "nx_read/features/parent_types.h"
#include "nx_read/views/assembly_script.h"
#include "nx_read/views/assembly_reader.h"
#include "nx_read/views/valid_refsets.h"
#include "nx_read/views/view_dep_ents.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

namespace {

// Three axis vectors and then a zero offset: dittos are measured where they stand in the model.
const double identity_transform[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// True when the whole text is the number 2. "2", " 2" and "02" pass; "", "2x" and "2 " do not,
// because the conversion must take at least one character and stop at the end.
bool reads_as_two(const std::string &text)
{
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would make
    // a good value fail.
    errno = 0;
    long v = strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && errno == 0 && v == 2;
}

// The end of every read once the session is up: the working lists go and,
// outside the plug-in, the parts are closed and NX is ended, so that no
// early end leaves them behind.
int finish_read(int result)
{
    // The result passes through unchanged, which lets callers write return finish_read(x) with an
    // entry count or an error code alike.
    translator_option_state *o = &translator_options;
    free_nx_reader_lists();
    clear_body_selection_lists();
    free_pattern_refs();
    if (g_run_log.progress_debug_enabled)
        for (const ipart_entry &p : ipart_list)
            progress_debug("INFO : Part name  '%s', detail id = %d, occ_tag = %d\n", p.part_name.c_str(),
                           p.gco_detail_id, (int)p.occ_tag);
    // Cleared after the log above has printed it. The list is shared state, and names left in it
    // would show up in the next read of the same process.
    ipart_list.clear();
    // Inside the plug-in the session and its open parts belong to the running NX, so they are left
    // as they are.
    if (!o->internal) {
        UF_PART_close_all();
        progress_info("INFO : Terminating NX\n");
        end_ug_session();
        // The closed part's objects leave heap pages free that the model
        // writer's blocks, made elsewhere, would not reuse: they go back.
        malloc_trim(0);
    }
    close_feature_audit_file();
    return result;
}

// The folder the package goes to: the output path itself when it is a
// folder, else the folder of the output file ("." for a bare name).
std::string package_directory(const char *output_path)
{
    std::string out = output_path ? output_path : "";
    struct stat st;
    // An empty path is handed back empty. A path that does not exist yet is not a folder here and
    // is cut like a file name.
    if (out.empty() || (stat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return out;
    size_t sep = out.find_last_of("/\\");
    // "/tmp/a.x" gives "/tmp", "/a.x" gives "/" and "a.x" gives ".". The root needs its own case,
    // since cutting at position 0 would leave an empty string.
    return sep == std::string::npos ? std::string(".") : sep == 0 ? std::string("/") : out.substr(0, sep);
}

// Named reference sets: the first name for the assembly walk; the list is
// used up here.
std::string take_reference_set_name(void)
{
    translator_option_state *o = &translator_options;
    // Without names the option ref_set keeps its value, and the assembly walk is given the word
    // "None".
    if (o->ref_sets_count <= 0 || !o->ref_sets)
        return "None";
    progress_info("INFO : Named reference sets are :\n");
    for (int i = 0; i < o->ref_sets_count; i++)
        progress_info("    '%s'\n", o->ref_sets[i] ? o->ref_sets[i] : "");
    // Copied before the loop below frees the strings; all the names are logged, but only this one
    // is used.
    std::string first = o->ref_sets[0] ? o->ref_sets[0] : "";
    for (int i = 0; i < o->ref_sets_count; i++)
        free(o->ref_sets[i]);
    free(o->ref_sets);
    o->ref_sets = nullptr;
    o->ref_sets_count = 0;
    // Naming a set implies the option. read_nx_part tests ref_set right after this call, so it
    // then gives no warning about turning it on.
    o->ref_set = 1;
    return first;
}

// The work view and display state for reading views and PMI.
void set_up_views(const std::string &this_part)
{
    translator_option_state *o = &translator_options;
    set_display_part_opt();
    // These globals keep the view found at the start, even when "Top" takes its place below;
    // restore_display_after_pmi goes back to it by this name.
    get_work_view_ug(work_view_name, &work_view_tag);
    if (work_view_tag != NULL_TAG) {
        int type = -1, subtype = 0;
        int status = check_uf_status("UF_VIEW_ask_type", UF_VIEW_ask_type(work_view_tag, &type, &subtype));
        // Any type but 0, or a type that cannot be asked, leads to the change to "Top".
        if (status != 0 || type != 0) {
            set_modeling_application();
            // The route through the display state and the layout is taken only when this direct
            // call reports an error.
            if (uc6449("Top") != 0) {
                UF_DRAW_set_display_state(1);
                tag_t top = NULL_TAG;
                UF_VIEW_ask_tag_of_view_name("Top", &top);
                make_displayed_view(top, "Top");
            }
        }
    }
    // -1 stands for an option not given; a value set by the user is not replaced by the customer
    // default.
    if (o->view_fitting == -1)
        get_view_fitting_option_ug(&o->view_fitting);
    if (o->read_views > 0 && o->trim_section_bodies)
        list_3d_views_ug(this_part.c_str(), &section_view_count);
}

// The solids table from two passes over the part: the first over every
// object, the second over its bodies (over every object again when an ask
// failed or the objects are listed); each object of the part adds 1 to n.
// false when the table cannot be had.
bool build_solids_table(tag_t part, int counted_solids, int *n)
{
    translator_option_state *o = &translator_options;
    int bodies = 0, objects = 0;
    // The bodies in the order of the walk; the second pass walks them alone
    // when the first asked every object without a failure and no object is
    // to be listed: its other objects only count then.
    std::vector<tag_t> body_tags;
    bool failed = false;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        objects++;
        // An object that cannot be asked might be a body, so a single failure makes the second
        // pass walk everything again.
        if (check_uf_status("ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(t, &type, &subtype)) != 0)
            failed = true;
        else if (type == 70 && subtype == 0) {
            bodies++;
            body_tags.push_back(t);
        }
    }
    const bool walk_again = failed || o->ugdiags == 1;
    // The larger count wins, so neither pass can overrun the table. With 3 bodies found here and 5
    // counted before, the table has 5 rows and the last two stay zero.
    num_solids = bodies > counted_solids ? bodies : counted_solids;
    if (qxl_debug_set)
        progress_debug("<FEAT> - %d solids\n", num_solids);
    if (num_solids > 0) {
        // Zeroed because the loops below run over num_solids rows, not over those filled: an
        // unused row has tag 0 and is not required.
        solid_table = (solid_table_entry *)calloc((size_t)num_solids, sizeof(solid_table_entry));
        solid_is_occurrence = (unsigned char *)calloc((size_t)num_solids, 1);
        if (!solid_table || !solid_is_occurrence)
            return false;
    }
    int next = 0;
    std::vector<tag_t> promoted;
    // Adds in one go what the full walk would add one by one in the loop, so n grows by the same
    // number either way.
    if (!walk_again)
        *n += objects;
    size_t body_at = 0;
    // Gives the bodies from either source to one loop. In a full walk the tag given is the
    // position in the part; over the stored bodies it is ignored and body_at moves instead.
    auto next_tag = [&](tag_t t) -> tag_t {
        if (walk_again)
            return UF_OBJ_cycle_all(part, t);
        return body_at < body_tags.size() ? body_tags[body_at++] : NULL_TAG;
    };
    for (tag_t t = next_tag(NULL_TAG); t != NULL_TAG; t = next_tag(t)) {
        int type = 0, subtype = 0, status = 0;
        if (walk_again) {
            (*n)++;
            status = check_uf_status("ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
        } else {
            // The first pass has already found type 70 and subtype 0 for these, so they are not
            // asked again.
            type = 70;
        }
        if (status == 0 && o->ugdiags == 1) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(t, name);
            progress_debug("Object %d ('%s') is type %d, subtype %d\n", (int)t, name, type, subtype);
        }
        // The last condition keeps the writes inside the table should the walk meet more bodies
        // than were counted.
        if (status != 0 || type != 70 || subtype != 0 || next >= num_solids)
            continue;
        UF_OBJ_disp_props_t props{};
        UF_OBJ_ask_display_properties(t, &props);
        // Working copies for the filter, which gets their addresses. The range test below uses
        // props.layer, the layer as NX gave it.
        int layer = props.layer, show = 1 - props.blank_status, ftype = type;
        int required = filter_ug_entity(t, &ftype, &layer, &show);
        if (required && (props.layer < 1 || props.layer > 256)) {
            required = 0;
            progress_info("INFO : solid tag %d is NOT required (invalid layer %d)\n", (int)t, props.layer);
        }
        int alive = UF_OBJ_ask_status(t);
        if (required && alive != UF_OBJ_ALIVE) {
            required = 0;
            progress_info("INFO : solid tag %d has status = %d\n", (int)t, alive);
        }
        // A body that is not required gets a row as well, with required 0, because the promotion
        // and smart passes below look bodies up in the whole table.
        solid_table_entry &e = solid_table[next];
        e.tag = (int32_t)t;
        e.required = required;
        solid_is_occurrence[next] = UF_ASSEM_is_occurrence(t) ? 1 : 0;
        if (solid_is_occurrence[next]) {
            // For a body seen through a component, sol_occ is the tag of the body in its own part;
            // for the others it stays 0.
            tag_t proto = UF_ASSEM_ask_prototype_of_occ(t);
            e.sol_occ = (int32_t)proto;
            if (qxl_debug_set)
                progress_debug("INFO: body_proto for body %d = %d\n", (int)t, (int)proto);
            tag_t component = NULL_TAG;
            ask_component_of_body_occ(t, &component);
            num_occurrences++;
            if (UF_OBJ_is_object_a_promotion(proto)) {
                // A prototype goes in once for each of its occurrences, so the list can hold the
                // same tag several times.
                promoted.push_back(proto);
                if (qxl_debug_set) {
                    tag_t down = NULL_TAG;
                    if (check_uf_status("UF_MODL_prom_map_object_down", UF_MODL_prom_map_object_down(proto, &down)) ==
                        0)
                        progress_info("INFO : prom map obj down is tag %d\n", (int)down);
                }
                progress_debug("INFO : solid tag %d body proto %d is a promotion - may not be required\n", (int)t,
                               (int)proto);
            }
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> - solid tag '%d', iocc = %d, sol_occ = %d, required = %d\n", (int)t,
                           solid_is_occurrence[next], e.sol_occ, e.required);
        next++;
    }
    num_promos = (int)promoted.size();
    if (num_promos > 0) {
        // Without memory the list is treated as empty: the promotion check is skipped and the read
        // goes on with every body as the filter left it.
        promotions = (tag_t *)malloc(promoted.size() * sizeof(tag_t));
        if (promotions)
            memcpy(promotions, promoted.data(), promoted.size() * sizeof(tag_t));
        else
            num_promos = 0;
    }
    progress_debug("num_promos = %d\n", num_promos);
    for (int p = 0; p < num_promos; p++) {
        // Counts the rows that hold the promoted body itself. With exactly one, the occurrences of
        // that body keep their state.
        int same = 0;
        for (int i = 0; i < num_solids; i++)
            if ((tag_t)solid_table[i].tag == promotions[p])
                same++;
        if (same == 1)
            continue;
        for (int i = 0; i < num_solids; i++)
            if ((tag_t)solid_table[i].sol_occ == promotions[p] && solid_table[i].required) {
                solid_table[i].required = 0;
                progress_info("INFO : Body proto %d, sol tag %d (req=%d) is NOT required\n", (int)promotions[p],
                              solid_table[i].tag, same);
                // One list entry clears one row. A prototype listed twice therefore clears its
                // first two required rows, one on each turn of the outer loop.
                break;
            }
    }
    if (num_promos > 0) {
        progress_debug("INFO : revised solid processing requirements :-\n");
        for (int i = 0; i < num_solids; i++)
            progress_debug("INFO : solid tag '%d', sol_occ = %d, required = %d\n", solid_table[i].tag,
                           solid_table[i].sol_occ, solid_table[i].required);
    }
    if (o->smart_solids) {
        for (int i = 0; i < num_solids; i++) {
            if (solid_is_occurrence[i]) {
                // The extract check is made only when the promotion check answers 0; bodies that
                // are no occurrence get the link check instead.
                if (!check_promote_body_ug(solid_table[i].sol_occ, solid_table[i].tag))
                    check_extract_body_ug(solid_table[i].sol_occ, solid_table[i].tag);
            } else {
                check_link_body_ug(NULL_TAG, solid_table[i].tag);
            }
        }
    }
    return true;
}

// Allocates the store's entry array at the capacity for n, every slot free.
// When the part's bodies grow the table as they are read (body_share
// above 0), the table is made for the count itself and the spare 1,000
// entries: the ladder's room, every slot written free at once, was left
// over by the bodies as well (48,000 entries, 1.9 MB, of a part of 3,000
// pipe segments and 38,000 points and lines, live to the end of the read).
bool allocate_entity_table(gco_block *store, int n, int body_share)
{
    // For n = 5000 a part with body_share above 0 gets 6,000 entries, while the ladder would give
    // 25,000. Close to the largest int the spare room is left out, as adding it would overflow.
    int capacity = body_share > 0 ? (n < INT32_MAX - 1000 ? n + 1000 : INT32_MAX) : nx_entity_table_capacity(n);
    gco_data *entries = (gco_data *)malloc((size_t)capacity * sizeof(gco_data));
    if (!entries) {
        progress_error("Error - no memory for an entity table of %d entries\n", capacity);
        return false;
    }
    // malloc leaves the memory unset, while readers tell a free slot by its ids and test the
    // pointers for null.
    for (int i = 0; i < capacity; i++) {
        entries[i].he_id = GCO_ID_FREE;
        entries[i].tg_id = GCO_ID_FREE;
        entries[i].header = nullptr;
        entries[i].relations = nullptr;
        entries[i].attributes = nullptr;
        entries[i].entity = nullptr;
    }
    // The old store goes only now that the new array is there; a failed allocation returns above
    // with the store unchanged.
    free_gco_block(store);
    free(store->gco_data);
    store->gco_data = entries;
    store->num_ents = 0;
    store->capacity = capacity;
    store->source_system = 5;
    // The capacity is kept twice, in the store and in this global, and the two must agree.
    entity_table_capacity = capacity;
    return true;
}

// The DESIGN entry in slot 0 with the part-level data.
void make_design_entry(gco_block *store, const std::string &part_path, const std::string &this_part, tag_t part)
{
    translator_option_state *o = &translator_options;
    // The count was set to 0 when the table was made, so a count below 1 here means that slot 0
    // was not made and there is nothing to attach the data to.
    if (set_gco_read_leg_code(store, 5) != 0 || store->num_ents < 1)
        return;
    gco_data *entries = store->gco_data;
    // The file information comes from the input path, while the name further down comes from
    // this_part, which is the component when one was asked for.
    add_file_info_attributes(part_path.c_str(), entries, 0);
    add_version_attribute(entries, 0, o->version_text.c_str());
    add_text_attribute(entries, 0, ATTR_TRANNEX_MODE, "Trannex Mode", o->interactive == 1 ? "Interactive" : "OnDemand");
    if (work_view_tag != NULL_TAG)
        add_def_view_attributes(work_view_name, work_view_tag, entries, 0);
    entries[0].he_id = 10;
    // The split takes a writable, zero-ended buffer, so it works on a copy. The copy must outlive
    // the use of name below.
    std::vector<char> copy(this_part.begin(), this_part.end());
    copy.push_back('\0');
    char *dir = nullptr, *name = nullptr, *ext = nullptr;
    if (util_split_path(copy.data(), &dir, &name, &ext) == 0 && name)
        add_tag_attribute(entries, 0, name);
    if (o->mprops > 0)
        RD_valprops_UG(part, entries, 0, -1, nullptr);
    int added = 0;
    if (o->read_attrs)
        RD_part_attributes_UG(entries, 0, part, &added);
    if (o->read_expressions)
        get_nx_part_expressions(entries, 0, part, &added);
    if (o->read_lay_cat)
        RD_layer_categories_UG(entries, 0, part, &added);
    if (o->read_pmi >= 2)
        add_gdt_standard_attribute(part, entries, 0);
    if (o->part_layer == 0)
        RD_layer_status_UG(entries, 0, part);
}

// The extents of the model's B-reps and dittos, for the section views.
void list_model_extents(gco_block *store)
{
    // Starts inside out, so that the first item measured sets both corners. The box then carries
    // over from item to item, which is why the lines logged below show the growing total and not
    // the size of each item.
    double box_min[3] = {100000, 100000, 100000}, box_max[3] = {-100000, -100000, -100000};
    gco_data *entries = store->gco_data;
    for (int i = 0; i < store->num_ents; i++) {
        entity_header *h = entries[i].header;
        // Free slots, entries without a header and entries of usage 'g' do not count towards the
        // model's size.
        if (entries[i].he_id < 0 || !h || h->usage == 'g')
            continue;
        if (h->entity_type == BREPSOL) {
            // The six values hold the lower corner and then the upper one. The box goes in with
            // the extents so far, and the result replaces them.
            double box[6] = {box_min[0], box_min[1], box_min[2], box_max[0], box_max[1], box_max[2]};
            calc_brep_extents_in(entries, store->num_ents, i, box);
            for (int k = 0; k < 3; k++) {
                box_min[k] = box[k];
                box_max[k] = box[3 + k];
            }
            progress_debug("INFO : Brep (%d) Extents \n", i);
        } else if (h->entity_type == DITTO) {
            double box[6] = {box_min[0], box_min[1], box_min[2], box_max[0], box_max[1], box_max[2]};
            calc_placed_ditto_extents(entries, store->num_ents, i, identity_transform, box);
            for (int k = 0; k < 3; k++) {
                box_min[k] = box[k];
                box_max[k] = box[3 + k];
            }
            progress_debug("INFO : Ditto (%d) ", i);
            char *tag = get_tag_attribute(entries, i);
            if (tag)
                progress_continue("'%s' ", tag);
            // The text is the caller's to free; free accepts the null of an entry without a name.
            free(tag);
            progress_continue(" extents \n");
        } else {
            // Skips the log and the update below, so the shared extents change only after a B-rep
            // or a ditto was measured.
            continue;
        }
        progress_debug("     : (%f %f %f)  (%f %f %f)\n", box_min[0], box_min[1], box_min[2], box_max[0], box_max[1],
                       box_max[2]);
        for (int k = 0; k < 3; k++) {
            // The model extents are shared state and are only widened here, not set afresh.
            model_extents_min[k] = fmin(model_extents_min[k], box_min[k]);
            model_extents_max[k] = fmax(model_extents_max[k], box_max[k]);
        }
    }
    progress_debug("INFO : Total Model Extents \n");
    progress_debug("     : (%f %f %f)  (%f %f %f)\n", model_extents_min[0], model_extents_min[1], model_extents_min[2],
                   model_extents_max[0], model_extents_max[1], model_extents_max[2]);
    double d = 0;
    // Sums the squares of the three sides for the length of the diagonal: a box of 3 x 4 x 12
    // gives 169 and logs 13.
    for (int k = 0; k < 3; k++)
        d += (model_extents_max[k] - model_extents_min[k]) * (model_extents_max[k] - model_extents_min[k]);
    progress_debug("INFO : Model Extents dist = %f\n", sqrt(d));
}

void read_top_level_views(gco_block *store, int n_explosions)
{
    translator_option_state *o = &translator_options;
    int view_start = -1;
    // Finds the first 3D view of usage 'n'. The steps below start from this index, so everything
    // before it is left out of the view work.
    for (int i = 0; i < store->num_ents; i++) {
        entity_header *h = store->gco_data[i].header;
        if (h && h->entity_type == VIEW_3D && h->usage == 'n') {
            view_start = i;
            break;
        }
    }
    // Slot 0 belongs to the DESIGN entry, so a real view has an index above 0, and -1 means there
    // is none.
    if (view_start <= 0)
        return;
    progress_info("INFO : Processing top level views\n");
    progress_debug("     : Num ents = %d, v_start = %d\n", store->num_ents, view_start);
    // Runs before the dependent entities are worked out. The call after it reads num_ents again
    // and so takes in entries that this step may have added.
    if (section_view_count > 0)
        process_pmi_cutting_plane_symbols(store, view_start);
    process_3d_view_dep_ents(store->gco_data, view_start, store->num_ents);
    if (o->print_vismask) {
        progress_info("INFO : processing 3d view dep ents from %d of %d\n", view_start, store->num_ents);
        for (int i = view_start; i < store->num_ents; i++)
            if (store->gco_data[i].header && store->gco_data[i].header->entity_type == VIEW_3D)
                print_view_ent_vis_bitmask(store->gco_data, i);
    }
    if (n_explosions > 0)
        process_view_explosions(store, view_start);
}

void read_translucency(gco_block *store)
{
    for (int i = 0; i < store->num_ents; i++) {
        gco_data &e = store->gco_data[i];
        // The he_id is used as an NX tag below, so entries without a positive one cannot be asked
        // about.
        if (!e.header || e.he_id <= 0)
            continue;
        int type = e.header->entity_type;
        if (type != FACE && type != BREPSOL && type != OPENSOL)
            continue;
        int t = 0;
        // An opaque object gets no attribute, and one that NX cannot answer for is passed over
        // without ending the loop.
        if (check_uf_status("UF_OBJ_ask_translucency", UF_OBJ_ask_translucency((tag_t)e.he_id, &t)) != 0 || t == 0)
            continue;
        progress_debug("INFO : gco id %d (Type %d) has translucency %d\n", i, type, t);
        // NX gives translucency in percent and the attribute takes the opposite as a fraction: 30
        // becomes 0.7, and 100 becomes 0.
        add_material_attribute(store->gco_data, i, 100, (100 - t) / 100.0, 6, ATTR_KNOWN);
    }
}

void restore_display_after_pmi(tag_t part)
{
    // Reading may have left another part displayed. The input part must be back on display before
    // its view is restored.
    tag_t displayed = UF_PART_ask_display_part();
    if (displayed != part) {
        progress_debug("INFO : orig part tag %d, disp_part_tag = %d\n", (int)part, (int)displayed);
        check_uf_status("UF_PART_set_display_part to input part", UF_PART_set_display_part(part));
    }
    // No name means that set_up_views found no work view at the start, so there is none to go back
    // to.
    if (!work_view_name[0])
        return;
    int type = 0, subtype = 0;
    check_uf_status("UF_VIEW_ask_type", UF_VIEW_ask_type(work_view_tag, &type, &subtype));
    if (set_display_state_for_save_ug(work_view_name) == 0)
        progress_debug("INFO : Set view back to default '%s'\n", work_view_name);
}

// Without the word draft the drawings are not read: says what they hold
// (their member views and the objects on them: those dependent in a view,
// and the notes, labels and dimensions) and the word that reads them, both
// when the rest of the part is written and, after the counting error, when
// the drawings were all it had to give.
void report_drawings_left_out()
{
    int num = 0;
    tag_t *drawings = nullptr;
    if (UF_DRAW_ask_drawings(&num, &drawings) != 0 || num < 1) {
        UF_free(drawings);
        return;
    }
    int views = 0;
    // A set, because the same object can be met in several views and again in the walk over the
    // part: a dimension found both ways counts once.
    std::unordered_set<tag_t> objects;
    for (int d = 0; d < num; d++) {
        int nv = 0;
        tag_t *members = nullptr;
        if (UF_DRAW_ask_views(drawings[d], &nv, &members) == 0)
            for (int v = 0; v < nv; v++) {
                views++;
                tag_t o = NULL_TAG;
                while (UF_VIEW_cycle_objects(members[v], UF_VIEW_DEPENDENT_OBJECTS, &o) == 0 && o != NULL_TAG)
                    objects.insert(o);
            }
        UF_free(members);
    }
    UF_free(drawings);
    const tag_t part = UF_PART_ask_display_part();
    // Notes, labels and dimensions are also cycled by type through the displayed part, which adds
    // those that no view gave as dependent.
    for (int type : {UF_drafting_entity_type, UF_dimension_type}) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG)
            objects.insert(o);
    }
    progress_warning(
        "Warning: %d drawings, %d member views and %d objects on them not read - drawings are not read "
        "(word draft)\n",
        num, views, (int)objects.size());
}

}  // namespace

int nx_entity_table_capacity(int n)
{
    // Each rung of the ladder starts no lower than the end of the rung
    // before it, so that a larger part never gets less room.
    struct rung {
        int below;
        int factor;
    };
    const rung ladder[] = {{100, 100}, {2000, 10}, {10000, 5}, {25000, 4}, {50000, 3}, {100000, 2}};
    // Keeps a count of zero or less from giving an empty table: it gets the room for one, 100
    // entries.
    if (n < 1)
        n = 1;
    long long floor_room = 0;
    for (const rung &r : ladder) {
        // 99 gives 99 x 100 = 9,900. 100 falls on the next rung, where 100 x 10 = 1,000 is less
        // than the 9,900 carried over, so it gets 9,900 too; from 990 on the factor 10 gives as
        // much or more.
        if (n < r.below) {
            long long room = (long long)n * r.factor;
            return (int)(room > floor_room ? room : floor_room);
        }
        floor_room = (long long)(r.below - 1) * r.factor;
    }
    // Past the last rung the count itself is the room, but not less than 99,999 x 2 = 199,998.
    long long room = n > floor_room ? n : floor_room;
    return room > INT32_MAX ? INT32_MAX : (int)room;
}

void end_ug_session(void)
{
    UF_terminate();
}

// Returns the number of entries, 0 when only an assembly script was written, the result of the
// upload, or an error code. Some failures still return a count, so the caller must look at
// read_status as well. Once the session is up, every way out goes through finish_read.
int read_nx_part(const char *part_path, gco_block *store, const char *output_path)
{
    translator_option_state *o = &translator_options;
    std::string path = part_path ? part_path : "";

    // Comes first: the lists and counters are globals and would otherwise carry over from an
    // earlier read.
    reset_nx_reader_state();
    free_pattern_refs();
    // The readers below reach these functions through the hooks set here, so they have to be in
    // place before any object is read.
    set_feature_history_services(get_body_feature_list_ug, print_feat_preprocess_summary);
    set_body_history_reader(read_body_history_into_store);
    set_primitive_feature_reader(read_face_feature_primitive);
    set_parent_role_classifier(get_feat_parent_type);
    // An annotation aligned to another is placed by that one's text box,
    // read by the stroking reader of its kind.
    set_aligned_origin_readers(RD_drafting_aid2_stroke_UG, RD_dimension2_stroke_UG);
    clear_body_selection_lists();
    if (o->read_blank)
        o->noshow = 1;
    const char *debug = getenv("QXL_DEBUG");
    // The variable counts as set even when it is empty, and that is enough to turn progress
    // debugging on; the value 2 turns the developer trace on as well.
    qxl_debug_set = debug != nullptr;
    qxl_debug_value = debug ? debug : "";
    if (qxl_debug_set) {
        g_run_log.progress_debug_enabled = 1;
        if (reads_as_two(qxl_debug_value))
            o->dev_debug = 1;
    }
    bool no_ref_set_trans = getenv("QX_UG_NO_REF_SET_TRANS") != nullptr;
    // Must run before the test below, since a named set switches ref_set on.
    std::string ref_set_name = take_reference_set_name();
    if (o->smart_solids && !o->ref_set) {
        o->ref_set = 1;
        progress_warning("WARNING : Reference set option HAS to be on when smart\n");
        progress_warning("WARNING : Reference set option is now in operation\n");
    }
    // An audit file asked for and not had is an error of the run.
    if (open_feature_audit_file() != 0)
        o->read_status = 1;
    // Returns directly because there is no session yet for finish_read to end.
    if (start_ug_session() != 0)
        return -1;

    // The part to open: the input part, or the component asked for.
    std::string this_part = path;
    const char *component = o->component_name ? o->component_name : "";
    // In mode 1 the word this_part stands for the input part itself: nothing is looked up and
    // read_dittos keeps its value.
    if (o->component_mode == 1 && strcmp(component, "this_part") == 0) {
        if (qxl_debug_set)
            progress_debug("INFO - component 'this_part' recognised, using '%s'\n", this_part.c_str());
    } else if (o->component_mode >= 1 && o->component_mode <= 3) {
        char *name = nullptr;
        int status = open_component_part_ug(component, path.c_str(), &name);
        if (status != 0) {
            progress_error("Error - Component specified does not exist\n");
            o->read_status = 1;
            return finish_read(status);
        }
        // Copied so that the name handed over by the call can be freed at once; from here on
        // this_part is the component's own file.
        this_part = name;
        free(name);
        // Mode 2 reads the component without dittos, modes 1 and 3 with them.
        o->read_dittos = o->component_mode == 2 ? 0 : 1;
    }
    if (o->struct_read == 1)
        for (int i = 0; i <= 32; i++)
            o->entity_mask[i] = 0;
    if (open_input_part_ug(this_part.c_str()) != 0)
        return finish_read(-1);

    get_default_obj_colour_ug(&default_obj_colour, &create_obj_colour);
    load_colour_table_ug(&colour_cache_count, &colour_cache);
    if (o->entity_mask[33] && o->part_layer) {
        // One layer set to 0 is enough to show that a layer mask was given. This is settled before
        // part_layer is acted on below, as both would decide on layers.
        for (int i = 0; i < LAYER_MASK_SIZE; i++)
            if (o->layer_mask[i] == 0) {
                o->part_layer = 0;
                progress_warning("Warning - layer masking and 'part_layer' options both selected\n");
                progress_warning("          these are mutually exclusive - 'part_layer' option disabled\n");
                break;
            }
    }
    if (o->part_layer)
        set_part_laymask_ug();
    if (o->read_pmi != 0 || o->read_views > 0)
        set_up_views(this_part);

    // The count, with the dittos off until the table is sized.
    int saved_dittos = o->read_dittos;
    o->read_dittos = 0;
    tag_t *list = nullptr;
    int listed = 0, counted_solids = 0;
    int n = count_ents_ug(&list, &listed, &counted_solids);
    // The count leaves the bodies' share in a global, so it is picked up right after a count that
    // worked.
    const int body_share = n > 0 ? counted_body_entries : 0;
    bool no_model = false;
    // A part without countable objects is an error only when no drawings are to be read.
    if (n < 1 && o->draft_mode < 1) {
        progress_error("Error in counting UG entities \n");
        report_drawings_left_out();
        o->read_status = 1;
        o->read_dittos = saved_dittos;
        free(list);
        return finish_read(n);
    }
    if (o->draft_mode < 1)
        report_drawings_left_out();
    if (n < 1) {
        // Drawings alone can still be read. The table needs a positive count to be sized, and
        // no_model skips the read of the model itself.
        no_model = true;
        n = 99;
    }
    if (qxl_debug_set) {
        progress_debug("num_ents from count_ents_ug = %d\n", listed);
        progress_debug("num_sols from count_ents_ug = %d\n", counted_solids);
    }

    tag_t part = ask_read_part_tag(this_part.c_str());
    int n_explosions = 0;
    if (part == NULL_TAG) {
        progress_error("Error getting part tag\n");
        // The read goes on without a part tag, but the run is marked as failed; the steps that
        // need the tag, such as the solids table, are skipped.
        o->read_status = 1;
    } else {
        if (o->ref_set || o->assy_script) {
            collect_valid_refsets(part);
            if (valid_refsets_count() > 0 && o->assy_script) {
                // Asking for the script ends the read here: with valid reference sets it is
                // written, and no entity is read.
                write_assembly_script(output_path);
                o->read_dittos = saved_dittos;
                free(list);
                return finish_read(0);
            }
        }
        // Raises n by the number of objects in the part, so it has to come before the table is
        // sized.
        if (!build_solids_table(part, counted_solids, &n)) {
            o->read_dittos = saved_dittos;
            free(list);
            return finish_read(-1);
        }
        if (o->read_views > 0 && o->read_exploded_views) {
            tag_t *explosions = nullptr;
            if (check_uf_status("UF_ASSEM_ask_explosions", UF_ASSEM_ask_explosions(part, &n_explosions, &explosions)) !=
                0)
                n_explosions = 0;
            // Only the number of explosions is needed later, so the list is freed at once.
            UF_free(explosions);
        }
    }
    // Restored before the choice between the assembly walk and the flat read, which depends on it.
    o->read_dittos = saved_dittos;
    // An assembly keeps the ladder's room: its walk reserves each
    // component's count in the table and says so when the table grows.
    const bool assembly = part != NULL_TAG && UF_ASSEM_ask_root_part_occ(part) != NULL_TAG;
    if (!allocate_entity_table(store, entity_table_count(n, body_share, counted_solids), assembly ? 0 : body_share)) {
        o->read_status = 1;
        free(list);
        return finish_read(-1);
    }
    // Must be the first entry made, as it takes slot 0. It also uses the work view found by
    // set_up_views.
    make_design_entry(store, path, this_part, part);

    // noditto on an assembly walks it and explodes what it placed: the flat
    // read of the part's own objects would leave every component out.
    bool explode_walk = false;
    if (!no_model) {
        input_part_path = path;
        tag_t root = part != NULL_TAG ? UF_ASSEM_ask_root_part_occ(part) : NULL_TAG;
        // With dittos off, the walk is taken when no reference set is in use or when the part has
        // a root occurrence. With a reference set and no root, the flat read below is used.
        explode_walk = o->read_dittos == 0 && (!o->ref_set || root != NULL_TAG);
        if (o->read_dittos == 1 || explode_walk) {
            if (o->struct_read || o->upload_KBN == 1) {
                // The upload walks the structure without reference sets. The user's value is put
                // back on the failing way out as well as on the normal one.
                int saved_ref_set = o->ref_set;
                if (o->upload_KBN)
                    o->ref_set = 0;
                // A part without a root occurrence has no structure to walk, and that is not an
                // error here.
                if (root != NULL_TAG && process_assembly_struct(root, store, "") != 0) {
                    progress_error("ERROR : failure to process NX part as assembly \n");
                    o->read_status = 1;
                    o->ref_set = saved_ref_set;
                    free(list);
                    return finish_read(-1);
                }
                if (o->upload_KBN == 1) {
                    o->ref_set = saved_ref_set;
                    int result = process_kbn_upload(input_part_path.c_str(), package_directory(output_path).c_str());
                    // Making the package may have changed the displayed part, so the input part is
                    // put back if needed.
                    if (UF_PART_ask_display_part() != part)
                        check_uf_status("UF_PART_set_display_part to input part", UF_PART_set_display_part(part));
                    if (g_run_log.progress_debug_enabled)
                        for (const ipart_entry &p : ipart_list)
                            progress_debug("INFO : Part name  '%s', detail id = %d,\n", p.part_name.c_str(),
                                           p.gco_detail_id);
                    // Already logged above; emptied here, it is not printed again by finish_read.
                    ipart_list.clear();
                    free(list);
                    return finish_read(result);
                }
                if (!no_ref_set_trans)
                    post_process_refset_dittos(store);
            } else {
                // The root may be NULL_TAG for a part that is no assembly, so the part's own tag
                // is passed as well.
                if (process_assembly_tag(this_part.c_str(), root, part, store, ref_set_name.c_str(), nullptr,
                                         NULL_TAG) != 0) {
                    progress_error("ERROR : failure to process NX part as assembly \n");
                    o->read_status = 1;
                    free(list);
                    return finish_read(-1);
                }
                if (g_run_log.progress_debug_enabled)
                    print_part_struc();
            }
        } else if (read_ug_gco(store, list, listed, this_part.c_str()) < 1) {
            progress_error("  Error in reading NX database \n");
            o->read_status = 1;
            free(list);
            // The count is returned even though the read failed; read_status carries the error.
            return finish_read(store->num_ents);
        }
    }
    // The counted list was needed only by the flat read. The early returns above free it
    // themselves, and nothing below may use it.
    free(list);

    // A drawing that fails keeps what was read; the later steps still run.
    if (o->draft_mode > 0 && RD_drawings_UG(store) != 0) {
        progress_error("  Error in reading 2D drafting NX entities \n");
        o->read_status = 1;
    }
    // The extents are taken before the views are worked on, and only when there are section views
    // to use them.
    if (o->read_views > 0 && section_view_count > 0)
        list_model_extents(store);
    if (o->read_views > 0)
        read_top_level_views(store, n_explosions);
    if (o->read_translucency)
        read_translucency(store);
    if (o->read_pmi > 0) {
        add_pmi_datum_attributes(store->gco_data, 0, store->num_ents);
        // Only the plug-in needs this, because its user goes on working in the same display;
        // elsewhere the session ends.
        if (o->internal)
            restore_display_after_pmi(part);
    }
    // Runs after views, translucency and PMI, which therefore still meet the dittos as placed. A
    // failure gives -1, not a half-exploded store's count.
    if (explode_walk && explode_dittos_gco_block(store) != 0) {
        progress_error("ERROR : failure to explode structure \n");
        o->read_status = 1;
        return finish_read(-1);
    }
    if (o->read_groups)
        get_feature_set_info(store, part);
    if (o->face_feat_attr && qxl_debug_set)
        collect_solid_feature_faces(store->gco_data, store->num_ents, 1);
    // The count is taken at the very end, so it includes what the views, the drawings and the
    // explosion added.
    return finish_read(store->num_ents);
}
