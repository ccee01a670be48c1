// Faces made holes (PIERCE) and bodies turned inside out (NEGENT) on the
// records; bodies mended by the modelling library's shape fixer (MENDEN);
// closest points by its distance finder (CLPTEN).
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_mend.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_ShapeTolerance.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

using namespace kernel;

namespace {

// The most a mend may widen a tolerance to: gaps wider than this stay.
const double MEND_TOLERANCE = 1e-5;

// Removes a face and its loops and fins from the records, renumbering the
// rest; the caller has checked that nothing is left hanging.
void remove_face(Body &b, int face)
{
    // These tables map an old index to its new one, with -1 for a removed item. They are filled
    // completely before any record is rewritten, because faces, loops and fins refer to each other
    // by index.
    std::vector<int> face_to(b.faces.size()), loop_to(b.loops.size()), fin_to(b.fins.size());
    std::vector<char> gone_loop(b.loops.size(), 0), gone_fin(b.fins.size(), 0);
    for (int l : b.faces[face].loops) {
        gone_loop[l] = 1;
        for (int f : b.loops[l].fins)
            gone_fin[f] = 1;
    }
    // Survivors keep their order and close the gaps: gone flags 0,1,0 give the new indices 0,-1,1.
    auto renumber = [](const std::vector<char> &gone, std::vector<int> *to) {
        int next = 0;
        for (size_t i = 0; i < to->size(); i++)
            (*to)[i] = gone[i] ? -1 : next++;
    };
    std::vector<char> gone_face(b.faces.size(), 0);
    gone_face[face] = 1;
    renumber(gone_face, &face_to);
    renumber(gone_loop, &loop_to);
    renumber(gone_fin, &fin_to);
    std::vector<Face> faces;
    std::vector<Loop> loops;
    std::vector<Fin> fins;
    for (size_t i = 0; i < b.faces.size(); i++)
        if (!gone_face[i]) {
            Face f = b.faces[i];
            // No -1 can turn up here, as the loops marked gone are those of the removed face and a
            // surviving face lists its own. The same holds for the fins of surviving loops.
            for (int &l : f.loops)
                l = loop_to[l];
            faces.push_back(f);
        }
    for (size_t i = 0; i < b.loops.size(); i++)
        if (!gone_loop[i]) {
            Loop l = b.loops[i];
            l.face = face_to[l.face];
            for (int &f : l.fins)
                f = fin_to[f];
            loops.push_back(l);
        }
    for (size_t i = 0; i < b.fins.size(); i++)
        if (!gone_fin[i]) {
            Fin f = b.fins[i];
            // Only the loop index changes. The fin's edge index stays valid because no edge is
            // removed.
            f.loop = loop_to[f.loop];
            fins.push_back(f);
        }
    // Shells and edges stay at their positions and merely lose the indices that went away, so a
    // face's shell index needs no change.
    for (Shell &s : b.shells) {
        std::vector<int> kept;
        for (int f : s.faces)
            if (face_to[f] >= 0)
                kept.push_back(face_to[f]);
        s.faces = kept;
    }
    for (Edge &e : b.edges) {
        std::vector<int> kept;
        for (int f : e.fins)
            if (fin_to[f] >= 0)
                kept.push_back(fin_to[f]);
        e.fins = kept;
    }
    // From here on, references into the old faces, loops or fins are no longer usable; a caller
    // must have read what it needs beforehand.
    b.faces = faces;
    b.loops = loops;
    b.fins = fins;
    // A tag entry stores the position of its record, and lookups such as nearest_of index the body
    // with it. Without this update, tags behind the removed face would lead to the wrong record.
    auto &tags = session().tags;
    for (size_t i = 0; i < b.faces.size(); i++)
        tags[b.faces[i].tag].index = static_cast<int>(i);
    for (size_t i = 0; i < b.loops.size(); i++)
        tags[b.loops[i].tag].index = static_cast<int>(i);
    for (size_t i = 0; i < b.fins.size(); i++)
        tags[b.fins[i].tag].index = static_cast<int>(i);
    b.shape_current = false;
}

// The best candidate so far, shared by the searches of one CLPTEN call. The infinite distance lets
// a first finite candidate win, entity 0 means nothing was found yet, and the strict comparisons
// keep the earlier candidate on a tie.
struct Nearest {
    double distance = std::numeric_limits<double>::infinity();
    gp_Pnt point;
    double u = 0, v = 0;
    int entity = 0;
};

// Parameters of a face's surface moved by whole periods into the face's
// parameter box where the surface is periodic: the distance finder may
// answer the far side of a seam for a face that lies across it.
void into_face_box(const TopoDS_Face &face, double *u, double *v)
{
    TopLoc_Location at;
    Handle(Geom_Surface) s = BRep_Tool::Surface(face, at);
    if (s.IsNull())
        return;
    // The order is lowest u, highest u, lowest v, highest v. For a cylinder face whose u runs from
    // 6 to 7, an answer of 0.2 becomes about 6.483, one turn of 2 pi further on.
    double box[4] = {0, 0, 0, 0};
    BRepTools::UVBounds(face, box[0], box[1], box[2], box[3]);
    const gp_Pnt2d moved = moved_into_box(s, gp_Pnt2d(*u, *v), box);
    *u = moved.X();
    *v = moved.Y();
}

// The nearest point of a face found in its parameter box first (the
// surface's kept searches, feet moved across a seam into the box); false
// when that foot lies outside the face, where its boundary is nearer.
bool nearest_in_face(const TopoDS_Face &face, const gp_Pnt &p, int tag, Nearest *best)
{
    gp_Pnt2d uv;
    double d = 0;
    if (!point_face_foot(face, p, &uv, &d))
        return false;
    // The face's own tolerance is used, so a foot that close to the boundary counts as on it and
    // is accepted without the slower distance search.
    BRepClass_FaceClassifier inside(face, uv, BRep_Tool::Tolerance(face));
    if (inside.State() != TopAbs_IN && inside.State() != TopAbs_ON)
        return false;
    if (d < best->distance) {
        TopLoc_Location at;
        // BRep_Tool::Surface hands back the surface without the face's location, so the point must
        // be carried through that location to be in the same space as p.
        gp_Pnt q = BRep_Tool::Surface(face, at)->Value(uv.X(), uv.Y());
        best->distance = d;
        best->point = at.IsIdentity() ? q : q.Transformed(at.Transformation());
        best->u = uv.X();
        best->v = uv.Y();
        best->entity = tag;
    }
    // True means the face has been measured, even if an earlier entity stays nearer; the caller
    // then skips the distance finder.
    return true;
}

// The nearest point of a shape of a body, the tag of the face, edge or
// vertex it lies on.
void nearest_on_shape(const TopoDS_Shape &shape, const BodyShape &bs, const gp_Pnt &p, int fallback, Nearest *best)
{
    // The point is the finder's first shape and the body's shape its second, which is why the
    // answers below are read from the functions ending in 2.
    BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), shape);
    if (!dist.IsDone() || dist.NbSolution() == 0 || dist.Value() >= best->distance)
        return;
    best->distance = dist.Value();
    // Solutions count from 1. When several places are equally near, the first one is taken.
    best->point = dist.PointOnShape2(1);
    // An earlier entity may have left its parameters here. A vertex has none, so the default
    // branch below relies on this reset.
    best->u = best->v = 0;
    TopoDS_Shape on = dist.SupportOnShape2(1);
    int tag = bs.tag_of(on);
    // A support without a tag in the laid-out body is reported under the tag the caller asked
    // about.
    best->entity = tag != 0 ? tag : fallback;
    switch (dist.SupportTypeShape2(1)) {
    case BRepExtrema_IsInFace:
        dist.ParOnFaceS2(1, best->u, best->v);
        into_face_box(TopoDS::Face(on), &best->u, &best->v);
        break;
    case BRepExtrema_IsOnEdge:
        dist.ParOnEdgeS2(1, best->u);
        break;
    default:
        break;
    }
}

