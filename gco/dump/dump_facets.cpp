// The records of the facet block of a GCO dump file.
#include "gco/dump/dump_facets.h"

#include <cstdint>

#include "frame/log/run_log.h"
#include "gco/dump/dump_file.h"

namespace {

// The block keeps point indexes in 16 bits: the largest index any loop of
// the surface names (-1 when it names none) and the smallest.
void facet_index_range(const ogl_fsurf *s, int32_t *low, int32_t *top)
{
    *top = -1;
    *low = 0;
    for (int f = 0; f < s->nfacets && s->facets; f++) {
        const ogl_facet *facet = &s->facets[f];
        int at = 0;
        for (int l = 0; l < facet->nloops && facet->loops; l++) {
            const int k = facet->loops[at++];
            for (int j = 0; j < k; j++, at++) {
                *top = facet->loops[at] > *top ? facet->loops[at] : *top;
                *low = facet->loops[at] < *low ? facet->loops[at] : *low;
            }
        }
    }
}

}  // namespace

void put_facet_surface(gco_file_writer *w, const ogl_fsurf *s)
{
    if (!s)
        return;
    // An index above 32767 would come back as another point: such a
    // surface is refused, and the block with it, rather than written wrong.
    int32_t low = 0, top = -1;
    facet_index_range(s, &low, &top);
    if (top > INT16_MAX) {
        progress_error("Error - facetted surface of %d points has point indexes above 32767 - "
                       "facet block not written\n",
                       s->npts);
        w->status = -1;
        return;
    }
    if (low < 0 || top >= s->npts) {
        progress_error("Error - facetted surface of %d points has point index %d outside its points - "
                       "facet block not written\n",
                       s->npts, low < 0 ? low : top);
        w->status = -1;
        return;
    }
    gco_put_int(w, 1);
    gco_put_int(w, s->npts);
    gco_put_int(w, s->nfacets);
    for (int i = 0; i < s->npts && w->status == 0; i++) {
        gco_end_text_line(w);
        gco_put_double_array(w, s->points ? s->points + 3 * i : nullptr, 3);
    }
    for (int i = 0; i < s->npts && w->status == 0; i++) {
        gco_end_text_line(w);
        gco_put_double_array(w, s->uvpts ? s->uvpts + 2 * i : nullptr, 2);
    }
    for (int f = 0; f < s->nfacets && s->facets && w->status == 0; f++) {
        const ogl_facet *facet = &s->facets[f];
        gco_end_text_line(w);
        gco_put_point(w, facet->normal);
        gco_put_int(w, facet->nloops);
        int at = 0;
        int indexes = 0;
        for (int l = 0; l < facet->nloops && facet->loops && w->status == 0; l++) {
            int k = facet->loops[at++];
            gco_put_int(w, k);
            for (int j = 0; j < k && w->status == 0; j++)
                gco_put_int(w, facet->loops[at++]);  // checked above to fit 16 bits
            indexes += k > 0 ? k : 0;
        }
        gco_put_int(w, facet->face_id);
        if (facet->normals && indexes > 0)
            gco_put_double_array(w, facet->normals, 3 * indexes);
    }
}

ogl_fsurfs_block_builder gco_dump_facet_builder = nullptr;
