// Face enquiries over the kernel stand-in's faces and surfaces: type and
// data, parameters and properties at a point, intersections of a line
// with planes and faces, and the planes and datum planes the writer cuts
// with.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_bodies/nx_face.h"
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_clash.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_points.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Writes c while still reading a and b, so c must be a different array from both.
void cross(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

// A face's surface: its kernel type, data (metres) and the face's sense.
struct Surface {
    int type = 0;
    double point[3] = {0, 0, 0};
    double dir[3] = {0, 0, 0};
    // For cylinders, spheres, cones and tori the first value is a radius. The second is a length
    // for a torus but not for a cone, so only the torus's is converted to part units.
    double reals[2] = {0, 0};
    // Kernel tag of the surface, kept so that UF_MODL_ask_face_props can evaluate the surface
    // itself.
    int surface = 0;
    int sense = 1;  // of the face against its surface
};

// Asks the kernel for the face's surface and sense, then for the surface's data. On failure *s may
// be partly filled, so callers read it only after a status of 0. For example, a face sense of 1 on
// a surface whose own sense is 0 ends as 0, which UF_MODL_ask_face_data reports as a norm_dir of
// -1.
int surface_of(int ps_face, Surface *s)
{
    int ifail = 0, surface_sense = 1;
    IDSOFF(&ps_face, &s->surface, &s->sense, &ifail);
    if (ifail == 0)
        OUTSUR(&s->surface, &s->type, s->point, s->dir, s->reals, &surface_sense, &ifail);
    // A surface whose normal is reversed turns the face's sense round.
    if (ifail == 0 && surface_sense == 0)
        s->sense = !s->sense;
    return ifail == 0 ? 0 : kernel_status(ifail);
}

int face_type_of(int kernel_type)
{
    switch (kernel_type) {
    case KI_surface_plane:
        return UF_MODL_PLANAR_FACE;
    case KI_surface_cylinder:
        return UF_MODL_CYLINDRICAL_FACE;
    case KI_surface_cone:
        return UF_MODL_CONICAL_FACE;
    case KI_surface_sphere:
        return UF_MODL_SPHERICAL_FACE;
    case KI_surface_torus:
        return UF_MODL_TOROIDAL_FACE;
    case KI_surface_bspline:
        return UF_MODL_PARAMETRIC_FACE;
    case KI_surface_offset:
        return UF_MODL_OFFSET_FACE;
    case KI_surface_swept:
        return UF_MODL_SWEPT_FACE;
    case KI_surface_swung:
        return UF_MODL_REVOLVED_FACE;
    // A kernel type without a case here is reported as foreign, not as an error.
    default:
        return UF_MODL_FOREIGN_FACE;
    }
}

// The live line object of a tag (its ends in part units), or null.
Object *line_object(tag_t tag)
{
    Object *o = nullptr;
    return live_object(tag, &o) == 0 && o->type == UF_line_type ? o : nullptr;
}

// Where the segment s + t v (t from 0 to 1) meets a surface: the values of
// t. Planes, cylinders and spheres; a segment lying in the surface within
// `tol` (kernel lengths) answers NX_ERR_NOT_SUPPORTED, as do other surfaces.
int segment_hits(const Surface &f, const double s[3], const double v[3], double tol, std::vector<double> *ts)
{
    // The parameter t has no unit, so a length tolerance is divided by len before it is compared
    // with t. For a segment 0.1 long and a tol of 0.00001, values from -0.0001 to 1.0001 count as
    // on the segment.
    double len = std::sqrt(dot(v, v));
    double w[3];
    for (int i = 0; i < 3; i++)
        w[i] = s[i] - f.point[i];
    // Quadratic a t^2 + b t + c = 0 for the round surfaces.
    double a = 0, b = 0, c = 0;
    if (f.type == KI_surface_plane) {
        double nv = dot(f.dir, v), nw = dot(f.dir, w);
        // Both sides grow with the segment's length, so this tests the angle to the plane and not
        // the size of the segment. A parallel segment off the plane is a plain miss, with status 0
        // and no hits.
        if (std::fabs(nv) <= 1e-12 * len) {
            if (std::fabs(nw) <= tol)
                return NX_ERR_NOT_SUPPORTED;
            return 0;
        }
        // nw is the start's signed distance from the plane and nv the change in it along the whole
        // segment. Starting 3 above and descending 4 gives -3 / -4, so t is 0.75.
        double t = -nw / nv;
        if (t >= -tol / len && t <= 1 + tol / len)
            ts->push_back(t);
        return 0;
    } else if (f.type == KI_surface_cylinder) {
        // The parts of v and w across the axis.
        double va[3], wa[3], pv = dot(v, f.dir), pw = dot(w, f.dir);
        // Taking away the parts along the axis leaves a line against a circle in the plane across
        // it. This relies on dir being a unit vector.
        for (int i = 0; i < 3; i++) {
            va[i] = v[i] - pv * f.dir[i];
            wa[i] = w[i] - pw * f.dir[i];
        }
        a = dot(va, va);
        b = 2 * dot(va, wa);
        c = dot(wa, wa) - f.reals[0] * f.reals[0];
        // The value a is a squared length, hence 1e-24 where the plane's test has 1e-12. Dividing
        // by so small an a would give meaningless roots, so a segment parallel to the axis is
        // settled here.
        if (a <= 1e-24 * len * len) {
            if (std::fabs(std::sqrt(dot(wa, wa)) - f.reals[0]) <= tol)
                return NX_ERR_NOT_SUPPORTED;  // along the surface
            return 0;
        }
    } else if (f.type == KI_surface_sphere) {
        // The same equation without removing an axis: point is the centre, and c is negative when
        // the segment starts inside the sphere.
        a = dot(v, v);
        b = 2 * dot(v, w);
        c = dot(w, w) - f.reals[0] * f.reals[0];
    } else {
        return NX_ERR_NOT_SUPPORTED;
    }
    double disc = b * b - 4 * a * c;
    // No real root means that the whole line passes the surface by, which is a miss and not an
    // error.
    if (disc < 0)
        return 0;
    double root = std::sqrt(disc);
    // The root without cancellation, then the other from the product.
    double q = -0.5 * (b + (b >= 0 ? root : -root));
    // q is 0 only when b and root both are, and then both roots are 0; the test avoids dividing 0
    // by 0.
    double t1 = q / a, t2 = q != 0 ? c / q : t1;
    // Taking the smaller root first gives hits in order along the segment. A second root within
    // tol of the first, as where the line touches the surface, is dropped so that one contact is
    // not reported twice.
    for (double t : {std::fmin(t1, t2), std::fmax(t1, t2)})
        if (t >= -tol / len && t <= 1 + tol / len && (ts->empty() || std::fabs(t - ts->back()) * len > tol))
            ts->push_back(t);
    return 0;
}

}  // namespace

