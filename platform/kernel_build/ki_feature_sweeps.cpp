// Swept bodies for features: profiles of curve pieces (or a sheet or wire
// body) extruded, revolved or swept along a guide, tubes along a guide and
// thickened sheets, through the modelling library's prisms, revolutions,
// pipes and thick solids. The profile is never changed.
#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/os/math_constants.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace kernel;

namespace {

const double JOIN_TOLERANCE = 1e-6;  // metres: ends of pieces taken as one point

// The edge of a curve piece: from the foot of `start` to that of `end`,
// the whole curve when it is closed and they coincide.
int piece_edge(const char *routine, const KF_curve_piece_t &piece, TopoDS_Edge *edge)
{
    Geometry *g = nullptr;
    int code = find_geometry(routine, piece.curve, KI_class_curve, &g);
    if (code != 0)
        return code;
    code = check_position(routine, "piece start", piece.start);
    if (code == 0)
        code = check_position(routine, "piece end", piece.end);
    if (code != 0)
        return code;
    Handle(Geom_Curve) c = curve_of(piece.curve);
    gp_Pnt a(piece.start[0], piece.start[1], piece.start[2]), z(piece.end[0], piece.end[1], piece.end[2]);
    double t0 = 0, t1 = 0;
    if (!parameter_on(c, a, &t0) || !parameter_on(c, z, &t1) || c->Value(t0).Distance(a) > JOIN_TOLERANCE ||
        c->Value(t1).Distance(z) > JOIN_TOLERANCE)
        return fail(KI_not_on_edge, "%s: a piece's ends do not lie on curve %d", routine, piece.curve);
    if (c->IsPeriodic()) {
        double period = c->Period();
        while (t1 <= t0 + 1e-12)
            t1 += period;
        if (a.Distance(z) <= JOIN_TOLERANCE)
            t1 = t0 + period;
    } else if (t1 < t0) {
        return fail(KI_bad_end_points, "%s: a piece of curve %d runs against the curve", routine, piece.curve);
    }
    if (std::fabs(t1 - t0) < 1e-12)
        return fail(KI_curve_too_short, "%s: a piece of curve %d has no length", routine, piece.curve);
    BRepBuilderAPI_MakeEdge make(c, t0, t1);
    if (!make.IsDone())
        return fail(KI_bad_curves, "%s: no edge can be made of curve %d", routine, piece.curve);
    *edge = make.Edge();
    return 0;
}

// The edges of curve pieces, each tagged with its curve.
int pieces_edges(const char *routine, int n, const KF_curve_piece_t *pieces, InputShape *in,
                 std::vector<TopoDS_Edge> *edges)
{
    if (n <= 0 || pieces == nullptr)
        return fail(KI_bad_parameter, "%s: no curve pieces given", routine);
    in->consumed = false;
    BRep_Builder make;
    TopoDS_Compound all;
    make.MakeCompound(all);
    for (int i = 0; i < n; i++) {
        TopoDS_Edge e;
        int code = piece_edge(routine, pieces[i], &e);
        if (code != 0)
            return code;
        in->tagged.emplace_back(e, pieces[i].curve);
        edges->push_back(e);
        make.Add(all, e);
    }
    in->shape = all;
    return 0;
}

gp_Pnt middle_of(const TopoDS_Edge &e)
{
    BRepAdaptor_Curve c(e);
    return c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
}

// The planar face bounded by a closed wire, null when it is not planar.
TopoDS_Face wire_face(const TopoDS_Wire &w)
{
    BRepBuilderAPI_MakeFace make(w, Standard_True);
    return make.IsDone() ? make.Face() : TopoDS_Face();
}

double face_area(const TopoDS_Face &f)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(f, props);
    return std::fabs(props.Mass());
}

gp_Dir face_normal(const TopoDS_Face &f)
{
    Handle(Geom_Plane) p = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(f));
    gp_Dir n = p->Pln().Axis().Direction();
    return f.Orientation() == TopAbs_REVERSED ? n.Reversed() : n;
}

