// NX groups and feature sets into GROUP entries. Members are found by their
// NX tag through an index of the store built once per pass. Each pass runs
// under an undo mark of its own, undone and gone on every way out, so the
// part is left as it was.
#include "nx_read/features/feature_groups.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/object_count.h"
#include "nx_read/core/undo_mark_scope.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_feat_enquiries.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An NX list of tags, released when done.
struct nx_tags {
    int n = 0;
    tag_t *t = nullptr;
    ~nx_tags() { UF_free(t); }
};

// An NX text, released when done.
struct nx_text {
    char *s = nullptr;
    ~nx_text() { UF_free(s); }
    const char *str() const { return s != nullptr ? s : ""; }
};

struct display {
    int layer = 0;
    char visible = 'y';
    int blank = 0;
    int rgb = -1;
};

std::string name_of(tag_t tag)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(tag, name) != 0)
        name[0] = '\0';
    return name;
}

// An object's layer, blank status and colour; layer 0, visible and no
// colour when NX cannot say.
display display_of(tag_t tag)
{
    display d;
    UF_OBJ_disp_props_t props;
    if (check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(tag, &props)) != 0)
        return d;
    d.layer = props.layer;
    d.blank = props.blank_status;
    d.visible = props.blank_status != 0 ? 'n' : 'y';
    d.rgb = get_ug_colour_rgb(props.color);
    return d;
}

std::string feature_type(tag_t feature)
{
    nx_text t;
    if (UF_MODL_ask_feat_type(feature, &t.s) != 0)
        return "";
    return t.str();
}

std::string feature_name(tag_t feature)
{
    nx_text t;
    if (UF_MODL_ask_feat_name(feature, &t.s) != 0)
        return "";
    return t.str();
}

// The GROUP entry of a tag made by this pass, or -1.
int existing_group(const group_pass *pass, tag_t tag)
{
    auto it = pass->groups.find((int32_t)tag);
    return it != pass->groups.end() ? it->second : -1;
}

// A new GROUP entry for the group or feature set at the store's end; -1
// when the store cannot grow.
int make_group_entry(group_pass *pass, tag_t tag, const std::string &name, const display &d, bool nested)
{
    gco_block *store = pass->store;
    const int id = store->num_ents;
    if (reserve_gco_entries(store, 1) != 0 || add_gco_entry(store) != id) {
        progress_error("ERROR : no room in the store for group %d '%s'\n", (int)tag, name.c_str());
        return -1;
    }
    gco_data &e = store->gco_data[id];
    e.header = create_entity_header(HEADER_FIELDS, GROUP, d.layer, 'm', 'y', d.visible, nested ? 'g' : 'n');
    e.entity = create_detail(2701, 0, (const int32_t *)nullptr);
    e.he_id = (int32_t)tag;
    if (e.header == nullptr || e.entity == nullptr) {
        delete_gco_entity(store->gco_data, id);
        store->num_ents = id;
        return -1;
    }
    if (!name.empty())
        add_tag_attribute(store->gco_data, id, name.c_str());
    if (d.rgb >= 0)
        add_colour_attribute_k_u(store->gco_data, id, 100, d.rgb, 'k');
    pass->groups[(int32_t)tag] = id;
    progress_debug("INFO : Group '%s' created at gco id %d\n", name.c_str(), id);
    return id;
}

// Whether the entry at id is the GROUP entry of the tag.
bool is_group_entry_of(const gco_block *store, int id, tag_t tag)
{
    return id >= 0 && id < store->num_ents && store->gco_data[id].header != nullptr &&
           store->gco_data[id].header->entity_type == GROUP && store->gco_data[id].he_id == (int32_t)tag;
}

// The first entry of the object: its tag as he_id and one of the store
// types (type2 0: none), or, when `by_target`, its tag as the tg_id;
// -1 when none.
int find_member(const group_pass *pass, tag_t tag, int type, int type2, bool by_target)
{
    const gco_data *entries = pass->store->gco_data;
    int found = -1;
    auto it = pass->by_he_id.find((int32_t)tag);
    if (it != pass->by_he_id.end())
        for (int id : it->second) {
            const int t = entries[id].header->entity_type;
            if (entries[id].he_id == (int32_t)tag && (t == type || (type2 != 0 && t == type2))) {
                found = id;
                break;
            }
        }
    if (by_target) {
        auto jt = pass->by_tg_id.find((int32_t)tag);
        if (jt != pass->by_tg_id.end() && !jt->second.empty() && (found < 0 || jt->second.front() < found))
            found = jt->second.front();
    }
    return found;
}

