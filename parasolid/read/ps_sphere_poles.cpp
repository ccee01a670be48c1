// Sphere faces at the poles of their surface.
#include "parasolid/read/ps_sphere_poles.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/surface_simplification.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/surface_transformers.h"
#include "parasolid/read/ps_face_definition.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "geometry/kernels/surface_closure.h"

#include <cmath>

namespace {

psurface *psurface_of(gco_block *store, int id)
{
    if (id < 0 || id >= store->num_ents || store->gco_data[id].header == nullptr)
        return nullptr;
    if (store->gco_data[id].header->entity_type != PSURFACE)
        return nullptr;
    return static_cast<psurface *>(store->gco_data[id].entity);
}

// The tolerance of the sphere recognition, in model units.
double sphere_tolerance()
{
    double uf = translator_options.units_factor;
    return uf > 0 ? 0.001 / uf : 0.001;
}

// The frame of a sphere record: f its first direction, g the second made
// square to it, w = g x f.
int sphere_frame(const sphere *s, double f[3], double g[3], double w[3])
{
    for (int i = 0; i < 3; i++)
        f[i] = s->reference_axis[i], g[i] = s->centre_vector[i];
    if (util_normalise_vector(g) != 0)
        return -1;
    double along = f[0] * g[0] + f[1] * g[1] + f[2] * g[2];
    for (int i = 0; i < 3; i++)
        f[i] -= along * g[i];
    if (util_normalise_vector(f) != 0)
        return -1;
    util_cross_product(g, f, w);
    return 0;
}

}  // namespace

int extend_sphere_psurface_to_poles(gco_block *store, int surface_id)
{
    psurface *ps = psurface_of(store, surface_id);
    if (ps == nullptr)
        return -1;
    ps->degen_code = 0;
    int ud = 0, vd = 0;
    double box[4];
    check_psurface_degenerate_default(ps, &ud, &vd, box);
    srevolution *rev = nullptr;
    if (simplify_psurface(ps, &rev, 0.001) != 0 || rev == nullptr) {
        ps->degen_code = 0;
        return -1;
    }
    int r = -1;
    const generator *g = rev->generator;
    if (g != nullptr && g->type == 2 && g->curve != nullptr && static_cast<const conic *>(g->curve)->type == 'a') {
        double radius = static_cast<const conic *>(g->curve)->hmajor;
        int ends = 0, second = 0;
        double rbox[4];
        if (check_srevolution_generator_on_axis(rev, 0.1 * radius, &ends, &second, rbox) == 0 && ends != 0) {
            double lo = box[0], hi = box[2];
            bool moved = false;
            // Each generator end on the axis is a pole: the psurface's u there.
            for (int end = 0; end < 2; end++) {
                if (!(ends & (1 << end)) || (ud & (1 << end)))
                    continue;
                double at[2] = {end == 0 ? rbox[0] : rbox[2], rbox[1]}, P[3], out9[9], uv[2] = {0, 0};
                if (eval_srevolution(rev, 1, at, P) != 0)
                    continue;
                if (project_point_to_psurface(P, ps, 1e-5, 0, 0, out9, uv) != 0)
                    continue;
                if (end == 0 && uv[0] < lo)
                    lo = uv[0], moved = true;
                if (end == 1 && uv[0] > hi)
                    hi = uv[0], moved = true;
            }
            if (moved && extend_psurface_keeping_knots(ps, 0, lo, hi) == 0) {
                int nu = 0, nv = 0;
                double nbox[4];
                check_psurface_degenerate_default(ps, &nu, &nv, nbox);
                collapse_psurface_degenerate_edges(ps, nu, nv);
                r = 0;
            }
        }
    }
    free_srevolution(&rev);
    ps->degen_code = 0;
    return r;
}

void tilt_sphere_frame(sphere *s, double c, double sn, double span)
{
    double f[3], g[3], w[3];
    if (sphere_frame(s, f, g, w) != 0)
        return;
    double t = 0.05 * span, ct = std::cos(t), st = std::sin(t);
    for (int i = 0; i < 3; i++) {
        double d = c * f[i] + sn * w[i];
        s->reference_axis[i] = ct * d - st * g[i];
        s->centre_vector[i] = st * d + ct * g[i];
    }
}

