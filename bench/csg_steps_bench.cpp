/*
 * Builds a temporary model file of one CSG solid with a chain of feature steps, then times reading
 * it back. The path returned by the writer goes to the reader, which keeps the benchmark's clock
 * stopped except around get_cat_gco. Each read resets the global run log and translator options
 * and sends progress to a log beside the model, where the face lines are counted afterwards. The
 * model itself stays on disk, so one path can serve many reads.
 */
#include "bench/csg_steps_bench.h"

#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Counts lines, not occurrences: two matches in one line add 1. A file that cannot be opened gives
// 0.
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

}  // namespace

std::string write_csg_steps_model(const char *title, const char *solid_name, const char *stem, int blocks, int steps,
                                  int op_code,
                                  const std::function<int(tmw_model &, const tmw_faced_block &, int)> &feature)
{
    tmw_model m = tmw_example_model(title, TMW_AIX, 1.0);
    // One block primitive; its local solid lists the faces of every block.
    const double size[3] = {20, 20, 10};
    const double lo0[3] = {0, 0, 0};
    tmw_faced_block first = tmw_add_faced_block(m, "BLK", lo0, size);
    std::vector<int> faces = first.faces;
    for (int b = 1; b < blocks; ++b) {
        // Blocks stand 20 to a row at a pitch of 30, which leaves gaps of 10; block 21 is at (30,
        // 30).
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
    s.name = solid_name;
    s.mass = false;
    std::vector<int> tree, operands = {all.primitive};
    std::vector<tmw_csg_local_spec> locals = {{{1}, {all.primitive}, {all.part}}};
    for (int k = 0; k < steps; ++k) {
        operands.push_back(feature(m, all, k));
        // Operators come first, then the 1-based operand numbers: step k = 1 gives {op, op, 1, 2,
        // 3} over the primitive and two features. Every step stores its whole tree and operand
        // list so far, and the last tree becomes the solid's.
        std::vector<int> t(size_t(k + 1), op_code);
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
    std::string pattern = std::string("/tmp/") + stem + "_XXXXXX";
    // mkstemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return "";
    close(fd);
    return tmw_write(f, path.data()) ? std::string(path.data()) : "";
}

bool read_csg_steps_model(benchmark::State &state, const std::string &path, const std::function<void()> &before,
                          const std::function<void(const gco_block &)> &after, size_t *face_lines)
{
    state.PauseTiming();
    const std::string log = path + ".log";
    reset_run_log_state();
    FILE *sink = fopen(log.c_str(), "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    set_default_translator_options();
    reset_selection_masks_cat();
    translator_options.smart_solids = 1;
    // The global owns a heap string, so the old one is freed before being replaced.
    free(current_model_path);
    current_model_path = strdup(path.c_str());
    char title[CAT_TITLE_SIZE] = "";
    gco_block store{};
    if (open_cat_model("MODEL   ", title, path.c_str(), 1) != 0) {
        g_run_log.progress_file = nullptr;
        if (sink)
            fclose(sink);
        state.SkipWithError("model not opened");
        return false;
    }
    init_gco_block(&store, 1);
    if (before)
        before();
    state.ResumeTiming();
    get_cat_gco(&store);
    state.PauseTiming();
    // Unlike `before`, `after` must be set. The store is freed right after it, so it must copy
    // what it wants to keep.
    after(store);
    close_cat_model(title);
    free_gco_block(&store);
    // The log is closed before counting, so that buffered lines have reached the file.
    g_run_log.progress_file = nullptr;
    if (sink)
        fclose(sink);
    *face_lines = count_in(log.c_str(), "Catia face entity");
    unlink(log.c_str());
    state.ResumeTiming();
    return true;
}
