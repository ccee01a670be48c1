// A solid's facetting data written as attributes on the solid, its faces
// and its edges, and read back into fresh face and edge records.
#include "brep/facets/ogl_attributes.h"

#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"

#include <cstdlib>
#include <vector>

namespace {

// Drops an attribute of the code before the new one goes on, so that
// writing twice leaves one of each.
bool drop_old_attribute(gco_data *entries, int id, int code)
{
    int row = -1;
    // A failed lookup counts as nothing to drop, so the first write of a code passes. One row is
    // deleted per call, which is enough as long as each write of these codes comes through
    // put_ints or put_doubles.
    if (get_attribute_index(entries, id, code, &row) != 0)
        return true;
    return delete_attribute(entries, id, row) == 0;
}

bool put_ints(gco_data *entries, int id, int code, const char *name, int n, const int32_t *values)
{
    // The add runs only after the drop succeeded, so a failed delete cannot leave two attributes
    // of one code. If the add itself fails, the old values are already gone.
    return drop_old_attribute(entries, id, code) &&
           add_int_arr_attribute_k_u(entries, id, code, name, n, values, 'u') == 0;
}

bool put_doubles(gco_data *entries, int id, int code, const char *name, int n, const double *values)
{
    return drop_old_attribute(entries, id, code) &&
           add_double_arr_attribute_k_u(entries, id, code, name, n, values, 'u') == 0;
}

// Exactly n values of the code into out.
bool read_ints(gco_data *entries, int id, int code, int n, int32_t *out)
{
    int row = -1, count = n;
    // count goes in as n and must come back as n, so a list of any other length is refused instead
    // of being taken in part.
    return get_attribute_index(entries, id, code, &row) == 0 &&
           get_int_arr_attribute(entries, id, row, &count, out) == 0 && count == n;
}

bool read_doubles(gco_data *entries, int id, int code, int n, double *out)
{
    int row = -1, count = n;
    return get_attribute_index(entries, id, code, &row) == 0 &&
           get_attribute_double_values(entries, id, row, &count, out) == 0 && count == n;
}

template <typename T>
T *alloc_values(int n)
{
    // At least one element is asked for, because calloc of zero bytes may return null and the
    // callers read null as out of memory.
    return static_cast<T *>(calloc(size_t(n > 0 ? n : 1), sizeof(T)));
}

// Fills a zeroed record. On false the arrays allocated so far stay in e, and ogl_fsurf_reinit
// releases them with the rest of the records.
bool read_edge(gco_data *entries, int edge_id, ogl_edge &e)
{
    const edge *rec = facet_entry_record<edge>(entries, edge_id, EDGE);
    if (!rec)
        return false;
    e.curvid = rec->curvid;
    for (int k = 0; k < 2; k++) {
        e.vert[k] = rec->vertid[k];
        // An edge with one face gets -1 in the second slot, so faceid entries past nface are never
        // taken over.
        e.face_id[k] = k < rec->nface ? rec->faceid[k] : -1;
    }
    int32_t data[6];
    // data[0] becomes npts and sizes the three arrays below, so a negative value is refused before
    // any allocation.
    if (!read_ints(entries, edge_id, OGL_EDGE_DATA, 6, data) || data[0] < 0)
        return false;
    e.npts = data[0];
    e.npts_plan = data[1];
    e.face_pos[0] = data[2];
    e.face_pos[1] = data[3];
    e.face_rec[0] = data[4];
    e.face_rec[1] = data[5];
    e.t = alloc_values<double>(e.npts);
    // Four doubles per point: an edge of 5 points has 20 values here and 5 each in t and ipts, the
    // counts put_brep_edge_ogl_data writes.
    e.uv = alloc_values<double>(4 * e.npts);
    e.ipts = alloc_values<int32_t>(e.npts);
    return e.t && e.uv && e.ipts && read_doubles(entries, edge_id, OGL_EDGE_CURVE_T, e.npts, e.t) &&
           read_doubles(entries, edge_id, OGL_EDGE_UV, 4 * e.npts, e.uv) &&
           read_doubles(entries, edge_id, OGL_EDGE_TPT, 10, e.tpt) &&
           read_ints(entries, edge_id, OGL_EDGE_IPTS, e.npts, e.ipts);
}

// Surface, direction and loop count come from the face's topology record and only the edge lists
// from attributes. If ndom has changed since the writing, the count check in read_ints fails the
// face.
bool read_face(gco_data *entries, int face_id, ogl_face &f)
{
    const face *rec = facet_entry_record<face>(entries, face_id, FACE);
    if (!rec || rec->ndom < 0)
        return false;
    f.surfid = rec->surfid;
    f.surftype = facet_entry_type(entries, rec->surfid);
    f.dirn = rec->dirn;
    f.ndom = rec->ndom;
    f.nuvals = f.nvvals = 0;
    f.nedges = alloc_values<int32_t>(f.ndom);
    if (!f.nedges || !read_ints(entries, face_id, OGL_FACE_NEDGES_LIST, f.ndom, f.nedges))
        return false;
    int total = 0;
    // The edge list holds two ints per edge over all loops: loops of 4 and 3 edges give total 7
    // and a list of 14.
    for (int d = 0; d < f.ndom; d++)
        total += f.nedges[d];
    if (total < 0)
        return false;
    f.edges = alloc_values<int32_t>(2 * total);
    return f.edges && read_ints(entries, face_id, OGL_FACE_EDGE_LIST, 2 * total, f.edges);
}

}  // namespace