// The face's wires in the order their loops had in the profile, so that a
// hole the profile gives before its outer loop comes first in the face
// too, as NX may hand a face's loops. `loops` the profile's loops of the
// face, `rank` the place of each in the profile. The face as it is when a
// wire is not found among them.
TopoDS_Face in_profile_order(const TopoDS_Face &f, const std::vector<TopoDS_Wire> &loops,
                             const std::vector<size_t> &rank)
{
    std::vector<std::pair<size_t, TopoDS_Wire>> wires;
    for (TopoDS_Iterator it(f); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_WIRE)
            return f;
        const TopoDS_Wire w = TopoDS::Wire(it.Value());
        TopExp_Explorer first(w, TopAbs_EDGE);
        size_t at = loops.size();
        for (size_t k = 0; first.More() && k < loops.size() && at == loops.size(); k++)
            for (TopExp_Explorer x(loops[k], TopAbs_EDGE); x.More(); x.Next())
                if (x.Current().IsSame(first.Current())) {
                    at = k;
                    break;
                }
        if (at == loops.size())
            return f;
        wires.push_back({rank[at], w});
    }
    auto by_rank = [](const std::pair<size_t, TopoDS_Wire> &a, const std::pair<size_t, TopoDS_Wire> &b) {
        return a.first < b.first;
    };
    if (std::is_sorted(wires.begin(), wires.end(), by_rank))
        return f;
    std::stable_sort(wires.begin(), wires.end(), by_rank);
    TopoDS_Face out = TopoDS::Face(f.EmptyCopied());
    BRep_Builder builder;
    for (const auto &w : wires)
        builder.Add(out, w.second);
    return out;
}

// Faces of closed wires, a wire inside another a hole in it (an island in a
// hole a face again); or the one open wire. Out: the faces (or the wire),
// each face's loops in the profile's order.
int profile_shapes(const char *routine, const std::vector<TopoDS_Edge> &edges, std::vector<TopoDS_Shape> *out,
                   bool *open)
{
    Handle(TopTools_HSequenceOfShape) loose = new TopTools_HSequenceOfShape(), wires;
    for (const TopoDS_Edge &e : edges)
        loose->Append(e);
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(loose, JOIN_TOLERANCE, Standard_False, wires);
    std::vector<TopoDS_Wire> closed;
    *open = false;
    for (int i = 1; i <= wires->Length(); i++) {
        TopoDS_Wire w = TopoDS::Wire(wires->Value(i));
        if (BRep_Tool::IsClosed(w))
            closed.push_back(w);
        else
            *open = true;
    }
    if (*open) {
        if (wires->Length() != 1)
            return fail(KI_not_implemented_in_standin, "%s: a profile of open chains and loops is not served", routine);
        out->push_back(wires->Value(1));
        return 0;
    }
    std::vector<TopoDS_Face> faces;
    std::vector<double> areas;
    for (const TopoDS_Wire &w : closed) {
        TopoDS_Face f = wire_face(w);
        if (f.IsNull() || Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(f)).IsNull())
            return fail(KI_face_not_planar, "%s: a loop of the profile is not planar", routine);
        faces.push_back(f);
        areas.push_back(face_area(f));
    }
    // Nesting: each loop's depth is the number of larger loops holding it.
    size_t n = faces.size();
    std::vector<int> depth(n, 0), parent(n, -1);
    for (size_t i = 0; i < n; i++) {
        gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(TopExp_Explorer(closed[i], TopAbs_EDGE).Current())));
        for (size_t j = 0; j < n; j++) {
            if (j == i || areas[j] <= areas[i])
                continue;
            BRepClass_FaceClassifier in(faces[j], p, JOIN_TOLERANCE);
            if (in.State() == TopAbs_IN) {
                depth[i]++;
                if (parent[i] < 0 || areas[j] < areas[parent[i]])
                    parent[i] = static_cast<int>(j);
            }
        }
    }
    for (size_t i = 0; i < n; i++) {
        if (depth[i] % 2 != 0)
            continue;
        std::vector<TopoDS_Wire> holes, loops = {closed[i]};
        std::vector<size_t> rank = {i};
        gp_Dir normal = face_normal(faces[i]);
        for (size_t j = 0; j < n; j++) {
            if (parent[j] != static_cast<int>(i) || depth[j] % 2 == 0)
                continue;
            loops.push_back(closed[j]);
            rank.push_back(j);
            TopoDS_Wire hole = closed[j];
            // A hole runs the other way round about the face's normal.
            if (face_normal(faces[j]).Dot(normal) > 0)
                hole.Reverse();
            holes.push_back(hole);
        }
        if (holes.empty()) {
            out->push_back(faces[i]);
            continue;
        }
        BRepBuilderAPI_MakeFace make(faces[i]);
        for (const TopoDS_Wire &hole : holes)
            make.Add(hole);
        if (!make.IsDone())
            return fail(KI_unsuitable_loop, "%s: the loops of the profile make no face", routine);
        ShapeFix_Face fix(make.Face());
        fix.FixOrientation();
        fix.Perform();
        out->push_back(in_profile_order(fix.Face(), loops, rank));
    }
    return 0;
}

