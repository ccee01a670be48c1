// Bodies made from shapes of the modelling library (the result of sewing, a
// received transmit file): the shape's structure read into the kernel's
// terms, then records and tags. Seams, which the library needs where a face
// wraps round a closed surface and the kernel does not, are left out of the
// records; so are the loops they split, which become the kernel's rings. A
// seam is an edge that one face's own wires use both ways: an edge between
// two faces on one closed surface bounds both.
#include "platform/kernel_store/kernel_occt.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_CartesianPoint.hxx>
#include <Precision.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Wire.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kernel {

namespace {

// Whether each use of an edge starts where the one before it ends.
bool in_loop_order(const std::vector<TopoDS_Edge> &uses)
{
    for (size_t k = 0; k < uses.size(); k++) {
        TopoDS_Vertex end = TopExp::LastVertex(uses[k], Standard_True);
        TopoDS_Vertex start = TopExp::FirstVertex(uses[(k + 1) % uses.size()], Standard_True);
        if (!end.IsSame(start))
            return false;
    }
    return true;
}

// The wire's edge uses put in loop order by their curves on the face; the
// edges themselves are not changed.
std::vector<TopoDS_Edge> reordered_on_face(const TopoDS_Wire &wire, const TopoDS_Face &face)
{
    ShapeFix_Wire fix(wire, face, Precision::Confusion());
    fix.FixReorder();
    std::vector<TopoDS_Edge> uses;
    Handle(ShapeExtend_WireData) data = fix.WireData();
    for (int i = 1; i <= data->NbEdges(); i++)
        uses.push_back(data->Edge(i));
    return uses;
}

// The edges (by TShape) that the face's wires use both ways.
std::unordered_set<const void *> seams_of(const TopoDS_Face &face)
{
    std::unordered_map<const void *, int> senses;  // bit 1 forward, bit 2 reversed
    std::unordered_set<const void *> out;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        int &bits = senses[e.Current().TShape().get()];
        bits |= e.Current().Orientation() == TopAbs_FORWARD ? 1 : e.Current().Orientation() == TopAbs_REVERSED ? 2 : 0;
        if (bits == 3)
            out.insert(e.Current().TShape().get());
    }
    return out;
}

struct Reader {
    const char *routine;
    ShapeBody &out;
    std::unordered_map<const void *, int> edge_index, vertex_index;
    const std::unordered_set<const void *> *own_seams;

    int not_served(const char *text) { return fail(KI_not_implemented_in_standin, "%s: %s", routine, text); }
    int vertex(const TopoDS_Vertex &v)
    {
        auto it = vertex_index.emplace(v.TShape().get(), static_cast<int>(out.vertices.size()));
        if (it.second)
            out.vertices.push_back(v);
        return it.first->second;
    }
    int edge(const TopoDS_Edge &e, int *index);
    int face(const TopoDS_Face &f);
    int wire(const TopoDS_Shape &w);
    std::vector<std::vector<std::pair<int, int>>> joined_end_to_start(
        const std::vector<std::vector<std::pair<int, int>>> &pieces) const;
};

int Reader::edge(const TopoDS_Edge &e, int *index)
{
    auto known = edge_index.find(e.TShape().get());
    if (known != edge_index.end()) {
        *index = known->second;
        return 0;
    }
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    if (c.IsNull())
        return not_served("an edge without a curve in space");
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), v0, v1);
    if (v0.IsNull() || v1.IsNull())
        return not_served("an edge without vertices");
    *index = static_cast<int>(out.edges.size());
    edge_index[e.TShape().get()] = *index;
    out.edges.push_back(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)));
    out.curves.push_back(c);
    out.edge_vertices.push_back({vertex(v0), vertex(v1)});
    return 0;
}

