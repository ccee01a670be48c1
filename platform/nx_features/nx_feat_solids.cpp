// Solid features that make bodies: blocks, cylinders, cones, spheres,
// extrusions and revolutions of curve profiles, over the kernel stand-in's
// primitives and sweeps; a signed one is combined with the work part's
// most recent solid.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

// Deletes each kernel body in turn. The failure code is not looked at, so one that cannot be
// deleted does not keep the rest from being tried.
void drop_kernel_bodies(const std::vector<int> &bodies)
{
    for (int b : bodies) {
        int ps = b, ifail = 0;
        DELENT(&ps, &ifail);
    }
}

// Every sign other than positive and negative becomes an intersection, UF_NULLSIGN included, so
// finish_feature has to branch off the null sign before it calls this.
int boolean_of_sign(int sign)
{
    return sign == UF_POSITIVE ? UF_UNITE : sign == UF_NEGATIVE ? UF_SUBTRACT : UF_INTERSECT;
}

}  // namespace

// The last step of primitives and sweeps alike: turns finished kernel bodies into body objects or
// combines them with the target, then records the feature. It takes over the parameters: on
// failure they are dropped here, so a caller must not drop them again. The feature tag is written
// only on success.
int nx::finish_feature(Part *p, int sign, const std::vector<int> &bodies, const char *type, const char *label,
                       const std::vector<uint32_t> &params, const Placement *placement, std::vector<Parent> parents,
                       tag_t *feature)
{
    Object *body = nullptr;
    int status = 0;
    // The faces and edges the feature makes: its new body's, followed into
    // the target when signed.
    Feature own;
    // Tracking starts before any boolean, while the new body still has its own faces and edges.
    // They gather in a local record because the feature does not exist yet, and only the first
    // body is tracked.
    if (!bodies.empty())
        track_body(own, bodies[0]);
    if (sign == UF_NULLSIGN) {
        // With no sign, each kernel body gets an object of its own, but the feature answers the
        // first one only. The loop stops at the first failure.
        for (size_t i = 0; status == 0 && i < bodies.size(); i++) {
            Object *o = nullptr;
            status = add_body_object(p, bodies[i], &o);
            if (status == 0 && body == nullptr)
                body = o;
        }
    } else {
        Object *target = recent_solid(p);
        if (target == nullptr) {
            status = NX_ERR_BAD_STATE;
        } else {
            // Looked up before the new feature is added, so that the target reference names the
            // feature that came before it.
            if (Object *f = last_feature_of(p, target))
                parents.push_back({f, ROLE_TARGET});
            std::vector<Object *> pieces;
            status = combine_bodies(p, boolean_of_sign(sign), target, bodies, &pieces);
            body = target;
            if (status == 0) {
                // The kernel body is read from the link after the boolean. The new feature's
                // record is not in the part yet, so it needs a follow_history call of its own
                // beside the one for the part.
                int ps_target = p->body_links[target->index].ps;
                follow_history(p, ps_target, {target->index});
                follow_history(ps_target, own);
            }
        }
        if (status != 0)
            drop_kernel_bodies(bodies);
    }
    // The feature is added last, once its body is settled, so a failed boolean leaves no feature
    // record behind.
    Object *f = nullptr;
    if (status == 0 && (f = add_solid_feature(p, type, label, params, sign, body, parents)) == nullptr)
        status = NX_ERR_NO_MEMORY;
    if (status != 0) {
        drop_parameters(p, params);
        return status;
    }
    Feature &rec = p->features[f->index];
    // Hands the faces and edges gathered above to the feature's real record.
    rec.tracked = own.tracked;
    rec.faces = std::move(own.faces);
    rec.edges = std::move(own.edges);
    // Without a placement the feature is not marked as placed; a revolution about a datum axis
    // relies on this to have no direction of its own.
    if (placement != nullptr) {
        rec.placed = true;
        std::memcpy(rec.location, placement->location, sizeof rec.location);
        std::memcpy(rec.xdir, placement->xdir, sizeof rec.xdir);
        std::memcpy(rec.ydir, placement->ydir, sizeof rec.ydir);
    }
    *feature = f->tag;
    return 0;
}

