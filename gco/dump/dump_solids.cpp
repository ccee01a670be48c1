// Dump bodies of the facetted solids (FCETSOL, FSOL2), the CSG solid tree
// (CSGSOL) and the point constraints of a curve through points (CST), each
// writer beside its reader. In the text form every point, facet and face
// list starts a line of its own. An absent facetted solid or
// point-constraint record is written as nothing at all: the reader knows it
// by the marker or version that does not follow.
#include "gco/dump/dump_solid_bodies.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_fsol.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Marks the facetted solids' bodies for the readers of the file.
const int32_t kFacetMarker = 666999667;

// A facet's loops: per loop its vertex count k and k point indexes. A count
// of zero or less has no indexes after it.
void put_facet_loops(gco_file_writer *w, const int32_t *loops, int32_t nloops, const char *what)
{
    if (nloops <= 0 || w->status != 0)
        return;
    // A positive count without its array would leave the reader waiting for loops that never come,
    // so the dump is failed. The negative status also ends the callers' loops, which test it on
    // each turn.
    if (!loops) {
        progress_error("Error - gco dump: %s facet of %d loops without its loops\n", what, (int)nloops);
        w->status = -1;
        return;
    }
    int at = 0;
    for (int32_t l = 0; l < nloops && w->status == 0; l++) {
        // The array is packed, with no table of starts, so `at` finds each loop from the length of
        // the one before. For two loops {3, 7,8,9, 4, 1,2,3,4}, `at` is 0 at the first count, 1 at
        // its indexes, 4 at the second count and 9 at the end.
        int32_t k = loops[at++];
        gco_put_int(w, k);
        gco_put_int_array(w, loops + at, k);
        // A negative count must not move `at` back, or the walk would take earlier entries for
        // counts again.
        at += k > 0 ? k : 0;
    }
}

// A facet's loops: per loop its index count k and k indexes (none for k of
// zero or less). A new array (free it), null for no loops.
int32_t *get_facet_loops(gco_file_reader *r, int32_t nloops)
{
    if (nloops <= 0 || r->status != 0)
        return nullptr;
    // Each loop takes at least the four bytes of its own count, so the least size of the list is
    // known before any of it is read: 1000 loops need 4000 bytes.
    if (!gco_count_fits(r, nloops, 4, "a loop count beyond the file"))
        return nullptr;
    std::vector<int32_t> loops;
    for (int32_t l = 0; l < nloops && r->status == 0; ++l) {
        const int32_t k = gco_get_int(r);
        // The count is kept in the array ahead of its indexes, giving the same packed layout that
        // put_facet_loops walks. Zero and negative counts are kept too, because the facet's nloops
        // includes them.
        loops.push_back(k);
        if (k > 0 && gco_count_fits(r, k, 4, "an index count beyond the file"))
            for (int32_t j = 0; j < k && r->status == 0; ++j)
                loops.push_back(gco_get_int(r));
    }
    if (r->status != 0)
        return nullptr;
    // The vector's storage ends with this function, so the list moves to a malloc block that the
    // caller can own. At least one count was pushed to get here, so the size is not zero and a
    // null result means no memory.
    int32_t *out = static_cast<int32_t *>(malloc(loops.size() * sizeof(int32_t)));
    if (!out) {
        gco_read_fail(r, "no memory for a record");
        return nullptr;
    }
    memcpy(out, loops.data(), loops.size() * sizeof(int32_t));
    return out;
}

// The marker and the counts that open both facetted solids' bodies.
void put_facet_counts(gco_file_writer *w, int32_t npts, int32_t nfac)
{
    gco_put_int(w, kFacetMarker);
    gco_put_int(w, npts);
    gco_put_int(w, nfac);
}

void put_avector(gco_file_writer *w, const Avector &v)
{
    gco_put_double(w, v.x);
    gco_put_double(w, v.y);
    gco_put_double(w, v.z);
}

void get_avector(gco_file_reader *r, Avector *v)
{
    v->x = gco_get_double(r);
    v->y = gco_get_double(r);
    v->z = gco_get_double(r);
}

}  // namespace

