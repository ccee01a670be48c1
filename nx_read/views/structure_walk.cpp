// The structure read: the part occurrences of the input part walked depth
// first into one detail per part file (and reference set) and one ditto per
// placed component, without geometry; then the dittos whose reference set
// has an origin or matrix of its own are moved so that a component part
// translated in its own coordinates lands where NX shows it.
#include "nx_read/core/part_units.h"
#include "nx_read/views/assembly_reader.h"
#include "nx_read/views/component_data.h"
#include "nx_read/views/part_structure.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_display.h"
#include "nx_read/core/output_packaging.h"
#include "nx_read/core/part_data.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const int ATTR_INSTANCEREFSETNAME = 445625;
const int MAX_STRUCTURE_DEPTH = 64;
int structure_depth = 0;

bool trace_on(void)
{
    return qxl_debug_set;
}

bool file_exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

int units_of(tag_t part)
{
    int units = -1;
    if (part != NULL_TAG && check_uf_status("UF_PART_ask_units", UF_PART_ask_units(part, &units)) != 0)
        units = -1;
    return units;
}

// Whether a record of this part may stand for a component under R.
bool record_matches(const struct_part &p, const std::string &r)
{
    translator_option_state *o = &translator_options;
    return !o->ref_set || (o->single_ref_set && o->single_ref_set[0]) || (o->force_ref_set && o->force_ref_set[0]) ||
           r == p.refset_name || (p.refset_name.empty() && r == "None");
}

std::string overridden(const std::string &r)
{
    translator_option_state *o = &translator_options;
    if (o->force_ref_set && o->force_ref_set[0] && r != o->force_ref_set && r != "None")
        return o->force_ref_set;
    if (o->facet_ref_set && o->facet_ref_set[0] && r == "FACET")
        return o->facet_ref_set;
    return r;
}

// First pass for one child: its record, and its walk when it is new. false
// when the walk of the part must stop (no memory).
bool record_child(tag_t child, tag_t part, int *result, int *nx_status)
{
    translator_option_state *o = &translator_options;
    component_data d;
    if (ask_component(child, &d) != 0)
        return true;
    if (!file_exists(d.part_name) && !(o->read_jt_parts && strstr(d.part_name, "_jt.prt"))) {
        if (trace_on())
            progress_debug("Found Part %s which does not exist \n", d.part_name);
        return true;
    }
    std::string r = d.refset;
    if (o->ref_set && r == "Empty") {
        if (trace_on())
            progress_debug("Found Part %s added using \"Empty\" Ref Set\n", d.part_name);
        return true;
    }
    r = overridden(r);
    for (struct_part &p : struct_parts) {
        if (p.part_name != d.part_name)
            continue;
        bool differs = r != p.refset_name && !(p.refset_name.empty() && r == "None");
        if (o->single_ref_set && o->single_ref_set[0] && differs) {
            p.refset_name = o->single_ref_set;
        } else if (o->ref_set && differs) {
            continue;
        }
        if (trace_on())
            progress_debug("part_name '%s' (refset '%s') already processed\n", d.part_name, r.c_str());
        return true;
    }
    struct_part record;
    record.part_name = d.part_name;
    record.refset_name = o->ref_set && r != "None" ? r : "";
    record.parent_units = units_of(part);
    record.part_units = units_of(UF_PART_ask_part_tag(d.part_name));
    bool first = struct_parts.empty();
    try {
        struct_parts.push_back(record);
    } catch (...) {
        progress_error(first ? "<Error> - malloc failure while alloc first part '%s'\n"
                             : "<Error> - malloc failure while adding part '%s'\n",
                       d.part_name);
        *result = -1;
        return false;
    }
    std::string refset = record.refset_name;
    if (process_assembly_struct(child, nullptr, refset.c_str()) != 0) {
        progress_error("Error processing sub-part %s\n", d.part_name);
        *result = -1;
    }
    (void)nx_status;
    return true;
}

gco_block *walk_store = nullptr;

