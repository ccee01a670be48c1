// Roll-back marks of the kernel stand-in as the face-by-face sheet writer
// uses them: a mark before each face, and a roll-back when a face fails, in
// sessions holding more and more one-face sheets. A mark writes down only
// what changes after it, so its cost does not grow with the session.
#include <benchmark/benchmark.h>

#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_marks.h"

namespace {

int marks_surface = 0;

// A session of n one-face sheets on a flat B-surface.
void fill_sheets(int n)
{
    kernel_test_reset();
    int dim = 3, order = 2, poles_n = 2, surface = 0, ifail = 0;
    double poles[] = {0, 0, 0, 0.01, 0, 0, 0, 0.01, 0, 0.01, 0.01, 0};
    double knots[] = {0, 0, 1, 1};
    CRBSPS(&dim, &order, &order, &poles_n, &poles_n, poles, knots, knots, &surface, &ifail);
    int option = 0;
    for (int i = 0; i < n; i++) {
        int body = 0;
        CRBYGE(&surface, &option, &body, &ifail);
    }
    marks_surface = surface;
}

// A mark before a face that succeeds: nothing is rolled back.
void BM_Mark(benchmark::State &state)
{
    fill_sheets(static_cast<int>(state.range(0)));
    int ifail = 0;
    for (auto _ : state) {
        ROLSMK(&ifail);
        benchmark::DoNotOptimize(ifail);
    }
    state.SetItemsProcessed(state.iterations());
    kernel_test_reset();
}
BENCHMARK(BM_Mark)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A mark before a face that fails and is rolled back.
void BM_MarkAndRollBack(benchmark::State &state)
{
    fill_sheets(static_cast<int>(state.range(0)));
    int ifail = 0;
    for (auto _ : state) {
        ROLSMK(&ifail);
        ROLBLM(&ifail);
        benchmark::DoNotOptimize(ifail);
    }
    state.SetItemsProcessed(state.iterations());
    kernel_test_reset();
}
BENCHMARK(BM_MarkAndRollBack)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A mark before a face whose sheet is made and then rolled back.
void BM_MarkSheetAndRollBack(benchmark::State &state)
{
    fill_sheets(static_cast<int>(state.range(0)));
    int ifail = 0, option = 0;
    for (auto _ : state) {
        int body = 0;
        ROLSMK(&ifail);
        CRBYGE(&marks_surface, &option, &body, &ifail);
        ROLBLM(&ifail);
        benchmark::DoNotOptimize(body);
    }
    state.SetItemsProcessed(state.iterations());
    kernel_test_reset();
}
BENCHMARK(BM_MarkSheetAndRollBack)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
