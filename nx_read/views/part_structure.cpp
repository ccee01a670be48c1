// The part structure list of the assembly walk and the services around
// details: the detail look-up of a component, the listing, reference sets
// by name, the naming attributes of a detail and the structure read's
// summary table.
#include "nx_read/views/part_structure.h"
#include "nx_read/views/assembly_reader.h"
#include "nx_read/views/feature_lists.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/output_packaging.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {

const int ATTR_REFASSYNAME_CODE = 21101;
const int ATTR_REFERENCE_SET_CODE = 21105;
const int ATTR_REF_SET_CODE = 20160309;

// The entries by part name; follows ipart_list, which read_nx_part empties.
struct part_index {
    // Holds indices rather than pointers, which stay valid when ipart_list grows and moves its
    // entries.
    std::unordered_map<std::string, std::vector<size_t>> by_name;
    // The first `indexed` entries of ipart_list are in by_name; the rest still wait for
    // sync_index.
    size_t indexed = 0;
    std::string last_name;  // of the last entry indexed
} index_of_parts;

// Brings the index up to date by adding only what was appended since the last call: with 3 indexed
// and 5 in the list, entries 3 and 4 are added. Going upwards keeps each name's indices in list
// order.
void sync_index(void)
{
    part_index &x = index_of_parts;
    // A list emptied and filled again (the next read of the process) is
    // indexed anew, also when it is as long as before.
    if (x.indexed > ipart_list.size() || (x.indexed > 0 && ipart_list[x.indexed - 1].part_name != x.last_name)) {
        x.by_name.clear();
        x.indexed = 0;
    }
    for (; x.indexed < ipart_list.size(); x.indexed++)
        x.by_name[ipart_list[x.indexed].part_name].push_back(x.indexed);
    if (x.indexed > 0)
        x.last_name = ipart_list[x.indexed - 1].part_name;
}

// The text after the last folder separator ('\' or '/').
std::string after_last_separator(const std::string &s)
{
    // Handles mixed separators: "a\b/c.prt" gives "c.prt". Text without a separator comes back
    // whole, and text ending in one gives an empty string.
    size_t at = s.find_last_of("\\/");
    return at == std::string::npos ? s : s.substr(at + 1);
}

// The name must be longer than the extension, so cutting four characters never leaves it empty.
bool ends_in_prt_any_case(const std::string &s)
{
    return s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".prt") == 0;
}

}  // namespace

bool walk_trace(void)
{
    return qxl_debug_set;
}

int append_ipart(const ipart_entry &entry)
{
    // Running out of memory becomes a status here, so callers need no exception handling of their
    // own for it.
    try {
        ipart_list.push_back(entry);
        sync_index();
    } catch (const std::bad_alloc &) {
        return -1;
    }
    return 0;
}

// The reference points into the index, or to a shared empty list for an unknown name. Appending
// entries or refilling the list can change or drop what it refers to, so a caller that does so
// while looping must copy it first, as matching_entry does by its own vector.
const std::vector<size_t> &ipart_entries_named(const std::string &part_name)
{
    static const std::vector<size_t> none;
    sync_index();
    auto it = index_of_parts.by_name.find(part_name);
    return it == index_of_parts.by_name.end() ? none : it->second;
}

bool ipart_in_arrangement(const ipart_entry &entry, tag_t arrangement)
{
    return !translator_options.read_arrangements || entry.arrangement == arrangement;
}

tag_t ipart_arrangement_of(tag_t part_occ)
{
    tag_t used = NULL_TAG;
    // A failed query is treated like an occurrence without an arrangement. Under read_arrangements
    // NULL_TAG is still compared as a key, so it then matches only entries that were stored with
    // NULL_TAG.
    if (!translator_options.read_arrangements || part_occ == NULL_TAG ||
        UF_ASSEM_ask_used_arrangement(part_occ, &used) != 0)
        return NULL_TAG;
    return used;
}

