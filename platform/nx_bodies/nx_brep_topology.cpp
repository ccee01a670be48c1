// A body's B-rep topology as a graph of nodes, its geometry, the graph's
// checks, and a body built again from a graph. The graph is read from the
// modelling library's shape of the kernel body; a body is made by building
// a shape from the graph (edges shared between faces stay one edge) and
// giving it to the kernel.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_ugopen/uf_brep.h"
#include "platform/nx_ugopen/uf_modl.h"

#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <unordered_map>
#include <vector>

using namespace nx;

namespace {

// Turns a kernel body into a graph of solid or sheet, shell, face, loop, fin, edge and vertex
// nodes, and turns such a graph back into a body. GraphReader fills the graph and leaves in each
// node the shape it came from; geometry_of reads a node's geometry from what was attached to it,
// or else from that shape. For the way back, structure_states checks the links, ShapeMaker builds
// a shape and the kernel takes it as a new body. Directions are kept on the child links, not in
// the nodes, because edges and vertices are shared. The graph belongs to the caller until
// UF_BREP_release_topology is called on its root.
const double BUILD_TOLERANCE = 1e-7;

// What a node was asked from: its entity in the body's shape.
struct NodeSource {
    // A shape holds its data by a counted handle, so a node's geometry can still be read after the
    // kernel body has let go of it.
    TopoDS_Shape shape;
};
// Geometry kept by the stand-in: a copy of a surface or curve.
struct GeometryData {
    // Made by UF_BREP_ask_geometry and given back through UF_BREP_free_geometry_data. The handle
    // sits in a struct because the public geometry record has room only for a plain pointer.
    Handle(Geom_Geometry) object;
};
// Geometry attached to a node.
struct Attached {
    // The type tells which fields count: the point for a vertex, the object and range for a curve,
    // the object alone for a surface.
    int type = 0;
    double point[3] = {0, 0, 0};
    double range[2] = {0, 0};
    Handle(Geom_Geometry) object;
};

UF_BREP_topology_p_t new_node(int type, int children)
{
    // The zeroed memory matters: free_node deletes source and geometry whatever they hold, so both
    // must be null until they are set. The tag and the child pointers start as null in the same
    // way.
    auto *n = static_cast<UF_BREP_topology_p_t>(std::calloc(1, sizeof(UF_BREP_topology_t)));
    if (n == nullptr)
        return nullptr;
    n->type = type;
    if (children > 0) {
        n->children = static_cast<UF_BREP_child_t *>(std::calloc(children, sizeof(UF_BREP_child_t)));
        if (n->children == nullptr) {
            std::free(n);
            return nullptr;
        }
    }
    n->num_children = children;
    return n;
}

int orientation_of(TopAbs_Orientation o)
{
    // Whatever is not reversed counts as forward, the library's internal and external orientations
    // included.
    return o == TopAbs_REVERSED ? UF_BREP_ORIENTATION_REVERSE : UF_BREP_ORIENTATION_FORWARD;
}

// Builds the graph of a body's shape; shared edges and vertices are one
// node each. Null without memory (the nodes made so far are in `made`).
struct GraphReader {
    Object *body;
    const kernel::BodyShape *shape;
    // Holds nodes from the moment they are made, linked to a parent or not. After a failure the
    // graph is freed from this list, because a walk from the root would miss the nodes not yet
    // linked.
    std::vector<UF_BREP_topology_p_t> made;
    // The key is the address of the underlying shape, which leaves orientation out. The two faces
    // beside an edge use it in opposite directions and still find one node.
    std::unordered_map<const void *, UF_BREP_topology_p_t> shared;

