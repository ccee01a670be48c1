// The curve pairs of the curve intersection benchmark: planar degree-3
// B-splines of 50 poles along x (a waving profile and a slanted one), and
// lines across the profile; each pair meets one to four times.
#ifndef QX_BENCH_CURVE_INTERSECTION_DATA_H
#define QX_BENCH_CURVE_INTERSECTION_DATA_H

#include <cmath>
#include <vector>

struct bench_planar_curve {
    static const int kDegree = 3;
    static const int kPoles = 50;
    std::vector<double> poles;   // kPoles x (x, y, 0)
    std::vector<double> stored;  // kPoles + kDegree - 1 stored knots, clamped on [0, 1]

    // y = f(x) at the poles, x from 0 to 10.
    template <class F>
    explicit bench_planar_curve(F f)
    {
        for (int i = 0; i < kPoles; i++) {
            const double x = 10.0 * i / (kPoles - 1);
            poles.insert(poles.end(), {x, f(x), 0.0});
        }
        const int inner = kPoles - kDegree - 1;
        for (int i = 0; i < kDegree; i++)
            stored.push_back(0.0);
        for (int i = 1; i <= inner; i++)
            stored.push_back((double)i / (inner + 1));
        for (int i = 0; i < kDegree; i++)
            stored.push_back(1.0);
    }
};

// Pair i: the profile y = 1.2 sin(0.8 x + i), the slanted curve
// y = 0.3 (x - 5) + 0.5 cos(0.6 x + 0.3 i), and the line from (0, -1.5 + 0.15 i)
// to (10, 1.5 - 0.1 i).
inline bench_planar_curve bench_profile(int i)
{
    return bench_planar_curve([i](double x) { return 1.2 * std::sin(0.8 * x + i); });
}
inline bench_planar_curve bench_slanted(int i)
{
    return bench_planar_curve([i](double x) { return 0.3 * (x - 5.0) + 0.5 * std::cos(0.6 * x + 0.3 * i); });
}
inline void bench_line(int i, double ends[6])
{
    const double e[6] = {0.0, -1.5 + 0.15 * i, 0.0, 10.0, 1.5 - 0.1 * i, 0.0};
    for (int k = 0; k < 6; k++)
        ends[k] = e[k];
}

#endif
