// Dump bodies of the primitive solids (PRIMSOL), each writer beside its
// reader: the kind table, the value with its expression text and the
// feature info every primitive starts with, the profiles of sweeps, and
// the solid primitives of kinds 1 to 13, each of these with one field
// description its writer and reader both walk. A reader makes its record
// first (the record kind's default) and fills it as the items come; a body
// cut short frees what was made.
#include "gco/dump/dump_solid_bodies.h"

#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"

#include <cstdlib>

// The number goes out first and its expression text second, the order in which gco_get_pair takes
// them back. With the calls swapped on one side alone, the reader would take a text length out of
// the bytes of a real value.
void gco_put_pair(gco_file_writer *w, double value, const char *text)
{
    gco_put_double(w, value);
    gco_put_string(w, text);
}

// The text is a malloc block from gco_get_string and passes to whoever owns the record being
// filled. Once the reader has failed, the outputs become 0.0 and null.
void gco_get_pair(gco_file_reader *r, double *value, char **text)
{
    *value = gco_get_double(r);
    *text = gco_get_string(r);
}

// A result of 0 tells the caller to write no fields, either because the record is absent or
// because the feature info left the writer in error. The info goes ahead of the primitive's own
// fields, so a reader must take it first.
int gco_put_primitive_start(gco_file_writer *w, const void *record, const feature_info *info, const char *kind)
{
    if (!gco_dump_record_present(w, record, kind))
        return 0;
    put_feature_info(w, info);
    return w->status == 0;
}

void put_feature_info(gco_file_writer *w, const feature_info *info)
{
    // Presence and the face arrays are checked before the first item goes out, so a refusal here
    // leaves no half-written face list. A null face_flags is accepted and merely skips its own
    // check.
    if (!gco_dump_record_present(w, info, "PRIMSOL feature info") ||
        !gco_dump_count_ok(w, info->num_faces, info->face_ids, "feature info face") ||
        (info->face_flags && !gco_dump_count_ok(w, info->num_faces, info->face_flags, "feature info face flag")))
        return;
    gco_put_int(w, info->info_id);
    gco_put_id_list(w, info->num_edges, info->edge_ids, "feature info edge");
    // Ids and flags are two whole columns behind one count, the layout gco_get_parallel_lists
    // expects. Faces 11 and 12 without flags give 2, 11, 12, 0, 0.
    gco_put_int(w, info->num_faces);
    gco_put_int_array(w, info->face_ids, info->num_faces);
    // Faces listed without flags (the feature readers fill the ids alone)
    // were not read as B-rep faces: flag 0.
    for (int i = 0; i < info->num_faces && w->status == 0; i++)
        gco_put_int(w, info->face_flags ? info->face_flags[i] : 0);
    gco_put_point(w, info->location);
    gco_put_point(w, info->x_direction);
    gco_put_point(w, info->y_direction);
    gco_put_id_list(w, info->num_ref_ids, info->ref_ids, "feature info reference");
    gco_put_id_list(w, info->num_feat_faces, info->feat_face_ids, "feature info feature face");
}

// Takes the items in exactly the order of put_feature_info. A null result means the reader has
// failed or the record could not be made.
feature_info *read_dump_feature_info(gco_file_reader *r)
{
    if (r->status != 0)
        return nullptr;
    feature_info *f = gco_read_made(r, create_feature_info(0));
    if (!f)
        return nullptr;
    f->info_id = gco_get_int(r);
    f->edge_ids = gco_get_id_list(r, &f->num_edges, "an edge count beyond the file");
    f->num_faces = gco_get_parallel_lists(r, &f->face_ids, &f->face_flags, "a face count beyond the file");
    gco_get_point(r, f->location);
    gco_get_point(r, f->x_direction);
    gco_get_point(r, f->y_direction);
    f->ref_ids = gco_get_id_list(r, &f->num_ref_ids, "a reference count beyond the file");
    f->feat_face_ids = gco_get_id_list(r, &f->num_feat_faces, "a feature face count beyond the file");
    // The getters above are not checked one by one: after a failure they consume nothing and give
    // zeros or nulls, so one decision at the end is enough. free_feature_info is passed along for
    // the failed case.
    return gco_read_done(r, f, free_feature_info);
}

