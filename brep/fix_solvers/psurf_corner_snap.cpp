// Unconstrained psurface corners snapped onto nearby vertices.
#include "brep/fix_solvers/psurf_corner_snap.h"

#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

// Moves corner poles of a surface's net onto solid vertices where no constraint has shaped the
// adjoining boundaries. fix_psurf_vertex_corners chooses the corners and edges, and
// snap_psurf_corner_pole compares positions and rewrites the pole. Poles are stored relative to
// the surface's origin, so a position is shifted on the way in and out.
int snap_psurf_corner_pole(const edge_data *edge, const vertex_data *, gco_block *store, psurface *psurf, int col,
                           int row, double tol2)
{
    if (!edge || !psurf || !psurf->rows || vfix_entity_type(store->gco_data, store->num_ents, edge->id) != EDGE)
        return -1;
    double *pole = psurf->rows[row] + GCO_POLE_SIZE * col;
    const double P[3] = {pole[0] + psurf->origin[0], pole[1] + psurf->origin[1], pole[2] + psurf->origin[2]};
    const ::edge *e = static_cast<const ::edge *>(store->gco_data[edge->id].entity);
    for (int j = 0; j < 2; j++) {
        const double *V = vfix_vertex_org(store->gco_data, store->num_ents, e->vertid[j]);
        // The start vertex wins if it is close enough, even when the end vertex is closer.
        if (V && vfix_dist2(V, P) < tol2) {
            for (int i = 0; i < 3; i++)
                pole[i] = V[i] - psurf->origin[i];
            // Cached data was derived from the old pole and would no longer match the net.
            free_psurface_cache(&psurf->cache);
            return 1;
        }
    }
    return -1;
}

int fix_psurf_vertex_corners(gco_block *store, int surf, const edge_data *edges, const vertex_data *verts,
                             const int bnd_fixed[4], const int bnd_edge[4])
{
    if (vfix_entity_type(store->gco_data, store->num_ents, surf) != PSURFACE)
        return -1;
    psurface *s = static_cast<psurface *>(store->gco_data[surf].entity);
    if (vfix_debug())
        progress_debug("psurf %d vertex corner fix\n", surf);
    double units = translator_options.units_factor;
    if (units == 0.0)
        units = 1.0;
    // The distance limit is about 0.0245 at a factor of 1 and 0.00245 at 10.
    const double tol2 = 0.0006 / (units * units);
    // Corner pole (row, column) with its first and second boundary (slots).
    const int last_row = s->nrows - 1, last_col = s->ncols - 1;
    const struct {
        int row, col, first, second;
    } corners[4] = {{0, 0, 0, 2}, {last_row, 0, 0, 3}, {0, last_col, 1, 2}, {last_row, last_col, 1, 3}};
    for (const auto &c : corners) {
        // One constrained boundary is enough to skip the corner, since moving its pole would pull
        // that boundary off its curve.
        if (bnd_fixed[c.first] + bnd_fixed[c.second] != 0)
            continue;
        int moved = -1;
        if (bnd_edge[c.first] >= 0)
            moved = snap_psurf_corner_pole(&edges[bnd_edge[c.first]], verts, store, s, c.col, c.row, tol2);
        // The second edge is tried after the first gave no snap, so a corner moves at most once.
        if (moved != 1 && bnd_edge[c.second] >= 0)
            snap_psurf_corner_pole(&edges[bnd_edge[c.second]], verts, store, s, c.col, c.row, tol2);
    }
    return 0;
}
