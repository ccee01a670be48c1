// The readers of features carried by the B-rep of the body they leave
// (BREP, SKIN, THRU_CURVE, THRU_CURVE_MESH): the body read once through
// Parasolid into a B-rep or open solid entry, and a solid's volume
// primitive referring to it; the PATCH reader, whose tool sheet becomes
// the operand of a sew line; and the SUBDIVIDE_FACE reader, which reads the
// faces the feature refers to and makes no primitive.
#include "nx_read/features/body_brep_readers.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/parent_types.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_bodies.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"

#include <string>
#include <vector>

namespace {

const int PATCH_SEW = 18;
const int PATCH_SEW_REVERSED = 19;

void set_row_gco_id(feat_reader_args *a, int id)
{
    if (reads_table_row(a))
        a->feats[a->row].gco_id = id;
}

// The string list of a sweep under QXL_DEBUG, as `name` (s_guide, ...).
void list_strings(const char *name, const UF_STRING_t &s)
{
    progress_debug("<FEAT> - %s->num = %d\n", name, s.num);
    int ids = 0;
    for (int i = 0; i < s.num && s.string != nullptr; i++) {
        progress_debug("<FEAT> -   %s->string[%d] = %d\n", name, i, s.string[i]);
        ids += s.string[i];
    }
    progress_debug("<FEAT> -   num ids = %d\n", ids);
    for (int i = 0; i < ids && s.dir != nullptr && s.id != nullptr; i++) {
        progress_debug("<FEAT> -   %s->dir[%d] = %d\n", name, i, s.dir[i]);
        progress_debug("<FEAT> -   %s->id[%d] = %d\n", name, i, (int)s.id[i]);
    }
}

void list_method(const char *name, const UF_METHOD_t &m)
{
    progress_debug("<FEAT> - %s->method = %d\n", name, m.method);
    progress_debug("<FEAT> -    %s->inter = %d\n", name, m.inter);
    progress_debug("<FEAT> -    %s->id = %d\n", name, (int)m.id);
    progress_debug("<FEAT> -    %s->value[0],[1],[2] = %f %f %f\n", name, m.value[0], m.value[1], m.value[2]);
    if (m.s_curve != nullptr)
        list_strings((std::string(name) + ".s_curve").c_str(), *m.s_curve);
}

// A skin's sweep definition under QXL_DEBUG; nothing when NX refuses it.
void list_skin_sweep(tag_t feature)
{
    UF_STRING_t guide, section, spine;
    UF_MODL_init_string_list(&guide);
    UF_MODL_init_string_list(&section);
    UF_MODL_init_string_list(&spine);
    UF_METHOD_t orientation = {}, scaling = {};
    int alignment = 0, inter = 0, body_type = 0;
    double tol[3] = {0, 0, 0};
    int rc = UF_MODL_ask_sweep(feature, &guide, &section, &spine, &orientation, &scaling, &alignment, &inter,
                               &body_type, tol);
    check_uf_status("Failure calling UF_MODL_ask_sweep", rc);
    if (rc != 0)
        return;
    list_strings("s_guide", guide);
    list_strings("s_section", section);
    list_strings("s_spine", spine);
    list_method("orientation", orientation);
    list_method("scaling", scaling);
    progress_debug("<FEAT> - alignment = %d\n", alignment);
    progress_debug("<FEAT> - inter = %d\n", inter);
    progress_debug("<FEAT> - body_type = %d\n", body_type);
    progress_debug("<FEAT> - tol[0],[1],[2] = %f %f %f\n", tol[0], tol[1], tol[2]);
    UF_MODL_free_string_list(&guide);
    UF_MODL_free_string_list(&section);
    UF_MODL_free_string_list(&spine);
}

}  // namespace

int ask_feature_body_type(tag_t feature, tag_t *body, int *type)
{
    *body = NULL_TAG;
    *type = 0;
    int rc = UF_MODL_ask_feat_body(feature, body);
    check_uf_status("UF_MODL_ask_feat_body", rc);
    if (rc == 0 && *body != NULL_TAG)
        check_uf_status("UF_MODL_ask_body_type", UF_MODL_ask_body_type(*body, type));
    if (qxl_debug_set) {
        if (*type == BODY_TYPE_SOLID)
            progress_debug("<FEAT> -     body id (%d) is a SOLID body\n", (int)*body);
        else if (*type == BODY_TYPE_SHEET)
            progress_debug("<FEAT> -     body id (%d) is a SHEET body\n", (int)*body);
        else
            progress_debug("<FEAT> -     body id (%d) not a SHEET or a SOLID body\n", (int)*body);
    }
    return rc;
}

