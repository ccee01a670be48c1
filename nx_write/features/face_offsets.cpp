// Drafts, shells and thickenings of a CSG history as NX tapers, hollows and
// face offsets on the NX faces found for their reference faces, and the
// dispatch of the face and machining features of a feature operation.
#include "nx_write/features/face_features.h"

#include "nx_write/features/csg_writer.h"
#include "nx_write/features/swept_features.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_taper.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Each creator passes its kind to feature_record_of_kind before casting the untyped record, so the
// kind and the cast type must change together: a mismatch would read one record through another's
// layout.
enum { KIND_DRAFT = 24, KIND_SHELL = 26, KIND_THICK = 31 };

}  // namespace

// Runs one face search for all the bodies, then makes a separate NX taper on each body that got a
// face list. *feature_tag ends as the last taper made. One failing body does not stop the rest: if
// the first fails and the second succeeds, the first's status is returned while *feature_tag holds
// the second's taper.
int create_taper_ug(gco_data *entries, int num_ents, int feature_id, int n_bodies, const tag_t *bodies,
                    tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    pdrft *draft = static_cast<pdrft *>(feature_record_of_kind(entries, num_ents, feature_id, KIND_DRAFT));
    // The info record is required as well, since the taper call takes its reference point and
    // direction from it.
    if (!draft || !draft->info || n_bodies < 1 || !bodies) {
        progress_error("Error - faces for taper feature %d not obtained\n", feature_id);
        return -1;
    }
    int match = 0;
    uf_list_p_t *lists = nullptr;
    int status = find_feature_faces_ug(entries, num_ents, feature_id, n_bodies, bodies, &match, &lists);
    if (status != 0) {
        progress_error("Error - faces for taper feature %d not obtained\n", feature_id);
        // A failed search may leave no array, or one only partly filled, so both the array and
        // each entry are tested before release.
        for (int b = 0; lists && b < n_bodies; ++b)
            if (lists[b])
                UF_MODL_delete_list(&lists[b]);
        // The array is a plain heap block and its entries are NX lists, so the entries go first
        // through UF_MODL_delete_list and the array then through free.
        std::free(lists);
        return -1;
    }
    char *angle = feature_exp_string_ug(draft->angle_exp, draft->angle);
    int result = 0;
    bool made = false;
    for (int b = 0; b < n_bodies; ++b) {
        if (!lists[b])
            continue;
        int count = 0;
        const int counted = check_uf_status("Failure to ask body face count", UF_MODL_ask_list_count(lists[b], &count));
        if (counted != 0) {
            result = counted;
            // The lists left are released below.
            break;
        }
        // An empty list is passed over without an error. Without an angle text no taper is tried,
        // but the loop still runs so that each list is deleted.
        if (count > 0 && angle) {
            tag_t taper = NULL_TAG;
            const int s =
                UF_MODL_create_face_taper(draft->info->location, draft->info->x_direction, angle, lists[b], &taper);
            if (s == 0 && taper != NULL_TAG) {
                made = true;
                *feature_tag = taper;
                char *name = nullptr;
                if (check_uf_status("Failure to ask feature name", UF_MODL_ask_feat_name(taper, &name)) == 0) {
                    progress_debug("<FEAT> : Taper feature %d name %s created on solid %d\n", static_cast<int>(taper),
                                   name ? name : "", static_cast<int>(bodies[b]));
                    UF_free(name);
                }
            } else {
                // A zero status with no taper tag counts as a failure too and is turned into -1,
                // so it cannot pass as success.
                result = check_uf_status("Failure to taper body", s != 0 ? s : -1);
            }
        }
        check_uf_status("Failure to delete to taper face list", UF_MODL_delete_list(&lists[b]));
    }
    for (int b = 0; b < n_bodies; ++b)
        if (lists[b])
            UF_MODL_delete_list(&lists[b]);
    std::free(lists);
    // Reported after the loop, so a missing angle gives one message however many bodies there are.
    if (!angle)
        progress_error("ERROR : in taper definition - no expression for the angle %g\n", draft->angle);
    std::free(angle);
    // Covers runs where NX reported nothing wrong but no taper came out, such as when all the
    // lists were empty: 0 would tell the caller that *feature_tag is usable.
    if (!made && result == 0)
        result = -1;
    return result;
}

int create_hollow_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    const pshll *shell = static_cast<const pshll *>(feature_record_of_kind(entries, num_ents, feature_id, KIND_SHELL));
    if (!shell) {
        progress_error("ERROR : faces for hollow feature %d not obtained\n", feature_id);
        return -1;
    }
    int mismatch = 0;
    uf_list_p_t faces = nullptr;
    int status = find_reference_faces_ug(entries, num_ents, feature_id, body, &mismatch, &faces);
    // A search that succeeds without giving a list is refused as well, with -1 because there is no
    // NX status to pass on.
    if (status != 0 || !faces) {
        progress_error("ERROR : faces for hollow feature %d not obtained\n", feature_id);
        return status != 0 ? status : -1;
    }
    if (shell->offset2 != 0) {
        // NX's hollow has one thickness: the walls stay inside the faces.
        progress_error("ERROR : Outside thickness ignored for feature %d\n", feature_id);
        // The hollow is still made, with the first thickness alone; the indicator records that the
        // result differs from the source feature.
        set_write_error_indicator();
    }
    // The hollow makes the thickness's expression itself: the one made to
    // learn its NX text goes again.
    char *thickness = create_scaled_exp_ug(shell->thickness_exp, shell->thickness, -1.0);
    if (!thickness) {
        progress_error("ERROR : in hollow definition - no expression for the thickness %g\n", shell->thickness);
        UF_MODL_delete_list(&faces);
        return -1;
    }
    // Only the expression is removed here. The text stays allocated, because the hollow call below
    // reads it, and is released after that call.
    delete_exp_string_ug(thickness);
    status = check_uf_status("Failure to hollow body", UF_MODL_create_hollow(thickness, faces, feature_tag));
    if (status != 0)
        *feature_tag = NULL_TAG;
    UF_free(thickness);
    check_uf_status("Failure to delete to hollow face list", UF_MODL_delete_list(&faces));
    return status;
}

