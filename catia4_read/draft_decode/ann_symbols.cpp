// Symbols of annotations on their dimension lines, extension lines and
// leaders.
#include "catia4_read/draft_decode/ann_symbols.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/draft_decode/dim_line_components.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_interface_codes.h"

#include <cmath>

namespace {
// Finds where a symbol of an annotation sits, which way it points and how it is drawn.
// get_ann_symbol_catia has dimension_symbol or leader_symbol fill the point, direction and
// component, then adds type, colour, font and width, which a chain's symbol or a leader's own
// record may replace. In the result, angles holds the vertex angle, the direction and then the x
// and y of the point, both angles in degrees.
const double k_eps = 0.0001;

// Length in half-words of a symbol list item by its size code; 0 outside
// the table.
int item_length(int size_code)
{
    switch (size_code) {
    case 0x000:
        return 4;
    case 0x008:
        return 6;
    case 0x00C:
    case 0x100:
    case 0x200:
    case 0x300:
        return 8;
    case 0x30C:
        return 12;
    case 0x707:
        return 16;
    default:
        return 0;
    }
}

// Angle of v in radians within one turn: the ratio of absolute values gives a first-quadrant
// angle, which the signs of x and y then move to its quadrant. For (-1, 1) the angle pi/4 becomes
// 3 pi/4.
double polar(const double v[2])
{
    const double x = v[0], y = v[1];
    // An x near zero takes pi/2 directly, which avoids the division; a negative y then turns it
    // into 3 pi/2.
    double a = std::fabs(x) < k_eps ? ANN_PI / 2 : std::atan(std::fabs(y / x));
    if (x < -k_eps && y < -k_eps)
        a += ANN_PI;
    else if (x < -k_eps)
        a = ANN_PI - a;
    else if (y < -k_eps)
        a = 2 * ANN_PI - a;
    return a;
}

int read_pt(const draft_span *s, int at, double p[2])
{
    return span_real8(s, at, &p[0]) != 0 || span_real8(s, at + 8, &p[1]) != 0 ? SPAN_SHORT : 0;
}

// The dimension-line kinds: the symbol list walk and the point it names.
int dimension_symbol(int offset, const draft_span *s163, int t, int st, int mode, int link, int b, ann_symbol *out,
                     int *position_code, int *chain_kind)
{
    // Only angular annotations read a span. For a length of subtype 2 it stays 0, so
    // arc_symbol_angle_catia sees a mismatch unless the two end angles nearly coincide.
    double span = 0;
    if (t == ANN_ANGULAR) {
        draft_span s164;
        if (fetch_draft_span(offset, 164, &s164) != 0)
            return -2;
        const int r = span_real8(&s164, 8, &span);
        free_draft_span(&s164);
        if (r != 0)
            return -2;
    }
    int group = 0, plot4 = 0;
    if (span_byte(s163, t == ANN_CHAMFER ? 70 : 4, &group) != 0)
        return SPAN_SHORT;
    if (t == ANN_RADIUS && is_ann_plot_type4_catia(offset, &plot4) != 0)
        return -30;
    const int p2 = ann_symbols_position(t, st, t != ANN_CHAMFER && group == 2, plot4, mode);
    int count = 0;
    if (span_half(s163, 2 * p2, &count) != 0)
        return SPAN_SHORT;
    int at = p2 + 4, code = 0;
    // b counts from 1. A b above count ends on the code of the last item; a b below 1 or an empty
    // list leaves code 0, which the switch refuses with -8.
    for (int k = 1; k <= b && k <= count; ++k) {
        if (span_unsigned_half(s163, 2 * at, &code) != 0)
            return SPAN_SHORT;
        // The last item has nothing after it, so its size code is neither read nor checked.
        if (k < count) {
            int size = 0;
            if (span_unsigned_half(s163, 2 * at + 2, &size) != 0)
                return SPAN_SHORT;
            const int length = item_length(size);
            // Without a known length the next item cannot be found, so the walk has to stop.
            if (length == 0)
                return -7;
            at += length;
        }
    }
    *position_code = code;
    int r = get_ann_chain_kind_catia(offset, chain_kind);
    if (r != 0)
        return r - 60;
    int side = 1;
    if (t == ANN_ANGULAR && *chain_kind != 1 && *chain_kind != 2 && span_byte(s163, 1, &side) != 0)
        return SPAN_SHORT;
    double p1[2], q2[2], c[2];
    if (read_pt(s163, 8, p1) != 0 || read_pt(s163, 24, q2) != 0 || read_pt(s163, 40, c) != 0)
        return SPAN_SHORT;
    // Swapping the ends here lets the position codes below keep a single meaning. The centre c is
    // not affected.
    if (side != 1)
        for (int k = 0; k < 2; ++k) {
            const double x = p1[k];
            p1[k] = q2[k], q2[k] = x;
        }
    const double *at_p = nullptr, *other = nullptr;
    int reverse = 0;
    // 0x101, 0x301 and 0x401 put the symbol at the first end, 0x102 and 0x402 at the second. The
    // 0x4xx codes also reverse the direction, and 0x503 takes point and direction from a built
    // dimension line component instead.
    switch (code) {
    case 0x101:
    case 0x301:
        at_p = p1, other = q2;
        break;
    case 0x102:
        at_p = q2, other = p1;
        break;
    case 0x401:
        at_p = p1, other = q2, reverse = 1;
        break;
    case 0x402:
        at_p = q2, other = p1, reverse = 1;
        break;
    case 0x503: {
        int position = 0, extension = 0, shift = 0, text = 0;
        // The arrangement is only read for a linked annotation; otherwise shift stays 0 and
        // component 2 is built.
        if (link != 0 && (r = get_ann_leader_arrangement_catia(offset, &position, &extension, &shift, &text)) != 0)
            return r - 90;
        dim_line_comp comp = {};
        if ((r = build_dim_line_component_catia(offset, link > 0 && shift == 1 ? 1 : 2, 1, &comp)) != 0)
            return r - 40;
        out->angles[2] = comp.xy[0], out->angles[3] = comp.xy[1];
        line_symbol_angle_catia(comp.xy, comp.xy + 2, 0, &out->angles[1]);
        out->component_kind = 2, out->component_number = 2;
        return 0;
    }
    default:
        return -8;
    }
    out->angles[2] = at_p[0], out->angles[3] = at_p[1];
    out->component_kind = 1, out->component_number = 1;
    // On an arc the direction follows from the two ends and the span, so reverse plays no part.
    if (t == ANN_ANGULAR || (t == ANN_LENGTH && st == 2))
        arc_symbol_angle_catia(at_p, other, c, span, &out->angles[1]);
    else
        line_symbol_angle_catia(at_p, other, reverse, &out->angles[1]);
    return 0;
}

// Overrides of a leader's symbol record; -1 when absent.
struct leader_overrides {
    int type = -1, colour1 = -1, colour2 = -1;
    double width = -1;
};

// A text with leader: the symbol at the start of its last leg.
int leader_symbol(int offset, const draft_span *s, int b, ann_symbol *out, leader_overrides *o)
{
    double T[2] = {0, 0};
    get_ann_position_catia(offset, T);
    // Before the first leader group the leg runs from the annotation's
    // position, so that a first group of several points has a defined start.
    double prev[2] = {T[0], T[1]}, cur[2] = {T[0], T[1]};
    int groups = 0, points = 0;
    if (span_half(s, 48, &groups) != 0)
        return SPAN_SHORT;
    int p = 56;
    for (int k = 0; k < groups; ++k) {
        ann_leader_group g;
        if (ann_leader_group_at(s, p, &g) != 0)
            return SPAN_SHORT;
        int attributes = 8;
        // The result needs no check, because ann_leader_group_at has just read the same byte. Any
        // value but 8 means 8 more bytes before the points, matching the group size used for the
        // step below.
        span_byte(s, p + 11, &attributes);
        const int first = p + (attributes != 8 ? 24 : 16);
        // The leg runs from the point kept from the previous group to the first point of this one;
        // the group's other points only count towards the component number.
        prev[0] = cur[0], prev[1] = cur[1];
        if (g.points > 0 && read_pt(s, first + 8, cur) != 0)
            return SPAN_SHORT;
        points += g.points;
        // A group of a single point has its leg run from that point to the annotation's position.
        if (g.points == 1)
            prev[0] = cur[0], prev[1] = cur[1], cur[0] = T[0], cur[1] = T[1];
        p += g.size;
    }
    int records = 0;
    if (span_half(s, p, &records) != 0)
        return SPAN_SHORT;
    int q = p + 8;
    // The length of a record depends on its flags, so the earlier records must be stepped through
    // to reach record b, and only that one is stored. A record takes 8 bytes without optional
    // fields and 24 with all four. When b is beyond the records, the overrides stay absent.
    for (int i = 1; i <= b && i <= records; ++i) {
        int a = 0, f = 0;
        if (span_byte(s, q + 2, &a) != 0 || span_byte(s, q + 3, &f) != 0)
            return SPAN_SHORT;
        q += 4;
        const bool take = i == b;
        if (f & 4)
            q += 4;
        if (f & 8) {
            if (take && span_signed_byte(s, q + 1, &o->type) != 0)
                return SPAN_SHORT;
            q += 4;
        }
        if (a & 1) {
            if (take && span_real4(s, q, &o->width) != 0)
                return SPAN_SHORT;
            q += 4;
        }
        if (a & 2) {
            if (take && (span_half(s, q, &o->colour1) != 0 || span_half(s, q + 2, &o->colour2) != 0))
                return SPAN_SHORT;
            q += 4;
        }
        q += 4;
    }
    out->angles[2] = prev[0], out->angles[3] = prev[1];
    out->angles[0] = 0;
    line_symbol_angle_catia(prev, cur, 0, &out->angles[1]);
    out->component_kind = 2;
    out->component_number = points;
    return 0;
}
}  // namespace

