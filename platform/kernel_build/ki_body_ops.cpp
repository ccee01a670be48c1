// Operations on whole bodies, through the modelling library's booleans,
// shape division, offsets and boxes, on copies of the bodies' shapes.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_ki/ki_body_ops.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <ShapeExtend_Status.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <ShapeUpgrade_ShapeDivideClosedEdges.hxx>
#include <BRepTools_History.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

using namespace kernel;

namespace {

// Serves both simplifications: it bounds how far a pole may stand off the line, how close the two
// ends may come, how far a pole may fall back along the line, and how far a surface may leave its
// plane.
const double SIMPLIFY_TOLERANCE = 1e-7;

// The faces and edges of a body as a tag list, with its length.
void faces_and_edges(const Body &b, int *list, int *count)
{
    // Face tags go in before edge tags, and the list itself does not mark where one kind ends and
    // the other begins.
    std::vector<int> tags;
    for (const Face &f : b.faces)
        tags.push_back(f.tag);
    for (const Edge &e : b.edges)
        tags.push_back(e.tag);
    *list = make_int_list(KI_list_tag, tags);
    *count = static_cast<int>(tags.size());
}

// Shares the type check of SPLTEN and OFFABY. On a non-zero return the caller passes the code
// straight on and must not use the body.
int find_solid_or_sheet(const char *routine, int tag, Body **b)
{
    int code = find_body(routine, tag, b);
    if (code != 0)
        return code;
    if ((*b)->type != KI_body_solid && (*b)->type != KI_body_sheet)
        return fail(KI_bad_parameter, "%s: body %d is not a solid or sheet", routine, tag);
    return 0;
}

// A straight B-curve as a line through its ends, or null.
Handle(Geom_Curve) straight(const Handle(Geom_BSplineCurve) & c)
{
    // Testing the poles is enough: a B-spline lies within the convex hull of its poles, so poles
    // near the line hold the whole curve near it.
    gp_Pnt a = c->Pole(1), z = c->Pole(c->NbPoles());
    // Ends that coincide, as on a closed curve, give no direction, and gp_Dir raises an error on a
    // vector of no length.
    if (a.Distance(z) < SIMPLIFY_TOLERANCE)
        return Handle(Geom_Curve)();
    gp_Lin line(a, gp_Dir(gp_Vec(a, z)));
    // Starts below any position the first pole can have: that pole is the line's origin, so its t
    // is 0 and passes.
    double along = -1;
    for (int i = 1; i <= c->NbPoles(); i++) {
        if (line.Distance(c->Pole(i)) > SIMPLIFY_TOLERANCE)
            return Handle(Geom_Curve)();
        // Position of the pole along the line, measured from the first pole. Positions 0, 0.3, 0.2
        // are refused at the third pole, since 0.2 is less than 0.3 by more than the tolerance: a
        // line in place of such a curve would lose the part run over twice.
        double t = gp_Vec(a, c->Pole(i)).Dot(line.Direction());
        if (t < along - SIMPLIFY_TOLERANCE)
            return Handle(Geom_Curve)();  // doubles back
        along = t;
    }
    // The line is parameterised by length from the first pole, so a parameter on the B-curve need
    // not name the same point on the line.
    return new Geom_Line(line);
}

// A planar B-surface as a plane whose normal runs along the surface's, or null.
Handle(Geom_Surface) planar(const Handle(Geom_Surface) & s)
{
    GeomLib_IsPlanarSurface test(s, SIMPLIFY_TOLERANCE);
    if (!test.IsPlanar())
        return Handle(Geom_Surface)();
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    gp_Pnt p;
    gp_Vec du, dv;
    // The normal is sampled at the middle of the parameter range, away from the borders, where a
    // side drawn into a point would leave a derivative of no length.
    s->D1(0.5 * (u0 + u1), 0.5 * (v0 + v1), p, du, dv);
    gp_Vec normal = du.Crossed(dv);
    // Without a usable normal here the plane's side cannot be matched to the surface's, so the
    // surface is left as it is.
    if (normal.Magnitude() < 1e-14)
        return Handle(Geom_Surface)();
    gp_Dir n = test.Plan().Axis().Direction();
    // The library's plane may point either way. With du = (1,0,0) and dv = (0,1,0) the surface's
    // normal is (0,0,1); a plane axis of (0,0,-1) gives a dot product of -1 and is reversed. Left
    // unreversed, a face lying on the surface would have its sides swapped.
    if (normal.Dot(gp_Vec(n)) < 0)
        n.Reverse();
    return new Geom_Plane(gp_Ax3(test.Plan().Location(), n));
}

// The box of a body, face, edge or vertex: low corner, then high.
int entity_box(const char *routine, int tag, double box[6])
{
    // Shared by PK_TOPOL_find_box and ENBXEN. The caller's box is written only once every check
    // has passed, so a failure leaves it as the caller set it.
    if (box == nullptr)
        return fail(KI_bad_parameter, "%s: no place for the box", routine);
    const TagEntry *e = live(tag);
    if (e == nullptr)
        return fail(KI_dead_tag, "%s: tag %d names no live entity", routine, tag);
    // Body tags own themselves, while a face, edge or vertex entry records its body; the shape is
    // built for the whole body, and the entry's index then picks the part from it.
    int owner = e->cls == KI_class_body ? tag : e->body;
    if (e->cls != KI_class_body && e->cls != KI_class_face && e->cls != KI_class_edge && e->cls != KI_class_vertex)
        return fail(KI_bad_parameter, "%s: a %s has no box here", routine, class_name(e->cls));
    Body *b = nullptr;
    int code = find_body(routine, owner, &b);
    if (code != 0)
        return code;
    const BodyShape *shape = nullptr;
    BuildFault fault;
    code = body_shape(routine, *b, &shape, &fault);
    if (code != 0)
        return code;
    // Bodies and faces answer the boxes kept with the shape.
    ShapeBox bounds;
    if (e->cls == KI_class_body)
        bounds = body_box(*shape);
    else if (e->cls == KI_class_face)
        bounds = face_box(*shape, static_cast<size_t>(e->index));
    else if (e->cls == KI_class_edge)
        bounds = measure_box(shape->edges.at(e->index));
    else
        bounds = measure_box(shape->vertices.at(e->index));
    // A void box has no corners worth copying, so it is reported as missing geometry and not as a
    // box of zeros.
    if (bounds.is_void)
        return fail(KI_missing_geom, "%s: %s %d has no geometry", routine, class_name(e->cls), tag);
    std::copy(bounds.box, bounds.box + 6, box);
    return 0;
}

// Whether the library's same-domain merge could find anything in a body:
// two faces meeting at an edge whose surfaces may be one (a shared surface,
// planes that coincide, two surfaces of the same curved kind or any surface
// not elementary), or a vertex where only two edges meet whose curves may be
// one. A body of neither (a box, a sheet of corners) has nothing to merge,
// and the library's merge of it is a large part of reading it.
bool could_merge(const Body &b)
{
    // The answer may err only towards true: a needless true costs a merge that MERGEN then finds
    // to have changed nothing, but a wrong false would leave mergeable faces or edges unmerged.
    const Session &s = session();
    auto type_of = [&](int tag) {
        auto g = s.geometry.find(tag);
        // A tag with no entry in the geometry table, 0 included, answers type 0.
        return g == s.geometry.end() ? 0 : g->second.type;
    };
    auto planes_apart = [](int p, int q) {
        Handle(Geom_Plane) a = Handle(Geom_Plane)::DownCast(surface_of(p));
        Handle(Geom_Plane) c = Handle(Geom_Plane)::DownCast(surface_of(q));
        // False here means "not shown to be apart", so planes that cannot be read count as
        // possibly one.
        if (a.IsNull() || c.IsNull())
            return false;
        const gp_Pln &pa = a->Pln(), &pc = c->Pln();
        // IsParallel also accepts opposite axes, so two planes facing each other's way can still
        // coincide. Planes at z = 0 and z = 0.002 are parallel but 0.002 apart, more than 1e-5,
        // and so are apart; two neighbouring sides of a cube fail the parallel test already.
        return !pa.Axis().IsParallel(pc.Axis(), 1e-6) || pa.Distance(pc.Location()) > 1e-5;
    };
    for (const Edge &e : b.edges) {
        // The faces around the edge, one for each of its fins that lies in a loop. More than two
        // can gather here, so the loops below try each pair.
        std::vector<int> faces;
        for (int f : e.fins)
            if (f >= 0 && f < static_cast<int>(b.fins.size()) && b.fins[f].loop >= 0)
                faces.push_back(b.loops[b.fins[f].loop].face);
        for (size_t i = 0; i < faces.size(); i++)
            for (size_t j = i + 1; j < faces.size(); j++) {
                // An edge with the same face on both sides, such as the seam of a cylinder, joins
                // no two faces.
                if (faces[i] == faces[j])
                    continue;
                int p = b.faces[faces[i]].surface, q = b.faces[faces[j]].surface;
                int tp = type_of(p), tq = type_of(q);
                if (p == 0 || q == 0 || p == q)
                    return true;
                // Reads the tokens from plane to torus as one unbroken run of elementary kinds;
                // renumbering them would change this test.
                bool elementary = tp >= KI_surface_plane && tp <= KI_surface_torus && tq >= KI_surface_plane &&
                                  tq <= KI_surface_torus;
                if (!elementary)
                    return true;
                // Two different elementary kinds, say a plane and a cylinder, cannot be one
                // surface, so this pair decides nothing and the search goes on.
                if (tp != tq)
                    continue;
                // Curved surfaces of one kind are not compared further: two cylinders of different
                // radius still answer true and are left for the merge to judge. Only planes are
                // measured here.
                if (tp != KI_surface_plane || !planes_apart(p, q))
                    return true;
            }
    }
    // For each vertex, the distinct edges that end there. A closed edge whose two ends are the
    // same vertex is entered once, so it does not pass for two edges.
    std::vector<std::vector<int>> at(b.vertices.size());
    for (size_t e = 0; e < b.edges.size(); e++)
        for (int v : b.edges[e].vertex)
            if (v >= 0 && v < static_cast<int>(at.size()) &&
                std::find(at[v].begin(), at[v].end(), static_cast<int>(e)) == at[v].end())
                at[v].push_back(static_cast<int>(e));
    for (const std::vector<int> &edges : at) {
        // Where three or more edges meet the vertex has to stay, and with one edge there is
        // nothing to join it to.
        if (edges.size() != 2)
            continue;
        int c = b.edges[edges[0]].curve, d = b.edges[edges[1]].curve;
        int tc = type_of(c), td = type_of(d);
        if (c == 0 || d == 0 || c == d)
            return true;
        bool line_and_conic = (tc == KI_curve_line && (td == KI_curve_circle || td == KI_curve_ellipse)) ||
                              (td == KI_curve_line && (tc == KI_curve_circle || tc == KI_curve_ellipse));
        if (line_and_conic)
            continue;
        // Two circles, or any pair with another kind of curve, are not compared here and count as
        // possibly one.
        if (tc != KI_curve_line || td != KI_curve_line)
            return true;
        Handle(Geom_Line) l = Handle(Geom_Line)::DownCast(curve_of(c)), m = Handle(Geom_Line)::DownCast(curve_of(d));
        // Both lines pass through the shared vertex, so being parallel, in either sense, already
        // makes them the same line.
        if (l.IsNull() || m.IsNull() || l->Lin().Direction().IsParallel(m->Lin().Direction(), 1e-6))
            return true;
    }
    return false;
}

}  // namespace

