// Closure and collapsed boundaries of psurfaces, swept and ruled surfaces.
#include "geometry/kernels/surface_closure.h"

#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_lengths.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "geometry/entity_ops/surface_degeneracy.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

double dist3(const double *a, const double *b)
{
    double d;
    util_distance_3d(a, b, &d);
    return d;
}

}  // namespace

// The curve is not evaluated: an arc or ellipse is judged by its angles and a pcurve by its end
// poles. Any other type, a string (type 3) included, counts as open even when its ends coincide.
int check_generator_closed(const generator *g, double tol)
{
    if (!g || !g->curve)
        return 0;
    if (g->type == 2) {
        const conic *c = static_cast<const conic *>(g->curve);
        // Here tol is in radians, while for a pcurve it is a distance. The signed span is
        // compared, so 1.0 to 1.0 + 2 pi is closed, but 0 to -2 pi differs by 4 pi and counts as
        // open.
        return (c->type == 'a' || c->type == 'e') && std::fabs(c->end_angle - c->start_angle - QX_TWO_PI) < tol;
    }
    if (g->type == 6) {
        const pcurve *pc = static_cast<const pcurve *>(g->curve);
        // A trimmed pcurve is reported open without looking at its poles.
        if (pc->trim || !pc->points || pc->npoints < 2)
            return 0;
        const double *a = pc->points, *b = pc->points + GCO_POLE_SIZE * (pc->npoints - 1);
        // Each coordinate is tested on its own, so the end poles may lie up to sqrt(3) tol apart;
        // their weights are not compared.
        return std::fabs(a[0] - b[0]) < tol && std::fabs(a[1] - b[1]) < tol && std::fabs(a[2] - b[2]) < tol;
    }
    return 0;
}

void check_psurface_closed(psurface *s, int *uclosed, int *vclosed, double box[4])
{
    check_psurface_closed_tol(s, 0.001, uclosed, vclosed, box);
}

void check_srevolution_closed(const srevolution *s, int *uclosed, int *vclosed, double box[4])
{
    *uclosed = check_generator_closed(s->generator, 1e-4);
    *vclosed = std::fabs(s->end_angle - s->start_angle - QX_TWO_PI) < 1e-4;
    // The generator's range fills the u slots 0 and 2, the angles the v slots 1 and 3.
    get_generator_u_range(s->generator, &box[0], &box[2]);
    box[1] = s->start_angle;
    box[3] = s->end_angle;
}

void check_tcylinder_closed(const tcylinder *t, int *uclosed, double box[4])
{
    *uclosed = check_generator_closed(t->generator, 0.001);
    get_generator_u_range(t->generator, &box[0], &box[2]);
    box[1] = t->low_bound;
    box[3] = t->high_bound;
}

void check_rsurface_closed(const rsurface *r, int *uclosed, int *vclosed, double box[4])
{
    *vclosed = 0;
    box[0] = box[1] = 0.0;
    box[2] = box[3] = 1.0;
    *uclosed = r->curves && check_generator_closed(r->curves[0], 0.001) && check_generator_closed(r->curves[1], 0.001);
}

void check_rsurface_degenerate(const rsurface *r, int *udeg, int *vdeg, double box[4])
{
    *udeg = *vdeg = 0;
    // Written before the first return, so the box is valid even when the codes stay 0 because a
    // generator is missing or fails to evaluate.
    box[0] = box[1] = 0.0;
    box[2] = box[3] = 1.0;
    if (!r->curves)
        return;
    // Each G[g] holds the points at start, middle and end, at offsets 0, 3 and 6.
    const double params[3] = {0.0, 0.5, 1.0};
    double G[2][9];
    for (int g = 0; g < 2; g++)
        if (eval_generator(r->curves[g], 3, params, 1, G[g]) != 0)
            return;
    for (int g = 0; g < 2; g++) {
        // The middle sample keeps a closed curve from passing for a point: a full circle of radius
        // 5 has coincident ends but sums to 10 + 10 = 20. Three close samples are only a hint, so
        // the length below decides.
        if (dist3(G[g], G[g] + 3) + dist3(G[g] + 3, G[g] + 6) >= 0.001)
            continue;
        const generator *gen = r->curves[g];
        // 1.0 means "not a point"; a pcurve whose length cannot be measured is put back to it and
        // sets no bit.
        double length = 1.0;
        if (gen->type == 2)
            calc_conic_length(static_cast<const conic *>(gen->curve), &length);
        else if (gen->type == 3)
            calc_string_length(static_cast<const string *>(gen->curve), &length);
        else if (gen->type == 6 && calc_pcurve_length(static_cast<pcurve *>(gen->curve), &length) != 0)
            length = 1.0;
        if (std::fabs(length) < 0.001)
            *vdeg += g == 0 ? 1 : 2;
    }
    // Both generators are compared at the same parameter, here 0 and below 1; meeting at both ends
    // gives code 3.
    if (dist3(G[0], G[1]) < 0.001)
        *udeg += 1;
    if (dist3(G[0] + 6, G[1] + 6) < 0.001)
        *udeg += 2;
}

void check_srevolution_degenerate(const srevolution *s, int *udeg, int *vdeg, double box[4])
{
    *udeg = *vdeg = 0;
    get_srevolution_extents(s, box);
    double A[6];
    if (get_first_two_points(s->axis, A) != 0)
        return;
    // One point per boundary circle is enough, since turning about the axis keeps the distance to
    // it; the angle used does not matter.
    const double corners[2][2] = {{box[0], box[1]}, {box[2], box[3]}};
    for (int e = 0; e < 2; e++) {
        double P[3], foot[3], t, d;
        // A first corner that fails leaves the second still tested; a second that fails keeps the
        // bit found for the first.
        if (eval_srevolution(s, 1, corners[e], P) != 0) {
            if (e == 0)
                continue;
            return;
        }
        util_project_point_to_line(A, A + 3, P, 3, foot, &t, &d);
        if (d < 1e-5)
            *udeg += e == 0 ? 1 : 2;
    }
}

void check_gco_surface_degenerate(gco_data *entries, int id, int *udeg, int *vdeg, double box[4])
{
    *udeg = *vdeg = 0;
    // The box is left unwritten on this return. The caller must keep id below the number of
    // entries, as only negative values are caught here.
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return;
    void *rec = entries[id].entity;
    switch (entries[id].header->entity_type) {
    case PSURFACE:
        check_psurface_degenerate_default(static_cast<psurface *>(rec), udeg, vdeg, box);
        return;
    case TCYLINDER:
        // Only the extents are fetched; both codes stay 0.
        get_tcylinder_extents(static_cast<const tcylinder *>(rec), box);
        return;
    case SREVOLUTION:
        check_srevolution_degenerate(static_cast<const srevolution *>(rec), udeg, vdeg, box);
        return;
    case RSURFACE:
        check_rsurface_degenerate(static_cast<const rsurface *>(rec), udeg, vdeg, box);
        return;
    default:
        // Planes and the analytic kinds: the boxes and codes of the B-rep
        // checks.
        check_gco_surface_degenerate_tol(entries, id, 1e-6, udeg, vdeg, box);
        return;
    }
}
