// Helpers of the point-associative dimension builders.
#include "nx_write/dimensions/datum_point_helpers.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstring>

namespace {

bool is_extension_line(const dim2_graphics *g)
{
    return g && g->type == 1 && g->sub_type == DIM2_LINE;
}

// The counted coordinates of an extension line: its y values when it runs
// along y, its x values when it runs along x. 'y', 'x' or 0.
char counted_axis(const dim2_line &l, double *start, double *end)
{
    if (std::fabs(l.end.x - l.start.x) < 0.001) {
        *start = l.start.y, *end = l.end.y;
        return 'y';
    }
    if (std::fabs(l.end.y - l.start.y) < 0.001) {
        *start = l.start.x, *end = l.end.x;
        return 'x';
    }
    return 0;
}

}  // namespace

int count_dim2_extension_arrows(const dimension2 *d, int *extension_lines, int *arrows)
{
    *extension_lines = *arrows = 0;
    for (int g = 0; d && g < d->ngraphics && d->graphics; g++)
        *extension_lines += is_extension_line(d->graphics[g]);
    for (int k = 0; d && k < d->nsymbols && d->term_symbols; k++)
        *arrows += d->term_symbols[k] && d->term_symbols[k]->type == 1;
    return 0;
}

int datum_dwg_pos_not_set(const dim2_datum *datum)
{
    if (!datum || datum->he_id != -1)
        return 0;
    auto unset = [](int v) { return v >= -1 && v <= 2; };
    return unset(datum->dim_point) || unset(datum->picture) ? 1 : 0;
}

int select_smallest_view(const gco_data *entries, const int *candidates, int count)
{
    int best = -1;
    double shortest = 1e20;
    for (int i = 0; i < count; i++) {
        int id = candidates[i];
        if (id < 0 || !entries[id].header || entries[id].header->entity_type != VIEW || !entries[id].entity)
            continue;
        const view *v = static_cast<const view *>(entries[id].entity);
        double dx = v->extents.max_extent.x - v->extents.min_extent.x;
        double dy = v->extents.max_extent.y - v->extents.min_extent.y;
        double diagonal = std::sqrt(dx * dx + dy * dy);
        if (diagonal < shortest)
            shortest = diagonal, best = id;
    }
    if (best >= 0)
        progress_debug("<DIAGS> - selected datum view gco id %d, view name '%s'\n", best,
                       static_cast<const view *>(entries[best].entity)->name
                           ? static_cast<const view *>(entries[best].entity)->name
                           : "");
    return best;
}

int flip_dim2_extension_lines(const dimension2 *d, dimension2 **flipped)
{
    *flipped = nullptr;
    int lines[2], n = 0;
    for (int g = 0; d && g < d->ngraphics && d->graphics; g++)
        if (is_extension_line(d->graphics[g])) {
            if (n == 2)
                return 0;
            lines[n++] = g;
        }
    if (n != 2)
        return 0;
    double s[2], e[2];
    char axis[2];
    for (int k = 0; k < 2; k++)
        axis[k] = counted_axis(d->graphics[lines[k]]->dim_graphics.dim_line, &s[k], &e[k]);
    if (!axis[0] || axis[0] != axis[1])
        return 0;
    double len0 = std::fabs(e[0] - s[0]), len1 = std::fabs(e[1] - s[1]);
    if (!(std::fabs(len0 - len1) > 0.001 && std::fabs(e[0] - e[1]) > std::fabs(s[0] - s[1])))
        return 0;
    dimension2 *source = const_cast<dimension2 *>(d);
    dimension2 *copy = copy_dimension2(&source);
    if (!copy)
        return 0;
    for (int k = 0; k < 2; k++) {
        dim2_line &l = copy->graphics[lines[k]]->dim_graphics.dim_line;
        dim2_point2 t = l.start;
        l.start = l.end, l.end = t;
    }
    progress_debug("DEBUG : Flipping extension line start/end points\n");
    *flipped = copy;
    return 1;
}
