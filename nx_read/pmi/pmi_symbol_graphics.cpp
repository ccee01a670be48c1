// The surface finish and locator designator symbols (pmi_symbol_graphics.h).
#include "nx_read/pmi/pmi_symbol_graphics.h"

#include "frame/log/run_log.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_read/stroking/dim2_curves.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The longest text of a roughness symbol's slot, in bytes.
const int SLOT_MAX_CHARS = 254;

// Gives null for a missing array, a negative index or an entry without an entity. The entity is
// cast without a look at its type, so the index must name a dimension2 entry within the array.
dimension2 *record_at(gco_data *entries, int index)
{
    if (!entries || index < 0)
        return nullptr;
    return static_cast<dimension2 *>(entries[index].entity);
}

// Tests from the outside in, so each pointer is known to be set before the next level is read
// through it.
bool has_first_subtext(const dimension2 *r)
{
    return r->ntext > 0 && r->text && r->text[0] && r->text[0]->nstxt > 0 && r->text[0]->stxt && r->text[0]->stxt[0];
}

// The annotation's extents box: LL, LR, UL, UR (x, y each), from the frame
// extents when the entry has them, else its dim extents as stored, else
// 6 widths by 4 heights from the text origin.
void extents_box(gco_data *entries, int index, const double O[3], double w, double h, double box[8])
{
    // A return of 1 means the entry has the attribute. Corners (1,2) and (7,5) give the box 1,2,
    // 7,2, 1,5, 7,5.
    double lo[3], hi[3];
    if (get_frame_extents_attr(entries, index, lo, hi) == 1) {
        progress_debug("INFO : Frame extents supplied :-\n");
        progress_debug("     :                   (%f %f %f)\n", hi[0], hi[1], hi[2]);
        progress_debug("     :  -----------------+\n");
        progress_debug("     : |                 |\n");
        progress_debug("     : +-----------------\n");
        progress_debug("     : (%f %f %f)\n", lo[0], lo[1], lo[2]);
        box[0] = lo[0], box[1] = lo[1];
        box[2] = lo[0] + (hi[0] - lo[0]), box[3] = lo[1];
        box[4] = lo[0], box[5] = lo[1] + (hi[1] - lo[1]);
        box[6] = hi[0], box[7] = hi[1];
        progress_debug("INFO : Dim extents calculated from Frame extents :-\n");
        progress_debug("     : (%f %f)\n", box[4], box[5]);
        progress_debug("     :                   (%f %f)\n", box[6], box[7]);
        progress_debug("     :  -----------------+\n");
        progress_debug("     : |                 |\n");
        progress_debug("     : +-----------------\n");
        progress_debug("     :                   (%f %f)\n", box[2], box[3]);
        progress_debug("     : (%f %f)\n", box[0], box[1]);
        return;
    }
    if (get_dim_extents_attr(entries[index].attributes, box) == 1)
        return;
    // Last resort from the text size: origin (10,20), width 2 and height 3 give a box from (10,20)
    // to (22,32).
    box[0] = O[0], box[1] = O[1];
    box[2] = O[0] + 6 * w, box[3] = O[1];
    box[4] = O[0], box[5] = O[1] + 4 * h;
    box[6] = O[0] + 6 * w, box[7] = O[1] + 4 * h;
}

// The entry's TAG, or the name made of `prefix` and the index.
std::string annotation_name(gco_data *entries, int index, const char *prefix)
{
    // The string returned has to be freed here, so it is copied first. A made-up name, such as
    // SFinish7 for entry 7, is not written back to the entry.
    char *tag = get_tag_attribute(entries, index);
    std::string name;
    if (tag) {
        name = tag;
        std::free(tag);
    } else {
        name = prefix + std::to_string(index);
    }
    return name;
}

// The roughness symbol's points in character units, turned into the
// record's plane. Single precision throughout, as the symbol tables are:
// the unit circle is stored in float, a point (a, b) lies at O + (a w,
// b h) with both offsets formed in float, and the top bar's end L is
// rounded to float. Only this struct does that arithmetic.
struct finish_symbol {
    double O[3];
    float w, h;
    float cos30[13], sin30[13];

