// The segments of a CATIA V4 polynomial curve, edge or drafting curve: the
// walk over their headers within the description, their coefficients, the
// exact conversion of one segment to Bezier form and its cut to a range,
// the used range of the curve, and the B-spline block of sub-record 75.
#include "catia4_read/wire/bspline_decode.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/decode_words.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
enum { FIRST_SEGMENT = 4 };

int header_words(int kind)
{
    return kind == CAT_SEG_EDGE ? 2 : 1;
}

int dimensions(int kind)
{
    return kind == CAT_SEG_CURVE ? 3 : 2;
}

double binomial(int n, int k)
{
    double b = 1.0;
    for (int i = 1; i <= k; ++i)
        b = b * (n - k + i) / i;
    return b;
}

// Coefficient i of dimension d of segment s (d 0 x or u, 1 y or v, 2 z).
double coeff(const void *xmat, const cat_segments &s, int kind, int segment, int d, int i)
{
    const int k = s.orders[size_t(segment)];
    return cat_desc_double(xmat, s.at[size_t(segment)] + header_words(kind) + d * k + i);
}

// |1 - q| or |r| times the size of the segment's non-constant part in x
// and y: what is left of it beyond the range.
double leftover(const void *xmat, const cat_segments &s, int kind, int segment, double fraction)
{
    double sx = 0, sy = 0;
    for (int i = 1; i < s.orders[size_t(segment)]; ++i) {
        sx += coeff(xmat, s, kind, segment, 0, i);
        sy += coeff(xmat, s, kind, segment, 1, i);
    }
    return fraction * (std::fabs(sx) + std::fabs(sy));
}
}  // namespace

int walk_cat_segments(const void *xmat, int lmat, int kind, cat_segments *s)
{
    *s = cat_segments();
    const int n = lmat > 3 ? cat_desc_half(xmat, 12) : 0;
    if (n < 1) {
        progress_error("Error: curve description of %d words holds %d segments\n", lmat, n);
        return -1;
    }
    const int head = header_words(kind), dims = dimensions(kind);
    int at = FIRST_SEGMENT;
    for (int i = 0; i < n; ++i) {
        if (at + head > lmat) {
            progress_error("Error: segment %d of %d starts at word %d, past the description of %d words\n", i + 1, n,
                           at, lmat);
            return -1;
        }
        const int length = cat_desc_half(xmat, 4 * at), k = cat_desc_half(xmat, 4 * at + 1);
        if (k < 1 || k > CAT_MAX_ORDER || length < head + dims * k || at + length > lmat) {
            progress_error(
                "Error: segment %d of %d has length %d and order %d - it does not fit the "
                "description of %d words\n",
                i + 1, n, length, k, lmat);
            return -1;
        }
        s->at.push_back(at);
        s->orders.push_back(k);
        s->patch_u.push_back(kind == CAT_SEG_EDGE ? cat_desc_half(xmat, 4 * at + 4) : 1);
        s->patch_v.push_back(kind == CAT_SEG_EDGE ? cat_desc_half(xmat, 4 * at + 5) : 1);
        if (k > s->order)
            s->order = k;
        at += length;
    }
    s->count = n;
    // Every coefficient must be a number within the model's bound.
    for (int i = 0; i < n; ++i)
        for (int d = 0; d < dims; ++d)
            for (int c = 0; c < s->orders[size_t(i)]; ++c)
                if (!cat_value_in_bound(coeff(xmat, *s, kind, i, d, c), "coefficient")) {
                    progress_error(
                        "Error: segment %d of %d holds a value that is not a number or is past the "
                        "model's bound\n",
                        i + 1, n);
                    return -1;
                }
    return 0;
}

void get_cat_curve_coeffs(const void *xmat, const cat_segments &s, int kind, int m, double *cx, double *cy, double *cz)
{
    const int k = s.order;
    double *out[3] = {cx, cy, cz};
    for (int i = 0; i < m; ++i) {
        const int from = i % s.count;
        const int ki = s.orders[size_t(from)];
        for (int d = 0; d < 3; ++d)
            for (int c = 0; c < k; ++c) {
                double v = 0.0;
                if (c < ki && (d < 2 || kind == CAT_SEG_CURVE))
                    v = coeff(xmat, s, kind, from, d, c);
                out[d][size_t(i) * size_t(k) + size_t(c)] = v;
            }
        if (kind == CAT_SEG_EDGE) {
            // Patch (i, j) covers u from i - 1 to i and v from j - 1 to j.
            cx[size_t(i) * size_t(k)] += s.patch_u[size_t(from)] - 1;
            cy[size_t(i) * size_t(k)] += s.patch_v[size_t(from)] - 1;
        }
    }
}

void get_cat_dcurve_coeffs(const void *xmat, const cat_segments &s, int m, double *cx, double *cy, double *cz)
{
    get_cat_curve_coeffs(xmat, s, CAT_SEG_DRAFT, m, cx, cy, cz);
}

void power_to_bezier_segment(int p, const double *cx, const double *cy, const double *cz, const double origin[3],
                             double *points)
{
    const double *c[3] = {cx, cy, cz};
    // Each ratio of binomials is made once a point, not once a coordinate;
    // the same quotient, so the points keep their bits. The orders the
    // decoders take fit the room on the stack; a longer one is given room.
    double room[CAT_MAX_ORDER];
    std::vector<double> more(p < CAT_MAX_ORDER ? 0 : size_t(p) + 1);
    double *ratio = p < CAT_MAX_ORDER ? room : more.data();
    for (int j = 0; j <= p; ++j) {
        for (int i = 0; i <= j; ++i)
            ratio[i] = binomial(j, i) / binomial(p, i);
        for (int d = 0; d < 3; ++d) {
            double b = 0.0;
            for (int i = 0; i <= j; ++i)
                b += ratio[i] * c[d][i];
            points[3 * j + d] = b - origin[d];
        }
    }
}

