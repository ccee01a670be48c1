// The value sections of sub-record 161 read at the positions the
// annotation's optional items give them: text parameters, symbol values,
// frame values, text spacing and the extra component of a curvilinear
// length.
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_sub_records.h"

namespace {
// Sub-record 161 with its section starts, read by section index.
struct sections_161 {
    draft_span s;
    ann_sections at;
    int failed;  // set by the first read outside the sub-record
};

// A nonzero return leaves nothing to close. A header whose sections cannot be read is not refused
// here: it sets failed, the span stays open, and close_161 later turns the result into SPAN_SHORT.
int open_161(int offset, sections_161 *v)
{
    v->failed = 0;
    v->at = ann_sections{};
    if (fetch_draft_span(offset, 161, &v->s) != 0)
        return -2;
    if (ann_value_sections(&v->s, &v->at) != 0)
        v->failed = 1;
    return 0;
}

// A read outside the sub-record gives 0 and sets failed, which no later read clears. The readers
// can therefore take a whole row of cells without a test after each, as long as they end through
// close_161.
double real_at(sections_161 *v, int k)
{
    double x = 0;
    if (span_real4(&v->s, 4 * (v->at.w + k), &x) != 0)
        v->failed = 1;
    return x;
}

int half_at(sections_161 *v, int k)
{
    int x = 0;
    if (span_half(&v->s, 2 * (v->at.h + k), &x) != 0)
        v->failed = 1;
    return x;
}

int byte_at(sections_161 *v, int k)
{
    int x = 0;
    if (span_byte(&v->s, v->at.b + k, &x) != 0)
        v->failed = 1;
    return x;
}

// Half-word 1: the size of section 2.
int section2_size(sections_161 *v)
{
    int x = 0;
    if (span_half(&v->s, 2, &x) != 0)
        v->failed = 1;
    return x;
}

// Ends a reader: the code, or SPAN_SHORT when a read fell outside.
int close_161(sections_161 *v, int r)
{
    free_draft_span(&v->s);
    // A reader's own code wins over SPAN_SHORT. Outputs may already hold zeros from failed reads
    // by then, so they count only when the result is 0.
    return r == 0 && v->failed ? SPAN_SHORT : r;
}

int symbol_class(int code)
{
    static const int k_classes[14] = {0, 2, 3, 3, 3, 1, 1, 1, 1, 3, 3, 3, 2, 2};
    // The table has 14 entries and no range check, so callers bring the code into 0 to 13 first.
    // Code 1 gives class 2, code 9 class 3.
    return k_classes[code];
}

// Layout flags, type and standard, the common start of several readers:
// 0 or the failing call's code with its offset.
int layout_type_standard(int offset, ann_layout_flags *f, int *type, int *subtype, int *standard)
{
    // The steps of 10 tell which call failed: a -2 from the flags comes back as -12, from the type
    // as -22, from the standard as -32.
    int r = get_ann_layout_flags_catia(offset, f);
    if (r != 0)
        return r - 10;
    if ((r = get_ann_type_catia(offset, type, subtype)) != 0)
        return r - 20;
    if ((r = get_ann_std_catia(offset, standard)) != 0)
        return r - 30;
    return 0;
}
// The terms of the position formulas: type and subtype, ANSI, N (not a
// chamfer), X (any sub-text) and the layout flags.
struct layout_terms {
    // Plain integers, because the formulas multiply by them: a term that is 0 drops its optional
    // cells from the position.
    int t, st, ansi, n, x, g, u, tl, l, c, fr, a, bv;
};

int read_layout_terms(int offset, layout_terms *k)
{
    ann_layout_flags f;
    int standard = 0;
    const int r = layout_type_standard(offset, &f, &k->t, &k->st, &standard);
    if (r != 0)
        return r;
    k->ansi = standard == ANN_STD_ANSI ? 1 : 0;
    k->n = k->t != ANN_CHAMFER ? 1 : 0;
    // x only tells whether there is any sub-text, while a and bv keep the values of the layout
    // flags and are multiplied by 2 where they move a position.
    k->x = f.first_subtexts > 0 || f.second_subtexts > 0 ? 1 : 0;
    k->g = f.second_group, k->u = f.dual, k->tl = f.curvilinear_length, k->l = f.link;
    k->c = f.category, k->fr = f.frame, k->a = f.first_subtexts, k->bv = f.second_subtexts;
    return 0;
}
}  // namespace

