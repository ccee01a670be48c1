// Cylinders and parallelepipeds as extrusions of a sketched profile, spheres
// and cones as revolutions of one, so that the NX part carries editable
// sketches. Each profile is drawn as NX curves on a plane of its own and
// gathered into a sketch; any failure answers non-zero and the primitive
// writer makes the analytic feature instead. A hollow cylinder is not
// extruded: its bore would be lost.
#include "nx_write/features/csg_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/plane_relations.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Model units below which a length (squared for an axis) is none.
const double kZero = 1e-9;
// Model units from the origin of the auxiliary points that fix a plane.
const double kPlaneSpacing = 5.0;
// Inner radius (model units) above which a cylinder is hollow, as for the
// cylinder feature.
const double kMinBore = 1e-6;

void set_text(char text[PROFILE_TEXT_SIZE], const char *value)
{
    std::snprintf(text, PROFILE_TEXT_SIZE, "%s", value);
}

// A length as its limit text: every digit a double holds, so that NX builds
// the length that was read.
void set_length(char text[PROFILE_TEXT_SIZE], double value)
{
    std::snprintf(text, PROFILE_TEXT_SIZE, "%.16g", value);
}

bool unit(double v[3])
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(n > 0.0))
        return false;
    for (int k = 0; k < 3; ++k)
        v[k] /= n;
    return true;
}

