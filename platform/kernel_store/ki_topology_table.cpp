// CRTOBY: a body's topology laid down from a table of entities, each with
// its class, identifier and children. The table is checked first and the
// first fault found is answered as a state with the identifier at fault;
// only a table without fault makes a body (records and tags, no geometry).
#include "platform/kernel_store/kernel_model.h"
#include "platform/kernel_ki/ki_topology.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

using namespace kernel;

namespace {

// One row of the caller's table. Children are kept as the caller named them, by identifier and
// with the sign, because in a loop the sign gives the sense in which an edge is run; the resolved
// positions in Table drop it.
struct Entity {
    int cls = 0;
    int id = 0;
    std::vector<int> children;
};

// The positions of the entities by identifier: an array where the
// identifiers are about as many as the entities (as tables are numbered),
// a hash map otherwise.
struct IdIndex {
    std::vector<int> dense;  // id -> position + 1, 0 none
    std::unordered_map<int, int> sparse;
    bool use_dense = false;

    // Must run before add, which indexes the array without a bounds check and relies on it
    // reaching the largest identifier.
    void prepare(const std::vector<Entity> &e)
    {
        int top = 0;
        for (const Entity &x : e)
            top = std::max(top, x.id);
        // The bound keeps one huge identifier from forcing a huge array. With 10 entities the
        // limit is 4 * 10 + 64 = 104: a largest identifier of 100 takes the array, 105 takes the
        // map.
        use_dense = static_cast<size_t>(top) <= 4 * e.size() + 64;
        if (use_dense)
            dense.assign(static_cast<size_t>(top) + 1, 0);
        else
            sparse.reserve(e.size());
    }
    // False when the identifier is there already.
    bool add(int id, int position)
    {
        if (!use_dense)
            return sparse.emplace(id, position).second;
        if (dense[id] != 0)
            return false;
        dense[id] = position + 1;
        return true;
    }
    // The position of a child's entity (its sign apart), -1 when none.
    int find(int child) const
    {
        // 0 names nothing, and INT_MIN has no positive counterpart in an int, so std::abs could
        // not be applied to it.
        if (child == 0 || child == INT_MIN)
            return -1;
        int id = std::abs(child);
        // A child may name a number above the largest identifier in the table, hence the check
        // against the size. An empty slot holds 0 and so comes out as -1.
        if (use_dense)
            return static_cast<size_t>(id) < dense.size() ? dense[id] - 1 : -1;
        auto it = sparse.find(id);
        return it == sparse.end() ? -1 : it->second;
    }
};

// The table with its links resolved once: the positions of each entity's
// children (in the order of its list) and of its parents (once per use: a
// loop using an edge twice counts twice), each as one flat array with the
// start of every entity's run.
struct Table {
    // The runs are laid out by check_children; until it has passed, the four accessors below must
    // not be relied on. Run i goes from start[i] up to start[i + 1], so both start arrays have one
    // entry more than there are entities.
    int kind = 0;
    std::vector<Entity> e;
    IdIndex index;
    std::vector<int> kid_start, kid;
    std::vector<int> parent_start, parent;

