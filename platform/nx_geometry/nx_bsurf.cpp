// B-surfaces, planes, revolved features and tabulated sheets of the
// stand-in, with their rules and a B-surface evaluator of its own.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace nx;

namespace nx {

namespace {

int check_knots(const double *k, int count)
{
    // Equal neighbours are allowed, as repeated knots are normal: 0, 0, 1, 1 passes and 0, 1, 0.5
    // does not. A NaN would slip through the comparison, so check_bsurf tests for finite values
    // first.
    for (int i = 1; i < count; i++)
        if (k[i] < k[i - 1])
            return NX_ERR_KNOTS_DECREASE;
    return 0;
}

bool is_curve(const Object *o)
{
    return o->type == UF_line_type || o->type == UF_circle_type || o->type == UF_conic_type ||
           o->type == UF_spline_type;
}

// de Boor on one row of homogeneous points; `w` holds order points of the span.
void de_boor(const double *knots, int order, int span, double t, double w[][4])
{
    // Each round blends neighbouring points and the result ends up in w[order - 1]. The inner loop
    // runs downwards because w[j - 1] must still hold the previous round's value when w[j] is
    // replaced.
    for (int r = 1; r < order; r++)
        for (int j = order - 1; j >= r; j--) {
            // Row j belongs to pole span - order + 1 + j. With order 2, knots 0, 0, 1, 1, span 1
            // and t = 0.25, j = 1 gives i = 1, a = 0.25 and the point 0.75 * w[0] + 0.25 * w[1].
            int i = span - order + 1 + j;
            double den = knots[i + order - r] - knots[i];
            // Repeated knots can make the interval empty; a factor of 0 then stands in for a
            // division by zero.
            double a = den == 0 ? 0 : (t - knots[i]) / den;
            for (int c = 0; c < 4; c++)
                w[j][c] = (1 - a) * w[j - 1][c] + a * w[j][c];
        }
}

int span_of(const double *knots, int n, int order, double t)
{
    // Finds the last span that starts at or before t, held between order - 1 and n - 1. With n =
    // 3, order 2 and knots 0, 0, 1, 2, 2, t = 0.5 gives 1 and t = 1 gives 2. The upper bound keeps
    // t = 2, the end of the domain, in span 2 rather than in the empty one after it.
    int span = order - 1;
    while (span < n - 1 && knots[span + 1] <= t)
        span++;
    return span;
}

}  // namespace

// Decides whether a shape can be a B-surface. The four values are the pole counts in u and v and
// the orders in u and v. The order of the tests matters: the counts are proved before they are
// used to size and index the knot and pole arrays, and eval_bsurf relies on what is established
// here.
int check_bsurf(const Shape *o)
{
    if (o->nd != 4 || o->order != 0)
        return NX_ERR_BAD_GEOMETRY;
    const double *d = o->d;
    // The counts are kept as doubles, so they must be whole numbers in range before the casts
    // below. A NaN fails the floor comparison and an infinity fails the upper limit.
    for (int i = 0; i < 4; i++)
        if (d[i] != std::floor(d[i]) || d[i] < 2 || d[i] > SPLINE_POLES_MAX)
            return NX_ERR_BAD_GEOMETRY;
    int nu = (int)d[0], nv = (int)d[1], ku = (int)d[2], kv = (int)d[3];
    if (ku > SPLINE_ORDER_MAX || kv > SPLINE_ORDER_MAX || nu < ku || nv < kv)
        return NX_ERR_BAD_GEOMETRY;
    // The product is taken in double so that it cannot overflow an int.
    if ((double)nu * nv > SPLINE_POLES_MAX)
        return NX_ERR_BAD_GEOMETRY;
    // The u knots come first, then the v knots, and each pole has four values. A surface of 3 by 2
    // poles with orders 3 and 2 needs 3 + 3 + 2 + 2 = 10 knots and 24 pole values.
    if (o->nknots != (size_t)(nu + ku + nv + kv) || o->npole_values != 4 * (size_t)nu * nv)
        return NX_ERR_BAD_GEOMETRY;
    if (!finite_values(o->knots, (int)o->nknots) || !finite_values(o->poles, (int)o->npole_values))
        return NX_ERR_BAD_GEOMETRY;
    const double *kuv = o->knots, *kvv = o->knots + nu + ku;
    int status = check_knots(kuv, nu + ku);
    if (status == 0)
        status = check_knots(kvv, nv + kv);
    if (status != 0)
        return status;
    // With every weight above zero, the blended weight that eval_bsurf divides by stays above zero
    // inside the domain.
    for (size_t i = 0; i < (size_t)nu * nv; i++)
        if (!(o->poles[4 * i + 3] > 0))
            return NX_ERR_BAD_WEIGHT;
    // The usable domain runs from knot order - 1 to knot n, and it must have some length in both
    // directions.
    if (!(kuv[ku - 1] < kuv[nu]) || !(kvv[kv - 1] < kvv[nv]))
        return NX_ERR_BAD_GEOMETRY;
    return 0;
}

int check_plane(const Shape *o)
{
    if (o->nd != 6)
        return NX_ERR_BAD_GEOMETRY;
    // Written so that a NaN length fails the comparison and is refused.
    return std::fabs(norm(o->d + 3) - 1) < MATRIX_TOLERANCE ? 0 : NX_ERR_BAD_GEOMETRY;
}

// The values are laid out by subtype. A revolved feature has a point, a unit axis and two angles,
// 8 in all; otherwise there are a unit direction and two limits, 5 in all. In both the first limit
// must be strictly below the second.
int check_swept_feature(const Shape *o)
{
    if (o->subtype == UF_feature_revolved_subtype) {
        if (o->nd != 8 || std::fabs(norm(o->d + 3) - 1) > MATRIX_TOLERANCE)
            return NX_ERR_BAD_GEOMETRY;
        // Angles are in degrees and may start anywhere: -90 to 270 is a full turn and passes, 0 to
        // 361 does not. The small allowance takes up rounding in the difference.
        return o->d[6] < o->d[7] && o->d[7] - o->d[6] <= 360 + 1e-6 ? 0 : NX_ERR_BAD_GEOMETRY;
    }
    if (o->nd != 5 || std::fabs(norm(o->d) - 1) > MATRIX_TOLERANCE)
        return NX_ERR_BAD_GEOMETRY;
    return o->d[3] < o->d[4] ? 0 : NX_ERR_BAD_GEOMETRY;
}

// Evaluates in two passes: each of the kv pole rows that matter is reduced along u to one point,
// then those points are reduced along v. There is no range check here, so u and v must lie in the
// domain, as UF_MODL_evaluate_bsurf makes sure.
void eval_bsurf(const Object *s, double u, double v, double point[3])
{
    const int nu = (int)s->d[0], nv = (int)s->d[1], ku = (int)s->d[2], kv = (int)s->d[3];
    const double *knots_u = knots_of(s), *knots_v = knots_u + nu + ku, *poles = poles_of(s);
    const int su = span_of(knots_u, nu, ku, u), sv = span_of(knots_v, nv, kv, v);
    double column[SPLINE_ORDER_MAX][4], row[SPLINE_ORDER_MAX][4];
    for (int j = 0; j < kv; j++) {
        int r = sv - kv + 1 + j;
        // Poles are stored with u running fastest, so row r starts at pole r * nu. With ku = 3 and
        // su = 3 the columns used are 1, 2 and 3. They are copied because de_boor overwrites its
        // input.
        for (int i = 0; i < ku; i++)
            std::memcpy(row[i], poles + 4 * ((size_t)r * nu + (su - ku + 1 + i)), sizeof row[i]);
        de_boor(knots_u, ku, su, u, row);
        std::memcpy(column[j], row[ku - 1], sizeof column[j]);
    }
    de_boor(knots_v, kv, sv, v, column);
    // Poles are held already multiplied by their weight, so the division comes only at the end: a
    // result of (2, 4, 0, 2) is the point (1, 2, 0).
    for (int c = 0; c < 3; c++)
        point[c] = column[kv - 1][c] / column[kv - 1][3];
}

}  // namespace nx

