// Frames around the texts of annotations, from the frame values of
// sub-record 161 and the text boxes of the mask routines.
#include "catia4_read/draft_decode/ann_frames.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_masks.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/file/element_interface_codes.h"
#include "frame/log/translator_options.h"

#include <cmath>

namespace {

// The codes that steer a frame: F selects the shape and margin, while V, D and T3 together select
// the text box it surrounds.
struct frame_values {
    int F, V, D, T3;
    double thickness;
    int contour, interior;
};

int read_frame_values(int offset, frame_values *v)
{
    *v = frame_values{};
    return get_ann_frame_values_catia(offset, &v->F, &v->V, &v->D, &v->T3, &v->thickness, &v->contour, &v->interior);
}

// Codes 11 to 13 share the shapes of 1 to 3 and differ in margin only. F = 12 gives type 2 with 5
// segments, the pointed end taking two of them. A code not listed, such as 5, leaves type 0 with
// no segments.
void frame_type_of(int F, int *type, int *segments)
{
    *type = 0, *segments = 0;
    if (F == 1 || F == 11)
        *type = 1, *segments = 4;
    else if (F == 2 || F == 12)
        *type = 2, *segments = 5;
    else if (F == 3 || F == 13)
        *type = 3, *segments = 4;
    else if (F == 4 || (F >= 14 && F <= 18))
        *type = 4, *segments = 1;
    else if (F == 19 || F == 20)
        *type = 6, *segments = 3;
    else if (F == 21)
        *type = 7, *segments = 4;
}

}  // namespace

// Rewrites both codes in place, so the caller must load them afresh for each frame. Combinations
// not listed pass through unchanged.
void ann_frame_box_codes(int T3, int D0, int i, int *scope, int *group)
{
    int &s = *scope, &g = *group;
    if (T3 == 0) {
        if (D0 == 2)
            g = i == 1 ? 3 : 4;
    } else if (T3 == 1) {
        // Starting from scope 2 and group 2, frames 1 to 6 become scope/group 6/3, 6/4, 4/3, 3/3,
        // 4/4 and 3/4.
        switch (i) {
        case 1:
            if (g == 2)
                g = 3;
            if (s == 2)
                s = 6;
            // The group has already been changed from 2 to 3 here, so scope 3 becomes 5 for group
            // 1 and 4 for a former group 2.
            if (s == 3)
                s = g == 1 ? 5 : 4;
            break;
        case 2:
            if (s == 3) {
                if (g == 2)
                    g = 3;
            } else if (g == 2) {
                g = 4;
                if (s == 2)
                    s = 6;
            } else {
                s = 4;
            }
            break;
        case 3:
            if (s == 3)
                s = 4, g = 4;
            else if (g == 2)
                s = 4, g = 3;
            else
                s = 3;
            break;
        case 4:
            if (s == 3)
                g = 4;
            else
                s = 3, g = 3;
            break;
        case 5:
            s = 4, g = 4;
            break;
        case 6:
            s = 3, g = 4;
            break;
        default:
            break;
        }
    } else if (T3 == 2) {
        // Starting from scope 2 and group 2, frames 1 to 4 become scope/group 6/3, 5/3, 6/4 and
        // 5/4.
        switch (i) {
        case 1:
            if (g == 2)
                g = 3;
            s = s == 2 ? 6 : 5;
            break;
        case 2:
            if (s == 3) {
                s = 5, g = 4;
            } else {
                if (s == 2)
                    s = 5;
                if (g == 2)
                    g = 3;
            }
            break;
        case 3:
            g = 4;
            s = s == 1 ? 5 : 6;
            break;
        case 4:
            g = 4;
            if (s == 2)
                s = 5;
            break;
        default:
            break;
        }
    }
}

