// Feature-history bodies in the part structure (body_details.h).
#include "nx_read/views/body_details.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/reports/csg_reports.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/reference_sets.h"
#include "nx_read/features/body_csg.h"
#include "nx_read/features/body_history.h"
#include "nx_read/features/feature_summary.h"
#include "nx_read/features/sketch_reader.h"
#include "nx_read/views/assembly_reader.h"
#include "nx_read/views/part_structure.h"
#include "nx_read/views/valid_refsets.h"
#include "nx_read/views/expression_entities.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <cstring>

namespace {

// The reference sets of a body: false when it is in none.
bool ask_refsets(tag_t body, std::vector<std::string> *names)
{
    // The result is worked out before UF_free, since the array pointer can't be tested once it is
    // released. A failed call and a body in no set look the same to the caller: false, with the
    // list emptied of whatever the call had put there.
    int count = 0;
    tag_t *sets = nullptr;
    bool ok = get_ref_sets_of_obj_ug(body, &count, &sets, names);
    bool member = ok && sets != nullptr && count > 0;
    UF_free(sets);
    if (!member)
        names->clear();
    return member;
}

void trace_refsets(const char *what, tag_t body, const std::vector<std::string> &names)
{
    if (!qxl_debug_set)
        return;
    progress_debug("<FEAT> - %s %d is a refset member", what, (int)body);
    progress_continue(" of %d refsets\n", (int)names.size());
    for (const std::string &n : names)
        progress_debug("<FEAT> - refset name = %s\n", n.c_str());
}

// The part file name without a final ".prt".
std::string bare_part_name(const char *part_file)
{
    // A null name gives an empty string. Just one ending is cut, and the match is case-sensitive:
    // "bracket.prt" becomes "bracket", while "bracket.PRT" stays as it is.
    std::string name = part_file != nullptr ? part_file : "";
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".prt") == 0)
        name.resize(name.size() - 4);
    return name;
}

// The match is on the exact text of the path, so another spelling of the same file counts as a
// different part. A null name is never the top part.
bool is_top_part(const char *part_file)
{
    return part_file != nullptr && input_part_path == part_file;
}

// A body some link feature of the part copies (its parent is kept negated
// until the feature history takes the record in hand): an EXTRACT_BODY's,
// and a PROMOTION's or LINKED_BODY's, whose ditto finds the detail by it.
bool is_extract_parent(tag_t body)
{
    // The absolute value lets a parent match whether its tag is still negated or not: -455 and 455
    // both stand for body 455. The name test keeps out records of other kinds that happen to have
    // the same parent.
    for (const extract_body &r : feature_extract_bodies)
        if (std::abs(r.parent_body_id) == (int)body && (r.extract_name.find("EXTRACT_BODY") != std::string::npos ||
                                                        r.extract_name.find("PROMOTION") != std::string::npos ||
                                                        r.extract_name.find("LINKED_BODY") != std::string::npos))
            return true;
    return false;
}

// The expressions and, with smart sketches, the sketches of the part that
// holds the body, after the CSG solid. The readers take the display part's:
// a link's parent lying in a component part is read with its own part
// displayed, since its primitives' texts name that part's expressions (the
// top part's of the same names hold other values), and the display part is
// put back.
void read_detail_extras(gco_block *store, int *ngco, tag_t body)
{
    const tag_t display = UF_PART_ask_display_part();
    tag_t own = NULL_TAG;
    // The order of the tests matters: the first call fills `own`, which the next ones check.
    // `moved` is true only if the display part really changed, so the switch back below is made
    // only when needed. If the switch fails, the readers work on the part already displayed.
    const bool moved = UF_OBJ_ask_owning_part(body, &own) == 0 && own != NULL_TAG && own != display &&
                       check_uf_status("Displaying the part of a link's parent", UF_PART_set_display_part(own)) == 0;
    RD_expression_entities_UG(store);
    if (translator_options.smart_sketch) {
        // The sketch reader advances a local copy of the count. The caller's count is set from the
        // store at the end, which takes in the entries of both readers.
        int next = store->num_ents;
        RD_sketches_UG(store, &next);
    }
    if (moved)
        check_uf_status("Displaying the part read again", UF_PART_set_display_part(display));
    *ngco = store->num_ents;
}

