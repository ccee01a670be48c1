// Piece counts and exact psurfaces of tabulated cylinders and surfaces of
// revolution.
#include "brep/prep/exact_psurfaces.h"

#include "brep/check/ruled_psurfaces.h"
#include "brep/prep/closed_face_conditioning.h"
#include "brep/prep/knot_blocks.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/kernels/surface_closure.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Interior distinct knots of the vector whose multiplicity equals degree.
int count_creases(const double *knots, int n, int degree)
{
    return count_knot_creases(get_knot_blocks(knots, n), degree);
}

// The surface entry of a face, or -1 when the face or its surface id is
// not in the store.
int face_surface_id(gco_data *entries, int num_ents, int face_id)
{
    if (face_id < 0 || face_id >= num_ents || entries[face_id].header == nullptr ||
        entries[face_id].header->entity_type != FACE || entries[face_id].entity == nullptr)
        return -1;
    int s = static_cast<face *>(entries[face_id].entity)->surfid;
    if (s < 0 || s >= num_ents || entries[s].header == nullptr || entries[s].entity == nullptr)
        return -1;
    return s;
}

// The creased pcurve generator of a sweep, or none.
const pcurve *creased_generator(const generator *g)
{
    // The type is tested before the cast, because the curve pointer is untyped and other kinds of
    // generator have no pcurve record behind it.
    if (g == nullptr || g->type != PCURVE || g->curve == nullptr)
        return nullptr;
    const pcurve *pc = static_cast<const pcurve *>(g->curve);
    return pcurve_has_crease(pc) ? pc : nullptr;
}

// Puts the psurface in the entry in place of its record (freed by kind).
void replace_surface_record(gco_data *entries, int s, psurface *ps)
{
    // The order matters: the record is freed while the header still names its old kind. The entry
    // then owns the psurface, and pointers to the former surface are dead.
    free_gco_entity(entries, s);
    entries[s].entity = ps;
    entries[s].header->entity_type = PSURFACE;
}

// Looks at the fourth value of each pole; weights within 1e-5 of 1 count as plain.
bool rational_weights(const pcurve *pc)
{
    for (int i = 0; i < pc->npoints; i++)
        if (std::fabs(pc->points[4 * i + 3] - 1.0) > 1e-5)
            return true;
    return false;
}

}  // namespace

int pcurve_has_crease(const pcurve *pc)
{
    if (pc == nullptr || pc->form != 'n')
        return 0;
    // The knot vector has npoints + degree - 1 entries. A cubic with 7 poles has 9 knots, and in
    // 0,0,0,1,1,1,2,2,2 the knot 1 has multiplicity 3, so it is a crease.
    return count_creases(pc->knots, pc->npoints + pc->degree - 1, pc->degree) > 0 ? 1 : 0;
}

void count_psurface_pieces(psurface *s, int *nu, int *nv)
{
    *nu = *nv = 1;
    if (s == nullptr)
        return;
    if (s->form == 'n') {
        *nu = 1 + count_creases(s->uknots, s->ncols + s->degree_u - 1, s->degree_u);
        *nv = 1 + count_creases(s->vknots, s->nrows + s->degree_v - 1, s->degree_v);
        // With creases in both directions the closure is left out of the counts. With one crease
        // in u, none in v and a surface closed in u, the code goes on and gives nu = 3, nv = 1.
        if (*nu != 1 && *nv != 1)
            return;
    }
    int uc = 0, vc = 0;
    double box[4];
    check_psurface_closed(s, &uc, &vc, box);
    *nu += uc ? 1 : 0;
    *nv += vc ? 1 : 0;
}

void count_pcurve_pieces(pcurve *pc, int *n)
{
    *n = 1;
    if (pc == nullptr)
        return;
    if (pc->form == 'n')
        *n += count_creases(pc->knots, pc->npoints + pc->degree - 1, pc->degree);
    // A closed curve counts one more piece on top of its creases, so a closed cubic with one
    // crease gives 3. If the closure check fails, the crease count stands alone.
    int closed = 0;
    double range[2];
    if (check_pcurve_closed(pc, &closed, range) == 0 && closed)
        *n += 1;
}

