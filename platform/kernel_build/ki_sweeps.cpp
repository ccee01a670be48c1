// Sweeps, spins, scribes and the solid cylinder, through the modelling
// library's prisms, revolutions and wire building, on copies of the bodies'
// shapes.
#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_sweeps.h"
#include "platform/os/math_constants.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <set>

using namespace kernel;

namespace {

// A solid the library made turned outward (a loop running clockwise about
// its face's normal sweeps inside out); null when it is not a valid solid.
TopoDS_Shape outward_solid(const TopoDS_Shape &made)
{
    TopoDS_Shape solid = made;
    // The library may wrap its solid in a compound. The first solid found is taken, and a shape
    // without one gives null.
    if (solid.ShapeType() != TopAbs_SOLID) {
        TopExp_Explorer x(made, TopAbs_SOLID);
        if (!x.More())
            return TopoDS_Shape();
        solid = x.Current();
    }
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    // The volume comes out negative when the faces point inward: a solid measured as -8 is
    // reversed and then measures 8. The check below sees the solid already turned.
    if (props.Mass() < 0)
        solid.Reverse();
    if (!BRepCheck_Analyzer(solid).IsValid())
        return TopoDS_Shape();
    return solid;
}

// The solids the library made of a sheet of several faces (one for each
// face, side by side), as one solid: each turned outward, the faces two of
// them share (swept from an edge the sheet's faces share) left out. The
// sheet's faces and the edges between them stay, each such edge used once
// by each of its two faces in opposite senses. Null when the pieces do not
// close one solid (faces apart).
TopoDS_Shape joined_solid(const TopoDS_Shape &made)
{
    // Each solid is turned outward by itself before the faces are gathered. The joined shell is
    // consistent only if its faces all point out of their own solid.
    std::vector<TopoDS_Shape> solids;
    for (TopExp_Explorer x(made, TopAbs_SOLID); x.More(); x.Next()) {
        TopoDS_Shape solid = x.Current();
        GProp_GProps props;
        BRepGProp::VolumeProperties(solid, props);
        if (props.Mass() < 0)
            solid.Reverse();
        solids.push_back(solid);
    }
    // With one solid there is nothing to join, and with none outward_solid gives null.
    if (solids.size() < 2)
        return outward_solid(made);
    // Counted by the underlying shape, which disregards orientation, so a wall used in opposite
    // senses by two neighbours counts twice. Two four-sided faces sharing an edge sweep to solids
    // of 6 faces each; their common wall has a count of 2, and the shell gets 5 + 5 = 10 faces.
    std::unordered_map<const void *, int> uses;
    for (const TopoDS_Shape &s : solids)
        for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next())
            uses[f.Current().TShape().get()]++;
    BRep_Builder make;
    TopoDS_Shell shell;
    make.MakeShell(shell);
    for (const TopoDS_Shape &s : solids)
        for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next())
            if (uses[f.Current().TShape().get()] == 1)
                make.Add(shell, f.Current());
    // Adding faces does not work out whether the shell is closed, so the flag is set here from its
    // edges. An open shell cannot bound a solid.
    shell.Closed(BRep_Tool::IsClosed(shell));
    if (!shell.Closed())
        return TopoDS_Shape();
    TopoDS_Solid solid;
    make.MakeSolid(solid);
    make.Add(solid, shell);
    // The joined solid goes through the volume and validity checks again, as sound pieces don't
    // guarantee a sound whole.
    return outward_solid(solid);
}

// The one shell or wire of a swept or spun result, as the body it becomes.
TopoDS_Shape result_part(const TopoDS_Shape &made, int body_type)
{
    // A sheet becomes a solid and a wire becomes a sheet, so body_type must be the type from
    // before the sweep.
    if (body_type == KI_body_sheet)
        return joined_solid(made);
    TopExp_Explorer x(made, TopAbs_SHELL);
    if (!x.More())
        return TopoDS_Shape();
    TopoDS_Shape shell = x.Current();
    x.Next();
    // After the step to the next shell, More() is true if there is a second one; such a result is
    // refused like an invalid shell.
    if (x.More() || !BRepCheck_Analyzer(shell).IsValid())
        return TopoDS_Shape();
    return shell;
}