// The ditto of one placed child. false when the pass ends.
bool place_child(tag_t child, int *result, int *nx_status)
{
    translator_option_state *o = &translator_options;
    gco_block *store = walk_store;
    int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
    get_ug_display_info(child, &type, &subtype, &layer, &show, &colour, &font, &width);
    component_data d;
    int status = ask_component(child, &d);
    if (status != 0) {
        check_uf_status("obtaining component data for ditto\n", status);
        progress_error("Error %d obtaining component data for ditto\n", status);
        *nx_status = status;
        return false;
    }
    std::string r = d.refset;
    if (!(show == 1 || o->read_blank || (o->ref_set && r == "Empty")))
        return true;
    tag_t inst = UF_ASSEM_ask_inst_of_part_occ(child);
    std::string instance_refset;
    if (inst != NULL_TAG) {
        component_data di;
        if ((status = ask_component(inst, &di)) != 0) {
            check_uf_status("obtaining component data for ditto\n", status);
            progress_error("Error %d obtaining component data for ditto\n", status);
            *nx_status = status;
            return false;
        }
        instance_refset = di.refset;
        memcpy(d.origin, di.origin, sizeof d.origin);
        memcpy(d.matrix, di.matrix, sizeof d.matrix);
    }
    struct_part *record = nullptr;
    for (struct_part &p : struct_parts)
        if (p.part_name == d.part_name && record_matches(p, r)) {
            record = &p;
            break;
        }
    if (!record || record->gco_detail_id == -1) {
        progress_error("Error obtaining detail number for ditto\n");
        progress_error("Part name %s Reference Set %s\n", d.part_name, r.c_str());
        return true;
    }
    double matrix[12];
    memcpy(matrix, d.matrix, sizeof d.matrix);
    memcpy(matrix + 9, d.origin, sizeof d.origin);
    if (component_units_factor != o->units_factor && o->units_factor > 0)
        for (int i = 9; i < 12; i++)
            matrix[i] *= component_units_factor / o->units_factor;
    int index = add_gco_entry(store);
    if (index < 0) {
        *result = -1;
        return false;
    }
    gco_data &e = store->gco_data[index];
    e.he_id = (int32_t)child;
    e.header = create_entity_header(600, DITTO, layer, 'm', 'y', 'y', 'n');
    e.entity = create_ditto(2710, record->gco_detail_id, 1.0, matrix);
    if (!e.header || !e.entity) {
        clear_gco_entity(store->gco_data, index);
        store->num_ents--;
        *result = -1;
        return false;
    }
    if (colour != 0) {
        int rgb = get_ug_colour_rgb(colour);
        if (rgb >= 0)
            add_colour_attribute_k_u(store->gco_data, index, 100, rgb, 'k');
    }
    char *mapped = map_output_name(d.name);
    if (mapped && mapped[0])
        add_tag_attribute(store->gco_data, index, mapped);
    if (o->read_attrs) {
        int added = 0;
        get_ug_attr(store->gco_data, index, child, &added);
    }
    progress_read_ents("Ditto %d Part Occ %d Part name %s Colour %d Name %s\n", index, (int)child, d.part_name, colour,
                       mapped ? mapped : "");
    free(mapped);
    if (inst != NULL_TAG && instance_refset != "None")
        add_text_attribute_k_u(store->gco_data, index, ATTR_INSTANCEREFSETNAME, "INSTANCEREFSETNAME",
                               instance_refset.c_str(), 'k');
    record->ditto_ids.push_back(index);
    return true;
}

