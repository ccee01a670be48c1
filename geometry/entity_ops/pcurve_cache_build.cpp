// The sample cache of a pcurve: points and tangents at its distinct knots,
// refined where the curve turns, built once and used by every inversion and
// intersection on the curve.
#include "geometry/entity_ops/curve_projection.h"

#include "geometry/kernels/knot_multiplicities.h"
#include "gco/records/pcurve_cache.h"

#include "geometry/kernels/pcurve_span_eval.h"
#include "geometry/kernels/uniform_knot_mults.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct sample_plan {
    std::vector<double> params;
    std::vector<int> spans;    // first pole of the span each sample is evaluated on
    std::vector<char> before;  // 1 for the sample just before a break
    std::vector<char> after;   // 1 for the sample just after a break
};

// Samples at the distinct knots with their spans.
void plan_samples(const pcurve *pc, int nd, const double *values, const int *mults, sample_plan *plan)
{
    const int d = pc->degree, N = pc->npoints + d - 1;
    const int uniform = (pc->form != 'n');
    std::vector<int> sum(nd);  // running sum of multiplicities up to and including c
    // At most two samples a distinct knot: the room taken once, not grown
    // sample by sample (a cache is built afresh for every copy of a curve).
    plan->params.reserve(2 * (size_t)nd);
    plan->spans.reserve(2 * (size_t)nd);
    plan->before.reserve(2 * (size_t)nd);
    plan->after.reserve(2 * (size_t)nd);
    for (int c = 0; c < nd; c++)
        sum[c] = mults[c] + (c > 0 ? sum[c - 1] : 0);
    auto push = [&](double t, int fp, char before, char after) {
        plan->params.push_back(t);
        plan->spans.push_back(fp);
        plan->before.push_back(before);
        plan->after.push_back(after);
    };
    for (int c = 0; c < nd; c++) {
        const int starting = sum[c] - d;                         // span that starts at c
        const int ending = (c > 0) ? sum[c - 1] - d : starting;  // span that ends at c
        if (c == nd - 1) {
            push(values[c], ending, 0, 0);
        } else if (c == 0 || uniform || mults[c] < d) {
            push(values[c], starting, 0, 0);
        } else {
            const double left = values[c] - values[c - 1], right = values[c + 1] - values[c];
            const double eps = 0.001 * (left < right ? left : right);
            push(values[c] - eps, ending, 1, 0);
            push(values[c] + eps, starting, 0, 1);
        }
    }
    // Knots repeated fewer times than the degree at an end leave spans
    // without a full set of poles: samples there take the nearest valid span.
    int first_valid = 0, last_valid = pc->npoints - d - 1;
    for (int c = 0; c < nd; c++)
        if (sum[c] >= d) {
            first_valid = sum[c] - d;
            break;
        }
    int tail = 0;
    for (int c = nd - 1; c >= 0; c--) {
        tail += mults[c];
        if (tail >= d) {
            last_valid = N - tail - d;
            break;
        }
    }
    for (int &fp : plan->spans) {
        if (fp < first_valid)
            fp = first_valid;
        if (fp > last_valid)
            fp = last_valid;
    }
}

// The caches built lately, each with what its build read of its curve: the
// form, degree, pole count and rational flag, where the curve lies, its
// poles and its knots. A build reads nothing else, so a curve of the very
// same values (compared bit for bit) takes a copy of a kept cache instead of
// building it again: the values are those its own build would give. The
// solid writer copies a solid's block for each open solid and each try, and
// each copy built its curves' caches again (on ten cylinders the converter's
// builds cost 39 M instructions, 19 M with the kept ones). Kept per thread, a
// fixed number of them, the oldest given up first; not for straight curves,
// whose build is cheaper than keeping it.
struct KeptCache {
    uint64_t key = 0;
    char form = 0, knotted = 0;
    int16_t degree = 0, npoints = 0, rational = 0;
    double origin[3] = {0, 0, 0};
    std::vector<double> values;  // the poles, then the knots
    pcurve_cache *cache = nullptr;
};

const int KEPT_CACHES = 128;

void free_kept(KeptCache *k)
{
    free_pcurve_cache(&k->cache);
    k->values.clear();
    k->key = 0;
}

