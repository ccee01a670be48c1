// Primitive solids for features: blocks, cones, spheres and tori, through
// the modelling library's primitives; every face generated from nothing.
#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_ki/ki_features.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>

#include <cmath>

using namespace kernel;

namespace {

// Runs a primitive's maker: its tag output zeroed first, journaled.
int primitive(const char *routine, const std::string &arguments, int *body, const std::function<int(int *)> &work)
{
    // Zeroing comes before run_call, so a refused call leaves 0 in the tag and not a number from
    // an earlier call. The missing pointer itself is refused inside the callback, where the
    // failure passes through run_call like the others.
    if (body != nullptr)
        *body = 0;
    return run_call(routine, arguments, [&](const KernelTestAnswer *) {
        if (body == nullptr)
            return fail(KI_bad_parameter, "%s: no place for the new body", routine);
        return work(body);
    });
}

// Gives 0 for a usable length and the failure code otherwise. The finiteness test has to come
// first, because a NaN compares false with both limits below and would pass them.
int check_length(const char *routine, const char *what, double value)
{
    if (!std::isfinite(value))
        return fail(KI_bad_parameter, "%s: the %s is not a number", routine, what);
    // The limit is LEAST_TOLERANCE, so a tiny positive length is refused together with 0 and
    // negative ones.
    if (value <= LEAST_TOLERANCE)
        return fail(KI_bad_parameter, "%s: the %s %g is not above 0", routine, what, value);
    // A length is a full extent and may reach twice SIZE_BOX, while the cone's radii, being half
    // extents, stop at SIZE_BOX.
    if (value > 2 * SIZE_BOX)
        return fail(KI_distance_too_large, "%s: the %s %g exceeds the modelling space", routine, what, value);
    return 0;
}

// Reads three numbers without testing the pointer; the makers call it only after check_position
// has accepted the same array.
gp_Pnt point3(const double p[3])
{
    return gp_Pnt(p[0], p[1], p[2]);
}

}  // namespace

extern "C" {

// The block grows from the corner along the three directions. A gp_Dir has unit length, so the
// size comes from lengths alone, however long the direction vectors passed in are.
int KF_make_block(const double corner[3], const double x_direction[3], const double y_direction[3],
                  const double z_direction[3], const double lengths[3], int *body)
{
    return primitive("KF_make_block",
                     vector_text(corner) + " " + vector_text(x_direction) + " " + vector_text(y_direction) + " " +
                         vector_text(z_direction) + " " + vector_text(lengths),
                     body, [&](int *tag) {
                         gp_Dir d[3];
                         // The checks form a chain: the first failure keeps its code and the later
                         // ones are skipped. The loop over the lengths tests the code before its
                         // first step too, so a null lengths is never indexed.
                         int code = check_position("KF_make_block", "corner", corner);
                         if (code == 0)
                             code = check_direction("KF_make_block", "x direction", x_direction, &d[0]);
                         if (code == 0)
                             code = check_direction("KF_make_block", "y direction", y_direction, &d[1]);
                         if (code == 0)
                             code = check_direction("KF_make_block", "z direction", z_direction, &d[2]);
                         if (code == 0 && lengths == nullptr)
                             code = fail(KI_bad_parameter, "KF_make_block: no lengths given");
                         for (int i = 0; i < 3 && code == 0; i++)
                             code = check_length("KF_make_block", "length", lengths[i]);
                         if (code != 0)
                             return code;
                         // For unit vectors the triple product is the volume of the cell they
                         // span: 1 when they are square to each other, 0 when they are coplanar.
                         // Directions (1,0,0), (0,1,0) and (1,1,0) give 0 and are refused, since
                         // no solid could be built. The absolute value makes the test independent
                         // of handedness.
                         if (std::fabs(d[0].Crossed(d[1]).Dot(d[2])) < 1e-9)
                             return fail(KI_bad_parameter, "KF_make_block: the three directions lie in one plane");
                         // Six planar faces through the eight corners, sewn
                         // (a parallelepiped when the directions are not
                         // square); turned outward when the directions turn
                         // left-handed.
                         gp_Pnt p[8];
                         // Bit i of k says whether the corner lies at the far end of direction i.
                         // Corner 5 is binary 101, so it is the corner plus lengths[0] along x
                         // plus lengths[2] along z.
                         for (int k = 0; k < 8; k++) {
                             gp_XYZ at = point3(corner).XYZ();
                             for (int i = 0; i < 3; i++)
                                 if (k & (1 << i))
                                     at += d[i].XYZ() * lengths[i];
                             p[k] = gp_Pnt(at);
                         }
                         // Neighbours in a quad differ in one bit, so each side is an edge of the
                         // block. With right-handed directions the order gives outward normals,
                         // and two faces sharing an edge run along it in opposite ways: 1 to 0 in
                         // the first quad, 0 to 1 in the third. Keep that when changing an entry.
                         const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
                         // Each face is made with edges of its own; sewing merges the coincident
                         // ones into shared edges, without which there would be no closed shell.
                         BRepBuilderAPI_Sewing sew(1e-9);
                         for (const auto &q : quads) {
                             // The last argument closes the polygon from the fourth corner back to
                             // the first.
                             BRepBuilderAPI_MakePolygon loop(p[q[0]], p[q[1]], p[q[2]], p[q[3]], Standard_True);
                             sew.Add(BRepBuilderAPI_MakeFace(loop.Wire(), Standard_True).Face());
                         }
                         sew.Perform();
                         TopExp_Explorer shell(sew.SewedShape(), TopAbs_SHELL);
                         if (!shell.More())
                             return fail(KI_standin_failure, "KF_make_block: the faces of the block do not close");
                         BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shell.Current()));
                         TopoDS_Shape shape = solid.Solid();
                         // The four makers finish with this same call and pass on the caller's tag
                         // place. The returns above it leave the 0 that primitive wrote.
                         return commit_one("KF_make_block", shape, KI_body_solid, nullptr, {}, tag);
                     });
}

