// The text block of an annotation dimension: user texts, line widths and
// heights, the block size, its text items and its text count.
#include "catia4_read/draft_decode/ann_text_block.h"
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "frame/log/translator_options.h"

#include <algorithm>
#include <cstring>

namespace {
// Both are shares of the text height: each character takes 0.7285714 of it and each gap between
// two characters 0.2.
const double k_char_width = 0.7285714, k_spacing = 0.2;
// The chamfer sign is 1.75 mm wide on the drawing whatever the model unit.
double sign_width()
{
    // units_factor turns model units into drawing millimetres, so dividing by it brings 1.75 mm
    // into model units; a factor of 10 gives 0.175.
    return 1.75 / translator_options.units_factor;
}
double sign_allowance()
{
    // This comes to about 3 mm on the drawing, and line_widths adds it once to a line that carries
    // chamfer signs.
    return 2 * 0.857 * sign_width();
}
// k_raise makes room for stacked text, a tolerance pair or a fraction, as a multiple of one
// character height; k_gap_share adds a twentieth of the text gap to a tolerance pair.
const double k_raise = 2.5, k_gap_share = 0.05;
// Two of these codes lie above 127, so text bytes are cast to unsigned char before they are
// compared with them.
const unsigned char k_degree = 239, k_minute = 39, k_second = 34, k_chamfer_sign = 164;

// Item kinds in slot order, and the item code of each.
const int k_kinds[ANN_EXTRA_KINDS] = {2, 13, 3, 14, 4, 15, 5, 16, 6, 17, 10, 11};
// The list runs parallel to k_kinds and must keep its order. Neighbouring kinds share a code, 3
// and 14 both giving 7, so the code alone doesn't tell which line a user text is on.
const int k_codes[ANN_EXTRA_KINDS] = {9, 9, 7, 7, 8, 8, 10, 10, 11, 11, 15, 16};

int slot_of(int kind)
{
    for (int k = 0; k < ANN_EXTRA_KINDS; ++k)
        if (k_kinds[k] == kind)
            return k;
    return -1;
}

// Everything the block is made of.
struct block_parts {
    ann_value_texts v;
    ann_extra_text extra[ANN_EXTRA_KINDS];
    float value_gap, side_gap, group_gap;
    int group_side, dual, type, subtype;
    // Indexed by segment across all values, not per value.
    double seg_width[ANN_VALUE_SEGMENTS];  // with the chamfer signs at their width
    int seg_start[ANN_VALUE_SEGMENTS];     // first character of each segment
    // The extra entry closes the last value, so value i owns the segments from first_seg[i] up to
    // but not including first_seg[i + 1].
    int first_seg[ANN_MAX_VALUES + 1];     // first segment of each value
    int tol_first[ANN_MAX_TOLERANCES + 1];
    int tol_start[ANN_TOLERANCE_SEGMENTS];
    double line1, line2;
};

// A kind the block has no slot for has no extra text: nothing wide or high.
float extra_width(const block_parts &p, int kind)
{
    const int k = slot_of(kind);
    return k < 0 ? 0.0f : p.extra[k].width;
}

float extra_height(const block_parts &p, int kind)
{
    const int k = slot_of(kind);
    return k < 0 ? 0.0f : p.extra[k].height;
}

// A dual chamfer with two values puts one value on each line and keeps the widths that came with
// the segments; the other chamfer forms put two values on a line and count the sign at its fixed
// width.
bool signs_at_width(const block_parts &p)
{
    return p.type == ANN_CHAMFER && (p.v.n == 4 || (p.v.n == 2 && !p.dual));
}

double value_widths(const block_parts &p, int value)
{
    double w = 0;
    for (int s = p.first_seg[value]; s < p.first_seg[value + 1]; ++s)
        w += p.seg_width[s];
    return w;
}

// Callers ask for tolerances 0 to 3 whatever the element has. The test on v.t gives 0 for an
// absent one and keeps the loop away from tol_first entries that were not filled.
double tolerance_width(const block_parts &p, int j)
{
    double w = 0;
    if (j < p.v.t)
        for (int s = p.tol_first[j]; s < p.tol_first[j + 1]; ++s)
            w += p.v.tolerance_width[s];
    return w;
}

// Sums the two lines from the segment tables, the user texts and the tolerances. It reads type,
// dual, first_seg and seg_width, so read_parts calls it last.
void line_widths(block_parts *p)
{
    const ann_value_texts &v = p->v;
    double l1 = 0, l2 = 0;
    if (signs_at_width(*p)) {
        l1 += sign_allowance();
        if (v.n == 4)
            l2 += sign_allowance();
    }
    if (p->type == ANN_CHAMFER && v.n == 4) {
        // In text order: as many segments as value 0 has to line 1, as
        // many as value 2 has to line 2, then value 1's count and value 3's.
        const int order[4] = {0, 2, 1, 3};
        int s = 0;
        for (int k : order)
            for (int c = 0; c < v.value_segments[k] && s < p->first_seg[4]; ++c, ++s)
                (k < 2 ? l1 : l2) += p->seg_width[s];
    } else if (p->type == ANN_CHAMFER && v.n == 2 && p->dual) {
        l1 += value_widths(*p, 0);
        l2 += value_widths(*p, 1);
    } else if (p->type == ANN_CHAMFER) {
        for (int i = 0; i < v.n; ++i)
            l1 += value_widths(*p, i);
    } else {
        l1 += v.n > 0 ? value_widths(*p, 0) : 0;
        if (p->dual && v.n > 1)
            l2 += value_widths(*p, 1);
    }
    // Upper and lower tolerance stand one above the other, so only the wider of the two lengthens
    // the line.
    l1 += extra_width(*p, 3) + extra_width(*p, 10) + extra_width(*p, 6) + extra_width(*p, 11) + extra_width(*p, 4) +
          std::max(tolerance_width(*p, 0), tolerance_width(*p, 1));
    // The side gap is added once, even when kinds 10 and 11 are both present.
    if (extra_width(*p, 10) > 0 || extra_width(*p, 11) > 0)
        l1 += p->side_gap;
    if (p->dual) {
        l2 += extra_width(*p, 14) + extra_width(*p, 17) + extra_width(*p, 15) +
              std::max(tolerance_width(*p, 2), tolerance_width(*p, 3));
    } else {
        // Without a dual value there is no second line, so anything a chamfer branch has put into
        // l2 is dropped.
        l2 = 0;
    }
    p->line1 = l1;
    p->line2 = l2;
}

// The five calls every block routine starts with, then the segment tables.
int read_parts(int offset, block_parts *p)
{
    int r = build_value_texts_catia(offset, &p->v);
    // Each call shifts its error by a further ten, so the code shows which step failed: -2 from
    // the user texts comes out as -22.
    if (r != 0)
        return r - 10;
    if ((r = get_ann_extra_texts_catia(offset, p->extra)) != 0)
        return r - 20;
    p->group_side = 0;
    if ((r = get_ann_text_spacing_catia(offset, &p->value_gap, &p->side_gap, &p->group_gap, &p->group_side)) != 0)
        return r - 30;
    if ((r = get_ann_dual_flag_catia(offset, &p->dual)) != 0)
        return r - 40;
    if ((r = get_ann_type_catia(offset, &p->type, &p->subtype)) != 0)
        return r - 50;
    // Type and dual flag have to be known by now, because signs_at_width needs both while the
    // widths are filled in.
    const ann_value_texts &v = p->v;
    // Segments and characters are numbered on across the values, since value_text holds all
    // segments one after another.
    int seg = 0, at = 0;
    for (int i = 0; i < v.n; ++i) {
        p->first_seg[i] = seg;
        for (int k = 0; k < v.value_segments[i]; ++k, ++seg) {
            p->seg_start[seg] = at;
            at += v.value_length[seg];
            const bool sign = (unsigned char)v.value_text[p->seg_start[seg]] == k_chamfer_sign;
            p->seg_width[seg] = sign && signs_at_width(*p) ? sign_width() : v.value_width[seg];
        }
    }
    // Closes the last value's range; without it the loops over first_seg would have no end for
    // that value.
    p->first_seg[v.n] = seg;
    seg = at = 0;
    for (int j = 0; j < v.t; ++j) {
        p->tol_first[j] = seg;
        for (int k = 0; k < v.tolerance_segments[j]; ++k, ++seg) {
            p->tol_start[seg] = at;
            at += v.tolerance_length[seg];
        }
    }
    p->tol_first[v.t] = seg;
    line_widths(p);
    return 0;
}

// A stored gap of 0 stands for the default of 2 mm on the drawing, converted to model units like
// the chamfer sign.
double text_gap(const block_parts &p)
{
    return p.value_gap != 0 ? p.value_gap : 2 / translator_options.units_factor;
}

struct item_list {
    ann_text_items *out;
    int used;  // characters
};

// Appends one item and its characters to the output. Items are dropped whole, never shortened, and
// a later, shorter one may still fit after the characters of one have not.
void add_item(item_list *l, int code, int font, double width, double height, const char *chars, int count)
{
    ann_text_items *o = l->out;
    // The comparison is >= so that one byte stays free for the closing zero.
    if (o->count >= ANN_TEXT_ITEMS || l->used + count >= int(sizeof o->text)) {
        o->cut = 1;
        return;
    }
    const int k = o->count++;
    o->code[k] = code;
    o->font[k] = font;
    o->width[k] = float(width);
    o->height[k] = float(height);
    o->chars[k] = count;
    memcpy(o->text + l->used, chars, size_t(count));
    l->used += count;
    o->text[l->used] = 0;
}

bool is_angle_sign(unsigned char c, bool seconds)
{
    return c == k_degree || c == k_minute || (seconds && c == k_second);
}

// The segments of value i with their fraction positions.
void add_value(item_list *l, const block_parts &p, int i, double h)
{
    const ann_value_texts &v = p.v;
    // With precision type 2 the positions go 0, 400, 500 and round again, so three segments
    // without angle signs get the codes 1, 401 and 501. A degree or minute sign gets code 1 and
    // starts the cycle afresh.
    int b = 0;
    for (int s = p.first_seg[i]; s < p.first_seg[i + 1]; ++s) {
        const char *c = v.value_text + p.seg_start[s];
        const unsigned char first = (unsigned char)c[0];
        if (is_angle_sign(first, true))
            b = 0;
        add_item(l, b + 1, v.graphism, p.seg_width[s], h, c, v.value_length[s]);
        if (v.precision_type[i] == 2)
            b = is_angle_sign(first, false) ? 0 : b == 0 ? 400 : b == 400 ? 500 : 0;
    }
}

// Tolerances j and j + 1 (upper and lower) of the value whose precision
// type is given.
void add_tolerances(item_list *l, const block_parts &p, int j, int precision_type)
{
    const ann_value_texts &v = p.v;
    // b is set once for both tolerances, so the lower one goes on where the upper one stopped. An
    // upper tolerance of three segments has come back to 0, and the lower one then gets 3, 403 and
    // 503.
    int b = 0;
    for (int k = j; k < j + 2 && k < v.t; ++k)
        for (int s = p.tol_first[k]; s < p.tol_first[k + 1]; ++s) {
            const char *c = v.tolerance_text + p.tol_start[s];
            const unsigned char first = (unsigned char)c[0];
            if (is_angle_sign(first, true))
                b = 0;
            // Both tolerances of a pair take their height from the first, tolerance_height[j].
            add_item(l, b + (k == j ? 2 : 3), v.graphism, v.tolerance_width[s], v.tolerance_height[j], c,
                     v.tolerance_length[s]);
            if (precision_type == 2)
                b = is_angle_sign(first, true) ? 0 : b == 0 ? 400 : b == 400 ? 500 : 0;
        }
}

// Further chamfer values: every segment with the code, the last one (the
// chamfer sign) with the sign's code and height.
void add_chamfer_value(item_list *l, const block_parts &p, int i, int code, int sign_code)
{
    const ann_value_texts &v = p.v;
    for (int s = p.first_seg[i]; s < p.first_seg[i + 1]; ++s) {
        // A value with a single segment gives just the sign item.
        const bool last = s + 1 == p.first_seg[i + 1];
        add_item(l, last ? sign_code : code, v.graphism, p.seg_width[s], last ? sign_width() : v.value_height[i],
                 v.value_text + p.seg_start[s], v.value_length[s]);
    }
}

// The kinds passed in must all occur in k_kinds, because the slot is used as an index without a
// test.
void add_extras(item_list *l, const block_parts &p, const int *kinds, int n)
{
    for (int k = 0; k < n; ++k) {
        const int slot = slot_of(kinds[k]);
        const ann_extra_text &e = p.extra[slot];
        if (e.count > 0)
            add_item(l, k_codes[slot], e.font, e.width, e.height, e.chars, e.count);
    }
}

double max3(double a, double b, double c)
{
    return std::max(a, std::max(b, c));
}
}  // namespace

