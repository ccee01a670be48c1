// Polynomial curve buffers: filled from power-form coefficients, completed
// with display counts, boxes and characteristics, and put into the model's
// form.
#include "catia4_write/elements/curve_buffers.h"

#include "catia4_write/file/record_frame.h"
#include "frame/log/translator_options.h"
#include "platform/os/vec3.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <initializer_list>

namespace {
// Lays out, checks and completes byte buffers of polynomial segments: a 32-byte header, then for
// each segment an 8-byte head, its coefficients grouped by coordinate, and room for a box of
// floats. The fill routines leave display counts and boxes at zero. A three-coordinate buffer is
// then checked, completed by calc_crv_characteristics and last converted by crv_buf_to_model. That
// order matters, since the earlier steps read the host-order values that the conversion
// overwrites.
enum { HEADER = 32, SEGMENT_HEAD = 8 };

int16_t get16(const unsigned char *b, int at)
{
    int16_t v;
    memcpy(&v, b + at, 2);
    return v;
}

void set16(unsigned char *b, int at, int v)
{
    int16_t h = static_cast<int16_t>(v);
    memcpy(b + at, &h, 2);
}

double getd(const unsigned char *b, int at)
{
    double v;
    memcpy(&v, b + at, 8);
    return v;
}

void setd(unsigned char *b, int at, double v)
{
    memcpy(b + at, &v, 8);
}

float to_float(double v)
{
    return std::fabs(v) < double(FLT_MIN) ? 0.0f : static_cast<float>(v);
}

void setf(unsigned char *b, int at, double v)
{
    float f = to_float(v);
    memcpy(b + at, &f, 4);
}

float getf(const unsigned char *b, int at)
{
    float f;
    memcpy(&f, b + at, 4);
    return f;
}

// Writes the header, then each segment with its x coefficients first, then y, then z when dims is
// 3. coeffs has three doubles per point even for two dimensions, where z is skipped.
void fill(int start_seg, int end_seg, double u_start, double u_end, int nseg, int degree, const double *coeffs,
          unsigned char *b, int dims)
{
    int k = degree + 1;
    memset(b, 0, HEADER);
    set16(b, 0, start_seg);
    set16(b, 2, end_seg);
    setd(b, 8, u_start);
    setd(b, 16, u_end);
    set16(b, 24, nseg);
    // One dw of head, dims * k of coefficients and a box of 2 * dims floats, which is 3 dw or 2
    // dw. A cubic has k = 4, so 16 dw in three dimensions and 11 in two.
    int seg_dw = dims * k + (dims == 3 ? 4 : 3);
    int at = HEADER;
    for (int j = 0; j < nseg; ++j) {
        memset(b + at, 0, size_t(seg_dw) * 8);
        set16(b, at, seg_dw);
        set16(b, at + 2, k);
        for (int d = 0; d < dims; ++d)
            for (int m = 0; m < k; ++m)
                setd(b, at + SEGMENT_HEAD + 8 * (d * k + m), coeffs[3 * (j * k + m) + d]);
        at += seg_dw * 8;
    }
}

}  // namespace

int cat_crv_buf_size(int nseg, int degree)
{
    return HEADER + 8 * nseg * (3 * degree + 7);
}

int cat_crv_buf_size_2d(int nseg, int degree)
{
    return HEADER + 8 * nseg * (2 * degree + 5);
}

void fill_crv_buf(int start_seg, int end_seg, double u_start, double u_end, int nseg, int degree, const double *coeffs,
                  void *buffer)
{
    fill(start_seg, end_seg, u_start, u_end, nseg, degree, coeffs, static_cast<unsigned char *>(buffer), 3);
}

void fill_crv_buf_2d(int start_seg, int end_seg, double u_start, double u_end, int nseg, int degree,
                     const double *coeffs, void *buffer)
{
    fill(start_seg, end_seg, u_start, u_end, nseg, degree, coeffs, static_cast<unsigned char *>(buffer), 2);
}

int cat_crv_buf_dw(const void *buffer, int size)
{
    const unsigned char *b = static_cast<const unsigned char *>(buffer);
    if (size < HEADER)
        return -1;
    int n = get16(b, 24), at = HEADER;
    for (int j = 0; j < n; ++j) {
        if (at + SEGMENT_HEAD > size)
            return -1;
        int dw = get16(b, at), k = get16(b, at + 2);
        // dw has to match k exactly, which also turns away two-coordinate segments, whose length
        // is 2 * k + 3.
        if (k < 1 || dw != 3 * k + 4 || at + dw * 8 > size)
            return -1;
        at += dw * 8;
    }
    return at / 8;
}

