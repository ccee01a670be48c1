// Dump bodies of the B-rep topology, each writer beside its reader:
// VERTEX, EDGE, FACE (with its edge curves), BREPSOL and OPENSOL. A reader
// takes every item first and makes the record last.
#include "gco/dump/dump_bodies.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"

#include <vector>

// Writes a topology record as a run of numbers and sub-records and rebuilds it from the same run.
// Nothing in a body names its fields, so each get_ function must take the items in exactly the
// order its put_ function sent them. The writers first ask gco_dump_record_present whether to go
// on, and send a count ahead of the arrays it measures. The readers check a leading version or
// marker, collect the arrays in vectors and call the create_ function once the items are in.
void put_vertex(gco_file_writer *w, const vertex *rd)
{
    if (!gco_dump_record_present(w, rd, "VERTEX"))
        return;
    gco_put_int(w, 1);
    gco_put_point(w, rd->org);
    gco_put_int(w, rd->solid);
    int n = rd->ncurves > 0 ? rd->ncurves : 0;
    gco_put_int(w, n);
    gco_put_int_array(w, rd->edgelist, n);
}

void *get_vertex(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    double org[3];
    gco_get_point(r, org);
    const int32_t solid = gco_get_int(r);
    const int32_t n = gco_get_int(r);
    std::vector<int32_t> edges;
    // The status is tested first because n means nothing after a failed read and must not size the
    // vector then.
    if (r->status != 0 || !gco_get_int_vector(r, n, edges, "an edge count beyond the file"))
        return nullptr;
    return create_vertex(2300, org, int(solid), int(n), n > 0 ? edges.data() : nullptr);
}

