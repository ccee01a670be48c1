// Extension lines and leader legs of annotations.
#include "catia4_read/draft_decode/ext_lines.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_text_block.h"
#include "catia4_read/draft_decode/ann_value_cells.h"
#include "catia4_read/file/element_interface_codes.h"

#include <cmath>

namespace {

// Works out the extension lines of a dimension, or the leader legs of a text, as segments with
// thickness and colour. The description step finds its values in cells whose numbers shift with
// the layout flags; the segment step first asks for the line count, then picks an origin and an
// end for the requested line and lays the stored lengths along the direction between them.
// Counting itself calls the description step for the gap, because an origin too close to its end
// draws nothing. Negative codes are shifted by a fixed amount at several calls, which keeps the
// failing step recognisable.
struct pt {
    double x, y;
};

double dist(pt a, pt b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

int read_pt(const draft_span *s, int at, pt *p)
{
    // Reads 16 bytes, x then y. On failure x may already be stored, so the point must not be used.
    return span_real8(s, at, &p->x) != 0 || span_real8(s, at + 8, &p->y) != 0 ? SPAN_SHORT : 0;
}

// Double-word offset of the extension-line origins in sub-record 163.
int origin_shift(int type, int subtype, int group_byte)
{
    // The callers add 8 times this to bytes 80 and 120. An angular dimension with group byte 2
    // gets 2 + 3 = 5, which puts the origins at bytes 120 and 160.
    int i0 = type == ANN_ANGULAR || (type == ANN_LENGTH && subtype == 2) ? 2 : 0;
    if (type != ANN_CHAMFER && group_byte == 2)
        i0 += 3;
    return i0;
}

// The chain relations that make a single extension line the second one.
// 0 or a code of the accessors (the chain position's less 40).
int marks_second_line(int offset, int chain_kind, bool *second)
{
    *second = false;
    // Outside kinds 1 to 3 there is no relation to test: the answer is false and no error.
    if (chain_kind < 1 || chain_kind > 3)
        return 0;
    int position = 0;
    if (get_ann_chain_pos_catia(offset, &position) != 0)
        return -40;
    *second = chain_kind == 3 ? (position == 2 || position == 3) : (position == 1 || position == 2);
    // When the chain position does not decide, an extension value of 1 in the leader arrangement
    // does. A failure to read the arrangement is not passed on; the answer then stays false.
    if (!*second) {
        int leader = 0, extension = 0, shift = 0, text = 0;
        if (get_ann_leader_arrangement_catia(offset, &leader, &extension, &shift, &text) == 0 && extension == 1)
            *second = true;
    }
    return 0;
}

// Base cell numbers from which the callers count on: c0 holds the gap with the overshoot next to
// it, t0 leads to the thickness, cc0 to the colour and e0 to the byte cells tested for the
// clearance.
struct ext_flags {
    int c0, t0, cc0, e0;
};

ext_flags ext_positions(const ann_layout_flags &f, int type, bool ansi)
{
    // Counts once, however many sub texts there are; their number enters the sums separately with
    // a factor of 2.
    const int any_sub = f.first_subtexts > 0 || f.second_subtexts > 0 ? 1 : 0;
    const int not6 = type != ANN_CHAMFER ? 1 : 0;
    ext_flags e;
    e.c0 = f.frame + 4 * f.category;
    // With frame 1, category 1 and dual 1 and the other flags 0, c0 is 5 and t0 is 5 + 5 = 10. A
    // chamfer adds 2 more for the dual value, giving 12. Under ANSI the curvilinear length moves
    // the cells by 6 instead of 8.
    e.t0 = e.c0 + 5 * f.dual + 8 * f.curvilinear_length - (ansi ? 2 * f.curvilinear_length : 0) + any_sub +
           2 * f.first_subtexts + 2 * f.second_subtexts + (type == ANN_CHAMFER ? 2 * f.dual : 0) +
           f.second_group * not6;
    e.cc0 = f.category + any_sub + 2 * f.frame + 2 * f.dual + f.second_group * not6;
    e.e0 = 3 * f.frame + f.category + 6 * f.dual + (f.category && f.dual ? 1 : 0) + 2 * f.first_subtexts +
           2 * f.second_subtexts + f.second_group * (8 + 3 * f.link) - (ansi && f.dual ? 1 : 0);
    return e;
}

// The overshoot that lets a linked line clear the value text.
int clearance(int offset, int b, const ann_cells &c, const ann_layout_flags &f, const ext_flags &e, int kt, bool ansi,
              double *p)
{
    int m = 0;
    if (b == 1) {
        const int r = get_ann_link_kind_catia(offset, &m);
        if (r != 0)
            return r - 40;
        if (m == 3 || m == 4) {
            int leader = 0, extension = 0, shift = 0, text = 0;
            // Link kinds 3 and 4 would end the routine below with p unchanged; an extension value
            // of 1 cancels that and lets the clearance be computed.
            if (get_ann_leader_arrangement_catia(offset, &leader, &extension, &shift, &text) == 0 && extension == 1)
                m = 0;
        }
    }
    if (m >= 3)
        return 0;
    const int g = f.second_group;
    int y1 = 0, y2 = 0;
    if (cell_b(&c, e.e0 + (ansi ? 40 : 47), &y1) != 0 || cell_b(&c, e.e0 + (ansi ? 42 : 49), &y2) != 0)
        return SPAN_SHORT;
    double v = 0;
    if (y1 == 2 || (y1 == 1 && g == 1)) {
        if (y2 == 3) {
            double c1 = 0, c2 = 0, a = 0;
            int y3 = 0;
            if (cell_f(&c, kt + 4 * g + (ansi ? 13 : 14), &c1) != 0 ||
                cell_f(&c, kt + 7 * g + (ansi ? 23 : 25), &c2) != 0 || cell_b(&c, e.e0 + (ansi ? 39 : 46), &y3) != 0)
                return SPAN_SHORT;
            // The text direction: 2 stands for a right angle, 1 leaves a at 0, and another value
            // takes the angle stored at byte 64 of the sub-record, in radians.
            if (y3 == 2)
                a = ANN_PI / 2;
            else if (y3 != 1 && span_real8(&c.s, 64, &a) != 0)
                return SPAN_SHORT;
            double w = 0, h = 0;
            const int r = get_value_text_size_catia(offset, &w, &h);
            if (r != 0)
                return r - 50;
            // Extent of the turned text box along the line plus the two stored distances, rounded
            // to single precision. With w 20, h 5, c1 1 and c2 2 it is 23 at angle 0 and 8 at a
            // right angle.
            v = double(float(w * std::fabs(std::cos(a)) + h * std::fabs(std::cos(ANN_PI / 2 - a)) + c1 + c2));
        } else if (cell_f(&c, kt + 5 * g + (ansi ? 19 : 20), &v) != 0) {
            return SPAN_SHORT;
        }
    }
    // The overshoot is only ever raised. With a second group it must already be positive, and the
    // value computed from the text box (y2 equal to 3) is not applied.
    if (v > *p && (g == 0 || (y2 != 3 && *p > 0)))
        *p = v;
    return 0;
}

}  // namespace

int get_ext_line_desc_catia(int offset, int b, double *x, double *p, double *q, double *angle, double *thickness,
                            int *colour, int *texture)
{
    ann_cell_context cx;
    int r = open_ann_cell_context(offset, &cx);
    if (r != 0)
        return r;
    const ann_cells &c = cx.c;
    const ann_layout_flags &f = cx.f;
    const int type = cx.type, subtype = cx.subtype, standard = cx.standard;
    const bool ansi = standard == ANN_STD_ANSI;
    const ext_flags e = ext_positions(f, type, ansi);
    // Start from the layout's base cells; the switch adds what the type puts in front of the
    // thickness and colour cells.
    int kt = e.t0, kc = e.cc0 + 1, s2 = 0;
    if (r == 0 && span_half(&c.s, 2, &s2) != 0)
        r = SPAN_SHORT;
    if (r == 0) {
        switch (type) {
        case ANN_DISTANCE:
        case ANN_LENGTH:
        case ANN_TEXT_LEADER:
            kt += 11;
            break;
        case ANN_ANGULAR:
            kt += 10;
            break;
        case ANN_RADIUS: {
            kt += 13;
            // The two radius shifts add up: a halfword of 2 together with plot type 4 moves kt by
            // 13 + 3 + 6 = 22 and kc by 3.
            if (s2 == 2)
                kc += 1, kt += 3;
            int plot4 = 0;
            if (is_ann_plot_type4_catia(offset, &plot4) != 0)
                r = -6;
            else if (plot4)
                kc += 2, kt += 6;
            break;
        }
        case ANN_DIAMETER:
            kt += 14;
            // Here the shifts exclude each other. Subtype 6 comes first, and only it adds 2 more
            // thickness cells for a dual value.
            if (subtype == 6)
                kc += 1, kt += 3 + (f.dual == 1 ? 2 : 0);
            else if (s2 == 2)
                kc += 1, kt += 3;
            break;
        case ANN_CHAMFER:
            kt += 13;
            break;
        default:
            r = -4;
        }
    }
    if (r == 0) {
        if (span_real8(&c.s, 24, x) != 0 || cell_f(&c, kt, thickness) != 0 || cell_f(&c, e.c0, q) != 0 ||
            cell_h(&c, kc, colour) != 0 || cell_f(&c, e.c0 + 1, p) != 0) {
            r = SPAN_SHORT;
        } else {
            *angle = 0.0;
            *texture = 1;
        }
    }
    // Must follow the reads above, because the clearance compares with the stored overshoot and
    // counts its own cells from the final kt.
    if (r == 0 && f.link == 1)
        r = clearance(offset, b, c, f, e, kt, ansi, p);
    // Failures after the opening set r instead of returning, so that the cells are closed on this
    // single way out.
    close_ann_cells(&cx.c);
    return r;
}

int count_ann_ext_lines_catia(int offset, int *count)
{
    int type = 0, subtype = 0;
    if (get_ann_type_catia(offset, &type, &subtype) != 0)
        return -4;
    if (!((type >= 1 && type <= 6) || type == ANN_TEXT_LEADER))
        return -5;
    int n = 0;
    // These two start with no extension line; a chain relation below can still set the count to 1.
    if ((type == ANN_RADIUS || type == ANN_DIAMETER) && subtype == 2) {
        n = 0;
    } else {
        int mode = 0;
        if (get_ann_ext_line_mode_catia(offset, &mode) != 0)
            return -6;
        n = mode == 1 ? 1 : 2;
    }
    int chain = 0;
    if (get_ann_chain_kind_catia(offset, &chain) != 0)
        return -9;
    bool second = false;
    if (chain >= 1 && chain <= 3) {
        if (marks_second_line(offset, chain, &second) != 0)
            return -7;
        if (second)
            n = 1;
    }
    draft_span s;
    if (fetch_draft_span(offset, 163, &s) != 0)
        return -2;
    int r = 0;
    if (type == ANN_TEXT_LEADER) {
        int last = 0;
        // For a text with leader the walk over the leader groups replaces the count worked out so
        // far, and the gap test is not applied.
        r = walk_ann_leader_groups(&s, &n, &last);
        if (r == 0)
            *count = n;
        free_draft_span(&s);
        return r;
    }
    double x = 0, p = 0, gap = 0, angle = 0, thickness = 0;
    int colour = 0, texture = 0, side = 0, group = 0;
    if (get_ext_line_desc_catia(offset, 0, &x, &p, &gap, &angle, &thickness, &colour, &texture) != 0) {
        r = -8;
        gap = 0;
    }
    pt a1, a2, o1, o2;
    if (span_byte(&s, 1, &side) != 0 || span_byte(&s, 4, &group) != 0 || read_pt(&s, 8, &a1) != 0 ||
        read_pt(&s, 24, &a2) != 0) {
        free_draft_span(&s);
        return SPAN_SHORT;
    }
    const int i0 = origin_shift(type, subtype, group);
    // The second origin is read only when two lines are expected, so a shorter sub-record is
    // enough for one.
    if (n >= 1 && (read_pt(&s, 80 + 8 * i0, &o1) != 0 || (n == 2 && read_pt(&s, 120 + 8 * i0, &o2) != 0))) {
        free_draft_span(&s);
        return SPAN_SHORT;
    }
    // An origin closer to its end than the gap draws no line; one exactly
    // the gap away does.
    if (n == 1 && dist(o1, side == 1 ? a1 : a2) < gap)
        n = 0;
    else if (n == 2)
        n -= (dist(o1, a1) < gap ? 1 : 0) + (dist(o2, a2) < gap ? 1 : 0);
    *count = n;
    free_draft_span(&s);
    return r;
}

namespace {

// Leg b of the leader polylines: (this point, previous point) within a
// group, the last leg of each group from its last point to the position.
int leader_leg(int offset, const draft_span *s, int b, double xy[6], double *thickness, int *colour)
{
    // Legs are numbered from 1 through all groups. Groups of 3 and 2 points give legs 1 and 2
    // between points, 3 from the last point to the annotation's position, then 4 between points
    // and 5 to the position again.
    int groups = 0;
    if (span_half(s, 48, &groups) != 0)
        return SPAN_SHORT;
    pt end_at;
    {
        double t[2];
        if (get_ann_position_catia(offset, t) != 0)
            return SPAN_SHORT;
        end_at = {t[0], t[1]};
    }
    int p = 56, i = 0;
    for (int k = 0; k < groups; ++k) {
        ann_leader_group g;
        if (ann_leader_group_at(s, p, &g) != 0)
            return SPAN_SHORT;
        int attributes = 0;
        span_byte(s, p + 11, &attributes);
        int first = p + 16;
        // With the value 8 the points follow the 16-byte group head directly; otherwise 8 bytes
        // with the group's own thickness and colour come first.
        if (attributes != 8) {
            double t = 0;
            int c = 0;
            if (span_real4(s, p + 16, &t) != 0 || span_half(s, p + 20, &c) != 0)
                return SPAN_SHORT;
            *thickness = t;
            *colour = c;
            first = p + 24;
        }
        pt previous = {0, 0}, here = {0, 0};
        for (int j = 0; j < g.points; ++j) {
            if (read_pt(s, first + 24 * j + 8, &here) != 0)
                return SPAN_SHORT;
            // A group's first point draws nothing: its number is 0 in the first group, and later
            // it equals the closing leg of the group before, which has already returned.
            if (i == b) {
                xy[0] = here.x, xy[1] = here.y, xy[2] = previous.x, xy[3] = previous.y;
                return 0;
            }
            ++i;
            previous = here;
        }
        // A group without points has no last point, so it gets no closing leg.
        if (i == b && g.points > 0) {
            xy[0] = here.x, xy[1] = here.y, xy[2] = end_at.x, xy[3] = end_at.y;
            return 0;
        }
        p += g.size;
    }
    return SPAN_SHORT;
}

}  // namespace

int build_ext_line_segment_catia(int offset, int b, double x, double p, double q, int *line, double xy[6],
                                 double *thickness, int *colour)
{
    *line = b;
    // The last two values, the centre, are not set again.
    for (int k = 0; k < 6; ++k)
        xy[k] = 0.0;
    int n = 0, r = count_ann_ext_lines_catia(offset, &n);
    // The code -8 also ends the routine here, although a count was stored with it.
    if (r != 0)
        return r - 10;
    if (b > n || b < 1)
        return -4;
    draft_span s;
    if (fetch_draft_span(offset, 163, &s) != 0)
        return -2;
    int type = 0, subtype = 0;
    if ((r = get_ann_type_catia(offset, &type, &subtype)) != 0) {
        free_draft_span(&s);
        return r - 20;
    }
    if (type == ANN_TEXT_LEADER) {
        r = leader_leg(offset, &s, b, xy, thickness, colour);
        free_draft_span(&s);
        return r;
    }
    int side = 0, group = 0;
    pt a1, a2, z, o1, o2;
    if (span_byte(&s, 1, &side) != 0 || span_byte(&s, 4, &group) != 0 || read_pt(&s, 8, &a1) != 0 ||
        read_pt(&s, 24, &a2) != 0 || read_pt(&s, 40, &z) != 0) {
        free_draft_span(&s);
        return SPAN_SHORT;
    }
    const int i0 = origin_shift(type, subtype, group);
    if (read_pt(&s, 80 + 8 * i0, &o1) != 0 || read_pt(&s, 120 + 8 * i0, &o2) != 0) {
        free_draft_span(&s);
        return SPAN_SHORT;
    }
    free_draft_span(&s);
    pt a = a1, o = o1;
    int e = 1, chain = 0;
    if (b == 1 && n == 1) {
        int mode = 0;
        bool second = false;
        if (get_ann_ext_line_mode_catia(offset, &mode) != 0)
            return -30;
        if (get_ann_chain_kind_catia(offset, &chain) != 0)
            return -50;
        if ((r = marks_second_line(offset, chain, &second)) != 0)
            return r;
        if (second)
            *line += 1;
        if (mode == 1) {
            o = o1;
            a = side == 1 ? a1 : a2;
            // In this mode the origin is fixed and the side chooses the end. If that end coincides
            // with the origin there is no direction, so the other end is taken.
            if (dist(a, o) < 1e-6)
                a = side == 1 ? a2 : a1;
        } else if (second) {
            const bool first_end = (side == 1 && chain != 3) || (side == 2 && chain == 3);
            a = first_end ? a1 : a2;
            o = first_end ? o1 : o2;
        } else if (q > dist(o1, a1)) {
            o = o2, a = a2;
        }
    } else {
        if (get_ann_chain_kind_catia(offset, &chain) != 0)
            return -50;
        e = type == ANN_ANGULAR && chain != 1 && chain != 2 ? side : 1;
        const bool first = (b == 1) == (e == 1);
        o = first ? o1 : o2;
        a = first ? a1 : a2;
    }
    pt u = {a.x - o.x, a.y - o.y};
    const double d = dist(a, o);
    // Below this distance the vector is left undivided, which avoids a division by zero.
    if (d > 1e-5)
        u.x /= d, u.y /= d;
    if (type == ANN_ANGULAR && b == 2) {
        const pt other = e == 1 ? o1 : o2;
        // The stored length is corrected by the difference of the two origins' distances from z,
        // away from zero on either sign. With distances 50 for the first line and 47 for this one,
        // a length of -20 becomes -23.
        const double grow = dist(other, z) - dist(o, z);
        if (grow != 0)
            x = x > 0 ? x + grow : x - grow;
    }
    double len = std::fabs(x) + p;
    // The line reaches at least the overshoot past its end, and a length over twice that is
    // replaced by it. For d 10 and p 2, x of 15 gives 17, x of 5 gives 12, and x of 30 gives 32,
    // more than 24, so 12 again.
    if (len < d + p)
        len = d + p;
    if (len / (d + p) > 2)
        len = d + p;
    xy[0] = o.x + q * u.x, xy[1] = o.y + q * u.y;
    xy[2] = o.x + len * u.x, xy[3] = o.y + len * u.y;
    return 0;
}

int read_ext_line_component_catia(int offset, int b, int *line, double *thickness, int *colour, int *texture, int *plot,
                                  double xy[6])
{
    *plot = 1;
    int type = 0, subtype = 0;
    if (get_ann_type_catia(offset, &type, &subtype) != 0)
        return -10;
    double x = 0, p = 0, q = 0, angle = 0;
    // The description comes first because it supplies the lengths and the default thickness and
    // colour, which a leader group may then overwrite.
    const int r = get_ext_line_desc_catia(offset, b, &x, &p, &q, &angle, thickness, colour, texture);
    if (r != 0)
        return r - 20;
    return build_ext_line_segment_catia(offset, b, x, p, q, line, xy, thickness, colour) != 0 ? -29 : 0;
}

void get_ext_line_component_catia(const int *, const int *jent, const int *component, int *line, double *thickness,
                                  int *colour, int *texture, int *plot, double xy[6], int *error)
{
    *error = 0;
    // Element ids start at 1 and blocks are 8 bytes, so id 3 has offset 16.
    const int offset = (*jent - 1) * 8;
    if (read_ext_line_component_catia(offset, *component, line, thickness, colour, texture, plot, xy) != 0)
        *error = CAT_ELEMENT_UNREADABLE;
}
