// Reads a smart solid of 50 fillet steps whose local solid holds 2,004
// faces (334 blocks of 6), each fillet picking one vertical edge of its own
// block, through the CSG pass as v4read_vo2406 does with smart. Reports the
// pass time, the faces read per step (the face reader's lines divided by
// the steps; each step reads the picked faces and the faces of the box
// where they meet, each once) and the edges found. The Open CASCADE peer
// (fillet_edges_occt.cpp) finds the same edges as the edges shared by two
// faces of a compound of the same blocks, through its edge-to-face map.
#include "bench/csg_steps_bench.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "tests/support/cat/cat_model_fillets.h"

#include <string>

#ifdef QX_HAVE_OCCT
int occt_shared_edges(int blocks, int picks);
#endif

namespace {
enum { BLOCKS = 334, STEPS = 50 };

std::string write_model(void)
{
    return write_csg_steps_model("BENCH FILLETS", "FILBENCH", "qx_fillet_edges_bench", BLOCKS, STEPS, 0x800B,
                                 [](tmw_model &m, const tmw_faced_block &all, int k) {
                                     // Fillet k rounds the (-x, -y) edge of block k + 1.
                                     const int base = 6 * (k + 1);
                                     tmw_fillet_item it;
                                     it.type = 2;
                                     it.v1 = 1;
                                     return tmw_add_block_feature(m, "F" + std::to_string(k), 26, all,
                                                                  {{base + 4, base + 2}},
                                                                  tmw_fillet_values_sub({{it}}, m.form));
                                 });
}

void BM_FilletEdgeSearch(benchmark::State &state)
{
    static const std::string path = write_model();
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    long edges = 0, fillets = 0;
    size_t faces_read = 0;
    for (auto _ : state) {
        const bool read = read_csg_steps_model(
            state, path, nullptr,
            [&](const gco_block &store) {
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
            },
            &faces_read);
        if (!read)
            break;
    }
    if (fillets != STEPS || edges != STEPS)
        state.SkipWithError("the fillets or their edges were not all found");
    state.counters["fillets"] = double(fillets);
    state.counters["edges"] = double(edges);
    state.counters["faces_read_per_step"] = double(faces_read) / STEPS;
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
