// The export lists of the master part's drawings: model drafting objects,
// groups and the objects dependent in a view; the groups rebuilt in the
// drawing part.
#include "nx_write/features/drawing_export_lists.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr_delete.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// An object whose name cannot be read gives an empty string, so callers test for empty rather than
// for an error.
std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(object, name) != 0)
        name[0] = '\0';
    return name;
}

// A pattern member: its name joins the group's pattern names once. False
// when its data cannot be read.
bool add_pattern(tag_t member, group_info &g)
{
    char pattern[UF_OBJ_NAME_BUFSIZE] = "", archive[MAX_FSPEC_BUFSIZE] = "";
    int dependent = 0, layer = 0, retrieved = 0;
    int s = uc5822(member, pattern, archive, &dependent, &layer, &retrieved, nullptr);
    if (s != 0) {
        progress_error("<INFO> - Error - '%d' reading pattern data for tag %d\n", s, (int)member);
        return false;
    }
    // Keeping each name once matters later: regroup_objects_ug files the group under each of these
    // names, and a repeated name would put the same pattern into the group twice.
    if (std::find(g.pattern_names.begin(), g.pattern_names.end(), pattern) == g.pattern_names.end())
        g.pattern_names.push_back(pattern);
    if (nx_writer.debug) {
        progress_debug("<INFO> - Pattern tag '%d' name '%s', arch_name = '%s'\n", (int)member, pattern, archive);
        progress_debug("<INFO> -    Retrieve status = %d, layer = %d, view dep status = '%d'\n", retrieved, layer,
                       dependent);
    }
    return true;
}

}  // namespace

// Walks the drafting entities and then the dimensions of the part. The cycle call uses t as its
// cursor: NULL_TAG starts a walk and comes back at its end. A cycle error also ends that walk, and
// the result is 0 either way.
int list_model_drafting_objects(tag_t part, std::vector<tag_t> *objects)
{
    objects->clear();
    for (int type : {UF_drafting_entity_type, UF_dimension_type})
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG;) {
            int dependent = 0, otype = 0, subtype = 0;
            char view[UF_OBJ_NAME_BUFSIZE] = "";
            uc6409(t, &dependent, view);
            UF_OBJ_ask_type_and_subtype(t, &otype, &subtype);
            if (nx_writer.debug) {
                progress_debug("<INFO> - Object %d '%s', (type %d, stype %d), view status = %d", (int)t,
                               name_of(t).c_str(), otype, subtype, dependent);
                if (dependent != 0)
                    progress_debug(", viewname = '%s'", view);
                progress_debug("\n");
            }
            // Status 0 means the object belongs to the model and not to one view. View-dependent
            // objects are left to list_view_dependent_objects.
            if (dependent == 0)
                objects->push_back(t);
        }
    return 0;
}

// Fills one group_info per group, with tags and names copied out so that nothing points into NX
// memory. Groups without members are not listed.
int list_groups_ug(tag_t part, std::vector<group_info> *groups)
{
    groups->clear();
    int status = 0;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_group_type, &t) == 0 && t != NULL_TAG;) {
        group_info g;
        g.group = t;
        g.name = name_of(t);
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (nx_writer.debug)
            progress_debug("<INFO> - Object %d '%s', (type %d, stype %d)\n", (int)t, g.name.c_str(), type, subtype);
        tag_t *members = nullptr;
        int n = 0;
        // A group whose data cannot be read ends the listing. The groups found before it stay in
        // the list and the error is returned.
        status = check_uf_status("UF_GROUP_ask_group_data", UF_GROUP_ask_group_data(t, &members, &n));
        if (status != 0)
            break;
        if (nx_writer.debug)
            progress_debug("<INFO> - Group '%s' has %d members\n", g.name.c_str(), n);
        bool last_read = true;
        for (int i = 0; i < n; i++) {
            tag_t m = members[i];
            // The member is stored before its type is read, so its index here equals its place in
            // the NX group even when the read fails. mark_group_members_ug writes these indexes
            // into the marks.
            g.members.push_back(m);
            std::string name = name_of(m);
            status = check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(m, &type, &subtype));
            if (status != 0) {
                last_read = false;
                continue;
            }
            // Patterns are recorded by pattern name and not by object name, because that is how
            // they are found again in the drawing part.
            if (type == UF_pattern_type && subtype == 0) {
                last_read = add_pattern(m, g);
                continue;
            }
            last_read = true;
            if (nx_writer.debug)
                progress_debug("<INFO> - grp member '%s' %d is type %d, stype %d\n", name.c_str(), (int)m, type,
                               subtype);
            // Unnamed members still count in members; only the list of names leaves them out.
            if (!name.empty())
                g.member_names.push_back(name);
        }
        // NX allocated the member array, and its tags have been copied by now.
        UF_free(members);
        if (n > 0 && last_read)
            groups->push_back(g);
    }
    return status;
}

