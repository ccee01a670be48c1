// The note tessellation frame: lays a PMI note's text out line by line in
// the note's plane, with the escapes for font changes and framed symbols,
// and draws every character with the base class's glyph operations.
#include "frame/log/run_log.h"
#include "plugin/pmi/stroke_fonts.h"
#include "plugin/pmi/tess_frame.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Turns a note's text into plane polylines, working in character cells that are scaled by
// character width and height when points are written. The layout first counts lines and the
// longest line, picks a start position and line spacing from the alignment and frame, then walks
// the text glyph by glyph. Points and running end indices are appended to buffers the caller
// supplies, continuing whatever they already hold. The frame only points at the note, which must
// outlive it.
PMITessNoteFrame_GCO::PMITessNoteFrame_GCO(const PMIAttrNote &n) : PMITessFrame_GCO(), note(&n) {}

// The generic record goes to the base class, and its attributes supply the frame width, height and
// radius during layout.
PMITessNoteFrame_GCO::PMITessNoteFrame_GCO(const PMIAttrNote &n, const PMIAttrGeneric *g)
    : PMITessFrame_GCO(g), note(&n)
{}

// The copy refers to the same note; the text is not duplicated.
PMITessNoteFrame_GCO::PMITessNoteFrame_GCO(const PMITessNoteFrame_GCO &other)
    : PMITessFrame_GCO(other), note(other.note)
{}

PMITessNoteFrame_GCO &PMITessNoteFrame_GCO::operator=(const PMITessNoteFrame_GCO &other)
{
    PMITessFrame_GCO::operator=(other);
    note = other.note;
    return *this;
}

PMITessNoteFrame_GCO::~PMITessNoteFrame_GCO() {}

namespace {

// The circle drawn round a character, and the statistical-tolerance
// hexagon, in character cells.
const float note_circle[13][2] = {{0.568182f, 0.977273f},  {0.295454f, 0.977273f},  {0.022727f, 0.840909f},
                                  {-0.113636f, 0.568182f}, {-0.113636f, 0.295454f}, {0.022727f, 0.022727f},
                                  {0.295454f, -0.113636f}, {0.568182f, -0.113636f}, {0.840909f, 0.022727f},
                                  {0.977273f, 0.295454f},  {0.977273f, 0.568182f},  {0.840909f, 0.840909f},
                                  {0.568182f, 0.977273f}};
// The seventh point repeats the first, which closes the six-sided outline without a separate
// closing flag.
const float note_hexagon[7][2] = {{0.0f, 0.4f}, {0.5f, -0.2f}, {1.8f, -0.2f}, {2.3f, 0.4f},
                                  {1.8f, 1.0f}, {0.5f, 1.0f},  {0.0f, 0.4f}};

// A frame attribute of the generic record as a number, or the default.
float frame_attribute(const PMIAttrGeneric *generic, const char *name, float fallback)
{
    // The first entry with a matching name and a value wins; entries lacking either are passed
    // over.
    if (!generic || !generic->attr_items)
        return fallback;
    for (int32_t i = 0; i < generic->nattr_items; i++) {
        const PMIAttrItem &a = generic->attr_items[i];
        if (a.name && a.value && strcmp(a.name, name) == 0)
            return static_cast<float>(atof(a.value));
    }
    return fallback;
}

// Appends one closed outline as a polyline: x scaled by sx, y by sy.
void add_outline(const float (*pts)[2], int n, float x, float y, float sx, float sy, Generic_Short_Buffer &indices,
                 Generic_Float_Buffer &points)
{
    // The last index is the number of points written so far. With 20 there, a 13-point circle adds
    // the index 33 and owns points 20 to 32.
    int32_t last = indices.tail ? indices.tail->value : 0;
    // Indices are 16-bit, so the limit is checked before anything is written and an outline is
    // drawn whole or not at all.
    if (last + n > SHORT_BUFFER_MAX_COUNT) {
        progress_error("ERROR: A frame symbol would take the polylines past %d points - not drawn\n",
                       SHORT_BUFFER_MAX_COUNT);
        return;
    }
    // The index goes in first, so a refused index leaves no points that belong to no polyline.
    if (!indices.addTo(static_cast<int16_t>(last + n)))
        return;
    for (int i = 0; i < n; i++) {
        points.addTo((x + pts[i][0]) * sx);
        points.addTo((y + pts[i][1]) * sy);
    }
}

}  // namespace

