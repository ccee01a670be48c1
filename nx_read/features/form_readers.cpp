// The readers of features placed on a face of a body: rectangular pads
// (21), rectangular and cylindrical pockets (19), the five slots (17) and
// the three grooves (18). Each keeps every parameter as NX's text and its
// value, with the face it stands on (and a through slot's two end faces)
// read as the body was without it.
#include "nx_read/features/form_readers.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_helpers.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_pockets.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int SLOT_KIND = 17;
const int GROOVE_KIND = 18;
const int POCKET_KIND = 19;
const int PAD_KIND = 21;
const int PARENT_TRIM_FACE = 7;
const int PARENT_PLANAR_FACE = 10;
const int PARENT_PLACEMENT_FACE = 12;

// NX's feature type name ("" when it cannot be asked).
std::string feature_type(tag_t feature)
{
    char *text = nullptr;
    check_uf_status("Failure to ask feature type", UF_MODL_ask_feat_type(feature, &text));
    std::string type = text != nullptr ? text : "";
    UF_free(text);
    return type;
}

// NX's texts taken over and freed; a text NX leaves out is "0.0".
void take_texts(char **texts, int n, std::string *out)
{
    for (int i = 0; i < n; i++) {
        out[i] = texts[i] != nullptr ? texts[i] : "0.0";
        UF_free(texts[i]);
        texts[i] = nullptr;
    }
}

// The parameters of one feature: texts and values in the record's order.
struct form_parms {
    std::string text[7];
    double value[7] = {0, 0, 0, 0, 0, 0, 0};
    int through = 0;
    void evaluate(tag_t feature, int n)
    {
        const tag_t part = feature_owner_part(feature);
        for (int i = 0; i < n; i++)
            value[i] = text[i] == "0.0" ? 0.0 : eval_feature_parameter_expression(text[i].c_str(), part);
    }
};

// The faces a feature stands on, by position: 0 the placement face, 1 and
// 2 a through slot's end faces; -1 where nothing was read.
struct placed_faces {
    std::vector<int32_t> ids, flags;
    int count = 0, errors = 0;
    void make_room(size_t n)
    {
        if (ids.size() < n) {
            ids.resize(n, -1);
            flags.resize(n, -1);
        }
    }
};

// Reads the feature's placement face (the first reference of
// `placement_role`) and, for a through feature, its first and second trim
// faces, with the feature suppressed; without a placement face the datum
// plane parent stands in when `datum_fallback` is set.
void read_placement(feat_reader_args *a, int placement_role, bool through, bool datum_fallback, placed_faces *pf)
{
    if (!reads_table_row(a))
        return;
    uf_list_p_t list = nullptr;
    suppress_feature_for_refs(a->feats, a->row, &list);
    std::vector<tag_t> tags;
    std::vector<std::string> roles;
    ask_feature_references(a->tag, &tags, &roles);
    if (qxl_debug_set)
        progress_debug("<FEAT> - num_ref_parents = %d\n", (int)tags.size());
    if (tags.empty()) {
        tag_t master = NULL_TAG;
        if (get_tool_ref_feature_refs(a->tag, a->feats, a->row, &master, &tags, &roles) != 0 && qxl_debug_set)
            progress_debug("<FEAT> - num_ref_parents for inst tag %d = %d\n", (int)master, (int)tags.size());
    }
    const size_t positions = through ? 3 : 1;
    if (!tags.empty()) {
        pf->make_room(tags.size() > positions ? tags.size() : positions);
        for (size_t k = 0; k < positions; k++) {
            const int wanted = k == 0 ? placement_role : PARENT_TRIM_FACE;
            const int occurrence = k == 0 ? 1 : (int)k;
            int id = -1, flag = 0;
            if (read_ref_face_ug(a->store, a->next_gco_id, roles, &tags, wanted, occurrence, &pf->count, &id, &flag) ==
                0) {
                pf->ids[k] = id;
                pf->flags[k] = 1;
            }
        }
    }
    if (datum_fallback && (pf->ids.empty() || pf->ids[0] < 0)) {
        int id = -1;
        const int before = pf->count;
        read_parent_datum_plane_ug(a->store, a->next_gco_id, a->layer, &pf->count, &id, a->feats, a->row, &pf->errors);
        if (pf->count > before) {
            pf->make_room(positions);
            pf->ids[0] = id;
            pf->flags[0] = 1;
        }
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_parent_faces = %d\n", pf->count);
    unsuppress_feature_for_refs(a->feats, a->row, &list);
}

// The feature information of the reader: placement, directions and the
// positions up to the last one read.
feature_info *form_info(const feat_reader_args *a, bool with_y, const placed_faces &pf)
{
    feature_info *info = placed_feature_info(a, with_y);
    if (info == nullptr)
        return nullptr;
    size_t held = pf.ids.size();
    while (held > 0 && pf.ids[held - 1] < 0)
        held--;
    if (held == 0)
        return info;
    info->face_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * held));
    info->face_flags = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * held));
    if (info->face_ids == nullptr || info->face_flags == nullptr) {
        free_feature_info(&info);
        return nullptr;
    }
    info->num_faces = (int32_t)held;
    for (size_t i = 0; i < held; i++) {
        info->face_ids[i] = pf.ids[i];
        info->face_flags[i] = pf.flags[i];
    }
    return info;
}