// A contour nests three levels: this record holds regions, put_cont_sol writes the loops of a
// region, and put_cont_dom the curves of a loop. The plane follows the regions, so a reader can't
// reach it without walking all of them.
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

cont_def *get_cont_def(gco_file_reader *r)
{
    if (r->status != 0)
        return nullptr;
    cont_def *d = gco_read_made(r, create_cont_def(0));
    if (!d)
        return nullptr;
    // Eight bytes is the least a region takes in the binary form: its loop count and its sol_flag,
    // four bytes each. With 40 bytes left, a count of 6 is refused before anything is allocated.
    const int32_t n = gco_get_count(r, 8, "a contour region count beyond the file");
    if (n > 0) {
        d->sols = static_cast<cont_sol **>(
            gco_get_new_block(r, n, sizeof(cont_sol *), 8, "a contour region count beyond the file"));
        // The count is set only once the array exists, and before the regions are read. The block
        // is zeroed, so when a region fails halfway the slots not yet reached are null for
        // free_cont_def.
        if (d->sols)
            d->num_sols = n;
        for (int32_t i = 0; i < d->num_sols && r->status == 0; ++i)
            d->sols[i] = get_cont_sol(r);
    }
    gco_get_matrix(r, d->plane);
    return gco_read_done(r, d, free_cont_def);
}

// The loop count leads and sol_flag trails the loops; get_cont_sol depends on that order. Both
// checks run before the count is written.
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

cont_sol *get_cont_sol(gco_file_reader *r)
{
    cont_sol *s = gco_read_made(r, create_cont_sol(0));
    if (!s)
        return nullptr;
    const int32_t n = gco_get_count(r, 8, "a contour loop count beyond the file");
    if (n > 0) {
        s->doms = static_cast<cont_dom **>(
            gco_get_new_block(r, n, sizeof(cont_dom *), 8, "a contour loop count beyond the file"));
        // As with the regions of a contour, num_doms never counts slots that were not allocated,
        // and unread slots stay null while the record is released after a failure.
        if (s->doms)
            s->num_doms = n;
        for (int32_t i = 0; i < s->num_doms && r->status == 0; ++i)
            s->doms[i] = get_cont_dom(r);
    }
    s->sol_flag = gco_get_int(r);
    return gco_read_done(r, s, free_cont_sol);
}

namespace {

// The texts of a list: a new array of `count` texts (at least one slot).
char **get_texts(gco_file_reader *r, int32_t count, const char *what)
{
    if (count < 1 || r->status != 0)
        return nullptr;
    // Four bytes per text is the least possible, since each begins with its length. On a failure
    // partway the array is still returned, with null in the slots not read, so the record that
    // receives it remains the owner of the texts already made.
    char **texts = static_cast<char **>(gco_get_new_block(r, count, sizeof(char *), 4, what));
    for (int32_t i = 0; texts && i < count && r->status == 0; ++i)
        texts[i] = gco_get_string(r);
    return texts;
}

}  // namespace

void put_cont_dom(gco_file_writer *w, const cont_dom *dom)
{
    // The three arrays run in parallel over num_curves, so each is checked against that same count
    // before the first item is written.
    if (!gco_dump_record_present(w, dom, "PRIMSOL contour loop") ||
        !gco_dump_count_ok(w, dom->num_curves, dom->curve_ids, "contour curve") ||
        !gco_dump_count_ok(w, dom->num_curves, dom->curve_values, "contour curve value") ||
        !gco_dump_count_ok(w, dom->num_curves, dom->curve_value_exps, "contour curve text"))
        return;
    gco_put_int(w, dom->num_curves);
    // Written column by column, not curve by curve: two curves give both ids, then both values,
    // then both texts. get_cont_dom reads whole columns, so the order here can't change alone.
    gco_put_int_array(w, dom->curve_ids, dom->num_curves);
    gco_put_double_array(w, dom->curve_values, dom->num_curves);
    for (int32_t i = 0; i < dom->num_curves && w->status == 0; i++)
        gco_put_string(w, dom->curve_value_exps[i]);
}