int find_body_entry(const gco_block *store, int from, int below, tag_t body)
{
    if (store == nullptr || body == NULL_TAG)
        return -1;
    if (below > store->num_ents)
        below = store->num_ents;
    for (int k = from < 0 ? 0 : from; k < below; k++) {
        const gco_data &e = store->gco_data[k];
        if (e.header != nullptr && e.he_id == (int32_t)body &&
            (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL))
            return k;
    }
    return -1;
}

int read_body_brep(feat_reader_args *a, tag_t body, bool reuse)
{
    int found = reuse ? find_body_entry(a->store, 0, *a->next_gco_id, body) : -1;
    if (found >= 0) {
        progress_debug("<FEAT> -     body_id (%d) already read (gco id = %d)\n", (int)body, found);
        set_row_gco_id(a, found);
        return found;
    }
    const int first = *a->next_gco_id;
    progress_debug("<FEAT> -     processing body_id (%d) into gco\n", (int)body);
    int read = RD_ps_solid_UG(body, a->layer, a->store, a->ps_status, a->colour);
    *a->next_gco_id = a->store->num_ents;
    found = find_body_entry(a->store, reuse ? 0 : first, *a->next_gco_id, body);
    if (found >= 0) {
        a->store->gco_data[found].header->usage = 'g';
        progress_debug("<FEAT> -     body_id (%d) at gco id = %d\n", (int)body, found);
        set_row_gco_id(a, found);
    } else {
        progress_warning("<FEAT> - body %d of feature %d '%s' gave no B-rep (read status %d)\n", (int)body, (int)a->tag,
                         a->name, read);
    }
    progress_debug("<FEAT> -     Finished processing body_id (%d)\n", (int)body);
    return found;
}

int add_volume_primitive(feat_reader_args *a, int brep_id, tag_t he_id)
{
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating volume prim at gco id %d for brep gco %d\n", *a->next_gco_id, brep_id);
    const int id = *a->next_gco_id;
    if (add_primitive_entry(a, VOLUME_KIND, nullptr) != 0)
        return -2;
    gco_data &e = a->store->gco_data[id];
    static_cast<psol *>(e.entity)->prim_id = brep_id;
    e.he_id = (int32_t)he_id;
    set_row_gco_id(a, id);
    return 0;
}

namespace {

// BREP, SKIN and the bodies through curves: the body's B-rep, and a
// solid's volume primitive. A body that gave no B-rep gets no volume.
int body_with_volume(feat_reader_args *a, int type, int brep)
{
    if (brep < 0 || type != BODY_TYPE_SOLID)
        return 0;
    return add_volume_primitive(a, brep, a->tag) == 0 ? 0 : feature_reader_made_nothing(a);
}

// The feature's body and type, its B-rep when already read (the row's
// entry then), and whether NX gives the feature's references.
struct feature_body_state {
    tag_t body = NULL_TAG;
    int type = 0;
    int found = -1;
    bool referenced = false;
};

feature_body_state body_state_of(feat_reader_args *a)
{
    feature_body_state s;
    ask_feature_body_type(a->tag, &s.body, &s.type);
    s.found = find_body_entry(a->store, 0, *a->next_gco_id, s.body);
    if (s.found >= 0) {
        progress_debug("<FEAT> -     body_id (%d) already read (gco id = %d)\n", (int)s.body, s.found);
        set_row_gco_id(a, s.found);
    }
    std::vector<tag_t> refs;
    std::vector<std::string> roles;
    s.referenced = ask_feature_references(a->tag, &refs, &roles) == 0 && !refs.empty();
    if (s.referenced && qxl_debug_set)
        progress_debug("<FEAT> -   num_ref_parents = %d\n", (int)refs.size());
    for (const std::string &r : roles)
        (void)get_feat_parent_type(r.c_str());
    return s;
}

}  // namespace

int RD_brep_feature_UG(feat_reader_args *a)
{
    tag_t body = NULL_TAG;
    int type = 0;
    ask_feature_body_type(a->tag, &body, &type);
    if (body == NULL_TAG)
        return 0;
    int brep = read_body_brep(a, body, true);
    body_with_volume(a, type, brep);
    return 0;
}

int RD_skin_feature_UG(feat_reader_args *a)
{
    feature_body_state s = body_state_of(a);
    if (!s.referenced)
        progress_debug("<FEAT> - Error getting parent sheet body tag for SKIN\n");
    tag_t body = s.body;
    int type = s.type, found = s.found;
    if (body != NULL_TAG) {
        int brep = found >= 0 ? found : read_body_brep(a, body, true);
        body_with_volume(a, type, brep);
    }
    if (qxl_debug_set)
        list_skin_sweep(a->tag);
    return 0;
}

