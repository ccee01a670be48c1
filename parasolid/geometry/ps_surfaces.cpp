// Store surfaces into kernel surfaces.
#include "parasolid/geometry/ps_surfaces.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/record_vectors.h"
#include "parasolid/errors/ps_errors.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_geometry.h"

#include <cmath>
#include <vector>

namespace {

const double MODEL_SPACE = 500;  // half the side of the kernel's cube, metres

// Divisor that turns store lengths into kernel lengths, so it must not be 0. With 1000 units per
// metre, a length of 2500 becomes 2.5.
double scale()
{
    return translator_options.scale_factor;
}

// Expects a point already divided by scale(). A coordinate of exactly 500 still counts as inside.
bool inside(const double p[3])
{
    return std::fabs(p[0]) <= MODEL_SPACE && std::fabs(p[1]) <= MODEL_SPACE && std::fabs(p[2]) <= MODEL_SPACE;
}

// The foot of the perpendicular from the world origin on the line through
// p along the unit direction d.
void foot_on_line(const double p[3], const double d[3], double out[3])
{
    // Needs d of unit length, or the point would slide by the wrong amount. For p (600, 0, 3) and
    // d (1, 0, 0), t is -600 and the foot is (0, 0, 3).
    double t = -(p[0] * d[0] + p[1] * d[1] + p[2] * d[2]);
    for (int i = 0; i < 3; i++)
        out[i] = p[i] + t * d[i];
}

// Kernel knots of a stored vector (count values), the first and last once
// more at each end.
std::vector<double> kernel_knots(const double *stored, int count)
{
    // The count must be at least 1. For degree 3 and 4 poles, the 6 stored knots 0 0 0 1 1 1
    // become 8, which is poles plus order.
    std::vector<double> k(static_cast<size_t>(count + 2));
    k[0] = stored[0];
    for (int i = 0; i < count; i++)
        k[i + 1] = stored[i];
    k[count + 1] = stored[count - 1];
    return k;
}

}  // namespace

