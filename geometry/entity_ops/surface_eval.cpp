// Surface evaluation by store entry and by record.
#include "geometry/entity_ops/surface_eval.h"

#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_point_eval.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>

namespace {

// Points of an analytic surface through its derivative evaluator, a few
// pairs at a time; the frame check comes first even for no pairs.
template <typename R>
int analytic_points(int (*deriv)(const R *, int, const double *, double *), const R *rec, int count, const double *uv,
                    double *out)
{
    // Nine doubles a pair: the point, then d/du, then d/dv. Sixteen pairs at a time keep the
    // buffer on the stack whatever the count.
    double buffer[9 * 16];
    // The results of the batches below are not looked at, so this call is where a record the
    // evaluator rejects is caught.
    if (deriv(rec, 0, uv, buffer) != 0)
        return -1;
    // A count of 40 runs as batches of 16, 16 and 8.
    for (int k = 0; k < count; k += 16) {
        const int m = (count - k < 16) ? count - k : 16;
        deriv(rec, m, uv + 2 * k, buffer);
        for (int j = 0; j < m; j++)
            for (int x = 0; x < 3; x++)
                out[3 * (k + j) + x] = buffer[9 * j + x];
    }
    return 0;
}

// The generator's points at the u values of the pairs (mode 0, one call).
int generator_points(const generator *g, int count, const double *uv, double **points)
{
    // One block serves both arrays: three doubles a point, then one parameter each. The extra
    // element keeps the size above zero when count is 0.
    double *work = static_cast<double *>(std::malloc(sizeof(double) * 4 * (size_t)(count + 1)));
    if (!work)
        return -1;
    double *params = work + 3 * (size_t)(count + 1);
    for (int k = 0; k < count; k++)
        params[k] = uv[2 * k];
    // A failure frees the block here. On success it passes to the caller, and as the points lie at
    // its start, freeing that pointer releases the parameters too.
    if (eval_generator(g, count, params, 0, work) != 0) {
        std::free(work);
        return -1;
    }
    *points = work;
    return 0;
}

int generator_kind_ok(const generator *g)
{
    return g && g->curve && (g->type == 2 || g->type == 3 || g->type == 6);
}

// Unit normal from the named derivative (offset 3 for d/du, 6 for d/dv) at
// the two pairs a and b, a's crossed with b's; -1 when either fails.
int normal_from_pair(gco_data *entries, int id, const double a[2], const double b[2], int offset, double normal[3])
{
    // Each result holds point, d/du and d/dv in three doubles apiece, which is why offset is 3 or
    // 6.
    double pa[9], pb[9];
    if (eval_gco_surface_deriv(entries, id, 1, a, pa) != 0 || eval_gco_surface_deriv(entries, id, 1, b, pb) != 0)
        return -1;
    double da[3] = {pa[offset], pa[offset + 1], pa[offset + 2]};
    double db[3] = {pb[offset], pb[offset + 1], pb[offset + 2]};
    if (util_normalise_vector(da) != 0 || util_normalise_vector(db) != 0)
        return -1;
    // The order of a and b sets the sign of the normal, so callers have to choose it to suit the
    // side they are on.
    return util_unit_cross_product(da, db, normal, 0.001);
}

// The reuse of a psurface's points: a basis kept across parameters within
// this fraction of the knot range.
constexpr double kPointReuse = 1e-9;

}  // namespace

int eval_psurface(const psurface *s, int count, const double *uv, double *out)
{
    return eval_psurface_pairs(s, count, uv, 0, kPointReuse, out);
}

int gco_psurface_point_bases(gco_data *entries, int id, int count, const double *uv, double *at)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity || entries[id].header->entity_type != PSURFACE)
        return -1;
    // Uses the same reuse fraction as eval_psurface, so the bases reported follow the setting that
    // the point evaluation works with.
    return psurface_pair_bases(static_cast<const psurface *>(entries[id].entity), count, uv, kPointReuse, at);
}

int eval_psurface_grid_points(const psurface *s, int nu, const double *us, int nv, const double *vs, double *out)
{
    // The reuse fraction is written out here and in the box variant below; it equals kPointReuse
    // and has to be changed along with it.
    return eval_psurface_grid(s, nu, us, nv, vs, 1e-9, out);
}

