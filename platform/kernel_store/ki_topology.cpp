// Kernel topology after CRTOBY: geometry attached and detached, tolerances,
// and the enquiries that walk a body's records.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_topology.h"

#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

using namespace kernel;

namespace kernel {

// Copies tags into a handed-out array (null when empty or not wanted).
int hand_out_tags(const std::vector<int> &tags, int *n, int **array)
{
    *n = static_cast<int>(tags.size());
    // The count is already set, so a caller may pass no array and ask for the number alone.
    if (array == nullptr)
        return 0;
    *array = nullptr;
    // An empty answer is a success with count 0 and a null array; there is nothing to free.
    if (tags.empty())
        return 0;
    *array = static_cast<int *>(std::malloc(tags.size() * sizeof(int)));
    if (*array == nullptr)
        return fail(KI_standin_failure, "out of memory");
    std::memcpy(*array, tags.data(), tags.size() * sizeof(int));
    // Given the address of the caller's pointer, not of the array, and only once the array is
    // filled.
    note_handed_out(reinterpret_cast<void **>(array));
    return 0;
}

}  // namespace kernel

namespace {

// This is a range test, so any class numbered between these two counts as topology; a new class
// must be placed with that in mind.
bool is_topology(int cls)
{
    return cls >= KI_class_vertex && cls <= KI_class_fin;
}

// A live topology entity other than a body: its body and record index.
int find_topology(const char *routine, int tag, const TagEntry **entry, Body **body)
{
    const TagEntry *e = live(tag);
    if (e == nullptr)
        return fail(KI_dead_tag, "%s: tag %d names no live entity", routine, tag);
    // Entry and body are set only past this test. A body is looked up by its own tag, any other
    // entity by the body its entry names.
    if (!is_topology(e->cls))
        return fail(KI_bad_parameter, "%s: tag %d is a %s, not topology", routine, tag, class_name(e->cls));
    *entry = e;
    *body = &session().bodies.at(e->cls == KI_class_body ? tag : e->body);
    return 0;
}

// The geometry slot of a face, edge or vertex record; null for other classes.
int *geometry_slot(Body &b, const TagEntry &e)
{
    // The pointer leads into the body's record vectors, so it holds only until those vectors are
    // resized.
    switch (e.cls) {
    case KI_class_face:
        return &b.faces[e.index].surface;
    case KI_class_edge:
        return &b.edges[e.index].curve;
    case KI_class_vertex:
        return &b.vertices[e.index].point;
    default:
        return nullptr;
    }
}

// Gives 0 for a class that carries no geometry. ATTGEO compares the answer with the class of real
// geometry, so a loop or a shell is refused there, before geometry_slot could return null to be
// written through.
int geometry_class_for(int topology_cls)
{
    switch (topology_cls) {
    case KI_class_face:
        return KI_class_surface;
    case KI_class_edge:
        return KI_class_curve;
    case KI_class_vertex:
        return KI_class_point;
    default:
        return 0;
    }
}

int detach_slot(Body &b, int *slot)
{
    // The old tag is reported while the slot still holds it; an empty slot has nothing to report.
    if (*slot != 0)
        note_detached(*slot);
    *slot = 0;
    // Cleared even when the slot was empty. ATTGEO relies on this, as it does not mark the shape
    // out of date itself.
    b.shape_current = false;
    // Cannot fail; the code is there so that DETGEO can return the call directly.
    return 0;
}

// Adds a tag to a list once.
void add_once(std::vector<int> *list, int tag)
{
    // Tag 0 means no geometry is attached and is passed over. Tags 5, 0, 5, 7 added in turn leave
    // 5, 7, in the order first met.
    if (tag != 0 && std::find(list->begin(), list->end(), tag) == list->end())
        list->push_back(tag);
}

// The edges meeting at a vertex, from a table built for the whole body at the first request, so
// that later ones need no search. The reference leads into that table and holds until it is
// rebuilt.
const std::vector<int> &edges_at(Body &b, int vertex)
{
    // The table counts as current when it has one list per vertex. A change to the edges that
    // keeps the number of vertices is not noticed here, so it has to empty the table itself.
    if (b.vertex_edges.size() != b.vertices.size()) {
        b.vertex_edges.assign(b.vertices.size(), std::vector<int>());
        for (size_t i = 0; i < b.edges.size(); i++) {
            const Edge &e = b.edges[i];
            b.vertex_edges[e.vertex[0]].push_back(static_cast<int>(i));
            // A closed edge starts and ends at the same vertex and must be listed there once, or
            // its fins would be counted twice by a walk from that vertex.
            if (e.vertex[1] != e.vertex[0])
                b.vertex_edges[e.vertex[1]].push_back(static_cast<int>(i));
        }
    }
    return b.vertex_edges[vertex];
}

// Everything connected to one entity, class by class, in body order.
struct Connected {
    // These are indices into the body's records, not tags; connected_tags turns them into tags.
    std::vector<int> shells, faces, loops, fins, edges, vertices;
    std::vector<int> points, curves, surfaces;
    int body = 0;
};

// Indices met: the first few in a list searched in turn, so that a face's
// walk allocates nothing; past them a hash set, so that a large body's walk
// stays in time of its size.
struct SeenIndices {
    static const int FEW = 32;
    // Left unset at first: only the first n entries mean anything.
    int few[FEW];
    int n = 0;
    std::unordered_set<int> many;
    // Returns true the first time an index is met and false after that, so callers can mark and
    // test in one step.
    bool add(int v)
    {
        // The first 32 different indices are kept here. Once the list is full, every later call
        // goes to the hash set, and the list is not searched again.
        if (n < FEW) {
            if (std::find(few, few + n, v) != few + n)
                return false;
            few[n++] = v;
            return true;
        }
        // The set is empty only on the first call after the list fills up. The 32 indices already
        // met are copied over, or they would be taken as new a second time.
        if (many.empty())
            many.insert(few, few + FEW);
        // The second part of insert's answer is true only when the index was not there before.
        return many.insert(v).second;
    }
};

// Down from a set of loops: their fins, edges and vertices.
void walk_loops(Body &b, const std::vector<int> &loops, Connected *c)
{
    // Marks sized by what is walked, not by the body: a face of a large
    // body is asked in time of its own size.
    SeenIndices edge_seen, vertex_seen;
    // Edges and loops both bring vertices, so all go through this one test. A negative index
    // stands for no vertex.
    auto vertex = [&](int v) {
        if (v >= 0 && vertex_seen.add(v))
            c->vertices.push_back(v);
    };
    for (int l : loops) {
        c->loops.push_back(l);
        // A loop may consist of a lone vertex with no fins; without this line that vertex would be
        // missed.
        vertex(b.loops[l].vertex);
        for (int i : b.loops[l].fins) {
            c->fins.push_back(i);
            int e = b.fins[i].edge;
            // Fins are all listed but an edge only once. On a cylinder's side, one loop runs seam,
            // circle, seam, circle: 4 fins give 3 edges, and the two ends of the seam give 2
            // vertices.
            if (!edge_seen.add(e))
                continue;
            c->edges.push_back(e);
            vertex(b.edges[e].vertex[0]);
            vertex(b.edges[e].vertex[1]);
        }
    }
}

// Down from a set of faces: their loops, fins, edges and vertices; only the
// faces when nothing below them is asked for.
void walk_faces(Body &b, const std::vector<int> &faces, bool below, Connected *c)
{
    // Added without a search for duplicates, so the callers must pass each face once.
    c->faces.insert(c->faces.end(), faces.begin(), faces.end());
    if (!below)
        return;
    // The loops of all faces are gathered first, because walk_loops keeps its marks for one call
    // only. Walked face by face, an edge shared by two faces would be listed twice.
    std::vector<int> loops;
    for (int f : faces)
        loops.insert(loops.end(), b.faces[f].loops.begin(), b.faces[f].loops.end());
    walk_loops(b, loops, c);
}

// Up from a set of fins: their loops, faces and shells.
void walk_up_fins(Body &b, const std::vector<int> &fins, Connected *c)
{
    // An edge between two faces has fins in two loops, while both fins of a seam can lie in the
    // same loop, which is then listed once.
    for (int i : fins) {
        int l = b.fins[i].loop;
        if (std::find(c->loops.begin(), c->loops.end(), l) == c->loops.end())
            c->loops.push_back(l);
    }
    // Goes over every loop in the result, not just those added above. The shells are not filled in
    // here; the callers follow up with add_shells_of_faces.
    for (int l : c->loops) {
        int f = b.loops[l].face;
        if (std::find(c->faces.begin(), c->faces.end(), f) == c->faces.end())
            c->faces.push_back(f);
    }
}

// Reads the faces found so far, so it has to be the last step of a walk upwards; a face added
// later would leave its shell out.
void add_shells_of_faces(Body &b, Connected *c)
{
    for (int f : c->faces) {
        int s = b.faces[f].shell;
        if (std::find(c->shells.begin(), c->shells.end(), s) == c->shells.end())
            c->shells.push_back(s);
    }
}

// What is connected to an entity; of a body, shell or face asked for its
// shells, faces or surfaces, nothing below its faces is walked.
Connected connected(Body &b, const TagEntry &e, int cls)
{
    Connected c;
    c.body = b.tag;
    // Points and curves are read off vertices and edges, so they need the full walk, while
    // surfaces are read off the faces alone.
    const bool below =
        !(cls == KI_class_body || cls == KI_class_shell || cls == KI_class_face || cls == KI_class_surface);
    switch (e.cls) {
    case KI_class_body: {
        std::vector<int> faces;
        // Shell by shell, which fixes the order in which a body's faces are handed out.
        for (size_t s = 0; s < b.shells.size(); s++) {
            c.shells.push_back(static_cast<int>(s));
            faces.insert(faces.end(), b.shells[s].faces.begin(), b.shells[s].faces.end());
        }
        walk_faces(b, faces, below, &c);
        break;
    }
    case KI_class_shell:
        // The shell does not list itself: a request for the entity's own class is turned down in
        // connected_tags before this walk starts.
        walk_faces(b, b.shells[e.index].faces, below, &c);
        break;
    case KI_class_face:
        walk_faces(b, {e.index}, below, &c);
        c.shells.push_back(b.faces[e.index].shell);
        break;
    case KI_class_loop:
        // Lists the loop itself as well as what lies below it; its one face and that face's shell
        // are then added from above.
        walk_loops(b, {e.index}, &c);
        c.faces.push_back(b.loops[e.index].face);
        add_shells_of_faces(b, &c);
        break;
    case KI_class_fin: {
        const Fin &f = b.fins[e.index];
        c.fins.push_back(e.index);
        c.edges.push_back(f.edge);
        c.vertices.push_back(b.edges[f.edge].vertex[0]);
        // A closed edge has one vertex at both ends, which is listed once.
        if (b.edges[f.edge].vertex[1] != b.edges[f.edge].vertex[0])
            c.vertices.push_back(b.edges[f.edge].vertex[1]);
        // The list passed in belongs to the result being filled. That works because walk_up_fins
        // adds only to loops and faces and never touches the fins it is going through.
        walk_up_fins(b, c.fins, &c);
        add_shells_of_faces(b, &c);
        break;
    }
    case KI_class_edge: {
        const Edge &edge = b.edges[e.index];
        c.edges.push_back(e.index);
        // The fin that runs along the edge first, as the readers take it.
        c.fins = edge.fins;
        // Higher sense comes first, and the stable sort keeps fins of equal sense in their stored
        // order: senses 0, 1, 0 come out as 1, 0, 0. It sorts a copy, so the edge's own record
        // keeps its order.
        std::stable_sort(c.fins.begin(), c.fins.end(), [&](int a, int x) { return b.fins[a].sense > b.fins[x].sense; });
        c.vertices.push_back(edge.vertex[0]);
        if (edge.vertex[1] != edge.vertex[0])
            c.vertices.push_back(edge.vertex[1]);
        walk_up_fins(b, c.fins, &c);
        add_shells_of_faces(b, &c);
        break;
    }
    default: {  // vertex
        // Any class without a case above lands here and its index is used as a vertex's, so a new
        // topology class needs its own case.
        c.vertices.push_back(e.index);
        // Copied out of the shared table, so the result does not depend on it afterwards.
        c.edges = edges_at(b, e.index);
        for (int edge : c.edges)
            c.fins.insert(c.fins.end(), b.edges[edge].fins.begin(), b.edges[edge].fins.end());
        walk_up_fins(b, c.fins, &c);
        // A loop made of a lone vertex has no fins, so the walk up cannot reach it; all loops of
        // the body are searched for it instead.
        for (size_t l = 0; l < b.loops.size(); l++)
            if (b.loops[l].vertex == e.index) {
                c.loops.push_back(static_cast<int>(l));
                // The face may already be listed through another loop with fins at this vertex.
                if (std::find(c.faces.begin(), c.faces.end(), b.loops[l].face) == c.faces.end())
                    c.faces.push_back(b.loops[l].face);
            }
        // Only now are all the faces known, those of lone vertex loops included.
        add_shells_of_faces(b, &c);
        break;
    }
    }
    return c;
}

// The tags of the entities of a class connected to an entity; false when
// that class cannot be connected to it.
bool connected_tags(Body &b, const TagEntry &e, int cls, std::vector<int> *tags)
{
    // Asking for an entity's own class is an error for the caller to report, not an empty answer.
    if (cls == e.cls)
        return false;
    Connected c = connected(b, e, cls);
    switch (cls) {
    case KI_class_body:
        // Every entity has exactly one body, so this list always holds one tag.
        tags->push_back(b.tag);
        return true;
    case KI_class_shell:
        for (int i : c.shells)
            tags->push_back(b.shells[i].tag);
        return true;
    case KI_class_face:
        for (int i : c.faces)
            tags->push_back(b.faces[i].tag);
        return true;
    case KI_class_loop:
        for (int i : c.loops)
            tags->push_back(b.loops[i].tag);
        return true;
    case KI_class_fin:
        for (int i : c.fins)
            tags->push_back(b.fins[i].tag);
        return true;
    case KI_class_edge:
        for (int i : c.edges)
            tags->push_back(b.edges[i].tag);
        return true;
    case KI_class_vertex:
        for (int i : c.vertices)
            tags->push_back(b.vertices[i].tag);
        return true;
    case KI_class_point:
        // Several vertices may share a point, or have none, so the points can be fewer than the
        // vertices. The same goes for curves and surfaces below.
        for (int i : c.vertices)
            add_once(tags, b.vertices[i].point);
        return true;
    case KI_class_curve:
        for (int i : c.edges)
            add_once(tags, b.edges[i].curve);
        return true;
    case KI_class_surface:
        for (int i : c.faces)
            add_once(tags, b.faces[i].surface);
        return true;
    default:
        return false;
    }
}

int ask_body_tags(const char *routine, int body, int cls, int *n, int **array)
{
    // The count is required, as hand_out_tags writes through it without a test; the array is
    // optional.
    if (n == nullptr)
        return fail(KI_bad_parameter, "%s: no place for the count", routine);
    *n = 0;
    if (array != nullptr)
        *array = nullptr;
    Body *b = nullptr;
    int code = find_body(routine, body, &b);
    if (code != 0)
        return code;
    std::vector<int> tags;
    // An entry made up for the walk: for a body, connected reads nothing but the class, so no
    // index is needed. The answer of connected_tags goes unread, as the callers ask only for faces
    // or shells, which it accepts for a body.
    TagEntry e;
    e.cls = KI_class_body;
    connected_tags(*b, e, cls, &tags);
    return hand_out_tags(tags, n, array);
}

}  // namespace