// One routine covers three shapes: a cylinder for equal radii, a pointed cone when one radius is
// 0, a truncated cone otherwise. The base radius applies at base_centre, the top radius at the
// given height along the axis.
int KF_make_cone(const double base_centre[3], const double axis[3], double base_radius, double top_radius,
                 double height, int *body)
{
    return primitive(
        "KF_make_cone",
        vector_text(base_centre) + " " + vector_text(axis) + " " + real_text(&base_radius) + " " +
            real_text(&top_radius) + " " + real_text(&height),
        body, [&](int *tag) {
            gp_Dir d;
            int code = check_position("KF_make_cone", "base centre", base_centre);
            if (code == 0)
                code = check_direction("KF_make_cone", "axis", axis, &d);
            if (code == 0)
                code = check_length("KF_make_cone", "height", height);
            if (code != 0)
                return code;
            // The radii do not go through check_length because a single 0 is allowed here and
            // makes an apex.
            if (!std::isfinite(base_radius) || !std::isfinite(top_radius) || base_radius < 0 || top_radius < 0)
                return fail(KI_bad_parameter, "KF_make_cone: radii %g and %g", base_radius, top_radius);
            if (base_radius <= LEAST_TOLERANCE && top_radius <= LEAST_TOLERANCE)
                return fail(KI_radii_both_0, "KF_make_cone: both radii are 0");
            if (base_radius > SIZE_BOX || top_radius > SIZE_BOX)
                return fail(KI_radius_too_large, "KF_make_cone: a radius beyond the modelling space");
            // Only the main axis is given; the library picks the X direction, which decides where
            // the seam runs but not the solid's form.
            gp_Ax2 frame(point3(base_centre), d);
            TopoDS_Shape shape;
            // A cone needs radii that differ, so near-equal ones become a cylinder of the base
            // radius. Radii 5 and 5 take this branch; 5 and 0 take the other, where a radius
            // within LEAST_TOLERANCE is snapped to exactly 0 to give a true apex and not a minute
            // disc.
            if (std::fabs(base_radius - top_radius) <= LEAST_TOLERANCE)
                shape = BRepPrimAPI_MakeCylinder(frame, base_radius, height).Shape();
            else
                shape = BRepPrimAPI_MakeCone(frame, base_radius <= LEAST_TOLERANCE ? 0 : base_radius,
                                             top_radius <= LEAST_TOLERANCE ? 0 : top_radius, height)
                            .Shape();
            return commit_one("KF_make_cone", shape, KI_body_solid, nullptr, {}, tag);
        });
}

int KF_make_sphere(const double centre[3], double radius, int *body)
{
    return primitive("KF_make_sphere", vector_text(centre) + " " + real_text(&radius), body, [&](int *tag) {
        int code = check_position("KF_make_sphere", "centre", centre);
        if (code == 0)
            code = check_radius("KF_make_sphere", "radius", &radius);
        if (code != 0)
            return code;
        TopoDS_Shape shape = BRepPrimAPI_MakeSphere(point3(centre), radius).Shape();
        return commit_one("KF_make_sphere", shape, KI_body_solid, nullptr, {}, tag);
    });
}

// The major radius runs from the axis to the middle of the tube, the minor radius is that of the
// tube.
int KF_make_torus(const double centre[3], const double axis[3], double major_radius, double minor_radius, int *body)
{
    return primitive(
        "KF_make_torus",
        vector_text(centre) + " " + vector_text(axis) + " " + real_text(&major_radius) + " " + real_text(&minor_radius),
        body, [&](int *tag) {
            gp_Dir d;
            int code = check_position("KF_make_torus", "centre", centre);
            if (code == 0)
                code = check_direction("KF_make_torus", "axis", axis, &d);
            if (code == 0)
                code = check_radius("KF_make_torus", "major radius", &major_radius);
            if (code == 0)
                code = check_radius("KF_make_torus", "minor radius", &minor_radius);
            if (code != 0)
                return code;
            // Only a ring with an open hole is built. Radii 3 and 1 leave a hole of radius 2; at 3
            // and 3 the tube would touch the axis, so equality is refused too.
            if (minor_radius >= major_radius)
                return fail(KI_not_implemented_in_standin,
                            "KF_make_torus: a torus whose tube (%g) reaches its axis (%g) is not served", minor_radius,
                            major_radius);
            gp_Ax2 frame(point3(centre), d);
            TopoDS_Shape shape = BRepPrimAPI_MakeTorus(frame, major_radius, minor_radius).Shape();
            return commit_one("KF_make_torus", shape, KI_body_solid, nullptr, {}, tag);
        });
}

}  // extern "C"
