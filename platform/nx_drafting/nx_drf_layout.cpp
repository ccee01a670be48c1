// The layout of drafting texts: the pieces the grammar reads become the
// pen strokes of the stand-in's stroke font (nx_drf_glyphs.h), line by
// line, in the annotation frame of the object.
#include "platform/nx_drafting/nx_drf_glyphs.h"
#include "platform/nx_drafting/nx_drf_text.h"

#include "platform/nx_geometry/nx_rules.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nx {

namespace {

// The pen of one layout: where it stands and what the codes set so far.
struct Pen {
    const TextLettering *lt;
    TextLayout *out;
    double x = 0, y = 0;  // the baseline point of the next character
    double size_factor = 1, gap_factor = 1, line_factor = 1;
    double slant = 0;  // radians
    bool half = false;
    // Stacked text: the x its parts start at, the widest part's end, and
    // which part is read (0 none, 1 upper, 2 lower).
    int stack = 0;
    double stack_x = 0, stack_end = 0;
    // Scores: whether each is on and the x it started at on this line.
    bool score_on[2] = {false, false};  // 0 under, 1 over
    double score_x[2] = {0, 0};
    // The end of the last glyph on this line (the gap not counted), the
    // top of the tallest glyph since each score or frame cell began.
    double last_end = 0;
    double score_top[2] = {0, 0};
    bool cell_open = false;
    bool cell_used = false;
    double cell_x = 0, cell_top = 0;
};

double height_of(const Pen &pen)
{
    double h = pen.lt->size * pen.size_factor;
    if (pen.half)
        h *= GLYPH_HALF_SIZE;
    if (pen.stack != 0)
        h *= GLYPH_HALF_SIZE;
    return h;
}

// The baseline of the current character (a stacked part's raised).
double baseline_of(const Pen &pen)
{
    return pen.stack == 1 ? pen.y + GLYPH_STACK_RAISE * pen.lt->size * pen.size_factor : pen.y;
}

void grow_box(TextLayout &l, double x, double y)
{
    if (l.empty) {
        l.lo[0] = l.hi[0] = x;
        l.lo[1] = l.hi[1] = y;
        l.empty = false;
        return;
    }
    l.lo[0] = std::min(l.lo[0], x), l.hi[0] = std::max(l.hi[0], x);
    l.lo[1] = std::min(l.lo[1], y), l.hi[1] = std::max(l.hi[1], y);
}

void point(Pen &pen, int kind, double x, double y)
{
    TextStroke s;
    s.kind = kind;
    s.p[0] = x, s.p[1] = y, s.p[2] = pen.lt->origin[2];
    pen.out->strokes.push_back(s);
    grow_box(*pen.out, x, y);
}

// A glyph's point: (u, v) from its cell's lower left corner, slanted.
void glyph_point(Pen &pen, int kind, double x0, double y0, double u, double v)
{
    point(pen, kind, x0 + u + v * std::tan(pen.slant), y0 + v);
}

void arc(Pen &pen, double cx, double cy, double r, double a1, double a2)
{
    TextStroke s;
    s.kind = TS_ARC;
    s.p[0] = cx, s.p[1] = cy, s.p[2] = pen.lt->origin[2];
    s.radius = r, s.start = a1, s.end = a2;
    pen.out->strokes.push_back(s);
    // The arc's box: its ends and the quarter points it passes.
    grow_box(*pen.out, cx + r * std::cos(a1), cy + r * std::sin(a1));
    grow_box(*pen.out, cx + r * std::cos(a2), cy + r * std::sin(a2));
    for (int k = -8; k <= 8; k++) {
        double q = k * QX_PI / 2;
        if (q > a1 && q < a2)
            grow_box(*pen.out, cx + r * std::cos(q), cy + r * std::sin(q));
    }
}

void event(Pen &pen, int kind, double x, double y, int code, const std::string &name)
{
    TextStroke s;
    s.kind = kind;
    s.p[0] = x, s.p[1] = y, s.p[2] = pen.lt->origin[2];
    s.code = code;
    if (kind == TS_USER_SYMBOL) {
        s.at = pen.out->names.size();
        pen.out->names.push_back(name);
    }
    pen.out->strokes.push_back(s);
}

void rectangle(Pen &pen, double x1, double y1, double x2, double y2)
{
    point(pen, TS_MOVE, x1, y1);
    point(pen, TS_DRAW, x2, y1);
    point(pen, TS_DRAW, x2, y2);
    point(pen, TS_DRAW, x1, y2);
    point(pen, TS_DRAW, x1, y1);
}

// Draws one glyph at the pen and moves it on by the glyph and the gap.
// `kind` is TT_CHAR, TT_SYMBOL or TT_WIDE.
void glyph(Pen &pen, int kind, int code, const std::string &name = std::string())
{
    double h = height_of(pen);
    double cell = h * pen.lt->aspect;
    char c = kind == TT_CHAR ? (char)code : 0;
    double w = cell * (kind == TT_CHAR ? glyph_share(c) : 1.0);
    double x0 = pen.x, y0 = baseline_of(pen);
    if (kind == TT_CHAR)
        event(pen, TS_CHAR, x0, y0, code, name);
    else if (kind == TT_WIDE)
        event(pen, TS_USER_SYMBOL, x0, y0, code, name);
    else if (!name.empty())
        event(pen, TS_USER_SYMBOL, x0, y0, 0, name);
    if (kind == TT_SYMBOL) {
        arc(pen, x0 + w / 2, y0 + h / 2, w / 2, 0, 2 * QX_PI);
    } else if (kind == TT_CHAR && c == '.') {
        // A filled square of its cell's width on the baseline.
        TextStroke fill;
        fill.kind = TS_FILL;
        fill.p[2] = pen.lt->origin[2];
        fill.code = 4;
        fill.at = pen.out->fill_points.size();
        pen.out->fill_points.insert(pen.out->fill_points.end(), {x0, y0, x0 + w, y0, x0 + w, y0 + w, x0, y0 + w});
        rectangle(pen, x0, y0, x0 + w, y0 + w);
        pen.out->strokes.push_back(fill);
    } else {
        GlyphShape shape = kind == TT_WIDE ? GLYPH_DIAGONALS : glyph_shape(c);
        if (shape == GLYPH_CIRCLE) {
            arc(pen, x0 + w / 2, y0 + h / 2, w / 2, 0, 2 * QX_PI);
        } else if (shape == GLYPH_LEFT_HALF) {
            arc(pen, x0 + w, y0 + h / 2, w, QX_PI / 2, 3 * QX_PI / 2);
        } else if (shape == GLYPH_RIGHT_HALF) {
            arc(pen, x0, y0 + h / 2, w, -QX_PI / 2, QX_PI / 2);
        } else if (shape == GLYPH_DIAGONALS) {
            glyph_point(pen, TS_MOVE, x0, y0, 0, 0);
            glyph_point(pen, TS_DRAW, x0, y0, w, h);
            glyph_point(pen, TS_MOVE, x0, y0, 0, h);
            glyph_point(pen, TS_DRAW, x0, y0, w, 0);
        }
    }
    pen.last_end = x0 + w;
    double top = y0 + h;
    pen.score_top[0] = std::max(pen.score_top[0], top);
    pen.score_top[1] = std::max(pen.score_top[1], top);
    if (pen.cell_open) {
        pen.cell_used = true;
        pen.cell_top = std::max(pen.cell_top, top);
    }
    pen.x = x0 + w + GLYPH_GAP_OF_SIZE * h * pen.lt->gap * pen.gap_factor;
    if (pen.stack != 0)
        pen.stack_end = std::max(pen.stack_end, pen.x);
}

void start_score(Pen &pen, int k)
{
    pen.score_x[k] = pen.x;
    pen.score_top[k] = pen.y;
}

// Draws a score from where it began to the last glyph, if any lies between.
void end_score(Pen &pen, int k)
{
    if (pen.last_end <= pen.score_x[k])
        return;
    double off = GLYPH_SCORE_OFFSET * pen.lt->size * pen.size_factor;
    double y = k == 0 ? pen.y - off : pen.score_top[k] + off;
    point(pen, TS_MOVE, pen.score_x[k], y);
    point(pen, TS_DRAW, pen.last_end, y);
}

void open_cell(Pen &pen)
{
    pen.cell_open = true;
    pen.cell_used = false;
    pen.cell_x = pen.x;
    pen.cell_top = pen.y;
}

// Frames the cell from its start to its last glyph.
void close_cell(Pen &pen)
{
    if (pen.cell_open && pen.cell_used) {
        double m = GLYPH_FRAME_MARGIN * pen.lt->size;
        rectangle(pen, pen.cell_x, pen.y - m, pen.last_end, pen.cell_top + m);
    }
    pen.cell_open = false;
}

void begin_line(Pen &pen, double y)
{
    pen.x = pen.lt->origin[0];
    pen.y = y;
    pen.last_end = pen.x;
    event(pen, TS_BEGIN_LINE, pen.x, y, 0, std::string());
    for (int k = 0; k < 2; k++)
        if (pen.score_on[k])
            start_score(pen, k);
}

void end_line(Pen &pen)
{
    close_cell(pen);
    for (int k = 0; k < 2; k++)
        if (pen.score_on[k])
            end_score(pen, k);
    event(pen, TS_END_LINE, pen.x, pen.y, 0, std::string());
}

double pitch_of(const Pen &pen)
{
    return GLYPH_PITCH_OF_SIZE * pen.lt->size * pen.lt->spacing * pen.line_factor;
}

void take(Pen &pen, const TextToken &t)
{
    switch (t.kind) {
    case TT_CHAR:
    case TT_SYMBOL:
    case TT_WIDE: {
        std::string name;
        if (t.kind == TT_WIDE) {
            char buf[24];
            std::snprintf(buf, sizeof buf, t.text == "K" ? "K%d" : "U+%04X", t.code);
            name = buf;
        }
        glyph(pen, t.kind, t.code, name);
        break;
    }
    case TT_USER_SYMBOL:
        glyph(pen, TT_SYMBOL, 0, t.text.empty() ? std::string("%") : t.text);
        break;
    case TT_BLANKS:
        for (int k = 0; k < t.code; k++)
            glyph(pen, TT_CHAR, ' ');
        break;
    case TT_SIZE:
        pen.size_factor = t.value > 0 ? t.value : 1;
        pen.half = false;
        break;
    case TT_HALF:
        pen.half = true;
        break;
    case TT_GAP:
        pen.gap_factor = t.value >= 0 ? t.value : 1;
        break;
    case TT_SLANT:
        pen.slant = std::fabs(t.value) < 80 ? t.value * QX_PI / 180 : 0;
        break;
    case TT_SPACING:
        pen.line_factor = t.value > 0 ? t.value : 1;
        break;
    case TT_FRAME_CELL:
        close_cell(pen);
        open_cell(pen);
        break;
    case TT_FRAME_RETURN:
        close_cell(pen);
        pen.y -= pitch_of(pen);
        pen.x = pen.lt->origin[0];
        pen.last_end = pen.x;
        break;
    case TT_FRAME_END:
        close_cell(pen);
        break;
    case TT_UNDERLINE:
    case TT_OVERLINE: {
        int k = t.kind == TT_UNDERLINE ? 0 : 1;
        if (pen.score_on[k])
            end_score(pen, k);
        else
            start_score(pen, k);
        pen.score_on[k] = !pen.score_on[k];
        break;
    }
    case TT_STACK_BEGIN:
        pen.stack = 1;
        pen.stack_x = pen.x;
        pen.stack_end = pen.x;
        break;
    case TT_STACK_SPLIT:
        if (pen.stack == 1) {
            pen.stack = 2;
            pen.x = pen.stack_x;
        }
        break;
    case TT_STACK_END:
        if (pen.stack != 0)
            pen.x = std::max(pen.x, pen.stack_end);
        pen.stack = 0;
        break;
    default:  // fonts and densities draw with the same strokes
        break;
    }
}

// Moves the laid-out text so that the point of its box its site names
// lies at the origin (before the angle is applied). Bottom left (7) is the
// first line's start on its baseline, where every text starts: the same
// point for a line that draws nothing below its baseline.
void place_at_site(TextLayout &layout, const TextLettering &lt)
{
    if (lt.site < 1 || lt.site > 9 || lt.site == 7 || layout.empty)
        return;
    const int column = (lt.site - 1) % 3, row = (lt.site - 1) / 3;
    const double x = column == 0 ? layout.lo[0] : column == 2 ? layout.hi[0] : (layout.lo[0] + layout.hi[0]) / 2;
    const double y = row == 0 ? layout.hi[1] : row == 2 ? layout.lo[1] : (layout.lo[1] + layout.hi[1]) / 2;
    const double dx = lt.origin[0] - x, dy = lt.origin[1] - y;
    if (dx == 0 && dy == 0)
        return;
    for (TextStroke &st : layout.strokes)
        st.p[0] += dx, st.p[1] += dy;
    for (size_t i = 0; i + 1 < layout.fill_points.size(); i += 2)
        layout.fill_points[i] += dx, layout.fill_points[i + 1] += dy;
    layout.lo[0] += dx, layout.hi[0] += dx;
    layout.lo[1] += dy, layout.hi[1] += dy;
}

void turn(TextLayout &layout, const TextLettering &lt)
{
    if (lt.angle == 0)
        return;
    double c = std::cos(lt.angle), s = std::sin(lt.angle);
    auto rotate = [&](double *p) {
        double dx = p[0] - lt.origin[0], dy = p[1] - lt.origin[1];
        p[0] = lt.origin[0] + c * dx - s * dy;
        p[1] = lt.origin[1] + s * dx + c * dy;
    };
    for (TextStroke &st : layout.strokes) {
        rotate(st.p);
        if (st.kind == TS_ARC)
            st.start += lt.angle, st.end += lt.angle;
    }
    for (size_t i = 0; i + 1 < layout.fill_points.size(); i += 2)
        rotate(&layout.fill_points[i]);
}

}  // namespace