int prepare_tcylinder_face(gco_data *entries, int num_ents, int face_id, int *nu, int *nv)
{
    *nu = *nv = 0;
    int s = face_surface_id(entries, num_ents, face_id);
    if (s < 0 || entries[s].header->entity_type != TCYLINDER)
        return -1;
    tcylinder *t = static_cast<tcylinder *>(entries[s].entity);
    // Without a crease nothing is converted and nu and nv stay 0, so a caller can't read them as
    // piece counts in that case.
    if (creased_generator(t->generator) == nullptr)
        return condition_closed_face(entries, num_ents, face_id);
    psurface *ps = nullptr;
    // A surface that cannot be made exact stays as it is, unconditioned.
    if (convert_tcylinder_to_exact_psurface(t, &ps) != 0)
        return 0;
    // Conversion has to be finished before this call, since it reads the cylinder record that is
    // freed here.
    replace_surface_record(entries, s, ps);
    count_psurface_pieces(ps, nu, nv);
    return 0;
}

int prepare_srevolution_face(gco_data *entries, int num_ents, int face_id, int *nu, int *nv)
{
    *nu = *nv = 0;
    int s = face_surface_id(entries, num_ents, face_id);
    if (s < 0 || entries[s].header->entity_type != SREVOLUTION)
        return -1;
    srevolution *r = static_cast<srevolution *>(entries[s].entity);
    psurface *ps = nullptr;
    // A failed conversion is not an error: the surface keeps its record and the result is still 0.
    // The piece counts stay 0 after a successful conversion too.
    if (creased_generator(r->generator) != nullptr && convert_srevolution_to_exact_psurface(r, &ps) == 0)
        replace_surface_record(entries, s, ps);
    return 0;
}

