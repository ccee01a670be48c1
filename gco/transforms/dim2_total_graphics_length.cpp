// Length and centre of gravity of a DIMENSION2's graphics. Lines and
// circular arcs are measured in the drawing plane; conic, pcurve and
// facetted graphics are reported and left out of the sums.
#include "gco/transforms/dim2_total_graphics_length.h"

#include <cmath>

#include "frame/run/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

namespace {

// Length and centroid of one line or arc; false for any other kind.
bool measure_graphic(const dim2_graphics &g, double *length, double centroid[2])
{
    if (g.sub_type == DIM2_LINE) {
        const dim2_line &l = g.dim_graphics.dim_line;
        *length = std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
        centroid[0] = 0.5 * (l.start.x + l.end.x);
        centroid[1] = 0.5 * (l.start.y + l.end.y);
        return true;
    }
    if (g.sub_type == DIM2_ARC) {
        const dim2_arc &a = g.dim_graphics.dim_arc;
        const double span = a.end_angle - a.start_angle;
        const double middle = a.start_angle + 0.5 * span;
        // The centroid of a circular arc lies on its bisector, 2 r sin(span/2)
        // / span from the centre (r itself for a vanishing span).
        const double d = span != 0.0 ? 2.0 * a.radius * std::sin(0.5 * span) / span : a.radius;
        *length = std::fabs(span) * a.radius;
        centroid[0] = a.origin.x + d * std::cos(middle);
        centroid[1] = a.origin.y + d * std::sin(middle);
        return true;
    }
    return false;
}

}  // namespace

int get_dim2_total_graphics_length(gco_data *entries, int index, double *length, double cog[3])
{
    const gco_data *e = entries && index >= 0 ? &entries[index] : nullptr;
    if (!e || !e->header || e->header->entity_type != DIMENSION2 || !e->entity || !length ||
        !cog) {
        progress_error("ERROR: Gco id %d is not a dim2 (get_dim2_total_graphics_length)\n", index);
        return -1;
    }
    const dimension2 *d = static_cast<const dimension2 *>(e->entity);
    if (d->ngraphics <= 0 || !d->graphics) {
        *length = 0.0;
        progress_info("INFO : No graphics for dim %d (he_id=%d)\n", index, e->he_id);
        return -1;
    }
    double total = 0.0, sum[2] = {0.0, 0.0};
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (!g)
            continue;
        double piece = 0.0, centroid[2];
        if (!measure_graphic(*g, &piece, centroid)) {
            if (g->sub_type == DIM2_CONIC || g->sub_type == DIM2_PCURVE ||
                g->sub_type == DIM2_FSOL)
                progress_error("ERROR: Unsupported dim2 (%d) PMI graphics type %d (type=%d)\n",
                               index, i, g->sub_type);
            else
                progress_error("ERROR: Unknown dim2 (%d) graphics type %d (type=%d)\n", index, i,
                               g->sub_type);
            continue;
        }
        total += piece;
        sum[0] += piece * centroid[0];
        sum[1] += piece * centroid[1];
    }
    // With nothing measured the centre stays at the drawing origin.
    double planar[3] = {0.0, 0.0, 0.0};
    if (total != 0.0) {
        planar[0] = sum[0] / total;
        planar[1] = sum[1] / total;
    }
    const Gco_char_block2 *text = d->ntext > 0 && d->text ? d->text[0] : nullptr;
    if (text) {
        planar[2] = text->origin[2];
        util_matrix3_times_vector(&text->orient[0][0], planar, cog);
    } else {
        util_copy_vector(planar, cog);
    }
    progress_debug("INFO : Cum_len = %f, C of G = (%f %f %f)\n", total, cog[0], cog[1], cog[2]);
    *length = total;
    return 0;
}
