// The FSOL2 reader on a cylinder facetted into about 200,000 facets: the
// re-facetting through the stand-in, the per-face vertex reads and the
// grid-hashed merging of the vertex copies. The facet count is reported.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/store/store.h"
#include "nx_read/core/facet_readers.h"
#include "platform/kernel/kernel_transmit.h"
#include "platform/nx/nx_test.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_facet.h"
#include "platform/nx/uf_obj.h"
#include "platform/nx/uf_part.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/nx_part_builder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The chord tolerance (mm) that gives the cylinder about 200,000 facets.
const double CHORD = 2.5e-5;

void facetted_body(benchmark::State &state)
{
    FILE *progress = tmpfile();
    reset_run_log_state();
    g_run_log.progress_file = progress;
    set_default_translator_options();
    nx_test_reset();
    kernel_test_reset();
    std::string xmt = "/tmp/nx_facetted_body_bench.xmt_txt", prt = "/tmp/nx_facetted_body_bench.prt";
    int body = kt::cylinder_solid(0.015, 0.02).body;
    kernel_transmit(xmt.c_str(), 1, &body);
    nxb_object row;
    row.type = 70;
    row.text = xmt;
    nxb_build_part(prt, 1, {row}, nullptr);
    UF_PART_close_all();
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    UF_PART_open(prt.c_str(), &part, &ls);
    UF_PART_free_load_status(&ls);
    tag_t solid = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(part, 70, &solid);
    UF_FACET_parameters_t p;
    UF_FACET_ask_default_parameters(&p);
    p.specify_surface_tolerance = true;
    p.surface_dist_tolerance = CHORD;
    p.surface_angular_tolerance = 0.5;
    p.specify_curve_tolerance = true;
    p.curve_dist_tolerance = CHORD;
    p.curve_angular_tolerance = 0.5;
    UF_FACET_set_default_parameters(&p);
    tag_t model = NULL_TAG;
    UF_FACET_facet_solid(solid, &p, &model);
    int facets = 0;
    gco_block store;
    init_gco_block(&store, 5);
    expand_gco_block(&store, 2);
    for (auto _ : state) {
        int rc = RD_facetted_body_UG(model, 1, store.gco_data, store.capacity, 0);
        fsol2 *rd = static_cast<fsol2 *>(store.gco_data[0].entity);
        if (rc != 0 || !rd) {
            state.SkipWithError("the FSOL2 read failed");
            break;
        }
        facets = rd->nfac;
        free_fsol2(&rd);
        store.gco_data[0].entity = nullptr;
    }
    state.counters["facets"] = facets;
    free_gco_block(&store);
    UF_PART_close_all();
    std::remove(xmt.c_str());
    std::remove(prt.c_str());
    fclose(progress);
}

BENCHMARK(facetted_body)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
