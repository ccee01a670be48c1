// Edge usage by its two faces.
#include "brep/check/edge_face_usage.h"

#include "gco/records/rec_topology.h"
#include "gco/store/store.h"

int check_edge_face_usage(gco_data *entries, int edge_id)
{
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    if (!e || e->nface != 2)
        return 1;
    int sum = 0, after = -1;
    for (int k = 0; k < 2; k++) {
        const int f = e->faceid[k];
        const gco_data *fe = f >= 0 ? &entries[f] : nullptr;
        if (!fe || !fe->header || fe->header->entity_type != FACE || !fe->entity)
            return 3;
        const face *fr = static_cast<const face *>(fe->entity);
        if (fr->ndom <= 0)
            return 3;
        int uses = 0;
        for (int d = 0; d < fr->ndom; d++)
            uses += fr->nedges[d];
        // For a seam the second search starts past the first use. Otherwise it would find the same
        // entry again, and two opposite uses would add up to 2 or -2 instead of 0.
        const int from = (k == 1 && e->faceid[1] == e->faceid[0]) ? after + 1 : 0;
        int at = -1;
        for (int p = from; p < uses && at < 0; p++)
            if (fr->edgeptr[p] == edge_id)
                at = p;
        if (at < 0)
            return 3;
        after = at;
        // Direction 1 in a face of dirn 1 and direction 1 in a face of dirn -1 give 1 - 1 = 0.
        sum += fr->direction[at] * fr->dirn;
    }
    return sum;
}