void along(const double from[3], double t, const double d[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = from[k] + t * d[k];
}

void debug_point(const char *name, const double p[3])
{
    if (translator_options.feat_diags)
        progress_debug("%s = %f %f %f\n", name, p[0], p[1], p[2]);
}

// x = unit(direction x reference), the reference (1, 0, 0) unless the
// direction is near it, then (0, 0, 1).
void profile_x(const double direction[3], double x[3])
{
    const double reference[3] = {std::fabs(direction[0]) < 0.1 ? 1.0 : 0.0, 0.0,
                                 std::fabs(direction[0]) < 0.1 ? 0.0 : 1.0};
    util_cross_vectors(direction, reference, x);
    unit(x);
}

// The profile plane through three points: origin, x and unit y (the
// plane's x is square to its y).
int profile_plane(const double p1[3], const double p2[3], const double p3[3], primitive_profile *profile)
{
    plane *made = nullptr;
    if (create_3pt_plane(p1, p2, p3, &made) != 0 || !made)
        return -1;
    std::memcpy(profile->plane, made->org, sizeof made->org);
    std::memcpy(profile->plane + 3, made->uvec, sizeof made->uvec);
    std::memcpy(profile->plane + 6, made->vvec, sizeof made->vvec);
    free_plane(&made);
    return unit(profile->plane + 6) ? 0 : -1;
}

// As profile_plane, after the points' debug lines.
int listed_profile_plane(const double p1[3], const double p2[3], const double p3[3], primitive_profile *profile)
{
    debug_point("pt1", p1);
    debug_point("pt2", p2);
    debug_point("pt3", p3);
    return profile_plane(p1, p2, p3, profile);
}

// The plane through the origin and the points kPlaneSpacing along x and
// along y; -1 after its line.
int spaced_profile_plane(const double origin[3], const double x[3], const double y[3], primitive_profile *profile)
{
    double p2[3], p3[3];
    along(origin, kPlaneSpacing, x, p2);
    along(origin, kPlaneSpacing, y, p3);
    if (listed_profile_plane(origin, p2, p3, profile) == 0)
        return 0;
    progress_error("Error creating plane for extrusion profile\n");
    return -1;
}

bool add_curve(primitive_profile *profile, tag_t curve)
{
    tag_t *grown = static_cast<tag_t *>(std::realloc(profile->curves, sizeof(tag_t) * (profile->count + 1)));
    if (!grown)
        return false;
    profile->curves = grown;
    profile->curves[profile->count++] = curve;
    return true;
}

int add_line(primitive_profile *profile, const double a[3], const double b[3])
{
    UF_CURVE_line_t line{};
    for (int k = 0; k < 3; ++k) {
        line.start_point[k] = a[k];
        line.end_point[k] = b[k];
    }
    tag_t tag = NULL_TAG;
    if (check_uf_status("UF_CURVE_create_line", UF_CURVE_create_line(&line, &tag)) != 0)
        return -1;
    return add_curve(profile, tag) ? 0 : -1;
}

// An arc of the radius about the centre in the profile plane, from its x
// direction to the end angle (radians).
int add_arc(primitive_profile *profile, const double centre[3], double radius, double end_angle)
{
    double matrix[9];
    if (check_uf_status("UF_MTX3_initialize", UF_MTX3_initialize(profile->plane + 3, profile->plane + 6, matrix)) != 0)
        return -1;
    UF_CURVE_arc_t arc{};
    if (check_uf_status("UF_CSYS_create_matrix", UF_CSYS_create_matrix(matrix, &arc.matrix_tag)) != 0 ||
        arc.matrix_tag == NULL_TAG)
        return -1;
    // NX takes the centre in the arc matrix's own coordinates.
    for (int i = 0; i < 3; ++i)
        arc.arc_center[i] = matrix[3 * i] * centre[0] + matrix[3 * i + 1] * centre[1] + matrix[3 * i + 2] * centre[2];
    arc.start_angle = 0.0;
    arc.end_angle = end_angle;
    arc.radius = radius;
    tag_t tag = NULL_TAG;
    if (check_uf_status("UF_CURVE_create_arc", UF_CURVE_create_arc(&arc, &tag)) != 0)
        return -1;
    return add_curve(profile, tag) ? 0 : -1;
}

void extrusion_texts(primitive_profile *profile, double length)
{
    set_text(profile->taper, "0.0");
    set_text(profile->limits[0], "0.0");
    set_length(profile->limits[1], length);
    set_text(profile->offsets[0], "0.0");
    set_text(profile->offsets[1], "0.0");
    if (translator_options.feat_diags)
        progress_debug("limits[0] = %s, limits[1] = %s\n", profile->limits[0], profile->limits[1]);
}

// The primitive of the entry when it is of one of the two kinds a sweep
// serves, else null (after the line for another kind).
const psol *convertible(const gco_data &entry, int kind, int first, int second, const char *sweep)
{
    if (kind != first && kind != second) {
        progress_error("Unsupported primitive type '%d' for conversion to %s\n", kind, sweep);
        return nullptr;
    }
    const psol *p = static_cast<const psol *>(entry.entity);
    return p && p->prim ? p : nullptr;
}

// What the sweep made: the one solid feature, or -1 after the lines of
// `what` (the sheet's feature is deleted).
int one_solid_feature(const char *what, const char *fallback, int n_features, const tag_t *features, tag_t *feature)
{
    if (n_features > 1) {
        progress_error("ERROR : more than 1 %s solid created\n", what);
        set_write_error_indicator();
        return -1;
    }
    if (n_features < 1)
        return -1;
    tag_t body = NULL_TAG;
    int type = 0;
    if (check_uf_status("Failure to ask feature body", UF_MODL_ask_feat_body(features[0], &body)) != 0 ||
        check_uf_status("Failure to ask feature body type", UF_MODL_ask_body_type(body, &type)) != 0) {
        set_write_error_indicator();
        return -1;
    }
    if (type == UF_MODL_SOLID_BODY) {
        *feature = features[0];
        return 0;
    }
    progress_error("ERROR : Sheet body created as %s Feature\n", what);
    progress_error("ERROR : %s processing will be used for this feature\n", fallback);
    char check[64];
    std::snprintf(check, sizeof check, "Failure to delete sheet body %s feature",
                  std::strcmp(what, "Extruded") == 0 ? "extruded" : "revolved");
    check_uf_status(check, UF_OBJ_delete_object(features[0]));
    set_write_error_indicator();
    return -1;
}

void release_profile(primitive_profile *profile)
{
    std::free(profile->curves);
    profile->curves = nullptr;
    profile->count = 0;
}

// The drawn profile gathered into a sketch and extruded along its
// direction or revolved a whole turn about its axis: 0 with the one solid
// feature, or non-zero after the lines (failed: the profile builder's
// failure line, null when the profile was drawn). The profile is released.
int swept_profile(int kind, const char *failed, primitive_profile *profile, bool revolve, tag_t *feature)
{
    tag_t sketch = NULL_TAG;
    if (failed) {
        progress_error("%s", failed);
    } else if (create_sketch_from_curves_ug(profile->curves, profile->count, profile->plane, &sketch) != 0) {
        progress_error("Error creating sketch from curves - using curves\n");
    }
    if (sketch == NULL_TAG) {
        release_profile(profile);
        return -1;
    }
    tag_t *features = nullptr;
    int n_features = 0, status = 0;
    char zero[] = "0.0", full[] = "360.0", offset0[] = "0.0", offset1[] = "0.0";
    if (revolve) {
        char *limits[2] = {zero, full}, *offsets[2] = {offset0, offset1};
        status = check_uf_status(
            "Creating Revolved Solid",
            UF_MODL_create_revolution(&sketch, 1, nullptr, limits, offsets, profile->axis_point, false, true,
                                      profile->axis_point, profile->axis, UF_NULLSIGN, &features, &n_features));
    } else {
        char *limits[2] = {profile->limits[0], profile->limits[1]};
        char *offsets[2] = {profile->offsets[0], profile->offsets[1]};
        double region[3] = {0, 0, 0};
        status = check_uf_status(
            "Creating Extruded Solid",
            UF_MODL_create_extrusion(&sketch, 1, nullptr, profile->taper, limits, offsets, region, false, true,
                                     profile->direction, UF_NULLSIGN, &features, &n_features));
    }
    if (status != 0)
        set_write_error_indicator();
    else
        status = revolve ? one_solid_feature("Revolved", "Primitive", n_features, features, feature)
                         : one_solid_feature("Extruded", "Cylinder primitive", n_features, features, feature);
    if (features)
        UF_free(features);
    release_profile(profile);
    if (status == 0 && translator_options.feat_diags)
        progress_info(
            revolve ? "INFO : Revolved for primtype %d created OK\n" : "INFO : Extrusion for primtype %d created OK\n",
            kind);
    return status;
}

}  // namespace