    finish_symbol(const double origin[3], double width, double height)
    {
        for (int c = 0; c < 3; c++)
            O[c] = origin[c];
        w = (float)width;
        h = (float)height;
        for (int k = 0; k <= 12; k++) {
            // Steps of 30 degrees in radians. The thirteenth point falls on the first again, which
            // closes the circle.
            const double angle = k * 0.523598829905192;
            cos30[k] = (float)std::cos(angle);
            sin30[k] = (float)std::sin(angle);
        }
    }
    void point(float a, float b, double *out) const
    {
        // Both offsets are rounded to float before they are added to the double origin. With
        // origin (10,20), w = 2 and h = 3, point (1.4, 2.8) lands at about (12.8, 28.4).
        const float dx = a * w;
        const float dy = b * h;
        out[0] = O[0] + dx;
        out[1] = O[1] + dy;
        out[2] = 0.0;
    }
    // 13 points of a circle of centre (ca, cb) and radius r.
    void circle(float ca, float cb, float r, double *out) const
    {
        // `out` needs room for 39 doubles. The radius is scaled by w across and by h upwards, so
        // the circle is round only when the two are equal.
        for (int k = 0; k <= 12; k++)
            point(ca + r * cos30[k], cb + r * sin30[k], out + 3 * k);
    }
    // The top bar's end in widths: the box's width over 2.828 widths.
    float bar_end(const double box[8]) const { return (float)((box[2] - box[0]) / (1.414 * w * 2)); }
};

// The heading must hold two %f, which receive x and y of the last point; n must be at least 1.
void draw_polyline(dimension2 *record, const char *heading, const double *points, int n)
{
    progress_debug(heading, points[3 * (n - 1)], points[3 * (n - 1) + 1]);
    for (int k = 0; k < n; k++)
        progress_debug("      (%f %f %f)\n", points[3 * k], points[3 * k + 1], points[3 * k + 2]);
    add_polyline_to_dim2(record, points, n);
}

// A sub-text's characters as bytes: UTF-8 for font -2, else the low byte
// of each code; at most SLOT_MAX_CHARS.
std::string slot_text(const dim2_subtext *s)
{
    std::string text;
    if (!s || !s->string || !s->string->gco_chars || s->string->nchars <= 0)
        return text;
    // For this font the code array holds bytes. Three 32-bit codes give room for 12 bytes, and
    // reading stops at a zero byte or at that limit, so a terminator isn't required.
    if (s->params.font_id == -2) {
        const char *utf8 = reinterpret_cast<const char *>(s->string->gco_chars);
        const size_t room = 4 * (size_t)s->string->nchars;
        size_t n = 0;
        while (n < room && utf8[n])
            n++;
        text.assign(utf8, n);
    } else {
        // Drops everything above the low byte: code 0x141 becomes 0x41, the letter A.
        for (int i = 0; i < s->string->nchars; i++)
            text += (char)(s->string->gco_chars[i] & 0xFF);
    }
    if ((int)text.size() > SLOT_MAX_CHARS)
        text.resize(SLOT_MAX_CHARS);
    return text;
}

}  // namespace

// Counts bytes, not characters: three bytes at width 2 give 6. A null text has width 0 but still
// gets the height.
void estimate_text_extent(const char *text, float width, float height, float out[2])
{
    const float n = text ? (float)std::strlen(text) : 0.0f;
    out[0] = n * width;
    out[1] = height;
}

// Splits sub_type into tens q and units r and numbers the valid pairs 0 to 11: 12 gives 1, 33
// gives 8, and 3, with no tens, gives 11. Units outside 1 to 3 or tens above 3, such as 14, give
// -1.
int get_surface_finish_kind(const dimension2 *record)
{
    if (!record || record->sub_type < 0)
        return -1;
    const int q = record->sub_type / 10, r = record->sub_type % 10;
    if (r < 1 || r > 3 || q > 3)
        return -1;
    return q == 0 ? 9 + (r - 1) : 3 * (q - 1) + (r - 1);
}

