// Dump bodies of the machining and dressing features of a primitive solid
// (kinds 16 to 31), each writer beside its reader: holes, slots, grooves,
// chamfers, pockets, bosses, pads, user features, fillets, drafts,
// thicknesses, shells, guided sweeps, patterns, transforms, and variable
// fillets with their fillet edges.
#include "gco/dump/dump_solid_bodies.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"

#include <cstdlib>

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

void *get_phole(gco_file_reader *r)
{
    phole *p = gco_read_primitive_start(r, create_phole);
    if (p) {
        p->subtype = gco_get_int(r);
        gco_get_pair(r, &p->diameter, &p->diameter_exp);
        gco_get_pair(r, &p->depth, &p->depth_exp);
        gco_get_pair(r, &p->tip_angle, &p->tip_angle_exp);
        p->through_flag = gco_get_int(r);
        gco_get_pair(r, &p->csink_diameter, &p->csink_diameter_exp);
        gco_get_pair(r, &p->cbore_diameter, &p->cbore_diameter_exp);
        gco_get_pair(r, &p->cbore_depth, &p->cbore_depth_exp);
        gco_get_pair(r, &p->csink_angle, &p->csink_angle_exp);
    }
    return gco_read_done(r, p, free_phole);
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

void *get_pslot(gco_file_reader *r)
{
    pslot *p = gco_read_primitive_start(r, create_pslot);
    if (p) {
        p->subtype = gco_get_int(r);
        gco_get_pair(r, &p->width, &p->width_exp);
        gco_get_pair(r, &p->depth, &p->depth_exp);
        gco_get_pair(r, &p->distance, &p->distance_exp);
        p->through_flag = gco_get_int(r);
        gco_get_pair(r, &p->bottom_width, &p->bottom_width_exp);
        gco_get_pair(r, &p->bottom_depth, &p->bottom_depth_exp);
        gco_get_pair(r, &p->corner_radius, &p->corner_radius_exp);
        gco_get_pair(r, &p->angle, &p->angle_exp);
    }
    return gco_read_done(r, p, free_pslot);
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

void *get_pgrve(gco_file_reader *r)
{
    pgrve *p = gco_read_primitive_start(r, create_pgrve);
    if (p) {
        p->subtype = gco_get_int(r);
        gco_get_pair(r, &p->diameter, &p->diameter_exp);
        gco_get_pair(r, &p->width, &p->width_exp);
        gco_get_pair(r, &p->corner_radius, &p->corner_radius_exp);
    }
    return gco_read_done(r, p, free_pgrve);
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

void *get_pchmf(gco_file_reader *r)
{
    pchmf *p = gco_read_primitive_start(r, create_pchmf);
    if (p) {
        p->subtype = gco_get_int(r);
        gco_get_pair(r, &p->offset1, &p->offset1_exp);
        gco_get_pair(r, &p->offset2, &p->offset2_exp);
        gco_get_pair(r, &p->theta, &p->theta_exp);
    }
    return gco_read_done(r, p, free_pchmf);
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

void *get_ppock(gco_file_reader *r)
{
    ppock *p = gco_read_primitive_start(r, create_ppock);
    if (p) {
        p->subtype = gco_get_int(r);
        gco_get_pair(r, &p->diameter, &p->diameter_exp);
        gco_get_pair(r, &p->length, &p->length_exp);
        gco_get_pair(r, &p->width, &p->width_exp);
        gco_get_pair(r, &p->depth, &p->depth_exp);
        gco_get_pair(r, &p->floor_radius, &p->floor_radius_exp);
        gco_get_pair(r, &p->corner_radius, &p->corner_radius_exp);
        gco_get_pair(r, &p->taper_angle, &p->taper_angle_exp);
    }
    return gco_read_done(r, p, free_ppock);
}

void put_pboss(gco_file_writer *w, const pboss *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL boss"))
        return;
    gco_put_pair(w, rd->diameter, rd->diameter_exp);
    gco_put_pair(w, rd->height, rd->height_exp);
    gco_put_pair(w, rd->taper_angle, rd->taper_angle_exp);
}

void *get_pboss(gco_file_reader *r)
{
    pboss *p = gco_read_primitive_start(r, create_pboss);
    if (p) {
        gco_get_pair(r, &p->diameter, &p->diameter_exp);
        gco_get_pair(r, &p->height, &p->height_exp);
        gco_get_pair(r, &p->taper_angle, &p->taper_angle_exp);
    }
    return gco_read_done(r, p, free_pboss);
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

void *get_ppad(gco_file_reader *r)
{
    ppad *p = gco_read_primitive_start(r, create_ppad);
    if (p) {
        p->subtype = gco_get_int(r);
        gco_get_pair(r, &p->length, &p->length_exp);
        gco_get_pair(r, &p->width, &p->width_exp);
        gco_get_pair(r, &p->height, &p->height_exp);
        gco_get_pair(r, &p->corner_radius, &p->corner_radius_exp);
        gco_get_pair(r, &p->taper_angle, &p->taper_angle_exp);
    }
    return gco_read_done(r, p, free_ppad);
}

void put_puser(gco_file_writer *w, const puser *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL user feature"))
        return;
    gco_put_int(w, rd->surface_id);
}

void *get_puser(gco_file_reader *r)
{
    puser *p = gco_read_primitive_start(r, create_puser);
    if (p)
        p->surface_id = gco_get_int(r);
    return gco_read_done(r, p, free_puser);
}

void put_pfill(gco_file_writer *w, const pfill *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL fillet"))
        return;
    gco_put_pair(w, rd->radius, rd->radius_exp);
}

void *get_pfill(gco_file_reader *r)
{
    pfill *p = gco_read_primitive_start(r, create_pfill);
    if (p)
        gco_get_pair(r, &p->radius, &p->radius_exp);
    return gco_read_done(r, p, free_pfill);
}

void put_pdrft(gco_file_writer *w, const pdrft *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL draft"))
        return;
    gco_put_pair(w, rd->angle, rd->angle_exp);
}

void *get_pdrft(gco_file_reader *r)
{
    pdrft *p = gco_read_primitive_start(r, create_pdrft);
    if (p)
        gco_get_pair(r, &p->angle, &p->angle_exp);
    return gco_read_done(r, p, free_pdrft);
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

void *get_pthck(gco_file_reader *r)
{
    pthck *p = gco_read_primitive_start(r, create_pthck);
    // One thickness per parent face of the info.
    const int32_t n = p && p->info ? p->info->num_faces : 0;
    if (n > 0 && r->status == 0) {
        p->thicknesses = gco_get_new_doubles(r, n, "a thickness count beyond the file");
        if (r->status == 0) {
            p->thickness_exps = static_cast<char **>(gco_get_new_block(r, n, sizeof(char *), 4, "a thickness count beyond the file"));
            for (int32_t i = 0; p->thickness_exps && i < n && r->status == 0; ++i)
                p->thickness_exps[i] = gco_get_string(r);
        }
    }
    return gco_read_done(r, p, free_pthck);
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

void *get_pshll(gco_file_reader *r)
{
    pshll *p = gco_read_primitive_start(r, create_pshll);
    if (p) {
        gco_get_pair(r, &p->thickness, &p->thickness_exp);
        gco_get_pair(r, &p->offset2, &p->offset2_exp);
        const int32_t n = gco_get_count(r, 40, "a face thickness count beyond the file");
        if (n > 0) {
            p->face_thicks = static_cast<pthck **>(gco_get_new_block(r, n, sizeof(pthck *), 40, "a face thickness count beyond the file"));
            if (p->face_thicks)
                p->num_face_thicks = n;
            for (int32_t i = 0; i < p->num_face_thicks && r->status == 0; ++i)
                p->face_thicks[i] = static_cast<pthck *>(get_pthck(r));
        }
    }
    return gco_read_done(r, p, free_pshll);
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

void *get_pswgd(gco_file_reader *r)
{
    pswgd *p = gco_read_primitive_start(r, create_pswgd);
    if (p) {
        p->contour = get_cont_def(r);
        gco_get_pair(r, &p->offset1, &p->offset1_exp);
        gco_get_pair(r, &p->offset2, &p->offset2_exp);
        gco_get_pair(r, &p->value3, &p->value3_exp);
        p->guide_ids = gco_get_id_list(r, &p->num_guides, "a guide count beyond the file");
        p->guide_ref1 = gco_get_int(r);
        p->guide_ref2 = gco_get_int(r);
    }
    return gco_read_done(r, p, free_pswgd);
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

void *get_pinst(gco_file_reader *r)
{
    pinst *p = gco_read_primitive_start(r, create_pinst);
    if (p) {
        p->inst_type = gco_get_int(r);
        p->num_instances = gco_get_int(r);
        p->num_instances_exp = gco_get_string(r);
        p->num_x = gco_get_int(r);
        p->num_x_exp = gco_get_string(r);
        p->num_y = gco_get_int(r);
        p->num_y_exp = gco_get_string(r);
        gco_get_pair(r, &p->radius, &p->radius_exp);
        gco_get_pair(r, &p->angle, &p->angle_exp);
        gco_get_pair(r, &p->x_offset, &p->x_offset_exp);
        gco_get_pair(r, &p->y_offset, &p->y_offset_exp);
    }
    return gco_read_done(r, p, free_pinst);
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

void *get_ptransf(gco_file_reader *r)
{
    ptransf *p = gco_read_primitive_start(r, create_ptransf);
    if (p) {
        p->transform_type = gco_get_int(r);
        p->int_param = gco_get_int(r);
        p->int_param_exp = gco_get_string(r);
        gco_get_pair(r, &p->factor, &p->factor_exp);
        gco_get_double_array(r, p->matrix, 12);
    }
    return gco_read_done(r, p, free_ptransf);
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

fillet_point *get_fillet_point(gco_file_reader *r)
{
    fillet_point *p = gco_read_made(r, create_fillet_point(0));
    if (!p)
        return nullptr;
    gco_get_pair(r, &p->radius, &p->radius_exp);
    p->parameter = gco_get_double(r);
    p->point_flag = gco_get_int(r);
    p->point_value = gco_get_double(r);
    return p;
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

fillet_edge *get_fillet_edge(gco_file_reader *r)
{
    fillet_edge *e = gco_read_made(r, create_fillet_edge(0));
    if (!e)
        return nullptr;
    e->edge_int1 = gco_get_int(r);
    e->edge_int2 = gco_get_int(r);
    e->edge_int3 = gco_get_int(r);
    gco_get_pair(r, &e->value1, &e->text1);
    gco_get_pair(r, &e->value2, &e->text2);
    const int32_t n = gco_get_count(r, 32, "a fillet point count beyond the file");
    if (n > 0) {
        e->fillet_points = static_cast<fillet_point **>(
            gco_get_new_block(r, n, sizeof(fillet_point *), 32, "a fillet point count beyond the file"));
        if (e->fillet_points)
            e->num_points = n;
        for (int32_t i = 0; i < e->num_points && r->status == 0; ++i)
            e->fillet_points[i] = get_fillet_point(r);
    }
    return gco_read_done(r, e, free_fillet_edge);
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

void *get_pvfll(gco_file_reader *r)
{
    pvfll *p = gco_read_primitive_start(r, create_pvfll);
    if (p) {
        for (int32_t &flag : p->blend_flags)
            flag = gco_get_int(r);
        p->tolerance = gco_get_double(r);
        const int32_t n = gco_get_count(r, 40, "a fillet edge count beyond the file");
        if (n > 0) {
            p->fillet_edges = static_cast<fillet_edge **>(
                gco_get_new_block(r, n, sizeof(fillet_edge *), 40, "a fillet edge count beyond the file"));
            if (p->fillet_edges)
                p->num_fillet_edges = n;
            for (int32_t i = 0; i < p->num_fillet_edges && r->status == 0; ++i)
                p->fillet_edges[i] = get_fillet_edge(r);
        }
    }
    return gco_read_done(r, p, free_pvfll);
}
