// CHCKEN: a body checked by the modelling library's analyser, its findings
// given as the kernel's fault tokens on the entities they concern.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_check.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kernel;

namespace {

struct Found {
    int token;
    int entity;
    bool has_position;
    gp_Pnt position;
};

struct Faults {
    std::vector<Found> list;
    void add(int token, int entity, const gp_Pnt *position)
    {
        for (const Found &f : list)
            if (f.token == token && f.entity == entity)
                return;
        Found f{token, entity, position != nullptr, position ? *position : gp_Pnt()};
        list.push_back(f);
    }
};

// The tag of the first face of the body that uses an edge.
int face_of_edge(const Body &b, const BodyShape &shape, const TopoDS_Shape &edge)
{
    int tag = shape.tag_of(edge);
    const TagEntry *e = live(tag);
    if (e == nullptr)
        return tag;
    if (e->cls != KI_class_edge)
        return tag;  // a seam of the stand-in answers for its face
    const Edge &record = b.edges[e->index];
    if (record.fins.empty())
        return b.tag;
    return b.faces[b.loops[b.fins[record.fins[0]].loop].face].tag;
}

// The tag of the face a sub-shape concerns: the face itself, the face of a
// loop, the first face of an edge.
int face_tag_of(const Body &b, const BodyShape &shape, const TopoDS_Shape &s)
{
    int tag = shape.tag_of(s);
    const TagEntry *e = live(tag);
    if (e == nullptr || e->body != b.tag)
        return tag;
    if (e->cls == KI_class_loop)
        return b.faces[b.loops[e->index].face].tag;
    if (e->cls == KI_class_edge)
        return face_of_edge(b, shape, s);
    return tag;
}

gp_Pnt middle_of(const TopoDS_Edge &edge)
{
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    return c.IsNull() ? gp_Pnt() : c->Value(0.5 * (f + l));
}

// One status of the analyser, on `shape` and, where the status concerns it
// in a context, `context`.
void translate(const Body &b, const BodyShape &bs, BRepCheck_Status status, const TopoDS_Shape &shape,
               const TopoDS_Shape *context, Faults *out)
{
    if (status == BRepCheck_NoError)
        return;
    TopAbs_ShapeEnum kind = shape.ShapeType();
    int own = bs.tag_of(shape);
    int ctx = context != nullptr ? bs.tag_of(*context) : 0;
    gp_Pnt where;
    const gp_Pnt *at = nullptr;
    if (kind == TopAbs_VERTEX) {
        where = BRep_Tool::Pnt(TopoDS::Vertex(shape));
        at = &where;
    } else if (kind == TopAbs_EDGE) {
        where = middle_of(TopoDS::Edge(shape));
        at = &where;
    }
    switch (status) {
    case BRepCheck_InvalidPointOnCurve:
        out->add(KI_fault_vertex_not_on_curve, context && context->ShapeType() == TopAbs_EDGE ? ctx : own, at);
        return;
    case BRepCheck_InvalidPointOnCurveOnSurface:
        out->add(KI_fault_vertex_not_on_surface,
                 context && context->ShapeType() == TopAbs_EDGE ? face_of_edge(b, bs, *context) : ctx, at);
        return;
    case BRepCheck_InvalidPointOnSurface:
        out->add(KI_fault_vertex_not_on_surface, ctx != 0 ? ctx : own, at);
        return;
    case BRepCheck_InvalidCurveOnSurface:
    case BRepCheck_InvalidCurveOnClosedSurface:
    case BRepCheck_InvalidSameParameterFlag:
    case BRepCheck_InvalidSameRangeFlag:
    case BRepCheck_NoCurveOnSurface:
        out->add(KI_fault_edge_not_on_surface,
                 ctx != 0              ? ctx
                 : kind == TopAbs_EDGE ? face_of_edge(b, bs, shape)
                                       : own,
                 at);
        return;
    case BRepCheck_InvalidDegeneratedFlag:
        out->add(KI_fault_degenerate, own, at);
        return;
    case BRepCheck_No3DCurve:
    case BRepCheck_NoSurface:
    case BRepCheck_InvalidRange:
    case BRepCheck_InvalidToleranceValue:
        out->add(KI_fault_invalid_geometry, own, at);
        return;
    case BRepCheck_SelfIntersectingWire:
    case BRepCheck_IntersectingWires:
        out->add(KI_fault_self_intersecting, face_tag_of(b, bs, context ? *context : shape), nullptr);
        return;
    default:
        break;
    }
    // Shell and solid statuses concern the shell; the rest the loops of a face.
    if (kind == TopAbs_SHELL || kind == TopAbs_SOLID ||
        (context != nullptr && (context->ShapeType() == TopAbs_SHELL || context->ShapeType() == TopAbs_SOLID))) {
        int shell = kind == TopAbs_SHELL ? own : (context && context->ShapeType() == TopAbs_SHELL ? ctx : b.tag);
        out->add(KI_fault_shell, shell, nullptr);
        return;
    }
    bool in_face = context != nullptr && context->ShapeType() == TopAbs_FACE;
    out->add(KI_fault_loops_inconsistent, face_tag_of(b, bs, in_face ? *context : shape), nullptr);
}

// The share of a body's span that the least tolerance the check judges it
// by keeps at most: the session's default (1e-7 m) is that share of a body
// 0.1 mm across, the size below which the solid converter judges solids
// by their size. Larger bodies are judged at the default as before (sound
// millimetre bodies whose free-form edges lie some 1e-8 m off their faces,
// a cone and a capped tube on B-surfaces, are judged as the library keeps
// them); smaller ones at that share of their size, never below the
// library's least in their scaled frame.
const double JUDGED_SHARE = 1e-3;

// The least tolerance (metres) the check judges a body spanning `span`
// metres by, judged in the frame scaled by `factor`.
double judged_floor(double span, double factor)
{
    return std::max(Precision::Confusion() / factor, std::min(DEFAULT_TOLERANCE, JUDGED_SHARE * span));
}

// The tolerance (metres) the check judges an edge's, vertex's or face's
// geometry by: the tolerance it was given where one was set (`set` above
// 0, or an entity without a record of its own); where none was (a body
// keeps the session's default 1e-7 m only because every body does), the
// body's judged floor. Judged at the default, a corner 5e-8 m off its
// edges and faces passed on a body of 1e-6 m, a twentieth of its size.
double judged_tolerance(const TopoDS_Shape &s, double set, bool has_record, double floor)
{
    double own = s.ShapeType() == TopAbs_VERTEX ? BRep_Tool::Tolerance(TopoDS::Vertex(s))
                 : s.ShapeType() == TopAbs_EDGE ? BRep_Tool::Tolerance(TopoDS::Edge(s))
                                                : BRep_Tool::Tolerance(TopoDS::Face(s));
    if ((has_record && set > 0) || (!has_record && s.ShapeType() != TopAbs_FACE))
        return own;
    return std::min(own, floor);
}

// The body's shape as the check judges it: a copy scaled by the body's
// fitting scale, its tolerances those judged (scaled alike), and the way
// back from the copy's sub-shapes to the body's. The analyser compares
// lengths with its own fixed least (1e-7 in the shape's units) beside the
// shape's tolerances; in the scaled frame that least is as fine for a body
// of a micrometre as for one of metres.
struct Judged {
    double factor = 1;
    double floor = DEFAULT_TOLERANCE;  // metres, see judged_floor
    TopoDS_Shape shape;
    TopTools_DataMapOfShapeShape original;  // the copy's sub-shape -> the body's
    const TopoDS_Shape &back(const TopoDS_Shape &s) const
    {
        const TopoDS_Shape *found = original.Seek(s);
        return found != nullptr ? *found : s;
    }
};

void set_tolerance(const TopoDS_Shape &s, double tolerance)
{
    if (s.ShapeType() == TopAbs_VERTEX)
        Handle(BRep_TVertex)::DownCast(s.TShape())->Tolerance(tolerance);
    else if (s.ShapeType() == TopAbs_EDGE)
        Handle(BRep_TEdge)::DownCast(s.TShape())->Tolerance(tolerance);
    else if (s.ShapeType() == TopAbs_FACE)
        Handle(BRep_TFace)::DownCast(s.TShape())->Tolerance(tolerance);
}

void judged_shape(const Body &b, const BodyShape &bs, Judged *out)
{
    out->shape = bs.shape;
    // A body of 0.1 mm or more is judged on its own shape, as before: the
    // copy would cost every check of an ordinary part and judge it alike.
    Bnd_Box box;
    BRepBndLib::Add(bs.shape, box);
    const double span = box.IsVoid() ? 0 : std::sqrt(box.SquareExtent());  // metres
    if (!(span > 0) || JUDGED_SHARE * span >= DEFAULT_TOLERANCE)
        return;
    out->factor = fitting_scale({bs.shape});
    if (out->factor == 1)
        return;
    out->floor = judged_floor(span, out->factor);
    gp_Trsf scale;
    scale.SetScale(gp_Pnt(0, 0, 0), out->factor);
    BRepBuilderAPI_Transform made(bs.shape, scale, Standard_True);
    out->shape = made.Shape();
    // The records' set tolerances by sub-shape.
    std::unordered_map<const void *, double> set;
    for (size_t i = 0; i < b.vertices.size() && i < bs.vertices.size(); i++)
        if (!bs.vertices[i].IsNull())
            set[bs.vertices[i].TShape().get()] = b.vertices[i].tol;
    for (size_t i = 0; i < b.edges.size() && i < bs.edges.size(); i++)
        if (!bs.edges[i].IsNull())
            set[bs.edges[i].TShape().get()] = b.edges[i].tol;
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(bs.shape, all);
    for (int i = 1; i <= all.Extent(); i++) {
        const TopoDS_Shape &s = all(i);
        TopoDS_Shape image = made.ModifiedShape(s);
        if (image.IsNull())
            continue;
        out->original.Bind(image, s);
        TopAbs_ShapeEnum kind = s.ShapeType();
        if (kind != TopAbs_VERTEX && kind != TopAbs_EDGE && kind != TopAbs_FACE)
            continue;
        auto it = set.find(s.TShape().get());
        double judged = judged_tolerance(s, it != set.end() ? it->second : 0, it != set.end(), out->floor);
        set_tolerance(image, judged * out->factor);
    }
}

// Vertices off the surfaces of the faces around them (the analyser judges
// a vertex against its edges' curves only), each at its judged tolerance.
void vertices_on_surfaces(const Body &b, const BodyShape &bs, double floor, Faults *out)
{
    for (size_t f = 0; f < b.faces.size() && f < bs.faces.size(); f++) {
        if (bs.faces[f].IsNull())
            continue;
        Handle(Geom_Surface) s = BRep_Tool::Surface(bs.faces[f]);
        std::vector<int> vertices;
        for (int l : b.faces[f].loops) {
            if (b.loops[l].vertex >= 0)
                vertices.push_back(b.loops[l].vertex);
            for (int i : b.loops[l].fins)
                for (int v : b.edges[b.fins[i].edge].vertex)
                    vertices.push_back(v);
        }
        std::sort(vertices.begin(), vertices.end());
        vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
        for (int v : vertices) {
            gp_Pnt p = BRep_Tool::Pnt(bs.vertices[v]);
            const double tolerance = judged_tolerance(bs.vertices[v], b.vertices[v].tol, true, floor);
            // Where the face's own surface curves put the vertex is a foot
            // too: the search can miss one at a corner of a bounded free-form
            // surface. Taken first, since it costs no search (which builds a
            // grid over the surface for every point) and a vertex within its
            // tolerance of it is on the surface whatever the search says.
            double off = std::numeric_limits<double>::infinity();
            try {
                gp_Pnt2d uv = BRep_Tool::Parameters(bs.vertices[v], bs.faces[f]);
                off = s->Value(uv.X(), uv.Y()).Distance(p);
            } catch (const Standard_Failure &) {
            }
            if (!std::isfinite(off))
                off = std::numeric_limits<double>::infinity();
            if (!(off <= tolerance)) {
                double searched = 0;
                if (!point_surface_distance(s, p, &searched))
                    searched = 0;
                off = std::min(off, searched);
            }
            if (off > tolerance)
                out->add(KI_fault_vertex_not_on_surface, b.faces[f].tag, &p);
        }
    }
}

bool is_primary(int token)
{
    return token == KI_fault_vertex_not_on_curve || token == KI_fault_vertex_not_on_surface ||
           token == KI_fault_edge_not_on_surface || token == KI_fault_invalid_geometry || token == KI_fault_degenerate;
}

// The faces a fault's entity lies in.
void faces_of(const Body &b, int tag, std::vector<int> *faces)
{
    const TagEntry *e = live(tag);
    if (e == nullptr || e->body != b.tag)
        return;
    auto add_edge = [&](int edge) {
        for (int i : b.edges[edge].fins)
            faces->push_back(b.faces[b.loops[b.fins[i].loop].face].tag);
    };
    if (e->cls == KI_class_face)
        faces->push_back(tag);
    if (e->cls == KI_class_edge)
        add_edge(e->index);
    if (e->cls == KI_class_vertex)
        for (size_t i = 0; i < b.edges.size(); i++)
            if (b.edges[i].vertex[0] == e->index || b.edges[i].vertex[1] == e->index)
                add_edge(static_cast<int>(i));
}

// Faults of a face's loops that follow from its vertices or edges being off
// their geometry are left out: the faults that cause them are given.
void drop_consequences(const Body &b, Faults *out)
{
    std::vector<int> affected;
    for (const Found &f : out->list)
        if (is_primary(f.token))
            faces_of(b, f.entity, &affected);
    std::vector<Found> kept;
    for (const Found &f : out->list) {
        bool consequence = (f.token == KI_fault_self_intersecting || f.token == KI_fault_loops_inconsistent) &&
                           std::find(affected.begin(), affected.end(), f.entity) != affected.end();
        if (!consequence)
            kept.push_back(f);
    }
    out->list = kept;
}

void analyse_afresh(const Body &b, const BodyShape &bs, Faults *out)
{
    Judged judged;
    judged_shape(b, bs, &judged);
    // A shape whose verdict is certain in closed form (planes bounded by
    // straight edges) is not run through the analyser; judged on its own
    // shape only, a scaled copy having other tolerances.
    // Else its tests are run one by one where a face's straight loops
    // answer some of them, the analyser as a whole at the first finding.
    if (!(judged.factor == 1 && polygon_faces_sound(judged.shape)) && !sound_by_parts(judged.shape)) {
        BRepCheck_Analyzer analyser(judged.shape, Standard_True);
        if (!analyser.IsValid()) {
            TopTools_IndexedMapOfShape all;
            TopExp::MapShapes(judged.shape, all);
            for (int i = 1; i <= all.Extent(); i++) {
                const TopoDS_Shape &s = judged.back(all(i));
                const Handle(BRepCheck_Result) &r = analyser.Result(all(i));
                if (r.IsNull())
                    continue;
                for (BRepCheck_ListOfStatus::Iterator st(r->Status()); st.More(); st.Next())
                    translate(b, bs, st.Value(), s, nullptr, out);
                for (r->InitContextIterator(); r->MoreShapeInContext(); r->NextShapeInContext()) {
                    TopoDS_Shape context = judged.back(r->ContextualShape());
                    for (BRepCheck_ListOfStatus::Iterator st(r->StatusOnShape()); st.More(); st.Next())
                        translate(b, bs, st.Value(), s, &context, out);
                }
            }
        }
    }
    if (b.type != KI_body_wire)
        vertices_on_surfaces(b, bs, judged.floor, out);
    drop_consequences(b, out);
    if (b.type == KI_body_solid) {
        // Only the sign counts: the volume kept with the shape where the
        // body was measured, else the sign its maker settled (the sewing's
        // turning of its shell), else the sign alone.
        const int sign = bs.mass_type == KI_body_solid ? (bs.mass.Mass() < 0 ? -1 : 1)
                         : bs.settled_sign != 0        ? bs.settled_sign
                                                       : closed_volume_sign(bs.shape);
        if (sign < 0)
            out->add(KI_fault_inside_out, b.tag, nullptr);
    }
}

// The findings of the body's shape: those kept with it, else the check's,
// then kept.
void analyse(const Body &b, const BodyShape &bs, Faults *out)
{
    if (!bs.checked) {
        Faults found;
        analyse_afresh(b, bs, &found);
        bs.findings.clear();
        for (const Found &f : found.list) {
            BodyShape::Finding k;
            k.token = f.token;
            k.entity = f.entity;
            k.has_position = f.has_position;
            k.position[0] = f.position.X();
            k.position[1] = f.position.Y();
            k.position[2] = f.position.Z();
            bs.findings.push_back(k);
        }
        bs.checked = true;
    }
    for (const BodyShape::Finding &k : bs.findings)
        out->list.push_back(
            Found{k.token, k.entity, k.has_position, gp_Pnt(k.position[0], k.position[1], k.position[2])});
}

}  // namespace

