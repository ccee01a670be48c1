/*
 * Looks for breaks in direction in the control polygons of NURBS surfaces and parametric curves,
 * and for curve segments that turn back on their own chord. The first two tests group the knots
 * and keep a running sum of multiplicities, which gives the index of the pole lying on each
 * full-multiplicity joint; they then compare the control legs on both sides of it. The spike test
 * instead evaluates position and tangent at both ends of each knot span. Results come back as a
 * flag or return value, while spikes are written straight to the progress file.
 */
#include "parasolid/write/continuity_checks.h"

#include "frame/log/progress_buffer.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/surface_caches.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "parasolid/write/diagnostic_support.h"
#include "parasolid/write/pcurve_structure_dump.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Distinct values and multiplicities of one direction: the inversion cache's
// when the surface has one, else grouped at 1e-7.
void direction_groups(const psurface *s, int dir, std::vector<int> *mults)
{
    mults->clear();
    const psurface_cache *c = static_cast<const psurface_cache *>(s->cache);
    const int n = dir == 0 ? (c ? c->nu_distinct : 0) : (c ? c->nv_distinct : 0);
    const int32_t *m = dir == 0 ? (c ? c->u_multiplicities : nullptr) : (c ? c->v_multiplicities : nullptr);
    // Cached groups are used only when both the count and the array are there; otherwise the
    // groups come from the knots themselves. With neither, mults stays empty and the caller finds
    // no joint to test.
    if (n > 0 && m) {
        mults->assign(m, m + n);
        return;
    }
    const double *knots = dir == 0 ? s->uknots : s->vknots;
    // Knot vectors here hold npoles + degree - 1 values, one fewer at each end than the common
    // convention. A clamped cubic with 7 poles has 9 knots, and its end groups have multiplicity
    // 3, not 4.
    const int count = dir == 0 ? s->ncols + s->degree_u - 1 : s->nrows + s->degree_v - 1;
    if (!knots || count < 1)
        return;
    int nd = 0;
    double *values = nullptr;
    int *mm = nullptr;
    get_knot_multiplicities(knots, count, &nd, &values, &mm);
    if (mm)
        mults->assign(mm, mm + nd);
    std::free(values);
    std::free(mm);
}

// Pole c of row r (x, y, z, weight).
const double *pole(const psurface *s, int r, int c)
{
    return s->rows[r] + 4 * c;
}

// One direction: dir 0 runs along the rows (u), 1 across them (v).
int direction_c1(const psurface *s, int dir)
{
    std::vector<int> mults;
    direction_groups(s, dir, &mults);
    const int degree = dir == 0 ? s->degree_u : s->degree_v;
    const int npoles = dir == 0 ? s->ncols : s->nrows;
    const int nother = dir == 0 ? s->nrows : s->ncols;
    int f = mults.empty() ? 0 : mults[0];
    // f is the sum of the multiplicities before group i, which is the index of the pole on that
    // joint. For a cubic with groups 3, 3, 3 the interior joint is at pole 3. The sum grows in the
    // loop header so that a skipped group is still counted.
    for (size_t i = 1; i + 1 < mults.size(); f += mults[i], i++) {
        if (mults[i] != degree)
            continue;
        if (f < 1 || f + 1 >= npoles)
            continue;  // a joint beyond the poles: the knots do not fit them
        auto at = [&](int along, int across) { return dir == 0 ? pole(s, across, along) : pole(s, along, across); };
        double prev[3], next[3];
        for (int j = 0; j < 3; j++) {
            prev[j] = at(f, 0)[j] - at(f - 1, 0)[j];
            next[j] = at(f + 1, 0)[j] - at(f, 0)[j];
        }
        // The longest component of the first row's incoming leg gives the ratio, which keeps the
        // divisor away from zero. A leg of zero length gives no ratio, and the surface is reported
        // as possibly discontinuous.
        int k = 0;
        for (int j = 1; j < 3; j++)
            if (std::fabs(prev[j]) > std::fabs(prev[k]))
                k = j;
        if (!(std::fabs(prev[k]) > 0.0))
            return 0;
        // Legs of (2,0,0) and (4,0,0) give ratio 2 and limit 0.004. Another row with legs (1,1,0)
        // and (2,2,0) then differs by 0 and passes.
        const double ratio = next[k] / prev[k];
        const double limit = 0.001 * std::fabs(next[k]);
        for (int r = 0; r < nother; r++)
            for (int j = 0; j < 3; j++)
                if ((at(f, r)[j] - at(f - 1, r)[j]) * ratio - (at(f + 1, r)[j] - at(f, r)[j]) > limit)
                    return 0;
    }
    return 1;
}

}  // namespace