// Whether what was read lets the primitive be made; the error line when
// it does not.
bool faces_enough(const placed_faces &pf, bool count_errors, const char *word)
{
    if (face_feature_mode || (pf.count > 0 && (!count_errors || pf.errors == 0)))
        return true;
    progress_debug("\n<FEAT> - Error - unable to get face details for %s\n", word);
    return false;
}

}  // namespace

int read_parent_datum_plane_ug(gco_block *store, int *next_gco_id, int layer, int *face_count, int *face_id,
                               feat *feats, int row, int *face_errors)
{
    tag_t plane = NULL_TAG;
    const feat &r = feats[row];
    for (size_t i = 0; i < r.parent_tags.size() && plane == NULL_TAG; i++) {
        char *name = nullptr;
        if (UF_MODL_ask_feat_name(r.parent_tags[i], &name) == 0 && name != nullptr &&
            std::strstr(name, "DATUM_PLANE") != nullptr)
            plane = r.parent_tags[i];
        UF_free(name);
    }
    if (plane == NULL_TAG) {
        (*face_errors)++;
        return 0;
    }
    for (int k = 0; k < store->num_ents && k < *next_gco_id; k++) {
        const gco_data &e = store->gco_data[k];
        if (e.header != nullptr && e.header->entity_type == PLANE &&
            (e.he_id == (int32_t)plane || e.he_id == -(int32_t)plane)) {
            progress_debug("<FEAT> -     plane_id (%d) already read (gco id = %d)\n", (int)plane, k);
            *face_id = k;
            (*face_count)++;
            return 0;
        }
    }
    const int id = reserve_gco_entries(store, 1) == 0 ? add_gco_entry(store) : -1;
    progress_debug("<FEAT> -     processing plane_id (%d) into gco id %d\n", (int)plane, id);
    entity_header *h = nullptr;
    if (id < 0 || read_datum_plane_entry_ug(plane, &store->gco_data[id]) != 0 ||
        (h = create_entity_header(HEADER_FIELDS, PLANE, layer, 'm', 'y', 'n', 'g')) == nullptr) {
        progress_debug("<FEAT> - ERROR - reading datum plane entity - ug tag %d)\n", (int)plane);
        if (id >= 0 && id == store->num_ents - 1) {
            free_gco_entity(store->gco_data, id);
            store->gco_data[id].he_id = GCO_ID_FREE;
            store->num_ents--;
        }
        (*face_errors)++;
        return 0;
    }
    store->gco_data[id].header = h;
    store->gco_data[id].he_id = (int32_t)plane;
    *next_gco_id = store->num_ents;
    progress_debug("<FEAT> -     Finished processing plane_id (%d)\n", (int)plane);
    *face_id = id;
    (*face_count)++;
    return 0;
}

