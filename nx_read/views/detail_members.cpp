// The members of a part's detail: reference-set filter, generator marking,
// body tests and the copy of repeated solids.
#include "nx_read/views/detail_members.h"
#include "nx_read/views/feature_lists.h"
#include "nx_read/core/reference_sets.h"
#include "nx_read/views/part_structure.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/brep_extraction.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Decides which store entries stay in a part's detail by editing the caller's index list and, in
// place, the entries' he_id and header usage. The reference-set filter and the generator marking
// both work on that pair and skip most entries whose he_id is already negative, so a negative
// he_id means out of use here. The body tests look through lists filled elsewhere or ask NX for a
// feature's type. The last method searches the details recorded for the same part path and
// duplicates a matching solid, which can enlarge the store.
bool deep_trace(void)
{
    return qxl_debug_set && atoi(qxl_debug_value.c_str()) > 1;
}

// An entry without a header gives type 0, so callers can compare types without testing the header
// first.
int type_of(const gco_data &e)
{
    return e.header ? e.header->entity_type : 0;
}

}  // namespace

// Works in two passes. The first sorts candidates by reference set and retires the rejected ones;
// the second runs only when all_members has been cleared, and thins out what was kept. Example: a
// sketch, a PRIMSOL and a BREPSOL, both solids in the set: the sketch clears all_members, so the
// second pass drops the PRIMSOL and leaves the sketch and the BREPSOL.
int filter_detail_by_ref_set(gco_block *store, int detail_index, std::vector<int> *members, const char *refset)
{
    gco_data *entries = store->gco_data;
    bool deep = deep_trace();
    std::vector<int> kept, ref_members;
    bool all_members = true;
    for (int a : *members) {
        gco_data &e = entries[a];
        int t = type_of(e);
        if (e.he_id < 0)
            continue;
        // These entries stay without a reference-set lookup, but they still clear all_members and
        // so force the second pass.
        if (e.he_id == 0 || t == SKETCH || t == EXPRESSION || t == DITTO) {
            kept.push_back(a);
            all_members = false;
            continue;
        }
        int count = 0;
        tag_t *sets = nullptr;
        std::vector<std::string> names;
        // An object for which no reference set is found leaves the list, while its he_id and usage
        // stay as they were.
        if (!get_ref_sets_of_obj_ug((tag_t)e.he_id, &count, &sets, &names)) {
            progress_read_ents("gco id %d is NOT a refset member\n", a);
            all_members = false;
            continue;
        }
        if (deep) {
            progress_debug("gco id %d is a ref_set member\n", a);
            progress_debug("No of refsets a member of = %d\n", count);
        }
        bool member = false;
        for (size_t i = 0; i < names.size() && !member; i++) {
            if (deep)
                progress_debug("refset name %d = %s\n", (int)i + 1, names[i].c_str());
            // Besides the requested name, a set called "None" or a referenced body counts as
            // membership; the loop stops at the first match.
            member = names[i] == refset || names[i] == "None" || is_referenced_body_ug(entries, store->num_ents, a);
        }
        UF_free(sets);
        if (member) {
            if (deep)
                progress_debug(" adding gco id %d to new ref_gco_ids\n", a);
            kept.push_back(a);
            ref_members.push_back(a);
            continue;
        }
        all_members = false;
        if (t == BREPSOL || t == OPENSOL) {
            // The solid leaves the model; its topology is read only with it.
            e.he_id = -1;
            if (walk_trace())
                progress_debug(" <INFO> - brep '%d' invalidated\n", a);
        } else {
            // Negating he_id retires the primitive yet keeps its tag readable as the absolute
            // value, unlike the -1 given to a rejected BREPSOL or OPENSOL.
            if (t == PRIMSOL)
                e.he_id = -e.he_id;
            e.header->usage = 'g';
            if (walk_trace())
                progress_debug(" <INFO> - setting gco ent %d (he_id %d) to GENERATOR\n", a, e.he_id);
        }
    }
    if (!all_members) {
        std::vector<int> final_list;
        for (int a : kept) {
            gco_data &e = entries[a];
            if (type_of(e) == PRIMSOL)
                continue;
            // A CSGSOL with he_id 0 survives only as the sole candidate; beside others it is
            // retired with -1. The size test needs the incoming list, which is why *members is
            // overwritten only after this loop.
            if (e.he_id != 0 || type_of(e) != CSGSOL) {
                if (walk_trace())
                    progress_debug(" adding gco id %d to final gco_ids\n", a);
                final_list.push_back(a);
            } else if (members->size() == 1) {
                final_list.push_back(a);
            } else {
                e.he_id = -1;
            }
        }
        kept.swap(final_list);
    }
    *members = kept;
    if (walk_trace())
        progress_debug("New num_ents for detail %d = %d\n", detail_index, (int)members->size());
    if (deep) {
        for (int a : *members)
            progress_debug(" %d (he_id = %d)\n", a, entries[a].he_id);
        progress_debug("\n");
    }
    return 0;
}

