// Inversion of 10,000 ordered points along an edge onto its surface with
// define_point_list_normals_mid, the dearest step of edge uv fitting: on a
// bicubic psurface of 10 x 10 poles and on a torus of radii 10 and 3. The
// edge runs along a smooth uv path (two turns round the torus tube, a
// wavy diagonal over the patch); its points lie up to 1e-6 off the surface
// along the normal. Counters: points per second, projections per point
// and the share of global retries (goal: under 1 %). Beside it Open
// CASCADE's ShapeAnalysis_Surface::NextValueOfUV, which inverts each point
// from the one before, on the same points when it was found.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/psurface_inversion_data.h"
#include "brep/split/point_list_normals.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "platform/os/math_constants.h"

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#endif

namespace {

const int kListPoints = 10000;

struct list_surface {
    entity_header header{};
    gco_data entry{};
    std::vector<double> points;
};

// 0 the bicubic patch, 1 the torus.
list_surface &list_surface_of(int kind)
{
    static list_surface made[2];
    list_surface &b = made[kind];
    if (b.entry.entity)
        return b;
    static const bench_inversion_surface d;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const int n = bench_inversion_surface::kPoles, p = bench_inversion_surface::kDegree;
    if (kind == 0) {
        b.header.entity_type = PSURFACE;
        b.entry.entity = create_psurface(802, p, p, n, n, d.poles.data(), 0.0, d.stored.data(), d.stored.data(), o, 0,
                                         0, 0, 0, 0, 0, 0);
    } else {
        b.header.entity_type = TORUS;
        b.entry.entity = create_torus(3300, 10.0, 3.0, o, x, z);
    }
    b.entry.header = &b.header;
    std::vector<double> uv(2 * kListPoints), S(9 * kListPoints);
    const double r = d.range();
    for (int i = 0; i < kListPoints; i++) {
        const double g = i / (kListPoints - 1.0);
        if (kind == 0) {
            uv[2 * i] = r * (0.05 + 0.9 * g);
            uv[2 * i + 1] = r * (0.5 + 0.4 * std::sin(3.0 * g));
        } else {
            uv[2 * i] = 2.0 * QX_TWO_PI * g;
            uv[2 * i + 1] = 0.3 + 4.0 * g;
        }
    }
    eval_gco_surface_deriv(&b.entry, 0, kListPoints, uv.data(), S.data());
    b.points.resize(3 * kListPoints);
    for (int i = 0; i < kListPoints; i++) {
        const double *Su = &S[9 * i + 3], *Sv = &S[9 * i + 6];
        double N[3] = {Su[1] * Sv[2] - Su[2] * Sv[1], Su[2] * Sv[0] - Su[0] * Sv[2], Su[0] * Sv[1] - Su[1] * Sv[0]};
        const double l = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
        const double h = 1e-6 * std::sin(0.37 * i);
        for (int c = 0; c < 3; c++)
            b.points[3 * i + c] = S[9 * i + c] + (l > 0.0 ? h * N[c] / l : 0.0);
    }
    return b;
}

void BM_PointListInversion(benchmark::State &state)
{
    list_surface &b = list_surface_of((int)state.range(0));
    std::vector<double> S9(9 * kListPoints), uv(2 * kListPoints);
    reset_point_list_counts();
    long failed = 0;
    for (auto _ : state) {
        failed +=
            define_point_list_normals_mid(b.points.data(), kListPoints, &b.entry, 0, 1e-8, S9.data(), uv.data()) != 0;
        benchmark::DoNotOptimize(uv.data());
    }
    const point_list_counts c = get_point_list_counts();
    const double runs = (double)state.iterations();
    state.SetItemsProcessed(state.iterations() * kListPoints);
    state.counters["failed_runs"] = (double)failed;
    state.counters["projections_per_point"] = c.projections / (runs * kListPoints);
    state.counters["retry_share_pct"] = 100.0 * c.retries / (runs * kListPoints);
}
BENCHMARK(BM_PointListInversion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
Handle(Geom_Surface) list_occt_surface(int kind)
{
    if (kind == 1)
        return new Geom_ToroidalSurface(gp_Ax3(gp::Origin(), gp::DZ(), gp::DX()), 10.0, 3.0);
    static const bench_inversion_surface d;
    const int n = bench_inversion_surface::kPoles, p = bench_inversion_surface::kDegree;
    TColgp_Array2OfPnt P(1, n, 1, n);
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++) {
            const double *q = &d.poles[4 * (n * r + c)];
            P.SetValue(c + 1, r + 1, gp_Pnt(q[0], q[1], q[2]));
        }
    // The stored knots with the end values put back, as distinct values.
    std::vector<double> full;
    full.push_back(d.stored.front());
    full.insert(full.end(), d.stored.begin(), d.stored.end());
    full.push_back(d.stored.back());
    std::vector<double> k;
    std::vector<int> m;
    for (double v : full) {
        if (!k.empty() && v == k.back())
            m.back()++;
        else
            k.push_back(v), m.push_back(1);
    }
    TColStd_Array1OfReal K(1, (int)k.size());
    TColStd_Array1OfInteger M(1, (int)k.size());
    for (size_t i = 0; i < k.size(); i++) {
        K.SetValue((int)i + 1, k[i]);
        M.SetValue((int)i + 1, m[i]);
    }
    return new Geom_BSplineSurface(P, K, K, M, M, p, p);
}

void BM_PointListInversionOcct(benchmark::State &state)
{
    const int kind = (int)state.range(0);
    list_surface &b = list_surface_of(kind);
    Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(list_occt_surface(kind));
    for (auto _ : state) {
        gp_Pnt2d prev = sas->ValueOfUV(gp_Pnt(b.points[0], b.points[1], b.points[2]), 1e-8);
        for (int i = 1; i < kListPoints; i++) {
            const double *q = &b.points[3 * i];
            prev = sas->NextValueOfUV(prev, gp_Pnt(q[0], q[1], q[2]), 1e-8);
        }
        benchmark::DoNotOptimize(prev);
    }
    state.SetItemsProcessed(state.iterations() * kListPoints);
}
BENCHMARK(BM_PointListInversionOcct)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