    UF_BREP_topology_p_t node(int type, int children, const TopoDS_Shape &source)
    {
        UF_BREP_topology_p_t n = new_node(type, children);
        if (n == nullptr)
            return nullptr;
        // The node is listed before its source is allocated, so if that allocation fails the node
        // is still freed with the others.
        made.push_back(n);
        n->source = new (std::nothrow) NodeSource{source.Oriented(TopAbs_FORWARD)};
        return n->source == nullptr ? nullptr : n;
    }
    // The object of a face or edge; 0 for a seam the kernel keeps in a face.
    tag_t object_of(const TopoDS_Shape &s, int cls, int subtype)
    {
        int ps = shape->tag_of(s);
        // The class is compared because the tag found for a shape may belong to an entity of
        // another kind; sub_object is asked only when the two agree.
        if (ps == 0 || entity_class(ps) != cls)
            return NULL_TAG;
        Object *o = sub_object(body, ps, subtype);
        return o == nullptr ? NULL_TAG : o->tag;
    }
    UF_BREP_topology_p_t vertex(const TopoDS_Vertex &v)
    {
        auto it = shared.find(v.TShape().get());
        if (it != shared.end())
            return it->second;
        UF_BREP_topology_p_t n = node(UF_BREP_VERTEX_TOPO, 0, v);
        if (n != nullptr)
            shared[v.TShape().get()] = n;
        return n;
    }
    UF_BREP_topology_p_t edge(const TopoDS_Edge &e)
    {
        auto it = shared.find(e.TShape().get());
        if (it != shared.end())
            return it->second;
        TopoDS_Edge forward = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
        TopoDS_Vertex first, last;
        // The ends are taken from the forward edge, so first and last follow the curve. A closed
        // edge with one vertex at both ends gets two children that point to the same vertex node,
        // while an edge without vertices gets none.
        TopExp::Vertices(forward, first, last);
        int count = (first.IsNull() ? 0 : 1) + (last.IsNull() ? 0 : 1);
        UF_BREP_topology_p_t n = node(UF_BREP_EDGE_TOPO, count, forward);
        if (n == nullptr)
            return nullptr;
        shared[e.TShape().get()] = n;
        n->tag = object_of(e, KI_class_edge, EDGE_SUBTYPE);
        const TopoDS_Vertex ends[2] = {first, last};
        int c = 0;
        for (int k = 0; k < 2; k++) {
            if (ends[k].IsNull())
                continue;
            UF_BREP_topology_p_t vn = vertex(ends[k]);
            if (vn == nullptr)
                return nullptr;
            n->children[c].child = vn;
            // The start vertex is marked forward and the end vertex reversed. fin_ends and
            // ShapeMaker::edge tell the ends apart by this mark, not by their position in the
            // list.
            n->children[c].orientation = k == 0 ? UF_BREP_ORIENTATION_FORWARD : UF_BREP_ORIENTATION_REVERSE;
            c++;
        }
        return n;
    }
    UF_BREP_topology_p_t face(const TopoDS_Face &f)
    {
        // Loops and fins are read with the face turned forward. The face's real orientation goes
        // on the shell's link to it, in UF_BREP_ask_topology, and ShapeMaker::shell applies it
        // again; reading it here as well would count it twice.
        TopoDS_Face forward = TopoDS::Face(f.Oriented(TopAbs_FORWARD));
        std::vector<TopoDS_Wire> wires;
        for (TopoDS_Iterator w(forward); w.More(); w.Next())
            if (w.Value().ShapeType() == TopAbs_WIRE)
                wires.push_back(TopoDS::Wire(w.Value()));
        UF_BREP_topology_p_t n = node(UF_BREP_FACE_TOPO, (int)wires.size(), forward);
        if (n == nullptr)
            return nullptr;
        n->tag = object_of(f, KI_class_face, FACE_SUBTYPE);
        for (size_t i = 0; i < wires.size(); i++) {
            std::vector<TopoDS_Edge> fins;
            // The explorer follows the wire from edge to connected edge. The order matters, since
            // structure_states expects each fin to end where the next one starts.
            for (BRepTools_WireExplorer x(wires[i], forward); x.More(); x.Next())
                fins.push_back(x.Current());
            UF_BREP_topology_p_t loop = node(UF_BREP_LOOP_TOPO, (int)fins.size(), wires[i]);
            if (loop == nullptr)
                return nullptr;
            n->children[i].child = loop;
            n->children[i].orientation = UF_BREP_ORIENTATION_FORWARD;
            for (size_t k = 0; k < fins.size(); k++) {
                // There is a fin for each use of an edge. The seam of a cylinder is met twice in
                // one loop and gets two fins, both holding the one edge node, with their
                // directions on the links.
                UF_BREP_topology_p_t fin = node(UF_BREP_FIN_TOPO, 1, fins[k]);
                UF_BREP_topology_p_t en = fin == nullptr ? nullptr : edge(fins[k]);
                if (en == nullptr)
                    return nullptr;
                fin->children[0].child = en;
                fin->children[0].orientation = orientation_of(fins[k].Orientation());
                loop->children[k].child = fin;
                loop->children[k].orientation = UF_BREP_ORIENTATION_FORWARD;
            }
        }
        return n;
    }
};

void free_node(UF_BREP_topology_p_t n)
{
    // The casts give delete the real types, so the handles inside are released. The node and its
    // children came from calloc and go back through free. The user data is not touched here.
    delete static_cast<NodeSource *>(n->source);
    delete static_cast<Attached *>(n->geometry);
    std::free(n->children);
    std::free(n);
}

// Every node reachable from a root, each once, parents first.
std::vector<UF_BREP_topology_p_t> nodes_of(UF_BREP_topology_p_t root)
{
    std::vector<UF_BREP_topology_p_t> out;
    // An edge shared by two faces is reached twice, but only its first visit counts. The set also
    // ends the walk if a graph built by the caller loops back on itself.
    std::set<UF_BREP_topology_p_t> seen;
    std::vector<UF_BREP_topology_p_t> todo{root};
    while (!todo.empty()) {
        UF_BREP_topology_p_t n = todo.back();
        todo.pop_back();
        if (n == nullptr || !seen.insert(n).second)
            continue;
        out.push_back(n);
        // The children are pushed last to first, so the stack gives them back in stored order: A,
        // B, C go on as C, B, A and A comes off first.
        for (int i = n->num_children - 1; i >= 0; i--)
            todo.push_back(n->children[i].child);
    }
    return out;
}

// The geometry of a node: attached, else that of its source.
bool geometry_of(UF_BREP_topology_p_t n, Attached *out)
{
    // Attached geometry wins over the source, so a node read from a body can be given a new shape
    // before a body is made from the graph.
    if (n->geometry != nullptr) {
        *out = *static_cast<Attached *>(n->geometry);
        return true;
    }
    if (n->source == nullptr)
        return false;
    const TopoDS_Shape &s = static_cast<NodeSource *>(n->source)->shape;
    // The library reports trouble by throwing. The failure is caught here and becomes a plain
    // false, so that it does not travel out through the C entry points.
    try {
        if (n->type == UF_BREP_VERTEX_TOPO) {
            gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(s));
            out->type = UF_BREP_POINT_GEOM;
            out->point[0] = p.X(), out->point[1] = p.Y(), out->point[2] = p.Z();
            return true;
        }
        if (n->type == UF_BREP_EDGE_TOPO) {
            double first = 0, last = 0;
            Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(s), first, last);
            // An edge may have no curve in space, as at the tip of a cone. It then has no geometry
            // to give, and UF_BREP_ask_geometry answers NX_ERR_BAD_GEOMETRY.
            if (c.IsNull())
                return false;
            TopLoc_Location where = s.Location();
            Handle(Geom_Curve) copy = Handle(Geom_Curve)::DownCast(c->Copy());
            if (!where.IsIdentity())
                copy->Transform(where.Transformation());
            out->type = UF_BREP_CURVE_GEOM;
            out->range[0] = first, out->range[1] = last;
            out->object = copy;
            return true;
        }
        if (n->type == UF_BREP_FACE_TOPO) {
            Handle(Geom_Surface) surf = BRep_Tool::Surface(TopoDS::Face(s));
            if (surf.IsNull())
                return false;
            out->type = UF_BREP_SURFACE_GEOM;
            // A copy is handed out, so a change made to it does not reach the surface of the body
            // it was read from.
            out->object = Handle(Geom_Surface)::DownCast(surf->Copy());
            return true;
        }
    } catch (const Standard_Failure &) {
    }
    return false;
}

