// Surface-finish (roughness) symbols stroked into their rendered records:
// the check mark with its closing bar, circles and top bar as polylines
// scaled to the text size, the up to nine texts placed around it, and the
// value text of a closed-mark symbol written from its tolerance first.
#include "frame/log/run_log.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "nx_read/pmi/pmi_symbol_graphics.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/dim_stroking.h"
#include "plugin/pmi/dim_text_checks.h"
#include "plugin/pmi/graphics_copy.h"
#include "plugin/pmi/text_rows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Turns a surface-finish dimension record into a stroked record that takes its place in the store.
// stroke_dim2_sfinish picks the parts of the mark from the symbol kind, scales them by the first
// sub-text's size, has stroke_sfinish_texts place the texts by slot number, then frees the source
// and stores the result. set_sfinish_tolerance_text edits the sub-texts of the source record, so
// it has to run before the stroking. The two sub-texts it may add become slots 7 and 8, which the
// text placement treats as a pair beside the value in slot 2.
int sfinish_kind_from_sub_type(const dimension2 *dim2)
{
    return get_surface_finish_kind(dim2);
}

namespace {

// The characters of a sub-text as GCO codes.
void set_subtext_codes(dim2_subtext *s, const std::vector<int32_t> &codes)
{
    if (!s->string) {
        s->string = static_cast<dim2_string *>(calloc(1, sizeof(dim2_string)));
        if (!s->string)
            return;
    }
    // The new array is made before the old one is freed, so without memory the sub-text keeps its
    // characters. The extra element leaves a zero after the last code.
    int32_t *chars = static_cast<int32_t *>(calloc(codes.size() + 1, sizeof(int32_t)));
    if (!chars)
        return;
    if (!codes.empty())
        memcpy(chars, codes.data(), codes.size() * sizeof(int32_t));
    free(s->string->gco_chars);
    s->string->gco_chars = chars;
    s->string->nchars = static_cast<int32_t>(codes.size());
}

void append_text(std::vector<int32_t> &codes, const char *text)
{
    for (const char *c = text; *c; c++)
        codes.push_back(static_cast<unsigned char>(*c));
}

std::vector<int32_t> codes_of(const char *text)
{
    std::vector<int32_t> codes;
    append_text(codes, text);
    return codes;
}

// Appends two copies of sub-text 0 holding a and b, both 0.7 of its height
// high and wide.
void add_two_subtexts(Gco_char_block2 *b, const char *a, const char *lower)
{
    // The caller must have checked that sub-text 0 exists, as its size and settings are the
    // pattern for both copies.
    dim2_subtext **list =
        static_cast<dim2_subtext **>(realloc(b->stxt, sizeof(dim2_subtext *) * (size_t)(b->nstxt + 2)));
    if (!list)
        return;
    // Stored at once, because realloc may have moved the array and the old pointer is then dead.
    b->stxt = list;
    const double size = 0.7 * b->stxt[0]->params.height;
    const char *texts[2] = {a, lower};
    for (int i = 0; i < 2; i++) {
        dim2_subtext *s = copy_dim2_subtext(b->stxt[0]);
        if (!s)
            return;
        s->params.height = size;
        s->params.width = size;
        set_subtext_codes(s, codes_of(texts[i]));
        // The count grows only after a copy is complete, so a failure on the second one leaves a
        // list whose counted entries are all set.
        b->stxt[b->nstxt++] = s;
    }
}

}  // namespace