int create_ps_plane(const plane *rd, int *tag)
{
    *tag = 0;
    double normal[3], origin[3];
    // Fails when the two directions are parallel or too short to give a normal. The order of the
    // factors decides which way the plane faces, and the foot computed below relies on the unit
    // length.
    if (util_unit_cross_product(rd->uvec, rd->vvec, normal, 1e-6) != 0)
        return progress_error_ret("Error in evaluation of plane normal\n");
    for (int i = 0; i < 3; i++)
        origin[i] = rd->org[i] / scale();
    if (!inside(origin)) {
        // The foot of the normal line through the world origin on the plane.
        double d = origin[0] * normal[0] + origin[1] * normal[1] + origin[2] * normal[2];
        // Moving the origin within the plane leaves the plane unchanged. For origin (600, 0, 2)
        // and normal (0, 0, 1), d is 2 and the new origin is (0, 0, 2).
        for (int i = 0; i < 3; i++)
            origin[i] = d * normal[i];
        // The code 911 is supplied here, since no kernel call has been made yet.
        if (!inside(origin))
            return progress_error_ret_value("Error %d in creation of plane - origin is outside modeller space \n", 911);
    }
    int ifail = 0;
    CRPLSU(origin, normal, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of plane\n", ifail);
    return 0;
}

int create_ps_cylinder(const cylinder *rd, int *tag)
{
    *tag = 0;
    double point[3], axis[3] = {rd->centre_vector[0], rd->centre_vector[1], rd->centre_vector[2]};
    double radius = rd->radius / scale();
    for (int i = 0; i < 3; i++)
        point[i] = rd->centre_point[i] / scale();
    // A cylinder is the same wherever its point lies on the axis, so a point outside the cube is
    // moved along the axis to the foot nearest the world origin.
    if (!inside(point)) {
        double d[3] = {axis[0], axis[1], axis[2]};
        // Only the copy is normalised, for foot_on_line; the kernel receives the axis as stored.
        // An axis that cannot be normalised is reported with the code 120, set here.
        if (util_normalise_vector(d) != 0)
            return progress_error_ret_value("Error %d in creation of cylinder\n", 120);
        double foot[3];
        foot_on_line(point, d, foot);
        for (int i = 0; i < 3; i++)
            point[i] = foot[i];
        if (!inside(point))
            return progress_error_ret_value("Error %d in creation of cylinder - origin is outside modeller space \n",
                                            911);
    }
    int ifail = 0;
    CRCYSU(point, axis, &radius, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of cylinder\n", ifail);
    return 0;
}

// The point is not moved into the cube as for a cylinder, because the radius holds at that point
// only. The angle goes over with its sign reversed; without that the cone would widen towards the
// opposite end of its axis.
int create_ps_cone(const cone *rd, int *tag)
{
    *tag = 0;
    double point[3], radius = rd->radius / scale(), angle = -rd->cone_angle;
    for (int i = 0; i < 3; i++)
        point[i] = rd->centre_point[i] / scale();
    int ifail = 0;
    CRCOSU(point, rd->centre_vector, &radius, &angle, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of cone\n", ifail);
    return 0;
}

// The centre fixes the sphere, so there is no equivalent point to move it to, and a refusal comes
// back as the kernel's code.
int create_ps_sphere(const sphere *rd, int *tag)
{
    *tag = 0;
    double centre[3], radius = rd->radius / scale();
    for (int i = 0; i < 3; i++)
        centre[i] = rd->centre_point[i] / scale();
    int ifail = 0;
    CRSPSU(centre, &radius, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of sphere\n", ifail);
    return 0;
}

// Both radii and the centre are scaled, the axis is not. The radii keep their stored signs.
int create_ps_torus(const torus *rd, int *tag)
{
    *tag = 0;
    double centre[3], major = rd->major_radius / scale(), minor = rd->minor_radius / scale();
    for (int i = 0; i < 3; i++)
        centre[i] = rd->centre_point[i] / scale();
    int ifail = 0;
    CRTOSU(centre, rd->centre_vector, &major, &minor, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of torus\n", ifail);
    return 0;
}

int create_ps_bsurface(const psurface *rd, int *tag)
{
    *tag = 0;
    int nu = rd->ncols, nv = rd->nrows, pu = rd->degree_u, pv = rd->degree_v;
    int su = nu + pu - 1, sv = nv + pv - 1;
    std::vector<double> uk(static_cast<size_t>(su)), vk(static_cast<size_t>(sv));
    // Both knot vectors must be stored to be used; if one is missing, both directions become
    // uniform.
    if (rd->form == 'n' && rd->uknots != nullptr && rd->vknots != nullptr) {
        uk.assign(rd->uknots, rd->uknots + su);
        vk.assign(rd->vknots, rd->vknots + sv);
    } else {
        make_uniform_knots(pu, su, uk.data());
        make_uniform_knots(pv, sv, vk.data());
    }
    std::vector<double> ku = kernel_knots(uk.data(), su), kv = kernel_knots(vk.data(), sv);
    int dim = rd->rational ? 4 : 3;
    std::vector<double> poles;
    poles.reserve(static_cast<size_t>(nu) * nv * dim);
    // Poles go over row by row with the u index running fastest, matching the order nu, nv in the
    // call. Swapping the loops would transpose the surface.
    for (int r = 0; r < nv; r++)
        for (int c = 0; c < nu; c++) {
            // Stored poles take four doubles even when the surface is not rational; the fourth is
            // then left out. A weight is passed as stored, without scaling.
            const double *p = rd->rows[r] + 4 * c;
            for (int j = 0; j < 3; j++)
                poles.push_back((p[j] + rd->origin[j]) / scale());
            if (dim == 4)
                poles.push_back(p[3]);
        }
    // The kernel takes orders, which are the degrees plus one.
    int uo = pu + 1, vo = pv + 1, ifail = 0;
    CRBSPS(&dim, &uo, &vo, &nu, &nv, poles.data(), ku.data(), kv.data(), tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of surface\n", ifail);
    return 0;
}

// Turns an existing kernel surface into a sheet body, which split_psurface_patches_ps uses when
// the whole surface is a single patch.
int create_ps_surface_sheet(int surface, int *body)
{
    *body = 0;
    int zero = 0, ifail = 0;
    CRBYGE(&surface, &zero, body, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error in conversion of surface as sheet body - error %d\n", ifail);
    return 0;
}