int check_psurface_c1(const psurface *s, int *flag)
{
    *flag = 1;
    if (!s || s->form != 'n' || !s->rows)
        return 0;
    *flag = direction_c1(s, 0);
    if (*flag == 1)
        *flag = direction_c1(s, 1);
    return 0;
}

int check_pcurve_tangency(const pcurve *pc, double tolerance)
{
    if (!pc || !pc->points || pc->degree <= 1 || pc->npoints == pc->degree + 1)
        return 0;
    const std::vector<double> knots = pcurve_knots(pc);
    std::vector<double> values;
    std::vector<int> mults;
    group_knots_once(knots.data(), int(knots.size()), 1e-6, &values, &mults);
    // The pole count starts at the degree, so this relies on a first group of exactly that
    // multiplicity.
    int c = pc->degree;
    for (size_t i = 1; i + 1 < mults.size(); c += mults[i], i++) {
        if (mults[i] != pc->degree || c < 1 || c + 1 >= pc->npoints)
            continue;
        double prev[3], next[3], d[3];
        for (int j = 0; j < 3; j++) {
            prev[j] = pc->points[4 * c + j] - pc->points[4 * (c - 1) + j];
            next[j] = pc->points[4 * (c + 1) + j] - pc->points[4 * c + j];
        }
        // Normalising removes the leg lengths, so a change of speed at the joint is accepted and a
        // change of direction is not.
        util_normalise_vector_or_zero(prev);
        util_normalise_vector_or_zero(next);
        util_subtract_vectors(prev, next, d);
        // The difference of two unit vectors is about the angle between them in radians: a
        // tolerance of 0.01 allows 0.005, roughly 0.29 degrees.
        if (util_vector_norm(d) > 0.5 * tolerance)
            return 1;
    }
    return 0;
}

void check_pcurve_spikes(gco_data *entries, int id, const pcurve *record)
{
    const pcurve *pc = record;
    if (id >= 0)
        pc = entries && entries[id].header && entries[id].header->entity_type == PCURVE
                 ? static_cast<const pcurve *>(entries[id].entity)
                 : nullptr;
    if (!pc || !pc->points || pc->degree < 1)
        return;
    const std::vector<double> knots = pcurve_knots(pc);
    knot_groups g;
    if (group_knots_tightening(knots.data(), int(knots.size()), pc->degree, &g) != KNOTS_ACCEPTED) {
        progress_direct("*  Curve has invalid knot vector, cannot check for spikes\n");
        progress_direct("\n");
        if (pc->form == 'n') {
            progress_direct("Knots ");
            knot_list_rows(knots, " %.13f", 5, true);
        }
        flush_progress_file();
        return;
    }
    // o adds up the multiplicities after the first group, giving the span's offset for the
    // evaluator. Groups 3, 1, 3 give offset 0 for segment 0 and 1 for segment 1.
    int o = 0;
    for (size_t j = 0; j + 1 < g.values.size(); o += g.mults[j + 1], j++) {
        double a[9], b[9];
        if (eval_pcurve_span(pc, g.values[j], o, 2, 1, a) != 0 ||
            eval_pcurve_span(pc, g.values[j + 1], o, 2, 1, b) != 0) {
            progress_direct("Error obtaining derivative data\n");
            return;
        }
        double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double t0[3] = {a[3], a[4], a[5]}, t1[3] = {b[3], b[4], b[5]};
        util_normalise_vector_or_zero(u);
        util_normalise_vector_or_zero(t0);
        util_normalise_vector_or_zero(t1);
        // A negative dot product means the tangent is more than 90 degrees from the chord. The
        // 1e-5 slack lets a perpendicular tangent pass despite rounding: -0.000005 is ignored,
        // -0.2 is reported.
        if (util_dot_vector_point(u, t0) + 1e-5 < 0.0 || util_dot_vector_point(u, t1) + 1e-5 < 0.0)
            progress_direct("*    Potential spike in segment [%d]\n", int(j));
    }
    flush_progress_file();
}
