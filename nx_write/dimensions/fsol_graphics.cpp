// Facetted-solid graphics of dimensions as facet edge lines.
#include "nx_write/dimensions/fsol_graphics.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_fsol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <vector>

namespace {

// Replaces the visible facetted-solid graphics of a dimension record with line graphics along the
// facet edges. A first pass counts the solids and picks a line style, a second builds a complete
// new list of graphics beside the old one, and then the lists are swapped. Frames and scores in
// the text blocks name graphics by index, so a table of old to new positions is filled while
// building and applied after the swap. The record is untouched until the swap, so a failed
// allocation only has to free the new list.
const fsol *solid_of(gco_data *entries, int num_ents, const dim2_graphics *g)
{
    int sid = g->dim_graphics.dim_fsol;
    if (sid < 0 || sid >= num_ents || !entries[sid].header || entries[sid].header->entity_type != FCETSOL)
        return nullptr;
    return static_cast<const fsol *>(entries[sid].entity);
}

bool is_visible_fsol(const dim2_graphics *g)
{
    return g && g->visible == 'y' && g->sub_type == DIM2_FSOL;
}

// Zeroed on allocation, so fields not set here are 0; only x and y of the points are used. The
// caller owns the result and releases it with free_dim2_graphics.
dim2_graphics *edge_line(const dim2_graphics &style, const double *a, const double *b, int type)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    if (!g)
        return nullptr;
    g->type = type;
    g->sub_type = DIM2_LINE;
    g->dim_graphics.dim_line = {{a[0], a[1]}, {b[0], b[1]}};
    g->visible = 'y';
    g->colour = style.colour;
    g->line_font = style.line_font;
    g->line_density = style.line_density;
    g->line_width = style.line_width;
    return g;
}

// Compacts the index list in place and keeps its order. With moved {0, -1, 1}, a frame naming 0, 1
// and 2 ends up naming 0 and 1 with a count of 2.
void remap_frame(dim2_frame *f, const std::vector<int> &moved)
{
    if (!f || !f->graphics)
        return;
    int kept = 0;
    for (int k = 0; k < f->ngraphics; k++) {
        int old = f->graphics[k];
        int now = old >= 0 && (size_t)old < moved.size() ? moved[(size_t)old] : -1;
        if (now >= 0)
            f->graphics[kept++] = now;
    }
    f->ngraphics = kept;
}

// A score names a single graphic, so a lost one becomes -1 instead of being squeezed out of a
// list.
void remap_score(dim2_score *s, const std::vector<int> &moved)
{
    if (s && s->graphics >= 0)
        s->graphics = (size_t)s->graphics < moved.size() ? moved[(size_t)s->graphics] : -1;
}

void remap_graphics_refs(dimension2 *d, const std::vector<int> &moved)
{
    for (int b = 0; b < d->ntext && d->text; b++) {
        Gco_char_block2 *blk = d->text[b];
        if (!blk)
            continue;
        remap_frame(blk->frame, moved);
        remap_score(blk->score, moved);
        for (int t = 0; t < blk->nstxt && blk->stxt; t++)
            if (blk->stxt[t]) {
                remap_frame(blk->stxt[t]->frame, moved);
                remap_score(blk->stxt[t]->score, moved);
            }
    }
}

}  // namespace

int expand_dim2_fsol_graphics(gco_data *entries, int num_ents, int id)
{
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d || d->ntext < 1)
        return -1;
    int solids = 0;
    dim2_graphics style{};
    bool styled = false;
    for (int i = 0; i < d->ngraphics && d->graphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (is_visible_fsol(g)) {
            ++solids;
        } else if (g && !styled) {
            // An invisible graphic can give the style too. When the record holds nothing but
            // solids, the style stays zeroed.
            style = *g;
            styled = true;
        }
    }
    if (solids == 0)
        return 0;
    std::vector<dim2_graphics *> made;
    // Where each old graphic went (-1: dropped or expanded), so that the
    // frames and scores that name graphics by index keep naming them.
    std::vector<int> moved((size_t)d->ngraphics, -1);
    auto fail = [&made](const char *message) {
        progress_error("%s", message);
        for (dim2_graphics *g : made)
            free_dim2_graphics(&g);
        return -1;
    };
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (!g || g->visible != 'y')
            continue;
        if (g->sub_type != DIM2_FSOL) {
            // A copy, because the swap below frees the old graphics.
            dim2_graphics *c = copy_dim2_graphics(g);
            if (!c)
                return fail("ERROR: malloc for dim_graphics fail\n");
            moved[(size_t)i] = (int)made.size();
            made.push_back(c);
            continue;
        }
        // A solid that cannot be found yields no lines, yet its graphic still goes.
        const fsol *fs = solid_of(entries, num_ents, g);
        if (!fs)
            continue;
        for (int f = 0; f < fs->nfac && fs->facets; f++) {
            const Facet &facet = fs->facets[f];
            if (!facet.loops || facet.nloops == 0)
                continue;
            // loops[0] holds the number of points and their indices follow from loops[1]. Four
            // valid points give three lines of type 12 and one closing line of type 11.
            int n = facet.loops[0];
            std::vector<const double *> pts;
            for (int k = 1; k <= n; k++) {
                int p = facet.loops[k];
                if (p >= 0 && p < fs->npts)
                    pts.push_back(fs->points[p]);
            }
            if (pts.size() < 2)
                continue;
            for (size_t k = 0; k + 1 < pts.size(); k++) {
                dim2_graphics *e = edge_line(style, pts[k], pts[k + 1], 12);
                if (!e)
                    return fail("ERROR: malloc for dim_graphics fail\n");
                made.push_back(e);
            }
            dim2_graphics *e = edge_line(style, pts.front(), pts.back(), 11);
            if (!e)
                return fail("ERROR: malloc for dim_graphics fail\n");
            made.push_back(e);
        }
    }
    // Room for at least one pointer, since malloc(0) may return null and would be taken for a
    // failure.
    dim2_graphics **array =
        static_cast<dim2_graphics **>(malloc(sizeof(dim2_graphics *) * (made.size() ? made.size() : 1)));
    if (!array)
        return fail("ERROR: realloc for dim_graphics fail\n");
    for (size_t k = 0; k < made.size(); k++)
        array[k] = made[k];
    // No step from here on can fail, so the old graphics can go.
    for (int i = 0; i < d->ngraphics; i++)
        free_dim2_graphics(&d->graphics[i]);
    free(d->graphics);
    d->graphics = array;
    d->ngraphics = (int)made.size();
    remap_graphics_refs(d, moved);
    progress_debug("INFO : Dim->ngraphics set to %d\n", d->ngraphics);
    return 0;
}