// Keeps the nearest among the perpendicular feet and the finite ends of the curve. The ends matter
// when no foot exists: for a segment from (0,0,0) to (1,0,0) and the point (3,0,0), the end at
// distance 2 is the answer.
void nearest_on_curve(const Handle(Geom_Curve) & c, const gp_Pnt &p, int tag, Nearest *best)
{
    auto consider = [&](double t) {
        gp_Pnt q = c->Value(t);
        double d = q.Distance(p);
        if (d < best->distance) {
            best->distance = d;
            best->point = q;
            best->u = t;
            best->v = 0;
            best->entity = tag;
        }
    };
    GeomAPI_ProjectPointOnCurve &project = curve_projection(c);
    project.Perform(p);
    for (int i = 1; i <= project.NbPoints(); i++)
        consider(project.Parameter(i));
    if (!Precision::IsInfinite(c->FirstParameter()))
        consider(c->FirstParameter());
    if (!Precision::IsInfinite(c->LastParameter()))
        consider(c->LastParameter());
}

// Improves best when the entity of this tag lies nearer and leaves it alone otherwise. A return of
// 0 therefore means the entity could be measured, not that it won.
int nearest_of(int tag, const gp_Pnt &p, Nearest *best)
{
    const TagEntry *e = live(tag);
    if (e == nullptr)
        return fail(KI_dead_tag, "CLPTEN: tag %d names no live entity", tag);
    switch (e->cls) {
    case KI_class_point: {
        double d = point_of(tag).Distance(p);
        if (d < best->distance) {
            best->distance = d;
            best->point = point_of(tag);
            best->u = best->v = 0;
            best->entity = tag;
        }
        return 0;
    }
    case KI_class_curve:
        nearest_on_curve(curve_of(tag), p, tag, best);
        return 0;
    case KI_class_surface: {
        GeomAPI_ProjectPointOnSurf &project = surface_projection(surface_of(tag));
        project.Perform(p);
        // The count is tested first because LowerDistance raises an error when there is no foot.
        // In that case best stays as it was and the call still succeeds.
        if (project.NbPoints() > 0 && project.LowerDistance() < best->distance) {
            best->distance = project.LowerDistance();
            best->point = project.NearestPoint();
            project.LowerDistanceParameters(best->u, best->v);
            best->entity = tag;
        }
        return 0;
    }
    case KI_class_body:
    case KI_class_face:
    case KI_class_edge:
    case KI_class_vertex: {
        Body *b = nullptr;
        // A body tag names the body itself; a face, edge or vertex is reached through the body its
        // entry records.
        int code = find_body("CLPTEN", e->cls == KI_class_body ? tag : e->body, &b);
        if (code != 0)
            return code;
        const BodyShape *bs = nullptr;
        BuildFault fault;
        // A failure is not returned at once, since an edge that has a curve can still be measured
        // without the body's shape.
        code = body_shape("CLPTEN", *b, &bs, &fault);
        // An edge of a body whose geometry is not all there yet is measured
        // on its own curve.
        if (code != 0 && e->cls == KI_class_edge && b->edges.at(e->index).curve != 0) {
            nearest_on_curve(curve_of(b->edges[e->index].curve), p, tag, best);
            return 0;
        }
        if (code != 0)
            return code;
        TopoDS_Shape of = bs->shape;
        // The shape's faces, edges and vertices are held in the order of the body's records, so
        // the index from the tag entry serves for both.
        if (e->cls == KI_class_face)
            of = bs->faces.at(e->index);
        else if (e->cls == KI_class_edge)
            of = bs->edges.at(e->index);
        else if (e->cls == KI_class_vertex)
            of = bs->vertices.at(e->index);
        if (of.IsNull())
            return fail(KI_missing_geom, "CLPTEN: %s %d has no geometry", class_name(e->cls), tag);
        // The quick search comes first for a face. When its foot is missing or falls outside the
        // boundary, control goes on to the distance finder, which also considers edges and
        // vertices.
        if (e->cls == KI_class_face && nearest_in_face(TopoDS::Face(of), p, tag, best))
            return 0;
        nearest_on_shape(of, *bs, p, tag, best);
        return 0;
    }
    default:
        return fail(KI_bad_parameter, "CLPTEN: a %s has no closest point", class_name(e->cls));
    }
}

}  // namespace

