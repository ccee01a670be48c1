// Description values of dimension lines, text leader, orientation,
// reference line and text angle of annotations.
#include "catia4_read/draft_decode/dim_line_desc.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_text_block.h"
#include "catia4_read/draft_decode/ann_value_cells.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/draft_decode/ann_values.h"
#include "catia4_read/draft_decode/dim_line_components.h"
#include "catia4_read/draft_decode/ext_lines.h"

#include <cmath>

namespace {

// What every block of the description values is placed by.
struct desc_ctx {
    // The blocks share this one context. get_dim_line_desc_catia fills it once before the first
    // block runs and closes the cells in c after the last, so a block neither opens nor closes
    // them.
    int offset;
    ann_cells c;
    ann_layout_flags f;
    int type, subtype;
    bool ansi;
    int k_count;  // dimension-line components
    double gap;   // group gap of the text spacing; 0 when unreadable
    int a1;       // header half-word 1 of sub-record 161
    int n, s, with_lengths;
};

int iv(bool b)
{
    return b ? 1 : 0;
}

// The clearance of the value text along the reference line at the text
// angle a (or the angle of the text itself when a is not given).
int text_clearance(const desc_ctx &x, int y3, double d_angle, bool own_angle, double *v)
{
    // Works from the text's size and the line's angle. Nested codes are shifted by 40 for the size
    // and 50 for the angle, so the caller can tell which reader failed.
    double w = 0, h = 0;
    int r = get_value_text_size_catia(x.offset, &w, &h);
    if (r != 0)
        return r - 40;
    double lambda = 0, a = 0;
    // This needs the reference line, which is itself built from description values. Blocks must
    // therefore come here only when with_lengths is set. A call made while an angle is being
    // worked out gets DIM_DESC_TOO_DEEP, returned from here as -149.
    r = get_text_angle_catia(x.offset, &lambda, &a);
    if (r != 0)
        return r - 50;
    // With own_angle the text angle just read is replaced by one relative to the line: along it
    // for y3 1, square to it for y3 2, otherwise turned by d_angle.
    if (own_angle)
        a = y3 == 1 ? lambda : y3 == 2 ? lambda + ANN_PI / 2 : lambda + d_angle;
    *v = ann_text_clearance(w, h, a, lambda);
    return 0;
}

// Block A: the chain overrun of a linked distance or angle.
int chain_overrun(desc_ctx &x, dim_line_desc *o)
{
    // Cell positions are not fixed: each optional item present pushes the later cells back, so a
    // position is a base for the type and standard plus a sum over the layout flags. An ISO
    // distance without optional items has yr 45, ys 48, kp 30 and kq 33; with second_group 1 alone
    // they become 56, 59, 36 and 41.
    const ann_layout_flags &f = x.f;
    const int t = f.second_group, d = f.dual, six = iv(x.type == ANN_CHAMFER);
    const int e1 = 3 * f.frame + f.category + 2 * f.curvilinear_length + 6 * d + iv(d && f.category) +
                   2 * f.first_subtexts + 2 * f.second_subtexts + 2 * d * six - iv(x.ansi && d == 1);
    const int t1 = 5 * d + f.frame + 4 * f.category + 8 * f.curvilinear_length + iv(f.first_subtexts > 0) +
                   2 * f.first_subtexts + 2 * f.second_subtexts + 2 * d * six;
    int c = 0;
    // The base depends on the type and the standard. Types other than distance and angle have no
    // base here, so a set link flag on them ends the whole reading with -4.
    if (x.type == ANN_DISTANCE)
        c = x.ansi ? 29 : 30;
    else if (x.type == ANN_ANGULAR)
        c = x.ansi ? 28 : 29;
    else
        return -4;
    const int yr = e1 + 11 * t + (x.ansi ? 38 : 45);
    int kp = t1 + 6 * t + c;
    const int kd = x.ansi ? 2 * t + 6 : 6;
    int ys = yr + 3;
    const int kq = kp + 2 * t + 3;
    int y1 = 0, y2 = 0;
    if (cell_b(&x.c, yr, &y1) != 0)
        return SPAN_SHORT;
    // A y1 of 2 puts the next choice two cells further on, so y1 has to be read before y2.
    if (y1 == 2)
        ys += 2;
    if (cell_b(&x.c, ys, &y2) != 0)
        return SPAN_SHORT;
    // m sorts the choice into stored length (1), text clearance (2) or no overrun (anything else).
    // A y2 of 2 is moved to 5 so that it is not taken for the clearance case, which is y2 3. Only
    // the y2 4 branch can switch to the alternative length at kq; a plain y2 of 1 reads kp.
    int m = y2;
    if (y2 == 4 || (t == 1 && y2 == 3 && y1 == 1)) {
        m = 1;
        if (y1 == 2)
            kp = kq;
    } else if (y2 == 2) {
        m = 5;
    } else if (y2 == 3) {
        m = 2;
    }
    // Leaves before text_clearance can be reached, because a direction-only call may come from
    // get_text_angle_catia itself. The placeholder here is 0, not 1.
    if (!x.with_lengths) {
        o->l1 = 0;
        return 0;
    }
    double l1 = 0;
    if (m == 1) {
        if (cell_f(&x.c, kp, &l1) != 0)
            return SPAN_SHORT;
    } else if (m == 2) {
        int y3 = 0;
        double dk = 0;
        // The angle cell is read only when y3 is neither 1 nor 2, so its absence is no error for
        // those two choices.
        if (cell_b(&x.c, yr + 1, &y3) != 0 || (y3 != 1 && y3 != 2 && cell_d(&x.c, kd, &dk) != 0))
            return SPAN_SHORT;
        const int r = text_clearance(x, y3, dk, true, &l1);
        if (r != 0)
            return r;
    }
    // Stored with the opposite sign. The value lasts only if secondary_values does not run
    // afterwards, since that block sets l1 anew.
    o->l1 = -l1;
    return 0;
}

// Row of a position table: offsets added to the block's sums.
struct desc_row {
    int yr, ys, kp, kq;
};

// Block B: the secondary components (and the leaders of a chamfer).
int secondary_values(desc_ctx &x, dim_line_desc *o)
{
    const ann_layout_flags &f = x.f;
    const int d = f.dual, k = f.link, six = iv(x.type == ANN_CHAMFER);
    // e2 shifts the byte cells, g2 the first length and t2 the second length. With only a frame
    // they are 3, 1 and 1, so the first ISO row gives yr 19, ys 28, kp 10 and kq 17. With only the
    // link flag, e2 is 1 and t2 is 4 while g2 stays 0, so kp does not move.
    const int e2 = 3 * f.frame + f.category + 2 * f.curvilinear_length + 6 * d + iv(d && f.category) +
                   2 * f.first_subtexts + 2 * f.second_subtexts + 2 * d * six + k - iv(x.ansi && d == 1);
    const int g2 = f.frame + 4 * f.category + 8 * f.curvilinear_length - 2 * f.curvilinear_length * iv(x.ansi);
    const int t2 = iv(f.first_subtexts > 0 || f.second_subtexts > 0) + 5 * d + g2 + 2 * f.first_subtexts +
                   2 * f.second_subtexts + 2 * d * six + 4 * k;
    int kd = 3, yv = 0;
    // yr and ys after e2, kp after g2, kq after t2 (text leaders: g2 + t2).
    static const desc_row iso[7] = {{16, 25, 9, 16},  {16, 25, 9, 16}, {16, 25, 9, 15}, {14, 23, 12, 18},
                                    {18, 27, 12, 19}, {22, 31, 9, 18}, {16, 25, 9, 16}};
    static const desc_row ansi[7] = {{10, 18, 9, 15},  {10, 18, 9, 15}, {10, 18, 9, 14}, {12, 20, 12, 17},
                                     {12, 20, 12, 18}, {16, 24, 9, 17}, {10, 18, 9, 15}};
    // Types 1 to 6 use rows 0 to 5 and a text leader uses row 6. Any other type returns -4 before
    // a table is indexed.
    const int row = x.type == ANN_TEXT_LEADER ? 6 : x.type >= 1 && x.type <= 6 ? x.type - 1 : -1;
    if (row < 0)
        return -4;
    const desc_row &w = x.ansi ? ansi[row] : iso[row];
    int yr = e2 + w.yr, ys = e2 + w.ys, kp = g2 + w.kp, kq = t2 + w.kq + (x.type == ANN_TEXT_LEADER ? g2 : 0);
    // A radius or diameter can carry extra cells that lie after kp, so only yr, ys and kq move.
    // For a radius both shifts can apply together: yr and ys then move by 3 and kq by 9.
    if (x.type == ANN_RADIUS) {
        int plot4 = 0;
        if (is_ann_plot_type4_catia(x.offset, &plot4) != 0)
            return -5;
        if (x.a1 == 2)
            yr += 1, ys += 1, kq += 3;
        if (plot4)
            yr += 2, ys += 2, kq += 6;
    } else if (x.type == ANN_DIAMETER) {
        if (x.a1 == 2) {
            yr += 1, ys += 1, kq += 3;
            if (x.subtype == 6 && d == 1)
                kq += 2;
        }
        if (x.subtype == 6)
            kd = 4;
    } else if (x.type == ANN_CHAMFER) {
        yv = e2 + (x.ansi ? 12 : 18);
    }
    double l1 = 0;
    if (cell_f(&x.c, kp, &l1) != 0)
        return SPAN_SHORT;
    o->l1 = x.type == ANN_RADIUS && x.subtype == 4 ? -l1 : l1;
    // A chamfer with a single dimension-line component has its length choice one cell earlier.
    if (x.type == ANN_CHAMFER && x.k_count == 1)
        ys -= 1;
    int y2 = 0;
    double d1 = 0;
    // Cell 1 is read even for a direction-only call, because its sign also decides the sign of a2
    // further down.
    if (cell_b(&x.c, ys, &y2) != 0 || cell_d(&x.c, 1, &d1) != 0)
        return SPAN_SHORT;
    // Any non-zero length gives the same direction, so 1 stands in and the text size and angle are
    // not asked for.
    if (!x.with_lengths) {
        o->l2 = 1;
    } else if (y2 == 1) {
        // A y2 of 1 means the length is stored; every other value has it worked out from the text.
        if (cell_f(&x.c, kq, &o->l2) != 0)
            return SPAN_SHORT;
    } else {
        double v = 0;
        int r = text_clearance(x, 0, 0, false, &v);
        if (r != 0)
            return r;
        // The length is the text clearance plus the distance z to be covered first. For a chamfer
        // z is the group gap. For the subtypes tested below, the radius is taken off |d1|: with a
        // diameter value of 40, d1 -30 and a clearance of 12, z is 30 - 20 = 10 and l2 is 22. z
        // may become negative and is not clamped.
        double z = std::fabs(d1);
        if (x.type == ANN_CHAMFER) {
            z = x.gap;
        } else if (((x.type == ANN_RADIUS || x.type == ANN_DIAMETER) && x.subtype == 1) ||
                   (x.type == ANN_DIAMETER && x.subtype == 6)) {
            ann_values vals;
            if ((r = get_ann_values_catia(x.offset, &vals)) != 0)
                return r - 70;
            z -= x.type == ANN_RADIUS ? vals.value[0] : vals.value[0] / 2;
        }
        o->l2 = v + z;
    }
    // With one component in the second group, a chamfer's l1 repeats l2, so this must follow the
    // choice of l2, placeholder included.
    if (x.type == ANN_CHAMFER && x.s == 1)
        o->l1 = o->l2;
    o->a1 = 0;
    double a2 = 0;
    if (cell_d(&x.c, kd, &a2) != 0)
        return SPAN_SHORT;
    if (x.type == ANN_CHAMFER) {
        int bv = 0;
        if (cell_b(&x.c, yv, &bv) != 0)
            return SPAN_SHORT;
        // The angle counts for a chamfer only when this choice is 5; otherwise it is dropped,
        // although its cell must still be readable.
        if (bv != 5)
            a2 = 0;
    }
    int br = 0;
    if (cell_b(&x.c, yr, &br) != 0)
        return SPAN_SHORT;
    // Only orientation 1 takes its side from the sign of d1; orientation 2 keeps the angle as
    // stored.
    if (br == 3) {
        o->o = 1;
        if (d1 < 0)
            a2 = -a2;
    } else {
        o->o = 2;
    }
    o->a2 = a2;
    return 0;
}

// Block C: the leader components of the other types.
int leader_values(desc_ctx &x, dim_line_desc *o)
{
    const ann_layout_flags &f = x.f;
    const int d = f.dual, k = f.link;
    // The link flag shifts the four positions by different amounts, hence two byte sums and two
    // length sums. With only that flag, e3 is 1, e3p 7, t3 8 and t3p 10, so the first ISO row
    // gives yr 30, ys 51, kp 35 and kq 39.
    const int e3 = 3 * f.frame + f.category + 2 * f.curvilinear_length + 6 * d + iv(d && f.category) +
                   2 * f.first_subtexts + 2 * f.second_subtexts + k - iv(x.ansi && d == 1);
    const int e3p = e3 + 6 * k;
    const int g3 = f.frame + 4 * f.category + 8 * f.curvilinear_length + 5 * d - 2 * f.curvilinear_length * iv(x.ansi);
    const int t3 = iv(f.first_subtexts > 0) + g3 + 2 * f.first_subtexts + 2 * f.second_subtexts + 8 * k;
    const int t3p = t3 + 2 * k;
    int kd1 = 6, kd2 = 7;
    // yr after e3, ys after e3', kp after t3, kq after t3' (text leaders:
    // t3' + t3).
    static const desc_row iso[7] = {{29, 44, 27, 29}, {29, 44, 27, 29}, {29, 44, 26, 28}, {27, 42, 29, 31},
                                    {31, 46, 30, 32}, {0, 0, 0, 0},     {29, 44, 27, 27}};
    static const desc_row ansi[7] = {{22, 37, 26, 28}, {22, 37, 26, 28}, {22, 37, 25, 27}, {24, 39, 28, 30},
                                     {24, 39, 29, 31}, {0, 0, 0, 0},     {22, 37, 26, 26}};
    // Type 6 is refused here, unlike in secondary_values. Its zero row in the tables only keeps
    // the text leader at index 6.
    const int row = x.type == ANN_TEXT_LEADER ? 6 : x.type >= 1 && x.type <= 5 ? x.type - 1 : -1;
    if (row < 0)
        return -4;
    const desc_row &w = x.ansi ? ansi[row] : iso[row];
    int yr = e3 + w.yr, ys = e3p + w.ys, kp = t3 + w.kp, kq = t3p + w.kq + (x.type == ANN_TEXT_LEADER ? t3 : 0);
    // These shifts move kp as well, unlike in secondary_values, because here both lengths lie
    // behind the extra cells.
    if (x.type == ANN_RADIUS) {
        int plot4 = 0;
        if (is_ann_plot_type4_catia(x.offset, &plot4) != 0)
            return -5;
        if (x.a1 == 2)
            yr += 1, ys += 1, kp += 3, kq += 3;
        if (plot4)
            yr += 2, ys += 2, kp += 6, kq += 6;
    } else if (x.type == ANN_DIAMETER) {
        if (x.a1 == 2) {
            yr += 1, ys += 1, kp += 3, kq += 3;
            if (x.subtype == 6 && d == 1)
                kp += 2, kq += 2;
        }
        if (x.subtype == 6)
            kd1 = 7, kd2 = 8;
    }
    // Both lengths become placeholders without looking at the choice cell, so a direction-only
    // call never reaches text_clearance.
    if (!x.with_lengths) {
        o->l2 = o->l3 = 1;
    } else {
        int y5 = 0;
        if (cell_b(&x.c, ys, &y5) != 0)
            return SPAN_SHORT;
        double q = 0;
        // q is the length of the leader component that carries the text: clearance plus group gap
        // for a y5 of 2, the stored length otherwise.
        if (y5 == 2) {
            const int r = text_clearance(x, 0, 0, false, &q);
            if (r != 0)
                return r;
            q += x.gap;
        } else if (cell_f(&x.c, kp, &q) != 0) {
            return SPAN_SHORT;
        }
        // With one leader component q is that component's length and l3 stays 0. With more, the
        // main one has its own stored length at kq and q goes to the secondary one.
        if (x.s == 1) {
            o->l2 = q;
        } else {
            if (cell_f(&x.c, kq, &o->l2) != 0)
                return SPAN_SHORT;
            o->l3 = q;
        }
    }
    double d1 = 0;
    if (cell_d(&x.c, kd1, &o->a1) != 0 || cell_d(&x.c, 1, &d1) != 0)
        return SPAN_SHORT;
    // The stored angle has no side of its own; the sign of d1 gives it one.
    if (d1 < 0)
        o->a1 = -o->a1;
    // The second angle is needed only when there is a secondary leader. y7 picks the orientation,
    // and y6 can replace the stored angle by 0 or a right angle. The codes differ per orientation:
    // 1 and 2 under orientation 1, 3 and 4 under orientation 2. Any other y6 keeps the stored
    // angle.
    if (x.s == 2) {
        int y6 = 0, y7 = 0;
        if (cell_d(&x.c, kd2, &o->a2) != 0 || cell_b(&x.c, yr, &y6) != 0 || cell_b(&x.c, yr + 1, &y7) != 0)
            return SPAN_SHORT;
        if (y7 == 3) {
            o->o = 1;
            if (y6 == 1)
                o->a2 = 0;
            else if (y6 == 2)
                o->a2 = ANN_PI / 2;
        } else {
            o->o = 2;
            if (y6 == 3)
                o->a2 = 0;
            else if (y6 == 4)
                o->a2 = ANN_PI / 2;
        }
    }
    return 0;
}

// Block D: the second overrun, thickness and colour.
int line_attributes(desc_ctx &x, dim_line_desc *o)
{
    const ann_layout_flags &f = x.f;
    const int d = f.dual, k = f.link, t = f.second_group, six = iv(x.type == ANN_CHAMFER);
    // This block runs for every type the switch accepts. An ISO distance without optional items or
    // second group has the overrun at kp 5, the colour at kc 5 and the thickness at kq 27. A frame
    // moves them to 6, 7 and 28.
    const int e4 = 3 * f.frame + f.category;
    const int y4 = e4 + 6 * d + iv(d && f.category) + 2 * f.first_subtexts + 2 * f.second_subtexts - iv(x.ansi);
    int kc = f.category + iv(f.first_subtexts > 0) + 2 * f.frame + 2 * d + 2 * k + t * (1 - six) + 5;
    const int g4 = f.frame + 4 * f.category;
    const int t4 = iv(f.first_subtexts > 0) + g4 + 8 * f.curvilinear_length + 5 * d -
                   2 * f.curvilinear_length * iv(x.ansi) + 2 * f.first_subtexts + 2 * f.second_subtexts + 2 * d * six +
                   5 * k;
    // Extra length cells that come with a second group: none for a chamfer or when s is 0, six
    // with the link flag, otherwise one.
    const int w4 = x.type == ANN_CHAMFER || x.s == 0 ? 0 : k == 1 ? 6 : 1;
    const int t4w = t4 + w4, kp = g4 + 5;
    int kq = 0, yr = 0, ys = 0, kv = 0;
    switch (x.type) {
    case ANN_DISTANCE:
    case ANN_LENGTH:
    case ANN_TEXT_LEADER:
        kq = t4w + (x.ansi ? 26 : 27);
        break;
    case ANN_ANGULAR:
        kq = t4w + (x.ansi ? 25 : 26);
        break;
    case ANN_CHAMFER:
        kq = t4w + (x.ansi ? 28 : 29);
        break;
    case ANN_RADIUS: {
        kq = t4w + (x.ansi ? 28 : 29);
        yr = e4 + (x.ansi ? 4 : 6);
        ys = y4 + (x.ansi ? 19 : 22);
        kv = t4 + iv(w4 > 0) + (x.ansi ? 16 : 17);
        int plot4 = 0;
        if (is_ann_plot_type4_catia(x.offset, &plot4) != 0)
            return -6;
        if (x.a1 == 2)
            kc += 1, kq += 3;
        if (plot4)
            ys += 2, kc += 2, kq += 6, kv += 6;
        break;
    }
    case ANN_DIAMETER:
        kq = t4w + (x.ansi ? 29 : 30);
        yr = e4 + (x.ansi ? 4 : 10);
        ys = y4 + (x.ansi ? 19 : 26);
        if (x.a1 == 2) {
            ys += 1, kc += 1;
            kq = t4w + (x.ansi ? 32 : 33) + (x.subtype == 6 && d == 1 ? 2 : 0);
        }
        break;
    default:
        return -4;
    }
    if (cell_f(&x.c, kp, &o->e) != 0)
        return SPAN_SHORT;
    if ((x.type == ANN_RADIUS || x.type == ANN_DIAMETER) && x.subtype == 2) {
        const bool radius = x.type == ANN_RADIUS;
        if (radius && x.n != 0 && x.ansi)
            yr += 1;
        int y8 = 0;
        if (cell_b(&x.c, yr, &y8) != 0)
            return SPAN_SHORT;
        // In this case the value secondary_values left in l1 is really the second overrun, so it
        // moves to e and l1 is read again, or stays 0 when y8 is not 1. This relies on that block
        // having run, which n not 0 ensures.
        if (radius && x.n != 0 && x.ansi) {
            o->e = o->l1;
            o->l1 = 0;
            if (y8 == 1 && cell_f(&x.c, kp + 1, &o->l1) != 0)
                return SPAN_SHORT;
        }
        // With n and s both 0 neither secondary_values nor leader_values has run, so the lengths
        // are still 0 and are settled here.
        if (radius && x.n == 0 && x.s == 0) {
            if (!x.with_lengths) {
                o->l2 = 1;
            } else if (y8 == 1) {
                int y9 = 0;
                if (cell_b(&x.c, ys, &y9) != 0)
                    return SPAN_SHORT;
                if (y9 == 1) {
                    if (cell_f(&x.c, kv, &o->l1) != 0)
                        return SPAN_SHORT;
                } else {
                    double v = 0, d1 = 0;
                    const int r = text_clearance(x, 0, 0, false, &v);
                    if (r != 0)
                        return r;
                    if (cell_d(&x.c, 1, &d1) != 0)
                        return SPAN_SHORT;
                    // d1 goes in with its sign, unlike the |d1| used for secondary lengths, so a
                    // negative d1 shortens the overrun.
                    o->l1 = v + d1;
                }
            }
        }
    }
    if (cell_f(&x.c, kq, &o->thickness) != 0 || cell_h(&x.c, kc, &o->colour) != 0)
        return SPAN_SHORT;
    o->texture = 1;
    return 0;
}

}  // namespace

