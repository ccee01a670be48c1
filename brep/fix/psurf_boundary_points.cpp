// A psurface boundary rewritten through given points, after knots are
// inserted across the whole net.
#include "brep/fix/psurf_boundary_points.h"

#include "brep/fix/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/surface_caches.h"
#include "gco/store/shared_types.h"
#include "geometry/kernels/psurface_knot_insertion.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The net as bare arrays with room for `extra` more pole lines and knots in
// the direction of insertion.
struct pbp_net {
    // Poles lie row after row with ncols to a row, three coordinates each in xyz and one weight in
    // w.
    int ncols = 0, nrows = 0;
    std::vector<double> xyz, w, knots;
};

void pbp_unpack(const psurface *s, bool along_u, int extra, pbp_net *net)
{
    net->ncols = s->ncols;
    net->nrows = s->nrows;
    // Each knot inserted along u adds one pole to every row, along v one to every column. A net of
    // 4 columns and 3 rows with 2 extra knots along u needs 12 + 3 * 2 = 18 poles, so 54 numbers
    // in xyz.
    const size_t lines = along_u ? s->nrows : s->ncols;
    const size_t room = (size_t)s->ncols * s->nrows + lines * (size_t)extra;
    net->xyz.assign(3 * room, 0.0);
    net->w.assign(room, 1.0);
    for (int r = 0; r < s->nrows; r++)
        for (int c = 0; c < s->ncols; c++) {
            const double *P = s->rows[r] + GCO_POLE_SIZE * c;
            // The poles are packed at the present width, and all the spare room lies at the end.
            const size_t i = (size_t)r * s->ncols + c;
            std::memcpy(&net->xyz[3 * i], P, 3 * sizeof(double));
            net->w[i] = P[3];
        }
    const int p = along_u ? s->degree_u : s->degree_v;
    const int nk = gco_knot_count(along_u ? s->ncols : s->nrows, p);
    const double *k = along_u ? s->uknots : s->vknots;
    net->knots.assign(k, k + nk);
    // The insertion routines get bare pointers and cannot enlarge the arrays, so the room for the
    // new knots has to be there beforehand.
    net->knots.resize((size_t)nk + extra);
}

// The record takes the net: new pole block and row table, the refined
// knots; weights kept when rational, else 1. 0, or -1 (record unchanged)
// when memory runs out.
int pbp_store(psurface *s, bool along_u, const pbp_net &net)
{
    const size_t count = (size_t)net.ncols * net.nrows;
    double *block = static_cast<double *>(std::malloc(count * GCO_POLE_SIZE * sizeof(double)));
    double **rows = static_cast<double **>(std::calloc((size_t)net.nrows, sizeof(double *)));
    const int p = along_u ? s->degree_u : s->degree_v;
    const int nk = gco_knot_count(along_u ? net.ncols : net.nrows, p);
    double *knots = static_cast<double *>(std::malloc((size_t)nk * sizeof(double)));
    // All three blocks are obtained before the record is touched, which is what keeps it whole on
    // failure.
    if (!block || !rows || !knots) {
        std::free(block);
        std::free(rows);
        std::free(knots);
        return -1;
    }
    for (size_t i = 0; i < count; i++) {
        std::memcpy(block + GCO_POLE_SIZE * i, &net.xyz[3 * i], 3 * sizeof(double));
        block[GCO_POLE_SIZE * i + 3] = s->rational > 0 ? net.w[i] : 1.0;
    }
    for (int r = 0; r < net.nrows; r++)
        rows[r] = block + (size_t)r * net.ncols * GCO_POLE_SIZE;
    std::memcpy(knots, net.knots.data(), (size_t)nk * sizeof(double));
    // Row 0 points at the start of the pole block, so freeing it releases all the poles. It must
    // go before the row table that holds the pointer.
    if (s->rows)
        std::free(s->rows[0]);
    std::free(s->rows);
    s->rows = rows;
    // Only the knots of the refined direction are replaced; the other direction keeps its array.
    double *&own = along_u ? s->uknots : s->vknots;
    std::free(own);
    own = knots;
    s->ncols = static_cast<int16_t>(net.ncols);
    s->nrows = static_cast<int16_t>(net.nrows);
    // Whatever was cached belongs to the old net and must not outlive it.
    free_psurface_cache(&s->cache);
    return 0;
}

}  // namespace