int Reader::face(const TopoDS_Face &f)
{
    ShapeFace sf;
    sf.face = f;
    if (f.Orientation() != TopAbs_FORWARD && f.Orientation() != TopAbs_REVERSED)
        return not_served("a face that is internal or external to its shell");
    sf.sense = f.Orientation() == TopAbs_FORWARD ? 1 : 0;
    sf.surface = BRep_Tool::Surface(f);
    if (sf.surface.IsNull())
        return not_served("a face without a surface");
    std::vector<TopoDS_Vertex> collapsed;
    std::vector<int> collapsed_loops;
    std::vector<std::vector<std::pair<int, int>>> pieces;
    int real_edges = 0;
    const std::unordered_set<const void *> seams = seams_of(f);
    for (TopoDS_Iterator w(f); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE)
            return not_served("a face holding more than wires");
        // The wire in its order (the way the stand-in and sewing keep it), seams
        // marked: (edge index or -1, sense).
        std::vector<std::pair<int, int>> run;
        std::vector<TopoDS_Edge> uses;
        for (TopoDS_Iterator x(w.Value()); x.More(); x.Next()) {
            if (x.Value().ShapeType() != TopAbs_EDGE)
                return not_served("a wire holding more than edges");
            uses.push_back(TopoDS::Edge(x.Value()));
        }
        // A boolean's result may hold a wire's edges out of loop order (a
        // seam of a swung face among them): they are read in the order
        // their curves on the face give.
        const bool ordered = in_loop_order(uses);
        if (!ordered)
            uses = reordered_on_face(TopoDS::Wire(w.Value()), f);
        for (const TopoDS_Edge &e : uses) {
            if (e.Orientation() != TopAbs_FORWARD && e.Orientation() != TopAbs_REVERSED)
                return not_served("an edge that is internal or external to its face");
            if (BRep_Tool::Degenerated(e)) {
                // Where the surface collapses (a cone's apex, a sphere's pole): the
                // kernel's vertex loop, or nothing on a face bounded by its surface.
                sf.hidden_edges.push_back(e);
                collapsed.push_back(TopExp::FirstVertex(e));
                run.emplace_back(-1 - static_cast<int>(collapsed.size()), 0);
                continue;
            }
            if (seams.count(e.TShape().get()) != 0 &&
                (own_seams == nullptr || own_seams->count(e.TShape().get()) == 0)) {
                sf.hidden_edges.push_back(e);
                run.emplace_back(-1, 0);
                continue;
            }
            real_edges++;
            int index = 0;
            int code = edge(e, &index);
            if (code != 0)
                return code;
            run.emplace_back(index, e.Orientation() == TopAbs_FORWARD ? 1 : -1);
        }
        // Each use must start where the one before it ends (as they did
        // already unless reordered).
        if (!ordered && !in_loop_order(uses))
            return not_served("a wire whose edges are not in loop order");
        // Seams and collapsed edges split the wire into the kernel's loops.
        size_t start = 0;
        for (size_t i = 0; i < run.size(); i++)
            if (run[i].first < 0)
                start = i + 1;
        std::vector<std::pair<int, int>> loop;
        for (size_t k = 0; k < run.size(); k++) {
            const std::pair<int, int> &use = run[(start + k) % run.size()];
            if (use.first >= 0)
                loop.push_back(use);
            if (use.first < -1)
                collapsed_loops.push_back(-2 - use.first);
            if ((use.first < 0 || k + 1 == run.size()) && !loop.empty()) {
                pieces.push_back(loop);
                loop.clear();
            }
        }
    }
    sf.loops = joined_end_to_start(pieces);
    // A face whose wires hold only seams and collapsed edges (a whole
    // sphere) is bounded by its surface alone. A collapsed edge at a vertex
    // its loops run through (a pole on the face's boundary) is no loop.
    std::unordered_set<int> on_loops;
    for (const auto &l : sf.loops)
        for (const auto &use : l)
            for (int v : out.edge_vertices[use.first])
                on_loops.insert(v);
    if (real_edges > 0)
        for (int c : collapsed_loops) {
            auto known = vertex_index.find(collapsed[c].TShape().get());
            if (known == vertex_index.end() || on_loops.count(known->second) == 0)
                sf.vertex_loops.push_back(vertex(collapsed[c]));
        }
    out.faces.push_back(sf);
    return 0;
}

// Pieces of loops as the seams and collapsed edges cut them, joined end to
// start: a loop that crosses its surface's seam line more than once (a
// sphere with a bite taken out across its seam) or runs through a pole is
// cut into pieces that are one loop of the kernel's.
std::vector<std::vector<std::pair<int, int>>> Reader::joined_end_to_start(
    const std::vector<std::vector<std::pair<int, int>>> &pieces) const
{
    auto start_of = [&](const std::vector<std::pair<int, int>> &l) {
        return out.edge_vertices[l.front().first][l.front().second > 0 ? 0 : 1];
    };
    auto end_of = [&](const std::vector<std::pair<int, int>> &l) {
        return out.edge_vertices[l.back().first][l.back().second > 0 ? 1 : 0];
    };
    std::vector<std::vector<std::pair<int, int>>> loops;
    std::vector<bool> used(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); i++) {
        if (used[i])
            continue;
        used[i] = true;
        std::vector<std::pair<int, int>> loop = pieces[i];
        while (end_of(loop) != start_of(loop)) {
            size_t next = 0;
            while (next < pieces.size() && (used[next] || start_of(pieces[next]) != end_of(loop)))
                next++;
            if (next == pieces.size())
                break;
            used[next] = true;
            loop.insert(loop.end(), pieces[next].begin(), pieces[next].end());
        }
        loops.push_back(loop);
    }
    return loops;
}