void free_primitive_profile(primitive_profile *profile)
{
    release_profile(profile);
}

int cylinder_extrude_profile_ug(const prot *record, primitive_profile *profile)
{
    double axis[3];
    for (int k = 0; k < 3; ++k)
        axis[k] = record->point2[k] - record->point1[k];
    const double squared = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
    if (!(squared >= kZero)) {
        progress_error("ERROR : in cylinder definition - zero height\n");
        return -1;
    }
    const double height = std::sqrt(squared);
    unit(axis);
    std::memcpy(profile->direction, axis, sizeof axis);
    double x[3], y[3];
    profile_x(axis, x);
    util_cross_vectors(axis, x, y);
    unit(y);
    if (spaced_profile_plane(record->point1, x, y, profile) != 0)
        return -1;
    if (add_arc(profile, record->point1, record->radius2, 2.0 * QX_PI) != 0)
        return -1;
    extrusion_texts(profile, height);
    return 0;
}

int block_extrude_profile_ug(const ppipd *record, primitive_profile *profile)
{
    std::memcpy(profile->direction, record->z_axis, sizeof profile->direction);
    const double length = record->lengths[2];
    if (!(length >= kZero)) {
        progress_error("ERROR : in parallelepiped definition - zero dist\n");
        return -1;
    }
    double q[4][3];
    for (int k = 0; k < 3; ++k) {
        q[0][k] = record->origin[k];
        q[1][k] = record->origin[k] + record->lengths[0] * record->x_axis[k];
        q[2][k] = record->origin[k] + record->lengths[1] * record->y_axis[k];
        q[3][k] = q[1][k] + record->lengths[1] * record->y_axis[k];
    }
    if (listed_profile_plane(q[0], q[1], q[2], profile) != 0) {
        progress_error("Error creating plane for extrusion profile\n");
        return -1;
    }
    const int order[5] = {0, 1, 3, 2, 0};
    for (int k = 0; k < 4; ++k)
        if (add_line(profile, q[order[k]], q[order[k + 1]]) != 0)
            return -1;
    extrusion_texts(profile, length);
    return 0;
}

