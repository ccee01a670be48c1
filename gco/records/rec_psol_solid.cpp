// The solid primitives of a CSG history: sphere, cylinder, cone and torus,
// block, rotational and linear sweeps, pipe, pyramid, close, offset and
// project solids.
#include <cstring>

#include "gco/records/rec_psol.h"
#include "gco/records/rec_psol_fields.h"

namespace {

// Three triples: (0, 0, 0), (1, 0, 0) and (0, 1, 0).
const double kDefaultPlane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

void set3(double *v, double x, double y, double z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

const psol_field k_prot_fields[] = {
    PF(PF_INFO, prot, info), PF(PF_VEC3, prot, point1), PF(PF_VEC3, prot, point2),
    PF_PAIR(prot, radius1),  PF_PAIR(prot, radius2),    PF_PAIR(prot, height),
};
// point1 stays at the origin, so the default runs from (0, 0, 0) to (0, 0, 1) with radii and
// height of 1. The hook also runs before a full create or a copy, where the field walk then
// overwrites these values.
void prot_defaults(void *r)
{
    prot *p = static_cast<prot *>(r);
    set3(p->point2, 0, 0, 1);
    p->radius1 = p->radius2 = p->height = 1.0;
}
const psol_desc k_prot_desc = {"create_prot", "copy_prot", sizeof(prot), k_prot_fields, PF_COUNT_OF(k_prot_fields), 0,
                               prot_defaults};

// The three lengths arrive through one pointer but their texts as three separate arguments, which
// makes 11 arguments in all. Each text has its own entry so that it is copied and freed
// individually.
const psol_field k_ppipd_fields[] = {
    PF(PF_INFO, ppipd, info),           PF(PF_VEC3, ppipd, origin),
    PF(PF_VEC3, ppipd, x_axis),         PF(PF_VEC3, ppipd, y_axis),
    PF(PF_VEC3, ppipd, z_axis),         PF(PF_VEC3, ppipd, lengths),
    PF(PF_TEXT, ppipd, length_exps[0]), PF(PF_TEXT, ppipd, length_exps[1]),
    PF(PF_TEXT, ppipd, length_exps[2]), PF_PAIR(ppipd, extra),
};
// The default is a unit cube at the origin along the coordinate axes.
void ppipd_defaults(void *r)
{
    ppipd *p = static_cast<ppipd *>(r);
    set3(p->x_axis, 1, 0, 0);
    set3(p->y_axis, 0, 1, 0);
    set3(p->z_axis, 0, 0, 1);
    set3(p->lengths, 1, 1, 1);
}
const psol_desc k_ppipd_desc = {
    "create_ppipd", "copy_ppipd", sizeof(ppipd), k_ppipd_fields, PF_COUNT_OF(k_ppipd_fields), 0, ppipd_defaults};

// axis_dir is stored at unit length, so an argument of (0, 0, 2) is kept as (0, 0, 1). A caller
// that needs the original length must keep it elsewhere.
const psol_field k_prswp_fields[] = {
    PF(PF_INFO, prswp, info),       PF(PF_CONTOUR, prswp, contour),
    PF(PF_VEC3, prswp, axis_point), PF_FLAG(PF_VEC3, PF_NORMALISE, prswp, axis_dir),
    PF_PAIR(prswp, start_angle),    PF_PAIR(prswp, end_angle),
    PF_PAIR(prswp, offset1),        PF_PAIR(prswp, offset2),
};
// Key 1 is the contour: a sweep without one copies as the zeroed default, losing its info, axis
// and angles.
const psol_desc k_prswp_desc = {
    "create_prswp", "copy_prswp", sizeof(prswp), k_prswp_fields, PF_COUNT_OF(k_prswp_fields), 1, nullptr};

const psol_field k_ppipe_fields[] = {
    PF(PF_INFO, ppipe, info),     PF(PF_COUNT, ppipe, num_curves), PF_ARRAY(PF_IDS, ppipe, curve_ids, num_curves),
    PF_PAIR(ppipe, outer_radius), PF_PAIR(ppipe, inner_radius),    PF(PF_DOUBLE, ppipe, extra),
};
// Here the key is a count, so a pipe with num_curves 0 copies as a default even if its info and
// radii are set.
const psol_desc k_ppipe_desc = {
    "create_ppipe", "copy_ppipe", sizeof(ppipe), k_ppipe_fields, PF_COUNT_OF(k_ppipe_fields), 1, nullptr};

// Both planes are required in full mode, whatever sweep_mode or the limits say; a null for either
// makes creation fail.
const psol_field k_plswp_fields[] = {
    PF(PF_INFO, plswp, info),         PF(PF_CONTOUR, plswp, contour), PF_FLAG(PF_VEC3, PF_NORMALISE, plswp, direction),
    PF(PF_INT, plswp, sweep_mode),    PF_PAIR(plswp, start_limit),    PF_PAIR(plswp, end_limit),
    PF(PF_PLANE, plswp, start_plane), PF(PF_PLANE, plswp, end_plane), PF_PAIR(plswp, offset1),
    PF_PAIR(plswp, offset2),          PF_PAIR(plswp, taper_angle),    PF(PF_INT, plswp, end_flag),
};
// A copy of a sweep without a contour ends with this default, so its sweep_mode is 1 whatever the
// source held.
void plswp_defaults(void *r)
{
    static_cast<plswp *>(r)->sweep_mode = 1;
}
const psol_desc k_plswp_desc = {
    "create_plswp", "copy_plswp", sizeof(plswp), k_plswp_fields, PF_COUNT_OF(k_plswp_fields), 1, plswp_defaults};

// The top point comes before the base plane among the arguments.
const psol_field k_prmd_fields[] = {
    PF(PF_INFO, prmd, info),      PF(PF_COUNT, prmd, num_curves), PF_ARRAY(PF_IDS, prmd, curve_ids, num_curves),
    PF(PF_VEC3, prmd, top_point), PF(PF_PLANE, prmd, base_plane),
};
// The copy name matches copy_pprmd below, and a failure in copy_prmd is reported under it too, as
// both use this description.
const psol_desc k_prmd_desc = {"create_prmd", "copy_pprmd", sizeof(prmd), k_prmd_fields, PF_COUNT_OF(k_prmd_fields), 1,
                               nullptr};

const psol_field k_pclos_fields[] = {PF(PF_INFO, pclos, info), PF(PF_INT, pclos, surface_id)};
const psol_desc k_pclos_desc = {
    "create_pclos", "copy_pclos", sizeof(pclos), k_pclos_fields, PF_COUNT_OF(k_pclos_fields), 0, nullptr};

const psol_field k_pofst_fields[] = {
    PF(PF_INFO, pofst, info),
    PF(PF_INT, pofst, surface_id),
    PF_PAIR(pofst, offset1),
    PF_PAIR(pofst, offset2),
};
const psol_desc k_pofst_desc = {
    "create_pofst", "copy_pofst", sizeof(pofst), k_pofst_fields, PF_COUNT_OF(k_pofst_fields), 0, nullptr};

// The direction is stored exactly as given, while the two sweep lists above scale theirs to unit
// length.
const psol_field k_pproj_fields[] = {
    PF(PF_INFO, pproj, info),
    PF(PF_INT, pproj, surface_id),
    PF(PF_VEC3, pproj, direction),
    PF(PF_PLANE, pproj, plane),
};
void pproj_defaults(void *r)
{
    pproj *p = static_cast<pproj *>(r);
    set3(p->direction, 0, 0, 1);
    // Copies the whole constant, nine doubles, so the plane member must have room for all nine.
    memcpy(p->plane, kDefaultPlane, sizeof kDefaultPlane);
}
const psol_desc k_pproj_desc = {
    "create_pproj", "copy_pproj", sizeof(pproj), k_pproj_fields, PF_COUNT_OF(k_pproj_fields), 0, pproj_defaults};

}  // namespace

PSOL_FUNCTIONS(prot, k_prot_desc)
PSOL_FUNCTIONS(ppipd, k_ppipd_desc)
PSOL_FUNCTIONS(prswp, k_prswp_desc)
PSOL_FUNCTIONS(ppipe, k_ppipe_desc)
PSOL_FUNCTIONS(plswp, k_plswp_desc)
PSOL_FUNCTIONS(prmd, k_prmd_desc)
PSOL_FUNCTIONS(pclos, k_pclos_desc)
PSOL_FUNCTIONS(pofst, k_pofst_desc)
PSOL_FUNCTIONS(pproj, k_pproj_desc)

prmd *copy_pprmd(prmd **address)
{
    // A second name for the same deep copy; the caller owns the result and frees it with
    // free_prmd.
    return copy_prmd(address);
}

void free_psol_body_common(prot **address)
{
    // The release follows the field list of prot, so address must refer to a prot record; another
    // kind cast to it would be freed at the wrong offsets.
    free_prot(address);
}