// The detail of a part below the root: the dittos placed in it.
int make_structure_detail(const char *part_file, tag_t part, const char *refset, int first)
{
    translator_option_state *o = &translator_options;
    gco_block *store = walk_store;
    struct_part *record = nullptr;
    for (struct_part &p : struct_parts)
        if (p.part_name == part_file && (!o->ref_set || p.refset_name == refset)) {
            record = &p;
            break;
        }
    if (!record)
        return 0;
    std::vector<int> members;
    for (int i = first; i < store->num_ents; i++) {
        gco_data &e = store->gco_data[i];
        if (e.he_id >= 0 && e.header && e.header->usage == 'n') {
            e.header->usage = 'g';
            members.push_back(i);
        }
    }
    int index = add_gco_entry(store);
    if (index < 0)
        return -1;
    gco_data &d = store->gco_data[index];
    d.he_id = (int32_t)part;
    d.header = create_entity_header(600, DETAIL, 0, 'm', 'y', 'y', 'g');
    d.entity = create_detail(2700, (int)members.size(), members.data());
    if (!d.header || !d.entity) {
        clear_gco_entity(store->gco_data, index);
        store->num_ents--;
        return -1;
    }
    if (o->part_layer == 0)
        RD_layer_status_UG(store->gco_data, index, part);
    std::string name = part_file;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".prt") == 0)
        name.resize(name.size() - 4);
    if (!record->refset_name.empty() && o->ref_set_part_name)
        name += "_" + record->refset_name;
    name += ".prt";
    add_detail_name_attributes(name.c_str(), input_part_path.c_str(), store->gco_data, index);
    if (!record->refset_name.empty())
        add_reference_set_attribute(record->refset_name.c_str(), store->gco_data, index);
    record->gco_detail_id = index;
    progress_read_ents("Detail %d Part Tag %d Part name %s Reference Set %s\n\n", index, (int)part,
                       record->part_name.c_str(), record->refset_name.empty() ? "Unset" : record->refset_name.c_str());
    return 0;
}

}  // namespace

int process_assembly_struct(tag_t occ, gco_block *store, const char *refset)
{
    translator_option_state *o = &translator_options;
    if (store)
        walk_store = store;
    component_data own;
    int result = 0, nx_status = 0;
    if (ask_component(occ, &own) != 0)
        own.part_name[0] = '\0';
    tag_t part = UF_PART_ask_part_tag(own.part_name);
    if (structure_depth >= MAX_STRUCTURE_DEPTH) {
        progress_error("Error - part %s lies more than %d parts deep - it holds itself\n", own.part_name,
                       MAX_STRUCTURE_DEPTH);
        o->read_status = 1;
        return -1;
    }
    structure_depth++;
    tag_t *list = nullptr;
    int n = UF_ASSEM_ask_part_occ_children(occ, &list);
    std::vector<tag_t> children(list, list + (n > 0 ? n : 0));
    UF_free(list);
    bool go_on = true;
    for (tag_t c : children)
        if (!(go_on = record_child(c, part, &result, &nx_status)))
            break;
    if (go_on) {
        int units = units_of(part);
        component_units_factor = part == NULL_TAG ? o->units_factor : nx_part_units_factor(units);
        int first = walk_store->num_ents;
        bool placed_all = true;
        for (tag_t c : children)
            if (!(placed_all = place_child(c, &result, &nx_status)))
                break;
        tag_t root = UF_ASSEM_ask_root_part_occ(UF_PART_ask_part_tag(input_part_path.c_str()));
        if (placed_all && occ != root && make_structure_detail(own.part_name, part, refset, first) != 0)
            result = -1;
    }
    structure_depth--;
    if (result == -1) {
        progress_read_ents("Part %s Tag %d", own.part_name, (int)part);
        if (nx_status != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            if (UF_get_fail_message(nx_status, message) != 0 || !message[0])
                snprintf(message, sizeof message, "%s", "Unable to obtain UF error message");
            progress_error(" Error code %d, %s\n", nx_status, message);
        } else {
            progress_read_ents("\n");
        }
        o->read_status = 1;
    }
    return result;
}