void put_fsol(gco_file_writer *w, const fsol *rd)
{
    if (w->status != 0 || !rd)
        return;
    // Both counts are checked against their arrays before the marker goes out, so a record refused
    // here has put no part of a body in the file.
    if (!gco_dump_count_ok(w, rd->npts, rd->points, "FCETSOL point") ||
        !gco_dump_count_ok(w, rd->nfac, rd->facets, "FCETSOL facet"))
        return;
    put_facet_counts(w, rd->npts, rd->nfac);
    for (int32_t i = 0; i < rd->npts && w->status == 0; i++) {
        gco_end_text_line(w);
        gco_put_point(w, rd->points[i]);
    }
    for (int32_t i = 0; i < rd->nfac && w->status == 0; i++) {
        const Facet &f = rd->facets[i];
        gco_end_text_line(w);
        gco_put_int(w, f.nloops);
        gco_put_point(w, f.normal);
        // A negative count marks one loop of more than three vertices, which
        // the file does not carry.
        put_facet_loops(w, f.loops, f.nloops, "FCETSOL");
        gco_put_int(w, f.colour);
    }
}

// The record is created empty and filled in place, in the order put_fsol writes: counts, points,
// then facets. gco_read_done is given free_fsol so that a record left half filled can be released.
void *get_fsol(gco_file_reader *r)
{
    if (!gco_record_follows(r, kFacetMarker))
        return nullptr;
    // The test above only looks ahead; this call takes the marker itself, so that the point count
    // is next.
    gco_get_int(r);
    const int32_t npts = gco_get_count(r, 24, "a point count beyond the file");
    // The least facet is nloops (4), normal (24) and colour (4), 32 bytes in all; a facet with
    // loops takes more.
    const int32_t nfac = gco_get_count(r, 32, "a facet count beyond the file");
    if (r->status != 0)
        return nullptr;
    fsol *s = gco_read_made(r, create_fsol(0));
    if (!s)
        return nullptr;
    if (npts > 0) {
        s->points = static_cast<double(*)[3]>(
            gco_get_new_block(r, npts, sizeof *s->points, 24, "a point count beyond the file"));
        // The count is set only when the block exists, so the record never claims points it does
        // not hold. The same rule is kept for the facets.
        if (s->points)
            s->npts = npts;
        for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
            gco_get_point(r, s->points[i]);
    }
    if (nfac > 0 && r->status == 0) {
        s->facets =
            static_cast<Facet *>(gco_get_new_block(r, nfac, sizeof(Facet), 32, "a facet count beyond the file"));
        if (s->facets)
            s->nfac = nfac;
        for (int32_t i = 0; i < s->nfac && r->status == 0; ++i) {
            Facet &f = s->facets[i];
            f.nloops = gco_get_int(r);
            gco_get_point(r, f.normal);
            f.loops = get_facet_loops(r, f.nloops);
            f.colour = gco_get_int(r);
        }
    }
    return gco_read_done(r, s, free_fsol);
}

void put_fsol2(gco_file_writer *w, const fsol2 *rd)
{
    if (w->status != 0 || !rd)
        return;
    // Points and normals share npts, so both arrays are checked against it; the normals have no
    // count of their own in the file.
    if (!gco_dump_count_ok(w, rd->npts, rd->points, "FSOL2 point") ||
        !gco_dump_count_ok(w, rd->npts, rd->normals, "FSOL2 normal") ||
        !gco_dump_count_ok(w, rd->nfac, rd->facets, "FSOL2 facet") ||
        !gco_dump_count_ok(w, rd->nfaces, rd->ffac, "FSOL2 face"))
        return;
    put_facet_counts(w, rd->npts, rd->nfac);
    for (int32_t i = 0; i < rd->npts && w->status == 0; i++) {
        gco_end_text_line(w);
        put_avector(w, rd->points[i]);
    }
    for (int32_t i = 0; i < rd->npts && w->status == 0; i++) {
        gco_end_text_line(w);
        put_avector(w, rd->normals[i]);
    }
    for (int32_t i = 0; i < rd->nfac && w->status == 0; i++) {
        const Facet2 &f = rd->facets[i];
        gco_end_text_line(w);
        gco_put_int(w, f.facet_type);
        gco_put_int(w, f.nloops);
        gco_put_int(w, f.face_id);
        gco_put_int(w, f.facet_ref);
        put_facet_loops(w, f.loops, f.nloops, "FSOL2");
        gco_put_int(w, f.colour);
    }
    // This count stands after the facets and not among the opening counts, which both kinds of
    // solid share. It is written for zero faces as well, because get_fsol2 takes it without first
    // testing for it.
    gco_put_int(w, rd->nfaces);
    for (int32_t i = 0; i < rd->nfaces && w->status == 0; i++) {
        const Face_facets *face = rd->ffac[i];
        // A face list left empty cannot be written in place: the reader
        // would lose its step through the lists that follow.
        if (!gco_dump_record_present(w, face, "FSOL2 face facets") ||
            !gco_dump_count_ok(w, face->nfacets, face->facet_ids, "FSOL2 face facet"))
            return;
        gco_end_text_line(w);
        gco_put_int(w, face->face_id);
        gco_put_int(w, face->nfacets);
        gco_put_int_array(w, face->facet_ids, face->nfacets);
    }
}

