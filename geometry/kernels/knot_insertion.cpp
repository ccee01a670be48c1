// Boehm knot insertion and cuts of spline lines.
#include "geometry/kernels/knot_insertion.h"

#include <cmath>
#include <cstring>

#include "gco/store/shared_types.h"

double *spline_pole_at(spline_lines &s, int line, int i)
{
    return &s.poles[(static_cast<size_t>(line) * s.n + i) * GCO_POLE_SIZE];
}

void insert_spline_knot(spline_lines &s, double t)
{
    const int p = s.degree;
    const std::vector<double> &U = s.full_knots;
    int k = p;
    while (k + 1 < s.n && U[k + 1] <= t)
        k++;
    std::vector<double> poles(static_cast<size_t>(s.lines) * (s.n + 1) * GCO_POLE_SIZE);
    for (int line = 0; line < s.lines; line++) {
        for (int i = 0; i <= s.n; i++) {
            double *q = &poles[(static_cast<size_t>(line) * (s.n + 1) + i) * GCO_POLE_SIZE];
            if (i <= k - p) {
                memcpy(q, spline_pole_at(s, line, i), GCO_POLE_SIZE * sizeof(double));
            } else if (i > k) {
                memcpy(q, spline_pole_at(s, line, i - 1), GCO_POLE_SIZE * sizeof(double));
            } else {
                double span = U[i + p] - U[i];
                double a = span > 0.0 ? (t - U[i]) / span : 0.0;
                const double *lo = spline_pole_at(s, line, i - 1);
                const double *hi = spline_pole_at(s, line, i);
                for (int c = 0; c < GCO_POLE_SIZE; c++)
                    q[c] = (1.0 - a) * lo[c] + a * hi[c];
            }
        }
    }
    s.full_knots.insert(s.full_knots.begin() + k + 1, t);
    s.poles.swap(poles);
    s.n++;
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