void mark_member(gco_block *store, int id)
{
    if (store->gco_data[id].header != nullptr)
        store->gco_data[id].header->usage = 'g';
}

// The relatives of a feature set: the sets' members are the call's parents,
// the sets holding it its children.
int set_relatives(tag_t set, nx_tags *members, nx_tags *holders)
{
    return check_uf_status("UF_MODL_ask_feat_relatives",
                           UF_MODL_ask_feat_relatives(set, &members->n, &members->t, &holders->n, &holders->t));
}

void list_types(const char *format, const nx_tags &tags)
{
    for (int i = 0; i < tags.n; i++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(tags.t[i], &type, &subtype);
        progress_debug(format, (int)tags.t[i], type, subtype);
    }
}

// The member object of a feature that is no feature set, into the group.
void add_feature_member(group_pass *pass, tag_t object, int group_id, tag_t feature)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    progress_debug("INFO : Feature Child %d, eid %d Type (%d %d)\n", (int)feature, (int)object, type, subtype);
    int gco_type = type == UF_feature_type ? -1 : map_ug_type_to_gco(type);
    if (gco_type <= 0) {
        progress_debug("INFO : Feature Type %d is unsupported\n", type);
        return;
    }
    if (type == UF_solid_type) {
        int body_type = 0;
        check_uf_status("UF_MODL_ask_body_type", UF_MODL_ask_body_type(object, &body_type));
        progress_debug("INFO : BodyType is ");
        if (body_type == UF_MODL_SHEET_BODY) {
            progress_continue(" a SHEET body\n");
            gco_type = OPENSOL;
        } else {
            progress_continue(" a SOLID body\n");
        }
    }
    const int id = find_member(pass, object, gco_type, 0, true);
    if (id < 0) {
        progress_debug("INFO : Can't find entity tag %d (gcoType %d) in gco_block\n", (int)object, gco_type);
        return;
    }
    if (add_gco_id_to_group(pass->store, group_id, id) == 0) {
        progress_debug("INFO : Gco id %d (type %d) added to group %d\n", id, gco_type, group_id);
        mark_member(pass->store, id);
    }
}

// A feature with a body contributes it unless a child feature has a body
// too: only the last feature of a body's chain gives the body.
void add_feature_child(group_pass *pass, tag_t feature, int group_id)
{
    nx_text name, type;
    check_uf_status("UF_MODL_ask_feat_name", UF_MODL_ask_feat_name(feature, &name.s));
    check_uf_status("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(feature, &type.s));
    progress_debug("INFO : Featname = '%s'\n", name.str());
    progress_debug("INFO : FeatType = '%s'\n", type.str());
    tag_t body = NULL_TAG;
    if (UF_MODL_ask_feat_body(feature, &body) != 0)
        body = NULL_TAG;
    if (body != NULL_TAG) {
        nx_tags parents, children;
        UF_MODL_ask_feat_relatives(feature, &parents.n, &parents.t, &children.n, &children.t);
        for (int i = 0; i < children.n; i++) {
            const tag_t c = children.t[i];
            progress_debug("\tChild : '%s' '%s', Type '%s'\n", feature_name(c).c_str(), name_of(c).c_str(),
                           feature_type(c).c_str());
            tag_t child_body = NULL_TAG;
            if (feature_type(c) != UF_FEAT_TYPE_FSET && UF_MODL_ask_feat_body(c, &child_body) == 0 &&
                child_body != NULL_TAG) {
                progress_debug("INFO : Feature '%s' contains body tag %d\n", feature_name(c).c_str(), (int)child_body);
                progress_debug("INFO : skipping (subordinate) body %d - child body exists\n", (int)body);
                return;
            }
        }
        add_feature_member(pass, body, group_id, feature);
        return;
    }
    std::vector<tag_t> objects;
    if (type.s != nullptr && std::strcmp(type.s, "DATUM_CSYS") == 0) {
        tag_t csys = NULL_TAG, origin = NULL_TAG, axes[3], planes[3];
        if (UF_MODL_ask_datum_csys_components(feature, &csys, &origin, axes, planes) == 0 && csys != NULL_TAG)
            objects.push_back(csys);
    } else {
        nx_tags made;
        if (check_uf_status("UF_MODL_ask_feat_object", UF_MODL_ask_feat_object(feature, &made.n, &made.t)) == 0)
            objects.assign(made.t, made.t + made.n);
    }
    for (size_t i = 0; i < objects.size(); i++) {
        int t = 0, s = 0;
        check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(objects[i], &t, &s));
        progress_debug("INFO : Feat object Tag %d, (%d of %d) is type (%d %d)\n", (int)objects[i], (int)i + 1,
                       (int)objects.size(), t, s);
        add_feature_member(pass, objects[i], group_id, feature);
    }
    if (objects.empty())
        add_feature_member(pass, feature, group_id, feature);
}

