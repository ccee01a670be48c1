// The reader of simple, counterbore and countersunk holes: a hole
// primitive (16) with its placement and the faces it was placed on (the
// placement face or datum plane) read as the model stood without it.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_helpers.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/form_readers.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_holes.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns one NX hole feature into a hole record in the store. The parameter texts come first and
// are evaluated in the owning part; then the faces are looked up with the feature suppressed, and
// last the record is built and stored at *next_gco_id. Face reads can add entries of their own, so
// the hole's id is settled only after them, and a through hole without its second face takes those
// entries back. The result is 0 for a stored hole, -1 for an unrecognised type, and otherwise what
// feature_reader_made_nothing gives.
const int HOLE_KIND = 16;
// Same numbers as FEAT_PARENT_PLANAR_FACE and FEAT_PARENT_TRIM_FACE in parent_types.h; they have
// to change together.
const int PARENT_PLANAR_FACE = 10;
const int PARENT_TRIM_FACE = 7;

// Copies the text before releasing NX's buffer, so the caller's pointer is dead afterwards and
// only the returned string may be used.
std::string take_text(char *text)
{
    std::string s = text != nullptr ? text : "0.0";
    UF_free(text);
    return s;
}

// The parameters of a hole of the form (1 simple, 2 countersunk, 3
// counterbore): texts in the record's order diameter, depth, tip angle,
// countersink diameter, counterbore diameter, counterbore depth,
// countersink angle ("0.0" where NX gives none). NX's status.
int ask_hole(tag_t hole, int form, std::string text[7], int *through)
{
    // Slots the chosen enquiry does not fill stay null and come out as "0.0": a simple hole sets
    // t[0] to t[2], so text[3] to text[6] are "0.0".
    char *t[7] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int status;
    // Each enquiry has its own output order, and the indices sort it into the record's order. All
    // outputs are of one type, so a swapped index would compile and quietly exchange two
    // dimensions.
    if (form == 2)
        status = UF_MODL_ask_c_sunk_hole_parms(hole, 1, &t[3], &t[0], &t[1], &t[6], &t[2], through);
    else if (form == 3)
        status = UF_MODL_ask_c_bore_hole_parms(hole, 1, &t[4], &t[0], &t[5], &t[1], &t[2], through);
    else
        status = UF_MODL_ask_simple_hole_parms(hole, 1, &t[0], &t[1], &t[2], through);
    // Runs after a failed enquiry too, so that whatever NX did allocate is released before the
    // caller looks at the status.
    for (int i = 0; i < 7; i++)
        text[i] = take_text(t[i]);
    return status;
}

}  // namespace

