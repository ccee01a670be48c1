// Graphics data readers of annotation value texts.
#include "catia4_read/draft_decode/ann_graphics_readers.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_value_cells.h"
#include "frame/log/translator_options.h"

namespace {

int iv(bool b)
{
    return b ? 1 : 0;
}

// Base cell indexes shared by the text pen and separator line readers: t0 is for cell_f, c0 for
// cell_h. Each reader adds its own shift for the annotation type.
struct shared_sums {
    int t0, c0;
};

// The flags are summed as weighted numbers. A length with frame 1, dual 1 and nothing else gives
// t0 = 1 + 5 = 6 and c0 = 2 + 2 = 4; a chamfer with the same flags gives t0 = 8, as dual then
// weighs two more.
shared_sums sums_of(const ann_layout_flags &f, int type, bool ansi)
{
    const int any_sub = iv(f.first_subtexts > 0 || f.second_subtexts > 0), not6 = iv(type != ANN_CHAMFER);
    shared_sums s;
    s.t0 = f.frame + 4 * f.category + 5 * f.dual + 8 * f.curvilinear_length - 2 * f.curvilinear_length * iv(ansi) +
           any_sub + 2 * f.first_subtexts + 2 * f.second_subtexts + 2 * f.dual * iv(type == ANN_CHAMFER) +
           f.second_group * not6;
    s.c0 = f.category + any_sub + 2 * f.frame + 2 * f.dual + f.second_group * not6;
    return s;
}

}  // namespace

int get_ann_text_graphics_attr_catia(int offset, int *colour, double *thickness, int *texture)
{
    ann_cell_context x;
    int r = open_ann_cell_context(offset, &x);
    if (r != 0)
        return r;
    const shared_sums s = sums_of(x.f, x.type, x.standard == ANN_STD_ANSI);
    int xt = 0, xc = 0, s2 = 0;
    if (span_half(&x.c.s, 2, &s2) != 0)
        r = SPAN_SHORT;
    // -1 stands for an earlier failure; it skips the type choice so that the default case cannot
    // replace SPAN_SHORT with -4.
    switch (r == 0 ? x.type : -1) {
    case -1:
        break;
    case ANN_DISTANCE:
    case ANN_LENGTH:
        xt = 12;
        break;
    case ANN_ANGULAR:
        xt = 11;
        break;
    // The radius shifts add up: with s2 equal to 2 and plot type 4 together, xt is 14 + 3 + 6 = 23
    // and xc is 3.
    case ANN_RADIUS: {
        xt = 14;
        if (s2 == 2)
            xt += 3, xc += 1;
        int plot4 = 0;
        if (is_ann_plot_type4_catia(offset, &plot4) != 0)
            r = -6;
        else if (plot4)
            xt += 6, xc += 2;
        break;
    }
    case ANN_DIAMETER:
        xt = 15;
        // Subtype 6 is tested before s2, so the two shifts do not add up; with a dual value xt
        // becomes 15 + 3 + 2 = 20.
        if (x.subtype == 6)
            xt += 3 + (x.f.dual == 1 ? 2 : 0), xc += 1;
        else if (s2 == 2)
            xt += 3, xc += 1;
        break;
    case ANN_CHAMFER:
        xt = 14;
        break;
    default:
        r = -4;
    }
    int c = 0;
    double t = 0;
    if (r == 0 && (cell_h(&x.c, s.c0 + 2 + xc, &c) != 0 || cell_f(&x.c, s.t0 + xt, &t) != 0))
        r = SPAN_SHORT;
    if (r == 0) {
        *colour = c;
        *thickness = t;
        *texture = 1;
    }
    close_ann_cells(&x.c);
    return r;
}

