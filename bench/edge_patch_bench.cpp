// Edge curves rebuilt on surfaces in CATIA patch form, as the face surface
// pass converts them: 100,000 u,v edge curves (cubic chains of three
// segments round circle arcs, 1,000 distinct ones each converted 100 times)
// on a plane held as 4 x 4 bicubic patches of unequal widths, each curve
// crossing several patch boundaries. Plain conversion and nsmooth (every
// junction placed on the arc's 3D circle) are reported as edges per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "catia4_write/solids/edge_patch_curves.h"
#include "catia4_write/solids/edge_preparation.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"
#include "tests/brep/brep_test_store.h"

namespace {
const int kDistinct = 1000;
const int kRepeat = 100;

struct edge_bench_store {
    brep_test_store st;
    gco_block &block = st.block;
    int surf = -1;
    std::vector<int> circles;
    std::vector<pcurve *> uv;
    std::vector<double> old_u{-40, -25, -5, 10, 40}, old_v{-40, -10, 0, 20, 40}, new_p{0, 1, 2, 3, 4};

    int add(int type, void *record) { return st.add(type, record); }

    edge_bench_store()
    {
        std::vector<double> poles, knots;
        for (int r = 0; r < 13; r++)
            for (int c = 0; c < 13; c++) {
                const int pu = std::min(c / 3, 3), pv = std::min(r / 3, 3);
                const double x = old_u[pu] + (c - 3 * pu) / 3.0 * (old_u[pu + 1] - old_u[pu]);
                const double y = old_v[pv] + (r - 3 * pv) / 3.0 * (old_v[pv + 1] - old_v[pv]);
                poles.insert(poles.end(), {x, y, 0, 1});
            }
        for (int i = 0; i <= 4; i++)
            knots.insert(knots.end(), {(double)i, (double)i, (double)i});
        const double origin[3] = {0, 0, 0};
        surf = add(PSURFACE, create_psurface(802, 3, 3, 13, 13, poles.data(), 0.0, knots.data(), knots.data(), origin,
                                             0, 0, 0, 0, 0, 0, 0));
        for (int i = 0; i < kDistinct; i++) {
            const double cx = -8 + 16.0 * (i % 37) / 37, cy = -6 + 12.0 * (i % 41) / 41, r = 8 + 10.0 * (i % 13) / 13;
            const double a0 = 0.1 + 0.01 * (i % 29), a1 = a0 + 2.4;
            const double c[3] = {cx, cy, 0};
            const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            circles.push_back(add(CONIC, create_conic(200, c, r, 0.0, QX_TWO_PI, id)));
            // Three cubic segments round the arc, junctions pushed 1e-3 out.
            std::vector<double> p;
            const double da = (a1 - a0) / 3, k = 4.0 / 3.0 * std::tan(da / 4);
            for (int s = 0; s < 3; s++) {
                const double t0 = a0 + s * da, t1 = t0 + da;
                const double r0 = s == 0 ? r : r + 1e-3, r1 = s == 2 ? r : r + 1e-3;
                if (s == 0)
                    p.insert(p.end(), {cx + r0 * std::cos(t0), cy + r0 * std::sin(t0), 0, 1});
                p.insert(p.end(), {cx + r * (std::cos(t0) - k * std::sin(t0)),
                                   cy + r * (std::sin(t0) + k * std::cos(t0)), 0, 1});
                p.insert(p.end(), {cx + r * (std::cos(t1) + k * std::sin(t1)),
                                   cy + r * (std::sin(t1) - k * std::cos(t1)), 0, 1});
                p.insert(p.end(), {cx + r1 * std::cos(t1), cy + r1 * std::sin(t1), 0, 1});
            }
            const double kn[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
            const double range[2] = {0, 3};
            uv.push_back(create_pcurve(702, 3, 10, p.data(), kn, origin, 0, range, 0, 0, 0, 0, 0));
        }
    }
    ~edge_bench_store()
    {
        for (pcurve *&pc : uv)
            free_pcurve(&pc);
    }
};

void run(benchmark::State &state, bool nsmooth)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    catia_prep_model_dim = 1000.0;
    static edge_bench_store st;
    const double m = 1e-7 * catia_prep_model_dim;
    long segments = 0;
    for (auto _ : state) {
        for (int rep = 0; rep < kRepeat; rep++)
            for (int i = 0; i < kDistinct; i++) {
                pcurve *out = nullptr;
                const int status =
                    nsmooth ? fix_edge_nsmooth_catia(st.block.gco_data, st.surf, st.circles[(size_t)i], 1, 0,
                                                     st.uv[(size_t)i], 5, st.old_u.data(), st.new_p.data(), 5,
                                                     st.old_v.data(), st.new_p.data(), 1, m, 0, 0, &out)
                            : fix_edge_catia(st.uv[(size_t)i], 5, st.old_u.data(), st.new_p.data(), 5, st.old_v.data(),
                                             st.new_p.data(), 1, &st.block.gco_data[st.surf], m, 0, 0, &out);
                benchmark::DoNotOptimize(status);
                if (out) {
                    segments += (out->npoints - 1) / 3;
                    free_pcurve(&out);
                }
            }
    }
    state.SetItemsProcessed(state.iterations() * kRepeat * kDistinct);
    state.counters["segments_per_edge"] = (double)segments / ((double)state.iterations() * kRepeat * kDistinct);
}

void BM_FixEdgePlain(benchmark::State &state)
{
    run(state, false);
}
void BM_FixEdgeNsmooth(benchmark::State &state)
{
    run(state, true);
}
}  // namespace

BENCHMARK(BM_FixEdgePlain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FixEdgeNsmooth)->Unit(benchmark::kMillisecond)->Iterations(1);
