// Inner loops of split faces.
#include "brep/split/split_internal_domains.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

namespace {

// Adds a hole of a split face to the new faces that surround it. assemble_internal_domain follows
// the end links from one use until the loop closes, picks the new faces on the same side whose
// outer_loop_winding around the loop's first point is large enough, and replaces each of their
// records with a longer one that has the loop as its last domain. Edges of the hole that named the
// input face are renamed to the new owner through domain_edge, which yields null for ids that are
// not edges.
edge *domain_edge(gco_data *entries, int id)
{
    if (id <= 0 || !entries[id].header || !entries[id].entity || entries[id].header->entity_type != EDGE)
        return nullptr;
    return static_cast<edge *>(entries[id].entity);
}

}  // namespace

// Adds up the turns of the direction from (u, v) to one control point after the next. No closing
// step is added, so the last curve has to end where the first begins for the sum to be a full
// turn.
double outer_loop_winding(const face *f, double u, double v)
{
    if (!f || f->ndom < 1 || !f->edgecurve)
        return 0.0;
    double sum = 0.0, last = 0.0;
    bool started = false;
    for (int k = 0; k < f->nedges[0]; k++) {
        const pcurve *pc = f->edgecurve[k];
        if (!pc || !pc->points)
            continue;
        // The first point of a later curve is the end of the one before, so it is skipped.
        for (int i = started ? 1 : 0; i < pc->npoints; i++) {
            const double a =
                std::atan2(pc->points[4 * i + 1] + pc->origin[1] - v, pc->points[4 * i] + pc->origin[0] - u);
            if (!started) {
                started = true;
                last = a;
                continue;
            }
            double step = a - last;
            // Brings a jump over the atan2 cut back to the short way round: from 170 to -170
            // degrees the step is -340 and becomes 20. The margin keeps a half turn, blurred by
            // rounding, with the sign it came with.
            if (step > QX_PI + 3e-6)
                step -= 2 * QX_PI;
            else if (step < -(QX_PI + 3e-6))
                step += 2 * QX_PI;
            sum += step;
            last = a;
        }
    }
    return sum;
}

// input must be a record of its own, not one of faces: its edges and curves are still read after
// the old face records have been emptied and freed.
int assemble_internal_domain(gco_data *entries, const int *ids, const int *sides, face **faces, int count,
                             const face *input, const int *split_side, int *used, int n, int start, const int *curvends,
                             int *lost)
{
    if (n < 1 || start < 0 || start >= n) {
        progress_error("Error in close of internal domain for split face\n");
        return -1;
    }
    std::vector<int> loop{start};
    used[start] = 1;
    int c = start;
    bool closed = false;
    // At most n steps are made, so links that circle without coming back to start end in the error
    // below. For start 4 and end links -5, -6, -4 at uses 4, 5, 6 the loop is 4, 5, 6.
    for (int step = 0; step < n; step++) {
        if (curvends[2 * c + 1] > 0) {
            progress_error("Error tracing internal domain - split edge found\n");
            return -1;
        }
        const int next = -curvends[2 * c + 1];
        if (next == start) {
            closed = true;
            break;
        }
        if (next < 0 || next >= n)
            break;
        loop.push_back(next);
        used[next] = 1;
        c = next;
    }
    if (!closed) {
        progress_error("Error in close of internal domain for split face\n");
        return -1;
    }
    const pcurve *first = input->edgecurve ? input->edgecurve[start] : nullptr;
    const double u0 = first ? first->points[0] + first->origin[0] : 0.0;
    const double v0 = first ? first->points[1] + first->origin[1] : 0.0;
    progress_debug("In assemble_internal_domain\n");
    std::vector<int> takers;
    for (int k = 0; k < count; k++) {
        if (sides[k] != split_side[start])
            continue;
        // The sum is near 0 or near a full turn either way, so half a turn separates the two
        // cases.
        const double sum = outer_loop_winding(faces[k], u0, v0);
        progress_debug("Face %d Sum is %f \n", k, sum);
        // A loop walked clockwise winds the other way round: its size counts.
        if (std::fabs(sum) > QX_PI)
            takers.push_back(k);
    }
    if (takers.empty()) {
        // Kept with the face that holds the input face's id, so that its
        // edges still name a face that uses them.
        progress_error("Error in locating split face external domain for internal domain\n");
        if (lost)
            (*lost)++;
        takers.push_back(0);
    }
    for (int k : takers) {
        face *old = faces[k];
        const int total = face_entry_count(old);
        const int m = int(loop.size());
        // Room for the old uses and the m new ones. The new loop goes behind the others, so the
        // outer loop stays the first domain, on which outer_loop_winding relies.
        face *nf = create_face(2100, old->solid, old->surfid, old->ndom + 1, total + m, old->dirn);
        if (!nf) {
            progress_error("Error - Out of Memory in Assemble Internal Domain\n");
            return -1;
        }
        for (int d = 0; d < old->ndom; d++)
            nf->nedges[d] = old->nedges[d];
        nf->nedges[old->ndom] = m;
        // The curves change owner here. The old pointers are cleared so that freeing the old face
        // does not free curves the new one uses.
        for (int q = 0; q < total; q++) {
            nf->edgeptr[q] = old->edgeptr[q];
            nf->direction[q] = old->direction[q];
            nf->edgecurve[q] = old->edgecurve[q];
            old->edgecurve[q] = nullptr;
        }
        for (int q = 0; q < m; q++) {
            const int use = loop[size_t(q)];
            nf->edgeptr[total + q] = input->edgeptr[use];
            nf->direction[total + q] = input->direction[use];
            pcurve *src = input->edgecurve ? input->edgecurve[use] : nullptr;
            // Copied and not moved, because input keeps its curves and several faces may take the
            // same loop.
            nf->edgecurve[total + q] = src ? copy_pcurve(&src) : nullptr;
            if (src && !nf->edgecurve[total + q]) {
                // Hands the moved curves back before the new face is freed, so that faces[k] is
                // whole again for the caller.
                for (int r = 0; r < total; r++) {
                    old->edgecurve[r] = nf->edgecurve[r];
                    nf->edgecurve[r] = nullptr;
                }
                free_face(&nf);
                progress_error("Error - Out of Memory in Assemble Internal Domain\n");
                return -1;
            }
            // Just one slot changes per use: with ids[0] 12 and ids[k] 47, an edge naming faces 12
            // and 30 then names 47 and 30. An edge that names 12 twice is changed once for each of
            // its two uses. The face that kept the input's id needs no change.
            if (ids[k] != ids[0])
                if (edge *e = domain_edge(entries, input->edgeptr[use])) {
                    if (e->faceid[0] == ids[0])
                        e->faceid[0] = ids[k];
                    else if (e->faceid[1] == ids[0])
                        e->faceid[1] = ids[k];
                }
        }
        // The caller's array now holds the new record; pointers to the old one are dead.
        free_face(&old);
        faces[k] = nf;
    }
    return 0;
}