extern "C" {

// Cuts closed faces and closed edges of a solid or sheet, then hands back all faces and edges the
// body has afterwards, not just the new ones.
void SPLTEN(const int *entity, int *new_entities, int *count, int *ifail)
{
    if (ifail == nullptr)
        return;
    // Cleared before the call runs, so that a failure and a body with nothing to split both leave
    // no list and a count of 0.
    if (new_entities != nullptr)
        *new_entities = 0;
    if (count != nullptr)
        *count = 0;
    *ifail = run_call("SPLTEN", int_text(entity), [&](const KernelTestAnswer *) {
        if (entity == nullptr || new_entities == nullptr || count == nullptr)
            return fail(KI_bad_parameter, "SPLTEN: an argument is missing");
        Body *b = nullptr;
        int code = find_solid_or_sheet("SPLTEN", *entity, &b);
        if (code != 0)
            return code;
        TopoDS_Shape shape;
        code = body_shape_copy("SPLTEN", *entity, &shape);
        if (code != 0)
            return code;
        ShapeUpgrade_ShapeDivideClosed faces(shape);
        // One cut for each closed face: a full cylinder wall comes out as two halves.
        faces.SetNbSplitPoints(1);
        faces.Perform();
        bool split = faces.Status(ShapeExtend_DONE);
        // Runs on the result of the face division, so the edges of the newly cut faces are
        // examined too.
        ShapeUpgrade_ShapeDivideClosedEdges edges(faces.Result());
        edges.SetNbSplitPoints(1);
        edges.Perform();
        split = split || edges.Status(ShapeExtend_DONE);
        // Nothing closed was found: the call succeeds, but the body is not recommitted and the
        // outputs stay 0.
        if (!split)
            return 0;
        ShapeBody read;
        // The divided shape is analysed into a separate record first, so a failure here returns
        // before the body is altered.
        code = analyse_shape("SPLTEN", wires_in_loop_order(edges.Result()), &read);
        if (code != 0)
            return code;
        recommit_body(*b, read);
        faces_and_edges(*b, new_entities, count);
        return 0;
    });
}

// Swaps flat B-surfaces and Bezier surfaces for planes, and straight B-curves for lines, under the
// same geometry tags. The count is of geometries, not of faces or edges: two faces on one flat
// surface add 1.
void SIMPEN(const int *body, const int *token, int *count, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (count != nullptr)
        *count = 0;
    *ifail = run_call("SIMPEN", int_text(body) + " " + int_text(token), [&](const KernelTestAnswer *) {
        if (body == nullptr || token == nullptr || count == nullptr)
            return fail(KI_bad_parameter, "SIMPEN: an argument is missing");
        Body *b = nullptr;
        int code = find_body("SIMPEN", *body, &b);
        if (code != 0)
            return code;
        if (*token != KI_simplify_geometry)
            return fail(KI_bad_parameter, "SIMPEN: token %d (%d is served)", *token,
                        static_cast<int>(KI_simplify_geometry));
        // New objects for the simplified geometry, kept aside until the body
        // is seen to build with them.
        std::map<int, std::pair<Handle(Geom_Geometry), int>> simpler;  // tag -> object, type
        for (const Face &f : b->faces) {
            // Geometry shared by several faces is tested again only if it was not simplified the
            // first time; the map holds one entry for each tag.
            if (f.surface == 0 || simpler.count(f.surface))
                continue;
            Handle(Geom_Surface) s = surface_of(f.surface);
            if (!s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) && !s->IsKind(STANDARD_TYPE(Geom_BezierSurface)))
                continue;
            Handle(Geom_Surface) plane = planar(s);
            if (!plane.IsNull())
                simpler[f.surface] = {plane, KI_surface_plane};
        }
        for (const Edge &e : b->edges) {
            // Edges with no curve of their own, and curves for which sp_curve_of answers, are left
            // as they are.
            if (e.curve == 0 || simpler.count(e.curve) || sp_curve_of(e.curve) != nullptr)
                continue;
            Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve_of(e.curve));
            if (c.IsNull())
                continue;
            Handle(Geom_Curve) line = straight(c);
            if (!line.IsNull())
                simpler[e.curve] = {line, KI_curve_line};
        }
        if (simpler.empty())
            return 0;
        std::map<int, std::pair<Handle(Geom_Geometry), int>> before;
        for (const auto &s : simpler) {
            // The old object and type must be saved before the replacement below overwrites them,
            // as they are all the rollback has to work from.
            before[s.first] = {geometry_object(s.first), session().geometry.at(s.first).type};
            replace_geometry_object(s.first, s.second.first);
            session().geometry.at(s.first).type = s.second.second;
        }
        // The kept shape was made from the old geometry. Unless it is marked stale, the trial
        // build below could answer that shape and prove nothing about the new geometry.
        b->shape_current = false;
        const BodyShape *shape = nullptr;
        BuildFault fault;
        code = body_shape("SIMPEN", *b, &shape, &fault);
        if (code != 0) {
            // Puts back object and type together, since a type that disagrees with its object
            // would mislead code such as could_merge, which chooses by type and then casts the
            // object.
            for (const auto &s : before) {
                replace_geometry_object(s.first, s.second.first);
                session().geometry.at(s.first).type = s.second.second;
            }
            // Marked stale once more, so that the next request builds from the restored geometry.
            b->shape_current = false;
            return fail(KI_standin_failure, "SIMPEN: body %d does not build with simpler geometry", *body);
        }
        *count = static_cast<int>(simpler.size());
        return 0;
    });
}

