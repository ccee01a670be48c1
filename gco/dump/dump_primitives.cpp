// Dump bodies of the primitive solids (PRIMSOL): the kind dispatch, the
// feature info every primitive starts with, the profiles of sweeps, and the
// solid primitives of kinds 1 to 13.
#include "gco/dump/dump_solid_bodies.h"

#include "gco/dump/dump_bodies.h"
#include "gco/records/rec_psol.h"

namespace {

enum { KIND_PLANE = 10, KIND_VOLUME = 14, KIND_FSOL = 15, KIND_LAST = 31 };

typedef void (*primitive_writer)(gco_file_writer *w, const void *record);

template <typename R, void (*F)(gco_file_writer *, const R *)>
void primitive_as(gco_file_writer *w, const void *record)
{
    F(w, static_cast<const R *>(record));
}

// The body of each kind with a record of its own; kind 10's plane is the
// store's plane record without its version.
const primitive_writer k_primitive_writers[KIND_LAST + 1] = {
    /*  0 */ nullptr,
    /*  1 */ primitive_as<prot, put_prot>,
    /*  2 */ primitive_as<ppipd, put_ppipd>,
    /*  3 */ primitive_as<prot, put_prot>,
    /*  4 */ primitive_as<prot, put_prot>,
    /*  5 */ primitive_as<prot, put_prot>,
    /*  6 */ primitive_as<prswp, put_prswp>,
    /*  7 */ primitive_as<ppipe, put_ppipe>,
    /*  8 */ primitive_as<plswp, put_plswp>,
    /*  9 */ primitive_as<prmd, put_prmd>,
    /* 10 */ primitive_as<plane, put_plane_items>,
    /* 11 */ primitive_as<pclos, put_pclos>,
    /* 12 */ primitive_as<pofst, put_pofst>,
    /* 13 */ primitive_as<pproj, put_pproj>,
    /* 14 */ nullptr,
    /* 15 */ nullptr,
    /* 16 */ primitive_as<phole, put_phole>,
    /* 17 */ primitive_as<pslot, put_pslot>,
    /* 18 */ primitive_as<pgrve, put_pgrve>,
    /* 19 */ primitive_as<ppock, put_ppock>,
    /* 20 */ primitive_as<pboss, put_pboss>,
    /* 21 */ primitive_as<ppad, put_ppad>,
    /* 22 */ primitive_as<puser, put_puser>,
    /* 23 */ primitive_as<pfill, put_pfill>,
    /* 24 */ primitive_as<pdrft, put_pdrft>,
    /* 25 */ primitive_as<pchmf, put_pchmf>,
    /* 26 */ primitive_as<pshll, put_pshll>,
    /* 27 */ primitive_as<pswgd, put_pswgd>,
    /* 28 */ primitive_as<pinst, put_pinst>,
    /* 29 */ primitive_as<ptransf, put_ptransf>,
    /* 30 */ primitive_as<pvfll, put_pvfll>,
    /* 31 */ primitive_as<pthck, put_pthck>,
};

} // namespace

int gco_put_primitive_start(gco_file_writer *w, const void *record, const feature_info *info,
                            const char *kind)
{
    if (!gco_dump_record_present(w, record, kind))
        return 0;
    put_feature_info(w, info);
    return w->status == 0;
}

void gco_put_pair(gco_file_writer *w, double value, const char *text)
{
    gco_put_double(w, value);
    gco_put_string(w, text);
}

void gco_put_id_list(gco_file_writer *w, int32_t count, const int32_t *ids, const char *what)
{
    if (!gco_dump_count_ok(w, count, ids, what))
        return;
    gco_put_int(w, count);
    gco_put_int_array(w, ids, count);
}

void put_psol(gco_file_writer *w, const psol *rd)
{
    if (w->status != 0 || !rd)
        return;
    gco_put_int(w, 8);
    gco_put_int(w, rd->psol_type);
    int kind = rd->psol_type;
    if (kind < 1 || kind > KIND_LAST)
        return;
    // A volume or a facetted solid is held by its gco id.
    if (kind == KIND_VOLUME || kind == KIND_FSOL) {
        gco_put_int(w, rd->prim_id);
        return;
    }
    if (!gco_dump_record_present(w, rd->prim, "PRIMSOL primitive"))
        return;
    k_primitive_writers[kind](w, rd->prim);
}

void put_feature_info(gco_file_writer *w, const feature_info *info)
{
    if (!gco_dump_record_present(w, info, "PRIMSOL feature info") ||
        !gco_dump_count_ok(w, info->num_faces, info->face_ids, "feature info face") ||
        !gco_dump_count_ok(w, info->num_faces, info->face_flags, "feature info face flag"))
        return;
    gco_put_int(w, info->info_id);
    gco_put_id_list(w, info->num_edges, info->edge_ids, "feature info edge");
    gco_put_int(w, info->num_faces);
    gco_put_int_array(w, info->face_ids, info->num_faces);
    gco_put_int_array(w, info->face_flags, info->num_faces);
    gco_put_point(w, info->location);
    gco_put_point(w, info->x_direction);
    gco_put_point(w, info->y_direction);
    gco_put_id_list(w, info->num_ref_ids, info->ref_ids, "feature info reference");
    gco_put_id_list(w, info->num_feat_faces, info->feat_face_ids, "feature info feature face");
}