int cat_values_past_model(const double *values, int n, const char *kind)
{
    // The test is a negated <= so that a NaN, for which <= is false, is caught as well as an
    // infinity.
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(values[i]) <= CAT_PAST_ANY_MODEL)) {
            cat_progress_direct("Error - %s value %g is not finite or lies past any model\n", kind, values[i]);
            return 1;
        }
    return 0;
}

int cat_crv_buf_bad_value(const void *buffer, double bound, double *value)
{
    const unsigned char *b = static_cast<const unsigned char *>(buffer);
    for (int at : {8, 16}) {
        const double v = getd(b, at);
        if (!(std::fabs(v) <= bound)) {
            *value = v;
            return 1;
        }
    }
    int n = get16(b, 24), at = HEADER;
    for (int j = 0; j < n; ++j) {
        const int k = get16(b, at + 2);
        for (int i = 0; i < 3 * k; ++i) {
            const double v = getd(b, at + SEGMENT_HEAD + 8 * i);
            if (!(std::fabs(v) <= bound)) {
                *value = v;
                return 1;
            }
        }
        at += get16(b, at) * 8;
    }
    return 0;
}

// A display point count of a segment from its estimate: at least 2, and
// within the 16 bits it is written in; an estimate that is no number (a
// segment of values no model holds, refused before it is written) is 2.
int display_count_of(double points)
{
    // The negated test also sends a NaN to 2. Otherwise the estimate is cut to a whole number and
    // one is added, so 9.5 gives 10; the cap is tested before the cast so that int cannot
    // overflow.
    if (!(points >= 1.0))
        return 2;
    return points >= 32766.0 ? 32767 : int(points) + 1;
}

void calc_points_box(const double *points, int count, double box[6])
{
    calc_range_box(0, count, points, box);
}

void calc_range_box(int first, int last, const double *points, double box[6])
{
    for (int a = 0; a < 3; ++a)
        box[2 * a] = box[2 * a + 1] = to_float(points[3 * first + a]);
    for (int i = first + 1; i < last; ++i)
        for (int a = 0; a < 3; ++a) {
            double v = points[3 * i + a];
            if (v < box[2 * a])
                box[2 * a] = to_float(v);
            else if (v > box[2 * a + 1])
                box[2 * a + 1] = to_float(v);
        }
}

namespace {
// Two values side by side, one in each lane: each lane is multiplied,
// added, divided and rooted as a double alone is.
typedef double lane_pair __attribute__((vector_size(16)));

lane_pair root_of(lane_pair x)
{
    lane_pair r;
    __m128d v;
    std::memcpy(&v, &x, sizeof v);
    const __m128d m = _mm_sqrt_pd(v);
    std::memcpy(&r, &m, sizeof r);
    return r;
}

// dist of points x and y in one lane and of x2 and y2 in the other.
lane_pair dist_pair(const double *x, const double *y, const double *x2, const double *y2)
{
    const lane_pair dx = {x[0] - y[0], x2[0] - y2[0]}, dy = {x[1] - y[1], x2[1] - y2[1]},
                    dz = {x[2] - y[2], x2[2] - y2[2]};
    return root_of(dx * dx + dy * dy + dz * dz);
}

// The length and point estimate of the arc through points A, B, C.
void arc_estimate(const double *A, const double *B, const double *C, double tol, double step, double *l_out,
                  double *n_out)
{
    // The excess g of the two chords over the span h is 0 on a straight run, and adding a third of
    // it brings the chord sum closer to the arc. For (0,0), (1,1), (2,0) a + b = 2.828, h = 2, g =
    // 0.828 and l = 3.105, against the half circle's 3.142.
    double a = dist(A, B), b = dist(B, C), h = dist(A, C);
    double g = std::fabs(a + b - h);
    double l = a + b + g / 3.0;
    double n = l / step;
    // For a shallow circular arc c comes to about half the angle it turns through. The 1e-4 tests
    // keep very short or straight arcs out of the division by c and leave them the plain count l /
    // step.
    double c = l > 1e-4 ? std::sqrt(8.0 * g / l) : 0.0;
    if (l > 1e-4 && c > 1e-4) {
        // The count from curvature grows with the turn and with a tighter tol, and the larger
        // count wins. For the half circle above with tol 0.1 and step 15, q is about 9.5 and l /
        // step about 0.2.
        double q = 2.0 * c * std::sqrt(0.5 * l / c / tol);
        n = q > n ? q : n;
    }
    *l_out = l;
    *n_out = n;
}
}  // namespace

