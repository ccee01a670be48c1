// One line or arc of a drafting element's graphics list.
#include "catia4_read/drafting/dim_graphics.h"

#include "catia4_read/wire/element_visibility_steps.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {
// Builds one graphics record from plain coordinates and appends it to a growing array of pointers.
// The array is enlarged before the record is allocated, and the count goes up only once the record
// is complete, so a failure at either step leaves a usable list. The trace helpers write the
// component to the log at debug level 10.
const char *texture_name(int texture)
{
    static const char *names[6] = {"Solid", "Dotted", "Dashed", "Dot dash", "Phantom", "Break"};
    return texture >= 1 && texture <= 6 ? names[texture - 1] : "unknown";
}

// The centre is read for any plot type but 1, so such calls need six coordinates.
void trace(double thickness, int colour, int texture, int plot_type, const double *p)
{
    progress_debug("Debug: component thickness is %2.4f\n", thickness);
    progress_debug("Debug: colour code is %i\n", colour);
    progress_debug("Debug: component texture is %i %s\n", texture, texture_name(texture));
    progress_debug("Debug: plot type is %s\n", plot_type == 1 ? "linear" : "circular");
    progress_debug("Debug: point 1 coordinates are x %8.4f y %8.4f\n", p[0], p[1]);
    progress_debug("Debug: point 2 coordinates are x %8.4f y %8.4f\n", p[2], p[3]);
    if (plot_type != 1)
        progress_debug("Debug: centre coordinates are x %8.4f y %8.4f\n", p[4], p[5]);
}
}  // namespace

int dr_cat_dim_grapics(int graphics_type, double thickness, int colour, int texture, int plot_type,
                       const double *points, int *count, dim2_graphics ***list)
{
    // The result goes into a separate pointer because a failed realloc leaves the old block valid,
    // and the caller must keep it.
    dim2_graphics **grown = static_cast<dim2_graphics **>(realloc(*list, sizeof(dim2_graphics *) * (*count + 1)));
    if (!grown) {
        progress_error("Error: in dr_cat_dim_grapics allocating graphics structure\n");
        return -1;
    }
    *list = grown;
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    if (!g) {
        progress_error("Error: in dr_cat_dim_grapics allocating new_graphics structure\n");
        return -1;
    }
    g->type = graphics_type;
    g->visible = 'y';
    g->colour = colour;
    g->line_font = map_cat_line_type(texture);
    g->line_density = 0;
    g->line_width = thickness;
    if (plot_type == 1) {
        g->sub_type = DIM2_LINE;
        g->dim_graphics.dim_line.start = {points[0], points[1]};
        g->dim_graphics.dim_line.end = {points[2], points[3]};
    } else {
        const double cx = points[4], cy = points[5];
        // Both angles come from atan2 and lie between -pi and pi.
        double b = atan2(points[1] - cy, points[0] - cx);
        double e = atan2(points[3] - cy, points[2] - cx);
        // The end must lie after the start for an anticlockwise arc: from 170 to -170 degrees the
        // end becomes 190, a sweep of 20. Points that coincide give a full turn.
        if (e - b < 1e-5)
            e += 2.0 * QX_PI;
        g->sub_type = DIM2_ARC;
        g->dim_graphics.dim_arc.origin = {cx, cy};
        // Point 1 alone sets the radius; point 2 contributes just its angle.
        g->dim_graphics.dim_arc.radius = hypot(points[0] - cx, points[1] - cy);
        g->dim_graphics.dim_arc.start_angle = b;
        g->dim_graphics.dim_arc.end_angle = e;
    }
    if (translator_options.debug_level == 10)
        trace(thickness, colour, texture, plot_type, points);
    grown[*count] = g;
    // The index returned is the count before the increase.
    return (*count)++;
}
