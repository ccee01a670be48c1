// 2D conics and polynomial curves of the current view.
#include "catia4_write/elements/curve2d_elements.h"

#include "catia4_write/elements/dimension_elements.h"
#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "frame/log/translator_options.h"
#include "platform/os/math_constants.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Buffer layout: a 24-byte head, the 8-byte segment-count block, then the
// segments, each an 8-byte head, k x and k y coefficients and four floats.
enum { HEAD = 24, SEGMENTS = 32, SEGMENT_HEAD = 8 };

// The buffer readers and writers copy bytes in the host's own order, so the offset needs no
// alignment; the conversion to the model's form happens only when a record is built.
int16_t half_at(const unsigned char *b, int at)
{
    int16_t v;
    memcpy(&v, b + at, 2);
    return v;
}

void set_half_at(unsigned char *b, int at, int v)
{
    const int16_t h = int16_t(v);
    memcpy(b + at, &h, 2);
}

double double_at(const unsigned char *b, int at)
{
    double v;
    memcpy(&v, b + at, 8);
    return v;
}

float float_at(const unsigned char *b, int at)
{
    float v;
    memcpy(&v, b + at, 4);
    return v;
}

void set_float_at(unsigned char *b, int at, double v)
{
    // Magnitudes below the smallest normal float become a plain zero, so no denormal reaches the
    // buffer.
    float f = std::fabs(v) < double(FLT_MIN) ? 0.0f : float(v);
    memcpy(b + at, &f, 4);
}

double deg(double degrees)
{
    return degrees * QX_PI / 180.0;
}

void write_2d_conic(cat_write_state *ws, int type, const double values[7], int *element, int *ier)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = build_cat_2d_conic_rec(ws, values, &rec, &size);
    // The entry needs the record's size, and the DATA record is written before the INDEX entry.
    // Both pointers start null, so the releases below hold after a failure at any step.
    if (r == 0)
        r = build_cat_2d_curve_index(ws, type, size, &entry, element);
    if (r == 0 && (write_cat_data_rec(ws, rec) != 0 || write_cat_index_rec(ws, entry) != 0))
        r = -1;
    free(rec);
    free(entry);
    *ier = r == 0 ? 0 : CAT_ELEMENT_FAILED;
}

// The sum of the segment lengths (dw) of the buffer, -1 when a segment
// head is damaged.
int segments_dw(const unsigned char *b)
{
    // A segment with k coefficients per axis takes 2k + 3 double words: one for the head, 2k for
    // the coefficients, two for the four floats. For k = 4 that is 11, or 88 bytes. The walk stops
    // at the first head that breaks this rule, since the next segment could not be found from it.
    const int n = half_at(b, HEAD);
    int at = SEGMENTS, S = 0;
    for (int j = 0; j < n; j++) {
        const int dw = half_at(b, at), k = half_at(b, at + 2);
        if (k < 1 || dw != 2 * k + 3)
            return -1;
        S += dw;
        at += dw * 8;
    }
    return S;
}

}  // namespace

int build_cat_2d_conic_rec(cat_write_state *ws, const double values[7], unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 2);
    for (int k = 0; k < 7; k++)
        cat_rec_double(&r, values[k]);
    if (cat_rec_end(&r, record, size) != 0)
        return -1;
    // The serial number moves on only when the record has been closed, so a failed one leaves it
    // unused.
    ws->rec_serial += 1;
    return 0;
}

int build_cat_2d_curve_rec(cat_write_state *ws, int S, const unsigned char *b, unsigned char **record, int *size)
{
    // S serves only as the sign of a checked buffer; the lengths used below come from the segment
    // heads.
    if (S < 0)
        return -1;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 2);
    // Values are added by type and not as one run of bytes, so that the record can put each into
    // the model's number form.
    for (int h = 0; h < 4; h++)
        cat_rec_half(&r, half_at(b, HEAD + 2 * h));
    const int n = half_at(b, HEAD);
    int at = SEGMENTS;
    for (int j = 0; j < n; j++) {
        const int k = half_at(b, at + 2);
        for (int h = 0; h < 4; h++)
            cat_rec_half(&r, half_at(b, at + 2 * h));
        for (int m = 0; m < 2 * k; m++)
            cat_rec_double(&r, double_at(b, at + SEGMENT_HEAD + 8 * m));
        // The floats follow the 16 * k bytes of coefficients: for k = 4 they start at byte 72 of
        // the segment and end at 88.
        for (int f = 0; f < 4; f++)
            cat_rec_float(&r, float_at(b, at + SEGMENT_HEAD + 16 * k + 4 * f));
        at += (2 * k + 3) * 8;
    }
    // The first 24 bytes of the buffer, four half-words and two doubles, go last in the record, as
    // sub-record 3.
    cat_rec_sub(&r, 3);
    for (int h = 0; h < 4; h++)
        cat_rec_half(&r, half_at(b, 2 * h));
    cat_rec_double(&r, double_at(b, 8));
    cat_rec_double(&r, double_at(b, 16));
    if (cat_rec_end(&r, record, size) != 0)
        return -1;
    ws->rec_serial += 1;
    return 0;
}

