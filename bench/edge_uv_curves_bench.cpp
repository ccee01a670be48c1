// Edge uv curves of 1,000 mixed edges (arcs, lines, polylines and
// B-splines on planes, cylinders, cones, spheres, tori and a bicubic patch)
// through fit_edge_curve_uv_tol at 1e-3, and of 250 of them: edge uses per
// second, the peak resident memory after the run (it should not grow with
// the number of edges: the builders keep one sample arena per thread), the
// edges that made no curve, and the histogram of fitting passes (pass0 the
// shortcuts: plane, pole line, iso line).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "brep/split/edge_uv_fit.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "platform/os/math_constants.h"

namespace {

// A store of six surfaces (ids 0 .. 5) and the edge curves after them.
struct edge_bench_store {
    std::vector<entity_header> headers;
    std::vector<gco_data> data;
    std::vector<int> surface_of;  // per edge curve id
    gco_data *entries() { return data.data(); }
};

void add_entry(edge_bench_store &b, int type, void *record)
{
    entity_header h{};
    h.entity_type = (uint8_t)type;
    b.headers.push_back(h);
    gco_data d{};
    d.entity = record;
    d.he_id = (int)b.data.size();
    d.header = &b.headers.back();  // both vectors are reserved beforehand
    b.data.push_back(d);
}

// The conic through S at three parameters a quarter turn apart along v
// at u = fixed, from angle a0 to a1.
conic *bench_parallel(edge_bench_store &b, int s, double fixed, double a0, double a1)
{
    const double uv[6] = {fixed, 0.0, fixed, QX_PI / 2, fixed, QX_PI};
    double P[9];
    eval_gco_surface(b.entries(), s, 3, uv, P);
    double c[3], x[3], y[3], z[3], r = 0.0;
    for (int k = 0; k < 3; k++)
        c[k] = 0.5 * (P[k] + P[6 + k]);
    for (int k = 0; k < 3; k++)
        r += (P[k] - c[k]) * (P[k] - c[k]);
    r = std::sqrt(r);
    for (int k = 0; k < 3; k++)
        x[k] = (P[k] - c[k]) / r, y[k] = (P[3 + k] - c[k]) / r;
    z[0] = x[1] * y[2] - x[2] * y[1];
    z[1] = x[2] * y[0] - x[0] * y[2];
    z[2] = x[0] * y[1] - x[1] * y[0];
    const double M[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
    const double local[3] = {x[0] * c[0] + x[1] * c[1] + x[2] * c[2], y[0] * c[0] + y[1] * c[1] + y[2] * c[2],
                             z[0] * c[0] + z[1] * c[1] + z[2] * c[2]};
    return create_conic(200, local, r, a0, a1, M);
}

// n surface points along a straight uv path.
std::vector<double> bench_path(edge_bench_store &b, int s, const double *a, const double *c, int n)
{
    std::vector<double> uv(2 * (size_t)n), P(3 * (size_t)n);
    for (int i = 0; i < n; i++) {
        const double g = i / (n - 1.0);
        uv[2 * i] = a[0] + g * (c[0] - a[0]);
        uv[2 * i + 1] = a[1] + g * (c[1] - a[1]);
    }
    eval_gco_surface(b.entries(), s, n, uv.data(), P.data());
    return P;
}

pcurve *bench_polyline_pcurve(const std::vector<double> &P)
{
    const int n = (int)P.size() / 3;
    std::vector<double> poles, knots;
    for (int i = 0; i < n; i++) {
        poles.insert(poles.end(), {P[3 * i], P[3 * i + 1], P[3 * i + 2], 1.0});
        knots.push_back(i / (n - 1.0));
    }
    const double o[3] = {0, 0, 0}, r[2] = {0, 1};
    return create_pcurve(702, 1, n, poles.data(), knots.data(), o, 0, r, 0, 0, 0, 0, 0);
}

edge_bench_store &bench_edges()
{
    static edge_bench_store b;
    if (!b.data.empty())
        return b;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    b.headers.reserve(1100);
    b.data.reserve(1100);
    add_entry(b, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
    add_entry(b, CYLINDER, create_cylinder(3000, 5.0, o, x, z));
    add_entry(b, CONE, create_cone(3100, 0.0, 0.3, o, x, z));
    add_entry(b, SPHERE, create_sphere(3200, 5.0, o, x, z));
    add_entry(b, TORUS, create_torus(3300, 10.0, 3.0, o, x, z));
    double poles[100];
    const double zz[25] = {0, 0, 0, 0, 0, 0, 2, 1, -1, 0, 0, 3, 2, -2, 0, 0, 1, 0, -1, 0, 0, 0, 0, 0, 0};
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 5; c++) {
            double *p = poles + 4 * (5 * r + c);
            p[0] = 2.5 * c, p[1] = 2.5 * r, p[2] = zz[5 * r + c], p[3] = 1.0;
        }
    add_entry(b, PSURFACE, create_psurface(800, 3, 3, 5, 5, poles, 0.0));
    // The parameter boxes the random paths are drawn in.
    const double box[6][4] = {{-8, -8, 8, 8},        {-2, 0.1, 6, 6.1},    {1, 0.1, 9, 6.1},
                              {-1.3, 0.1, 1.3, 6.1}, {0.1, 0.1, 6.1, 6.1}, {0.05, 0.05, 1.95, 1.95}};
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> g01(0.0, 1.0);
    for (int e = 0; e < 1000; e++) {
        const int s = e % 6, kind = (e / 6) % 4;
        const double *bx = box[s];
        auto draw = [&](double *p) {
            p[0] = bx[0] + g01(gen) * (bx[2] - bx[0]);
            p[1] = bx[1] + g01(gen) * (bx[3] - bx[1]);
        };
        double a[2], c[2];
        draw(a);
        draw(c);
        if (kind == 0 && s >= 1 && s <= 4) {
            // An arc along a parallel.
            const double a0 = std::fmin(a[1], c[1]), a1 = std::fmax(a[1], c[1]) + 0.2;
            add_entry(b, CONIC, bench_parallel(b, s, a[0], a0, a1));
        } else if (kind == 0 && s == 0) {
            const double ctr[3] = {a[0], a[1], 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            add_entry(b, CONIC, create_conic(200, ctr, 1.0 + 3.0 * g01(gen), 0.3, 4.0, I));
        } else if (kind == 1 && s <= 2) {
            // A line: any on the plane, a generator of the cylinder and cone.
            c[1] = s == 0 ? c[1] : a[1];
            add_entry(b, PCURVE, bench_polyline_pcurve(bench_path(b, s, a, c, 2)));
        } else if (kind == 2 || kind == 1) {
            // A polyline: corners on the plane; dense elsewhere.
            const std::vector<double> P = bench_path(b, s, a, c, s == 0 ? 5 : 161);
            add_entry(b, STRING, create_string(301, (int)P.size() / 3, P.data(), 304));
        } else {
            add_entry(b, PCURVE, bench_polyline_pcurve(bench_path(b, s, a, c, 121)));
        }
        b.surface_of.push_back(s);
    }
    return b;
}

void BM_EdgeUvCurves(benchmark::State &state)
{
    edge_bench_store &b = bench_edges();
    const int n = (int)state.range(0);
    reset_edge_uv_fit_counts();
    for (auto _ : state) {
        for (int e = 0; e < n; e++) {
            pcurve *uv = nullptr;
            double ends[6];
            if (fit_edge_curve_uv_tol(b.entries(), b.surface_of[e], 6 + e, 1, 1e-3, ends, &uv) == 0)
                free_pcurve(&uv);
        }
    }
    const edge_uv_fit_counts c = get_edge_uv_fit_counts();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double runs = (double)state.iterations();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["peak_rss_mb"] = ru.ru_maxrss / 1024.0;
    state.counters["failed"] = c.failed / runs;
    for (int p = 0; p <= 12; p++)
        if (c.passes[p])
            state.counters["pass" + std::to_string(p)] = c.passes[p] / runs;
}
BENCHMARK(BM_EdgeUvCurves)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