// All insertions are made on a copy, and the record changes only in pbp_store once every one has
// succeeded. A refused knot therefore leaves the surface as it was.
int insert_psurface_net_knots(psurface *s, bool along_u, const double *values, const int *mults, int count)
{
    if (!s || s->form != 'n' || !s->rows || !s->uknots || !s->vknots || count < 0)
        return -1;
    const int p = along_u ? s->degree_u : s->degree_v;
    int extra = 0;
    for (int i = 0; i < count; i++) {
        // A knot may go in at most as many times as the degree: 1 to 3 times for a cubic.
        if (mults[i] < 1 || mults[i] > p)
            return -1;
        extra += mults[i];
    }
    if (extra == 0)
        return 0;
    // The record keeps its pole counts as int16_t, so 32766 poles and 2 more knots are refused
    // here instead of wrapping in pbp_store.
    if ((along_u ? s->ncols : s->nrows) + extra > 32767)
        return -1;
    pbp_net net;
    pbp_unpack(s, along_u, extra, &net);
    const int rational = s->rational > 0 ? 1 : 0;
    for (int i = 0; i < count; i++) {
        // The counts are passed by address, so each insertion works on the net as the one before
        // left it.
        const int r = along_u ? insert_psurface_knot_u(net.xyz.data(), &net.ncols, &net.nrows, p, net.knots.data(),
                                                       rational, net.w.data(), values[i], mults[i])
                              : insert_psurface_knot_v(net.xyz.data(), &net.ncols, &net.nrows, p, net.knots.data(),
                                                       rational, net.w.data(), values[i], mults[i]);
        if (r != 0)
            return -1;
    }
    return pbp_store(s, along_u, net);
}

int fix_psurf_to_points(psurface *s, int code, const double *points, const double *weights, int n,
                        const double *knots, int count)
{
    if (vfix_debug())
        progress_info("Using fix_psurf_to_points\n");
    if (!s || !s->rows || code < 1 || code > 4 || n < 1 || !points || !weights || count < 0)
        return -1;
    // Codes 3 and 4 name the first and last row, which run along u; 1 and 2 name the first and
    // last column, along v.
    const bool row = code >= 3;
    const int have = row ? s->ncols : s->nrows;
    if (count > 0) {
        // Tested before anything is inserted: 5 poles and 2 new knots call for exactly 7 points,
        // and any other number leaves the surface unchanged.
        if (n != count + have || !knots)
            return -1;
        std::vector<int> once((size_t)count, 1);
        if (insert_psurface_net_knots(s, row, knots, once.data(), count) != 0)
            return -1;
    }
    // With no knots to insert, this is the only test that the points match the boundary's poles.
    if (n != (row ? s->ncols : s->nrows)) {
        if (vfix_debug())
            progress_info(row ? "Error adding u points for psurf edge\n" : "Error adding v points for psurf edge\n");
        return -1;
    }
    for (int i = 0; i < n; i++) {
        double *P = row ? s->rows[code == 3 ? 0 : s->nrows - 1] + GCO_POLE_SIZE * i
                        : s->rows[i] + GCO_POLE_SIZE * (code == 1 ? 0 : s->ncols - 1);
        // Poles are stored relative to the surface's origin: a point at x = 105 with the origin at
        // 100 is stored as 5.
        for (int k = 0; k < 3; k++)
            P[k] = points[3 * i + k] - s->origin[k];
        P[3] = weights[i];
    }
    // Needed even after an insertion, since the boundary poles have changed since then; with no
    // knots given, the cache has not been dropped at all yet.
    free_psurface_cache(&s->cache);
    return 0;
}
