// The machining and dressing features of a CSG history: hole, slot, groove,
// pocket, boss, pad, user feature, fillet, draft, chamfer, thickness, shell,
// guided sweep, instance pattern, transform and variable fillet.
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psol_fields.h"
#include "gco/records/rec_topology.h"

namespace {

// A fillet edge is copied through its own full-mode constructor.
void *copy_fillet_edge_record(const void *record)
{
    const fillet_edge *e = static_cast<const fillet_edge *>(record);
    // The result goes straight back through psol_copy. A null here makes copy_sub set an error,
    // and the copy of the whole pvfll record is then dropped.
    return create_fillet_edge(PSOL_FULL, (int)e->edge_int1, (int)e->edge_int2, (int)e->edge_int3, e->value1, e->text1,
                              e->value2, e->text2, (int)e->num_points, e->fillet_points);
}

void release_fillet_edge_record(void **record)
{
    // The local pointer gives free_fillet_edge an address of the record's own type; whatever it
    // leaves there is written back to the caller's slot.
    fillet_edge *e = static_cast<fillet_edge *>(*record);
    free_fillet_edge(&e);
    *record = e;
}

// There is no field list because the last two members replace the walk: psol_copy and psol_release
// call them before they look at fields or key.
const psol_desc k_fillet_edge_desc = {
    "create_fillet_edge",    "create_fillet_edge",      sizeof(fillet_edge), nullptr, 0, -1, nullptr,
    copy_fillet_edge_record, release_fillet_edge_record};

// A PF_PAIR makes two entries, a double and the text of the same name with _exp, so this list has
// 17: three single fields and seven pairs. create_phole therefore takes 17 arguments after the
// mode, each value followed by its text.
const psol_field k_phole_fields[] = {
    PF(PF_INFO, phole, info),       PF(PF_INT, phole, subtype),     PF_PAIR(phole, diameter),
    PF_PAIR(phole, depth),          PF_PAIR(phole, tip_angle),      PF(PF_INT, phole, through_flag),
    PF_PAIR(phole, csink_diameter), PF_PAIR(phole, cbore_diameter), PF_PAIR(phole, cbore_depth),
    PF_PAIR(phole, csink_angle),
};
// Key 0 is the info. A record made in default mode has none, and this key lets it copy as a
// default again, where the field walk would fail on the required info. Any numbers set on a record
// without info are not copied.
const psol_desc k_phole_desc = {
    "create_phole", "copy_phole", sizeof(phole), k_phole_fields, PF_COUNT_OF(k_phole_fields), 0, nullptr};

// The entry kinds run in the same order as in the hole's list, also 17 in all. Variadic arguments
// are not type checked, so the compiler cannot notice hole values passed to create_pslot.
const psol_field k_pslot_fields[] = {
    PF(PF_INFO, pslot, info),     PF(PF_INT, pslot, subtype),   PF_PAIR(pslot, width),
    PF_PAIR(pslot, depth),        PF_PAIR(pslot, distance),     PF(PF_INT, pslot, through_flag),
    PF_PAIR(pslot, bottom_width), PF_PAIR(pslot, bottom_depth), PF_PAIR(pslot, corner_radius),
    PF_PAIR(pslot, angle),
};
const psol_desc k_pslot_desc = {
    "create_pslot", "copy_pslot", sizeof(pslot), k_pslot_fields, PF_COUNT_OF(k_pslot_fields), 0, nullptr};

// The double entries are read as double from the argument list. A caller must pass 2.0 and not 2,
// since an int in that place is undefined behaviour.
const psol_field k_pgrve_fields[] = {
    PF(PF_INFO, pgrve, info), PF(PF_INT, pgrve, subtype),    PF_PAIR(pgrve, diameter),
    PF_PAIR(pgrve, width),    PF_PAIR(pgrve, corner_radius),
};
const psol_desc k_pgrve_desc = {
    "create_pgrve", "copy_pgrve", sizeof(pgrve), k_pgrve_fields, PF_COUNT_OF(k_pgrve_fields), 0, nullptr};

const psol_field k_pchmf_fields[] = {
    PF(PF_INFO, pchmf, info), PF(PF_INT, pchmf, subtype), PF_PAIR(pchmf, offset1),
    PF_PAIR(pchmf, offset2),  PF_PAIR(pchmf, theta),
};
const psol_desc k_pchmf_desc = {
    "create_pchmf", "copy_pchmf", sizeof(pchmf), k_pchmf_fields, PF_COUNT_OF(k_pchmf_fields), 0, nullptr};

// Seven pairs after info and subtype give 16 arguments.
const psol_field k_ppock_fields[] = {
    PF(PF_INFO, ppock, info),     PF(PF_INT, ppock, subtype),    PF_PAIR(ppock, diameter),
    PF_PAIR(ppock, length),       PF_PAIR(ppock, width),         PF_PAIR(ppock, depth),
    PF_PAIR(ppock, floor_radius), PF_PAIR(ppock, corner_radius), PF_PAIR(ppock, taper_angle),
};
const psol_desc k_ppock_desc = {
    "create_ppock", "copy_ppock", sizeof(ppock), k_ppock_fields, PF_COUNT_OF(k_ppock_fields), 0, nullptr};

// Unlike the hole, pocket and pad lists, this one has no subtype: the diameter follows the info
// directly.
const psol_field k_pboss_fields[] = {
    PF(PF_INFO, pboss, info),
    PF_PAIR(pboss, diameter),
    PF_PAIR(pboss, height),
    PF_PAIR(pboss, taper_angle),
};
const psol_desc k_pboss_desc = {
    "create_pboss", "copy_pboss", sizeof(pboss), k_pboss_fields, PF_COUNT_OF(k_pboss_fields), 0, nullptr};

const psol_field k_ppad_fields[] = {
    PF(PF_INFO, ppad, info), PF(PF_INT, ppad, subtype),    PF_PAIR(ppad, length),      PF_PAIR(ppad, width),
    PF_PAIR(ppad, height),   PF_PAIR(ppad, corner_radius), PF_PAIR(ppad, taper_angle),
};
const psol_desc k_ppad_desc = {"create_ppad", "copy_ppad", sizeof(ppad), k_ppad_fields, PF_COUNT_OF(k_ppad_fields), 0,
                               nullptr};

// surface_id is a plain number. Releasing the record frees the info and nothing that the id refers
// to.
const psol_field k_puser_fields[] = {PF(PF_INFO, puser, info), PF(PF_INT, puser, surface_id)};
const psol_desc k_puser_desc = {
    "create_puser", "copy_puser", sizeof(puser), k_puser_fields, PF_COUNT_OF(k_puser_fields), 0, nullptr};

const psol_field k_pfill_fields[] = {PF(PF_INFO, pfill, info), PF_PAIR(pfill, radius)};
const psol_desc k_pfill_desc = {
    "create_pfill", "copy_pfill", sizeof(pfill), k_pfill_fields, PF_COUNT_OF(k_pfill_fields), 0, nullptr};

const psol_field k_pdrft_fields[] = {PF(PF_INFO, pdrft, info), PF_PAIR(pdrft, angle)};
const psol_desc k_pdrft_desc = {
    "create_pdrft", "copy_pdrft", sizeof(pdrft), k_pdrft_fields, PF_COUNT_OF(k_pdrft_fields), 0, nullptr};

// One thickness per parent face of the info.
const psol_field k_pthck_fields[] = {
    PF(PF_INFO, pthck, info),
    PF_FLAG(PF_DOUBLES, PF_COUNT_FROM_INFO, pthck, thicknesses),
    PF_FLAG(PF_TEXTS, PF_COUNT_FROM_INFO, pthck, thickness_exps),
};

// Each element of face_thicks is a full pthck record with its own info, and that info's num_faces
// sizes its thickness arrays. Two elements whose infos list 3 and 1 faces hold 3 and 1
// thicknesses. An element without thicknesses copies as a default pthck, but a null element makes
// the whole shell copy fail.
const psol_field k_pshll_fields[] = {
    PF(PF_INFO, pshll, info),
    PF_PAIR(pshll, thickness),
    PF_PAIR(pshll, offset2),
    PF(PF_COUNT, pshll, num_face_thicks),
    PF_SUBS(pshll, face_thicks, num_face_thicks, &k_pthck_desc),
};
const psol_desc k_pshll_desc = {
    "create_pshll", "copy_pshll", sizeof(pshll), k_pshll_fields, PF_COUNT_OF(k_pshll_fields), 0, nullptr};

// The contour may be null and then stays null. As the key is the info and not the contour, a
// guided sweep without a contour still copies its offsets and guides.
const psol_field k_pswgd_fields[] = {
    PF(PF_INFO, pswgd, info),
    PF(PF_CONTOUR, pswgd, contour),
    PF_PAIR(pswgd, offset1),
    PF_PAIR(pswgd, offset2),
    PF_PAIR(pswgd, value3),
    PF(PF_COUNT, pswgd, num_guides),
    PF_ARRAY(PF_IDS, pswgd, guide_ids, num_guides),
    PF(PF_INT, pswgd, guide_ref1),
    PF(PF_INT, pswgd, guide_ref2),
};
const psol_desc k_pswgd_desc = {
    "create_pswgd", "copy_pswgd", sizeof(pswgd), k_pswgd_fields, PF_COUNT_OF(k_pswgd_fields), 0, nullptr};

// The instance numbers are int32 fields, so each is written as PF_INT plus PF_TEXT; PF_PAIR would
// read and store a double there. They size no array, which is why they are not PF_COUNT.
const psol_field k_pinst_fields[] = {
    PF(PF_INFO, pinst, info),         PF(PF_INT, pinst, inst_type),
    PF(PF_INT, pinst, num_instances), PF(PF_TEXT, pinst, num_instances_exp),
    PF(PF_INT, pinst, num_x),         PF(PF_TEXT, pinst, num_x_exp),
    PF(PF_INT, pinst, num_y),         PF(PF_TEXT, pinst, num_y_exp),
    PF_PAIR(pinst, radius),           PF_PAIR(pinst, angle),
    PF_PAIR(pinst, x_offset),         PF_PAIR(pinst, y_offset),
};
const psol_desc k_pinst_desc = {
    "create_pinst", "copy_pinst", sizeof(pinst), k_pinst_fields, PF_COUNT_OF(k_pinst_fields), 0, nullptr};

// The matrix is passed as a pointer to 12 doubles and is required whatever transform_type says; a
// null pointer makes creation fail.
const psol_field k_ptransf_fields[] = {
    PF(PF_INFO, ptransf, info),     PF(PF_INT, ptransf, transform_type),
    PF(PF_INT, ptransf, int_param), PF(PF_TEXT, ptransf, int_param_exp),
    PF_PAIR(ptransf, factor),       PF(PF_MATRIX, ptransf, matrix),
};
const psol_desc k_ptransf_desc = {
    "create_ptransf", "copy_ptransf", sizeof(ptransf), k_ptransf_fields, PF_COUNT_OF(k_ptransf_fields), 0, nullptr};

// Five entries take nine arguments, because blend_flags is read as five separate ints: info, five
// flags, tolerance, count and the array of edge pointers.
const psol_field k_pvfll_fields[] = {
    PF(PF_INFO, pvfll, info),
    PF(PF_INTS5, pvfll, blend_flags),
    PF(PF_DOUBLE, pvfll, tolerance),
    PF(PF_COUNT, pvfll, num_fillet_edges),
    PF_SUBS(pvfll, fillet_edges, num_fillet_edges, &k_fillet_edge_desc),
};
const psol_desc k_pvfll_desc = {
    "create_pvfll", "copy_pvfll", sizeof(pvfll), k_pvfll_fields, PF_COUNT_OF(k_pvfll_fields), 0, nullptr};

}  // namespace

