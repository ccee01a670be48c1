// The tessellation frame base class: construction, and the three glyph
// operations that append one character's polylines, from the stroked font
// records or the built-in stroke font.
#include "plugin/pmi/tess_frame.h"

#include "frame/log/run_log.h"
#include "plugin/pmi/builtin_glyphs.h"
#include "plugin/pmi/stroke_fonts.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// Programs that load the plug-in build the buffers and records with their
// own copies of the headers and call the frames through the virtual
// table: on 64-bit Linux the members must sit where these say.
#if defined(__linux__) && defined(__x86_64__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Generic_Short_Buffer, count) == 0 && offsetof(Generic_Short_Buffer, head) == 8 &&
                  offsetof(Generic_Short_Buffer, tail) == 16 && sizeof(Generic_Short_Buffer) == 24,
              "index buffer layout");
static_assert(offsetof(Generic_Short_Buffer::node, value) == 0 && offsetof(Generic_Short_Buffer::node, next) == 8,
              "index node layout");
static_assert(offsetof(Generic_Float_Buffer, count) == 0 && offsetof(Generic_Float_Buffer, blockSize) == 4 &&
                  offsetof(Generic_Float_Buffer, head) == 8 && sizeof(Generic_Float_Buffer) == 16,
              "float buffer layout");
static_assert(offsetof(Generic_Float_Buffer::ListBlock, values) == 0 &&
                  offsetof(Generic_Float_Buffer::ListBlock, next) == 8 &&
                  offsetof(Generic_Float_Buffer::ListBlock, full) == 16,
              "float block layout");
// The virtual table pointer first, then the members in order.
static_assert(offsetof(PMITessFrame_GCO, generic) == 8 && offsetof(PMITessFrame_GCO, fontId) == 16 &&
                  sizeof(PMITessFrame_GCO) == 24,
              "frame layout");
static_assert(offsetof(PMITessNoteFrame_GCO, note) == 24 && sizeof(PMITessNoteFrame_GCO) == 32, "note frame layout");
static_assert(offsetof(PMIAttrNote, origin) == 28 && offsetof(PMIAttrNote, text_items) == 72 &&
                  offsetof(PMIAttrNote, points) == 112 && offsetof(PMIAttrNote, height) == 156 &&
                  offsetof(PMIAttrNote, note_text) == 208,
              "note record layout");
static_assert(offsetof(PMIAttrGeneric, height) == 156 && offsetof(PMIAttrGeneric, type_name) == 184 &&
                  offsetof(PMIAttrGeneric, value1) == 200 && offsetof(PMIAttrGeneric, attr_items) == 208 &&
                  offsetof(PMIAttrGeneric, nattr_items) == 216,
              "generic record layout");
#pragma GCC diagnostic pop
#endif

PMITessFrame_GCO::PMITessFrame_GCO() : generic(nullptr), fontId(1) {}

PMITessFrame_GCO::PMITessFrame_GCO(const PMIAttrGeneric *g) : generic(g), fontId(1) {}

PMITessFrame_GCO::PMITessFrame_GCO(const PMITessFrame_GCO &other) : generic(other.generic), fontId(other.fontId) {}

PMITessFrame_GCO &PMITessFrame_GCO::operator=(const PMITessFrame_GCO &other)
{
    generic = other.generic;
    fontId = other.fontId;
    return *this;
}

PMITessFrame_GCO::~PMITessFrame_GCO() {}

