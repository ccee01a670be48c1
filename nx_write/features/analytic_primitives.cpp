// The analytic primitives of a CSG solid as single NX features: a cone, a
// cylinder (less its bore when hollow), a block along a coordinate system
// of its own, a sphere, and a torus as a circle revolved about its axis. A
// parallelepiped whose edges are not at right angles cannot be an NX block:
// it becomes a kernel body made from its B-rep.
#include "nx_write/features/csg_writer.h"

#include "brep/primitives/block_primitives.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "parasolid/write/ps_body_from_brep.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Squared axis length (model units^2) below which an axis is no axis.
const double kMinAxisSquared = 1e-9;

const prot *rotational(const gco_data *entries, int id)
{
    const psol *p = static_cast<const psol *>(entries[id].entity);
    return p ? static_cast<const prot *>(p->prim) : nullptr;
}

double dot3(const double a[3], const double b[3])
{
    return util_dot_vector_point(a, b);
}

// The axis from a to b and its length; false when it is too short to be one.
bool axis_between(const double a[3], const double b[3], double axis[3], double *length)
{
    for (int k = 0; k < 3; ++k)
        axis[k] = b[k] - a[k];
    const double squared = dot3(axis, axis);
    if (!(squared >= kMinAxisSquared))
        return false;
    *length = std::sqrt(squared);
    for (int k = 0; k < 3; ++k)
        axis[k] /= *length;
    return true;
}

// A diameter as NX's expression text (for UF_free), or null after an error
// line naming the primitive.
char *diameter_text(const char *what, const char *text, double radius)
{
    char *diameter = create_scaled_exp_ug(text, radius, 2.0);
    if (!diameter)
        progress_error("ERROR : in %s definition - no expression for the diameter %.16g\n", what, 2.0 * radius);
    return diameter;
}

// A length as its expression text (for free), or null after an error line.
char *length_text(const char *what, const char *text, double value)
{
    char *length = feature_exp_string_ug(text, value);
    if (!length)
        progress_error("ERROR : in %s definition - no expression for the length %.16g\n", what, value);
    return length;
}

bool same_direction(const double a[3], const double b[3], double tolerance)
{
    for (int k = 0; k < 3; ++k)
        if (std::fabs(a[k] - b[k]) > tolerance)
            return false;
    return true;
}

// The skewed parallelepiped as a kernel body of its B-rep, in a partition
// of its own.
int skewed_block_ug(const gco_data *entry, tag_t *tag)
{
    gco_block made{};
    int count = 0;
    if (create_block_primitive_brep(entry, &made, &count) != 0)
        return -1;
    tag_t partition = NULL_TAG;
    UF_PS_create_partition(&partition);
    UF_PS_set_current_partition(partition);
    int body = 0;
    const int status = create_ps_body_from_brep(made.gco_data, count, 0, &body);
    *tag = status == 0 && body > 0 ? static_cast<tag_t>(body) : NULL_TAG;
    free_gco_block(&made);
    return status;
}

}  // namespace

int wr_cone_ug(gco_data *entries, int id, tag_t *tag)
{
    const prot *record = rotational(entries, id);
    if (!record)
        return -1;
    prot c = *record;  // a private copy: the exchange below leaves the store as it is
    if (c.radius1 < 0.001) {
        std::swap(c.radius1, c.radius2);
        std::swap(c.radius1_exp, c.radius2_exp);
        for (int k = 0; k < 3; ++k)
            std::swap(c.point1[k], c.point2[k]);
    }
    double axis[3], height = 0.0;
    if (!axis_between(c.point1, c.point2, axis, &height)) {
        progress_error("ERROR : in cone definition - zero height\n");
        return -1;
    }
    char *diameters[2] = {diameter_text("cone", c.radius1_exp, c.radius1), nullptr};
    if (diameters[0])
        diameters[1] = diameter_text("cone", c.radius2_exp, c.radius2);
    char *height_text = diameters[1] ? length_text("cone", c.height_exp, height) : nullptr;
    int status = -1;
    if (height_text) {
        delete_exp_string_ug(diameters[0]);
        delete_exp_string_ug(diameters[1]);
        status = check_uf_status("Failure to create cone solid",
                                 UF_MODL_create_cone1(UF_NULLSIGN, c.point1, height_text, diameters, axis, tag));
    }
    for (char *d : diameters)
        if (d)
            UF_free(d);
    std::free(height_text);
    return status;
}