int heap_states(const std::vector<UF_BREP_state_t> &found, int *num_states, UF_BREP_state_t **states)
{
    // With nothing found the outputs are left as they are, so the caller must have cleared them
    // with no_states first.
    if (found.empty())
        return 0;
    *states = static_cast<UF_BREP_state_t *>(std::malloc(found.size() * sizeof(UF_BREP_state_t)));
    if (*states == nullptr)
        return NX_ERR_NO_MEMORY;
    std::memcpy(*states, found.data(), found.size() * sizeof(UF_BREP_state_t));
    *num_states = (int)found.size();
    return 0;
}

void no_states(int *num_states, UF_BREP_state_t **states)
{
    // Either pointer may be null here, since some of the calls do not insist on them.
    if (num_states != nullptr)
        *num_states = 0;
    if (states != nullptr)
        *states = nullptr;
}

UF_BREP_state_t state_of(int code, tag_t object)
{
    UF_BREP_state_t s{};
    s.code = code;
    s.object = object;
    return s;
}

// The types a node of each type may hold.
bool may_hold(int parent, int child)
{
    // The types form a single chain from body to vertex, with no level left out. A vertex falls to
    // the default and may hold nothing.
    switch (parent) {
    case UF_BREP_SOLID_TOPO:
    case UF_BREP_SHEET_TOPO:
        return child == UF_BREP_SHELL_TOPO;
    case UF_BREP_SHELL_TOPO:
        return child == UF_BREP_FACE_TOPO;
    case UF_BREP_FACE_TOPO:
        return child == UF_BREP_LOOP_TOPO;
    case UF_BREP_LOOP_TOPO:
        return child == UF_BREP_FIN_TOPO;
    case UF_BREP_FIN_TOPO:
        return child == UF_BREP_EDGE_TOPO;
    case UF_BREP_EDGE_TOPO:
        return child == UF_BREP_VERTEX_TOPO;
    default:
        return false;
    }
}

