// Pieces of face edges cut along an iso line.
#include "brep/split/iso_split_pieces.h"

#include <cmath>

#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"

namespace {

// Gives null for a negative id, an entry whose he_id is negative, or an entity that is not a face,
// so callers test one pointer. The array comes without its length, so the caller keeps face_id
// below it.
face *iso_face_at(gco_data *entries, int face_id)
{
    if (!entries || face_id < 0 || entries[face_id].he_id < 0 || !entries[face_id].header ||
        entries[face_id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(entries[face_id].entity);
}

// Edges of all loops together, which is the length of the flat edgecurve array: loops of 4 and 3
// edges give 7, positions 0 to 6.
int iso_face_edge_count(const face *f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; d++)
        n += f->nedges[d] > 0 ? f->nedges[d] : 0;
    return n;
}

// The side is chosen by the farthest pole, not by the number of poles, and both distances are
// measured before any pole moves. Poles are stored relative to the curve's origin, so the line is
// moved into that frame first.
void clamp_one_piece(pcurve *pc, int c, double iso, double tol)
{
    const double x = iso - pc->origin[c];
    double below = 0.0, above = 0.0;
    for (int i = 0; i < pc->npoints; i++) {
        const double off = pc->points[4 * i + c] - x;
        if (-off > below)
            below = -off;
        if (off > above)
            above = off;
    }
    bool changed = false;
    for (int i = 0; i < pc->npoints; i++) {
        double &v = pc->points[4 * i + c];
        // With the line at 5 and tol 0.01, poles 3, 5 and 5.2 give below 2 and above 0.2, so 5.2
        // becomes 5.009. That is within tol, so a second pass changes nothing. A tie keeps the
        // upper side.
        if (below > above && v - x > tol) {
            v = x + 0.9 * tol;
            changed = true;
        } else if (below <= above && x - v > tol) {
            v = x - 0.9 * tol;
            changed = true;
        }
    }
    if (changed)
        free_pcurve_cache(&pc->cache);
}

void shift_one_piece(pcurve *pc, int c, double lo, double hi)
{
    const double period = hi - lo;
    const double h = 2.5e-6 * period;
    bool out_below = false, out_above = false;
    for (int i = 0; i < pc->npoints; i++) {
        const double v = pc->points[4 * i + c] + pc->origin[c];
        // One pole inside the box by more than h settles it: the curve stays where it is.
        if (v > lo + h && v < hi - h)
            return;
        out_below = out_below || v < lo - h;
        out_above = out_above || v > hi + h;
    }
    // In a box from 0 to 1, poles from 1.2 to 1.4 move by -1 to 0.2 to 0.4. Poles all within h of
    // a bound set neither flag, so a curve along the seam stays put.
    const double step = out_below ? period : out_above ? -period : 0.0;
    if (step == 0.0)
        return;
    for (int i = 0; i < pc->npoints; i++)
        pc->points[4 * i + c] += step;
    free_pcurve_cache(&pc->cache);
}

}  // namespace

int clamp_split_pieces_to_iso(gco_data *entries, int face_id, int first, int extra, int direction, double iso,
                              double tol)
{
    face *f = iso_face_at(entries, face_id);
    // The last position, first + extra, is included, so extra 0 means one curve and the sum must
    // stay below the edge count.
    if (!f || (direction != 1 && direction != 2) || first < 0 || extra < 0 || first + extra >= iso_face_edge_count(f))
        return -1;
    for (int k = first; k <= first + extra; k++)
        if (f->edgecurve[k] && f->edgecurve[k]->points)
            clamp_one_piece(f->edgecurve[k], direction - 1, iso, tol);
    return 0;
}

int uv_span_is_degenerate(gco_data *entries, int surface_id, const pcurve *pc, double t0, double t1, double tol)
{
    if (!pc)
        return -1;
    double params[5], uvw[15], uv[10], xyz[15];
    for (int i = 0; i < 5; i++)
        params[i] = t0 + (t1 - t0) * i / 4.0;
    if (eval_pcurve_at_params(pc, 5, params, 0, uvw) != 0)
        return -1;
    for (int i = 0; i < 5; i++) {
        uv[2 * i] = uvw[3 * i];
        uv[2 * i + 1] = uvw[3 * i + 1];
    }
    if (eval_gco_surface(entries, surface_id, 5, uv, xyz) != 0)
        return -1;
    // Distances run from the first sample, not between neighbours, so a closed curve whose ends
    // meet is still told apart by its middle samples.
    for (int i = 1; i < 5; i++) {
        const double dx = xyz[3 * i] - xyz[0], dy = xyz[3 * i + 1] - xyz[1], dz = xyz[3 * i + 2] - xyz[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > tol)
            return 0;
    }
    return 1;
}

int uv_curve_is_degenerate(gco_data *entries, int surface_id, const pcurve *pc, double tol)
{
    if (!pc)
        return -1;
    double t0 = 0.0, t1 = 0.0;
    get_pcurve_extents(pc, &t0, &t1);
    return uv_span_is_degenerate(entries, surface_id, pc, t0, t1, tol);
}

int shift_split_pieces_into_period(gco_data *entries, int face_id, int position)
{
    face *f = iso_face_at(entries, face_id);
    if (!f || position < 0)
        return -1;
    int closed[2] = {0, 0};
    double box[4];
    if (check_gco_surface_closed(entries, f->surfid, &closed[0], &closed[1], box) != 0) {
        progress_error("Error in check for closed surface for edge split\n");
        return -1;
    }
    const int count = iso_face_edge_count(f);
    // At the face's last position only one curve is handled.
    for (int k = position; k <= position + 1 && k < count; k++) {
        pcurve *pc = f->edgecurve[k];
        if (!pc || !pc->points)
            continue;
        // The box holds both lower bounds and then both upper ones, so c and c + 2 bound the same
        // parameter.
        for (int c = 0; c < 2; c++)
            if (closed[c] == 1)
                shift_one_piece(pc, c, box[c], box[c + 2]);
    }
    return 0;
}
