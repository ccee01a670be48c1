// The width of a drafting object's text, measured from NX's rendering, and
// the width and spacing of sub-texts fitted with the font metrics.
#include "nx_write/dimensions/text_width.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/text_stroke_buffer.h"
#include "nx_write/dimensions/font_mapping.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Whether the arc from a1 to a2 (radians, counter-clockwise) passes the
// angle t.
bool arc_passes(double a1, double a2, double t)
{
    double sweep = a2 - a1;
    // A full turn must be caught first, because fmod would reduce it to 0 and the circle would
    // seem to pass almost nothing.
    if (sweep >= QX_TWO_PI - 1e-9)
        return true;
    sweep = std::fmod(sweep, QX_TWO_PI);
    if (sweep < 0)
        sweep += QX_TWO_PI;
    // Measures how far t lies beyond the start, going counter-clockwise. From 270 to 90 degrees
    // the sweep is 180 and the angle 0 lies 90 along, so it is passed. The small margin lets the
    // end angles count too.
    double from = std::fmod(t - a1, QX_TWO_PI);
    if (from < 0)
        from += QX_TWO_PI;
    return from <= sweep + 1e-9;
}

}  // namespace

bool stroke_x_extent(const pen_data *b, double *min_x, double *max_x)
{
    // The starting values lie the wrong way round so that the first point replaces both. With no
    // strokes they are handed out as they are, so callers must look at the result before using the
    // extent.
    double lo = 1000000, hi = -1000000;
    for (int i = 0; i < b->line.n; i++) {
        lo = std::min(lo, b->line.loc[i][0]);
        hi = std::max(hi, b->line.loc[i][0]);
    }
    // An arc reaches centre + radius where it passes the angle 0 and
    // centre - radius where it passes pi; its ends count in any case.
    for (int i = 0; i < b->arc.n; i++) {
        double c = b->arc.centre[i][0], r = b->arc.radius[i];
        double a1 = b->arc.start[i], a2 = b->arc.end[i];
        double e1 = c + r * std::cos(a1), e2 = c + r * std::cos(a2);
        lo = std::min({lo, e1, e2});
        hi = std::max({hi, e1, e2});
        if (arc_passes(a1, a2, 0))
            hi = std::max(hi, c + r);
        if (arc_passes(a1, a2, QX_TWO_PI / 2))
            lo = std::min(lo, c - r);
    }
    *min_x = lo, *max_x = hi;
    return b->line.n > 0 || b->arc.n > 0;
}

int get_ug_text_width(tag_t object, double *width)
{
    bool trace = translator_options.dev_debug != 0;
    if (trace)
        progress_debug("DEBG : Begin get_ug_text_width\n");
    tag_t part = UF_PART_ask_display_part();
    int num_text = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    int status = UF_DRF_ask_draft_aid_text_info(object, &num_text, &info);
    check_uf_status("UF_DRF_ask_draft_aid_text_info", status);
    // Without texts, or after a failed query, the buffer stays null, the loop is skipped and
    // *width keeps the caller's value, though the function still returns 0.
    pen_data *buffer = status == 0 && num_text > 0 ? create_text_stroke_buffer() : nullptr;
    for (int t = 0; buffer && t < num_text; t++) {
        UF_DRF_draft_aid_text_info_t &entry = info[t];
        int n = entry.num_lines, error = 0;
        // Asks for at least one pointer so that a text without lines does not request 0 bytes.
        // NX's allocator is used because UF_free_string_array releases the list and its strings.
        char **lines = static_cast<char **>(UF_allocate_memory(sizeof(char *) * (unsigned)std::max(n, 1), &error));
        if (!lines)
            break;
        int made = 0;
        // `made` counts the finished copies. Rendering needs all of them, and the release below
        // covers just those that exist, also after an allocation failed half way.
        for (; made < n; made++) {
            size_t len = strlen(entry.text[made]);
            lines[made] = static_cast<char *>(UF_allocate_memory((unsigned)len + 1, &error));
            if (!lines[made])
                break;
            memcpy(lines[made], entry.text[made], len + 1);
        }
        if (made == n) {
            if (trace)
                progress_debug("DEBG : Begin UF_DRF_render_text\n");
            int rc = UF_DRF_render_text(part, object, n, lines, &entry, &pen_callback_table, buffer);
            if (trace)
                progress_debug("DEBG : End UF_DRF_render_text [%d]\n", rc);
            check_uf_status("UF_DRF_render_text", rc);
        }
        UF_free_string_array(made, lines);
        // A text that draws nothing (blanks only) is 0 wide, not the
        // distance between the extent's starting values.
        double lo = 0, hi = 0;
        *width = stroke_x_extent(buffer, &lo, &hi) ? hi - lo : 0;
        const char *first = n > 0 ? entry.text[0] : "";
        progress_info("### %s Numchars %d height %f aspect_ratio %f gap %f size %f width %f\n", first,
                      (int)strlen(first), entry.height, entry.aspect_ratio, entry.gap, entry.size, *width);
    }
    if (info)
        UF_DRF_free_text(num_text, &info);
    free_text_stroke_buffer(&buffer);
    if (trace)
        progress_debug("DEBG : End get_ug_text_width [0]\n");
    return 0;
}