// All slots are cleared first, so on an error, or when the record has no readable items, the
// caller finds every kind absent. When a kind occurs more than once, the last item fills the slot.
int get_ann_extra_texts_catia(int offset, ann_extra_text texts[ANN_EXTRA_KINDS])
{
    for (int k = 0; k < ANN_EXTRA_KINDS; ++k) {
        texts[k].count = 0;
        texts[k].width = texts[k].height = 0;
    }
    draft_span s;
    if (fetch_draft_span(offset, 165, &s) != 0)
        return -2;
    double h = 0;
    ann_text_walk w;
    ann_text_item item;
    if (span_real4(&s, 8, &h) == 0 && start_ann_text_walk(&s, &w) == 0) {
        while (next_ann_text_item(&s, &w, &item) == 1) {
            const int slot = slot_of(item.kind);
            // item.q counts halfwords, so this is a byte position. The height factor lies 8 bytes
            // before it, the font 2 bytes and the characters 20 bytes after it.
            const int at = 2 * item.q;
            double f = 0;
            int font = 0;
            if (slot < 0 || span_real4(&s, at - 8, &f) != 0 || span_half(&s, at + 2, &font) != 0)
                continue;
            // User texts are capped like every text of the block.
            const int length = std::min(std::min(item.length, int(ANN_TEXT_CHARS)), std::max(0, s.length - at - 20));
            ann_extra_text &t = texts[slot];
            t.count = length;
            t.font = font;
            // Four characters with factor 1 and base height 3.5 measure 10.2 for the characters
            // plus 2.1 for the three gaps, 12.3 in all.
            t.width = float(length * f * k_char_width * h + (length - 1) * k_spacing * h);
            t.height = float(f * h);
            memcpy(t.chars, s.data + at + 20, size_t(length));
            t.chars[length] = 0;
        }
    }
    free_draft_span(&s);
    return 0;
}