struct KeptCaches {
    KeptCache slot[KEPT_CACHES];
    int next = 0;  // the slot given up next
    ~KeptCaches()
    {
        for (KeptCache &k : slot)
            free_kept(&k);
    }
};

KeptCaches &kept_caches()
{
    thread_local KeptCaches kept;
    return kept;
}

size_t value_count(const pcurve *pc)
{
    const size_t poles = (size_t)pc->npoints * GCO_POLE_SIZE;
    return pc->knots ? poles + (size_t)(pc->npoints + pc->degree - 1) : poles;
}

uint64_t mix(uint64_t h, uint64_t word)
{
    h ^= word;
    h *= 1099511628211ull;
    return h ^ (h >> 29);
}

uint64_t mix_doubles(uint64_t h, const double *values, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        uint64_t word;
        std::memcpy(&word, values + i, sizeof word);
        h = mix(h, word);
    }
    return h;
}

// A key over what the build reads (never 0: 0 marks an empty slot).
uint64_t key_of(const pcurve *pc)
{
    uint64_t h =
        mix(1469598103934665603ull, (uint64_t)(unsigned char)pc->form | (uint64_t)(uint16_t)pc->degree << 8 |
                                        (uint64_t)(uint16_t)pc->npoints << 24 | (uint64_t)(uint16_t)pc->rational << 40);
    h = mix_doubles(h, pc->origin, 3);
    const size_t poles = (size_t)pc->npoints * GCO_POLE_SIZE;
    h = mix_doubles(h, pc->points, poles);
    if (pc->knots)
        h = mix_doubles(h, pc->knots, value_count(pc) - poles);
    return h != 0 ? h : 1;
}

bool same_values(const KeptCache &k, const pcurve *pc)
{
    if (k.form != pc->form || k.degree != pc->degree || k.npoints != pc->npoints || k.rational != pc->rational ||
        k.knotted != (pc->knots ? 1 : 0) || k.values.size() != value_count(pc) ||
        std::memcmp(k.origin, pc->origin, sizeof k.origin) != 0)
        return false;
    const size_t poles = (size_t)pc->npoints * GCO_POLE_SIZE;
    if (std::memcmp(k.values.data(), pc->points, poles * sizeof(double)) != 0)
        return false;
    return !pc->knots ||
           std::memcmp(k.values.data() + poles, pc->knots, (k.values.size() - poles) * sizeof(double)) == 0;
}

template <typename T>
T *copied(const T *from, size_t n)
{
    T *to = static_cast<T *>(std::malloc(sizeof(T) * (n > 0 ? n : 1)));
    if (to && n > 0)
        std::memcpy(to, from, sizeof(T) * n);
    return to;
}

// A copy of the cache with arrays of its own; null without room.
pcurve_cache *copy_of(const pcurve_cache *from)
{
    pcurve_cache *c = static_cast<pcurve_cache *>(std::calloc(1, sizeof(pcurve_cache)));
    if (!c)
        return nullptr;
    c->ndistinct = from->ndistinct;
    c->nsamples = from->nsamples;
    c->distinct_knots = copied(from->distinct_knots, (size_t)from->ndistinct);
    c->multiplicities = copied(from->multiplicities, (size_t)from->ndistinct);
    c->sample_params = from->sample_params == from->distinct_knots
                           ? c->distinct_knots
                           : copied(from->sample_params, (size_t)from->nsamples);
    c->samples = copied(from->samples, 6 * (size_t)from->nsamples);
    if (!c->distinct_knots || !c->multiplicities || !c->sample_params || !c->samples)
        free_pcurve_cache(&c);
    return c;
}

// The kept cache of a curve of these values, null when none is kept.
const pcurve_cache *kept_cache_of(const pcurve *pc, uint64_t key)
{
    for (const KeptCache &k : kept_caches().slot)
        if (k.key == key && k.cache && same_values(k, pc))
            return k.cache;
    return nullptr;
}

