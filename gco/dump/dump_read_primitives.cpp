// Body readers of the primitive solids (PRIMSOL), the mirrors of
// dump_primitives.cpp: the kind dispatch, the feature info every primitive
// starts with, the profiles of sweeps, and the solid primitives of kinds 1
// to 13. Each makes its record first (the record kind's default) and fills
// it as the items come; a body cut short frees what was made.
#include "gco/dump/dump_read.h"
#include "gco/dump/dump_read_records.h"

#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"

#include <cstdlib>

namespace {

// Rebuilds a primitive solid from the dump: get_psol reads the kind, gco_primitive_reader_of turns
// it into a body reader, and the record that reader answers is hung on the solid. The bodies read
// here start with the shared feature info, the plane of kind 10 apart, and the sweeps add a
// contour nested as definition, regions, loops and curves. Items are taken strictly in file order
// with few status tests in between, because gco_read_done looks at the reader's status at the end
// and releases a record that came out short.
enum { KIND_PLANE = 10, KIND_VOLUME = 14, KIND_FSOL = 15, KIND_LAST = 31 };

// The texts of a list: a new array of `count` texts (at least one slot).
char **get_texts(gco_file_reader *r, int32_t count, const char *what)
{
    // A reader that has already failed asks for no block. The null answered here is not an error
    // in itself.
    if (count < 1 || r->status != 0)
        return nullptr;
    char **texts = static_cast<char **>(gco_get_new_block(r, count, sizeof(char *), 4, what));
    for (int32_t i = 0; texts && i < count && r->status == 0; ++i)
        texts[i] = gco_get_string(r);
    return texts;
}

// One count serves three lists that follow one another whole, so two curves stand as id id, value
// value, text text and not as two triples.
cont_dom *get_cont_dom(gco_file_reader *r)
{
    cont_dom *d = gco_read_made(r, create_cont_dom(0));
    if (!d)
        return nullptr;
    // Of the 16 bytes asked for per curve, the id takes 4 and the value 8, which leaves 4 for the
    // text.
    const int32_t n = gco_get_count(r, 16, "a contour curve count beyond the file");
    if (n > 0) {
        d->num_curves = n;
        d->curve_ids = gco_get_new_ints(r, n, "a contour curve count beyond the file");
        d->curve_values = gco_get_new_doubles(r, n, "a contour curve count beyond the file");
        d->curve_value_exps = get_texts(r, n, "a contour curve count beyond the file");
    }
    return gco_read_done(r, d, free_cont_dom);
}

cont_sol *get_cont_sol(gco_file_reader *r)
{
    cont_sol *s = gco_read_made(r, create_cont_sol(0));
    if (!s)
        return nullptr;
    const int32_t n = gco_get_count(r, 8, "a contour loop count beyond the file");
    if (n > 0) {
        s->doms = static_cast<cont_dom **>(gco_get_new_block(r, n, sizeof(cont_dom *), 8, "a contour loop count beyond the file"));
        // The count is taken over only once the array exists, and the loop below runs on num_doms
        // rather than n, so a failed allocation is never indexed.
        if (s->doms)
            s->num_doms = n;
        // A loop that fails puts null in its slot while num_doms already counts it, so the release
        // of this record has to accept null entries.
        for (int32_t i = 0; i < s->num_doms && r->status == 0; ++i)
            s->doms[i] = get_cont_dom(r);
    }
    s->sol_flag = gco_get_int(r);
    return gco_read_done(r, s, free_cont_sol);
}

}  // namespace

// The text place is overwritten without freeing what it held, so a caller must pass one that owns
// nothing yet; get_expression shows the other case.
void gco_get_pair(gco_file_reader *r, double *value, char **text)
{
    *value = gco_get_double(r);
    *text = gco_get_string(r);
}

// Answers null at once when the reader has failed, which lets gco_read_primitive_start store the
// result untested: the primitive's own gco_read_done then sees the same status and releases the
// whole record.
feature_info *get_feature_info(gco_file_reader *r)
{
    if (r->status != 0)
        return nullptr;
    feature_info *f = gco_read_made(r, create_feature_info(0));
    if (!f)
        return nullptr;
    f->info_id = gco_get_int(r);
    f->edge_ids = gco_get_id_list(r, &f->num_edges, "an edge count beyond the file");
    // Ids and flags share one count in the file, so both arrays have num_faces entries and the
    // same index means the same face.
    f->num_faces = gco_get_parallel_lists(r, &f->face_ids, &f->face_flags, "a face count beyond the file");
    gco_get_point(r, f->location);
    gco_get_point(r, f->x_direction);
    gco_get_point(r, f->y_direction);
    f->ref_ids = gco_get_id_list(r, &f->num_ref_ids, "a reference count beyond the file");
    f->feat_face_ids = gco_get_id_list(r, &f->num_feat_faces, "a feature face count beyond the file");
    return gco_read_done(r, f, free_feature_info);
}