// A wire body's wire: one face without surface whose loop runs along the
// edges and back.
int Reader::wire(const TopoDS_Shape &w)
{
    ShapeFace sf;
    std::vector<std::pair<int, int>> along;
    for (TopoDS_Iterator x(w); x.More(); x.Next()) {
        if (x.Value().ShapeType() != TopAbs_EDGE)
            return not_served("a wire holding more than edges");
        int index = 0;
        int code = edge(TopoDS::Edge(x.Value()), &index);
        if (code != 0)
            return code;
        along.emplace_back(index, x.Value().Orientation() == TopAbs_REVERSED ? -1 : 1);
    }
    std::vector<std::pair<int, int>> loop = along;
    for (auto it = along.rbegin(); it != along.rend(); ++it)
        loop.emplace_back(it->first, -it->second);
    sf.loops.push_back(loop);
    out.shells.push_back({static_cast<int>(out.faces.size())});
    out.faces.push_back(sf);
    return 0;
}

// The shells (or faces, or wires) of a shape, read into `out`.
int read_parts(Reader &r, const TopoDS_Shape &s)
{
    switch (s.ShapeType()) {
    case TopAbs_COMPOUND:
    case TopAbs_SOLID:
        for (TopoDS_Iterator x(s); x.More(); x.Next()) {
            int code = read_parts(r, x.Value());
            if (code != 0)
                return code;
        }
        return 0;
    case TopAbs_SHELL: {
        std::vector<int> faces;
        for (TopoDS_Iterator x(s); x.More(); x.Next()) {
            if (x.Value().ShapeType() != TopAbs_FACE)
                return r.not_served("a shell holding more than faces");
            faces.push_back(static_cast<int>(r.out.faces.size()));
            int code = r.face(TopoDS::Face(x.Value()));
            if (code != 0)
                return code;
        }
        r.out.shells.push_back(faces);
        return 0;
    }
    case TopAbs_FACE: {
        r.out.shells.push_back({static_cast<int>(r.out.faces.size())});
        return r.face(TopoDS::Face(s));
    }
    case TopAbs_WIRE:
        return r.wire(s);
    case TopAbs_VERTEX: {
        // A minimum body: one face without surface whose loop is the vertex.
        ShapeFace sf;
        sf.vertex_loops.push_back(r.vertex(TopoDS::Vertex(s)));
        r.out.shells.push_back({static_cast<int>(r.out.faces.size())});
        r.out.faces.push_back(sf);
        return 0;
    }
    default:
        return r.not_served("a shape that is not a solid, shell, face or wire");
    }
}

int body_type_of(const TopoDS_Shape &s)
{
    if (s.ShapeType() == TopAbs_SOLID)
        return KI_body_solid;
    if (s.ShapeType() == TopAbs_WIRE)
        return KI_body_wire;
    if (s.ShapeType() == TopAbs_VERTEX)
        return KI_body_minimum;
    if (s.ShapeType() == TopAbs_SHELL || s.ShapeType() == TopAbs_FACE)
        return KI_body_sheet;
    if (s.ShapeType() != TopAbs_COMPOUND)
        return 0;
    int type = 0;
    for (TopoDS_Iterator x(s); x.More(); x.Next()) {
        int t = body_type_of(x.Value());
        if (t == 0 || (type != 0 && t != type) || t == KI_body_solid || t == KI_body_minimum)
            return 0;
        type = t;
    }
    return type;
}

}  // namespace

bool is_seam_of(const TopoDS_Edge &edge, const TopoDS_Face &face)
{
    bool forward = false, reversed = false;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
        if (e.Current().IsSame(edge)) {
            forward = forward || e.Current().Orientation() == TopAbs_FORWARD;
            reversed = reversed || e.Current().Orientation() == TopAbs_REVERSED;
        }
    return forward && reversed;
}