// The category and frame flags select one of four cell layouts. Each branch sets the point, the
// codes and the base byte b for the five single-byte codes, and an entry its layout does not have
// is set to 0.
int get_ann_text_params_catia(int offset, int type, double point[3], int codes[3], int *position_code, int *fourth_code,
                              int *direction_ref, int *orientation_mode, int *writing_code)
{
    sections_161 v;
    if (open_161(offset, &v) != 0)
        return -2;
    int c = 0, category = 0, frame = 0, frame_code = 0, standard = 0;
    int r = get_ann_desc_flags_catia(offset, type, 0, 0, &c, &category, &frame, &frame_code);
    // The offsets are this reader's own: 10 for the description flags and 20 for the standard,
    // where the readers built on layout_type_standard use 30 for the standard.
    if (r != 0)
        return close_161(&v, r - 10);
    if ((r = get_ann_std_catia(offset, &standard)) != 0)
        return close_161(&v, r - 20);
    int b = 0;
    if (c && frame) {
        point[0] = real_at(&v, 11), point[1] = real_at(&v, 3), point[2] = real_at(&v, 2);
        codes[0] = half_at(&v, 3), codes[1] = half_at(&v, 0), codes[2] = half_at(&v, 2);
        b = 13;
    } else if (c) {
        point[0] = real_at(&v, 10), point[1] = 0, point[2] = real_at(&v, 2);
        codes[0] = half_at(&v, 1), codes[1] = 0, codes[2] = half_at(&v, 0);
        b = 10;
    } else if (frame) {
        point[0] = real_at(&v, 7), point[1] = real_at(&v, 0), point[2] = 0;
        codes[0] = half_at(&v, 2), codes[1] = half_at(&v, 0), codes[2] = 0;
        b = 12;
    } else {
        point[0] = real_at(&v, 6), point[1] = 0, point[2] = 0;
        codes[0] = half_at(&v, 0), codes[1] = 0, codes[2] = 0;
        b = 9;
    }
    // ANSI moves all five byte codes two places down and DIN one up. With neither category nor
    // frame under ANSI, b is 9 - 2 = 7: position code at B(7), fourth code B(6), direction B(8),
    // orientation B(4), writing code B(11), or B(12) for a text with leader.
    b += standard == ANN_STD_ANSI ? -2 : standard == ANN_STD_DIN ? 1 : 0;
    *fourth_code = byte_at(&v, b - 1);
    *position_code = byte_at(&v, b);
    *direction_ref = byte_at(&v, b + 1);
    *orientation_mode = byte_at(&v, b - 3);
    *writing_code = byte_at(&v, b + (type == ANN_TEXT_LEADER ? 5 : 4));
    return close_161(&v, 0);
}