// An open chain whose two ends lie on the axis closes along it: a whole turn
// of it encloses a solid. The face of the chain and the axis segment, or
// null when the chain does not end on the axis or makes no planar face.
TopoDS_Face closed_on_axis(const TopoDS_Shape &chain, const gp_Ax1 &axis)
{
    if (chain.ShapeType() != TopAbs_WIRE)
        return TopoDS_Face();
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Wire(chain), first, last);
    if (first.IsNull() || last.IsNull())
        return TopoDS_Face();
    const gp_Pnt a = BRep_Tool::Pnt(first), b = BRep_Tool::Pnt(last);
    const gp_Lin line(axis);
    if (line.Distance(a) > JOIN_TOLERANCE || line.Distance(b) > JOIN_TOLERANCE || a.Distance(b) <= JOIN_TOLERANCE)
        return TopoDS_Face();
    BRepBuilderAPI_MakeWire wire(TopoDS::Wire(chain));
    wire.Add(BRepBuilderAPI_MakeEdge(last, first).Edge());
    return wire.IsDone() ? wire_face(wire.Wire()) : TopoDS_Face();
}

// A profile as shapes to sweep: faces of closed loops or one open wire, and
// the input they came from (its tags for the history).
int profile_of(const char *routine, const KF_profile_t *profile, InputShape *in, std::vector<TopoDS_Shape> *shapes,
               bool *open)
{
    if (profile == nullptr)
        return fail(KI_bad_parameter, "%s: no profile given", routine);
    std::vector<TopoDS_Edge> edges;
    if (profile->body != 0) {
        Body *b = nullptr;
        int code = find_body(routine, profile->body, &b);
        if (code != 0)
            return code;
        if (b->type != KI_body_sheet && b->type != KI_body_wire)
            return fail(KI_bad_parameter, "%s: profile body %d is not a sheet or wire", routine, profile->body);
        code = input_copy(routine, profile->body, in);
        if (code != 0)
            return code;
        in->consumed = false;
        if (b->type == KI_body_sheet) {
            *open = false;
            for (TopExp_Explorer x(in->shape, TopAbs_FACE); x.More(); x.Next())
                shapes->push_back(x.Current());
            return 0;
        }
        for (TopExp_Explorer x(in->shape, TopAbs_EDGE); x.More(); x.Next())
            edges.push_back(TopoDS::Edge(x.Current()));
    } else {
        int code = pieces_edges(routine, profile->n_pieces, profile->pieces, in, &edges);
        if (code != 0)
            return code;
    }
    int code = profile_shapes(routine, edges, shapes, open);
    if (code != 0)
        return code;
    // Joining the pieces into loops makes new edges: each takes the tag of
    // the piece it lies on.
    std::vector<std::pair<TopoDS_Shape, int>> joined;
    for (const TopoDS_Shape &s : *shapes)
        for (TopExp_Explorer x(s, TopAbs_EDGE); x.More(); x.Next()) {
            gp_Pnt mid = middle_of(TopoDS::Edge(x.Current()));
            for (const auto &[sub, tag] : in->tagged)
                if (sub.ShapeType() == TopAbs_EDGE && middle_of(TopoDS::Edge(sub)).Distance(mid) <= JOIN_TOLERANCE) {
                    joined.emplace_back(x.Current(), tag);
                    break;
                }
        }
    in->tagged = joined;
    return 0;
}

TopoDS_Shape compound_of(const std::vector<TopoDS_Shape> &shapes)
{
    BRep_Builder make;
    TopoDS_Compound all;
    make.MakeCompound(all);
    for (const TopoDS_Shape &s : shapes)
        make.Add(all, s);
    return all;
}

