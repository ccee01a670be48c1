// Dimension line geometry and the ANSI text fitting of older dimensions.
#include "catia4_read/draft_decode/dim_line_geometry.h"

#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "catia4_read/draft_decode/dim_routines.h"
#include "catia4_read/file/element_interface_codes.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {
// Degrees from radians as the host routines convert them (pi taken as
// 3.1415927).
const double k_lg_to_degrees = 180.0 / 3.1415927;

// Sub-record 2 of the dimension at jent, or the error code.
int lg_dim_data_of(const int *jent, dim_data *d)
{
    // Element ids count from 1 and stand for eight bytes each, so id 1 gives offset 0 and id 0
    // gives -8, which is refused. The product is formed in 64 bits so that a large id reaches the
    // range test instead of overflowing an int.
    const long long offset = (static_cast<long long>(*jent) - 1) * 8;
    if (offset < 0 || offset > 0x7fffffff)
        return CAT_ELEMENT_UNREADABLE;
    const int r = load_dim_data_catia(int(offset), d);
    if (r == 0 && d->bytes.empty())
        return CAT_ELEMENT_UNREADABLE;
    return r;
}

// The reals of the given words, 1994 when one lies past the sub-record.
int lg_dim_words(const dim_data *d, const int *words, int n, double *out)
{
    // Words are read in the caller's order into out[0..n-1]. On a failure the earlier ones are
    // already filled in, so out counts only when 0 is returned.
    for (int k = 0; k < n; ++k)
        if (dim_word_real(d, words[k], &out[k]) != 0)
            return CAT_ELEMENT_UNREADABLE;
    return 0;
}

// The dimension point and line angle (degrees) of the first three words
// and the fourth word's real into v[3]; the error code, outputs 0 on
// failure.
int lg_point_angle_words(const int *jent, const int words[4], double v[4], double dimpt[2], double *dim_angle)
{
    // Cleared before the load, so that each early return leaves the caller zeros. The results go
    // out only once all four words have been read.
    dimpt[0] = dimpt[1] = 0, *dim_angle = 0, v[3] = 0;
    dim_data d;
    int r = lg_dim_data_of(jent, &d);
    if (r == 0)
        r = lg_dim_words(&d, words, 4, v);
    if (r != 0)
        return r;
    dimpt[0] = v[0], dimpt[1] = v[1];
    *dim_angle = v[2] * k_lg_to_degrees;
    return 0;
}

// One text entry of the graphic text table.
struct lg_text_entry {
    // slots is the entry's whole size in doubles, header included, and is the step to the next
    // entry. length() is a product: n 4, w 2.5 and s 1 give 10.
    int kind = 0, slots = 0, n = 0;
    double x = 0, y = 0, h = 0, w = 0, angle = 0, s = 0;
    bool is_text() const { return kind >= 1 && kind <= 7; }
    double length() const { return n * w * s; }
};

// The entry at slot; false when its header or its text slots lie past len
// or it counts no slot (the walk ends there).
bool lg_read_entry(const double *t, int len, int slot, lg_text_entry *e)
{
    if (slot < 1 || slot >= len)
        return false;
    dim_slot_read_ints(t + slot, &e->kind, &e->slots);
    // The remaining room is len - slot: with len 20 an entry at slot 11 may claim at most 9 slots.
    // With the lower bound of 1 this makes every walk advance and end.
    if (e->slots < 1 || e->slots > len - slot)
        return false;
    if (e->is_text()) {
        // A text entry must reach slot + 9, where n is read. The fitting routines rely on this
        // check when they write slots +1, +2 and +5 back without testing again.
        if (slot + 9 >= len || e->slots < 10)
            return false;
        e->x = t[slot + 1], e->y = t[slot + 2], e->h = t[slot + 3], e->w = t[slot + 4];
        e->angle = t[slot + 5], e->s = t[slot + 7];
        int rest = 0;
        dim_slot_read_ints(t + slot + 9, &e->n, &rest);
    }
    return true;
}

// A rotation held as the cosine c and sine s of its angle. to() turns counterclockwise and back()
// undoes it: with a quarter turn (c 0, s 1), to() takes (1, 0) to (0, 1). There is no translation,
// so directions can be passed as well as points.
struct lg_frame {
    double c, s;
    void to(const double p[2], double q[2]) const
    {
        const double x = p[0] * c - p[1] * s, y = p[1] * c + p[0] * s;
        q[0] = x, q[1] = y;
    }
    void back(const double p[2], double q[2]) const
    {
        const double x = p[0] * c + p[1] * s, y = p[1] * c - p[0] * s;
        q[0] = x, q[1] = y;
    }
};

