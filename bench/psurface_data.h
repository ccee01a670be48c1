// Inputs of the psurface benchmarks: a bicubic surface of 20 x 20 poles
// (uneven interior knots, weights 0.6 .. 1.4 when rational), a 100 x 100
// grid of (u, v) pairs row by row, and a million random pairs.
#ifndef QX_BENCH_PSURFACE_DATA_H
#define QX_BENCH_PSURFACE_DATA_H

#include <cmath>
#include <random>
#include <vector>

// A waved n x n net (x, y, z, w per pole, rows of n) and the stored knots
// (n + degree - 1, uneven interior spacing), the same in both directions.
inline void make_bench_pole_net(int n, int degree, std::vector<double> *poles, std::vector<double> *stored)
{
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++) {
            poles->push_back(c + 0.2 * std::sin(0.7 * r));
            poles->push_back(r + 0.2 * std::cos(0.9 * c));
            poles->push_back(2.0 * std::sin(0.4 * c) * std::cos(0.3 * r));
            poles->push_back(1.0 + 0.4 * std::sin(1.3 * c + 0.7 * r));
        }
    for (int i = 1; i < degree; i++)
        stored->push_back(0.0);
    double k = 0.0;
    for (int i = 0; i < n - degree + 1; i++) {
        stored->push_back(k);
        k += 1.0 + 0.5 * std::sin(0.9 * i);
    }
    for (int i = 1; i < degree; i++)
        stored->push_back(stored->back());
}

struct bench_psurface {
    static const int kDegree = 3;
    static const int kPoles = 20;
    std::vector<double> poles;   // kPoles rows of kPoles x (x, y, z, w)
    std::vector<double> stored;  // kPoles + kDegree - 1 stored knots, both directions
    std::vector<double> grid;    // 100 x 100 pairs
    std::vector<double> random;  // 1e6 pairs

    bench_psurface()
    {
        make_bench_pole_net(kPoles, kDegree, &poles, &stored);
        const double hi = stored.back();
        for (int i = 0; i < 100; i++)
            for (int j = 0; j < 100; j++) {
                grid.push_back(hi * i / 99.0);
                grid.push_back(hi * j / 99.0);
            }
        std::mt19937 gen(1);
        std::uniform_real_distribution<double> u(0.0, hi);
        for (int i = 0; i < 1000000; i++) {
            random.push_back(u(gen));
            random.push_back(u(gen));
        }
    }
    double range() const { return stored.back(); }
};

#endif
