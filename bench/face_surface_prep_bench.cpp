// The face preparation for CATIA V4 (the face curve pass, then the face
// surface pass; and the surface pass alone) over stores of 1,000, 10,000,
// 50,000 and 100,000 faces: each pair of faces shares one bicubic NURBS
// psurface of two patches (so half the faces take the shared-surface road),
// every face a loop of four straight u,v curves across the patch boundary.
// Reported as the time of the whole pass and faces per second; linear work
// shows as a steady rate.
#include <benchmark/benchmark.h>

#include <vector>

#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/face_curve_preparation.h"
#include "catia4_write/solids/face_surface_preparation.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/brep_test_store.h"

namespace {

pcurve *uv_line(double u0, double v0, double u1, double v1)
{
    const double p[8] = {u0, v0, 0, 1, u1, v1, 0, 1}, k[2] = {0, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 1, 2, p, k, origin, 0, range, 0, 0, 0, 0, 0);
}

void fill(brep_test_store &st, int faces)
{
    const double uk[] = {0, 0, 0, 2, 2, 2, 5, 5, 5}, vk[] = {0, 0, 0, 4, 4, 4}, origin[3] = {0, 0, 0};
    std::vector<double> poles;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 7; c++)
            poles.insert(poles.end(), {c * 5.0 / 6, r * 4.0 / 3, 0.1 * c * r, 1});
    int surf = -1;
    for (int i = 0; i < faces; i++) {
        if (i % 2 == 0)
            surf = st.add(PSURFACE,
                          create_psurface(802, 3, 3, 7, 4, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
        const double u0 = i % 2 ? 2.5 : 0.5, u1 = i % 2 ? 4.5 : 3.0;
        face *f = create_face(2100, 0, surf, 1, 4, 1);
        f->nedges[0] = 4;
        const double c[8] = {u0, 1, u1, 1, u1, 3, u0, 3};
        for (int k = 0; k < 4; k++) {
            const int j = (k + 1) % 4;
            f->edgeptr[k] = 0;
            f->direction[k] = 1;
            f->edgecurve[k] = uv_line(c[2 * k], c[2 * k + 1], c[2 * j], c[2 * j + 1]);
        }
        st.add(FACE, f);
    }
}

void run_passes(benchmark::State &state, bool curves)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    catia_prep_model_dim = 1000.0;
    run_log_set_all_levels(0);
    const int faces = (int)state.range(0);
    // One iteration: the passes change the store they run on.
    brep_test_store st;
    fill(st, faces);
    for (auto _ : state) {
        int errors = 0;
        if (curves)
            benchmark::DoNotOptimize(prep_face_curves_catia(&st.block, &errors));
        benchmark::DoNotOptimize(prep_face_surfaces_catia(&st.block, &errors));
    }
    state.SetItemsProcessed(state.iterations() * faces);
}

void BM_PrepFaceSurfaces(benchmark::State &state)
{
    run_passes(state, false);
}
void BM_PrepFaces(benchmark::State &state)
{
    run_passes(state, true);
}
}  // namespace

BENCHMARK(BM_PrepFaces)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrepFaceSurfaces)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