cont_def *get_cont_def(gco_file_reader *r)
{
    if (r->status != 0)
        return nullptr;
    cont_def *d = gco_read_made(r, create_cont_def(0));
    if (!d)
        return nullptr;
    // A region without loops still takes 8 bytes, 4 for its loop count and 4 for its flag, which
    // is the size the count is tested with.
    const int32_t n = gco_get_count(r, 8, "a contour region count beyond the file");
    if (n > 0) {
        d->sols = static_cast<cont_sol **>(gco_get_new_block(r, n, sizeof(cont_sol *), 8, "a contour region count beyond the file"));
        if (d->sols)
            d->num_sols = n;
        for (int32_t i = 0; i < d->num_sols && r->status == 0; ++i)
            d->sols[i] = get_cont_sol(r);
    }
    // The plane stands after the regions, so it can be read only when the nested contours were
    // consumed to their exact end.
    gco_get_matrix(r, d->plane);
    return gco_read_done(r, d, free_cont_def);
}

// Serves kinds 1, 3, 4 and 5 alike, as the table in gco_primitive_reader_of shows; a new field
// here changes the body of all four.
void *get_prot(gco_file_reader *r)
{
    prot *p = gco_read_primitive_start(r, create_prot);
    if (p) {
        gco_get_point(r, p->point1);
        gco_get_point(r, p->point2);
        gco_get_pair(r, &p->radius1, &p->radius1_exp);
        gco_get_pair(r, &p->radius2, &p->radius2_exp);
        gco_get_pair(r, &p->height, &p->height_exp);
    }
    return gco_read_done(r, p, free_prot);
}

void *get_ppipd(gco_file_reader *r)
{
    ppipd *p = gco_read_primitive_start(r, create_ppipd);
    if (p) {
        gco_get_point(r, p->origin);
        gco_get_point(r, p->x_axis);
        gco_get_point(r, p->y_axis);
        gco_get_point(r, p->z_axis);
        gco_get_point(r, p->lengths);
        // The texts follow the lengths as a block instead of alternating with them, so
        // gco_get_pair cannot be used for these.
        for (char *&t : p->length_exps)
            t = gco_get_string(r);
        gco_get_pair(r, &p->extra, &p->extra_exp);
    }
    return gco_read_done(r, p, free_ppipd);
}

void *get_prswp(gco_file_reader *r)
{
    prswp *p = gco_read_primitive_start(r, create_prswp);
    if (p) {
        p->contour = get_cont_def(r);
        gco_get_point(r, p->axis_point);
        gco_get_point(r, p->axis_dir);
        gco_get_pair(r, &p->start_angle, &p->start_angle_exp);
        gco_get_pair(r, &p->end_angle, &p->end_angle_exp);
        gco_get_pair(r, &p->offset1, &p->offset1_exp);
        gco_get_pair(r, &p->offset2, &p->offset2_exp);
    }
    return gco_read_done(r, p, free_prswp);
}

void *get_ppipe(gco_file_reader *r)
{
    ppipe *p = gco_read_primitive_start(r, create_ppipe);
    if (p) {
        p->curve_ids = gco_get_id_list(r, &p->num_curves, "a pipe curve count beyond the file");
        gco_get_pair(r, &p->outer_radius, &p->outer_radius_exp);
        gco_get_pair(r, &p->inner_radius, &p->inner_radius_exp);
        // A bare number with no text behind it, unlike the two radii; reading it as a pair would
        // shift what follows in the file.
        p->extra = gco_get_double(r);
    }
    return gco_read_done(r, p, free_ppipe);
}