int cone_revolve_profile_ug(const prot *record, primitive_profile *profile)
{
    const double h = record->height;
    double d[3];
    for (int k = 0; k < 3; ++k)
        d[k] = record->point2[k] - record->point1[k];
    // The axis is made a unit vector whatever the height says.
    if (!(h >= kZero) || !(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] >= kZero)) {
        progress_error("ERROR : in cone definition - zero height\n");
        return -1;
    }
    unit(d);
    std::memcpy(profile->axis_point, record->point1, sizeof profile->axis_point);
    std::memcpy(profile->axis, d, sizeof profile->axis);
    double x[3];
    profile_x(d, x);
    double top[3], p1[3], p2[3];
    along(record->point1, h, d, top);
    along(record->point1, record->radius1, x, p1);
    along(top, record->radius2, x, p2);
    debug_point("org", record->point1);
    debug_point("pt1", p1);
    debug_point("pt2", p2);
    debug_point("pt3", top);
    if (translator_options.feat_diags)
        progress_debug("INFO : No of curves in contour = %d\n", record->radius2 < kZero ? 2 : 3);
    // The plane: origin the base centre, x towards the base rim, y along
    // the axis.
    if (profile_plane(record->point1, p1, top, profile) != 0) {
        progress_error("Error creating plane for revolved profile\n");
        return -1;
    }
    if (add_line(profile, record->point1, p1) != 0)
        return -1;
    if (record->radius2 < kZero)
        return add_line(profile, p1, top);
    if (add_line(profile, p1, p2) != 0)
        return -1;
    return add_line(profile, p2, top);
}

int sphere_revolve_profile_ug(const prot *record, primitive_profile *profile)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    std::memcpy(profile->axis_point, record->point1, sizeof profile->axis_point);
    std::memcpy(profile->axis, x, sizeof profile->axis);
    if (spaced_profile_plane(record->point1, x, y, profile) != 0)
        return -1;
    // The half circle on the axis side of the plane: its ends lie on the
    // axis, so that a whole turn of it is the sphere. A whole circle would
    // sweep the sphere twice, which NX's kernel refuses.
    return add_arc(profile, record->point1, record->radius2, QX_PI);
}

int wr_primitive_as_extrude_ug(int kind, gco_data entry, tag_t *feature)
{
    *feature = NULL_TAG;
    const psol *p = convertible(entry, kind, 2, 3, "extrude");
    if (!p)
        return -1;
    if (kind == 3 && static_cast<const prot *>(p->prim)->radius1 > kMinBore) {
        // The profile has no bore: the cylinder feature keeps it.
        progress_info("INFO : hollow cylinder made as a cylinder feature\n");
        return -1;
    }
    primitive_profile profile{};
    const int built = kind == 2 ? block_extrude_profile_ug(static_cast<const ppipd *>(p->prim), &profile)
                                : cylinder_extrude_profile_ug(static_cast<const prot *>(p->prim), &profile);
    return swept_profile(kind, built == 0 ? nullptr : "Error processing cylinder parms for extrude\n", &profile, false,
                         feature);
}

int wr_primitive_as_revolve_ug(int kind, gco_data entry, tag_t *feature)
{
    *feature = NULL_TAG;
    const psol *p = convertible(entry, kind, 1, 4, "revolve");
    if (!p)
        return -1;
    primitive_profile profile{};
    const prot *record = static_cast<const prot *>(p->prim);
    const int built =
        kind == 1 ? sphere_revolve_profile_ug(record, &profile) : cone_revolve_profile_ug(record, &profile);
    const char *failed =
        kind == 1 ? "Error processing sphere parms for revolve\n" : "Error processing cone parms for revolve\n";
    return swept_profile(kind, built == 0 ? nullptr : failed, &profile, true, feature);
}

int wr_sketch_primitive_ug(gco_data *entries, int id, int kind, tag_t *tag)
{
    return kind == 2 || kind == 3 ? wr_primitive_as_extrude_ug(kind, entries[id], tag)
                                  : wr_primitive_as_revolve_ug(kind, entries[id], tag);
}