void put_edge(gco_file_writer *w, const edge *rd)
{
    if (!gco_dump_record_present(w, rd, "EDGE"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, rd->curvid);
    gco_put_int(w, rd->nface);
    gco_put_int(w, rd->faceid[0]);
    gco_put_int(w, rd->faceid[1]);
    gco_put_int(w, rd->vertid[0]);
    gco_put_int(w, rd->vertid[1]);
    gco_put_int_array(w, rd->spare, 4);
}

void *get_edge(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    std::vector<int32_t> v;
    if (!gco_get_int_vector(r, 10, v, "an edge cut short"))
        return nullptr;
    // The ten integers keep the order of put_edge: curvid, nface, two faces, two vertices, four
    // spares. So v[2] and v[3] are the faces and v[6] to v[9] the spares.
    const int32_t faces[2] = {v[2], v[3]}, ends[2] = {v[4], v[5]};
    edge *e = create_edge(2200, int(v[0]), 2, faces, ends);
    if (e) {
        // create_edge is told of two faces whatever the dump says, so the stored nface is put in
        // afterwards: an edge written with nface 1 comes back with 1 and with both faceid slots as
        // they were.
        e->nface = v[1];
        for (int k = 0; k < 2; ++k) {
            e->faceid[k] = v[2 + size_t(k)];
            e->vertid[k] = v[4 + size_t(k)];
        }
        for (int k = 0; k < 4; ++k)
            e->spare[k] = v[6 + size_t(k)];
    }
    return e;
}

void put_face(gco_file_writer *w, const face *rd)
{
    if (!gco_dump_record_present(w, rd, "FACE"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, rd->solid);
    gco_put_int(w, rd->surfid);
    int ndom = rd->ndom > 0 ? rd->ndom : 0;
    gco_put_int(w, ndom);
    gco_put_int_array(w, rd->nedges, ndom);
    int total = 0;
    // Negative counts add nothing. With nedges {4, 3} the total is 7, the length used for edgeptr,
    // direction and edgecurve alike.
    for (int i = 0; i < ndom && rd->nedges; i++)
        total += rd->nedges[i] > 0 ? rd->nedges[i] : 0;
    gco_put_int_array(w, rd->edgeptr, total);
    gco_put_int_array(w, rd->direction, total);
    // Edge curves go out only when every entry has one.
    bool all_curves = total > 0 && rd->edgecurve;
    for (int i = 0; all_curves && i < total; i++)
        all_curves = rd->edgecurve[i] != nullptr;
    gco_put_int(w, all_curves ? 1 : 0);
    for (int i = 0; all_curves && i < total && w->status == 0; i++)
        put_pcurve(w, rd->edgecurve[i]);
    gco_put_int(w, rd->dirn);
}

void *get_face(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const int32_t solid = gco_get_int(r);
    const int32_t surfid = gco_get_int(r);
    const int32_t ndom = gco_get_int(r);
    std::vector<int32_t> nedges, edgeptr, direction;
    const int64_t counts_at = r->pos;
    if (r->status != 0 || !gco_get_int_vector(r, ndom, nedges, "a domain count beyond the file"))
        return nullptr;
    int64_t total = 0;
    if (!gco_counts_sum(r, nedges, counts_at, &total, "a negative or overflowing edge count"))
        return nullptr;
    if (!gco_get_int_vector(r, total, edgeptr, "an edge entry count beyond the file") ||
        !gco_get_int_vector(r, total, direction, "an edge entry count beyond the file"))
        return nullptr;
    const int32_t with_curves = gco_get_int(r);
    std::vector<pcurve *> curves;
    // Curve bodies follow only after a flag of 1, one for each edge entry. When one cannot be
    // made, those made before it stay in curves for the release below.
    for (int64_t i = 0; with_curves == 1 && i < total && r->status == 0; ++i) {
        pcurve *c = static_cast<pcurve *>(get_pcurve(r));
        if (c)
            curves.push_back(c);
        else
            gco_read_fail(r, "an edge curve that cannot be made");
    }
    const int32_t dirn = gco_get_int(r);
    face *f = r->status == 0 ? create_face(2100, int(solid), int(surfid), int(ndom), int(total), int(dirn)) : nullptr;
    // Until a face exists the curves belong to this function, so without one they are freed here.
    // Afterwards the face holds the pointers and they must not be freed.
    if (!f) {
        for (pcurve *c : curves)
            free_pcurve(&c);
        return nullptr;
    }
    for (size_t i = 0; i < nedges.size(); ++i)
        f->nedges[i] = nedges[i];
    for (size_t i = 0; i < edgeptr.size(); ++i) {
        f->edgeptr[i] = edgeptr[i];
        f->direction[i] = direction[i];
    }
    for (size_t i = 0; i < curves.size(); ++i)
        f->edgecurve[i] = curves[i];
    return f;
}

void put_brep(gco_file_writer *w, const brep *rd)
{
    if (!gco_dump_record_present(w, rd, "BREPSOL"))
        return;
    gco_put_int(w, 666999666);
    gco_put_int(w, rd->complet);
    int nshells = rd->nshells > 0 ? rd->nshells : 0;
    gco_put_int(w, nshells);
    gco_put_int_array(w, rd->nfaces, nshells);
    int total = 0;
    // The face ids of all shells lie end to end in faceid: nfaces {6, 2} means 8 ids, the first 6
    // for the first shell.
    for (int i = 0; i < nshells && rd->nfaces; i++)
        total += rd->nfaces[i] > 0 ? rd->nfaces[i] : 0;
    gco_put_int_array(w, rd->faceid, total);
}

void *get_brep(gco_file_reader *r)
{
    // A solid's body begins with its marker instead of a version.
    if (!gco_get_version(r, 666999666))
        return nullptr;
    const int32_t complet = gco_get_int(r);
    const int32_t nshells = gco_get_int(r);
    std::vector<int32_t> nfaces, faceid;
    const int64_t counts_at = r->pos;
    if (r->status != 0 || !gco_get_int_vector(r, nshells, nfaces, "a shell count beyond the file"))
        return nullptr;
    int64_t total = 0;
    if (!gco_counts_sum(r, nfaces, counts_at, &total, "a negative or overflowing face count"))
        return nullptr;
    if (!gco_get_int_vector(r, total, faceid, "a face count beyond the file"))
        return nullptr;
    // Empty shell or face lists are passed as null.
    return create_bsolid(2400, int(complet), int(nshells), nshells > 0 ? nfaces.data() : nullptr,
                         total > 0 ? faceid.data() : nullptr);
}
