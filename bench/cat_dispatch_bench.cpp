// The entity dispatch over a store of 100,000 lines (two-point strings, as
// the NX reader stores them), each with a TAG and a CATIA colour: every
// line written, identified, coloured and reported in one model. The work
// files go to the system's temporary directory, the model to a temporary
// file removed afterwards; peak memory is the process's resident peak.
#include <benchmark/benchmark.h>

#include "bench/peak_rss.h"

#include "catia4_write/file/model_routines.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/file/model_file_writer.h"
#include "frame/log/run_log.h"
#include "catia4_write/entities/element_id_map.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void make_line_store(gco_block *store, int n)
{
    init_gco_block(store, 5);
    expand_gco_block(store, n);
    for (int i = 0; i < n; i++) {
        gco_data &e = store->gco_data[i];
        e = gco_data{i, -1, nullptr, nullptr, nullptr, nullptr};
        e.header = create_entity_header(HEADER_FIELDS, STRING, 1 + i % 200, 'm', 'y', 'y', 'n');
        e.entity = create_string(302, double(i), 0.0, 0.0, double(i), 10.0, 5.0, 304);
        add_colour_attribute(store->gco_data, i, 1, 1 + i % 125);
        std::string tag = "LINE_" + std::to_string(i);
        add_text_attribute(store->gco_data, i, ATTR_TAG, "TAG", tag.c_str());
    }
    store->num_ents = n;
}

void BM_DispatchLines(benchmark::State &state)
{
    const int n = int(state.range(0));
    gco_block store;
    make_line_store(&store, n);
    char path[] = "/tmp/qx_cat_dispatch_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0)
        close(fd);
    FILE *null_log = fopen("/dev/null", "w");
    g_run_log.progress_file = null_log;
    for (auto _ : state) {
        cat_write_state *ws = create_cat_write_state();
        ws->opts.use_tag = 1;
        int ier = 0, ok = 0, code = 0, model = 1, count = 1, updated = 0;
        cat_logon_wr(ws, "MODEL   ", "", "catia", "", &ier);
        allocate_cat_model_file(ws, ws->logon_name, path, nullptr, &ok, &code);
        double dim = 10000, units = 1, space = 0;
        cat_create_model_wr(ws, &model, &dim, &units, &space, &space, &ier);
        cat_entity_pass pass = {};
        pass.mode = CAT_WORKSPACE_MASTER;
        pass.usage_filter = 1;
        int written = 0, errors = 0;
        wr_entity_catia(ws, &model, &store, &pass, &written, &errors);
        if (ier == 0)
            cat_close_model_wr(ws, &model, path, "BENCH", &count, &updated, &ier);
        free_cat_write_state(&ws);
        free_catia_tgid_map();
        if (written != n || errors != 0 || ier != 0) {
            state.SkipWithError("lines not written");
            break;
        }
    }
    g_run_log.progress_file = nullptr;
    fclose(null_log);
    remove(path);
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
}
BENCHMARK(BM_DispatchLines)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