// A disc bounded by one circle in a plane through the axis and clear of it,
// spun: the torus (or its part) itself, as the kernel makes it, rather than
// a general surface of revolution. Null when the shape is not such a disc.
TopoDS_Shape spun_disc(const TopoDS_Shape &shape, const gp_Ax1 &axis, double angle)
{
    // Exactly one face with exactly one edge is let through. A disc with a hole, or one whose
    // circle is split into arcs, has more edges and gives null.
    TopExp_Explorer faces(shape, TopAbs_FACE);
    if (!faces.More())
        return TopoDS_Shape();
    TopoDS_Face face = TopoDS::Face(faces.Current());
    faces.Next();
    TopExp_Explorer edges(face, TopAbs_EDGE);
    if (faces.More() || !edges.More())
        return TopoDS_Shape();
    TopoDS_Edge edge = TopoDS::Edge(edges.Current());
    edges.Next();
    if (edges.More())
        return TopoDS_Shape();
    double first = 0, last = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, first, last);
    // A trimmed curve can wrap another, so the wrappers are taken off until the basic curve shows;
    // the cast below would miss a circle inside one.
    while (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
    Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(c);
    if (circle.IsNull())
        return TopoDS_Shape();
    gp_Circ circ = circle->Circ();
    gp_Lin line(axis);
    gp_Pnt centre = circ.Location();
    // R is the distance of the circle's centre from the axis and r its radius. R must exceed r by
    // more than the tolerance, otherwise the torus would touch or cross itself at the axis.
    double R = line.Distance(centre), r = circ.Radius();
    // The circle's plane must hold the axis: its normal is square to it.
    if (std::fabs(circ.Axis().Direction().Dot(axis.Direction())) > 1e-12 ||
        std::fabs(gp_Vec(axis.Location(), centre).Dot(circ.Axis().Direction())) > 1e-9 || R <= r + DEFAULT_TOLERANCE)
        return TopoDS_Shape();
    // The foot of the centre on the axis is the centre of the torus, and the frame's X axis points
    // from it to the circle, so the spin starts at the disc. With the Z axis through the origin
    // and a centre at (5, 0, 2), the foot is (0, 0, 2) and R is 5.
    gp_Vec along(axis.Direction());
    gp_Pnt foot = axis.Location().Translated(along * gp_Vec(axis.Location(), centre).Dot(along));
    gp_Ax2 frame(foot, axis.Direction(), gp_Dir(gp_Vec(foot, centre)));
    double a = std::fabs(angle);
    BRepPrimAPI_MakeTorus torus(frame, R, r, a);
    TopoDS_Shape made = torus.Shape();
    // The torus was made with the positive angle, so for a negative one it is turned back by the
    // same amount. For -90 degrees it is made over 0 to 90 and turned by -90, which covers -90 to
    // 0 and still includes the disc.
    if (angle < 0) {
        gp_Trsf back;
        back.SetRotation(axis, angle);
        made = BRepBuilderAPI_Transform(made, back, Standard_True).Shape();
    }
    return made;
}

// Replaces a body's records by a swept or spun shape of it.
int take_result(const char *routine, Body &b, const TopoDS_Shape &result)
{
    // The null shapes that outward_solid, joined_solid and result_part give for unusable results
    // all end here as one error. The body is rewritten by the last step alone, after the analysis
    // has succeeded, so a failure keeps it as it was.
    if (result.IsNull())
        return fail(KI_bad_geom_topol, "%s: sweeping body %d gives no valid body", routine, b.tag);
    ShapeBody read;
    int code = analyse_shape(routine, wires_in_loop_order(result), &read);
    if (code != 0)
        return code;
    recommit_body(b, read);
    return 0;
}

