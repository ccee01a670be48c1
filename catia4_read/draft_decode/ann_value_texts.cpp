// Sub-record 164 of an annotation decoded into its values and tolerances,
// and the value and tolerance texts built from them segment by segment.
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/draft_decode/ann_values.h"

#include <cmath>
#include <cstring>

namespace {
// Fractions of a text height: the width of a character, the gap between two characters, and the
// height of tolerance texts against their value. At height 3.5 they give 2.55, 0.7 and 2.45.
const double k_char_width = 0.7285714, k_spacing = 0.2, k_tolerance_height = 0.7;
const char k_chamfer_sign = char(164);

// The reference direction of the chain being read: set by its first member,
// forgotten whenever an element that is no chain member (the owner of the
// next chain among them) is read.
struct chain_reference {
    int set;
    // The unit direction of the chain's first member, meaningful only while set is 1.
    double x, y;
};
// This state lasts between calls of get_chain_value_sign_catia, so its answers depend on call
// order: a chain's first member must be read before the others, with no element outside the chain
// in between.
chain_reference g_chain_reference = {0, 0, 0};

// The entries are 16 bytes each and start right after the n value blocks. The pair number and kind
// of an entry decide where it goes, so the order of entries does not matter, and a limit with no
// entry keeps the 0 the caller put there.
int read_tolerances(const draft_span *s, int t_raw, int n, ann_values *out)
{
    const int first = ann_value_block_at(s, n);
    // One entry serves one pair, otherwise two entries make a pair: 4 entries allow the numbers 1
    // and 2. The check against pairs also keeps number - 1 inside the arrays.
    const int pairs = t_raw == 1 ? 1 : t_raw / 2;
    for (int j = 0; j < t_raw; ++j) {
        const int at = first + 16 * j;
        int number = 0, kind = 0;
        double v = 0;
        if (span_half(s, at + 2, &number) != 0 || span_byte(s, at + 4, &kind) != 0 || span_real8(s, at + 8, &v) != 0)
            return SPAN_SHORT;
        if (number < 1 || number > pairs)
            return -6;
        if (t_raw == 1) {
            // One entry is a symmetric tolerance of value 1.
            out->upper[0] = std::fabs(v);
            // The sign and the kind of the single entry are ignored: both -0.1 and 0.1 give an
            // upper limit of 0.1 and a lower one of -0.1.
            out->lower[0] = -std::fabs(v);
        } else if (kind == 1 || kind == 7) {
            out->upper[number - 1] = v;
        } else if (kind == 2 || kind == 8) {
            out->lower[number - 1] = v;
        } else {
            return -6;
        }
    }
    return 0;
}

// A text under construction with its segment limit.
struct text_builder {
    char *chars;
    int length;
    int *counts;
    double *widths;
    int segments, max_segments;
    // Points to the flag in the result, which the value and tolerance builders share. It is only
    // ever set here, so one text left out of either marks the whole result.
    int *cut;
};

// Appends a number text (sign_char 0: its own minus sign kept) as the next
// segments; the first segment takes the sign. A text that would overflow
// the characters or segments is left out whole, and the cut is marked.
// Returns the segments added.
int append_number(text_builder *b, const ann_number_text &n, char sign_char, double h, int keep_empty_first)
{
    const char *c = n.chars;
    int len = n.length;
    char sign = sign_char;
    // The minus is taken off the digits and replaces the sign asked for, so it is written once:
    // with '+', "-5" stays "-5" and "5" becomes "+5".
    if (len > 0 && c[0] == '-') {
        sign = '-';
        ++c;
        --len;
    }
    int counts[ANN_NUMBER_SEGMENTS + 1];
    int k = 0;
    // Empty segments are dropped, except the first when the caller wants it kept as a place for
    // the sign.
    for (int s = 0; s < n.segments; ++s)
        if (n.count[s] > 0 || (s == 0 && keep_empty_first))
            counts[k++] = n.count[s];
    // A sign needs a segment to be counted in, so an empty one is made when none is left.
    if (k == 0 && sign != 0)
        counts[k++] = 0;
    if (sign != 0)
        counts[0] += 1;
    const int total = len + (sign != 0 ? 1 : 0);
    // Both limits are tested before anything is written, so a text that does not fit leaves the
    // builder unchanged and a shorter one after it can still be added.
    if (b->length + total > ANN_TEXT_CHARS || b->segments + k > b->max_segments) {
        *b->cut = 1;
        return 0;
    }
    if (sign != 0)
        b->chars[b->length++] = sign;
    memcpy(b->chars + b->length, c, size_t(len));
    b->length += len;
    b->chars[b->length] = 0;
    for (int s = 0; s < k; ++s) {
        b->counts[b->segments] = counts[s];
        b->widths[b->segments] = ann_segment_width(counts[s], h);
        ++b->segments;
    }
    return k;
}

// The sign is a segment of its own, one character wide, under the same limits and cut flag as the
// numbers.
int append_chamfer_sign(text_builder *b, double h)
{
    if (b->length + 1 > ANN_TEXT_CHARS || b->segments + 1 > b->max_segments) {
        *b->cut = 1;
        return 0;
    }
    b->chars[b->length++] = k_chamfer_sign;
    b->chars[b->length] = 0;
    b->counts[b->segments] = 1;
    b->widths[b->segments] = k_char_width * h;
    ++b->segments;
    return 1;
}

int format_value(double v, int code, int precision_type, double precision, int separator, int angular,
                 ann_number_text *n)
{
    return angular ? format_angle_catia(v, code, precision_type, precision, separator, n)
                   : format_number_catia(v, code, precision_type, precision, separator, n);
}
}  // namespace