void OFFABY(const int *body, const double *distance, const int *option_1, const int *option_2, const int *option_3,
            const int *option_4, const double *step, const int *limit, int *state, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (state != nullptr)
        *state = 0;
    *ifail = run_call(
        "OFFABY",
        int_text(body) + " " + real_text(distance) + " " + int_text(option_1) + " " + int_text(option_2) + " " +
            int_text(option_3) + " " + int_text(option_4) + " " + real_text(step) + " " + int_text(limit),
        [&](const KernelTestAnswer *) {
            if (body == nullptr || distance == nullptr || state == nullptr)
                return fail(KI_bad_parameter, "OFFABY: an argument is missing");
            Body *b = nullptr;
            int code = find_solid_or_sheet("OFFABY", *body, &b);
            if (code != 0)
                return code;
            // The sign gives the direction, so the limits apply to the size alone. The finite test
            // is needed because comparisons with NaN are false and would let it through.
            if (!std::isfinite(*distance) || std::fabs(*distance) < LEAST_TOLERANCE || std::fabs(*distance) > SIZE_BOX)
                return fail(KI_bad_thickness, "OFFABY: offset distance %g", *distance);
            TopoDS_Shape shape;
            code = body_shape_copy("OFFABY", *body, &shape);
            if (code != 0)
                return code;
            // The returned radius is both the test and the figure in the message; 0 means that no
            // face stands in the way.
            if (double radius = radius_an_offset_passes(shape, *distance, {}, {}))
                return fail(KI_bad_thickness,
                            "OFFABY: body %d cannot be offset by %g m: a face of radius %g m would pass its axis",
                            *body, *distance, radius);
            BRepOffsetAPI_MakeOffsetShape offset;
            // The intersection join extends neighbouring faces until they meet, which keeps sharp
            // edges sharp instead of rounding them with arcs.
            offset.PerformByJoin(shape, *distance, DEFAULT_TOLERANCE, BRepOffset_Skin, Standard_False, Standard_False,
                                 GeomAbs_Intersection);
            if (!offset.IsDone())
                return fail(KI_bad_thickness, "OFFABY: body %d cannot be offset by %g", *body, *distance);
            TopoDS_Shape result = offset.Shape();
            // The offset of a solid can come back as bare shells. They are gathered into one
            // solid, because the volume check and the type check below both need it.
            if (b->type == KI_body_solid && result.ShapeType() != TopAbs_SOLID) {
                BRepBuilderAPI_MakeSolid solid;
                for (TopExp_Explorer x(result, TopAbs_SHELL); x.More(); x.Next())
                    solid.Add(TopoDS::Shell(x.Current()));
                if (!solid.IsDone())
                    return fail(KI_bad_thickness, "OFFABY: the offset of body %d is not a solid", *body);
                const TopoDS_Shape &made = solid.Solid();
                result = made;
            }
            // An offset that turns the body inside out or breaks it is refused.
            BRepCheck_Analyzer valid(result);
            GProp_GProps before_props, after_props;
            if (b->type == KI_body_solid) {
                BRepGProp::VolumeProperties(shape, before_props);
                BRepGProp::VolumeProperties(result, after_props);
            } else {
                BRepGProp::SurfaceProperties(shape, before_props);
                BRepGProp::SurfaceProperties(result, after_props);
            }
            // A solid's volume must move with the sign of the distance. A cube of side 0.1 offset
            // by 0.01 goes from 0.001 to 0.12 cubed, 0.001728, and passes; by -0.01 it falls to
            // 0.000512 and passes too. For a sheet only a positive area is asked, since its offset
            // may be larger, smaller or equal.
            bool grew = after_props.Mass() > before_props.Mass();
            if (!valid.IsValid() || after_props.Mass() <= 0 || (b->type == KI_body_solid && grew != (*distance > 0)))
                return fail(KI_bad_thickness, "OFFABY: body %d cannot be offset by %g", *body, *distance);
            ShapeBody read;
            code = analyse_shape("OFFABY", wires_in_loop_order(result), &read);
            if (code != 0)
                return code;
            if (read.type != b->type)
                return fail(KI_bad_thickness, "OFFABY: the offset of body %d is another kind of body", *body);
            // The first change made to the body: every refusal above returns before it.
            recommit_body(*b, read);
            return 0;
        });
}

