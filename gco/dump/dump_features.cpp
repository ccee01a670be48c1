// Dump bodies of the machining and dressing features of a primitive solid
// (kinds 16 to 31), each writer beside its reader: holes, slots, grooves,
// chamfers, pockets, bosses, pads, user features, fillets, drafts,
// thicknesses, shells, guided sweeps, patterns, transforms, and variable
// fillets with their fillet edges. A kind whose body is a plain list of
// fields has one field description its writer and reader both walk.
#include "gco/dump/dump_solid_bodies.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"

#include <cstdlib>

// Moves each feature record of a primitive solid to and from the dump. Field lists like the one
// below name a record's members in file order, and their generic parameters can take a const
// record from a writer or a mutable one from a reader. Thickness, shell and variable fillet bodies
// hold arrays or nested records, so they are paired functions whose items must match call for
// call. They nest: a shell holds whole thickness bodies, and a variable fillet holds edges that
// hold points. A non-zero status on the writer or reader ends these loops.
const auto phole_fields = [](auto *p, const auto &f) {
    f.i32(p->subtype);
    f.pair(p->diameter, p->diameter_exp);
    f.pair(p->depth, p->depth_exp);
    f.pair(p->tip_angle, p->tip_angle_exp);
    f.i32(p->through_flag);
    f.pair(p->csink_diameter, p->csink_diameter_exp);
    f.pair(p->cbore_diameter, p->cbore_diameter_exp);
    f.pair(p->cbore_depth, p->cbore_depth_exp);
    f.pair(p->csink_angle, p->csink_angle_exp);
};

void put_phole(gco_file_writer *w, const phole *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL hole", phole_fields);
}

// create_phole and free_phole go in with the field list, so the shared reader can make the record
// and release it. The void * result leaves the cast to the caller, as get_pshll casts what
// get_pthck returns.
void *get_phole(gco_file_reader *r)
{
    return gco_get_primitive(r, create_phole, free_phole, phole_fields);
}

// through_flag sits between the distance pair and the bottom sizes. Moving it would shift the
// items after it against dumps already written.
const auto pslot_fields = [](auto *p, const auto &f) {
    f.i32(p->subtype);
    f.pair(p->width, p->width_exp);
    f.pair(p->depth, p->depth_exp);
    f.pair(p->distance, p->distance_exp);
    f.i32(p->through_flag);
    f.pair(p->bottom_width, p->bottom_width_exp);
    f.pair(p->bottom_depth, p->bottom_depth_exp);
    f.pair(p->corner_radius, p->corner_radius_exp);
    f.pair(p->angle, p->angle_exp);
};

void put_pslot(gco_file_writer *w, const pslot *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL slot", pslot_fields);
}

void *get_pslot(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pslot, free_pslot, pslot_fields);
}

// A field added here changes both directions at once, but older dumps no longer line up with it.
// read_entries tells such files apart only by GCO_DUMP_VERSION, so that number has to change with
// the list.
const auto pgrve_fields = [](auto *p, const auto &f) {
    f.i32(p->subtype);
    f.pair(p->diameter, p->diameter_exp);
    f.pair(p->width, p->width_exp);
    f.pair(p->corner_radius, p->corner_radius_exp);
};

void put_pgrve(gco_file_writer *w, const pgrve *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL groove", pgrve_fields);
}

void *get_pgrve(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pgrve, free_pgrve, pgrve_fields);
}

// The subtype does not select among the fields: both offsets and theta are moved whatever its
// value, so a reader needs no branch.
const auto pchmf_fields = [](auto *p, const auto &f) {
    f.i32(p->subtype);
    f.pair(p->offset1, p->offset1_exp);
    f.pair(p->offset2, p->offset2_exp);
    f.pair(p->theta, p->theta_exp);
};

void put_pchmf(gco_file_writer *w, const pchmf *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL chamfer", pchmf_fields);
}

void *get_pchmf(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pchmf, free_pchmf, pchmf_fields);
}

