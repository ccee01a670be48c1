// Inputs of the surface projection benchmarks: a bicubic psurface of
// 10 x 10 poles (uneven interior knots, weights 0.6 .. 1.4 when rational)
// (the waved net of the evaluation benchmarks), and 100,000 points near it: surface points at
// random (u, v) moved along the normal by up to 0.05.
#ifndef QX_BENCH_PSURFACE_INVERSION_DATA_H
#define QX_BENCH_PSURFACE_INVERSION_DATA_H

#include "bench/psurface_data.h"

#include <random>
#include <vector>

struct bench_inversion_surface {
    static const int kDegree = 3;
    static const int kPoles = 10;
    std::vector<double> poles;   // kPoles rows of kPoles x (x, y, z, w)
    std::vector<double> stored;  // kPoles + kDegree - 1 stored knots, both directions

    bench_inversion_surface() { make_bench_pole_net(kPoles, kDegree, &poles, &stored); }
    double range() const { return stored.back(); }
};

// (u, v) pairs strictly inside the domain and normal offsets.
inline void make_inversion_samples(double range, int n, std::vector<double> *uv, std::vector<double> *offsets)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0.02 * range, 0.98 * range), h(-0.05, 0.05);
    for (int i = 0; i < n; i++) {
        uv->push_back(u(gen));
        uv->push_back(u(gen));
        offsets->push_back(h(gen));
    }
}

#endif