void trim_bezier_segment(int p, double *points, double t0, double t1)
{
    std::vector<double> work(points, points + 3 * (p + 1));
    // Keep [0, t1]: the left points of the subdivision at t1.
    if (t1 < 1.0) {
        std::vector<double> left(work.size());
        for (int d = 0; d < 3; ++d) {
            std::vector<double> b(size_t(p) + 1);
            for (int j = 0; j <= p; ++j)
                b[size_t(j)] = work[size_t(3 * j + d)];
            left[size_t(d)] = b[0];
            for (int r = 1; r <= p; ++r) {
                for (int j = 0; j <= p - r; ++j)
                    b[size_t(j)] = (1 - t1) * b[size_t(j)] + t1 * b[size_t(j + 1)];
                left[size_t(3 * r + d)] = b[0];
            }
        }
        work = left;
    }
    // Then keep [t0 / t1, 1] of that: the right points.
    const double t = t1 > 0 ? t0 / t1 : 0.0;
    if (t > 0.0) {
        std::vector<double> right(work.size());
        for (int d = 0; d < 3; ++d) {
            std::vector<double> b(size_t(p) + 1);
            for (int j = 0; j <= p; ++j)
                b[size_t(j)] = work[size_t(3 * j + d)];
            right[size_t(3 * p + d)] = b[size_t(p)];
            for (int r = 1; r <= p; ++r) {
                for (int j = 0; j <= p - r; ++j)
                    b[size_t(j)] = (1 - t) * b[size_t(j)] + t * b[size_t(j + 1)];
                right[size_t(3 * (p - r) + d)] = b[size_t(p - r)];
            }
        }
        work = right;
    }
    std::copy(work.begin(), work.end(), points);
}

int get_cat_curve_trim(const void *xmat, int, const cat_segments &s, int kind, int *first, int *last, double *q,
                       double *r)
{
    const int n = s.count, h0 = cat_desc_half(xmat, 0), h1 = cat_desc_half(xmat, 1);
    *q = cat_desc_double(xmat, 1);
    *r = cat_desc_double(xmat, 2);
    if (h0 == 1 && h1 == n && *q == 0.0 && *r == 1.0) {
        *first = -1;
        *last = n;
        return 0;
    }
    *first = h0 - 2;
    *last = h1;
    if (std::fabs(1 - *q) < 0.001 && *last - *first > 2 && *first + 1 >= 0 && *first + 1 < n &&
        leftover(xmat, s, kind, *first + 1, std::fabs(1 - *q)) < 0.001) {
        *q = 0.0;
        ++*first;
    }
    if (std::fabs(*r) < 0.001 && *last - *first > 2) {
        if (*last - 1 >= n) {
            *last = n;
            *r = 1.0;
        }
        if (std::fabs(*r) < 0.001 && *last - 1 >= 0 && leftover(xmat, s, kind, *last - 1, std::fabs(*r)) < 0.001) {
            *r = 1.0;
            --*last;
        }
    }
    if (translator_options.debug_level == 8)
        progress_debug("%d %d %g %g\n", h0, h1, *q, *r);
    return 1;
}

namespace {
// One direction's fields, from its first byte in the block.
bool read_block_part(const unsigned char *b, int length, int from, cat_bspline_block *out)
{
    if (from + 40 > length)
        return false;
    const unsigned char *p = b + from;
    out->npt = util_get_be_short(p + 2);
    out->ndeg = util_get_be_short(p + 4);
    out->irat = util_get_be_short(p + 10);
    out->itype = util_get_be_short(p + 16);
    out->vdeb = util_read_model_double(p + 24);
    out->vfin = util_read_model_double(p + 32);
    out->knots.clear();
    if (out->npt < 1 || out->ndeg < 1 || !std::isfinite(out->vdeb) || !std::isfinite(out->vfin))
        return false;
    if (out->itype != 1) {
        const int64_t count = int64_t(out->npt) + out->ndeg + 1;
        if (from + 40 + 8 * count > length)
            return false;
        for (int64_t i = 0; i < count; ++i) {
            double v = util_read_model_double(p + 40 + 8 * i);
            if (!std::isfinite(v))
                return false;
            out->knots.push_back(v);
        }
    }
    return true;
}
}  // namespace

int get_cat_nurbs_block(int model, int jent, cat_bspline_block *u, cat_bspline_block *v)
{
    if (model <= 0 || jent <= 0)
        return -1;
    int length = 0, status = 0;
    unsigned char *b = read_cat_sub_record(cat_record_of(jent), 75, 1, &length, &status);
    if (!b)
        return -1;
    int len = length >= 2 ? util_get_be_short(b) : 0;
    if (int64_t(len) * 8 > length && length >= 16) {
        // The first eight 16-bit values were written in the other byte order.
        for (int i = 0; i < 8; ++i)
            std::swap(b[2 * i], b[2 * i + 1]);
        len = util_get_be_short(b);
    }
    bool ok = len > 0 && int64_t(len) * 8 <= length && read_block_part(b, length, 0, u);
    if (ok && v) {
        const int words_u = u->itype != 1 ? u->npt + u->ndeg + 1 : 0;
        ok = read_block_part(b, length, 8 * (5 + words_u), v);
    }
    u->len = len;
    free(b);
    return ok ? 0 : -1;
}