namespace kernel {

// Turns one face over: its sense flips between 0 and 1, and its loops run the other way. Fins a,
// b, c with senses 1, 1, -1 become c, b, a with senses 1, -1, -1. Order and senses must change
// together, or consecutive fins would no longer join end to start. A second call restores the
// face.
void turn_face(Body &b, Face &f)
{
    f.sense = f.sense == 0 ? 1 : 0;
    for (int l : f.loops) {
        Loop &loop = b.loops[l];
        std::reverse(loop.fins.begin(), loop.fins.end());
        for (int fin : loop.fins)
            b.fins[fin].sense = -b.fins[fin].sense;
    }
    b.shape_current = false;
}

}  // namespace kernel

extern "C" {

void PIERCE(const int *face, int *ifail)
{
    // Without a place for the result code nothing is run and the body is left untouched.
    if (ifail == nullptr)
        return;
    *ifail = run_call("PIERCE", int_text(face), [&](const KernelTestAnswer *) {
        if (face == nullptr)
            return fail(KI_bad_parameter, "PIERCE: no face given");
        const TagEntry *e = live(*face);
        if (e == nullptr)
            return fail(KI_dead_tag, "PIERCE: tag %d names no live entity", *face);
        if (e->cls != KI_class_face)
            return fail(KI_bad_parameter, "PIERCE: tag %d is a %s, not a face", *face, class_name(e->cls));
        Body &b = session().bodies.at(e->body);
        int index = e->index;
        const Face &f = b.faces[index];
        if (b.type != KI_body_solid && b.type != KI_body_sheet)
            return fail(KI_bad_parameter, "PIERCE: body %d is not a solid or sheet", b.tag);
        // Taking a shell's last face would leave an empty shell.
        if (b.shells[f.shell].faces.size() < 2)
            return fail(KI_bad_parameter, "PIERCE: face %d is the only face of its shell", *face);
        // Every edge of the face must keep a fin elsewhere.
        for (int l : f.loops) {
            // Such a loop is a lone vertex with no fins, so the edge check below could not notice
            // what the face leaves behind.
            if (b.loops[l].vertex >= 0)
                return fail(KI_bad_parameter, "PIERCE: face %d has a vertex loop", *face);
            for (int fin : b.loops[l].fins) {
                const Edge &edge = b.edges[b.fins[fin].edge];
                bool elsewhere = false;
                // A fin of the same face does not count. The side of a cylinder uses its seam edge
                // twice and is refused, while an end disc passes because its circle also bounds
                // the side.
                for (int other : edge.fins)
                    if (b.loops[b.fins[other].loop].face != index)
                        elsewhere = true;
                if (!elsewhere)
                    return fail(KI_bad_parameter, "PIERCE: edge %d would be left without a face", edge.tag);
            }
        }
        // The checks are finished before the first change, so a refused call leaves the body as it
        // was. Attributes go before the tag they hang on, and the tags are read while the records
        // still stand.
        for (int l : f.loops) {
            for (int fin : b.loops[l].fins) {
                delete_attributes_of(b.fins[fin].tag);
                kill_tag(b.fins[fin].tag);
            }
            delete_attributes_of(b.loops[l].tag);
            kill_tag(b.loops[l].tag);
        }
        delete_attributes_of(f.tag);
        kill_tag(f.tag);
        // The surface is noted now because f refers into b.faces, which remove_face replaces.
        int surface = f.surface;
        remove_face(b, index);
        // Zero means the face had no surface. The use count is read after note_detached, so a
        // surface that something else still uses is kept.
        if (surface != 0) {
            note_detached(surface);
            if (session().geometry.at(surface).uses == 0)
                delete_geometry(surface);
        }
        // With a face missing, the body no longer encloses a volume.
        if (b.type == KI_body_solid)
            b.type = KI_body_sheet;
        return 0;
    });
}

void NEGENT(const int *entity, int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call("NEGENT", int_text(entity), [&](const KernelTestAnswer *) {
        if (entity == nullptr)
            return fail(KI_bad_parameter, "NEGENT: no entity given");
        Body *b = nullptr;
        int code = find_body("NEGENT", *entity, &b);
        if (code != 0)
            return code;
        if (b->type != KI_body_solid && b->type != KI_body_sheet)
            return fail(KI_bad_parameter, "NEGENT: body %d is not a solid or sheet", *entity);
        // Turning the faces together keeps neighbours consistent: an edge whose two fins have
        // senses 1 and -1 ends with -1 and 1, still opposite.
        for (Face &f : b->faces)
            turn_face(*b, f);
        // turn_face sets this as well, but a body without faces would not reach it.
        b->shape_current = false;
        return 0;
    });
}

void MENDEN(const int *body, const int *option, int *state, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (state != nullptr)
        *state = 0;
    *ifail = run_call("MENDEN", int_text(body) + " " + int_text(option), [&](const KernelTestAnswer *) {
        if (body == nullptr || option == nullptr || state == nullptr)
            return fail(KI_bad_parameter, "MENDEN: an argument is missing");
        if (*option != 1)
            return fail(KI_bad_parameter, "MENDEN: option %d (1 is served)", *option);
        Body *b = nullptr;
        int code = find_body("MENDEN", *body, &b);
        if (code != 0)
            return code;
        if (b->type != KI_body_solid && b->type != KI_body_sheet)
            return fail(KI_bad_parameter, "MENDEN: body %d is not a solid or sheet", *body);
        std::vector<int> faults;
        code = body_fault_tokens("MENDEN", *b, &faults);
        if (code != 0)
            return code;
        // A body without faults is reported as good and is not rebuilt, so its records stay
        // exactly as they were.
        if (faults.empty()) {
            *state = KI_mend_ok;
            return 0;
        }
        *state = KI_mend_failed;
        // From here a return of 0 with the state still at failed is the normal answer for a body
        // that cannot be mended: the call itself worked, and the body keeps its old records.
        const BodyShape *shape = nullptr;
        BuildFault fault;
        if (body_shape("MENDEN", *b, &shape, &fault) != 0)
            return 0;  // cannot be laid out: not mended
        // The fixer works on a copy, so an attempt that is given up leaves the body's laid-out
        // shape unaltered.
        BRepBuilderAPI_Copy copy(shape->shape);
        ShapeFix_Shape fix(copy.Shape());
        fix.SetPrecision(DEFAULT_TOLERANCE);
        fix.SetMaxTolerance(MEND_TOLERANCE);
        fix.Perform();
        TopoDS_Shape mended = wires_in_loop_order(fix.Shape());
        // The edges of the body's own that a face uses both ways stay its
        // edges, through the copy and the fixer's replacements.
        std::unordered_set<const void *> own_seams;
        // An edge is followed in two steps, from the body's shape to the copy and from there to
        // the fixer's replacement. The key is the underlying TShape, so orientation and location
        // make no difference when analyse_shape compares.
        for (const TopoDS_Edge &e : own_seam_edges(*shape))
            own_seams.insert(fix.Context()->Value(copy.ModifiedShape(e)).TShape().get());
        // A gap closed only by a tolerance wider than a mend may give stays.
        ShapeAnalysis_ShapeTolerance widest;
        // Mode 1 asks for the largest tolerance in the shape. It is checked separately because the
        // limit given to the fixer does not lower tolerances the body already had.
        if (widest.Tolerance(mended, 1) > MEND_TOLERANCE)
            return 0;
        ShapeBody trial;
        // The type must survive too: a solid that comes back as a sheet counts as not mended.
        if (analyse_shape("MENDEN", mended, &trial, &own_seams) != 0 || trial.type != b->type)
            return 0;
        // The mended shape is judged as a body of its own before it replaces
        // the body.
        int scratch = new_tag(KI_class_body);
        // This creates the entry for a temporary body under its own tag, so the fault check can
        // run on it like on any other body.
        Body &s = session().bodies[scratch];
        s.tag = scratch;
        commit_shape(trial, s);
        std::vector<int> after;
        int judged = body_fault_tokens("MENDEN", s, &after);
        // The temporary body is deleted before the verdict is looked at, so it remains in the
        // session on neither outcome.
        delete_body(scratch);
        if (judged != 0 || !after.empty())
            return 0;
        // The mended shape is read afresh, since the first reading was already handed to
        // commit_shape for the temporary body.
        ShapeBody read;
        if (analyse_shape("MENDEN", mended, &read, &own_seams) != 0)
            return 0;
        // The body is found again by its tag, as entries were added to and removed from the
        // session since b was set. The state turns to good after this step, once the new records
        // are in place.
        recommit_body(session().bodies.at(*body), read);
        *state = KI_mend_ok;
        return 0;
    });
}

void CLPTEN(const int *entities, const double point[3], double closest[3], double parameters[2], double *distance,
            int *nearest, int *ifail)
{
    if (ifail == nullptr)
        return;
    // Distance and nearest are cleared up front, whereas closest and parameters are written only
    // on success.
    if (distance != nullptr)
        *distance = 0;
    if (nearest != nullptr)
        *nearest = 0;
    *ifail = run_call("CLPTEN", int_text(entities) + " " + vector_text(point), [&](const KernelTestAnswer *) {
        if (entities == nullptr || closest == nullptr || parameters == nullptr || distance == nullptr ||
            nearest == nullptr)
            return fail(KI_bad_parameter, "CLPTEN: an argument is missing");
        int code = check_position("CLPTEN", "point", point);
        if (code != 0)
            return code;
        List *list = nullptr;
        code = find_list("CLPTEN", *entities, KI_list_tag, &list);
        if (code != 0)
            return code;
        if (list->ints.empty())
            return fail(KI_bad_parameter, "CLPTEN: no entity given");
        // The tags are copied out, so the loop does not depend on the session's list staying in
        // place while shapes are built.
        std::vector<int> tags = list->ints;
        gp_Pnt p(point[0], point[1], point[2]);
        Nearest best;
        // One best is carried through the whole list: distances 4, 2, 2 report the second entity.
        // A tag that cannot be measured ends the call, even if an earlier one gave a point.
        for (int tag : tags) {
            code = nearest_of(tag, p, &best);
            if (code != 0)
                return code;
        }
        // This happens when the entities could be measured but gave no candidate, such as a lone
        // surface on which the point has no foot.
        if (best.entity == 0)
            return fail(KI_cant_do_intersect, "CLPTEN: no closest point found");
        put3(closest, best.point.XYZ());
        // Their meaning follows the nearest entity: u and v on a face or surface, the curve
        // parameter and 0 on an edge or curve, and two zeros at a point or vertex.
        parameters[0] = best.u;
        parameters[1] = best.v;
        *distance = best.distance;
        *nearest = make_int_list(KI_list_tag, {best.entity});
        return 0;
    });
}

}  // extern "C"
