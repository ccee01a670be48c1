// The torus band re-trim of faces read from the kernel.
#include "parasolid/read/ps_torus_band.h"

#include "brep/check/face_period_alignment.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_trims.h"
#include "parasolid/read/ps_face_definition.h"

#include <algorithm>
#include <cmath>

namespace {

struct band_loop {
    bool found;
    double at;  // the loop's place across the direction it runs round
};

// The diagonal of the box of the poles (relative to the origin).
double pole_box_diagonal(const psurface *ps)
{
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool first = true;
    for (int r = 0; r < ps->nrows; r++)
        for (int c = 0; c < ps->ncols; c++) {
            const double *p = ps->rows[r] + 4 * c;
            for (int i = 0; i < 3; i++) {
                if (first || p[i] < lo[i])
                    lo[i] = p[i];
                if (first || p[i] > hi[i])
                    hi[i] = p[i];
            }
            first = false;
        }
    return std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                     (hi[2] - lo[2]) * (hi[2] - lo[2]));
}

// Trims across direction c (0 u, 1 v) to [a, b] after at most three
// widening trims that keep a band narrow against the surface away from
// its own limits; then maps the knots of c onto [0, 1].
int trim_band(psurface *ps, int c, double a, double b, const double box[4])
{
    auto trim = [&](double x, double y) {
        return c == 0 ? trim_psurface_u_in_domain(ps, x, y) : trim_psurface_v_in_domain(ps, x, y);
    };
    double w = 1e-4 * (box[c + 2] - box[c]);
    for (int k = 0; k < 3 && b - a < w; k++) {
        double x = std::max(a - w, box[c]), y = std::min(b + w, box[c + 2]);
        if (trim(x, y) != 0)
            return -1;
        w = 1e-4 * (y - x);
    }
    if (trim(a, b) != 0)
        return -1;
    double *knots = c == 0 ? ps->uknots : ps->vknots;
    int n = c == 0 ? ps->ncols + ps->degree_u - 1 : ps->nrows + ps->degree_v - 1;
    for (int i = 0; knots != nullptr && i < n; i++)
        knots[i] = (knots[i] - a) / (b - a);
    ps->degen_code = 0;
    return 0;
}

}  // namespace

int retrim_torus_band_psurface(gco_block *store, int face_id, int token)
{
    if (face_id < 0 || face_id >= store->num_ents || store->gco_data[face_id].header == nullptr ||
        store->gco_data[face_id].header->entity_type != FACE)
        return 0;
    gco_data *e = store->gco_data;
    face *f = static_cast<face *>(e[face_id].entity);
    int s = f->surfid;
    if (s < 0 || s >= store->num_ents || e[s].header == nullptr || e[s].header->entity_type != PSURFACE)
        return 0;
    psurface *ps = static_cast<psurface *>(e[s].entity);
    if (ps->rows == nullptr || pole_box_diagonal(ps) < 10 * translator_options.scale_factor)
        return 0;
    int cu = 0, cv = 0;
    double box[4];
    if (check_gco_surface_closed(e, s, &cu, &cv, box) != 0 || (cu != 1 && cv != 1))
        return 0;
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int i = 0; i < total; i++)
        if (f->edgecurve[i] == nullptr)
            return 0;
    align_face_curvelist_periods(f, e);
    // loops[c][0] forward, [1] backward, running round direction c.
    band_loop loops[2][2] = {};
    int found = 0, at = 0;
    for (int d = 0; d < f->ndom; at += f->nedges[d], d++) {
        int n = f->nedges[d];
        if (n == 0)
            continue;
        const pcurve *a = f->edgecurve[at], *b = f->edgecurve[at + n - 1];
        const double *p = b->points + 4 * (b->npoints - 1);
        double st[2] = {a->origin[0] + a->points[0], a->origin[1] + a->points[1]};
        double en[2] = {b->origin[0] + p[0], b->origin[1] + p[1]};
        for (int c = 0; c < 2; c++) {
            int o = 1 - c;
            double period = box[c + 2] - box[c];
            if (std::fabs(std::fabs(en[c] - st[c]) - period) > 0.001 || std::fabs(en[o] - st[o]) >= 0.001)
                continue;
            band_loop &slot = loops[c][en[c] > st[c] ? 0 : 1];
            if (slot.found)
                return 0;
            slot.found = true;
            slot.at = st[o];
            found++;
        }
    }
    if (found != 2)
        return 0;
    int round = loops[0][0].found && loops[0][1].found ? 0 : loops[1][0].found && loops[1][1].found ? 1 : -1;
    if (round < 0)
        return 0;
    // Round u the band runs in v from the forward loop to the backward one;
    // round v in u from the backward loop to the forward one.
    int across = 1 - round;
    double a = round == 0 ? loops[0][0].at : loops[1][1].at;
    double b = round == 0 ? loops[0][1].at : loops[1][0].at;
    if (!(a < b))
        return 0;
    if (trim_band(ps, across, a, b, box) != 0)
        return -1;
    double first[3] = {ps->rows[0][0], ps->rows[0][1], ps->rows[0][2]};
    for (int i = 0; i < 3; i++)
        ps->origin[i] += first[i];
    for (int r = 0; r < ps->nrows; r++)
        for (int c = 0; c < ps->ncols; c++)
            for (int i = 0; i < 3; i++)
                ps->rows[r][4 * c + i] -= first[i];
    free_psurface_cache(&ps->cache);
    // The definition starts again from the loops as read: the degenerate
    // slots of the first definition go with their curves.
    int kept = 0;
    at = 0;
    for (int d = 0; d < f->ndom; d++) {
        int n = f->nedges[d], left = 0;
        for (int j = 0; j < n; j++, at++) {
            if (f->edgecurve[at] != nullptr)
                free_pcurve(&f->edgecurve[at]);
            if (f->edgeptr[at] == 0)
                continue;
            f->edgeptr[kept] = f->edgeptr[at];
            f->direction[kept] = f->direction[at];
            f->edgecurve[kept++] = nullptr;
            left++;
        }
        f->nedges[d] = left;
    }
    return define_face_ps(store, face_id, token);
}