// Three positions are worked out first, then read: x for the half-word codes, y for the scale and
// z for the length and the two further reals. Optional items shift them through q, m and o, the
// type adds its base, and radius and diameter add corrections afterwards.
int get_ann_symbol_size_catia(int offset, int *code1, int *code2, int *code3, int *class1, int *class2, int *class3,
                              int *symbol_int, int *symbol_int_copy, int *constant, double *real_c, double *real_d,
                              double *length, double *scale)
{
    sections_161 v;
    if (open_161(offset, &v) != 0)
        return -2;
    layout_terms k;
    if (const int r = read_layout_terms(offset, &k))
        return close_161(&v, r);
    const int t = k.t, st = k.st, ansi = k.ansi, n = k.n, g = k.g, u = k.u, tl = k.tl, l = k.l;
    // q counts the half-words that optional items put before the symbol codes, m the reals before
    // the scale, and o those before the length. A non-ANSI distance with no options has all three
    // at 0, so code1 is H(3), the scale F(13), the length F(24), real_d F(25) and real_c F(26).
    const int q = k.c + k.x + 2 * k.fr + 2 * u + n * g;
    const int m = k.fr + 4 * k.c + 8 * tl - 2 * tl * ansi + 5 * u + k.x + 2 * k.a + 2 * k.bv + 2 * u * (1 - n) + n * g;
    // The last term takes back the n * g contained in m, so a second group without a link moves
    // the scale by one real but leaves the length where it was.
    const int o = m + 3 * l + 5 * n * g * l - n * g;
    int x = q + 3, y = 0, z = 0;
    switch (t) {
    case ANN_DISTANCE:
    case ANN_LENGTH:
        y = m + 13, z = o + 25 - ansi;
        break;
    case ANN_ANGULAR:
        y = m + 12, z = o + 24 - ansi;
        break;
    case ANN_RADIUS:
    case ANN_CHAMFER:
        y = m + 15, z = o + 27 - ansi;
        break;
    case ANN_DIAMETER:
        y = m + 16, z = o + 28 - ansi;
        break;
    case ANN_TEXT_LEADER:
        y = m + 2, z = o + 14 - ansi;
        break;
    default:
        return close_161(&v, -4);
    }
    const int s2 = section2_size(&v);
    // The two radius corrections add up: with a section 2 of size 2 and plot type 4, x moves by 3
    // and both y and z by 9.
    if (t == ANN_RADIUS) {
        if (s2 == 2)
            x += 1, y += 3, z += 3;
        int plot4 = 0;
        if (is_ann_plot_type4_catia(offset, &plot4) != 0)
            return close_161(&v, -5);
        if (plot4)
            x += 2, y += 6, z += 6;
    } else if (t == ANN_DIAMETER) {
        // Subtype 6 takes the shift whatever the size of section 2. The size is tested only for
        // the other subtypes, so the shift is never applied twice.
        if (st == 6) {
            x += 1, y += 3, z += 3;
            if (u == 1)
                y += 2, z += 2;
        } else if (s2 == 2) {
            x += 1, y += 3, z += 3;
        }
    }
    *code1 = half_at(&v, x);
    // A chamfer repeats its first code. Otherwise the second group's code lies three half-words
    // before the first one, and x must already hold its corrections here.
    if (t == ANN_CHAMFER) {
        *code2 = *code1;
    } else if (g) {
        *code2 = half_at(&v, x - 3);
    } else {
        *code2 = 0;
        *class2 = 0;
    }
    // With a link the third code sits between the first code and the symbol integer, which pushes
    // the integer from H(x + 1) to H(x + 2).
    if (l) {
        *code3 = half_at(&v, x + 1);
        *symbol_int = half_at(&v, x + 2);
    } else {
        *code3 = 0;
        *class3 = 0;
        *symbol_int = half_at(&v, x + 1);
    }
    *scale = real_at(&v, y);
    *length = real_at(&v, z - 1);
    *real_d = real_at(&v, z);
    *real_c = real_at(&v, z + 1);
    // Codes outside the table are read as the plain symbols.
    if (*code1 < 0 || *code1 > 13)
        *code1 = 1;
    if (*code2 < 0 || *code2 > 13)
        *code2 = 1;
    // The fallback differs from the other two: 9 falls in class 3, while 1 falls in class 2. All
    // three codes must be settled before symbol_class indexes its table with them.
    if (*code3 < 0 || *code3 > 13)
        *code3 = 9;
    *class1 = symbol_class(*code1);
    if (g)
        *class2 = symbol_class(*code2);
    if (l)
        *class3 = symbol_class(*code3);
    *symbol_int_copy = *symbol_int;
    *constant = 1;
    return close_161(&v, 0);
}