int RD_thru_curve_feature_UG(feat_reader_args *a)
{
    feature_body_state s = body_state_of(a);
    if (!s.referenced)
        return -1;
    tag_t body = s.body;
    int type = s.type, found = s.found;
    if (body == NULL_TAG)
        return 0;
    int brep = found >= 0 ? found : read_body_brep(a, body, true);
    body_with_volume(a, type, brep);
    return 0;
}

int RD_patch_feature_UG(feat_reader_args *a)
{
    tag_t target = NULL_TAG, tool = NULL_TAG;
    int flag = 0;
    int rc = UF_MODL_ask_patch_body_parms(a->tag, &target, &tool, &flag);
    check_uf_status("failure to ask patch body parms", rc);
    if (rc != 0)
        return rc;
    // A tool NX cannot name would match every entry without a tag; the
    // body without its patch would be another body: it is read whole.
    if (tool == NULL_TAG) {
        progress_error("<FEAT> - PATCH feature %d '%s' names no tool sheet body\n", (int)a->tag, a->name);
        return -99;
    }
    int entry = find_body_entry(a->store, 0, *a->next_gco_id, tool);
    if (entry < 0) {
        // The first entry of any kind under the sheet's tag is its body.
        for (int k = 0; k < *a->next_gco_id && k < a->store->num_ents; k++)
            if (a->store->gco_data[k].header != nullptr && a->store->gco_data[k].he_id == (int32_t)tool) {
                entry = k;
                break;
            }
    }
    if (entry < 0) {
        progress_debug("<FEAT> : Processing sheet body %d) into gco\n", (int)tool);
        int read = RD_ps_solid_UG(tool, a->layer, a->store, a->ps_status, a->colour);
        *a->next_gco_id = a->store->num_ents;
        if (read != 0) {
            progress_error("ERROR : %d reading patch tool sheet %d via PS)\n", read, (int)tool);
            return feature_reader_made_nothing(a);
        }
        entry = find_body_entry(a->store, 0, *a->next_gco_id, tool);
    }
    set_row_gco_id(a, entry);
    if (qxl_debug_set)
        progress_debug("<FEAT> : Patch tool sheet is opensol at gco id %d\n", entry);
    if (a->oper_code != nullptr)
        *a->oper_code = flag != 0 ? PATCH_SEW_REVERSED : PATCH_SEW;
    return 0;
}

int read_face_references(feat_reader_args *a, std::vector<tag_t> *refs, const std::vector<std::string> &roles)
{
    int read = 0, occurrence = 0;
    for (size_t i = 0; i < roles.size(); i++) {
        if (get_feat_parent_type(roles[i].c_str()) != FEAT_PARENT_FACE_REF)
            continue;
        occurrence++;
        int count = 0, id = -1, flag = 0;
        if (read_ref_face_ug(a->store, a->next_gco_id, roles, refs, FEAT_PARENT_FACE_REF, occurrence, &count, &id,
                             &flag) == 0 &&
            flag == 1 && id >= 0)
            read++;
    }
    return read;
}

int RD_subdivide_face_feature_UG(feat_reader_args *a)
{
    std::vector<tag_t> refs;
    std::vector<std::string> roles;
    if (ask_feature_references(a->tag, &refs, &roles) != 0 || refs.empty()) {
        progress_debug("<FEAT> - Error getting parent refs for SUBDIVIDE_FACE\n");
        return -1;
    }
    int faces = read_face_references(a, &refs, roles);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_parent_faces = %d\n", faces);
    tag_t face = NULL_TAG, *curves = nullptr;
    int n = 0, proj = 0;
    double vec[3] = {0, 0, 0};
    int rc = UF_MODL_ask_subdiv_face_parms(a->tag, &face, &curves, &n, &proj, vec);
    check_uf_status("UF_MODL_ask_subdiv_face_parms", rc);
    if (rc != 0) {
        progress_debug("<FEAT> - Error obtaining SUBDIVIDE_FACE parameters for entity %d\n", (int)a->tag);
        return 0;
    }
    if (qxl_debug_set) {
        progress_debug("<FEAT> -   face_tag = %d, proj_type = %d proj_vec = (%f %f %f)\n", (int)face, proj, vec[0],
                       vec[1], vec[2]);
        progress_debug("<FEAT> -  No. of curves = %d\n", n);
        for (int i = 0; i < n; i++)
            progress_debug("<FEAT> -  curve tag %d = %d\n", i, (int)curves[i]);
    }
    UF_free(curves);
    return 0;
}