int post_process_refset_dittos(gco_block *store)
{
    translator_option_state *o = &translator_options;
    if (qxl_debug_set) {
        progress_debug("POST PROCESSING dittos for reference set transforms \n");
        print_struct_parts_summary();
    }
    // In the user's own session no part is closed; the load options are
    // given back as they were at the end.
    bool own_session = !o->internal;
    if (o->struct_read && own_session)
        UF_PART_close_all();
    UF_ASSEM_options_t saved{}, options{};
    bool options_changed = false;
    int status = UF_ASSEM_ask_assem_options(&saved);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        progress_error("%s\n", message);
        progress_error("Error in asking Assembly Options - %d\n", status);
    } else {
        options = saved;
        options.load_components = 0;
        options.load_fully = 0;
        status = UF_ASSEM_set_assem_options(&options);
        if (status != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            UF_get_fail_message(status, message);
            progress_error("%s\n", message);
            progress_error("Error in setting Assembly Options - %d\n", status);
        } else {
            options_changed = true;
        }
    }
    for (const struct_part &p : struct_parts) {
        std::vector<std::pair<int, std::string>> work;
        for (int id : p.ditto_ids) {
            std::string effective = p.refset_name;
            int row = -1;
            if (get_attribute_index(store->gco_data, id, ATTR_INSTANCEREFSETNAME, &row) == 0) {
                char *text = nullptr;
                int count = 1;
                if (get_attribute_text_values(store->gco_data, id, row, &count, &text) == 0 && count == 1 && text)
                    effective = text;
                free(text);
            }
            if (!effective.empty() && effective != "Empty")
                work.push_back({id, effective});
        }
        if (work.empty())
            continue;
        tag_t part = NULL_TAG;
        bool opened_here = false;
        int open_status = 0;
        if (UF_PART_is_loaded(p.part_name.c_str()) == 1) {
            part = UF_PART_ask_part_tag(p.part_name.c_str());
        } else {
            progress_info("INFO : part '%s' is_loaded = %d\n", p.part_name.c_str(),
                          UF_PART_is_loaded(p.part_name.c_str()));
            UF_PART_load_status_t ls;
            open_status = check_uf_status("UF_PART_open", UF_PART_open(p.part_name.c_str(), &part, &ls));
            UF_PART_free_load_status(&ls);
            opened_here = part != NULL_TAG;
        }
        if (part != NULL_TAG && UF_PART_ask_display_part() != part)
            check_uf_status("UF_PART_set_display_part A", UF_PART_set_display_part(part));
        if (part == NULL_TAG) {
            check_uf_status("Opening part", open_status);
            progress_error("ERROR : Opening part %s\n", p.part_name.c_str());
            continue;
        }
        UF_ASSEM_set_work_part(part);
        // The offset is in the component part's own units, the ditto's
        // translation in the output's.
        double own_factor = nx_part_units_factor(p.part_units);
        double parent_factor = p.parent_units < 0 ? o->units_factor : nx_part_units_factor(p.parent_units);
        double to_output = o->units_factor > 0 ? own_factor / o->units_factor : 1.0;
        for (const auto &w : work) {
            tag_t rs = find_ref_set_by_name(w.second.c_str());
            if (rs == NULL_TAG)
                continue;
            double origin[3], q[9];
            int s = UF_ASSEM_ask_orientation(rs, origin, q);
            if (s != 0) {
                progress_error("Error %d obtaining transform data for ref set\n", s);
                continue;
            }
            bool identity = true;
            for (int i = 0; i < 9; i++)
                identity = identity && fabs(q[i] - ((i % 4 == 0) ? 1.0 : 0.0)) <= 1e-6;
            double length = sqrt(origin[0] * origin[0] + origin[1] * origin[1] + origin[2] * origin[2]);
            if (identity && length <= 1e-5 * parent_factor)
                continue;
            ditto *d = (ditto *)store->gco_data[w.first].entity;
            double D[9], Dn[9];
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++)
                    D[3 * r + c] = d->matrix[r][c];
            // D' = Q^T D; v = D'^T o in output units; t := t - v.
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++) {
                    double v = 0;
                    for (int k = 0; k < 3; k++)
                        v += q[3 * k + r] * D[3 * k + c];
                    Dn[3 * r + c] = v;
                }
            for (int r = 0; r < 3; r++) {
                double v = 0;
                for (int k = 0; k < 3; k++)
                    v += Dn[3 * k + r] * origin[k];
                d->matrix[3][r] -= v * to_output;
            }
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++)
                    d->matrix[r][c] = Dn[3 * r + c];
        }
        if (o->struct_read && own_session && opened_here)
            UF_PART_close(part, 0, 1);
    }
    if (options_changed)
        UF_ASSEM_set_assem_options(&saved);
    return 0;
}
