// The box section of a model view over 1 and 50 bodies: a row of blocks
// 20 mm apart, each cut by a box through every one of them, read into the
// store as the reader reads them (the bodies first, then the view), and
// create_body_rep_of_box_section timed on the store as the lightweight
// section reader hands it over. Its undo mark takes the part back after
// each run. Beside it Open CASCADE intersects the same blocks with the
// same box (BRepAlgoAPI_Common, section_box_occt.cpp). The time per body
// should not grow with the bodies.
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/views/section_bodies.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/support/nx/nx_part_builder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
double occt_box_common(int bodies);  // section_box_occt.cpp: the common volume, mm^3
#endif

namespace {

const double PITCH = 30;  // mm between the blocks' corners along x

struct scene {
    gco_block store{};
    std::vector<int> ids;
    std::vector<tag_t> tags;
    int view_id = 0;
    tag_t view = 0;
};

// N blocks [30 i, 30 i + 20] x [0, 20] x [0, 20] and the view entry.
bool make_scene(int n, scene *s)
{
    std::vector<nxb_object> rows;
    for (int i = 0; i < n; i++) {
        nxb_object block;
        block.type = NXB_FEATURE;
        block.feature = "BLOCK";
        block.values = {PITCH * i, 0, 0};
        block.texts = {"20", "20", "20"};
        rows.push_back(block);
    }
    std::vector<tag_t> features;
    const std::string path = "/tmp/qx_section_box_bench_" + std::to_string(n) + ".prt";
    std::remove(path.c_str());
    if (nxb_build_part(path, 1, rows, &features, false) != 0)
        return false;
    init_gco_block(&s->store, 100);
    int id = add_gco_entry(&s->store);
    s->store.gco_data[id].header = create_entity_header(HEADER_FIELDS, DESIGN, 0, 'm', 'y', 'y', 'n');
    for (tag_t f : features) {
        tag_t body = NULL_TAG;
        UF_MODL_ask_feat_body(f, &body);
        const int first = s->store.num_ents;
        if (RD_ps_solid_UG(body, 0, &s->store, nullptr, 0) != 0)
            return false;
        for (int k = first; k < s->store.num_ents; k++)
            if (s->store.gco_data[k].header != nullptr && s->store.gco_data[k].header->entity_type == BREPSOL) {
                s->ids.push_back(k);
                s->tags.push_back(body);
            }
    }
    UF_VIEW_ask_tag_of_view_name("Top", &s->view);
    s->view_id = add_gco_entry(&s->store);
    s->store.gco_data[s->view_id].header = create_entity_header(HEADER_FIELDS, VIEW_3D, 0, 'm', 'y', 'y', 'n');
    return (int)s->ids.size() == n;
}

void BM_BoxSection(benchmark::State &state)
{
    const int n = (int)state.range(0);
    translator_options.units_factor = 1;
    scene s;
    if (!make_scene(n, &s)) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    // The box [x0 + 5, x1 - 5] x [5, 15] x [-5, 10] over the whole row.
    const double x0 = 5, x1 = PITCH * (n - 1) + 15;
    const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double origins[18] = {x1, 10, 2.5, x0, 10, 2.5, 10, 15, 2.5, 10, 5, 2.5, 10, 10, 10, 10, 10, -5};
    const double normals[18] = {1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1};
    const double lengths[3] = {x1 - x0, 10, 15};
    section_targets targets;
    targets.ids = s.ids.data();
    targets.tags = s.tags.data();
    targets.count = n;
    const int base = s.store.num_ents;
    for (auto _ : state) {
        s.store.num_ents = s.view_id;
        create_body_rep_of_box_section(s.view, s.view_id, &s.store, axes, origins, normals, lengths, targets, 1, 186,
                                       1);
        state.PauseTiming();
        if (s.store.num_ents - base < n)
            state.SkipWithError("not every body gave its piece");
        for (int k = s.store.num_ents - 1; k > s.view_id; k--)
            delete_gco_entity(s.store.gco_data, k);
        s.store.num_ents = base;
        state.ResumeTiming();
    }
    state.counters["bodies"] = n;
    state.counters["s_per_body"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    free_gco_block(&s.store);
    UF_PART_close_all();
}

#ifdef QX_HAVE_OCCT
void BM_OcctBoxCommon(benchmark::State &state)
{
    const int n = (int)state.range(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(occt_box_common(n));
    state.counters["bodies"] = n;
    state.counters["s_per_body"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctBoxCommon)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_BoxSection)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    UF_initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UF_terminate();
    return 0;
}
