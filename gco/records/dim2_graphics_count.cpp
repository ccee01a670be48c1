// The graphics of a DIMENSION2 record counted by kind (dim2_graphics_count.h).
#include "gco/records/dim2_graphics_count.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"

#include <cmath>

namespace {

int trace = 0;

bool zero_length(const dim2_line &l)
{
    return std::fabs(l.start.x - l.end.x) < 1e-6 && std::fabs(l.start.y - l.end.y) < 1e-6;
}

}  // namespace

void set_dim2_graphics_count_trace(int on)
{
    trace = on;
}

int count_dim2_graphics(const dimension2 *d, int *leaders, int *frames, int *dim_lines, int *others)
{
    *leaders = *frames = *dim_lines = *others = 0;
    int n = d && d->graphics ? d->ngraphics : 0;
    for (int i = 0; i < n; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (!g)
            continue;
        bool line = g->sub_type == DIM2_LINE;
        switch (g->type) {
        case 0:
            if (line && !zero_length(g->dim_graphics.dim_line))
                ++*dim_lines;
            break;
        case 2:
            if ((line && !zero_length(g->dim_graphics.dim_line)) || g->sub_type == DIM2_PCURVE)
                ++*leaders;
            break;
        case 4:
        case 6:
            ++*(line ? frames : others);
            break;
        default:
            ++*others;
            break;
        }
    }
    if (trace) {
        progress_debug("<DIM_INFO> - Dim ngraphics = %d\n", n);
        progress_debug("<DIM_INFO> -  Num Leaders = %d, frames = %d, others = %d\n", *leaders, *frames, *others);
    }
    return 0;
}