// Groups come back in the drawing part by their members, not by their names:
// names do not say which object was which (same-named objects, unnamed
// members), so each member carries a temporary mark through the export
// naming its group and its place there; the drawing part's objects are
// regrouped from their marks and the marks removed. Patterns, which the
// drawing part makes anew, join the groups whose pattern names hold theirs.
namespace {

// The same title is used to set, read and delete the marks. The value is "group/member", both
// counted from 0.
const char *const GROUP_MARK = "QX_DWG_GROUP_MEMBER";

// The (group, member) places an object's marks name, in mark order.
std::vector<std::pair<int, int>> marks_of(tag_t object)
{
    // The iterator is narrowed to string attributes with the mark's title, so other attributes of
    // the object are not visited. An object in several groups yields one pair per array element.
    std::vector<std::pair<int, int>> out;
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    iter.type = UF_ATTR_string;
    snprintf(iter.title, sizeof iter.title, "%s", GROUP_MARK);
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = FALSE;
    for (int s = UF_ATTR_get_user_attribute(object, &iter, &info, &has); s == 0 && has;
         s = UF_ATTR_get_next_user_attribute(&iter, &info, &has)) {
        int g = -1, m = -1;
        // The text "2/0" gives the pair (2, 0): first member of the third group. A value not in
        // this form is skipped.
        if (info.string_value && sscanf(info.string_value, "%d/%d", &g, &m) == 2)
            out.emplace_back(g, m);
        // NX allocates the strings of each attribute it returns, so they are freed on every step,
        // and those of the iterator once after the loop.
        UF_ATTR_free_user_attribute_info_strings(&info);
    }
    UF_ATTR_free_user_attribute_iterator_strings(&iter);
    return out;
}

// False means the pattern has no usable name, and regroup_objects_ug then cannot match it by name.
bool pattern_name(tag_t pattern, char name[UF_OBJ_NAME_BUFSIZE])
{
    char archive[MAX_FSPEC_BUFSIZE] = "";
    int dependent = 0, layer = 0, retrieved = 0;
    return uc5822(pattern, name, archive, &dependent, &layer, &retrieved, nullptr) == 0;
}

// A failed type query counts as not a pattern, so such a member is still reported when it goes
// missing.
bool is_pattern(tag_t object)
{
    int type = 0, subtype = 0;
    return UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 && type == UF_pattern_type;
}

}  // namespace

// The marks are indexes into groups, so the same list, in the same order, must be given to
// regroup_objects_ug. A failed mark does not stop the rest; the last failure is returned.
int mark_group_members_ug(const std::vector<group_info> &groups)
{
    int status = 0;
    // A member of several groups carries one mark (array element) each.
    std::unordered_map<tag_t, int> marks;
    for (size_t g = 0; g < groups.size(); g++)
        for (size_t m = 0; m < groups[g].members.size(); m++) {
            const tag_t member = groups[g].members[m];
            char place[48];
            snprintf(place, sizeof place, "%zu/%zu", g, m);
            // A tag new to the map starts at 0, so its first mark is element 0. A member at place
            // 3 of group 0 and place 1 of group 2 gets "0/3" as element 0 and "2/1" as element 1.
            int s = UF_ATTR_set_string_user_attribute(member, GROUP_MARK, marks[member]++, place, FALSE);
            if (s != 0)
                status = check_uf_status("UF_ATTR_set_string_user_attribute (group mark)", s);
        }
    return status;
}

// Clears the marks from the objects that were marked; regroup_objects_ug clears those that arrived
// in the drawing part. An object is handled once even when several groups hold it.
void unmark_group_members_ug(const std::vector<group_info> &groups)
{
    std::unordered_map<tag_t, bool> done;
    for (const group_info &g : groups)
        for (tag_t member : g.members)
            if (!done[member]) {
                done[member] = true;
                UF_ATTR_delete(member, UF_ATTR_string, GROUP_MARK);
            }
}