int convert_tcylinder_to_exact_psurface(const tcylinder *t, psurface **out)
{
    *out = nullptr;
    if (t == nullptr)
        return -1;
    // g is a pcurve of this function's own, made from whatever kind the generator is, and each
    // later return frees it.
    pcurve *g = nullptr;
    if (generator_to_pcurve(t->generator, &g) != 0 || g == nullptr)
        return -1;
    // The directrix curve is read as a string only when its type is 3; anything else leaves d
    // null, which gives zero sections and is refused below.
    const string *d =
        t->directrix != nullptr && t->directrix->type == 3 ? static_cast<const string *>(t->directrix->curve) : nullptr;
    int nsegs = d != nullptr ? d->nsections : 0;
    int nlocs = nsegs > 0 ? d->sections[0].npoints : 0;
    if (nsegs != 1 || nlocs != 2) {
        screen_print("Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs, nlocs);
        free_pcurve(&g);
        return -1;
    }
    const double *D0 = d->sections[0].points, *D1 = d->sections[0].points + 3;
    const int n = g->npoints;
    std::vector<double> poles(static_cast<size_t>(8 * n));
    // Row 0 is the generator moved by the first directrix point, row 1 by the second. A pole
    // (1,0,0) with directrix points (0,0,0) and (0,0,5) gives (1,0,0) and (1,0,5). The generator's
    // origin is added into the poles because the surface is created with a zero origin.
    for (int i = 0; i < n; i++)
        for (int row = 0; row < 2; row++) {
            double *p = &poles[static_cast<size_t>(4 * (row * n + i))];
            const double *D = row == 0 ? D0 : D1;
            for (int c = 0; c < 3; c++)
                p[c] = g->points[4 * i + c] + g->origin[c] + D[c];
            // Moving a curve doesn't change its weights, so both rows take the generator's.
            p[3] = g->points[4 * i + 3];
        }
    // Degree 1 with two rows needs 2 + 1 - 1 = 2 knots, so the bounds alone form the v vector.
    const double vknots[2] = {t->low_bound, t->high_bound};
    const double origin[3] = {0, 0, 0};
    *out = create_psurface(802, static_cast<int>(g->degree), 1, n, 2, poles.data(), 0.0, g->knots, vknots, origin, 0, 0,
                           rational_weights(g) ? 1 : 0, 0, 0, 0, 0);
    free_pcurve(&g);
    return *out != nullptr ? 0 : -1;
}

int convert_srevolution_to_exact_psurface(const srevolution *s, psurface **out)
{
    *out = nullptr;
    if (s == nullptr || s->axis == nullptr || s->axis->nsections < 1 || s->axis->sections[0].npoints < 2)
        return -1;
    pcurve *g = nullptr;
    if (generator_to_pcurve(s->generator, &g) != 0 || g == nullptr)
        return -1;
    const double centre[3] = {0, 0, 0};
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A unit circle arc about the origin, from the start to the end angle, supplies the turning:
    // its poles' coordinates later serve as factors in a local frame at each generator pole.
    conic *unit = create_conic(200, centre, 1.0, s->start_angle, s->end_angle, identity);
    pcurve *circle = nullptr;
    int rc = unit != nullptr ? convert_conic_to_rational_pcurve(unit, &circle) : -1;
    free_conic(&unit);
    if (rc != 0 || circle == nullptr) {
        free_pcurve(&g);
        return -1;
    }
    const double *A = s->axis->sections[0].points, *B = A + 3;
    double Z[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    double zl = std::sqrt(Z[0] * Z[0] + Z[1] * Z[1] + Z[2] * Z[2]);
    const int n = g->npoints, m = circle->npoints;
    std::vector<double> F(static_cast<size_t>(3 * n)), X(static_cast<size_t>(3 * n)), r(static_cast<size_t>(n));
    double rmax = 0;
    // An axis whose two points coincide has no direction. The block is skipped to avoid dividing
    // by zero, and the test after it returns the failure.
    if (zl > 0) {
        for (int c = 0; c < 3; c++)
            Z[c] /= zl;
        // Splits each generator pole into its foot F on the axis and the perpendicular offset X.
        // With the z axis through the origin, the pole (3,0,2) gives F = (0,0,2), X = (3,0,0) and
        // radius 3.
        for (int i = 0; i < n; i++) {
            double P[3], d = 0, rr = 0;
            for (int c = 0; c < 3; c++)
                P[c] = g->points[4 * i + c] + g->origin[c];
            for (int c = 0; c < 3; c++)
                d += (P[c] - A[c]) * Z[c];
            for (int c = 0; c < 3; c++) {
                F[3 * i + c] = A[c] + d * Z[c];
                X[3 * i + c] = P[c] - F[3 * i + c];
                rr += X[3 * i + c] * X[3 * i + c];
            }
            r[i] = std::sqrt(rr);
            rmax = std::max(rmax, r[i]);
        }
    }
    // A generator on the axis sweeps nothing.
    if (zl <= 0 || rmax < 1e-7) {
        free_pcurve(&g);
        free_pcurve(&circle);
        return -1;
    }
    // Poles nearer the axis than this are put on it. The limit is smaller for a very thin surface,
    // so with rmax = 1.5e-4 a pole at radius 5e-5 still turns, where 1e-4 would have collapsed it.
    const double on_axis = rmax < 2e-4 ? 1e-6 : 1e-4;
    std::vector<double> poles(static_cast<size_t>(4 * n * m));
    // One row for each circle pole, so u runs along the generator and v around the axis.
    for (int j = 0; j < m; j++) {
        double cp[3];
        for (int c = 0; c < 3; c++)
            cp[c] = circle->points[4 * j + c] + circle->origin[c];
        for (int i = 0; i < n; i++) {
            double *p = &poles[static_cast<size_t>(4 * (j * n + i))];
            const double *f = &F[static_cast<size_t>(3 * i)];
            if (r[i] > on_axis) {
                double Xu[3], Y[3];
                for (int c = 0; c < 3; c++)
                    Xu[c] = X[3 * i + c] / r[i];
                // Y is Z cross Xu, which completes a right-handed frame. Angle zero points at the
                // generator's own position, and positive angles turn counterclockwise about the
                // direction from A to B.
                Y[0] = Z[1] * Xu[2] - Z[2] * Xu[1];
                Y[1] = Z[2] * Xu[0] - Z[0] * Xu[2];
                Y[2] = Z[0] * Xu[1] - Z[1] * Xu[0];
                // The circle pole is scaled by the radius and set at the foot. For the pole
                // (3,0,2) about the z axis, a circle pole (1,1,0) gives (3,3,2).
                for (int c = 0; c < 3; c++)
                    p[c] = f[c] + r[i] * (cp[0] * Xu[c] + cp[1] * Y[c] + cp[2] * Z[c]);
            } else {
                // On the axis there is no radial direction to divide out, so the pole has the same
                // position in every row and the surface closes to a point there.
                for (int c = 0; c < 3; c++)
                    p[c] = f[c];
            }
            // The weights of the two curves multiply, which keeps the turn exact: a generator pole
            // of weight 1 takes the circle pole's weight.
            p[3] = g->points[4 * i + 3] * circle->points[4 * j + 3];
        }
    }
    const double origin[3] = {0, 0, 0};
    // One rational curve is enough to make the surface rational. The weights are tested as well as
    // the flag, so a generator with uneven weights counts even if its flag is not set.
    int rational = (g->rational > 0 || rational_weights(g) || circle->rational > 0) ? 1 : 0;
    *out = create_psurface(802, static_cast<int>(g->degree), static_cast<int>(circle->degree), n, m, poles.data(), 0.0,
                           g->knots, circle->knots, origin, 0, 0, rational, 0, 0, 0, 0);
    free_pcurve(&g);
    free_pcurve(&circle);
    return *out != nullptr ? 0 : -1;
}