cont_dom *get_cont_dom(gco_file_reader *r)
{
    cont_dom *d = gco_read_made(r, create_cont_dom(0));
    if (!d)
        return nullptr;
    // A curve takes at least 16 bytes in the binary form: 4 for the id, 8 for the value and 4 for
    // the length of its text. With 100 bytes left, at most 6 curves are accepted.
    const int32_t n = gco_get_count(r, 16, "a contour curve count beyond the file");
    if (n > 0) {
        d->num_curves = n;
        d->curve_ids = gco_get_new_ints(r, n, "a contour curve count beyond the file");
        d->curve_values = gco_get_new_doubles(r, n, "a contour curve count beyond the file");
        d->curve_value_exps = get_texts(r, n, "a contour curve count beyond the file");
    }
    return gco_read_done(r, d, free_cont_dom);
}

// The order of the calls is the order of the items in the file. Since p is deduced, the same list
// takes the const record of the writer and the record the reader fills. Moving, adding or dropping
// a line changes both directions together, and dumps written before no longer match.
const auto prot_fields = [](auto *p, const auto &f) {
    f.point(p->point1);
    f.point(p->point2);
    f.pair(p->radius1, p->radius1_exp);
    f.pair(p->radius2, p->radius2_exp);
    f.pair(p->height, p->height_exp);
};

// Kinds 1, 3, 4 and 5 share this body in the kind table. Nothing in it says which of them is
// meant; that is known only from the psol_type put_psol writes ahead of it.
void put_prot(gco_file_writer *w, const prot *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL sphere, cylinder, cone or torus", prot_fields);
}

// Returns void * so that it fits the reader column of the kind table. The create and free routines
// must belong to the same record type as the field list.
void *get_prot(gco_file_reader *r)
{
    return gco_get_primitive(r, create_prot, free_prot, prot_fields);
}

const auto ppipd_fields = [](auto *p, const auto &f) {
    f.point(p->origin);
    f.point(p->x_axis);
    f.point(p->y_axis);
    f.point(p->z_axis);
    // The three lengths go out together as one point and their three texts follow, so this is not
    // the value-text-value-text layout of the pairs elsewhere. length_exps must have three slots.
    f.point(p->lengths);
    for (int i = 0; i < 3; i++)
        f.text(p->length_exps[i]);
    f.pair(p->extra, p->extra_exp);
};

void put_ppipd(gco_file_writer *w, const ppipd *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL block", ppipd_fields);
}

void *get_ppipd(gco_file_reader *r)
{
    return gco_get_primitive(r, create_ppipd, free_ppipd, ppipd_fields);
}

// The contour is a nested body of varying length and stands first, so the axis and the angles can
// be located only after it has been read completely.
const auto prswp_fields = [](auto *p, const auto &f) {
    f.contour(p->contour);
    f.point(p->axis_point);
    f.point(p->axis_dir);
    f.pair(p->start_angle, p->start_angle_exp);
    f.pair(p->end_angle, p->end_angle_exp);
    f.pair(p->offset1, p->offset1_exp);
    f.pair(p->offset2, p->offset2_exp);
};

void put_prswp(gco_file_writer *w, const prswp *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL rotational sweep", prswp_fields);
}

void *get_prswp(gco_file_reader *r)
{
    return gco_get_primitive(r, create_prswp, free_prswp, prswp_fields);
}

// Here extra is a bare real without an expression text, unlike the extra of ppipd_fields. Making
// it a pair would shift what follows in the file by one text.
const auto ppipe_fields = [](auto *p, const auto &f) {
    f.ids(p->num_curves, p->curve_ids, "pipe curve", "a pipe curve count beyond the file");
    f.pair(p->outer_radius, p->outer_radius_exp);
    f.pair(p->inner_radius, p->inner_radius_exp);
    f.f64(p->extra);
};

void put_ppipe(gco_file_writer *w, const ppipe *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL pipe", ppipe_fields);
}

void *get_ppipe(gco_file_reader *r)
{
    return gco_get_primitive(r, create_ppipe, free_ppipe, ppipe_fields);
}