int PK_TOPOL_find_box(int topol, double box[6])
{
    return run_call("PK_TOPOL_find_box", std::to_string(topol),
                    [&](const KernelTestAnswer *) { return entity_box("PK_TOPOL_find_box", topol, box); });
}

void ENBXEN(const int *entity, double box[6], int *ifail)
{
    if (ifail == nullptr)
        return;
    // Cleared here because entity_box writes nothing on failure. A null box is passed on and
    // refused there.
    if (box != nullptr)
        for (int i = 0; i < 6; i++)
            box[i] = 0;
    *ifail = run_call("ENBXEN", int_text(entity), [&](const KernelTestAnswer *) {
        if (entity == nullptr)
            return fail(KI_bad_parameter, "ENBXEN: no entity given");
        return entity_box("ENBXEN", *entity, box);
    });
}

// Joins faces that lie on one surface and edges that lie on one curve, keeping tags where it can.
// Finding nothing to join is reported as KI_nothing_merged, not as success.
void MERGEN(const int *entity, int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call("MERGEN", int_text(entity), [&](const KernelTestAnswer *) {
        if (entity == nullptr)
            return fail(KI_bad_parameter, "MERGEN: no entity given");
        Body *b = nullptr;
        int code = find_body("MERGEN", *entity, &b);
        if (code != 0)
            return code;
        if (b->type != KI_body_solid && b->type != KI_body_sheet)
            return fail(KI_nothing_merged, "MERGEN: a body without faces has nothing to merge");
        // Asked before the shape is fetched, so a body that cannot merge costs neither a build nor
        // a copy.
        if (!could_merge(*b))
            return fail(KI_nothing_merged, "MERGEN: nothing of body %d to merge", *entity);
        const BodyShape *stored = nullptr;
        BuildFault fault;
        code = body_shape("MERGEN", *b, &stored, &fault);
        // A build fault that carries a token is reported as bad geometry or topology; other
        // failures keep their own code.
        if (code != 0)
            return fault.token != 0 ? static_cast<int>(KI_bad_geom_topol) : code;
        // The algorithm works on a copy; the copy's history and the
        // merge's lead from each face, edge and vertex to what it became.
        BRepBuilderAPI_Copy copier(stored->shape);
        TopoDS_Shape shape = copier.Shape();
        // The flags ask for edges and faces to be unified, but not for B-splines to be joined into
        // one.
        ShapeUpgrade_UnifySameDomain unify(shape, Standard_True, Standard_True, Standard_False);
        unify.Build();
        TopoDS_Shape merged = unify.Shape();
        // What is left in place keeps its tag, and what several pieces
        // merged into takes the first piece's, as the kernel keeps them:
        // the objects a modeller made for faces and edges stay bound.
        std::unordered_map<const void *, int> kept;
        // Tags are followed in two steps: from the stored shape to its copy through the copier,
        // then from the copy to the merged shape through this history.
        Handle(BRepTools_History) history = unify.History();
        auto keep = [&](const TopoDS_Shape &old) {
            int tag = stored->tag_of(old);
            if (old.IsNull() || tag == 0)
                return;
            TopoDS_Shape copied = copier.ModifiedShape(old);
            TopTools_ListOfShape images;
            if (!history.IsNull())
                images = history->Modified(copied);
            // An empty list has two meanings: the part was removed, and its tag is not carried on,
            // or it was left unchanged, and it stands as its own image.
            if (images.IsEmpty()) {
                if (!history.IsNull() && history->IsRemoved(copied))
                    return;
                images.Append(copied);
            }
            for (const TopoDS_Shape &image : images) {
                // Keyed by the underlying TShape, so orientation and location play no part. Of
                // several pieces the lowest tag wins: with faces 15 and 12 merged, 15 is entered
                // first and then replaced by 12; in the other order 12 simply stays.
                auto it = kept.emplace(image.TShape().get(), tag);
                if (!it.second && tag < it.first->second)
                    it.first->second = tag;
            }
        };
        for (const TopoDS_Face &f : stored->faces)
            keep(f);
        for (const TopoDS_Edge &e : stored->edges)
            keep(e);
        for (const TopoDS_Vertex &v : stored->vertices)
            keep(v);
        // The map holds each distinct part once. A bare explorer would meet an edge shared by two
        // faces twice.
        auto count = [](const TopoDS_Shape &s, TopAbs_ShapeEnum kind) {
            TopTools_IndexedMapOfShape m;
            TopExp::MapShapes(s, kind, m);
            return m.Extent();
        };
        // could_merge only says that a merge is possible. Equal numbers of faces, edges and
        // vertices show that none took place, and the body is left as it is.
        if (count(merged, TopAbs_FACE) == count(shape, TopAbs_FACE) &&
            count(merged, TopAbs_EDGE) == count(shape, TopAbs_EDGE) &&
            count(merged, TopAbs_VERTEX) == count(shape, TopAbs_VERTEX))
            return fail(KI_nothing_merged, "MERGEN: nothing of body %d to merge", *entity);
        ShapeBody read;
        code = analyse_shape("MERGEN", wires_in_loop_order(merged), &read);
        if (code != 0)
            return code;
        if (read.type != b->type)
            return fail(KI_standin_failure, "MERGEN: merging body %d made another kind of body", *entity);
        // A face the loop ordering rebuilt is found by its edges, which it keeps.
        std::map<std::vector<const void *>, int> by_edges;
        // Indexes the merged faces that have a tag by their edges, taken from the shape as it was
        // before wires_in_loop_order.
        for (TopExp_Explorer x(merged, TopAbs_FACE); x.More(); x.Next()) {
            auto it = kept.find(x.Current().TShape().get());
            if (it != kept.end())
                by_edges[face_edge_key(x.Current())] = it->second;
        }
        // Only faces whose TShape is not yet known are looked up; one that matches no edge key
        // gets no entry in the map.
        for (const ShapeFace &f : read.faces)
            if (!f.face.IsNull() && !kept.count(f.face.TShape().get())) {
                auto it = by_edges.find(face_edge_key(f.face));
                if (it != by_edges.end())
                    kept[f.face.TShape().get()] = it->second;
            }
        // The map's keys are bare addresses, good only while the shapes they point to live; the
        // merged and analysed shapes are both still held here.
        recommit_body(*b, read, &kept);
        return 0;
    });
}

}  // extern "C"
