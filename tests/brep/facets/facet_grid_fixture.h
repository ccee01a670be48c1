// A face record with a hand-made grid and hand-made edge records on it, for
// the boundary and crossing tests.
#ifndef QX_TESTS_BREP_FACETS_FACET_GRID_FIXTURE_H
#define QX_TESTS_BREP_FACETS_FACET_GRID_FIXTURE_H

#include "brep/facets/facet_records.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// An ogl_face owning its grid and edge lists (freed on leaving).
struct facet_grid_face {
    ogl_face f{};
    facet_grid_face(const std::vector<double> &u, const std::vector<double> &v, int surftype = 7)
    {
        f.surftype = surftype;
        f.dirn = 1;
        f.nuvals = int(u.size());
        f.nvvals = int(v.size());
        f.uvals = static_cast<double *>(std::malloc(u.size() * sizeof(double) + 1));
        f.vvals = static_cast<double *>(std::malloc(v.size() * sizeof(double) + 1));
        if (!u.empty())
            std::memcpy(f.uvals, u.data(), u.size() * sizeof(double));
        if (!v.empty())
            std::memcpy(f.vvals, v.data(), v.size() * sizeof(double));
    }
    // Loops of ogl_edge indexes (gco ids 100 + index).
    void set_loops(const std::vector<std::vector<int>> &loops)
    {
        std::free(f.nedges);
        std::free(f.edges);
        f.ndom = int(loops.size());
        f.nedges = static_cast<int32_t *>(std::calloc(loops.size() + 1, sizeof(int32_t)));
        int E = 0;
        for (const auto &l : loops)
            E += int(l.size());
        f.edges = static_cast<int32_t *>(std::calloc(2 * size_t(E) + 1, sizeof(int32_t)));
        int i = 0;
        for (size_t d = 0; d < loops.size(); d++) {
            f.nedges[d] = int(loops[d].size());
            for (int k : loops[d]) {
                f.edges[i] = 100 + k;
                f.edges[E + i] = k;
                i++;
            }
        }
    }
    ~facet_grid_face()
    {
        std::free(f.uvals);
        std::free(f.vvals);
        std::free(f.nedges);
        std::free(f.edges);
    }
};

// ogl_edge records made from u,v polylines on face record 0 (face 1 side),
// the point ids given, owned here.
struct facet_hand_edges {
    std::vector<ogl_edge> e;
    // The edge runs along its points from its first; tpt says so.
    int add(const std::vector<double> &uv, const std::vector<int> &ids, bool forward = true)
    {
        ogl_edge o{};
        o.npts = o.npts_plan = int(ids.size());
        o.t = static_cast<double *>(std::calloc(ids.size() + 1, sizeof(double)));
        o.ipts = static_cast<int32_t *>(std::calloc(ids.size() + 1, sizeof(int32_t)));
        o.uv = static_cast<double *>(std::calloc(4 * ids.size() + 1, sizeof(double)));
        for (size_t k = 0; k < ids.size(); k++) {
            o.ipts[k] = ids[k];
            o.t[k] = ids.size() > 1 ? double(k) / double(ids.size() - 1) : 0.0;
            o.uv[2 * k] = uv[2 * k];
            o.uv[2 * k + 1] = uv[2 * k + 1];
        }
        o.face_rec[0] = 0;
        o.face_rec[1] = -1;
        o.face_id[1] = -1;
        o.tpt[0] = forward ? 0.0 : 1.0;
        o.tpt[1] = forward ? 1.0 : 0.0;
        e.push_back(o);
        return int(e.size()) - 1;
    }
    ~facet_hand_edges()
    {
        for (ogl_edge &o : e) {
            std::free(o.t);
            std::free(o.ipts);
            std::free(o.uv);
        }
    }
};

#endif
