// Solids finer than the model's point tolerance refused by name before the
// face passes (see fine_solid_refusal.h).
#include "catia4_write/solids/fine_solid_refusal.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"

#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

const double kStraight = std::numeric_limits<double>::max();

bool live_of_type(const gco_block *store, int id, int type)
{
    if (id < 0 || id >= store->num_ents)
        return false;
    const gco_data &e = store->gco_data[id];
    return e.he_id != -1 && e.header && e.entity && e.header->entity_type == type;
}

bool is_live_solid(const gco_block *store, int id)
{
    return live_of_type(store, id, BREPSOL) || live_of_type(store, id, OPENSOL);
}

// The radius of the circle through a, b and c; kStraight when they lie on
// a line (to a millionth of their spread).
double circle_radius(const double *a, const double *b, const double *c)
{
    double u[3], v[3], w[3], n[3];
    for (int k = 0; k < 3; k++) {
        u[k] = b[k] - a[k];
        v[k] = c[k] - b[k];
        w[k] = c[k] - a[k];
    }
    n[0] = u[1] * w[2] - u[2] * w[1];
    n[1] = u[2] * w[0] - u[0] * w[2];
    n[2] = u[0] * w[1] - u[1] * w[0];
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    const double twice_area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double spread = std::fmax(lu, std::fmax(lv, lw));
    if (!(spread > 0) || !(twice_area > 1e-6 * spread * spread))
        return kStraight;
    return lu * lv * lw / (2 * twice_area);
}

// The smallest radius through consecutive triples of five points along the
// edge's curve; kStraight for a straight edge or one that cannot be
// evaluated (the later passes report those).
double edge_radius(gco_block *store, int edge_id)
{
    const edge *e = static_cast<const edge *>(store->gco_data[edge_id].entity);
    if (e->curvid <= 0 || e->curvid >= store->num_ents)
        return kStraight;
    const double t[5] = {0, 0.25, 0.5, 0.75, 1};
    double p[15];
    if (eval_gco_curve(store->gco_data, e->curvid, 5, t, 1, p) != 0)
        return kStraight;
    double r = kStraight;
    for (int k = 0; k + 2 < 5; k++)
        r = std::fmin(r, circle_radius(p + 3 * k, p + 3 * k + 3, p + 3 * k + 6));
    return r;
}

void erase_solid_and_faces(gco_block *store, int id)
{
    const brep *b = static_cast<const brep *>(store->gco_data[id].entity);
    int total = 0;
    for (int sh = 0; sh < b->nshells; sh++)
        total += b->nfaces[sh];
    for (int k = 0; k < total; k++)
        if (live_of_type(store, b->faceid[k], FACE))
            store->gco_data[b->faceid[k]].he_id = -1;
    store->gco_data[id].he_id = -1;
}

}  // namespace

double smallest_solid_edge_radius(gco_block *store, int id)
{
    if (!is_live_solid(store, id))
        return 0;
    const brep *b = static_cast<const brep *>(store->gco_data[id].entity);
    int total = 0;
    for (int sh = 0; sh < b->nshells; sh++)
        total += b->nfaces[sh];
    std::unordered_set<int> seen;
    double r = kStraight;
    for (int k = 0; k < total; k++) {
        const int fid = b->faceid[k];
        if (!live_of_type(store, fid, FACE))
            continue;
        const face *f = static_cast<const face *>(store->gco_data[fid].entity);
        int entries = 0;
        for (int d = 0; d < f->ndom; d++)
            entries += f->nedges[d];
        for (int j = 0; j < entries; j++) {
            const int eid = f->edgeptr[j];
            if (eid > 0 && live_of_type(store, eid, EDGE) && seen.insert(eid).second)
                r = std::fmin(r, edge_radius(store, eid));
        }
    }
    return r;
}

int refuse_fine_solids_catia(gco_block *store, double point_tolerance, int *errors)
{
    // A radius a few parts in a hundred above the tolerance is written
    // right; the conversions from the kernel's metres leave a radius equal
    // to it a few units of the last digit either side.
    const double limit = 1.02 * point_tolerance;
    int refused = 0;
    for (int id = 0; id < store->num_ents; id++) {
        if (!is_live_solid(store, id))
            continue;
        const double r = smallest_solid_edge_radius(store, id);
        if (!(r <= limit))
            continue;
        // The model dimension (a ten-millionth of which is the point
        // tolerance) that leaves the radius ten point tolerances or more,
        // as a power of ten.
        const double mdim = std::pow(10.0, std::floor(std::log10(r * 1e6) + 1e-9));
        progress_error(
            "Error - solid %d (%s %d) has an edge of radius %g model units, no more than the model's point "
            "tolerance of %g model units - the solid is left out; the word mdim %g writes it\n",
            id, source_id_label, store->gco_data[id].he_id, r, point_tolerance, mdim);
        erase_solid_and_faces(store, id);
        if (errors)
            (*errors)++;
        refused++;
    }
    return refused;
}