namespace nx {

// Both the object and its kernel face are checked, since an object can be alive while its link is
// missing or leads to an entity that is no longer a face. *ps_face is set only on success.
int face_entity(tag_t tag, Object **face, int *ps_face)
{
    int status = live_object(tag, face);
    if (status != 0)
        return status;
    if ((*face)->type != UF_solid_type || (*face)->subtype != FACE_SUBTYPE)
        return NX_ERR_WRONG_TYPE;
    Part *p = (*face)->part;
    auto link = p->body_links.find((*face)->index);
    if (link == p->body_links.end() || entity_class(link->second.ps) != KI_class_face)
        return NX_ERR_BAD_TAG;
    *ps_face = link->second.ps;
    return 0;
}

int cutting_plane(Object *o, double point[3], double normal[3])
{
    if (o->type == UF_plane_type || o->type == UF_datum_plane_type) {
        // Plane objects hold their point in d[0..2] and unit normal in d[3..5], as make_plane
        // stores them, already in part units.
        std::memcpy(point, o->d, 3 * sizeof(double));
        std::memcpy(normal, o->d + 3, 3 * sizeof(double));
        return 0;
    }
    int ps = 0;
    // Looking the object up by its tag also sorts out everything that is not a face, with
    // NX_ERR_WRONG_TYPE.
    int status = face_entity(o->tag, &o, &ps);
    if (status != 0)
        return status;
    Surface s;
    if ((status = surface_of(ps, &s)) != 0)
        return status;
    if (s.type != KI_surface_plane)
        return NX_ERR_NOT_SUPPORTED;
    // k is the number of kernel lengths in one part unit. With k at 0.001, a kernel value of 0.025
    // becomes 25. The normal is a direction and is not scaled; it is the surface's own, not turned
    // by the face's sense.
    double k = kernel_per_unit(o->part);
    for (int i = 0; i < 3; i++) {
        point[i] = s.point[i] / k;
        normal[i] = s.dir[i];
    }
    return 0;
}

int topol_box(Object *o, double box[6])
{
    Part *p = o->part;
    auto link = p->body_links.find(o->index);
    // A missing link means a damaged body for an object of subtype 0, but only a stale tag for a
    // face or an edge.
    if (link == p->body_links.end())
        return o->subtype == 0 ? NX_ERR_BODY_DAMAGED : NX_ERR_BAD_TAG;
    if (entity_class(link->second.ps) == 0)
        return NX_ERR_BAD_TAG;
    if (PK_TOPOL_find_box(link->second.ps, box) != 0)
        return NX_ERR_KERNEL_FAILED;
    // All six values are lengths, so one divisor serves. They stand in kernel lengths until this
    // loop has run.
    double k = kernel_per_unit(p);
    for (int i = 0; i < 6; i++)
        box[i] /= k;
    return 0;
}

}  // namespace nx

