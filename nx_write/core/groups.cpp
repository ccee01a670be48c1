// Groups: GROUP entries written with their members, the composite curve
// of a group's curves, and the groups of the SET names. The SET names are
// gathered in one pass through a map from name to members, so a model of
// many sets costs no more than one walk of the store.
#include "nx_write/core/groups.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_features/nx_open_composite.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

namespace {

// Makes NX groups in two separate ways. A GROUP entry goes from wr_group_ug to write_group, which
// writes each member through process_entity, adds the resulting object to the group and may join
// the curves into a composite. wr_set_groups_ug instead writes no entities: it collects the tags
// that earlier writing left in tg_id, so it has to run after the entities are written. Failures on
// single members or sets mostly set the run's write error indicator or are logged, and the work
// goes on.
enum { GROUP_NAME_MAX = 128, SET_ATTRIBUTE = 11001 };

// Kept at file level because the nesting passes through process_entity, whose arguments carry no
// depth.
int g_group_depth = 0;  // GROUP entries being written, one inside the other

// Tells by NX type and subtype whether a curve may enter the composite. Curves of another kind are
// left out without counting as failures.
bool composite_kind(int type, int subtype)
{
    return (type == UF_line_type && (subtype == 0 || subtype == 2)) || type == UF_circle_type ||
           (type == UF_conic_type && subtype >= 2 && subtype <= 4);
}

// The SET text of an entry: its first attribute of code 11001 named "SET"
// or "set". 1 with the text, 0 without one, -1 when it holds no text.
int set_name_of(const gco_data *e, std::string *name)
{
    // The first attribute that matches decides, even when it turns out to hold no text; later SET
    // attributes are not looked at. The comparison is exact, so "Set" does not match.
    const attributes *list = e->attributes;
    for (int i = 0; list && list->items && i < list->count; ++i) {
        const Gco_attribute &a = list->items[i];
        if (a.code != SET_ATTRIBUTE || (strcmp(a.name, "SET") != 0 && strcmp(a.name, "set") != 0))
            continue;
        // The text pointer is read only once the type is 't' and there is at least one value.
        if (a.type != 't' || a.count < 1 || !a.values || !a.values[0].t)
            return -1;
        *name = a.values[0].t;
        return 1;
    }
    return 0;
}

// One member of a GROUP written as part of it; its NX object joins the
// group and, for a curve, the curve list.
void write_member(const char *name, gco_data *entries, int num_ents, int member, tag_t group, const char *group_name,
                  std::vector<tag_t> *curves)
{
    gco_data *m = &entries[member];
    char usage = m->header->usage;
    // A member marked 'g' is shown to process_entity as 'n'. The mark is put back before the
    // status is looked at, so the store keeps it when the write fails too.
    if (usage == 'g')
        m->header->usage = 'n';
    int status = process_entity(name, entries, num_ents, member, 1.0, nx_identity_placement);
    m->header->usage = usage;
    // A member that failed or got no NX object is left out, and the group carries on with the
    // rest.
    if (status != 0 || m->tg_id <= 0)
        return;
    // Copied before the feature step below changes tg_id, so the curve list and the group both get
    // the tag that process_entity stored.
    tag_t tag = (tag_t)m->tg_id;
    int t = m->header->entity_type;
    // Chosen by the store's entity type; composite_kind later narrows the list by the type of the
    // NX object.
    if (t == CONIC || t == STRING || t == PCURVE)
        curves->push_back(tag);
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    progress_debug("INFO : Adding member Tag %d Type (%d %d) to Group '%s' Tag %d\n", (int)tag, type, subtype,
                   group_name, (int)group);
    // For a feature, tg_id is moved from the feature to an object it produced. Each pass
    // overwrites the last, so objects 51 and 52 leave 52 in the store, while the group still
    // receives the feature itself.
    if (type == UF_feature_type) {
        int n = 0;
        tag_t *objects = nullptr;
        if (check_uf_status("UF_MODL_ask_feat_object", UF_MODL_ask_feat_object(tag, &n, &objects)) == 0) {
            for (int k = 0; k < n; ++k) {
                int ot = 0, os = 0;
                UF_OBJ_ask_type_and_subtype(objects[k], &ot, &os);
                progress_debug("INFO : Feat object Tag %d, (%d of %d) is type (%d %d)\n", (int)objects[k], k, n, ot,
                               os);
                m->tg_id = (int32_t)objects[k];
            }
            // The array was allocated by NX and belongs to the caller, so it is released with
            // UF_free.
            UF_free(objects);
        }
    }
    check_uf_status("UF_GROUP_add_member_to_group", UF_GROUP_add_member_to_group(tag, group));
}

// Entry type, name and colour are settled before any NX object is made, so those early returns
// have nothing to clean up. Once the group exists the result is 0, whatever happens to its
// members.
int write_group(const char *name, gco_data *entries, int num_ents, int index, tag_t *tag)
{
    gco_data *e = &entries[index];
    const detail *rd = (const detail *)e->entity;
    if (!e->header || e->header->entity_type != GROUP || !rd) {
        progress_error("ERROR: entity %d is type %d - not a GROUP \n", index,
                       e->header ? (int)e->header->entity_type : -1);
        return -1;
    }
    // Stays -1 when the entry has no colour attribute, and the group then keeps the colour NX gave
    // it.
    int colour = -1;
    int32_t kind = 0, value = 0;
    if (get_colour_attribute(entries, index, &kind, &value) == 0)
        map_gco_colour_ug(kind, value, &colour);
    char group_name[GROUP_NAME_MAX + 1] = "";
    if (copy_tag_attribute(entries, index, group_name, sizeof group_name) != 0) {
        progress_error("ERROR: gco GROUP (%d) has no name\n", index);
        return -1;
    }
    progress_info("INFO : Processing Group (gco id %d) '%s'\n", index, group_name);
    // NX puts new objects on the work layer, so this comes before the point and the group are
    // created.
    set_work_layer_ug(e->header->layer_number);

    // NX makes no empty group: a point at the origin holds its place.
    const double origin[3] = {0, 0, 0};
    tag_t placeholder = NULL_TAG, group = NULL_TAG;
    if (check_uf_status("UF_CURVE_create_point", UF_CURVE_create_point(origin, &placeholder)) != 0)
        return -1;
    if (check_uf_status("UF_GROUP_create_group (empty)", UF_GROUP_create_group(&placeholder, 1, &group)) != 0 ||
        group == NULL_TAG) {
        // Without a group the point would be left behind in the part as a stray object.
        UF_OBJ_delete_object(placeholder);
        return -1;
    }
    if (colour >= 0)
        check_uf_status("UF_OBJ_set_color", UF_OBJ_set_color(group, colour));
    check_uf_status("UF_OBJ_set_name", UF_OBJ_set_name(group, group_name));
    *tag = group;

    std::vector<tag_t> curves;
    // Members are indices into entries. A bad index is reported and skipped, so one broken
    // reference does not cost the whole group.
    for (int k = 0; rd->ents && k < rd->num_ents; ++k) {
        int member = rd->ents[k];
        if (member < 0 || member >= num_ents || !entries[member].header) {
            progress_error(
                "ERROR: gco GROUP (%d) names member %d outside the model - member not "
                "written\n",
                index, member);
            set_write_error_indicator();
            continue;
        }
        write_member(name, entries, num_ents, member, group, group_name, &curves);
    }
    // Done after the loop, when every member curve has its NX tag. A composite needs at least two
    // curves, and its failure marks the run but leaves the group in place.
    if (translator_options.composite_from_groups && curves.size() > 1 &&
        create_composite_curve_ug(curves.data(), (int)curves.size()) > 0)
        set_write_error_indicator();
    if (e->header->visible == 'n')
        check_uf_status("UF_OBJ_set_blank_status", UF_OBJ_set_blank_status(group, 1));
    // The point can go only now that the members are in, as the group must not be empty. It is
    // taken out of the group first and deleted only if that worked.
    if (check_uf_status("UF_GROUP_del_member_from_group", UF_GROUP_del_member_from_group(placeholder, group)) == 0)
        check_uf_status("UF_OBJ_delete_object", UF_OBJ_delete_object(placeholder));
    return 0;
}

}  // namespace