extern "C" {

void ATTGEO(const int *topology, const int *geometry, const int *sense, int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call(
        "ATTGEO", int_text(topology) + " " + int_text(geometry) + " " + int_text(sense), [&](const KernelTestAnswer *) {
            if (topology == nullptr || geometry == nullptr || sense == nullptr)
                return fail(KI_bad_parameter, "ATTGEO: an argument is missing");
            const TagEntry *e = nullptr;
            Body *b = nullptr;
            int code = find_topology("ATTGEO", *topology, &e, &b);
            if (code != 0)
                return code;
            const TagEntry *g = live(*geometry);
            if (g == nullptr)
                return fail(KI_dead_tag, "ATTGEO: tag %d names no live entity", *geometry);
            if (g->cls != KI_class_point && g->cls != KI_class_curve && g->cls != KI_class_surface)
                return fail(KI_bad_parameter, "ATTGEO: tag %d is a %s, not geometry", *geometry, class_name(g->cls));
            // Only surface to face, curve to edge and point to vertex pass. This also guarantees
            // that the slot fetched below is not null.
            if (geometry_class_for(e->cls) != g->cls)
                return fail(KI_bad_geom_topol, "ATTGEO: a %s cannot be attached to a %s", class_name(g->cls),
                            class_name(e->cls));
            if (*sense != 0 && *sense != 1)
                return fail(KI_bad_parameter, "ATTGEO: sense %d (0 or 1)", *sense);
            const Geometry &geom = session().geometry.at(*geometry);
            // Geometry with body 0 belongs to no body yet and is free to take. Geometry already in
            // this body may be attached again, so several faces can share one surface.
            if (geom.body != 0 && geom.body != b->tag)
                return fail(KI_not_in_same_body, "ATTGEO: %s %d belongs to body %d, not to body %d", class_name(g->cls),
                            *geometry, geom.body, b->tag);
            // Every check is done by now, so a refused call leaves the body as it was.
            int *slot = geometry_slot(*b, *e);
            // The old geometry must go first: detach_slot reports the tag it finds in the slot and
            // then clears it, so run after the assignment it would throw out the new tag.
            detach_slot(*b, slot);
            *slot = *geometry;
            note_attached(*geometry, b->tag);
            // The sense is kept for faces and edges only; a vertex's point has no direction, so
            // there the value is checked but not stored.
            if (e->cls == KI_class_face)
                b->faces[e->index].sense = *sense;
            if (e->cls == KI_class_edge)
                b->edges[e->index].sense = *sense;
            return 0;
        });
}

void DETGEO(const int *entity, int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call("DETGEO", int_text(entity), [&](const KernelTestAnswer *) {
        if (entity == nullptr)
            return fail(KI_bad_parameter, "DETGEO: no entity given");
        const TagEntry *e = live(*entity);
        if (e == nullptr)
            return fail(KI_dead_tag, "DETGEO: tag %d names no live entity", *entity);
        // Given geometry instead of topology, the call takes it off everything in its body that
        // uses it.
        if (e->cls == KI_class_point || e->cls == KI_class_curve || e->cls == KI_class_surface) {
            // Copied out before the loops, so that they do not depend on what detaching does to
            // the geometry's record.
            int body = session().geometry.at(*entity).body;
            // Geometry in no body is already detached, which counts as success.
            if (body == 0)
                return 0;
            Body &b = session().bodies.at(body);
            // All three lists are gone through whatever the class. Tags are unique among live
            // entities, so only slots of the right kind can match, and each one that does is
            // detached separately.
            for (Face &f : b.faces)
                if (f.surface == *entity)
                    detach_slot(b, &f.surface);
            for (Edge &x : b.edges)
                if (x.curve == *entity)
                    detach_slot(b, &x.curve);
            for (Vertex &v : b.vertices)
                if (v.point == *entity)
                    detach_slot(b, &v.point);
            return 0;
        }
        Body *b = nullptr;
        // Looks the tag up again and refuses whatever is neither geometry nor topology.
        int code = find_topology("DETGEO", *entity, &e, &b);
        if (code != 0)
            return code;
        int *slot = geometry_slot(*b, *e);
        // Bodies, shells, loops and fins have no slot of their own.
        if (slot == nullptr)
            return fail(KI_bad_parameter, "DETGEO: a %s carries no geometry", class_name(e->cls));
        return detach_slot(*b, slot);
    });
}

void SETLEN(const int *entity, const double *tolerance, int *replacing, int *n_replacing, int *ifail)
{
    if (ifail == nullptr)
        return;
    // These stay 0 on success as well: the tolerance is changed in place, so no entity is replaced
    // by others.
    if (replacing != nullptr)
        *replacing = 0;
    if (n_replacing != nullptr)
        *n_replacing = 0;
    *ifail = run_call("SETLEN", int_text(entity) + " " + real_text(tolerance), [&](const KernelTestAnswer *) {
        if (entity == nullptr || tolerance == nullptr || replacing == nullptr || n_replacing == nullptr)
            return fail(KI_bad_parameter, "SETLEN: an argument is missing");
        const TagEntry *e = nullptr;
        Body *b = nullptr;
        int code = find_topology("SETLEN", *entity, &e, &b);
        if (code != 0)
            return code;
        if (e->cls != KI_class_edge && e->cls != KI_class_vertex)
            return fail(KI_bad_parameter, "SETLEN: tag %d is a %s, not an edge or vertex", *entity, class_name(e->cls));
        double t = *tolerance;
        // NaN < LEAST_TOLERANCE is false, so NaN has to be caught by the finite test.
        if (!std::isfinite(t) || t < LEAST_TOLERANCE)
            return fail(KI_bad_tolerance, "SETLEN: tolerance %g (at least %g)", t, LEAST_TOLERANCE);
        const Session &s = session();
        // Each limit works only when above 0, and a tolerance equal to it is taken. With
        // refuse_above at 0.01 and refuse_below at 0, 0.02 is refused and 0.005 accepted.
        if ((s.setlen_refuse_above > 0 && t > s.setlen_refuse_above) ||
            (s.setlen_refuse_below > 0 && t < s.setlen_refuse_below))
            return fail(KI_bad_tolerance, "SETLEN: tolerance %g refused (a test takes %g to %g)", t,
                        s.setlen_refuse_below, s.setlen_refuse_above);
        // A current shape is given the new tolerance directly and so stays current, which avoids a
        // rebuild. If it is out of date, only the record is changed.
        BodyShape *shape = b->shape_current ? stored_shape(b->tag) : nullptr;
        if (shape != nullptr) {
            // The checked mark and the text were made with the old tolerance and no longer hold.
            shape->checked = false;
            shape->drop_text();
        }
        if (e->cls == KI_class_edge) {
            b->edges[e->index].tol = t;
            // The TShape is shared by every use of the edge, so all its faces see the change. It
            // is set directly because BRep_Builder's update can only raise a tolerance, while this
            // call may also lower it. The index works for both because the shape's edges run
            // parallel to the body's.
            if (shape != nullptr)
                Handle(BRep_TEdge)::DownCast(shape->edges[e->index].TShape())->Tolerance(t);
        } else {
            b->vertices[e->index].tol = t;
            // As for edges: set on the shared TShape, so that it can go down as well as up.
            if (shape != nullptr)
                Handle(BRep_TVertex)::DownCast(shape->vertices[e->index].TShape())->Tolerance(t);
        }
        return 0;
    });
}

void OUTLEN(const int *entity, double *tolerance, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (tolerance != nullptr)
        *tolerance = 0;
    *ifail = run_call("OUTLEN", int_text(entity), [&](const KernelTestAnswer *) {
        if (entity == nullptr || tolerance == nullptr)
            return fail(KI_bad_parameter, "OUTLEN: an argument is missing");
        const TagEntry *e = nullptr;
        Body *b = nullptr;
        int code = find_topology("OUTLEN", *entity, &e, &b);
        if (code != 0)
            return code;
        // Takes the value in the record. Only a positive one is handed out; 0, with no tolerance
        // set, is answered with DEFAULT_TOLERANCE, so the caller never receives 0 on success.
        double t;
        if (e->cls == KI_class_edge)
            t = b->edges[e->index].tol;
        else if (e->cls == KI_class_vertex)
            t = b->vertices[e->index].tol;
        else
            return fail(KI_bad_parameter, "OUTLEN: tag %d is a %s, not an edge or vertex", *entity, class_name(e->cls));
        *tolerance = t > 0 ? t : DEFAULT_TOLERANCE;
        return 0;
    });
}

void IDCOEN(const int *entity, const int *klass, int *list, int *count, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (list != nullptr)
        *list = 0;
    if (count != nullptr)
        *count = 0;
    *ifail = run_call("IDCOEN", int_text(entity) + " " + int_text(klass), [&](const KernelTestAnswer *) {
        if (entity == nullptr || klass == nullptr || list == nullptr || count == nullptr)
            return fail(KI_bad_parameter, "IDCOEN: an argument is missing");
        const TagEntry *e = nullptr;
        Body *b = nullptr;
        int code = find_topology("IDCOEN", *entity, &e, &b);
        if (code != 0)
            return code;
        std::vector<int> tags;
        // False means the class cannot be asked for here and is an error. A class that fits but
        // has no members is a success with count 0.
        if (!connected_tags(*b, *e, *klass, &tags))
            return fail(KI_bad_parameter, "IDCOEN: no entities of class %d connect to a %s", *klass,
                        class_name(e->cls));
        *list = make_int_list(KI_list_tag, tags);
        *count = static_cast<int>(tags.size());
        return 0;
    });
}

void ENBYTY(const int *body, int *type, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (type != nullptr)
        *type = 0;
    *ifail = run_call("ENBYTY", int_text(body), [&](const KernelTestAnswer *) {
        if (body == nullptr || type == nullptr)
            return fail(KI_bad_parameter, "ENBYTY: an argument is missing");
        Body *b = nullptr;
        int code = find_body("ENBYTY", *body, &b);
        // On a failure the type stays at the 0 set above.
        if (code == 0)
            *type = b->type;
        return code;
    });
}

void IDPOFV(const int *vertex, int *point, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (point != nullptr)
        *point = 0;
    *ifail = run_call("IDPOFV", int_text(vertex), [&](const KernelTestAnswer *) {
        if (vertex == nullptr || point == nullptr)
            return fail(KI_bad_parameter, "IDPOFV: an argument is missing");
        const TagEntry *e = nullptr;
        Body *b = nullptr;
        int code = find_topology("IDPOFV", *vertex, &e, &b);
        if (code != 0)
            return code;
        // A vertex with no point attached is not an error: the call succeeds and the point is 0.
        if (e->cls != KI_class_vertex)
            return fail(KI_bad_parameter, "IDPOFV: tag %d is a %s, not a vertex", *vertex, class_name(e->cls));
        *point = b->vertices[e->index].point;
        return 0;
    });
}

int PK_BODY_ask_type(int body, int *type)
{
    return run_call("PK_BODY_ask_type", std::to_string(body), [&](const KernelTestAnswer *) {
        if (type == nullptr)
            return fail(KI_bad_parameter, "PK_BODY_ask_type: no place for the type");
        *type = 0;
        Body *b = nullptr;
        int code = find_body("PK_BODY_ask_type", body, &b);
        if (code == 0)
            *type = b->type;
        return code;
    });
}

namespace {
// Shared by the face and edge enquiries. The tag's entry already names the body, so the body's
// records are not touched.
int ask_holding_body(const char *routine, int entity, int cls, int *body)
{
    return run_call(routine, std::to_string(entity), [&](const KernelTestAnswer *) {
        if (body == nullptr)
            return fail(KI_bad_parameter, "%s: no place for the body", routine);
        *body = 0;
        const TagEntry *e = live(entity);
        if (e == nullptr)
            return fail(KI_dead_tag, "%s: %d is not a live tag", routine, entity);
        // Without this test an edge's tag passed to PK_FACE_ask_body would be answered as if it
        // were a face.
        if (e->cls != cls)
            return fail(KI_bad_parameter, "%s: %d is of another class", routine, entity);
        *body = e->body;
        return 0;
    });
}
}  // namespace

int PK_FACE_ask_body(int face, int *body)
{
    return ask_holding_body("PK_FACE_ask_body", face, KI_class_face, body);
}

int PK_EDGE_ask_body(int edge, int *body)
{
    return ask_holding_body("PK_EDGE_ask_body", edge, KI_class_edge, body);
}

int PK_BODY_ask_faces(int body, int *n_faces, int **faces)
{
    return run_call("PK_BODY_ask_faces", std::to_string(body), [&](const KernelTestAnswer *) {
        // The faces come shell by shell, in the order the shells list them.
        return ask_body_tags("PK_BODY_ask_faces", body, KI_class_face, n_faces, faces);
    });
}

int PK_BODY_ask_shells(int body, int *n_shells, int **shells)
{
    return run_call("PK_BODY_ask_shells", std::to_string(body), [&](const KernelTestAnswer *) {
        // The shells come in the order of the body's records, and the walk stops at the faces, so
        // the cost does not grow with the number of edges.
        return ask_body_tags("PK_BODY_ask_shells", body, KI_class_shell, n_shells, shells);
    });
}

}  // extern "C"
