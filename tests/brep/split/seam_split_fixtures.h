// Faces on closed surfaces for the seam split tests: a named B-rep fixture
// with its face's u,v curves made, the surface's closure and box, the uses
// of each edge over the solid's faces, and a face's area on its surface
// from its u,v loops.
#ifndef QX_TESTS_BREP_SPLIT_SEAM_SPLIT_FIXTURES_H
#define QX_TESTS_BREP_SPLIT_SEAM_SPLIT_FIXTURES_H

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "brep/check/face_curvelist.h"
#include "brep/split/face_edge_seam_split.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "tests/brep/topology_snapshot.h"

struct SeamFixture : TopoStore {
    int solid = -1, face_id = -1, surface = -1, cu = 0, cv = 0;
    double box[4] = {0, 0, 0, 0};
    explicit SeamFixture(const char *name, bool curves = true) : TopoStore(name)
    {
        for (int id = 0; id < block.num_ents; id++) {
            const int type = block.gco_data[id].header ? block.gco_data[id].header->entity_type : -1;
            if (type == OPENSOL || type == BREPSOL)
                solid = id;
            if (type == FACE && face_id < 0)
                face_id = id;
        }
        if (face_id < 0)
            return;
        surface = record()->surfid;
        EXPECT_EQ(0, check_gco_surface_closed(block.gco_data, surface, &cu, &cv, box));
        if (curves && face_entry_count(record()) > 0) {
            EXPECT_EQ(0, make_face_curvelist(block.gco_data, block.num_ents, face_id));
        }
    }
    ::face *record() { return face_of(face_id); }
    // The face's edges cut at the seams and mid lines of its closed
    // directions. 0, or -1.
    int cut()
    {
        for (int dir = 1; dir <= 2; dir++)
            if ((dir == 1 ? cu : cv) == 1 && split_face_edges_seam(&block, face_id, dir, box) != 0)
                return -1;
        return 0;
    }
    ::face *face_of(int id) { return static_cast<::face *>(block.gco_data[id].entity); }
    // The faces of the solid.
    std::vector<int> faces()
    {
        const brep *b = static_cast<const brep *>(block.gco_data[solid].entity);
        int total = 0;
        for (int k = 0; k < b->nshells; k++)
            total += b->nfaces[k];
        return std::vector<int>(b->faceid, b->faceid + total);
    }
    // Per edge the senses of its uses over the solid's faces.
    std::map<int, std::vector<int>> edge_uses()
    {
        std::map<int, std::vector<int>> uses;
        for (int id : faces()) {
            const struct face *f = face_of(id);
            for (int k = 0, n = face_entry_count(f); k < n; k++)
                if (f->edgeptr[k] > 0)
                    uses[f->edgeptr[k]].push_back(f->direction[k]);
        }
        return uses;
    }
    // The area of face id on its surface: the boundary integral of
    // F(u, v) = integral of |Su x Sv| from the box's u min to u, over the
    // face's u,v loops sampled finely (exact for loops of iso lines).
    double area(int id)
    {
        const struct face *f = face_of(id);
        gco_data *E = block.gco_data;
        auto density = [&](double u, double v) {
            const double uv[2] = {u, v};
            double d[9];
            if (eval_gco_surface_deriv(E, f->surfid, 1, uv, d) != 0)
                return 0.0;
            const double *a = d + 3, *b = d + 6;
            const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        };
        auto F = [&](double u, double v) {
            const int m = 64;
            const double h = (u - box[0]) / m;
            double s = density(box[0], v) + density(u, v);
            for (int i = 1; i < m; i++)
                s += (i % 2 ? 4 : 2) * density(box[0] + i * h, v);
            return s * h / 3;
        };
        double sum = 0.0;
        for (int k = 0, n = face_entry_count(f); k < n; k++) {
            pcurve *pc = f->edgecurve[k];
            if (!pc)
                continue;
            double t0 = 0.0, t1 = 0.0;
            get_pcurve_extents(pc, &t0, &t1);
            const int steps = 256;
            double last[3];
            eval_pcurve_at_params(pc, 1, &t0, 0, last);
            for (int i = 1; i <= steps; i++) {
                const double t = t0 + (t1 - t0) * i / steps;
                double p[3];
                eval_pcurve_at_params(pc, 1, &t, 0, p);
                if (p[1] != last[1])
                    sum += F(0.5 * (p[0] + last[0]), 0.5 * (p[1] + last[1])) * (p[1] - last[1]);
                for (int x = 0; x < 3; x++)
                    last[x] = p[x];
            }
        }
        return sum;
    }
};

#endif