namespace kernel {

int body_fault_tokens(const char *routine, Body &b, std::vector<int> *tokens)
{
    tokens->clear();
    const BodyShape *shape = nullptr;
    BuildFault fault;
    int code = body_shape(routine, b, &shape, &fault);
    if (code != 0 && fault.token == 0)
        return code;
    if (code != 0) {
        tokens->push_back(fault.token);
        return 0;
    }
    Faults found;
    analyse(b, *shape, &found);
    for (const Found &f : found.list)
        tokens->push_back(f.token);
    return 0;
}

}  // namespace kernel

extern "C" void CHCKEN(const int *body, const int *n_options, const int options[], int *tokens, int *entities,
                       int *positions, int *n_faults, int *ifail)
{
    if (ifail == nullptr)
        return;
    for (int *out : {tokens, entities, positions, n_faults})
        if (out != nullptr)
            *out = 0;
    (void)options;
    *ifail = run_call("CHCKEN", int_text(body) + " " + int_text(n_options), [&](const KernelTestAnswer *queued) {
        if (body == nullptr || n_options == nullptr || tokens == nullptr || entities == nullptr ||
            positions == nullptr || n_faults == nullptr)
            return fail(KI_bad_parameter, "CHCKEN: an argument is missing");
        if (*n_options != 0)
            return fail(KI_not_implemented_in_standin, "CHCKEN: check options are not served yet");
        Body *b = nullptr;
        int code = find_body("CHCKEN", *body, &b);
        if (code != 0)
            return code;
        Faults found;
        if (queued != nullptr && queued->n_faults > 0) {
            for (int i = 0; i < queued->n_faults && i < 8; i++)
                found.add(queued->fault_tokens[i], queued->fault_entities[i] != 0 ? queued->fault_entities[i] : *body,
                          nullptr);
        } else {
            const BodyShape *shape = nullptr;
            BuildFault fault;
            code = body_shape("CHCKEN", *b, &shape, &fault);
            if (code != 0 && fault.token == 0)
                return code;
            if (code != 0)
                found.add(fault.token, fault.entity, nullptr);
            else
                analyse(*b, *shape, &found);
        }
        if (found.list.empty())
            return 0;
        std::vector<int> t, e, p;
        for (const Found &f : found.list) {
            t.push_back(f.token);
            e.push_back(f.entity);
            std::vector<double> xyz{f.position.X(), f.position.Y(), f.position.Z()};
            p.push_back(f.has_position ? make_real_list(xyz) : 0);
        }
        *tokens = make_int_list(KI_list_integer, t);
        *entities = make_int_list(KI_list_tag, e);
        *positions = make_int_list(KI_list_tag, p);
        *n_faults = static_cast<int>(found.list.size());
        return 0;
    });
}
