// The seam split of a cylinder band with 200 holes: its two circles cut at
// the mid line (split_face_edges_seam), then the two halves assembled with
// every hole handed to the half that holds it (assemble_seam_split_faces).
// Goal: under 100 ms a split. And the faces that span a whole period
// (the fixtures' whole torus, torus with a hole and cylinder band), split
// by the solid's face validation and then facetted piece by piece at
// 0.01 mm: triangles and triangles per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "bench/bench_store.h"
#include "brep/check/face_validation.h"
#include "brep/facets/face_facets.h"
#include "brep/split/face_edge_seam_split.h"
#include "brep/check/seam_split_links.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "platform/os/math_constants.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// The band of the cylinder of radius 5 about z from z = 0 to 4 (u along
// the axis, v round it) with 20 x 10 small square holes; the face id.
int seam_bench_face(gco_block *s, int *surface)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const int surf = bench_store_add(s, CYLINDER, create_cylinder(3000, 5.0, o, x, z));
    *surface = surf;
    const int32_t none[2] = {-1, -1};
    std::vector<int> edges, senses, counts;
    std::vector<pcurve *> curves;
    // The two circles, each a loop of one edge with one vertex.
    for (int side = 0; side < 2; side++) {
        const double h = side == 0 ? 0.0 : 4.0;
        const double centre[3] = {0, 0, h}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, P[3] = {5, 0, h};
        const int c = bench_store_add(s, CONIC, create_conic(200, centre, 5.0, 0.0, 2 * QX_PI, frame));
        const int v = bench_store_add(s, VERTEX, create_vertex(2300, P, 0, 0, nullptr));
        const int32_t vs[2] = {v, v};
        const int e = bench_store_add(s, EDGE, create_edge(2200, c, 0, none, vs));
        vertex *vr = static_cast<vertex *>(s->gco_data[v].entity);
        free_vertex(&vr);
        const int32_t list[1] = {e};
        s->gco_data[v].entity = create_vertex(2300, P, 0, 1, list);
        pcurve *pc = nullptr;
        if (side == 0)
            create_uv_line_pcurve(0.0, 2 * QX_PI, 0.0, 0.0, &pc);
        else
            create_uv_line_pcurve(4.0, 0.0, 4.0, 2 * QX_PI, &pc);
        edges.push_back(e);
        senses.push_back(side == 0 ? -1 : 1);
        curves.push_back(pc);
        counts.push_back(1);
    }
    // The holes, walked clockwise in (u, v), away from the seam and the
    // mid line.
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 20; j++) {
            const double u = 0.2 + 0.36 * i + 0.18, v = 0.1 + (j < 10 ? 0.0 : QX_PI) + 0.3 * (j % 10) + 0.15;
            const double hu = 0.05, hv = 0.05;
            const std::array<double, 2> l[4] = {{u - hu, v - hv}, {u - hu, v + hv}, {u + hu, v + hv}, {u + hu, v - hv}};
            int verts[4];
            double P[4][3];
            for (int k = 0; k < 4; k++) {
                eval_gco_surface(s->gco_data, surf, 1, l[k].data(), P[k]);
                verts[k] = bench_store_add(s, VERTEX, create_vertex(2300, P[k], 0, 0, nullptr));
            }
            int es[4];
            for (int k = 0; k < 4; k++) {
                const double *a = P[k], *b = P[(k + 1) % 4];
                const int c = bench_store_add(s, STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
                const int32_t vs[2] = {verts[k], verts[(k + 1) % 4]};
                es[k] = bench_store_add(s, EDGE, create_edge(2200, c, 0, none, vs));
                pcurve *pc = nullptr;
                create_uv_line_pcurve(l[k][0], l[k][1], l[(k + 1) % 4][0], l[(k + 1) % 4][1], &pc);
                edges.push_back(es[k]);
                senses.push_back(1);
                curves.push_back(pc);
            }
            for (int k = 0; k < 4; k++) {
                vertex *vr = static_cast<vertex *>(s->gco_data[verts[k]].entity);
                free_vertex(&vr);
                const int32_t list[2] = {es[(k + 3) % 4], es[k]};
                s->gco_data[verts[k]].entity = create_vertex(2300, P[k], 0, 2, list);
            }
            counts.push_back(4);
        }
    face *f = create_face(2100, 0, surf, int(counts.size()), int(edges.size()), 1);
    for (size_t d = 0; d < counts.size(); d++)
        f->nedges[d] = counts[d];
    const int fid = s->num_ents;
    for (size_t k = 0; k < edges.size(); k++) {
        f->edgeptr[k] = edges[k];
        f->direction[k] = senses[k];
        f->edgecurve[k] = curves[k];
        edge *e = static_cast<edge *>(s->gco_data[edges[k]].entity);
        e->faceid[e->nface++] = fid;
    }
    return bench_store_add(s, FACE, f);
}

void BM_SeamSplitCylinderBandWith200Holes(benchmark::State &state)
{
    g_run_log.progress_file = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        gco_block s{};
        init_gco_block(&s, 1);
        int surf = -1;
        const int fid = seam_bench_face(&s, &surf);
        int cu = 0, cv = 0;
        double box[4];
        check_gco_surface_closed(s.gco_data, surf, &cu, &cv, box);
        state.ResumeTiming();
        int made = 0, ids[8];
        const int dir = cu ? 1 : 2;
        if (split_face_edges_seam(&s, fid, dir, box) != 0 ||
            assemble_seam_split_faces(&s, fid, 0, cu, cv, box, &made, ids, 8) != 0 || made != 1)
            state.SkipWithError("the split failed");
        state.PauseTiming();
        free_gco_block(&s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SeamSplitCylinderBandWith200Holes)->Unit(benchmark::kMillisecond);

const char *const kFullPeriodFaces[] = {"torus_whole", "torus_hole", "cyl_two_circles"};

void BM_FacetFullPeriodFacesAfterTheSplit(benchmark::State &state)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    translator_options.surf_facet_tol = 0.01;
    g_run_log.progress_file = nullptr;
    gco_block s{};
    init_gco_block(&s, 1);
    make_brep_fixture(kFullPeriodFaces[state.range(0)], &s);
    int solid = -1;
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header && s.gco_data[id].header->entity_type == OPENSOL)
            solid = id;
    if (solid < 0 || validate_solid_faces_block(&s, solid) != 0) {
        state.SkipWithError("the split failed");
        free_gco_block(&s);
        return;
    }
    const brep *b = static_cast<const brep *>(s.gco_data[solid].entity);
    const std::vector<int> faces(b->faceid, b->faceid + b->nfaces[0]);
    long triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (int f : faces) {
            ogl_fsurf r;
            init_ogl_fsurf(&r);
            if (create_ogl_face_facets(s.gco_data, f, &r) != 0)
                state.SkipWithError("a face was not facetted");
            triangles += r.nfacets;
            free_ogl_fsurf(&r);
        }
    }
    state.counters["faces"] = double(faces.size());
    state.counters["triangles"] = double(triangles);
    state.counters["triangles_per_s"] =
        benchmark::Counter(double(triangles) * state.iterations(), benchmark::Counter::kIsRate);
    free_gco_block(&s);
}
BENCHMARK(BM_FacetFullPeriodFacesAfterTheSplit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