int eval_psurface_grid_points_box(const psurface *s, int nu, const double *us, int nv, const double *vs, double margin,
                                  double box[6])
{
    return eval_psurface_grid_box(s, nu, us, nv, vs, 1e-9, margin, box);
}

int eval_srevolution(const srevolution *s, int count, const double *uv, double *out)
{
    double A[6];
    if (get_srevolution_axis(s, A) != 0)
        return -1;
    // Checked before any evaluation, so an unsupported generator is reported by name and out stays
    // unwritten.
    if (!generator_kind_ok(s->generator)) {
        progress_error("  Unsupported Srevolution generator\n");
        return -1;
    }
    double a[3] = {A[3] - A[0], A[4] - A[1], A[5] - A[2]};
    if (util_normalise_vector(a) != 0)
        return -1;
    double *G;
    if (generator_points(s->generator, count, uv, &G) != 0)
        return -1;
    for (int k = 0; k < count; k++) {
        const double *Q = G + 3 * k;
        double QA[3] = {Q[0] - A[0], Q[1] - A[1], Q[2] - A[2]};
        // Splits the point into its height B along the axis and the radial part R; only R turns.
        // About the z axis, Q = (2, 0, 5) has B = 5, R = (2, 0, 0) and aR = (0, 2, 0), so v = pi /
        // 2 gives (0, 2, 5). A point on the axis has R = 0 and stays put for every v.
        const double B = QA[0] * a[0] + QA[1] * a[1] + QA[2] * a[2];
        double R[3], aR[3];
        for (int x = 0; x < 3; x++)
            R[x] = QA[x] - B * a[x];
        util_cross_product(a, R, aR);
        // v is used directly as the angle in radians, measured from the generator's own position;
        // start_angle is not added.
        const double c = std::cos(uv[2 * k + 1]), sn = std::sin(uv[2 * k + 1]);
        for (int x = 0; x < 3; x++)
            out[3 * k + x] = A[x] + B * a[x] + c * R[x] + sn * aR[x];
    }
    std::free(G);
    return 0;
}

int eval_tcylinder(const tcylinder *t, int count, const double *uv, double *out)
{
    double D[6];
    if (get_tcylinder_directrix(t, D) != 0)
        return -1;
    if (!generator_kind_ok(t->generator)) {
        progress_error("  Unsupported Tcylinder generator\n");
        return -1;
    }
    double *G;
    if (generator_points(t->generator, count, uv, &G) != 0)
        return -1;
    const double L = t->high_bound - t->low_bound;
    for (int k = 0; k < count; k++) {
        // Maps low_bound .. high_bound onto 0 .. 1 along the directrix: with bounds 2 and 6, v = 3
        // gives w = 0.25. Values outside the bounds carry on along the same line.
        const double w = (uv[2 * k + 1] - t->low_bound) / L;
        for (int x = 0; x < 3; x++)
            out[3 * k + x] = G[3 * k + x] + D[x] + w * (D[3 + x] - D[x]);
    }
    std::free(G);
    return 0;
}

int eval_rsurface(const rsurface *r, int count, const double *uv, double *out)
{
    if (!r->curves || !generator_kind_ok(r->curves[0]) || !generator_kind_ok(r->curves[1])) {
        progress_error("  Unsupported Rsurface generator\n");
        return -1;
    }
    // Two point arrays and one parameter array share the block, taking seven of the eight doubles
    // allowed a pair.
    double *work = static_cast<double *>(std::calloc(8 * (size_t)(count + 1), sizeof(double)));
    if (!work)
        return -1;
    double *C1 = work, *C2 = work + 3 * (size_t)(count + 1);
    double *params = C2 + 3 * (size_t)(count + 1);
    int status = 0;
    // Mode 1 takes parameters as a fraction of the curve, so reversing generator 0 is 1 - u: 0.25
    // reads the curve at 0.75. It matches the reversal that convert_rsurface_to_psurface applies
    // to its first curve.
    for (int k = 0; k < count; k++)
        params[k] = (r->jdir == 1) ? 1.0 - uv[2 * k] : uv[2 * k];
    if (eval_generator(r->curves[0], count, params, 1, C1) != 0)
        status = -1;
    // The parameters are filled again because those of the first curve may be reversed; the second
    // curve is never turned round.
    for (int k = 0; k < count; k++)
        params[k] = uv[2 * k];
    if (status == 0 && eval_generator(r->curves[1], count, params, 1, C2) != 0)
        status = -1;
    // Skipped after a failure of either curve, so out is written only when both have been
    // evaluated.
    for (int k = 0; k < count && status == 0; k++) {
        const double v = uv[2 * k + 1];
        for (int x = 0; x < 3; x++)
            out[3 * k + x] = C1[3 * k + x] + v * (C2[3 * k + x] - C1[3 * k + x]);
    }
    std::free(work);
    return status;
}

