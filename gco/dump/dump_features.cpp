// Dump bodies of the machining and dressing features of a primitive solid
// (kinds 16 to 31): holes, slots, grooves, pockets, bosses, pads, user
// features, fillets, drafts, chamfers, shells, guided sweeps, patterns,
// transforms, variable fillets with their fillet edges, and thicknesses.
#include "gco/dump/dump_solid_bodies.h"

#include "frame/log/run_log.h"
#include "gco/dump/dump_bodies.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"

void put_phole(gco_file_writer *w, const phole *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL hole"))
        return;
    gco_put_int(w, rd->subtype);
    gco_put_pair(w, rd->diameter, rd->diameter_exp);
    gco_put_pair(w, rd->depth, rd->depth_exp);
    gco_put_pair(w, rd->tip_angle, rd->tip_angle_exp);
    gco_put_int(w, rd->through_flag);
    gco_put_pair(w, rd->csink_diameter, rd->csink_diameter_exp);
    gco_put_pair(w, rd->cbore_diameter, rd->cbore_diameter_exp);
    gco_put_pair(w, rd->cbore_depth, rd->cbore_depth_exp);
    gco_put_pair(w, rd->csink_angle, rd->csink_angle_exp);
}

void put_pslot(gco_file_writer *w, const pslot *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL slot"))
        return;
    gco_put_int(w, rd->subtype);
    gco_put_pair(w, rd->width, rd->width_exp);
    gco_put_pair(w, rd->depth, rd->depth_exp);
    gco_put_pair(w, rd->distance, rd->distance_exp);
    gco_put_int(w, rd->through_flag);
    gco_put_pair(w, rd->bottom_width, rd->bottom_width_exp);
    gco_put_pair(w, rd->bottom_depth, rd->bottom_depth_exp);
    gco_put_pair(w, rd->corner_radius, rd->corner_radius_exp);
    gco_put_pair(w, rd->angle, rd->angle_exp);
}

void put_pgrve(gco_file_writer *w, const pgrve *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL groove"))
        return;
    gco_put_int(w, rd->subtype);
    gco_put_pair(w, rd->diameter, rd->diameter_exp);
    gco_put_pair(w, rd->width, rd->width_exp);
    gco_put_pair(w, rd->corner_radius, rd->corner_radius_exp);
}

void put_pchmf(gco_file_writer *w, const pchmf *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL chamfer"))
        return;
    gco_put_int(w, rd->subtype);
    gco_put_pair(w, rd->offset1, rd->offset1_exp);
    gco_put_pair(w, rd->offset2, rd->offset2_exp);
    gco_put_pair(w, rd->theta, rd->theta_exp);
}

void put_ppock(gco_file_writer *w, const ppock *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL pocket"))
        return;
    gco_put_int(w, rd->subtype);
    gco_put_pair(w, rd->diameter, rd->diameter_exp);
    gco_put_pair(w, rd->length, rd->length_exp);
    gco_put_pair(w, rd->width, rd->width_exp);
    gco_put_pair(w, rd->depth, rd->depth_exp);
    gco_put_pair(w, rd->floor_radius, rd->floor_radius_exp);
    gco_put_pair(w, rd->corner_radius, rd->corner_radius_exp);
    gco_put_pair(w, rd->taper_angle, rd->taper_angle_exp);
}

void put_pboss(gco_file_writer *w, const pboss *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL boss"))
        return;
    gco_put_pair(w, rd->diameter, rd->diameter_exp);
    gco_put_pair(w, rd->height, rd->height_exp);
    gco_put_pair(w, rd->taper_angle, rd->taper_angle_exp);
}

void put_ppad(gco_file_writer *w, const ppad *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL pad"))
        return;
    gco_put_int(w, rd->subtype);
    gco_put_pair(w, rd->length, rd->length_exp);
    gco_put_pair(w, rd->width, rd->width_exp);
    gco_put_pair(w, rd->height, rd->height_exp);
    gco_put_pair(w, rd->corner_radius, rd->corner_radius_exp);
    gco_put_pair(w, rd->taper_angle, rd->taper_angle_exp);
}

void put_puser(gco_file_writer *w, const puser *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL user feature"))
        return;
    gco_put_int(w, rd->surface_id);
}

void put_pfill(gco_file_writer *w, const pfill *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL fillet"))
        return;
    gco_put_pair(w, rd->radius, rd->radius_exp);
}

void put_pdrft(gco_file_writer *w, const pdrft *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL draft"))
        return;
    gco_put_pair(w, rd->angle, rd->angle_exp);
}