    int kids(size_t i) const { return kid_start[i + 1] - kid_start[i]; }
    const int *kids_of(size_t i) const { return kid.data() + kid_start[i]; }
    int parents(size_t i) const { return parent_start[i + 1] - parent_start[i]; }
    const int *parents_of(size_t i) const { return parent.data() + parent_start[i]; }
};

// A default Fault means that nothing was found, which is how the checks report success.
struct Fault {
    int state = KI_crtoby_ok;
    int id = 0;
};

Fault fault(int state, int id)
{
    Fault f;
    f.state = state;
    f.id = id;
    return f;
}

// The one class that children of the given class may have. Loops accept two classes and get 0
// here, so check_children tests them on their own.
int child_class(int cls)
{
    switch (cls) {
    case KI_class_body:
        return KI_class_shell;
    case KI_class_shell:
        return KI_class_face;
    case KI_class_face:
        return KI_class_loop;
    case KI_class_edge:
        return KI_class_vertex;
    default:
        return 0;  // loops take edges or one vertex; vertices nothing
    }
}

// The vertex positions at the start and end of the k-th fin of a loop.
void fin_ends(const Table &t, size_t loop, int k, int *start, int *end)
{
    // The edge must have one or two children. With a single vertex, v0 and v1 are the same and the
    // fin starts and ends there. For an edge with vertices 8 and 9, the child 5 runs 8 to 9 and
    // the child -5 runs 9 to 8.
    int edge = t.kids_of(loop)[k];
    int v0 = t.kids_of(edge)[0];
    int v1 = t.kids_of(edge)[t.kids(edge) - 1];
    bool along = t.e[loop].children[k] > 0;
    *start = along ? v0 : v1;
    *end = along ? v1 : v0;
}

bool is_vertex_loop(const Table &t, size_t loop)
{
    // Looking at the first child is safe only because the count is tested first; a loop of one
    // edge is told apart by the class of that child.
    return t.kids(loop) == 1 && t.e[t.kids_of(loop)[0]].cls == KI_class_vertex;
}

int find_root(std::vector<int> &up, int i)
{
    // Each step also points the node at its grandparent, so chains get shorter as they are walked.
    // The vector is therefore changed by a lookup, though the sets it describes are not.
    while (up[i] != i)
        i = up[i] = up[up[i]];
    return i;
}

// The checks of the table's layout of children and parents.
Fault check_children(Table &t)
{
    size_t n = t.e.size();
    // Position 0 exists because read_table refuses an empty table. make_body counts on the body
    // being there and starts its own passes at 1.
    if (t.e[0].cls != KI_class_body)
        return fault(KI_crtoby_bad_body, t.e[0].id);
    for (size_t i = 1; i < n; i++)
        if (t.e[i].cls == KI_class_body)
            return fault(KI_crtoby_bad_body, t.e[i].id);
    t.index.prepare(t.e);
    for (size_t i = 0; i < n; i++)
        if (!t.index.add(t.e[i].id, static_cast<int>(i)))
            return fault(KI_crtoby_duplicate_id, t.e[i].id);
    t.kid_start.assign(n + 1, 0);
    t.kid.clear();
    size_t links = 0;
    for (const Entity &x : t.e)
        links += x.children.size();
    t.kid.reserve(links);
    for (size_t i = 0; i < n; i++) {
        const Entity &x = t.e[i];
        for (int c : x.children) {
            int at = t.index.find(c);
            if (at < 0)
                return fault(KI_crtoby_undefined_child, c);
            // A sign has a meaning only where a loop names an edge. A negative child anywhere
            // else, such as a shell naming face -4, is answered as undefined even if entity 4
            // exists.
            if (c < 0 && (x.cls != KI_class_loop || t.e[at].cls != KI_class_edge))
                return fault(KI_crtoby_undefined_child, c);
            t.kid.push_back(at);
        }
        t.kid_start[i + 1] = static_cast<int>(t.kid.size());
    }
    // A child named twice the same way: marks by entity, one per sign.
    std::vector<int> seen_along(n, -1), seen_against(n, -1);
    // A mark holds the position of the last parent that named the child, so nothing needs clearing
    // between parents. A loop may name an edge once each way: {5, -5} passes, while {5, 5} stops
    // at the second 5.
    for (size_t i = 0; i < n; i++) {
        const int *k = t.kids_of(i);
        for (int j = 0; j < t.kids(i); j++) {
            int c = t.e[i].children[j];
            int &mark = c > 0 ? seen_along[k[j]] : seen_against[k[j]];
            if (mark == static_cast<int>(i))
                return fault(KI_crtoby_duplicate_child, c);
            mark = static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < n; i++) {
        const Entity &x = t.e[i];
        const int *k = t.kids_of(i);
        for (int j = 0; j < t.kids(i); j++) {
            int cls = t.e[k[j]].cls;
            bool ok =
                x.cls == KI_class_loop ? (cls == KI_class_edge || cls == KI_class_vertex) : cls == child_class(x.cls);
            if (!ok)
                return fault(KI_crtoby_wrong_child, x.id);
        }
    }
    // A face may be without loops and a vertex has no children, so neither is asked for any here.
    for (size_t i = 0; i < n; i++) {
        const Entity &x = t.e[i];
        bool needs =
            x.cls == KI_class_body || x.cls == KI_class_shell || x.cls == KI_class_loop || x.cls == KI_class_edge;
        if (needs && x.children.empty())
            return fault(KI_crtoby_too_few_children, x.id);
        // A vertex must be the sole child of its loop, so a loop that mixes a vertex with edges,
        // or has two vertices, has too many children.
        bool vertex_in_loop = false;
        if (x.cls == KI_class_loop)
            for (int j = 0; j < t.kids(i); j++)
                vertex_in_loop |= t.e[t.kids_of(i)[j]].cls == KI_class_vertex;
        if ((x.cls == KI_class_edge && x.children.size() > 2) || (vertex_in_loop && x.children.size() > 1))
            return fault(KI_crtoby_too_many_children, x.id);
    }
    // Parents in the order of the table, as the children name them.
    t.parent_start.assign(n + 1, 0);
    // Counts go one place to the right so that the running sum turns them into starts. For three
    // entities and kid {1, 2, 2} the counts are {0, 0, 1, 2} and the starts {0, 0, 1, 3}: entity 1
    // has one parent, entity 2 has two.
    for (int k : t.kid)
        t.parent_start[k + 1]++;
    for (size_t i = 0; i < n; i++)
        t.parent_start[i + 1] += t.parent_start[i];
    t.parent.assign(t.kid.size(), 0);
    // A moving copy of the starts, since parent_start itself must stay as it is for the accessors.
    // As i rises, each run ends up in ascending order, and two uses by one loop lie side by side.
    std::vector<int> fill(t.parent_start.begin(), t.parent_start.end() - 1);
    for (size_t i = 0; i < n; i++)
        for (int j = 0; j < t.kids(i); j++)
            t.parent[fill[t.kids_of(i)[j]]++] = static_cast<int>(i);
    for (size_t i = 0; i < n; i++) {
        const Entity &x = t.e[i];
        if (x.cls != KI_class_vertex)
            continue;
        bool in_loop = false, in_edge = false;
        for (int j = 0; j < t.parents(i); j++)
            (t.e[t.parents_of(i)[j]].cls == KI_class_loop ? in_loop : in_edge) = true;
        // A vertex that makes up a loop belongs to that loop alone: it may neither bound an edge
        // nor serve a second loop.
        if (in_loop && (in_edge || t.parents(i) > 1))
            return fault(KI_crtoby_wrong_parent, x.id);
    }
    for (size_t i = 0; i < n; i++) {
        const Entity &x = t.e[i];
        if (x.cls == KI_class_body)
            continue;
        // For an edge the parents are its uses by loops. A sheet may have an edge used once, at
        // its border; solid and wire bodies need both uses. Two is the limit for all kinds.
        size_t least = 1;
        if (x.cls == KI_class_edge && t.kind != KI_crtoby_sheet)
            least = 2;
        size_t parents = static_cast<size_t>(t.parents(i));
        if (parents < least)
            return fault(KI_crtoby_too_few_parents, x.id);
        // For a vertex, n is no real limit: a parent can name it just once, so it has fewer than n
        // parents.
        size_t most = x.cls == KI_class_edge ? 2 : x.cls == KI_class_vertex ? n : 1;
        if (parents > most)
            return fault(KI_crtoby_too_many_parents, x.id);
    }
    return Fault();
}

// The checks of how the entities connect: wires, loops, shells, vertices.
Fault check_connections(Table &t)
{
    size_t n = t.e.size();
    if (t.kind == KI_crtoby_wire) {
        for (size_t i = 0; i < n; i++) {
            const Entity &x = t.e[i];
            if (x.cls != KI_class_edge)
                continue;
            // The edge of a wire must be run once each way, by one loop or by two. The fault names
            // the first loop that uses the edge, not the edge.
            int along = 0, back = 0;
            const int *p = t.parents_of(i);
            for (int j = 0; j < t.parents(i); j++) {
                // The inner scan of a loop's children already finds both uses. For a loop {5, -5}
                // the parents of edge 5 are that loop twice; without the skip the counts would be
                // 2 and 2 and a good wire would be refused.
                bool again = false;  // each loop counted once
                for (int k = 0; k < j; k++)
                    again |= p[k] == p[j];
                if (again)
                    continue;
                for (int c : t.e[p[j]].children)
                    if (c == x.id || c == -x.id)
                        (c > 0 ? along : back)++;
            }
            if (along != 1 || back != 1)
                return fault(KI_crtoby_disconnected_wire, t.e[p[0]].id);
        }
    }
    for (size_t i = 0; i < n; i++) {
        if (t.e[i].cls != KI_class_loop || is_vertex_loop(t, i))
            continue;
        int m = t.kids(i);
        // Each fin must end where the next one starts, the last being followed by the first. A
        // loop of one edge is compared with itself, so it closes only if the edge has a single
        // vertex.
        for (int k = 0; k < m; k++) {
            int s0, e0, s1, e1;
            fin_ends(t, i, k, &s0, &e0);
            fin_ends(t, i, (k + 1) % m, &s1, &e1);
            if (e0 != s1)
                return fault(KI_crtoby_invalid_loop, t.e[i].id);
        }
    }
    // The shell of each face, and through the loops the faces of each edge.
    std::vector<int> shell_of(n, -1), face_of_loop(n, -1);
    for (size_t i = 0; i < n; i++) {
        if (t.e[i].cls == KI_class_face)
            shell_of[i] = t.parents_of(i)[0];
        if (t.e[i].cls == KI_class_loop)
            face_of_loop[i] = t.parents_of(i)[0];
    }
    // Disjoint sets over all positions, though only faces are ever joined: two faces fall into one
    // set when an edge is used by both.
    std::vector<int> up(n);
    std::iota(up.begin(), up.end(), 0);
    for (size_t i = 0; i < n; i++) {
        const Entity &x = t.e[i];
        if (x.cls != KI_class_edge)
            continue;
        const int *p = t.parents_of(i);
        int first = face_of_loop[p[0]];
        for (int j = 0; j < t.parents(i); j++) {
            int face = face_of_loop[p[j]];
            // Tested before the join, so a set never spans two shells and a shell's faces can be
            // compared by root alone below.
            if (shell_of[face] != shell_of[first])
                return fault(KI_crtoby_connected_shells, x.id);
            up[find_root(up, face)] = find_root(up, first);
        }
    }
    for (size_t i = 0; i < n; i++) {
        if (t.e[i].cls != KI_class_shell)
            continue;
        // A shell of one face passes whatever its loops are. With more faces, each must be
        // reachable from the first across shared edges; meeting at a vertex is not enough.
        const int *k = t.kids_of(i);
        int root = find_root(up, k[0]);
        for (int j = 0; j < t.kids(i); j++)
            if (find_root(up, k[j]) != root)
                return fault(KI_crtoby_disjoint_shell, t.e[i].id);
    }
    // Around a vertex, the edges must be joined through the loops that pass
    // it: two edges are joined where one loop goes from the one to the other
    // at that vertex. The turns are gathered by vertex in one flat array.
    std::vector<int> turn_start(n + 1, 0);
    for (size_t i = 0; i < n; i++) {
        if (t.e[i].cls != KI_class_loop || is_vertex_loop(t, i))
            continue;
        for (int k = 0; k < t.kids(i); k++) {
            int start, end;
            fin_ends(t, i, k, &start, &end);
            // Each fin gives one turn, filed under the vertex where it ends. The layout is the
            // same as for the parents: count, sum, then fill through a copy of the starts.
            turn_start[end + 1]++;
        }
    }
    for (size_t i = 0; i < n; i++)
        turn_start[i + 1] += turn_start[i];
    std::vector<std::pair<int, int>> turns(static_cast<size_t>(turn_start[n]));
    std::vector<int> fill(turn_start.begin(), turn_start.end() - 1);
    for (size_t i = 0; i < n; i++) {
        if (t.e[i].cls != KI_class_loop || is_vertex_loop(t, i))
            continue;
        int m = t.kids(i);
        const int *k = t.kids_of(i);
        for (int j = 0; j < m; j++) {
            int start, end;
            fin_ends(t, i, j, &start, &end);
            turns[fill[end]++] = std::make_pair(k[j], k[(j + 1) % m]);
        }
    }
    // Each edge's slot in the star of the vertex at hand, marked by vertex.
    std::vector<int> slot_of(n, 0), slot_vertex(n, -1), star;
    for (size_t i = 0; i < n; i++) {
        if (t.e[i].cls != KI_class_vertex)
            continue;
        star.clear();
        auto slot = [&](int edge) {
            if (slot_vertex[edge] != static_cast<int>(i)) {
                slot_vertex[edge] = static_cast<int>(i);
                slot_of[edge] = static_cast<int>(star.size());
                star.push_back(static_cast<int>(star.size()));
            }
            return slot_of[edge];
        };
        const int *p = t.parents_of(i);
        // Slots are given out for all edges at the vertex first, so the turns that follow find
        // them there. A vertex that makes up a loop has no edges; its star stays empty and passes.
        for (int j = 0; j < t.parents(i); j++)
            if (t.e[p[j]].cls == KI_class_edge)
                slot(p[j]);
        for (int k = turn_start[i]; k < turn_start[i + 1]; k++) {
            int a = slot(turns[k].first);
            int b = slot(turns[k].second);
            star[find_root(star, a)] = find_root(star, b);
        }
        // Edges 5, 6, 7, 8 in slots 0 to 3, with turns 5-6, 6-5, 7-8 and 8-7, leave the sets {0,
        // 1} and {2, 3}. Slot 2 then has another root than slot 0 and the vertex is refused.
        for (int k = 1; k < static_cast<int>(star.size()); k++)
            if (find_root(star, k) != find_root(star, 0))
                return fault(KI_crtoby_non_manifold_vertex, t.e[i].id);
    }
    return Fault();
}

// Reads the three lists into the table; KI_bad_parameter (or KI_dead_tag)
// when they are not laid out as a table.
int read_table(const int *classes, const int *ids, const int *children, Table *t)
{
    List *cl = nullptr, *il = nullptr, *ch = nullptr;
    int code = find_list("CRTOBY", *classes, KI_list_integer, &cl);
    if (code == 0)
        code = find_list("CRTOBY", *ids, KI_list_integer, &il);
    if (code == 0)
        code = find_list("CRTOBY", *children, KI_list_tag, &ch);
    if (code != 0)
        return code;
    size_t n = cl->ints.size();
    if (n == 0 || il->ints.size() != n || ch->ints.size() != n)
        return fail(KI_bad_parameter, "CRTOBY: the lists hold %zu classes, %zu ids, %zu child lists", n,
                    il->ints.size(), ch->ints.size());
    t->e.resize(n);
    for (size_t i = 0; i < n; i++) {
        Entity &x = t->e[i];
        x.cls = cl->ints[i];
        x.id = il->ints[i];
        // make_body indexes its array of counts by the class less KI_class_vertex, so a class
        // outside this range would reach past it.
        if (x.cls < KI_class_vertex || x.cls > KI_class_body)
            return fail(KI_bad_parameter, "CRTOBY: entity %zu has the class %d", i + 1, x.cls);
        // Identifiers must be positive because the sign of a child carries the sense and 0 means
        // no entity. This also makes the negation of an identifier harmless in the wire check.
        if (x.id <= 0)
            return fail(KI_bad_parameter, "CRTOBY: entity %zu has the id %d", i + 1, x.id);
        int list = ch->ints[i];
        // A 0 in place of a list means no children. Whether the class allows that is left to
        // check_children, which answers it as a state and not as an error code.
        if (list == 0)
            continue;
        List *c = nullptr;
        code = find_list("CRTOBY", list, KI_list_integer, &c);
        if (code != 0)
            return code;
        x.children = c->ints;
    }
    return 0;
}

// Makes the body's records and tags, in the order of the table.
int make_body(const Table &t)
{
    size_t n = t.e.size();
    int body_tag = new_tag(KI_class_body);
    Body &b = session().bodies[body_tag];
    b.tag = body_tag;
    b.type = t.kind == KI_crtoby_solid ? KI_body_solid : t.kind == KI_crtoby_sheet ? KI_body_sheet : KI_body_wire;
    std::vector<int> tags(n), record(n, -1);
    tags[0] = body_tag;
    size_t count[KI_class_body - KI_class_vertex + 1] = {};
    for (const Entity &x : t.e)
        count[x.cls - KI_class_vertex]++;
    b.shells.reserve(count[KI_class_shell - KI_class_vertex]);
    b.faces.reserve(count[KI_class_face - KI_class_vertex]);
    b.loops.reserve(count[KI_class_loop - KI_class_vertex]);
    b.edges.reserve(count[KI_class_edge - KI_class_vertex]);
    b.vertices.reserve(count[KI_class_vertex - KI_class_vertex]);
    b.fins.reserve(t.kid.size());
    for (size_t i = 1; i < n; i++) {
        int cls = t.e[i].cls;
        switch (cls) {
        case KI_class_shell:
            record[i] = static_cast<int>(b.shells.size()), b.shells.emplace_back();
            break;
        case KI_class_face:
            record[i] = static_cast<int>(b.faces.size()), b.faces.emplace_back();
            break;
        case KI_class_loop:
            record[i] = static_cast<int>(b.loops.size()), b.loops.emplace_back();
            break;
        case KI_class_edge:
            record[i] = static_cast<int>(b.edges.size()), b.edges.emplace_back();
            break;
        default:
            record[i] = static_cast<int>(b.vertices.size()), b.vertices.emplace_back();
            break;
        }
        // record[i] is the index within the body's array for that class, not the position in the
        // table. Every link stored below goes through it.
        tags[i] = new_tag(cls, body_tag, record[i]);
    }
    for (size_t i = 1; i < n; i++) {
        const Entity &x = t.e[i];
        const int r = record[i], *k = t.kids_of(i), m = t.kids(i);
        switch (x.cls) {
        case KI_class_shell:
            b.shells[r].tag = tags[i];
            b.shells[r].faces.reserve(m);
            for (int j = 0; j < m; j++)
                b.shells[r].faces.push_back(record[k[j]]), b.faces[record[k[j]]].shell = r;
            break;
        case KI_class_face:
            b.faces[r].tag = tags[i];
            b.faces[r].loops.reserve(m);
            for (int j = 0; j < m; j++)
                b.faces[r].loops.push_back(record[k[j]]), b.loops[record[k[j]]].face = r;
            break;
        case KI_class_edge:
            b.edges[r].tag = tags[i];
            b.edges[r].vertex[0] = record[k[0]];
            // With one vertex, m - 1 is 0 and both ends name the same record.
            b.edges[r].vertex[1] = record[k[m - 1]];
            // Parents are counted once per use, so this is exactly the number of fins the edge
            // will receive.
            b.edges[r].fins.reserve(t.parents(i));
            break;
        case KI_class_vertex:
            b.vertices[r].tag = tags[i];
            break;
        default:
            b.loops[r].tag = tags[i];
            break;
        }
    }
    // Fins, loop by loop in table order, after the table's own tags.
    for (size_t i = 1; i < n; i++) {
        const Entity &x = t.e[i];
        if (x.cls != KI_class_loop)
            continue;
        // The reference stays good through the inner loop, since b.loops no longer grows and the
        // new fins go to b.fins.
        Loop &loop = b.loops[record[i]];
        if (is_vertex_loop(t, i)) {
            loop.vertex = record[t.kids_of(i)[0]];
            continue;
        }
        loop.fins.reserve(t.kids(i));
        for (int j = 0; j < t.kids(i); j++) {
            // The sense must come from the caller's own list, as the resolved positions have lost
            // the sign.
            int c = x.children[j];
            Fin f;
            f.loop = record[i];
            f.edge = record[t.kids_of(i)[j]];
            f.sense = c > 0 ? 1 : -1;
            int index = static_cast<int>(b.fins.size());
            f.tag = new_tag(KI_class_fin, body_tag, index);
            b.fins.push_back(f);
            loop.fins.push_back(index);
            b.edges[f.edge].fins.push_back(index);
        }
    }
    // The tag at position i belongs to entity i, the body being first. Fin tags are not in the
    // list.
    return make_int_list(KI_list_tag, tags);
}

}  // namespace

// The outcome has two levels. Bad arguments or lists give an error code through ifail; a
// well-formed table with a fault in its topology returns 0 from the call and is described by state
// and failing_id, with tags left at 0.
extern "C" void CRTOBY(const int *kind, const int *classes, const int *ids, const int *children, int *tags, int *state,
                       int *failing_id, int *ifail)
{
    if (ifail == nullptr)
        return;
    // The outputs are cleared before the call, so an early error leaves zeros in them and not old
    // values.
    if (tags != nullptr)
        *tags = 0;
    if (state != nullptr)
        *state = 0;
    if (failing_id != nullptr)
        *failing_id = 0;
    std::string arguments = int_text(kind) + " " + int_text(classes) + " " + int_text(ids) + " " + int_text(children);
    *ifail = run_call("CRTOBY", arguments, [&](const KernelTestAnswer *queued) {
        if (kind == nullptr || classes == nullptr || ids == nullptr || children == nullptr || tags == nullptr ||
            state == nullptr || failing_id == nullptr)
            return fail(KI_bad_parameter, "CRTOBY: an argument is missing");
        if (*kind != KI_crtoby_solid && *kind != KI_crtoby_sheet && *kind != KI_crtoby_wire)
            return fail(KI_bad_parameter, "CRTOBY: no body kind %d", *kind);
        Table t;
        t.kind = *kind;
        int code = read_table(classes, ids, children, &t);
        if (code != 0)
            return code;
        Fault f;
        // A queued test answer with a state other than 0 stands in for the checks, but only after
        // the lists have been read, so malformed arguments still give their error.
        if (queued != nullptr && queued->crtoby_state != 0)
            f = fault(queued->crtoby_state, queued->crtoby_failing_id);
        if (f.state == KI_crtoby_ok)
            f = check_children(t);
        // The order matters: check_connections walks the runs that check_children lays out and
        // must not see a table that failed there.
        if (f.state == KI_crtoby_ok)
            f = check_connections(t);
        *state = f.state;
        *failing_id = f.id;
        if (f.state != KI_crtoby_ok) {
            fail(0, "CRTOBY: state %d at identifier %d", f.state, f.id);
            return 0;
        }
        *tags = make_body(t);
        return 0;
    });
}