void note_detail(long entry, int detail, tag_t body, int start)
{
    // An entry of -1 means that there is nothing to record, either because the body has no entry
    // or because the caller wants to keep the one it has. The body's range is closed with the
    // detail itself as its last entry.
    if (entry < 0 || entry >= (long)ipart_list.size())
        return;
    ipart_entry &p = ipart_list[(size_t)entry];
    p.gco_detail_id = detail;
    p.end_ngco = detail;
    p.body_tag = body;
    p.start_ngco = start;
}

// The detail holding the CSG solid and what was made after it standing
// alone (which it takes over), named and noted in the part structure
// entry (from `start` on); its gco id, -1 when it cannot be made.
int make_body_detail(gco_block *store, int csg, int layer, tag_t he_id, const std::string &name, long entry, int start)
{
    // The solid goes in first whatever its usage, and the scan starts just after it. Entries with
    // usage 'n' are claimed by turning them to 'g', so a later detail can't take them again. With
    // the solid at 40 and 'n' entries at 42 and 44, the members are 40, 42 and 44.
    std::vector<int> members{csg};
    for (int k = csg + 1; k < store->num_ents; k++) {
        gco_data &e = store->gco_data[k];
        if (e.header != nullptr && e.header->usage == 'n') {
            e.header->usage = 'g';
            members.push_back(k);
        }
    }
    // Space is reserved before the entry is added, and the reference to the entry is taken only
    // after both steps. Either one failing ends in the same -1.
    int index = reserve_gco_entries(store, 1) == 0 ? add_gco_entry(store) : -1;
    if (index < 0) {
        progress_error("<FEAT> - no room in the store for the detail of body %d\n", (int)he_id);
        return -1;
    }
    gco_data &d = store->gco_data[index];
    d.entity = create_detail(2700, (int)members.size(), members.data());
    d.header = create_entity_header(HEADER_FIELDS, DETAIL, layer, 'm', 'y', 'y', 'g');
    d.he_id = (int32_t)he_id;
    // Taking one off the count is enough to undo the addition, because the detail is the last
    // entry in the store at this point.
    if (d.entity == nullptr || d.header == nullptr) {
        clear_gco_entity(store->gco_data, index);
        store->num_ents--;
        progress_error("<FEAT> - no room in the store for the detail of body %d\n", (int)he_id);
        return -1;
    }
    add_detail_name_attributes(name.c_str(), input_part_path.c_str(), store->gco_data, index);
    note_detail(entry, index, he_id, start);
    return index;
}

// A null list counts as empty, and `n` starts at 0 so that the result is defined even if the call
// doesn't set it.
int feature_count(uf_list_p_t features)
{
    int n = 0;
    if (features != nullptr)
        UF_MODL_ask_list_count(features, &n);
    return n;
}

}  // namespace

// Number of negative tags in the feature list of the body being read. read_body_history_into_store
// sets it afresh for each body, and update_part_struc reads it to decide whether a body of the top
// part may have an entry.
int extract_body_count = 0;

// Both the set and the part must match the same record exactly. Null arguments are compared as
// empty strings.
int is_valid_refset(const char *refset, const char *part)
{
    std::string set = refset != nullptr ? refset : "", name = part != nullptr ? part : "";
    bool found = false;
    for (const valid_refset &v : valid_refsets)
        found = found || (v.refset_name == set && v.part_name == name);
    if (qxl_debug_set) {
        progress_debug("<INFO> - Refset '%s' in part '%s is ", set.c_str(), name.c_str());
        if (!found)
            progress_continue("NOT ");
        progress_continue("a valid refset\n");
    }
    return found ? 1 : 0;
}

