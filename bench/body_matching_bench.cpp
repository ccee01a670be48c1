// Matching an NX body of some 2,000 faces to the store: an open solid of
// 45 x 45 squares written into the kernel face by face and sewn into one
// sheet, every face and edge carrying its store identity, made an NX body;
// each iteration forgets the matches and matches the body's edges and
// faces again. Reports NX faces per second.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "nx_write/core/body_matching.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "parasolid/write/ps_open_solid_writer.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/support/store/brep_solid_fixtures.h"

#include <cstdio>
#include <vector>

namespace {

struct MatchingBody {
    gco_block store{};
    tag_t body = NULL_TAG;
    int faces = 0, first = 0, last = 0;
};

MatchingBody &matching_body()
{
    static MatchingBody m;
    if (m.body != NULL_TAG)
        return m;
    set_default_translator_options();
    reset_run_log_state();
    translator_options.scale_factor = 1000;
    translator_options.units_factor = 1;
    translator_options.brep_prep = 1111;
    kernel_test_reset();
    nx_test_reset();
    reset_ps_kernel_environment();
    define_ps_attribute_tags();
    init_gco_block(&m.store, 1);
    make_flat_grid_fixture(&m.store, 45);
    std::vector<int> tags(20000, 0);
    int n = 0, made = 0, failed = 0;
    put_open_solid_ps(m.store.gco_data, 0, tags.data(), 20000, &n, &made, &failed);
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("/tmp/qx_body_matching_bench.prt", UF_PART_METRIC, &part);
    if (n == 1)
        UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(tags[0]), &m.body);
    m.faces = made;
    get_brep_id_range(m.store.gco_data, 0, &m.first, &m.last);
    return m;
}

void BM_MatchBodyFacesEdges(benchmark::State &state)
{
    MatchingBody &m = matching_body();
    if (m.body == NULL_TAG) {
        state.SkipWithError("the grid did not become one body");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int id = 0; id < m.store.num_ents; id++)
            m.store.gco_data[id].tg_id = -1;
        state.ResumeTiming();
        match_body_faces_edges_ug(m.body, ps_attribute_definitions.entity_id, 0, m.store.gco_data, m.first, m.last);
    }
    state.counters["faces"] = m.faces;
    state.counters["faces_per_s"] =
        benchmark::Counter(static_cast<double>(m.faces) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchBodyFacesEdges)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