// Gives -1 for a record of another type or a tolerance type outside 1 to 8, and 1 otherwise,
// whether or not a text was written. A caller cannot tell from 1 that something changed.
int set_sfinish_tolerance_text(dimension2 *dim2)
{
    if (!dim2 || dim2->dim_type != DIM2_KIND_SURFACE_FINISH) {
        progress_error("INFO : not a dim2 roughness symbol\n");
        return -1;
    }
    const int kind = sfinish_kind_from_sub_type(dim2);
    // The four kinds drawn with the closed mark; other kinds keep their value text.
    if (kind != 1 && kind != 4 && kind != 7 && kind != 10)
        return 1;
    const dim2_value_format *vf = dim2->appearance ? dim2->appearance->first_value : nullptr;
    // Exactly seven sub-texts are required, so that added ones land at numbers 7 and 8. Once two
    // have been added the count is 9, and a further call stops here.
    if (!vf || vf->tolerance_show != 'y' || dim2->nvals != 1 || !dim2->value || dim2->ntext != 1 || !dim2->text ||
        !dim2->text[0] || dim2->text[0]->nstxt != 7 || !dim2->text[0]->stxt)
        return 1;
    Gco_char_block2 *b = dim2->text[0];
    for (int j = 0; j < 7; j++)
        if (!b->stxt[j])
            return 1;
    // Tested before anything is written, so the record is unchanged on this error.
    if (vf->tolerance_type < 1 || vf->tolerance_type > 8) {
        progress_info("INFO : Invalid tolerance type (%d) in surface finish MMR\n", vf->tolerance_type);
        return -1;
    }
    // The numbers as the dimension tolerance texts show them.
    const int p = vf->toler_precision < 0 ? 0 : (vf->toler_precision > 15 ? 15 : vf->toler_precision);
    // A blank flag counts as yes, the same as 'y'.
    const int strip = vf->suppress_trailing_zeros == 'y' || vf->suppress_trailing_zeros == ' ';
    const int comma = vf->decimal_separator == ',';
    const double v = dim2->value[0];
    const double lo = dim2->lower_tol_value ? dim2->lower_tol_value[0] : 0.0;
    const double up = dim2->upper_tol_value ? dim2->upper_tol_value[0] : 0.0;
    char L[64], U[64], up_text[64], up_signed[64], lo_text[64], lo_signed[64];
    // The tolerances are offsets added to the value, so a lower one is normally negative: 3.2 with
    // -0.2 and 0.4 gives the limits 3.0 and 3.6.
    format_dim2_tolerance_number(v + lo, p, strip, comma, 0, L, sizeof L);
    format_dim2_tolerance_number(v + up, p, strip, comma, 0, U, sizeof U);
    format_dim2_tolerance_number(up, p, strip, comma, 0, up_text, sizeof up_text);
    format_dim2_tolerance_number(up, p, strip, comma, 1, up_signed, sizeof up_signed);
    format_dim2_tolerance_number(lo, p, strip, comma, 0, lo_text, sizeof lo_text);
    format_dim2_tolerance_number(lo, p, strip, comma, 1, lo_signed, sizeof lo_signed);
    dim2_subtext *value = b->stxt[2];
    std::vector<int32_t> codes;
    switch (vf->tolerance_type) {
    case 1:
    case 2:
        // Types 1 and 2 write both limits in one line and differ only in order: for limits 3.0 and
        // 3.6, type 1 starts with 3.0 and type 2 with 3.6.
        append_text(codes, vf->tolerance_type == 1 ? L : U);
        append_text(codes, " - ");
        append_text(codes, vf->tolerance_type == 1 ? U : L);
        set_subtext_codes(value, codes);
        break;
    case 3:
    case 4:
        // The value gives way to a single space and not to an empty text: stroke_sfinish_texts
        // draws slots 7 and 8 only when slot 2 is filled, so an empty text would hide both limits.
        set_subtext_codes(value, codes_of(" "));
        add_two_subtexts(b, vf->tolerance_type == 3 ? U : L, vf->tolerance_type == 3 ? L : U);
        break;
    case 5:
        // The existing codes are collected first, because set_subtext_codes replaces the whole
        // array. Only the upper tolerance is written for this type.
        for (int i = 0; value->string && value->string->gco_chars && i < value->string->nchars; i++)
            codes.push_back(value->string->gco_chars[i]);
        codes.push_back(' ');
        codes.push_back(132);
        append_text(codes, up_text);
        set_subtext_codes(value, codes);
        break;
    case 6:
        // From here on the value text stays as it is, and the tolerances go beside it as two
        // smaller sub-texts.
        add_two_subtexts(b, up_signed, lo_signed);
        break;
    case 7:
        add_two_subtexts(b, up_signed, "0");
        break;
    default:
        // Only type 8 gets here, as the range was checked above.
        add_two_subtexts(b, "0", lo_text);
        break;
    }
    return 1;
}

