// Writing CATIA V4 models with the project's model file writer. The work
// files go to the system's temporary directory, the model to a temporary
// file removed afterwards; peak memory is the process's resident peak.
#include <benchmark/benchmark.h>

#include "bench/peak_rss.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/model_routines.h"
#include "catia4_write/entities/points_lines.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/approx/surface_elements.h"
#include "catia4_write/entities/detail_writer.h"
#include "catia4_write/entities/ditto_writers.h"
#include "catia4_write/entities/workspace_close.h"
#include "catia4_write/entities/curve_writer.h"
#include "gco/records/rec_pcurve.h"
#include "catia4_write/file/model_file_writer.h"
#include "frame/log/run_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Times the CATIA V4 model writer under five loads, from hand-packed records up to details placed
// by dittos. Each benchmark hands run_model_bench a lambda of writes; that calls write_model once
// per iteration, which opens a model, runs the lambda and closes the model. Everything the steps
// share travels in a cat_write_state made fresh for each model, while the temporary path is reused
// by all iterations of a benchmark. No timer is paused, so creating and closing the model count in
// the result along with the writes. A lambda that returns false ends its benchmark with an error.
std::string temp_model_path(void)
{
    char path[] = "/tmp/qx_cat_write_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "";
    close(fd);
    return path;
}

// Creates a model, runs the writes, closes it; false when a step failed.
template <typename Writes>
bool write_model(const std::string &path, Writes writes)
{
    cat_write_state *ws = create_cat_write_state();
    int ier = 0, ok = 0, code = 0, model = 1, count = 1, updated = 0;
    cat_logon_wr(ws, "MODEL   ", "", "catia", "", &ier);
    allocate_cat_model_file(ws, ws->logon_name, path.c_str(), nullptr, &ok, &code);
    double dim = 10000, units = 1, space = 0;
    ws->view_scale = 250.0 / 4000.0;
    cat_create_model_wr(ws, &model, &dim, &units, &space, &space, &ier);
    // The lambda runs only when code and ier are both 0, so no element is written into a model
    // that was not set up.
    bool good = code == 0 && ier == 0 && writes(ws);
    // ier here still comes from the setup, not from the lambda, which keeps its own. A model whose
    // writes failed is therefore closed too, and the close may set ier, hence the second test in
    // the return.
    if (ier == 0)
        cat_close_model_wr(ws, &model, path.c_str(), "BENCH", &count, &updated, &ier);
    free_cat_write_state(&ws);
    return good && ier == 0;
}

// Runs the writes in a model per iteration, the progress file to /dev/null.
template <typename Writes>
void run_model_bench(benchmark::State &state, Writes writes)
{
    std::string path = temp_model_path();
    FILE *null_log = fopen("/dev/null", "w");
    g_run_log.progress_file = null_log;
    for (auto _ : state) {
        if (!write_model(path, writes)) {
            state.SkipWithError("model not written");
            break;
        }
    }
    // Cleared before the stream is closed, so that the global log never holds a closed FILE.
    g_run_log.progress_file = nullptr;
    fclose(null_log);
    remove(path.c_str());
    // The resident peak belongs to the whole process and never falls: a benchmark run after a
    // hungrier one reports at least that one's peak.
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
}