// Finds or makes the part structure entry of a body, once for each of its reference sets. The
// return value is 0 on every path, so callers must look at `detail_id` and `entry`, where -1 means
// none. With several sets, `entry` ends up as the index for the last one.
int update_part_struc(const char *part_file, tag_t body, int first, const std::vector<std::string> &refsets,
                      int *detail_id, long *entry)
{
    *detail_id = -1;
    *entry = -1;
    const std::string part = part_file != nullptr ? part_file : "";
    // A body of the top part gets an entry only if the current body has links and one of the link
    // records copies it. Otherwise both results stay -1 and no detail is noted later.
    if (is_top_part(part_file) && !(extract_body_count > 0 && is_extract_parent(body)))
        return 0;
    if (qxl_debug_set)
        progress_debug("<FEAT> - updating part struc, body tag = '%d'\n", (int)body);
    const bool use_sets = translator_options.ref_set != 0;
    std::vector<std::string> sets = refsets;
    std::vector<std::string> valid;
    // With the option on, just the sets valid for this part are kept: from "A" and "B" with only
    // "A" valid, "A" remains. If none is valid, the body goes under "None".
    if (use_sets) {
        for (const std::string &s : sets)
            if (is_valid_refset(s.c_str(), part.c_str()))
                valid.push_back(s);
        if (valid.empty())
            sets.assign(1, "None");
        else if (!valid_refsets.empty())
            sets = valid;
    }
    // At least one name is needed, or the loop below would not run and the body would get no
    // entry.
    if (sets.empty())
        sets.assign(1, "None");
    for (const std::string &set : sets) {
        int start = first, end = first;
        long used = -1;
        for (size_t k = 0; k < ipart_list.size(); k++) {
            ipart_entry &p = ipart_list[k];
            if (p.part_name != part)
                continue;
            // This comes before the set and body tests on purpose: any entry of the same part
            // lends its range to a new entry. With `first` at 120 and such an entry covering 80 to
            // 95, the new one gets 80 and 95.
            if (p.start_ngco != -1) {
                start = p.start_ngco;
                end = p.end_ngco;
            }
            // Set names count only with the option on. With it off, new entries have an empty set
            // name, and the second and later sets find the entry that the first one used.
            if (use_sets && p.refset_name != set)
                continue;
            if (p.body_tag == body) {
                used = (long)k;
                *detail_id = p.gco_detail_id;
                if (qxl_debug_set)
                    progress_debug(p.gco_detail_id != -1 ? "<FEAT> - detail %d already created\n"
                                                         : "<FEAT> - detail not yet created\n",
                                   p.gco_detail_id);
                break;
            }
            // A body tag of -1 marks an entry that no body has taken yet. It is claimed here
            // instead of adding another for the same part.
            if (p.body_tag == (tag_t)-1) {
                p.body_tag = body;
                used = (long)k;
                if (qxl_debug_set) {
                    progress_debug("<FEAT> - matching entry in part struc\n");
                    if (p.gco_detail_id == -1)
                        progress_debug("<FEAT> - but gco_detail_id = -1\n");
                }
                break;
            }
        }
        if (used < 0) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - Adding part_name '%s' (refset '%s') to Part structure\n", part.c_str(),
                               set.c_str());
            ipart_entry e;
            e.part_name = part;
            e.refset_name = use_sets ? set : "";
            e.gco_detail_id = -1;
            e.occ_tag = (tag_t)-1;
            e.body_tag = body;
            e.start_ngco = start;
            e.end_ngco = end;
            if (append_ipart(e) != 0)
                return 0;
            used = (long)ipart_list.size() - 1;
        }
        *entry = used;
    }
    return 0;
}

