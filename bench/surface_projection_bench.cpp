// Projection of 100,000 points onto each surface kind through
// project_point_to_gco_surface (plane, cylinder, sphere, torus, bicubic
// psurface of 10 x 10 poles, surface of revolution, tabulated cylinder),
// beside Open CASCADE's GeomAPI_ProjectPointOnSurf (set up once, performed
// per point) on the same points when it was found. The points lie within
// 0.05 of the surface along its normal at random parameters. Counters: the
// projections that failed, the iso-curve fallback's uses and hits, and in
// the check run the points whose distances differ by more than 1e-9.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/psurface_inversion_data.h"
#include "bench/surface_projection_data.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "platform/os/math_constants.h"
#ifdef QX_HAVE_OCCT
#include "bench/surface_projection_occt.h"
#endif

namespace {

// Each surface holds this many points as x, y, z triples, 300,000 doubles in one vector.
const int kProjPoints = 100000;

// One surface entry with its points.
struct bench_surface {
    // The entry's header pointer is set to this member, so a filled bench_surface must stay where
    // it is: a copy would still point at the header of the first one.
    entity_header header{};
    gco_data entry{};
    std::vector<double> points;
};

// Makes the record of one kind and writes its entity type to *type; the two must agree, because
// the entry carries the record as a plain void pointer. The numbers come from the shared data
// header, so a change there reaches both sides of the comparison.
void *make_kind_record(int kind, int *type)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    switch (kind) {
    case BENCH_PLANE:
        *type = PLANE;
        return create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y);
    case BENCH_CYLINDER:
        *type = CYLINDER;
        return create_cylinder(3000, kBenchCylinderRadius, o, x, z);
    case BENCH_SPHERE:
        *type = SPHERE;
        return create_sphere(3200, kBenchSphereRadius, o, x, z);
    case BENCH_TORUS:
        *type = TORUS;
        return create_torus(3300, kBenchTorusMajor, kBenchTorusMinor, o, x, z);
    case BENCH_PSURFACE: {
        *type = PSURFACE;
        // Static, so the poles and knots are computed once; the same stored knots serve both
        // directions.
        static const bench_inversion_surface d;
        const int n = bench_inversion_surface::kPoles, p = bench_inversion_surface::kDegree;
        return create_psurface(802, p, p, n, n, d.poles.data(), 0.0, d.stored.data(), d.stored.data(), o, 0, 0, 0, 0, 0,
                               0, 0);
    }
    case BENCH_SREVOLUTION: {
        *type = SREVOLUTION;
        // Read by columns, the matrix takes local x to x, local y to z and the normal to -y. That
        // is the placement the Open CASCADE side gives its arc, so angles run the same way on
        // both.
        const double centre[3] = {kBenchArcCentre, 0, 0}, xz[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
        conic *arc = create_conic(200, centre, kBenchArcRadius, 0.0, kBenchArcSpan, xz);
        generator *g = create_generator(1200, 2, (void **)&arc);
        string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
        srevolution *s = create_srevolution(1300, 0.0, QX_TWO_PI, &axis, &g);
        free_conic(&arc);
        free_generator(&g);
        free_string(&axis);
        return s;
    }
    default: {
        *type = TCYLINDER;
        const double centre[3] = {kBenchArcCentre, 0, 0}, id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        conic *arc = create_conic(200, centre, kBenchArcRadius, 0.0, kBenchArcSpan, id);
        // The direction is a line from the origin to (0, 0, kBenchExtrusion), so its length
        // carries the extrusion's extent as well as its direction.
        string *dir = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, kBenchExtrusion, 304);
        // The create call wants arrays of void pointers. These copies serve as arrays of one,
        // while the typed pointers stay at hand for the free calls below.
        void *dr = dir, *gr = arc;
        tcylinder *t = create_tcylinder(1100, 0.0, kBenchExtrusion, 3, &dr, 2, &gr);
        free_conic(&arc);
        free_string(&dir);
        return t;
    }
    }
}

// Where the random parameters of each kind are drawn.
void kind_ranges(int kind, double r[4])
{
    // Rows follow the order of bench_surface_kind, each as lowest and highest u, then v. Bounded
    // directions stop short of the ends: the arc runs 0 to 2.5 and is drawn from 0.1 to 2.4, and
    // the sphere stops at 1.4, before the poles at about 1.571, where the normal computed from the
    // derivatives would vanish.
    static const double ranges[BENCH_KINDS][4] = {
        {-10, 10, -10, 10},     {0.5, 9.5, 0, QX_TWO_PI}, {-1.4, 1.4, 0, QX_TWO_PI}, {0, QX_TWO_PI, 0, QX_TWO_PI},
        {0.15, 6.6, 0.15, 6.6}, {0.1, 2.4, 0, QX_TWO_PI}, {0.1, 2.4, 0.5, 9.5},
    };
    for (int i = 0; i < 4; i++)
        r[i] = ranges[kind][i];
}

