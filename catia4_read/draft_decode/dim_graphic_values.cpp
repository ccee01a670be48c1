// The graphic value tables of an older dimension: lines and symbols from
// the decoders, texts gv_placed here.
#include "catia4_read/draft_decode/dim_graphic_values.h"

#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "catia4_read/draft_decode/dim_routines.h"
#include "catia4_read/draft_decode/dim_value_texts.h"
#include "catia4_read/draft_decode/plane_vector.h"
#include "catia4_read/file/element_interface_codes.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

using gv_pt = plane_vec;

// The value text list of the dimension, freed with it.
struct gv_text_list {
    int count = 0;
    int *lengths = nullptr, *kinds = nullptr;
    float *positions = nullptr;
    char *chars = nullptr;
    // The arrays come from get_dim_text_list_catia and are released here on every return path,
    // null ones included. Pass the struct by reference: a plain copy would free the same arrays
    // twice.
    ~gv_text_list() { free(lengths), free(kinds), free(positions), free(chars); }
};

// Where each text goes: its origin (when it has one) and angle in degrees.
struct gv_placed {
    // cirdgv writes the coordinates of a text only when this is set; the angle is written
    // regardless.
    bool has = false;
    gv_pt at{0, 0};
    double angle = 0;
};

// Character height and width of the values (h, w) and of their tolerances (ht, wt).
struct gv_sizes {
    double h, w, ht, wt;
};

// Whether text j starts a run of three texts of this kind.
bool gv_starts_run_of_three(const gv_text_list &t, int j, int kind)
{
    // The bound is tested first, so kinds is not read past the end of the list.
    return j + 2 < t.count && t.kinds[j] == kind && t.kinds[j + 1] == kind && t.kinds[j + 2] == kind;
}

// Turns a reading angle on the left half of the circle by half a turn.
bool gv_read_from_end(double *a)
{
    // Angles are stored as 4-byte reals: a quarter or three quarters of a
    // turn is such within their precision.
    const double eps = 1e-6;
    // Exactly vertical angles stay as they are, within eps. 120 degrees becomes 300 and 200
    // becomes 20.
    if (!(*a > 0.5 * QX_PI + eps && *a < 1.5 * QX_PI - eps))
        return false;
    *a = *a >= QX_PI ? *a - QX_PI : *a + QX_PI;
    // Tells the caller to exchange the line's ends too, so that its direction follows the reading
    // angle.
    return true;
}

