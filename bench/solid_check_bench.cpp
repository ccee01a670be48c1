// The face self-intersection check on plane faces of 10 to 1,000 straight
// edges (a regular polygon, its corners jittered), and the whole solid
// check on prisms of 100 to 10,000 faces; edges per second are reported as
// counters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/check/curve_segment_tree.h"
#include "brep/check/face_self_intersection.h"
#include "brep/check/solid_check.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/check/plane_loop_faces.h"

namespace {

// The polygon face is built once; every iteration then makes a segment tree per edge curve, runs
// the check over them and frees them, so the tree building is part of the measured time.
void BM_FaceSelfIntersection(benchmark::State &state)
{
    set_default_translator_options();
    const int n = static_cast<int>(state.range(0));
    plane_loop_face p;
    std::vector<double> xy;
    for (int k = 0; k < n; k++) {
        // The radius stays within 99.5 and 100.5 while the angle only grows, so the outline never
        // crosses itself. The jitter comes from a sine, not a random source, and is the same in
        // every run.
        const double a = 2 * 3.14159265358979 * k / n, r = 100.0 + 0.5 * std::sin(7.0 * k);
        xy.push_back(r * std::cos(a));
        xy.push_back(r * std::sin(a));
    }
    p.polygon(xy);
    gco_data *E = p.block.gco_data;
    const face *f = static_cast<const face *>(E[p.face_id].entity);
    for (auto _ : state) {
        std::vector<curve_segment_tree *> trees;
        for (int i = 0; i < n; i++) {
            // Trees are stored in the order of the face's edgeptr, so trees[i] belongs to the i-th
            // edge.
            const int curve = static_cast<const edge *>(E[f->edgeptr[i]].entity)->curvid;
            curve_segment_tree *t = nullptr;
            create_curve_segment_tree(E[curve].entity, STRING, &t);
            trees.push_back(t);
        }
        check_face_self_intersection(E, p.block.num_ents, p.face_id, trees.data(), 0.01);
        for (curve_segment_tree *t : trees)
            free_curve_segment_tree(t);
    }
    state.counters["edges_per_second"] =
        benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FaceSelfIntersection)->Arg(10)->Arg(100)->Arg(1000);

// A prism over a regular n-gon of radius 100 and height 10: n side faces
// and two caps, every edge a line, every face a plane.
struct prism_store : brep_test_store {
    int solid = -1;
    // Builds bottom up, since records refer to each other by entry number: vertices, edges, an
    // empty solid entry, the faces, then the solid's record and the vertices' edge lists. n must
    // be at least 3 for a real prism.
    explicit prism_store(int n)
    {
        add(POINT, nullptr);  // entry 0 is no topology
        std::vector<int> bot(n), top(n), eb(n), et(n), ev(n);
        for (int i = 0; i < n; i++) {
            const double a = 2 * 3.14159265358979 * i / n;
            const double p[3] = {100 * std::cos(a), 100 * std::sin(a), 0};
            const double q[3] = {p[0], p[1], 10};
            bot[i] = add(VERTEX, create_vertex(2300, p, 0, 0, nullptr));
            top[i] = add(VERTEX, create_vertex(2300, q, 0, 0, nullptr));
        }
        auto org = [&](int v) { return static_cast<const vertex *>(block.gco_data[v].entity)->org; };
        auto line = [&](int a, int b) {
            const double *p = org(a), *q = org(b);
            const int c = add(STRING, create_string(302, p[0], p[1], p[2], q[0], q[1], q[2], 304));
            // Both face slots start at -1, meaning free; plane_face fills them as the faces are
            // made.
            const int32_t f[2] = {-1, -1}, v[2] = {a, b};
            return add(EDGE, create_edge(2200, c, 2, f, v));
        };
        for (int i = 0; i < n; i++) {
            // The modulo closes the rings: with n = 98, edge 97 runs from corner 97 back to corner
            // 0.
            eb[i] = line(bot[i], bot[(i + 1) % n]);
            et[i] = line(top[i], top[(i + 1) % n]);
            ev[i] = line(bot[i], top[i]);
        }
        // The entry comes before its record because each face needs the solid's number, while the
        // record needs the finished list of faces.
        solid = add(BREPSOL, nullptr);
        std::vector<int32_t> faces;
        auto plane_face = [&](const double *o, const double *u, const double *v, const std::vector<int> &edges,
                              const std::vector<int> &senses) {
            // The normal is u x v, so the order and signs of the two directions decide which way a
            // face looks; the plane's offset is the normal times the origin o.
            const double nn[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const int s = add(
                PLANE, create_plane(2500, nn[0], nn[1], nn[2], nn[0] * o[0] + nn[1] * o[1] + nn[2] * o[2], o, u, v));
            face *f = create_face(2100, solid, s, 1, int(edges.size()), 1);
            f->nedges[0] = int(edges.size());
            for (size_t k = 0; k < edges.size(); k++) {
                f->edgeptr[k] = edges[k];
                f->direction[k] = senses[k];
            }
            const int id = add(FACE, f);
            faces.push_back(id);
            for (int e : edges) {
                edge *r = static_cast<edge *>(block.gco_data[e].entity);
                // The first face to use an edge takes slot 0, the next slot 1. Each edge here
                // serves exactly two faces: a ring edge a side and a cap, an upright two
                // neighbouring sides.
                r->faceid[r->faceid[0] < 0 ? 0 : 1] = id;
            }
        };
        const double z[3] = {0, 0, 1};
        for (int i = 0; i < n; i++) {
            const double *p = org(bot[i]), *q = org(bot[(i + 1) % n]);
            double u[3] = {q[0] - p[0], q[1] - p[1], 0};
            const double l = std::sqrt(u[0] * u[0] + u[1] * u[1]);
            u[0] /= l;
            u[1] /= l;
            // The loop goes along the bottom edge, up the next upright, back along the top and
            // down its own upright, hence the two -1 senses. With u along the bottom edge, u x z
            // points out of the prism.
            plane_face(p, u, z, {eb[i], ev[(i + 1) % n], et[i], ev[i]}, {1, 1, -1, -1});
        }
        const double o0[3] = {0, 0, 0}, o1[3] = {0, 0, 10}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, my[3] = {0, -1, 0};
        // Seen from above, the bottom cap must run the other way round: its edges are taken in
        // reverse order and each backwards, and x with -y gives a normal pointing down.
        std::vector<int> rb(eb.rbegin(), eb.rend());
        plane_face(o0, x, my, rb, std::vector<int>(size_t(n), -1));
        plane_face(o1, x, y, et, std::vector<int>(size_t(n), 1));
        const int32_t nf[1] = {int32_t(faces.size())};
        block.gco_data[solid].entity = create_bsolid(2400, 1, 1, nf, faces.data());
        for (int i = 0; i < n; i++) {
            // Three edges meet at each corner: the ring edge leaving it, the one arriving and the
            // upright. Adding n before the modulo keeps the index from going negative: for corner
            // 0 of 98 it gives 97.
            link(bot[i], {eb[i], eb[(i + n - 1) % n], ev[i]});
            link(top[i], {et[i], et[(i + n - 1) % n], ev[i]});
        }
    }
    // Replaces a vertex's edge list, which could not be given at creation because the edges did
    // not exist yet. The list is allocated with malloc to match the free used on the old one.
    void link(int v, const std::vector<int> &edges)
    {
        vertex *r = static_cast<vertex *>(block.gco_data[v].entity);
        std::free(r->edgelist);
        r->ncurves = int(edges.size());
        r->edgelist = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * edges.size()));
        for (size_t k = 0; k < edges.size(); k++)
            r->edgelist[k] = edges[k];
    }
};

void BM_CheckViewerTols(benchmark::State &state)
{
    set_default_translator_options();
    const int faces = static_cast<int>(state.range(0));
    // Two of the faces are caps, so 100 faces means a 98-sided prism. It is built once and checked
    // again in every iteration.
    prism_store p(faces - 2);
    for (auto _ : state) {
        const int got = check_viewer_tols(p.block.gco_data, p.block.num_ents, p.solid, 0.0025, 0.0025, 0.0025);
        benchmark::DoNotOptimize(got);
    }
    // Each side brings a bottom edge, a top edge and an upright: 100 faces have 3 x 98 = 294
    // edges.
    state.counters["edges_per_second"] =
        benchmark::Counter(3.0 * (faces - 2) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckViewerTols)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies the main function that runs every benchmark registered in the program.
BENCHMARK_MAIN();
