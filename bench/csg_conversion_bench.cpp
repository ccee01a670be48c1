// The converter's CSG path on stores of N CSG solids that carry only their
// history (N = 100, 1000): each a 10 x 20 x 30 mm block minus a through
// cylinder of radius 3 and a blind one of radius 2 and depth 10, built
// into kernel bodies by csg_solid_to_ps as solidconv361 builds a CSGSOL of
// its dump. Beside it Open CASCADE builds the same solids with its
// primitive makers and two BRepAlgoAPI_Cut booleans each, checked by
// BRepCheck_Analyzer (csg_conversion_occt.cpp). Reports the time per
// solid, ours_over_occt (CPU time) and the benchmark's resident peak.
// Every body of the first run must check clean with the closed-form
// volume 6000 - 310 pi mm3 (relative 1e-9), judged outside its time; a
// store that does not is reported as an error.
#include <benchmark/benchmark.h>

#include "bench/csg_conversion_occt.h"
#include "bench/peak_rss.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/convert/csg_solid_conversion.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

int add_entry(gco_block *store, int type, void *record, char usage)
{
    const int id = add_gco_entry(store);
    store->gco_data[id].he_id = id;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    store->gco_data[id].entity = record;
    return id;
}

template <class T>
int add_primitive(gco_block *store, int kind, T *record)
{
    record->info = create_feature_info(0);
    psol *p = create_psol(PSOL_FULL, kind);
    p->prim = record;
    return add_entry(store, PRIMSOL, p, 'g');
}

int add_cylinder(gco_block *store, double x, double y, double z0, double z1, double r)
{
    prot *c = create_prot(0);
    c->point1[0] = c->point2[0] = x;
    c->point1[1] = c->point2[1] = y;
    c->point1[2] = z0;
    c->point2[2] = z1;
    c->radius1 = 0;
    c->radius2 = r;
    return add_primitive(store, 3, c);
}

// Solid i at x = 50 i mm: its block, its two cylinders and the CSGSOL of
// (3, block, through), (3, -1, blind). The CSGSOL ids go to *solids.
void make_store(int n, gco_block *store, std::vector<int> *solids)
{
    init_gco_block(store, 1);
    add_gco_entry(store);  // entry 0 names nothing
    for (int i = 0; i < n; ++i) {
        const double x0 = 50.0 * i;
        ppipd *b = create_ppipd(0);
        const double corner[3] = {x0, 0, 0}, lengths[3] = {10, 20, 30};
        for (int k = 0; k < 3; ++k) {
            b->origin[k] = corner[k];
            b->x_axis[k] = k == 0;
            b->y_axis[k] = k == 1;
            b->z_axis[k] = k == 2;
            b->lengths[k] = lengths[k];
        }
        const int block = add_primitive(store, 2, b);
        const int through = add_cylinder(store, x0 + 5, 5, -1, 31, 3);
        const int blind = add_cylinder(store, x0 + 5, 14, 20, 31, 2);
        int32_t steps[6] = {3, block, through, 3, -1, blind}, status[2] = {0, 0};
        solids->push_back(add_entry(store, CSGSOL, create_csol(CSOL_FULL, 2, steps, status, 0, nullptr), 'm'));
    }
}

// One run: every CSGSOL built into its bodies. 0, or -1 when a solid made
// no body.
int run_conversion(gco_block *store, const std::vector<int> &solids, std::vector<int> *bodies)
{
    kernel_test_reset();
    reset_ps_kernel_environment();
    bodies->clear();
    for (int id : solids) {
        std::vector<int> made;
        if (csg_solid_to_ps(store->gco_data, store->num_ents, id, &made) != 0 || made.empty())
            return -1;
        bodies->insert(bodies->end(), made.begin(), made.end());
    }
    return 0;
}

// Whether every body is valid with the closed-form volume (relative 1e-9;
// kernel lengths are metres, the store's millimetres).
bool bodies_exact(const std::vector<int> &bodies, int n, std::string *why)
{
    if (int(bodies.size()) != n) {
        *why = std::to_string(bodies.size()) + " bodies for " + std::to_string(n) + " solids";
        return false;
    }
    const double v = (6000 - 310 * kPi) * 1e-9;
    for (int i = 0; i < n; ++i) {
        int b = bodies[size_t(i)];
        int tokens = 0, entities = 0, positions = 0, faults = 0, none = 0, ifail = 0;
        CHCKEN(&b, &none, nullptr, &tokens, &entities, &positions, &faults, &ifail);
        int lists[5] = {0, 0, 0, 0, 0}, selector = KI_mass_centre;
        double density = 1, accuracy = 0.95, volume = 0;
        MASSPR(&b, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
        int one = 1;
        if (ifail == 0)
            GTRLLI(&lists[1], &one, &one, &volume, &ifail);
        if (faults != 0 || ifail != 0 || std::fabs(volume - v) > 1e-9 * v) {
            char text[160];
            std::snprintf(text, sizeof text, "solid %d: %d faults, volume %.12g m3 (%.12g)", i, faults, volume, v);
            *why = text;
            return false;
        }
    }
    return true;
}

double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void BM_CsgConversion(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    translator_options.units_factor = 1.0;
    translator_options.scale_factor = 1000.0;  // store millimetres per kernel metre
    gco_block store{};
    std::vector<int> solids, bodies;
    make_store(n, &store, &solids);
    double ours = 0, occt = 0;
    int runs = 0;
    for (auto _ : state) {
        const double t0 = cpu_seconds();
        const int code = run_conversion(&store, solids, &bodies);
        const double t1 = cpu_seconds();
#ifdef QX_HAVE_OCCT
        benchmark::DoNotOptimize(csg_conversion_occt(n));
#endif
        const double t2 = cpu_seconds();
        // The first run's bodies are judged, outside the times counted.
        std::string why = "a solid made no body";
        if (runs == 0 && (code != 0 || !bodies_exact(bodies, n, &why))) {
            state.SkipWithError(why.c_str());
            break;
        }
        ours += t1 - t0;
        occt += t2 - t1;
        ++runs;
    }
    kernel_test_reset();
    free_gco_block(&store);
    if (runs == 0)
        return;
    state.counters["solids"] = n;
    state.counters["ms_per_solid"] = 1e3 * ours / runs / n;
    state.counters["occt_ms_per_solid"] = 1e3 * occt / runs / n;
    state.counters["ours_over_occt"] = occt > 0 ? ours / occt : 0;
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
}
BENCHMARK(BM_CsgConversion)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime();

}  // namespace