// Distance texts along the dimension line, which is lengthened in tbldl to
// texts that stick out of it.
void gv_place_distance(const gv_text_list &t, const gv_sizes &z, int flag4, double a, double *tbldl,
                       std::vector<gv_placed> &out)
{
    // Slots 2 to 5 of the table hold the first line's start and end points.
    gv_pt S{tbldl[2], tbldl[3]}, E{tbldl[4], tbldl[5]};
    const double L = std::hypot(E.x - S.x, E.y - S.y);
    // A line without length has no direction; the x axis stands in and avoids a division by zero.
    gv_pt d = L > 0 ? (1.0 / L) * (E - S) : gv_pt{1, 0};
    const bool turned = gv_read_from_end(&a);
    if (turned)
        std::swap(S, E), d = -1.0 * d;
    // Unit normals of the reading direction; the texts are offset from the line by multiples of
    // them.
    const gv_pt up{-std::sin(a), std::cos(a)}, down{std::sin(a), -std::cos(a)};
    int i = 0;
    double lv = 0;
    bool valued = false;
    gv_pt m{0, 0}, M{0, 0};
    // Moves the extent's far end M only if e lies further from m along x or along y.
    auto further = [&](gv_pt e) {
        if (std::fabs(e.x - m.x) > std::fabs(M.x - m.x) || std::fabs(e.y - m.y) > std::fabs(M.y - m.y))
            M = e;
    };
    for (int j = 0; j < t.count; ++j) {
        const int k = t.kinds[j], n = t.lengths[j];
        // Only these kinds move on to the next position; tolerances share that of the text before
        // them. Kinds 1, 2, 3, 1 use positions 0, 0, 0, 1.
        if (j >= 1 && (k == 1 || k == 11 || k == 5 || k == 6 || k == 71 || k == 72))
            ++i;
        const double p = i < t.count ? t.positions[i] : 0;
        // Base point: p along the line from S, then one unit above it. S is the table's end point
        // when the line was turned.
        const gv_pt B = S + p * d + up;
        gv_placed &o = out[size_t(j)];
        o.angle = a * 180 / QX_PI;
        if (k == 1 || k == 11) {
            // Kind 11 goes under the line: from one unit above, down by 2 + h, its origin lands 1
            // + h below, which leaves a gap of one unit over the text.
            o.has = true, o.at = k == 11 ? B + (2 + z.h) * down : B;
            // Each character advances 1.2 widths: 5 characters of width 2.5 take 15. The width is
            // kept in lv for the tolerances that follow.
            lv = n * 1.2 * z.w;
            const gv_pt s = B + down, e = s + lv * d;
            if (!valued)
                m = s, M = e, valued = true;
            else
                further(e);
        } else if ((k >= 2 && k <= 4) || (k >= 12 && k <= 14)) {
            // Tolerances start one tolerance character width behind the end of the latest value.
            const double off = lv + z.wt;
            o.has = true, o.at = B + off * d;
            if (k > 10)
                o.at = o.at + (2 + z.h) * down;
            // Raised by its own height, so that the upper tolerance stacks on the lower one, which
            // starts at the same point.
            if (k == 2 || k == 12 || ((k == 4 || k == 14) && gv_starts_run_of_three(t, j, k)))
                o.at = o.at + z.ht * up;
            if (flag4 && (k == 3 || k == 13))
                o.at = o.at + 0.25 * z.ht * down;
            const gv_pt s = B + off * d + down, e = s + (n + 1) * 1.2 * z.wt * d;
            if (valued)
                further(e);
        } else if (k == 5) {
            o.has = true, o.at = B, m = B + down;
        } else if (k == 6) {
            o.has = true, o.at = B, M = B + (n + 1) * 1.2 * z.w * d + down;
        } else if (k == 71 || k == 72) {
            const gv_pt foot = S + p * d;
            const gv_pt off =
                k == 71 ? gv_pt{5 * std::sin(a), -4 * std::cos(a)} : gv_pt{-5 * std::sin(a), (6 + z.h) * std::cos(a)};
            o.has = true, o.at = foot + off;
            const gv_pt s = foot, e = s + (n + 1) * 1.2 * z.w * d;
            if (m.x > s.x || m.y > s.y)
                m = s;
            if (e.x > M.x || e.y > M.y)
                M = e;
        }
    }
    // Without a value there is no extent to compare, and the line keeps its length.
    if (!valued)
        return;
    // The extent's ends measured along the line from S, signed: an end
    // before S moves S back, one beyond E moves E on.
    const double from = plane_dot(m - S, d), to = plane_dot(M - S, d);
    // With L = 40 and an extent from -3 to 46, S moves back by 3 and E on by 6. An extent inside
    // the line never shortens it.
    const gv_pt nS = from < 0 ? S + from * d : S, nE = to > L ? S + to * d : E;
    // Undoes the exchange made for reading, so the table keeps its own order of start and end.
    const gv_pt first = turned ? nE : nS, second = turned ? nS : nE;
    tbldl[2] = first.x, tbldl[3] = first.y, tbldl[4] = second.x, tbldl[5] = second.y;
}