void estimate_crv_seg_length(const double *p, int count, double tol, double step, double *length, int *display)
{
    double total = 0.0, points = 0.0;
    int i = 0;
    // Two arcs at a time, each lane worked out as arc_estimate has it; the
    // sums still take the arcs one after the other.
    for (; i + 4 < count; i += 4) {
        const double *A = p + 3 * i, *B = A + 3, *C = A + 6, *D = A + 9, *E = A + 12;
        const lane_pair a = dist_pair(A, B, C, D), b = dist_pair(B, C, D, E), h = dist_pair(A, C, C, E);
        const lane_pair sum = a + b - h;
        const lane_pair g = {std::fabs(sum[0]), std::fabs(sum[1])};
        const lane_pair l = a + b + g / 3.0;
        lane_pair n = l / step;
        // Both lanes divide without a guard, so a zero l or c can give a NaN or infinity here; the
        // tests for each lane below drop those values before they reach the sums.
        const lane_pair c = root_of(8.0 * g / l);
        const lane_pair q = 2.0 * c * root_of(0.5 * l / c / tol);
        for (int k = 0; k < 2; ++k) {
            const double ck = l[k] > 1e-4 ? c[k] : 0.0;
            double nk = n[k];
            if (l[k] > 1e-4 && ck > 1e-4)
                nk = q[k] > nk ? q[k] : nk;
            total += l[k];
            points += nk;
        }
    }
    for (; i + 2 < count; i += 2) {
        double l = 0.0, n = 0.0;
        arc_estimate(p + 3 * i, p + 3 * (i + 1), p + 3 * (i + 2), tol, step, &l, &n);
        total += l;
        points += n;
    }
    *length = total;
    *display = display_count_of(points);
}