const auto ppock_fields = [](auto *p, const auto &f) {
    f.i32(p->subtype);
    f.pair(p->diameter, p->diameter_exp);
    f.pair(p->length, p->length_exp);
    f.pair(p->width, p->width_exp);
    f.pair(p->depth, p->depth_exp);
    f.pair(p->floor_radius, p->floor_radius_exp);
    f.pair(p->corner_radius, p->corner_radius_exp);
    f.pair(p->taper_angle, p->taper_angle_exp);
};

void put_ppock(gco_file_writer *w, const ppock *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL pocket", ppock_fields);
}

void *get_ppock(gco_file_reader *r)
{
    return gco_get_primitive(r, create_ppock, free_ppock, ppock_fields);
}

// Unlike the pocket and pad lists, this one has no leading subtype; the diameter pair comes first.
const auto pboss_fields = [](auto *p, const auto &f) {
    f.pair(p->diameter, p->diameter_exp);
    f.pair(p->height, p->height_exp);
    f.pair(p->taper_angle, p->taper_angle_exp);
};

void put_pboss(gco_file_writer *w, const pboss *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL boss", pboss_fields);
}

void *get_pboss(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pboss, free_pboss, pboss_fields);
}

const auto ppad_fields = [](auto *p, const auto &f) {
    f.i32(p->subtype);
    f.pair(p->length, p->length_exp);
    f.pair(p->width, p->width_exp);
    f.pair(p->height, p->height_exp);
    f.pair(p->corner_radius, p->corner_radius_exp);
    f.pair(p->taper_angle, p->taper_angle_exp);
};

void put_ppad(gco_file_writer *w, const ppad *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL pad", ppad_fields);
}

void *get_ppad(gco_file_reader *r)
{
    return gco_get_primitive(r, create_ppad, free_ppad, ppad_fields);
}

// A bare int with no text beside it, unlike the sizes above, which travel with their _exp text.
const auto puser_fields = [](auto *p, const auto &f) { f.i32(p->surface_id); };

void put_puser(gco_file_writer *w, const puser *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL user feature", puser_fields);
}

void *get_puser(gco_file_reader *r)
{
    return gco_get_primitive(r, create_puser, free_puser, puser_fields);
}

const auto pfill_fields = [](auto *p, const auto &f) { f.pair(p->radius, p->radius_exp); };

void put_pfill(gco_file_writer *w, const pfill *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL fillet", pfill_fields);
}

void *get_pfill(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pfill, free_pfill, pfill_fields);
}

const auto pdrft_fields = [](auto *p, const auto &f) { f.pair(p->angle, p->angle_exp); };

void put_pdrft(gco_file_writer *w, const pdrft *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL draft", pdrft_fields);
}

void *get_pdrft(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pdrft, free_pdrft, pdrft_fields);
}

// The body holds no count of its own: the length is the info's num_faces, which the reader has
// again once the common start is read. With three parent faces the file holds three doubles and
// then three texts, not three alternating pairs.
void put_pthck(gco_file_writer *w, const pthck *rd)
{
    // Nothing may touch rd->info before this test has passed, since the face count is taken from
    // it directly afterwards.
    if (!gco_put_primitive_start(w, rd, "PRIMSOL thickness"))
        return;
    // One thickness per parent face of the info.
    int32_t n = rd->info->num_faces;
    // No faces means no further items and no failure, which get_pthck mirrors with its n > 0 test.
    // Both arrays are checked before either is written, so a missing text array fails the writer
    // before any double goes out.
    if (n <= 0 || !gco_dump_count_ok(w, n, rd->thicknesses, "thickness") ||
        !gco_dump_count_ok(w, n, rd->thickness_exps, "thickness text"))
        return;
    gco_put_double_array(w, rd->thicknesses, n);
    for (int32_t i = 0; i < n && w->status == 0; i++)
        gco_put_string(w, rd->thickness_exps[i]);
}