void *get_fsol2(gco_file_reader *r)
{
    if (!gco_record_follows(r, kFacetMarker))
        return nullptr;
    gco_get_int(r);
    // Each point has a normal as well, stored after the last point: 24 + 24 bytes, so one check
    // covers both blocks.
    const int32_t npts = gco_get_count(r, 48, "a point count beyond the file");
    const int32_t nfac = gco_get_count(r, 24, "a facet count beyond the file");
    if (r->status != 0)
        return nullptr;
    fsol2 *s = gco_read_made(r, create_fsol2(0));
    if (!s)
        return nullptr;
    if (npts > 0) {
        s->points =
            static_cast<Avector *>(gco_get_new_block(r, npts, sizeof(Avector), 48, "a point count beyond the file"));
        s->normals = s->points ? static_cast<Avector *>(calloc(size_t(npts), sizeof(Avector))) : nullptr;
        if (s->points && !s->normals)
            gco_read_fail(r, "no memory for a record");
        // npts speaks for both arrays, so it is set only when both are there; points alone are not
        // counted.
        if (s->normals)
            s->npts = npts;
        for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
            get_avector(r, &s->points[i]);
        for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
            get_avector(r, &s->normals[i]);
    }
    if (nfac > 0 && r->status == 0) {
        s->facets =
            static_cast<Facet2 *>(gco_get_new_block(r, nfac, sizeof(Facet2), 24, "a facet count beyond the file"));
        if (s->facets)
            s->nfac = nfac;
        for (int32_t i = 0; i < s->nfac && r->status == 0; ++i) {
            Facet2 &f = s->facets[i];
            f.facet_type = gco_get_int(r);
            f.nloops = gco_get_int(r);
            f.face_id = gco_get_int(r);
            f.facet_ref = gco_get_int(r);
            f.loops = get_facet_loops(r, f.nloops);
            f.colour = gco_get_int(r);
        }
    }
    // A face takes at least its id and its facet count, 4 + 4 = 8 bytes, even with no facets
    // listed.
    const int32_t nfaces = gco_get_count(r, 8, "a face count beyond the file");
    if (nfaces > 0 && r->status == 0) {
        s->ffac = static_cast<Face_facets **>(
            gco_get_new_block(r, nfaces, sizeof(Face_facets *), 8, "a face count beyond the file"));
        if (s->ffac)
            s->nfaces = nfaces;
        for (int32_t i = 0; i < s->nfaces && r->status == 0; ++i) {
            Face_facets *face = static_cast<Face_facets *>(calloc(1, sizeof(Face_facets)));
            if (!face) {
                gco_read_fail(r, "no memory for a record");
                break;
            }
            // The face is hung in the record before its items are read, so a failure in its list
            // leaves it reachable from s and not lost.
            s->ffac[i] = face;
            face->face_id = gco_get_int(r);
            face->facet_ids = gco_get_id_list(r, &face->nfacets, "a face facet count beyond the file");
        }
    }
    return gco_read_done(r, s, free_fsol2);
}

void put_csol(gco_file_writer *w, const csol *rd)
{
    // Unlike the facetted solids, a null record is refused here: get_csol asks for the version at
    // once and does not allow for an absent record.
    if (!gco_dump_record_present(w, rd, "CSGSOL") ||
        !gco_dump_count_ok(w, rd->num_operations, rd->operations, "CSGSOL operation") ||
        !gco_dump_count_ok(w, rd->num_operations, rd->op_status, "CSGSOL operation status") ||
        !gco_dump_count_ok(w, rd->num_breps, rd->brep_ids, "CSGSOL solid"))
        return;
    gco_put_int(w, 4);
    gco_put_int(w, rd->num_operations);
    for (int32_t i = 0; i < rd->num_operations && w->status == 0; i++)
        gco_put_int_array(w, rd->operations[i], 3);
    gco_put_int_array(w, rd->op_status, rd->num_operations);
    gco_put_int(w, rd->num_breps);
    gco_put_int_array(w, rd->brep_ids, rd->num_breps);
}