// Expects *lo <= *hi on entry. That is why one value can move only one of the two bounds and the
// else is enough.
void lg_widen(double v, double *lo, double *hi)
{
    if (v < *lo)
        *lo = v;
    else if (v > *hi)
        *hi = v;
}

// Foot of p on the line a b in x, y and its parameter.
void lg_foot_on(const double a[2], const double b[2], const double p[2], double f[2], double *t)
{
    const double A[3] = {a[0], a[1], 0}, B[3] = {b[0], b[1], 0}, P[3] = {p[0], p[1], 0};
    double F[3] = {0, 0, 0}, dist = 0;
    util_project_point_to_line(A, B, P, 2, F, t, &dist);
    f[0] = F[0], f[1] = F[1];
}

// Which end of the outer piece the above/below test has already moved. The sideways test reads it
// so that it does not move the opposite end as well.
enum lg_piece_state { k_none, k_start, k_end };

// Moves one end of an outer piece (original lg_frame) to clear the text
// anchored at F (turned lg_frame): to X when the crossing lies within the
// piece, else by 0.95 of the piece with F shifted along it to match.
void lg_move_end(const lg_frame &r, double *piece, bool start, const double D[2], double t1, const double X[2],
                 bool to_x, double F[2])
{
    double *p = piece + (start ? 0 : 2);
    if (to_x) {
        r.back(X, p);
        return;
    }
    // back() is a pure rotation, so it also turns the direction D into the frame the piece is
    // stored in.
    double Dback[2];
    r.back(D, Dback);
    // Moving an end by 0.95 leaves a twentieth of the piece. For the start with t1 1.2, the new
    // start lies at 0.95 and F goes back by 0.25 D, so the text's edge meets the line at the new
    // start.
    const double f = start ? 0.95 : -0.95, shift = start ? t1 - 0.95 : t1 - 0.05;
    p[0] += f * Dback[0], p[1] += f * Dback[1];
    // F stands in the turned lg_frame, so it follows the piece there.
    F[0] -= shift * D[0], F[1] -= shift * D[1];
}
}  // namespace

void cirddl(const int *, const int *jent, double dimpt[2], double *dim_angle, double *proj_angle, int *ier)
{
    // Words count from 0 in units of four bytes: point in 2 and 3, line angle in 4, projection
    // offset in 5. A line angle of 30 and an offset of -15 degrees give a projection angle of 105.
    const int words[4] = {2, 3, 4, 5};
    double v[4];
    *ier = lg_point_angle_words(jent, words, v, dimpt, dim_angle);
    *proj_angle = *ier == 0 ? *dim_angle + 90.0 + v[3] * k_lg_to_degrees : 0;
}

void cirdan(const int *, const int *jent, double dimpt[2], double *dim_angle, double *dimrad, int *ier)
{
    // Same layout as for distances, except that the fourth value comes from word 6 and is a
    // length, so it is not converted to degrees.
    const int words[4] = {2, 3, 4, 6};
    double v[4];
    *ier = lg_point_angle_words(jent, words, v, dimpt, dim_angle);
    *dimrad = *ier == 0 ? v[3] : 0;
}

void cirdrd(const int *, const int *jent, int *ityprd, int *icir, double dimpt[2], double *dim_angle, double *xlen1,
            double *xlen2, double *ang2, int *ier)
{
    *ier = 0;
    *ityprd = 0, *icir = 0, dimpt[0] = dimpt[1] = 0, *dim_angle = 0, *xlen1 = 0, *xlen2 = 0, *ang2 = 0;
    dim_data d;
    if ((*ier = lg_dim_data_of(jent, &d)) != 0)
        return;
    // Checked before any word is read, so another subtype gives 5996 with all outputs still 0.
    if (d.subtype < 81 || d.subtype > 87) {
        *ier = 5996;
        return;
    }
    const int kind = d.subtype - 80;
    const int words[6] = {2, 3, 4, 5, 8, 9};
    // Only subtypes 83 and 86 need words 8 and 9. The others ask for four words, so a shorter
    // sub-record is enough for them.
    const int n = kind == 3 || kind == 6 ? 6 : 4;
    double v[6];
    if ((*ier = lg_dim_words(&d, words, n, v)) != 0)
        return;
    *ityprd = kind, *icir = 1;
    dimpt[0] = v[0], dimpt[1] = v[1];
    *dim_angle = v[2] * k_lg_to_degrees;
    *xlen1 = v[3];
    // Word 9 is the second length and word 8 an angle relative to the first: a line angle of 40
    // and a stored 15 degrees give 55.
    if (n == 6) {
        *xlen2 = v[5];
        *ang2 = *dim_angle + v[4] * k_lg_to_degrees;
    }
}