namespace {

// A feature whose output is a copy of `curve`, so that the curve itself
// may go.
int make_swept_feature(Part *p, Object *curve, int subtype, const double *values, size_t n, tag_t *feature)
{
    *feature = NULL_TAG;
    Shape shape;
    shape.type = UF_feature_type;
    shape.subtype = subtype;
    set_values(shape, values, n);
    // The values are tested before the curve is copied, so bad input leaves nothing to undo.
    int status = check_object_data(&shape);
    if (status != 0)
        return status;
    tag_t copy = NULL_TAG;
    status = copy_object_data(curve, &copy);
    if (status != 0)
        return status;
    status = create_checked(p, shape, feature);
    if (status != 0) {
        // The copy already exists at this point and would be left behind without an owner if the
        // feature could not be made.
        delete_object(find_object(copy));
        return status;
    }
    Object *f = find_object(*feature);
    add_feature(p, f);
    p->features[f->index].type = subtype == UF_feature_revolved_subtype ? "REVOLVED" : "TABULATED_SHEET";
    ObjectList &list = p->object_lists[f->index];
    list.members.push_back(find_object(copy)->index);
    add_list_member(p, f->index, list, find_object(copy)->index);
    return 0;
}

int swept_feature_of(tag_t feature, int subtype, Object **f)
{
    int status = typed_object(feature, UF_feature_type, f);
    if (status != 0)
        return status;
    // The subtype test guards the callers' reads, because the same positions in the values mean
    // different things in revolved and tabulated features.
    return (*f)->subtype == subtype ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int UF_MODL_create_bsurf(int num_poles_u, int num_poles_v, int order_u, int order_v, const double knots_u[],
                                    const double knots_v[], const double poles[], tag_t *bsurf, int *knot_fixup,
                                    int *pole_fixup)
{
    NX_ENTER_PART("UF_MODL_create_bsurf", p);
    if (knots_u == nullptr || knots_v == nullptr || poles == nullptr || bsurf == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *bsurf = NULL_TAG;
    // Both fixup outputs are optional. They report 0 because knots and poles are passed on as
    // given and never adjusted here.
    if (knot_fixup != nullptr)
        *knot_fixup = 0;
    if (pole_fixup != nullptr)
        *pole_fixup = 0;
    // These limits have to hold before anything is read, because the counts decide how many values
    // are taken from the caller's arrays.
    if (order_u < 2 || order_v < 2 || order_u > SPLINE_ORDER_MAX || order_v > SPLINE_ORDER_MAX ||
        num_poles_u < order_u || num_poles_v < order_v || num_poles_u > SPLINE_POLES_MAX ||
        num_poles_v > SPLINE_POLES_MAX || (double)num_poles_u * num_poles_v > SPLINE_POLES_MAX)
        return NX_ERR_BAD_GEOMETRY;
    // Both knot vectors go into one array, u first, which is the layout check_bsurf and eval_bsurf
    // expect. The shape only points into it, so it must live until create_checked returns.
    std::vector<double> knots(knots_u, knots_u + num_poles_u + order_u);
    knots.insert(knots.end(), knots_v, knots_v + num_poles_v + order_v);
    Shape shape;
    shape.type = BSURF_TYPE;
    const double counts[] = {(double)num_poles_u, (double)num_poles_v, (double)order_u, (double)order_v};
    set_values(shape, counts, 4);
    shape.knots = knots.data();
    shape.nknots = knots.size();
    shape.poles = poles;
    shape.npole_values = 4 * (size_t)num_poles_u * num_poles_v;
    return create_checked(p, shape, bsurf);
}

extern "C" int UF_MODL_ask_bsurf(tag_t bsurf, UF_MODL_bsurface_t *data)
{
    NX_ENTER_INIT("UF_MODL_ask_bsurf");
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *data = UF_MODL_bsurface_t{};
    Object *o;
    int status = typed_object(bsurf, BSURF_TYPE, &o);
    if (status != 0)
        return status;
    const int nu = (int)o->d[0], nv = (int)o->d[1], ku = (int)o->d[2], kv = (int)o->d[3];
    size_t npoles = (size_t)nu * nv;
    // The three arrays are the caller's to release with UF_MODL_free_bsurf_data. They are attached
    // to the result only once all of them exist, so a failure leaves the result empty.
    double *k_u = static_cast<double *>(std::malloc((nu + ku) * sizeof(double)));
    double *k_v = static_cast<double *>(std::malloc((nv + kv) * sizeof(double)));
    double(*poles)[4] = static_cast<double(*)[4]>(std::malloc(npoles * 4 * sizeof(double)));
    if (k_u == nullptr || k_v == nullptr || poles == nullptr) {
        std::free(k_u);
        std::free(k_v);
        std::free(poles);
        return NX_ERR_NO_MEMORY;
    }
    std::memcpy(k_u, knots_of(o), (nu + ku) * sizeof(double));
    std::memcpy(k_v, knots_of(o) + nu + ku, (nv + kv) * sizeof(double));
    const double *own = poles_of(o);
    std::memcpy(poles, own, npoles * 4 * sizeof(double));
    data->num_poles_u = nu;
    data->num_poles_v = nv;
    data->order_u = ku;
    data->order_v = kv;
    // The surface counts as rational only if some weight differs from the first. Equal weights
    // cancel out, so a surface whose weights are all 2 is reported as not rational.
    for (size_t i = 1; i < npoles; i++)
        if (own[4 * i + 3] != own[3])
            data->is_rational = 1;
    data->knots_u = k_u;
    data->knots_v = k_v;
    data->poles = poles;
    return 0;
}

extern "C" int UF_MODL_free_bsurf_data(UF_MODL_bsurface_t *data)
{
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Freeing null is harmless, and the structure is emptied afterwards, so an empty result or a
    // second call does no damage.
    std::free(data->knots_u);
    std::free(data->knots_v);
    std::free(data->poles);
    *data = UF_MODL_bsurface_t{};
    return 0;
}

extern "C" int UF_MODL_evaluate_bsurf(tag_t bsurf, double u, double v, double point[3])
{
    NX_ENTER_INIT("UF_MODL_evaluate_bsurf");
    if (point == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(bsurf, BSURF_TYPE, &o);
    if (status != 0)
        return status;
    const int nu = (int)o->d[0], nv = (int)o->d[1], ku = (int)o->d[2];
    const double *k_u = knots_of(o), *k_v = k_u + nu + ku;
    const int kv = (int)o->d[3];
    // Both ends of the domain are allowed. The test is negated as a whole so that a NaN parameter
    // is refused too.
    if (!(u >= k_u[ku - 1] && u <= k_u[nu] && v >= k_v[kv - 1] && v <= k_v[nv]))
        return NX_ERR_BAD_ARGUMENT;
    eval_bsurf(o, u, v, point);
    return 0;
}

extern "C" int UF_MODL_create_revolved(uf_list_p_t objects, char *limit[2], double point[3], double direction[3],
                                       int sign, uf_list_p_t *features)
{
    (void)sign;
    NX_ENTER_PART("UF_MODL_create_revolved", p);
    if (objects == nullptr || limit == nullptr || limit[0] == nullptr || limit[1] == nullptr || point == nullptr ||
        direction == nullptr || features == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *features = nullptr;
    int count = 0;
    UF_MODL_ask_list_count(objects, &count);
    // Exactly one curve can be revolved at a time; an empty list and a longer one are both
    // refused.
    if (count != 1)
        return NX_ERR_BAD_ARGUMENT;
    tag_t curve_tag = NULL_TAG;
    UF_MODL_ask_list_item(objects, 0, &curve_tag);
    Object *curve;
    int status = live_object(curve_tag, &curve);
    if (status != 0)
        return status;
    if (!is_curve(curve) || curve->part != p)
        return NX_ERR_WRONG_TYPE;
    double angles[2];
    for (int i = 0; i < 2; i++) {
        char *end = nullptr;
        angles[i] = std::strtod(limit[i], &end);
        // The whole text must be one finite number: "90" passes, while an empty text, "90deg" and
        // "inf" are refused. Expression names are not looked up.
        if (end == limit[i] || *end != '\0' || !std::isfinite(angles[i]))
            return NX_ERR_BAD_ARGUMENT;
    }
    // The axis may have any length above zero and is stored as a unit vector, as
    // check_swept_feature demands: (0, 0, 5) becomes (0, 0, 1). A zero or overflowing length is
    // refused.
    double len = norm(direction);
    if (!finite_values(point, 3) || !std::isfinite(len) || !(len > 0))
        return NX_ERR_BAD_ARGUMENT;
    double values[8] = {point[0],           point[1],           point[2],  direction[0] / len,
                        direction[1] / len, direction[2] / len, angles[0], angles[1]};
    tag_t feature = NULL_TAG;
    status = make_swept_feature(p, curve, UF_feature_revolved_subtype, values, 8, &feature);
    // What the shape rules call bad geometry came from the caller's angles, such as 90 to 0, so it
    // is reported as a bad argument.
    if (status != 0)
        return status == NX_ERR_BAD_GEOMETRY ? NX_ERR_BAD_ARGUMENT : status;
    status = UF_MODL_create_list(features);
    if (status == 0)
        status = UF_MODL_put_list_item(*features, feature);
    return status;
}

extern "C" int UF_MODL_ask_revolved(tag_t feature, double point[3], double direction[3], double limits[2])
{
    NX_ENTER_INIT("UF_MODL_ask_revolved");
    Object *f;
    int status = swept_feature_of(feature, UF_feature_revolved_subtype, &f);
    if (status != 0)
        return status;
    // Reads back the layout written by UF_MODL_create_revolved, so the direction is the unit one
    // and the limits are the parsed angles in degrees.
    std::memcpy(point, f->d, 3 * sizeof(double));
    std::memcpy(direction, f->d + 3, 3 * sizeof(double));
    std::memcpy(limits, f->d + 6, 2 * sizeof(double));
    return 0;
}

extern "C" int UF_MODL_ask_tabulated(tag_t feature, double direction[3], double limits[2])
{
    NX_ENTER_INIT("UF_MODL_ask_tabulated");
    Object *f;
    int status = swept_feature_of(feature, UF_feature_tabulated_subtype, &f);
    if (status != 0)
        return status;
    // A tabulated feature has no point, so its direction starts at value 0 and its limits at value
    // 3.
    std::memcpy(direction, f->d, 3 * sizeof(double));
    std::memcpy(limits, f->d + 3, 2 * sizeof(double));
    return 0;
}

extern "C" void uf5374(const double p1[3], const double p2[3], const double p3[3], tag_t *plane)
{
    // There is no status to return, so the caller learns of a failure only by finding NULL_TAG in
    // the output.
    if (plane == nullptr)
        return;
    *plane = NULL_TAG;
    if (nx::take_failure("uf5374") != 0 || !session().initialized)
        return;
    Part *p = work_part();
    if (p == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr)
        return;
    if (!finite_values(p1, 3) || !finite_values(p2, 3) || !finite_values(p3, 3))
        return;
    double a[3], b[3], n[3];
    for (int i = 0; i < 3; i++)
        a[i] = p2[i] - p1[i], b[i] = p3[i] - p1[i];
    // The normal is (p2 - p1) cross (p3 - p1), so the order of the points sets its side. Points
    // (0,0,0), (2,0,0) and (0,3,0) give (0,0,6), stored as (0,0,1); swapping the last two turns it
    // round.
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
    // The length divided by this scale is the sine of the angle between the two edges, which makes
    // the test independent of size. Coincident points give 0 on both sides and fail it as well.
    double len = norm(n), scale = norm(a) * norm(b);
    // Collinear within the sine of a micro-radian: no plane.
    if (!(len > 1e-6 * scale) || !std::isfinite(len))
        return;
    Shape shape;
    shape.type = UF_plane_type;
    const double values[6] = {p1[0], p1[1], p1[2], n[0] / len, n[1] / len, n[2] / len};
    set_values(shape, values, 6);
    create_checked(p, shape, plane);
}

extern "C" int UF_MODL_ask_plane(tag_t plane, double origin[3], double normal[3])
{
    NX_ENTER_INIT("UF_MODL_ask_plane");
    if (origin == nullptr || normal == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(plane, &o);
    if (status == 0 && o->type != UF_plane_type && o->type != UF_datum_plane_type)
        status = NX_ERR_WRONG_TYPE;  // a datum plane answers as a plane
    if (status != 0)
        return status;
    // Planes and datum planes are read through the same layout: origin in values 0 to 2, normal in
    // 3 to 5.
    std::memcpy(origin, o->d, 3 * sizeof(double));
    std::memcpy(normal, o->d + 3, 3 * sizeof(double));
    return 0;
}

extern "C" void uf5375(const tag_t *plane, double origin[3], double normal[3], int *status)
{
    int result = nx::take_failure("uf5375");
    // A failure requested through take_failure wins over the real query. The plane pointer is
    // tested here because it is dereferenced to make the call, while the two outputs are tested by
    // UF_MODL_ask_plane.
    if (result == 0)
        result = plane == nullptr ? NX_ERR_BAD_ARGUMENT : UF_MODL_ask_plane(*plane, origin, normal);
    if (status != nullptr)
        *status = result;
}

extern "C" void uf5340(const tag_t *curve, const double *lim1, const double *lim2, const double direction[3],
                       tag_t *sheet)
{
    if (sheet == nullptr)
        return;
    *sheet = NULL_TAG;
    if (nx::take_failure("uf5340") != 0 || !session().initialized)
        return;
    Part *p = work_part();
    if (p == nullptr || curve == nullptr || lim1 == nullptr || lim2 == nullptr || direction == nullptr)
        return;
    Object *c = find_object(*curve);
    // Only a curve of the work part will do, since the feature and its copy of the curve are made
    // there.
    if (c == nullptr || !is_curve(c) || c->part != p)
        return;
    // The direction is stored as given, not scaled as in UF_MODL_create_revolved, and
    // check_swept_feature accepts only unit length.
    const double values[5] = {direction[0], direction[1], direction[2], *lim1, *lim2};
    if (!finite_values(values, 5))
        return;
    make_swept_feature(p, c, UF_feature_tabulated_subtype, values, 5, sheet);
}
