/*
 * Supplies the knot lists, knot groupings and direct output that the diagnostic dumps build on. A
 * caller first gets a full knot vector from a curve or surface record, stored or uniform, and then
 * groups it, either once or at shrinking tolerances until the multiplicities fit the degree. The
 * direct writer bypasses the normal message path and shares the run log's open progress file. A
 * small guard object restores curve flags when it goes out of scope.
 */
#include "parasolid/write/diagnostic_support.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "geometry/kernels/knots_degree_joins.h"

#include <cstdarg>
#include <cstdlib>

bool group_knots_once(const double *knots, int count, double rel_tol, std::vector<double> *values,
                      std::vector<int> *mults)
{
    values->clear();
    mults->clear();
    int n = 0;
    double *v = nullptr;
    int *m = nullptr;
    get_knot_multiplicities_tol(knots, count, rel_tol, &n, &v, &m);
    for (int i = 0; i < n; i++) {
        values->push_back(v[i]);
        mults->push_back(m[i]);
    }
    // The grouping hands back malloc arrays that belong to this function; their contents have been
    // copied by now.
    std::free(v);
    std::free(m);
    return n > 0;
}

int group_knots_tightening(const double *knots, int count, int degree, knot_groups *out)
{
    *out = knot_groups();
    group_knots_once(knots, count, 1e-8, &out->values, &out->mults);
    // The end groups are judged once, at the widest tolerance, so this status leaves rejected at
    // 0.
    if (!out->mults.empty() && (out->mults.front() < degree || out->mults.back() < degree)) {
        out->status = KNOTS_END_BELOW_DEGREE;
        return out->status;
    }
    double r = 1e-8;
    for (int attempt = 0; attempt < 4; attempt++) {
        // The first round reuses the grouping made for the end test. For a cubic, a group of 4
        // with one knot 5e-9 away is rejected at 1e-8 and can split into 3 and 1 at 1e-9.
        if (attempt > 0)
            group_knots_once(knots, count, r, &out->values, &out->mults);
        out->rel_tol = r;
        int bad = -1;
        for (size_t i = 0; i < out->mults.size() && bad < 0; i++)
            if (out->mults[i] > degree)
                bad = int(i);
        if (bad < 0)
            return out->status = KNOTS_ACCEPTED;
        out->rejected++;
        out->bad_index = bad;
        out->bad_mult = out->mults[size_t(bad)];
        out->bad_value = out->values[size_t(bad)];
        r /= 10.0;
    }
    return out->status = KNOTS_ABOVE_DEGREE;
}

namespace {

std::vector<double> stored_or_uniform(const double *stored, int degree, int count)
{
    std::vector<double> k;
    if (degree < 1 || count < 1)
        return k;
    if (stored)
        return std::vector<double>(stored, stored + count);
    k.resize(size_t(count));
    make_uniform_knots(degree, count, k.data());
    return k;
}

}  // namespace

std::vector<double> pcurve_knots(const pcurve *pc)
{
    if (!pc || !pc->points || pc->npoints < 1)
        return {};
    return stored_or_uniform(pc->knots, pc->degree, pc->npoints + pc->degree - 1);
}

std::vector<double> psurface_uknots(const psurface *s)
{
    if (!s || !s->rows)
        return {};
    // Knots stored on a surface of another form are ignored in favour of uniform ones.
    return stored_or_uniform(s->form == 'n' ? s->uknots : nullptr, s->degree_u, s->ncols + s->degree_u - 1);
}

std::vector<double> psurface_vknots(const psurface *s)
{
    if (!s || !s->rows)
        return {};
    return stored_or_uniform(s->form == 'n' ? s->vknots : nullptr, s->degree_v, s->nrows + s->degree_v - 1);
}

void progress_direct(const char *format, ...)
{
    if (!g_run_log.progress_file || !format)
        return;
    va_list args;
    va_start(args, format);
    progress_stream_vprintf(g_run_log.progress_file, format, args);
    va_end(args);
    // Synced after each message, so the text is not held back behind later output.
    sync_progress_file(0);
}

void rational_flags_kept::keep(pcurve *pc)
{
    if (pc)
        kept.emplace_back(pc, pc->rational);
}

rational_flags_kept::~rational_flags_kept()
{
    // Newest first, so that a curve kept twice ends with its oldest flag: kept as 1, then again as
    // 0, it is set to 0 and finally to 1.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        it->first->rational = int16_t(it->second);
}

void knot_list_rows(const std::vector<double> &knots, const char *format, int per_row, bool direct)
{
    for (size_t i = 0; i < knots.size(); i++) {
        if (direct)
            progress_direct(format, knots[i]);
        else
            progress_info(format, knots[i]);
        // With per_row 5, seven knots give rows of 5 and 2. per_row must be at least 1, as it is
        // the divisor.
        if (i % size_t(per_row) == size_t(per_row - 1) || i + 1 == knots.size()) {
            if (direct)
                progress_direct(" \n");
            else
                progress_info(" \n");
        }
    }
}
