// Solid and sheet bodies of a saved part kept in its model reference set,
// and the component data of the top part's occurrences, each instance's
// user attributes copied onto its occurrence.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reference_sets.h"
#include "nx_write/core/attribute_transfer.h"
#include "nx_write/features/assembly_occurrences.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {

// Settles on one model reference set and fills it, then separately walks an occurrence tree.
// check_solid_ref_sets_ug takes the set found by subtype, or creates one under the customer
// default name, cycles the part's bodies and adds in a single call those that
// is_body_in_ref_set_ug does not find there. process_component_data_ug starts at the root part
// occurrence and recurses through the children. The two paths share no state beyond the
// environment switch for extra logging.
bool diagnostics()
{
    // Presence alone counts: QXL_DEBUG set to "0" or to an empty text switches the diagnostics on
    // as well.
    return getenv("QXL_DEBUG") != nullptr;
}

// The model reference set (the first of subtype 5) and its name, or
// NULL_TAG.
tag_t find_model_ref_set(tag_t part, std::string *name, int *status)
{
    // The cycle call takes the previous tag and answers the next, so the search has to start from
    // NULL_TAG; NULL_TAG coming back means the part has no more sets.
    tag_t set = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_reference_set_type, &set) == 0 && set != NULL_TAG) {
        int type = 0, subtype = 0;
        *status = UF_OBJ_ask_type_and_subtype(set, &type, &subtype);
        char text[UF_OBJ_NAME_BUFSIZE] = "";
        *status = check_uf_status("UF_OBJ_ask_name", UF_OBJ_ask_name(set, text));
        if (diagnostics())
            progress_debug("ref tag %d is type %d, subtype %d, name '%s'\n", (int)set, type, subtype, text);
        // The subtype decides, not the name: a set that bears the default name but has another
        // subtype is passed over.
        if (subtype != UF_reference_design_model_subtype)
            continue;
        *name = text;
        if (diagnostics()) {
            char set_name[MAX_ENTITY_NAME_SIZE + 1] = "";
            double origin[3] = {0, 0, 0}, matrix[9] = {0};
            int n = 0;
            tag_t *members = nullptr;
            *status = check_uf_status("UF_ASSEM_ask_ref_set_data",
                                      UF_ASSEM_ask_ref_set_data(set, set_name, origin, matrix, &n, &members));
            if (*status == 0) {
                progress_info("Model refset tag = %d, UF_reference_design_model_subtype : %s\n", (int)set, text);
                progress_info("origin = %f %f %f\n", origin[0], origin[1], origin[2]);
                progress_info("matrix = %f %f %f\n", matrix[0], matrix[1], matrix[2]);
                progress_info("         %f %f %f\n", matrix[3], matrix[4], matrix[5]);
                progress_info("         %f %f %f\n", matrix[6], matrix[7], matrix[8]);
                progress_info("Num ref set members = %d\n", n);
                // Ten tags go on a line: with n = 12 the breaks follow i = 9 and i = 11.
                for (int i = 0; i < n; i++)
                    progress_continue("%d%c", (int)members[i], (i + 1) % 10 == 0 || i + 1 == n ? '\n' : ' ');
                UF_free(members);
            }
        }
        return set;
    }
    // The name is left as the caller set it, so check_solid_ref_sets_ug still holds the customer
    // default when it has to create the set.
    return NULL_TAG;
}

}  // namespace

int is_body_in_ref_set_ug(tag_t body, const char *name)
{
    int count = 0;
    tag_t *sets = nullptr;
    std::vector<std::string> names;
    // Sets that cannot be read count as no membership, so check_solid_ref_sets_ug goes on to add
    // the body.
    if (!get_ref_sets_of_obj_ug(body, &count, &sets, &names))
        return 0;
    if (diagnostics())
        progress_debug("body tag %d is a ref_set member of %d sets\n", (int)body, count);
    int found = 0;
    for (size_t i = 0; i < names.size() && !found; i++) {
        if (diagnostics())
            progress_debug("refset name %d = %s\n", (int)i + 1, names[i].c_str());
        // A null name matches nothing. The comparison is by exact name, and the first match ends
        // the loop.
        found = name && names[i] == name ? 1 : 0;
    }
    // Only the names are compared, but the tag array comes along with them and has to be released
    // here.
    UF_free(sets);
    return found;
}