int get_chamfer_sign_width_catia(int, float *width)
{
    *width = float(sign_width());
    return 0;
}

// Takes the wider line as the width. The height is that of the tallest stack, value, tolerances or
// side texts, since these stand next to each other along the lines.
int get_value_text_size_catia(int offset, double *width, double *height)
{
    block_parts p;
    const int r = read_parts(offset, &p);
    if (r != 0)
        return r;
    const ann_value_texts &v = p.v;
    const double g = text_gap(p);
    *width = std::max(p.line1, p.line2);
    const double *h = v.value_height;
    double e = 0;
    if (p.type == ANN_CHAMFER && v.n == 2 && p.dual)
        e = h[0] + h[1] + 2 * g;
    else if (p.type == ANN_CHAMFER && v.n == 2)
        e = max3(h[0], h[1], sign_width()) + g;
    else if (p.type == ANN_CHAMFER && v.n == 4)
        e = max3(h[0], h[2], sign_width()) + g + max3(h[1], h[3], sign_width()) + g;
    else if (p.type != ANN_CHAMFER && p.dual)
        e = h[0] + h[1] + 2 * g;
    else
        e = h[0] + g;
    // Entries 0 and 2 belong to the first tolerance of the main and of the dual pair, and each
    // stands for its whole pair.
    double t = k_raise * v.tolerance_height[0] + k_gap_share * g;
    if (v.tolerance_height[2] != 0)
        t += k_raise * v.tolerance_height[2] + k_gap_share * g;
    double tallest = std::max(e, t);
    // Each pair is a main-line kind and its counterpart on the dual line, stacked; 0 means no
    // counterpart. Kinds 3 and 14, both 3.5 high, with a gap of 2 give 11.
    const int pairs[5][2] = {{3, 14}, {10, 0}, {6, 17}, {11, 0}, {4, 15}};
    for (auto &pair : pairs) {
        double sum = 0;
        for (int kind : pair)
            if (kind != 0 && extra_height(p, kind) != 0)
                sum += extra_height(p, kind) + g;
        tallest = std::max(tallest, sum);
    }
    *height = tallest + 2 * (extra_height(p, 2) + extra_height(p, 13) + extra_height(p, 5) + extra_height(p, 16));
    return 0;
}