namespace {

// A range check on the plain integer, which holds as long as UF_NULLSIGN is the lowest and
// UF_UNSIGNED the highest sign.
bool valid_sign(int sign)
{
    return sign >= UF_NULLSIGN && sign <= UF_UNSIGNED;
}

double length_of(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// A unit vector at right angles to a unit axis (the feature's Y).
void across(const double axis[3], double out[3])
{
    double ref[3] = {0, 0, 0};
    // The reference is X, or Y when the axis lies within about 26 degrees of X, so the cross
    // product is never near zero and the division below holds. Axis (0,0,1) takes X and gives
    // (0,1,0); axis (1,0,0) takes Y and gives (0,0,1). The axis must already be of unit length.
    ref[std::fabs(axis[0]) < 0.9 ? 0 : 1] = 1;
    double c[3] = {axis[1] * ref[2] - axis[2] * ref[1], axis[2] * ref[0] - axis[0] * ref[2],
                   axis[0] * ref[1] - axis[1] * ref[0]};
    double l = length_of(c);
    for (int i = 0; i < 3; i++)
        out[i] = c[i] / l;
}

// A primitive: its parameters made and checked, its kernel body made by
// `make` (kernel lengths), then its feature.
template <class Make>
int primitive_feature(const char *name, int sign, const double *point, const double *direction,
                      const std::vector<const char *> &texts, const char *type, tag_t *feature, Make make)
{
    // Each step undoes what came before it: nothing is made until the arguments and the direction
    // pass, and the parameters are dropped if the kernel refuses the body. `make` gets the values
    // in the order of `texts`.
    NX_ENTER_PART(name, p);
    if (feature == nullptr || point == nullptr || !valid_sign(sign) || !finite_values(point, 3))
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    Placement place;
    if (direction != nullptr) {
        double l = length_of(direction);
        // Written as a negation so that a NaN length is refused along with zero; the finite check
        // catches infinite components.
        if (!(l > 0) || !finite_values(direction, 3))
            return NX_ERR_BAD_GEOMETRY;
        for (int i = 0; i < 3; i++)
            place.xdir[i] = direction[i] / l;
        // A sphere comes with neither a direction nor the block type, so its two axes keep the
        // defaults of Placement.
        across(place.xdir, place.ydir);
    } else if (std::strcmp(type, UF_FEAT_TYPE_BLOCK) == 0) {
        // A block lies along the WCS axes.
        const double *m = p->wcs->matrix->d;
        // The matrix holds the axes one after another: X in the first three numbers, Y in the next
        // three, Z in the last.
        std::memcpy(place.xdir, m, sizeof place.xdir);
        std::memcpy(place.ydir, m + 3, sizeof place.ydir);
    }
    std::memcpy(place.location, point, sizeof place.location);
    std::vector<uint32_t> params;
    std::vector<double> values;
    int status = make_parameters(p, texts, &params, &values);
    if (status != 0)
        return status;
    // The kernel has its own length unit, so the point and all values are scaled for it, while the
    // placement keeps the point in part units. With a factor of 0.001 a value of 50 becomes 0.05.
    // Every text must therefore be a length; an angle would be scaled too.
    double k = kernel_per_unit(p);
    double at[3] = {point[0] * k, point[1] * k, point[2] * k};
    for (double &v : values)
        v *= k;
    int body = 0;
    status = make(p, place, at, values, &body);
    if (status != 0) {
        drop_parameters(p, params);
        return status;
    }
    // From here finish_feature answers for the parameters, also when it fails.
    return finish_feature(p, sign, {body}, type, "", params, &place, {}, feature);
}

}  // namespace

extern "C" int UF_MODL_create_block1(UF_FEATURE_SIGN sign, double corner_pt[3], char *edge_len[3], tag_t *blk_obj_id)
{
    // Checked here because the list of texts reads the array before primitive_feature can check
    // anything.
    if (edge_len == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return primitive_feature(
        "UF_MODL_create_block1", sign, corner_pt, nullptr, {edge_len[0], edge_len[1], edge_len[2]}, UF_FEAT_TYPE_BLOCK,
        blk_obj_id, [](Part *p, const Placement &, const double at[3], const std::vector<double> &v, int *body) {
            // All three edges must be above zero; the negated form refuses NaN as well.
            if (!(v[0] > 0 && v[1] > 0 && v[2] > 0))
                return (int)NX_ERR_BAD_GEOMETRY;
            const double *m = p->wcs->matrix->d;
            return kernel_status(KF_make_block(at, m, m + 3, m + 6, v.data(), body));
        });
}

extern "C" int UF_MODL_create_cyl1(UF_FEATURE_SIGN sign, double origin[3], char *height, char *diam,
                                   double direction[3], tag_t *cyl_obj_id)
{
    // A null direction has to be refused here, since primitive_feature takes it to mean a shape
    // without an axis.
    if (direction == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The texts go in as diameter, then height, the reverse of the argument order, so v[0] is the
    // diameter and v[1] the height.
    return primitive_feature(
        "UF_MODL_create_cyl1", sign, origin, direction, {diam, height}, UF_FEAT_TYPE_CYLINDER, cyl_obj_id,
        [](Part *, const Placement &pl, const double at[3], const std::vector<double> &v, int *body) {
            if (!(v[0] > 0 && v[1] > 0))
                return (int)NX_ERR_BAD_GEOMETRY;
            double r = v[0] / 2, h = v[1];
            int ifail = 0;
            CRCYSO(at, pl.xdir, &r, &h, body, &ifail);
            return kernel_status(ifail);
        });
}

extern "C" int UF_MODL_create_cone1(UF_FEATURE_SIGN sign, double origin[3], char *height, char *diam[2],
                                    double direction[3], tag_t *cone_obj_id)
{
    if (direction == nullptr || diam == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return primitive_feature(
        "UF_MODL_create_cone1", sign, origin, direction, {diam[0], diam[1], height}, UF_FEAT_TYPE_CONE, cone_obj_id,
        [](Part *, const Placement &pl, const double at[3], const std::vector<double> &v, int *body) {
            // One end may come to a point but not both: diameters 10 and 0 pass, 0 and 0 are
            // refused. The height is v[2], behind the two diameters.
            if (!(v[0] >= 0 && v[1] >= 0 && v[0] + v[1] > 0 && v[2] > 0))
                return (int)NX_ERR_BAD_GEOMETRY;
            return kernel_status(KF_make_cone(at, pl.xdir, v[0] / 2, v[1] / 2, v[2], body));
        });
}

extern "C" int UF_MODL_create_sphere1(UF_FEATURE_SIGN sign, double center[3], char *diam, tag_t *sphere_obj_id)
{
    // A sphere has no axis, so the null direction is deliberate; the centre is checked in
    // primitive_feature.
    return primitive_feature(
        "UF_MODL_create_sphere1", sign, center, nullptr, {diam}, UF_FEAT_TYPE_SPHERE, sphere_obj_id,
        [](Part *, const Placement &, const double at[3], const std::vector<double> &v, int *body) {
            if (!(v[0] > 0))
                return (int)NX_ERR_BAD_GEOMETRY;
            return kernel_status(KF_make_sphere(at, v[0] / 2, body));
        });
}

// The profile owns its kernel curves, so an early return in the code that fills or sweeps it needs
// no cleanup. The sweep has to be finished before the profile goes out of scope.
nx::Profile::~Profile()
{
    for (const KF_curve_piece_t &c : pieces) {
        int ifail = 0;
        DELENT(&c.curve, &ifail);
    }
}

namespace {

// Makes the kernel curve of a line or arc and its end points, all in kernel lengths. A curve joins
// the profile only once the kernel has made it, so the destructor meets no unset tag.
int add_curve(Part *p, Object *o, Profile &out)
{
    double k = kernel_per_unit(p);
    KF_curve_piece_t piece;
    int ifail = 0;
    if (o->type == UF_line_type) {
        double dir[3];
        for (int i = 0; i < 3; i++) {
            // A line holds its start in d[0] to d[2] and its end in d[3] to d[5].
            piece.start[i] = o->d[i] * k;
            piece.end[i] = o->d[3 + i] * k;
            dir[i] = piece.end[i] - piece.start[i];
        }
        CRLICU(piece.start, dir, &piece.curve, &ifail);
    } else if (o->type == UF_circle_type && o->matrix != nullptr) {
        // An arc holds its start and end angles in radians in d[0] and d[1], its centre in d[2] to
        // d[4] and its radius in d[5]. The angles are measured from the matrix X axis towards Y:
        // radius 5 about the origin from 0 to a quarter turn, with an identity matrix, starts at
        // (5,0,0) and ends at (0,5,0), before scaling.
        const double *m = o->matrix->d;
        double centre[3], r = o->d[5] * k;
        for (int i = 0; i < 3; i++) {
            centre[i] = o->d[2 + i] * k;
            piece.start[i] = centre[i] + r * (std::cos(o->d[0]) * m[i] + std::sin(o->d[0]) * m[3 + i]);
            piece.end[i] = centre[i] + r * (std::cos(o->d[1]) * m[i] + std::sin(o->d[1]) * m[3 + i]);
        }
        CRCICU(centre, m + 6, &r, &piece.curve, &ifail);
    } else {
        return NX_ERR_NOT_SUPPORTED;
    }
    if (ifail != 0)
        return kernel_status(ifail);
    out.pieces.push_back(piece);
    return 0;
}

}  // namespace

// Collects the curves of the given objects and makes each object a section parent. On failure the
// curves made so far stay in `out` and go with it.
int nx::profile_of(Part *p, const tag_t *objects, int count, Profile &out)
{
    if (objects == nullptr || count < 1)
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < count; i++) {
        Object *o;
        int status = live_object(objects[i], &o);
        if (status != 0)
            return status;
        if (o->part != p)
            return NX_ERR_WRONG_TYPE;
        // Recorded before a sketch feature is replaced by its sketch below, so the parent is the
        // object the caller named.
        out.parents.push_back({o, ROLE_SECTION});
        // A sketch feature stands for its sketch.
        if (o->type == FEATURE_TYPE) {
            auto f = p->features.find(o->index);
            if (f == p->features.end() || f->second.type != "SKETCH")
                return NX_ERR_WRONG_TYPE;
            // If no live sketch is among the members, o stays the feature and is refused by the
            // type check further down.
            for (Object *m : live_members(p, list_of(o)->members))
                if (m->type == UF_sketch_type)
                    o = m;
        }
        if (o->type == UF_sketch_type) {
            // Sketch members of other types are passed over, whereas such an object given directly
            // is refused.
            for (Object *g : live_members(p, list_of(o)->members))
                if (g->type == UF_line_type || g->type == UF_circle_type)
                    if ((status = add_curve(p, g, out)) != 0)
                        return status;
            continue;
        }
        if (o->type != UF_line_type && o->type != UF_circle_type)
            return NX_ERR_WRONG_TYPE;
        if ((status = add_curve(p, o, out)) != 0)
            return status;
    }
    // A sketch without lines or arcs gets this far with nothing to sweep.
    return out.pieces.empty() ? NX_ERR_BAD_GEOMETRY : 0;
}

// Lets through only offsets that come to nothing: a null array, null entries, or formulas worth
// exactly zero. "off=0" passes, while "off=2" gives NX_ERR_NOT_SUPPORTED. The formulas are only
// evaluated here, not made into parameters of the feature.
int nx::check_offsets(Part *p, char *offsets[2])
{
    if (offsets == nullptr)
        return 0;
    for (int i = 0; i < 2; i++) {
        double v = 0;
        if (offsets[i] == nullptr)
            continue;
        // A "name=formula" text names the expression it makes: its value
        // is the formula's.
        const char *formula = std::strchr(offsets[i], '=');
        formula = formula != nullptr ? formula + 1 : offsets[i];
        if (eval_formula(p, formula, &v) != 0)
            return NX_ERR_BAD_FORMULA;
        if (v != 0)
            return NX_ERR_NOT_SUPPORTED;
    }
    return 0;
}

// Wraps the one new feature in an allocated array that then belongs to the caller. A failed status
// is passed on and the outputs stay as the caller set them.
int nx::hand_out(int status, tag_t feature, tag_t **features, int *number_of_features)
{
    if (status != 0)
        return status;
    *features = static_cast<tag_t *>(std::malloc(sizeof(tag_t)));
    if (*features == nullptr)
        return NX_ERR_NO_MEMORY;
    (*features)[0] = feature;
    *number_of_features = 1;
    return 0;
}

namespace {

// A sweep's limits (and taper) made parameters, then its kernel bodies by
// `sweep` (the values in part units and degrees), then its feature.
template <class Sweep>
int sweep_feature(Part *p, tag_t *objects, int object_count, UF_MODL_SWEEP_TRIM_object_p_t trim_data,
                  const std::vector<const char *> &texts, char *offsets[2], logical solid_creation, int sign,
                  const char *label, const Placement *place, const std::vector<Parent> &more_parents, tag_t **features,
                  int *number_of_features, Sweep sweep)
{
    if (features == nullptr || number_of_features == nullptr || !valid_sign(sign))
        return NX_ERR_BAD_ARGUMENT;
    *features = nullptr;
    *number_of_features = 0;
    // Every text becomes a parameter, so an optional one must be given a default by the caller, as
    // the extrusion does with its taper.
    for (const char *t : texts)
        if (t == nullptr)
            return NX_ERR_BAD_ARGUMENT;
    if (!solid_creation)
        return NX_ERR_NOT_SUPPORTED;
    int status = check_offsets(p, offsets);
    if (status != 0)
        return status;
    // Declared here so that its curves outlive the sweep: the kernel profile below points into its
    // pieces, which must not change until the sweep is done.
    Profile profile;
    status = profile_of(p, objects, object_count, profile);
    if (status == 0 && trim_data != nullptr)
        status = trim_parents(p, trim_data, &profile.parents);
    if (status != 0)
        return status;
    std::vector<uint32_t> params;
    std::vector<double> values;
    // The values are not scaled, unlike those of a primitive, because lengths and angles can be
    // mixed; `sweep` converts each one itself.
    status = make_parameters(p, texts, &params, &values);
    if (status != 0)
        return status;
    KF_profile_t kp = {(int)profile.pieces.size(), profile.pieces.data(), 0};
    int n = 0, *bodies = nullptr;
    status = sweep(kp, values, &n, &bodies);
    std::vector<int> made;
    // Copied out before the kernel's array is freed on the next step.
    if (status == 0)
        made.assign(bodies, bodies + n);
    PK_MEMORY_free(bodies);
    if (status != 0) {
        drop_parameters(p, params);
        return status;
    }
    // Parents keep a fixed order: the section first, then those from the trim data, then the extra
    // guides.
    profile.parents.insert(profile.parents.end(), more_parents.begin(), more_parents.end());
    tag_t feature = NULL_TAG;
    status = finish_feature(p, sign, made, UF_FEAT_TYPE_SWEPT, label, params, place, profile.parents, &feature);
    return hand_out(status, feature, features, number_of_features);
}

}  // namespace

extern "C" int UF_MODL_create_extrusion(tag_t *objects, int object_count, UF_MODL_SWEEP_TRIM_object_p_t trim_data,
                                        char *taper_angle, char *limit[2], char *offsets[2], double region_point[3],
                                        logical region_specified, logical solid_creation, double direction[3],
                                        UF_FEATURE_SIGN sign, tag_t **features, int *number_of_features)
{
    NX_ENTER_PART("UF_MODL_create_extrusion", p);
    (void)region_point;
    (void)region_specified;
    if (limit == nullptr || direction == nullptr || !finite_values(direction, 3))
        return NX_ERR_BAD_ARGUMENT;
    // Only the way the direction points counts; its length is divided out and the limits set the
    // distances.
    double l = length_of(direction);
    if (!(l > 0))
        return NX_ERR_BAD_GEOMETRY;
    Placement place;
    for (int i = 0; i < 3; i++)
        place.xdir[i] = direction[i] / l;
    across(place.xdir, place.ydir);
    // A missing taper becomes "0", so there are always three values and v[2] is the taper.
    const char *taper = taper_angle != nullptr ? taper_angle : "0";
    double k = kernel_per_unit(p);
    return sweep_feature(
        p, objects, object_count, trim_data, {limit[0], limit[1], taper}, offsets, solid_creation, sign,
        UF_FEAT_NAME_EXTRUDED, &place, {}, features, number_of_features,
        [&](const KF_profile_t &kp, const std::vector<double> &v, int *n, int **bodies) {
            // A trimmed extrusion ends at its trimming object, so only the first limit is used for
            // the shape and a taper is refused. The second limit must still be a valid text, since
            // it is made a parameter like the others.
            if (trim_data != nullptr) {
                if (v[2] != 0)
                    return (int)NX_ERR_NOT_SUPPORTED;
                return trimmed_extrude(p, trim_data, kp, place.xdir, v[0] * k, n, bodies);
            }
            // Limits are signed distances along the direction and only their order matters: -5 and
            // 10 give a depth of 15, while equal limits are refused.
            if (!(v[1] > v[0]))
                return (int)NX_ERR_BAD_GEOMETRY;
            // Limits are scaled to kernel lengths; the taper goes from degrees to radians.
            return kernel_status(KF_extrude(&kp, place.xdir, v[0] * k, v[1] * k, v[2] * QX_PI / 180, n, bodies));
        });
}

namespace {

// A revolution about the axis through `axis_point` along `direction`
// (part units). The feature keeps the axis as its own placement unless
// `axis_parent` names the datum axis that holds it: that axis is then one
// of its guides and the feature has no direction of its own.
int revolution_feature(Part *p, tag_t *objects, int object_count, UF_MODL_SWEEP_TRIM_object_p_t trim_data,
                       char *limit[2], char *offsets[2], logical solid_creation, const double axis_point[3],
                       const double direction[3], UF_FEATURE_SIGN sign, Object *axis_parent, tag_t **features,
                       int *number_of_features)
{
    // Trimming is refused first, so the null trim data is all that sweep_feature ever gets from
    // here.
    if (trim_data != nullptr)
        return NX_ERR_NOT_SUPPORTED;
    if (limit == nullptr || direction == nullptr || axis_point == nullptr || !finite_values(direction, 3) ||
        !finite_values(axis_point, 3))
        return NX_ERR_BAD_ARGUMENT;
    double l = length_of(direction);
    if (!(l > 0))
        return NX_ERR_BAD_GEOMETRY;
    Placement place;
    std::memcpy(place.location, axis_point, sizeof place.location);
    for (int i = 0; i < 3; i++)
        place.xdir[i] = direction[i] / l;
    across(place.xdir, place.ydir);
    double k = kernel_per_unit(p);
    // The axis point is scaled for the kernel, while the placement above keeps it in part units.
    double at[3] = {axis_point[0] * k, axis_point[1] * k, axis_point[2] * k};
    std::vector<Parent> guides;
    if (axis_parent != nullptr)
        guides.push_back({axis_parent, ROLE_GUIDE});
    // The kernel turns about the same axis either way; only what the feature records depends on
    // the datum axis, which goes in as a guide in place of the placement.
    return sweep_feature(
        p, objects, object_count, trim_data, {limit[0], limit[1]}, offsets, solid_creation, sign, UF_FEAT_NAME_REVOLVED,
        axis_parent != nullptr ? nullptr : &place, guides, features, number_of_features,
        [&](const KF_profile_t &kp, const std::vector<double> &v, int *n, int **bodies) {
            // The span may be a full turn at most, wherever it starts: 0 to 360 and 90 to 450
            // pass, 0 to 361 does not. The small margin keeps a full turn that rounding made
            // slightly too long.
            if (!(v[1] > v[0]) || v[1] - v[0] > 360 + 1e-9)
                return (int)NX_ERR_BAD_GEOMETRY;
            return kernel_status(KF_revolve(&kp, at, place.xdir, v[0] * QX_PI / 180, v[1] * QX_PI / 180, n, bodies));
        });
}

}  // namespace

extern "C" int UF_MODL_create_revolution(tag_t *objects, int object_count, UF_MODL_SWEEP_TRIM_object_p_t trim_data,
                                         char *limit[2], char *offsets[2], double region_point[3],
                                         logical region_specified, logical solid_creation, double axis_point[3],
                                         double direction[3], UF_FEATURE_SIGN sign, tag_t **features,
                                         int *number_of_features)
{
    NX_ENTER_PART("UF_MODL_create_revolution", p);
    (void)region_point;
    (void)region_specified;
    // With no datum axis the feature keeps the axis as its own placement. The arguments are
    // checked in revolution_feature and sweep_feature.
    return revolution_feature(p, objects, object_count, trim_data, limit, offsets, solid_creation, axis_point,
                              direction, sign, nullptr, features, number_of_features);
}

extern "C" int nx_test_create_revolution_about_datum_axis(tag_t *objects, int object_count, char *limit[2],
                                                          tag_t datum_axis, int sign, tag_t **features,
                                                          int *number_of_features)
{
    NX_ENTER_PART("nx_test_create_revolution_about_datum_axis", p);
    Object *axis = nullptr;
    int status = typed_object(datum_axis, UF_datum_axis_type, &axis);
    if (status != 0)
        return status;
    if (axis->part != p)
        return NX_ERR_WRONG_TYPE;
    // Checked while still an integer, before the cast to the enumeration below.
    if (sign < UF_NULLSIGN || sign > UF_UNSIGNED)
        return NX_ERR_BAD_ARGUMENT;
    // A datum axis holds two points, d[0] to d[2] and d[3] to d[5]; the direction runs from the
    // first to the second, and the first serves as the axis point. If they coincide, the zero
    // length is refused in revolution_feature.
    const double direction[3] = {axis->d[3] - axis->d[0], axis->d[4] - axis->d[1], axis->d[5] - axis->d[2]};
    return revolution_feature(p, objects, object_count, nullptr, limit, nullptr, true, axis->d, direction,
                              (UF_FEATURE_SIGN)sign, axis, features, number_of_features);
}