// Sets the origins of up to seven sub-texts around the text block's origin, which itself isn't
// changed. A slot's place depends on its own text and size alone, so the order table affects just
// the order of work and log lines.
void place_surface_finish_texts(dimension2 *record)
{
    if (!record || record->ntext < 1 || !record->text || !record->text[0])
        return;
    Gco_char_block2 *b = record->text[0];
    const double *O = b->origin;
    static const int order[7] = {1, 0, 2, 4, 5, 6, 3};
    for (int k = 0; k < 7; k++) {
        const int j = order[k];
        if (j >= b->nstxt || !b->stxt || !b->stxt[j])
            continue;
        dim2_subtext *s = b->stxt[j];
        const std::string text = slot_text(s);
        // An empty slot keeps its origin and its origin_in_use flag as they were.
        if (text.empty())
            continue;
        const double wj = 1.414 * s->params.width, hj = 1.414 * s->params.height;
        double dx = 0, dy = 0;
        // Slots 0 to 2 lie left of the origin, and a longer text is moved further left by its
        // estimated width. At width 1, three bytes give wj = 1.414 and e = 4.242, so slot 0 gets
        // dx = -0.707 - 3 + 1.414 = -2.293.
        if (j <= 2) {
            float extent[2];
            estimate_text_extent(text.c_str(), (float)wj, (float)hj, extent);
            const double e = extent[0];
            const bool wider = e != wj && e > 0;
            if (j == 2)
                dx = wider ? -2 * wj - e / 1.414 + wj : -2 * wj;
            else
                dx = wider ? -0.5 * wj - e / 1.414 + wj : -0.5 * wj;
            dy = (j == 0 ? 2.5 : j == 1 ? 1.5 : 0.5) * hj;
        } else {
            // The other slots have fixed places in units of wj and hj. The leading zeros let j
            // index the tables directly: slot 4 at width and height 1 lies 2.121 across and 2.121
            // up.
            static const double across[7] = {0, 0, 0, 2, 1.5, 2, 1};
            static const double up[7] = {0, 0, 0, 2.5, 1.5, 0.5, 0.5};
            dx = across[j] * wj;
            dy = up[j] * hj;
        }
        s->origin.x = O[0] + (float)dx;
        s->origin.y = O[1] + (float)dy;
        s->origin_in_use = 1;
        progress_debug("INFO : creating text %d '%s' at (%f %f %f)\n", j, text.c_str(), s->origin.x, s->origin.y, O[2]);
    }
}

// Draws the roughness symbol into the record and then places its texts. Record type, text and kind
// are all checked before the first polyline, so a return of -1 leaves the graphics as they were.
// The size of the first sub-text scales the whole symbol.
int get_surface_finish_graphics(gco_data *entries, int index)
{
    dimension2 *record = record_at(entries, index);
    if (!record || record->dim_type != DIM2_KIND_SURFACE_FINISH) {
        progress_error("INFO : Gco id %d is not a dim2 roughness symbol\n", index);
        return -1;
    }
    if (record->ntext < 1 || !has_first_subtext(record)) {
        progress_error("INFO : Gco id %d (dim2 roughness symbol) has no text\n", index);
        return -1;
    }
    progress_debug("In get_surface_finish_graphics(), GCO_ID = %d\n", index);
    const Gco_char_block2 *b = record->text[0];
    const double w = b->stxt[0]->params.width, h = b->stxt[0]->params.height;
    double box[8];
    extents_box(entries, index, b->origin, w, h, box);
    const int kind = get_surface_finish_kind(record);
    if (kind < 0)
        return -1;
    progress_debug("    Annotation Name = %s\n", annotation_name(entries, index, "SFinish").c_str());

    const finish_symbol sym(b->origin, w, h);
    // Undoes the numbering of get_surface_finish_kind: kind 1 gives r = 2 and q = 1, kind 11 gives
    // r = 3 and q = 0.
    const int r = kind % 3 + 1;  // 1 and 3 the open V, 2 the closed one, 3 the lower circle
    const int q = kind >= 9 ? 0 : kind / 3 + 1;
    double points[3 * 13];
    // The closed form starts at (0.7, 1.4), a point on the long arm from (0, 0) to (1.4, 2.8), so
    // one polyline draws the triangle and the arm. The open form leaves that first point out.
    if (r == 2) {
        sym.point(0.7f, 1.4f, points);
        sym.point(-0.7f, 1.4f, points + 3);
        sym.point(0.0f, 0.0f, points + 6);
        sym.point(1.4f, 2.8f, points + 9);
        draw_polyline(record, "INFO : Surface Finish Symbol Points (offset %f %f) :-\n", points, 4);
    } else {
        sym.point(-0.7f, 1.4f, points);
        sym.point(0.0f, 0.0f, points + 3);
        sym.point(1.4f, 2.8f, points + 6);
        draw_polyline(record, "INFO : Surface Finish Symbol Points (offset %f %f) :-\n", points, 3);
    }
    // The circle reaches from 0.525 to 1.405 heights, so its top is about level with the end of
    // the short arm.
    if (r == 3) {
        sym.circle(0.0f, 0.965f, 0.44f, points);
        draw_polyline(record, "INFO : Surface Finish Symbol (Circle-lower) Points (offset %f %f) :-\n", points, 13);
    }
    // The upper circle is centred on the end of the long arm, where the top bar also starts. q = 2
    // has both, q = 3 neither.
    if (q == 2 || q == 0) {
        sym.circle(1.4f, 2.8f, 0.3f, points);
        draw_polyline(record, "INFO : Surface Finish Symbol (Circle-upper) Points (offset %f %f) :-\n", points, 13);
    }
    if (q == 1 || q == 2) {
        sym.point(1.4f, 2.8f, points);
        // A box 28.28 wide with w = 2 gives 28.28 / 5.656 = 5 widths, so the bar ends 10 to the
        // right of the origin.
        sym.point(sym.bar_end(box), 2.8f, points + 3);
        draw_polyline(record, "INFO : Surface Finish Symbol (Top Bar) Points (offset %f %f) :-\n", points, 2);
    }
    place_surface_finish_texts(record);
    return 0;
}

