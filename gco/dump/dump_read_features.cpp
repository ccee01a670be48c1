// Body readers of the machining and dressing features of a primitive solid
// (kinds 16 to 31), the mirrors of dump_features.cpp: holes, slots,
// grooves, pockets, bosses, pads, user features, fillets, drafts,
// chamfers, shells, guided sweeps, patterns, transforms, variable fillets
// with their fillet edges, and thicknesses.
#include "gco/dump/dump_read.h"
#include "gco/dump/dump_read_records.h"

#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"

#include <cstdlib>

namespace {

fillet_point *get_fillet_point(gco_file_reader *r)
{
    fillet_point *p = gco_read_made(r, create_fillet_point(0));
    if (!p)
        return nullptr;
    gco_get_pair(r, &p->radius, &p->radius_exp);
    p->parameter = gco_get_double(r);
    p->point_flag = gco_get_int(r);
    p->point_value = gco_get_double(r);
    // Returned even after a failed read: get_fillet_edge puts it in its list, and the edge is then
    // freed with the points it holds.
    return p;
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
    // A point takes at least 32 bytes: 20 for two doubles and an integer, which leaves 12 for the
    // radius with its text.
    const int32_t n = gco_get_count(r, 32, "a fillet point count beyond the file");
    if (n > 0) {
        e->fillet_points = static_cast<fillet_point **>(
            gco_get_new_block(r, n, sizeof(fillet_point *), 32, "a fillet point count beyond the file"));
        // The count is recorded when there is an array to go with it, and before the points are
        // read, so free_fillet_edge gets both if a later point fails.
        if (e->fillet_points)
            e->num_points = n;
        for (int32_t i = 0; i < e->num_points && r->status == 0; ++i)
            e->fillet_points[i] = get_fillet_point(r);
    }
    return gco_read_done(r, e, free_fillet_edge);
}

}  // namespace

void *get_phole(gco_file_reader *r)
{
    // gco_read_primitive_start makes the record with the given creator and reads the part that the
    // primitives share; the lines after it read this kind's own items. It can give null, and
    // gco_read_done is called even then.
    phole *p = gco_read_primitive_start(r, create_phole);
    if (p) {
        p->subtype = gco_get_int(r);
        gco_get_pair(r, &p->diameter, &p->diameter_exp);
        gco_get_pair(r, &p->depth, &p->depth_exp);
        gco_get_pair(r, &p->tip_angle, &p->tip_angle_exp);
        // Neither the subtype nor this flag shortens the body: the countersink and counterbore
        // items are read for each hole, and skipping them would shift what follows.
        p->through_flag = gco_get_int(r);
        gco_get_pair(r, &p->csink_diameter, &p->csink_diameter_exp);
        gco_get_pair(r, &p->cbore_diameter, &p->cbore_diameter_exp);
        gco_get_pair(r, &p->cbore_depth, &p->cbore_depth_exp);
        gco_get_pair(r, &p->csink_angle, &p->csink_angle_exp);
    }
    return gco_read_done(r, p, free_phole);
}

void *get_pslot(gco_file_reader *r)
{
    pslot *p = gco_read_primitive_start(r, create_pslot);
    if (p) {
        p->subtype = gco_get_int(r);
        gco_get_pair(r, &p->width, &p->width_exp);
        gco_get_pair(r, &p->depth, &p->depth_exp);
        gco_get_pair(r, &p->distance, &p->distance_exp);
        // The flag stands between the distance and the bottom pairs; it is read in its place and
        // does not make the depth or another item optional.
        p->through_flag = gco_get_int(r);
        gco_get_pair(r, &p->bottom_width, &p->bottom_width_exp);
        gco_get_pair(r, &p->bottom_depth, &p->bottom_depth_exp);
        gco_get_pair(r, &p->corner_radius, &p->corner_radius_exp);
        gco_get_pair(r, &p->angle, &p->angle_exp);
    }
    return gco_read_done(r, p, free_pslot);
}

void *get_pgrve(gco_file_reader *r)
{
    // No depth and no through flag here, unlike holes and slots: after the subtype come three
    // pairs.
    pgrve *p = gco_read_primitive_start(r, create_pgrve);
    if (p) {
        p->subtype = gco_get_int(r);
        gco_get_pair(r, &p->diameter, &p->diameter_exp);
        gco_get_pair(r, &p->width, &p->width_exp);
        gco_get_pair(r, &p->corner_radius, &p->corner_radius_exp);
    }
    return gco_read_done(r, p, free_pgrve);
}

void *get_pchmf(gco_file_reader *r)
{
    pchmf *p = gco_read_primitive_start(r, create_pchmf);
    if (p) {
        p->subtype = gco_get_int(r);
        // Both offsets and theta are read whatever the subtype is; which of them count is not
        // decided here.
        gco_get_pair(r, &p->offset1, &p->offset1_exp);
        gco_get_pair(r, &p->offset2, &p->offset2_exp);
        gco_get_pair(r, &p->theta, &p->theta_exp);
    }
    return gco_read_done(r, p, free_pchmf);
}

