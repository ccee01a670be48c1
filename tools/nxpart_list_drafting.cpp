// nxpart_list's words for crosshatches, user-defined symbols and annotation runs.
#include "tools/nxpart_list_drafting.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdio>

// Puts drafting objects into words on standard output, each function adding to the current line
// without ending it. Crosshatches and annotation runs are both read by cycling through the
// object's annotation data, with a mask choosing the kinds of run returned. User-defined symbols
// come instead from their symbol record and font entries.
void put_crosshatch(tag_t crosshatch)
{
    int nb = 0, *counts = nullptr, *kinds = nullptr;
    double *values = nullptr;
    if (UF_DRF_ask_crosshatch_boundaries(crosshatch, &nb, &counts, &kinds, &values) != 0)
        return;
    int members = 0, lines = 0;
    // kinds is one flat array over the boundaries, so its length is the sum of counts: boundaries
    // of 4 and 1 members give 5 kinds.
    for (int i = 0; i < nb; i++)
        members += counts[i];
    // Kind 1 is a line; the remaining members are reported as arcs.
    for (int i = 0; i < members; i++)
        lines += kinds[i] == 1;
    std::printf(" crosshatch boundaries %d (%d lines, %d arcs)", nb, lines, members - lines);
    UF_free(counts), UF_free(kinds), UF_free(values);
    // Only the first switch of the mask is on, so the walk returns line runs alone.
    int mask[4] = {1, 0, 0, 0}, cycle = 0, data[10], type = 0, form = 0, segments = 0, count = 0;
    double origin[2], extra = 0, length = 0, gx = 0, gy = 0;
    tag_t t = crosshatch;
    // cycle starts the walk at 0, carries its place between calls and ends it by coming back as 0.
    while (UF_DRF_ask_ann_data(&t, mask, &cycle, data, &type, &form, &segments, origin, &extra) == 0 && cycle != 0)
        for (int s = 1; s <= segments; s++) {
            // The two ends, as x, y, x, y.
            double v[4];
            if (UF_DRF_ask_ann_line_seg_ends(&s, data, v) != 0)
                continue;
            double l = std::hypot(v[2] - v[0], v[3] - v[1]);
            // Midpoints are summed weighted by length. Lines (0,0)-(4,0) and (0,2)-(2,2) give gx
            // 4*2+2*1 = 10 and gy 4 over length 6, so the centre is (1.667, 0.667).
            length += l, gx += l * (v[0] + v[2]) / 2, gy += l * (v[1] + v[3]) / 2;
            count++;
        }
    // With no length there is nothing to divide by and the centre stays at (0, 0).
    if (length > 0)
        gx /= length, gy /= length;
    // Rounding that leaves a centre a hair below 0 is not shown as -0.
    auto shown = [length](double v) { return std::fabs(v) < 1e-9 * (1 + length) ? 0.0 : v; };
    std::printf(" lines %d length %.6f centre (%.6f, %.6f)", count, length, shown(gx), shown(gy));
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    if (uc6409(crosshatch, &dependent, view) == 0 && dependent)
        std::printf(" view '%s'", view);
}

void put_ud_symbol(tag_t symbol)
{
    UF_DRF_symbol_data_t data;
    int n = 0;
    UF_DRF_ud_symbol_font_info_t *entries = nullptr;
    // The font entries are asked for only once the symbol data has been read.
    if (UF_DRF_ask_symbol_data(symbol, &data) != 0 || UF_DRF_ask_ud_symbol_font_info(symbol, &n, &entries) != 0)
        return;
    std::printf(" ud symbol '%s' anchor %.17g %.17g %.17g angle %.17g length %.17g height %.17g entries %d",
                data.symbol_name, data.anchor_point[0], data.anchor_point[1], data.anchor_point[2], data.angle,
                data.length, data.height, n);
    for (int e = 0; e < n; e++) {
        std::printf(" entry %d points %d", entries[e].anchor, entries[e].num_points);
        for (int i = 0; i < entries[e].num_points; i++) {
            const UF_DRF_ud_symbol_point_t &p = entries[e].points[i];
            // Pen status 1 is a move; other values are shown as draws.
            std::printf(" %s(%.17g %.17g)", p.pen_status == 1 ? "m" : "d", p.x, p.y);
        }
    }
    UF_DRF_free_font(n, &entries);
}

void put_runs(tag_t object)
{
    // Five places let types 1 to 4 index kinds directly; place 0 stays unused.
    int mask[4] = {1, 1, 1, 1}, cycle = 0, data[10], type = 0, form = 0, segments = 0, kinds[5] = {0};
    double origin[2], extra = 0;
    tag_t t = object;
    while (UF_DRF_ask_ann_data(&t, mask, &cycle, data, &type, &form, &segments, origin, &extra) == 0 && cycle != 0)
        if (type >= 1 && type <= 4)
            kinds[type]++;
    std::printf(" runs lines %d, arcs %d, texts %d, arrows %d", kinds[1], kinds[2], kinds[3], kinds[4]);
}