void lay_out_text(const TextLettering &lettering, int num_lines, const char *const *lines, TextLayout &layout)
{
    // The layout's arrays keep their room from one text to the next.
    layout.strokes.clear();
    layout.names.clear();
    layout.fill_points.clear();
    layout.empty = true;
    layout.lo[0] = layout.lo[1] = layout.hi[0] = layout.hi[1] = 0;
    Pen pen;
    pen.lt = &lettering;
    pen.out = &layout;
    TextGrammarState state;
    std::vector<TextToken> tokens;
    double y = lettering.origin[1];
    for (int i = 0; i < num_lines; i++) {
        if (i > 0)
            y = pen.y - pitch_of(pen);
        begin_line(pen, y);
        tokens.clear();
        read_text_line(lines[i], lettering.utf8, state, tokens);
        for (const TextToken &t : tokens)
            take(pen, t);
        end_line(pen);
    }
    place_at_site(layout, lettering);
    turn(layout, lettering);
}

int text_lettering(const Object *obj, const Note &note, const UF_DRF_draft_aid_text_info_t *entry, TextLettering &out)
{
    const DraftPrefs &prefs = obj->part->drf->sets[note.prefs];
    const int status = text_lettering(prefs, obj->d, obj->matrix->d, note.utf8, entry, out);
    // A note lies at its origin by its entity site (MPI[31]); an entry that
    // puts its text elsewhere (a reader's own line start) starts it there.
    const int site = prefs.ints[30];
    const bool own_place = entry == nullptr || (entry->origin[0] == obj->d[0] && entry->origin[1] == obj->d[1] &&
                                                entry->origin[2] == obj->d[2]);
    if (status == 0 && own_place && obj->type == DRAFTING_TYPE && obj->subtype == NOTE_SUBTYPE && site >= 1 &&
        site <= 9)
        out.site = site;
    return status;
}

