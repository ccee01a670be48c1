// Face loop reversal.
#include "brep/check/face_loops.h"

#include "geometry/entity_ops/curve_ranges.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"

#include <utility>

// Turns each loop by three changes that belong together: senses, curves and slot order, so that
// each curve still ends where the next begins. Edges A, B, C with senses 1, 1, -1 become C, B, A
// with 1, -1, -1. Null is ignored.
void reverse_face_loops(face **address)
{
    face *f = address ? *address : nullptr;
    if (!f)
        return;
    f->dirn = -f->dirn;
    int start = 0;
    for (int d = 0; d < f->ndom && f->nedges; d++) {
        // A negative count is taken as 0, so start never moves back into an earlier loop.
        const int n = f->nedges[d] > 0 ? f->nedges[d] : 0;
        for (int i = start; i < start + n; i++) {
            if (f->direction)
                f->direction[i] = -f->direction[i];
            if (f->edgecurve && f->edgecurve[i])
                reverse_pcurve(&f->edgecurve[i]);
        }
        for (int i = start, j = start + n - 1; i < j; i++, j--) {
            if (f->edgeptr)
                std::swap(f->edgeptr[i], f->edgeptr[j]);
            if (f->direction)
                std::swap(f->direction[i], f->direction[j]);
            if (f->edgecurve)
                std::swap(f->edgecurve[i], f->edgecurve[j]);
        }
        start += n;
    }
}