void report_exception(const char *pass_name, const nx_open::exception &e)
{
    std::printf("ERROR : Exception thrown in '%s' : Message : %s Code : %d\n", pass_name, e.message.c_str(), e.code);
}

}  // namespace

void init_group_pass(group_pass *pass, gco_block *store)
{
    pass->store = store;
    pass->first_id = store->num_ents;
    pass->by_he_id.clear();
    pass->by_tg_id.clear();
    pass->groups.clear();
    for (int i = 0; i < store->num_ents; i++) {
        const gco_data &e = store->gco_data[i];
        if (e.header == nullptr)
            continue;
        pass->by_he_id[e.he_id].push_back(i);
        if (e.tg_id != 0 && e.tg_id != GCO_ID_FREE && e.tg_id != GCO_ID_DELETED)
            pass->by_tg_id[e.tg_id < 0 ? -e.tg_id : e.tg_id].push_back(i);
    }
}

int add_gco_id_to_group(gco_block *store, int group_id, int member_id)
{
    if (store == nullptr || group_id < 0 || member_id < 0 || group_id >= store->num_ents ||
        member_id >= store->num_ents)
        return -1;
    gco_data &g = store->gco_data[group_id];
    if (g.header == nullptr || g.header->entity_type != GROUP || g.entity == nullptr)
        return -1;
    detail *rd = static_cast<detail *>(g.entity);
    for (int i = 0; i < rd->num_ents; i++)
        if (rd->ents[i] == member_id) {
            const gco_data &m = store->gco_data[member_id];
            progress_info("INFO : Gco id (%d) Tag %d GcoType %d is aleady a group member\n", member_id, (int)m.he_id,
                          m.header != nullptr ? m.header->entity_type : 0);
            return -1;
        }
    int32_t *grown = static_cast<int32_t *>(std::realloc(rd->ents, sizeof(int32_t) * (size_t)(rd->num_ents + 1)));
    if (grown == nullptr)
        return -1;
    rd->ents = grown;
    rd->ents[rd->num_ents++] = member_id;
    return 0;
}

int process_group_members_ug(group_pass *pass, tag_t group, int group_id)
{
    undo_mark_scope mark;
    try {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(group, &type, &subtype) != 0 || type != UF_group_type ||
            !is_group_entry_of(pass->store, group_id, group))
            return -1;
        const std::string name = name_of(group);
        const display d = display_of(group);
        progress_debug("INFO : Processing members of Group Tag %d name '%s' '%s', isBlanked = %d\n", (int)group,
                       name.c_str(), name.c_str(), d.blank);
        nx_tags members;
        if (check_uf_status("Error from UF_GROUP_ask_group_data",
                            UF_GROUP_ask_group_data(group, &members.t, &members.n)) != 0 ||
            members.n == 0) {
            progress_debug("INFO : Group tag %d has no members\n", (int)group);
            return 0;
        }
        progress_debug("INFO : Group tag %d has %d members\n", (int)group, members.n);
        for (int i = 0; i < members.n; i++) {
            const tag_t m = members.t[i];
            int mt = 0, ms = 0;
            UF_OBJ_ask_type_and_subtype(m, &mt, &ms);
            progress_debug("INFO : member (%d)  Tag %d, Type (%d %d)\n", i, (int)m, mt, ms);
            if (mt == UF_group_type) {
                int id = existing_group(pass, m);
                if (id < 0) {
                    const std::string mname = name_of(m);
                    const display md = display_of(m);
                    progress_debug("INFO : member %d is type Group Tag %d name '%s', isBlanked = %d\n", i, (int)m,
                                   mname.c_str(), md.blank);
                    id = make_group_entry(pass, m, mname, md, true);
                    if (id >= 0)
                        add_gco_id_to_group(pass->store, group_id, id);
                }
                if (id >= 0)
                    process_group_members_ug(pass, m, id);
                continue;
            }
            const int gco_type = map_ug_type_to_gco(mt);
            if (gco_type <= 0) {
                progress_debug("INFO : Group Type %d is unsupported\n", mt);
                continue;
            }
            const int id = find_member(pass, m, gco_type, gco_type == BREPSOL ? OPENSOL : 0, false);
            if (id < 0) {
                progress_debug("INFO : Can't find entity tag %d '%s' (gcoType %d) in gco_block\n", (int)m,
                               name_of(m).c_str(), gco_type);
                continue;
            }
            if (add_gco_id_to_group(pass->store, group_id, id) == 0)
                mark_member(pass->store, id);
        }
    } catch (const nx_open::exception &e) {
        report_exception("process_group_members_ug", e);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown in process_group_members_ug \n");
    }
    return 0;
}