// Adds a circle at the middle of the box's left edge with a line to its right, and places three
// sub-texts: the first in the circle, the second above the line, the third below it. The layout
// needs exactly these three, so other counts are refused before anything changes.
int get_locator_designator_graphics(gco_data *entries, int index)
{
    dimension2 *record = record_at(entries, index);
    if (!record || record->dim_type != DIM2_KIND_LOCATOR_DESIGNATOR) {
        progress_error("INFO : Gco id %d is not a dim2 locator designator symbol\n", index);
        return -1;
    }
    if (record->ntext != 1 || !record->text || !record->text[0] || record->text[0]->nstxt != 3 ||
        !record->text[0]->stxt || !record->text[0]->stxt[0] || !record->text[0]->stxt[1] || !record->text[0]->stxt[2]) {
        progress_error("INFO : Gco id %d (dim2 locator designator symbol) requires 1 text, 3 stxt\n", index);
        return -1;
    }
    progress_debug("In get_locator_designator_graphics(), GCO_ID = %d\n", index);
    Gco_char_block2 *b = record->text[0];
    const double h = b->stxt[0]->params.height, w = b->stxt[0]->params.width;
    double box[8];
    extents_box(entries, index, b->origin, w, h, box);
    char *tag = get_tag_attribute(entries, index);
    std::string name;
    if (tag) {
        name = tag;
        std::free(tag);
    } else {
        // Unlike the roughness symbol, a made-up name is stored as the entry's TAG, so a later
        // lookup finds it.
        name = "LocDes" + std::to_string(index);
        add_tag_attribute(entries, index, name.c_str());
    }
    progress_debug("    Annotation Name = %s\n", name.c_str());

    // S is the middle of the box's left edge, and the centre C lies one radius h to the right, so
    // the circle touches the edge at S. Corners (0,0) and (0,4) with h = 1 give S (0,2) and C
    // (1,2).
    const double S[2] = {box[0], (box[1] + box[5]) / 2};
    const double C[2] = {S[0] + h, S[1]};
    // Has to run before the circle is added, since it looks at the last item present. A line
    // ending more than 0.001 from S is only logged; the layout still follows the box.
    if (record->ngraphics > 0 && record->graphics && record->graphics[record->ngraphics - 1]) {
        const dim2_graphics *g = record->graphics[record->ngraphics - 1];
        const dim2_point2 &end = g->dim_graphics.dim_line.end;
        if (g->type == 2 && g->sub_type == DIM2_LINE &&
            (std::fabs(end.x - S[0]) > 0.001 || std::fabs(end.y - S[1]) > 0.001)) {
            progress_debug("INFO : start points for Locator Designator graphics mis-match\n");
            progress_debug("     : dim extents pt (%f %f) leader end (%f %f)\n", S[0], S[1], end.x, end.y);
        }
    }
    // A full turn in radians, from 0 to two pi.
    append_dim2_graphics_item(record, C, h, 0.0, 6.283185958862305);
    b->stxt[0]->origin.x = C[0] - h / 2;
    b->stxt[0]->origin.y = C[1] - h / 2 + h / 1.5;
    b->stxt[0]->origin_in_use = 1;
    // The line starts on the circle's right edge and is 7 h long: with C (1,2) and h = 1 it runs
    // from (2,2) to (9,2).
    const double line[6] = {C[0] + h, C[1], 0.0, C[0] + 8 * h, C[1], 0.0};
    add_polyline_to_dim2(record, line, 2);
    // For the same numbers the second text starts at about (4, 3.17) and the third at about (4,
    // 1.17), on either side of the line at y = 2.
    b->stxt[1]->origin.x = C[0] + 3 * h;
    b->stxt[1]->origin.y = C[1] + h / 2 + h / 1.5;
    b->stxt[2]->origin.x = C[0] + 3 * h;
    b->stxt[2]->origin.y = C[1] - 1.5 * h + h / 1.5;
    return 0;
}
