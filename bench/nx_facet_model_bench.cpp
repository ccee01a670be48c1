// Facetted solids of 1,000,000 triangles written as NX facet models through
// the stand-in, one NX call per triangle: a marked solid of one triangle
// strip, and an unmarked one of 1,000,000 triangle facets. Peak memory of
// the process is reported as a counter (kilobytes).
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/polyhedral_solids.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// Times wr_polyhedral_solid_ug on a ribbon-shaped solid held either as one long strip or as
// separate triangles. The record from ribbon goes into a fresh store and a new part for each
// iteration of write_solid, with setup and cleanup outside the timed span. The two benchmark
// functions differ only in the flag they pass, which selects the point layout, the facets and the
// attribute.
const int TRIANGLES = 1000000;

// A ribbon: point i at (i / 2, i % 2, 0); a marked record keeps the normals
// after the positions.
fsol *ribbon(bool marked)
{
    // A strip of n triangles needs n + 2 points, since each point after the second closes one more
    // triangle.
    int positions = TRIANGLES + 2;
    int npts = marked ? 2 * positions : positions;
    int nfac = marked ? 1 : TRIANGLES;
    fsol *rd = create_fsol(FSOL_FULL, npts, nfac);
    for (int i = 0; i < positions; i++) {
        rd->points[i][0] = i / 2;
        rd->points[i][1] = i % 2;
        rd->points[i][2] = 0;
        if (marked) {
            rd->points[positions + i][0] = 0;
            rd->points[positions + i][1] = 0;
            rd->points[positions + i][2] = 1;
        }
    }
    if (marked) {
        // A loop is stored as its point count followed by the point indices, hence one element
        // more than there are positions. The block is not freed here; the record keeps it.
        int32_t *loops = static_cast<int32_t *>(malloc(((size_t)positions + 1) * sizeof(int32_t)));
        loops[0] = positions;
        for (int i = 0; i < positions; i++)
            loops[i + 1] = i;
        rd->facets[0].nloops = 1;
        rd->facets[0].loops = loops;
        return rd;
    }
    for (int t = 0; t < TRIANGLES; t++) {
        int32_t *loops = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
        loops[0] = 3;
        // Triangle t takes three consecutive points: t = 1 joins (0, 1), (1, 0) and (1, 1).
        loops[1] = t;
        loops[2] = t + 1;
        loops[3] = t + 2;
        rd->facets[t].nloops = 1;
        rd->facets[t].loops = loops;
        rd->facets[t].normal[2] = 1;
    }
    return rd;
}

void write_solid(benchmark::State &state, bool marked)
{
    FILE *progress = tmpfile();
    for (auto _ : state) {
        state.PauseTiming();
        nx_test_reset();
        reset_run_log_state();
        g_run_log.progress_file = progress;
        set_default_translator_options();
        UF_initialize();
        tag_t part = NULL_TAG;
        UF_PART_new("/tmp/nx_facet_model_bench.prt", 1, &part);
        gco_block store{};
        init_gco_block(&store, 1);
        int id = add_gco_entry(&store);
        store.gco_data[id].he_id = id;
        store.gco_data[id].header = create_entity_header(HEADER_FIELDS, FCETSOL, 1, 'm', 'y', 'y', 'n');
        store.gco_data[id].entity = ribbon(marked);
        if (marked)
            add_text_attribute(store.gco_data, id, 46238, "CGR_FLAG", "CGR");
        state.ResumeTiming();
        tag_t model = NULL_TAG;
        // A failed write does not leave the loop body, so the cleanup below still runs before the
        // loop ends.
        if (wr_polyhedral_solid_ug(store.gco_data, store.num_ents, id, &model) != 0)
            state.SkipWithError("write failed");
        state.PauseTiming();
        free_gco_block(&store);
        nx_test_reset();
        rewind(progress);
        state.ResumeTiming();
    }
    struct rusage usage = {};
    // ru_maxrss is the high-water mark since the process started and does not fall, so when both
    // benchmarks run in one process the later one reports at least the peak of the earlier.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_kB"] = (double)usage.ru_maxrss;
    // Cleared before the close so that the global log state does not keep a pointer to a closed
    // stream.
    g_run_log.progress_file = nullptr;
    fclose(progress);
}

void BM_MarkedStripOf1MTriangles(benchmark::State &state)
{
    write_solid(state, true);
}
void BM_UnmarkedSolidOf1MTriangles(benchmark::State &state)
{
    write_solid(state, false);
}

}  // namespace

BENCHMARK(BM_MarkedStripOf1MTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnmarkedSolidOf1MTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);