// Angle texts: each value and its tolerances, prefix and suffix centred on
// the middle of the value's arc, along the arc's tangent there.
void gv_place_angle(const gv_text_list &t, const gv_sizes &z, const double *tbcdl, const float *angles, int nbval,
                    std::vector<gv_placed> &out)
{
    // The circle item holds its centre in slots 2 and 3, the radius in 4 and the start angle, in
    // degrees, in 6.
    const gv_pt C{tbcdl[2], tbcdl[3]};
    const double R = tbcdl[4];
    double from = tbcdl[6] * QX_PI / 180;
    int i = 0;
    for (int j = 0; j < t.count; ++j) {
        // A group opens only at a value. The bound on i keeps the reads of angles within nbval
        // entries.
        if (t.kinds[j] != 1 || i >= nbval)
            continue;
        int end = j + 1;
        while (end < t.count && t.kinds[end] != 1)
            ++end;
        const double lv = t.lengths[j] * 1.2 * z.w;
        // T is the group's whole width, P and X the shares of prefix and suffix. A lower tolerance
        // of kind 3 adds nothing, because it lies under kind 2.
        double T = lv, P = 0, X = 0;
        for (int q = j + 1; q < end; ++q) {
            const int k = t.kinds[q], n = t.lengths[q];
            if (k == 2 || (k == 4 && n > 1))
                T += (n + 1) * 1.2 * z.wt;
            else if (k == 5)
                P = (n + 1) * 1.2 * z.w;
            else if (k == 6)
                X = (n + 1) * 1.2 * z.w;
        }
        T += P + X;
        // Arcs follow one another: the first runs from the start angle, each later one from where
        // the last ended. Start 30 and angle 40 degrees give a middle of 50.
        const double ts = from, te = ts + angles[i], tm = 0.5 * (ts + te);
        from = te, ++i;
        const double side = tm > 0.5 * QX_PI && tm < 1.5 * QX_PI ? 0.5 * QX_PI : ts;
        // The tangent at the middle, towards the side's ray; at a right
        // angle to that ray the tangent itself (the ray's crossing is at
        // infinity).
        const double delta = tm - side;
        const gv_pt Q = C + R * gv_pt{std::cos(tm), std::sin(tm)};
        // At a middle of 50 degrees with the ray at 30, delta is 20 and d is about (0.77, -0.64):
        // the text runs down to the right.
        const gv_pt d = std::sin(delta) * std::cos(delta) >= 0 ? gv_pt{std::sin(tm), -std::cos(tm)}
                                                               : gv_pt{-std::sin(tm), std::cos(tm)};
        // Gives the stored text angle: a middle of 50 degrees makes th 140 and the angle 320,
        // which is the direction of d in that case.
        double th = tm + 0.5 * QX_PI;
        if (th > 1.5 * QX_PI)
            th += QX_PI;
        const gv_pt off{std::sin(th), -std::cos(th)};
        // Half the group's width back from the arc's middle centres the group; off lifts it one
        // unit from the tangent.
        const gv_pt B = Q - (0.5 * T) * d + off;
        double angle = (QX_PI + th) * 180 / QX_PI;
        if (angle > 360)
            angle -= 360;
        // Order along d is prefix, value, tolerance, suffix. With P = 3, lv = 15, X = 6 and T = 24
        // the value starts at 3 and the suffix at 18.
        for (int q = j; q < end; ++q) {
            const int k = t.kinds[q];
            gv_placed &o = out[size_t(q)];
            o.angle = angle;
            if (k == 1)
                o.has = true, o.at = B + P * d;
            else if (k == 5)
                o.has = true, o.at = B;
            else if (k == 6)
                o.has = true, o.at = B + (T - X) * d;
            else if (k >= 2 && k <= 4) {
                o.has = true, o.at = B + (lv + P) * d;
                if (k == 2 || (k == 4 && gv_starts_run_of_three(t, q, 4)))
                    o.at = o.at + z.ht * off;
            }
        }
    }
}