int PMITessNoteFrame_GCO::createPolylines(Generic_Short_Buffer &indices, Generic_Float_Buffer &points)
{
    if (!note || !note->note_text)
        return 1;
    // A program that loads the plug-in strokes without a stroking pass:
    // the installation's fonts are read on first use.
    if (!stroke_fonts_prepared && stroke_font_mapping.count == 0 && nstroke_font_records == 0)
        load_installation_stroke_fonts();
    // The leading 0 makes neighbouring indices bound one polyline: 0, 13, 20 means points 0 to 12
    // and 13 to 19.
    if (indices.getCount() == 0)
        indices.addTo(0);
    const float h = note->height;
    if (!(h > 0.0f))
        return 1;  // no character size: nothing can be laid out
    const float w = h * note->width_factor;
    // Spacing is the gap between lines as a fraction of the character height, 0.5 when the note
    // gives none.
    float d = note->line_spacing > 0.0f ? note->line_spacing : 0.5f;
    const float W = frame_attribute(generic, "FRAME_WIDTH", w);
    float H = frame_attribute(generic, "FRAME_HEIGHT", h);
    const float R = frame_attribute(generic, "FRAME_RADIUS", h);

    const unsigned char *text = reinterpret_cast<const unsigned char *>(note->note_text);
    int k = 1, g = 0, run = 0;
    // k becomes the number of lines and g the longest run of bytes between line breaks; "AB", a
    // break and "CDE" give k = 2 and g = 3.
    for (const unsigned char *p = text; *p; p++) {
        if (*p == '\n') {
            k++;
            run = 0;
        } else if (++run > g) {
            g = run;
        }
    }

    float x0, y0 = 0.0f;
    const int a = note->text_alignment;
    if (a < 0) {
        x0 = 0.2f;
        H = d * h;
        y0 = -(h / H);
    } else if (note->circular_frame) {
        // Integer division keeps the start on a whole cell: five characters start at -2.
        x0 = static_cast<float>(-(g / 2));
    } else if (a == 1) {
        // Right alignment: a frame 50 wide with height 10 and three characters starts at 5 - 3 = 2
        // cells.
        x0 = W / h - static_cast<float>(g);
    } else if (a == 3) {
        x0 = 0.2f;
    } else {
        x0 = (W / h) * 0.5f - static_cast<float>(g / 2);
    }
    if (k > 1) {
        float avail = H;
        if (note->circular_frame) {
            avail = 2.0f * R;
            float half = static_cast<float>(g) * h / 2.0f;
            // The usable height is the chord left beside the longest line. With R = 10 and a text
            // width of 12, half is 6 and avail is 16. Wider text keeps the full diameter, which
            // avoids the root of a negative number.
            if (2.0f * R > static_cast<float>(g) * h)
                avail = 2.0f * std::sqrt(R * R - half * half);
        }
        avail -= 2.0f * d * h;
        // Lines are spread over the frame after a margin at top and bottom. With H = 40, h = 10, d
        // = 0.5 and two lines, avail is 30, the gap 10 and the new d 1. If no gap remains, the
        // margins are given up and the full H is used.
        float gap = (avail - static_cast<float>(k) * h) / static_cast<float>(k - 1);
        if (!(gap > 0.0f))
            gap = (H - static_cast<float>(k) * h) / static_cast<float>(k - 1);
        d = gap / h;
        y0 = note->circular_frame ? avail * 0.5f / h - 1.0f : -(h / H);
    }

    float x = x0, y = y0, offset = 0.0f, scale = 1.0f;
    // These fonts take the whole text in one call, so the escapes and line breaks below are not
    // interpreted here.
    if (fontId <= -2) {
        _getPolylineForUTF8(note->note_text, fontId, x, h, w, indices, points, y + offset, scale);
        return 1;
    }
    if (stroke_font_mapping.count > 0) {
        for (const unsigned char *p = text; *p; p++)
            _getPolylineForGcoChar(*p, fontId, x, h, w, indices, points, y + offset, scale);
        return 1;
    }
    int font = fontId;
    for (const unsigned char *p = text; *p; p++) {
        if (*p == '\n') {
            x = x0;
            y = y - 1.0f - d;
            continue;
        }
        // The third byte is a raw value from 1 to 9, not a digit character. The tests run left to
        // right and stop at the terminator, so a short text is not read past its end.
        if (p[0] == '<' && p[1] == 'F' && p[2] >= 1 && p[2] <= 9 && p[3] == '>') {
            font = p[2];
            p += 3;
            continue;
        }
        // The circle is drawn at the current cell without advancing past it; the next glyph is
        // shifted, raised and shrunk to 0.7 to fit inside.
        if (p[0] == '<' && p[1] == 'c' && p[2] == '>') {
            add_outline(note_circle, 13, x, y, w, h, indices, points);
            x += 0.2f;
            offset = 0.25f;
            scale = 0.7f;
            p += 2;
            continue;
        }
        // This escape counts only while font 9 is active, and it consumes its trailing S because
        // both letters are drawn here.
        if (font == 9 && p[0] == '<' && p[1] == 's' && p[2] == '>' && p[3] == 'S') {
            x += 0.5f;
            add_outline(note_hexagon, 7, x, y, h, h, indices, points);
            x += 1.5f;
            _getPolylineForSymbol2('S', 9, x, h, w, indices, points, y + 0.25f, 0.7f);
            _getPolylineForSymbol2('T', 9, x, h, w, indices, points, y + 0.25f, 0.7f);
            font = fontId;
            p += 3;
            continue;
        }
        _getPolylineForSymbol2(static_cast<signed char>(*p), font, x, h, w, indices, points, y + offset, scale);
        // Font changes and circle placement last for one glyph, then the frame's own font and full
        // size return.
        offset = 0.0f;
        scale = 1.0f;
        font = fontId;
    }
    return 1;
}