// The guide as one wire of curve pieces joined end to end.
int guide_wire(const char *routine, int n, const KF_curve_piece_t *guide, InputShape *in, TopoDS_Wire *wire)
{
    std::vector<TopoDS_Edge> edges;
    int code = pieces_edges(routine, n, guide, in, &edges);
    if (code != 0)
        return code;
    Handle(TopTools_HSequenceOfShape) loose = new TopTools_HSequenceOfShape(), wires;
    for (const TopoDS_Edge &e : edges)
        loose->Append(e);
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(loose, JOIN_TOLERANCE, Standard_False, wires);
    if (wires->Length() != 1)
        return fail(KI_bad_curves, "%s: the guide's pieces do not join end to end", routine);
    *wire = TopoDS::Wire(wires->Value(1));
    return 0;
}

// The profile as moved into its place, so that the history follows it.
InputShape moved_by(const InputShape &in, BRepBuilderAPI_Transform &placed)
{
    InputShape moved;
    moved.consumed = in.consumed;
    moved.shape = placed.Shape();
    for (const auto &[sub, tag] : in.tagged)
        moved.tagged.emplace_back(placed.ModifiedShape(sub), tag);
    return moved;
}

// The shortest edge of a profile (metres) the pipe maker is handed, in its
// own units: the library crashed (a fault inside the maker's constructor,
// which no handler catches) on a rectangle's edge or a tube's bore below
// some 1e-4 of them, swept in metres, and survived 2e-4 at every span
// tried. Twice that is kept as a margin.
const double LEAST_PIPE_EDGE = 4e-4;

// The length of the shortest edge of a shape (metres), collapsed edges
// apart.
double shortest_edge(const TopoDS_Shape &shape)
{
    double least = HUGE_VAL;
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge &e = TopoDS::Edge(x.Current());
        if (!BRep_Tool::Degenerated(e))
            least = std::min(least, GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(e)));
    }
    return least;
}

// Whether the guide is one straight piece; its ends along it.
bool straight_guide(const TopoDS_Wire &spine, gp_Pnt *from, gp_Pnt *to)
{
    int n = 0;
    TopoDS_Edge only;
    for (TopExp_Explorer x(spine, TopAbs_EDGE); x.More(); x.Next(), n++)
        only = TopoDS::Edge(x.Current());
    if (n != 1 || BRepAdaptor_Curve(only).GetType() != GeomAbs_Line)
        return false;
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(spine, v0, v1);
    if (v0.IsNull() || v1.IsNull())
        return false;
    *from = BRep_Tool::Pnt(v0);
    *to = BRep_Tool::Pnt(v1);
    return from->Distance(*to) > LEAST_TOLERANCE;
}

// The pipe of a profile along a spine, handed to `commit` (in metres) with
// its history. A profile whose shortest length (`shortest`, metres: an
// edge, a bore, a wall) is below what the maker is given safely at the
// inputs' own size is swept in a frame scaled up to FITTED_SPAN; one that
// stays below even there is refused before the maker sees it. A failure
// the maker raises, in its constructor (where it builds) or after, is
// answered with its text.
int pipe_of(const char *routine, const TopoDS_Wire &spine, const TopoDS_Shape &profile, double shortest,
            const std::function<int(const TopoDS_Shape &, BRepBuilderAPI_MakeShape *)> &commit)
{
    double factor = 1;
    if (shortest < LEAST_PIPE_EDGE) {
        factor = fitting_scale({spine, profile});
        if (shortest * factor < LEAST_PIPE_EDGE)
            return fail(KI_bad_parameter,
                        "%s: the profile's smallest size %g m is below %g m, the least a sweep along this guide "
                        "resolves",
                        routine, shortest, LEAST_PIPE_EDGE / factor);
    }
    ScaledCopy scaled_spine, scaled_profile;
    if (factor != 1) {
        scaled_spine = scaled_input(spine, factor);
        scaled_profile = scaled_input(profile, factor);
    }
    std::unique_ptr<BRepOffsetAPI_MakePipe> pipe;
    try {
        if (factor != 1)
            pipe.reset(new BRepOffsetAPI_MakePipe(TopoDS::Wire(scaled_spine.shape), scaled_profile.shape));
        else
            pipe.reset(new BRepOffsetAPI_MakePipe(spine, profile));
        pipe->Build();
    } catch (const Standard_Failure &e) {
        return fail(KI_standin_failure, "%s: the sweep along the guide failed: %s", routine,
                    e.GetMessageString() && *e.GetMessageString() ? e.GetMessageString() : e.DynamicType()->Name());
    }
    if (!pipe->IsDone())
        return fail(KI_standin_failure, "%s: the sweep along the guide failed", routine);
    if (factor == 1)
        return commit(pipe->Shape(), pipe.get());
    ScaledCopy result = scaled_back(pipe->Shape(), factor);
    ScaledHistory history(*pipe, {&scaled_profile, &scaled_spine}, result);
    return commit(result.shape, &history);
}