int get_ann_frame_values_catia(int offset, int *frame_code, int *value_frame, int *dual_frame, int *third_frame,
                               double *thickness, int *contour_colour, int *interior_colour)
{
    sections_161 v;
    if (open_161(offset, &v) != 0)
        return -2;
    ann_layout_flags f;
    int t = 0, st = 0, standard = 0, category = 0, code = 0;
    int r = get_ann_layout_flags_catia(offset, &f);
    if (r != 0)
        return close_161(&v, r - 10);
    if (get_ann_type_catia(offset, &t, &st) != 0)
        return close_161(&v, -4);
    // The category and frame flags are handed over as outputs here, so the positions below use
    // what this call gives. Its failure does not stop the reader: the standard is still asked for,
    // and if both fail the code is -50.
    if (get_ann_desc_flags_catia(offset, t, st, f.dual, &f.category, &category, &f.frame, &code) != 0)
        r -= 20;
    if (get_ann_std_catia(offset, &standard) != 0)
        r -= 30;
    if (r != 0)
        return close_161(&v, r);
    // The frame codes are consecutive bytes from o. With the category flag under a standard other
    // than ANSI, o is 6: value frame B(6), dual frame B(7), third frame B(8). The category also
    // moves the thickness from F(0) to F(2).
    const int o = f.category + (standard == ANN_STD_ANSI ? 3 : 5);
    *value_frame = byte_at(&v, o);
    *dual_frame = f.dual ? byte_at(&v, o + 1) : 0;
    *third_frame = 0;
    if (t == ANN_CHAMFER) {
        draft_span s164;
        if (fetch_draft_span(offset, 164, &s164) != 0)
            return close_161(&v, -2);
        int n = 0;
        if (span_half(&s164, 2, &n) != 0)
            v.failed = 1;
        free_draft_span(&s164);
        // Only a chamfer has a third frame, and only when sub-record 164 gives 4, or gives 2 while
        // no dual frame code was found. Every other case keeps the 0 set above.
        if (n == 4 || (n == 2 && *dual_frame == 0))
            *third_frame = byte_at(&v, o + 2);
    }
    *thickness = real_at(&v, 2 * f.category);
    *contour_colour = half_at(&v, 0);
    *interior_colour = half_at(&v, 1);
    *frame_code = code;
    return close_161(&v, 0);
}