// Radius and diameter texts along the first dimension line (horizontal
// with the byte-4 flag); a line shorter than its texts is lengthened.
void gv_place_radius(const gv_text_list &t, const gv_sizes &z, int flag4, int subtype, int nbldl, double a,
                     double extra, double *tbldl, int lenldl, std::vector<gv_placed> &out)
{
    // Added before the turn below, so the combined angle decides whether the text is read from the
    // other end.
    if (subtype == 3 || subtype == 6)
        a += extra;
    gv_pt S, E, d;
    double L = 1;
    bool turned = false;
    if (flag4) {
        // Slot of the point the horizontal text hangs on. Items take five slots from slot 1: 2 is
        // the first line's start, 4 its end and 9 the second line's end.
        const int at = nbldl == 1 ? 2 : subtype == 1 || subtype == 4 ? 4 : 9;
        // Both coordinates must lie within the table; otherwise no text gets an origin.
        if (at + 1 >= lenldl)
            return;
        // Here E only marks the direction one unit away; L stays 1 and the drawn line is not
        // changed.
        S = {tbldl[at], tbldl[at + 1]}, E = S + gv_pt{1, 0}, d = {1, 0};
        a = subtype == 3 || subtype == 6 ? extra : 0;
    } else {
        S = {tbldl[2], tbldl[3]}, E = {tbldl[4], tbldl[5]};
        L = std::hypot(E.x - S.x, E.y - S.y);
        d = L > 0 ? (1.0 / L) * (E - S) : gv_pt{1, 0};
        turned = gv_read_from_end(&a);
        if (turned)
            std::swap(S, E), d = -1.0 * d;
    }
    // Widths by group: index 1 and 2 for the first and second value, 0 for what comes before any
    // value.
    double G[3] = {0, 0, 0}, P[3] = {0, 0, 0}, X[3] = {0, 0, 0};
    int g = 0;
    for (int j = 0; j < t.count; ++j) {
        const int k = t.kinds[j], n = t.lengths[j];
        if (k == 1 && g < 2)
            G[++g] = n * 1.2 * z.w;
        else if (k == 2 || (k == 4 && n > 1))
            G[g] += (n + 1) * 1.2 * z.wt;
        else if (k == 5)
            P[g] = n * 1.2 * z.w, G[g] += P[g];
        else if (k == 6)
            X[g] = n * 1.2 * z.w, G[g] += X[g];
    }
    const double Lg = std::fmax(G[0], G[1]);
    if (Lg > L && !flag4) {
        // The shortfall plus one character width: L = 10, Lg = 14 and w = 2.5 give 6.5, for a new
        // length of 16.5.
        const double x = Lg - L + z.w;
        const gv_pt ts{tbldl[2], tbldl[3]}, te{tbldl[4], tbldl[5]};
        const double tl = std::hypot(te.x - ts.x, te.y - ts.y);
        // Direction as stored in the table, which is the opposite of d after a turn. Hence the
        // choice between S and E below.
        const gv_pt u = tl > 0 ? (1.0 / tl) * (te - ts) : gv_pt{1, 0};
        if (subtype == 2 || subtype == 3 || subtype == 5 || subtype == 6) {
            tbldl[4] += x * u.x, tbldl[5] += x * u.y;
            if (turned)
                S = S + x * u;
            else
                E = E + x * u;
        } else if (subtype == 4) {
            tbldl[2] -= x * u.x, tbldl[3] -= x * u.y;
            if (turned)
                E = E - x * u;
            else
                S = S - x * u;
        }
        L += x;
    }
    // Centres the text on the line. After a lengthening L is Lg + w, so half a character width is
    // left at each end.
    const double margin = flag4 ? 0 : 0.5 * (L - Lg);
    const gv_pt up{-std::sin(a), std::cos(a)}, down{std::sin(a), -std::cos(a)};
    // The first value sits one unit above the line; the second has its origin 1 + h below, so its
    // top is one unit under the line.
    const gv_pt bases[2] = {S + margin * d + up, S + margin * d + (1 + z.h) * down};
    int seen = 0;
    double lv = 0;
    for (int j = 0; j < t.count; ++j) {
        const int k = t.kinds[j], n = t.lengths[j];
        if (k == 1)
            ++seen;
        // Texts before the first value go with it; a second value below.
        const int group = seen < 1 ? 1 : seen > 2 ? 2 : seen;
        const gv_pt B = bases[group - 1];
        const double p = P[group];
        gv_placed &o = out[size_t(j)];
        o.angle = a / QX_PI * 180;
        if (k == 1 || k == 51) {
            // Kind 51 shares the value's place but leaves lv alone, so tolerances still follow the
            // last kind 1 text.
            if (k == 1)
                lv = n * 1.2 * z.w;
            o.has = true, o.at = B + p * d;
        } else if (k >= 2 && k <= 4) {
            o.has = true, o.at = B + (lv + p + z.wt) * d;
            if (k == 2 || (k == 4 && gv_starts_run_of_three(t, j, 4)))
                o.at = o.at + z.ht * up;
        } else if (k == 5) {
            o.has = true, o.at = B;
        } else if (k == 6) {
            // The suffix is aligned to end at the full width Lg.
            o.has = true, o.at = B + (Lg - X[group]) * d;
        }
    }
}

// The table kind of a list kind.
int gv_table_kind(int ityp, int k)
{
    // Kinds 11 to 14 become 1 to 4, so texts under the line are later given value or tolerance
    // size like those above it.
    if (ityp == 1)
        return k == 71 || k == 72 ? 7 : k >= 11 && k <= 14 ? k - 10 : k;
    if (ityp == 5)
        return k == 51 ? 5 : k;
    return k;
}

// A leading number is enough: "12 mm" passes, a lone blank or "R" does not.
bool gv_reads_as_number(const std::string &s)
{
    float v = 0;
    return sscanf(s.c_str(), "%f", &v) == 1;
}
}  // namespace