void put_pthck(gco_file_writer *w, const pthck *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL thickness"))
        return;
    // One thickness per parent face of the info.
    int32_t n = rd->info->num_faces;
    if (n <= 0 || !gco_dump_count_ok(w, n, rd->thicknesses, "thickness") ||
        !gco_dump_count_ok(w, n, rd->thickness_exps, "thickness text"))
        return;
    gco_put_double_array(w, rd->thicknesses, n);
    for (int32_t i = 0; i < n && w->status == 0; i++)
        gco_put_string(w, rd->thickness_exps[i]);
}

void put_pshll(gco_file_writer *w, const pshll *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL shell") ||
        !gco_dump_count_ok(w, rd->num_face_thicks, rd->face_thicks, "shell face thickness"))
        return;
    gco_put_pair(w, rd->thickness, rd->thickness_exp);
    gco_put_pair(w, rd->offset2, rd->offset2_exp);
    gco_put_int(w, rd->num_face_thicks);
    for (int32_t i = 0; i < rd->num_face_thicks && w->status == 0; i++)
        put_pthck(w, rd->face_thicks[i]);
}

void put_pswgd(gco_file_writer *w, const pswgd *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL guided sweep"))
        return;
    put_cont_def(w, rd->contour);
    gco_put_pair(w, rd->offset1, rd->offset1_exp);
    gco_put_pair(w, rd->offset2, rd->offset2_exp);
    gco_put_pair(w, rd->value3, rd->value3_exp);
    gco_put_id_list(w, rd->num_guides, rd->guide_ids, "guided sweep guide");
    gco_put_int(w, rd->guide_ref1);
    gco_put_int(w, rd->guide_ref2);
}

void put_pinst(gco_file_writer *w, const pinst *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL instance pattern"))
        return;
    gco_put_int(w, rd->inst_type);
    gco_put_int(w, rd->num_instances);
    gco_put_string(w, rd->num_instances_exp);
    gco_put_int(w, rd->num_x);
    gco_put_string(w, rd->num_x_exp);
    gco_put_int(w, rd->num_y);
    gco_put_string(w, rd->num_y_exp);
    gco_put_pair(w, rd->radius, rd->radius_exp);
    gco_put_pair(w, rd->angle, rd->angle_exp);
    gco_put_pair(w, rd->x_offset, rd->x_offset_exp);
    gco_put_pair(w, rd->y_offset, rd->y_offset_exp);
}

void put_ptransf(gco_file_writer *w, const ptransf *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL transform"))
        return;
    gco_put_int(w, rd->transform_type);
    gco_put_int(w, rd->int_param);
    gco_put_string(w, rd->int_param_exp);
    gco_put_pair(w, rd->factor, rd->factor_exp);
    gco_put_double_array(w, rd->matrix, 12);
}

int put_fillet_point(gco_file_writer *w, const fillet_point *p)
{
    if (!p)
        return -1;
    gco_put_pair(w, p->radius, p->radius_exp);
    gco_put_double(w, p->parameter);
    gco_put_int(w, p->point_flag);
    gco_put_double(w, p->point_value);
    return 0;
}

int put_fillet_edge(gco_file_writer *w, const fillet_edge *e)
{
    if (!e || e->num_points < 0 || (e->num_points > 0 && !e->fillet_points))
        return -1;
    gco_put_int(w, e->edge_int1);
    gco_put_int(w, e->edge_int2);
    gco_put_int(w, e->edge_int3);
    gco_put_pair(w, e->value1, e->text1);
    gco_put_pair(w, e->value2, e->text2);
    gco_put_int(w, e->num_points);
    for (int32_t i = 0; i < e->num_points; i++)
        if (put_fillet_point(w, e->fillet_points[i]) != 0)
            return -1;
    return 0;
}

void put_pvfll(gco_file_writer *w, const pvfll *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL variable fillet") ||
        !gco_dump_count_ok(w, rd->num_fillet_edges, rd->fillet_edges, "variable fillet edge"))
        return;
    gco_put_int_array(w, rd->blend_flags, 5);
    gco_put_double(w, rd->tolerance);
    gco_put_int(w, rd->num_fillet_edges);
    // A bad edge is reported and the edges after it are still written, so
    // the file shows every edge that could be written.
    int failed = 0;
    for (int32_t i = 0; i < rd->num_fillet_edges && w->status == 0; i++) {
        if (put_fillet_edge(w, rd->fillet_edges[i]) != 0) {
            progress_error("Error - gco dump: PRIMSOL variable fillet edge %d missing or "
                           "without its points\n",
                           (int)i);
            failed = 1;
        }
    }
    if (failed && w->status == 0)
        w->status = -1;
}
