// A fixture's solid records with their edge points made, and one ogl_face
// per face (ascending gco id) with the edges' face records linked, as the
// solid initialisation has them when the boundaries are built.
#ifndef QX_TESTS_BREP_FACETS_FACET_FACE_RECORDS_H
#define QX_TESTS_BREP_FACETS_FACET_FACE_RECORDS_H

#include "brep/facets/edge_points.h"
#include "brep/facets/facet_records.h"
#include "tests/brep/facets/facet_solid_records.h"

#include <cstdlib>
#include <map>
#include <vector>

// Builds on the solid records by making the edge points and then one working face per FACE entity,
// so tests of later steps can start from linked data. The map from gco id to edge row turns each
// face's edge ids into indexes of the shared edge array, and a second map later gives the edges
// their face indexes. The faces' heap arrays belong to this struct and are freed here, while the
// edges, vertices and point store go with the member that holds them.
struct facet_face_records {
    facet_solid_records r;
    std::vector<ogl_face> faces;
    std::vector<int> face_ids;
    ~facet_face_records()
    {
        for (ogl_face &f : faces) {
            std::free(f.nedges);
            std::free(f.edges);
            if (f.nuvals > 0) {
                std::free(f.uvals);
                std::free(f.vvals);
            }
        }
    }
};

// 0, or -1 when the records or the points cannot be made.
inline int make_facet_face_records(gco_block *s, facet_face_records *out)
{
    facet_solid_records &r = out->r;
    if (make_facet_solid_records(s, &r) != 0)
        return -1;
    translator_option_state &opt = translator_options;
    const double tol = opt.surf_facet_tol;
    // The segment counts and array sizes came from a tenth of the tolerance, so the points are
    // made at the same value; it is put back before the status is looked at, so a failure leaves
    // the option unchanged too.
    opt.surf_facet_tol = tol / 10.0;
    const int status = make_solid_edge_points(s->gco_data, r.max_segs, int(r.edges.size()), r.edges.data(),
                                              int(r.vertices.size()), r.vertices.data(), &r.store);
    opt.surf_facet_tol = tol;
    if (status != 0)
        return -1;
    std::map<int, int> edge_row, face_row;
    for (size_t k = 0; k < r.edge_ids.size(); k++)
        edge_row[r.edge_ids[k]] = int(k);
    for (int id = 0; id < s->num_ents; id++) {
        if (!facet_fixture_is(s, id, FACE))
            continue;
        const face *f = static_cast<const face *>(s->gco_data[id].entity);
        face_row[id] = int(out->faces.size());
        out->face_ids.push_back(id);
        ogl_face o{};
        o.surfid = f->surfid;
        o.surftype = s->gco_data[f->surfid].header->entity_type;
        o.dirn = f->dirn;
        o.ndom = f->ndom;
        o.nedges = static_cast<int32_t *>(std::calloc(size_t(f->ndom) + 1, sizeof(int32_t)));
        std::vector<int> ids, rows;
        // The comma step adds loop d's entry count before d moves on, so first stays at the start
        // of the next loop.
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++)
            for (int k = 0; k < f->nedges[d]; k++)
                if (f->edgeptr[first + k] > 0) {
                    o.nedges[d]++;
                    ids.push_back(f->edgeptr[first + k]);
                    rows.push_back(edge_row[f->edgeptr[first + k]]);
                }
        o.edges = static_cast<int32_t *>(std::calloc(2 * ids.size() + 1, sizeof(int32_t)));
        // One array holds two lists: with three kept edges, the gco ids fill places 0 to 2 and
        // their rows 3 to 5.
        for (size_t k = 0; k < ids.size(); k++) {
            o.edges[k] = ids[k];
            o.edges[ids.size() + k] = rows[k];
        }
        out->faces.push_back(o);
    }
    // This waits until every face has its row; a side with no face, or with one not gathered, gets
    // -1.
    for (ogl_edge &e : r.edges)
        for (int k = 0; k < 2; k++)
            e.face_rec[k] = e.face_id[k] >= 0 && face_row.count(e.face_id[k]) ? face_row[e.face_id[k]] : -1;
    return 0;
}

#endif
