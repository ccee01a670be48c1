// Random simple polygons with holes, seeded: a star-shaped outer loop
// (counter-clockwise) round the origin and small star-shaped holes
// (clockwise) on a ring inside it, none touching another or the outer loop.
#ifndef QX_TESTS_SUPPORT_RANDOM_POLYGONS_H
#define QX_TESTS_SUPPORT_RANDOM_POLYGONS_H

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

struct random_polygon {
    std::vector<double> uv;      // 2 doubles a point, loop after loop
    std::vector<int32_t> loops;  // per loop its count, then its ids (point indexes)
    int nloops = 0;
    double area = 0.0;  // outer area less the holes'
};

inline double random_polygon_loop_area(const std::vector<double> &uv, int first, int n)
{
    double a = 0.0;
    for (int i = 0; i < n; i++) {
        int p = first + i, q = first + (i + 1) % n;
        a += uv[2 * p] * uv[2 * q + 1] - uv[2 * q] * uv[2 * p + 1];
    }
    return 0.5 * a;
}

// outer points on the outer loop, holes holes of hole_points points each.
inline random_polygon make_random_polygon(unsigned seed, int outer, int holes, int hole_points)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double pi = 3.14159265358979323846;
    random_polygon r;
    auto add_loop = [&](double cu, double cv, double r0, double r1, int n, int dir) {
        int first = (int)(r.uv.size() / 2);
        r.loops.push_back(n);
        for (int i = 0; i < n; i++) {
            double t = 2 * pi * (i + 0.8 * unit(gen)) / n * dir;
            double rad = r0 + (r1 - r0) * unit(gen);
            r.uv.push_back(cu + rad * std::cos(t));
            r.uv.push_back(cv + rad * std::sin(t));
            r.loops.push_back(first + i);
        }
        r.nloops++;
        r.area += random_polygon_loop_area(r.uv, first, n);
    };
    add_loop(0.0, 0.0, 0.7, 1.0, outer, 1);
    double hole_r = holes > 1 ? std::fmin(0.12, 0.27 * std::sin(pi / holes)) : 0.12;
    for (int h = 0; h < holes; h++) {
        double t = 2 * pi * (h + 0.3 * unit(gen)) / holes;
        add_loop(0.45 * std::cos(t), 0.45 * std::sin(t), 0.5 * hole_r, hole_r, hole_points, -1);
    }
    return r;
}

#endif
