// Body readers of the facetted solids (FCETSOL, FSOL2), the CSG solid tree
// (CSGSOL) and the point constraints (CST), the mirrors of dump_solids.cpp.
// An absent facetted solid or point-constraint record is written as
// nothing at all: the reader knows it by the marker or version that does
// not follow.
#include "gco/dump/dump_read.h"
#include "gco/dump/dump_read_records.h"

#include "gco/records/rec_csol.h"
#include "gco/records/rec_fsol.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Reads two forms of facetted solid, the CSG tree and the point constraints into new records
// handed to the caller. The facetted readers look for this marker first and answer null without
// failing when it is not there, so a caller tells an absent record from a bad one by the reader's
// status. Counts are tested against the file before memory is asked for, and an array is attached
// to its record before it is filled, so that one release frees a partial result. The CSG tree goes
// the other way: its lists are gathered first and the record is made last.
const int32_t kFacetMarker = 666999667;

// A facet's loops: per loop its index count k and k indexes (none for k of
// zero or less). A new array (free it), null for no loops.
int32_t *get_facet_loops(gco_file_reader *r, int32_t nloops)
{
    if (nloops <= 0 || r->status != 0)
        return nullptr;
    // A loop takes at least the 4 bytes of its own count, so an absurd nloops is refused before
    // the loop starts.
    if (!gco_count_fits(r, nloops, 4, "a loop count beyond the file"))
        return nullptr;
    // The total size is known only after the last loop count, hence the growing list. Two loops of
    // 3 and 4 indexes give 3 a b c 4 d e f g, nine integers.
    std::vector<int32_t> loops;
    for (int32_t l = 0; l < nloops && r->status == 0; ++l) {
        const int32_t k = gco_get_int(r);
        // The count is stored even when it is zero or negative, because whoever walks the array
        // needs one count per loop to stay in step.
        loops.push_back(k);
        if (k > 0 && gco_count_fits(r, k, 4, "an index count beyond the file"))
            for (int32_t j = 0; j < k && r->status == 0; ++j)
                loops.push_back(gco_get_int(r));
    }
    if (r->status != 0)
        return nullptr;
    // With nloops at least 1 the list holds at least one integer, so the size is never zero and a
    // null from malloc does mean that memory ran out.
    int32_t *out = static_cast<int32_t *>(malloc(loops.size() * sizeof(int32_t)));
    if (!out) {
        gco_read_fail(r, "no memory for a record");
        return nullptr;
    }
    memcpy(out, loops.data(), loops.size() * sizeof(int32_t));
    return out;
}

void get_avector(gco_file_reader *r, Avector *v)
{
    v->x = gco_get_double(r);
    v->y = gco_get_double(r);
    v->z = gco_get_double(r);
}

}  // namespace

void *get_fsol(gco_file_reader *r)
{
    if (!gco_record_follows(r, kFacetMarker))
        return nullptr;
    gco_get_int(r);
    // Both counts stand ahead of the points. A point is three doubles, 24 bytes; a facet is at
    // least 32: its normal 24, its loop count 4 and its colour 4.
    const int32_t npts = gco_get_count(r, 24, "a point count beyond the file");
    const int32_t nfac = gco_get_count(r, 32, "a facet count beyond the file");
    if (r->status != 0)
        return nullptr;
    fsol *s = gco_read_made(r, create_fsol(0));
    if (!s)
        return nullptr;
    if (npts > 0) {
        s->points = static_cast<double(*)[3]>(gco_get_new_block(r, npts, sizeof *s->points, 24, "a point count beyond the file"));
        if (s->points)
            s->npts = npts;
        for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
            gco_get_point(r, s->points[i]);
    }
    // The status is tested again because a failure among the points leaves the position unfit for
    // reading facets.
    if (nfac > 0 && r->status == 0) {
        s->facets = static_cast<Facet *>(gco_get_new_block(r, nfac, sizeof(Facet), 32, "a facet count beyond the file"));
        if (s->facets)
            s->nfac = nfac;
        for (int32_t i = 0; i < s->nfac && r->status == 0; ++i) {
            Facet &f = s->facets[i];
            f.nloops = gco_get_int(r);
            gco_get_point(r, f.normal);
            // The facet is already counted in nfac, so its loops belong to the solid as soon as
            // they are stored, even if the colour after them cannot be read.
            f.loops = get_facet_loops(r, f.nloops);
            f.colour = gco_get_int(r);
        }
    }
    return gco_read_done(r, s, free_fsol);
}