// Clears flag, thickness and colour but not layout, which the caller has to preset. Index p finds
// the cells that say whether a line exists; tl and cl then find its pen.
int get_ann_dual_line_flag_catia(int offset, int *flag, double *thickness, int *colour, int *layout)
{
    *flag = 0;
    *thickness = 0;
    *colour = 0;
    ann_cell_context x;
    int r = open_ann_cell_context(offset, &x);
    if (r != 0)
        return r;
    const ann_layout_flags &f = x.f;
    if (f.dual != 1) {
        close_ann_cells(&x.c);
        return 0;
    }
    const bool ansi = x.standard == ANN_STD_ANSI;
    const shared_sums s = sums_of(f, x.type, ansi);
    int s2 = 0, plot4 = 0;
    if (span_half(&x.c.s, 2, &s2) != 0)
        r = SPAN_SHORT;
    if (r == 0 && x.type == ANN_RADIUS && is_ann_plot_type4_catia(offset, &plot4) != 0)
        r = -40;
    // f.dual is 1 from here on, so a category of 1 adds 2 in all. With frame 1 and the other flags
    // 0, p is 3 + 10 + 1 = 14 for a length and 7 under ANSI; a radius without plot type 4 gives
    // 12, or 14 + 4 - 2 - 7 = 9 under ANSI.
    int p = f.category + 3 * f.frame + 2 * f.curvilinear_length + 10 + iv(f.category && f.dual) + 1;
    if (x.type == ANN_RADIUS)
        p += (ansi ? 4 : 0) - (plot4 ? 0 : 2);
    else if (x.type == ANN_DIAMETER)
        p += x.subtype == 6 ? 3 : 2;
    else if (x.type == ANN_CHAMFER)
        p += 6;
    if (ansi)
        p -= 7;
    int y1 = 0;
    if (r == 0 && cell_b(&x.c, p, &y1) != 0)
        r = SPAN_SHORT;
    // After a first cell of 1 come the line cell and the layout cell, and only a line cell of 2
    // sets the flag. A first cell of 2 means layout 2 without a line.
    if (r == 0 && y1 == 1) {
        int y2 = 0;
        if (cell_b(&x.c, p + 1, &y2) != 0 || cell_b(&x.c, p + 2, layout) != 0)
            r = SPAN_SHORT;
        if (r == 0 && y2 == 2) {
            *flag = 1;
            // The chamfer term takes back what sums_of added for dual. For the other types that
            // get_ann_text_graphics_attr_catia accepts, tl and cl end on the cells it reads, such
            // as 12 - 1 = 11 for an angle, so both switches have to change together.
            int tl = s.t0 + 12 - 2 * f.dual * iv(x.type == ANN_CHAMFER), cl = s.c0 + 2;
            switch (x.type) {
            case ANN_ANGULAR:
                tl -= 1;
                break;
            case ANN_RADIUS:
                tl += 2;
                if (s2 == 2)
                    tl += 3, cl += 1;
                if (plot4)
                    tl += 6, cl += 2;
                break;
            case ANN_DIAMETER:
                tl += 3;
                if (x.subtype == 6)
                    tl += 5, cl += 1;
                else if (s2 == 2)
                    tl += 3, cl += 1;
                break;
            case ANN_CHAMFER:
                tl += 6;
                break;
            default:
                break;
            }
            if (cell_f(&x.c, tl, thickness) != 0 || cell_h(&x.c, cl, colour) != 0)
                r = SPAN_SHORT;
        }
    } else if (r == 0 && y1 == 2) {
        *layout = 2;
    }
    close_ann_cells(&x.c);
    return r;
}