// Makes one walk over the drawing part to sort its objects into groups, by mark or by pattern
// name, and then removes the marks and creates the groups. The tags in groups are those of the
// master part, while the new groups are built from tags found in part.
int regroup_objects_ug(tag_t part, const std::vector<group_info> &groups)
{
    // members[g] collects the drawing part's tags for group g, and arrived[g][m] records whether
    // the object marked "g/m" was found.
    std::vector<std::vector<tag_t>> members(groups.size());
    std::vector<std::vector<bool>> arrived(groups.size());
    std::unordered_map<std::string, std::vector<size_t>> by_pattern;
    try {
        for (size_t g = 0; g < groups.size(); g++) {
            members[g].reserve(groups[g].members.size());
            // Sized to the group's member count, which is what makes the indexing by a checked
            // mark valid below.
            arrived[g].assign(groups[g].members.size(), false);
            for (const std::string &p : groups[g].pattern_names)
                by_pattern[p].push_back(g);
        }
    } catch (const std::bad_alloc &) {
        // This return comes before the drawing part has been touched.
        progress_error("<INFO> - Error malloc'ing group structure\n");
        return -1;
    }
    int status = 0;
    std::vector<tag_t> marked;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(t, &type, &subtype) != 0)
            continue;
        char pattern[UF_OBJ_NAME_BUFSIZE] = "";
        const bool named_pattern = type == UF_pattern_type && pattern_name(t, pattern);
        // With this option on, patterns named exactly MANU_TEXT are blanked. They are still
        // grouped afterwards.
        if (named_pattern && translator_options.krw_option && strcmp(pattern, "MANU_TEXT") == 0)
            status = check_uf_status("UF_OBJ_set_blank_status on MANU_TEXT pattern", UF_OBJ_set_blank_status(t, 1));
        std::vector<std::pair<int, int>> marks = marks_of(t);
        if (!marks.empty()) {
            // The object is only noted here and its mark deleted after the walk, so no attributes
            // are removed while the cycle is running. It is noted before the range check, so a
            // mark that names no known place is removed as well.
            marked.push_back(t);
            for (const std::pair<int, int> &mk : marks) {
                // With three groups a mark "3/0" is ignored. The sign is tested before the cast,
                // because a negative number would turn into a huge unsigned one.
                if (mk.first < 0 || (size_t)mk.first >= groups.size() || mk.second < 0 ||
                    (size_t)mk.second >= groups[mk.first].members.size())
                    continue;
                members[mk.first].push_back(t);
                arrived[mk.first][mk.second] = true;
                if (nx_writer.debug)
                    progress_debug("<INFO> - obj tag %d name '%s' (type %d, stype %d), added to group '%s'\n", (int)t,
                                   name_of(t).c_str(), type, subtype, groups[mk.first].name.c_str());
            }
            // A pattern that kept its mark is placed by it alone; going on to the name lookup
            // could add it to the same group twice.
            continue;
        }
        if (!named_pattern)
            continue;
        auto found = by_pattern.find(pattern);
        if (found == by_pattern.end())
            continue;
        // One pattern may join several groups, and several patterns of the same name all join the
        // same group.
        for (size_t g : found->second) {
            members[g].push_back(t);
            if (nx_writer.debug)
                progress_debug("<INFO> - pattern tag %d name '%s', added to group '%s'\n", (int)t, pattern,
                               groups[g].name.c_str());
        }
    }
    for (tag_t t : marked)
        UF_ATTR_delete(t, UF_ATTR_string, GROUP_MARK);
    for (size_t g = 0; g < groups.size(); g++) {
        // Patterns are exempt from the warning because they return as new objects without a mark.
        // The type and name are asked of the master part's tags, so that part must still be open.
        for (size_t m = 0; m < groups[g].members.size(); m++)
            if (!arrived[g][m] && !is_pattern(groups[g].members[m]))
                progress_warning("WARNING : member %d '%s' of group '%s' is not in the drawing part: left out of it\n",
                                 (int)groups[g].members[m], name_of(groups[g].members[m]).c_str(),
                                 groups[g].name.c_str());
        // A group none of whose members arrived is not created.
        if (members[g].empty())
            continue;
        tag_t group = NULL_TAG;
        status = check_uf_status("UF_GROUP_create_group",
                                 UF_GROUP_create_group(members[g].data(), (int)members[g].size(), &group));
        // An unnamed group is kept, just without a name.
        if (status != 0 || groups[g].name.empty())
            continue;
        status = check_uf_status("UF_OBJ_set_name", UF_OBJ_set_name(group, groups[g].name.c_str()));
        if (nx_writer.debug)
            progress_debug("<INFO> - Object re-group named '%s', (%d members)\n", groups[g].name.c_str(),
                           (int)members[g].size());
    }
    return status;
}