namespace {

// Enlarges the text sizes used for estimating and placing; the offsets below divide a text's
// estimated width by it again.
const float kSlotScale = 1.414f;

// One of the nine text places. w and h are the scaled character size, W the estimated width of the
// whole text.
struct slot_text {
    bool filled;
    std::string text;
    float w, h, W;
};

bool slot_long(const slot_text &s)
{
    // An exact comparison: a text whose estimate equals one character width gets a fixed offset,
    // while other positive widths shift it by their length. A width of 0 is not long.
    return s.W != s.w && s.W > 0;
}

// A symbol point (x, y) in symbol units at (x0, y0): the products in single
// precision, then the origin.
void symbol_point(float x, float y, float w, float h, double x0, double y0, double *out)
{
    const float sx = x * w, sy = y * h;
    out[0] = (double)sx + x0;
    out[1] = (double)sy + y0;
    out[2] = 0.0;
}

// title is a printf-style format that must take two doubles, here the last point's offset from the
// origin. n must be at least 1, since that last point is read.
void draw_part(dimension2 *stroked, const dimension2 *source, const char *title, const float *xy, int n, float w,
               float h, double x0, double y0)
{
    std::vector<double> points(3 * (size_t)n);
    for (int i = 0; i < n; i++)
        symbol_point(xy[2 * i], xy[2 * i + 1], w, h, x0, y0, &points[3 * (size_t)i]);
    progress_debug(title, points[3 * (size_t)(n - 1)] - x0, points[3 * (size_t)(n - 1) + 1] - y0);
    for (int i = 0; i < n; i++)
        progress_debug("      (%f %f %f)\n", points[3 * (size_t)i], points[3 * (size_t)i + 1],
                       points[3 * (size_t)i + 2]);
    add_polyline_as_dim2_symbol(stroked, source, points.data(), n);
}

void circle_points(float cx, float cy, float r, float *xy)
{
    // Steps of 30 degrees: twelve of them make the full turn, so point 13 falls on point 1 and
    // closes the polyline. xy needs room for 26 floats.
    for (int i = 0; i < 13; i++) {
        const float a = (float)(i * 0.523598829905192);
        xy[2 * i] = cx + r * std::cos(a);
        xy[2 * i + 1] = cy + r * std::sin(a);
    }
}

}  // namespace

int stroke_sfinish_texts(dimension2 *dim2, attributes *, dimension2 *stroked)
{
    if (!dim2 || dim2->ntext < 1 || !dim2->text || !dim2->text[0])
        return 0;
    Gco_char_block2 *b = dim2->text[0];
    // Zeroed, so a slot without a usable sub-text stays unfilled and is skipped when placing.
    slot_text slots[9] = {};
    for (int k = 0; k < 9 && b->stxt && k < b->nstxt; k++) {
        const dim2_subtext *s = b->stxt[k];
        if (!s || !s->string || !s->string->gco_chars || s->string->nchars <= 0)
            continue;
        std::string text;
        if (s->params.font_id == -2) {
            // For this font id the array holds packed bytes, up to four per counted element;
            // strnlen stops at a zero byte or at that limit.
            const char *bytes = reinterpret_cast<const char *>(s->string->gco_chars);
            text.assign(bytes, strnlen(bytes, 4 * (size_t)s->string->nchars));
        } else {
            for (int i = 0; i < s->string->nchars; i++)
                text.push_back((char)(s->string->gco_chars[i] & 0xff));
        }
        // A slot holds at most 254 characters.
        if (text.size() > 254)
            text.resize(254);
        slot_text &t = slots[k];
        t.text = text.c_str();  // up to a zero byte
        t.filled = !t.text.empty();
        t.w = kSlotScale * (float)s->params.width;
        t.h = kSlotScale * (float)s->params.height;
        float extent[2];
        estimate_text_extent(t.text.c_str(), t.w, t.h, extent);
        t.W = extent[0];
    }
    float C = 0, A = 0;
    // Slots 7 and 8 stand between the value and the mark, so the wider of the two decides how far
    // left the value in slot 2 has to move.
    for (int k = 7; k <= 8; k++)
        if (slots[k].filled) {
            C = std::fmax(C, slots[k].w);
            A = std::fmax(A, slots[k].W);
        }
    const double x0 = b->origin[0], y0 = b->origin[1], z = b->origin[2];
    const float h2 = slots[2].h;
    // The order in which the texts are stroked, and so the order in which their strokes are added.
    // Each of the nine slots appears once.
    const int order[9] = {1, 0, 2, 7, 8, 4, 5, 6, 3};
    for (int k : order) {
        const slot_text &s = slots[k];
        if (!s.filled || ((k == 7 || k == 8) && !slots[2].filled))
            continue;
        float dx = 0, dy = 0;
        switch (k) {
        case 0:
        case 1:
            // A long text is moved left by its width: with w 2.828 and W 11.312 the offset is
            // 1.414 - 8 = -6.586. A short one is moved by half a character, -1.414.
            dx = slot_long(s) ? 0.5f * s.w - s.W / kSlotScale : -0.5f * s.w;
            dy = (k == 1 ? 1.5f : 2.5f) * s.h;
            break;
        case 2:
            // C and A are 0 without slots 7 and 8. A long value with w 2.828 and W 11.312 then
            // starts at -2.828 - 8 = -10.828, and a short one at -5.656.
            dx = slot_long(s) ? -(C + s.w) - (s.W + A) / kSlotScale : -2 * (C + s.w);
            dy = 0.5f * s.h;
            break;
        case 7:
        case 8:
            // C and A are shared, so two long texts, or two short ones, start at the same x
            // whatever their own widths are.
            dx = slot_long(s) ? -C - A / kSlotScale : -2 * C;
            // Heights follow the value's text and not the slot's own smaller one: for h2 = 10 the
            // pair sits at 6 and 1 above the origin.
            dy = (k == 7 ? 0.6f : 0.1f) * h2;
            break;
        case 4:
            dx = 1.5f * s.w;
            dy = 1.5f * s.h;
            break;
        case 5:
            dx = 2 * s.w;
            dy = 0.5f * s.h;
            break;
        case 6:
            dx = s.w;
            dy = 0.5f * s.h;
            break;
        // Slot 3 is the only one left for this case.
        default:
            dx = 2 * s.w;
            dy = 2.5f * s.h;
            break;
        }
        // A filled slot proves that k is below nstxt and the pointer is set, so neither is tested
        // again.
        dim2_subtext *st = b->stxt[k];
        // The place is written into the source record's sub-text as well as passed on, so this
        // function changes its input.
        st->origin.x = x0 + (double)dx;
        st->origin.y = y0 + (double)dy;
        st->origin_in_use = 1;
        const double start[3] = {st->origin.x, st->origin.y, z};
        // Reversed limits, so that the first real coordinate would replace them. They are fresh
        // for each text and not read here afterwards.
        double max_x = -1e20, max_y = -1e20, min_x = 1e20, min_y = 1e20;
        stroke_stxt_row(dim2, stroked, start, 0, k, &max_x, &max_y, &min_x, &min_y);
    }
    return 0;
}