// Runs a function that makes bodies: outputs zeroed, journaled.
int making(const char *routine, const std::string &arguments, int *n, int **array,
           const std::function<int(std::vector<int> *)> &work)
{
    if (n != nullptr)
        *n = 0;
    if (array != nullptr)
        *array = nullptr;
    return run_call(routine, arguments, [&](const KernelTestAnswer *) {
        if (n == nullptr || array == nullptr)
            return fail(KI_bad_parameter, "%s: no place for the bodies", routine);
        std::vector<int> made;
        int code = work(&made);
        if (code != 0)
            return code;
        return hand_out_tags(made, n, array);
    });
}

int body_type_of(bool open)
{
    return open ? KI_body_sheet : KI_body_solid;
}

// Whether a solid of the result encloses nothing: swept along a guide in
// the profile's own plane, the library's pipe is a flat solid of no volume
// that its checker passes. A solid thinner than ten tolerances (its volume
// below its area times that) is no body.
bool encloses_nothing(const TopoDS_Shape &made)
{
    for (TopExp_Explorer x(made, TopAbs_SOLID); x.More(); x.Next()) {
        GProp_GProps volume, area;
        BRepGProp::VolumeProperties(x.Current(), volume);
        BRepGProp::SurfaceProperties(x.Current(), area);
        if (std::fabs(volume.Mass()) <= area.Mass() * 10 * DEFAULT_TOLERANCE)
            return true;
    }
    return false;
}

// A tapered extrusion of one face without holes: ruled between its loop
// offset at the two ends.
int tapered(const char *routine, const TopoDS_Face &face, const gp_Vec &along, double start, double end, double taper,
            TopoDS_Shape *out)
{
    TopoDS_Wire outer;
    int loops = 0;
    for (TopExp_Explorer x(face, TopAbs_WIRE); x.More(); x.Next(), loops++)
        outer = TopoDS::Wire(x.Current());
    if (loops != 1)
        return fail(KI_not_implemented_in_standin, "%s: a tapered extrusion of a profile with holes is not served",
                    routine);
    if (std::fabs(face_normal(face).Dot(gp_Dir(along))) < 1 - 1e-9)
        return fail(KI_not_implemented_in_standin,
                    "%s: a tapered extrusion not square to its profile's plane is not served", routine);
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
    for (double d : {start, end}) {
        double inward = d * std::tan(taper);
        TopoDS_Wire w = outer;
        if (std::fabs(inward) > 1e-12) {
            BRepOffsetAPI_MakeOffset offset(face, GeomAbs_Intersection);
            offset.Perform(-inward);
            if (!offset.IsDone())
                return fail(KI_bad_thickness, "%s: the taper closes the profile", routine);
            TopExp_Explorer x(offset.Shape(), TopAbs_WIRE);
            if (!x.More())
                return fail(KI_bad_thickness, "%s: the taper closes the profile", routine);
            w = TopoDS::Wire(x.Current());
        }
        gp_Trsf move;
        move.SetTranslation(along * d);
        loft.AddWire(TopoDS::Wire(BRepBuilderAPI_Transform(w, move, Standard_True).Shape()));
    }
    loft.Build();
    if (!loft.IsDone())
        return fail(KI_standin_failure, "%s: the tapered extrusion failed", routine);
    *out = loft.Shape();
    return 0;
}

}  // namespace

