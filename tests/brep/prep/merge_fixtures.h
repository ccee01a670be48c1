// Planar polyhedra made in a store from corner points and faces given as
// loops of corner indices (anticlockwise seen from outside): straight
// STRING edges, one plane per face with its axes along the loop's first
// side, a BREPSOL (or an OPENSOL when edges stay open).
#ifndef QX_TESTS_BREP_PREP_MERGE_FIXTURES_H
#define QX_TESTS_BREP_PREP_MERGE_FIXTURES_H

#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

struct mf_polyhedron {
    gco_block store{};
    int solid = -1;
    std::vector<int> faces;  // face ids in the order given
    std::vector<int> vertices;
    mf_polyhedron() { init_gco_block(&store, 1); }
    ~mf_polyhedron() { free_gco_block(&store); }
    mf_polyhedron(const mf_polyhedron &) = delete;
    mf_polyhedron &operator=(const mf_polyhedron &) = delete;
    template <class T>
    T *at(int id)
    {
        return static_cast<T *>(store.gco_data[id].entity);
    }
    int type(int id) const { return store.gco_data[id].header ? store.gco_data[id].header->entity_type : 0; }
};

inline int mf_add(gco_block *store, int type, void *record)
{
    const int id = add_gco_entry(store);
    store->gco_data[id].he_id = id;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    store->gco_data[id].entity = record;
    return id;
}

inline void mf_build(mf_polyhedron &p, const std::vector<std::array<double, 3>> &pts,
                     const std::vector<std::vector<int>> &loops)
{
    gco_block *st = &p.store;
    // Id 0 is never an edge or a vertex in a loop: a construction line
    // takes it.
    if (st->num_ents == 0)
        mf_add(st, STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
    for (const auto &q : pts)
        p.vertices.push_back(mf_add(st, VERTEX, create_vertex(2300, q.data(), 0, 0, nullptr)));
    std::map<std::pair<int, int>, int> edges;  // (from, to) as first used -> edge id
    bool open = false;
    std::vector<std::vector<std::pair<int, int>>> uses(loops.size());
    for (size_t f = 0; f < loops.size(); f++) {
        const auto &L = loops[f];
        for (size_t k = 0; k < L.size(); k++) {
            const int a = L[k], b = L[(k + 1) % L.size()];
            auto it = edges.find({b, a});
            if (it != edges.end()) {
                uses[f].push_back({it->second, -1});
                continue;
            }
            const double *pa = pts[a].data(), *pb = pts[b].data();
            const int curve = mf_add(st, STRING, create_string(302, pa[0], pa[1], pa[2], pb[0], pb[1], pb[2], 304));
            int32_t fv[2] = {-1, -1};
            int32_t vv[2] = {p.vertices[a], p.vertices[b]};
            const int e = mf_add(st, EDGE, create_edge(2200, curve, 0, fv, vv));
            edges[{a, b}] = e;
            uses[f].push_back({e, 1});
        }
    }
    for (size_t f = 0; f < loops.size(); f++) {
        const auto &L = loops[f];
        double n[3] = {0, 0, 0};
        for (size_t k = 0; k < L.size(); k++) {
            const auto &c = pts[L[k]], &d = pts[L[(k + 1) % L.size()]];
            n[0] += (c[1] - d[1]) * (c[2] + d[2]);
            n[1] += (c[2] - d[2]) * (c[0] + d[0]);
            n[2] += (c[0] - d[0]) * (c[1] + d[1]);
        }
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (double &x : n)
            x /= len;
        const auto &o = pts[L[0]], &o1 = pts[L[1]];
        double u[3] = {o1[0] - o[0], o1[1] - o[1], o1[2] - o[2]};
        const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (double &x : u)
            x /= ul;
        const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        const double dd = n[0] * o[0] + n[1] * o[1] + n[2] * o[2];
        const int s = mf_add(st, PLANE, create_plane(2500, n[0], n[1], n[2], dd, o.data(), u, v));
        face *fr = create_face(2100, 0, s, 1, (int)L.size(), 1);
        fr->nedges[0] = (int)L.size();
        const int fid = mf_add(st, FACE, fr);
        fr = p.at<face>(fid);
        for (size_t k = 0; k < uses[f].size(); k++) {
            fr->edgeptr[k] = uses[f][k].first;
            fr->direction[k] = uses[f][k].second;
            edge *e = p.at<edge>(uses[f][k].first);
            e->faceid[e->nface++] = fid;
        }
        p.faces.push_back(fid);
    }
    for (const auto &kv : edges) {
        edge *e = p.at<edge>(kv.second);
        if (e->nface < 2)
            open = true;
        for (int s = 0; s < 2; s++) {
            vertex *vx = p.at<vertex>(e->vertid[s]);
            int32_t *grown = static_cast<int32_t *>(realloc(vx->edgelist, (size_t)(vx->ncurves + 1) * sizeof(int32_t)));
            grown[vx->ncurves++] = kv.second;
            vx->edgelist = grown;
        }
    }
    const int32_t nf = (int)p.faces.size();
    p.solid = mf_add(st, open ? OPENSOL : BREPSOL, create_bsolid(2400, 1, 1, &nf, p.faces.data()));
    for (int fid : p.faces)
        p.at<face>(fid)->solid = p.solid;
    for (int vid : p.vertices)
        p.at<vertex>(vid)->solid = p.solid;
}

// The unit cube, its top z = 1 split along x = 0.5 into two rectangles
// (the two sides it crosses carry the middle corners 8 and 9).
inline void mf_split_top_box(mf_polyhedron &p)
{
    mf_build(p,
             {{0, 0, 0},
              {1, 0, 0},
              {1, 1, 0},
              {0, 1, 0},
              {0, 0, 1},
              {1, 0, 1},
              {1, 1, 1},
              {0, 1, 1},
              {0.5, 0, 1},
              {0.5, 1, 1}},
             {{0, 3, 2, 1},     // bottom
              {4, 8, 9, 7},     // top, left half
              {8, 5, 6, 9},     // top, right half
              {0, 1, 5, 8, 4},  // y = 0
              {1, 2, 6, 5},     // x = 1
              {2, 3, 7, 9, 6},  // y = 1
              {3, 0, 4, 7}});   // x = 0
}

#endif