// Both limit planes and both limits are stored whatever sweep_mode holds, so the body has the same
// items for each mode and the reader needs no branch.
const auto plswp_fields = [](auto *p, const auto &f) {
    f.contour(p->contour);
    f.point(p->direction);
    f.i32(p->sweep_mode);
    f.pair(p->start_limit, p->start_limit_exp);
    f.pair(p->end_limit, p->end_limit_exp);
    f.matrix(p->start_plane);
    f.matrix(p->end_plane);
    f.pair(p->offset1, p->offset1_exp);
    f.pair(p->offset2, p->offset2_exp);
    f.pair(p->taper_angle, p->taper_angle_exp);
    f.i32(p->end_flag);
};

void put_plswp(gco_file_writer *w, const plswp *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL linear sweep", plswp_fields);
}

void *get_plswp(gco_file_reader *r)
{
    return gco_get_primitive(r, create_plswp, free_plswp, plswp_fields);
}

// The curve ids carry their own count, since a pyramid's base has no fixed number of curves. The
// two messages serve the two directions: the short one for writing, the other for a count that
// does not fit when reading.
const auto prmd_fields = [](auto *p, const auto &f) {
    f.ids(p->num_curves, p->curve_ids, "pyramid curve", "a pyramid curve count beyond the file");
    f.matrix(p->base_plane);
    f.point(p->top_point);
};

void put_prmd(gco_file_writer *w, const prmd *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL pyramid", prmd_fields);
}

void *get_prmd(gco_file_reader *r)
{
    return gco_get_primitive(r, create_prmd, free_prmd, prmd_fields);
}

// The surface is held by its number alone; neither direction looks it up here.
const auto pclos_fields = [](auto *p, const auto &f) { f.i32(p->surface_id); };

void put_pclos(gco_file_writer *w, const pclos *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL close solid", pclos_fields);
}

void *get_pclos(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pclos, free_pclos, pclos_fields);
}

const auto pofst_fields = [](auto *p, const auto &f) {
    f.i32(p->surface_id);
    f.pair(p->offset1, p->offset1_exp);
    f.pair(p->offset2, p->offset2_exp);
};

void put_pofst(gco_file_writer *w, const pofst *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL offset solid", pofst_fields);
}

void *get_pofst(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pofst, free_pofst, pofst_fields);
}

const auto pproj_fields = [](auto *p, const auto &f) {
    f.i32(p->surface_id);
    f.point(p->direction);
    f.matrix(p->plane);
};

void put_pproj(gco_file_writer *w, const pproj *rd)
{
    gco_put_primitive(w, rd, "PRIMSOL project solid", pproj_fields);
}

void *get_pproj(gco_file_reader *r)
{
    return gco_get_primitive(r, create_pproj, free_pproj, pproj_fields);
}