namespace {
void set_line(double xy[6], const double a[2], const double b[2])
{
    // The centre in xy[4] and xy[5] is left alone; arcs and circles fill it in themselves.
    xy[0] = a[0], xy[1] = a[1], xy[2] = b[0], xy[3] = b[1];
}

// p + s u + t n
void at(const double p[2], const double u[2], double s, const double n[2], double t, double out[2])
{
    // Each coordinate depends on its own input alone, so out may be the same array as p, as the
    // shift of P3 and P4 requires.
    out[0] = p[0] + s * u[0] + t * n[0];
    out[1] = p[1] + s * u[1] + t * n[1];
}

void mid(const double a[2], const double b[2], double out[2])
{
    out[0] = (a[0] + b[0]) / 2, out[1] = (a[1] + b[1]) / 2;
}

// The segment of frame code F; sizes are millimetres, taken into model
// units by mm.
int frame_segment(int offset, const frame_values &v, int i, int j, double mm, int *kind, double xy[6])
{
    // Copies are used because ann_frame_box_codes overwrites them, while v.V and v.D are still
    // needed for the shift test below.
    int s = v.V, g = v.D;
    ann_frame_box_codes(v.T3, v.D, i, &s, &g);
    double box[8], C[2], u[2];
    if (get_ann_text_box_catia(offset, s, g, box, C, u) != 0)
        return CAT_ELEMENT_UNREADABLE;
    const double n[2] = {-u[1], u[0]};
    // The four corners are views into box, so growing or shifting the box moves them too. P3 and
    // P4 form the end lying in the direction of u.
    double *P1 = box, *P2 = box + 2, *P3 = box + 4, *P4 = box + 6;
    const int F = v.F;
    double m = 0;
    if (F == 1 || F == 2 || F == 3)
        m = 2;
    else if (F == 4)
        m = 0.8;
    else if (F == 11 || F == 12 || F == 13)
        m = 1;
    // Scope 6 widens the margin by 2 mm: a rectangle with F = 1 goes from 2 to 4 mm. Codes 14 to
    // 21 don't use m, as their size is fixed.
    if (s == 6)
        m += 2;
    m *= mm;
    const bool panel = F == 2 || F == 12 || F == 3 || F == 13;
    // Only panels and oblongs with T3 = 1 are shortened, and only for certain frames: with V = 1,
    // that is frame 3 when D is 3 or 4, and frames 4 and 6 when D is 2.
    bool shift = false;
    if (panel && v.T3 == 1) {
        const bool d34 = v.D == 3 || v.D == 4;
        if (v.V == 1 || v.V == 2)
            shift = (d34 && i == 3) || (v.D == 2 && (i == 4 || i == 6));
        else if (v.V == 3)
            shift = (d34 && i == 2) || (v.D == 2 && (i == 2 || i == 4));
    }
    // The panel's tip reaches 5 mm past the edge P3-P4. A shifted panel first draws that edge back
    // by the same 5 mm, so its tip ends where the edge was.
    const double point = 5 * mm;
    auto do_shift = [&]() {
        if (shift)
            at(P3, u, -point, n, 0, P3), at(P4, u, -point, n, 0, P4);
    };
    switch (F) {
    case 1:
    case 11:
        grow_ann_box_catia(m, u, 1, box);
        // The modulo closes the outline: segment 4 runs from corner 4 back to corner 1. A segment
        // number out of range leaves the zeros set by the caller and is no error.
        if (j >= 1 && j <= 4)
            set_line(xy, box + 2 * (j - 1), box + 2 * (j % 4));
        break;
    case 2:
    case 12: {
        grow_ann_box_catia(m, u, 1, box);
        do_shift();
        double M[2], K[2];
        mid(P3, P4, M);
        at(M, u, point, n, 0, K);
        if (j == 1)
            set_line(xy, P1, P2);
        else if (j == 2)
            set_line(xy, P2, P3);
        else if (j == 3)
            set_line(xy, P3, K);
        else if (j == 4)
            set_line(xy, K, P4);
        else if (j == 5)
            set_line(xy, P4, P1);
        break;
    }
    case 3:
    case 13: {
        do_shift();
        grow_ann_box_catia(m, u, 1, box);
        double M[2];
        // Segments 1 and 3 are the rounded ends, arcs centred on the middle of their side; 2 and 4
        // are the straight sides joining them.
        if (j == 1 || j == 3) {
            *kind = 2;
            set_line(xy, j == 1 ? P1 : P3, j == 1 ? P2 : P4);
            mid(j == 1 ? P1 : P3, j == 1 ? P2 : P4, M);
            xy[4] = M[0], xy[5] = M[1];
        } else if (j == 2) {
            set_line(xy, P2, P3);
        } else if (j == 4) {
            set_line(xy, P4, P1);
        }
        break;
    }
    case 4: {
        grow_ann_box_catia(m, u, 1, box);
        *kind = 2;
        // The radius reaches from the centre to a corner of the grown box, so the circle encloses
        // the text. It is rounded to single precision before use.
        const double R = double(float(std::hypot(P1[0] - C[0], P1[1] - C[1])));
        double S[2];
        at(C, u, R, n, 0, S);
        set_line(xy, S, S);
        xy[4] = C[0], xy[5] = C[1];
        break;
    }
    case 14:
    case 15:
    case 16:
    case 17:
    case 18: {
        static const float radii[] = {3.5f, 5.0f, 7.0f, 10.0f, 12.5f};
        *kind = 2;
        // The case labels keep the index within 0 to 4: F = 16 gives 7 mm. The start point may lie
        // on the x axis whatever the text direction, because the circle is complete.
        const double R = double(radii[F - 14]) * mm;
        const double S[2] = {C[0] + R, C[1]};
        set_line(xy, S, S);
        xy[4] = C[0], xy[5] = C[1];
        break;
    }
    case 19:
    case 20: {
        // b makes the triangle equilateral with its centroid at C: for h = 3.5 the height is 10.5,
        // half the base about 6.06 and each side about 12.12 mm.
        const double h = (F == 19 ? 3.5 : 5) * mm, b = 3 * h / std::tan(ANN_PI / 3);
        double apex[2], left[2], right[2];
        at(C, u, 0, n, 2 * h, apex);
        at(C, u, -b, n, -h, left);
        at(C, u, b, n, -h, right);
        if (j == 1)
            set_line(xy, apex, left);
        else if (j == 2)
            set_line(xy, left, right);
        else if (j == 3)
            set_line(xy, right, apex);
        break;
    }
    case 21: {
        // d is half a diagonal, so the sides are 4.95 times the root of 2, about 7 mm. The
        // repeated top corner below lets segment 4 close the outline.
        const double d = 4.95 * mm;
        double top[2], left[2], bottom[2], right[2];
        at(C, u, 0, n, d, top);
        at(C, u, -d, n, 0, left);
        at(C, u, 0, n, -d, bottom);
        at(C, u, d, n, 0, right);
        const double *corners[5] = {top, left, bottom, right, top};
        if (j >= 1 && j <= 4)
            set_line(xy, corners[j - 1], corners[j]);
        break;
    }
    default:
        break;
    }
    return 0;
}
}  // namespace