// ogl_fsurf_reinit reads the edge list with the nedges of this header, so the two attributes have
// to be written from the same count.
int put_brep_sol_ogl_header(gco_data *entries, int solid, int nfaces, int nedges, const int32_t *edge_list)
{
    const int32_t header[2] = {nfaces, nedges};
    if (!put_ints(entries, solid, OGL_SOL_HEADER, "BREP_SOL_OGL_DATA_HEADER", 2, header) ||
        !put_ints(entries, solid, OGL_SOL_EDGE_LIST, "BREP_SOL_OGL_EDGE_LIST", nedges, edge_list))
        return -1;
    return 0;
}

// faces[i] is written on entity face_list[i], and the reader pairs records with the solid's faceid
// list by position, so both must be in that order. After a failure the faces already done keep
// their new attributes.
int put_brep_face_ogl_edges(gco_data *entries, const int32_t *face_list, const ogl_face *faces, int nfaces)
{
    for (int i = 0; i < nfaces; i++) {
        const ogl_face &f = faces[i];
        int total = 0;
        for (int d = 0; d < f.ndom; d++)
            total += f.nedges[d];
        if (!put_ints(entries, face_list[i], OGL_FACE_NEDGES_LIST, "BREP_FACE_OGL_NEDGES_LIST", f.ndom, f.nedges) ||
            !put_ints(entries, face_list[i], OGL_FACE_EDGE_LIST, "BREP_FACE_OGL_EDGE_LIST", 2 * total, f.edges))
            return -1;
    }
    return 0;
}

int put_brep_edge_ogl_data(gco_data *entries, const int32_t *edge_list, const ogl_edge *edges, int nedges)
{
    for (int i = 0; i < nedges; i++) {
        const ogl_edge &e = edges[i];
        const int id = edge_list[i];
        // The order of these six ints is undone index by index in read_edge; change both together.
        const int32_t data[6] = {e.npts, e.npts_plan, e.face_pos[0], e.face_pos[1], e.face_rec[0], e.face_rec[1]};
        if (!put_ints(entries, id, OGL_EDGE_DATA, "BREP_EDGE_OGL_DATA", 6, data) ||
            !put_doubles(entries, id, OGL_EDGE_CURVE_T, "BREP_FACE_OGL_EDGE_CURVE_T", e.npts, e.t) ||
            !put_doubles(entries, id, OGL_EDGE_UV, "BREP_FACE_OGL_EDGE_UV", 4 * e.npts, e.uv) ||
            !put_doubles(entries, id, OGL_EDGE_TPT, "BREP_FACE_OGL_EDGE_TPT", 10, e.tpt) ||
            !put_ints(entries, id, OGL_EDGE_IPTS, "BREP_FACE_OGL_EDGE_IPTS", e.npts, e.ipts))
            return -1;
    }
    return 0;
}

// The out parameters are written only on success, and the caller then owns both arrays. A failure
// releases whatever was read.
int ogl_fsurf_reinit(gco_data *entries, int solid, ogl_face **faces_out, ogl_edge **edges_out, int *nfaces_out,
                     int *nedges_out)
{
    int32_t header[2];
    if (!read_ints(entries, solid, OGL_SOL_HEADER, 2, header) || header[0] < 0 || header[1] < 0)
        return -1;
    const int nfaces = header[0], nedges = header[1];
    std::vector<int32_t> edge_list(size_t(nedges > 0 ? nedges : 1));
    // With no edges the list is not looked up, so it may be missing then.
    if (nedges > 0 && !read_ints(entries, solid, OGL_SOL_EDGE_LIST, nedges, edge_list.data()))
        return -1;
    const int type = facet_entry_type(entries, solid);
    const brep *s = type == BREPSOL || type == OPENSOL ? facet_entry_record<brep>(entries, solid, type) : nullptr;
    int listed = 0;
    // faceid is indexed up to nfaces below, so the shells must list at least that many. Shells of
    // 6 and 4 faces list 10: a header of 12 is refused, one of 8 reads the first 8.
    for (int k = 0; s && k < s->nshells; k++)
        listed += s->nfaces[k];
    if (!s || listed < nfaces)
        return -1;
    // Zeroed records matter for the failure path: those not yet reached hold null pointers when
    // the whole arrays are handed to free_ogl_solid_records.
    ogl_edge *edges = static_cast<ogl_edge *>(calloc(size_t(nedges > 0 ? nedges : 1), sizeof(ogl_edge)));
    ogl_face *faces = static_cast<ogl_face *>(calloc(size_t(nfaces > 0 ? nfaces : 1), sizeof(ogl_face)));
    if (!edges || !faces) {
        free(edges);
        free(faces);
        progress_error("OGL fsurf re-initialisation - memory allocation failure\n");
        return -1;
    }
    bool ok = true;
    for (int i = 0; ok && i < nedges; i++)
        ok = read_edge(entries, edge_list[size_t(i)], edges[i]);
    for (int i = 0; ok && i < nfaces; i++)
        ok = read_face(entries, s->faceid[i], faces[i]);
    if (!ok) {
        free_ogl_solid_records(faces, edges, nfaces, nedges);
        return -1;
    }
    *faces_out = faces;
    *edges_out = edges;
    *nfaces_out = nfaces;
    *nedges_out = nedges;
    return 0;
}