// Runs the blocks in a fixed order, the first negative code stopping the rest: chain overrun if
// linked, then secondary or leader values, then the line attributes. Only the lengths, angles and
// o are cleared at the start, so after a failure the other members may be unset and the result
// must not be used.
int get_dim_line_desc_catia(int offset, int n, int s, int with_lengths, dim_line_desc *out)
{
    out->l1 = out->l2 = out->l3 = out->a1 = out->a2 = 0;
    out->o = 0;
    desc_ctx x;
    x.offset = offset;
    x.n = n, x.s = s, x.with_lengths = with_lengths;
    ann_cell_context cx;
    int r = open_ann_cell_context(offset, &cx);
    if (r != 0)
        return r;
    x.c = cx.c, x.f = cx.f, x.type = cx.type, x.subtype = cx.subtype;
    const int standard = cx.standard;
    // From here on errors are kept in r instead of returned, because the cells are open and must
    // reach the close at the end.
    if ((r = count_ann_dim_line_components_catia(offset, &x.k_count)) != 0)
        r -= 40;
    else if (span_half(&x.c.s, 2, &x.a1) != 0)
        r = SPAN_SHORT;
    if (r == 0) {
        x.ansi = standard == ANN_STD_ANSI;
        float value_gap = 0, side_gap = 0, group_gap = 0;
        int side = 0;
        // Unreadable spacing is not an error; the lengths are then worked out with a gap of 0.
        x.gap = get_ann_text_spacing_catia(offset, &value_gap, &side_gap, &group_gap, &side) == 0 ? group_gap : 0;
        out->link = x.f.link;
        if (x.f.link == 1)
            r = chain_overrun(x, out);
        // A secondary count takes precedence over a second group, so the two blocks never both
        // run. A chamfer's second group also goes to secondary_values, as leader_values has no
        // positions for it.
        if (r == 0 && (n != 0 || (s != 0 && x.type == ANN_CHAMFER)))
            r = secondary_values(x, out);
        else if (r == 0 && s != 0)
            r = leader_values(x, out);
        // Must come last: for some radii it moves or replaces the l1 set by the blocks before it.
        if (r == 0)
            r = line_attributes(x, out);
    }
    close_ann_cells(&x.c);
    return r;
}