int tilt_sphere_psurface(gco_block *store, int surface_id, double c, double sn, double span)
{
    psurface *ps = psurface_of(store, surface_id);
    if (ps == nullptr)
        return -1;
    int uc = 0, vc = 0, ud = 0, vd = 0;
    double box[4];
    check_psurface_closed(ps, &uc, &vc, box);
    check_psurface_degenerate_default(ps, &ud, &vd, box);
    // Only a whole sphere keeps its points when turned about its centre.
    if (vc != 1 || ud != 3)
        return -1;
    double tol = sphere_tolerance();
    srevolution *rev = nullptr;
    if (simplify_psurface(ps, &rev, tol) != 0 || rev == nullptr) {
        // The recognition refuses a surface collapsed at both ends (and one
        // collapsed at its upper end): the lower half lies on the same sphere.
        psurface *source = ps, *half = copy_psurface(&source);
        if (half == nullptr)
            return -1;
        int r = trim_psurface_u_in_domain(half, box[0], 0.5 * (box[0] + box[2]));
        if (r == 0)
            r = simplify_psurface(half, &rev, tol);
        free_psurface(&half);
        if (r != 0 || rev == nullptr)
            return -1;
    }
    void *record = nullptr;
    int type = 0, sense = 0;
    int r = simplify_srevolution(rev, tol, &record, &type, &sense);
    free_srevolution(&rev);
    if (r != 0 || record == nullptr)
        return -1;
    if (type != SPHERE) {
        if (type == TORUS) {
            torus *t = static_cast<torus *>(record);
            free_torus(&t);
        } else if (type == CONE) {
            cone *k = static_cast<cone *>(record);
            free_cone(&k);
        } else if (type == CYLINDER) {
            cylinder *y = static_cast<cylinder *>(record);
            free_cylinder(&y);
        }
        return -1;
    }
    sphere *sp = static_cast<sphere *>(record);
    double old_f[3], old_g[3], old_w[3], new_f[3], new_g[3], new_w[3], centre[3];
    for (int i = 0; i < 3; i++)
        centre[i] = sp->centre_point[i];
    int ok = sphere_frame(sp, old_f, old_g, old_w);
    if (ok == 0) {
        tilt_sphere_frame(sp, c, sn, span);
        ok = sphere_frame(sp, new_f, new_g, new_w);
    }
    free_sphere(&sp);
    if (ok != 0)
        return -1;
    // Row vector times m: m[3i + j] = sum over the frame of old[i] new[j].
    double m[12] = {0};
    const double *olds[3] = {old_f, old_g, old_w}, *news[3] = {new_f, new_g, new_w};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                m[3 * i + j] += olds[k][i] * news[k][j];
    for (int i = 0; i < 3; i++)
        ps->origin[i] -= centre[i];
    psurface *address = ps;
    r = rotate_psurface(m, &address);
    for (int i = 0; i < 3; i++)
        ps->origin[i] += centre[i];
    ps->degen_code = 0;
    return r;
}

int tilt_sphere_face_away_from_pole(int face_id, gco_block *store)
{
    if (face_id < 0 || face_id >= store->num_ents || store->gco_data[face_id].header == nullptr ||
        store->gco_data[face_id].header->entity_type != FACE)
        return 0;
    gco_data *e = store->gco_data;
    face *f = static_cast<face *>(e[face_id].entity);
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    bool built = false;
    if (total > 0 && f->edgecurve[0] == nullptr) {
        // The fit marks a failed face in its he_id: the kernel tag is kept.
        int he_id = e[face_id].he_id;
        int r = make_face_curvelist_fit(e, store->num_ents, face_id);
        e[face_id].he_id = he_id;
        f = static_cast<face *>(e[face_id].entity);
        built = true;
        if (r != 0)
            total = 0;
    }
    double fbox[4], sbox[4];
    if (total > 0 && get_face_uv_box(f, fbox) == 0) {
        get_gco_surface_extents(e, f->surfid, sbox);
        double us = sbox[2] - sbox[0], vs = sbox[3] - sbox[1];
        bool small = fbox[3] - fbox[1] <= 0.9 * vs && fbox[2] - fbox[0] <= 0.9 * us;
        double h = 0.05 * us, angle = 0;
        bool at_pole = false;
        if (fbox[0] - sbox[0] <= h) {
            angle = 0.5 * (fbox[1] + fbox[3]);
            at_pole = true;
        } else if (sbox[2] - fbox[2] <= h) {
            angle = 0.5 * (fbox[1] + vs + fbox[3]);
            at_pole = true;
        }
        if (small && at_pole) {
            double c = std::cos(angle), sn = std::sin(angle);
            int type = e[f->surfid].header->entity_type;
            if (type == SPHERE)
                tilt_sphere_frame(static_cast<sphere *>(e[f->surfid].entity), c, sn, us);
            else if (type == PSURFACE)
                tilt_sphere_psurface(store, f->surfid, c, sn, us);
        }
    }
    if (built) {
        f = static_cast<face *>(e[face_id].entity);
        int slots = 0;
        for (int d = 0; d < f->ndom; d++)
            slots += f->nedges[d];
        for (int i = 0; i < slots; i++)
            if (f->edgecurve[i] != nullptr)
                free_pcurve(&f->edgecurve[i]);
    }
    return 0;
}