// The thickness arrays decide whether a copy is the default record.
const psol_desc k_pthck_desc = {
    "create_pthck", "copy_pthck", sizeof(pthck), k_pthck_fields, PF_COUNT_OF(k_pthck_fields), 1, nullptr};

// Each line ties a type to its description by hand. The description's size sets the allocation
// while the type sets the cast, so a wrong pairing would still compile.
PSOL_FUNCTIONS(phole, k_phole_desc)
PSOL_FUNCTIONS(pslot, k_pslot_desc)
PSOL_FUNCTIONS(pgrve, k_pgrve_desc)
PSOL_FUNCTIONS(pchmf, k_pchmf_desc)
PSOL_FUNCTIONS(ppock, k_ppock_desc)
PSOL_FUNCTIONS(pboss, k_pboss_desc)
PSOL_FUNCTIONS(ppad, k_ppad_desc)
PSOL_FUNCTIONS(puser, k_puser_desc)
PSOL_FUNCTIONS(pfill, k_pfill_desc)
PSOL_FUNCTIONS(pdrft, k_pdrft_desc)
PSOL_FUNCTIONS(pthck, k_pthck_desc)
PSOL_FUNCTIONS(pshll, k_pshll_desc)
PSOL_FUNCTIONS(pswgd, k_pswgd_desc)
PSOL_FUNCTIONS(pinst, k_pinst_desc)
PSOL_FUNCTIONS(ptransf, k_ptransf_desc)
PSOL_FUNCTIONS(pvfll, k_pvfll_desc)