int build_cat_2d_curve_index(cat_write_state *ws, int type, int data_size, unsigned char **entry, int *element)
{
    return build_cat_dim_index(ws, type, 0, data_size, entry, element);
}

void cat_create_2d_ellipse(cat_write_state *ws, int *, const double *centre, const double *a, const double *b,
                           const double *rotation, const double *start, const double *end, int *element, int *ier)
{
    // A zero semi-axis takes the ratio 0 and so the eccentricity 1, without a division by zero.
    const double ratio = *a != 0.0 ? *b / *a : 0.0;
    const double e = std::sqrt(std::fabs(1.0 - ratio * ratio));
    const double values[7] = {e, centre[0], centre[1], *a, deg(*rotation), deg(*start), deg(*end)};
    write_2d_conic(ws, 86, values, element, ier);
}

void cat_create_2d_parabola(cat_write_state *ws, int *, const double *centre, const double *p, const double *rotation,
                            const double *start, const double *end, int *element, int *ier)
{
    const double values[7] = {1.0, centre[0], centre[1], *p, deg(*rotation), -*start, -*end};
    write_2d_conic(ws, 87, values, element, ier);
}

void cat_create_2d_hyperbola(cat_write_state *ws, int *, const double *centre, const double *a, double *angle,
                             const double *rotation, const double *start, const double *end, int *element, int *ier)
{
    // The angle argument is input and output: it comes in as degrees and leaves as the second
    // semi-axis, so a caller cannot pass it again as an angle. With a = 2 and 45 degrees it
    // returns 2, and the eccentricity is about 1.414.
    const double b = *a * std::tan(deg(*angle));
    *angle = b;
    const double ratio = *a != 0.0 ? b / *a : 0.0;
    const double values[7] = {std::sqrt(1.0 + ratio * ratio), centre[0], centre[1], *a, deg(*rotation), *start, *end};
    write_2d_conic(ws, 88, values, element, ier);
}

