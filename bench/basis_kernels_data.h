// Inputs of the basis-kernel benchmarks: a rational B-spline of 100 poles
// of a given degree on the wavy helix of the pcurve benchmark with uneven
// interior knots, a cubic
// Bezier, and a million parameters over each range.
#ifndef QX_BENCH_BASIS_KERNELS_DATA_H
#define QX_BENCH_BASIS_KERNELS_DATA_H

#include <cmath>
#include <vector>

#include "bench/nurbs_curve.h"

struct bench_spline {
    int degree;
    int npoles = 100;
    std::vector<double> poles;    // npoles x (x, y, z)
    std::vector<double> weights;  // npoles
    std::vector<double> stored;   // npoles + degree - 1 stored knots
    std::vector<double> params;

    bench_spline(int p, int nparams) : degree(p)
    {
        // The poles and weights of the pcurve benchmark's curve.
        const bench_nurbs_curve helix(2);
        poles = helix.poles;
        weights = helix.weights;
        npoles = bench_nurbs_curve::kPoles;
        double k = 0.0;
        for (int i = 1; i < p; i++)
            stored.push_back(0.0);
        for (int i = 0; i < npoles - p + 1; i++) {
            stored.push_back(k);
            k += 1.0 + 0.5 * std::sin(0.9 * i);
        }
        const double hi = stored.back();
        for (int i = 1; i < p; i++)
            stored.push_back(hi);
        for (int i = 0; i < nparams; i++)
            params.push_back(hi * i / (nparams - 1));
    }
};

struct bench_bezier {
    int degree;
    std::vector<double> poles;  // (degree + 1) x 3
    std::vector<double> params;
    bench_bezier(int d, int nparams) : degree(d)
    {
        for (int i = 0; i <= d; i++) {
            poles.push_back(std::cos(0.7 * i) * (i + 1));
            poles.push_back(std::sin(0.9 * i) * 2.0);
            poles.push_back(0.3 * i * i);
        }
        for (int i = 0; i < nparams; i++)
            params.push_back((double)i / (nparams - 1));
    }
};

#endif