int process_feature_children_ug(group_pass *pass, tag_t set, int n_children, const tag_t *children, int group_id)
{
    undo_mark_scope mark;
    try {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(set, &type, &subtype) != 0 || type != UF_feature_type ||
            !is_group_entry_of(pass->store, group_id, set))
            return -1;
        const std::string name = name_of(set);
        const std::string fname = feature_name(set);
        int displayable = 0;
        UF_OBJ_is_displayable(set, &displayable);
        if (displayable)
            progress_debug("INFO : Processing child of FeatureSet Tag %d name '%s' '%s', isBlanked = %d\n", (int)set,
                           fname.c_str(), name.c_str(), display_of(set).blank);
        else
            progress_debug("INFO : Processing child of FeatureSet Tag %d name '%s' '%s'\n", (int)set, fname.c_str(),
                           name.c_str());
        progress_debug("INFO : FeatureSet tag %d has %d child\n", (int)set, n_children);
        for (int j = 0; j < n_children; j++) {
            const tag_t c = children[j];
            int ct = 0, cs = 0;
            UF_OBJ_ask_type_and_subtype(c, &ct, &cs);
            progress_debug("INFO : child (%d) of '%s' Tag %d, Type (%d %d)\n", j, fname.c_str(), (int)c, ct, cs);
            if (ct != UF_feature_type)
                continue;
            const std::string ctype = feature_type(c);
            progress_debug("Feature name = '%s' '%s', Type '%s' Tag %d\n", feature_name(c).c_str(), name_of(c).c_str(),
                           ctype.c_str(), (int)c);
            if (ctype != UF_FEAT_TYPE_FSET) {
                add_feature_child(pass, c, group_id);
                continue;
            }
            int id = existing_group(pass, c);
            if (id < 0) {
                const std::string cname = name_of(c);
                const display cd = display_of(c);
                progress_debug("INFO : member %d is type (Feature) Group Tag %d name '%s', isBlanked = %d\n", j, (int)c,
                               cname.c_str(), cd.blank);
                id = make_group_entry(pass, c, cname, cd, true);
                if (id >= 0 && add_gco_id_to_group(pass->store, group_id, id) == 0)
                    progress_debug("INFO : Gco id %d (type %d) added to group %d\n", id, GROUP, group_id);
            }
            nx_tags members, holders;
            set_relatives(c, &members, &holders);
            progress_debug("INFO : Child %d FeatureSet Tag %d has %d children and %d parents\n", j, (int)c, members.n,
                           holders.n);
            if (holders.n > 0) {
                progress_debug("INFO : Num Parents = %d\n", holders.n);
                list_types("INFO : parent %d Type (%d %d)\n", holders);
            } else {
                progress_debug("INFO :  child %d has No parents - shouldn't happen\n", j);
            }
            progress_debug("INFO : Num Children = %d\n", members.n);
            list_types("INFO : Child %d Type (%d %d)\n", members);
            if (id >= 0)
                process_feature_children_ug(pass, c, members.n, members.t, id);
        }
    } catch (const nx_open::exception &e) {
        report_exception("process_feature_children_ug", e);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown in process_feature_children_ug \n");
    }
    return 0;
}