// The choice at ya splits the kinds: 2 leads to kinds 1 and 2, anything else to 3 and 4, or 5 when
// there is a second group. On failure some outputs may already be set.
int get_text_leader_desc_catia(int offset, int *kind, double *length, double *second, double *angle)
{
    ann_cell_context cx;
    int r = open_ann_cell_context(offset, &cx);
    if (r != 0)
        return r;
    ann_cells &c = cx.c;
    const ann_layout_flags &f = cx.f;
    const int type = cx.type, standard = cx.standard;
    // The link flag is tested first, so an unlinked annotation gives -3 whatever its type.
    if (f.link == 0)
        r = -3;
    else if (type != ANN_DISTANCE && type != ANN_ANGULAR)
        r = -4;
    if (r != 0) {
        close_ann_cells(&c);
        return r;
    }
    const bool ansi = standard == ANN_STD_ANSI;
    const int t = f.second_group, three = iv(type == ANN_ANGULAR);
    // Without a curvilinear length, ya is the same cell that chain_overrun reads as y1: 45 for a
    // plain ISO annotation, 38 for ANSI.
    const int e5 = 3 * f.frame + f.category + 6 * f.dual + iv(f.category && f.dual) + 2 * f.first_subtexts +
                   2 * f.second_subtexts + 11 * t - iv(ansi && f.dual == 1);
    const int t5 = f.frame + 4 * f.category + 5 * f.dual + iv(f.first_subtexts > 0 || f.second_subtexts > 0) +
                   2 * f.first_subtexts + 2 * f.second_subtexts + 5 * t - three;
    const int t5p = t5 + 3 * t;
    const int ya = e5 + (ansi ? 38 : 45), yb = e5 + (ansi ? 39 : 46), yc = e5 + (ansi ? 41 : 48),
              yd = e5 + (ansi ? 42 : 49);
    const int k1 = t5 + (ansi ? 24 : 25), k2 = t5 + (ansi ? 25 : 26), k3 = t5p + 35, k4 = t5 + (ansi ? 22 : 23),
              k5 = t5 + (ansi ? 23 : 24), k6 = t5p + (ansi ? 36 : 38);
    int y1 = 0, yb_v = 0;
    if (cell_b(&c, ya, &y1) != 0 || cell_b(&c, yb, &yb_v) != 0)
        r = SPAN_SHORT;
    if (r == 0 && y1 == 2) {
        int y = 0;
        if (cell_b(&c, yd, &y) != 0) {
            r = SPAN_SHORT;
        } else if (y == 3) {
            *kind = 1;
            // For kind 1 the stored length includes the part p from the description of the last
            // extension line, so p is taken off. A stored 15 with p 3 gives 12.
            int n = 0;
            double x = 0, p = 0, q = 0, a = 0, th = 0;
            int col = 0, tex = 0;
            if (cell_f(&c, k1, length) != 0)
                r = SPAN_SHORT;
            else if ((r = count_ann_ext_lines_catia(offset, &n)) != 0)
                r -= 40;
            else if ((r = get_ext_line_desc_catia(offset, n, &x, &p, &q, &a, &th, &col, &tex)) != 0)
                r -= 50;
            else
                *length -= p;
        } else {
            *kind = 2;
            if (cell_f(&c, k2, length) != 0)
                r = SPAN_SHORT;
        }
        if (r == 0) {
            *second = 0;
            // In this branch only the ISO layout has a second length; ANSI keeps 0.
            if (!ansi && cell_f(&c, k3, second) != 0)
                r = SPAN_SHORT;
        }
    } else if (r == 0) {
        int y = 0;
        if (cell_b(&c, yc, &y) != 0) {
            r = SPAN_SHORT;
        } else {
            *kind = y == 3 ? 3 : 4;
            if (cell_f(&c, y == 3 ? k4 : k5, length) != 0 || cell_f(&c, k6, second) != 0)
                r = SPAN_SHORT;
        }
    }
    if (r == 0) {
        *angle = 0;
        // The angle is a right angle for 2, the one stored in cell 6 for 3, and 0 for any other
        // choice.
        if (yb_v == 2)
            *angle = ANN_PI / 2;
        else if (yb_v == 3 && cell_d(&c, 6, angle) != 0)
            r = SPAN_SHORT;
        // Kind 5 replaces 3 or 4 only after the lengths are read, since those come from the cells
        // of the original kind.
        if (t != 0 && y1 != 2)
            *kind = 5;
    }
    close_ann_cells(&c);
    return r;
}

