// Reads a smart solid of 50 draft steps whose local solid holds 2,004
// faces (334 blocks of 6), each draft picking the -x side of its own block
// about the block's bottom, through the CSG pass as v4read_vo2406 does with
// smart. Reports the pass time, the faces read into scratch entries per
// step (each step reads the picked face and the faces of its box, each
// once), the face reader's lines per step (those and the drafted face read
// for good) and the drafted faces found. The Open CASCADE peer
// (draft_faces_occt.cpp) finds the same faces as the faces of a compound
// of the same blocks on the picked face's plane within its box.
#include "bench/csg_steps_bench.h"
#include "catia4_read/csg/face_picks.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "tests/support/cat/cat_model_face_features.h"

#include <string>

#ifdef QX_HAVE_OCCT
int occt_drafted_faces(int blocks, int picks);
#endif

namespace {
enum { BLOCKS = 334, STEPS = 50 };

std::string write_model(void)
{
    return write_csg_steps_model("BENCH DRAFTS", "DRFBENCH", "qx_draft_faces_bench", BLOCKS, STEPS, 0x800C,
                                 [](tmw_model &m, const tmw_faced_block &all, int k) {
                                     // Draft k leans the -x side of block k + 1 about its bottom.
                                     const double up[3] = {0, 0, 1};
                                     const int base = 6 * (k + 1);
                                     m.elements.push_back(tmw_relimited_edge("N" + std::to_string(k), all.primitive, 3,
                                                                             base + 1, false, m.form));
                                     const int neutral = int(m.elements.size()) - 1;
                                     return tmw_add_face_feature(m, "D" + std::to_string(k), 28, all, {neutral},
                                                                 {base + 4}, 2, tmw_draft_values_sub(up, 5, m.form));
                                 });
}

void BM_DraftFaceSearch(benchmark::State &state)
{
    static const std::string path = write_model();
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    long faces = 0, drafts = 0;
    size_t faces_read = 0;
    int scratch_reads = 0;
    for (auto _ : state) {
        const bool read = read_csg_steps_model(
            state, path, [] { take_face_picks_reads(); },
            [&](const gco_block &store) {
                scratch_reads = take_face_picks_reads();
                faces = drafts = 0;
                for (int id = 0; id < store.num_ents; ++id) {
                    const gco_data &e = store.gco_data[id];
                    if (!e.header || e.header->entity_type != PRIMSOL || !e.entity)
                        continue;
                    const psol *p = static_cast<const psol *>(e.entity);
                    if (p->psol_type == 24) {
                        ++drafts;
                        faces += static_cast<const pdrft *>(p->prim)->info->num_faces;
                    }
                }
            },
            &faces_read);
        if (!read)
            break;
    }
    if (drafts != STEPS || faces != STEPS)
        state.SkipWithError("the drafts or their faces were not all found");
    state.counters["drafts"] = double(drafts);
    state.counters["faces"] = double(faces);
    state.counters["scratch_reads_per_step"] = double(scratch_reads) / STEPS;
    state.counters["face_lines_per_step"] = double(faces_read) / STEPS;
}

#ifdef QX_HAVE_OCCT
void BM_DraftFaceSearchOcct(benchmark::State &state)
{
    int found = 0;
    for (auto _ : state)
        found = occt_drafted_faces(BLOCKS, STEPS);
    state.counters["faces"] = double(found);
}
BENCHMARK(BM_DraftFaceSearchOcct)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
}  // namespace

BENCHMARK(BM_DraftFaceSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