// Direction from p to q in degrees, measured over a full turn, or the opposite direction when
// reverse is set. Coincident points give 90, or 90 again when reversed.
void line_symbol_angle_catia(const double p[2], const double q[2], int reverse, double *degrees)
{
    double dx = q[0] - p[0], dy = q[1] - p[1];
    if (reverse)
        dx = -dx, dy = -dy;
    double a = std::fabs(dx) < 0.0001 ? ANN_PI / 2 : std::atan(dy / dx);
    // atan only covers a half turn, so a is first brought into 0 to pi and then moved by pi when
    // dy is negative. For dx = 1, dy = -1 it goes from -45 to 135 to 315 degrees; dx = -1, dy = 0
    // gives 180.
    if (a < 0 || (dx < 0 && a == 0))
        a += ANN_PI;
    if (dy < 0)
        a += ANN_PI;
    *degrees = a * 180 / ANN_PI;
}

// Direction in degrees of the tangent at p that follows the arc towards q around the centre c.
// span is compared with a difference of polar angles, so it must be in radians.
void arc_symbol_angle_catia(const double p[2], const double q[2], const double c[2], double span, double *degrees)
{
    const double vp[2] = {p[0] - c[0], p[1] - c[1]}, vq[2] = {q[0] - c[0], q[1] - c[1]};
    const double ap = polar(vp), aq = polar(vq);
    const double g = std::fabs(ap - aq);
    double r = 0;
    // When the plain difference of the angles is not the span, the arc passes the other way round
    // and the tangent flips. With p at 60 and q at 0 degrees, a span of 60 gives 330, and a span
    // of 300 gives 150.
    if (std::fabs(g - span) > k_eps)
        r = ap > aq ? ap - ANN_PI / 2 : ap + ANN_PI / 2;
    else
        r = ap > aq ? ap + ANN_PI / 2 : ap - ANN_PI / 2;
    // This half turn both reverses the tangent picked above and keeps the result within one turn.
    r = r < ANN_PI ? r + ANN_PI : r - ANN_PI;
    *degrees = r * 180 / ANN_PI;
}