// Builds the solid of a body and, except for promotions, wraps it in a detail. Returns 0 on
// success, -99 if the body is in no reference set or the detail can't be made, or else the
// non-zero status of the feature processing.
int process_body_into_csg(tag_t body, tag_t body2, const extract_body *record, gco_block *store, int *ngco, int layer,
                          int colour, uf_list_p_t features, Feature_process_list *head, int *csg_id,
                          const char *part_file)
{
    const int start = *ngco;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - 'process_body_into_csg'\n");
        print_part_struc();
    }
    std::vector<std::string> sets;
    if (!ask_refsets(body, &sets)) {
        // Nothing else would carry it: the body is read through Parasolid.
        progress_warning("<FEAT> - warning - Body Tag %d is NOT a refset member\n", (int)body);
        return -99;
    }
    trace_refsets("Body Tag", body, sets);
    // Only a name starting with PROMOTION turns the detail off; a LINKED_BODY record still gets
    // one, and so does a call without a record. Without a detail, the solid is left to the caller
    // through `csg_id`.
    const bool with_detail = record == nullptr || record->extract_name.compare(0, 9, "PROMOTION") != 0;
    int detail = -1;
    long entry = -1;
    if (with_detail)
        update_part_struc(part_file, body, start, sets, &detail, &entry);
    // The entry of a parent whose link detail is made keeps naming that
    // detail (the links' dittos place it, and its members are generators):
    // the body's own detail is not noted over it.
    if (detail != -1)
        entry = -1;
    const int n = feature_count(features);
    if (qxl_debug_set)
        progress_debug("<FEAT> - No. of features in extract_feature_list = %d\n", n);
    int status = process_features_into_csg(body, body2, store, ngco, layer, colour, n, features, head, csg_id);
    if (status != 0)
        return status;
    if (!with_detail) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - Detail NOT created - PROMOTIONS/LINKED_BODY in body\n");
        return 0;
    }
    // This must run before the detail is made: make_body_detail gathers the entries that follow
    // the solid, and expressions or sketches read later would be left out.
    read_detail_extras(store, ngco, body);
    if (qxl_debug_set) {
        progress_debug("<FEAT> - NOT setting CSG '%d' to ENTITY_USAGE_GENERATOR\n", *csg_id);
        print_csg_history(store->gco_data, store->num_ents, *csg_id);
    }
    // The body tag keeps the details of several bodies of one part apart: body 5012 of
    // "bracket.prt" gives "bracket_5012.prt".
    const std::string name = bare_part_name(part_file) + "_" + std::to_string((int)body) + ".prt";
    if (qxl_debug_set)
        progress_debug("<FEAT> - det_part_name = %s\n", name.c_str());
    int d = make_body_detail(store, *csg_id, layer, body, name, entry, start);
    if (d < 0)
        return -99;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - Detail gco id %d created for ref CSG id %d\n", d, *csg_id);
        progress_debug("<FEAT> - feat struc after detail create\n");
        print_part_struc();
    }
    *ngco = store->num_ents;
    return 0;
}

// Makes the detail that a link's ditto refers to and stores its id in the record, if there is one.
// A return of 0 doesn't mean that a solid was built: when an existing detail is reused, `csg_id`
// and `ngco` are left as they came.
int process_extract_body_into_detail(tag_t body, tag_t parent, extract_body *record, gco_block *store, int *ngco,
                                     int layer, int colour, uf_list_p_t features, Feature_process_list *head,
                                     int *csg_id, const char *part_file)
{
    const int start = *ngco;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - Part struc @ 'process_extract_body_into_detail'\n");
        print_part_struc();
    }
    // Several links may copy the same parent. The first one builds the detail and the later ones
    // pick up its id here, so the geometry is not stored twice.
    for (const ipart_entry &p : ipart_list) {
        if (p.body_tag == parent && p.gco_detail_id != -1) {
            progress_debug("<FEAT> - Body '%d' already processed - detail = %d\n", (int)parent, p.gco_detail_id);
            if (record != nullptr)
                record->detail_id = p.gco_detail_id;
            return 0;
        }
    }
    long entry = -1;
    // When the body is its own parent, no entry is looked up, `entry` stays -1 and the new detail
    // is known only through the record.
    if (parent != body) {
        std::vector<std::string> sets;
        if (!ask_refsets(parent, &sets)) {
            // The link's ditto needs the detail all the same: it is
            // recorded under no reference set.
            progress_warning("<FEAT> - warning - Body tag %d is NOT a refset member\n", (int)parent);
            sets.assign(1, "None");
        } else {
            trace_refsets(" Body tag", parent, sets);
        }
        int detail = -1;
        update_part_struc(part_file, parent, start, sets, &detail, &entry);
        if (detail != -1) {
            if (record != nullptr)
                record->detail_id = detail;
            return 0;
        }
    }
    const int n = feature_count(features);
    if (qxl_debug_set)
        progress_debug("<FEAT> - no. of features in extract_feature_list = %d\n", n);
    int status = process_features_into_csg(body, parent, store, ngco, layer, colour, n, features, head, csg_id);
    if (status != 0)
        return status;
    read_detail_extras(store, ngco, parent);
    // The solid's usage has to be set here, because make_body_detail changes only the entries
    // after it. The index is valid only once the feature processing has returned 0.
    store->gco_data[*csg_id].header->usage = 'g';
    if (qxl_debug_set)
        progress_debug("<FEAT> - setting CSG '%d' to ENTITY_USAGE_GENERATOR\n", *csg_id);
    // The "_xb" ending keeps this name different from the one process_body_into_csg would give the
    // same body: "bracket_5012_xb.prt" against "bracket_5012.prt".
    const std::string name = bare_part_name(part_file) + "_" + std::to_string((int)parent) + "_xb.prt";
    if (qxl_debug_set)
        progress_debug("<FEAT> - extract body det_part_name = %s\n", name.c_str());
    int d = make_body_detail(store, *csg_id, layer, parent, name, entry, start);
    if (d < 0)
        return -99;
    if (record != nullptr)
        record->detail_id = d;
    if (qxl_debug_set)
        progress_debug("<FEAT> - detail gco id %d created for CSG id %d\n", d, *csg_id);
    *ngco = store->num_ents;
    return 0;
}

