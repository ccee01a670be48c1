// The line components of an annotation for cat_elements: every
// dimension-line component (cygadk) and every extension or leader line
// (get_ext_line_component_catia), with kind or line number, ends, centre,
// plot type, colour, thickness and texture, and the texts of dimensions,
// simple texts and texts with leader (get_ann_text_catia), as the drafts
// reader gets them, a free text's anchor code and anchor below it.
#include "tools/cat_draft_lines.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_text_block.h"
#include "catia4_read/draft_decode/ann_texts.h"
#include "catia4_read/draft_decode/dim_line_components.h"
#include "catia4_read/draft_decode/ext_lines.h"

#include "catia4_read/file/ebcdic_text.h"
#include "frame/log/translator_options.h"

#include <cstdio>

namespace {
const char *const k_kinds[] = {"?", "main", "secondary", "leader main", "leader secondary"};

std::string component_line(const char *what, int number, int kind, int plot, const double xy[6], int colour,
                           double thickness, int texture)
{
    char text[320];
    if (plot == 2)
        snprintf(text, sizeof text,
                 "    %s %d %s  arc (%.6g, %.6g) to (%.6g, %.6g) about (%.6g, %.6g)  plot %d  colour %d  thickness "
                 "%.6g  texture %d\n",
                 what, number, kind >= 1 && kind <= 4 ? k_kinds[kind] : "", xy[0], xy[1], xy[2], xy[3], xy[4], xy[5],
                 plot, colour, thickness, texture);
    else
        snprintf(text, sizeof text,
                 "    %s %d %s  (%.6g, %.6g) to (%.6g, %.6g)  plot %d  colour %d  thickness %.6g  texture %d\n", what,
                 number, kind >= 1 && kind <= 4 ? k_kinds[kind] : "", xy[0], xy[1], xy[2], xy[3], plot, colour,
                 thickness, texture);
    return text;
}
}  // namespace

namespace {
// Characters as a reader sees them: EBCDIC in MVS models turned to ASCII.
// A dimension's chamfer sign (type 17) is a symbol, shown as its byte.
std::string text_chars(const ann_text_desc &t, bool sign)
{
    std::string s(t.chars, size_t(t.count));
    if (translator_options.mvs == 1 && !sign)
        util_ebcdic_ascii(&s[0], t.count, EBCDIC_TO_ASCII);
    return s;
}

std::string text_lines(int element)
{
    int type = 0, subtype = 0, n = 0;
    const int offset = (element - 1) * 8;
    if (get_ann_type_catia(offset, &type, &subtype) != 0)
        return "";
    // A dimension shows one text per item of its value block.
    const bool dimension = type >= 1 && type <= 6;
    if (!dimension && type != ANN_SIMPLE_TEXT && type != ANN_TEXT_LEADER)
        return "";
    if ((dimension ? count_ann_texts_catia(offset, &n) : count_ann_text_items_catia(offset, &n)) != 0)
        return "";
    std::string out;
    for (int k = 1; k <= n; ++k) {
        const int context = 1;
        ann_text_desc t = {};
        int status = 0;
        get_ann_text_catia(&context, &element, &k, &t, &status);
        char text[400];
        if (status != 0)
            snprintf(text, sizeof text, "    text %d - (status %d)\n", k, status);
        else
            snprintf(text, sizeof text,
                     "    text %d \"%s\"  font %s  at (%.6g, %.6g)  angle %.6g deg  height %.6g  length %.6g\n", k,
                     text_chars(t, dimension && t.type_code == 17).c_str(), t.font, t.positions[0], t.positions[1],
                     t.metrics[4], t.metrics[1], t.metrics[0]);
        out += text;
        if (status == 0 && t.anchor_code != 0) {
            // The anchor and the place its code names on the text's box.
            snprintf(text, sizeof text, "      anchor code %d  at (%.17g, %.17g)\n", t.anchor_code, t.anchor[0],
                     t.anchor[1]);
            out += text;
        }
    }
    return out;
}
}  // namespace

std::string cat_annotation_component_lines(int element)
{
    const int offset = (element - 1) * 8;
    std::string out = text_lines(element);
    int n = 0, model = 1;
    if (count_ann_dim_line_components_catia(offset, &n) == 0)
        for (int b = 1; b <= n; ++b) {
            int kind = 0, colour = 0, texture = 0, plot = 0, error = 0;
            double thickness = 0.2, xy[6] = {0, 0, 0, 0, 0, 0};
            cygadk(&model, &element, &b, &kind, &thickness, &colour, &texture, &plot, xy, &error);
            if (error != 0)
                out += "    dimension line " + std::to_string(b) + " - (error " + std::to_string(error) + ")\n";
            else
                out += component_line("dimension line", b, kind, plot, xy, colour, thickness, texture);
        }
    int lines = 0;
    const int r = count_ann_ext_lines_catia(offset, &lines);
    if (r != 0 && r != -8)
        return out;
    for (int b = 1; b <= lines; ++b) {
        int line = 0, colour = 0, texture = 0, plot = 0, error = 0;
        double thickness = 0.2, xy[6] = {0, 0, 0, 0, 0, 0};
        get_ext_line_component_catia(&model, &element, &b, &line, &thickness, &colour, &texture, &plot, xy, &error);
        if (error != 0)
            out += "    extension line " + std::to_string(b) + " - (error " + std::to_string(error) + ")\n";
        else
            out += component_line("extension line", line, 0, plot, xy, colour, thickness, texture);
    }
    return out;
}