extern "C" {

int KF_extrude(const KF_profile_t *profile, const double direction[3], double start, double end, double taper,
               int *n_bodies, int **bodies)
{
    return making("KF_extrude",
                  vector_text(direction) + " " + real_text(&start) + " " + real_text(&end) + " " + real_text(&taper),
                  n_bodies, bodies, [&](std::vector<int> *made) {
                      gp_Dir d;
                      int code = check_direction("KF_extrude", "direction", direction, &d);
                      if (code != 0)
                          return code;
                      if (!std::isfinite(start) || !std::isfinite(end) || end - start <= LEAST_TOLERANCE ||
                          std::fabs(start) > 2 * SIZE_BOX || std::fabs(end) > 2 * SIZE_BOX)
                          return fail(KI_bad_parameter, "KF_extrude: limits %g to %g", start, end);
                      if (!std::isfinite(taper) || std::fabs(taper) >= QX_PI / 2)
                          return fail(KI_bad_angle, "KF_extrude: taper %g", taper);
                      InputShape in;
                      std::vector<TopoDS_Shape> shapes;
                      bool open = false;
                      code = profile_of("KF_extrude", profile, &in, &shapes, &open);
                      if (code != 0)
                          return code;
                      gp_Vec along(d);
                      if (std::fabs(taper) > 1e-12) {
                          if (open)
                              return fail(KI_not_implemented_in_standin,
                                          "KF_extrude: a tapered extrusion of an open profile is not served");
                          std::vector<TopoDS_Shape> solids;
                          for (const TopoDS_Shape &s : shapes) {
                              TopoDS_Shape one;
                              code = tapered("KF_extrude", TopoDS::Face(s), along, start, end, taper, &one);
                              if (code != 0)
                                  return code;
                              solids.push_back(one);
                          }
                          return commit_made("KF_extrude", compound_of(solids), KI_body_solid, nullptr, {&in}, made);
                      }
                      gp_Trsf move;
                      move.SetTranslation(along * start);
                      BRepBuilderAPI_Transform placed(compound_of(shapes), move, Standard_True);
                      BRepPrimAPI_MakePrism prism(placed.Shape(), along * (end - start), Standard_True);
                      if (!prism.IsDone())
                          return fail(KI_standin_failure, "KF_extrude: the extrusion failed");
                      InputShape moved = moved_by(in, placed);
                      return commit_made("KF_extrude", prism.Shape(), body_type_of(open), &prism, {&moved}, made);
                  });
}

int KF_revolve(const KF_profile_t *profile, const double point[3], const double axis[3], double start_angle,
               double end_angle, int *n_bodies, int **bodies)
{
    return making(
        "KF_revolve",
        vector_text(point) + " " + vector_text(axis) + " " + real_text(&start_angle) + " " + real_text(&end_angle),
        n_bodies, bodies, [&](std::vector<int> *made) {
            gp_Dir d;
            int code = check_position("KF_revolve", "axis point", point);
            if (code == 0)
                code = check_direction("KF_revolve", "axis", axis, &d);
            if (code != 0)
                return code;
            double span = end_angle - start_angle;
            if (!std::isfinite(span) || span <= 1e-12 || span > 2 * QX_PI + 1e-9)
                return fail(KI_bad_angle, "KF_revolve: angles %g to %g", start_angle, end_angle);
            InputShape in;
            std::vector<TopoDS_Shape> shapes;
            bool open = false;
            code = profile_of("KF_revolve", profile, &in, &shapes, &open);
            if (code != 0)
                return code;
            gp_Ax1 line(gp_Pnt(point[0], point[1], point[2]), d);
            if (open && span >= 2 * QX_PI - 1e-9 && shapes.size() == 1) {
                const TopoDS_Face face = closed_on_axis(shapes[0], line);
                if (!face.IsNull()) {
                    shapes[0] = face;
                    open = false;
                }
            }
            gp_Trsf turn;
            turn.SetRotation(line, start_angle);
            BRepBuilderAPI_Transform placed(compound_of(shapes), turn, Standard_True);
            bool whole = span >= 2 * QX_PI - 1e-9;
            std::unique_ptr<BRepPrimAPI_MakeRevol> made_revol(
                whole ? new BRepPrimAPI_MakeRevol(placed.Shape(), line, Standard_True)
                      : new BRepPrimAPI_MakeRevol(placed.Shape(), line, span, Standard_True));
            BRepPrimAPI_MakeRevol &revol = *made_revol;
            if (!revol.IsDone())
                return fail(KI_standin_failure, "KF_revolve: the revolution failed");
            InputShape moved = moved_by(in, placed);
            return commit_made("KF_revolve", revol.Shape(), body_type_of(open), &revol, {&moved}, made);
        });
}

int KF_sweep(const KF_profile_t *profile, int n_guide, const KF_curve_piece_t guide[], int *n_bodies, int **bodies)
{
    return making("KF_sweep", std::to_string(n_guide), n_bodies, bodies, [&](std::vector<int> *made) {
        InputShape in, path;
        std::vector<TopoDS_Shape> shapes;
        bool open = false;
        int code = profile_of("KF_sweep", profile, &in, &shapes, &open);
        if (code != 0)
            return code;
        TopoDS_Wire spine;
        code = guide_wire("KF_sweep", n_guide, guide, &path, &spine);
        if (code != 0)
            return code;
        // The pipe sweeps the profile's faces (holes and all) together.
        TopoDS_Shape swept = compound_of(shapes);
        auto commit = [&](const TopoDS_Shape &result, BRepBuilderAPI_MakeShape *history) {
            if (!open && encloses_nothing(result))
                return fail(KI_invalid_bodies,
                            "KF_sweep: the sweep encloses no volume (the guide runs in the profile's plane)");
            return commit_made("KF_sweep", result, body_type_of(open), history, {&in, &path}, made);
        };
        // Along one straight piece the sweep is the extrusion by it, which
        // the library makes exactly at every size.
        gp_Pnt from, to;
        if (straight_guide(spine, &from, &to)) {
            gp_Dir along(gp_Vec(from, to));
            for (const TopoDS_Shape &s : shapes) {
                Handle(Geom_Plane) plane = s.ShapeType() == TopAbs_FACE
                                               ? Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(s)))
                                               : Handle(Geom_Plane)();
                if (!open && !plane.IsNull() && std::fabs(plane->Pln().Axis().Direction().Dot(along)) < 1e-9)
                    return fail(KI_invalid_bodies,
                                "KF_sweep: the sweep encloses no volume (the guide runs in the profile's plane)");
            }
            BRepPrimAPI_MakePrism prism(swept, gp_Vec(from, to), Standard_True);
            if (!prism.IsDone())
                return fail(KI_standin_failure, "KF_sweep: the extrusion along the guide failed");
            return commit(prism.Shape(), &prism);
        }
        return pipe_of("KF_sweep", spine, swept, shortest_edge(swept), commit);
    });
}