// Sweeping raises the dimension by one, which suits wires and sheets; a solid is refused. *b may
// be used only when 0 comes back.
int find_sweepable(const char *routine, int tag, Body **b)
{
    int code = find_body(routine, tag, b);
    if (code != 0)
        return code;
    if ((*b)->type != KI_body_sheet && (*b)->type != KI_body_wire)
        return fail(KI_bad_parameter, "%s: body %d is not a sheet or a wire", routine, tag);
    return 0;
}

// A wire's edges in the order they run, and its two end vertices (equal
// when it is closed).
struct WireOrder {
    std::vector<TopoDS_Edge> edges;
    // Both are null while `edges` is empty, so test that before comparing them.
    TopoDS_Vertex first, last;
};

// The explorer goes from edge to edge through shared vertices, not in stored order, and stops
// where it cannot go on. The result can therefore hold fewer edges than the wire; scribe uses this
// to see whether a wire really closes.
WireOrder order_of(const TopoDS_Wire &wire)
{
    WireOrder out;
    for (BRepTools_WireExplorer x(wire); x.More(); x.Next())
        out.edges.push_back(x.Current());
    if (out.edges.empty())
        return out;
    // Standard_True takes the edge's orientation into account. For a reversed edge this gives the
    // vertex where the running wire starts, not where its curve starts.
    out.first = TopExp::FirstVertex(out.edges.front(), Standard_True);
    out.last = TopExp::LastVertex(out.edges.back(), Standard_True);
    return out;
}

double vertex_distance(const TopoDS_Vertex &v, const gp_Pnt &p)
{
    return BRep_Tool::Pnt(v).Distance(p);
}

// The sheet of one face without surface bounded by a closed wire body's
// loop: the fins that run back along the wire go.
void close_wire_body(Body &b)
{
    // Relies on the loop listing the fins that run out before those that run back: a closed wire
    // of 3 edges has 6 fins, of which the first 3 are kept and the last 3 dropped.
    Loop &loop = b.loops.at(0);
    size_t keep = loop.fins.size() / 2;
    std::vector<Fin> fins;
    for (size_t i = 0; i < loop.fins.size(); i++) {
        Fin fin = b.fins.at(loop.fins[i]);
        if (i >= keep) {
            // A dropped fin's tag is killed, so that it doesn't go on pointing at a position in
            // the shortened list.
            kill_tag(fin.tag);
            continue;
        }
        fins.push_back(fin);
    }
    b.fins = fins;
    loop.fins.clear();
    for (Edge &e : b.edges)
        e.fins.clear();
    // The fins kept have new positions in b.fins. The loop, the edge and the tag entry each hold
    // that position, so the three are rewritten together; the tags themselves stay. Each edge ends
    // with the fin of one side.
    for (size_t i = 0; i < fins.size(); i++) {
        loop.fins.push_back(static_cast<int>(i));
        b.edges.at(fins[i].edge).fins.push_back(static_cast<int>(i));
        session().tags.at(fins[i].tag).index = static_cast<int>(i);
    }
    // The records now describe a sheet, so a shape built for the wire no longer matches them and
    // is marked as not current.
    b.type = KI_body_sheet;
    b.shape_current = false;
    b.regions.clear();
}

