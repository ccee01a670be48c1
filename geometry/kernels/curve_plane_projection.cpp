// Projection of curves onto planes.
#include "geometry/kernels/curve_plane_projection.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "gco/records/pcurve_cache.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

#include <cmath>
#include <vector>

namespace {

// X moved along n into the plane through O.
void press(double X[3], const double O[3], const double n[3])
{
    // t is the signed distance from the plane only because n has length 1; nothing here divides by
    // its length. With O = (0, 0, 0) and n = (0, 0, 1), X = (1, 2, 5) gives t = 5 and becomes (1,
    // 2, 0).
    const double t = (X[0] - O[0]) * n[0] + (X[1] - O[1]) * n[1] + (X[2] - O[2]) * n[2];
    for (int i = 0; i < 3; i++)
        X[i] -= t * n[i];
}

int plane_normal(const plane *p, double n[3])
{
    return p ? util_unit_cross_product(p->uvec, p->vvec, n, 1e-7) : -1;
}

// The type, or -1 when the id is negative or the header or record is absent. -1 matches no case in
// the callers, so an empty entry ends in their error branch.
int entry_type(gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// The plane record of a frame; null when the frame has no normal.
plane *frame_plane(const double frame[9])
{
    double n[3];
    if (util_unit_cross_product(frame + 3, frame + 6, n, 1e-5) != 0)
        return nullptr;
    // The fourth coefficient, -n . origin, makes n . X + d zero on the plane: origin (0, 0, 3)
    // with n = (0, 0, 1) gives -3. The caller owns the record and releases it with free_plane.
    return create_plane(2500, n[0], n[1], n[2], -util_dot_vector_point(n, frame), frame, frame + 3, frame + 6);
}

// Gives exactly 0 or -1, so the callers' sums are minus the number of curves that failed.
int project_entry(gco_data *entries, int id, const plane *p)
{
    switch (entry_type(entries, id)) {
    case CONIC:
        progress_error("Error in projection of conic\n");
        return -1;
    case STRING:
        return project_string_onto_plane(static_cast<string *>(entries[id].entity), p);
    case PCURVE:
        return project_pcurve_onto_plane(static_cast<pcurve *>(entries[id].entity), p);
    default:
        progress_error("Error in projection of curce type %d\n", entry_type(entries, id));
        return -1;
    }
}

}  // namespace

int project_string_onto_plane(string *s, const plane *p)
{
    double n[3];
    if (!s || plane_normal(p, n) != 0)
        return -1;
    for (int k = 0; k < s->nsections && s->sections; k++)
        for (int i = 0; i < s->sections[k].npoints; i++)
            press(s->sections[k].points + 3 * i, p->org, n);
    return 0;
}

int project_pcurve_onto_plane(pcurve *pc, const plane *p)
{
    double n[3];
    if (!pc || plane_normal(p, n) != 0)
        return -1;
    // press overwrites pc->origin, and the poles are stored relative to it: each pole is lifted to
    // model space with the old origin G and stored back against the new one. For the plane z = 0,
    // origin (0, 0, 5) and pole (1, 0, 2) mean the model point (1, 0, 7), stored as (1, 0, 0)
    // against the new origin (0, 0, 0).
    const double G[3] = {pc->origin[0], pc->origin[1], pc->origin[2]};
    press(pc->origin, p->org, n);
    for (int i = 0; pc->points && i < pc->npoints; i++) {
        double *P = pc->points + GCO_POLE_SIZE * i;
        double X[3] = {P[0] + G[0], P[1] + G[1], P[2] + G[2]};
        press(X, p->org, n);
        for (int x = 0; x < 3; x++)
            P[x] = X[x] - pc->origin[x];
    }
    // The cache was built from the poles before the move and no longer fits them.
    free_pcurve_cache(&pc->cache);
    return 0;
}

int project_curves_onto_plane(gco_data *entries, int count, const int *ids, const double frame[9])
{
    plane *p = frame_plane(frame);
    if (!p)
        return -1;
    int result = 0;
    // A string or pcurve listed twice is pressed twice, but the second pass finds it in the plane
    // already and moves it by no more than rounding.
    for (int i = 0; i < count; i++)
        result += project_entry(entries, ids[i], p);
    free_plane(&p);
    return result;
}

int project_profile_onto_plane(gco_data *entries, const cont_def *profile, const double frame[9])
{
    if (!profile)
        return -1;
    plane *p = frame_plane(frame);
    if (!p)
        return -1;
    int result = 0;
    // Null levels are skipped without counting as failures, so a profile without curves returns 0.
    for (int s = 0; s < profile->num_sols && profile->sols; s++) {
        const cont_sol *sol = profile->sols[s];
        for (int d = 0; sol && d < sol->num_doms && sol->doms; d++) {
            const cont_dom *dom = sol->doms[d];
            for (int c = 0; dom && c < dom->num_curves && dom->curve_ids; c++)
                result += project_entry(entries, dom->curve_ids[c], p);
        }
    }
    free_plane(&p);
    return result;
}

int project_primitive_profile_onto_plane(gco_data *entries, int id)
{
    if (entry_type(entries, id) != PRIMSOL)
        return -1;
    const psol *ps = static_cast<const psol *>(entries[id].entity);
    const cont_def *profile = nullptr;
    // psol_type decides which record prim points to, so test and cast must stay paired; another
    // type leaves profile null and ends in -1.
    if (ps->psol_type == 6 && ps->prim)
        profile = static_cast<const prswp *>(ps->prim)->contour;
    else if (ps->psol_type == 8 && ps->prim)
        profile = static_cast<const plswp *>(ps->prim)->contour;
    if (!profile)
        return -1;
    return project_profile_onto_plane(entries, profile, profile->plane);
}

int calc_contour_centre(gco_data *entries, int count, const int *ids, const double frame[9], double centre[3],
                        double *radius)
{
    int result = 0, used = 0;
    double sum[3] = {0, 0, 0};
    std::vector<double> starts((size_t)3 * (count > 0 ? count : 1));
    for (int i = 0; i < count; i++) {
        // used grows only for an accepted curve, so a refused curve's slot is taken by the next
        // one and the radius loop finds the first used triples without gaps.
        double *S = starts.data() + 3 * used;
        const int type = entry_type(entries, ids[i]);
        if (type == CONIC) {
            const double zero = 0.0;
            eval_conic(static_cast<const conic *>(entries[ids[i]].entity), 1, &zero, 1, S);
        } else if (type == STRING && static_cast<const string *>(entries[ids[i]].entity)->nsections > 0) {
            const string *s = static_cast<const string *>(entries[ids[i]].entity);
            for (int x = 0; x < 3; x++)
                S[x] = s->sections[0].points[x];
        } else if (type == PCURVE) {
            const pcurve *pc = static_cast<const pcurve *>(entries[ids[i]].entity);
            for (int x = 0; x < 3; x++)
                S[x] = pc->points[x] + pc->origin[x];
        } else {
            progress_error("Error in curve point calc for type %d\n", type);
            result = -1;
            continue;
        }
        for (int x = 0; x < 3; x++)
            sum[x] += S[x];
        used++;
    }
    double n[3];
    if (util_unit_cross_product(frame + 3, frame + 6, n, 1e-5) != 0)
        return -1;
    // Without an accepted curve the centre is the frame's origin and the radius 0.
    for (int x = 0; x < 3; x++)
        centre[x] = used ? sum[x] / used : frame[x];
    press(centre, frame, n);
    double r = 0.0;
    // Distances run to the start points themselves, not to their projections, so height off the
    // plane counts: for the plane z = 0, starts (3, 0, 4) and (-3, 0, 4) give centre (0, 0, 0) and
    // radius 5, not 3.
    for (int i = 0; i < used; i++) {
        double d;
        util_point_distance(centre, starts.data() + 3 * i, &d);
        r = std::fmax(r, d);
    }
    *radius = r;
    return result;
}