// The objects that depend on one view of a drawing; what the view shows is
// counted in the progress file beside them.
namespace {
const int MODELLING_STATE = 1, DRAWING_STATE = 2;

// A null `what` selects the view-dependent wording; other values are not printed themselves. The
// first message leaves its bracket open, and each branch below closes it.
void describe(tag_t object, const char *what)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_name(object, name) != 0)
        name[0] = '\0';
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    progress_debug("<INFO> - Object %d (Name '%s', type %d, stype %d", (int)object, name, type, subtype);
    int displayable = 0;
    UF_OBJ_disp_props_t props = {};
    if (what == nullptr)
        progress_debug(") is View Dependent\n");
    else if (UF_OBJ_is_displayable(object, &displayable) == 0 && displayable &&
             UF_OBJ_ask_display_properties(object, &props) == 0)
        progress_debug(", layer %d) is visible in view\n", props.layer);
    else
        progress_debug(") is visible in view\n");
}

// The objects visible in the view, counted and (at debug) listed; failures
// are reported and end the count.
void count_visible(tag_t view, const char *view_name)
{
    progress_info("\n");
    progress_info(" Processing Visible Objects in View %s\n\n", view_name);
    int count = 0;
    tag_t object = NULL_TAG;
    // The flag `first` only chooses the wording of the error. The cursor `object` starts the cycle
    // as NULL_TAG and ends it when NULL_TAG comes back.
    for (bool first = true;; first = false) {
        int s = UF_VIEW_cycle_objects(view, UF_VIEW_VISIBLE_OBJECTS, &object);
        if (s != 0) {
            progress_error(first ? "Error %d trying to obtain object for View %s, tag %d\n"
                                 : "Error %d trying to obtain object for view %s, tag %d\n",
                           s, view_name, (int)view);
            break;
        }
        if (object == NULL_TAG)
            break;
        count++;
        if (nx_writer.debug)
            describe(object, "visible");
    }
    progress_info("No of visible objects in view %s = %d\n", view_name, count);
}
}  // namespace

// Opens the drawing if another one is current, collects the objects that depend on the named view,
// and then logs the visible ones. It returns 0 or the NX code of the failing call. The modelling
// display is restored when it was on at entry, but the drawing stays the current one.
int list_view_dependent_objects(tag_t drawing, const char *view_name, std::vector<tag_t> *objects)
{
    objects->clear();
    int state = 0;
    UF_DRAW_ask_display_state(&state);
    // Remembered because both exits below, on error and at the end, must switch the display back.
    const bool was_modelling = state == MODELLING_STATE;
    if (was_modelling) {
        UF_DRAW_set_display_state(DRAWING_STATE);
        progress_debug("<INFO> - State = %d\n", DRAWING_STATE);
    }
    tag_t current = NULL_TAG;
    if (check_uf_status("calling UF_DRAW_ask_current_drawing", UF_DRAW_ask_current_drawing(&current)) == 0) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (check_uf_status("calling UF_OBJ_ask_name for current dwg", UF_OBJ_ask_name(current, name)) == 0)
            progress_debug("<INFO> - Current drawing name = '%s'\n", name);
        if (current != drawing)
            check_uf_status("calling UF_DRAW_open_drawing", UF_DRAW_open_drawing(drawing));
    }
    progress_info("\n");
    progress_info(" Processing View Dependent Objects in View %s\n\n", view_name);
    tag_t view = NULL_TAG;
    // The view is looked up by name only after the drawing display and the drawing have been set.
    check_uf_status("calling UF_VIEW_ask_tag_of_view_name", UF_VIEW_ask_tag_of_view_name(view_name, &view));
    // One walk collects what the two walks of counting and collecting
    // would: the list is the same.
    for (tag_t object = NULL_TAG;;) {
        int s = UF_VIEW_cycle_objects(view, UF_VIEW_DEPENDENT_OBJECTS, &object);
        if (s != 0) {
            progress_error("Error trying to obtain object for view %s, tag %d\n", view_name, (int)view);
            // A partial list is thrown away, so on this error the caller gets an empty list.
            objects->clear();
            if (was_modelling)
                UF_DRAW_set_display_state(MODELLING_STATE);
            return s;
        }
        if (object == NULL_TAG)
            break;
        if (nx_writer.debug)
            describe(object, nullptr);
        objects->push_back(object);
    }
    progress_info("No of View Dependent objects in view %s = %d\n", view_name, (int)objects->size());
    // Runs while the drawing is still displayed, before the modelling state comes back.
    count_visible(view, view_name);
    if (was_modelling) {
        // If the switch back fails its code is returned, although the list is complete and stays
        // filled.
        int s = UF_DRAW_set_display_state(MODELLING_STATE);
        if (s != 0) {
            progress_error("Error %d from UF_DRAW_set_display_state\n", s);
            return s;
        }
    }
    return 0;
}
