// The curve both NURBS evaluation benchmarks share: degree 3, 100 poles on a
// wavy helix with weights between 0.6 and 1.4, uneven interior knots, and a
// million parameters spread evenly over the whole knot range, in order and
// shuffled (the same values in a fixed random order).
#ifndef QX_BENCH_NURBS_CURVE_H
#define QX_BENCH_NURBS_CURVE_H

#include <cmath>
#include <vector>

struct bench_nurbs_curve {
    static const int kDegree = 3;
    static const int kPoles = 100;
    std::vector<double> poles;     // kPoles x (x, y, z)
    std::vector<double> weights;   // kPoles
    std::vector<double> distinct;  // kPoles - kDegree + 1 distinct knots
    std::vector<double> stored;    // kPoles + kDegree - 1 stored knots
    std::vector<double> params;
    std::vector<double> shuffled;

    explicit bench_nurbs_curve(int nparams)
    {
        for (int i = 0; i < kPoles; i++) {
            double a = 0.37 * i;
            poles.push_back(10.0 * std::cos(a) + 0.5 * std::sin(3.1 * a));
            poles.push_back(10.0 * std::sin(a));
            poles.push_back(0.8 * i + std::cos(1.7 * a));
            weights.push_back(1.0 + 0.4 * std::sin(1.3 * i));
        }
        const int nd = kPoles - kDegree + 1;
        double k = 0.0;
        for (int i = 0; i < nd; i++) {
            distinct.push_back(k);
            k += 1.0 + 0.5 * std::sin(0.9 * i);
        }
        for (int i = 1; i < kDegree; i++)
            stored.push_back(distinct.front());
        stored.insert(stored.end(), distinct.begin(), distinct.end());
        for (int i = 1; i < kDegree; i++)
            stored.push_back(distinct.back());
        const double lo = distinct.front(), hi = distinct.back();
        for (int i = 0; i < nparams; i++)
            params.push_back(lo + (hi - lo) * i / (nparams - 1));
        // Fisher-Yates with a fixed linear congruential sequence, so that
        // every run and both evaluators see the same order.
        shuffled = params;
        unsigned long long state = 0x2545F4914F6CDD1DULL;
        for (int i = nparams - 1; i > 0; i--) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            int j = (int)((state >> 33) % (unsigned long long)(i + 1));
            double t = shuffled[i];
            shuffled[i] = shuffled[j];
            shuffled[j] = t;
        }
    }
};

#endif