// Four positions are built up and then read: k1 the side gap, k2 the value gap, k3 the byte of the
// group side and k4 the group gap. Type and standard give the bases, d counts the bytes and ff and
// h the reals that optional items insert.
int get_ann_text_spacing_catia(int offset, float *value_gap, float *side_gap, float *group_gap, int *group_side)
{
    sections_161 v;
    if (open_161(offset, &v) != 0)
        return -2;
    layout_terms k;
    int r = read_layout_terms(offset, &k);
    if (r != 0)
        return close_161(&v, r);
    const int t = k.t, st = k.st, ansi = k.ansi, n = k.n, g = k.g, u = k.u, tl = k.tl, l = k.l, c = k.c;
    const int a = k.a, bv = k.bv, x_flag = k.x;
    // For a non-ANSI distance whose only option is a second group, d is 6, ff 0 and h 1, which
    // gives k1 = 7, k2 = 15, k3 = 44 and k4 = 20.
    const int d = 3 * k.fr + c + 2 * tl + 2 * a + 6 * u + 2 * bv + 2 * u * (1 - n) + (u && c ? 1 : 0) + 6 * n * g +
                  2 * l + (g && l ? 5 : 0) - (ansi && u ? 1 : 0);
    const int ff = k.fr + 4 * c + 8 * tl - 2 * tl * ansi;
    const int h = ff + 5 * u + x_flag + 2 * a + 2 * bv + 2 * u * (1 - n) + n * g + 4 * l;
    int k1 = 0, k2 = 0, k3 = 0, k4 = 0;
    switch (t) {
    case ANN_DISTANCE:
    case ANN_LENGTH:
        k1 = ff + 7, k2 = h + 14, k3 = ansi ? d + 31 : d + 38, k4 = ansi ? h + 18 : h + 19;
        break;
    case ANN_ANGULAR:
        k1 = ff + 7, k2 = h + 13, k3 = ansi ? d + 31 : d + 38, k4 = ansi ? h + 17 : h + 18;
        break;
    case ANN_RADIUS:
        k1 = ff + 9, k2 = h + 16, k3 = ansi ? d + 33 : d + 36, k4 = ansi ? h + 20 : h + 21;
        break;
    case ANN_DIAMETER:
        k1 = ff + 9, k2 = h + 17, k3 = ansi ? d + 33 : d + 40, k4 = ansi ? h + 21 : h + 22;
        break;
    // The chamfer's value gap is counted from ff, not h, so dual values, sub-texts and links do
    // not move it.
    case ANN_CHAMFER:
        k1 = ff + 7, k2 = ff + 16, k3 = ansi ? d + 24 : d + 31, k4 = ansi ? h + 20 : h + 21;
        break;
    default:
        return close_161(&v, -4);
    }
    const int s2 = section2_size(&v);
    if (t == ANN_RADIUS) {
        int plot4 = 0;
        if (is_ann_plot_type4_catia(offset, &plot4) != 0)
            return close_161(&v, -6);
        if (plot4) {
            k2 += 6, k4 += 6;
            // Under the ANSI standard the group position stays: its base
            // already differs there.
            if (!ansi)
                k3 += 2;
        }
        // The side gap moves only in this case. Plot type 4 then adds 6 to k1 on top of the 5, so
        // a radius without dual value or second sub-texts goes from ff + 9 to ff + 20.
        if (s2 == 2)
            k3 += 1, k1 += 6 * plot4 + 5 + 5 * u + 2 * bv, k2 += 3, k4 += 3;
    } else if (t == ANN_DIAMETER) {
        if (st == 6) {
            k3 += 1, k1 += 6, k2 += 3, k4 += 3;
            if (u == 1)
                k2 += 2, k4 += 2;
        } else if (s2 == 2) {
            k3 += 1, k1 += 6 + 5 * u + 2 * bv, k2 += 3, k4 += 3;
        }
    }
    *side_gap = float(real_at(&v, k1));
    *value_gap = ansi ? 0.0f : float(real_at(&v, k2));
    // The dual gap replaces the value of either standard, so this must come after the line above.
    // That line still reads F(k2) outside ANSI, and a cell beyond the sub-record makes the result
    // SPAN_SHORT even for a dual value.
    if (u)
        *value_gap = 1.0f;
    const bool chamfer = t == ANN_CHAMFER;
    // Without a group to place, k3 and k4 are not read and group_side keeps whatever the caller
    // had in it.
    if (!g && !chamfer) {
        *group_gap = 0;
        return close_161(&v, 0);
    }
    int components = 0;
    if ((r = count_ann_dim_line_components_catia(offset, &components)) != 0)
        return close_161(&v, r - 40);
    // This has to precede the read of the group side: a chamfer with a single line component has
    // that byte one place earlier.
    if (chamfer && components == 1)
        k3 -= 1;
    *group_side = byte_at(&v, k3);
    const bool side2 = *group_side == 2;
    // The cell depends on the side and the component count; any side other than 2 counts as the
    // other side. With k4 = 20 and no chamfer, one component reads F(20) for side 2 and F(21)
    // otherwise, two components F(22) and F(23).
    if (chamfer)
        *group_gap = float(components == 2 ? real_at(&v, side2 ? k4 + 1 : k4 + 3) : real_at(&v, side2 ? k4 : k4 + 2));
    else
        *group_gap = float(components == 2 ? real_at(&v, side2 ? k4 + 2 : k4 + 3) : real_at(&v, side2 ? k4 : k4 + 1));
    return close_161(&v, 0);
}

int has_ann_length_extra_catia(int offset, int *flag)
{
    *flag = 0;
    int standard = 0, t = 0, st = 0;
    if (get_ann_std_catia(offset, &standard) != 0)
        return -10;
    if (get_ann_type_catia(offset, &t, &st) != 0)
        return -20;
    // Only a length of subtype 2 can have the extra component. The others answer 0 with the flag
    // at 0, without opening sub-record 161.
    if (t != ANN_LENGTH || st != 2)
        return 0;
    sections_161 v;
    if (open_161(offset, &v) != 0)
        return -2;
    ann_layout_flags f;
    const int r = get_ann_layout_flags_catia(offset, &f);
    if (r != 0)
        return close_161(&v, r - 30);
    // The byte moves by one for the category and by three for a frame: with a frame alone it is
    // B(6) under ANSI and B(8) under the other standards. Only the value 2 sets the flag.
    const int at = f.category + 3 * f.frame + (standard == ANN_STD_ANSI ? 3 : 5);
    *flag = byte_at(&v, at) == 2 ? 1 : 0;
    return close_161(&v, 0);
}