std::vector<TopoDS_Edge> seams_in_face(const TopoDS_Face &face)
{
    // Each edge the face uses (the same edge: its TShape and location), its
    // first use and the ways it is used; `next` chains the uses of one
    // TShape under other locations.
    struct Use {
        TopoDS_Edge edge;
        bool forward, reversed;
        int next;
    };
    std::vector<Use> uses;
    // The first use of each TShape: found by a walk of the uses while a face
    // has few (a box's face has four edges, and a map made for each face
    // was most of the walk), by a map from the first that has more.
    const size_t FEW_USES = 32;
    std::unordered_map<const void *, int> first_of;
    auto first_use = [&](const void *t) {
        if (first_of.empty() && uses.size() <= FEW_USES) {
            for (size_t i = 0; i < uses.size(); i++)
                if (uses[i].edge.TShape().get() == t)
                    return static_cast<int>(i);
            return -1;
        }
        if (first_of.empty())
            for (size_t i = 0; i < uses.size(); i++)
                first_of.emplace(uses[i].edge.TShape().get(), static_cast<int>(i));
        auto found = first_of.emplace(t, static_cast<int>(uses.size()));
        return found.second ? -1 : found.first->second;
    };
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge &edge = TopoDS::Edge(e.Current());
        const int first = first_use(edge.TShape().get());
        int at = first < 0 ? static_cast<int>(uses.size()) : first;
        if (first >= 0) {
            while (!uses[static_cast<size_t>(at)].edge.IsSame(edge) && uses[static_cast<size_t>(at)].next >= 0)
                at = uses[static_cast<size_t>(at)].next;
            if (!uses[static_cast<size_t>(at)].edge.IsSame(edge)) {
                uses[static_cast<size_t>(at)].next = static_cast<int>(uses.size());
                at = static_cast<int>(uses.size());
            }
        }
        if (at == static_cast<int>(uses.size()))
            uses.push_back(Use{edge, false, false, -1});
        Use &u = uses[static_cast<size_t>(at)];
        u.forward = u.forward || edge.Orientation() == TopAbs_FORWARD;
        u.reversed = u.reversed || edge.Orientation() == TopAbs_REVERSED;
    }
    std::vector<TopoDS_Edge> out;
    for (const Use &u : uses)
        if (u.forward && u.reversed)
            out.push_back(u.edge);
    return out;
}

std::vector<TopoDS_Edge> own_seam_edges(const BodyShape &shape)
{
    std::vector<TopoDS_Edge> out;
    std::unordered_set<const void *> seen;
    for (TopExp_Explorer f(shape.shape, TopAbs_FACE); f.More(); f.Next())
        for (const TopoDS_Edge &edge : seams_in_face(TopoDS::Face(f.Current()))) {
            const TagEntry *entry = live(shape.tag_of(edge));
            if (entry != nullptr && entry->cls == KI_class_edge && seen.insert(edge.TShape().get()).second)
                out.push_back(edge);
        }
    return out;
}

int analyse_shape(const char *routine, const TopoDS_Shape &shape, ShapeBody *out,
                  const std::unordered_set<const void *> *own_seams)
{
    *out = ShapeBody();
    if (shape.IsNull())
        return fail(KI_empty_body, "%s: an empty shape", routine);
    out->type = body_type_of(shape);
    if (out->type == 0)
        return fail(KI_not_implemented_in_standin, "%s: a shape that is not one solid, sheet or wire", routine);
    out->shape = shape;
    Reader r{routine, *out, {}, {}, own_seams};
    return read_parts(r, shape);
}