// Finds the code cell from the layout sums plus a base for the type and standard; the mode lies
// four cells after it. A plain distance has them at 14 and 18 in ISO and at 8 and 12 in ANSI.
int get_text_orientation_catia(int offset, int *code, int *mode, double *angle)
{
    ann_cell_context cx;
    int r = open_ann_cell_context(offset, &cx);
    if (r != 0)
        return r;
    ann_cells &c = cx.c;
    const ann_layout_flags &f = cx.f;
    const int type = cx.type, subtype = cx.subtype, standard = cx.standard;
    int a1 = 0;
    if (type < 1 || type > 6)
        r = -4;
    else if (span_half(&c.s, 2, &a1) != 0)
        r = SPAN_SHORT;
    if (r != 0) {
        close_ann_cells(&c);
        return r;
    }
    const bool ansi = standard == ANN_STD_ANSI;
    const int e6 = 3 * f.frame + f.category + 2 * f.curvilinear_length + 6 * f.dual + iv(f.dual && f.category) +
                   2 * f.first_subtexts + 2 * f.second_subtexts + 2 * f.dual * iv(type == ANN_CHAMFER) + f.link -
                   iv(ansi && f.dual == 1);
    int kd = 5, r1 = 0;
    switch (type) {
    case ANN_RADIUS: {
        r1 = ansi ? 10 : 12;
        int plot4 = 0;
        // Returns from inside the switch, so the cells have to be closed here as well.
        if (is_ann_plot_type4_catia(offset, &plot4) != 0) {
            close_ann_cells(&c);
            return -6;
        }
        if (a1 == 2)
            r1 += 1;
        if (plot4)
            r1 += 2;
        break;
    }
    case ANN_DIAMETER:
        r1 = ansi ? 10 : 16;
        // Subtype 6 takes precedence over the header half-word: the shift is one cell even when
        // both hold. It also moves the angle cell from 5 to 6.
        if (subtype == 6)
            r1 += 1, kd = 6;
        else if (a1 == 2)
            r1 += 1;
        break;
    case ANN_CHAMFER:
        r1 = ansi ? 14 : 20;
        break;
    default:
        r1 = ansi ? 8 : 14;
    }
    // The explicit angle is read whatever the code, so a record too short to hold it fails even if
    // the angle would not be used.
    if (cell_b(&c, e6 + r1, code) != 0 || cell_b(&c, e6 + r1 + 4, mode) != 0 || cell_d(&c, kd, angle) != 0)
        r = SPAN_SHORT;
    close_ann_cells(&c);
    return r;
}

