// Part details of the assembly walk.
#include "nx_read/views/part_details.h"
#include "nx_read/views/detail_members.h"
#include "nx_read/views/part_structure.h"
#include "nx_read/features/sketch_reader.h"
#include "nx_read/views/expression_entities.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_detail.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/part_data.h"
#include "nx_read/core/reader_state.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The entry the detail completes: the first matching one still at -1.
long matching_entry(const detail_call *call, std::string *refset_in_force)
{
    translator_option_state *o = &translator_options;
    long first = -1;
    // An entry may carry the path or p_name as its part name. The second look-up is skipped when
    // both strings are equal, as each index would then be listed twice, and under unique_occ.
    std::vector<size_t> candidates = ipart_entries_named(call->path);
    if (!o->unique_occ && strcmp(call->p_name, call->path) != 0)
        for (size_t i : ipart_entries_named(call->p_name))
            candidates.push_back(i);
    // The two joined lists are not in list order. After sorting, the first match is the earliest
    // entry of ipart_list, whichever name it carries.
    std::sort(candidates.begin(), candidates.end());
    for (size_t i : candidates) {
        const ipart_entry &e = ipart_list[i];
        // With unique_occ the occurrence alone decides; without it the reference set counts only
        // under ref_set, and otherwise the name is enough.
        bool match = o->unique_occ ? e.occ_tag == call->occ : (!o->ref_set || e.refset_name == call->refset);
        if (!match || e.gco_detail_id != -1 || !ipart_in_arrangement(e, call->arrangement))
            continue;
        if (walk_trace())
            progress_debug("Matching detail, refset_name = %s\n", e.refset_name.c_str());
        if (first < 0) {
            first = (long)i;
            if (o->ref_set)
                *refset_in_force = e.refset_name;
        }
    }
    return first;
}

// Keeps the folder and swaps any spelling of the extension for a lower-case one: "gear.PRT" with
// reference set "BODY" gives "gear_BODY.prt" under ref_set_part_name, else "gear.prt".
std::string detail_part_name(const char *path, const std::string &refset)
{
    translator_option_state *o = &translator_options;
    std::string name = path;
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".prt") == 0)
        name.resize(name.size() - 4);
    if (o->ref_set_part_name && !refset.empty() && refset != "None")
        name += "_" + refset;
    return name + ".prt";
}

}  // namespace

int make_part_detail(const detail_call *call, gco_block *store)
{
    translator_option_state *o = &translator_options;
    bool trace = walk_trace();
    if (trace) {
        progress_debug("determining refset name for detail %d\n", store->num_ents);
        progress_debug("ug2file = %s\n", call->path);
    }
    std::string refset;
    long entry = matching_entry(call, &refset);
    if (entry < 0) {
        if (trace)
            progress_debug("gco_detail_id already set\n");
        // No open entry is not a failure: the part's detail was settled by an earlier call, so
        // nothing is added to the store.
        return 0;
    }
    // These readers run before E is taken, so that what they add can still fall into the detail's
    // range.
    if (o->smart_solids) {
        RD_expression_entities_UG(store);
        if (o->smart_sketch) {
            int next = store->num_ents;
            RD_sketches_UG(store, &next);
        }
    }
    // The range is half-open: start 10 with 14 entries in the store covers 10 to 13. A start of -1
    // gives S equal to E and so no members.
    int S = call->start >= 0 ? call->start : store->num_ents;
    int E = store->num_ents;
    if (trace)
        progress_debug("using start_ngco = %d, end_ngco = %d\n", S, E);
    std::vector<int> members;
    for (int i = S; i < E; i++) {
        const gco_data &e = store->gco_data[i];
        if (e.he_id >= 0 && e.header && e.header->usage == 'n')
            members.push_back(i);
    }
    // refset is filled only under ref_set, so smart_solids alone takes the second branch and marks
    // generators without filtering. "None" counts as no reference set.
    if (o->smart_solids || o->ref_set) {
        if (!refset.empty() && refset != "None") {
            filter_detail_by_ref_set(store, E, &members, refset.c_str());
            if (o->smart_solids)
                mark_detail_generators(store, E, &members);
        } else if (o->smart_solids) {
            mark_detail_generators(store, E, &members);
        }
    }
    // Added after the members are collected, so the detail cannot list itself.
    int index = add_gco_entry(store);
    if (index < 0)
        return -1;
    gco_data &d = store->gco_data[index];
    d.entity = create_detail(2700, (int)members.size(), members.data());
    d.header = create_entity_header(600, DETAIL, 0, 'm', 'y', 'y', 'g');
    d.he_id = (int32_t)call->part;
    if (!d.entity || !d.header) {
        // The new entry is the last one, so clearing it and lowering the count undoes the step.
        // The part structure entry stays at -1.
        clear_gco_entity(store->gco_data, index);
        store->num_ents--;
        return -1;
    }
    if (o->part_layer == 0)
        RD_layer_status_UG(store->gco_data, index, call->part);
    std::string det_part_name = detail_part_name(call->path, refset);
    if (o->ref_set_part_name && !refset.empty() && refset != "None")
        add_ref_set_attribute(store->gco_data, index, refset.c_str());
    if (trace)
        progress_debug("det_part_name = %s\n", det_part_name.c_str());
    bool kept = !members.empty() || o->read_empty_parts;
    if (kept)
        add_detail_name_attributes(det_part_name.c_str(), input_part_path.c_str(), store->gco_data, index);
    ipart_entry &e = ipart_list[(size_t)entry];
    // Either value closes the entry to matching_entry, which accepts only -1; -2 records a part
    // that was walked but gave no detail.
    e.gco_detail_id = kept ? index : -2;
    e.start_ngco = S;
    e.end_ngco = E;
    if (kept && o->mprops && !members.empty())
        RD_valprops_UG(call->part, store->gco_data, index, call->n_objects, call->objects);
    int added = 0;
    if (kept && o->read_attrs)
        RD_part_attributes_UG(store->gco_data, index, call->part, &added);
    if (kept && o->read_expressions)
        get_nx_part_expressions(store->gco_data, index, call->part, &added);
    if (kept && o->read_lay_cat)
        RD_layer_categories_UG(store->gco_data, index, call->part, &added);
    if (!kept) {
        // A part that gave nothing leaves no item behind.
        clear_gco_entity(store->gco_data, index);
        store->num_ents--;
        return 0;
    }
    progress_read_ents("Detail %d Part Tag %d Part name %s\n", index, (int)call->part, e.part_name.c_str());
    progress_read_ents("\n");
    return 0;
}