void commit_shape(ShapeBody &in, Body &b, const std::unordered_map<const void *, int> *kept)
{
    // A kept tag is given again only while it is dead, and once.
    std::unordered_set<int> given;
    auto tag_for = [&](const TopoDS_Shape &s, int cls, int index) {
        if (kept != nullptr && !s.IsNull()) {
            auto k = kept->find(s.TShape().get());
            int t = k != kept->end() ? k->second : 0;
            if (t > 0 && static_cast<size_t>(t) < session().tags.size() && live(t) == nullptr &&
                given.insert(t).second) {
                TagEntry e;
                e.cls = cls;
                e.body = b.tag;
                e.index = index;
                e.ident = ++session().next_ident;
                session().tags.set(t, e);
                return t;
            }
        }
        return new_tag(cls, b.tag, index);
    };
    b.type = in.type;
    BodyShape &shape = store_shape(b.tag);
    shape.shape = in.shape;
    shape.tags[in.shape.TShape().get()] = b.tag;
    std::unordered_map<const void *, int> geometry;  // object -> tag
    auto geometry_tag = [&](const Handle(Geom_Geometry) & g, int cls, int type) {
        auto it = geometry.find(g.get());
        if (it != geometry.end())
            return it->second;
        int tag = add_geometry(g, cls, type);
        geometry[g.get()] = tag;
        return tag;
    };
    // The records take the room they need: a run that imports thousands of
    // bodies holds every body's records until its part is saved.
    size_t n_loops = 0, n_fins = 0;
    for (const ShapeFace &sf : in.faces) {
        n_loops += sf.loops.size() + sf.vertex_loops.size();
        for (const auto &uses : sf.loops)
            n_fins += uses.size();
    }
    b.shells.reserve(in.shells.size());
    b.faces.reserve(in.faces.size());
    b.vertices.reserve(in.vertices.size());
    b.edges.reserve(in.edges.size());
    b.loops.reserve(n_loops);
    b.fins.reserve(n_fins);
    for (size_t s = 0; s < in.shells.size(); s++) {
        Shell shell;
        shell.tag = new_tag(KI_class_shell, b.tag, static_cast<int>(s));
        shell.faces.reserve(in.shells[s].size());
        b.shells.push_back(std::move(shell));
    }
    // Shells of the shape in the same order, where the shape has them.
    {
        size_t s = 0;
        for (TopExp_Explorer x(in.shape, TopAbs_SHELL); x.More() && s < b.shells.size(); x.Next(), s++)
            shape.tags[x.Current().TShape().get()] = b.shells[s].tag;
    }
    std::vector<int> face_record(in.faces.size(), -1);
    for (size_t s = 0; s < in.shells.size(); s++)
        for (int f : in.shells[s]) {
            ShapeFace &sf = in.faces[f];
            face_record[f] = static_cast<int>(b.faces.size());
            Face face;
            face.tag = tag_for(sf.face, KI_class_face, static_cast<int>(b.faces.size()));
            face.shell = static_cast<int>(s);
            face.sense = sf.sense;
            if (!sf.surface.IsNull()) {
                face.surface = geometry_tag(sf.surface, KI_class_surface, surface_type(sf.surface));
                note_attached(face.surface, b.tag);
            }
            b.shells[s].faces.push_back(static_cast<int>(b.faces.size()));
            if (!sf.face.IsNull())
                shape.tags[sf.face.TShape().get()] = face.tag;
            for (const TopoDS_Edge &e : sf.hidden_edges)
                shape.tags[e.TShape().get()] = face.tag;
            shape.faces.push_back(sf.face);
            b.faces.push_back(face);
        }
    for (size_t i = 0; i < in.vertices.size(); i++) {
        Vertex v;
        v.tag = tag_for(in.vertices[i], KI_class_vertex, static_cast<int>(i));
        v.tol = BRep_Tool::Tolerance(in.vertices[i]);
        v.point = add_geometry(new Geom_CartesianPoint(BRep_Tool::Pnt(in.vertices[i])), KI_class_point, 0);
        note_attached(v.point, b.tag);
        shape.tags[in.vertices[i].TShape().get()] = v.tag;
        shape.vertices.push_back(in.vertices[i]);
        b.vertices.push_back(v);
    }
    for (size_t i = 0; i < in.edges.size(); i++) {
        Edge e;
        e.tag = tag_for(in.edges[i], KI_class_edge, static_cast<int>(i));
        e.vertex[0] = in.edge_vertices[i][0];
        e.vertex[1] = in.edge_vertices[i][1];
        e.curve = geometry_tag(in.curves[i], KI_class_curve, curve_type(in.curves[i]));
        note_attached(e.curve, b.tag);
        e.tol = BRep_Tool::Tolerance(in.edges[i]);
        shape.tags[in.edges[i].TShape().get()] = e.tag;
        shape.edges.push_back(in.edges[i]);
        b.edges.push_back(e);
    }
    for (size_t f = 0; f < in.faces.size(); f++)
        for (const auto &uses : in.faces[f].loops) {
            Loop loop;
            loop.tag = new_tag(KI_class_loop, b.tag, static_cast<int>(b.loops.size()));
            loop.face = face_record[f];
            int index = static_cast<int>(b.loops.size());
            b.faces[face_record[f]].loops.push_back(index);
            for (const auto &use : uses) {
                Fin fin;
                fin.tag = new_tag(KI_class_fin, b.tag, static_cast<int>(b.fins.size()));
                fin.loop = index;
                fin.edge = use.first;
                fin.sense = use.second;
                loop.fins.push_back(static_cast<int>(b.fins.size()));
                b.edges[use.first].fins.push_back(static_cast<int>(b.fins.size()));
                b.fins.push_back(fin);
            }
            b.loops.push_back(loop);
        }
    for (size_t f = 0; f < in.faces.size(); f++)
        for (int v : in.faces[f].vertex_loops) {
            Loop loop;
            loop.tag = new_tag(KI_class_loop, b.tag, static_cast<int>(b.loops.size()));
            loop.face = face_record[f];
            loop.vertex = v;
            b.faces[face_record[f]].loops.push_back(static_cast<int>(b.loops.size()));
            b.loops.push_back(loop);
        }
    b.shape_current = true;
}

