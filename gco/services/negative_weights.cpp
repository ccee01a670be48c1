// Knot refinement of rational pcurves that carry negative weights.
#include "gco/services/negative_weights.h"

#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"
#include "geometry/kernels/knot_insertion.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "gco/records/pcurve_cache.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

// Splits the knot spans of a rational curve at their middles so that more poles carry the same
// shape. The work runs on separate arrays of x,y,z poles, weights and knots, the layout
// insert_knot takes, sized beforehand from the knot multiplicities. The result is packed back into
// four doubles per pole, and the curve is touched only once both new arrays exist, so every
// failure return leaves it as it was.
int refine_negative_weight_pcurve(pcurve *pc)
{
    if (!pc || pc->rational <= 0 || pc->npoints < 1 || !pc->points)
        return 0;
    const int n0 = pc->npoints, p = pc->degree;
    bool negative = false;
    for (int i = 0; i < n0 && !negative; i++)
        negative = pc->points[4 * i + 3] < 0.0;
    // Decided before the knots are looked at, so a curve without knots but with no negative weight
    // still returns 0.
    if (!negative)
        return 0;
    const int nk0 = gco_knot_count(n0, p);
    if (!pc->knots || p < 1 || nk0 < 2)
        return -1;
    int nd = 0;
    double *values = nullptr;
    int *mults = nullptr;
    get_knot_multiplicities(pc->knots, nk0, &nd, &values, &mults);
    if (nd < 1 || !values || !mults) {
        free(values);
        free(mults);
        return -1;
    }
    // The exact number of insertions sizes the arrays: never fewer places
    // than the insertions write.
    long extra = 0;
    // For a cubic with knots 0,0,0,1,2,2,2 the multiplicities are 3,1,3, so extra is 1 + 1 = 2:
    // one knot at 0.5 and one at 1.5. A single span with multiplicities 3,3 gets its middle three
    // times.
    for (int j = 0; j + 1 < nd; j++)
        extra += std::min(mults[j], mults[j + 1]);
    // npoints is an int16_t, so a larger count would not survive the cast at the end.
    if (n0 + extra > INT16_MAX) {
        free(values);
        free(mults);
        return -1;
    }
    const int n_room = n0 + static_cast<int>(extra);
    std::vector<double> poles(3 * static_cast<size_t>(n_room)), weights(n_room),
        knots(static_cast<size_t>(nk0 + extra));
    for (int i = 0; i < n0; i++) {
        for (int k = 0; k < 3; k++)
            poles[3 * i + k] = pc->points[4 * i + k];
        weights[i] = pc->points[4 * i + 3];
    }
    std::copy(pc->knots, pc->knots + nk0, knots.begin());
    int n = n0;
    // The middles come from the distinct values listed before any insertion, so new knots do not
    // open further spans to split. n grows with each call.
    for (int j = 0; j + 1 < nd; j++) {
        const int count = std::min(mults[j], mults[j + 1]);
        if (count > 0)
            insert_knot(poles.data(), &n, p, knots.data(), 1, weights.data(), 3, 0.5 * (values[j] + values[j + 1]),
                        count);
    }
    free(values);
    free(mults);
    const int nk = gco_knot_count(n, p);
    double *new_points = static_cast<double *>(malloc(sizeof(double) * 4 * size_t(n)));
    double *new_knots = static_cast<double *>(malloc(sizeof(double) * size_t(nk)));
    if (!new_points || !new_knots) {
        free(new_points);
        free(new_knots);
        return -1;
    }
    for (int i = 0; i < n; i++) {
        for (int k = 0; k < 3; k++)
            new_points[4 * i + k] = poles[3 * i + k];
        new_points[4 * i + 3] = weights[i];
    }
    std::copy(knots.begin(), knots.begin() + nk, new_knots);
    drop_pcurve_points(pc);
    drop_pcurve_knots(pc);
    pc->points = new_points;
    pc->knots = new_knots;
    pc->npoints = static_cast<int16_t>(n);
    // The cache belongs to the replaced poles and knots, so it must not outlive them.
    free_pcurve_cache(&pc->cache);
    return 0;
}