// 100,000 elements of a 5-dw INDEX entry and an 8-dw DATA record each (a
// point's frame), chained on row 1, written and assembled.
void BM_WriteAndAssembleRecords(benchmark::State &state)
{
    const int n = int(state.range(0));
    run_model_bench(state, [n](cat_write_state *ws) {
        for (int i = 0; i < n; ++i) {
            // 64 and 40 bytes are the 8 and 5 doublewords. Zeroing gives the bytes that no put
            // call sets a fixed value.
            unsigned char rec[64] = {0}, entry[40] = {0};
            // Taken before this pass writes its INDEX entry, so the value is the one that stands
            // ahead of that write.
            put_cat_word(rec, ws->next_index_addr);
            put_cat_word(rec + 4, 8);
            put_cat_half(rec + 8, 1);
            put_cat_half(rec + 10, 2);
            put_cat_word(rec + 12, ws->rec_serial++);
            put_cat_half(rec + 16, 1);
            put_cat_half(rec + 18, 1);
            put_cat_word(rec + 20, 2);
            put_cat_text(rec + 24, "*PT", 8, 0);
            put_cat_half(rec + 32, 2);
            put_cat_half(rec + 34, 2);
            put_cat_word(rec + 36, 4);
            for (int k = 0; k < 3; ++k)
                put_cat_double(rec + 40 + 8 * k, i + k, 0);
            cat_index_fields f = cat_model_entry_fields(ws, 1, 0, 64);
            unsigned char *e = nullptr;
            if (build_cat_chained_entry(ws, &f, 1, &e) != 0)
                return false;
            // The built entry is copied to the stack and its heap block freed at once, so the
            // return after a failed write below has nothing to release.
            memcpy(entry, e, 40);
            free(e);
            if (write_cat_data_rec(ws, rec) != 0 || write_cat_index_rec(ws, entry) != 0)
                return false;
        }
        return true;
    });
}
BENCHMARK(BM_WriteAndAssembleRecords)->Arg(100000)->Unit(benchmark::kMillisecond);

// 100,000 points built with the element record builders (identifier, DATA
// record, INDEX entry), each then given a colour and hidden: two patches of
// an INDEX word each.
void BM_WritePointsAndPatchSettings(benchmark::State &state)
{
    const int n = int(state.range(0));
    run_model_bench(state, [n](cat_write_state *ws) {
        int model = 1, ier = 0;
        for (int i = 0; i < n; ++i) {
            char ident[97];
            int length = make_cat_family_ident(ws, CAT_ID_PT, ident);
            unsigned char values[24];
            for (int k = 0; k < 3; ++k)
                put_cat_double(values + 8 * k, i + k, 0);
            int element = 0;
            int r = write_cat_simple_element(ws, length, ident, 3, values, &element);
            // Colours cycle through 1 to 125: i = 124 gives 125 and i = 125 starts again at 1. A
            // show value of 0 is what hides the point.
            int colour = 1 + i % 125, hidden = 0;
            // Both patches address the point by the element number that the builder has just
            // filled in, so they have to follow it.
            set_cat_colour(ws, &model, &element, &colour, &ier);
            if (r != 0 || ier != 0)
                return false;
            set_cat_show(ws, &model, &element, &hidden, &ier);
            if (ier != 0)
                return false;
        }
        return true;
    });
}
BENCHMARK(BM_WritePointsAndPatchSettings)->Arg(100000)->Unit(benchmark::kMillisecond);

// 100,000 lines and 10,000 rational cubic curves of ten spans written as
// NURBS elements, each with its span boxes (30 evaluations per span).
void BM_WriteLinesAndNurbsCurves(benchmark::State &state)
{
    const int lines = int(state.range(0)), curves = int(state.range(1));
    std::vector<double> poles, knots;
    // Ten cubic spans need 10 + 3 = 13 poles. Every third pole has weight 2 and the others 1,
    // which makes the curve truly rational; pole 3 is (3, 2, 1.5) with weight 2.
    for (int i = 0; i < 13; ++i) {
        const double p[4] = {double(i), (i % 2) * 2.0, 0.5 * i, i % 3 == 0 ? 2.0 : 1.0};
        poles.insert(poles.end(), p, p + 4);
    }
    // End knots stand three times, not four, because the stored vector leaves out the outermost
    // value at each end: 13 + 3 - 1 = 15 knots.
    for (int k : {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10})
        knots.push_back(k);
    const double origin[3] = {0, 0, 0}, range[2] = {0, 10};
    pcurve *pc = create_pcurve(702, 3, 13, poles.data(), knots.data(), origin, 1, range, 0, 1, 0, 0, 0);
    // The lambda holds only the pointer, and every iteration writes this same curve, so it may be
    // freed only after run_model_bench returns.
    run_model_bench(state, [lines, curves, pc](cat_write_state *ws) {
        int model = 1, one = 1;
        for (int i = 0; i < lines; ++i) {
            const double a[3] = {double(i), 0, 0}, b[3] = {double(i), 10, 1};
            int ids[2] = {0, 0}, ier = 0;
            cat_create_line(ws, &model, a, &one, b, &one, ids, &ier);
            if (ier != 0)
                return false;
        }
        for (int i = 0; i < curves; ++i) {
            int ids[2] = {0, 0};
            if (wr_pcurve_catia(ws, &model, pc, 1, ids) != 0)
                return false;
        }
        return true;
    });
    free_pcurve(&pc);
}
BENCHMARK(BM_WriteLinesAndNurbsCurves)->Args({100000, 10000})->Unit(benchmark::kMillisecond);