// Reverses the first two or three texts when the number comes last, keeping characters, lengths
// and positions in step. For ityp 1, the texts "x" and "25" become "25" and "x", with lengths 2
// and 1 and kinds 1 and -9.
void reorder_dim_value_texts_catia(int ityp, int count, int *kinds, float *positions, int *lengths, char *chars)
{
    if (count < 1 || kinds[0] != 1 || !((ityp == 1 && count >= 2) || (ityp == 5 && count >= 3)))
        return;
    // The characters are rewritten in place below, so the pieces are copied first. If memory runs
    // out, nothing has been changed yet.
    std::vector<std::string> texts;
    try {
        size_t at = 0;
        for (int j = 0; j < count; ++j) {
            texts.emplace_back(chars + at, size_t(lengths[j]));
            at += size_t(lengths[j]);
        }
    } catch (const std::bad_alloc &) {
        return;
    }
    int c = 0;
    if (count == 2 && gv_reads_as_number(texts[1]))
        c = 1;
    else if (count == 3 && (texts[1] == " " || (texts[1] == "R" && (kinds[2] == -9 || gv_reads_as_number(texts[2])))))
        c = 2;
    if (c == 0)
        return;
    // Reversing keeps the total number of bytes, so the texts after the reordered ones stay where
    // they are.
    size_t at = 0;
    for (int j = c; j >= 0; --j) {
        memcpy(chars + at, texts[size_t(j)].data(), texts[size_t(j)].size());
        at += texts[size_t(j)].size();
    }
    for (int lo = 0, hi = c; lo < hi; ++lo, --hi) {
        std::swap(lengths[lo], lengths[hi]);
        if (ityp == 1 && positions)
            std::swap(positions[lo], positions[hi]);
    }
    // Kinds are not swapped: the first stays 1 for the number. No placing branch takes -9, so
    // these texts get an angle but no origin.
    for (int j = 1; j <= c; ++j)
        kinds[j] = -9;
}