// Keeps a copy of the cache just built for the curve (without room, none).
void keep_cache(const pcurve *pc, uint64_t key, const pcurve_cache *built)
{
    KeptCaches &kept = kept_caches();
    KeptCache &k = kept.slot[kept.next];
    kept.next = (kept.next + 1) % KEPT_CACHES;
    free_kept(&k);
    k.cache = copy_of(built);
    if (!k.cache)
        return;
    k.form = pc->form;
    k.knotted = pc->knots ? 1 : 0;
    k.degree = pc->degree;
    k.npoints = pc->npoints;
    k.rational = pc->rational;
    std::memcpy(k.origin, pc->origin, sizeof k.origin);
    const size_t poles = (size_t)pc->npoints * GCO_POLE_SIZE;
    k.values.assign(pc->points, pc->points + poles);
    if (pc->knots)
        k.values.insert(k.values.end(), pc->knots, pc->knots + (value_count(pc) - poles));
    k.key = key;
}

// The curve's distinct knots and their multiplicities, as its samples are
// planned from them; the caller frees both.
void distinct_knots(const pcurve *pc, int *nd, double **values, int **mults)
{
    if (pc->form == 'n')
        get_knot_multiplicities(pc->knots, pc->npoints + pc->degree - 1, nd, values, mults);
    else
        make_uniform_knot_mults(pc->degree, pc->npoints, nd, values, mults);
}

}  // namespace

void forget_kept_pcurve_caches()
{
    for (KeptCache &k : kept_caches().slot)
        free_kept(&k);
    kept_caches().next = 0;
}

namespace {

// The first or the last of the samples build_pcurve_cache plans, after
// what it checks, in its order; a rational record is left to the build,
// whose evaluations may refuse a sample this one does not show.
int planned_sample(const pcurve *pc, bool last, double *t, double S[6], double *gap)
{
    if (!pc || !pc->knots || !pc->points || pc->degree < 1 || pc->npoints < pc->degree + 1 || pc->rational > 0)
        return -1;
    const int d = pc->degree;
    int nd = 0;
    double *values = nullptr;
    int *mults = nullptr;
    distinct_knots(pc, &nd, &values, &mults);
    int status = -1;
    if (nd >= 2) {
        sample_plan plan;
        plan_samples(pc, nd, values, mults, &plan);
        // The build evaluates every planned sample and refuses the curve
        // when one span lies outside the poles.
        bool spans_fit = plan.spans.size() >= (last ? 2u : 1u);
        for (int fp : plan.spans)
            spans_fit = spans_fit && fp >= 0 && fp <= pc->npoints - 1 - d;
        const size_t at = last ? plan.params.size() - 1 : 0;
        if (spans_fit && eval_nurbs_pcurve_at_spans(const_cast<pcurve *>(pc), 1, plan.params.data() + at, 0,
                                                    plan.spans.data() + at, 1, S) == 0) {
            *t = plan.params[at];
            // The refinement puts samples after the last planned one but
            // before the end no nearer to it than its last interval over
            // the most parts a polynomial curve's interval is cut into
            // (half of that is given, so that the parts' rounding cannot
            // come nearer).
            if (last)
                *gap = 0.5 * (plan.params[at] - plan.params[at - 1]) / (d < 4 ? 4 : d + 1);
            status = 0;
        }
    }
    std::free(values);
    std::free(mults);
    return status;
}

}  // namespace

int pcurve_cache_first_sample(const pcurve *pc, double *t, double S[6])
{
    return planned_sample(pc, false, t, S, nullptr);
}

int pcurve_cache_last_sample(const pcurve *pc, double *t, double S[6], double *gap)
{
    return planned_sample(pc, true, t, S, gap);
}