// A fin's edge and its start and end vertex along the fin (null when the
// edge has none).
void fin_ends(UF_BREP_topology_p_t fin, UF_BREP_topology_p_t *start, UF_BREP_topology_p_t *end)
{
    *start = *end = nullptr;
    // Both ends stay null for a fin that does not hold exactly one edge, so two such fins side by
    // side compare as joined.
    if (fin->num_children != 1 || fin->children[0].child == nullptr)
        return;
    UF_BREP_topology_p_t e = fin->children[0].child;
    UF_BREP_topology_p_t from = nullptr, to = nullptr;
    for (int i = 0; i < e->num_children; i++) {
        if (e->children[i].orientation == UF_BREP_ORIENTATION_REVERSE)
            to = e->children[i].child;
        else
            from = e->children[i].child;
    }
    if (to == nullptr)
        to = from;  // a closed edge with one vertex use
    // A reversed fin runs against its edge: for an edge from A to B it starts at B and ends at A.
    bool reversed = fin->children[0].orientation == UF_BREP_ORIENTATION_REVERSE;
    *start = reversed ? to : from;
    *end = reversed ? from : to;
}

std::vector<UF_BREP_state_t> structure_states(UF_BREP_topology_p_t root)
{
    std::vector<UF_BREP_state_t> found;
    std::map<UF_BREP_topology_p_t, int> uses;  // fins per edge
    for (UF_BREP_topology_p_t n : nodes_of(root)) {
        for (int i = 0; i < n->num_children; i++) {
            UF_BREP_topology_p_t c = n->children[i].child;
            // The state names the parent, because the child may be null. Only a link of the right
            // type goes on to be counted as a use of an edge.
            if (c == nullptr || !may_hold(n->type, c->type))
                found.push_back(state_of(UF_BREP_STATE_TOPOLOGY_ERROR, n->tag));
            else if (n->type == UF_BREP_FIN_TOPO)
                uses[c]++;
        }
        if (n->type != UF_BREP_LOOP_TOPO)
            continue;
        for (int i = 0; i < n->num_children; i++) {
            UF_BREP_topology_p_t a = n->children[i].child;
            // The remainder closes the ring: in a loop of four fins, fin 3 is compared with fin 0.
            // A loop of one fin is compared with itself, so its edge must end where it starts.
            UF_BREP_topology_p_t b = n->children[(i + 1) % n->num_children].child;
            if (a == nullptr || b == nullptr || a->type != UF_BREP_FIN_TOPO || b->type != UF_BREP_FIN_TOPO)
                continue;
            UF_BREP_topology_p_t a0, a1, b0, b1;
            fin_ends(a, &a0, &a1);
            fin_ends(b, &b0, &b1);
            // The ends are compared as nodes, not as positions: two separate vertex nodes at the
            // same point count as a break. Edges without vertices give null on both sides and
            // pass. One break is enough, so a loop is reported once.
            if (a1 != b0) {
                found.push_back(state_of(UF_BREP_STATE_LOOP_INCONSISTENT, n->tag));
                break;
            }
        }
    }
    // In a closed solid each edge is used by two fins, which may both lie in one face at a seam.
    // One use is reported as a bad loop and three or more as non-manifold. Other roots skip this
    // count, because the border edges of a sheet are rightly used once.
    if (root->type == UF_BREP_SOLID_TOPO)
        for (const auto &u : uses)
            if (u.second != 2)
                found.push_back(
                    state_of(u.second > 2 ? UF_BREP_STATE_NON_MANIFOLD : UF_BREP_STATE_BAD_LOOP, u.first->tag));
    return found;
}