// Makes an edge on the curve between the two points and joins it to an end of the body's wire, or
// starts a wire on a minimum body. The body's records stay unchanged until recommit_body near the
// end, so the refusals before it need no undoing.
int scribe(int entity, int curve_tag, const double *start, const double *end)
{
    Body *b = nullptr;
    int code = find_body("SCRIBE", entity, &b);
    if (code != 0)
        return code;
    if (b->type != KI_body_minimum && b->type != KI_body_wire)
        return fail(KI_not_implemented_in_standin,
                    "SCRIBE: the stand-in scribes on minimum and wire bodies only, not body %d", entity);
    Geometry *g = nullptr;
    code = find_geometry("SCRIBE", curve_tag, KI_class_curve, &g);
    if (code == 0)
        code = check_position("SCRIBE", "start", start);
    if (code == 0)
        code = check_position("SCRIBE", "end", end);
    if (code != 0)
        return code;
    Handle(Geom_Curve) curve = curve_of(curve_tag);
    gp_Pnt p(start[0], start[1], start[2]), q(end[0], end[1], end[2]);
    double t0 = 0, t1 = 0;
    // A parameter is accepted only if the curve evaluated there comes back to within 1e-6 of the
    // point given.
    if (!parameter_on(curve, p, &t0) || !parameter_on(curve, q, &t1) || curve->Value(t0).Distance(p) > 1e-6 ||
        curve->Value(t1).Distance(q) > 1e-6)
        return fail(KI_bad_end_points, "SCRIBE: the end points are not on curve %d", curve_tag);
    // On a periodic curve the end is moved on by whole periods until it follows the start. On a
    // circle, 5.5 to 0.5 becomes 5.5 to about 6.78, running through the seam, and two equal
    // parameters become a full turn.
    if (curve->IsPeriodic()) {
        double period = curve->Period();
        while (t1 <= t0 + 1e-12)
            t1 += period;
    }
    if (t1 <= t0 + 1e-12)
        return fail(KI_bad_end_points, "SCRIBE: the end comes before the start on curve %d", curve_tag);
    WireOrder order;
    // For a minimum body `order` stays empty, and the tests on order.edges below rely on that to
    // tell a first edge from an added one.
    if (b->type == KI_body_wire) {
        TopoDS_Shape shape;
        code = body_shape_copy("SCRIBE", entity, &shape);
        if (code != 0)
            return code;
        if (shape.ShapeType() != TopAbs_WIRE)
            return fail(KI_not_implemented_in_standin, "SCRIBE: body %d holds more than one wire", entity);
        order = order_of(TopoDS::Wire(shape));
        if (!order.edges.empty() && order.first.IsSame(order.last))
            return fail(KI_crossing_vertex, "SCRIBE: the wire of body %d is already closed", entity);
    }
    const double tol = DEFAULT_TOLERANCE * 10;
    // The ends of the new edge: the wire's end vertices where they meet;
    // meeting any other vertex of the wire crosses it there.
    TopoDS_Vertex ends[2];
    const gp_Pnt at[2] = {p, q};
    // An end of the new edge takes over the wire's own vertex where they meet, because sharing the
    // vertex is what connects them. An end that meets neither stays null for now.
    for (int i = 0; i < 2; i++) {
        if (!order.edges.empty() && vertex_distance(order.first, at[i]) < tol)
            ends[i] = order.first;
        else if (!order.edges.empty() && vertex_distance(order.last, at[i]) < tol)
            ends[i] = order.last;
    }
    // Start and end may coincide only for a first edge on a periodic curve, such as a whole
    // circle.
    if (p.Distance(q) < tol && (!order.edges.empty() || !curve->IsPeriodic()))
        return fail(KI_bad_end_points, "SCRIBE: a closed edge needs a closed curve on its own");
    if (!order.edges.empty() && ends[0].IsNull() && ends[1].IsNull())
        return fail(KI_not_implemented_in_standin, "SCRIBE: the edge does not join the wire of body %d at an end",
                    entity);
    BRep_Builder make;
    // Ends that met nothing get new vertices. This must come after the test above, which reads
    // null as not joined.
    for (int i = 0; i < 2; i++)
        if (ends[i].IsNull())
            make.MakeVertex(ends[i], at[i], DEFAULT_TOLERANCE);
    // A closed edge needs one vertex used at both ends. Two vertices at the same place would not
    // be the same to IsSame, and the wire would not count as closed.
    if (p.Distance(q) < tol)
        ends[1] = ends[0];
    BRepBuilderAPI_MakeEdge edge_maker(curve, ends[0], ends[1], t0, t1);
    if (!edge_maker.IsDone())
        return fail(KI_bad_end_points, "SCRIBE: no edge of curve %d between the points", curve_tag);
    TopoDS_Edge edge = edge_maker.Edge();
    // Where the new edge meets the wire other than at the vertices it shares.
    for (const TopoDS_Edge &old : order.edges) {
        // The solutions are the places where the least distance is reached. An old edge that
        // shares a vertex with the new one has distance 0 there, so the solutions are gone through
        // one by one: those at a shared vertex are passed over, and the first other one is an
        // error.
        BRepExtrema_DistShapeShape dist(edge, old);
        if (!dist.IsDone() || dist.Value() > tol)
            continue;
        for (int s = 1; s <= dist.NbSolution(); s++) {
            gp_Pnt hit = dist.PointOnShape1(s);
            bool shared = false;
            for (const TopoDS_Vertex &v : ends)
                for (TopExp_Explorer x(old, TopAbs_VERTEX); x.More(); x.Next())
                    if (v.IsSame(x.Current()) && vertex_distance(v, hit) < tol)
                        shared = true;
            if (shared)
                continue;
            // The kind of error depends on the place: at a vertex of the old edge or an end of the
            // new one it is a vertex crossing, elsewhere an edge crossing.
            bool at_vertex = false;
            for (TopExp_Explorer x(old, TopAbs_VERTEX); x.More(); x.Next())
                if (vertex_distance(TopoDS::Vertex(x.Current()), hit) < tol)
                    at_vertex = true;
            for (const gp_Pnt &e : at)
                if (e.Distance(hit) < tol)
                    at_vertex = true;
            if (at_vertex)
                return fail(KI_crossing_vertex, "SCRIBE: the edge meets the wire of body %d at a vertex", entity);
            return fail(KI_crossing_edge, "SCRIBE: the edge crosses the wire of body %d", entity);
        }
    }
    // The wire in running order: the new edge after the last one, or before
    // the first one (turned to run on from it where needed).
    std::vector<TopoDS_Edge> edges = order.edges;
    // For a wire from A to B, an edge B to C goes at the back and C to A at the front; C to B is
    // reversed and goes at the back, A to C reversed at the front. An edge that joins both ends
    // goes at the back, reversed if it runs from A to B.
    TopoDS_Edge added = edge;
    if (edges.empty()) {
        edges.push_back(added);
    } else if (ends[0].IsSame(order.last)) {
        edges.push_back(added);
    } else if (ends[1].IsSame(order.first)) {
        edges.insert(edges.begin(), added);
    } else if (ends[1].IsSame(order.last)) {
        edges.push_back(TopoDS::Edge(added.Reversed()));
    } else {
        edges.insert(edges.begin(), TopoDS::Edge(added.Reversed()));
    }
    TopoDS_Wire wire;
    make.MakeWire(wire);
    for (const TopoDS_Edge &e : edges)
        make.Add(wire, e);
    WireOrder now = order_of(wire);
    // The wire is closed if the walk reaches all its edges and comes back to its first vertex.
    // Comparing the ends alone would not notice a walk that stopped early.
    bool closed = now.edges.size() == edges.size() && now.first.IsSame(now.last);
    wire.Closed(closed);
    ShapeBody read;
    code = analyse_shape("SCRIBE", wire, &read);
    if (code != 0)
        return code;
    recommit_body(*b, read);
    // Must follow recommit_body, since it reworks the fins of the new records and not those of the
    // old wire.
    if (closed)
        close_wire_body(*b);
    return 0;
}