int get_ann_chain_symbol_catia(int offset, int *type, int *cls, float *vertex)
{
    *type = -1, *cls = 0, *vertex = 0;
    // INDEX offset 0 is the model's first entry: only a negative one failed.
    const int entry = get_cat_index_ptr(offset);
    if (entry < 0)
        return -2;
    if (get_cat_ent_type_at(entry) != ANN_MEMBER)
        return -7;
    const int owner = ann_chain_owner_of(entry);
    if (owner < 0)
        return owner;
    // The symbol data is in sub-record 167 of the chain's owner, not of the member at offset; the
    // standard further down is asked for the member.
    draft_span s167;
    if (fetch_draft_span(owner, 167, &s167) != 0)
        return -6;
    int flag = 0, code = 0, second = 0;
    int r = 0;
    if (span_byte(&s167, 30, &flag) != 0 || span_byte(&s167, 29, &code) != 0 || span_byte(&s167, 31, &second) != 0)
        r = -6;
    free_draft_span(&s167);
    if (r != 0)
        return r;
    // Success with type still -1 tells the caller that the chain sets no symbol, so the annotation
    // keeps its own.
    if (flag != 2)
        return 0;
    *type = code == 0 && second == 128 ? 1 : code;
    int standard = 0;
    if (get_ann_std_catia(offset, &standard) != 0)
        return -8;
    // The opening is 18 degrees for ANSI and 30 degrees for the other standards.
    const double arrow = standard == ANN_STD_ANSI ? ANN_PI / 10 : ANN_PI / 6;
    const int t = *type;
    if (t == 0)
        *cls = 0, *vertex = 0;
    else if (t == 1 || t == 12 || t == 13)
        *cls = 2, *vertex = float(arrow);
    else if (t >= 2 && t <= 4)
        *cls = 3, *vertex = float(arrow);
    else if (t == 5)
        *cls = 1, *vertex = float(ANN_PI / 4);
    else if (t >= 6 && t <= 8)
        *cls = 1, *vertex = 0;
    else if (t >= 9 && t <= 11)
        *cls = 3, *vertex = 0;
    else
        *cls = 2, *type = 1, *vertex = float(ANN_PI / 6);
    return 0;
}

