// Boehm knot insertion and cuts of spline lines.
#include "geometry/kernels/knot_insertion.h"

#include <cmath>
#include <cstring>

#include "gco/store/shared_types.h"

double *spline_pole_at(spline_lines &s, int line, int i)
{
    return &s.poles[(static_cast<size_t>(line) * s.n + i) * GCO_POLE_SIZE];
}

int insert_knot(double *poles, int *n, int p, double *knots, int rational, double *weights,
                int dim, double x, int count)
{
    int nn = *n;
    double *K = knots;
    const double eps = 1e-7 * (K[nn + p - 2] - K[0]);
    int lo = p - 1, hi = nn - 1, mid = (p + nn - 2) / 2;
    while (lo < hi - 1) {
        if (x - eps > K[mid])
            lo = mid;
        else
            hi = mid;
        mid = (lo + hi) / 2;
    }
    const int e = hi;
    if (rational)
        for (int i = 0; i < nn; i++)
            for (int c = 0; c < dim; c++)
                poles[i * dim + c] *= weights[i];
    for (int j = 0; j < count; j++) {
        for (int i = nn - 1; i >= e; i--) {
            for (int c = 0; c < dim; c++)
                poles[(i + 1) * dim + c] = poles[i * dim + c];
            if (rational)
                weights[i + 1] = weights[i];
        }
        for (int i = nn + p - 2; i >= p + e - 1; i--)
            K[i + 1] = K[i];
        for (int h = e; h >= e - p + j + 1; h--) {
            const double span = K[h - 1 + p] - K[h - 1];
            const double o = span < eps ? 0.0 : (K[h - 1 + p] - x) / span;
            for (int c = 0; c < dim; c++)
                poles[h * dim + c] += o * (poles[(h - 1) * dim + c] - poles[h * dim + c]);
            if (rational)
                weights[h] += o * (weights[h - 1] - weights[h]);
            K[h - 1 + p] = K[h + p - 2];
        }
        K[e] = x;
        nn++;
    }
    if (rational)
        for (int i = 0; i < nn; i++)
            for (int c = 0; c < dim; c++)
                poles[i * dim + c] /= weights[i];
    *n = nn;
    return 0;
}

void insert_spline_knot(spline_lines &s, double t)
{
    // All lines share the knots: their homogeneous poles side by side form
    // one curve of dimension 4 lines.
    const int dim = GCO_POLE_SIZE * s.lines, n = s.n, p = s.degree;
    std::vector<double> stacked(static_cast<size_t>(n + 1) * dim);
    for (int line = 0; line < s.lines; line++)
        for (int i = 0; i < n; i++)
            memcpy(&stacked[static_cast<size_t>(i) * dim + line * GCO_POLE_SIZE],
                   spline_pole_at(s, line, i), GCO_POLE_SIZE * sizeof(double));
    std::vector<double> stored(s.full_knots.begin() + 1, s.full_knots.end() - 1);
    stored.push_back(0.0);
    int nn = n;
    insert_knot(stacked.data(), &nn, p, stored.data(), 0, nullptr, dim, t, 1);
    s.full_knots.assign(1, stored.front());
    s.full_knots.insert(s.full_knots.end(), stored.begin(), stored.end());
    s.full_knots.push_back(stored.back());
    s.poles.assign(static_cast<size_t>(s.lines) * nn * GCO_POLE_SIZE, 0.0);
    s.n = nn;
    for (int line = 0; line < s.lines; line++)
        for (int i = 0; i < nn; i++)
            memcpy(spline_pole_at(s, line, i), &stacked[static_cast<size_t>(i) * dim + line * GCO_POLE_SIZE],
                   GCO_POLE_SIZE * sizeof(double));
}

void cut_spline_lines(spline_lines &s, double t, double tau, bool keep_before)
{
    const int p = s.degree;
    int m = 0;
    for (int i = p + 1; i < s.n; i++) {
        if (std::fabs(s.full_knots[i] - t) < tau) {
            t = s.full_knots[i];
            m++;
        }
    }
    for (int i = m; i < p; i++)
        insert_spline_knot(s, t);
    int first = p + 1;
    while (first < s.n && s.full_knots[first] != t)
        first++;
    // The pole at index first - 1 lies on the cut and belongs to both sides.
    std::vector<double> knots;
    std::vector<double> poles;
    int n;
    if (keep_before) {
        n = first;
        knots.assign(s.full_knots.begin(), s.full_knots.begin() + first);
        knots.insert(knots.end(), static_cast<size_t>(p + 1), t);
        for (int line = 0; line < s.lines; line++)
            poles.insert(poles.end(), spline_pole_at(s, line, 0), spline_pole_at(s, line, 0) + n * GCO_POLE_SIZE);
    } else {
        int start = first - 1;
        n = s.n - start;
        knots.assign(static_cast<size_t>(p + 1), t);
        knots.insert(knots.end(), s.full_knots.begin() + first + p, s.full_knots.end());
        for (int line = 0; line < s.lines; line++)
            poles.insert(poles.end(), spline_pole_at(s, line, start), spline_pole_at(s, line, start) + n * GCO_POLE_SIZE);
    }
    s.n = n;
    s.full_knots.swap(knots);
    s.poles.swap(poles);
}

