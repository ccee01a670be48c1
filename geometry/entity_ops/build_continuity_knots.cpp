// The knot vector and sample parameters of a continuity fit.
#include "geometry/entity_ops/continuity_fit.h"

// Lays out clamped knots with end multiplicity degree, then degree + 1 samples per patch, each
// given both as patch index plus fraction and as knot value.
void build_continuity_knots(int npatches, int degree, const int *orders, const double *breakpoints,
                            double *knots, int *nknots, double *samples_patch, double *samples_knot)
{
    int n = 0;
    for (int i = 0; i < degree; ++i)
        knots[n++] = 0.0;
    // An inner breakpoint repeats degree - orders[j] times: degree 5 with order 2 gives 3 knots,
    // and an order of degree or more gives none.
    for (int j = 0; j + 1 < npatches; ++j)
        for (int i = 0; i < degree - orders[j]; ++i)
            knots[n++] = breakpoints[j + 1];
    for (int i = 0; i < degree; ++i)
        knots[n++] = breakpoints[npatches];
    *nknots = n;
    int at = 0;
    for (int patch = 0; patch < npatches; ++patch) {
        const double start = breakpoints[patch], span = breakpoints[patch + 1] - breakpoints[patch];
        for (int k = 0; k <= degree; ++k) {
            double local = double(k) / degree;
            // The previous patch already sampled this breakpoint at local 1, so the sample moves
            // inward to stay distinct; with degree 5 it sits at 0.02.
            if (patch > 0 && k == 0)
                local = 0.1 / degree;
            samples_patch[at] = patch + local;
            samples_knot[at] = start + local * span;
            ++at;
        }
    }
}