double ann_segment_width(int n, double h)
{
    // n characters have n - 1 gaps between them: 3 characters at height 1 take 2.186 + 0.4 =
    // 2.586. An empty segment has width 0, not a negative gap.
    return n > 0 ? n * k_char_width * h + (n - 1) * k_spacing * h : 0;
}

int get_ann_values_catia(int offset, ann_values *out)
{
    draft_span s;
    if (fetch_draft_span(offset, 164, &s) != 0)
        return -2;
    int n = 0, t = 0, r = 0;
    // Both counts are checked before they index the arrays. The tolerance count may be 0, 1 or
    // even, so 3 gives -5.
    if (span_byte(&s, 3, &n) != 0 || span_byte(&s, 5, &t) != 0)
        r = SPAN_SHORT;
    else if (n > ANN_MAX_VALUES)
        r = -4;
    else if (t > ANN_MAX_TOLERANCES || (t != 1 && t != 2 * (t / 2)))
        r = -5;
    if (r != 0) {
        free_draft_span(&s);
        return r;
    }
    out->n = n;
    // A single symmetric entry is reported as two tolerances because it fills an upper and a lower
    // limit. The raw count t is still what read_tolerances needs to walk the entries.
    out->t = t == 1 ? 2 : t;
    for (int k = 0; k < ANN_MAX_VALUES; ++k)
        out->upper[k] = out->lower[k] = 0;
    // Without values graphism is not written, so a caller that uses it then must have set it
    // beforehand.
    if (n > 0 && span_half(&s, 30, &out->graphism) != 0)
        r = SPAN_SHORT;
    for (int k = 0; k < n && r == 0; ++k) {
        const int at = ann_value_block_at(&s, k);
        double factor = 0;
        int sub_unit = 0;
        if (span_real8(&s, at, &out->value[k]) != 0 || span_real8(&s, at + 8, &out->precision[k]) != 0 ||
            span_real4(&s, at + 16, &factor) != 0 || span_half(&s, at + 20, &out->format[k]) != 0 ||
            span_byte(&s, at + 25, &out->precision_type[k]) != 0 || span_byte(&s, at + 26, &sub_unit) != 0) {
            r = SPAN_SHORT;
            break;
        }
        out->height_factor[k] = float(factor);
        // For formats 6 and 8 the sub-unit decides the final code: 1, 2 and 3 give 6, 7 and 8, so
        // format 6 with sub-unit 2 becomes 7. Any other sub-unit leaves the format as read.
        if ((out->format[k] == 6 || out->format[k] == 8) && sub_unit >= 1 && sub_unit <= 3)
            out->format[k] = 5 + sub_unit;
    }
    if (r == 0) {
        int type = 0, subtype = 0;
        if (get_ann_type_catia(offset, &type, &subtype) != 0) {
            out->separator = out->dual_separator = 1;
        } else {
            // Failing to find the separators is not an error: both fall back to 1 and the
            // tolerances are still read.
            if (get_decimal_separators_catia(offset, type, &out->separator, &out->dual_separator) != 0)
                out->separator = out->dual_separator = 1;
            r = read_tolerances(&s, t, n, out);
        }
    }
    free_draft_span(&s);
    return r;
}