// Builds a shape from a graph whose faces, edges and vertices carry
// geometry; false when one lacks it or the library refuses a piece.
struct ShapeMaker {
    // Finished vertices and edges are kept by node, so faces that share an edge node get the same
    // library edge. Built anew for each face, they would only lie side by side and the shell would
    // not be joined.
    std::unordered_map<UF_BREP_topology_p_t, TopoDS_Vertex> vertices;
    std::unordered_map<UF_BREP_topology_p_t, TopoDS_Edge> edges;
    BRep_Builder b;

    bool vertex(UF_BREP_topology_p_t n, TopoDS_Vertex *out)
    {
        auto it = vertices.find(n);
        if (it != vertices.end()) {
            *out = it->second;
            return true;
        }
        Attached g;
        if (n->type != UF_BREP_VERTEX_TOPO || !geometry_of(n, &g) || g.type != UF_BREP_POINT_GEOM)
            return false;
        b.MakeVertex(*out, gp_Pnt(g.point[0], g.point[1], g.point[2]), BUILD_TOLERANCE);
        vertices[n] = *out;
        return true;
    }
    bool edge(UF_BREP_topology_p_t n, TopoDS_Edge *out)
    {
        auto it = edges.find(n);
        if (it != edges.end()) {
            *out = it->second;
            return true;
        }
        Attached g;
        if (n->type != UF_BREP_EDGE_TOPO || !geometry_of(n, &g) || g.type != UF_BREP_CURVE_GEOM)
            return false;
        TopoDS_Vertex from, to;
        for (int i = 0; i < n->num_children; i++) {
            TopoDS_Vertex v;
            if (!vertex(n->children[i].child, &v))
                return false;
            (n->children[i].orientation == UF_BREP_ORIENTATION_REVERSE ? to : from) = v;
        }
        // A closed edge may name its vertex once, as a forward child; that vertex then serves as
        // the end too.
        if (to.IsNull())
            to = from;
        Handle(Geom_Curve) curve = Handle(Geom_Curve)::DownCast(g.object);
        // Without a start vertex the edge is made from the curve and its range alone. With
        // vertices, the library also checks that they lie on the curve at the ends of the range,
        // and IsDone is false when they do not.
        BRepBuilderAPI_MakeEdge make = from.IsNull() ? BRepBuilderAPI_MakeEdge(curve, g.range[0], g.range[1])
                                                     : BRepBuilderAPI_MakeEdge(curve, from, to, g.range[0], g.range[1]);
        if (!make.IsDone())
            return false;
        *out = make.Edge();
        edges[n] = *out;
        return true;
    }
    bool face(UF_BREP_topology_p_t n, TopoDS_Face *out)
    {
        Attached g;
        if (n->type != UF_BREP_FACE_TOPO || !geometry_of(n, &g) || g.type != UF_BREP_SURFACE_GEOM)
            return false;
        Handle(Geom_Surface) surface = Handle(Geom_Surface)::DownCast(g.object);
        b.MakeFace(*out, surface, BUILD_TOLERANCE);
        // Counted anew for each face, since it is a second use within the same face that makes an
        // edge a seam. An edge used once by each of two faces is not one.
        std::vector<std::pair<TopoDS_Edge, int>> used;  // edge, fins in this face
        std::vector<TopoDS_Wire> wires;
        for (int i = 0; i < n->num_children; i++) {
            UF_BREP_topology_p_t loop = n->children[i].child;
            if (loop == nullptr || loop->type != UF_BREP_LOOP_TOPO)
                return false;
            TopoDS_Wire wire;
            b.MakeWire(wire);
            for (int k = 0; k < loop->num_children; k++) {
                UF_BREP_topology_p_t fin = loop->children[k].child;
                if (fin == nullptr || fin->type != UF_BREP_FIN_TOPO || fin->num_children != 1)
                    return false;
                TopoDS_Edge e;
                if (!edge(fin->children[0].child, &e))
                    return false;
                bool reversed = fin->children[0].orientation == UF_BREP_ORIENTATION_REVERSE;
                b.Add(wire, e.Oriented(reversed ? TopAbs_REVERSED : TopAbs_FORWARD));
                bool again = false;
                // IsSame leaves orientation out, so the forward and the reversed use of a seam
                // fall on the same entry.
                for (auto &u : used)
                    if (u.first.IsSame(e))
                        u.second++, again = true;
                if (!again)
                    used.emplace_back(e, 1);
            }
            // The closed flag is worked out from the wire's edges once they are all in; adding
            // edges does not set it.
            wire.Closed(BRep_Tool::IsClosed(wire));
            b.Add(*out, wire);
            wires.push_back(wire);
        }
        // Each edge's curve in the face's parameters, given to the shared edge
        // itself; an edge used twice is the face's seam and gets its two, each
        // on its side.
        ShapeFix_Edge fix;
        // This waits until all loops are read, because the second use of an edge may come late. On
        // the side of a cylinder the seam edge counts 2 and gets a pair of curves, while the two
        // circles count 1 and get one each.
        for (const auto &u : used)
            fix.FixAddPCurve(u.first, *out, u.second > 1, BUILD_TOLERANCE);
        for (const TopoDS_Wire &w : wires) {
            ShapeFix_Wire seams(w, *out, BUILD_TOLERANCE);
            // ShapeFix_Wire numbers its edges from 1.
            for (int i = 1; i <= seams.NbEdges(); i++)
                seams.FixSeam(i);
        }
        return true;
    }
    bool shell(UF_BREP_topology_p_t n, TopoDS_Shell *out)
    {
        b.MakeShell(*out);
        for (int i = 0; i < n->num_children; i++) {
            TopoDS_Face f;
            UF_BREP_topology_p_t c = n->children[i].child;
            if (c == nullptr || !face(c, &f))
                return false;
            // The orientation on the link says which side of the surface faces outward, so the
            // face is turned here and not when it is built.
            bool reversed = n->children[i].orientation == UF_BREP_ORIENTATION_REVERSE;
            b.Add(*out, f.Oriented(reversed ? TopAbs_REVERSED : TopAbs_FORWARD));
        }
        return true;
    }
    bool body(UF_BREP_topology_p_t root, TopoDS_Shape *out)
    {
        // The pieces below return false for a graph that does not fit, while the library may throw
        // instead. Both come out as false, and *out is of use only when the result is true.
        try {
            if (root->type == UF_BREP_FACE_TOPO) {
                TopoDS_Face f;
                if (!face(root, &f))
                    return false;
                *out = f;
            } else if (root->type == UF_BREP_SHELL_TOPO) {
                TopoDS_Shell s;
                if (!shell(root, &s))
                    return false;
                *out = s;
            } else if (root->type == UF_BREP_SOLID_TOPO || root->type == UF_BREP_SHEET_TOPO) {
                TopoDS_Solid solid;
                b.MakeSolid(solid);
                // MakeShell starts the shell anew on each pass, so s holds the last shell built.
                // For a sheet that is the result itself, which is why a sheet root must have
                // exactly one shell.
                TopoDS_Shell s;
                for (int i = 0; i < root->num_children; i++) {
                    UF_BREP_topology_p_t c = root->children[i].child;
                    if (c == nullptr || c->type != UF_BREP_SHELL_TOPO || !shell(c, &s))
                        return false;
                    if (root->type == UF_BREP_SOLID_TOPO) {
                        // The flag follows from the root being a solid and is not measured here;
                        // edges that lack a partner are what structure_states reports.
                        s.Closed(true);
                        b.Add(solid, s);
                    }
                }
                if (root->type == UF_BREP_SOLID_TOPO)
                    *out = solid;
                else if (root->num_children == 1)
                    *out = s;
                else
                    return false;
            } else {
                return false;
            }
            // Brings each edge's curve in space and its curves on the faces to one parameter. It
            // has to come last, when the curves on the faces exist.
            BRepLib::SameParameter(*out, BUILD_TOLERANCE, false);
            return true;
        } catch (const Standard_Failure &) {
            return false;
        }
    }
};

}  // namespace