// 1,000 polynomial surfaces of 10 x 10 bicubic patches each, with the
// patch analysis (boundary sampling, boxes) of every patch.
void BM_WritePolynomialSurfaces(benchmark::State &state)
{
    const int surfaces = int(state.range(0));
    std::vector<double> coefficients;
    for (int p = 0; p < 100; ++p)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                // Each patch has 16 terms of x, y, z. Term (1, 0) carries x, term (0, 1) carries y
                // and term (2, 2) bends z, so the patch is not flat.
                double x = i == 1 && j == 0 ? 1.0 : 0.0, y = i == 0 && j == 1 ? 1.0 : 0.0;
                double z = i == 2 && j == 2 ? 0.5 : 0.0;
                if (i == 0 && j == 0) {
                    // The constant term places the patch on a 10 x 10 grid by integer division and
                    // remainder: patch 37 starts at x = 3, y = 7.
                    x = p / 10;
                    y = p % 10;
                }
                coefficients.insert(coefficients.end(), {x, y, z});
            }
    run_model_bench(state, [surfaces, &coefficients](cat_write_state *ws) {
        int model = 1;
        for (int i = 0; i < surfaces; ++i) {
            cat_patch_grid g{nullptr, 0};
            // Packing is repeated for each surface, so its cost is part of the measured time.
            if (pack_patch_grid(10, 10, 4, 4, coefficients.data(), &g) != 0)
                return false;
            int ids[2] = {0, 0}, ier = 0;
            cat_create_surface(ws, &model, &g, ids, &ier);
            // Freed before ier is tested, so a failed surface does not leak its grid.
            free_patch_grid(&g);
            if (ier != 0)
                return false;
        }
        return true;
    });
}
BENCHMARK(BM_WritePolynomialSurfaces)->Arg(1000)->Unit(benchmark::kMillisecond);

// 1,000 details of 100 lines each, every detail closed (its links patched
// in the INDEX work file), then one ditto of each in the master workspace.
void BM_WriteDetailsWithDittos(benchmark::State &state)
{
    const int details = int(state.range(0)), lines = int(state.range(1));
    run_model_bench(state, [details, lines](cat_write_state *ws) {
        int model = 1, one = 1;
        std::vector<int32_t> placed;
        for (int d = 0; d < details; ++d) {
            char name[97] = "";
            int32_t a = 0, axis = 0, set = 0;
            int64_t pos = 0;
            // The order matters: the chains are started from the set, a and axis that
            // wr_detail_catia fills in, and || skips the start when the detail itself failed.
            if (wr_detail_catia(ws, &model, name, &a, &axis, &set, &pos) != 0 ||
                start_detail_chains_catia(ws, set, a, axis) != 0)
                return false;
            for (int i = 0; i < lines; ++i) {
                const double p[3] = {double(i), double(d), 0}, q[3] = {double(i), double(d), 1};
                int ids[2] = {0, 0}, ier = 0;
                cat_create_line(ws, &model, p, &one, q, &one, ids, &ier);
                if (ier != 0)
                    return false;
            }
            // pos, given when the detail was created, is needed again here, so it must survive the
            // loop over the lines.
            if (close_detail_catia(ws, pos) != 0)
                return false;
            placed.push_back(a);
        }
        // A second loop, because the dittos belong in the master workspace and so wait until the
        // last detail is closed. With 1,000 details of 100 lines, 100,000 lines are followed by
        // 1,000 dittos.
        for (int32_t a : placed) {
            int element = 0;
            if (create_identity_ditto_catia(ws, &model, a, &element) != 0)
                return false;
        }
        return true;
    });
}
BENCHMARK(BM_WriteDetailsWithDittos)->Args({1000, 100})->Unit(benchmark::kMillisecond);
}  // namespace
