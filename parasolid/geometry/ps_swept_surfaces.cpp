// Surfaces of revolution, tabulated cylinders and ruled surfaces into
// kernel surfaces.
#include "parasolid/geometry/ps_swept_surfaces.h"

#include "brep/check/surface_simplification.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "geometry/kernels/surface_closure.h"
#include "geometry/kernels/swept_surface_eval.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/geometry/ps_curves.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double scale()
{
    return translator_options.scale_factor;
}

// The kernel curve of a generator, with a sense.
int generator_curve(const generator *g, int sense, int *tag)
{
    *tag = 0;
    // A missing generator fails here without a message; the creators that call this print their
    // own error line.
    if (g == nullptr)
        return -1;
    return curve_record_to_ps_curve(g->type, g->curve, sense, tag);
}

// A pcurve cannot reach beyond its knots: the widened range of a pcurve
// generator stops at them (a conic or a line reaches on).
void clamp_to_pcurve_knots(const generator *g, double *a, double *b)
{
    if (g->type != 6 || g->curve == nullptr)
        return;
    const pcurve *p = static_cast<const pcurve *>(g->curve);
    // Without stored knots the parameter runs from 0 to the number of spans: 10 poles of degree 3
    // give 0 to 7.
    double lo = 0, hi = p->npoints - p->degree;
    if (p->form == 'n' && p->knots != nullptr) {
        lo = p->knots[0];
        // The knot array holds npoints + degree - 1 values, so this is its last one: 10 poles of
        // degree 3 have 12 knots, with the last at index 11.
        hi = p->knots[p->npoints + p->degree - 2];
    }
    *a = std::max(*a, lo);
    *b = std::min(*b, hi);
}

// Applies a transform to an entity and deletes the transform.
int apply_and_delete(int entity, int transform)
{
    int ifail = 0, ignored = 0;
    // The transform is deleted whether or not it could be applied, and the deletion has its own
    // status variable so that it cannot overwrite the APPTRA code returned to the caller.
    APPTRA(&entity, &transform, &ifail);
    DELENT(&transform, &ignored);
    return ifail;
}

// Everything of an srev on its working copy; the copy is the caller's to
// free.
int make_srev(srevolution *s, int *tag)
{
    int uclosed = 0, vclosed = 0, ends = 0, second = 0;
    double box[4];
    check_srevolution_closed(s, &uclosed, &vclosed, box);
    // A failed axis check does not end the creation: the generator stays at its own extents and
    // the kernel calls below are still tried.
    if (check_srevolution_generator_on_axis(s, 1e-4 / translator_options.units_factor, &ends, &second, box) != 0) {
        progress_error("Error in processing for degenerate srev\n");
        ps_solid_error_flag = 1;
    } else if (!uclosed) {
        double a = 0, b = 0;
        if (get_generator_extents(s->generator, &a, &b) != 0)
            return progress_error_ret("Error in processing of srev generator curve\n");
        // With a range of 0 to 10 the ends become -0.01 and 10.01. Bit 1 of ends marks the start
        // and bit 2 the end as lying on the axis; such an end stays put, since widening would
        // carry the generator past the axis.
        double wa = (ends & 1) ? a : 1.001 * a - 0.001 * b;
        double wb = (ends & 2) ? b : 1.001 * b - 0.001 * a;
        clamp_to_pcurve_knots(s->generator, &wa, &wb);
        if (trim_generator(s->generator, wa, wb) != 0)
            return progress_error_ret("Error in processing of srev generator curve\n");
    }
    // The widening comes before the start angle is tested and used below, so a turn from 0 to 1.5
    // is built from -0.0015 with a sweep of 1.503.
    if (!vclosed) {
        double a = s->start_angle, b = s->end_angle;
        s->start_angle = 1.001 * a - 0.001 * b;
        s->end_angle = 1.001 * b - 0.001 * a;
    }
    // The kernel curve is made from the generator as trimmed above, so the trimming has to be
    // finished by now.
    int curve = 0;
    if (generator_curve(s->generator, 1, &curve) != 0)
        return progress_error_ret("Error in creation of srev generator curve\n");
    double A[6];
    if (get_two_point_string(s->axis, A) != 0)
        return progress_error_ret("Error in creation of srev generator curve\n");
    double point[3], direction[3];
    for (int i = 0; i < 3; i++) {
        point[i] = A[i] / scale();
        // The direction is not divided by the scale because it is normalised next; the axis point
        // is a length and is.
        direction[i] = A[3 + i] - A[i];
    }
    if (util_normalise_vector(direction) != 0)
        return progress_error_ret_value("Error %d in creation of surface of revolution\n", KI_bad_parameter);
    double g = s->start_angle;
    if (g > 0 && g < 1e-7)
        g = s->start_angle = 0;
    else if (g < 0 && g > -1e-7)
        g = -1e-7;
    int ifail = 0;
    // After the snapping above g is either 0 or at least 1e-7 in size, so this test amounts to
    // asking whether there is a turn at all.
    if (std::fabs(g) > 1e-10) {
        int rotation = 0;
        CREROT(point, direction, &g, &rotation, &ifail);
        if (ifail != 0 && ifail != KI_null_rotation)
            return progress_error_ret_value("Error %d in positioning of srev generator\n", ifail);
        if (ifail == 0 && (ifail = apply_and_delete(curve, rotation)) != 0)
            return progress_error_ret_value("Error %d in transformation of srev generator\n", ifail);
        // Clears the null-rotation code, which counts as success here.
        ifail = 0;
    }
    // Measured from g, the angle the generator was really turned to, and not from the stored start
    // angle, which may differ after snapping. Widening can push a nearly full turn past the limit:
    // 6.28 becomes about 6.2926 and is cut back to a full turn.
    double sweep = s->end_angle - g;
    if (sweep > 6.28318)
        sweep = 6.28318530717958;
    CRSIPS(&curve, point, direction, &sweep, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of surface of revolution\n", ifail);
    return 0;
}

// 1 when the knots (count values) hold an interior distinct value whose
// multiplicity is the degree.
int has_full_interior_knot(const double *knots, int count, int degree)
{
    // The loop skips the first and last distinct values, whose multiplicity says nothing about the
    // interior. For degree 2 the knots 0 0 1 1 2 2 give the values 0, 1, 2 with multiplicity 2,
    // and the middle one counts.
    int n = 0, found = 0;
    double *values = nullptr;
    int *mults = nullptr;
    get_knot_multiplicities(knots, count, &n, &values, &mults);
    for (int i = 1; i + 1 < n; i++)
        if (mults[i] == degree)
            found = 1;
    // Both arrays are handed over by get_knot_multiplicities and belong to this function.
    std::free(values);
    std::free(mults);
    return found;
}

}  // namespace