namespace {

// One glyph's data: its stroke ends (point counts, without the leading 0)
// and its points.
struct glyph_ref {
    const int32_t *ends;
    int nstrokes;
    const double *points;
    int nvalues;
    int table_first;  // glyph number 0 of its table
};

glyph_ref record_glyph(const stroke_font_record &r, int t)
{
    glyph_ref g;
    g.ends = r.fontIndices + r.indexStartPerSymbol[t] + 1;
    g.nstrokes = r.indexStartPerSymbol[t + 1] - r.indexStartPerSymbol[t] - 1;
    g.points = r.fontPoints + r.pointStartPerSymbol[t];
    g.nvalues = r.pointStartPerSymbol[t + 1] - r.pointStartPerSymbol[t];
    g.table_first = t == 0;
    return g;
}

// The glyph number of a code in the record, or -1.
int record_glyph_number(const stroke_font_record &r, int32_t code)
{
    if (!r.unicodes) {
        int t = r.symbol_offset >= 0 ? code - r.symbol_offset : -1;
        return t >= 0 && t < r.nSymbols ? t : -1;
    }
    int lo = 0, hi = r.nSymbols - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (r.unicodes[mid] == code)
            return mid;
        if (r.unicodes[mid] < code)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

// The nine built-in slots share one glyph set; glyph number 0 (slot 1's
// blank) is the only one whose pen move is the blank's.
glyph_ref builtin_glyph(int slot, int code)
{
    int t = code - BUILTIN_GLYPH_FIRST;
    glyph_ref g;
    g.ends = builtin_glyphs.indices + builtin_glyphs.index_starts[t] + 1;
    g.nstrokes = builtin_glyphs.index_starts[t + 1] - builtin_glyphs.index_starts[t] - 1;
    g.points = builtin_glyphs.points + builtin_glyphs.point_starts[t];
    g.nvalues = builtin_glyphs.point_starts[t + 1] - builtin_glyphs.point_starts[t];
    g.table_first = (slot - 1) * BUILTIN_GLYPH_COUNT + t == 0;
    return g;
}

// Whether the generic record's attributes turn the text, and by what angle.
int text_rotation(const PMIAttrGeneric *generic, double *angle)
{
    *angle = 0.0;
    if (!generic || !generic->attr_items)
        return 0;
    int turnable = 0, fixed = 0;
    for (int32_t i = 0; i < generic->nattr_items; i++) {
        const PMIAttrItem &a = generic->attr_items[i];
        if (!a.name || !a.value)
            continue;
        if (strcmp(a.name, "ORIENTATION") == 0)
            turnable = strcmp(a.value, "VERTICAL") == 0 || strcmp(a.value, "ANGLE") == 0;
        else if (strcmp(a.name, "ORIENTATION_REF") == 0)
            fixed = strcmp(a.value, "VIEW") == 0 || strcmp(a.value, "SCREEN") == 0;
        else if (strcmp(a.name, "TEXT_ANGLE") == 0)
            *angle = atof(a.value);
    }
    return turnable && !fixed;
}

int16_t last_index(const Generic_Short_Buffer &indices)
{
    return indices.tail ? indices.tail->value : 0;
}

// Appends the glyph at pen x and moves the pen: 1, or -1 when its point
// numbers would pass what a 16-bit index holds (nothing appended).
int draw_glyph(const PMIAttrGeneric *generic, const glyph_ref &g, float &x, float height, float width,
               Generic_Short_Buffer &indices, Generic_Float_Buffer &points, float baseline, float scale)
{
    int32_t first = last_index(indices);
    int32_t total = g.nstrokes > 0 ? first + g.ends[g.nstrokes - 1] : first;
    if (total > SHORT_BUFFER_MAX_COUNT || indices.getCount() + g.nstrokes > SHORT_BUFFER_MAX_COUNT) {
        progress_error("ERROR: A glyph would take the polylines past %d points - not drawn\n", SHORT_BUFFER_MAX_COUNT);
        return -1;
    }
    for (int s = 0; s < g.nstrokes; s++)
        indices.addTo(static_cast<int16_t>(first + g.ends[s]));
    double angle;
    int turn = text_rotation(generic, &angle);
    double c = cos(angle), sn = sin(angle);
    double k = (1.0 - scale) / 2.0;
    double widest = 0.0;
    for (int i = 0; i + 1 < g.nvalues; i += 2) {
        double gx = g.points[i], gy = g.points[i + 1];
        double px = (scale * gx - k + x) * width;
        double py = (scale * gy - k + baseline) * height;
        if (turn) {
            points.addTo(static_cast<float>(px * c + py * sn));
            points.addTo(static_cast<float>(py * c - px * sn));
        } else {
            points.addTo(static_cast<float>(px));
            points.addTo(static_cast<float>(py));
        }
        if (gx > widest)
            widest = gx;
    }
    if (g.nvalues == 0 && g.table_first)
        x += width / height + 0.2f;
    else
        x += static_cast<float>(widest) + 0.2f;
    return 1;
}

// The record a character of fontId is drawn from: the font's, else the
// default font's; -1 with an error when neither is loaded.
int text_font_record(int fontId)
{
    int r = find_stroke_font_record(fontId);
    if (r < 0 && default_font_id != -1)
        r = find_stroke_font_record(default_font_id);
    if (r < 0)
        progress_error("ERROR: Font id %d not found in stroking data files\n", fontId);
    return r;
}

}  // namespace

// The glyph of code in record r, or the white square's with the errors
// that say so; -1 when the font has neither.
static int glyph_or_square(const stroke_font_record &r, int32_t code)
{
    int t = record_glyph_number(r, code);
    if (t >= 0)
        return t;
    progress_error("Error - unable to find unicode '%d' in font file\n", code);
    t = record_glyph_number(r, UNFILLED_SQUARE_CHAR);
    if (t < 0) {
        progress_error("Error - unable to find default 'unfilled square' symbol '%d' in font file\n",
                       UNFILLED_SQUARE_CHAR);
        return -1;
    }
    progress_error("      - using default 'unfilled square' symbol '%d' instead\n", UNFILLED_SQUARE_CHAR);
    return t;
}

int PMITessFrame_GCO::_getPolylineForGcoChar(int code, int fontId, float &x, float height, float width,
                                             Generic_Short_Buffer &indices, Generic_Float_Buffer &points,
                                             float baseline, float scale)
{
    int r = text_font_record(fontId);
    if (r < 0)
        return -1;
    const stroke_font_record &rec = stroke_font_records[r];
    // A blank moves the pen: the GCO code table gives it the white square,
    // which a text's blanks must not draw.
    if (static_cast<unsigned char>(code) == 32) {
        x += width / height + 0.2f;
        return 0;
    }
    int32_t unicode;
    gco_char_to_unicode(code, &unicode);
    progress_debug("INFO : unicode value for gcochar %d is %d (%x)\n", code, unicode, unicode);
    int t = glyph_or_square(rec, unicode);
    if (t < 0)
        return -1;
    return draw_glyph(generic, record_glyph(rec, t), x, height, width, indices, points, baseline, scale);
}

int PMITessFrame_GCO::_getPolylineForUTF8(char *text, int fontId, float &x, float height, float width,
                                          Generic_Short_Buffer &indices, Generic_Float_Buffer &points, float baseline,
                                          float scale)
{
    int r = text_font_record(fontId);
    if (r < 0)
        return -1;
    const stroke_font_record &rec = stroke_font_records[r];
    if (!text || !*text)
        return 0;
    int32_t code;
    utf8_next_char(text, static_cast<int>(strnlen(text, 4)), &code);
    int t = record_glyph_number(rec, code);
    if (t < 0 && text[0] == ' ') {
        x += width / height + 0.2f;
        return 0;
    }
    if (t < 0)
        t = glyph_or_square(rec, code);
    if (t < 0)
        return -1;
    return draw_glyph(generic, record_glyph(rec, t), x, height, width, indices, points, baseline, scale);
}

int PMITessFrame_GCO::_getPolylineForSymbol2(int code, int fontId, float &x, float height, float width,
                                             Generic_Short_Buffer &indices, Generic_Float_Buffer &points,
                                             float baseline, float scale)
{
    int r = -1;
    for (int32_t i = 0; i < nstroke_font_records && r < 0; i++)
        if (stroke_font_records[i].id == fontId)
            r = i;
    if (r >= 0) {
        int t = record_glyph_number(stroke_font_records[r], code);
        if (t < 0) {
            progress_error("Error - unable to find symbol '%d' in font file\n", code);
            return -1;
        }
        return draw_glyph(generic, record_glyph(stroke_font_records[r], t), x, height, width, indices, points, baseline,
                          scale);
    }
    if (code < BUILTIN_GLYPH_FIRST || code >= BUILTIN_GLYPH_FIRST + BUILTIN_GLYPH_COUNT) {
        progress_error("Error - unable to find symbol '%d' in font file\n", code);
        return -1;
    }
    int slot = fontId == 9 ? 9 : 1;
    return draw_glyph(generic, builtin_glyph(slot, code), x, height, width, indices, points, baseline, scale);
}
