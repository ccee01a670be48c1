// The projection table's layout, worked out from the base face's uses and
// their flags: where each face, edge, curve and vertex of the solid stands.
#ifndef QX_BREP_PRIMITIVES_PROJECT_LAYOUT_H
#define QX_BREP_PRIMITIVES_PROJECT_LAYOUT_H

#include "brep/primitives/project_uses.h"

#include <vector>

struct project_layout {
    int face_id = 0;                     // the base face in the store
    int n = 0, s = 0, p = 0;             // uses, side faces, lateral edges
    int E = 0, C = 0, V = 0, count = 0;  // first edge, edge to curve, first vertex, entries
    std::vector<project_use> uses;
    std::vector<int> A, B;           // side-face and lateral flags per use
    std::vector<int> side, lateral;  // rank among the uses with A (B) set, or -1
    std::vector<double> points;      // 2n points: the start vertices, then their projections
    int w = 1;                       // side of the projection

    // Counts and ranks from A and B.
    void lay_out()
    {
        n = static_cast<int>(uses.size());
        s = p = 0;
        side.assign(n, -1);
        lateral.assign(n, -1);
        for (int k = 0; k < n; k++) {
            if (A[k])
                side[k] = s++;
            if (B[k])
                lateral[k] = p++;
        }
        E = 2 * s + 5;
        C = n + s + p;
        V = E + 2 * C;
        count = 3 * n + 4 * s + 3 * p + 5;
    }
    int base_edge(int k) const { return E + k; }
    int projected_edge(int k) const { return E + n + side[k]; }
    int lateral_edge(int k) const { return E + n + s + lateral[k]; }
    int base_vertex(int k) const { return V + k; }
    // The projected start of use k: its own vertex when it lies in the plane.
    int projected_vertex(int k) const { return B[k] ? V + n + lateral[k] : V + k; }
    // The edge of use k on the projected face.
    int projected_face_edge(int k) const { return A[k] ? projected_edge(k) : base_edge(k); }
};

#endif
