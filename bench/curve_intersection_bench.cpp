// Curve intersections, line with NURBS and NURBS with NURBS (planar,
// degree 3, 50 poles, one to four hits per pair), beside Open CASCADE's
// GeomAPI_ExtremaCurveCurve on the same pairs when it was found. Ours runs
// cold (the profile's sample cache dropped before each intersection, as a
// first intersection pays it) and warm. The counters give the hits found,
// and on the reference side the pairs where the two hit counts differ.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/curve_intersection_data.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "gco/records/pcurve_cache.h"
#ifdef QX_HAVE_OCCT
#include "bench/curve_intersection_occt.h"
#endif

namespace {

const int kPairs = 20;

pcurve *bench_pcurve_of(const bench_planar_curve &c)
{
    std::vector<double> pts;
    for (int i = 0; i < bench_planar_curve::kPoles; i++) {
        pts.insert(pts.end(), c.poles.begin() + 3 * i, c.poles.begin() + 3 * i + 3);
        pts.push_back(1.0);
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0.0, 1.0};
    return create_pcurve(702, bench_planar_curve::kDegree, bench_planar_curve::kPoles, pts.data(), c.stored.data(),
                         origin, 0, range, 0, 0, 0, 0, 0);
}

struct intersection_data {
    std::vector<pcurve *> profiles, slanted;
    std::vector<string *> lines;
    intersection_data()
    {
        for (int i = 0; i < kPairs; i++) {
            profiles.push_back(bench_pcurve_of(bench_profile(i)));
            slanted.push_back(bench_pcurve_of(bench_slanted(i)));
            double e[6];
            bench_line(i, e);
            lines.push_back(create_string(302, e[0], e[1], e[2], e[3], e[4], e[5], 304));
        }
    }
};

intersection_data &data()
{
    static intersection_data d;
    return d;
}

// Hits of pair i, -1 on failure.
int intersect_pair(intersection_data &d, int i, int lines, int cold)
{
    if (cold)
        free_pcurve_cache(&d.profiles[i]->cache);
    int count = 0;
    double *p1 = nullptr, *p2 = nullptr;
    const int status = lines ? intersect_curves(d.profiles[i], PCURVE, d.lines[i], STRING, 1e-7, &count, &p1, &p2)
                             : intersect_curves(d.profiles[i], PCURVE, d.slanted[i], PCURVE, 1e-7, &count, &p1, &p2);
    std::free(p1);
    std::free(p2);
    return status == 0 ? count : -1;
}

// range(0): 1 line with NURBS, 0 NURBS with NURBS; range(1): 1 cold.
void BM_CurveIntersection_Ours(benchmark::State &state)
{
    intersection_data &d = data();
    const int lines = (int)state.range(0), cold = (int)state.range(1);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kPairs; i++) {
            const int n = intersect_pair(d, i, lines, cold);
            if (n < 0) {
                state.SkipWithError("intersection failed");
                return;
            }
            hits += n;
        }
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * (int64_t)kPairs);
}
BENCHMARK(BM_CurveIntersection_Ours)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

#ifdef QX_HAVE_OCCT
void BM_CurveIntersection_OcctReference(benchmark::State &state)
{
    intersection_data &d = data();
    const int lines = (int)state.range(0);
    occt_curve_set *s = make_occt_curve_set(kPairs);
    int differ = 0, hits = 0;
    for (int i = 0; i < kPairs; i++)
        differ += intersect_occt_pair(s, i, lines) != intersect_pair(d, i, lines, 0);
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kPairs; i++)
            hits += intersect_occt_pair(s, i, lines);
    }
    state.counters["hits"] = hits;
    state.counters["differ"] = differ;
    state.SetItemsProcessed(state.iterations() * (int64_t)kPairs);
    free_occt_curve_set(s);
}
BENCHMARK(BM_CurveIntersection_OcctReference)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
