// Dump bodies of the facetted solids (FCETSOL, FSOL2), the CSG solid tree
// (CSGSOL) and the point constraints of a curve through points (CST). In
// the text form every point, facet and face list starts a line of its own.
#include "gco/dump/dump_solid_bodies.h"

#include "frame/log/run_log.h"
#include "gco/dump/dump_bodies.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_fsol.h"

namespace {

// Marks the facetted solids' bodies for the readers of the file.
const int32_t kFacetMarker = 666999667;

// A facet's loops: per loop its vertex count k and k point indexes. A count
// of zero or less has no indexes after it.
void put_facet_loops(gco_file_writer *w, const int32_t *loops, int32_t nloops, const char *what)
{
    if (nloops <= 0 || w->status != 0)
        return;
    if (!loops) {
        progress_error("Error - gco dump: %s facet of %d loops without its loops\n", what,
                       (int)nloops);
        w->status = -1;
        return;
    }
    int at = 0;
    for (int32_t l = 0; l < nloops && w->status == 0; l++) {
        int32_t k = loops[at++];
        gco_put_int(w, k);
        gco_put_int_array(w, loops + at, k);
        at += k > 0 ? k : 0;
    }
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

} // namespace

void put_fsol(gco_file_writer *w, const fsol *rd)
{
    if (w->status != 0 || !rd)
        return;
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

void put_fsol2(gco_file_writer *w, const fsol2 *rd)
{
    if (w->status != 0 || !rd)
        return;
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

void put_csol(gco_file_writer *w, const csol *rd)
{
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

void put_cst(gco_file_writer *w, const cst *rd)
{
    if (w->status != 0 || !rd)
        return;
    if (!gco_dump_count_ok(w, rd->num_points, rd->cst_pt_blk, "CST point"))
        return;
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
        if (curvatures > 0)
            gco_put_double(w, *b.cst_crv);
    }
}