void fit_dim2_text_spacing(dimension2 *d)
{
    if (!d || !d->text || d->ntext < 1)
        return;
    const char *fix = getenv("QX_UG_STEP_GAP_FIX");
    // "STEP" exactly is mode 2, any other setting is mode 1, and an unset variable is mode 0. The
    // mode decides both the starting factor and how the spacing is stored at the end.
    int mode = !fix ? 0 : strcmp(fix, "STEP") == 0 ? 2 : 1;
    double metrics[256][3];
    std::string loaded;
    bool any_loaded = false;
    dim2_subtext *reference = nullptr;
    int ref_block = -1, ref_index = -1;
    for (int b = 0; b < d->ntext; b++) {
        Gco_char_block2 *blk = d->text[b];
        for (int i = 0; blk && blk->stxt && i < blk->nstxt; i++) {
            dim2_subtext *st = blk->stxt[i];
            if (!st || !st->string)
                continue;
            int n = st->string->nchars;
            double w = st->params.width, s = st->params.inter_char_spacing;
            // The length to reach: n characters of width w and n - 1 gaps of w * (s - 1). Ten
            // characters of width 2 at spacing 1.5 give 20 + 9 = 29.
            double L = n * w + (n - 1) * w * (s - 1);
            const char *font = st->params.font_name;
            // The metrics table is kept while the font name stays the same; an empty name is
            // loaded each time.
            if (!any_loaded || !*font || loaded != font) {
                load_font_metrics(font, metrics);
                loaded = font, any_loaded = true;
            }
            double A = 0, G = 0, advance = 0, gap = 0, blank = 0;
            for (int k = 0; k < n && st->string->gco_chars; k++) {
                get_char_metrics(st->string->gco_chars[k], metrics, w, s, &advance, &gap, &blank);
                A += advance, G += gap;
            }
            // No gap follows the last character, so its gap and trailing blank, still held from
            // the loop's last round, are taken off again.
            if (n > 0)
                A -= blank, G -= gap;
            double f;
            if (mode == 1) {
                f = (s - 1) * 10;
            } else if (mode == 2) {
                // Mode 2 scales characters and gaps alike so that together they already fill L;
                // the steps below then only share the length out between them.
                double k = A + G > 0 ? L / (A + G) : 1;
                w *= k;
                st->params.width = w;
                f = k, A *= k, G *= k;
            } else {
                // f is the gap factor to be stored. When the font gives practically no gap there
                // is nothing to divide by, and the spacing itself supplies a value.
                f = G > 0.001 ? s / 1.333 * w / G : s > 1 ? s - 1 : 0.1;
            }
            double v = 1, m = 1;
            // A single character says nothing about gaps, so it keeps its width and never becomes
            // the reference.
            bool becomes_reference = n != 1;
            if (n == 1) {
                v = 1;
            } else if (L > A) {
                // m stretches the gaps until A + G * m equals L: with L 29, A 20 and G 6 it is
                // 1.5.
                m = G > 0.001 ? (L - A) / G : 1;
                if (d->ntext < 2) {
                    if (f > 1) {
                        // A text of one block may raise the gap factor only to 2.5; the width
                        // makes up the rest. With f 2 and m 1.5 the product 3 is too large, so m
                        // becomes 1.25, f 2.5 and v 29 / 27.5, about 1.055.
                        if (m <= 1 || f * m < 2.5) {
                            f *= m;
                        } else if (f < 2.5) {
                            m = 2.5 / f, f = 2.5;
                            v = L / (A + G * m);
                        } else {
                            v = L / (A + G);
                        }
                    } else {
                        v = L / (A + G);
                    }
                } else {
                    f *= m;
                }
            } else {
                // The characters alone are already as long as L, so the gap factor first drops to
                // 1 and then the width shrinks. L 18, A 20, G 6 and f 2 give m 0.5 and v 18 / 23,
                // about 0.783.
                if (f > 1)
                    m = 1 / f, f = 1;
                v = L / (A + G * m);
            }
            if (becomes_reference && !reference)
                reference = st, ref_block = b, ref_index = i;
            // get_stxt_text_controls_ug reverses this storage form when it writes the gap code, so
            // the two must change together.
            double spacing = mode != 0 ? 1 + f * 0.1 : f * 1.333;
            // The reference was fitted in an earlier round, so its stored spacing is final. A
            // nearly equal spacing in another block and position takes it over: 1.36 against 1.333
            // is a ratio of 1.02 and becomes 1.333.
            if (reference && ref_block != b && ref_index != i && reference->params.inter_char_spacing > 0) {
                double ratio = spacing / reference->params.inter_char_spacing;
                if (ratio > 0.98 && ratio < 1.05)
                    spacing = reference->params.inter_char_spacing;
            }
            st->params.inter_char_spacing = spacing;
            st->params.width = w * v;
        }
    }
    Gco_char_block2 *first = d->text[0];
    // Applies when the first sub-text could not be the reference itself, for example because it
    // has one character; it then takes the reference's spacing.
    if (reference && first && first->nstxt > 0 && first->stxt && first->stxt[0] && reference != first->stxt[0])
        first->stxt[0]->params.inter_char_spacing = reference->params.inter_char_spacing;
}
