// Free points, minimum bodies made at them, the range between two entities
// by the modelling library's distance finder, deletion of a list of
// entities, and a surface's point at parameters (PK_POINT_create,
// PK_POINT_make_minimum_body, PK_TOPOL_range, PK_ENTITY_delete, ENPAPS).
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_points.h"

#include <BRepClass_FaceClassifier.hxx>
#include <BRep_Tool.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <Geom_CartesianPoint.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <string>

using namespace kernel;

namespace {

// The shape of a body, face, edge or vertex; 0, or a code with the failure
// text (a dead tag, another class, a body that cannot be laid out).
int topol_shape(const char *routine, int tag, TopoDS_Shape *shape, const BodyShape **of)
{
    // The entry decides everything below: its class picks the list to look in, its body names the
    // layout, and its index is the place in that list.
    const TagEntry *e = live(tag);
    if (e == nullptr)
        return fail(KI_dead_tag, "%s: tag %d names no live entity", routine, tag);
    if (e->cls != KI_class_body && e->cls != KI_class_face && e->cls != KI_class_edge && e->cls != KI_class_vertex)
        return fail(KI_bad_parameter, "%s: a %s has no range", routine, class_name(e->cls));
    Body *b = nullptr;
    // A body's own tag finds it directly; a face, edge or vertex goes through the body recorded in
    // its entry.
    int code = find_body(routine, e->cls == KI_class_body ? tag : e->body, &b);
    if (code != 0)
        return code;
    BuildFault fault;
    code = body_shape(routine, *b, of, &fault);
    if (code != 0)
        return code;
    // The index holds for this layout of the body alone, so the shape taken here goes with the
    // layout left in of.
    if (e->cls == KI_class_body)
        *shape = (*of)->shape;
    else if (e->cls == KI_class_face)
        *shape = (*of)->faces.at(e->index);
    else if (e->cls == KI_class_edge)
        *shape = (*of)->edges.at(e->index);
    else
        *shape = (*of)->vertices.at(e->index);
    if (shape->IsNull())
        return fail(KI_missing_geom, "%s: %s %d has no geometry", routine, class_name(e->cls), tag);
    return 0;
}

// The parameters of a position on a face or edge, on the kernel's own
// surface or curve of it (a face's shape may run on its surface turned in
// u, an edge's on its curve turned round): a face's u and v within the
// face's box, an edge's parameter and 0; 0 and 0 on anything else.
void put_parameters(int entity, const gp_Pnt &p, double parameters[2])
{
    // Zeroed first, so each early return below leaves 0 and 0, as does a search that finds no
    // foot.
    parameters[0] = parameters[1] = 0;
    const TagEntry *e = live(entity);
    if (e == nullptr || (e->cls != KI_class_face && e->cls != KI_class_edge))
        return;
    auto it = session().bodies.find(e->body);
    if (it == session().bodies.end())
        return;
    const Body &b = it->second;
    if (e->cls == KI_class_edge) {
        const int curve = b.edges.at(e->index).curve;
        double t = 0;
        // The parameter is taken from the position on the kernel's curve, not from the shape's
        // edge, because the two may run opposite ways.
        if (curve != 0 && parameter_on(curve_of(curve), p, &t))
            parameters[0] = t;
        return;
    }
    const int surface = b.faces.at(e->index).surface;
    if (surface == 0)
        return;
    const Handle(Geom_Surface) s = surface_of(surface);
    double uvbox[4], d = 0;
    gp_Pnt2d uv;
    bool found = false;
    // On a periodic surface one position has many parameters. On a full turn of 2 pi, with a face
    // running from u = 6 to 7, a point at u = 6.5 is also at about 0.217; searching inside the
    // face's box keeps the answer in the face's own range.
    if (PK_FACE_find_uvbox(entity, uvbox) == 0) {
        // The middle two values change places: {0, 5, 1, 9} goes on as {0, 1, 5, 9}, each
        // parameter's pair side by side.
        const double box[4] = {uvbox[0], uvbox[2], uvbox[1], uvbox[3]};
        found = point_surface_foot_in_box(s, p, box, &uv, &d);
    }
    // Without a box, or with no foot inside it, the whole surface is searched, so the parameters
    // may then lie outside the face's range.
    if (!found)
        found = point_surface_foot(s, p, &uv, &d);
    if (found) {
        parameters[0] = uv.X();
        parameters[1] = uv.Y();
    }
}

// One end of the distance finder's first solution on side 1 or 2.
void put_end(const BRepExtrema_DistShapeShape &dist, int side, int given, const BodyShape &of, PK_range_end_t *end)
{
    const TopoDS_Shape on = side == 1 ? dist.SupportOnShape1(1) : dist.SupportOnShape2(1);
    const gp_Pnt p = side == 1 ? dist.PointOnShape1(1) : dist.PointOnShape2(1);
    // Used below without a null test: the caller must have had this tag accepted by topol_shape
    // already.
    const TagEntry *e = live(given);
    end->entity = given;
    // For a body the answer names the part of it that the solution lies on, and falls back to the
    // body's own tag where the layout has no tag for that part.
    if (e->cls == KI_class_body) {
        const int tag = of.tag_of(on);
        end->entity = tag != 0 ? tag : given;
    }
    put3(end->position, p.XYZ());
    // Must follow the choice of end->entity, since the parameters belong to the face or edge named
    // there; on a vertex or body they come out 0 and 0.
    put_parameters(end->entity, p, end->parameters);
}

// A point's foot on a face found in the face's parameter box, kept when it
// lies in the face and is nearer than what the distance finder gave: near
// the axis of a swung face the finder's answer can be off by 1e-4 m.
void closer_face_foot(const TopoDS_Shape &face_shape, const gp_Pnt &p, double *distance, PK_range_end_t *end)
{
    const TopoDS_Face &face = TopoDS::Face(face_shape);
    gp_Pnt2d uv;
    double d = 0;
    // The negated comparison also turns away a distance that is not a number, and a tie keeps the
    // finder's answer.
    if (!point_face_foot(face, p, &uv, &d) || !(d < *distance))
        return;
    // A foot inside the parameter box can still fall in a hole or beyond a trimmed side, so it is
    // tested against the face's loops, with the boundary counted as in.
    BRepClass_FaceClassifier inside(face, uv, BRep_Tool::Tolerance(face));
    if (inside.State() != TopAbs_IN && inside.State() != TopAbs_ON)
        return;
    TopLoc_Location at;
    // This surface comes without the face's location, so the point is moved by it afterwards to
    // stand where the face does.
    gp_Pnt q = BRep_Tool::Surface(face, at)->Value(uv.X(), uv.Y());
    if (!at.IsIdentity())
        q.Transform(at.Transformation());
    *distance = d;
    put3(end->position, q.XYZ());
    // The parameters are found again from the position, not copied from uv, because the shape's
    // surface may be turned in u against the kernel's.
    put_parameters(end->entity, q, end->parameters);
}

}  // namespace