int eval_plane(const plane *p, int count, const double *uv, double *out)
{
    // uvec and vvec are used as stored, so a step of 1 in u moves by the length of uvec. There is
    // nothing that can fail, and the result is 0 for any count.
    for (int k = 0; k < count; k++)
        for (int x = 0; x < 3; x++)
            out[3 * k + x] = p->org[x] + uv[2 * k] * p->uvec[x] + uv[2 * k + 1] * p->vvec[x];
    return 0;
}

int eval_cylinder(const cylinder *c, int count, const double *uv, double *out)
{
    // Cylinder, cone, sphere and torus points all come from the derivative evaluators, so points
    // and derivatives rest on one formula for each kind.
    return analytic_points(eval_cylinder_deriv, c, count, uv, out);
}

int eval_cone(const cone *c, int count, const double *uv, double *out)
{
    return analytic_points(eval_cone_deriv, c, count, uv, out);
}

int eval_sphere(const sphere *s, int count, const double *uv, double *out)
{
    return analytic_points(eval_sphere_deriv, s, count, uv, out);
}

int eval_torus(const torus *t, int count, const double *uv, double *out)
{
    return analytic_points(eval_torus_deriv, t, count, uv, out);
}

int eval_gco_surface(gco_data *entries, int id, int count, const double *uv, double *out)
{
    // Checks the entry only; what lies inside the record is left to the evaluator of its kind.
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    const void *rec = entries[id].entity;
    switch (entries[id].header->entity_type) {
    case PSURFACE:
        return eval_psurface(static_cast<const psurface *>(rec), count, uv, out);
    case TCYLINDER:
        return eval_tcylinder(static_cast<const tcylinder *>(rec), count, uv, out);
    case SREVOLUTION:
        return eval_srevolution(static_cast<const srevolution *>(rec), count, uv, out);
    case RSURFACE:
        return eval_rsurface(static_cast<const rsurface *>(rec), count, uv, out);
    case PLANE:
        return eval_plane(static_cast<const plane *>(rec), count, uv, out);
    case CYLINDER:
        return eval_cylinder(static_cast<const cylinder *>(rec), count, uv, out);
    case CONE:
        return eval_cone(static_cast<const cone *>(rec), count, uv, out);
    case SPHERE:
        return eval_sphere(static_cast<const sphere *>(rec), count, uv, out);
    case TORUS:
        return eval_torus(static_cast<const torus *>(rec), count, uv, out);
    default:
        return -1;
    }
}

// Writes nine doubles a pair, against three from eval_gco_surface, so out needs three times the
// room. The order of the fields is the same for each kind, which lets the normal code below work
// without knowing the type.
int eval_gco_surface_deriv(gco_data *entries, int id, int count, const double *uv, double *out)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    const void *rec = entries[id].entity;
    switch (entries[id].header->entity_type) {
    case PSURFACE:
        return eval_psurface_deriv(static_cast<const psurface *>(rec), count, uv, out);
    case TCYLINDER:
        return eval_tcylinder_points(static_cast<const tcylinder *>(rec), count, uv, out);
    case SREVOLUTION:
        return eval_srev_points(static_cast<const srevolution *>(rec), count, uv, out);
    case RSURFACE:
        return eval_rsurface_points(static_cast<const rsurface *>(rec), count, uv, out);
    case PLANE:
        return eval_plane_points(static_cast<const plane *>(rec), count, uv, out);
    case CYLINDER:
        return eval_cylinder_deriv(static_cast<const cylinder *>(rec), count, uv, out);
    case CONE:
        return eval_cone_deriv(static_cast<const cone *>(rec), count, uv, out);
    case SPHERE:
        return eval_sphere_deriv(static_cast<const sphere *>(rec), count, uv, out);
    case TORUS:
        return eval_torus_deriv(static_cast<const torus *>(rec), count, uv, out);
    default:
        return -1;
    }
}