namespace {

// The uses of a wire (as the reader sees them, orientations composed)
// chained end to start; empty when they do not chain. An edge is not used
// twice running (a seam and its other use) while another follows on.
std::vector<TopoDS_Edge> chained(const std::vector<TopoDS_Edge> &uses)
{
    std::vector<TopoDS_Edge> out{uses[0]};
    std::vector<char> used(uses.size(), 0);
    used[0] = 1;
    while (out.size() < uses.size()) {
        TopoDS_Vertex end = TopExp::LastVertex(out.back(), Standard_True);
        int pick = -1;
        for (size_t i = 0; i < uses.size(); i++) {
            if (used[i] || !TopExp::FirstVertex(uses[i], Standard_True).IsSame(end))
                continue;
            if (pick < 0 || (uses[pick].IsSame(out.back()) && !uses[i].IsSame(out.back())))
                pick = static_cast<int>(i);
        }
        if (pick < 0)
            return {};
        used[pick] = 1;
        out.push_back(uses[pick]);
    }
    return out;
}

}  // namespace

TopoDS_Shape wires_in_loop_order(const TopoDS_Shape &shape)
{
    Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
    BRep_Builder make;
    bool changed = false;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        for (TopoDS_Iterator w(f.Current()); w.More(); w.Next()) {
            if (w.Value().ShapeType() != TopAbs_WIRE)
                continue;
            std::vector<TopoDS_Edge> uses;
            for (TopoDS_Iterator e(w.Value()); e.More(); e.Next())
                if (e.Value().ShapeType() == TopAbs_EDGE)
                    uses.push_back(TopoDS::Edge(e.Value()));
            if (uses.size() < 2)
                continue;
            std::vector<TopoDS_Edge> ordered = chained(uses);
            if (ordered.empty())
                continue;  // left for the reader to refuse
            bool same = true;
            for (size_t i = 0; i < uses.size() && same; i++)
                same = uses[i].IsEqual(ordered[i]);
            if (same)
                continue;
            // The new wire holds the uses so that, in the old wire's place, they
            // are seen as ordered.
            bool flip = w.Value().Orientation() == TopAbs_REVERSED;
            TopoDS_Wire in_order;
            make.MakeWire(in_order);
            for (const TopoDS_Edge &e : ordered)
                make.Add(in_order, flip ? TopoDS_Shape(e.Reversed()) : TopoDS_Shape(e));
            in_order.Closed(Standard_True);
            reshape->Replace(w.Value(), in_order.Oriented(w.Value().Orientation()));
            changed = true;
        }
    }
    return changed ? reshape->Apply(shape) : shape;
}

void recommit_body(Body &b, ShapeBody &read, const std::unordered_map<const void *, int> *kept)
{
    // The identifiers of the tags kept: an entity that stays is the same
    // entity to OUIDEN too.
    std::unordered_map<int, int> idents;
    if (kept != nullptr)
        for (const auto &k : *kept)
            if (const TagEntry *e = live(k.second))
                if (e->body == b.tag)
                    idents[k.second] = e->ident;
    clear_body(b);
    commit_shape(read, b, kept);
    for (const auto &i : idents) {
        const TagEntry *e = live(i.first);
        if (e != nullptr && e->body == b.tag)
            session().tags[i.first].ident = i.second;
    }
}

int body_shape_copy(const char *routine, int tag, TopoDS_Shape *copy)
{
    Body *b = nullptr;
    int code = find_body(routine, tag, &b);
    if (code != 0)
        return code;
    const BodyShape *shape = nullptr;
    BuildFault fault;
    code = body_shape(routine, *b, &shape, &fault);
    if (code != 0)
        return fault.token != 0 ? static_cast<int>(KI_bad_geom_topol) : code;
    *copy = BRepBuilderAPI_Copy(shape->shape).Shape();
    return 0;
}

}  // namespace kernel
