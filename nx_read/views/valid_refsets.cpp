// The valid reference sets of an assembly, in post-order of its occurrences.
#include "nx_read/views/valid_refsets.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"

#include <string>

// Walks the occurrence tree of an assembly and keeps, in one global list, each part name together
// with the reference set name it is used with. collect_valid_refsets empties the list and starts
// at the root occurrence; the recursion handles the children before their parent, and
// add_to_valid_refsets drops repeats and may rewrite an entry already listed. The recursive
// function and the adding function work on whatever the list holds, so a fresh result needs
// collect_valid_refsets as the entry point.
std::vector<valid_refset> valid_refsets;

int collect_valid_refsets(tag_t part)
{
    valid_refsets.clear();
    tag_t root = UF_ASSEM_ask_root_part_occ(part);
    return root == NULL_TAG ? 0 : collect_valid_refsets_of_occ(root);
}

int collect_valid_refsets_of_occ(tag_t occ)
{
    translator_option_state *o = &translator_options;
    if (occ == NULL_TAG)
        return 0;
    char part[MAX_FSPEC_BUFSIZE] = "", rs[MAX_ENTITY_NAME_SIZE + 1] = "", name[MAX_ENTITY_NAME_SIZE + 1] = "";
    double origin[3], matrix[9], transform[4][4];
    int status = UF_ASSEM_ask_component_data(occ, part, rs, name, origin, matrix, transform);
    std::string r = rs;
    // The forced name replaces any name but "Empty". An occurrence that already has the forced
    // name skips this branch, so the facet replacement below can still apply to it.
    if (o->force_ref_set && o->force_ref_set[0] && r != o->force_ref_set && r != "Empty") {
        r = o->force_ref_set;
        if (qxl_debug_set)
            progress_debug("FORCE_REF_SET: Part name %s refset_name = %s\n", part, r.c_str());
    } else if (o->facet_ref_set && o->facet_ref_set[0] && r == "FACET") {
        r = o->facet_ref_set;
        if (qxl_debug_set)
            progress_debug("FACET_REF_SET: Part name %s refset_name = %s\n", part, r.c_str());
    }
    tag_t *children = nullptr;
    int n = UF_ASSEM_ask_part_occ_children(occ, &children);
    int result = status;
    for (int i = 0; i < n; i++)
        result = collect_valid_refsets_of_occ(children[i]);
    UF_free(children);
    // The names are used only after a successful query, so a failed one adds no pair, although its
    // children have been walked all the same.
    if (status == 0)
        add_to_valid_refsets(part, occ, r.c_str(), n > 0 ? 1 : 0);
    return result;
}

int add_to_valid_refsets(const char *part_name, tag_t occ, const char *refset_name, int has_children)
{
    translator_option_state *o = &translator_options;
    std::string r = refset_name;
    bool present = false;
    for (valid_refset &e : valid_refsets) {
        if (e.part_name != part_name)
            continue;
        // With a single reference set asked for, a second, different name for a listed part adds
        // no entry: with BODY listed, SOLID arriving and MODEL as the option, the entry becomes
        // MODEL and the call returns 0.
        if (o->single_ref_set && o->single_ref_set[0] && r != e.refset_name) {
            if (qxl_debug_set) {
                progress_debug("SINGLE REF SET: Part %s existing ref set %s new %s\n", part_name, e.refset_name.c_str(),
                               r.c_str());
                progress_debug("SINGLE REF SET: Part %s ref set %s\n", part_name, o->single_ref_set);
            }
            e.refset_name = o->single_ref_set;
            present = true;
            break;
        }
        // "Empty" with read_empty_parts off matches any entry of the same part, so it counts as
        // present here and reaches the validity test below only when the part is not listed yet.
        if (r != e.refset_name && (r != "Empty" || o->read_empty_parts))
            continue;
        present = true;
        break;
    }
    if (present) {
        if (qxl_debug_set)
            progress_debug("       refset '%s' for part '%s', Instance '%d' already in refset struct\n", refset_name,
                           part_name, (int)occ);
        return 0;
    }
    if (r == "Empty" && !o->read_empty_parts) {
        if (qxl_debug_set)
            progress_debug("       refset '%s' for part '%s', Instance '%d' is invalid\n", refset_name, part_name,
                           (int)occ);
        return 0;
    }
    bool first = valid_refsets.empty();
    try {
        valid_refsets.push_back({r, part_name, occ, has_children});
    } catch (...) {
        progress_error(first ? "<Error> - malloc failure while alloc 'valid_refsets' struct\n"
                             : "<Error> - malloc failure while adding to 'valid_refsets' struct\n");
        return -1;
    }
    if (qxl_debug_set)
        progress_debug("Adding refset '%s' for part '%s', Instance '%d' to refset struct\n", refset_name, part_name,
                       (int)occ);
    return 1;
}

int valid_refsets_count(void)
{
    return (int)valid_refsets.size();
}