// The faces of a list, all of one sheet body; their shapes.
int listed_faces(int list_tag, std::vector<TopoDS_Face> *faces, const BodyShape **sheet)
{
    // Goes through the list twice: first to check that the tags are live faces of one body, then
    // to collect the shapes once that body's shape is at hand. `faces` is filled only if the
    // checks pass.
    List *list = nullptr;
    int code = find_list("CRSOFA", list_tag, KI_list_tag, &list);
    if (code != 0)
        return code;
    if (list->ints.empty())
        return fail(KI_bad_parameter, "CRSOFA: the list of faces is empty");
    // 0 stands for no face seen yet; the first face sets the body that the others must match.
    int body = 0;
    for (int f : list->ints) {
        const TagEntry *t = live(f);
        if (t == nullptr)
            return fail(KI_dead_tag, "CRSOFA: tag %d is dead", f);
        if (t->cls != KI_class_face)
            return fail(KI_bad_parameter, "CRSOFA: tag %d is not a face", f);
        if (body != 0 && t->body != body)
            return fail(KI_not_in_same_body, "CRSOFA: the faces are not of one body");
        body = t->body;
    }
    Body *b = nullptr;
    code = find_body("CRSOFA", body, &b);
    if (code != 0)
        return code;
    if (b->type != KI_body_sheet)
        return fail(KI_bad_parameter, "CRSOFA: body %d is not a sheet", body);
    const BodyShape *shape = nullptr;
    BuildFault fault;
    code = body_shape("CRSOFA", *b, &shape, &fault);
    if (code != 0)
        return code;
    // A face's index in its tag entry is also its position in the shape's list of faces.
    for (int f : list->ints)
        faces->push_back(shape->faces.at(live(f)->index));
    *sheet = shape;
    return 0;
}

}  // namespace

