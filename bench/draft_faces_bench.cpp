// Reads a smart solid of 50 draft steps whose local solid holds 2,004
// faces (334 blocks of 6), each draft picking the -x side of its own block
// about the block's bottom, through the CSG pass as v4read_vo2406 does with
// smart. Reports the pass time, the faces read into scratch entries per
// step (each step reads the picked face and the faces of its box, each
// once), the face reader's lines per step (those and the drafted face read
// for good) and the drafted faces found. The Open CASCADE peer
// (draft_faces_occt.cpp) finds the same faces as the faces of a compound
// of the same blocks on the picked face's plane within its box.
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
#include "catia4_read/csg/face_picks.h"
#include "tests/support/cat_model_face_features.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#ifdef QX_HAVE_OCCT
int occt_drafted_faces(int blocks, int picks);
#endif

namespace {
enum { BLOCKS = 334, STEPS = 50 };

std::string write_model(void)
{
    tmw_model m = tmw_example_model("BENCH DRAFTS", TMW_AIX, 1.0);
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
    s.name = "DRFBENCH";
    s.mass = false;
    std::vector<int> tree, operands = {all.primitive};
    std::vector<tmw_csg_local_spec> locals = {{{1}, {all.primitive}, {all.part}}};
    const double up[3] = {0, 0, 1};
    for (int k = 0; k < STEPS; ++k) {
        // Draft k leans the -x side of block k + 1 about its bottom.
        const int base = 6 * (k + 1);
        m.elements.push_back(tmw_relimited_edge("N" + std::to_string(k), all.primitive, 3, base + 1, false, m.form));
        const int neutral = int(m.elements.size()) - 1;
        const int f = tmw_add_face_feature(m, "D" + std::to_string(k), 28, all, {neutral}, {base + 4}, 2,
                                           tmw_draft_values_sub(up, 5, m.form));
        operands.push_back(f);
        std::vector<int> t(size_t(k + 1), 0x800C);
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
    char path[] = "/tmp/qx_draft_faces_bench_XXXXXX";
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

void BM_DraftFaceSearch(benchmark::State &state)
{
    static const std::string path = write_model();
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    const std::string log = path + ".log";
    long faces = 0, drafts = 0;
    size_t faces_read = 0;
    int scratch_reads = 0;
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
        take_face_picks_reads();
        state.ResumeTiming();
        get_cat_gco(&store);
        state.PauseTiming();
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
        close_cat_model(title);
        free_gco_block(&store);
        g_run_log.progress_file = nullptr;
        fclose(sink);
        faces_read = count_in(log.c_str(), "Catia face entity");
        state.ResumeTiming();
    }
    if (drafts != STEPS || faces != STEPS)
        state.SkipWithError("the drafts or their faces were not all found");
    state.counters["drafts"] = double(drafts);
    state.counters["faces"] = double(faces);
    state.counters["scratch_reads_per_step"] = double(scratch_reads) / STEPS;
    state.counters["face_lines_per_step"] = double(faces_read) / STEPS;
    unlink(log.c_str());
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
