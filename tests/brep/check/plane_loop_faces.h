// Plane faces in z = 0 built edge by edge for the face shape tests: points,
// edges between them (straight lines, or any curve entry given), and one
// loop of (edge, sense) uses; an edge may be used twice.
#ifndef QX_TESTS_BREP_CHECK_PLANE_LOOP_FACES_H
#define QX_TESTS_BREP_CHECK_PLANE_LOOP_FACES_H

#include "gco/records/rec_quadric.h"
#include "tests/brep/brep_test_store.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <utility>
#include <vector>

struct plane_loop_face : brep_test_store {
    std::vector<int> vertices, edges;
    int solid = -1, face_id = -1;

    int point(double x, double y)
    {
        const double p[3] = {x, y, 0.0};
        vertices.push_back(add(VERTEX, create_vertex(2300, p, 0, 0, nullptr)));
        return static_cast<int>(vertices.size()) - 1;
    }
    const double *org(int k) const { return static_cast<const vertex *>(block.gco_data[vertices[k]].entity)->org; }
    // An edge on the curve entry from point a to point b.
    int edge_on(int curve, int a, int b)
    {
        const int32_t faces[2] = {-1, -1}, ends[2] = {vertices[a], vertices[b]};
        edges.push_back(add(EDGE, create_edge(2200, curve, 0, faces, ends)));
        return static_cast<int>(edges.size()) - 1;
    }
    int line(int a, int b)
    {
        const double *p = org(a), *q = org(b);
        return edge_on(add(STRING, create_string(302, p[0], p[1], 0.0, q[0], q[1], 0.0, 304)), a, b);
    }
    // The solid, the plane and the face over the uses (edge, sense); the
    // edges learn the face and the vertices their edges.
    int finish(const std::vector<std::pair<int, int>> &uses)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const int plane = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
        solid = block.num_ents;
        face_id = solid + 1;
        const int32_t nfaces[1] = {1}, faceid[1] = {face_id};
        add(OPENSOL, create_bsolid(2400, 1, 1, nfaces, faceid));
        const int n = static_cast<int>(uses.size());
        face *f = create_face(2100, solid, plane, 1, n, 1);
        f->nedges[0] = n;
        for (int k = 0; k < n; k++) {
            f->edgeptr[k] = edges[uses[k].first];
            f->direction[k] = uses[k].second;
        }
        add(FACE, f);
        for (int e : edges) {
            edge *r = static_cast<edge *>(block.gco_data[e].entity);
            r->nface = 1;
            r->faceid[0] = face_id;
            for (int end = 0; end < 2; end++) {
                vertex *v = static_cast<vertex *>(block.gco_data[r->vertid[end]].entity);
                if (end == 1 && r->vertid[1] == r->vertid[0])
                    break;
                int32_t *grown = static_cast<int32_t *>(std::realloc(v->edgelist, sizeof(int32_t) * (v->ncurves + 1)));
                if (!grown)
                    return -1;
                v->edgelist = grown;
                v->edgelist[v->ncurves++] = e;
            }
        }
        return face_id;
    }
    // A closed polygon of the points, in order.
    int polygon(const std::vector<double> &xy)
    {
        // A point given twice is one vertex the loop passes twice.
        const int n = static_cast<int>(xy.size() / 2);
        std::vector<int> at;
        for (int k = 0; k < n; k++) {
            int same = -1;
            for (int j = 0; j < k && same < 0; j++)
                if (xy[2 * j] == xy[2 * k] && xy[2 * j + 1] == xy[2 * k + 1])
                    same = at[j];
            at.push_back(same >= 0 ? same : point(xy[2 * k], xy[2 * k + 1]));
        }
        std::vector<std::pair<int, int>> uses;
        for (int k = 0; k < n; k++)
            uses.push_back({line(at[k], at[(k + 1) % n]), 1});
        return finish(uses);
    }
};

#endif