void *get_csol(gco_file_reader *r)
{
    if (!gco_get_version(r, 4))
        return nullptr;
    // An operation costs three ints in the first list and one in the status list after it, 16
    // bytes in total, so this one check covers both.
    const int32_t n = gco_get_count(r, 16, "an operation count beyond the file");
    std::vector<int32_t> operations, status;
    if (n > 0) {
        // The product is formed in size_t, because 3 * n in 32 bits would overflow above 715827882
        // operations.
        operations.resize(3 * size_t(n));
        for (int32_t &v : operations)
            v = gco_get_int(r);
        status.resize(size_t(n));
        for (int32_t &v : status)
            v = gco_get_int(r);
    }
    int32_t nbreps = 0;
    int32_t *breps = gco_get_id_list(r, &nbreps, "a solid count beyond the file");
    csol *c = nullptr;
    if (r->status == 0) {
        // The operations go in as one flat run of 3 * n ints. All the arrays passed end with this
        // function, so the record must not keep pointers to them.
        c = create_csol(CSOL_FULL, int(n), operations.data(), status.data(), int(nbreps), breps);
        if (!c)
            gco_read_fail(r, "no memory for a record");
    }
    free(breps);
    return c;
}

void put_cst(gco_file_writer *w, const cst *rd)
{
    if (w->status != 0 || !rd)
        return;
    if (!gco_dump_count_ok(w, rd->num_points, rd->cst_pt_blk, "CST point"))
        return;
    // The version doubles as the sign that a record is present: get_cst looks for this 1 before it
    // takes anything, so a new number here must be matched there.
    gco_put_int(w, 1);
    gco_put_short(w, rd->num_points);
    gco_put_short(w, rd->inv_dir);
    for (int i = 0; i < rd->num_points && w->status == 0; i++) {
        const cst_point_block &b = rd->cst_pt_blk[i];
        gco_put_point(w, b.cst_pt);
        gco_put_short(w, b.pt_lock_con);
        gco_put_short(w, b.constraints);
        // The code says how many vectors (hundreds and tens) and whether a
        // curvature (units) follow.
        int vectors = cst_vector_count(b.constraints);
        if (!gco_dump_count_ok(w, vectors, b.cst_vec, "CST vector"))
            return;
        for (int v = 0; v < vectors && w->status == 0; v++) {
            gco_put_double(w, b.cst_vec[v].i);
            gco_put_double(w, b.cst_vec[v].j);
            gco_put_double(w, b.cst_vec[v].k);
        }
        int curvatures = cst_curvature_count(b.constraints);
        if (!gco_dump_count_ok(w, curvatures, b.cst_crv, "CST curvature"))
            return;
        // At most one double goes out per point, whatever the count; get_cst likewise takes one
        // for any count above zero.
        if (curvatures > 0)
            gco_put_double(w, *b.cst_crv);
    }
}

void *get_cst(gco_file_reader *r)
{
    if (!gco_record_follows(r, 1))
        return nullptr;
    gco_get_int(r);
    cst *c = gco_read_made(r, create_cst(0));
    if (!c)
        return nullptr;
    // The position is kept so that a bad count can be failed at its own place; by the time it is
    // tested, inv_dir has been taken as well.
    const int64_t count_at = r->pos;
    const int16_t n = gco_get_short(r);
    c->inv_dir = gco_get_short(r);
    if (r->status == 0 && n < 0) {
        r->pos = count_at;
        gco_read_fail(r, "a negative point count");
    }
    if (n > 0 && r->status == 0) {
        c->cst_pt_blk = static_cast<cst_point_block *>(
            gco_get_new_block(r, n, sizeof(cst_point_block), 32, "a point count beyond the file"));
        if (c->cst_pt_blk)
            c->num_points = n;
        for (int i = 0; i < c->num_points && r->status == 0; ++i) {
            cst_point_block &b = c->cst_pt_blk[i];
            gco_get_point(r, b.cst_pt);
            b.pt_lock_con = gco_get_short(r);
            b.constraints = gco_get_short(r);
            // After a failed read the constraint code has no meaning, so no sizes are derived from
            // it.
            if (r->status != 0)
                break;
            const int vectors = cst_vector_count(b.constraints);
            if (vectors > 0) {
                b.cst_vec = static_cast<cst_vector *>(
                    gco_get_new_block(r, vectors, sizeof(cst_vector), 24, "a vector beyond the file"));
                for (int v = 0; b.cst_vec && v < vectors; ++v) {
                    b.cst_vec[v].i = gco_get_double(r);
                    b.cst_vec[v].j = gco_get_double(r);
                    b.cst_vec[v].k = gco_get_double(r);
                }
            }
            if (cst_curvature_count(b.constraints) > 0 && r->status == 0) {
                b.cst_crv =
                    static_cast<double *>(gco_get_new_block(r, 1, sizeof(double), 8, "a curvature beyond the file"));
                if (b.cst_crv)
                    *b.cst_crv = gco_get_double(r);
            }
        }
    }
    return gco_read_done(r, c, free_cst);
}