void cirdgv(const int *mnum, const int *jent, double *tbwit, double *tbldl, double *tbcdl, double *tbvdl, double *tbsmb,
            double *tbtxt, int *ier)
{
    *ier = 0;
    // Computed in 64 bits so that a large entry number cannot wrap before the range check; entry 0
    // gives -8 and is refused.
    const long long offset = (static_cast<long long>(*jent) - 1) * 8;
    if (offset < 0 || offset > 0x7fffffff) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    dim_data d;
    if ((*ier = load_dim_data_catia(int(offset), &d)) != 0)
        return;
    dim_graphic_counts c = {};
    if (const int r = get_dim_graphic_counts_catia(int(offset), &d, &c)) {
        *ier = r == -2 ? 5064 : 5063;
        return;
    }
    // The lengths the caller sized the tables by.
    int n[6], len[6];
    // Runs the same counting again to obtain the lengths; len[1] and len[5] later bound the
    // accesses to the line and text tables.
    cirdgl(mnum, jent, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &len[0], &len[1], &len[2], &len[3], &len[4], &len[5],
           ier);
    if (*ier != 0)
        return;
    double *tables[5] = {tbwit, tbldl, tbcdl, tbvdl, tbsmb};
    const int counts[5] = {c.nbwit, c.nbldl, c.nbcdl, c.nbvdl, c.nbsmb};
    // A table without items is one slot long and still needs its header: no items, one slot used.
    for (int k = 0; k < 5; ++k)
        if (counts[k] == 0)
            dim_slot_ints(tables[k], 0, 1);
    int flag4 = 0;
    dim_byte(&d, 4, &flag4);
    flag4 = flag4 != 0;
    const int length = int(d.bytes.size());
    int nbldl = c.nbldl, r = 0;
    std::vector<float> angles;
    if (c.ityp == 1) {
        // The counts must suit the kind before the decoder fills the tables; this one handles a
        // single line and no circles.
        if (c.nbwit < 0 || c.nbldl != 1 || c.nbcdl != 0 || c.nbvdl != 0) {
            *ier = 5065;
            return;
        }
        r = decode_dist_dim_graphics_catia(c.nbval, c.covered, c.nbwit, c.nbldl, c.nbsmb, length, d.bytes.data(), tbwit,
                                           tbldl, tbsmb);
    } else if (c.ityp == 4) {
        if (c.nbwit < 0 || c.nbldl != 0 || c.nbcdl < 0 || c.nbcdl > 1 || c.nbvdl != 0) {
            *ier = 5065;
            return;
        }
        try {
            // Filled by the decoder and read by gv_place_angle. At least one element keeps the
            // pointer valid when there are no values.
            angles.assign(size_t(c.nbval > 0 ? c.nbval : 1), 0.0f);
        } catch (const std::bad_alloc &) {
            *ier = CAT_ELEMENT_NO_MEMORY;
            return;
        }
        r = decode_angle_dim_graphics_catia(c.nbval, c.detail, c.covered, c.nbwit, c.nbcdl, c.nbsmb, length,
                                            d.bytes.data(), tbwit, tbcdl, tbsmb, angles.data());
    } else if (c.ityp == 5) {
        if (c.nbwit != 0 || c.nbldl < 1 || c.nbldl > 2 || c.nbcdl != 0 || c.nbvdl != 0) {
            *ier = 5065;
            return;
        }
        r = decode_radius_dim_graphics_catia(c.nbval, &nbldl, c.nbsmb, c.detail, flag4, length, d.bytes.data(), tbldl,
                                             tbsmb);
        int items = 0, slots = 0;
        // Takes the number of lines from the table's own header after decoding, since the text
        // placing picks its line by it.
        dim_slot_read_ints(tbldl, &items, &slots);
        nbldl = items;
    } else {
        *ier = 5063;
        return;
    }
    if (r != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    gv_text_list t;
    if (get_dim_text_list_catia(c.ityp, c.detail, c.covered, 1, length, d.bytes.data(), &t.count, &t.lengths, &t.kinds,
                                &t.positions, &t.chars) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    dim_standards st;
    int g = 0;
    if (read_dim_standards_catia(&st) != 0 || dim_byte(&d, 3, &g) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // The standards hold four text sizes, so a larger index takes the last one.
    if (g > 3)
        g = 3;
    // Tolerances are drawn at five eighths of the value size: height 3.5 becomes 2.1875.
    const gv_sizes z{st.char_height[g], st.char_width[g], 0.625 * st.char_height[g], 0.625 * st.char_width[g]};
    // Must come before the placing, which takes widths and positions from the order of the list.
    reorder_dim_value_texts_catia(c.ityp, t.count, t.kinds, t.positions, t.lengths, t.chars);
    std::vector<gv_placed> where(size_t(t.count > 0 ? t.count : 1));
    double a = 0, extra = 0;
    dim_word_real(&d, 4, &a);
    dim_word_real(&d, 8, &extra);
    // The placing needs the decoded lines or arcs, and for distances and radii it may lengthen the
    // line in tbldl.
    if (c.ityp == 1)
        gv_place_distance(t, z, flag4, a, tbldl, where);
    else if (c.ityp == 4 && c.nbcdl == 1)
        gv_place_angle(t, z, tbcdl, angles.data(), c.nbval, where);
    else if (c.ityp == 5)
        gv_place_radius(t, z, flag4, c.detail, nbldl, a, extra, tbldl, len[1], where);
    // The text items, each within the length the table was sized for.
    int slot = 1;
    size_t at = 0;
    for (int j = 0; j < t.count; ++j) {
        const int nc = t.lengths[j], slots = 10 + (nc + 7) / 8;
        // Tested before the item is written, so no text runs past the length reported by cirdgl.
        if (nc < 0 || slot + slots > len[5]) {
            *ier = CAT_ELEMENT_UNREADABLE;
            return;
        }
        const int kind = gv_table_kind(c.ityp, t.kinds[j]);
        double *e = tbtxt + slot;
        // Kind and slot count head each item, so a reader can step from one text to the next.
        dim_slot_ints(e, kind, slots);
        const gv_placed &p = where[size_t(j)];
        if (p.has)
            e[1] = p.at.x, e[2] = p.at.y;
        const bool tol = kind >= 2 && kind <= 4;
        e[3] = tol ? z.ht : z.h, e[4] = tol ? z.wt : z.w;
        e[5] = p.angle, e[6] = 0.0, e[7] = 1.25;
        // Eight characters fill exactly one double; there is no terminating zero.
        memcpy(e + 8, "DSUS    ", 8);
        dim_slot_ints(e + 9, nc, 0);
        // The characters are copied without a terminator; the count in the slot before them gives
        // their end.
        memcpy(e + 10, t.chars + at, size_t(nc));
        at += size_t(nc);
        slot += slots;
    }
    // Written last, once the number of slots used is known; it fills the slot 0 left free by
    // starting at 1.
    dim_slot_ints(tbtxt, t.count, slot);
}