// Goes through the entries of the part name, filters them by occurrence, reference set and
// arrangement, then looks the detail found up among the extracted bodies to tell its kind.
int find_part_struc_detail(const char *part_name, tag_t occ, const char *refset, int *detail_id, bool quiet)
{
    translator_option_state *o = &translator_options;
    bool trace = walk_trace();
    if (trace) {
        progress_debug("refset_name = %s\n", refset);
        print_extract_body_info(nullptr);
    }
    int id = -1;
    bool found = false;
    const tag_t arrangement = ipart_arrangement_of(occ);
    for (size_t i : ipart_entries_named(part_name)) {
        const ipart_entry &e = ipart_list[i];
        if (trace)
            progress_debug("ipart->part_name = %s, refset_name = %s,gco_detail_id = %d, occ_tag = %d\n",
                           e.part_name.c_str(), e.refset_name.c_str(), e.gco_detail_id, (int)e.occ_tag);
        if ((o->unique_occ && e.occ_tag != occ) || (o->ref_set && e.refset_name != refset) ||
            !ipart_in_arrangement(e, arrangement))
            continue;
        if (trace)
            progress_debug("  match in part_struc, detail_id = %d\n", e.gco_detail_id);
        // There is no break, so the last settled match wins, unlike matching_entry, which takes
        // the first open one. An id of -2, a part that gave nothing, also counts as found and is
        // handed to the caller.
        if (e.gco_detail_id != -1) {
            id = e.gco_detail_id;
            found = true;
        }
    }
    if (!found) {
        if (!quiet)
            progress_error("Error obtaining detail number for ditto\n");
        return -1;
    }
    if (trace)
        progress_debug("<FEAT> - detail id = %d\n", id);
    // A detail is ordinary unless an extracted body of it has a name starting with one of the two
    // prefixes. rfind with position 0 tests the start only: "PROMOTION_2" gives 0, "MY_PROMOTION"
    // leaves 1.
    int kind = 1;
    for (const extract_body &x : feature_extract_bodies) {
        if (x.detail_id != id || x.extract_name.empty())
            continue;
        if (x.extract_name.rfind("PROMOTION", 0) == 0) {
            if (trace)
                progress_debug("<FEAT> - Detail '%d' is a PROMOTION detail id\n", id);
            kind = 0;
            break;
        }
        if (x.extract_name.rfind("LINKED_BODY", 0) == 0) {
            if (trace)
                progress_debug("<FEAT> - Detail '%d' is a LINKED_BODY detail id\n", id);
            kind = 0;
            break;
        }
    }
    *detail_id = id;
    return kind;
}

int print_part_struc(void)
{
    if (ipart_list.empty())
        return 0;
    progress_debug(" Part struc\n");
    for (const ipart_entry &e : ipart_list) {
        progress_debug(" ipart->part_name = %s\n", e.part_name.c_str());
        progress_debug(" ipart->refset_name = %s\n", e.refset_name.c_str());
        progress_debug(" ipart->gco_detail_id = %d\n", e.gco_detail_id);
        progress_debug(" ipart->occ_tag = %d\n", (int)e.occ_tag);
        progress_debug(" ipart->body_tag = %d\n", (int)e.body_tag);
        progress_debug(" ipart->start_ngco = %d\n", e.start_ngco);
        progress_debug(" ipart->end_ngco = %d\n", e.end_ngco);
    }
    return 0;
}

// Searches in two passes: first through the objects of type 64 comparing names, then through the
// objects of that name comparing types. The error is reported only when both fail. A null name is
// searched as an empty one.
tag_t find_ref_set_by_name(const char *name)
{
    std::string wanted = name ? name : "";
    tag_t t = NULL_TAG;
    // The tag passed in is the place to go on from: NULL_TAG starts the cycle, and NULL_TAG coming
    // back ends it. A failed call also ends this pass, and the second one still runs.
    while (check_uf_status("Asking object of type reference set", UF_MODL_ask_object(64, 0, &t)) == 0 &&
           t != NULL_TAG) {
        char found[UF_OBJ_NAME_BUFSIZE] = "";
        int length = 0;
        get_ug_obj_name(&t, &length, found);
        if (wanted == found)
            return t;
    }
    tag_t named = NULL_TAG;
    while (check_uf_status("UF_OBJ_cycle_by_name on refset", UF_OBJ_cycle_by_name(wanted.c_str(), &named)) == 0 &&
           named != NULL_TAG) {
        int type = 0, subtype = 0;
        if (check_uf_status("UF_OBJ_ask_type_and_subtype on refset",
                            UF_OBJ_ask_type_and_subtype(named, &type, &subtype)) != 0)
            break;
        // Objects of other types can share the name, so the type is checked before a tag is
        // accepted; the others are only traced.
        if (type == 64)
            return named;
        if (walk_trace())
            progress_debug("INFO : object '%d', (name '%s') is type %d\n", (int)named, wanted.c_str(), type);
    }
    progress_error("Error getting ref set info\n");
    return NULL_TAG;
}

