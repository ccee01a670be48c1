// Face facetting to a chordal tolerance: the fixtures' plate with a hole,
// cylinder, cone and torus patches and the trimmed twisted patch, each
// facetted as a store face by create_ogl_face_facets and, with Open
// CASCADE installed, the same faces made from the same parameters meshed
// by BRepMesh_IncrementalMesh at that absolute linear deflection (one
// thread), at 0.01 and 0.001 mm. Per face (argument 0 to 4) and in total
// (argument 5): triangles, triangles and faces per second, and the largest
// distance of a triangle centroid from the surface.
#include <benchmark/benchmark.h>

#include "brep/facets/face_facets.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_projection.h"
#include "tests/support/store/brep_fixtures.h"

#ifdef QX_HAVE_OCCT
#include "bench/facet_occt.h"
#endif

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char *const kFacetBenchFaces[] = {"plate_hole", "cyl_patch", "cone_patch", "torus_patch", "psurf_trimmed"};
const int kFacetBenchKinds = 5;

struct facet_bench_face {
    gco_block block;
    int face = -1;
};

// The fixture's face in a store of its own.
void make_facet_bench_face(int kind, facet_bench_face *out)
{
    init_gco_block(&out->block, 1);
    make_brep_fixture(kFacetBenchFaces[kind], &out->block);
    for (int id = 0; id < out->block.num_ents && out->face < 0; id++) {
        const gco_data &e = out->block.gco_data[id];
        if (e.header && e.entity && (e.header->entity_type == OPENSOL || e.header->entity_type == BREPSOL))
            out->face = static_cast<const brep *>(e.entity)->faceid[0];
    }
}

double facet_bench_tolerance(int64_t index)
{
    return index == 0 ? 0.01 : 0.001;
}

void set_facet_bench_options(double tol)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    translator_options.surf_facet_tol = tol;
    g_run_log.progress_file = nullptr;
}

// Largest distance of a triangle centroid from the face's surface.
double facet_bench_deviation(facet_bench_face &f, const ogl_fsurf &r)
{
    const int surface = static_cast<const face *>(f.block.gco_data[f.face].entity)->surfid;
    double worst = 0;
    for (int k = 0; k < r.nfacets; k++) {
        const int32_t *t = r.facets[k].loops + 1;
        double g[3], out9[9], uv[2];
        for (int q = 0; q < 3; q++)
            g[q] = (r.points[3 * t[0] + q] + r.points[3 * t[1] + q] + r.points[3 * t[2] + q]) / 3;
        if (project_point_to_gco_surface(g, f.block.gco_data, surface, 1e-10, 0, 1, out9, uv) == 0)
            worst = std::max(worst, std::hypot(g[0] - out9[0], g[1] - out9[1], g[2] - out9[2]));
    }
    return worst;
}

void set_facet_bench_counters(benchmark::State &state, long triangles, long done, double worst, double tol)
{
    state.counters["triangles"] = double(triangles);
    state.counters["triangles_per_s"] =
        benchmark::Counter(double(triangles) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["faces_per_s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
    state.counters["centroid_deviation"] = worst;
    state.counters["tolerance"] = tol;
}

void BM_FacetFacesOurs(benchmark::State &state)
{
    const double tol = facet_bench_tolerance(state.range(1));
    set_facet_bench_options(tol);
    const int first = state.range(0) < kFacetBenchKinds ? int(state.range(0)) : 0;
    const int last = state.range(0) < kFacetBenchKinds ? first + 1 : kFacetBenchKinds;
    std::vector<facet_bench_face> faces(size_t(last - first));
    for (int k = first; k < last; k++)
        make_facet_bench_face(k, &faces[size_t(k - first)]);
    long triangles = 0, done = 0;
    for (auto _ : state) {
        triangles = 0;
        for (facet_bench_face &f : faces) {
            ogl_fsurf r;
            init_ogl_fsurf(&r);
            if (create_ogl_face_facets(f.block.gco_data, f.face, &r) != 0)
                state.SkipWithError("a face was not facetted");
            triangles += r.nfacets;
            free_ogl_fsurf(&r);
            done++;
        }
    }
    double worst = 0;
    for (facet_bench_face &f : faces) {
        ogl_fsurf r;
        init_ogl_fsurf(&r);
        create_ogl_face_facets(f.block.gco_data, f.face, &r);
        worst = std::max(worst, facet_bench_deviation(f, r));
        free_ogl_fsurf(&r);
        free_gco_block(&f.block);
    }
    set_facet_bench_counters(state, triangles, done, worst, tol);
}
BENCHMARK(BM_FacetFacesOurs)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);

#ifdef QX_HAVE_OCCT
void BM_FacetFacesOcct(benchmark::State &state)
{
    const double tol = facet_bench_tolerance(state.range(1));
    const int first = state.range(0) < kFacetBenchKinds ? int(state.range(0)) : 0;
    const int last = state.range(0) < kFacetBenchKinds ? first + 1 : kFacetBenchKinds;
    std::vector<occt_bench_face *> faces;
    for (int k = first; k < last; k++)
        faces.push_back(make_occt_bench_face(k));
    long triangles = 0, done = 0;
    for (auto _ : state) {
        triangles = 0;
        for (occt_bench_face *f : faces) {
            triangles += occt_mesh_bench_face(f, tol);
            done++;
        }
    }
    double worst = 0;
    for (occt_bench_face *f : faces) {
        worst = std::max(worst, occt_bench_centroid_deviation(f));
        free_occt_bench_face(f);
    }
    set_facet_bench_counters(state, triangles, done, worst, tol);
}
BENCHMARK(BM_FacetFacesOcct)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
