// The B-spline and Bezier kernels at a million parameters, each beside Open
// CASCADE on the same inputs when it was found:
// - basis values with two derivatives (find_span_and_basis_derivs with the
//   last span as hint) against BSplCLib::EvalBsplineBasis;
// - the rational point with first and second derivatives (basis, then
//   eval_rational_derivatives) against Geom_BSplineCurve::D2;
// both for degree 3 and 5 on 100 poles;
// - eval_bezier_deriv on a cubic and a degree-7 Bezier against
//   Geom_BezierCurve::D1.
// The reference runs first check that both sides agree.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/basis_kernels_data.h"
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/bspline_basis.h"
#ifdef QX_HAVE_OCCT
#include "bench/basis_kernels_occt.h"
#endif

namespace {

// Times spline and Bezier evaluation loops over a shared set of parameters and reports throughput
// per parameter. The degree in the range argument selects the input, which a helper builds once
// and hands out by const reference. The point and Bezier reference runs call the same loops as the
// plain benchmarks. They first evaluate both sides into separate buffers, and time the Open
// CASCADE side only if the largest difference is at most 1e-9.
const int kParams = 1000000;
// Basis tables on the stack up to this degree.
const int kMaxDegree = 9;

const bench_spline &spline(int degree)
{
    // Both splines are built on the first call, whichever degree is asked for. The benchmarks call
    // this before their loops, so the construction is not timed.
    static const bench_spline s3(3, kParams), s5(5, kParams);
    // Every degree other than 3 gets the quintic, so a new Arg value needs its own spline here.
    return degree == 3 ? s3 : s5;
}

const bench_bezier &bezier(int degree)
{
    static const bench_bezier b3(3, kParams), b7(7, kParams);
    // As in spline(), anything but 3 selects the other curve, here degree 7.
    return degree == 3 ? b3 : b7;
}

double basis_ours(const bench_spline &s)
{
    const int n = (int)s.stored.size();
    // Three rows (value, first and second derivative) of degree + 1 entries, packed without gaps.
    // Degree 5 fills 18 of the 30 doubles, and its second derivatives start at index 12. A degree
    // above kMaxDegree would overrun the array.
    double T[3 * (kMaxDegree + 1)];
    double sum = 0.0;
    // Carried from one parameter to the next as the search hint. The parameters ascend, so the
    // previous span is usually still the right one; -1 means there is none yet.
    int span = -1;
    for (double t : s.params) {
        find_span_and_basis_derivs(n, s.degree, s.stored.data(), t, 2, T, &span);
        // Adding one second derivative and the span to the result keeps the calls from being
        // optimized away.
        sum += T[2 * (s.degree + 1)] + span;
    }
    return sum;
}

int points_ours(const bench_spline &s, double *out)
{
    const int n = (int)s.stored.size();
    double T[3 * (kMaxDegree + 1)];
    int span = -1;
    for (size_t i = 0; i < s.params.size(); i++) {
        find_span_and_basis_derivs(n, s.degree, s.stored.data(), s.params[i], 2, T, &span);
        // Uses the table and span just computed, so it must follow the basis call. Each parameter
        // gets nine doubles: point, first and second derivative, three coordinates each.
        if (eval_rational_derivatives(s.poles.data(), s.weights.data(), s.degree, 1, 3, 2, T, span, nullptr,
                                      out + 9 * i) != 0)
            return -1;
    }
    return 0;
}

void bezier_ours(const bench_bezier &b, double *out)
{
    for (size_t i = 0; i < b.params.size(); i++)
        eval_bezier_deriv(b.poles.data(), b.degree, 3, b.params[i], out + 6 * i);
}

void BM_BasisD2_Ours(benchmark::State &state)
{
    const bench_spline &s = spline((int)state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(basis_ours(s));
    state.SetItemsProcessed(state.iterations() * (int64_t)s.params.size());
}
BENCHMARK(BM_BasisD2_Ours)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_RationalPointD2_Ours(benchmark::State &state)
{
    const bench_spline &s = spline((int)state.range(0));
    // Allocated once outside the loop, so that only the evaluation is timed.
    std::vector<double> out(9 * s.params.size());
    for (auto _ : state) {
        if (points_ours(s, out.data()) != 0) {
            state.SkipWithError("evaluation failed");
            // SkipWithError does not leave the loop by itself, hence the explicit break.
            break;
        }
        benchmark::DoNotOptimize(out.data());
        // Together with the escaped pointer this makes the compiler treat the buffer as read, so
        // the stores of each pass must really happen.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)s.params.size());
}
BENCHMARK(BM_RationalPointD2_Ours)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_BezierDeriv_Ours(benchmark::State &state)
{
    const bench_bezier &b = bezier((int)state.range(0));
    std::vector<double> out(6 * b.params.size());
    for (auto _ : state) {
        bezier_ours(b, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)b.params.size());
}
BENCHMARK(BM_BezierDeriv_Ours)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
// Largest difference scaled by 1 + |a|: close to absolute for small values and relative for large
// ones. For a = 1000 and b = 1000.001 it gives 0.001 / 1001, about 1e-6, which fails the 1e-9
// limit. b must be at least as long as a.
double worst_difference(const std::vector<double> &a, const std::vector<double> &b)
{
    double worst = 0.0;
    for (size_t i = 0; i < a.size(); i++)
        worst = std::fmax(worst, std::fabs(a[i] - b[i]) / (1.0 + std::fabs(a[i])));
    return worst;
}

void BM_BasisD2_OcctReference(benchmark::State &state)
{
    const bench_spline &s = spline((int)state.range(0));
    occt_spline *r = make_occt_spline(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(eval_occt_basis_d2(r, s.params.data(), (int)s.params.size()));
    state.SetItemsProcessed(state.iterations() * (int64_t)s.params.size());
    free_occt_spline(r);
}
BENCHMARK(BM_BasisD2_OcctReference)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_RationalPointD2_OcctReference(benchmark::State &state)
{
    const bench_spline &s = spline((int)state.range(0));
    occt_spline *r = make_occt_spline(s);
    const int n = (int)s.params.size();
    std::vector<double> out(9 * (size_t)n), ours(9 * (size_t)n);
    eval_occt_spline_d2(r, s.params.data(), n, out.data());
    // A failed evaluation counts as a difference of 1.0, which is over the limit and takes the
    // same error path.
    double worst = points_ours(s, ours.data()) == 0 ? worst_difference(out, ours) : 1.0;
    if (worst > 1e-9) {
        state.SkipWithError("the two evaluations disagree");
        // The early return bypasses the free at the end, so the curve is released here.
        free_occt_spline(r);
        return;
    }
    state.counters["max_rel_diff"] = worst;
    for (auto _ : state) {
        eval_occt_spline_d2(r, s.params.data(), n, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)n);
    free_occt_spline(r);
}
BENCHMARK(BM_RationalPointD2_OcctReference)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_BezierDeriv_OcctReference(benchmark::State &state)
{
    const bench_bezier &b = bezier((int)state.range(0));
    occt_bezier *r = make_occt_bezier(b);
    const int n = (int)b.params.size();
    std::vector<double> out(6 * (size_t)n), ours(6 * (size_t)n);
    eval_occt_bezier_d1(r, b.params.data(), n, out.data());
    bezier_ours(b, ours.data());
    double worst = worst_difference(out, ours);
    if (worst > 1e-9) {
        state.SkipWithError("the two evaluations disagree");
        free_occt_bezier(r);
        return;
    }
    state.counters["max_rel_diff"] = worst;
    for (auto _ : state) {
        eval_occt_bezier_d1(r, b.params.data(), n, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)n);
    free_occt_bezier(r);
}
BENCHMARK(BM_BezierDeriv_OcctReference)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
