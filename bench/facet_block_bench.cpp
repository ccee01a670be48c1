// The facet block of the GCO dump file for a store of 1,000 whole surfaces
// (bicubic patches, each gridded, evaluated and cut into a fine and a
// coarse record): items per second; and for a prism of 1,000 planar faces
// (each face extracted, prepared and facetted fine and coarse): faces per
// second.
#include <benchmark/benchmark.h>

#include "bench/prism_solid.h"

#include <cmath>
#include <vector>

#include "brep/facets/ogl_fsurfs_block.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

void fill_patch_store(gco_block *store, int count)
{
    init_gco_block(store, 1);
    std::vector<double> poles;
    const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0};
    for (int k = 0; k < count; k++) {
        poles.clear();
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) {
                const double x = i * 10.0, y = j * 10.0;
                poles.insert(poles.end(), {x + 40.0 * k, y, 3.0 * std::sin(0.7 * i + 0.3 * j + k), 1.0});
            }
        const int id = add_gco_entry(store);
        store->gco_data[id].he_id = id;
        store->gco_data[id].header = create_entity_header(HEADER_FIELDS, PSURFACE, 1, 'm', 'y', 'y', 'n');
        store->gco_data[id].entity =
            create_psurface(802, 3, 3, 4, 4, poles.data(), 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0);
    }
}

void set_facet_block_options(double tol)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    translator_options.surf_facet_tol = tol;
    g_run_log.progress_file = nullptr;
}

// The block built and freed once per iteration; its record count.
void build_facet_block_repeatedly(benchmark::State &state, gco_block *store)
{
    int records = 0;
    for (auto _ : state) {
        ogl_fsurf **surfaces = nullptr;
        int length = 0;
        build_ogl_fsurfs_block(store, &surfaces, &length);
        records = length;
        free_read_facet_block(&surfaces, length);
    }
    state.counters["records"] = records;
}

void BM_FacetBlockOfSurfaces(benchmark::State &state)
{
    set_facet_block_options(0.1);
    gco_block store{};
    const int count = int(state.range(0));
    fill_patch_store(&store, count);
    build_facet_block_repeatedly(state, &store);
    state.SetItemsProcessed(state.iterations() * count);
    free_gco_block(&store);
}
BENCHMARK(BM_FacetBlockOfSurfaces)->Arg(1000)->Unit(benchmark::kMillisecond);

// A store of one prism of 1,000 planar faces: every face extracted,
// prepared, initialised and facetted twice (fine and coarse).
void BM_FacetBlockOfFaces(benchmark::State &state)
{
    set_facet_block_options(0.01);
    gco_block store{};
    init_gco_block(&store, 1);
    const int faces = int(state.range(0));
    if (make_prism(store, faces - 2) < 0) {
        state.SkipWithError("prism not made");
        free_gco_block(&store);
        return;
    }
    build_facet_block_repeatedly(state, &store);
    state.counters["faces_per_s"] = benchmark::Counter(double(faces) * state.iterations(), benchmark::Counter::kIsRate);
    free_gco_block(&store);
}
BENCHMARK(BM_FacetBlockOfFaces)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