extern "C" {

int PK_POINT_create(const double position[3], int *point)
{
    if (point != nullptr)
        *point = 0;
    return run_call("PK_POINT_create", vector_text(position), [&](const KernelTestAnswer *) {
        if (point == nullptr)
            return fail(KI_bad_parameter, "PK_POINT_create: no place for the point");
        int code = check_position("PK_POINT_create", "position", position);
        if (code != 0)
            return code;
        *point =
            add_geometry(new Geom_CartesianPoint(gp_Pnt(position[0], position[1], position[2])), KI_class_point, 0);
        return 0;
    });
}

// Builds the body on a copy of the point, so the tag passed in is not the one attached to the new
// body.
int PK_POINT_make_minimum_body(int point, int *body)
{
    if (body != nullptr)
        *body = 0;
    return run_call("PK_POINT_make_minimum_body", std::to_string(point), [&](const KernelTestAnswer *) {
        if (body == nullptr)
            return fail(KI_bad_parameter, "PK_POINT_make_minimum_body: no place for the body");
        Geometry *g = nullptr;
        int code = find_geometry("PK_POINT_make_minimum_body", point, KI_class_point, &g);
        if (code != 0)
            return code;
        int copy = add_geometry(new Geom_CartesianPoint(point_of(point)), KI_class_point, 0);
        int ifail = 0;
        CRMINO(&copy, body, &ifail);
        // The copy was made for this body alone; if the body fails, no caller knows its tag, so it
        // is removed here.
        if (ifail != 0)
            delete_geometry(copy);
        return ifail;
    });
}

// A return of 0 does not by itself mean a range was found: *result must be read before range.
int PK_TOPOL_range(int topol_1, int topol_2, const void *, int *result, PK_range_1_r_t *range)
{
    if (result != nullptr)
        *result = PK_range_result_none;
    const std::string args = std::to_string(topol_1) + " " + std::to_string(topol_2);
    return run_call("PK_TOPOL_range", args, [&](const KernelTestAnswer *) {
        if (result == nullptr || range == nullptr)
            return fail(KI_bad_parameter, "PK_TOPOL_range: no place for the result");
        TopoDS_Shape a, b;
        const BodyShape *of_a = nullptr, *of_b = nullptr;
        int code = topol_shape("PK_TOPOL_range", topol_1, &a, &of_a);
        if (code != 0)
            return code;
        // The second shape may be built anew; the first body's shape stays
        // as it was (another body), so a is still valid.
        code = topol_shape("PK_TOPOL_range", topol_2, &b, &of_b);
        if (code != 0)
            return code;
        // Both entities lie in one body, and the second call may have laid it out anew, so the
        // first shape and its layout are fetched again to match the second's.
        if (topol_1 != topol_2 && live(topol_1)->body == live(topol_2)->body)
            code = topol_shape("PK_TOPOL_range", topol_1, &a, &of_a);
        if (code != 0)
            return code;
        BRepExtrema_DistShapeShape dist(a, b);
        // No solution is an answer, not a failure: *result stays at none and range is not written.
        if (!dist.IsDone() || dist.NbSolution() == 0)
            return 0;
        range->distance = dist.Value();
        put_end(dist, 1, topol_1, *of_a, &range->end[0]);
        put_end(dist, 2, topol_2, *of_b, &range->end[1]);
        // Runs after put_end, whose distance and end it improves on. Only the second end can move,
        // as the first is a vertex: against a finder's distance of 0.0101, a foot at 0.0100
        // replaces both distance and end.
        if (live(topol_2)->cls == KI_class_face && a.ShapeType() == TopAbs_VERTEX)
            closer_face_foot(b, BRep_Tool::Pnt(TopoDS::Vertex(a)), &range->distance, &range->end[1]);
        *result = PK_range_result_found;
        return 0;
    });
}

// Works through the list in order and stops at the first failure; entities before that one are
// already deleted by then.
int PK_ENTITY_delete(int n_entities, const int *entities)
{
    return run_call("PK_ENTITY_delete", std::to_string(n_entities), [&](const KernelTestAnswer *) {
        // An empty list may come with a null pointer; it deletes nothing and succeeds.
        if (n_entities < 0 || (n_entities > 0 && entities == nullptr))
            return fail(KI_bad_parameter, "PK_ENTITY_delete: no entities given");
        for (int i = 0; i < n_entities; i++) {
            const int tag = entities[i];
            // Looked up afresh on each pass, since an earlier pass may have killed the tag; a list
            // named twice fails here the second time.
            const TagEntry *e = live(tag);
            if (e == nullptr)
                return fail(KI_dead_tag, "PK_ENTITY_delete: tag %d names no live entity", tag);
            switch (e->cls) {
            case KI_class_body:
                delete_body(tag);
                break;
            case KI_class_point:
            case KI_class_curve:
            case KI_class_surface:
                // Geometry still in use by a body is refused, so that the body is not left
                // pointing at a dead tag.
                if (session().geometry.at(tag).uses > 0)
                    return fail(KI_bad_parameter, "PK_ENTITY_delete: %s %d is attached to body %d", class_name(e->cls),
                                tag, session().geometry.at(tag).body);
                delete_geometry(tag);
                break;
            case KI_list_integer:
            case KI_list_real:
            case KI_list_tag:
                session().lists.erase(tag);
                kill_tag(tag);
                break;
            default:
                return fail(KI_not_implemented_in_standin,
                            "PK_ENTITY_delete: deleting a %s is not served by the stand-in yet", class_name(e->cls));
            }
        }
        return 0;
    });
}

// Writes the position, then the derivatives asked for, packed without gaps. The caller's output
// must hold 3 (nu + 1)(nv + 1) numbers: 3 for the position alone, 12 with both flags at 1.
void ENPAPS(const int *surface, const double *u, const double *v, const int *nu, const int *nv, const int *,
            double *output, int *ifail)
{
    // With nowhere to put a code, nothing is evaluated or written.
    if (ifail == nullptr)
        return;
    *ifail =
        run_call("ENPAPS", int_text(surface) + " " + real_text(u) + " " + real_text(v), [&](const KernelTestAnswer *) {
            if (surface == nullptr || u == nullptr || v == nullptr || nu == nullptr || nv == nullptr ||
                output == nullptr)
                return fail(KI_bad_parameter, "ENPAPS: an argument is missing");
            Geometry *g = nullptr;
            int code = find_geometry("ENPAPS", *surface, KI_class_surface, &g);
            if (code != 0)
                return code;
            if (*nu < 0 || *nv < 0 || *nu > 1 || *nv > 1)
                return fail(KI_not_implemented_in_standin,
                            "ENPAPS: derivatives beyond the first are not served by the stand-in");
            if (!std::isfinite(*u) || !std::isfinite(*v))
                return fail(KI_bad_parameter, "ENPAPS: parameters are not numbers");
            Handle(Geom_Surface) s = surface_of(*surface);
            gp_Pnt p;
            gp_Vec du, dv, d2u, d2v, duv;
            // The sum is 2 only when both flags are 1, the one case that needs the mixed
            // derivative, which D1 does not give.
            if (*nu + *nv == 2)
                s->D2(*u, *v, p, du, dv, d2u, d2v, duv);
            else
                s->D1(*u, *v, p, du, dv);
            // The offset moves on only past what is written: with nu = 0 and nv = 1 the v
            // derivative lands at 3 to 5; with both at 1, u takes 3 to 5, v 6 to 8 and the mixed
            // one 9 to 11.
            int at = 0;
            put3(output + at, p.XYZ());
            at += 3;
            if (*nu == 1) {
                put3(output + at, du.XYZ());
                at += 3;
            }
            if (*nv == 1) {
                put3(output + at, dv.XYZ());
                at += 3;
            }
            if (*nu == 1 && *nv == 1)
                put3(output + at, duv.XYZ());
            return 0;
        });
}

}  // extern "C"
