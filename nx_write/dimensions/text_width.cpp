// The width of a drafting object's text, measured from NX's rendering.
#include "nx_write/dimensions/text_width.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/stroking/text_stroke_buffer.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_drf.h"
#include "platform/nx/uf_part.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const double TWO_PI = 2 * 3.14159265358979323846;

// Whether the arc from a1 to a2 (radians, counter-clockwise) passes the
// angle t.
bool arc_passes(double a1, double a2, double t)
{
    double sweep = a2 - a1;
    if (sweep >= TWO_PI - 1e-9)
        return true;
    sweep = std::fmod(sweep, TWO_PI);
    if (sweep < 0)
        sweep += TWO_PI;
    double from = std::fmod(t - a1, TWO_PI);
    if (from < 0)
        from += TWO_PI;
    return from <= sweep + 1e-9;
}

}  // namespace

bool stroke_x_extent(const pen_data *b, double *min_x, double *max_x)
{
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
        if (arc_passes(a1, a2, TWO_PI / 2))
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
    pen_data *buffer = status == 0 && num_text > 0 ? create_text_stroke_buffer() : nullptr;
    for (int t = 0; buffer && t < num_text; t++) {
        UF_DRF_draft_aid_text_info_t &entry = info[t];
        int n = entry.num_lines, error = 0;
        char **lines = static_cast<char **>(UF_allocate_memory(sizeof(char *) * (unsigned)std::max(n, 1), &error));
        if (!lines)
            break;
        int made = 0;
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