void *get_fsol2(gco_file_reader *r)
{
    if (!gco_record_follows(r, kFacetMarker))
        return nullptr;
    gco_get_int(r);
    // The 48 bytes cover a point and its normal, three doubles each, since one count governs both
    // arrays.
    const int32_t npts = gco_get_count(r, 48, "a point count beyond the file");
    const int32_t nfac = gco_get_count(r, 24, "a facet count beyond the file");
    if (r->status != 0)
        return nullptr;
    fsol2 *s = gco_read_made(r, create_fsol2(0));
    if (!s)
        return nullptr;
    if (npts > 0) {
        s->points = static_cast<Avector *>(gco_get_new_block(r, npts, sizeof(Avector), 48, "a point count beyond the file"));
        s->normals = s->points ? static_cast<Avector *>(calloc(size_t(npts), sizeof(Avector))) : nullptr;
        if (s->points && !s->normals)
            gco_read_fail(r, "no memory for a record");
        // The count is set only when both arrays exist, so the two loops below can index either
        // one without testing it.
        if (s->normals)
            s->npts = npts;
        for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
            get_avector(r, &s->points[i]);
        // The normals follow as a second block after the last point: two points are stored as p0
        // p1 n0 n1.
        for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
            get_avector(r, &s->normals[i]);
    }
    if (nfac > 0 && r->status == 0) {
        s->facets = static_cast<Facet2 *>(gco_get_new_block(r, nfac, sizeof(Facet2), 24, "a facet count beyond the file"));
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
    // This count comes after the facets, unlike the other two, so it cannot be read up front with
    // them. The 8 bytes are a face id and a facet count.
    const int32_t nfaces = gco_get_count(r, 8, "a face count beyond the file");
    if (nfaces > 0 && r->status == 0) {
        s->ffac = static_cast<Face_facets **>(gco_get_new_block(r, nfaces, sizeof(Face_facets *), 8, "a face count beyond the file"));
        if (s->ffac)
            s->nfaces = nfaces;
        for (int32_t i = 0; i < s->nfaces && r->status == 0; ++i) {
            Face_facets *face = static_cast<Face_facets *>(calloc(1, sizeof(Face_facets)));
            if (!face) {
                gco_read_fail(r, "no memory for a record");
                break;
            }
            // Attached before it is filled, so a body that ends inside this face still has it
            // released with the solid.
            s->ffac[i] = face;
            face->face_id = gco_get_int(r);
            face->facet_ids = gco_get_id_list(r, &face->nfacets, "a face facet count beyond the file");
        }
    }
    return gco_read_done(r, s, free_fsol2);
}

void *get_csol(gco_file_reader *r)
{
    if (!gco_get_version(r, 4))
        return nullptr;
    // An operation takes 16 bytes, three integers of 4 and a status of 4. The triples all come
    // first: two operations are six integers, then two statuses.
    const int32_t n = gco_get_count(r, 16, "an operation count beyond the file");
    std::vector<int32_t> operations, status;
    if (n > 0) {
        // The product is formed in size_t, as three times a large count could overflow 32 bits.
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
        c = create_csol(CSOL_FULL, int(n), operations.data(), status.data(), int(nbreps), breps);
        if (!c)
            gco_read_fail(r, "no memory for a record");
    }
    // Freed whether or not the tree was made. The two vectors also end with this function, so the
    // record must not point into any of the three lists.
    free(breps);
    return c;
}

void *get_cst(gco_file_reader *r)
{
    if (!gco_record_follows(r, 1))
        return nullptr;
    gco_get_int(r);
    cst *c = gco_read_made(r, create_cst(0));
    if (!c)
        return nullptr;
    // Remembered so that a negative count is reported at the place where it stands and not after
    // the direction flag.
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
            // The constraints value decides how much follows, so it must not be used when it could
            // not be read.
            if (r->status != 0)
                break;
            const int vectors = cst_vector_count(b.constraints);
            if (vectors > 0) {
                b.cst_vec = static_cast<cst_vector *>(gco_get_new_block(r, vectors, sizeof(cst_vector), 24, "a vector beyond the file"));
                for (int v = 0; b.cst_vec && v < vectors; ++v) {
                    b.cst_vec[v].i = gco_get_double(r);
                    b.cst_vec[v].j = gco_get_double(r);
                    b.cst_vec[v].k = gco_get_double(r);
                }
            }
            // At most one curvature is read per point, whatever the size of the count, and it
            // comes after the vectors.
            if (cst_curvature_count(b.constraints) > 0 && r->status == 0) {
                b.cst_crv = static_cast<double *>(gco_get_new_block(r, 1, sizeof(double), 8, "a curvature beyond the file"));
                if (b.cst_crv)
                    *b.cst_crv = gco_get_double(r);
            }
        }
    }
    return gco_read_done(r, c, free_cst);
}