int get_text_reference_line_catia(int offset, int with_lengths, int *plot, double xy[6])
{
    // leader starts at 1, so unlinked annotations, other types and those whose leader arrangement
    // cannot be read refer to the dimension line.
    int type = 0, subtype = 0, link = 0, leader = 1, r = get_ann_type_catia(offset, &type, &subtype);
    if (r != 0)
        return r - 10;
    if (type == ANN_DISTANCE || type == ANN_ANGULAR) {
        if ((r = get_ann_link_kind_catia(offset, &link)) != 0)
            return r - 20;
        int position = 0, extension = 0, shift = 0, text = 0;
        if (link != 0 && get_ann_leader_arrangement_catia(offset, &position, &extension, &shift, &text) == 0)
            leader = position;
    }
    dim_line_comp comp;
    if (leader == 1 || leader == 3) {
        int k = 0;
        if ((r = count_ann_dim_line_components_catia(offset, &k)) != 0)
            return r - 30;
        // Components count from 1, so the count itself names the last one.
        if ((r = read_dim_line_component_catia(offset, k, with_lengths, &comp)) != 0)
            return r - 40;
        *plot = comp.plot;
        for (int i = 0; i < 6; ++i)
            xy[i] = comp.xy[i];
        return 0;
    }
    // Side 2 is the default when sub-record 163 is absent or too short; neither case is an error.
    int n = 0, side = 2;
    if ((r = count_ann_ext_lines_catia(offset, &n)) != 0)
        return r - 50;
    draft_span s;
    if (fetch_draft_span(offset, 163, &s) == 0) {
        if (span_byte(&s, 1, &side) != 0)
            side = 2;
        free_draft_span(&s);
    }
    // Starts from the last extension line and falls back to the first in two cases: link kind 4
    // with side 2, or another kind with exactly two lines and side 1.
    if ((link == 4 && side == 2) || (link != 4 && n == 2 && side == 1))
        n = 1;
    int line = 0, colour = 0, texture = 0;
    double thickness = 0;
    if ((r = read_ext_line_component_catia(offset, n, &line, &thickness, &colour, &texture, plot, xy)) != 0)
        return r - 60;
    return 0;
}

