// The marks of an annotation for cat_elements: its seven component counts
// (count_ann_components_catia), every mask line (cygamg), symbol (cygayi),
// frame with its segments (get_ann_frame_catia and
// get_ann_frame_segment_catia) and geometric component
// (get_ann_geom_component_catia), as the drafts reader gets them.
#include "tools/cat_draft_lines.h"

#include "catia4_read/draft_decode/ann_frames.h"
#include "catia4_read/draft_decode/ann_geom_components.h"
#include "catia4_read/draft_decode/ann_masks.h"
#include "catia4_read/draft_decode/ann_symbols.h"

#include <cstdio>

namespace {
// Indexed directly by the frame type, which frame_lines checks against 0 to 7 before the lookup.
// The order is therefore fixed, and a new name at the end also needs that bound raised.
const char *const k_frame_names[] = {"Undefined", "rectangular", "indication panel", "oblong",
                                     "circular",  "?",           "triangular",       "rhombus"};
// Fourteen names for symbol types 0 to 13. symbol_lines repeats this range as plain numbers, so
// the table and that test must change together; a type outside it prints as "?".
const char *const k_symbol_names[] = {
    "none",          "arrow open",   "arrow closed", "arrow filled",   "arrow clipped",   "slash", "circle clipped",
    "circle filled", "circle empty", "circle x",     "triangle empty", "triangle filled", "cross", "x"};

// Kind 2 is an arc and uses all six values: start, end, then centre. Every other kind is written
// as a straight line from the first four, so callers need not fill xy[4] and xy[5] for those.
std::string segment_text(int kind, const double xy[6])
{
    char text[240];
    if (kind == 2)
        snprintf(text, sizeof text, "arc (%.6g, %.6g) to (%.6g, %.6g) about (%.6g, %.6g)", xy[0], xy[1], xy[2], xy[3],
                 xy[4], xy[5]);
    else
        snprintf(text, sizeof text, "(%.6g, %.6g) to (%.6g, %.6g)", xy[0], xy[1], xy[2], xy[3]);
    return text;
}

std::string mask_lines(int element, int masks)
{
    std::string out;
    const int context = 1, unused = 0;
    for (int k = 1; masks > 0 && k <= 4; ++k) {
        int present = 0, error = 0;
        double xy[6];
        cygamg(&context, &element, &unused, &k, &present, xy, &error);
        out += "    mask line " + std::to_string(k) + " " +
               (error != 0 ? "- (error " + std::to_string(error) + ")" : segment_text(1, xy)) + "\n";
    }
    return out;
}

// Symbols are numbered from 1, and a failed one gets an error line without stopping those after
// it.
std::string symbol_lines(int element, int symbols)
{
    std::string out;
    const int context = 1;
    for (int b = 1; b <= symbols; ++b) {
        int type = 0, colour = 0, inside = 0, font = 0, graphics = 0, kind = 0, number = 0, error = 0;
        double width = 0, a[4] = {0, 0, 0, 0};
        // The array a comes back as vertex angle, implant angle, x, y. The print below reads it as
        // a[2], a[3], a[1], a[0] to put the position first.
        cygayi(&context, &element, &b, &type, &width, &colour, &inside, &font, a, &graphics, &kind, &number, &error);
        char text[320];
        if (error != 0)
            snprintf(text, sizeof text, "    symbol %d - (error %d)\n", b, error);
        else
            snprintf(text, sizeof text,
                     "    symbol %d %s  at (%.6g, %.6g)  implant %.6g deg  vertex %.6g deg  width %.6g  colour %d  "
                     "on component %d/%d\n",
                     b, type >= 0 && type <= 13 ? k_symbol_names[type] : "?", a[2], a[3], a[1], a[0], width, colour,
                     kind, number);
        out += text;
    }
    return out;
}

std::string frame_lines(int element, int frames)
{
    std::string out;
    const int context = 1;
    for (int i = 1; i <= frames; ++i) {
        int type = 0, contour = 0, inside = 0, texture = 0, segments = 0, text = 0, error = 0;
        double thickness = 0;
        get_ann_frame_catia(&context, &element, &i, &type, &thickness, &contour, &inside, &texture, &segments, &text,
                            &error);
        char line[240];
        if (error != 0) {
            snprintf(line, sizeof line, "    frame %d - (error %d)\n", i, error);
            out += line;
            // A frame that failed has no segment count to rely on, so its segments are not
            // requested.
            continue;
        }
        snprintf(line, sizeof line, "    frame %d %s  thickness %.6g  colour %d  segments %d\n", i,
                 type >= 0 && type <= 7 ? k_frame_names[type] : "?", thickness, contour, segments);
        out += line;
        // Segments are numbered from 1 within their frame, so both i and j are needed to address
        // one. A failed segment is reported on its own line and the loop goes on.
        for (int j = 1; j <= segments; ++j) {
            int kind = 0;
            double xy[6];
            get_ann_frame_segment_catia(&context, &element, &i, &j, &kind, xy, &error);
            out += "      segment " + std::to_string(j) + " " +
                   (error != 0 ? "- (error " + std::to_string(error) + ")" : segment_text(kind, xy)) + "\n";
        }
    }
    return out;
}

std::string component_lines(int element, int geoms)
{
    std::string out;
    const int context = 1;
    for (int b = 1; b <= geoms; ++b) {
        int kind = 0, colour = 0, texture = 0, plot = 0, error = 0;
        double thickness = 0, xy[6];
        // Two codes come back here: kind is only printed, while plot chooses the form in
        // segment_text. A component with plot 2 is thus shown as an arc whatever its kind.
        get_ann_geom_component_catia(&context, &element, &b, &kind, &thickness, &colour, &texture, &plot, xy, &error);
        char line[320];
        if (error != 0)
            snprintf(line, sizeof line, "    component %d - (error %d)\n", b, error);
        else
            snprintf(line, sizeof line, "    component %d kind %d  %s  plot %d  colour %d  thickness %.6g\n", b, kind,
                     segment_text(plot, xy).c_str(), plot, colour, thickness);
        out += line;
    }
    return out;
}
}  // namespace

// The counts are fetched first because they bound the loops of the four helpers below. They start
// at zero, so a count the call leaves untouched yields no lines for its section.
std::string cat_annotation_mark_lines(int element)
{
    int texts = 0, ext = 0, dim = 0, symbols = 0, frames = 0, geoms = 0, masks = 0, spare = 0, error = 0;
    const int context = 1;
    count_ann_components_catia(&context, &element, &texts, &ext, &dim, &symbols, &frames, &geoms, &masks, &spare,
                               &error);
    char text[320];
    snprintf(text, sizeof text,
             "    counts  texts %d  extension lines %d  dimension-line components %d  symbols %d  frames %d  "
             "components %d  masks %d%s\n",
             texts, ext, dim, symbols, frames, geoms, masks, error != 0 ? "  (error 1994)" : "");
    // Each helper builds its own string from the element number and a count and shares no state
    // with the others, so the order of the sections is set by this concatenation alone.
    return text + mask_lines(element, masks) + symbol_lines(element, symbols) + frame_lines(element, frames) +
           component_lines(element, geoms);
}