// On success the source record is freed and entries[id] holds the stroked one, so pointers to the
// old record must not be kept. id has to be a valid index, as it is used before any test.
int stroke_dim2_sfinish(gco_data *entries, int id)
{
    gco_data &e = entries[id];
    if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity) {
        progress_error("INFO : Gco id %d is not a dim2\n", id);
        return -1;
    }
    dimension2 *record = static_cast<dimension2 *>(e.entity);
    if (record->dim_type != DIM2_KIND_SURFACE_FINISH) {
        progress_error("INFO : Gco id %d is not a dim2 roughness symbol\n", id);
        return -1;
    }
    if (record->ntext < 1 || !record->text || !record->text[0]) {
        progress_error("INFO : Gco id %d (dim2 roughness symbol) has no text\n", id);
        return -1;
    }
    progress_debug("In stroke_dim2_sfinish GCO_ID = %d\n", id);
    // A symbol of no kind is left exactly as it was: nothing turned, nothing
    // made.
    const int kind = sfinish_kind_from_sub_type(record);
    if (kind < 0) {
        progress_debug("INFO : Gco id %d has no surface finish symbol kind (sub_type %d)\n", id, record->sub_type);
        return -1;
    }
    double frame_min[3], frame_max[3], ext[9] = {0}, rot[9];
    // Frame extents take precedence: when they exist, neither the dimension extents nor the base
    // angle is looked at.
    const bool has_frame = get_frame_extents_attr(entries, id, frame_min, frame_max) != 0;
    bool has_ext = false, has_rot = false, rotated = false;
    double angle = 0.0;
    if (has_frame) {
        progress_debug("INFO : Frame extents supplied :-\n");
        progress_debug("     :   (%f, %f) to (%f, %f)\n", frame_min[0], frame_min[1], frame_max[0], frame_max[1]);
    } else {
        has_ext = get_dim_extents_attr(e.attributes, ext) != 0;
        if (has_ext && get_dim_extents_rot_attr(e.attributes, rot)) {
            has_rot = rotated = true;
            // The rotated box replaces the first eight extents, and the ninth number is its angle.
            // The box width below then comes from the rotated box.
            memcpy(ext, rot, 8 * sizeof(double));
            angle = rot[8];
        }
        const double b = record->text[0]->params.base_angle;
        if (std::fabs(b) > 1e-4) {
            if (has_rot) {
                progress_error("ERROR: non zero dim2 base angle, but rotated dim attrs exist\n");
            } else {
                // The record is turned by the opposite of its base angle, and the same angle is
                // kept for finish_stroked_dim2. With a base angle of b, angle becomes -b.
                rotated = rotate_dim2_to_base_angle(record, -b) != 0;
                angle = -b;
                if (g_run_log.progress_debug_enabled)
                    print_dimension2(record);
            }
        }
    }
    dimension2 *stroked = nullptr;
    make_blank_render_dim2(&stroked, record);
    if (!stroked)
        return -1;
    stroke_copy_dim2_graphics(record, stroked);

    const Gco_char_block2 *t0 = record->text[0];
    // The first sub-text sets the scale of the whole mark. Without one both sizes are 0, which is
    // why the bar's end has a value of its own for that case.
    const dim2_subtext *s0 = t0->nstxt > 0 && t0->stxt ? t0->stxt[0] : nullptr;
    const float w = s0 ? (float)s0->params.width : 0.0f, h = s0 ? (float)s0->params.height : 0.0f;
    const double x0 = t0->origin[0], y0 = t0->origin[1];
    double box_width;
    if (has_frame) {
        box_width = frame_max[0] - frame_min[0];
        progress_debug("INFO : Dim extents calculated from Frame extents :-\n");
        progress_debug("     :   (%f, %f) to (%f, %f)\n", frame_min[0], frame_min[1], frame_max[0], frame_max[1]);
    } else if (has_ext) {
        box_width = ext[2] - ext[0];
    } else {
        // Six character widths stand in for an unknown box, which puts the bar's end at 6 / 2.828,
        // about 2.12 symbol units.
        box_width = 6.0 * w;
    }
    // The top bar's far end in symbol units (at the long leg's end without a
    // width to divide by).
    const float bar_end = w > 0 ? (float)(box_width / (2 * 1.414 * w)) : 1.4f;
    char *tag = get_tag_attribute(entries, id);
    std::string name = tag ? tag : "SFinish" + std::to_string(id);
    // The tag is a heap string this function has to free; name holds its own copy by now.
    free(tag);
    progress_debug("    Annotation Name = %s\n", name.c_str());

    // The kinds repeat in threes: 0 is the open mark, 1 the closed one, 2 the open one with the
    // lower circle. Kinds 3 to 5 and 9 to 11 add the upper circle, and kinds from 6 on have no top
    // bar. Kind 10 is thus a closed mark with the upper circle and no bar.
    const bool closed = kind == 1 || kind == 4 || kind == 7 || kind == 10;
    const bool lower_circle = kind == 2 || kind == 5 || kind == 8 || kind == 11;
    const bool upper_circle = (kind >= 3 && kind <= 5) || kind >= 9;
    const bool top_bar = kind <= 5;
    if (closed) {
        // Drawn in one stroke: the closing bar from right to left, down to the tip at the origin,
        // then up the long leg. That leg runs along y = 2x and passes through (0.7, 1.4), where
        // the stroke began, so the triangle closes.
        const float mark[8] = {0.7f, 1.4f, -0.7f, 1.4f, 0.0f, 0.0f, 1.4f, 2.8f};
        draw_part(stroked, record, "INFO : Surface Finish Symbol Points (offset %f %f) :-\n", mark, 4, w, h, x0, y0);
    } else {
        const float mark[6] = {-0.7f, 1.4f, 0.0f, 0.0f, 1.4f, 2.8f};
        draw_part(stroked, record, "INFO : Surface Finish Symbol Points (offset %f %f) :-\n", mark, 3, w, h, x0, y0);
    }
    float circle[26];
    if (lower_circle) {
        // The circle lies between the legs: its top is at 0.965 + 0.44 = 1.405, level with the
        // short leg's end, and its centre is about 0.43 from either leg, close to the radius.
        circle_points(0.0f, 0.965f, 0.44f, circle);
        draw_part(stroked, record, "INFO : Surface Finish Symbol (Circle-lower) Points (offset %f %f) :-\n", circle, 13,
                  w, h, x0, y0);
    }
    if (upper_circle) {
        // Centred on the end of the long leg. Points are scaled by w and h separately, so both
        // circles become ellipses when the two differ.
        circle_points(1.4f, 2.8f, 0.3f, circle);
        draw_part(stroked, record, "INFO : Surface Finish Symbol (Circle-upper) Points (offset %f %f) :-\n", circle, 13,
                  w, h, x0, y0);
    }
    if (top_bar) {
        // Starts at the long leg's end. For a box 40 wide and w = 5 the end is 40 / 14.14, about
        // 2.83 units, so the bar runs from x0 + 7 to about x0 + 14.14.
        const float bar[4] = {1.4f, 2.8f, bar_end, 2.8f};
        draw_part(stroked, record, "INFO : Surface Finish Symbol (Top Bar) Points (offset %f %f) :-\n", bar, 2, w, h,
                  x0, y0);
    }
    stroke_sfinish_texts(record, e.attributes, stroked);
    finish_stroked_dim2(stroked, rotated, angle);
    // The source is freed only now, because the parts and texts above still read it. The earlier
    // error returns leave the entry pointing at it.
    free_dimension2(&record);
    e.entity = stroked;
    return 0;
}