// Gathers symbol b, counted from 1. Reader failures are lowered by a step for their stage: 10 for
// the extension line mode, 20 link kind, 40 component, 50 symbol size, 60 chain kind, 70 chain
// symbol, 80 chain position, 90 leader arrangement. A size failure of -2 thus comes back as -52.
int get_ann_symbol_catia(int offset, int b, ann_symbol *out)
{
    *out = ann_symbol{};
    draft_span s163;
    if (fetch_draft_span(offset, 163, &s163) != 0)
        return -2;
    int t = 0, st = 0, mode = 0, link = 0, code = 0, chain_kind = 0, r = 0;
    leader_overrides o;
    if (get_ann_type_catia(offset, &t, &st) != 0)
        r = -6;
    else if ((r = get_ann_ext_line_mode_catia(offset, &mode)) != 0)
        r -= 10;
    else if ((r = get_ann_link_kind_catia(offset, &link)) != 0)
        r -= 20;
    else if (t != ANN_TEXT_LEADER)
        r = dimension_symbol(offset, &s163, t, st, mode, link, b, out, &code, &chain_kind);
    else
        r = leader_symbol(offset, &s163, b, out, &o);
    free_draft_span(&s163);
    if (r != 0)
        return r;
    int c1 = 0, c2 = 0, c3 = 0, k1 = 0, k2 = 0, k3 = 0, si = 0, sic = 0, font = 0;
    double real_c = 0, real_d = 0, length = 0, scale = 0;
    if ((r = get_ann_symbol_size_catia(offset, &c1, &c2, &c3, &k1, &k2, &k3, &si, &sic, &font, &real_c, &real_d,
                                       &length, &scale)) != 0) {
        out->angles[2] = out->angles[3] = 0;
        out->component_kind = out->component_number = 0;
        return r - 50;
    }
    out->colour = si, out->internal_colour = sic, out->font = font, out->width = real_c;
    double vertex = real_d;
    // In a chain of kind 3 the chain's symbol may replace the annotation's own at its ends:
    // position 2 replaces both, position 1 only the one of 0x102 and position 3 only the one of
    // 0x101.
    if ((code == 0x101 || code == 0x102) && chain_kind == 3) {
        int ct = -1, cc = 0, position = 0;
        float cv = 0;
        if ((r = get_ann_chain_symbol_catia(offset, &ct, &cc, &cv)) != 0)
            return r - 70;
        if (ct >= 0) {
            if ((r = get_ann_chain_pos_catia(offset, &position)) != 0)
                return r - 80;
            if (position == 2 || (position == 1 && code == 0x102) || (position == 3 && code == 0x101))
                c1 = ct, k1 = cc, vertex = double(cv);
        }
    }
    out->angles[0] = vertex * 180 / ANN_PI;
    // The size reader gives three symbols: the third serves the reversed codes, the second 0x503,
    // and the first the rest. A text with leader also takes the first, since its code stays 0.
    if (code == 0x401 || code == 0x402)
        out->type = c3, out->graphics = k3;
    else if (code == 0x503)
        out->type = c2, out->graphics = k2;
    else
        out->type = c1, out->graphics = k1;
    if (t == ANN_TEXT_LEADER) {
        // A negative type in the leader's record counts as absent, like the -1 default.
        if (o.type >= 0)
            out->type = o.type;
        if (o.colour1 >= 0)
            out->colour = o.colour1;
        // The second colour is tested last, so it wins when the record holds both.
        if (o.colour2 >= 0)
            out->colour = o.colour2;
        if (o.width > -1)
            out->width = o.width;
    }
    return 0;
}

void cygayi(const int *, const int *jent, const int *symbol, int *type, double *width, int *colour,
            int *internal_colour, int *font, double angles[4], int *graphics, int *component_kind,
            int *component_number, int *error)
{
    *error = 0;
    ann_symbol s;
    // The outputs are copied even on failure, and then hold what was filled in before it;
    // get_ann_symbol_catia clears the record first, so the other fields are defined.
    const int r = get_ann_symbol_catia((*jent - 1) * 8, *symbol, &s);
    *type = s.type, *width = s.width, *colour = s.colour, *internal_colour = s.internal_colour, *font = s.font;
    for (int k = 0; k < 4; ++k)
        angles[k] = s.angles[k];
    *graphics = s.graphics, *component_kind = s.component_kind, *component_number = s.component_number;
    if (r != 0)
        *error = CAT_ELEMENT_UNREADABLE;
}

// Reports error 1 for every call and leaves the two other outputs unwritten.
void get_ann_symbol_graphic_catia(const int *, const int *, const int *, const int *, int *, double *, int *error)
{
    *error = 1;
}