void *get_pthck(gco_file_reader *r)
{
    // A null record or a missing info gives n = 0, so no thickness items are read and control
    // falls through to gco_read_done.
    pthck *p = gco_read_primitive_start(r, create_pthck);
    // One thickness per parent face of the info.
    const int32_t n = p && p->info ? p->info->num_faces : 0;
    if (n > 0 && r->status == 0) {
        // n comes from the file's own info, so it is checked against the bytes left before memory
        // is taken for it.
        p->thicknesses = gco_get_new_doubles(r, n, "a thickness count beyond the file");
        if (r->status == 0) {
            // The pointer array starts zeroed: if text 2 of 5 fails, slots 2 to 4 are null when
            // free_pthck gets the record. The 4 is the least number of bytes one text is counted
            // as.
            p->thickness_exps =
                static_cast<char **>(gco_get_new_block(r, n, sizeof(char *), 4, "a thickness count beyond the file"));
            for (int32_t i = 0; p->thickness_exps && i < n && r->status == 0; ++i)
                p->thickness_exps[i] = gco_get_string(r);
        }
    }
    // p may be null or partly filled here. The free function goes along so that a failed read
    // releases the record and answers null.
    return gco_read_done(r, p, free_pthck);
}

// Each face thickness goes out as a complete thickness body, with its own start and info, after
// the count.
void put_pshll(gco_file_writer *w, const pshll *rd)
{
    if (!gco_put_primitive_start(w, rd, "PRIMSOL shell") ||
        !gco_dump_count_ok(w, rd->num_face_thicks, rd->face_thicks, "shell face thickness"))
        return;
    gco_put_pair(w, rd->thickness, rd->thickness_exp);
    gco_put_pair(w, rd->offset2, rd->offset2_exp);
    gco_put_int(w, rd->num_face_thicks);
    // put_pthck returns nothing and shows a failure only in w->status, so the loop condition is
    // what ends the list after a bad element.
    for (int32_t i = 0; i < rd->num_face_thicks && w->status == 0; i++)
        put_pthck(w, rd->face_thicks[i]);
}

void *get_pshll(gco_file_reader *r)
{
    pshll *p = gco_read_primitive_start(r, create_pshll);
    if (p) {
        gco_get_pair(r, &p->thickness, &p->thickness_exp);
        gco_get_pair(r, &p->offset2, &p->offset2_exp);
        // Each nested body is counted as at least 40 bytes. With 400 bytes left in a binary dump,
        // a count of 11 would need 440 and is refused; the -1 then skips the block below.
        const int32_t n = gco_get_count(r, 40, "a face thickness count beyond the file");
        if (n > 0) {
            p->face_thicks = static_cast<pthck **>(
                gco_get_new_block(r, n, sizeof(pthck *), 40, "a face thickness count beyond the file"));
            // The count is set once the zeroed array exists and before any element is read. A
            // failure at element 2 of 5 thus leaves a record with five slots, the unread ones
            // null, for free_pshll.
            if (p->face_thicks)
                p->num_face_thicks = n;
            for (int32_t i = 0; i < p->num_face_thicks && r->status == 0; ++i)
                p->face_thicks[i] = static_cast<pthck *>(get_pthck(r));
        }
    }
    return gco_read_done(r, p, free_pshll);
}

const auto pswgd_fields = [](auto *p, const auto &f) {
    f.contour(p->contour);
    f.pair(p->offset1, p->offset1_exp);
    f.pair(p->offset2, p->offset2_exp);
    f.pair(p->value3, p->value3_exp);
    // The id count travels ahead of the ids, so the two refs after it have no fixed offset: three
    // guides put four ints before guide_ref1.
    f.ids(p->num_guides, p->guide_ids, "guided sweep guide", "a guide count beyond the file");
    f.i32(p->guide_ref1);
    f.i32(p->guide_ref2);
};

void put_pswgd(gco_file_writer *w, const pswgd *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL guided sweep", pswgd_fields);
}

void *get_pswgd(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pswgd, free_pswgd, pswgd_fields);
}

