// The export lists of the master part's drawings: model drafting objects
// and groups.
#include "nx_write/features/drawing_export_lists.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_group.h"
#include "platform/nx/uf_obj.h"
#include "platform/nx/uf_patt.h"
#include "platform/nx/uf_view.h"

#include <algorithm>

namespace {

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
            if (dependent == 0)
                objects->push_back(t);
        }
    return 0;
}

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
        status = check_uf_status("UF_GROUP_ask_group_data", UF_GROUP_ask_group_data(t, &members, &n));
        if (status != 0)
            break;
        if (nx_writer.debug)
            progress_debug("<INFO> - Group '%s' has %d members\n", g.name.c_str(), n);
        bool last_read = true;
        for (int i = 0; i < n; i++) {
            tag_t m = members[i];
            g.members.push_back(m);
            std::string name = name_of(m);
            status = check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(m, &type, &subtype));
            if (status != 0) {
                last_read = false;
                continue;
            }
            if (type == UF_pattern_type && subtype == 0) {
                last_read = add_pattern(m, g);
                continue;
            }
            last_read = true;
            if (nx_writer.debug)
                progress_debug("<INFO> - grp member '%s' %d is type %d, stype %d\n", name.c_str(), (int)m, type,
                               subtype);
            if (!name.empty())
                g.member_names.push_back(name);
        }
        UF_free(members);
        if (n > 0 && last_read)
            groups->push_back(g);
    }
    return status;
}