namespace {

// A plane object of a type through a point with a normal made a unit
// vector.
int make_plane(Part *p, int type, const double point[3], const double normal[3], tag_t *plane)
{
    if (point == nullptr || normal == nullptr || plane == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *plane = NULL_TAG;
    // Infinities and NaNs are refused before the division below could spread them into the stored
    // object.
    if (!finite_values(point, 3) || !finite_values(normal, 3))
        return NX_ERR_BAD_ARGUMENT;
    double len = std::sqrt(dot(normal, normal));
    // A zero normal has no direction and cannot be made a unit vector.
    if (!(len > 0))
        return NX_ERR_BAD_GEOMETRY;
    Shape shape;
    shape.type = type;
    // This layout of point then unit normal is what cutting_plane and UF_MODL_intersect_objects
    // read back. A normal of (0, 0, 5) is stored as (0, 0, 1).
    const double values[6] = {point[0], point[1], point[2], normal[0] / len, normal[1] / len, normal[2] / len};
    set_values(shape, values, 6);
    if (type == UF_datum_plane_type) {
        // NX shows a new datum plane sized to the part's model; the border
        // stays as made (it is not refitted when the bodies change).
        double corners[12];
        // The border is worked out from the values already normalised and added after them, so the
        // first six stay where readers of either kind of plane expect them.
        automatic_datum_border(p, values, corners);
        add_values(shape, corners, 12);
    }
    return create_checked(p, shape, plane);
}

}  // namespace

extern "C" int UF_MODL_create_plane(double origin_point[3], double plane_normal[3], tag_t *plane_tag)
{
    NX_ENTER_PART("UF_MODL_create_plane", p);
    return make_plane(p, UF_plane_type, origin_point, plane_normal, plane_tag);
}

extern "C" int UF_MODL_create_fixed_dplane(const double point[3], const double direction[3], tag_t *dplane_tag)
{
    NX_ENTER_PART("UF_MODL_create_fixed_dplane", p);
    if (dplane_tag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *dplane_tag = NULL_TAG;
    // The new plane is held in a local tag, so the caller sees NULL_TAG until the feature exists
    // as well.
    tag_t plane = NULL_TAG;
    int status = make_plane(p, UF_datum_plane_type, point, direction, &plane);
    if (status != 0)
        return status;
    Object *o = find_object(plane);
    if (create_feature(p, "DATUM_PLANE", {o}) == nullptr) {
        // Without its feature the datum plane must not stay in the part, so it is removed again
        // before the error is returned.
        delete_object(o);
        return NX_ERR_NO_MEMORY;
    }
    *dplane_tag = plane;
    return 0;
}

extern "C" int UF_MODL_ask_face_type(tag_t face, int *type)
{
    NX_ENTER_INIT("UF_MODL_ask_face_type");
    if (type == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *type = 0;
    Object *o;
    int ps = 0;
    int status = face_entity(face, &o, &ps);
    Surface s;
    // Each step runs only if the one before succeeded, so s is never read unfilled and *type stays
    // 0 on failure.
    if (status == 0)
        status = surface_of(ps, &s);
    if (status == 0)
        *type = face_type_of(s.type);
    return status;
}

extern "C" int UF_MODL_ask_face_data(tag_t face, int *type, double point[3], double dir[3], double box[6],
                                     double *radius, double *rad_data, int *norm_dir)
{
    NX_ENTER_INIT("UF_MODL_ask_face_data");
    if (type == nullptr || point == nullptr || dir == nullptr || box == nullptr || radius == nullptr ||
        rad_data == nullptr || norm_dir == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int ps = 0;
    // The face, its surface and its box are all obtained before the other outputs are written. On
    // an error only box may have been touched.
    int status = face_entity(face, &o, &ps);
    Surface s;
    if (status == 0)
        status = surface_of(ps, &s);
    if (status == 0)
        status = topol_box(o, box);
    if (status != 0)
        return status;
    double k = kernel_per_unit(o->part);
    *type = face_type_of(s.type);
    for (int i = 0; i < 3; i++) {
        point[i] = s.point[i] / k;
        dir[i] = s.dir[i];
    }
    *radius = *rad_data = 0;
    // Lengths are divided by k, while the cone's second value is handed on as the kernel gives it.
    // Surfaces without a case, planes among them, keep the zeros set above.
    switch (s.type) {
    case KI_surface_cylinder:
    case KI_surface_sphere:
        *radius = s.reals[0] / k;
        break;
    case KI_surface_cone:
        *radius = s.reals[0] / k;
        *rad_data = s.reals[1];
        break;
    case KI_surface_torus:
        *radius = s.reals[0] / k;
        *rad_data = s.reals[1] / k;
        break;
    default:
        break;
    }
    *norm_dir = s.sense ? 1 : -1;
    return 0;
}

extern "C" int UF_MODL_ask_face_parm(tag_t face, double ref_pnt[3], double parm[2], double face_pnt[3])
{
    NX_ENTER_INIT("UF_MODL_ask_face_parm");
    if (ref_pnt == nullptr || parm == nullptr || face_pnt == nullptr || !finite_values(ref_pnt, 3))
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int ps = 0;
    int status = face_entity(face, &o, &ps);
    if (status != 0)
        return status;
    double k = kernel_per_unit(o->part);
    // The search runs in kernel lengths, so the point is scaled on the way in and the foot on the
    // way out. The (u, v) pair goes straight into parm without scaling.
    double at[3] = {ref_pnt[0] * k, ref_pnt[1] * k, ref_pnt[2] * k}, closest[3];
    status = face_closest_point(ps, at, parm, closest);
    if (status != 0)
        return status;
    for (int i = 0; i < 3; i++)
        face_pnt[i] = closest[i] / k;
    return 0;
}

extern "C" int UF_MODL_ask_face_props(tag_t face, double param[2], double point[3], double u1[3], double v1[3],
                                      double u2[3], double v2[3], double unit_norm[3], double radii[2])
{
    NX_ENTER_INIT("UF_MODL_ask_face_props");
    if (param == nullptr || point == nullptr || u1 == nullptr || v1 == nullptr || u2 == nullptr || v2 == nullptr ||
        unit_norm == nullptr || radii == nullptr || !finite_values(param, 2))
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int ps = 0;
    int status = face_entity(face, &o, &ps);
    Surface s;
    if (status == 0)
        status = surface_of(ps, &s);
    if (status != 0)
        return status;
    // Read below as triples: the point, then the first derivative along u, then the one along v.
    double out[12];
    int one = 1, ifail = 0;
    // Evaluates the surface and not the face, so the face's boundary plays no part in whether a
    // (u, v) is accepted here.
    ENPAPS(&s.surface, &param[0], &param[1], &one, &one, &one, out, &ifail);
    if (ifail != 0)
        return kernel_status(ifail);
    double k = kernel_per_unit(o->part), n[3];
    // The normal is the u derivative crossed with the v derivative. Swapping the two would turn it
    // round.
    cross(out + 3, out + 6, n);
    double len = std::sqrt(dot(n, n));
    if (!(len > 0))
        return NX_ERR_BAD_GEOMETRY;  // no normal where the surface degenerates
    // Derivatives are lengths per unit of parameter, so they are scaled as the point is. The
    // normal is divided by its own length instead, and reversed when the face runs against its
    // surface.
    for (int i = 0; i < 3; i++) {
        point[i] = out[i] / k;
        u1[i] = out[3 + i] / k;
        v1[i] = out[6 + i] / k;
        u2[i] = v2[i] = 0;
        unit_norm[i] = (s.sense ? n[i] : -n[i]) / len;
    }
    radii[0] = radii[1] = 0;
    return 0;
}

namespace {

// A point with a face (either order): the face's point nearest to it, one
// intersection when it lies within the tolerance (part units), none
// otherwise; the point's parameter is 0, the face's its (u, v).
int point_face_hits(Object *a, Object *b, double tolerance, int *num_intersections,
                    UF_MODL_intersect_info_p_t **intersections)
{
    const bool point_first = a->type == UF_point_type;
    Object *point = point_first ? a : b, *other = point_first ? b : a;
    // Two points, or a point with a curve, a plane or a body, end here as unsupported.
    if (point->type != UF_point_type || other->type != UF_solid_type || other->subtype != FACE_SUBTYPE)
        return NX_ERR_NOT_SUPPORTED;
    int ps_face = 0;
    int status = face_entity(other->tag, &other, &ps_face);
    if (status != 0)
        return status;
    const double k = kernel_per_unit(point->part);
    const double at[3] = {point->d[0] * k, point->d[1] * k, point->d[2] * k};
    double uv[2] = {0, 0}, foot[3];
    if ((status = face_closest_point(ps_face, at, uv, foot)) != 0)
        return status;
    double gap[3] = {foot[0] - at[0], foot[1] - at[1], foot[2] - at[2]};
    // The gap is in kernel lengths, so the tolerance is converted: 0.01 with k at 0.001 allows
    // 0.00001. A miss returns 0 and leaves the count of 0 and the null array that
    // UF_MODL_intersect_objects has already set.
    if (std::sqrt(dot(gap, gap)) > tolerance * k)
        return 0;
    // One block for the hit and one for the array of pointers, the same shape as
    // UF_MODL_intersect_objects returns for lines. Zeroed memory supplies the point's parameter of
    // 0.
    auto *hit = static_cast<UF_MODL_intersect_info_p_t>(std::calloc(1, sizeof(UF_MODL_intersect_info_t)));
    auto *out = static_cast<UF_MODL_intersect_info_p_t *>(std::calloc(1, sizeof(UF_MODL_intersect_info_p_t)));
    if (hit == nullptr || out == nullptr) {
        // Either of the two may have been obtained; free accepts null, so both can be released
        // without asking which.
        std::free(hit);
        std::free(out);
        return NX_ERR_NO_MEMORY;
    }
    hit->intersect_type = UF_MODL_INTERSECT_POINT;
    // The position reported is the foot on the face, which may differ from the point object's own
    // position by up to the tolerance.
    for (int i = 0; i < 3; i++)
        hit->intersect_point.coords[i] = foot[i] / k;
    // Parameters go to the slot of the argument that was the face, so the caller can match them to
    // the order it passed.
    if (point_first) {
        hit->intersect_point.object_2_u_parm = uv[0];
        hit->intersect_point.object_2_v_parm = uv[1];
    } else {
        hit->intersect_point.object_1_u_parm = uv[0];
        hit->intersect_point.object_1_v_parm = uv[1];
    }
    out[0] = hit;
    *intersections = out;
    *num_intersections = 1;
    return 0;
}

}  // namespace

extern "C" int UF_MODL_intersect_objects(tag_t object1, tag_t object2, double tolerance, int *num_intersections,
                                         UF_MODL_intersect_info_p_t **intersections)
{
    NX_ENTER_INIT("UF_MODL_intersect_objects");
    // Written as a negation so that a NaN tolerance is refused too.
    if (num_intersections == nullptr || intersections == nullptr || !(tolerance > 0))
        return NX_ERR_BAD_ARGUMENT;
    *num_intersections = 0;
    *intersections = nullptr;
    Object *a, *b;
    int status = live_object(object1, &a);
    if (status == 0)
        status = live_object(object2, &b);
    if (status != 0)
        return status;
    // Points go first, because the rest of the function needs a line among the two objects.
    if (a->type == UF_point_type || b->type == UF_point_type)
        return point_face_hits(a, b, tolerance, num_intersections, intersections);
    // The line first.
    bool swapped = line_object(object1) == nullptr;
    // Swapping is only needed when the first object is no line. With two different lines, the
    // first is the line and the second falls through to the unsupported case below; the same line
    // given twice stops at the next test.
    Object *line = swapped ? line_object(object2) : a, *other = swapped ? a : b;
    if (line == nullptr || other == line)
        return NX_ERR_NOT_SUPPORTED;
    double k = kernel_per_unit(line->part);
    Surface s;
    int ps_face = 0;
    // Plane objects are treated as unbounded: ps_face stays 0, which later skips the boundary test
    // and leaves their (u, v) at 0.
    if (other->type == UF_plane_type || other->type == UF_datum_plane_type) {
        s.type = KI_surface_plane;
        for (int i = 0; i < 3; i++) {
            s.point[i] = other->d[i] * k;
            s.dir[i] = other->d[3 + i];
        }
    } else if (other->type == UF_solid_type && other->subtype == FACE_SUBTYPE) {
        if ((status = face_entity(other->tag, &other, &ps_face)) != 0 || (status = surface_of(ps_face, &s)) != 0)
            return status;
    } else {
        return NX_ERR_NOT_SUPPORTED;
    }
    double start[3], v[3];
    for (int i = 0; i < 3; i++) {
        // A line holds its start in d[0..2] and its end in d[3..5], so v spans the whole segment
        // and t = 1 is the end.
        start[i] = line->d[i] * k;
        v[i] = (line->d[3 + i] - line->d[i]) * k;
    }
    std::vector<double> ts;
    status = segment_hits(s, start, v, tolerance * k, &ts);
    // The type is tested again because segment_hits gives the same status for a segment lying in a
    // plane or along a cylinder. Those stay unsupported; only surfaces it has no formula for go on
    // to the kernel.
    if (status == NX_ERR_NOT_SUPPORTED && ps_face != 0 && s.type != KI_surface_plane && s.type != KI_surface_cylinder &&
        s.type != KI_surface_sphere) {
        // Other surfaces: the modelling library's intersection.
        double end[3] = {start[0] + v[0], start[1] + v[1], start[2] + v[2]};
        status = face_surface_line_hits(ps_face, start, end, &ts);
    }
    if (status != 0)
        return status;
    std::vector<UF_MODL_intersect_info_t> hits;
    for (double t : ts) {
        UF_MODL_intersect_info_t h;
        // Clears the fields not set below, so the second line parameter and a plane's parameters
        // read as 0.
        std::memset(&h, 0, sizeof h);
        h.intersect_type = UF_MODL_INTERSECT_POINT;
        double at[3];
        for (int i = 0; i < 3; i++)
            at[i] = start[i] + t * v[i];
        double uv[2] = {0, 0};
        if (ps_face != 0) {
            // A point of the surface beyond the face's boundary is no hit.
            int answer = 0, ifail = 0;
            // The hits so far are with the surface, which can reach beyond the trimmed face, so
            // each point is classified against the face itself.
            CLPTFA(at, &ps_face, &answer, &ifail);
            if (ifail != 0)
                return kernel_status(ifail);
            if (answer == KI_point_off_face)
                continue;
            double foot[3];
            // The closest-point search is used for the (u, v) of the hit; the coordinates reported
            // remain those on the line.
            if ((status = face_closest_point(ps_face, at, uv, foot)) != 0)
                return status;
        }
        for (int i = 0; i < 3; i++)
            h.intersect_point.coords[i] = at[i] / k;
        // The line's t goes to the slot of the argument that was the line. If the face came first,
        // it has the object_1 parameters and t is object_2_u_parm.
        if (swapped) {
            h.intersect_point.object_1_u_parm = uv[0];
            h.intersect_point.object_1_v_parm = uv[1];
            h.intersect_point.object_2_u_parm = t;
        } else {
            h.intersect_point.object_1_u_parm = t;
            h.intersect_point.object_2_u_parm = uv[0];
            h.intersect_point.object_2_v_parm = uv[1];
        }
        hits.push_back(h);
    }
    // No hit is a success, with the count of 0 and the null array set at the start.
    if (hits.empty())
        return 0;
    auto *out = static_cast<UF_MODL_intersect_info_p_t *>(std::calloc(hits.size(), sizeof(UF_MODL_intersect_info_p_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    // Every hit gets its own block, and the caller owns these as well as the array. If one
    // allocation fails, the blocks already made are released, and the outputs still say that there
    // are none.
    for (size_t i = 0; i < hits.size(); i++) {
        out[i] = static_cast<UF_MODL_intersect_info_p_t>(std::malloc(sizeof(UF_MODL_intersect_info_t)));
        if (out[i] == nullptr) {
            for (size_t j = 0; j < i; j++)
                std::free(out[j]);
            std::free(out);
            return NX_ERR_NO_MEMORY;
        }
        *out[i] = hits[i];
    }
    *intersections = out;
    *num_intersections = (int)hits.size();
    return 0;
}

extern "C" int UF_MODL_ask_face_uv_minmax(tag_t face, double uv_min_max[4])
{
    NX_ENTER_INIT("UF_MODL_ask_face_uv_minmax");
    if (uv_min_max == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int ps = 0;
    int status = face_entity(face, &o, &ps);
    if (status != 0)
        return status;
    // The kernel gives u low, v low, u high, v high.
    double box[4];
    status = PK_FACE_find_uvbox(ps, box);
    if (status != 0)
        return kernel_status(status);
    // Reordered to u low, u high, v low, v high: a kernel box of {0, 1, 2, 5} becomes {0, 2, 1,
    // 5}. These are surface parameters and not positions, so they are not converted to part units.
    uv_min_max[0] = box[0];
    uv_min_max[1] = box[2];
    uv_min_max[2] = box[1];
    uv_min_max[3] = box[3];
    return 0;
}