// Measures each line separately, then lists the items with the whole main line before the dual
// one; callers find the border in first_dual.
int build_value_text_items_catia(int offset, ann_text_items *out)
{
    block_parts p;
    const int r = read_parts(offset, &p);
    if (r != 0)
        return r;
    const ann_value_texts &v = p.v;
    const double g = text_gap(p);
    const double *h = v.value_height;
    out->width1 = p.line1;
    out->width2 = p.line2;
    double v1 = h[0], v2 = 0;
    if (p.type == ANN_CHAMFER) {
        if (v.n == 2 && !p.dual)
            v1 = max3(h[0], h[1], sign_width());
        else if (v.n == 2)
            v2 = h[1];
        else if (v.n == 4)
            v1 = max3(h[0], h[2], sign_width()), v2 = max3(h[1], h[3], sign_width());
    } else {
        // A value with precision type 2 is written as a fraction and needs 2.5 times its height:
        // 3.5 becomes 8.75.
        v1 = v.precision_type[0] == 2 ? k_raise * h[0] : h[0];
        if (p.dual)
            v2 = v.precision_type[1] == 2 ? k_raise * h[1] : h[1];
    }
    // With tolerance height 2 and gap 2 this gives 5.1, and 12.75 when the precision type is 2.
    double t1 = (k_raise * v.tolerance_height[0] + k_gap_share * g) * (v.precision_type[0] == 2 ? k_raise : 1);
    double t2 = 0;
    if (p.dual)
        t2 = (k_raise * v.tolerance_height[2] + k_gap_share * g) * (v.precision_type[1] == 2 ? k_raise : 1);
    double l1 = std::max(v1, t1), l2 = std::max(v2, t2);
    for (int kind : {3, 10, 11, 6, 4})
        l1 = std::max(l1, double(extra_height(p, kind)));
    for (int kind : {14, 17, 15})
        l2 = std::max(l2, double(extra_height(p, kind)));
    out->height1 = l1 + 3 * (extra_height(p, 2) + extra_height(p, 5));
    out->height2 = l2 + 3 * (extra_height(p, 13) + extra_height(p, 16));
    // add_item appends at count and only ever raises cut, so both need their start values here;
    // cut takes over what the value texts already report.
    out->count = 0;
    out->cut = v.cut;
    out->first_dual = ANN_NO_DUAL_ITEM;
    item_list l = {out, 0};
    out->text[0] = 0;
    if (v.n > 0)
        add_value(&l, p, 0, h[0]);
    add_tolerances(&l, p, 0, v.precision_type[0]);
    const int line1_kinds[] = {10, 11, 3, 4, 6, 2, 5};
    add_extras(&l, p, line1_kinds, 7);
    if (p.dual) {
        // This is the index of the first item on the dual line, equal to the final count if
        // nothing follows.
        out->first_dual = out->count;
        if (v.n > 1)
            add_value(&l, p, 1, h[1]);
        add_tolerances(&l, p, 2, v.precision_type[1]);
        const int line2_kinds[] = {14, 15, 17, 13, 16};
        add_extras(&l, p, line2_kinds, 5);
        if (p.type == ANN_CHAMFER && v.n == 4) {
            add_chamfer_value(&l, p, 2, 101, 117);
            add_chamfer_value(&l, p, 3, 201, 217);
        }
    } else if (v.n == 2) {
        add_chamfer_value(&l, p, 1, 101, 117);
    }
    return 0;
}

// Counts from the segment tables without building items, so the limit ANN_TEXT_ITEMS doesn't
// apply. One value segment, two tolerances of one segment each and one user text give 4. The count
// stays 0 on an error.
int count_ann_texts_catia(int offset, int *count)
{
    *count = 0;
    ann_value_texts v;
    int r = build_value_texts_catia(offset, &v);
    if (r != 0)
        return r - 10;
    int slots[ANN_SUBTEXT_SLOTS];
    if ((r = get_ann_subtext_kinds_catia(offset, slots)) != 0)
        return r - 20;
    int n = 0;
    for (int i = 0; i < v.n; ++i)
        n += v.value_segments[i];
    for (int j = 0; j < v.t; ++j)
        n += v.tolerance_segments[j];
    for (int k = 0; k < ANN_SUBTEXT_SLOTS; ++k)
        n += slots[k] == 2 ? 1 : 0;
    *count = n;
    return 0;
}