// Makes a kind's surface and points on first use and returns the same object afterwards, a set
// entity being the mark that it is done. All benchmarks of a kind therefore see identical points,
// and the reference stays valid for the whole process. The static table is filled without a lock,
// so this is for one thread.
bench_surface &surface_of(int kind)
{
    static bench_surface surfaces[BENCH_KINDS];
    bench_surface &b = surfaces[kind];
    if (b.entry.entity)
        return b;
    int type = 0;
    b.entry.entity = make_kind_record(kind, &type);
    b.header.entity_type = (uint8_t)type;
    b.entry.header = &b.header;
    double r[4];
    kind_ranges(kind, r);
    // A fixed seed per kind makes the points repeat from run to run.
    std::mt19937 gen(11 + kind);
    std::uniform_real_distribution<double> ur(r[0], r[1]), vr(r[2], r[3]), hr(-0.05, 0.05);
    for (int i = 0; i < kProjPoints; i++) {
        // Braces evaluate their items from left to right, so u is drawn before v with every
        // compiler; as function arguments the order would be open.
        const double uv[2] = {ur(gen), vr(gen)};
        // S holds the point in 0 to 2, the u derivative in 3 to 5 and the v derivative in 6 to 8.
        double S[9];
        eval_gco_surface_deriv(&b.entry, 0, 1, uv, S);
        // Cross product of the two derivatives: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). Its length
        // depends on the parametrisation, so it is divided out before the offset h is applied.
        double n[3] = {S[4] * S[8] - S[5] * S[7], S[5] * S[6] - S[3] * S[8], S[3] * S[7] - S[4] * S[6]};
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const double h = hr(gen);
        for (int k = 0; k < 3; k++)
            b.points.push_back(S[k] + h * n[k] / l);
    }
    return b;
}

// Projects every point of the surface and returns how many failed. A failed point gets distance
// -1, which no real distance can be; the agreement run relies on this to tell it apart.
int project_kind(bench_surface &b, double *dist)
{
    int failed = 0;
    for (int i = 0; i < kProjPoints; i++) {
        const double *X = b.points.data() + 3 * i;
        // Set back to zero for each point, so no parameters carry over from the point before.
        double out[9], uv[2] = {0, 0};
        if (project_point_to_gco_surface(X, &b.entry, 0, 1e-9, 0, 1, out, uv) != 0) {
            failed++;
            dist[i] = -1.0;
            continue;
        }
        dist[i] = std::sqrt((out[0] - X[0]) * (out[0] - X[0]) + (out[1] - X[1]) * (out[1] - X[1]) +
                            (out[2] - X[2]) * (out[2] - X[2]));
    }
    return failed;
}

// Indexed by kind, so the order must follow bench_surface_kind.
const char *const kKindNames[BENCH_KINDS] = {"plane",    "cylinder",    "sphere",   "torus",
                                             "psurface", "srevolution", "tcylinder"};

void BM_SurfaceProjection_Ours(benchmark::State &state)
{
    const int kind = (int)state.range(0);
    // Called before the loop, so that making the surface and its points is not timed.
    bench_surface &b = surface_of(kind);
    std::vector<double> dist(kProjPoints);
    // The counts are global and add up over all passes. They are cleared here and divided by the
    // iterations below: 600 uses in 3 passes are reported as 200.
    reset_surface_fallback_counts();
    int failed = 0;
    for (auto _ : state) {
        failed = project_kind(b, dist.data());
        benchmark::DoNotOptimize(dist.data());
    }
    const surface_fallback_counts c = get_surface_fallback_counts();
    state.SetLabel(kKindNames[kind]);
    state.counters["failed"] = failed;
    state.counters["fallback_uses"] = (double)c.uses / (double)state.iterations();
    state.counters["fallback_hits"] = (double)c.hits / (double)state.iterations();
    state.SetItemsProcessed(state.iterations() * (int64_t)kProjPoints);
}
BENCHMARK(BM_SurfaceProjection_Ours)->DenseRange(0, BENCH_KINDS - 1)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
void BM_SurfaceProjection_OpenCascade(benchmark::State &state)
{
    const int kind = (int)state.range(0);
    bench_surface &b = surface_of(kind);
    // The entity is a psurface for that kind alone; for the others the cast would be wrong, so
    // null is passed.
    occt_projector *p = make_occt_kind_projector(
        kind, kind == BENCH_PSURFACE ? static_cast<const psurface *>(b.entry.entity) : nullptr);
    std::vector<double> dist(kProjPoints);
    int missed = 0;
    for (auto _ : state) {
        missed = occt_kind_project(p, b.points.data(), kProjPoints, dist.data());
        benchmark::DoNotOptimize(dist.data());
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["failed"] = missed;
    state.SetItemsProcessed(state.iterations() * (int64_t)kProjPoints);
    free_occt_kind_projector(p);
}
BENCHMARK(BM_SurfaceProjection_OpenCascade)->DenseRange(0, BENCH_KINDS - 1)->Unit(benchmark::kMillisecond);

// Compares distances and not foot points, so two equally near points on a surface count as
// agreement.
void BM_SurfaceProjection_Agreement(benchmark::State &state)
{
    const int kind = (int)state.range(0);
    bench_surface &b = surface_of(kind);
    occt_projector *p = make_occt_kind_projector(
        kind, kind == BENCH_PSURFACE ? static_cast<const psurface *>(b.entry.entity) : nullptr);
    std::vector<double> ours(kProjPoints), theirs(kProjPoints);
    int differ = 0;
    for (auto _ : state) {
        project_kind(b, ours.data());
        occt_kind_project(p, b.points.data(), kProjPoints, theirs.data());
        differ = 0;
        // A point that failed on our side is counted by its negative distance. One missed only by
        // Open CASCADE has -1 there against 0 or more here, so the difference is at least 1 and it
        // counts too.
        for (int i = 0; i < kProjPoints; i++)
            if (ours[i] < 0.0 || std::fabs(ours[i] - theirs[i]) > 1e-9)
                differ++;
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["differ"] = differ;
    free_occt_kind_projector(p);
}
// The result is a count over fixed points, so a single pass is enough.
BENCHMARK(BM_SurfaceProjection_Agreement)->DenseRange(0, BENCH_KINDS - 1)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
