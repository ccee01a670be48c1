// The surface check of bodies read back from the kernel on 1,002 faces:
// 167 frustums (radii 3 and 1.5 mm, height 4 mm; the side four rational
// quarters, two plane ends: the B-rep fixture psurf_cone) made bodies of the
// kernel and read into one store, then every face checked (its grid-line
// points made, each moved onto the kernel face, its edges sampled and
// moved onto the kernel edges). Timed at the default facet tolerance (0.01 mm) and at a
// tenth of it; reported: check points stored per second and per face, so
// that the time can be read against the number of points.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "parasolid/read/ps_body_reader.h"
#include "parasolid/read/ps_surface_check.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"

#include <string>
#include <vector>

namespace {

const int CHECK_BODIES = 167;

// The store of the read cylinders, made once per process.
struct CheckBenchStore {
    gco_block block;
    std::vector<int> faces;
    bool ok = false;
    CheckBenchStore()
    {
        init_gco_block(&block, 0);
        kernel_test_reset();
        translator_option_state &o = translator_options;
        o.scale_factor = 1000;
        o.units_factor = 1;
        o.mergen = 1;
        o.draft_mode = -1;
        o.entity_mask[7] = o.entity_mask[8] = 1;
        o.surf_check = 0;
        gco_block fixture;
        init_gco_block(&fixture, 0);
        ok = make_brep_fixture("psurf_cone", &fixture) == 0;
        for (int i = 0; i < CHECK_BODIES && ok; i++) {
            std::vector<int> bodies;
            std::string why;
            int merged = 0;
            ok = make_store_bodies(&fixture, &bodies, &why) == 0 && bodies.size() == 1 &&
                 RD_body(bodies[0], &block, &merged) == 0;
        }
        free_gco_block(&fixture);
        for (int id = 0; id < block.num_ents; id++)
            if (block.gco_data[id].header && block.gco_data[id].he_id >= 0 &&
                block.gco_data[id].header->entity_type == FACE)
                faces.push_back(id);
    }
};

CheckBenchStore &check_store()
{
    static CheckBenchStore s;
    return s;
}

// Every FACET_POINT left by the last pass removed; the count removed.
long clear_check_points(gco_block &b)
{
    long points = 0;
    for (int id = 0; id < b.num_ents; id++) {
        attributes *list = b.gco_data[id].attributes;
        if (!list)
            continue;
        for (int r = 0; r < list->count; r++)
            if (list->items[r].code == ATTR_FACET_POINT)
                points += b.gco_data[id].header->entity_type == FACE ? 1 : list->items[r].count / 3;
        delete_attributes_by_code(b.gco_data, id, ATTR_FACET_POINT);
    }
    return points;
}

// state.range(0): the facet tolerance in micrometres.
void BM_SurfCheck(benchmark::State &state)
{
    CheckBenchStore &s = check_store();
    if (!s.ok || s.faces.size() < 1000) {
        state.SkipWithError("the cylinders could not be read");
        return;
    }
    reset_run_log_state();
    long points = 0;
    for (auto _ : state) {
        translator_options.surf_facet_tol = state.range(0) * 1e-3;
        for (int id : s.faces)
            surf_check_face_ps(s.block.gco_data, id);
        state.PauseTiming();
        points += clear_check_points(s.block);
        state.ResumeTiming();
    }
    state.counters["faces"] = double(s.faces.size());
    state.counters["points_per_face"] = double(points) / double(state.iterations()) / double(s.faces.size());
    state.counters["points_per_s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SurfCheck)->Arg(10)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
