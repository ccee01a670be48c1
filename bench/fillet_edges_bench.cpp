// Reads a smart solid of 50 fillet steps whose local solid holds 2,004
// faces (334 blocks of 6), each fillet picking one vertical edge of its own
// block, through the CSG pass as v4read_vo2406 does with smart. Reports the
// pass time, the faces read per step (the face reader's lines divided by
// the steps; each step reads the picked faces and the faces of the box
// where they meet, each once) and the edges found. The Open CASCADE peer
// (fillet_edges_occt.cpp) finds the same edges as the edges shared by two
// faces of a compound of the same blocks, through its edge-to-face map.
#include <benchmark/benchmark.h>

#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/cat_model_fillets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#ifdef QX_HAVE_OCCT
int occt_shared_edges(int blocks, int picks);
#endif

namespace {
enum { BLOCKS = 334, STEPS = 50 };

std::string write_model(void)
{
    tmw_model m = tmw_example_model("BENCH FILLETS", TMW_AIX, 1.0);
    // One block primitive; its local solid lists the faces of every block.
    const double size[3] = {20, 20, 10};
    std::vector<int> faces;
    const double lo0[3] = {0, 0, 0};
    tmw_faced_block first = tmw_add_faced_block(m, "BLK", lo0, size);
    faces = first.faces;
    for (int b = 1; b < BLOCKS; ++b) {
        const double lo[3] = {30.0 * (b % 20), 30.0 * (b / 20), 0};
        tmw_faced_block other = tmw_add_faced_block(m, "B" + std::to_string(b), lo, size);
        faces.insert(faces.end(), other.faces.begin(), other.faces.end());
    }
    std::vector<int> indexes;
    for (size_t k = 0; k < faces.size(); ++k)
        indexes.push_back(int(k) + 1);
    tmw_faced_block all = first;
    all.faces = faces;
    all.part = tmw_add_local_part(m, faces, {{0, indexes}});
    tmw_csg_solid_spec s;
    s.name = "FILBENCH";
    s.mass = false;
    std::vector<int> tree, operands = {all.primitive};
    std::vector<tmw_csg_local_spec> locals = {{{1}, {all.primitive}, {all.part}}};
    for (int k = 0; k < STEPS; ++k) {
        // Fillet k rounds the (-x, -y) edge of block k + 1.
        const int base = 6 * (k + 1);
        tmw_fillet_item it;
        it.type = 2;
        it.v1 = 1;
        const int f = tmw_add_block_feature(m, "F" + std::to_string(k), 26, all, {{base + 4, base + 2}},
                                            tmw_fillet_values_sub({{it}}, m.form));
        operands.push_back(f);
        std::vector<int> t(size_t(k + 1), 0x800B);
        for (int o = 1; o <= k + 2; ++o)
            t.push_back(o);
        locals.push_back({t, operands, {all.part}});
        tree = t;
    }
    s.tree = tree;
    s.operands = operands;
    tmw_chain_first(m, tmw_add_csg_smart_solid(m, s, locals, false));
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    char path[] = "/tmp/qx_fillet_edges_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return "";
    close(fd);
    return tmw_write(f, path) ? path : "";
}

size_t count_in(const char *path, const char *what)
{
    FILE *f = fopen(path, "r");
    if (!f)
        return 0;
    char line[512];
    size_t n = 0;
    while (fgets(line, sizeof line, f))
        n += strstr(line, what) != nullptr;
    fclose(f);
    return n;
}

void BM_FilletEdgeSearch(benchmark::State &state)
{
    static const std::string path = write_model();
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    const std::string log = path + ".log";
    long edges = 0, fillets = 0;
    size_t faces_read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_run_log_state();
        FILE *sink = fopen(log.c_str(), "w");
        g_run_log.progress_file = sink;
        g_run_log.screen_print_enabled = 0;
        set_default_translator_options();
        reset_selection_masks_cat();
        translator_options.smart_solids = 1;
        free(current_model_path);
        current_model_path = strdup(path.c_str());
        char title[CAT_TITLE_SIZE] = "";
        gco_block store{};
        if (open_cat_model("MODEL   ", title, path.c_str(), 1) != 0) {
            state.SkipWithError("model not opened");
            break;
        }
        init_gco_block(&store, 1);
        state.ResumeTiming();
        get_cat_gco(&store);
        state.PauseTiming();
        edges = fillets = 0;
        for (int id = 0; id < store.num_ents; ++id) {
            const gco_data &e = store.gco_data[id];
            if (!e.header || e.header->entity_type != PRIMSOL || !e.entity)
                continue;
            const psol *p = static_cast<const psol *>(e.entity);
            if (p->psol_type == 23) {
                ++fillets;
                edges += static_cast<const pfill *>(p->prim)->info->num_edges;
            }
        }
        close_cat_model(title);
        free_gco_block(&store);
        g_run_log.progress_file = nullptr;
        fclose(sink);
        faces_read = count_in(log.c_str(), "Catia face entity");
        state.ResumeTiming();
    }
    if (fillets != STEPS || edges != STEPS)
        state.SkipWithError("the fillets or their edges were not all found");
    state.counters["fillets"] = double(fillets);
    state.counters["edges"] = double(edges);
    state.counters["faces_read_per_step"] = double(faces_read) / STEPS;
    unlink(log.c_str());
}

#ifdef QX_HAVE_OCCT
void BM_FilletEdgeSearchOcct(benchmark::State &state)
{
    int found = 0;
    for (auto _ : state)
        found = occt_shared_edges(BLOCKS, STEPS);
    state.counters["edges"] = double(found);
}
BENCHMARK(BM_FilletEdgeSearchOcct)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
}  // namespace

BENCHMARK(BM_FilletEdgeSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
