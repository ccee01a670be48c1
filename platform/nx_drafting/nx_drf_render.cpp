// The rendering of note texts: the stand-in's own stroke font, reported to
// the caller's pen callbacks the way a plotter would draw it.
#include "platform/nx_core/nx_drf.h"
#include "platform/nx_core/nx_rules.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace nx;

namespace {

const double GAP_OF_SIZE = 0.2;    // the gap between characters, in sizes
const double PITCH_OF_SIZE = 1.5;  // the line pitch, in sizes

// What one note's rendering needs besides the callbacks.
struct Pen {
    const UF_DRF_render_callbacks_t *cb;
    void *client;
    double z;  // the plane's offset
    double size, aspect, gap, spacing;
    double size_factor = 1, gap_factor = 1, line_factor = 1;
};

void move_to(Pen &pen, double x, double y)
{
    if (pen.cb->set_to_position == nullptr)
        return;
    double p[3] = {x, y, pen.z};
    char flag = 1;
    pen.cb->set_to_position(p, pen.client, 0, &flag);
}

void draw_to(Pen &pen, double x, double y)
{
    if (pen.cb->draw_to_position == nullptr)
        return;
    double p[3] = {x, y, pen.z};
    char flag = 1;
    pen.cb->draw_to_position(p, 0, 0, pen.client, 0, &flag);
}

void arc(Pen &pen, double cx, double cy, double r, double a1, double a2)
{
    if (pen.cb->draw_arc == nullptr)
        return;
    double c[3] = {cx, cy, pen.z};
    pen.cb->draw_arc(c, r, a1, a2, pen.client);
}

// The width of a character's glyph, in cell widths.
double glyph_share(char c)
{
    if (strchr("!'(),.:;I[]ijl|1", c) != nullptr)
        return 0.4;
    if (strchr("MWmw", c) != nullptr)
        return 1.2;
    return 1.0;
}

// Draws one character (0: a symbol) with its lower left corner at (x, y)
// and returns its advance, the gap included.
double draw_glyph(Pen &pen, char c, double x, double y)
{
    double h = pen.size * pen.size_factor;
    double w = h * pen.aspect * (c != 0 ? glyph_share(c) : 1.0);
    double advance = w + GAP_OF_SIZE * h * pen.gap * pen.gap_factor;
    if (pen.cb->draw_char != nullptr) {
        double o[3] = {x, y, pen.z};
        pen.cb->draw_char(o, c != 0 ? c : ' ', pen.client);
    }
    if (c == ' ')
        return advance;
    if (c == 0 || c == 'O' || c == 'o' || c == '0' || c == '@') {
        arc(pen, x + w / 2, y + h / 2, w / 2, 0, 2 * QX_PI);
    } else if (c == '(') {
        arc(pen, x + w, y + h / 2, w, QX_PI / 2, 3 * QX_PI / 2);
    } else if (c == ')') {
        arc(pen, x, y + h / 2, w, -QX_PI / 2, QX_PI / 2);
    } else {
        move_to(pen, x, y);
        draw_to(pen, x + w, y + h);
        move_to(pen, x, y + h);
        draw_to(pen, x + w, y);
    }
    return advance;
}

bool symbol_markup(const std::string &code)
{
    if (code.empty())
        return false;
    char c = code[0];
    if (c == 'K' || c == '$' || c == '#' || c == '%')
        return true;
    if (c == '&')
        return std::atoi(code.c_str() + 1) < 70 && code.size() > 1;
    return code == "O" || code == "M" || code == "S" || code == "E" || code == "P" || code == "J" || code == "(" ||
           code == ")";
}

// Applies a markup code (the text between '<' and '>'); answers whether it
// draws a symbol.
bool take_markup(Pen &pen, const std::string &code)
{
    auto factor = [&code]() {
        double f = std::atof(code.c_str() + 1);
        return std::isfinite(f) && f > 0 ? f : 1.0;
    };
    if (code == "C")
        pen.size_factor = 1;
    else if (code[0] == 'C' && code.size() > 1)
        pen.size_factor = factor();
    else if (code[0] == 'G' && code.size() > 1)
        pen.gap_factor = factor();
    else if (code[0] == 'Z' && code.size() > 1)
        pen.line_factor = factor();
    else
        return symbol_markup(code);
    return false;
}

void render_line(Pen &pen, const char *line, double x, double y)
{
    if (pen.cb->begin_line != nullptr)
        pen.cb->begin_line();
    size_t n = strlen(line);
    for (size_t i = 0; i < n; i++) {
        char c = line[i];
        if (c == '$' && i + 1 < n && strchr("$<>", line[i + 1]) != nullptr) {
            x += draw_glyph(pen, line[++i], x, y);
        } else if (c == '<') {
            const char *close = strchr(line + i + 1, '>');
            if (close == nullptr) {
                x += draw_glyph(pen, c, x, y);
                continue;
            }
            std::string code(line + i + 1, (size_t)(close - line - i - 1));
            i = (size_t)(close - line);
            if (!code.empty() && take_markup(pen, code))
                x += draw_glyph(pen, 0, x, y);
        } else if ((unsigned char)c >= 0x80 && ((unsigned char)c & 0xC0) == 0x80) {
            continue;  // the rest of a UTF-8 character
        } else {
            x += draw_glyph(pen, (unsigned char)c >= 0x80 ? '?' : c, x, y);
        }
    }
    if (pen.cb->end_line != nullptr)
        pen.cb->end_line();
}

}  // namespace