void cat_create_2d_curve(cat_write_state *ws, int *, unsigned char *buffer, int *element, int *ier)
{
    // The buffer is checked first because the next step walks it by the same segment lengths and
    // writes into it. A null buffer fails in the same way.
    const int S = buffer ? segments_dw(buffer) : -1;
    if (S < 0) {
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    // This fills in the point counts and boxes inside the caller's buffer, so it has to come
    // before the record is built from it.
    calc_crv_characteristics_2d(ws, buffer);
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = build_cat_2d_curve_rec(ws, S, buffer, &rec, &size);
    if (r == 0)
        r = build_cat_2d_curve_index(ws, 89, size, &entry, element);
    if (r == 0 && (write_cat_data_rec(ws, rec) != 0 || write_cat_index_rec(ws, entry) != 0))
        r = -1;
    free(rec);
    free(entry);
    *ier = r == 0 ? 0 : CAT_ELEMENT_FAILED;
}

// Walks the points in triples that share their end points, so count should be odd: 11 points give
// 5 triples, while an even count leaves the last point out. The display count is the sum over the
// triples plus one, held between 2 and 500; a sum below 1, or one that is not a number, gives 2.
void estimate_crv_seg_length_2d(const double *p, int count, double tol, double step, double *length, int *display)
{
    double total = 0.0, points = 0.0;
    for (int i = 0; i + 2 < count; i += 2) {
        const double *A = p + 2 * i, *B = p + 2 * (i + 1), *C = p + 2 * (i + 2);
        const double a = std::hypot(B[0] - A[0], B[1] - A[1]), b = std::hypot(C[0] - B[0], C[1] - B[1]);
        const double h = std::hypot(C[0] - A[0], C[1] - A[1]);
        // g is how much the two chords exceed the single one. Adding a third of it is the
        // Richardson step that brings the chord sum closer to the true arc length.
        const double g = std::fabs(a + b - h);
        const double l = a + b + g / 3.0;
        double n = l / step;
        // On a circular arc c is about half the angle turned, and 0.5 * l / c the radius. A radius
        // of 10 turning by 1 radian has l near 10 and c near 0.5; with tol 0.1 that asks for 10
        // points, where a step of 15 alone asks for less than one. The larger number wins.
        const double c = l > 1e-4 ? std::sqrt(8.0 * g / l) : 0.0;
        if (l > 1e-4 && c > 1e-4) {
            const double q = 2.0 * c * std::sqrt(0.5 * l / c / tol);
            n = q > n ? q : n;
        }
        total += l;
        points += n;
    }
    *length = total;
    *display = !(points >= 1.0) ? 2 : points > 500.0 ? 500 : int(points) + 1;
}

int calc_crv_characteristics_2d(cat_write_state *ws, unsigned char *b)
{
    const double u = effective_units_factor(ws->units);
    const int n = half_at(b, HEAD);
    set_half_at(b, HEAD + 2, 111);
    // The count starts again for each curve and ends as the sum over its segments.
    ws->last_crv_npts = 0;
    const double m = std::fabs(0.02 / u) < double(FLT_MIN) ? 0.0 : double(float(0.02 / u));
    int at = SEGMENTS;
    for (int j = 0; j < n; j++) {
        const int k = half_at(b, at + 2);
        // Coefficients stand in ascending powers, all of x before all of y. A power the segment
        // lacks reads as zero, so a segment with k = 1 becomes a single point of length zero.
        auto c = [&](int axis, int power) {
            return power < k ? double_at(b, at + SEGMENT_HEAD + 8 * (axis * k + power)) : 0.0;
        };
        double samples[22];
        int count = 0, display = 0;
        double length = 0.0;
        if (k < 3) {
            // A straight segment needs only its ends at parameters 0 and 1. Its count is one more
            // than the whole steps of 15 / u in the length: 100 with u = 1 gives 7. The cap of
            // 32767 keeps it within a half-word.
            const double V[2] = {c(0, 1), c(1, 1)};
            length = std::hypot(V[0], V[1]);
            display = !(length >= 1.0) ? 2 : length / (15.0 / u) >= 32766.0 ? 32767 : int(1 + length / (15.0 / u));
            samples[0] = c(0, 0), samples[1] = c(1, 0);
            samples[2] = c(0, 0) + V[0], samples[3] = c(1, 0) + V[1];
            count = 2;
        } else {
            // Eleven samples from 0 to 1 fill the 22 doubles and give the estimate the odd count
            // it needs.
            double t = 0.0;
            for (int i = 0; i <= 10; i++) {
                for (int axis = 0; axis < 2; axis++) {
                    double v = 0.0, tp = 1.0;
                    for (int power = 0; power < k; power++) {
                        v += c(axis, power) * tp;
                        tp *= t;
                    }
                    samples[2 * i + axis] = v;
                }
                t += 0.1;
            }
            count = 11;
            estimate_crv_seg_length_2d(samples, 11, 0.1 / u, 15.0 / u, &length, &display);
        }
        // The box runs as x minimum, x maximum, y minimum, y maximum. For a curved segment it
        // covers the samples, not the exact extremes between them.
        double box[4] = {samples[0], samples[0], samples[1], samples[1]};
        for (int i = 1; i < count; i++)
            for (int axis = 0; axis < 2; axis++) {
                const double v = samples[2 * i + axis];
                if (v < box[2 * axis])
                    box[2 * axis] = v;
                else if (v > box[2 * axis + 1])
                    box[2 * axis + 1] = v;
            }
        const int box_at = at + SEGMENT_HEAD + 16 * k;
        for (int f = 0; f < 4; f++)
            set_float_at(b, box_at + 4 * f, box[f]);
        // The margin is added to the values already rounded to float. Even places are minima and
        // move down, odd ones are maxima and move up.
        for (int f = 0; f < 4; f++)
            set_float_at(b, box_at + 4 * f, double(float_at(b, box_at + 4 * f)) + (f % 2 == 0 ? -m : m));
        if (display < 2)
            display = 2;
        set_half_at(b, at + 4, display);
        ws->last_crv_npts += display;
        // The step must match the length that segments_dw checked, or the next head would be read
        // from the wrong place.
        at += (2 * k + 3) * 8;
    }
    return 0;
}