int fit_ansi_distance_text_catia(double *tbtxt, int len, int, const double sym[4], double gap[4], int k, double *pieces,
                                 int, double b)
{
    const lg_frame r{std::cos(b), std::sin(b)};
    // 1. The box of the texts in the turned lg_frame.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0, W = 0, H = 0;
    lg_text_entry e;
    // The box starts at the first entry's own point. Starting from 0 would pull the origin into
    // the box of a text that stands far from it.
    if (lg_read_entry(tbtxt, len, 1, &e)) {
        const double p[2] = {e.x, e.y};
        double q[2];
        r.to(p, q);
        xmin = xmax = q[0], ymin = ymax = q[1];
    }
    for (int slot = 1; lg_read_entry(tbtxt, len, slot, &e); slot += e.slots) {
        if (!e.is_text())
            continue;
        // The stored angle is in degrees and b in radians; their sum is the text's direction in
        // the turned frame.
        const double phi = e.angle * QX_PI / 180.0 + b, cp = std::cos(phi), sp = std::sin(phi);
        const double L = e.length();
        // W adds up the lengths of all texts, with half a w * s extra for the entry at slot 1
        // only. Two texts with n 4, w 2 and s 1 give 8 + 1 + 8 = 17. H is the tallest text, not a
        // sum.
        W += slot == 1 ? L + 0.5 * e.w * e.s : L;
        H = std::fmax(H, e.h);
        const double p[2] = {e.x, e.y};
        double q[2];
        r.to(p, q);
        const double x1 = q[0] - 0.5 * e.w * e.s * cp, x3 = q[0] + L * cp;
        const double y3 = q[1] + L * sp;
        // The corners at the base line, then the same two moved by the height at right angles to
        // the text, which is the direction (-sp, cp).
        const double xs[4] = {x1, x1 - e.h * sp, x3, x3 - e.h * sp};
        const double ys[4] = {q[1], q[1] + e.h * cp, y3, y3 + e.h * cp};
        for (int j = 0; j < 4; ++j) {
            lg_widen(xs[j], &xmin, &xmax);
            lg_widen(ys[j], &ymin, &ymax);
        }
    }
    // C has two uses: it is projected on the line to find the anchor F, and it is the pivot from
    // which each text's offset is measured in step 5.
    const double C[2] = {0.5 * (xmin + xmax), 0.5 * (ymin + ymax)};
    double F[2] = {C[0], C[1]};
    // The test on k comes first so that pieces is not read when there are none.
    const bool short_first = k > 0 && std::fabs(pieces[2] - pieces[0]) + std::fabs(pieces[3] - pieces[1]) < 0.001;
    if (k <= 0 || short_first) {
        // 3. A gap between the symbols.
        double A[2], B[2], t = 0;
        r.to(sym, A);
        r.to(sym + 2, B);
        const double D[2] = {B[0] - A[0], B[1] - A[1]};
        lg_foot_on(A, B, C, F, &t);
        // When the foot falls outside the two symbols, the text goes to the middle of their line
        // instead.
        if (t < 0 || t > 1)
            F[0] = 0.5 * (A[0] + B[0]), F[1] = 0.5 * (A[1] + B[1]), t = 0.5;
        double lo = 0.025, hi = 0.975;
        // Each row holds the middle of one box edge and the edge's full vector. The box is W wide
        // and 1.5 H high about F, and a crossing lies on the edge itself when t2 is within half a
        // length either way.
        const double edges[4][4] = {{F[0], F[1] + 0.75 * H, W, 0},
                                    {F[0], F[1] - 0.75 * H, W, 0},
                                    {F[0] - 0.5 * W, F[1], 0, 1.5 * H},
                                    {F[0] + 0.5 * W, F[1], 0, 1.5 * H}};
        for (const auto &edge : edges) {
            double t1 = 0, t2 = 0, X[2];
            if (!util_intersect_lines_2d(A, D, edge, edge + 2, &t1, &t2, X) || !(t2 > -0.5 && t2 < 0.5))
                continue;
            // Keeps the nearest crossing on each side of F. On a line from (0, 0) to (100, 0) with
            // F at 50 and W 20, the side edges cross at t 0.4 and 0.6, so the gap runs from x 40
            // to x 60.
            if (t1 > t && t1 < hi)
                hi = t1;
            else if (t1 < t && t1 > lo)
                lo = t1;
        }
        const double g1[2] = {A[0] + lo * D[0], A[1] + lo * D[1]}, g2[2] = {A[0] + hi * D[0], A[1] + hi * D[1]};
        r.back(g1, gap);
        r.back(g2, gap + 2);
    } else {
        // 4. The outer piece the text stands on clears it.
        const double mid[2] = {0.5 * (sym[0] + sym[2]), 0.5 * (sym[1] + sym[3])};
        double M[2];
        r.to(mid, M);
        for (int i = 0; i < k; ++i) {
            double *piece = pieces + 4 * i;
            double A[2], B[2], t = 0, foot[2];
            r.to(piece, A);
            r.to(piece + 2, B);
            const double D[2] = {B[0] - A[0], B[1] - A[1]};
            lg_foot_on(A, B, C, foot, &t);
            // Takes the first piece with the foot of C strictly inside it. A single piece is taken
            // wherever the foot falls. If no piece qualifies, F stays at C and no piece changes.
            if (!(t > 0 && t < 1) && k != 1)
                continue;
            F[0] = foot[0], F[1] = foot[1];
            lg_piece_state state = k_none;
            double t1 = 0, t2 = 0, X[2];
            if (M[1] > ymax || M[1] < ymin) {
                const bool upper = M[1] > ymax;
                const double Q[2] = {F[0], F[1] + (upper ? 0.75 : -0.75) * H}, dir[2] = {1, 0};
                if (util_intersect_lines_2d(A, D, Q, dir, &t1, &t2, X)) {
                    // The end away from the symbols moves, so the rest still joins text and
                    // symbols. A piece rising from y 0 to y 10 with the symbols above, F at y 3
                    // and H 2 gets its start at 3 + 1.5 = 4.5.
                    const bool start = (D[1] > 0 && upper) || (D[1] <= 0 && !upper);
                    state = start ? k_start : k_end;
                    lg_move_end(r, piece, start, D, t1, X, start ? t1 < 0.95 : t1 > 0.05, F);
                }
            }
            if (xmin > M[0] || M[0] > xmax) {
                const bool left = xmin > M[0];
                const double Q[2] = {F[0] + (left ? -0.5 : 0.5) * W, F[1]}, dir[2] = {0, 1};
                if (util_intersect_lines_2d(A, D, Q, dir, &t1, &t2, X)) {
                    const bool end = (left && D[0] > 0) || (!left && D[0] <= 0);
                    // A and D still describe the piece before the first test moved it, so t1
                    // counts along the old piece. If that test moved an end, only the same end may
                    // move again, and only to a crossing beyond the old piece; otherwise the first
                    // move stands.
                    const bool to_x = end ? (state == k_end && t1 > 1) || (state == k_none && t1 > 0.05)
                                          : (state == k_start && t1 < 0) || (state == k_none && t1 < 0.95);
                    if (to_x || state == k_none)
                        lg_move_end(r, piece, !end, D, t1, X, to_x, F);
                }
            }
            break;
        }
    }
    // 5. Every text re-placed about the anchor, horizontal in the view.
    for (int slot = 1; lg_read_entry(tbtxt, len, slot, &e); slot += e.slots) {
        if (!e.is_text())
            continue;
        const double phi = e.angle * QX_PI / 180.0 + b, cp = std::cos(phi), sp = std::sin(phi);
        const double p[2] = {e.x, e.y};
        double q[2];
        r.to(p, q);
        // The offset from C split along and across the text's old direction, then laid out
        // horizontally from F. A text running straight up whose point is 5 below C has u -5 and v
        // 0, so it starts 5 to the left of F.
        const double u = (q[0] - C[0]) * cp + (q[1] - C[1]) * sp, v = -(q[0] - C[0]) * sp + (q[1] - C[1]) * cp;
        const double placed[2] = {F[0] + u, F[1] + v};
        r.back(placed, tbtxt + slot + 1);
        tbtxt[slot + 5] = -b * 180.0 / QX_PI + 0.0;  // no negative zero
    }
    return 0;
}