void get_ann_frame_catia(const int *, const int *jent, const int *, int *type, double *thickness, int *contour_colour,
                         int *interior_colour, int *texture, int *segments, int *text_index, int *error)
{
    *error = 0, *type = 0, *texture = 1, *segments = 0, *text_index = -1;
    frame_values v;
    // Element ids start at 1 and their offsets step by 8, so id 3 is at 16. On failure the
    // thickness and both colours are not written.
    if (read_frame_values((*jent - 1) * 8, &v) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    frame_type_of(v.F, type, segments);
    *thickness = v.thickness;
    *contour_colour = v.contour;
    *interior_colour = v.interior;
}

void get_ann_frame_segment_catia(const int *, const int *jent, const int *frame, const int *segment, int *line_kind,
                                 double xy[6], int *error)
{
    *error = 0, *line_kind = 1;
    for (int k = 0; k < 6; ++k)
        xy[k] = 0;
    const int offset = (*jent - 1) * 8;
    frame_values v;
    if (read_frame_values(offset, &v) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // Frame sizes are millimetres on the drawing whatever the model unit.
    const double mm = 1 / translator_options.units_factor;
    // The segment is built in locals, so a failure leaves the caller with kind 1 and six zeros.
    int kind = 1;
    double out[6] = {0, 0, 0, 0, 0, 0};
    if (frame_segment(offset, v, *frame, *segment, mm, &kind, out) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *line_kind = kind;
    for (int k = 0; k < 6; ++k)
        xy[k] = out[k];
}

int count_ann_frames_catia(int offset, int *count)
{
    *count = 0;
    int t = 0, cflag = 0, category = 0, fflag = 0;
    if (const int r = get_ann_walk_flags_catia(offset, &t, &cflag, &category, &fflag))
        return r;
    // An annotation without a frame is a success with count 0, and its frame values aren't read.
    if (!fflag)
        return 0;
    frame_values v;
    if (const int r = read_frame_values(offset, &v))
        return r;
    const int f = v.V, r = v.D, u = v.T3;
    int n = r == 2 ? 2 : 1;
    if (t == ANN_CHAMFER) {
        int a = 0;
        if (get_ann_value_count_catia(offset, &a) != 0)
            return -2;
        // A chamfer can frame its values separately. With four values, D = 2, T3 = 1 and V = 1 the
        // count is 2 * 3 = 6, the highest frame number ann_frame_box_codes handles for that T3; V
        // = 3 gives 2 * 2 = 4.
        if (a == 4 || (a == 2 && r == 0)) {
            if (u == 1)
                n *= f != 3 ? 3 : r != 1 ? 2 : 1;
            else if (f != 3)
                n *= 2;
        }
    }
    *count = n;
    return 0;
}
