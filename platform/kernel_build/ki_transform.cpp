// Kernel transforms: made, and applied to geometry and bodies.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_transform.h"
#include "platform/os/math_constants.h"

#include <Geom_Geometry.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <set>

using namespace kernel;

namespace {

// Turns a translation or rotation into a transform entity held by the session, and applies such an
// entity to a point, curve, surface or whole body. The two creators check their arguments first,
// then build a gp_Trsf, which is kept as twelve numbers under a new tag. APPTRA finds the numbers
// by that tag, rebuilds the gp_Trsf and puts transformed objects in place of the old geometry. A
// body whose geometry moved has its shape_current flag cleared.
int keep_transform(const gp_Trsf &t)
{
    int tag = new_tag(KI_class_transform);
    Geometry &g = session().geometry[tag];
    g.cls = KI_class_transform;
    Transform &kept = session().transforms[tag];
    // Row by row, with the translation in the fourth column; gp_Trsf counts from 1, so Value(2,
    // 4), the shift in y, lands in m[7]. transform_of relies on this order.
    for (int r = 1; r <= 3; r++)
        for (int c = 1; c <= 4; c++)
            kept.m[(r - 1) * 4 + c - 1] = t.Value(r, c);
    return tag;
}

gp_Trsf transform_of(const Transform &t)
{
    gp_Trsf out;
    out.SetValues(t.m[0], t.m[1], t.m[2], t.m[3], t.m[4], t.m[5], t.m[6], t.m[7], t.m[8], t.m[9], t.m[10], t.m[11]);
    return out;
}

// Moves one geometry entity; false for one the stand-in cannot move.
bool move_geometry(int tag, const gp_Trsf &t)
{
    // Tested before the replacement, so a false return leaves the entity as it was.
    if (sp_curve_of(tag) != nullptr)
        return false;
    // A moved copy takes the object's place: roll-back marks keep the old one.
    replace_geometry_object(tag, geometry_object(tag)->Transformed(t));
    return true;
}

// A number that names no body in the session is passed over without an error.
void mark_moved(int body)
{
    auto it = session().bodies.find(body);
    if (it != session().bodies.end())
        it->second.shape_current = false;
}

}  // namespace

extern "C" {

void CRETRA(const double direction[3], const double *distance, int *transform, int *ifail)
{
    create("CRETRA", vector_text(direction) + " " + real_text(distance), transform, ifail, [&](int *tag) {
        gp_Dir d;
        int code = check_direction("CRETRA", "direction", direction, &d);
        if (code != 0)
            return code;
        if (distance == nullptr || !std::isfinite(*distance))
            return fail(KI_bad_parameter, "CRETRA: the distance is missing or not a number");
        gp_Trsf t;
        // A gp_Dir has unit length, so the distance alone sets the size of the shift: direction
        // (0, 0, 1) with -0.5 gives (0, 0, -0.5). Zero is accepted.
        t.SetTranslation(gp_Vec(d) * *distance);
        *tag = keep_transform(t);
        return 0;
    });
}

void CREROT(const double point[3], const double direction[3], const double *angle, int *transform, int *ifail)
{
    create("CREROT", vector_text(point) + " " + vector_text(direction) + " " + real_text(angle), transform, ifail,
           [&](int *tag) {
               gp_Dir d;
               int code = check_position("CREROT", "axis point", point);
               if (code == 0)
                   code = check_direction("CREROT", "axis", direction, &d);
               if (code != 0)
                   return code;
               if (angle == nullptr || !std::isfinite(*angle))
                   return fail(KI_bad_parameter, "CREROT: the angle is missing or not a number");
               double turns = *angle / (2 * QX_PI);
               // The gap to the nearest whole turn, in radians again: 4 pi is 2 turns, gap 0, and
               // is refused, as is 0; pi is 0.5 turns, gap pi, and passes.
               if (std::fabs(turns - std::round(turns)) * 2 * QX_PI < 1e-12)
                   return fail(KI_null_rotation, "CREROT: a rotation by %g is no rotation", *angle);
               gp_Trsf t;
               t.SetRotation(gp_Ax1(gp_Pnt(point[0], point[1], point[2]), d), *angle);
               *tag = keep_transform(t);
               return 0;
           });
}

void APPTRA(const int *entity, const int *transform, int *ifail)
{
    // With nowhere to put the result code, the call does nothing at all.
    if (ifail == nullptr)
        return;
    *ifail = run_call("APPTRA", int_text(entity) + " " + int_text(transform), [&](const KernelTestAnswer *) {
        if (entity == nullptr || transform == nullptr)
            return fail(KI_bad_parameter, "APPTRA: an argument is missing");
        Geometry *g = nullptr;
        int code = find_geometry("APPTRA", *transform, KI_class_transform, &g);
        if (code != 0)
            return code;
        gp_Trsf t = transform_of(session().transforms.at(*transform));
        const TagEntry *e = live(*entity);
        if (e == nullptr)
            return fail(KI_dead_tag, "APPTRA: tag %d names no live entity", *entity);
        if (e->cls == KI_class_point || e->cls == KI_class_curve || e->cls == KI_class_surface) {
            if (!move_geometry(*entity, t))
                return fail(KI_not_implemented_in_standin,
                            "APPTRA: moving SP-curve %d is not served by "
                            "the stand-in",
                            *entity);
            mark_moved(session().geometry.at(*entity).body);
            return 0;
        }
        if (e->cls != KI_class_body)
            return fail(KI_bad_parameter, "APPTRA: a %s cannot be moved", class_name(e->cls));
        Body &b = session().bodies.at(*entity);
        // A set, so that geometry shared by several faces, edges or vertices moves once; listed
        // twice, it would be shifted by twice the distance.
        std::set<int> attached;
        for (const Face &f : b.faces)
            if (f.surface)
                attached.insert(f.surface);
        for (const Edge &x : b.edges)
            if (x.curve)
                attached.insert(x.curve);
        for (const Vertex &v : b.vertices)
            if (v.point)
                attached.insert(v.point);
        // All entities are checked before the first one moves, so a refusal can't leave the body
        // half moved. It also rules out the one case where move_geometry returns false, which is
        // why its result is ignored below.
        for (int tag : attached)
            if (sp_curve_of(tag) != nullptr)
                return fail(KI_not_implemented_in_standin,
                            "APPTRA: body %d has SP-curve %d, which the "
                            "stand-in does not move",
                            *entity, tag);
        for (int tag : attached)
            move_geometry(tag, t);
        b.shape_current = false;
        return 0;
    });
}

}  // extern "C"