int wr_group_ug(const char *name, gco_data *entries, int num_ents, int index, tag_t *tag)
{
    *tag = NULL_TAG;
    // The outermost group enters with the counter at 0 and the 32nd level with 31; a 33rd finds 32
    // and is refused. This also ends a group that contains itself.
    if (g_group_depth >= GROUP_NESTING_MAX) {
        progress_error("ERROR: gco GROUP (%d) is nested more than %d groups deep - not written\n", index,
                       GROUP_NESTING_MAX);
        return -1;
    }
    ++g_group_depth;
    int status = write_group(name, entries, num_ents, index, tag);
    // Each level gives back its count whatever the status, so groups written side by side do not
    // add up towards the limit.
    --g_group_depth;
    return status;
}

// Works in two stages: look up each tag as an NX Open object, then build one composite from those
// of a usable kind. Null tags are passed over and are not failures.
int create_composite_curve_ug(const tag_t *curves, int count)
{
    progress_info("Retrieving NX curves for composite curve - %d curve tags given\n", count);
    int failures = 0;
    std::vector<nx_open::nx_object> found;
    for (int i = 0; i < count; ++i) {
        if (curves[i] == NULL_TAG)
            continue;
        // Each lookup has its own try block, so a tag that cannot be resolved costs one failure
        // and the remaining curves are still used.
        try {
            nx_open::nx_object object = nx_open::get_object(curves[i]);
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(curves[i], &type, &subtype);
            if (composite_kind(type, subtype))
                found.push_back(object);
        } catch (const nx_open::exception &ex) {
            progress_error("Failed to get NXOpen object for tag %d - exception:\n\t%s", (int)curves[i],
                           ex.message.c_str());
            progress_continue("\n");
            failures++;
        }
    }
    progress_info("%d curve(s) found\n", (int)found.size());
    // Lookup failures are still returned here. Of three tags, one that throws and one of an
    // unusable kind leave a single curve, and the result is 1.
    if (found.size() < 2) {
        progress_info("Insufficient curves - composite not created\n");
        return failures;
    }
    progress_info("Creating composite curve");
    try {
        // A null feature tag asks for a new composite rather than the editing of an existing one.
        nx_open::composite_curve_builder builder = nx_open::create_composite_curve_builder(NULL_TAG);
        builder.tolerance = 0.01;
        builder.angle_tolerance = 0.5;
        builder.allow_self_intersection = true;
        builder.parent_part = 0;
        builder.associative = true;
        builder.curves.allow_self_intersection = true;
        builder.curves.allow_degenerate_curves = false;
        nx_open::selection_rule rule = nx_open::create_rule_base_curve_dumb(found);
        const double help_point[3] = {0, 0, 0};
        builder.curves.add_to_section({rule}, NULL_TAG, NULL_TAG, NULL_TAG, help_point, 0, false);
        builder.commit();
        builder.destroy();
        progress_continue("\n");
    } catch (const nx_open::exception &ex) {
        progress_continue("\n");
        progress_error("Exception in creation of composite curve:\n%s", ex.message.c_str());
        progress_continue("\n");
        // A failed build returns at least 1 but is not added to earlier failures: after two failed
        // lookups the result stays 2.
        failures = failures > 0 ? failures : 1;
    }
    return failures;
}

