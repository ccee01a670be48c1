// The reader of a thickened sheet (THICKEN_SHEET): an offset primitive on
// the open solid of its sheet body, its two offsets evaluated from NX's
// texts and carried with the feature's own expressions.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/body_brep_readers.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_bodies.h"

#include <string>
#include <vector>

namespace {

const int OFFSET_KIND = 12;

std::string owned_text(char *t)
{
    std::string s = t != nullptr ? t : "";
    UF_free(t);
    return s;
}

// The sheet's open solid among the entries before `below`: the first of
// its tag whose first face has a surface. -1 with the error line when an
// entry of the tag is no open solid or none has a surface.
int sheet_entry(feat_reader_args *a, tag_t sheet, int below)
{
    gco_block *store = a->store;
    for (int k = 0; k < below && k < store->num_ents; k++) {
        const gco_data &e = store->gco_data[k];
        if (e.header == nullptr || e.he_id != (int32_t)sheet)
            continue;
        if (e.header->entity_type != OPENSOL) {
            progress_debug("<FEAT> - ERROR - invalid type (%d) for sheet tag %d\n", (int)e.header->entity_type,
                           (int)sheet);
            return -1;
        }
        const brep *b = static_cast<const brep *>(e.entity);
        int n = b != nullptr && b->nshells > 0 ? b->nfaces[0] : 0;
        int first_face = n > 0 ? b->faceid[0] : -1, surface = -1;
        if (first_face >= 0 && first_face < store->num_ents && store->gco_data[first_face].entity != nullptr &&
            store->gco_data[first_face].header != nullptr && store->gco_data[first_face].header->entity_type == FACE)
            surface = static_cast<const face *>(store->gco_data[first_face].entity)->surfid;
        if (!face_feature_mode && reads_table_row(a))
            a->feats[a->row].gco_id = k;
        if (qxl_debug_set) {
            progress_debug("<FEAT> - %d faces in sheet body (tag %d)\n", n, (int)sheet);
            progress_debug("<FEAT> - faceid %d, surf %d\n", first_face, surface);
        }
        if (surface != -1)
            return k;
    }
    progress_debug("<FEAT> - ERROR - unable to find surface for sheet tag %d\n", (int)sheet);
    return -1;
}

}  // namespace

int RD_thicken_sheet_feature_UG(feat_reader_args *a)
{
    std::vector<tag_t> refs;
    std::vector<std::string> roles;
    if (ask_feature_references(a->tag, &refs, &roles) != 0 || refs.empty()) {
        progress_debug("<FEAT> - Error getting parent sheet body tag for THICKEN_SHEET\n");
        return -1;
    }
    read_face_references(a, &refs, roles);
    tag_t sheet = NULL_TAG;
    char *t1 = nullptr, *t2 = nullptr;
    int rc = UF_MODL_ask_thicken_sheet_parms(a->tag, &sheet, &t1, &t2);
    check_uf_status("UF_MODL_ask_thicken_sheet_parms", rc);
    std::string text1 = owned_text(t1), text2 = owned_text(t2);
    if (rc != 0 || sheet == NULL_TAG) {
        progress_debug("<FEAT> - Error obtaining THICKEN_SHEET parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    const tag_t part = feature_owner_part(a->tag);
    const double offset1 = eval_feature_parameter_expression(text1.c_str(), part);
    const double offset2 = eval_feature_parameter_expression(text2.c_str(), part);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_exps = %d\n", count_feature_expressions(a->tag));
    // The feature's own expressions; without both the offsets have no text.
    std::string exp1, exp2;
    if (take_feature_expression(a->tag, 0, offset1, "Offset 1", &exp1) == 0 ||
        take_feature_expression(a->tag, 1, offset2, "Offset 2", &exp2) == 0) {
        progress_error("<FEAT> - THICKEN_SHEET feature %d '%s' has not both offset expressions - not read\n",
                       (int)a->tag, a->name);
        return feature_reader_made_nothing(a);
    }
    if (qxl_debug_set) {
        progress_debug("<FEAT> -   Thicken sheet_tag = %d\n", (int)sheet);
        progress_debug("<FEAT> -    Offset1 = %s Value %f Offset2 = %s Value %f\n", exp1.c_str(), offset1, exp2.c_str(),
                       offset2);
    }
    if (!face_feature_mode && reads_table_row(a)) {
        uf_list_p_t list = nullptr;
        suppress_feature_for_refs(a->feats, a->row, &list);
        unsuppress_feature_for_refs(a->feats, a->row, &list);
    }
    if (find_body_entry(a->store, 0, *a->next_gco_id, sheet) < 0) {
        bool known = false;
        for (int k = 0; k < *a->next_gco_id && k < a->store->num_ents && !known; k++)
            known = a->store->gco_data[k].header != nullptr && a->store->gco_data[k].he_id == (int32_t)sheet;
        if (!known) {
            progress_debug("<FEAT> -     processing sheet body_id (%d) into gco\n", (int)sheet);
            RD_ps_solid_UG(sheet, a->layer, a->store, a->ps_status, a->colour);
            *a->next_gco_id = a->store->num_ents;
            progress_debug("<FEAT> -     Finished processing sheet body_id (%d)\n", (int)sheet);
        }
    }
    int open = sheet_entry(a, sheet, *a->next_gco_id);
    if (open < 0)
        return -1;
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating offset prim at gco id %d\n", *a->next_gco_id);
    feature_info *info = create_feature_info(-1);
    pofst *r =
        info != nullptr ? create_pofst(PSOL_FULL, info, open, offset1, exp1.c_str(), offset2, exp2.c_str()) : nullptr;
    free_feature_info(&info);
    const int id = *a->next_gco_id;
    if (r == nullptr || add_primitive_entry(a, OFFSET_KIND, r) != 0)
        return feature_reader_made_nothing(a);
    if (!face_feature_mode && reads_table_row(a))
        a->feats[a->row].gco_id = id;
    a->store->gco_data[open].header->usage = 'g';
    return 0;
}