namespace {
// The text angle asks for the reference line, whose description values
// must then ask for no text angle: one level deep at most.
int g_angle_depth = 0;
}  // namespace

int get_text_angle_catia(int offset, double *line_angle, double *text_angle)
{
    *text_angle = 0;
    // The nested call stops here with the text angle set to 0 and the line angle untouched.
    if (g_angle_depth > 0)
        return DIM_DESC_TOO_DEEP;
    int code = 0, mode = 0;
    double explicit_angle = 0;
    int r = get_text_orientation_catia(offset, &code, &mode, &explicit_angle);
    if (r != 0)
        return r - 10;
    int plot = 0;
    double xy[6] = {0, 0, 0, 0, 0, 0};
    // The depth is raised only around this call and lowered before its result is tested, so a
    // failure cannot leave later calls blocked. with_lengths 0 asks for direction only, which
    // needs no text size or angle.
    ++g_angle_depth;
    r = get_text_reference_line_catia(offset, 0, &plot, xy);
    --g_angle_depth;
    if (r != 0)
        return r - 20;
    double dx = 0, dy = 0;
    if (plot == 2) {
        // For an arc the line's direction is the tangent at its middle. Half the chord over the
        // radius is the sine of half the opening angle; the vector from centre to point 1 is
        // turned by that half angle, then a quarter turn clockwise. Centre 0, 0 with points 1, 0
        // and 0, 1 gives a half angle of 45 degrees and a line angle of 315. A zero radius gives
        // angle 0.
        const double ex = xy[0] - xy[4], ey = xy[1] - xy[5];
        const double rad = std::hypot(ex, ey);
        double q = rad > 0 ? std::hypot(xy[2] - xy[0], xy[3] - xy[1]) / (2 * rad) : 0;
        // Rounding can lift the ratio of a half circle just above 1, where asin would return NaN.
        if (q > 1)
            q = 1;
        const double half = std::asin(q);
        const double mx = std::cos(half) * ex - std::sin(half) * ey;
        const double my = std::sin(half) * ex + std::cos(half) * ey;
        dx = my, dy = -mx;
    } else {
        dx = xy[2] - xy[0], dy = xy[3] - xy[1];
        // Makes the direction independent of the order of the end points: it runs towards larger
        // x, or upwards when the line is vertical within 1e-4. From 10, 0 to 0, 0 it is turned
        // round and gives 0 rather than pi.
        const double back = xy[0] - xy[2];
        if (back > 1e-4 || (std::fabs(back) < 1e-4 && xy[1] - xy[3] > 1e-4))
            dx = -dx, dy = -dy;
    }
    double lambda = std::atan2(dy, dx);
    // Has to come before the range loops: a tiny negative angle would otherwise become almost 2 pi
    // instead of 0.
    if (std::fabs(lambda) < 1e-4)
        lambda = 0;
    while (lambda >= 2 * ANN_PI)
        lambda -= 2 * ANN_PI;
    while (lambda < 0)
        lambda += 2 * ANN_PI;
    *line_angle = lambda;
    // Mode 3 measures the text angle from the line, other modes from the drawing's horizontal. The
    // sum is not brought back into one turn: a line at 7 pi / 4 with code 2 gives 9 pi / 4.
    const double base = mode == 3 ? lambda : 0;
    switch (code) {
    case 1:
    case 3:
        *text_angle = base;
        break;
    case 2:
    case 4:
        *text_angle = base + ANN_PI / 2;
        break;
    case 5:
        *text_angle = base + explicit_angle;
        break;
    default:
        *text_angle = 0;
    }
    return 0;
}