// Sorts the faces into groups of equal offset and makes one NX face offset per group. With several
// groups *feature_tag is the last offset made, and it can be set even when the status returned is
// a failure.
int create_face_offset_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    const pthck *thick = static_cast<const pthck *>(feature_record_of_kind(entries, num_ents, feature_id, KIND_THICK));
    const feature_info *info = thick ? thick->info : nullptr;
    // Both ways of building the groups read the thicknesses, so a record without them is refused
    // before either is taken.
    if (!info || !thick->thicknesses) {
        progress_error("Error - faces for offset face feature %d not obtained\n", feature_id);
        return -1;
    }
    // Faces that move by the same offset make one offset each: one offset
    // for all would move every face by the first face's value.
    struct group {
        double value;
        const char *text;
        std::vector<int> ids;
    };
    std::vector<group> groups;
    if (info->num_faces >= 1 && info->face_ids) {
        for (int k = 0; k < info->num_faces; ++k) {
            const double v = thick->thicknesses[k];
            const char *t = thick->thickness_exps ? thick->thickness_exps[k] : nullptr;
            group *g = nullptr;
            // Only the values are compared, and exactly. Offsets 2, 3, 2 on faces 11, 12, 13 give
            // a group of 2 with faces 11 and 13 and a group of 3 with face 12. A group keeps the
            // expression text of its first face.
            for (group &o : groups)
                if (o.value == v)
                    g = &o;
            if (!g) {
                groups.push_back({v, t, {}});
                // Taken after the push_back, which may move the groups in memory; the pointer is
                // not kept beyond this face.
                g = &groups.back();
            }
            g->ids.push_back(info->face_ids[k]);
        }
    } else {
        // Without a face list of its own the feature uses its second list, and the first thickness
        // applies to all of those faces as one group.
        groups.push_back({thick->thicknesses[0], thick->thickness_exps ? thick->thickness_exps[0] : nullptr,
                          std::vector<int>(info->feat_face_ids, info->feat_face_ids + info->num_feat_faces)});
    }
    int result = 0;
    // The faces are searched for inside the loop, so each search sees the body as the earlier
    // offsets left it.
    for (const group &g : groups) {
        int mismatch = 0;
        uf_list_p_t faces = nullptr;
        int status = find_faces_for_ids_ug(entries, num_ents, feature_id, g.ids.data(), static_cast<int>(g.ids.size()),
                                           body, &mismatch, &faces);
        if (status != 0 || !faces) {
            progress_error("Error - faces for offset face feature %d not obtained\n", feature_id);
            result = status != 0 ? status : -1;
            // The remaining groups are still tried; result keeps the latest failure, and a later
            // success does not clear it.
            continue;
        }
        char *offset = feature_exp_string_ug(g.text, g.value);
        tag_t made = NULL_TAG;
        if (!offset) {
            progress_error("ERROR : in offset face definition - no expression for the offset %g\n", g.value);
            status = -1;
        } else {
            status = check_uf_status("Failure to offset faces", UF_MODL_create_face_offset(offset, faces, &made));
        }
        std::free(offset);
        check_uf_status("Failure to delete to offset face list", UF_MODL_delete_list(&faces));
        if (status == 0 && made != NULL_TAG)
            *feature_tag = made;
        else
            result = status != 0 ? status : -1;
    }
    if (result != 0 && groups.size() > 1 && *feature_tag != NULL_TAG)
        progress_error("ERROR : offset face feature %d made for some of its offsets only\n", feature_id);
    return result;
}

int wr_face_feature_ug(int op_code, gco_data *entries, int num_ents, int feature_id, const tag_t *bodies, int n_bodies,
                       tag_t *feature)
{
    *feature = NULL_TAG;
    // The taper alone receives the whole body array. The other creators work on the first body, or
    // get NULL_TAG when there is none.
    const tag_t first = n_bodies > 0 && bodies ? bodies[0] : NULL_TAG;
    switch (op_code) {
    case CSG_DRAFT:
        return create_taper_ug(entries, num_ents, feature_id, n_bodies, bodies, feature);
    case CSG_SHELL:
        return create_hollow_ug(entries, num_ents, feature_id, first, feature);
    case CSG_THICK:
        return create_face_offset_ug(entries, num_ents, feature_id, first, feature);
    case 100:
        return create_hole_ug(entries, num_ents, feature_id, first, feature);
    case 101:
        return create_slot_ug(entries, num_ents, feature_id, first, feature);
    case 102:
        return create_groove_ug(entries, num_ents, feature_id, first, feature);
    case 103:
        return create_pocket_ug(entries, num_ents, feature_id, first, feature);
    case 104:
        return create_boss_ug(entries, num_ents, feature_id, first, feature);
    case 105:
        return create_pad_ug(entries, num_ents, feature_id, first, feature);
    default:
        // An operation code not listed here fails with *feature still NULL_TAG.
        return -1;
    }
}
