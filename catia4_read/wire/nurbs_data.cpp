// The data of NURBS curve and surface elements: sizes, poles, weights,
// multiplicities and knots from sub-record 2, the parameter ranges from
// sub-record 3, and the store's form of a knot vector. The sizes are
// checked against the sub-record, and the multiplicities against the
// sizes, before anything is copied.
#include "catia4_read/wire/curve_records.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/value_bound.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// Byte counts within the sub-records. The heads are where the poles begin. The ranges are the
// least length of sub-record 3: 8 bytes before the parameters, then two doubles for a curve (8 +
// 16 = 24) or four for a surface (8 + 32 = 40).
enum { CURVE_HEAD = 16, SURFACE_HEAD = 24, CURVE_RANGE = 24, SURFACE_RANGE = 40 };

// Owns the block in data and frees it at the end of the scope, which is why the getters can return
// early at any point. Do not copy one: both copies would free the same block.
struct sub_record {
    unsigned char *data = nullptr;
    int length = 0;
    int status = 0;
    ~sub_record() { free(data); }
};

// Leaves either data or a status that tells why there is none. A null block with status 0 is
// turned into CAT_EA_NOT_FOUND, because the getters copy the status to ier, where 0 would read as
// success.
void read_sub(int jent, int number, sub_record *s)
{
    const int offset = cat_record_of(jent);
    if (offset < 0) {
        s->status = CAT_EA_NO_BLOCK;
        return;
    }
    s->data = read_cat_sub_record(offset, number, 1, &s->length, &s->status);
    if (!s->data && s->status == 0)
        s->status = CAT_EA_NOT_FOUND;
}

// Does not check the offset, so the caller must first have compared it with the sub-record's
// length.
int half(const sub_record &s, int at)
{
    return util_get_be_short(s.data + at);
}

double model_double(const unsigned char *at)
{
    return util_read_model_double(at);
}

// Multiplicities take two bytes each, and the knots after them start at a multiple of 8 bytes from
// the first one. For s = 3, 6 bytes become 8; for s = 5, 10 bytes become 16.
int64_t padded_mults(int s)
{
    return 8 * ((2 * int64_t(s) + 7) / 8);
}

// Where one direction's multiplicities and knots lie.
struct knot_layout {
    int64_t mults;
    int64_t knots;
    // The first byte after the knots, where the next block starts: the V multiplicities after the
    // U knots, otherwise the weights.
    int64_t end;
};

// With from = 112 and s = 2, the multiplicities are at 112, the knots at 120 and the end is 136.
knot_layout knots_at(int64_t from, int s)
{
    knot_layout k;
    k.mults = from;
    k.knots = from + padded_mults(s);
    k.end = k.knots + 8 * int64_t(s);
    return k;
}

// Sizes of a direction: at least one pole, a degree of 0 or more and one
// separate knot (the curve's degree at least 1).
bool sizes_ok(int n, int p, int s, int least_degree)
{
    return n >= 1 && p >= least_degree && s >= 1;
}

// The multiplicities add up to n + p + 1, each at least 1.
int check_mults(const sub_record &sub, const knot_layout &k, int n, int p, int s)
{
    // copy_knots relies on this sum: in expanded form it writes one value per multiplicity into a
    // buffer of n + p + 1. For n = 4 and p = 3, the multiplicities 4 and 4 give the 8 that is
    // needed.
    int64_t sum = 0;
    for (int i = 0; i < s; ++i) {
        int m = half(sub, int(k.mults + 2 * i));
        // The sum alone is not enough. Multiplicities 9 and -1 also add up to 8, but expanding the
        // first would write 9 values into 8 places.
        if (m < 1)
            return CAT_NURBS_MULTIPLICITY;
        sum += m;
    }
    return sum == int64_t(n) + p + 1 ? 0 : CAT_NURBS_MULTIPLICITY;
}