int RD_hole_feature_UG(feat_reader_args *a)
{
    char *type_text = nullptr;
    check_uf_status("Failure to ask feature type", UF_MODL_ask_feat_type(a->tag, &type_text));
    const std::string type = type_text != nullptr ? type_text : "";
    UF_free(type_text);
    // The comparison is exact: the simple type has a blank where the other two have an underscore.
    // A null type text becomes empty and ends as form 0.
    const int form = type == "SIMPLE HOLE" ? 1 : type == "CSUNK_HOLE" ? 2 : type == "CBORE_HOLE" ? 3 : 0;
    if (form == 0) {
        progress_debug("<FEAT> - ERROR - unrecognised hole type '%s'\n", type.c_str());
        return -1;
    }
    std::string text[7];
    int through = 0;
    if (ask_hole(a->tag, form, text, &through) != 0) {
        progress_debug("<FEAT> - Error obtaining HOLE (type '%s') parameters for entity %d\n", type.c_str(),
                       (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    const tag_t part = feature_owner_part(a->tag);
    double v[7] = {0, 0, 0, 0, 0, 0, 0};
    // Evaluates just the texts the form has: the first three for every hole, 3 and 6 for a
    // countersink, 4 and 5 for a counterbore. The other values stay 0.
    for (int i = 0; i < 7; i++)
        if (i < 3 || (form == 2 && (i == 3 || i == 6)) || (form == 3 && (i == 4 || i == 5)))
            v[i] = eval_feature_parameter_expression(text[i].c_str(), part);
    if (qxl_debug_set)
        progress_debug(
            "<FEAT> -   - Diam = %s Value %f\n<FEAT> -   - Depth = %s Value %f\n"
            "<FEAT> -   - Tip Angle = %s Value %f\n<FEAT> -   - through_flag = %d\n",
            text[0].c_str(), v[0], text[1].c_str(), v[1], text[2].c_str(), v[2], through);
    // Number of entries before any face is read, the mark to which the give-up branch shrinks the
    // store.
    const int first = a->store != nullptr ? a->store->num_ents : 0;
    std::vector<int32_t> faces, flags;
    bool given_up = false;
    // Without a usable table row no face is looked up, and the hole is made with an empty face
    // list.
    if (!face_feature_mode && a->feats != nullptr && a->row >= 0 && a->row < a->count) {
        uf_list_p_t list = nullptr;
        // Must be paired with the unsuppress call at the end of this block, which takes the same
        // list. A return added in between would leave the model changed.
        suppress_feature_for_refs(a->feats, a->row, &list);
        std::vector<tag_t> tags;
        std::vector<std::string> roles;
        ask_feature_references(a->tag, &tags, &roles);
        if (qxl_debug_set)
            progress_debug("<FEAT> - num_ref_parents = %d\n", (int)tags.size());
        tag_t master = NULL_TAG;
        if (tags.empty())
            get_tool_ref_feature_refs(a->tag, a->feats, a->row, &master, &tags, &roles);
        int errors = 0;
        // A blind hole takes one pass, for its placement face; a through hole takes a second, for
        // the face it runs to.
        for (int k = 0; k <= (through != 0 ? 1 : 0); k++) {
            int count = 0, id = -1, flag = 0;
            const int wanted = k == 0 ? PARENT_PLANAR_FACE : PARENT_TRIM_FACE;
            if (!tags.empty() &&
                read_ref_face_ug(a->store, a->next_gco_id, roles, &tags, wanted, 1, &count, &id, &flag) == 0) {
                faces.push_back(id);
                flags.push_back(1);
                continue;
            }
            // A datum plane is tried when no planar face was read. If that fails too, a blind hole
            // just counts an error for the log and is still created, without a face.
            if (k == 0) {
                int planes = 0, plane = -1, plane_errors = 0;
                read_parent_datum_plane_ug(a->store, a->next_gco_id, a->layer, &planes, &plane, a->feats, a->row,
                                           &plane_errors);
                if (planes > 0) {
                    faces.push_back(plane);
                    flags.push_back(1);
                } else if (through == 0) {
                    errors++;
                }
            } else {
                given_up = true;  // a through hole needs the face it runs to
            }
        }
        if (qxl_debug_set) {
            progress_debug("<FEAT> -   num_parent_faces = %d\n", (int)faces.size());
            progress_debug("<FEAT> -   num_hole_face_errors = %d\n", errors);
        }
        unsuppress_feature_for_refs(a->feats, a->row, &list);
    }
    if (given_up) {
        progress_debug("<FEAT> - Error - unable to get face details for hole\n");
        // Removes entries from the end, so each decrement drops exactly the entry just freed: with
        // first 40 and 43 entries, ids 42, 41 and 40 go.
        while (a->store->num_ents > first) {
            const int id = a->store->num_ents - 1;
            free_gco_entity(a->store->gco_data, id);
            free_entity_header(&a->store->gco_data[id].header);
            a->store->gco_data[id].he_id = GCO_ID_FREE;
            a->store->num_ents--;
        }
        *a->next_gco_id = first;
        return feature_reader_made_nothing(a);
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating hole prim at gco id %d\n", *a->next_gco_id);
    feature_info *info = placed_feature_info(a, false);
    if (info == nullptr)
        return feature_reader_made_nothing(a);
    info->num_faces = (int32_t)faces.size();
    if (!faces.empty()) {
        // Two parallel arrays: index i of both is the same face. The placement face or plane
        // precedes the face a through hole runs to.
        info->face_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * faces.size()));
        info->face_flags = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * faces.size()));
        for (size_t i = 0; info->face_ids != nullptr && info->face_flags != nullptr && i < faces.size(); i++)
            info->face_ids[i] = faces[i], info->face_flags[i] = flags[i];
    }
    phole *h = create_phole(PSOL_FULL, info, form, v[0], text[0].c_str(), v[1], text[1].c_str(), v[2], text[2].c_str(),
                            through, v[3], text[3].c_str(), v[4], text[4].c_str(), v[5], text[5].c_str(), v[6],
                            text[6].c_str());
    free_feature_info(&info);
    if (h == nullptr)
        return feature_reader_made_nothing(a);
    // Noted before the entry is added, because add_primitive_entry moves *next_gco_id on by one.
    const int id = *a->next_gco_id;
    if (add_primitive_entry(a, HOLE_KIND, h) != 0)
        return feature_reader_made_nothing(a);
    if (!face_feature_mode && a->feats != nullptr && a->row >= 0 && a->row < a->count)
        a->feats[a->row].gco_id = id;
    return 0;
}
