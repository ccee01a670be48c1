// The reference sets an NX object stands in, asked of its body for a
// feature, with the sets' names as NX gives them.
#include "nx_read/core/reference_sets.h"

#include <cstdlib>

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {
// QXL_DEBUG as a number: above 1 the sets are dumped.
int reference_set_debug(void)
{
    const char *v = getenv("QXL_DEBUG");
    // Unset or non-numeric text both give 0, which keeps the dumps off.
    return v ? atoi(v) : 0;
}

// The object itself, or the body of a feature that has one.
tag_t object_asked(tag_t object, int debug)
{
    int type = 0, subtype = 0;
    // When the type cannot be asked, the object is taken as it stands, just like one that is not a
    // feature.
    if (check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0 ||
        type != UF_feature_type)
        return object;
    char *name = nullptr;
    if (check_uf_status("UF_MODL_ask_feat_name", UF_MODL_ask_feat_name(object, &name)) == 0) {
        if (debug)
            progress_debug("<INFO> - Tag %d is feature (name '%s')\n", (int)object, name ? name : "");
        // NX allocated the name for this call, so it is given back with UF_free and not free().
        UF_free(name);
    }
    tag_t body = NULL_TAG;
    // A feature without a body falls through to its own tag, so the membership question is still
    // asked of something.
    if (UF_MODL_ask_feat_body(object, &body) == 0 && body != NULL_TAG)
        return body;
    return object;
}

// The set's name; a set whose data NX cannot give is named "Unknown", so
// that every name the callers compare is a text.
std::string set_name(tag_t set, int debug)
{
    char name[MAX_ENTITY_NAME_SIZE + 1] = "";
    double origin[3] = {0, 0, 0}, matrix[9] = {0};
    int n = 0;
    tag_t *members = nullptr;
    if (check_uf_status("UF_ASSEM_ask_ref_set_data",
                        UF_ASSEM_ask_ref_set_data(set, name, origin, matrix, &n, &members)) != 0)
        return "Unknown";
    if (debug > 1) {
        progress_debug("rname = %s\n", name);
        progress_debug("  Ref Origin = %f %f %f\n", origin[0], origin[1], origin[2]);
        progress_debug("  Ref tra = :\n");
        // The nine matrix values are printed three to a row: r = 1 shows elements 3, 4 and 5.
        for (int r = 0; r < 3; r++)
            progress_debug(" (%d) %f (%d) %f (%d) %f\n", 3 * r, matrix[3 * r], 3 * r + 1, matrix[3 * r + 1], 3 * r + 2,
                           matrix[3 * r + 2]);
        progress_debug("No of ref set members = %d\n", n);
        for (int i = 0; i < n; i++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype);
            progress_debug("member (%d) %d, type %d stype %d\n", i, (int)members[i], type, subtype);
        }
    }
    // The members serve only the dump above, but NX hands the array over in every case, so it is
    // released whatever the debug level.
    if (members)
        UF_free(members);
    return name;
}
}  // namespace

// On success the caller owns the tag array, which is NX memory for UF_free. names[i] belongs to
// ref_sets[i], except for the lone "None", which has no tag.
bool get_ref_sets_of_obj_ug(tag_t object, int *count, tag_t **ref_sets, std::vector<std::string> *names)
{
    *count = 0;
    *ref_sets = nullptr;
    names->clear();
    const int debug = reference_set_debug();
    const tag_t asked = object_asked(object, debug);
    logical member = false;
    // A failed question counts as no membership, so the caller gets "None" and true, not an error.
    if (check_uf_status("UF_ASSEM_is_ref_set_member", UF_ASSEM_is_ref_set_member(asked, &member)) != 0)
        member = false;
    tag_t *sets = nullptr;
    int n = 0;
    if (member) {
        if (debug > 1)
            progress_debug("UG tag id %d is a ref_set member\n", (int)asked);
        if (check_uf_status("UF_ASSEM_ask_ref_sets", UF_ASSEM_ask_ref_sets(asked, &n, &sets)) != 0)
            n = 0;
        if (debug)
            progress_debug("No of refsets a member of = %d\n", n);
    } else if (debug > 1) {
        progress_debug("UG tag id %d is NOT a ref_set member\n", (int)object);
    }
    try {
        for (int i = 0; i < n; i++) {
            if (debug)
                progress_debug("refset tag %d = %d\n", i + 1, (int)sets[i]);
            names->push_back(set_name(sets[i], debug));
        }
        // The list of names is thus never empty on success.
        if (n == 0)
            names->push_back("None");
    } catch (...) {
        // Only the growth of the names can throw here. The outputs still hold the 0 and null set
        // at the start, because they are assigned after this block.
        progress_error(n > 0 ? "Error - malloc'ing \n" : "Error - malloc'ing ref_names\n");
        names->clear();
        UF_free(sets);
        return false;
    }
    // Without sets the count below becomes 1 for the name "None" while the tag array is null, so a
    // caller must test the array before indexing it by the count.
    if (n == 0 && sets) {
        UF_free(sets);
        sets = nullptr;
    }
    *count = n == 0 ? 1 : n;
    *ref_sets = sets;
    return true;
}
