// Reading a GCO dump back against writing it, in both forms: a store of
// 50,000 points and 50,000 two-point lines, and a solid of 10,000 square
// faces on planes, each with its four edge curves, with their 20,000 edges
// and 10,000 vertices. Peak memory is the process's resident peak.
#include <benchmark/benchmark.h>

#include "bench/peak_rss.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Entries 0 to 49,999 of an empty store become points and 50,000 to 99,999 lines, since the filler
// makes 2 * k_half entries and switches type at k_half.
const int k_half = 50000;

void fill_points_and_lines(gco_block *s)
{
    for (int i = 0; i < 2 * k_half; ++i) {
        const int id = add_gco_entry(s);
        gco_data &e = s->gco_data[id];
        e.he_id = id;
        const double x = i * 0.001;
        // Start point, then end point: a line parallel to the y-z plane at this entry's x, so no
        // two entries hold the same coordinates.
        const double line[6] = {x, 0, 0, x, 1, 0.5};
        e.header = create_entity_header(HEADER_TYPE, i < k_half ? POINT : STRING);
        // The two creators return different record types, so both are cast to void * to give the
        // conditional one type. This test must pick the same side as the one for the header's
        // type.
        e.entity = i < k_half ? static_cast<void *>(create_point(100, x, 2 * x, 3 * x))
                              : static_cast<void *>(create_string(303, line, 304));
    }
}

// A grid of 100 x 100 unit squares: face i on plane entry, four edges
// (shared with the neighbours), vertices at the grid nodes.
const int k_side = 100;

// The record arrives untyped, so the caller must pass the entity type that matches it; nothing
// here checks the pair.
int add_entry(gco_block *s, int type, void *record)
{
    const int id = add_gco_entry(s);
    s->gco_data[id].he_id = id;
    s->gco_data[id].header = create_entity_header(HEADER_TYPE, type);
    s->gco_data[id].entity = record;
    return id;
}

// Records refer to entries not yet made, so their ids are worked out in advance instead of taken
// from add_entry. This holds only when the store starts empty and the loops below run in the order
// of the layout.
void fill_solid(gco_block *s)
{
    const int n = k_side + 1;
    const double x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0};
    // Entry layout: vertices, horizontal edges, vertical edges, planes and
    // faces, then the solid.
    const int vertices = 0, across = n * n, up = across + k_side * n, planes = up + n * k_side;
    // With n = 101 the runs start at 0 (vertices), 10,201 (horizontal edges), 20,301 (vertical
    // edges), 30,401 (planes) and 40,401 (faces); the solid is entry 50,401.
    const int faces = planes + k_side * k_side, solid = faces + k_side * k_side;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double at[3] = {double(i), double(j), 0};
            const int32_t edges[1] = {across};
            add_entry(s, VERTEX, create_vertex(2300, at, solid, 1, edges));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < k_side; ++i) {
            const int32_t f[2] = {faces + j * k_side + i, -1}, v[2] = {vertices + j * n + i, vertices + j * n + i + 1};
            add_entry(s, EDGE, create_edge(2200, -1, 1, f, v));
        }
    for (int j = 0; j < k_side; ++j)
        for (int i = 0; i < n; ++i) {
            const int32_t f[2] = {faces + j * k_side + i, -1},
                          v[2] = {vertices + j * n + i, vertices + (j + 1) * n + i};
            add_entry(s, EDGE, create_edge(2200, -1, 1, f, v));
        }
    for (int k = 0; k < k_side * k_side; ++k) {
        const double origin[3] = {double(k % k_side), double(k / k_side), 0};
        add_entry(s, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, origin, x_axis, y_axis));
    }
    std::vector<int32_t> ids;
    for (int k = 0; k < k_side * k_side; ++k) {
        const int i = k % k_side, j = k / k_side;
        face *f = create_face(2100, solid, planes + k, 1, 4, 1);
        f->nedges[0] = 4;
        // Bottom, right, top, left: the loop runs anticlockwise, and a minus sign marks an edge
        // walked against its own direction. Face 0 gets 10201, 20302, -10301, -20301. The sign can
        // carry this because edge ids start above 0.
        const int32_t edges[4] = {across + j * k_side + i, up + j * n + i + 1, -(across + (j + 1) * k_side + i),
                                  -(up + j * n + i)};
        // The first corner is repeated at the end, so that side e can read corner e + 1 for the
        // last side too.
        const double uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int e = 0; e < 4; ++e) {
            f->edgeptr[e] = edges[e];
            f->direction[e] = edges[e] < 0 ? -1 : 1;
            // Two poles of four numbers each: u, v, 0 and a weight of 1. They give the straight
            // side from corner e to corner e + 1 in the plane's own axes.
            const double poles[8] = {uv[e][0], uv[e][1], 0, 1, uv[e + 1][0], uv[e + 1][1], 0, 1};
            f->edgecurve[e] = create_pcurve(700, 1, 2, poles);
        }
        ids.push_back(add_entry(s, FACE, f));
    }
    // One shell holding all 10,000 faces, in the order their ids were collected.
    const int32_t shell[1] = {int32_t(ids.size())};
    add_entry(s, BREPSOL, create_bsolid(2400, 1, 1, shell, ids.data()));
}

// The process id keeps two runs at the same time from writing over each other's dump.
std::string bench_path(int form)
{
    return "/tmp/gco_dump_read_bench_" + std::to_string(getpid()) + (form == GCO_DUMP_TEXT ? ".gco" : ".bin");
}

typedef void (*store_filler)(gco_block *);
const store_filler k_fillers[2] = {fill_points_and_lines, fill_solid};

// range(0): the form; range(1): 0 points and lines, 1 the solid.
void BM_DumpWrite(benchmark::State &state)
{
    translator_options.quiet = 1;
    const int form = int(state.range(0));
    gco_block s;
    init_gco_block(&s, 1);
    k_fillers[state.range(1)](&s);
    // The store is filled before the loop, so only the dump is timed; each pass writes the same
    // path again.
    for (auto _ : state)
        benchmark::DoNotOptimize(put_gco_file(bench_path(form).c_str(), form, s.gco_data, s.num_ents));
    free_gco_block(&s);
    remove(bench_path(form).c_str());
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
}

// The dump is written once, untimed, and the store it came from is freed before the loop. The
// timed part covers setting up an empty block, reading into it and freeing it.
void BM_DumpRead(benchmark::State &state)
{
    translator_options.quiet = 1;
    const int form = int(state.range(0));
    gco_block s;
    init_gco_block(&s, 1);
    k_fillers[state.range(1)](&s);
    put_gco_file(bench_path(form).c_str(), form, s.gco_data, s.num_ents);
    free_gco_block(&s);
    for (auto _ : state) {
        gco_block r;
        init_gco_block(&r, 1);
        if (get_gco_file(bench_path(form).c_str(), &r) != 0)
            state.SkipWithError("the dump was not read");
        free_gco_block(&r);
    }
    remove(bench_path(form).c_str());
    // The peak belongs to the whole process and does not fall, so a case run later reports at
    // least the peak of those before it.
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
}
}  // namespace

BENCHMARK(BM_DumpWrite)->ArgsProduct({{GCO_DUMP_BINARY, GCO_DUMP_TEXT}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpRead)->ArgsProduct({{GCO_DUMP_BINARY, GCO_DUMP_TEXT}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
