// Previous and next real edge of a loop.
#include "gco/records/loop_slots.h"

#include "gco/records/rec_topology.h"

namespace {

int ls_step(const face *f, int slot, int domain, int first, int last, int step, int *out)
{
    if (!f || !f->edgeptr || !f->nedges || domain < 0 || domain >= f->ndom || first < 0 || last < first ||
        slot < first || slot > last)
        return -1;
    int total = 0;
    // Slots are numbered through all domains of the face, so last is held against the sum of their
    // edge counts.
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    if (last >= total)
        return -1;
    const int n = last - first + 1;
    int s = slot;
    // Takes n steps at most, so the starting slot is tried last. With slots 3 to 5, slot 3 and
    // step -1 the order is 5, 4, 3.
    for (int k = 0; k < n; k++) {
        s += step;
        if (s < first)
            s = last;
        else if (s > last)
            s = first;
        if (f->edgeptr[s] > 0) {
            *out = s;
            return 0;
        }
    }
    // No slot qualified; *out keeps the value it had.
    return -1;
}

}  // namespace

int get_prev_loop_edge(const face *f, int slot, int domain, int first, int last, int *out)
{
    return ls_step(f, slot, domain, first, last, -1, out);
}

int get_next_loop_edge(const face *f, int slot, int domain, int first, int last, int *out)
{
    return ls_step(f, slot, domain, first, last, 1, out);
}

int brep_face_total(const brep *b)
{
    int total = 0;
    // A null solid or one without face counts gives 0.
    for (int s = 0; b && b->nfaces && s < b->nshells; s++)
        total += b->nfaces[s];
    return total;
}