int get_feature_set_info(gco_block *store, tag_t part)
{
    if (store == nullptr)
        return 0;
    group_pass pass;
    init_group_pass(&pass, store);
    undo_mark_scope mark;
    try {
        // Feature sets: a set held by no other is made here, the others by
        // the set that holds them.
        for (tag_t f = NULL_TAG;;) {
            if (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) != 0 || f == NULL_TAG)
                break;
            const std::string type = feature_type(f);
            progress_debug("Feature name = '%s' '%s', Type '%s' Tag %d\n", feature_name(f).c_str(), name_of(f).c_str(),
                           type.c_str(), (int)f);
            if (type != UF_FEAT_TYPE_FSET)
                continue;
            nx_tags members, holders;
            set_relatives(f, &members, &holders);
            if (holders.n > 0) {
                progress_debug("INFO : Num Parents = %d\n", holders.n);
                list_types("INFO : parent %d Type (%d %d)\n", holders);
            } else {
                progress_debug("INFO : FSET tag %d is TOP LEVEL group tag\n", (int)f);
                const std::string name = name_of(f);
                const display d = display_of(f);
                progress_debug("INFO : Tag %d has name '%s', isBlanked = %d\n", (int)f, name.c_str(), d.blank);
                int id = existing_group(&pass, f);
                if (id < 0)
                    id = make_group_entry(&pass, f, name, d, false);
                if (id >= 0)
                    process_feature_children_ug(&pass, f, members.n, members.t, id);
            }
            progress_debug("IFO : Num Children = %d\n", members.n);
            list_types("INFO : Child %d Type (%d %d)\n", members);
        }
        // Groups: a group owned by another is made by its owner.
        for (tag_t g = NULL_TAG;;) {
            int status = check_uf_status("UF_OBJ_cycle_objs_in_part (group type)",
                                         UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g));
            int type = 0, subtype = 0;
            if (status != 0 || g == NULL_TAG || UF_OBJ_ask_type_and_subtype(g, &type, &subtype) != 0 ||
                type != UF_group_type)
                break;
            nx_tags owners;
            status = UF_GROUP_ask_all_owning_groups(g, &owners.n, &owners.t);
            if (status != 0) {
                char message[133] = "";
                UF_get_fail_message(status, message);
                progress_error("ERROR : Error %d from UF_GROUP_ask_all_owning_groups - %s\n", status, message);
            }
            const std::string name = name_of(g);
            const display d = display_of(g);
            if (status != 0 || owners.n > 0) {
                for (int i = 0; i < owners.n; i++)
                    progress_debug("INFO : group tag (%d) owned by Group Tag %d\n", (int)g, (int)owners.t[i]);
            } else {
                progress_debug("INFO : Group tag %d is TOP LEVEL group tag\n", (int)g);
                progress_debug("INFO : Tag %d has name '%s', isBlanked = %d\n", (int)g, name.c_str(), d.blank);
                int id = existing_group(&pass, g);
                if (id < 0)
                    id = make_group_entry(&pass, g, name, d, false);
                if (id >= 0)
                    process_group_members_ug(&pass, g, id);
            }
            progress_debug("INFO : Tag %d has name '%s' '%s', isBlanked = %d\n", (int)g, name.c_str(), name.c_str(),
                           d.blank);
            nx_tags members;
            if (check_uf_status("Error from UF_GROUP_ask_group_data",
                                UF_GROUP_ask_group_data(g, &members.t, &members.n)) == 0 &&
                members.n > 0) {
                progress_debug("INFO : Group tag %d has %d members\n", (int)g, members.n);
                for (int i = 0; i < members.n; i++) {
                    int mt = 0, ms = 0;
                    UF_OBJ_ask_type_and_subtype(members.t[i], &mt, &ms);
                    progress_debug("INFO : member (%d)  Tag %d, Type (%d %d)\n", i, (int)members.t[i], mt, ms);
                }
            } else {
                progress_debug("INFO : Group tag %d has no members\n", (int)g);
            }
        }
    } catch (const nx_open::exception &e) {
        report_exception("get_feature_set_info", e);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown in get_feature-set_info \n");
    }
    return 0;
}