int RD_pad_feature_UG(feat_reader_args *a)
{
    const std::string type = feature_type(a->tag);
    if (type != "RECT_PAD") {
        progress_debug("<FEAT> - ERROR - unrecognised pad type '%s'\n", type.c_str());
        return -1;
    }
    // length, width, height, corner radius, taper angle
    form_parms p;
    char *t[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    const int status = UF_MODL_ask_rect_pad_parms(a->tag, 1, t, &t[3], &t[4]);
    take_texts(t, 5, p.text);
    if (status != 0) {
        progress_debug("<FEAT> - Error obtaining PAD parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    p.evaluate(a->tag, 5);
    if (qxl_debug_set)
        progress_debug(
            "<FEAT> -   Pad (Rectangular) \n<FEAT> -   - Length = %s Value %f\n<FEAT> -   - Width = %s Value %f\n"
            "<FEAT> -   - Height = %s Value %f\n<FEAT> -   - Corner_radius = %s Value %f\n"
            "<FEAT> -   - Taper_angle = %s Value %f\n",
            p.text[0].c_str(), p.value[0], p.text[1].c_str(), p.value[1], p.text[2].c_str(), p.value[2],
            p.text[3].c_str(), p.value[3], p.text[4].c_str(), p.value[4]);
    placed_faces pf;
    read_placement(a, PARENT_PLANAR_FACE, false, true, &pf);
    if (qxl_debug_set && reads_table_row(a))
        progress_debug("<FEAT> -   num_pad_face_errors = %d\n", pf.errors);
    if (!faces_enough(pf, true, "pad"))
        return feature_reader_made_nothing(a);
    feature_info *info = form_info(a, true, pf);
    if (info == nullptr)
        return feature_reader_made_nothing(a);
    ppad *r = create_ppad(PSOL_FULL, info, 1, p.value[0], p.text[0].c_str(), p.value[1], p.text[1].c_str(), p.value[2],
                          p.text[2].c_str(), p.value[3], p.text[3].c_str(), p.value[4], p.text[4].c_str());
    free_feature_info(&info);
    return make_reader_entry(a, PAD_KIND, "pad", r);
}

int RD_pocket_feature_UG(feat_reader_args *a)
{
    const std::string type = feature_type(a->tag);
    const int kind = type == "RECT_POCKET" ? 1 : type == "CYL_POCKET" ? 2 : 0;
    if (kind == 0) {
        progress_debug("<FEAT> - ERROR - unrecognised pocket type '%s'\n", type.c_str());
        return -1;
    }
    // diameter, length, width, depth, floor radius, corner radius, taper
    form_parms p;
    char *t[7] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int status;
    if (kind == 1) {
        char *size[3] = {nullptr, nullptr, nullptr};
        status = UF_MODL_ask_rect_pocket_parms(a->tag, 1, size, &t[5], &t[4], &t[6]);
        t[1] = size[0], t[2] = size[1], t[3] = size[2];
    } else {
        status = UF_MODL_ask_cyl_pocket_parms(a->tag, 1, &t[0], &t[3], &t[4], &t[6]);
    }
    take_texts(t, 7, p.text);
    if (status != 0) {
        progress_debug("<FEAT> - Error obtaining POCKET parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    p.evaluate(a->tag, 7);
    if (qxl_debug_set) {
        if (kind == 1)
            progress_debug(
                "<FEAT> -   Pocket (Rectangular) \n<FEAT> -   - Length = %s (%f) Width = %s (%f) Depth = %s "
                "(%f)\n<FEAT> -   - Corner_radius = %s Value %f\n<FEAT> -   - Floor_radius = %s Value "
                "%f\n<FEAT> -   - Taper_angle = %s Value %f\n",
                p.text[1].c_str(), p.value[1], p.text[2].c_str(), p.value[2], p.text[3].c_str(), p.value[3],
                p.text[5].c_str(), p.value[5], p.text[4].c_str(), p.value[4], p.text[6].c_str(), p.value[6]);
        else
            progress_debug(
                "<FEAT> -   Pocket (Cylindrical)\n<FEAT> -   - Diam = %s Value %f \n<FEAT> -   - Depth = %s "
                "Value %f \n<FEAT> -   - Floor_rad = %s Value %f \n<FEAT> -   - Taper_angle = %s Value %f \n",
                p.text[0].c_str(), p.value[0], p.text[3].c_str(), p.value[3], p.text[4].c_str(), p.value[4],
                p.text[6].c_str(), p.value[6]);
    }
    placed_faces pf;
    read_placement(a, PARENT_PLANAR_FACE, false, true, &pf);
    // A pocket is made whatever faces were read.
    if (reads_table_row(a) && pf.count == 0)
        progress_debug("\n<FEAT> - Warning - unable to get face details for pocket\n");
    feature_info *info = form_info(a, true, pf);
    if (info == nullptr)
        return feature_reader_made_nothing(a);
    ppock *r = create_ppock(PSOL_FULL, info, kind, p.value[0], p.text[0].c_str(), p.value[1], p.text[1].c_str(),
                            p.value[2], p.text[2].c_str(), p.value[3], p.text[3].c_str(), p.value[4], p.text[4].c_str(),
                            p.value[5], p.text[5].c_str(), p.value[6], p.text[6].c_str());
    free_feature_info(&info);
    return make_reader_entry(a, POCKET_KIND, "pocket", r);
}

int RD_slot_feature_UG(feat_reader_args *a)
{
    static const char *const kinds[] = {"RECT_SLOT", "BALL_END_SLOT", "U_SLOT", "T_SLOT", "DOVE_TAIL_SLOT"};
    static const char *const words[] = {"(Rectangular) ", "(Ball end)", "(U)", "(T)", "(Dovetail)"};
    const std::string type = feature_type(a->tag);
    int kind = 0;
    for (int i = 0; i < 5 && kind == 0; i++)
        if (type == kinds[i])
            kind = i + 1;
    if (kind == 0) {
        progress_debug("<FEAT> - ERROR - unrecognised slot type '%s'\n", type.c_str());
        return -1;
    }
    // width, depth, distance, bottom width, bottom depth, radius, angle
    form_parms p;
    char *t[7] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int status;
    switch (kind) {
    case 2:
        status = UF_MODL_ask_ball_slot_parms(a->tag, 1, &t[0], &t[1], &t[2], &p.through);
        break;
    case 3:
        status = UF_MODL_ask_u_slot_parms(a->tag, 1, &t[0], &t[1], &t[5], &t[2], &p.through);
        break;
    case 4:
        status = UF_MODL_ask_t_slot_parms(a->tag, 1, &t[0], &t[1], &t[3], &t[4], &t[2], &p.through);
        break;
    case 5:
        status = UF_MODL_ask_dovetail_slot_parms(a->tag, 1, &t[0], &t[1], &t[6], &t[2], &p.through);
        break;
    default:
        status = UF_MODL_ask_rect_slot_parms(a->tag, 1, &t[0], &t[1], &t[2], &p.through);
        break;
    }
    take_texts(t, 7, p.text);
    if (status != 0) {
        progress_debug("<FEAT> - Error obtaining SLOT parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    p.evaluate(a->tag, 7);
    if (qxl_debug_set) {
        static const char *const labels[] = {"Width",        "Depth",  "Dist",  "Bottom Width",
                                             "Bottom Depth", "radius", "Angle "};
        progress_debug("<FEAT> -   Slot %s\n", words[kind - 1]);
        for (int i = 0; i < 7; i++)
            if (i < 3 || (kind == 4 && (i == 3 || i == 4)) || (kind == 3 && i == 5) || (kind == 5 && i == 6))
                progress_debug("<FEAT> -   - %s%s = %s Value %f\n", kind == 4 && i < 2 ? "Top " : "", labels[i],
                               p.text[i].c_str(), p.value[i]);
        progress_debug("<FEAT> -   - through_flag = %d\n", p.through);
    }
    placed_faces pf;
    read_placement(a, PARENT_PLANAR_FACE, p.through != 0, true, &pf);
    if (qxl_debug_set && reads_table_row(a))
        progress_debug("<FEAT> -   num_slot_face_errors = %d\n", pf.errors);
    if (!faces_enough(pf, true, "slot"))
        return feature_reader_made_nothing(a);
    feature_info *info = form_info(a, true, pf);
    if (info == nullptr)
        return feature_reader_made_nothing(a);
    pslot *r = create_pslot(PSOL_FULL, info, kind, p.value[0], p.text[0].c_str(), p.value[1], p.text[1].c_str(),
                            p.value[2], p.text[2].c_str(), p.through, p.value[3], p.text[3].c_str(), p.value[4],
                            p.text[4].c_str(), p.value[5], p.text[5].c_str(), p.value[6], p.text[6].c_str());
    free_feature_info(&info);
    return make_reader_entry(a, SLOT_KIND, "slot", r);
}

int RD_groove_feature_UG(feat_reader_args *a)
{
    const std::string type = feature_type(a->tag);
    const int kind = type == "RECT_GROOVE" ? 1 : type == "BALL_END_GROOVE" ? 2 : type == "U_GROOVE" ? 3 : 0;
    if (kind == 0) {
        progress_debug("<FEAT> - ERROR - unrecognised groove type '%s'\n", type.c_str());
        return -1;
    }
    // diameter, width, radius
    form_parms p;
    char *t[3] = {nullptr, nullptr, nullptr};
    const int status = kind == 1   ? UF_MODL_ask_rect_groove_parms(a->tag, 1, &t[0], &t[1])
                       : kind == 2 ? UF_MODL_ask_ball_groove_parms(a->tag, 1, &t[0], &t[1])
                                   : UF_MODL_ask_u_groove_parms(a->tag, 1, &t[0], &t[1], &t[2]);
    take_texts(t, 3, p.text);
    if (status != 0) {
        progress_debug("<FEAT> - Error obtaining GROOVE (type '%s') parameters for entity %d\n", type.c_str(),
                       (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    p.evaluate(a->tag, 3);
    if (qxl_debug_set) {
        progress_debug("<FEAT> -   Groove %s\n<FEAT> -   - Diam = %s Value %f\n<FEAT> -   - Width = %s Value %f\n",
                       kind == 1   ? "(Rectangular)"
                       : kind == 2 ? "(Ball End)"
                                   : "(U)",
                       p.text[0].c_str(), p.value[0], p.text[1].c_str(), p.value[1]);
        if (kind == 3)
            progress_debug("<FEAT> -   - U_radius = %s Value %f\n", p.text[2].c_str(), p.value[2]);
    }
    placed_faces pf;
    read_placement(a, PARENT_PLACEMENT_FACE, false, false, &pf);
    if (!faces_enough(pf, false, "groove"))
        return feature_reader_made_nothing(a);
    feature_info *info = form_info(a, false, pf);  // a groove has no Y direction
    if (info == nullptr)
        return feature_reader_made_nothing(a);
    pgrve *r = create_pgrve(PSOL_FULL, info, kind, p.value[0], p.text[0].c_str(), p.value[1], p.text[1].c_str(),
                            p.value[2], p.text[2].c_str());
    free_feature_info(&info);
    return make_reader_entry(a, GROOVE_KIND, "groove", r);
}