// Reads one body's features into the store, by way of the link reader if any feature tag is
// negative and directly otherwise. Returns 0 or -99. The feature list is owned here and is
// released on each path once it has been obtained.
int read_body_history_into_store(Feature_process_list *, tag_t body, int layer, int colour, gco_block *store,
                                 Feature_process_list *head, int *csg_id)
{
    uf_list_p_t features = nullptr;
    if (check_uf_status("Failure to get body feature list", UF_MODL_ask_body_feats(body, &features)) != 0)
        return -99;
    const int n = feature_count(features);
    // Remembered as the point to roll back to if the body fails, and as the start of the range for
    // the attributes.
    const int start = store->num_ents;
    int ngco = start;
    int status = 0;
    // Negative tags mark the link features: 310, -455, 472 and -480 give 2. The count has to be
    // ready before the calls below, which lead to update_part_struc.
    extract_body_count = 0;
    for (const Feature_process_list *p = head; p != nullptr; p = p->next)
        extract_body_count += p->tag < 0;
    if (extract_body_count > 0) {
        status = read_link_body_history(body, &features, layer, colour, store, &ngco, head, csg_id);
        // The caller sees success with a solid id of -1, meaning that this body has no solid of
        // its own. The attribute step is skipped for the same reason.
        if (status == 1) {
            // A parent copied whole: its detail stands for it.
            UF_MODL_delete_list(&features);
            *csg_id = -1;
            return 0;
        }
    } else {
        std::vector<std::string> sets;
        if (ask_refsets(body, &sets)) {
            trace_refsets("Body tag", body, sets);
            int detail = -1;
            long entry = -1;
            update_part_struc(input_part_path.c_str(), body, start, sets, &detail, &entry);
        } else if (qxl_debug_set) {
            progress_debug("<FEAT> - Body tag %d is NOT a refset member\n", (int)body);
        }
        if (qxl_debug_set)
            progress_continue("<FEAT> - calling process_features_into_csg for body %d\n", (int)body);
        status = process_features_into_csg(body, NULL_TAG, store, &ngco, layer, colour, n, features, head, csg_id);
    }
    UF_MODL_delete_list(&features);
    // Only -99 drops the body, and all entries added since `start` go with it, so a half-read body
    // doesn't stay in the store.
    if (status == -99) {
        erase_entries_from(store, start);
        return -99;
    }
    if (translator_options.mprops == 11295 && !translator_options.mprops_off) {
        // The range normally covers everything read for this body, with `end` one past the last
        // entry. If the body has a detail, it shrinks to the solid alone: for solid 240 it is 240
        // to 241, which leaves out the detail and its other members.
        int first = start, end = store->num_ents;
        for (const ipart_entry &p : ipart_list)
            if (p.body_tag == body && p.gco_detail_id >= 0) {
                first = *csg_id;
                end = first + 1;
            }
        if (qxl_debug_set)
            progress_debug("<FEAT> - adding mprops for body '%d' - gco range %d - %d\n", (int)body, first, end);
        add_csg_mprops_attrs(body, first, end, store->gco_data, head);
    }
    return 0;
}
