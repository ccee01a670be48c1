// Drafting texts of the stand-in: the grammar of their control codes
// (nx_drf_grammar.cpp) and their layout into pen strokes
// (nx_drf_layout.cpp), which UF_DRF_render_text reports and
// UF_DRF_ask_annotation_text_box measures. Private to this room.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_DRF_TEXT_H
#define QX_PLATFORM_NX_DRAFTING_NX_DRF_TEXT_H

#include "platform/nx_drafting/nx_drf.h"

#include <string>
#include <vector>

namespace nx {

// What one piece of a text line means.
enum TextTokenKind {
    TT_CHAR,          // code: a character drawn by the stroke font
    TT_SYMBOL,        // code: the symbol (130 to 196; 0 one the font has no code for)
    TT_WIDE,          // code: a character of an Asian or UTF-8 text (Unicode, or a Kanji row x 100 + cell)
    TT_USER_SYMBOL,   // text: a user-defined symbol's name
    TT_BLANKS,        // code: how many
    TT_SIZE,          // value: the size factor (1 the base size)
    TT_HALF,          // half size from here on
    TT_FONT,          // code: the font (0 the base font)
    TT_GAP,           // value: the gap factor
    TT_SLANT,         // value: degrees; has_value false: the base slant
    TT_SPACING,       // value: the line spacing factor
    TT_DENSITY,       // code
    TT_FRAME_MODE,    // code 1 a frame of cells, 2 a composite one
    TT_FRAME_CELL,    // a frame's cell separator
    TT_FRAME_RETURN,  // the frame goes on one line lower
    TT_FRAME_END,
    TT_OVERLINE,  // switches an overline on or off
    TT_UNDERLINE,
    TT_STACK_BEGIN,  // a stacked text's upper part follows
    TT_STACK_SPLIT,  // its lower part follows
    TT_STACK_END
};

struct TextToken {
    int kind = TT_CHAR;
    int code = 0;
    double value = 1;
    bool has_value = false;
    std::string text;
};

// What the grammar carries from one line of a text to the next.
struct TextGrammarState {
    int frame_mode = 0;  // 0 none, 1 cells, 2 composite
    bool stacked = false;
};

// Reads one line of a drafting text into its pieces. `utf8`: bytes beyond
// ASCII are UTF-8 characters (text mode 1), else locale characters.
void read_text_line(const std::string &line, bool utf8, TextGrammarState &state, std::vector<TextToken> &out);

// One pen event of a laid-out text, in the annotation frame (x along the
// object's X axis, y along its Y, z its plane's offset).
enum TextStrokeKind {
    TS_BEGIN_LINE,
    TS_END_LINE,
    TS_MOVE,         // p
    TS_DRAW,         // p
    TS_ARC,          // p the centre; radius, start, end (radians)
    TS_CHAR,         // p the origin; code
    TS_USER_SYMBOL,  // p the origin; name
    TS_FILL          // points: a closed region
};

// A symbol's name is layout.names[at]; a fill region's `code` points (x,
// y pairs in the frame's XY plane at p's depth) start at
// layout.fill_points[at].
struct TextStroke {
    int kind = TS_MOVE;
    int code = 0;
    size_t at = 0;
    double p[3] = {0, 0, 0};
    double radius = 0, start = 0, end = 0;
};

// The lettering a text is laid out with: its origin in the annotation
// frame, size, aspect ratio, gap factor, line spacing and angle (radians,
// about the origin in the frame's XY plane), and whether it is UTF-8.
// `site` (MPI[31], 1 top left to 9 bottom right) names the point of the
// text's box that lies at the origin; 0 and 7 (bottom left): the first
// line starts at the origin on its baseline.
struct TextLettering {
    double origin[3] = {0, 0, 0};
    double size = 1, aspect = 1, gap = 1, spacing = 1;
    double angle = 0;
    bool utf8 = false;
    int site = 0;
};

struct TextLayout {
    std::vector<TextStroke> strokes;
    std::vector<std::string> names;
    std::vector<double> fill_points;
    // The box of the strokes in the text's own direction (before the
    // angle is applied), in the frame: x from lo[0] to hi[0], y from lo[1]
    // to hi[1]. Empty when nothing is drawn.
    bool empty = true;
    double lo[2] = {0, 0}, hi[2] = {0, 0};
};

void lay_out_text(const TextLettering &lettering, int num_lines, const char *const *lines, TextLayout &layout);

// The lettering of a drafting object's own text: its preferences (the
// dimension set for dimensions, else the drafting aid set), its origin and
// matrix, and for a note its entity site; `entry` (may be null) gives the
// origin (absolute), size, aspect and gap in their place (a note's site
// only when the entry's origin is the note's own). 0 or NX_ERR_BAD_ARGUMENT for an entry whose
// values cannot be laid out.
int text_lettering(const Object *obj, const Note &note, const UF_DRF_draft_aid_text_info_t *entry, TextLettering &out);
// The same of a text lettered by `prefs` at `origin` (absolute) in the
// frame whose axes are the rows of `matrix`.
int text_lettering(const DraftPrefs &prefs, const double *origin, const double *matrix, bool utf8,
                   const UF_DRF_draft_aid_text_info_t *entry, TextLettering &out);

}  // namespace nx

#endif