// The three counts are ints with a text each, so they use i32 and then text where the sizes use
// pair. Each such two calls belong together and keep this order.
const auto pinst_fields = [](auto *p, const auto &f) {
    f.i32(p->inst_type);
    f.i32(p->num_instances);
    f.text(p->num_instances_exp);
    f.i32(p->num_x);
    f.text(p->num_x_exp);
    f.i32(p->num_y);
    f.text(p->num_y_exp);
    f.pair(p->radius, p->radius_exp);
    f.pair(p->angle, p->angle_exp);
    f.pair(p->x_offset, p->x_offset_exp);
    f.pair(p->y_offset, p->y_offset_exp);
};

void put_pinst(gco_file_writer *w, const pinst *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL instance pattern", pinst_fields);
}

void *get_pinst(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pinst, free_pinst, pinst_fields);
}

const auto ptransf_fields = [](auto *p, const auto &f) {
    f.i32(p->transform_type);
    f.i32(p->int_param);
    f.text(p->int_param_exp);
    f.pair(p->factor, p->factor_exp);
    // The length is fixed here and not taken from the record, so p->matrix must have room for
    // twelve doubles whatever transform_type says.
    f.doubles(p->matrix, 12);
};

void put_ptransf(gco_file_writer *w, const ptransf *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL transform", ptransf_fields);
}

void *get_ptransf(gco_file_reader *r)
{
    return gco_get_primitive(r, create_ptransf, free_ptransf, ptransf_fields);
}

// A null point is told by the result and leaves w->status alone, so put_pvfll can report it and
// carry on. A failed write is the reverse: the result is 0 and the status tells.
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

// Returns the point even when one of its items failed. get_fillet_edge stores it in its slot
// first, so it is released along with the edge.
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
    // Tested before the first item, so a missing edge or point array adds nothing to the file.
    if (!e || e->num_points < 0 || (e->num_points > 0 && !e->fillet_points))
        return -1;
    gco_put_int(w, e->edge_int1);
    gco_put_int(w, e->edge_int2);
    gco_put_int(w, e->edge_int3);
    gco_put_pair(w, e->value1, e->text1);
    gco_put_pair(w, e->value2, e->text2);
    gco_put_int(w, e->num_points);
    // A null point ends the edge after its count is out: with four points and the third null, two
    // points follow the count. put_pvfll then fails the writer.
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
    // The 32 is a point's smallest binary size: 8 for the radius, 4 for an empty text, 8 for the
    // parameter, 4 for the flag and 8 for the value.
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
    // No count is written for the flags. The reader loops over the whole blend_flags array, so its
    // declared length has to equal this 5.
    gco_put_int_array(w, rd->blend_flags, 5);
    gco_put_double(w, rd->tolerance);
    gco_put_int(w, rd->num_fillet_edges);
    // A bad edge is reported and the edges after it are still written, so
    // the file shows every edge that could be written.
    int failed = 0;
    for (int32_t i = 0; i < rd->num_fillet_edges && w->status == 0; i++) {
        if (put_fillet_edge(w, rd->fillet_edges[i]) != 0) {
            progress_error(
                "Error - gco dump: PRIMSOL variable fillet edge %d missing or "
                "without its points\n",
                (int)i);
            failed = 1;
        }
    }
    // The status is set only after the loop, because a non-zero status would end the loop and turn
    // later writes into nothing. A status already set by a failed write is kept.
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
        // An edge without points takes 40 bytes: three ints (12), two pairs of 12 each and the
        // point count (4).
        const int32_t n = gco_get_count(r, 40, "a fillet edge count beyond the file");
        if (n > 0) {
            p->fillet_edges = static_cast<fillet_edge **>(
                gco_get_new_block(r, n, sizeof(fillet_edge *), 40, "a fillet edge count beyond the file"));
            if (p->fillet_edges)
                p->num_fillet_edges = n;
            // get_fillet_edge answers null after a failure, so the failing slot holds null and the
            // loop ends on r->status.
            for (int32_t i = 0; i < p->num_fillet_edges && r->status == 0; ++i)
                p->fillet_edges[i] = get_fillet_edge(r);
        }
    }
    return gco_read_done(r, p, free_pvfll);
}