void put_cont_def(gco_file_writer *w, const cont_def *def)
{
    if (!gco_dump_record_present(w, def, "PRIMSOL contour") ||
        !gco_dump_count_ok(w, def->num_sols, def->sols, "contour region"))
        return;
    gco_put_int(w, def->num_sols);
    for (int32_t i = 0; i < def->num_sols && w->status == 0; i++)
        put_cont_sol(w, def->sols[i]);
    gco_put_matrix(w, def->plane);
}

void put_cont_sol(gco_file_writer *w, const cont_sol *sol)
{
    if (!gco_dump_record_present(w, sol, "PRIMSOL contour region") ||
        !gco_dump_count_ok(w, sol->num_doms, sol->doms, "contour loop"))
        return;
    gco_put_int(w, sol->num_doms);
    for (int32_t i = 0; i < sol->num_doms && w->status == 0; i++)
        put_cont_dom(w, sol->doms[i]);
    gco_put_int(w, sol->sol_flag);
}

void put_cont_dom(gco_file_writer *w, const cont_dom *dom)
{
    if (!gco_dump_record_present(w, dom, "PRIMSOL contour loop") ||
        !gco_dump_count_ok(w, dom->num_curves, dom->curve_ids, "contour curve") ||
        !gco_dump_count_ok(w, dom->num_curves, dom->curve_values, "contour curve value") ||
        !gco_dump_count_ok(w, dom->num_curves, dom->curve_value_exps, "contour curve text"))
        return;
    gco_put_int(w, dom->num_curves);
    gco_put_int_array(w, dom->curve_ids, dom->num_curves);
    gco_put_double_array(w, dom->curve_values, dom->num_curves);
    for (int32_t i = 0; i < dom->num_curves && w->status == 0; i++)
        gco_put_string(w, dom->curve_value_exps[i]);
}

void put_prot(gco_file_writer *w, const prot *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL sphere, cylinder, cone or torus"))
        return;
    gco_put_point(w, rd->point1);
    gco_put_point(w, rd->point2);
    gco_put_pair(w, rd->radius1, rd->radius1_exp);
    gco_put_pair(w, rd->radius2, rd->radius2_exp);
    gco_put_pair(w, rd->height, rd->height_exp);
}

void put_ppipd(gco_file_writer *w, const ppipd *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL block"))
        return;
    gco_put_point(w, rd->origin);
    gco_put_point(w, rd->x_axis);
    gco_put_point(w, rd->y_axis);
    gco_put_point(w, rd->z_axis);
    gco_put_point(w, rd->lengths);
    for (int i = 0; i < 3; i++)
        gco_put_string(w, rd->length_exps[i]);
    gco_put_pair(w, rd->extra, rd->extra_exp);
}

void put_prswp(gco_file_writer *w, const prswp *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL rotational sweep"))
        return;
    put_cont_def(w, rd->contour);
    gco_put_point(w, rd->axis_point);
    gco_put_point(w, rd->axis_dir);
    gco_put_pair(w, rd->start_angle, rd->start_angle_exp);
    gco_put_pair(w, rd->end_angle, rd->end_angle_exp);
    gco_put_pair(w, rd->offset1, rd->offset1_exp);
    gco_put_pair(w, rd->offset2, rd->offset2_exp);
}

void put_ppipe(gco_file_writer *w, const ppipe *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL pipe"))
        return;
    gco_put_id_list(w, rd->num_curves, rd->curve_ids, "pipe curve");
    gco_put_pair(w, rd->outer_radius, rd->outer_radius_exp);
    gco_put_pair(w, rd->inner_radius, rd->inner_radius_exp);
    gco_put_double(w, rd->extra);
}

void put_plswp(gco_file_writer *w, const plswp *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL linear sweep"))
        return;
    put_cont_def(w, rd->contour);
    gco_put_point(w, rd->direction);
    gco_put_int(w, rd->sweep_mode);
    gco_put_pair(w, rd->start_limit, rd->start_limit_exp);
    gco_put_pair(w, rd->end_limit, rd->end_limit_exp);
    gco_put_matrix(w, rd->start_plane);
    gco_put_matrix(w, rd->end_plane);
    gco_put_pair(w, rd->offset1, rd->offset1_exp);
    gco_put_pair(w, rd->offset2, rd->offset2_exp);
    gco_put_pair(w, rd->taper_angle, rd->taper_angle_exp);
    gco_put_int(w, rd->end_flag);
}

void put_prmd(gco_file_writer *w, const prmd *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL pyramid"))
        return;
    gco_put_id_list(w, rd->num_curves, rd->curve_ids, "pyramid curve");
    gco_put_matrix(w, rd->base_plane);
    gco_put_point(w, rd->top_point);
}

void put_pclos(gco_file_writer *w, const pclos *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL close solid"))
        return;
    gco_put_int(w, rd->surface_id);
}

void put_pofst(gco_file_writer *w, const pofst *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL offset solid"))
        return;
    gco_put_int(w, rd->surface_id);
    gco_put_pair(w, rd->offset1, rd->offset1_exp);
    gco_put_pair(w, rd->offset2, rd->offset2_exp);
}

void put_pproj(gco_file_writer *w, const pproj *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL project solid"))
        return;
    gco_put_int(w, rd->surface_id);
    gco_put_point(w, rd->direction);
    gco_put_matrix(w, rd->plane);
}