int build_pcurve_cache(pcurve *pc)
{
    if (!pc)
        return -1;
    free_pcurve_cache(&pc->cache);
    if (!pc->knots || !pc->points || pc->degree < 1 || pc->npoints < pc->degree + 1)
        return -1;
    const bool keeps = pc->degree > 1;
    const uint64_t key = keeps ? key_of(pc) : 0;
    if (const pcurve_cache *kept = keeps ? kept_cache_of(pc, key) : nullptr) {
        pc->cache = copy_of(kept);
        if (pc->cache)
            return 0;
    }
    const int d = pc->degree;
    int nd = 0;
    double *values = nullptr;
    int *mults = nullptr;
    distinct_knots(pc, &nd, &values, &mults);
    if (nd < 2) {
        std::free(values);
        std::free(mults);
        return -1;
    }
    sample_plan plan;
    plan_samples(pc, nd, values, mults, &plan);
    int n = (int)plan.params.size();
    std::vector<double> samples(6 * (size_t)n);
    if (eval_nurbs_pcurve_at_spans(pc, n, plan.params.data(), 0, plan.spans.data(), 1, samples.data()) != 0) {
        std::free(values);
        std::free(mults);
        return -1;
    }

    // One refinement pass, in parameter order.
    if (n < 501) {
        std::vector<int> refine(n, 0);
        int parts = 0;
        for (int i = 0; i + 1 < n; i++) {
            if (plan.before[i] && plan.after[i + 1])
                continue;  // the two sides of a break
            const double *A = samples.data() + 6 * i, *B = samples.data() + 6 * (i + 1);
            const double dt = plan.params[i + 1] - plan.params[i];
            const double C = dot(A + 3, B + 3), D = dot(A + 3, A + 3);
            const double chord[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
            const double K = dot(chord, A + 3);
            if (C * dt < 0.0 || K < 1e-6 || std::fabs((C + D) * dt) > std::fabs(K * d) || n == 2 || pc->rational == 1 ||
                plan.after[i] || plan.before[i + 1]) {
                refine[i] = 1;
                if (parts == 0)
                    parts = (C * dt < 0.0 && pc->rational == 1) ? 8 : (d < 4 ? 4 : d + 1);
            }
        }
        if (parts > 0) {
            size_t refined = 0;
            for (int i = 0; i + 1 < n; i++)
                refined += refine[i] ? 1 : 0;
            std::vector<double> extra_t;
            std::vector<int> extra_span;
            extra_t.reserve(refined * (size_t)(parts - 1));
            extra_span.reserve(refined * (size_t)(parts - 1));
            for (int i = 0; i + 1 < n; i++)
                if (refine[i])
                    for (int j = 1; j < parts; j++) {
                        extra_t.push_back(plan.params[i] + (plan.params[i + 1] - plan.params[i]) * j / parts);
                        extra_span.push_back(plan.spans[i]);
                    }
            const int m = (int)extra_t.size();
            std::vector<double> extra(6 * (size_t)m);
            if (eval_nurbs_pcurve_at_spans(pc, m, extra_t.data(), 0, extra_span.data(), 1, extra.data()) == 0) {
                // Merge: each refined interval's new samples follow its start.
                std::vector<double> t2, s2;
                t2.reserve((size_t)(n + m));
                s2.reserve(6 * (size_t)(n + m));
                int e = 0;
                for (int i = 0; i < n; i++) {
                    t2.push_back(plan.params[i]);
                    s2.insert(s2.end(), samples.begin() + 6 * i, samples.begin() + 6 * i + 6);
                    if (i + 1 < n && refine[i])
                        for (int j = 1; j < parts; j++, e++) {
                            t2.push_back(extra_t[e]);
                            s2.insert(s2.end(), extra.begin() + 6 * e, extra.begin() + 6 * e + 6);
                        }
                }
                plan.params.swap(t2);
                samples.swap(s2);
                n += m;
            }
        }
    }

    pcurve_cache *c = static_cast<pcurve_cache *>(std::calloc(1, sizeof(pcurve_cache)));
    double *sp = static_cast<double *>(std::malloc(sizeof(double) * (size_t)n));
    double *sv = static_cast<double *>(std::malloc(sizeof(double) * 6 * (size_t)n));
    if (!c || !sp || !sv) {
        std::free(c);
        std::free(sp);
        std::free(sv);
        std::free(values);
        std::free(mults);
        return -1;
    }
    for (int i = 0; i < n; i++)
        sp[i] = plan.params[i];
    for (size_t i = 0; i < samples.size(); i++)
        sv[i] = samples[i];
    c->ndistinct = nd;
    c->distinct_knots = values;
    c->multiplicities = mults;
    c->nsamples = n;
    c->sample_params = sp;
    c->samples = sv;
    pc->cache = c;
    if (keeps)
        keep_cache(pc, key, c);
    return 0;
}