int KF_make_tube(int n_guide, const KF_curve_piece_t guide[], double outer_diameter, double inner_diameter, int *body)
{
    if (body != nullptr)
        *body = 0;
    return run_call(
        "KF_make_tube", std::to_string(n_guide) + " " + real_text(&outer_diameter) + " " + real_text(&inner_diameter),
        [&](const KernelTestAnswer *) {
            if (body == nullptr)
                return fail(KI_bad_parameter, "KF_make_tube: no place for the body");
            if (!std::isfinite(outer_diameter) || !std::isfinite(inner_diameter) || outer_diameter <= LEAST_TOLERANCE ||
                inner_diameter < 0 || inner_diameter >= outer_diameter - LEAST_TOLERANCE ||
                outer_diameter > 2 * SIZE_BOX)
                return fail(KI_bad_parameter, "KF_make_tube: diameters %g and %g", outer_diameter, inner_diameter);
            InputShape path;
            TopoDS_Wire spine;
            int code = guide_wire("KF_make_tube", n_guide, guide, &path, &spine);
            if (code != 0)
                return code;
            // A tube whose radius reaches the axis of a bend of its guide
            // cannot be a solid: the library made it a body its own checker
            // faults (one face, one edge, no volume).
            int piece = 0;
            for (TopExp_Explorer x(spine, TopAbs_EDGE); x.More(); x.Next(), piece++) {
                BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
                if (c.GetType() == GeomAbs_Circle && outer_diameter >= 2 * c.Circle().Radius() * (1 - 1e-9))
                    return fail(KI_radius_too_large,
                                "KF_make_tube: the tube's diameter %g m reaches twice the bend radius %g m of guide "
                                "piece %d",
                                outer_diameter, c.Circle().Radius(), piece + 1);
            }
            // The ring square to the guide at its start.
            TopExp_Explorer first(spine, TopAbs_EDGE);
            TopoDS_Vertex v0, v1;
            TopExp::Vertices(spine, v0, v1);
            gp_Pnt at = BRep_Tool::Pnt(v0);
            gp_Vec tangent;
            bool found = false;
            for (TopExp_Explorer x(spine, TopAbs_EDGE); x.More() && !found; x.Next()) {
                BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
                for (double t : {c.FirstParameter(), c.LastParameter()}) {
                    gp_Pnt p;
                    gp_Vec d1;
                    c.D1(t, p, d1);
                    if (p.Distance(at) <= JOIN_TOLERANCE && d1.Magnitude() > 1e-12) {
                        tangent = t == c.FirstParameter() ? d1 : -d1;
                        // Along the wire: away from its start.
                        if (x.Current().Orientation() == TopAbs_REVERSED)
                            tangent.Reverse();
                        found = true;
                        break;
                    }
                }
            }
            if (!found)
                return fail(KI_bad_curves, "KF_make_tube: the guide has no tangent at its start");
            gp_Ax2 frame(at, gp_Dir(tangent));
            TopoDS_Wire outer =
                BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(frame, outer_diameter / 2)).Edge()).Wire();
            BRepBuilderAPI_MakeFace ring(outer, Standard_True);
            if (inner_diameter > 0) {
                TopoDS_Wire inner =
                    BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(frame, inner_diameter / 2)).Edge()).Wire();
                inner.Reverse();
                ring.Add(inner);
            }
            if (!ring.IsDone())
                return fail(KI_standin_failure, "KF_make_tube: the ring could not be made");
            // The tube's smallest size: its bore, its wall, its outer ring.
            double shortest = std::min(outer_diameter, (outer_diameter - inner_diameter) / 2);
            if (inner_diameter > 0)
                shortest = std::min(shortest, inner_diameter);
            return pipe_of("KF_make_tube", spine, ring.Face(), shortest,
                           [&](const TopoDS_Shape &result, BRepBuilderAPI_MakeShape *) {
                               return commit_one("KF_make_tube", result, KI_body_solid, nullptr, {&path}, body);
                           });
        });
}