// The direction's multiplicities and knots, expanded or separate; false
// for a knot that is not a number or past the model's bound (a knot span
// sizes the evaluations and samples made of the element).
bool copy_knots(const sub_record &sub, const knot_layout &k, int knot_form, cat_nurbs_direction *d)
{
    // Runs on across the separate knots in expanded form: knots 0 and 1 with multiplicities 4 and
    // 4 become 0, 0, 0, 0, 1, 1, 1, 1. In separate form it is not used and d->knots gets just s
    // values.
    int at = 0;
    for (int i = 0; i < d->s; ++i) {
        const int m = half(sub, int(k.mults + 2 * i));
        const double value = model_double(sub.data + k.knots + 8 * i);
        if (!cat_value_in_bound(value, "knot"))
            return false;
        d->mults[i] = m;
        if (knot_form == CAT_KNOTS_EXPANDED)
            for (int j = 0; j < m; ++j)
                d->knots[at++] = value;
        else
            d->knots[i] = value;
    }
    return true;
}

// Poles are coordinates, bounded as every coordinate of the model; weights
// need only be numbers.
bool copy_doubles(const sub_record &sub, int64_t from, int64_t count, double *out, int stride, int width,
                  const char *kind)
{
    // The width decides the test as well as the layout: 3 means poles and 1 means weights.
    const bool coordinates = width == 3;
    for (int64_t i = 0; i < count; ++i)
        for (int k = 0; k < width; ++k) {
            double v = model_double(sub.data + from + 8 * (i * width + k));
            if (coordinates ? !cat_value_in_bound(v, kind) : !cat_value_is_number(v, kind))
                return false;
            out[i * stride + k] = v;
        }
    return true;
}

bool copy_range(const sub_record &range, int at, cat_nurbs_direction *d)
{
    // The offset is 8 for a curve and for U, and 24 for V, whose two doubles follow those of U.
    d->initial = model_double(range.data + at);
    d->final_ = model_double(range.data + at + 8);
    return cat_value_in_bound(d->initial, "parameter") && cat_value_in_bound(d->final_, "parameter");
}

// The curve's layout, checked against the sub-record: 0 or a status.
int curve_layout(const sub_record &sub, int *n, int *p, int *s, knot_layout *k, int64_t *weights)
{
    // The sizes lie within the head, so its length is tested before they are read.
    if (sub.length < CURVE_HEAD)
        return CAT_NURBS_SHORT;
    *p = half(sub, 4);
    *s = half(sub, 6);
    *n = half(sub, 8);
    // Must come before the layout is worked out, since the offsets are built from these counts.
    // The weights are the last block, so testing their end covers the blocks before them. With n =
    // 4 and s = 2 they start at 136 and end at 168.
    if (!sizes_ok(*n, *p, *s, 1))
        return CAT_NURBS_BAD_SIZE;
    *k = knots_at(CURVE_HEAD + 24 * int64_t(*n), *s);
    *weights = k->end;
    return *weights + 8 * int64_t(*n) <= sub.length ? 0 : CAT_NURBS_SHORT;
}

struct surface_layout {
    int nu, pu, su, nv, pv, sv;
    knot_layout u, v;
    int64_t weights;
};

// Blocks follow each other as poles, U multiplicities and knots, V multiplicities and knots,
// weights. For 4 by 4 poles and two separate knots each way, U starts at 24 + 384 = 408, V at 432
// and the weights at 456, and the sub-record needs 584 bytes.
int surf_layout(const sub_record &sub, surface_layout *l)
{
    if (sub.length < SURFACE_HEAD)
        return CAT_NURBS_SHORT;
    l->pu = half(sub, 4);
    l->pv = half(sub, 6);
    l->su = half(sub, 8);
    l->sv = half(sub, 10);
    l->nu = half(sub, 12);
    l->nv = half(sub, 14);
    // Both degrees 0 has a status of its own, for which refuse prints a different message. One
    // degree of 0 passes, as the least degree given to sizes_ok is 0.
    if (l->pu == 0 && l->pv == 0)
        return CAT_NURBS_INVALID;
    if (!sizes_ok(l->nu, l->pu, l->su, 0) || !sizes_ok(l->nv, l->pv, l->sv, 0))
        return CAT_NURBS_BAD_SIZE;
    const int64_t poles = int64_t(l->nu) * l->nv;
    l->u = knots_at(SURFACE_HEAD + 24 * poles, l->su);
    l->v = knots_at(l->u.end, l->sv);
    l->weights = l->v.end;
    return l->weights + 8 * poles <= sub.length ? 0 : CAT_NURBS_SHORT;
}
}  // namespace

