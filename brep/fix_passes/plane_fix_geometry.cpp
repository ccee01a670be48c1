// Shared steps of the plane fixes.
#include "brep/fix_passes/plane_fix_geometry.h"

#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Works on a PLANE record of the store: finds it, reads its normal, turns or shifts it, and finds
// the edges a face shares with another surface. The record holds the same plane twice, as origin
// and axes and as coefficients a, b, c, d. Turning the axes or moving the origin leaves the
// coefficients as they were, so pfix_set_coefficients has to run last. The functions that take a
// normal n use it as given and count on unit length.
plane *pfix_plane(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id) == PLANE
               ? static_cast<plane *>(store->gco_data[id].entity)
               : nullptr;
}

int pfix_normal(const plane *p, double n[3])
{
    return util_unit_cross_product(p->uvec, p->vvec, n, 1e-8) == 0 && vfix_finite3(n) ? 0 : -1;
}

int pfix_rebuild_axes(plane *p, const double n[3])
{
    double u[3], v[3];
    // Both axes are worked out in locals first, so a uvec parallel to n, which has no cross
    // product with it, leaves the record untouched.
    if (util_unit_cross_product(n, p->uvec, v, 1e-8) != 0 || util_unit_cross_product(v, n, u, 1e-8) != 0 ||
        !vfix_finite3(u) || !vfix_finite3(v))
        return -1;
    for (int k = 0; k < 3; k++) {
        p->uvec[k] = u[k];
        p->vvec[k] = v[k];
    }
    return 0;
}

void pfix_set_coefficients(plane *p, const double n[3])
{
    p->a = n[0];
    p->b = n[1];
    p->c = n[2];
    // This makes a x + b y + c z + d zero at the origin: n = (0, 0, 1) with org = (1, 2, 5) gives
    // d = -5.
    p->d = -(p->org[0] * n[0] + p->org[1] * n[1] + p->org[2] * n[2]);
}

void pfix_move_origin(plane *p, const double n[3], double h)
{
    for (int k = 0; k < 3; k++)
        p->org[k] += h * n[k];
}

double pfix_height(const plane *p, const double n[3], const double X[3])
{
    return (X[0] - p->org[0]) * n[0] + (X[1] - p->org[1]) * n[1] + (X[2] - p->org[2]) * n[2];
}

void pfix_trace(const char *org_label, const char *vec_label, const plane *p)
{
    if (!vfix_debug())
        return;
    progress_debug("%s  %-.8f %-.8f %-.8f\n", org_label, p->org[0], p->org[1], p->org[2]);
    progress_debug("%s\n%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f\n", vec_label, p->uvec[0], p->uvec[1], p->uvec[2],
                   p->vvec[0], p->vvec[1], p->vvec[2]);
}

std::vector<int> pfix_shared_edges(const face_data &f, const edge_data *edges, int plane_id, int other)
{
    std::vector<int> out;
    for (int k = 0; k < f.nedges; k++) {
        const int r = f.edge_rows[k];
        if (r >= 0 && (edges[r].surf1 == plane_id ? edges[r].surf2 : edges[r].surf1) == other)
            out.push_back(r);
    }
    return out;
}