int check_solid_ref_sets_ug(tag_t part)
{
    const bool debug = diagnostics();
    if (debug)
        progress_debug("\n<INFO> - Checking solid ref set info for part tag %d\n", (int)part);
    char *value = nullptr;
    int status = UF_get_customer_default("Assemblies_ModelReferenceSet", 0, &value);
    // Status 1 is reported as a missing customer default, other codes as UF errors. Either way the
    // function ends here, even if the part already has a model reference set.
    if (status != 0) {
        progress_error("ERROR - rc %d from UF_get_customer_default (Model Reference Set) \n", status);
        if (status < 0 || status > 1)
            check_uf_status("UF_get_customer_default", status);
        else
            progress_error("ERROR : No customer Model reference set has been supplied\n");
        return status;
    }
    std::string default_name = value ? value : "";
    UF_free(value);
    if (debug && !default_name.empty())
        progress_debug("<DEBUG> - Default model ref set is '%s'\n", default_name.c_str());

    // Starts as the default and is replaced by the name of a set that is found, so the membership
    // test below compares against the set really in use.
    std::string name = default_name;
    tag_t set = find_model_ref_set(part, &name, &status);
    const bool created = set == NULL_TAG;
    if (created) {
        if (default_name.empty()) {
            progress_error("No Model Reference sets exist, and no default name specified\n");
            progress_error("==> No reference set body processing done\n");
            return 1;
        }
        if (debug) {
            progress_debug("No model ref sets found, creating default named '%s'\n", name.c_str());
            progress_debug(" length = %d\n", (int)name.size());
        }
        // A new set gets the absolute origin and the identity matrix, and starts empty; its bodies
        // come with the one add call at the end.
        double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        status = check_uf_status("UF_ASSEM_create_ref_set",
                                 UF_ASSEM_create_ref_set(name.c_str(), origin, matrix, nullptr, 0, &set));
        if (status != 0)
            return status;
    }

    if (debug)
        progress_debug("<DEBUG> - cycling solid/sheet bodies in part tag %d\n", (int)part);
    // Bodies are gathered first and added after the cycle, so the set does not change while
    // membership in it is being tested.
    std::vector<tag_t> members;
    tag_t body = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body) == 0 && body != NULL_TAG) {
        int type = 0, subtype = 0;
        status = UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
        int body_type = 0;
        // Faces and edges share the solid type and differ by subtype; the body type is asked only
        // for subtype 0, the bodies themselves.
        if (subtype != 0 || UF_MODL_ask_body_type(body, &body_type) != 0 ||
            (body_type != UF_MODL_SOLID_BODY && body_type != UF_MODL_SHEET_BODY))
            continue;
        if (debug)
            progress_info("<INFO> - body tag %d is type %d\n", (int)body, body_type);
        if (UF_ASSEM_is_occurrence(body)) {
            if (debug)
                progress_info("<DEBUG> - solid tag %d is an occurence - skipping\n", (int)body);
            continue;
        }
        // A set created above has no members yet, so the test is needed only for a set that was
        // found.
        if (!created) {
            const int member = is_body_in_ref_set_ug(body, name.c_str());
            if (debug)
                progress_debug("<DEBUG> - body tag %d, is_member = %d\n", (int)body, member);
            if (member)
                continue;
        }
        if (debug)
            progress_debug("<DEBUG> - Adding body tag %d to list at pos %d\n", (int)body, (int)members.size());
        members.push_back(body);
    }
    if (!members.empty()) {
        if (debug)
            progress_debug("<DEBUG> - Adding %d bodies to def model refset '%s'\n", (int)members.size(), name.c_str());
        status = check_uf_status("UF_ASSEM_add_ref_set_members",
                                 UF_ASSEM_add_ref_set_members(set, (int)members.size(), members.data()));
    }
    return status;
}

int process_occ_component_data_ug(gco_data *entries, int num_ents, tag_t occurrence)
{
    int result = 0;
    char part_name[MAX_FSPEC_BUFSIZE] = "", refset[MAX_ENTITY_NAME_SIZE + 1] = "",
         instance_name[MAX_ENTITY_NAME_SIZE + 1] = "";
    double origin[3], matrix[9], transform[4][4];
    // If the component data cannot be read, this occurrence gets no attributes, but its children
    // are still visited.
    if (UF_ASSEM_ask_component_data(occurrence, part_name, refset, instance_name, origin, matrix, transform) == 0) {
        progress_debug("DEBUG: UF_ASSEM_ask_component_data for comp %d :\n", (int)occurrence);
        progress_debug("     :   refset_name = %s\n", refset);
        progress_debug("     :   part_name = %s, instance = %d, instance_name = %s\n", part_name, (int)occurrence,
                       instance_name);
        const tag_t instance = UF_ASSEM_ask_inst_of_part_occ(occurrence);
        progress_debug("UF_ASSEM_ask_inst_of_part_occ gives inst = %d\n", (int)instance);
        result = copy_instance_attrs_to_occ_ug(instance, occurrence);
    }
    tag_t *children = nullptr;
    const int n = UF_ASSEM_ask_part_occ_children(occurrence, &children);
    for (int i = 0; i < n; i++)
        result = process_occ_component_data_ug(entries, num_ents, children[i]);
    if (n <= 0)
        progress_debug("INFO : leaf node '%s', tag %d\n", part_name, (int)occurrence);
    // Each level of the recursion owns its own child array, which must outlive the loop above.
    UF_free(children);
    return result;
}

int process_component_data_ug(gco_data *entries, int num_ents, tag_t part)
{
    if (part == NULL_TAG)
        return 0;
    // A part without a root part occurrence has no component tree to walk, which counts as
    // success.
    const tag_t root = UF_ASSEM_ask_root_part_occ(part);
    if (root == NULL_TAG)
        return 0;
    return process_occ_component_data_ug(entries, num_ents, root);
}
