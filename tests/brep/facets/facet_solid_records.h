// The working records of every face of a store, as the solid
// initialisation makes them before the edge points: u,v curves built for
// faces without them, one ogl_edge per edge (ascending gco id) with its
// faces and their entry positions, one ogl_vertex per vertex, the edges'
// segment counts at a tenth of the surface tolerance and their arrays, and
// a point store. For the edge point tests and tools/brep_probe.
#ifndef QX_TESTS_BREP_FACETS_FACET_SOLID_RECORDS_H
#define QX_TESTS_BREP_FACETS_FACET_SOLID_RECORDS_H

#include "brep/check/face_curvelist.h"
#include "brep/facets/edge_segments.h"
#include "brep/facets/edge_points.h"
#include "brep/facets/facet_records.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

#include <cstdlib>
#include <map>
#include <vector>

struct facet_solid_records {
    std::vector<int> edge_ids;  // gco id of each ogl_edge
    std::vector<ogl_edge> edges;
    std::vector<ogl_vertex> vertices;
    ogl_point_store store{};
    int max_segs = 0;
    ~facet_solid_records()
    {
        for (ogl_edge &e : edges) {
            free(e.t);
            free(e.ipts);
            free(e.uv);
        }
        for (ogl_vertex &v : vertices) {
            free(v.edges);
            free(v.ends);
        }
        free_ogl_point_store(&store);
    }
};

// A named fixture in a store of its own, freed on leaving.
struct facet_fixture_store {
    gco_block block;
    int status;
    explicit facet_fixture_store(const char *name)
    {
        init_gco_block(&block, 1);
        status = make_brep_fixture(name, &block);
    }
    ~facet_fixture_store() { free_gco_block(&block); }
};

inline bool facet_fixture_is(const gco_block *s, int id, int type)
{
    return id >= 0 && id < s->num_ents && s->gco_data[id].he_id >= 0 && s->gco_data[id].header &&
           s->gco_data[id].entity && s->gco_data[id].header->entity_type == type;
}

// Every face of the store that lacks a u,v curve for an edge gets its curve
// list built: the id of the first face that cannot, else -1.
inline int give_faces_uv_curves(gco_block *s)
{
    for (int id = 0; id < s->num_ents; id++) {
        if (!facet_fixture_is(s, id, FACE))
            continue;
        const face *f = static_cast<const face *>(s->gco_data[id].entity);
        bool missing = !f->edgecurve;
        for (int k = 0, n = face_entry_count(f); !missing && k < n; k++)
            missing = f->edgeptr[k] > 0 && !f->edgecurve[k];
        if (missing && make_face_curvelist(s->gco_data, s->num_ents, id) != 0)
            return id;
    }
    return -1;
}

// 0, or -1 when a face's u,v curves or an edge's count cannot be had.
inline int make_facet_solid_records(gco_block *s, facet_solid_records *r)
{
    if (give_faces_uv_curves(s) >= 0)
        return -1;
    std::map<int, int> edge_row, vertex_row;
    for (int id = 0; id < s->num_ents; id++)
        if (facet_fixture_is(s, id, EDGE)) {
            edge_row[id] = int(r->edges.size());
            r->edge_ids.push_back(id);
            const edge *e = static_cast<const edge *>(s->gco_data[id].entity);
            ogl_edge o{};
            o.curvid = e->curvid;
            for (int k = 0; k < 2; k++) {
                o.face_id[k] = k < e->nface ? e->faceid[k] : -1;
                o.face_pos[k] = o.face_rec[k] = -1;
                o.vert[k] = e->vertid[k];
            }
            r->edges.push_back(o);
        }
    for (int id = 0; id < s->num_ents; id++) {
        if (!facet_fixture_is(s, id, FACE))
            continue;
        const face *f = static_cast<const face *>(s->gco_data[id].entity);
        for (int k = 0, n = face_entry_count(f); k < n; k++) {
            auto found = edge_row.find(f->edgeptr[k]);
            if (found == edge_row.end())
                continue;
            ogl_edge &o = r->edges[size_t(found->second)];
            // A seam used twice by one face takes its two positions.
            const int slot = o.face_id[0] == id && o.face_pos[0] < 0 ? 0 : 1;
            if (slot == 1 && o.face_id[1] != id)
                continue;
            o.face_pos[slot] = k;
        }
    }
    for (int id = 0; id < s->num_ents; id++)
        if (facet_fixture_is(s, id, VERTEX)) {
            const vertex *v = static_cast<const vertex *>(s->gco_data[id].entity);
            const int n = int(r->vertices.size());
            vertex_row[id] = n;
            ogl_vertex o{};
            o.id = s->gco_data[id].he_id;
            for (int c = 0; c < 3; c++)
                o.org[c] = v->org[c];
            o.nedges = v->ncurves;
            o.edges = static_cast<int32_t *>(calloc(size_t(v->ncurves > 0 ? v->ncurves : 1), sizeof(int32_t)));
            o.ends = static_cast<int32_t *>(calloc(size_t(v->ncurves > 0 ? v->ncurves : 1), sizeof(int32_t)));
            for (int k = 0; k < v->ncurves; k++) {
                auto found = edge_row.find(v->edgelist[k]);
                o.edges[k] = found == edge_row.end() ? -1 : found->second;
                if (found != edge_row.end()) {
                    const edge *e = static_cast<const edge *>(s->gco_data[found->first].entity);
                    o.ends[k] = e->vertid[0] == id ? 0 : 1;
                }
            }
            r->vertices.push_back(o);
        }
    for (ogl_edge &o : r->edges)
        for (int k = 0; k < 2; k++)
            o.vert[k] = vertex_row.count(o.vert[k]) ? vertex_row[o.vert[k]] : -1;
    translator_option_state &opt = translator_options;
    const double tol = opt.surf_facet_tol;
    opt.surf_facet_tol = tol / 10.0;
    int total = 0;
    const int status = r->edges.empty() ? 0
                                        : calc_edge_segment_counts(s->gco_data, int(r->edges.size()), r->edges.data(),
                                                                   &r->max_segs, &total);
    opt.surf_facet_tol = tol;
    if (status != 0)
        return -1;
    for (ogl_edge &o : r->edges) {
        o.npts_plan = o.npts;
        o.t = static_cast<double *>(calloc(size_t(r->max_segs + 1), sizeof(double)));
        o.ipts = static_cast<int32_t *>(calloc(size_t(r->max_segs + 1), sizeof(int32_t)));
        o.uv = static_cast<double *>(calloc(4 * size_t(r->max_segs + 1), sizeof(double)));
    }
    return alloc_ogl_point_store(&r->store, 2 * total + 8, 1, 2 * int(r->edges.size()) + 1);
}

// The records and the edge points at the initialisation's tolerance (a
// tenth of the surface tolerance): 0 or -1.
inline int make_facet_edge_points(gco_block *s, facet_solid_records *r)
{
    if (make_facet_solid_records(s, r) != 0)
        return -1;
    translator_options.surf_facet_tol /= 10.0;
    const int status = make_solid_edge_points(s->gco_data, r->max_segs, int(r->edges.size()), r->edges.data(),
                                              int(r->vertices.size()), r->vertices.data(), &r->store);
    translator_options.surf_facet_tol *= 10.0;
    return status;
}

#endif