int text_lettering(const DraftPrefs &prefs, const double *own_origin, const double *m, bool utf8,
                   const UF_DRF_draft_aid_text_info_t *entry, TextLettering &out)
{
    out = TextLettering();
    // The drafting aid lettering (MPR[45] to MPR[48]), as the object's
    // text information gives it.
    out.size = prefs.reals[44] > 0 ? prefs.reals[44] : 1.0;
    out.aspect = prefs.reals[45] > 0 ? prefs.reals[45] : 1.0;
    out.gap = prefs.reals[46] >= 0 ? prefs.reals[46] : 1.0;
    out.spacing = prefs.reals[47] > 0 ? prefs.reals[47] : 1.0;
    double angle = prefs.reals[3];  // MPR[4], degrees
    out.angle = std::isfinite(angle) ? angle * QX_PI / 180 : 0;
    const double *origin = own_origin;
    if (entry != nullptr) {
        if (!finite_values(entry->origin, 3) || !std::isfinite(entry->size) || entry->size <= 0 ||
            !std::isfinite(entry->aspect_ratio) || entry->aspect_ratio <= 0 || !std::isfinite(entry->gap) ||
            entry->gap < 0)
            return NX_ERR_BAD_ARGUMENT;
        origin = entry->origin;
        out.size = entry->size;
        out.aspect = entry->aspect_ratio;
        out.gap = entry->gap;
    }
    for (int i = 0; i < 3; i++)
        out.origin[i] = m[3 * i] * origin[0] + m[3 * i + 1] * origin[1] + m[3 * i + 2] * origin[2];
    out.utf8 = utf8 || session().text_mode == 1;
    return 0;
}

}  // namespace nx