// Walks the segments once, completing each, and gathers lengths and tangents for chars: dw 0 is
// the total length, dw 1 to n the segment lengths, then come float pairs for the n - 1 junctions
// and one last pair for the whole curve.
void calc_crv_characteristics(cat_write_state *ws, unsigned char *b, unsigned char *chars)
{
    double u = effective_units_factor(ws->units);
    int n = get16(b, 24);
    set16(b, 26, 111);
    ws->last_crv_npts = 0;
    memset(chars, 0, size_t(2 * n + 1) * 8);
    double start[3] = {0, 0, 0}, start_tangent[3] = {0, 0, 0};
    double end[3] = {0, 0, 0}, end_tangent[3] = {0, 0, 0};
    double total = 0.0;
    float margin = to_float(0.02 / u);
    int at = HEADER;
    for (int j = 1; j <= n; ++j) {
        int k = get16(b, at + 2);
        // Coefficients past k read as 0, so a constant segment with k = 1 gets a zero tangent.
        auto c = [&](int d, int m) { return m < k ? getd(b, at + SEGMENT_HEAD + 8 * (d * k + m)) : 0.0; };
        double c0[3] = {c(0, 0), c(1, 0), c(2, 0)}, c1[3] = {c(0, 1), c(1, 1), c(2, 1)};
        if (j == 1)
            for (int a = 0; a < 3; ++a) {
                start[a] = c0[a];
                start_tangent[a] = c1[a];
            }
        double length = 0.0, angle = 0.0, box[6];
        int display = 0;
        // With at most two coefficients the segment is straight, so its end point is c0 + c1, its
        // length is that of c1, and no sampling is needed. Its junction angle stays 0.
        if (k < 3) {
            length = std::sqrt(dot(c1, c1));
            display = length < 1.0 ? 2 : display_count_of(length / (15.0 / u));
            const double ends[6] = {c0[0], c0[1], c0[2], c0[0] + c1[0], c0[1] + c1[1], c0[2] + c1[2]};
            calc_points_box(ends, 2, box);
            for (int a = 0; a < 3; ++a) {
                end[a] = ends[3 + a];
                end_tangent[a] = c1[a];
            }
        } else {
            double samples[33];
            double t = 0.0;
            for (int i = 0; i <= 10; ++i) {
                for (int a = 0; a < 3; ++a) {
                    double v = 0.0, tp = 1.0;
                    for (int m = 0; m < k; ++m) {
                        v += c(a, m) * tp;
                        tp *= t;
                    }
                    samples[3 * i + a] = v;
                }
                t += 0.1;
            }
            estimate_crv_seg_length(samples, 11, 0.1 / u, 15.0 / u, &length, &display);
            calc_points_box(samples, 11, box);
            if (j > 1) {
                double ee = dot(end_tangent, end_tangent), ss = dot(c1, c1);
                if (ee > 1e-9 && ss > 1e-9) {
                    double cosine = dot(end_tangent, c1) / std::sqrt(ee * ss);
                    angle = cosine > 1.0 ? 0.0 : std::acos(cosine < -1.0 ? -1.0 : cosine);
                }
            }
            for (int a = 0; a < 3; ++a) {
                end[a] = samples[30 + a];
                double d = 0.0;
                for (int m = 1; m < k; ++m)
                    d += m * c(a, m);
                end_tangent[a] = d;
            }
        }
        for (int a = 0; a < 3; ++a) {
            box[2 * a] = to_float(box[2 * a] - margin);
            box[2 * a + 1] = to_float(box[2 * a + 1] + margin);
        }
        // A high-degree segment with few points is raised to its coefficient count: with k = 8 a
        // count of 3 is below 4 and becomes 8.
        if (display < 2)
            display = 2;
        else if (display < k / 2)
            display = k;
        set16(b, at + 4, display);
        ws->last_crv_npts += display;
        int box_at = at + SEGMENT_HEAD + 8 * 3 * k;
        for (int i = 0; i < 6; ++i)
            setf(b, box_at + 4 * i, box[i]);
        setd(chars, 8 * j, length);
        total += length;
        // The junction before segment j has its pair at dw n + j - 1. For j = 1 that would be the
        // length of segment n, but angle is then still 0 and nothing is written. Skipped junctions
        // keep their zeros.
        if (angle > 1e-6) {
            setf(chars, 8 * (n + j - 1), 0.0);
            setf(chars, 8 * (n + j - 1) + 4, angle);
        }
        at += get16(b, at) * 8;
    }
    setd(chars, 0, total);
    double distance = dist(end, start);
    for (double *v : {start_tangent, end_tangent}) {
        double l2 = dot(v, v);
        if (l2 > 1e-11)
            for (int a = 0; a < 3; ++a)
                v[a] /= std::sqrt(l2);
    }
    double cosine = dot(start_tangent, end_tangent);
    cosine = cosine > 1.0 ? 1.0 : cosine < -1.0 ? -1.0 : cosine;
    // The last pair, at dw 2 * n, has the distance between the curve's end and start, 0 for a
    // closed curve, and the angle between the tangents there.
    setf(chars, 16 * n, distance);
    setf(chars, 16 * n + 4, std::acos(cosine));
}

void crv_buf_to_model(unsigned char *b, unsigned char *chars, int mvs)
{
    int n = get16(b, 24);
    for (int at : {0, 2, 4, 6, 24, 26, 28, 30})
        put_cat_half(b + at, get16(b, at));
    put_cat_double(b + 8, getd(b, 8), mvs);
    put_cat_double(b + 16, getd(b, 16), mvs);
    int at = HEADER;
    for (int j = 0; j < n; ++j) {
        // dw and k are read before the head is converted, since they drive the rest of the loop.
        int dw = get16(b, at), k = get16(b, at + 2);
        for (int h = 0; h < 4; ++h)
            put_cat_half(b + at + 2 * h, get16(b, at + 2 * h));
        for (int m = 0; m < 3 * k; ++m)
            put_cat_double(b + at + SEGMENT_HEAD + 8 * m, getd(b, at + SEGMENT_HEAD + 8 * m), mvs);
        for (int f = 0; f < 6; ++f) {
            int fa = at + SEGMENT_HEAD + 24 * k + 4 * f;
            put_cat_float(b + fa, getf(b, fa), mvs);
        }
        at += dw * 8;
    }
    for (int i = 0; i <= n; ++i)
        put_cat_double(chars + 8 * i, getd(chars, 8 * i), mvs);
    // The index counts 4-byte floats and starts after the n + 1 doubles: with n = 2 the doubles
    // end at byte 24, and floats 6 to 9 complete the 5 dw.
    for (int i = 2 * (n + 1); i < 2 * (2 * n + 1); ++i)
        put_cat_float(chars + 4 * i, getf(chars, 4 * i), mvs);
}