int wr_cylinder_ug(gco_data *entries, int id, tag_t *tag)
{
    const prot *record = rotational(entries, id);
    if (!record)
        return -1;
    prot c = *record;
    double axis[3], height = 0.0;
    if (!axis_between(c.point1, c.point2, axis, &height)) {
        progress_error("ERROR : in cylinder definition - zero height\n");
        return -1;
    }
    // Outer (radius 2) first, then the bore (radius 1) subtracted from it.
    const double radii[2] = {c.radius2, c.radius1};
    const char *texts[2] = {c.radius2_exp, c.radius1_exp};
    const UF_FEATURE_SIGN signs[2] = {UF_NULLSIGN, UF_NEGATIVE};
    const char *checks[2] = {"Failure to create cylinder", "Failure to create inner cylinder"};
    const int passes = c.radius1 > 1e-6 ? 2 : 1;
    for (int k = 0; k < passes; ++k) {
        char *diameter = diameter_text("cylinder", texts[k], radii[k]);
        char *length = diameter ? length_text("cylinder", c.height_exp, height) : nullptr;
        int status = -1;
        if (length) {
            delete_exp_string_ug(diameter);
            status = check_uf_status(checks[k], UF_MODL_create_cyl1(signs[k], c.point1, length, diameter, axis, tag));
        }
        if (diameter)
            UF_free(diameter);
        std::free(length);
        if (status != 0)
            return status;
    }
    return 0;
}

int wr_block_ug(gco_data *entries, int id, tag_t *tag, int *ps_tag)
{
    const psol *p = static_cast<const psol *>(entries[id].entity);
    const ppipd *b = p ? static_cast<const ppipd *>(p->prim) : nullptr;
    *ps_tag = 0;
    if (!b)
        return -1;
    const double right = QX_PI / 2.0;
    const double angles[3] = {util_angle_between_vectors(b->x_axis, b->y_axis),
                              util_angle_between_vectors(b->y_axis, b->z_axis),
                              util_angle_between_vectors(b->z_axis, b->x_axis)};
    bool rectangular = true;
    for (double a : angles)
        rectangular = rectangular && a >= 0.99999 * right && a <= 1.00001 * right;
    if (!rectangular) {
        const gco_data entry = entries[id];
        const int status = skewed_block_ug(&entry, tag);
        *ps_tag = 1;
        return status;
    }
    double matrix[9];
    int status =
        check_uf_status("Failure to create matrix for block", UF_MTX3_initialize(b->x_axis, b->y_axis, matrix));
    if (status != 0)
        return status;
    const int flip = same_direction(matrix + 6, b->z_axis, 1e-6) ? 0 : 1;
    tag_t matrix_tag = NULL_TAG, csys = NULL_TAG, saved = NULL_TAG;
    const double absolute_origin[3] = {0, 0, 0};
    status = check_uf_status("Failure to create matrix object for block", UF_CSYS_create_matrix(matrix, &matrix_tag));
    if (status == 0)
        status = check_uf_status("Failure to create CSYS for block",
                                 UF_CSYS_create_csys(absolute_origin, matrix_tag, &csys));
    if (status == 0)
        status = check_uf_status("Failure to get current CSYS for block", UF_CSYS_ask_wcs(&saved));
    if (status == 0)
        status = check_uf_status("Failure to change to CSYS for block", UF_CSYS_set_wcs(csys));
    if (status != 0)
        return status;
    double corner[3];
    for (int k = 0; k < 3; ++k)
        corner[k] = b->origin[k] - flip * matrix[6 + k] * b->lengths[2];
    char *lengths[3] = {nullptr, nullptr, nullptr};
    bool made = true;
    for (int k = 0; k < 3 && made; ++k) {
        lengths[k] = length_text("block", b->length_exps[k], b->lengths[k]);
        made = lengths[k] != nullptr;
    }
    status = made ? check_uf_status("Failure to create block", UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, tag))
                  : -1;
    for (char *l : lengths)
        std::free(l);
    // The work coordinate system is the user's again, whatever became of
    // the block.
    const int restored = check_uf_status("Failure to change to current CSYS for block", UF_CSYS_set_wcs(saved));
    // The block's axis system only placed it: it is no object of the model.
    if (restored == 0)
        check_uf_status("Failure to delete CSYS of block", UF_OBJ_delete_object(csys));
    return status != 0 ? status : restored;
}