namespace {

// KIND_LAST both sizes the kind table and bounds the lookups in put_psol and
// gco_primitive_reader_of. A further kind needs this value raised together with a new row.
enum { KIND_PLANE = 10, KIND_VOLUME = 14, KIND_FSOL = 15, KIND_LAST = 31 };

// Kind 10's body is the plane's items without their version.
void *get_plane_primitive(gco_file_reader *r)
{
    return get_plane_items(r);
}

// The body writer and reader of each kind with a record of its own; a
// volume (14) and a facetted solid (15) are held by their gco id.
struct primitive_kind {
    // gco_body_as wraps a writer of one record type so that it can be called with the untyped prim
    // pointer. The type named there must be the one the row's reader makes.
    gco_body_writer put;
    gco_body_reader get;
};

// A row is found by its position, which must equal psol_type; the numbers in the margin are
// comments only. put_psol returns before it would use the empty rows 0, 14 and 15, and on reading
// their null reader means no body follows.
const primitive_kind k_primitive_kinds[KIND_LAST + 1] = {
    /*  0 */ {nullptr, nullptr},
    /*  1 */ {gco_body_as<prot, put_prot>, get_prot},
    /*  2 */ {gco_body_as<ppipd, put_ppipd>, get_ppipd},
    /*  3 */ {gco_body_as<prot, put_prot>, get_prot},
    /*  4 */ {gco_body_as<prot, put_prot>, get_prot},
    /*  5 */ {gco_body_as<prot, put_prot>, get_prot},
    /*  6 */ {gco_body_as<prswp, put_prswp>, get_prswp},
    /*  7 */ {gco_body_as<ppipe, put_ppipe>, get_ppipe},
    /*  8 */ {gco_body_as<plswp, put_plswp>, get_plswp},
    /*  9 */ {gco_body_as<prmd, put_prmd>, get_prmd},
    /* 10 */ {gco_body_as<plane, put_plane_items>, get_plane_primitive},
    /* 11 */ {gco_body_as<pclos, put_pclos>, get_pclos},
    /* 12 */ {gco_body_as<pofst, put_pofst>, get_pofst},
    /* 13 */ {gco_body_as<pproj, put_pproj>, get_pproj},
    /* 14 */ {nullptr, nullptr},
    /* 15 */ {nullptr, nullptr},
    /* 16 */ {gco_body_as<phole, put_phole>, get_phole},
    /* 17 */ {gco_body_as<pslot, put_pslot>, get_pslot},
    /* 18 */ {gco_body_as<pgrve, put_pgrve>, get_pgrve},
    /* 19 */ {gco_body_as<ppock, put_ppock>, get_ppock},
    /* 20 */ {gco_body_as<pboss, put_pboss>, get_pboss},
    /* 21 */ {gco_body_as<ppad, put_ppad>, get_ppad},
    /* 22 */ {gco_body_as<puser, put_puser>, get_puser},
    /* 23 */ {gco_body_as<pfill, put_pfill>, get_pfill},
    /* 24 */ {gco_body_as<pdrft, put_pdrft>, get_pdrft},
    /* 25 */ {gco_body_as<pchmf, put_pchmf>, get_pchmf},
    /* 26 */ {gco_body_as<pshll, put_pshll>, get_pshll},
    /* 27 */ {gco_body_as<pswgd, put_pswgd>, get_pswgd},
    /* 28 */ {gco_body_as<pinst, put_pinst>, get_pinst},
    /* 29 */ {gco_body_as<ptransf, put_ptransf>, get_ptransf},
    /* 30 */ {gco_body_as<pvfll, put_pvfll>, get_pvfll},
    /* 31 */ {gco_body_as<pthck, put_pthck>, get_pthck},
};

}  // namespace

void put_psol(gco_file_writer *w, const psol *rd)
{
    if (w->status != 0 || !rd)
        return;
    // This 8 is the version that get_psol looks for with gco_record_follows. It is how a reader
    // tells a written record from an absent one.
    gco_put_int(w, 8);
    gco_put_int(w, rd->psol_type);
    int kind = rd->psol_type;
    // A kind outside the table ends the body after two integers. Kind 40 is written as 8, 40 and
    // read back as a record without a primitive, because no reader is found for it.
    if (kind < 1 || kind > KIND_LAST)
        return;
    // A volume or a facetted solid is held by its gco id.
    if (kind == KIND_VOLUME || kind == KIND_FSOL) {
        gco_put_int(w, rd->prim_id);
        return;
    }
    if (!gco_dump_record_present(w, rd->prim, "PRIMSOL primitive"))
        return;
    k_primitive_kinds[kind].put(w, rd->prim);
}

void *get_psol(gco_file_reader *r)
{
    // An absent record is written as nothing: its version does not follow.
    if (!gco_record_follows(r, 8))
        return nullptr;
    // gco_record_follows only looked ahead, so the version still has to be consumed here before
    // the kind.
    gco_get_int(r);
    const int32_t kind = gco_get_int(r);
    if (r->status != 0)
        return nullptr;
    psol *p = gco_read_made(r, create_psol(PSOL_FULL, int(kind)));
    if (!p)
        return nullptr;
    if (kind == KIND_VOLUME || kind == KIND_FSOL) {
        p->prim_id = gco_get_int(r);
    } else if (const gco_body_reader read = gco_primitive_reader_of(kind)) {
        p->prim = read(r);
        // put_psol goes no further than the kind unless a primitive is present, so a reader
        // returning null without a failure can't mean an absent one. It is reported as missing
        // memory.
        if (r->status == 0 && !p->prim)
            gco_read_fail(r, "no memory for a record");
    }
    return gco_read_done(r, p, free_psol);
}

// Null covers both a kind outside the table and a row without a reader, so a kind straight from
// the file may be passed in, negative ones included.
gco_body_reader gco_primitive_reader_of(int kind)
{
    return kind >= 0 && kind <= KIND_LAST ? k_primitive_kinds[kind].get : nullptr;
}