// The first loop sorts written entities by SET name, the second makes one group per name. The
// return value is 0 even after errors; those are passed on through the write error indicator.
int wr_set_groups_ug(gco_data *entries, int num_ents)
{
    tag_t display = UF_PART_ask_display_part();
    char part_name[MAX_FSPEC_BUFSIZE] = "";
    UF_PART_ask_part_name(display, part_name);
    progress_debug("INFO : Current display part = %d, '%s'\n", (int)display, part_name);
    // Needed beside the map because an unordered_map has no dependable order; walking this list
    // creates the groups in store order.
    std::vector<std::string> names;  // in the order first met
    std::unordered_map<std::string, std::vector<tag_t>> members;
    for (int i = 0; i < num_ents; ++i) {
        const gco_data *e = &entries[i];
        if (e->tg_id <= 0 || !e->header)
            continue;
        std::string set;
        int has = set_name_of(e, &set);
        if (has == 0)
            continue;
        tag_t tag = (tag_t)e->tg_id;
        int type = 0, subtype = 0;
        progress_debug("INFO : Processing gco id %d, tg_id = %d, type = %d\n", i, (int)e->tg_id,
                       (int)e->header->entity_type);
        if (UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) != 0)
            continue;
        progress_debug("INFO : ent %d is type %d, %d, gco_type = %d\n", i, type, subtype, (int)e->header->entity_type);
        tag_t owner = NULL_TAG;
        // The groups are made in the display part, so objects owned by another part are passed
        // over.
        if (UF_OBJ_ask_owning_part(tag, &owner) != 0 || owner != display) {
            progress_debug("INFO : owning part is tag %d\n", (int)owner);
            continue;
        }
        if (UF_OBJ_ask_status(tag) != UF_OBJ_ALIVE)
            continue;
        // Reported only after the checks above, so a SET attribute without text raises an error
        // only for a live object of the display part.
        if (has < 0) {
            progress_error("Error retrieving SET name for entity %d\n", i);
            set_write_error_indicator();
            continue;
        }
        if (nx_writer.debug)
            progress_debug("INFO : gco_data[%d] tg_id=%d, has attr SET name '%s'\n", i, (int)e->tg_id, set.c_str());
        // A name is listed once, when first met. Entities with SET names A, B, A give the names A,
        // B, with two tags under A and one under B.
        auto found = members.find(set);
        if (found == members.end()) {
            names.push_back(set);
            found = members.emplace(set, std::vector<tag_t>()).first;
        }
        found->second.push_back(tag);
    }
    for (const std::string &set : names) {
        const std::vector<tag_t> &list = members[set];
        tag_t group = NULL_TAG;
        // The list holds at least one tag, because a name is entered together with its first
        // member; no placeholder point is needed here.
        int s = UF_GROUP_create_group(list.data(), (int)list.size(), &group);
        if (s != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            UF_get_fail_message(s, message);
            progress_error("Error %d creating UG Group from SET name %s\n", s, set.c_str());
            progress_error("%s\n", message);
            if (nx_writer.debug)
                for (size_t k = 0; k < list.size(); ++k) {
                    int type = 0, subtype = 0;
                    UF_OBJ_ask_type_and_subtype(list[k], &type, &subtype);
                    progress_debug("<INFO> - Group member %d id %d type %d, stype %d (status %d)\n", (int)k,
                                   (int)list[k], type, subtype, UF_OBJ_ask_status(list[k]));
                }
            set_write_error_indicator();
            continue;
        }
        // The cleaning edits its buffer in place, so it gets a writable, terminated copy. The
        // uncleaned name stays available for the messages below.
        std::vector<char> clean(set.begin(), set.end());
        clean.push_back('\0');
        clean_ug_obj_name(clean.data());
        // When cleaning leaves nothing, the group is kept without a name from the set.
        if (clean[0] != '\0') {
            s = UF_OBJ_set_name(group, clean.data());
            if (s != 0) {
                progress_error("Error %d Naming UG Group from SET name %s\n", s, set.c_str());
                set_write_error_indicator();
            }
        }
        progress_write_ents("UG group %s tag %d successfully created (%d ents)\n", set.c_str(), (int)group,
                            (int)list.size());
    }
    return 0;
}
