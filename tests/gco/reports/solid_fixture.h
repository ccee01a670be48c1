// Store solids made entry by entry for the listing's detail blocks: a model
// opens with its axis system, as every real model does; then vertices,
// edges on their curves (lines, arcs, conics, strings of several sections),
// surfaces, faces with their loops and the solid itself.
#ifndef QX_TESTS_GCO_REPORTS_SOLID_FIXTURE_H
#define QX_TESTS_GCO_REPORTS_SOLID_FIXTURE_H

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "tests/gco/reports/listing_fixture.h"

#include <vector>

namespace qx_test {

enum fixture_curve { FC_LINE, FC_ARC, FC_ELLIPSE, FC_PCURVE };

struct solid_fixture : test_store {
    solid_fixture() { add(ESPACE, 'n', nullptr); }

    int vertex(double x, double y, double z)
    {
        const double org[3] = {x, y, z};
        return add(VERTEX, 'g', create_vertex(2300, org, -1, 0, nullptr));
    }
    // An edge from v0 to v1 on a curve of the kind; a string of three
    // sections when sections is 3.
    int edge(int v0, int v1, fixture_curve kind = FC_LINE, int sections = 1)
    {
        int curve = -1;
        if (kind == FC_LINE && sections == 3) {
            curve = add(STRING, 'g',
                        create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 302, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0, 302, 1.0,
                                      1.0, 0.0, 2.0, 1.0, 0.0, 304));
        } else if (kind == FC_LINE) {
            curve = add(STRING, 'g', create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
        } else if (kind == FC_PCURVE) {
            curve = add(PCURVE, 'g', create_pcurve(-1));
        } else {
            conic *c = create_conic(-1);
            c->type = kind == FC_ARC ? 'a' : 'e';
            curve = add(CONIC, 'g', c);
        }
        const int32_t faces[2] = {-1, -1};
        const int32_t ends[2] = {v0, v1};
        return add(EDGE, 'g', create_edge(2200, curve, 0, faces, ends));
    }
    // A face on a new surface of the type (PLANE, PSURFACE or another kind
    // as a cylinder), one loop per list of edge ids (negative: a vertex loop).
    int face(int surface_type, const std::vector<std::vector<int32_t>> &loops)
    {
        void *surface = surface_type == PLANE      ? static_cast<void *>(create_plane(-1))
                        : surface_type == PSURFACE ? static_cast<void *>(create_psurface(-1))
                                                   : static_cast<void *>(create_cylinder(-1));
        int surf = add(surface_type == PLANE || surface_type == PSURFACE ? surface_type : CYLINDER, 'g', surface);
        int total = 0;
        for (const auto &l : loops)
            total += static_cast<int>(l.size());
        ::face *f = create_face(2100, -1, surf, static_cast<int>(loops.size()), total, 1);
        int k = 0;
        for (size_t d = 0; d < loops.size(); d++) {
            f->nedges[d] = static_cast<int32_t>(loops[d].size());
            for (int32_t e : loops[d])
                f->edgeptr[k++] = e;
        }
        return add(FACE, 'g', f);
    }
    int solid(const std::vector<int32_t> &faces, int kind = BREPSOL)
    {
        const int32_t n = static_cast<int32_t>(faces.size());
        int id = add(kind, 'n', create_bsolid(2400, 1, 1, &n, faces.data()));
        for (int32_t f : faces)
            static_cast<::face *>(block.gco_data[f].entity)->solid = id;
        return id;
    }
    // The block 0 .. a x 0 .. b x 0 .. c: six planes, twelve edges, eight
    // vertices, every edge shared by two faces.
    int box(double a, double b, double c, int kind = BREPSOL)
    {
        int v[8];
        for (int i = 0; i < 8; i++)
            v[i] = vertex(i & 1 ? a : 0.0, i & 2 ? b : 0.0, i & 4 ? c : 0.0);
        auto e = [&](int i, int j) { return edge(v[i], v[j]); };
        int b0 = e(0, 1), b1 = e(1, 3), b2 = e(3, 2), b3 = e(2, 0);  // bottom
        int t0 = e(4, 5), t1 = e(5, 7), t2 = e(7, 6), t3 = e(6, 4);  // top
        int s0 = e(0, 4), s1 = e(1, 5), s2 = e(3, 7), s3 = e(2, 6);  // sides
        std::vector<int32_t> faces = {face(PLANE, {{b0, b1, b2, b3}}), face(PLANE, {{t0, t1, t2, t3}}),
                                      face(PLANE, {{b0, s1, t0, s0}}), face(PLANE, {{b1, s2, t1, s1}}),
                                      face(PLANE, {{b2, s3, t2, s2}}), face(PLANE, {{b3, s0, t3, s3}})};
        return solid(faces, kind);
    }
};

}  // namespace qx_test

#endif