int fit_ansi_angle_text_catia(double *tbtxt, int len, int m2, int nbval, const double *values, double *gaps,
                              const double centre[2], double radius, double dim_angle)
{
    // gaps has room for the smaller of the two counts: m2 6 and nbval 2 open two gaps. Values
    // beyond it get no gap.
    const int m = m2 / 2, count = m < nbval ? m : nbval;
    if (count <= 0)
        return 0;
    // 1. Each value's gap starts closed at the middle of its arc.
    const double e0 = dim_angle * QX_PI / 180.0;
    double c = e0, total = 0;
    for (int i = 0; i < count; ++i) {
        const double f = values[i] * QX_PI / 180.0;
        gaps[2 * i] = gaps[2 * i + 1] = c + 0.5 * f;
        c += f;
    }
    // Sums all values, including those without a gap, since eps is a thousandth of the whole
    // dimension's angle.
    for (int i = 0; i < nbval; ++i)
        total += values[i] * QX_PI / 180.0;
    const double eps = 0.001 * total;
    // 2. Entry i is the text of value i, centred on its own arc.
    lg_text_entry e;
    double arc_start = e0;
    int i = 0;
    // Entries and values advance together. An entry that is not a text still uses up its value,
    // whose gap then stays closed at the middle of the arc.
    for (int slot = 1; i < count && lg_read_entry(tbtxt, len, slot, &e); slot += e.slots, ++i) {
        const double arc_end = arc_start + values[i] * QX_PI / 180.0;
        if (e.is_text()) {
            const double gamma = gaps[2 * i];
            const double P[2] = {centre[0] + radius * std::cos(gamma), centre[1] + radius * std::sin(gamma)};
            const double L = e.length();
            // The box tested against the arc is 1.3 heights tall while the text is placed with
            // half a height either way, which leaves 0.15 of a height clear above and below.
            const double top = P[1] + 0.65 * e.h, bottom = P[1] - 0.65 * e.h;
            const double left = P[0] - 0.5 * L, right = P[0] + 0.5 * L;
            double lo = gamma, hi = gamma;
            // Widens lo and hi by a crossing angle, ignoring crossings outside this value's arc.
            // An angle can be a full turn off: on an arc from 350 to 380 degrees with its middle
            // at 365, a crossing at 3 degrees counts as 363 and becomes lo.
            auto count_angle = [&](double a) {
                const double tries[3] = {a, a + 2 * QX_PI, a - 2 * QX_PI};
                for (double x : tries)
                    if (x > arc_start && x < lo) {
                        lo = x;
                        break;
                    }
                for (double x : tries)
                    if (x < arc_end && x > hi) {
                        hi = x;
                        break;
                    }
            };
            for (double Y : {top, bottom}) {
                const double dy = std::fabs(centre[1] - Y);
                if (!(radius > dy))
                    continue;
                // alpha is measured from the vertical through the centre. With radius 10 and an
                // edge 5 above the centre it is 60 degrees, so the crossings are at 30 and 150.
                const double alpha = std::acos(dy / radius), beta = Y > centre[1] ? 0.5 * QX_PI : 1.5 * QX_PI;
                for (double a : {beta - alpha, beta + alpha}) {
                    const double x = centre[0] + radius * std::cos(a);
                    if (x > left && x < right)
                        count_angle(a);
                }
            }
            for (double X : {left, right}) {
                const double dx = std::fabs(centre[0] - X);
                if (!(radius > dx))
                    continue;
                // Here alpha is measured from the horizontal. With radius 10 and an edge 5 left of
                // the centre it is 60 degrees, so the crossings are at 120 and 240.
                const double alpha = std::acos(dx / radius);
                const bool right_of = centre[0] > X;
                for (double a : {right_of ? QX_PI - alpha : -alpha, right_of ? QX_PI + alpha : alpha}) {
                    const double y = centre[1] + radius * std::sin(a);
                    if (y > bottom && y < top)
                        count_angle(a);
                }
            }
            tbtxt[slot + 1] = left;
            tbtxt[slot + 2] = P[1] - 0.5 * e.h;
            tbtxt[slot + 5] = 0;
            // Movements of no more than eps are dropped, so a gap that would hardly open stays
            // closed on that side.
            if (lo < gaps[2 * i] - eps)
                gaps[2 * i] = lo;
            if (hi > gaps[2 * i + 1] + eps)
                gaps[2 * i + 1] = hi;
        }
        arc_start = arc_end;
    }
    return 0;
}