int create_ps_srev(const srevolution *rd, int *tag)
{
    *tag = 0;
    srevolution *source = const_cast<srevolution *>(rd);
    // make_srev trims the generator and rewrites the angles in place, so it must work on this
    // copy; the const_cast just fits the copy function's parameter type.
    srevolution *s = copy_srevolution(&source);
    if (s == nullptr)
        return progress_error_ret("Error in processing of srev generator curve\n");
    int result = make_srev(s, tag);
    free_srevolution(&s);
    return result;
}

int create_ps_srev_from_psurface(const psurface *rd, int *tag)
{
    *tag = 0;
    if (rd->form != 'n' || rd->uknots == nullptr || rd->vknots == nullptr)
        return -1;
    // A quick filter ahead of the costlier simplification: circles written as rational quadratic
    // arcs carry such full interior knots where the arcs join. One direction is enough.
    if (!has_full_interior_knot(rd->uknots, rd->ncols + rd->degree_u - 1, rd->degree_u) &&
        !has_full_interior_knot(rd->vknots, rd->nrows + rd->degree_v - 1, rd->degree_v))
        return -1;
    // The simplified record is owned here and freed after use. From this point on a failure inside
    // create_ps_srev does print its error line.
    srevolution *s = nullptr;
    if (simplify_psurface(rd, &s, 1e-5 / translator_options.units_factor) != 0 || s == nullptr)
        return -1;
    int result = create_ps_srev(s, tag);
    free_srevolution(&s);
    return result;
}

int create_ps_tcyl(const tcylinder *rd, int *tag)
{
    *tag = 0;
    int curve = 0;
    if (generator_curve(rd->generator, 1, &curve) != 0)
        return progress_error_ret("Error in creation of tcyl generator curve\n");
    double D[6];
    if (get_tcylinder_directrix(rd, D) != 0)
        return progress_error_ret("Error in creation of tcyl generator curve\n");
    double start[3], sweep[3];
    for (int i = 0; i < 3; i++) {
        start[i] = D[i] / scale();
        sweep[i] = (D[3 + i] - D[i]) / scale();
    }
    // The surface starts where the generator sits moved to the directrix's
    // start: the whole start vector, not only its part along the directrix.
    double distance = std::sqrt(start[0] * start[0] + start[1] * start[1] + start[2] * start[2]);
    int ifail = 0;
    // A start within 5e-9 of the origin leaves the generator where it is, which also keeps a zero
    // vector from being passed as a direction. For a start of (3, 4, 0) the move is 5 along that
    // vector.
    if (distance > 5e-9) {
        int translation = 0;
        CRETRA(start, &distance, &translation, &ifail);
        if (ifail != 0)
            return progress_error_ret_value("Error %d in positioning of tcyl generator\n", ifail);
        if ((ifail = apply_and_delete(curve, translation)) != 0)
            return progress_error_ret_value("Error %d in transformation of tcyl generator\n", ifail);
    }
    CRSEPS(&curve, sweep, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of sweep surface\n", ifail);
    return 0;
}

int create_ps_rsurf(const rsurface *rd, int *tag)
{
    *tag = 0;
    int first = 0, second = 0;
    // The second generator is not built when the first one fails. The sense of -1 for jdir 1 makes
    // both curves run the same way, as the loft pairs them by direction.
    if (rd->curves == nullptr || generator_curve(rd->curves[0], rd->jdir == 1 ? -1 : 1, &first) != 0 ||
        generator_curve(rd->curves[1], 1, &second) != 0)
        return progress_error_ret("Error in creation of rsurf generator curve\n");
    // The kernel takes its arguments by address, so the constants need variables.
    int one = 1, token = 13711, zero = 0, ifail = 0;
    CRLFPS(&first, &second, &one, &token, &zero, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of lofted ruled surface\n", ifail);
    return 0;
}