int get_ann_chamfer_type_catia(int offset, int *measure_type)
{
    int type = 0, subtype = 0;
    if (get_ann_type_catia(offset, &type, &subtype) != 0)
        return -2;
    if (type != ANN_CHAMFER)
        return -3;
    ann_values v;
    const int r = get_ann_values_catia(offset, &v);
    if (r != 0)
        return r - 10;
    int n = v.n, dual = 0;
    const int rd = get_ann_dual_flag_catia(offset, &dual);
    // Two values with the dual flag are one measure and its dual, so they count as a single value.
    if (rd == 0 && n == 2 && dual == 1)
        n = 1;
    if (n == 1 || n == 0) {
        *measure_type = 1;
    } else {
        *measure_type = 2;
        // The first value is tested first, so an angle there gives 4 whatever follows. The second
        // measure is looked up at value 1 when there are two values and at value 2 when there are
        // more.
        if (is_ann_angular_format(v.format[0]))
            *measure_type = 4;
        else if (is_ann_angular_format(v.format[n == 2 ? 1 : 2]))
            *measure_type = 3;
    }
    // The measure type is written even when the dual flag could not be read; the return code then
    // reports that failure, less 20.
    return rd != 0 ? rd - 20 : 0;
}

// Codes 2 and 7 select separator 2, any other code 1. A dual code of 0 means no dual value and
// stays 0: codes 7 and 0 give 2 and 0.
int decimal_separator_catia(int code, int dual_code, int *separator, int *dual_separator)
{
    *separator = code == 2 || code == 7 ? 2 : 1;
    *dual_separator = dual_code == 0 ? 0 : dual_code == 2 || dual_code == 7 ? 2 : 1;
    return 0;
}

int get_decimal_separators_catia(int offset, int type, int *separator, int *dual_separator)
{
    *separator = *dual_separator = 0;
    draft_span s;
    if (fetch_draft_span(offset, 164, &s) != 0)
        return -2;
    int dual = 0, r = 0;
    if (get_ann_dual_flag_catia(offset, &dual) != 0)
        r = -4;
    // A sub-record of 8 bytes or less is taken as having no value block: the result is 0 with both
    // separators left at 0.
    if (r == 0 && s.length > 8) {
        int code = 0, dual_code = 0;
        if (span_half(&s, ann_value_block_at(&s, 0) + 20, &code) != 0)
            r = SPAN_SHORT;
        else if (dual && span_half(&s, ann_value_block_at(&s, type == ANN_CHAMFER ? 2 : 1) + 20, &dual_code) != 0)
            r = SPAN_SHORT;
        else
            decimal_separator_catia(code, dual ? dual_code : 0, separator, dual_separator);
    }
    free_draft_span(&s);
    return r;
}

// The side of a linear chain member comes from comparing its direction with that of the chain's
// first member: 2 for the same direction, 1 for the opposite. An angular member gives its stored
// code and neither uses nor changes the reference.
int get_chain_value_sign_catia(int offset, int *side)
{
    int position = 0;
    const int rp = get_ann_chain_pos_catia(offset, &position);
    if (rp != 0)
        return rp - 10;
    if (position == 0 || position == 4) {
        g_chain_reference.set = 0;
        *side = 2;
        return 0;
    }
    draft_span s;
    if (fetch_draft_span(offset, 163, &s) != 0)
        return -2;
    int type = 0, subtype = 0, r = get_ann_type_catia(offset, &type, &subtype);
    int code = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (r != 0) {
        r -= 20;
    } else if (span_byte(&s, 1, &code) != 0) {
        r = SPAN_SHORT;
    } else if (type == ANN_ANGULAR) {
        *side = code;
    } else if (span_real8(&s, 8, &x1) != 0 || span_real8(&s, 16, &y1) != 0 || span_real8(&s, 24, &x2) != 0 ||
               span_real8(&s, 32, &y2) != 0) {
        r = SPAN_SHORT;
    } else {
        // The direction runs from the second point to the first, and code 1 reverses it. Points
        // (0,0) and (10,0) give (-1,0) with code 0 and (1,0) with code 1; against a reference of
        // (1,0) that is side 1 and side 2.
        double dx = x1 - x2, dy = y1 - y2;
        if (code == 1)
            dx = -dx, dy = -dy;
        const double len = std::hypot(dx, dy);
        // Unit length makes the tolerance of 0.0001 below independent of the size of the
        // dimension. Coinciding points are left at (0,0) to avoid dividing by zero.
        if (len > 0)
            dx /= len, dy /= len;
        const chain_reference &c = g_chain_reference;
        if (position == 1) {
            g_chain_reference = {1, dx, dy};
            *side = 2;
        } else if (c.set && std::fabs(dx - c.x) < 0.0001 && std::fabs(dy - c.y) < 0.0001) {
            *side = 2;
        } else if (c.set && std::fabs(dx + c.x) < 0.0001 && std::fabs(dy + c.y) < 0.0001) {
            *side = 1;
        } else {
            // The direction is neither parallel nor opposite to the reference, or no first member
            // has been read since the reference was last cleared.
            r = -3;
        }
    }
    free_draft_span(&s);
    return r;
}

