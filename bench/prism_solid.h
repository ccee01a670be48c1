// A B-rep prism of planar faces for the facetting benchmarks.
#ifndef QX_BENCH_PRISM_SOLID_H
#define QX_BENCH_PRISM_SOLID_H

#include "brep/check/face_curvelist.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

// Builds a prism from the bottom up, with every record entered in the store through one helper
// that gives it a header and an id. Vertices come first, then the edges that name them, then the
// faces that name the edges, and last the solid. Links that point the other way (edge to face,
// face and vertex to solid, vertex to edge) are filled in once the ids they need exist. The face
// curve lists are made at the end, from the finished topology.
inline int bench_entry(gco_block &s, int type, void *record)
{
    const int id = add_gco_entry(&s);
    s.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    s.gco_data[id].entity = record;
    s.gco_data[id].he_id = id;
    return id;
}

// A prism over an n-gon of radius 50, height 10: n + 2 planar faces, each
// loop anticlockwise seen from outside. Returns the solid's id.
inline int make_prism(gco_block &s, int n)
{
    std::vector<std::vector<double>> B, T;
    std::vector<int> vb, vt;
    for (int k = 0; k < n; k++) {
        const double t = 2 * QX_PI * k / n;
        B.push_back({50 * std::cos(t), 50 * std::sin(t), 0});
        T.push_back({50 * std::cos(t), 50 * std::sin(t), 10});
        vb.push_back(bench_entry(s, VERTEX, create_vertex(2300, B.back().data(), 0, 0, nullptr)));
        vt.push_back(bench_entry(s, VERTEX, create_vertex(2300, T.back().data(), 0, 0, nullptr)));
    }
    // An edge starts with both face slots at -1; add_face fills them as the faces are made.
    auto line = [&](const std::vector<double> &a, const std::vector<double> &b, int va, int vb2) {
        const int c = bench_entry(s, STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
        const int32_t faces[2] = {-1, -1}, ends[2] = {va, vb2};
        return bench_entry(s, EDGE, create_edge(2200, c, 0, faces, ends));
    };
    std::vector<int> eb, et, ev;
    for (int k = 0; k < n; k++) {
        const int k1 = (k + 1) % n;
        // Bottom and top edges run from corner k to k + 1 and upright edges from bottom to top;
        // the direction signs in the loops below rest on this.
        eb.push_back(line(B[size_t(k)], B[size_t(k1)], vb[size_t(k)], vb[size_t(k1)]));
        et.push_back(line(T[size_t(k)], T[size_t(k1)], vt[size_t(k)], vt[size_t(k1)]));
        ev.push_back(line(B[size_t(k)], T[size_t(k)], vb[size_t(k)], vt[size_t(k)]));
    }
    std::vector<int32_t> face_ids;
    auto add_face = [&](const double *org, const double *uvec, const double *vvec,
                        const std::vector<std::pair<int, int>> &loop) {
        const int surface = bench_entry(s, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, uvec, vvec));
        face *f = create_face(2100, 0, surface, 1, int(loop.size()), 1);
        f->nedges[0] = int(loop.size());
        for (size_t k = 0; k < loop.size(); k++) {
            f->edgeptr[k] = loop[k].first;
            f->direction[k] = loop[k].second;
        }
        const int id = bench_entry(s, FACE, f);
        // Each edge lies in exactly two loops, once with 1 and once with -1, so the two slots of
        // faceid are filled and not overrun.
        for (const auto &use : loop) {
            edge *e = static_cast<edge *>(s.gco_data[use.first].entity);
            e->faceid[e->nface++] = id;
        }
        face_ids.push_back(id);
    };
    const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, my[3] = {0, -1, 0}, top[3] = {0, 0, 10};
    for (int k = 0; k < n; k++) {
        const int k1 = (k + 1) % n;
        double u[3];
        for (int c = 0; c < 3; c++)
            u[c] = B[size_t(k1)][size_t(c)] - B[size_t(k)][size_t(c)];
        // The loop goes along the bottom edge, up the next upright, back along the top and down
        // its own upright. The surface normal u x z points outward: for n = 4 and k = 0, u is
        // (-50, 50, 0) and the product (50, 50, 0).
        add_face(B[size_t(k)].data(), u, z,
                 {{eb[size_t(k)], 1}, {ev[size_t(k1)], 1}, {et[size_t(k)], -1}, {ev[size_t(k)], -1}});
    }
    // The bottom is seen from below, so its edges are taken last to first and reversed: for n = 4
    // it visits corners 0, 3, 2, 1. Its v axis is -y for the same reason, which turns the normal
    // to -z.
    std::vector<std::pair<int, int>> bottom, upper;
    for (int k = n - 1; k >= 0; k--)
        bottom.push_back({eb[size_t(k)], -1});
    for (int k = 0; k < n; k++)
        upper.push_back({et[size_t(k)], 1});
    const double o[3] = {0, 0, 0};
    add_face(o, x, my, bottom);
    add_face(top, x, y, upper);
    const int32_t nfaces[1] = {int32_t(face_ids.size())};
    const int solid = bench_entry(s, BREPSOL, create_bsolid(2400, 1, 1, nfaces, face_ids.data()));
    s.gco_data[solid].header->usage = 'n';
    for (int32_t id : face_ids)
        static_cast<face *>(s.gco_data[id].entity)->solid = solid;
    // This walks the whole store, so every entry must have a header, and a vertex that was there
    // before would be given this solid too; start from an empty store. The time grows with the
    // square of n, as each of the 2n vertices scans all 10n + 5 entries.
    for (int id = 0; id < s.num_ents; id++) {
        if (s.gco_data[id].header->entity_type != VERTEX)
            continue;
        vertex *vr = static_cast<vertex *>(s.gco_data[id].entity);
        vr->solid = solid;
        std::vector<int32_t> list;
        for (int e = 0; e < s.num_ents; e++)
            if (s.gco_data[e].header->entity_type == EDGE) {
                const edge *ed = static_cast<const edge *>(s.gco_data[e].entity);
                if (ed->vertid[0] == id || ed->vertid[1] == id)
                    list.push_back(e);
            }
        // Three edges meet at each corner: two along its rim and one upright.
        vr->ncurves = int(list.size());
        vr->edgelist = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (list.size() + 1)));
        for (size_t i = 0; i < list.size(); i++)
            vr->edgelist[i] = list[i];
    }
    // This needs the edges and directions of each loop in place. On a failure the caller gets -1
    // instead of an id, and the entries made so far stay in the store.
    for (int32_t id : face_ids)
        if (make_face_curvelist(s.gco_data, s.num_ents, id) != 0)
            return -1;
    return solid;
}

#endif