// The outputs are zeroed first and set only after the layout has been accepted, so a refused
// element leaves sizes of 0. The multiplicities are not looked at here but in the data getter, so
// a size that is accepted can still be refused there.
void get_cat_nurbs_curve_size(int, int jent, int *word0, int *n, int *rational, int *p, int *s, int *uniform, int *ier)
{
    *word0 = *n = *rational = *p = *s = *uniform = 0;
    sub_record sub;
    read_sub(jent, 2, &sub);
    if (!sub.data) {
        *ier = sub.status;
        return;
    }
    knot_layout k;
    int64_t weights = 0;
    int nn = 0, pp = 0, ss = 0;
    *ier = curve_layout(sub, &nn, &pp, &ss, &k, &weights);
    if (*ier != 0)
        return;
    *word0 = half(sub, 0);
    *n = nn;
    *p = pp;
    *s = ss;
    *rational = half(sub, 14);
}

// The caller provides room for 3n pole values, n weights, s multiplicities and, in expanded form,
// n + p + 1 knots, with d->mults and d->knots already set. The sub-record is read and checked
// again, so this does not depend on state kept by the size getter.
void get_cat_nurbs_curve_data(int, int jent, int knot_form, double *poles, double *weights, int *rational,
                              cat_nurbs_direction *d, int *ier)
{
    sub_record sub, range;
    read_sub(jent, 2, &sub);
    if (!sub.data) {
        *ier = sub.status;
        return;
    }
    knot_layout k;
    int64_t w = 0;
    int n = 0, p = 0, s = 0;
    *ier = curve_layout(sub, &n, &p, &s, &k, &w);
    if (*ier == 0)
        *ier = check_mults(sub, k, n, p, s);
    if (*ier != 0)
        return;
    // Fetched before anything is copied. Whatever the reason it cannot be used, the status is
    // CAT_NURBS_NO_RANGE, and the caller's buffers are still untouched.
    read_sub(jent, 3, &range);
    if (!range.data || range.length < CURVE_RANGE) {
        *ier = CAT_NURBS_NO_RANGE;
        return;
    }
    // copy_knots takes its loop count from d->s, so the sizes are set before the copying starts.
    d->n = n;
    d->p = p;
    d->s = s;
    d->uniform = 0;
    *rational = half(sub, 14);
    // Copying stops at the first refused value, so on CAT_NURBS_BAD_NUMBER the buffers may be
    // partly filled and must not be used.
    if (!copy_doubles(sub, CURVE_HEAD, n, poles, 3, 3, "coordinate") || !copy_knots(sub, k, knot_form, d) ||
        !copy_doubles(sub, w, n, weights, 1, 1, "weight") || !copy_range(range, 8, d))
        *ier = CAT_NURBS_BAD_NUMBER;
}

void get_cat_nurbs_surf_size(int, int jent, int *rational, int *word0, int *nu, int *pu, int *su, int *uniform_u,
                             int *word1, int *nv, int *pv, int *sv, int *uniform_v, int *ier)
{
    *rational = *word0 = *nu = *pu = *su = *uniform_u = 0;
    *word1 = *nv = *pv = *sv = *uniform_v = 0;
    sub_record sub;
    read_sub(jent, 2, &sub);
    if (!sub.data) {
        *ier = sub.status;
        return;
    }
    surface_layout l;
    *ier = surf_layout(sub, &l);
    if (*ier != 0)
        return;
    *word0 = half(sub, 0);
    *word1 = half(sub, 2);
    *nu = l.nu;
    *pu = l.pu;
    *su = l.su;
    *nv = l.nv;
    *pv = l.pv;
    *sv = l.sv;
    *rational = half(sub, 20);
}