int eval_gco_surface_unit_normal(gco_data *entries, int id, const double uv[2], double normal[3])
{
    double d[9];
    if (eval_gco_surface_deriv(entries, id, 1, uv, d) != 0)
        return -1;
    double du[3] = {d[3], d[4], d[5]}, dv[3] = {d[6], d[7], d[8]};
    // Normalising fails for a vanishing derivative, and only that leads to the fallback. Two sound
    // derivatives give the answer here, even when they are nearly parallel and the cross product
    // is refused.
    if (util_normalise_vector(du) == 0 && util_normalise_vector(dv) == 0)
        return util_unit_cross_product(du, dv, normal, 0.001);

    // A derivative vanishes: on a collapsed side the derivatives along it
    // at two nearby points span the tangent plane.
    int ucode = 0, vcode = 0;
    // Codes and box start at zero, as the check writes nothing for a type it does not handle.
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    check_gco_surface_degenerate_tol(entries, id, 0.001, &ucode, &vcode, box);
    const double U = box[2] - box[0], V = box[3] - box[1];
    const double u = uv[0], v = uv[1];
    int result = -1;
    // The codes work as bits, 1 for the low side and 2 for the high one, so 3 passes both tests.
    // The point must lie within a thousandth of the box: for a sphere U is pi, so within about
    // 0.00314 of the pole.
    if ((ucode & 1) && std::fabs(u - box[0]) < 0.001 * U) {
        // The second sample lies a tenth of the range away in v and steps back when a step forward
        // would leave the box. On a sphere the step is 0.628, so v = 6 pairs with 5.372.
        const int near_top = std::fabs(box[3] - v) < 0.1 * V;
        const double a[2] = {u, near_top ? v - 0.1 * V : v};
        // Here b has the larger v. Leaving the collapsed point, d/du turns with v in the direction
        // of d/dv, so a x b points the same way as du x dv beside it.
        const double b[2] = {u, near_top ? v : v + 0.1 * V};
        if (normal_from_pair(entries, id, a, b, 3, normal) == 0)
            return 0;
    }
    if ((ucode & 2) && std::fabs(u - box[2]) < 0.001 * U) {
        const int near_top = std::fabs(box[3] - v) < 0.1 * V;
        // The order is swapped against the low side: d/du now runs into the collapsed point, where
        // d/dv opposes its turning, and the swap keeps the normal on the same side of the surface.
        const double a[2] = {u, near_top ? v : v + 0.1 * V};
        const double b[2] = {u, near_top ? v - 0.1 * V : v};
        if (normal_from_pair(entries, id, a, b, 3, normal) == 0)
            result = 0;
    }
    if (result == 0)
        return 0;
    // The same scheme with u and v exchanged: d/dv is sampled at two u values. As it is the second
    // factor of du x dv, the low side takes the larger u first.
    if ((vcode & 1) && std::fabs(v - box[1]) < 0.001 * V) {
        const int near_right = std::fabs(box[2] - u) < 0.1 * U;
        const double a[2] = {near_right ? u : u + 0.1 * U, v};
        const double b[2] = {near_right ? u - 0.1 * U : u, v};
        if (normal_from_pair(entries, id, a, b, 6, normal) == 0)
            return 0;
    }
    if ((vcode & 2) && std::fabs(v - box[3]) < 0.001 * V) {
        const int near_right = std::fabs(box[2] - u) < 0.1 * U;
        // On the high v side the smaller u comes first, again to keep the sign of du x dv.
        const double a[2] = {near_right ? u - 0.1 * U : u, v};
        const double b[2] = {near_right ? u : u + 0.1 * U, v};
        if (normal_from_pair(entries, id, a, b, 6, normal) == 0)
            result = 0;
    }
    // Still -1 when the derivative vanishes away from a collapsed side, or when the sampled pairs
    // gave no usable normal.
    return result;
}