// The file order is limits, planes, offsets, and not all of the start followed by all of the end.
// The items carry no tags, so swapping two lines misreads the rest silently.
void *get_plswp(gco_file_reader *r)
{
    plswp *p = gco_read_primitive_start(r, create_plswp);
    if (p) {
        p->contour = get_cont_def(r);
        gco_get_point(r, p->direction);
        p->sweep_mode = gco_get_int(r);
        gco_get_pair(r, &p->start_limit, &p->start_limit_exp);
        gco_get_pair(r, &p->end_limit, &p->end_limit_exp);
        gco_get_matrix(r, p->start_plane);
        gco_get_matrix(r, p->end_plane);
        gco_get_pair(r, &p->offset1, &p->offset1_exp);
        gco_get_pair(r, &p->offset2, &p->offset2_exp);
        gco_get_pair(r, &p->taper_angle, &p->taper_angle_exp);
        p->end_flag = gco_get_int(r);
    }
    return gco_read_done(r, p, free_plswp);
}

void *get_prmd(gco_file_reader *r)
{
    prmd *p = gco_read_primitive_start(r, create_prmd);
    if (p) {
        p->curve_ids = gco_get_id_list(r, &p->num_curves, "a pyramid curve count beyond the file");
        gco_get_matrix(r, p->base_plane);
        gco_get_point(r, p->top_point);
    }
    return gco_read_done(r, p, free_prmd);
}

void *get_pclos(gco_file_reader *r)
{
    pclos *p = gco_read_primitive_start(r, create_pclos);
    if (p)
        p->surface_id = gco_get_int(r);
    return gco_read_done(r, p, free_pclos);
}

void *get_pofst(gco_file_reader *r)
{
    pofst *p = gco_read_primitive_start(r, create_pofst);
    if (p) {
        p->surface_id = gco_get_int(r);
        gco_get_pair(r, &p->offset1, &p->offset1_exp);
        gco_get_pair(r, &p->offset2, &p->offset2_exp);
    }
    return gco_read_done(r, p, free_pofst);
}

void *get_pproj(gco_file_reader *r)
{
    pproj *p = gco_read_primitive_start(r, create_pproj);
    if (p) {
        p->surface_id = gco_get_int(r);
        gco_get_point(r, p->direction);
        gco_get_matrix(r, p->plane);
    }
    return gco_read_done(r, p, free_pproj);
}

namespace {
// Kind 10 has no feature info in front, so it bypasses gco_read_primitive_start and goes straight
// to the plane's items.
void *get_plane_primitive(gco_file_reader *r)
{
    return get_plane_items(r);
}
}  // namespace

gco_body_reader gco_primitive_reader_of(int kind)
{
    // The position in the table is the kind, so an entry may not be moved or dropped. Slots 0, 14
    // and 15 are null because no body reader belongs to them.
    static const gco_body_reader readers[KIND_LAST + 1] = {
        nullptr,    get_prot,  get_ppipd, get_prot,  get_prot,  get_prot,  get_prswp,
        get_ppipe,  get_plswp, get_prmd,  get_plane_primitive,  get_pclos, get_pofst, get_pproj,
        nullptr,    nullptr,   get_phole, get_pslot, get_pgrve, get_ppock, get_pboss,
        get_ppad,   get_puser, get_pfill, get_pdrft, get_pchmf, get_pshll, get_pswgd,
        get_pinst,  get_ptransf, get_pvfll, get_pthck,
    };
    // The range is tested before the table is indexed: -1 and 32 both give null, 31 gives
    // get_pthck.
    return kind >= 0 && kind <= KIND_LAST ? readers[kind] : nullptr;
}

void *get_psol(gco_file_reader *r)
{
    // An absent record is written as nothing: its version does not follow.
    if (!gco_record_follows(r, 8))
        return nullptr;
    // Steps over the 8 that gco_record_follows looked at without consuming.
    gco_get_int(r);
    const int32_t kind = gco_get_int(r);
    // Without this test a kind that could not be read would still choose the record to make.
    if (r->status != 0)
        return nullptr;
    psol *p = gco_read_made(r, create_psol(PSOL_FULL, int(kind)));
    if (!p)
        return nullptr;
    if (kind == KIND_VOLUME || kind == KIND_FSOL) {
        p->prim_id = gco_get_int(r);
    } else if (const gco_body_reader read = gco_primitive_reader_of(kind)) {
        // The body is hung on the solid before its outcome is known, so one release at the end
        // covers both.
        p->prim = read(r);
        // A null body with the reader still good would pass as a complete solid, so it is made a
        // failure here. When the body reader failed by itself, its own message stands.
        if (r->status == 0 && !p->prim)
            gco_read_fail(r, "no memory for a record");
    }
    return gco_read_done(r, p, free_psol);
}
