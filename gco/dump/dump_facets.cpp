// The records of the facet block of a GCO dump file.
#include "gco/dump/dump_facets.h"

#include <cstdint>

#include "frame/log/run_log.h"
#include "gco/dump/dump_file.h"

namespace {

// The block keeps point indexes in 16 bits: the largest index any loop of
// the surface names, or -1 when it names none.
int32_t largest_facet_index(const ogl_fsurf *s)
{
    int32_t top = -1;
    for (int f = 0; f < s->nfacets && s->facets; f++) {
        const ogl_facet *facet = &s->facets[f];
        int at = 0;
        for (int l = 0; l < facet->nloops && facet->loops; l++) {
            const int k = facet->loops[at++];
            for (int j = 0; j < k; j++, at++)
                top = facet->loops[at] > top ? facet->loops[at] : top;
        }
    }
    return top;
}

}  // namespace

void put_facet_surface(gco_file_writer *w, const ogl_fsurf *s)
{
    if (!s)
        return;
    // An index above 32767 would come back as another point: such a
    // surface is refused, and the block with it, rather than written wrong.
    if (largest_facet_index(s) > INT16_MAX) {
        progress_error("Error - facetted surface of %d points has point indexes above 32767 - "
                       "facet block not written\n",
                       s->npts);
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
                gco_put_int(w, (int16_t)facet->loops[at++]);  // the block's indexes are 16-bit
            indexes += k > 0 ? k : 0;
        }
        gco_put_int(w, facet->face_id);
        if (facet->normals && indexes > 0)
            gco_put_double_array(w, facet->normals, 3 * indexes);
    }
}

// Facetting of faces and surfaces belongs to the B-rep tools, which this
// build does not have yet: the block is reported as not built.
int build_ogl_fsurfs_block(gco_data *, int, int, int, ogl_fsurf ***surfaces, int *length)
{
    *surfaces = nullptr;
    *length = 0;
    progress_error("Error - facetted surfaces for the dump file are not built yet\n");
    return -1;
}