int wr_sphere_ug(gco_data *entries, int id, tag_t *tag)
{
    const prot *c = rotational(entries, id);
    if (!c)
        return -1;
    char *diameter = diameter_text("sphere", c->radius2_exp, c->radius2);
    if (!diameter)
        return -1;
    delete_exp_string_ug(diameter);
    double centre[3] = {c->point1[0], c->point1[1], c->point1[2]};
    const int status =
        check_uf_status("Failure to create sphere solid", UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, tag));
    UF_free(diameter);
    return status;
}

int wr_torus_ug(gco_data *entries, int id, tag_t *tag)
{
    const prot *record = rotational(entries, id);
    if (!record)
        return -1;
    prot c = *record;
    double n[3], length = 0.0;
    if (!axis_between(c.point1, c.point2, n, &length)) {
        progress_error("ERROR : in torus definition - degenerate axis vector");
        return -1;
    }
    // A unit vector u square to n, from n's two largest components.
    const int j = std::fabs(n[1]) < std::fabs(n[2]) ? 2 : 1;
    const int a = j == 1 ? 2 : 1;
    const int i = std::fabs(n[a]) > std::fabs(n[0]) ? a : 0;
    double u[3] = {0, 0, 0}, w[3];
    u[i] = n[j];
    u[j] = -n[i];
    util_cross_vectors(n, u, w);
    const double wl = std::sqrt(dot3(w, w));
    for (double &v : w)
        v /= wl;
    util_cross_vectors(w, n, u);
    // The circle's plane: x along -n, y along u, z along -w (columns).
    const double m[3][3] = {{-n[0], u[0], -w[0]}, {-n[1], u[1], -w[1]}, {-n[2], u[2], -w[2]}};
    tag_t matrix_tag = NULL_TAG;
    if (create_orient_matrix_ug(m, &matrix_tag) != 0)
        return -1;
    double centre[3];
    for (int k = 0; k < 3; ++k)
        centre[k] = c.point1[k] + c.radius1 * u[k];
    const double minus_n[3] = {-n[0], -n[1], -n[2]}, minus_w[3] = {-w[0], -w[1], -w[2]};
    UF_CURVE_arc_t arc{};
    arc.matrix_tag = matrix_tag;
    arc.start_angle = 0.0;
    arc.end_angle = 2.0 * QX_PI;
    arc.arc_center[0] = dot3(centre, minus_n);
    arc.arc_center[1] = dot3(centre, u);
    arc.arc_center[2] = dot3(centre, minus_w);
    arc.radius = c.radius2;
    tag_t circle = NULL_TAG;
    int status = check_uf_status("Failure to create torus arc", UF_CURVE_create_arc(&arc, &circle));
    if (status != 0)
        return status;
    tag_t profile = circle;
    if (translator_options.smart_sketch) {
        const double plane[9] = {centre[0], centre[1], centre[2], -n[0], -n[1], -n[2], u[0], u[1], u[2]};
        if (std::getenv("QXL_DEBUG")) {
            progress_debug("INFO : cpln = \n");
            for (int k = 0; k < 9; ++k)
                progress_debug("%f%c", plane[k], k % 3 == 2 ? '\n' : ' ');
        }
        tag_t sketch = NULL_TAG;
        if (create_sketch_from_curves_ug(&circle, 1, plane, &sketch) == 0 && sketch != NULL_TAG)
            profile = sketch;
        else
            progress_error("Error creating sketch - using curve\n");
    }
    char zero[] = "0.0", full[] = "360.0", offset0[] = "0.0", offset1[] = "0.0";
    char *limits[2] = {zero, full};
    char *offsets[2] = {offset0, offset1};
    double region[3] = {0, 0, 0};
    tag_t *features = nullptr;
    int n_features = 0;
    status = check_uf_status("Failure to create torus arc",
                             UF_MODL_create_revolution(&profile, 1, nullptr, limits, offsets, region, false, true,
                                                       c.point1, n, UF_NULLSIGN, &features, &n_features));
    if (status == 0 && n_features != 1) {
        progress_error("ERROR : creating torus as revolution\n");
        set_write_error_indicator();
        status = -1;
    }
    if (status == 0)
        *tag = features[0];
    if (features)
        UF_free(features);
    // The circle is the revolution's section, no curve of the model: blanked
    // as every swept profile is, so that the way back does not write it as an
    // arc the model never held. A torus that was not made leaves none.
    if (status == 0) {
        UF_OBJ_set_blank_status(circle, UF_OBJ_BLANKED);
    } else {
        if (profile != circle)
            UF_OBJ_delete_object(profile);
        UF_OBJ_delete_object(circle);
    }
    return status;
}
