// Facetter tables made by hand: edges with their point counts, faces of
// one loop, for the budget and structured facetting tests. Edges and faces
// own their arrays and are freed on leaving.
#ifndef QX_TESTS_CATIA4_WRITE_SOLIDS_FSOL_TABLES_H
#define QX_TESTS_CATIA4_WRITE_SOLIDS_FSOL_TABLES_H

#include "brep/facets/facet_records.h"
#include "gco/store/entity_header.h"

#include <cstdlib>
#include <vector>

struct fsol_test_tables {
    std::vector<ogl_edge> edges;
    std::vector<ogl_face> faces;
    ~fsol_test_tables()
    {
        for (ogl_edge &e : edges) {
            std::free(e.t);
            std::free(e.ipts);
            std::free(e.uv);
        }
        for (ogl_face &f : faces) {
            std::free(f.nedges);
            std::free(f.edges);
        }
    }
    // An edge of n points between faces a and b (-1: none), running with
    // both faces' loops.
    int edge(int n, int a, int b)
    {
        ogl_edge e{};
        e.npts = n;
        e.face_rec[0] = a;
        e.face_rec[1] = b;
        e.face_id[0] = a;
        e.face_id[1] = b;
        e.tpt[1] = e.tpt[3] = 1.0;
        e.ipts = static_cast<int32_t *>(std::calloc(size_t(n), sizeof(int32_t)));
        e.uv = static_cast<double *>(std::calloc(4 * size_t(n), sizeof(double)));
        edges.push_back(e);
        return int(edges.size()) - 1;
    }
    // A face of one loop of the local edges (their gco ids 100 on).
    int face(const std::vector<int> &loop, int surftype = PSURFACE, int surfid = 0)
    {
        ogl_face f{};
        f.surfid = surfid;
        f.surftype = surftype;
        f.dirn = 1;
        f.ndom = 1;
        f.nedges = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
        f.nedges[0] = int32_t(loop.size());
        f.edges = static_cast<int32_t *>(std::malloc(2 * loop.size() * sizeof(int32_t)));
        for (size_t k = 0; k < loop.size(); k++) {
            f.edges[k] = 100 + loop[k];
            f.edges[loop.size() + k] = loop[k];
        }
        faces.push_back(f);
        return int(faces.size()) - 1;
    }
};

#endif