void *get_ppock(gco_file_reader *r)
{
    ppock *p = gco_read_primitive_start(r, create_ppock);
    if (p) {
        p->subtype = gco_get_int(r);
        // Diameter as well as length and width are in the body whatever the subtype, so seven
        // pairs follow it.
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

void *get_pboss(gco_file_reader *r)
{
    pboss *p = gco_read_primitive_start(r, create_pboss);
    if (p) {
        // A boss has no subtype, so its first pair follows the shared part directly; a pad reads a
        // subtype before its length.
        gco_get_pair(r, &p->diameter, &p->diameter_exp);
        gco_get_pair(r, &p->height, &p->height_exp);
        gco_get_pair(r, &p->taper_angle, &p->taper_angle_exp);
    }
    return gco_read_done(r, p, free_pboss);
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

void *get_puser(gco_file_reader *r)
{
    puser *p = gco_read_primitive_start(r, create_puser);
    // The id is stored as read; the surface it names is not looked up here.
    if (p)
        p->surface_id = gco_get_int(r);
    return gco_read_done(r, p, free_puser);
}

void *get_pfill(gco_file_reader *r)
{
    pfill *p = gco_read_primitive_start(r, create_pfill);
    if (p)
        gco_get_pair(r, &p->radius, &p->radius_exp);
    return gco_read_done(r, p, free_pfill);
}

void *get_pdrft(gco_file_reader *r)
{
    pdrft *p = gco_read_primitive_start(r, create_pdrft);
    if (p)
        gco_get_pair(r, &p->angle, &p->angle_exp);
    return gco_read_done(r, p, free_pdrft);
}

void *get_pthck(gco_file_reader *r)
{
    pthck *p = gco_read_primitive_start(r, create_pthck);
    // One thickness per parent face of the info.
    const int32_t n = p && p->info ? p->info->num_faces : 0;
    // The body has no thickness count of its own, so the info must have been read with the shared
    // part. A null record or a null info gives 0, and nothing more is read.
    if (n > 0 && r->status == 0) {
        // The numbers come first and the texts after them: three faces give three doubles followed
        // by three strings, so gco_get_pair does not fit here.
        p->thicknesses = gco_get_new_doubles(r, n, "a thickness count beyond the file");
        if (r->status == 0) {
            p->thickness_exps = static_cast<char **>(gco_get_new_block(r, n, sizeof(char *), 4, "a thickness count beyond the file"));
            for (int32_t i = 0; p->thickness_exps && i < n && r->status == 0; ++i)
                p->thickness_exps[i] = gco_get_string(r);
        }
    }
    return gco_read_done(r, p, free_pthck);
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
            // Each face thickness is a whole thickness record, read by the reader of that kind: it
            // brings its own shared part and info, from which its number of values comes.
            for (int32_t i = 0; i < p->num_face_thicks && r->status == 0; ++i)
                p->face_thicks[i] = static_cast<pthck *>(get_pthck(r));
        }
    }
    return gco_read_done(r, p, free_pshll);
}

void *get_pswgd(gco_file_reader *r)
{
    pswgd *p = gco_read_primitive_start(r, create_pswgd);
    if (p) {
        p->contour = get_cont_def(r);
        gco_get_pair(r, &p->offset1, &p->offset1_exp);
        gco_get_pair(r, &p->offset2, &p->offset2_exp);
        gco_get_pair(r, &p->value3, &p->value3_exp);
        // The guide ids carry their own count, so the place of guide_ref1 depends on it and no
        // fixed offset leads there.
        p->guide_ids = gco_get_id_list(r, &p->num_guides, "a guide count beyond the file");
        p->guide_ref1 = gco_get_int(r);
        p->guide_ref2 = gco_get_int(r);
    }
    return gco_read_done(r, p, free_pswgd);
}

void *get_pinst(gco_file_reader *r)
{
    pinst *p = gco_read_primitive_start(r, create_pinst);
    if (p) {
        p->inst_type = gco_get_int(r);
        // The three counts are integers, so number and text are read by two calls; gco_get_pair
        // serves the doubles after them. The items are read whatever inst_type is.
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

void *get_ptransf(gco_file_reader *r)
{
    ptransf *p = gco_read_primitive_start(r, create_ptransf);
    if (p) {
        p->transform_type = gco_get_int(r);
        p->int_param = gco_get_int(r);
        p->int_param_exp = gco_get_string(r);
        gco_get_pair(r, &p->factor, &p->factor_exp);
        // Twelve doubles in one run, read whatever transform_type is, so the body keeps one
        // layout.
        gco_get_double_array(r, p->matrix, 12);
    }
    return gco_read_done(r, p, free_ptransf);
}

void *get_pvfll(gco_file_reader *r)
{
    pvfll *p = gco_read_primitive_start(r, create_pvfll);
    if (p) {
        // The reference is needed to write into the record. The file gives no count of flags: the
        // length of the array in the struct sets how many are read, so changing it changes the
        // format.
        for (int32_t &flag : p->blend_flags)
            flag = gco_get_int(r);
        p->tolerance = gco_get_double(r);
        // An edge takes at least 40 bytes: 12 for three integers, 12 for each of two pairs of
        // value and text, and 4 for its point count.
        const int32_t n = gco_get_count(r, 40, "a fillet edge count beyond the file");
        if (n > 0) {
            p->fillet_edges = static_cast<fillet_edge **>(
                gco_get_new_block(r, n, sizeof(fillet_edge *), 40, "a fillet edge count beyond the file"));
            if (p->fillet_edges)
                p->num_fillet_edges = n;
            // An edge cut short has already been freed by get_fillet_edge, so its slot gets no
            // half-read record.
            for (int32_t i = 0; i < p->num_fillet_edges && r->status == 0; ++i)
                p->fillet_edges[i] = get_fillet_edge(r);
        }
    }
    return gco_read_done(r, p, free_pvfll);
}