extern "C" {

// Builds the cylinder with the library, checks and analyses it, and commits it as a new body.
// `create` runs the steps and takes the new tag through the lambda's pointer.
void CRCYSO(const double point[3], const double direction[3], const double *radius, const double *length, int *body,
            int *ifail)
{
    create("CRCYSO",
           vector_text(point) + " " + vector_text(direction) + " " + real_text(radius) + " " + real_text(length), body,
           ifail, [&](int *tag) {
               gp_Dir d;
               int code = check_position("CRCYSO", "point", point);
               if (code == 0)
                   code = check_direction("CRCYSO", "direction", direction, &d);
               if (code == 0)
                   code = check_radius("CRCYSO", "radius", radius);
               if (code == 0)
                   code = check_radius("CRCYSO", "length", length);
               if (code != 0)
                   return code;
               // radius and length are dereferenced from here on, after check_radius has accepted
               // both.
               if (*radius > SIZE_BOX || *length > 2 * SIZE_BOX)
                   return fail(KI_radius_too_large, "CRCYSO: a cylinder larger than the modelling space");
               // The point is the centre of the base and not of the cylinder: from (0, 0, 0) along
               // +Z a length of 3 covers z from 0 to 3.
               gp_Ax2 axes(gp_Pnt(point[0], point[1], point[2]), d);
               BRepPrimAPI_MakeCylinder maker(axes, *radius, *length);
               TopoDS_Shape solid = outward_solid(maker.Solid());
               if (solid.IsNull())
                   return fail(KI_standin_failure, "CRCYSO: the cylinder is not valid");
               ShapeBody read;
               code = analyse_shape("CRCYSO", wires_in_loop_order(solid), &read);
               if (code != 0)
                   return code;
               // The tag is drawn after the analysis has succeeded, because indexing the session's
               // bodies creates the entry; drawn earlier, a failure would leave an empty body
               // behind.
               int t = new_tag(KI_class_body);
               Body &made = session().bodies[t];
               made.tag = t;
               commit_shape(read, made);
               record_history({t}, nullptr, {});
               *tag = t;
               return 0;
           });
}

// Without ifail there is nowhere to report, so the call does nothing. new_entities is set to 0 and
// stays so even on success.
void SCRIBE(const int *entity, const int *curve, const double start[3], const double end[3], int *new_entities,
            int *ifail)
{
    if (ifail == nullptr)
        return;
    if (new_entities != nullptr)
        *new_entities = 0;
    *ifail =
        run_call("SCRIBE", int_text(entity) + " " + int_text(curve) + " " + vector_text(start) + " " + vector_text(end),
                 [&](const KernelTestAnswer *) {
                     if (entity == nullptr || curve == nullptr)
                         return fail(KI_bad_parameter, "SCRIBE: an argument is missing");
                     return scribe(*entity, *curve, start, end);
                 });
}

// Spins a sheet into a solid or a wire into a sheet, in place: the body keeps its tag and gets new
// records. The faces of the result come back as a list.
void SWIENT(const int *body, const double point[3], const double axis[3], const double *angle, int *new_entities,
            int *ifail)
{
    if (ifail == nullptr)
        return;
    if (new_entities != nullptr)
        *new_entities = 0;
    *ifail =
        run_call("SWIENT", int_text(body) + " " + vector_text(point) + " " + vector_text(axis) + " " + real_text(angle),
                 [&](const KernelTestAnswer *) {
                     if (body == nullptr || angle == nullptr || new_entities == nullptr)
                         return fail(KI_bad_parameter, "SWIENT: an argument is missing");
                     Body *b = nullptr;
                     gp_Dir d;
                     int code = find_sweepable("SWIENT", *body, &b);
                     if (code == 0)
                         code = check_position("SWIENT", "axis point", point);
                     if (code == 0)
                         code = check_direction("SWIENT", "axis", axis, &d);
                     if (code != 0)
                         return code;
                     double a = *angle;
                     // Zero, non-finite values and more than a full turn are refused, with 1e-9
                     // allowed for rounding. An angle within that allowance is cut back to the
                     // full turn below, so the library is never given more than one.
                     if (!std::isfinite(a) || a == 0 || std::fabs(a) > QX_TWO_PI + 1e-9)
                         return fail(KI_bad_angle, "SWIENT: angle %g", a);
                     if (std::fabs(a) > QX_TWO_PI)
                         a = a > 0 ? QX_TWO_PI : -QX_TWO_PI;
                     TopoDS_Shape shape;
                     code = body_shape_copy("SWIENT", *body, &shape);
                     if (code != 0)
                         return code;
                     gp_Ax1 ax(gp_Pnt(point[0], point[1], point[2]), d);
                     // A null shape from spun_disc is no error; it means the general revolution
                     // has to do the work, as it does for a wire.
                     TopoDS_Shape spun = b->type == KI_body_sheet ? spun_disc(shape, ax, a) : TopoDS_Shape();
                     if (spun.IsNull()) {
                         BRepPrimAPI_MakeRevol revol(shape, ax, a, Standard_True);
                         if (!revol.IsDone())
                             return fail(KI_bad_geom_topol, "SWIENT: body %d cannot be spun", *body);
                         spun = revol.Shape();
                     }
                     code = take_result("SWIENT", *b, result_part(spun, b->type));
                     if (code != 0)
                         return code;
                     // Read after the records were replaced, so the list holds all faces of the
                     // spun body, including those that came from the original sheet.
                     std::vector<int> faces;
                     for (const Face &f : b->faces)
                         faces.push_back(f.tag);
                     *new_entities = make_int_list(KI_list_tag, faces);
                     return 0;
                 });
}

// Works like SWIENT along a straight vector, but hands back no list: new_entity is only cleared,
// and may be null.
void SWEENT(const int *body, const double vector[3], int *new_entity, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (new_entity != nullptr)
        *new_entity = 0;
    *ifail = run_call("SWEENT", int_text(body) + " " + vector_text(vector), [&](const KernelTestAnswer *) {
        if (body == nullptr)
            return fail(KI_bad_parameter, "SWEENT: an argument is missing");
        Body *b = nullptr;
        gp_Dir d;
        int code = find_sweepable("SWEENT", *body, &b);
        // The direction is computed just for its check; the sweep uses the vector itself, because
        // its length is the distance swept.
        if (code == 0)
            code = check_direction("SWEENT", "vector", vector, &d);
        if (code != 0)
            return code;
        gp_Vec v(vector[0], vector[1], vector[2]);
        // Vectors that are too short and too long get the same error code.
        if (v.Magnitude() < LEAST_TOLERANCE || v.Magnitude() > 2 * SIZE_BOX)
            return fail(KI_distance_too_large, "SWEENT: a sweep of length %g", v.Magnitude());
        TopoDS_Shape shape;
        code = body_shape_copy("SWEENT", *body, &shape);
        if (code != 0)
            return code;
        BRepPrimAPI_MakePrism prism(shape, v, Standard_True);
        if (!prism.IsDone())
            return fail(KI_bad_geom_topol, "SWEENT: body %d cannot be swept", *body);
        return take_result("SWEENT", *b, result_part(prism.Shape(), b->type));
    });
}

// Sews listed faces of one sheet into a shell and, if it closes, makes a new solid from copies of
// them. The sheet body is left as it is.
void CRSOFA(const int *sheets, const int *option, int *bodies, int *n_bodies, int *states, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (bodies != nullptr)
        *bodies = 0;
    if (n_bodies != nullptr)
        *n_bodies = 0;
    if (states != nullptr)
        *states = 0;
    *ifail = run_call("CRSOFA", int_text(sheets) + " " + int_text(option), [&](const KernelTestAnswer *) {
        if (sheets == nullptr || option == nullptr || bodies == nullptr || n_bodies == nullptr || states == nullptr)
            return fail(KI_bad_parameter, "CRSOFA: an argument is missing");
        if (*option != KI_sheets_to_solid)
            return fail(KI_not_implemented_in_standin, "CRSOFA: option %d", *option);
        std::vector<TopoDS_Face> faces;
        const BodyShape *sheet = nullptr;
        int code = listed_faces(*sheets, &faces, &sheet);
        if (code != 0)
            return code;
        BRep_Builder make;
        TopoDS_Shell shell;
        make.MakeShell(shell);
        for (const TopoDS_Face &f : faces)
            make.Add(shell, f);
        shell.Closed(BRep_Tool::IsClosed(shell));
        TopoDS_Shape solid;
        // The sheet's own edges that a face uses both ways stay edges of the
        // solid, not seams of the library's.
        std::unordered_set<const void *> own_seams;
        // An open shell is not an error. The solid stays null, and the call succeeds with no
        // bodies and the state KI_faces_not_closed.
        if (shell.Closed()) {
            BRepBuilderAPI_MakeSolid maker(shell);
            if (maker.IsDone()) {
                // The copy keeps the new body from sharing shapes with the sheet. The analysis
                // meets the copied edges, so each of the sheet's edges is looked up through the
                // copier before it is noted.
                BRepBuilderAPI_Copy copy(maker.Solid());
                solid = outward_solid(copy.Shape());
                for (const TopoDS_Edge &e : own_seam_edges(*sheet))
                    own_seams.insert(copy.ModifiedShape(e).TShape().get());
            }
        }
        std::vector<int> made;
        // A closed shell whose solid proves invalid also arrives here as null and is reported in
        // the same way as an open one.
        if (!solid.IsNull()) {
            ShapeBody read;
            code = analyse_shape("CRSOFA", wires_in_loop_order(solid), &read, &own_seams);
            if (code != 0)
                return code;
            int t = new_tag(KI_class_body);
            Body &b = session().bodies[t];
            b.tag = t;
            commit_shape(read, b);
            made.push_back(t);
        }
        *bodies = make_int_list(KI_list_tag, made);
        *n_bodies = static_cast<int>(made.size());
        *states = make_int_list(KI_list_integer, {made.empty() ? int(KI_faces_not_closed) : int(KI_solid_made)});
        // Success here means that the question was answered. Whether a solid was made is told by
        // n_bodies, which is 0 or 1, and by the one entry in the states list.
        return 0;
    });
}

}  // extern "C"