// Values and tolerances go into two separate texts, each with its segment counts, widths and
// heights. A nonzero return can leave the result partly filled, since values are stored as they
// are formatted.
int build_value_texts_catia(int offset, ann_value_texts *out)
{
    memset(out, 0, sizeof *out);
    draft_span s165;
    if (fetch_draft_span(offset, 165, &s165) != 0)
        return -2;
    // The base text height, which each value's height factor multiplies.
    double base = 0;
    const int rb = span_real4(&s165, 8, &base);
    free_draft_span(&s165);
    if (rb != 0)
        return SPAN_SHORT;
    ann_values v;
    // Cleared first because get_ann_values_catia leaves some fields unwritten, graphism among them
    // when there are no values.
    memset(&v, 0, sizeof v);
    int r = get_ann_values_catia(offset, &v);
    if (r != 0)
        return r - 10;
    int type = 0, subtype = 0, dual = 0;
    if ((r = get_ann_type_catia(offset, &type, &subtype)) != 0)
        return r - 20;
    if ((r = get_ann_dual_flag_catia(offset, &dual)) != 0)
        return r - 30;
    out->n = v.n;
    out->t = v.t;
    out->graphism = v.graphism;
    const bool chamfer = type == ANN_CHAMFER;
    // True for a chamfer whose last value ends with the chamfer sign: four values, or two that are
    // not a value and its dual.
    bool sign_pending = chamfer && (v.n == 4 || (v.n == 2 && !dual));
    text_builder b = {out->value_text, 0, out->value_length, out->value_width, 0, ANN_VALUE_SEGMENTS, &out->cut};
    for (int i = 0; i < v.n; ++i) {
        const double h = v.height_factor[i] * base;
        int separator = v.separator;
        if (chamfer && v.n == 4)
            separator = i < 2 ? v.separator : v.dual_separator;
        else if (chamfer && v.n == 2 && i == 1 && dual)
            separator = v.dual_separator;
        else if (!chamfer && i > 0)
            separator = v.dual_separator;
        const int angular = type == ANN_ANGULAR || (chamfer && is_ann_angular_format(v.format[i]));
        ann_number_text n;
        r = format_value(v.value[i], v.format[i], v.precision_type[i], v.precision[i], separator, angular, &n);
        if (r != 0)
            return r - 40;
        // Chained values take no sign: what selects one is not known.
        int added = append_number(&b, n, 0, h, 0);
        // The characters have been copied into the builder, so the number text can be released
        // before the next value.
        free_ann_number_text(&n);
        // With four values the third gets a sign here and the fourth gets one below, so two signs
        // are written in all.
        if (chamfer && v.n == 4 && i == 2)
            added += append_chamfer_sign(&b, h);
        if (sign_pending && i == v.n - 1) {
            added += append_chamfer_sign(&b, h);
            sign_pending = false;
        }
        out->precision_type[i] = v.precision_type[i];
        // The count includes any chamfer sign, as a segment after the number's own. A number left
        // out for lack of room adds 0, and the loop goes on to the next value.
        out->value_segments[i] = added;
        out->value_height[i] = h;
    }
    text_builder tb = {out->tolerance_text,    0,        out->tolerance_length, out->tolerance_width, 0,
                       ANN_TOLERANCE_SEGMENTS, &out->cut};
    for (int j = 0; j < v.t; ++j) {
        // Tolerances come in pairs, upper before lower: j = 0 and 1 belong to the first value, 2
        // and 3 to the second, and each takes format, precision and height from its value.
        const int value = j / 2;  // value number - 1
        const double h = k_tolerance_height * v.height_factor[value] * base;
        const int separator = value == 0 ? v.separator : v.dual_separator;
        const int angular = type == ANN_ANGULAR || (chamfer && is_ann_angular_format(v.format[value]));
        const double x = j % 2 == 0 ? v.upper[value] : v.lower[value];
        ann_number_text n;
        r = format_value(x, v.format[value], v.precision_type[value], v.precision[value], separator, angular, &n);
        if (r != 0)
            return r - 40;
        // Every tolerance shows its sign: "+" unless the number is negative.
        out->tolerance_segments[j] = append_number(&tb, n, '+', h, 1);
        // The reduced height, 0.7 of the value's, which the segment widths were also computed
        // with.
        out->tolerance_height[j] = h;
        free_ann_number_text(&n);
    }
    return 0;
}