// Both directions' multiplicities are checked before either is copied, and each direction can have
// its own knot form. On entry u and v need nothing but their mults and knots pointers.
void get_cat_nurbs_surf_data(int, int jent, int knot_form_u, int knot_form_v, double *poles, double *weights,
                             int *rational, cat_nurbs_direction *u, cat_nurbs_direction *v, int *ier)
{
    sub_record sub, range;
    read_sub(jent, 2, &sub);
    if (!sub.data) {
        *ier = sub.status;
        return;
    }
    surface_layout l;
    *ier = surf_layout(sub, &l);
    if (*ier == 0)
        *ier = check_mults(sub, l.u, l.nu, l.pu, l.su);
    if (*ier == 0)
        *ier = check_mults(sub, l.v, l.nv, l.pv, l.sv);
    if (*ier != 0)
        return;
    read_sub(jent, 3, &range);
    if (!range.data || range.length < SURFACE_RANGE) {
        *ier = CAT_NURBS_NO_RANGE;
        return;
    }
    *u = cat_nurbs_direction{l.nu, l.pu, l.su, 0, u->mults, u->knots, 0, 0};
    *v = cat_nurbs_direction{l.nv, l.pv, l.sv, 0, v->mults, v->knots, 0, 0};
    *rational = half(sub, 20);
    const int64_t count = int64_t(l.nu) * l.nv;
    if (!copy_doubles(sub, SURFACE_HEAD, count, poles, 3, 3, "coordinate") || !copy_knots(sub, l.u, knot_form_u, u) ||
        !copy_knots(sub, l.v, knot_form_v, v) || !copy_doubles(sub, l.weights, count, weights, 1, 1, "weight") ||
        !copy_range(range, 8, u) || !copy_range(range, 24, v))
        *ier = CAT_NURBS_BAD_NUMBER;
}

// Writes n + p - 1 knots to dst, either from the n + p + 1 expanded knots in src or, when src is
// null, evenly spaced from a to b.
int util_nurbs_knots(int p, int n, double a, double b, const double *src, double *dst)
{
    // Besides refusing too few poles for the degree, this keeps the divisor n - p below at 1 or
    // more.
    if (p < 0 || n <= p)
        return -1;
    if (src) {
        // The first p + 1 knots must be equal within 1e-5, and so must the last p + 1. Then one is
        // dropped at each end: 0, 0, 0, 0, 1, 1, 1, 1 for p = 3 and n = 4 becomes 0, 0, 0, 1, 1,
        // 1.
        const double first = src[0], last = src[n + p];
        for (int i = 0; i <= p; ++i)
            if (std::fabs(src[i] - first) > 1e-5 || std::fabs(src[n + i] - last) > 1e-5)
                return -1;
        for (int j = 0; j <= n + p - 2; ++j)
            dst[j] = src[j + 1];
        return 0;
    }
    // Written as a negation so that a NaN in a or b is refused too.
    if (!(b > a))
        return -1;
    // p copies of a, then n - p - 1 inner knots, then p copies of b. For p = 2, n = 4 and the
    // range 0 to 1 the step is 0.5 and the result 0, 0, 0.5, 1, 1.
    for (int i = 0; i < p; ++i)
        dst[i] = a;
    const double step = (b - a) / (n - p);
    // i is 0 here only for degree 0, where no copy of a comes before the inner knots and dst[i -
    // 1] would lie outside the array.
    for (int i = p; i <= n - 2; ++i)
        dst[i] = i == 0 ? a + step : dst[i - 1] + step;
    for (int i = n - 1; i <= n + p - 2; ++i)
        dst[i] = b;
    return 0;
}