// Without a live CSGSOL the list and the entries are left untouched. With one, the list shrinks to
// the entries marked here: live CSGSOLs, DITTOs with a positive he_id, and other live entries
// whose usage is 'n'. The rest drop out of the list with their usage unchanged.
int mark_detail_generators(gco_block *store, int detail_index, std::vector<int> *members)
{
    gco_data *entries = store->gco_data;
    bool csg = false;
    for (int a : *members)
        csg = csg || (entries[a].he_id >= 0 && type_of(entries[a]) == CSGSOL);
    if (!csg)
        return 0;
    bool trace = walk_trace();
    std::vector<int> kept;
    for (int a : *members) {
        gco_data &e = entries[a];
        int t = type_of(e);
        const char *what = nullptr;
        if (t == CSGSOL && e.he_id >= 0)
            what = "<FEAT> - setting CSG '%d' to ENTITY_USAGE_GENERATOR\n";
        else if (t == DITTO && e.he_id > 0)
            what = "<FEAT> - setting DITTO '%d' to ENTITY_USAGE_GENERATOR\n";
        else if (e.he_id >= 0 && e.header && e.header->usage == 'n')
            what = "<FEAT> - setting ent '%d' to ENTITY_USAGE_GENERATOR\n";
        if (!what)
            continue;
        if (trace)
            progress_debug(what, a);
        e.header->usage = 'g';
        kept.push_back(a);
    }
    *members = kept;
    if (trace) {
        progress_debug("New num_ents for detail %d = %d\n", detail_index, (int)kept.size());
        for (int a : kept)
            progress_debug(" %d (he_id = %d)\n", a, entries[a].he_id);
        progress_debug("\n");
    }
    return 1;
}

// A promoted parent counts only if one of its feature names is LINKED_BODY or PROMOTE_BODY; an
// extracted body counts either as the result or as the parent.
int is_promoted_or_linked_body(tag_t body)
{
    for (const promote_body_info &p : promote_body_list)
        if ((tag_t)p.parent_body_tag == body)
            for (const std::string &f : p.feature_names)
                if (f == "LINKED_BODY" || f == "PROMOTE_BODY")
                    return 1;
    // The parent id is compared by magnitude, so a parent stored with a negative sign still
    // matches.
    for (const extract_body &x : feature_extract_bodies)
        if ((tag_t)x.body_id == body || (tag_t)std::abs(x.parent_body_id) == body)
            return 1;
    return 0;
}

int is_promote_parent_body(tag_t body)
{
    for (const promote_body_info &p : promote_body_list)
        if ((tag_t)p.parent_body_tag == body)
            return 1;
    return 0;
}

// A failed type query answers 0, the same as a feature of another type. The string NX hands back
// is released here after its last use in the trace.
int is_brep_feature(tag_t feature)
{
    char *type = nullptr;
    if (check_uf_status("UF_MODL_ask_feat_type in BREP check", UF_MODL_ask_feat_type(feature, &type)) != 0)
        return 0;
    int result = type && strcmp(type, "BREP") == 0;
    if (result && walk_trace())
        progress_debug("<INFO> - Feat %d is type '%s'\n", (int)feature, type);
    UF_free(type);
    return result;
}

// Details of the same path under the same reference set are passed over, as are indices that don't
// lead to a DETAIL entry. The first successful copy ends the search, so the loops never go on with
// pointers into a store that has grown.
int copy_repeated_solid(const char *path, const char *refset, tag_t object, gco_block *store)
{
    for (size_t i : ipart_entries_named(path)) {
        const ipart_entry e = ipart_list[i];
        int d = e.gco_detail_id;
        if (e.refset_name == refset || d <= 0 || d >= store->num_ents || type_of(store->gco_data[d]) != DETAIL)
            continue;
        const detail *rd = (const detail *)store->gco_data[d].entity;
        for (int k = 0; rd && k < rd->num_ents; k++) {
            int m = rd->ents[k];
            if (m < 0 || m >= store->num_ents || type_of(store->gco_data[m]) != BREPSOL ||
                (tag_t)store->gco_data[m].he_id != object)
                continue;
            gco_block copy;
            init_gco_block(&copy, -1);
            // The index where the moved block will begin; it must be taken before the move raises
            // num_ents.
            int first = store->num_ents;
            if (copy_brep_block(store->gco_data, m, &copy) != 0 || move_gco_block(&copy, store) != 0) {
                free_gco_block(&copy);
                progress_error("Error in copying repeat of solid %d\n", (int)object);
                continue;
            }
            free_gco_block(&copy);
            // The array is reached through store again because the move may have changed it. The
            // first copied entry gets usage 'n', whatever the source solid carried, for instance
            // the 'g' of a generator.
            if (first < store->num_ents && store->gco_data[first].header)
                store->gco_data[first].header->usage = 'n';
            return 1;
        }
    }
    return 0;
}