int KF_thicken(int sheet, double first, double second, int *body)
{
    if (body != nullptr)
        *body = 0;
    return run_call(
        "KF_thicken", std::to_string(sheet) + " " + real_text(&first) + " " + real_text(&second),
        [&](const KernelTestAnswer *) {
            if (body == nullptr)
                return fail(KI_bad_parameter, "KF_thicken: no place for the body");
            Body *b = nullptr;
            int code = find_body("KF_thicken", sheet, &b);
            if (code != 0)
                return code;
            if (b->type != KI_body_sheet)
                return fail(KI_bad_parameter, "KF_thicken: body %d is not a sheet", sheet);
            if (!std::isfinite(first) || !std::isfinite(second) || std::fabs(second - first) < LEAST_TOLERANCE ||
                std::fabs(first) > SIZE_BOX || std::fabs(second) > SIZE_BOX)
                return fail(KI_bad_thickness, "KF_thicken: offsets %g and %g", first, second);
            InputShape in;
            code = input_copy("KF_thicken", sheet, &in);
            if (code != 0)
                return code;
            in.consumed = false;
            TopoDS_Shape base = in.shape;
            if (std::fabs(first) >= LEAST_TOLERANCE) {
                BRepOffsetAPI_MakeOffsetShape offset;
                offset.PerformBySimple(base, first);
                if (!offset.IsDone())
                    return fail(KI_bad_thickness, "KF_thicken: sheet %d cannot be offset by %g", sheet, first);
                base = offset.Shape();
            }
            BRepOffsetAPI_MakeThickSolid thick;
            thick.MakeThickSolidBySimple(base, second - first);
            if (!thick.IsDone())
                return fail(KI_bad_thickness, "KF_thicken: sheet %d cannot be thickened", sheet);
            // The history runs from the sheet when it is thickened as it lies.
            BRepBuilderAPI_MakeShape *history = base.IsSame(in.shape) ? &thick : nullptr;
            return commit_one("KF_thicken", thick.Shape(), KI_body_solid, history, {&in}, body);
        });
}

}  // extern "C"