// The return code tells which step failed: the layout flags' code less 10, -4 type, -20
// description flags, -30 standard, -40 plot type, -5 or -6 a value or dual code outside 1 to 3.
// Once r is nonzero the later reads are skipped.
int get_ann_block_line_codes_catia(int offset, int *kind, int *value_code, int *dual_code, double *thickness,
                                   int *colour, double *start_extension, double *end_extension, double *line_offset)
{
    ann_cells c;
    if (open_ann_cells(offset, &c) != 0)
        return -2;
    ann_layout_flags f;
    int type = 0, subtype = 0, standard = 0, r = get_ann_layout_flags_catia(offset, &f);
    if (r != 0) {
        r -= 10;
    } else if (get_ann_type_catia(offset, &type, &subtype) != 0) {
        r = -4;
    } else {
        int cflag = 0, fflag = 0, fcode = 0;
        if (get_ann_desc_flags_catia(offset, type, subtype, f.dual, &cflag, kind, &fflag, &fcode) != 0)
            r = -20;
        else if (get_ann_std_catia(offset, &standard) != 0)
            r = -30;
    }
    const bool ansi = standard == ANN_STD_ANSI;
    if (r == 0 && cell_b(&c, ansi ? 1 : 3, value_code) != 0)
        r = SPAN_SHORT;
    if (r == 0 && (*value_code < 1 || *value_code > 3))
        r = -5;
    *dual_code = 0;
    if (r == 0 && f.dual == 1) {
        // A diameter of subtype 6 with frame 1 outside ANSI reads cell 3 + 11 + 3 = 17; an ANSI
        // radius of subtype 1 without frame or plot type 4 reads 5 + 4 - 2 = 7.
        int e = 3 * f.frame + (ansi ? 5 : 11);
        if (type == ANN_LENGTH && subtype == 2)
            e += 2;
        else if (type == ANN_DIAMETER)
            e += subtype == 6 ? 3 : 2;
        else if (type == ANN_CHAMFER)
            e += 6;
        else if (type == ANN_RADIUS) {
            int plot4 = 0;
            if (ansi && subtype == 1)
                e += 4;
            if (is_ann_plot_type4_catia(offset, &plot4) != 0)
                r = -40;
            else if (!plot4)
                e -= 2;
        }
        if (r == 0 && cell_b(&c, e, dual_code) != 0)
            r = SPAN_SHORT;
        if (r == 0 && (*dual_code < 1 || *dual_code > 3))
            r = -6;
    }
    if (r == 0 && *value_code < 2 && *dual_code < 2)
        r = -7;
    // Offset and start extension keep their places; the other cells move with the frame. With
    // frame 1 the thickness is cell 3, the end extension cell 4 and the colour cell 2.
    if (r == 0 && (cell_f(&c, 0, line_offset) != 0 || cell_f(&c, 1, start_extension) != 0 ||
                   cell_f(&c, f.frame + 2, thickness) != 0 || cell_f(&c, f.frame + 3, end_extension) != 0 ||
                   cell_h(&c, 2 * f.frame, colour) != 0))
        r = SPAN_SHORT;
    close_ann_cells(&c);
    return r;
}

int get_ann_arc_symbol_values_catia(int offset, double *thickness, int *colour, double *height, double *block_offset,
                                    double *min_chord, double *max_chord)
{
    *thickness = *height = *block_offset = *min_chord = *max_chord = 0;
    *colour = 0;
    int standard = 0;
    if (get_ann_std_catia(offset, &standard) != 0)
        return -10;
    ann_cells c;
    if (open_ann_cells(offset, &c) != 0)
        return -2;
    ann_layout_flags f;
    int r = get_ann_layout_flags_catia(offset, &f);
    if (r != 0) {
        close_ann_cells(&c);
        return r - 20;
    }
    const int c0 = f.frame + 4 * f.category;
    if (standard == ANN_STD_ANSI) {
        // The ANSI chords are millimetres on the drawing.
        *min_chord = 6.096 / translator_options.units_factor;
        *max_chord = 8.89 / translator_options.units_factor;
        if (cell_f(&c, c0 + 8, height) != 0 || cell_f(&c, c0 + 10, block_offset) != 0)
            r = SPAN_SHORT;
    } else if (cell_f(&c, c0 + 6, min_chord) != 0 || cell_f(&c, c0 + 8, max_chord) != 0 ||
               cell_f(&c, c0 + 10, height) != 0 || cell_f(&c, c0 + 12, block_offset) != 0) {
        r = SPAN_SHORT;
    }
    // Closed before the pen is read, since get_ann_text_graphics_attr_catia opens the cells of
    // this element itself.
    close_ann_cells(&c);
    if (r != 0)
        return r;
    int texture = 0;
    if ((r = get_ann_text_graphics_attr_catia(offset, colour, thickness, &texture)) != 0)
        return r - 30;
    return 0;
}