extern "C" int UF_BREP_ask_topology(tag_t body, tag_t sub_entity, UF_BREP_topology_p_t *topology, int *num_states,
                                    UF_BREP_state_t **states)
{
    NX_ENTER_INIT("UF_BREP_ask_topology");
    if (topology == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *topology = nullptr;
    no_states(num_states, states);
    // Only the whole body can be asked for.
    if (sub_entity != NULL_TAG)
        return NX_ERR_NOT_SUPPORTED;
    Object *b;
    int ps = 0, type = 0;
    int status = body_object(body, &b, &ps);
    if (status != 0)
        return status;
    kernel::Body *kb = nullptr;
    const kernel::BodyShape *shape = nullptr;
    kernel::BuildFault fault;
    if (kernel::find_body("UF_BREP_ask_topology", ps, &kb) != 0 ||
        kernel::body_shape("UF_BREP_ask_topology", *kb, &shape, &fault) != 0 || PK_BODY_ask_type(ps, &type) != 0)
        return NX_ERR_KERNEL_FAILED;
    // Other kinds of body, such as wires, have no solid or sheet node to stand at the root.
    if (type != KI_body_solid && type != KI_body_sheet)
        return NX_ERR_NOT_SUPPORTED;
    GraphReader r{b, shape, {}, {}};
    std::vector<TopoDS_Shell> shells;
    // The explorer looks at any depth, so the shells are found whether the shape is a solid, a
    // bare shell or a group of them.
    for (TopExp_Explorer x(shape->shape, TopAbs_SHELL); x.More(); x.Next())
        shells.push_back(TopoDS::Shell(x.Current()));
    UF_BREP_topology_p_t root =
        r.node(type == KI_body_solid ? UF_BREP_SOLID_TOPO : UF_BREP_SHEET_TOPO, (int)shells.size(), shape->shape);
    bool ok = root != nullptr;
    if (ok)
        root->tag = body;
    // A null node clears ok, which ends both loops and leads to the single clean-up below.
    for (size_t s = 0; ok && s < shells.size(); s++) {
        std::vector<TopoDS_Face> faces;
        for (TopoDS_Iterator f(shells[s]); f.More(); f.Next())
            if (f.Value().ShapeType() == TopAbs_FACE)
                faces.push_back(TopoDS::Face(f.Value()));
        UF_BREP_topology_p_t sn = r.node(UF_BREP_SHELL_TOPO, (int)faces.size(), shells[s]);
        ok = sn != nullptr;
        if (ok)
            root->children[s] = UF_BREP_child_t{sn, UF_BREP_ORIENTATION_FORWARD};
        for (size_t i = 0; ok && i < faces.size(); i++) {
            UF_BREP_topology_p_t fn = r.face(faces[i]);
            ok = fn != nullptr;
            if (ok)
                sn->children[i] = UF_BREP_child_t{fn, orientation_of(faces[i].Orientation())};
        }
    }
    if (!ok) {
        // The list of made nodes is used and not a walk from the root, because a failure can leave
        // nodes that no parent holds yet.
        for (UF_BREP_topology_p_t n : r.made)
            free_node(n);
        return NX_ERR_NO_MEMORY;
    }
    *topology = root;
    return 0;
}

extern "C" int UF_BREP_release_topology(UF_BREP_topology_p_t topology, void (*release_user_data)(void *))
{
    NX_ENTER("UF_BREP_release_topology");
    if (topology == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // nodes_of gathers the whole list before the first node is freed, so no freed node is read for
    // its children. Each node is in it once, so a shared edge is freed once and its user data is
    // released once. The call must be given the root: starting lower would free edges that other
    // faces still point to.
    for (UF_BREP_topology_p_t n : nodes_of(topology)) {
        if (release_user_data != nullptr && n->user_data != nullptr)
            release_user_data(n->user_data);
        free_node(n);
    }
    return 0;
}

extern "C" int UF_BREP_ask_geometry(UF_BREP_topology_p_t topology, UF_BREP_geometry_t *geometry, int *num_states,
                                    UF_BREP_state_t **states)
{
    NX_ENTER("UF_BREP_ask_geometry");
    if (topology == nullptr || geometry == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(geometry, 0, sizeof *geometry);
    no_states(num_states, states);
    // These three kinds carry geometry; loops, fins, shells and bodies are only structure.
    if (topology->type != UF_BREP_FACE_TOPO && topology->type != UF_BREP_EDGE_TOPO &&
        topology->type != UF_BREP_VERTEX_TOPO)
        return NX_ERR_WRONG_TYPE;
    Attached g;
    if (!geometry_of(topology, &g))
        return NX_ERR_BAD_GEOMETRY;
    geometry->type = g.type;
    std::memcpy(geometry->point, g.point, sizeof g.point);
    std::memcpy(geometry->range, g.range, sizeof g.range);
    if (!g.object.IsNull()) {
        // The caller owns this and gives it back with UF_BREP_free_geometry_data. A vertex leaves
        // data null, since its point is copied by value.
        geometry->data = new (std::nothrow) GeometryData{g.object};
        if (geometry->data == nullptr)
            return NX_ERR_NO_MEMORY;
    }
    return 0;
}

extern "C" int UF_BREP_free_geometry_data(UF_BREP_geometry_t *geometry)
{
    NX_ENTER("UF_BREP_free_geometry_data");
    if (geometry == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    delete static_cast<GeometryData *>(geometry->data);
    // With data null, freeing the same record a second time does nothing.
    geometry->data = nullptr;
    return 0;
}

extern "C" int UF_BREP_attach_geometry(UF_BREP_topology_p_t topology, const UF_BREP_geometry_t *geometry,
                                       int orientation, int *num_states, UF_BREP_state_t **states)
{
    NX_ENTER("UF_BREP_attach_geometry");
    if (topology == nullptr || geometry == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    no_states(num_states, states);
    if (orientation != UF_BREP_ORIENTATION_FORWARD)
        return NX_ERR_NOT_SUPPORTED;
    // The node's type fixes the one kind of geometry it accepts; zero marks the nodes that take
    // none.
    int want = topology->type == UF_BREP_FACE_TOPO     ? UF_BREP_SURFACE_GEOM
               : topology->type == UF_BREP_EDGE_TOPO   ? UF_BREP_CURVE_GEOM
               : topology->type == UF_BREP_VERTEX_TOPO ? UF_BREP_POINT_GEOM
                                                       : 0;
    if (want == 0 || geometry->type != want)
        return NX_ERR_WRONG_TYPE;
    const auto *data = static_cast<const GeometryData *>(geometry->data);
    if (want != UF_BREP_POINT_GEOM && (data == nullptr || data->object.IsNull()))
        return NX_ERR_BAD_ARGUMENT;
    auto *a = new (std::nothrow) Attached;
    if (a == nullptr)
        return NX_ERR_NO_MEMORY;
    a->type = want;
    std::memcpy(a->point, geometry->point, sizeof a->point);
    std::memcpy(a->range, geometry->range, sizeof a->range);
    // The node keeps a copy, so the caller may go on changing its own geometry, or attach it to
    // several nodes, without tying them together.
    if (data != nullptr && !data->object.IsNull())
        a->object = data->object->Copy();
    // The old geometry is dropped only once the new one is complete, so a failed call leaves the
    // node as it was.
    delete static_cast<Attached *>(topology->geometry);
    topology->geometry = a;
    return 0;
}

extern "C" int UF_BREP_validate_topology(UF_BREP_topology_p_t topology, int *num_states, UF_BREP_state_t **states)
{
    NX_ENTER("UF_BREP_validate_topology");
    if (topology == nullptr || num_states == nullptr || states == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    no_states(num_states, states);
    // Any node may be given as the root, but the count of uses per edge is made only when it is a
    // solid.
    return heap_states(structure_states(topology), num_states, states);
}

extern "C" int UF_BREP_make_body(UF_BREP_topology_p_t topology, tag_t *body, int *num_states, UF_BREP_state_t **states)
{
    NX_ENTER_PART("UF_BREP_make_body", p);
    if (topology == nullptr || body == nullptr || num_states == nullptr || states == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *body = NULL_TAG;
    no_states(num_states, states);
    // What the check finds does not stop the build. It is kept and returned next to the body, if
    // the library and the kernel accept the shape.
    std::vector<UF_BREP_state_t> found = structure_states(topology);
    ShapeMaker maker;
    TopoDS_Shape shape;
    if (!maker.body(topology, &shape))
        return NX_ERR_BAD_GEOMETRY;
    kernel::ShapeBody read;
    if (kernel::analyse_shape("UF_BREP_make_body", shape, &read) != 0)
        return NX_ERR_BAD_GEOMETRY;
    // The kernel tag is taken after the shape has been built and analysed, so a refused graph
    // leaves nothing behind in the session.
    int tag = kernel::new_tag(KI_class_body);
    kernel::Body &kb = kernel::session().bodies[tag];
    kb.tag = tag;
    kernel::commit_shape(read, kb);
    Object *made = nullptr;
    int status = add_body_object(p, tag, &made);
    // As in UF_MODL_extract_face, a kernel body that gets no object is deleted again and the first
    // status is returned.
    if (status != 0) {
        int ifail = 0;
        DELENT(&tag, &ifail);
        return status;
    }
    std::vector<BodyFault> faults;
    // The states of the graph come first, with the tags its nodes carry; the kernel's faults
    // follow, with objects of the new body. If the kernel's check itself fails, the body is kept
    // and only the graph's states are returned.
    if (body_faults(tag, &faults) == 0)
        for (const BodyFault &f : faults)
            found.push_back(state_of(problem_code(f.token), problem_object(made, f.entity)));
    *body = made->tag;
    return heap_states(found, num_states, states);
}