// Writes three texts: the full name as REFASSYNAME, the mapped base name as MPARTNAME, and a
// shorter name through add_tag_attribute. Failures before the last step do not change the returned
// status.
int add_detail_name_attributes(const char *det_part_name, const char *top_path, gco_data *entries, int index)
{
    std::string full = det_part_name ? det_part_name : "";
    bool trace = walk_trace();
    if (!full.empty())
        add_text_attribute_k_u(entries, index, ATTR_REFASSYNAME_CODE, "REFASSYNAME", full.c_str(), 'k');
    std::string base = after_last_separator(full);
    if (ends_in_prt_any_case(base))
        base.resize(base.size() - 4);
    if (trace)
        progress_debug("Detail name before processing = \"%s\"\n", base.c_str());
    // The mapped name is heap memory that this function must free, so it is copied into a string
    // first. On null the unmapped base name is used.
    char *mapped = map_output_name(base.c_str());
    std::string mapped_name = mapped ? mapped : base;
    free(mapped);
    if (trace) {
        progress_debug("Detail name after processing = \"%s\"\n", mapped_name.c_str());
        progress_debug("INFO : UG name '%s' stored as MPARTNAME attr\n", mapped_name.c_str());
    }
    if (add_text_attribute_k_u(entries, index, ATTR_MPARTNAME, "MPARTNAME", mapped_name.c_str(), 'k') != 0)
        progress_error("Error in creation of MPARTNAME attribute for detail %s\n", full.c_str());
    // The name: what follows the input part's name in the detail's, when
    // the detail is named after the input part; else the mapped name.
    std::string b1 = full;
    // Only the lower-case extension is cut here, which is the form detail_part_name produces.
    if (b1.size() >= 4 && b1.compare(b1.size() - 4, 4, ".prt") == 0)
        b1.resize(b1.size() - 4);
    b1 = after_last_separator(b1);
    std::string b2 = after_last_separator(top_path ? top_path : "");
    std::string name = mapped_name;
    // For "/w/top_arm.prt" and a top path of "/w/top", b1 is "top_arm" and b2 "top"; the rest
    // "_arm" loses its underscore and the name becomes "arm". For "/w/top.prt" the rest is empty
    // and the mapped name stays. An empty b2 is excluded because find would match it at 0.
    size_t at = b2.empty() ? std::string::npos : b1.find(b2);
    if (at != std::string::npos) {
        std::string rest = b1.substr(at + b2.size());
        if (!rest.empty() && rest[0] == '_')
            rest.erase(0, 1);
        // A detail is never left without a name.
        if (!rest.empty())
            name = rest;
    }
    int status = add_tag_attribute(entries, index, name.c_str());
    if (status != 0)
        progress_error("Error adding name to detail %d\n", index);
    return status;
}

int add_reference_set_attribute(const char *name, gco_data *entries, int index)
{
    if (walk_trace())
        progress_debug("INFO : Reference Set name '%s' stored as REFERENCE_SET attr\n", name);
    int status = add_text_attribute_k_u(entries, index, ATTR_REFERENCE_SET_CODE, "REFERENCE_SET", name, 'k');
    if (status != 0)
        progress_error("Error in creation of REFERENCE_SET attribute for detail %d\n", index);
    return status;
}

int add_ref_set_attribute(gco_data *entries, int index, const char *name)
{
    int row = -1;
    // An existing REF_SET is kept and -2 returned, so a second call neither replaces nor doubles
    // it. A store failure gives -1.
    if (entries[index].attributes && get_attribute_index(entries, index, ATTR_REF_SET_CODE, &row) == 0)
        return -2;
    return add_text_attribute_k_u(entries, index, ATTR_REF_SET_CODE, "REF_SET", name, 'k') == 0 ? 0 : -1;
}

int print_struct_parts_summary(void)
{
    if (struct_parts.empty())
        return 0;
    const char *bar =
        "|----------------------------------------------------------------------------------------------|\n";
    progress_info("\n");
    progress_info("%s", bar);
    progress_info("|     Part Processing Summary                                                                  |\n");
    progress_info("%s", bar);
    progress_info("| Ditto id | Detail id | UG Part File Name                   | Reference Set Name              |\n");
    progress_info("%s", bar);
    // Each part gets one block closed by a bar. With ditto ids 4 and 9 the first row shows 4 with
    // the detail, file and reference set, and a second row shows 9 alone.
    for (const struct_part &p : struct_parts) {
        std::string file = after_last_separator(p.part_name);
        if (p.ditto_ids.empty()) {
            // The widths only pad: a file name over 36 characters is printed whole and pushes the
            // columns after it to the right.
            progress_info("| NO DITTO |%7d    | %-36s| %-32s|\n", p.gco_detail_id, file.c_str(), p.refset_name.c_str());
        } else {
            progress_info("|%7d   |%7d    | %-36s| %-32s|\n", p.ditto_ids[0], p.gco_detail_id, file.c_str(),
                          p.refset_name.c_str());
            for (size_t i = 1; i < p.ditto_ids.size(); i++)
                progress_info(
                    "|%7d   |           |                                     |                                 |\n",
                    p.ditto_ids[i]);
        }
        progress_info("%s", bar);
    }
    progress_info("\n");
    return 0;
}