extern "C" int UF_DRF_render_text(tag_t part, tag_t object, int num_lines, char **lines, void *text_entry,
                                  void *callbacks, void *client_data)
{
    NX_ENTER_INIT("UF_DRF_render_text");
    (void)text_entry;
    if (find_part(part) == nullptr)
        return NX_ERR_BAD_TAG;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    if (num_lines < 0 || (num_lines > 0 && lines == nullptr) || callbacks == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const Note *note = note_of(o);
    if (note == nullptr)
        return NX_ERR_WRONG_TYPE;
    for (int i = 0; i < num_lines; i++)
        if (lines[i] == nullptr)
            return NX_ERR_BAD_ARGUMENT;
    const DraftPrefs &prefs = o->part->drf->sets[note->prefs];
    Pen pen;
    pen.cb = static_cast<const UF_DRF_render_callbacks_t *>(callbacks);
    pen.client = client_data;
    pen.size = prefs.reals[44] > 0 ? prefs.reals[44] : 1.0;     // MPR[45]
    pen.aspect = prefs.reals[45] > 0 ? prefs.reals[45] : 1.0;   // MPR[46]
    pen.gap = prefs.reals[46] >= 0 ? prefs.reals[46] : 1.0;     // MPR[47]
    pen.spacing = prefs.reals[47] > 0 ? prefs.reals[47] : 1.0;  // MPR[48]
    const double *m = o->matrix->d;
    double origin[2] = {m[0] * o->d[0] + m[1] * o->d[1] + m[2] * o->d[2],
                        m[3] * o->d[0] + m[4] * o->d[1] + m[5] * o->d[2]};
    pen.z = m[6] * o->d[0] + m[7] * o->d[1] + m[8] * o->d[2];
    if (pen.cb->push_orientation != nullptr) {
        double matrix[9];
        std::memcpy(matrix, m, sizeof matrix);
        pen.cb->push_orientation(matrix, client_data);
    }
    if (pen.cb->set_cfw != nullptr) {
        int cfw[3] = {o->color, prefs.ints[88] >= 1 ? prefs.ints[88] : 1, o->width};
        pen.cb->set_cfw(cfw, client_data);
    }
    double y = origin[1];
    for (int i = 0; i < num_lines; i++) {
        if (i > 0)
            y -= PITCH_OF_SIZE * pen.size * pen.spacing * pen.line_factor;
        render_line(pen, lines[i], origin[0], y);
    }
    if (pen.cb->pop_orientation != nullptr)
        pen.cb->pop_orientation();
    return 0;
}
