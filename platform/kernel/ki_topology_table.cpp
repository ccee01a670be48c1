// CRTOBY: a body's topology laid down from a table of entities, each with
// its class, identifier and children. The table is checked first and the
// first fault found is answered as a state with the identifier at fault;
// only a table without fault makes a body (records and tags, no geometry).
#include "platform/kernel/kernel_model.h"
#include "platform/kernel/ki_topology.h"

#include <cstdlib>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

using namespace kernel;

namespace {

// Turns a table of classes, ids and child lists into the records and tags of a body. CRTOBY has
// read_table fill the Table, check_children index the ids and record the parents,
// check_connections test how the entities join, and make_body write the result. The order matters:
// each step relies on what the one before has established, such as known ids, non-empty child
// lists and parent counts. A fault in the topology is an answer, given in state and failing_id,
// while a malformed call is an error given in ifail.
struct Entity {
  int cls = 0;
  int id = 0;
  std::vector<int> children;
  std::vector<int> parents; // indexes, once per use (a loop using an edge twice counts twice)
};

// Children name each other by id, parents by position in `e`. The index stays empty until
// check_children fills it, and the body must be at position 0.
struct Table {
  int kind = 0;
  std::vector<Entity> e;
  std::unordered_map<int, int> index; // id -> index
};

// A default Fault means that no fault was found, so the checks end by returning one.
struct Fault {
  int state = KI_crtoby_ok;
  int id = 0;
};

Fault fault(int state, int id) {
  Fault f;
  f.state = state;
  f.id = id;
  return f;
}

int child_class(int cls) {
  switch (cls) {
  case KI_class_body: return KI_class_shell;
  case KI_class_shell: return KI_class_face;
  case KI_class_face: return KI_class_loop;
  case KI_class_edge: return KI_class_vertex;
  default: return 0; // loops take edges or one vertex; vertices nothing
  }
}

// The sign of a child gives only the direction of use, so it is dropped for the lookup. An unknown
// id would throw, hence the undefined-child check has to come first.
const Entity &at(const Table &t, int child) { return t.e[t.index.at(std::abs(child))]; }

// The vertex indexes at the start and end of a loop's use of an edge.
void fin_ends(const Table &t, int child, int *start, int *end) {
  // For an edge 7 with the children 1 and 2, child 7 runs from vertex 1 to 2 and child -7 from 2
  // to 1. A ring edge with one vertex has the same front and back, so it starts and ends there.
  const Entity &edge = at(t, child);
  int v0 = t.index.at(edge.children.front());
  int v1 = t.index.at(edge.children.back());
  *start = child > 0 ? v0 : v1;
  *end = child > 0 ? v1 : v0;
}

bool is_vertex_loop(const Table &t, const Entity &loop) {
  return loop.children.size() == 1 && at(t, loop.children[0]).cls == KI_class_vertex;
}

int find_root(std::vector<int> &up, int i) {
  while (up[i] != i) i = up[i] = up[up[i]];
  return i;
}

// The checks of the table's layout of children and parents.
Fault check_children(Table &t) {
  size_t n = t.e.size();
  // Position 0 exists because read_table refuses empty lists.
  if (t.e[0].cls != KI_class_body) return fault(KI_crtoby_bad_body, t.e[0].id);
  for (size_t i = 1; i < n; i++)
    if (t.e[i].cls == KI_class_body) return fault(KI_crtoby_bad_body, t.e[i].id);
  for (size_t i = 0; i < n; i++)
    if (!t.index.emplace(t.e[i].id, static_cast<int>(i)).second)
      return fault(KI_crtoby_duplicate_id, t.e[i].id);
  for (const Entity &x : t.e)
    for (int c : x.children) {
      if (c == 0 || t.index.count(std::abs(c)) == 0) return fault(KI_crtoby_undefined_child, c);
      // Only a loop's use of an edge can be reversed; a minus sign on any other child is refused
      // as undefined.
      if (c < 0 && (x.cls != KI_class_loop || at(t, c).cls != KI_class_edge))
        return fault(KI_crtoby_undefined_child, c);
    }
  for (const Entity &x : t.e) {
    std::unordered_set<int> seen;
    // Compared with the sign: a loop may hold 5 and -5, passing the edge once each way, but not 5
    // twice.
    for (int c : x.children)
      if (!seen.insert(c).second) return fault(KI_crtoby_duplicate_child, c);
  }
  for (const Entity &x : t.e)
    for (int c : x.children) {
      int cls = at(t, c).cls;
      bool ok = x.cls == KI_class_loop ? (cls == KI_class_edge || cls == KI_class_vertex)
                                       : cls == child_class(x.cls);
      if (!ok) return fault(KI_crtoby_wrong_child, x.id);
    }
  for (const Entity &x : t.e) {
    // A face may have no loops, as a whole sphere has none, and a vertex has no children to ask
    // for.
    bool needs = x.cls == KI_class_body || x.cls == KI_class_shell || x.cls == KI_class_loop ||
                 x.cls == KI_class_edge;
    if (needs && x.children.empty()) return fault(KI_crtoby_too_few_children, x.id);
    bool vertex_in_loop = false;
    if (x.cls == KI_class_loop)
      for (int c : x.children) vertex_in_loop |= at(t, c).cls == KI_class_vertex;
    // An edge has one vertex (a ring) or two. A loop is either a single vertex or a row of edges,
    // never a mix.
    if ((x.cls == KI_class_edge && x.children.size() > 2) ||
        (vertex_in_loop && x.children.size() > 1))
      return fault(KI_crtoby_too_many_children, x.id);
  }
  // Filled only after the children are known to be valid. A loop holding 5 and -5 is entered twice
  // for edge 5, so the counts below are of uses, not of distinct loops.
  for (size_t i = 0; i < n; i++)
    for (int c : t.e[i].children) t.e[t.index.at(std::abs(c))].parents.push_back(static_cast<int>(i));
  for (const Entity &x : t.e) {
    if (x.cls != KI_class_vertex) continue;
    bool in_loop = false, in_edge = false;
    for (int p : x.parents) (t.e[p].cls == KI_class_loop ? in_loop : in_edge) = true;
    // A vertex that forms a loop by itself belongs to that loop alone: no edge and no second loop
    // may use it.
    if (in_loop && (in_edge || x.parents.size() > 1)) return fault(KI_crtoby_wrong_parent, x.id);
  }
  for (const Entity &x : t.e) {
    if (x.cls == KI_class_body) continue;
    size_t least = 1;
    // Only a sheet may have a free border, where an edge is used once. In a solid or a wire each
    // edge needs exactly two uses.
    if (x.cls == KI_class_edge && t.kind != KI_crtoby_sheet) least = 2;
    if (x.parents.size() < least) return fault(KI_crtoby_too_few_parents, x.id);
    // For vertices n is no real limit, since many edges may meet there. Shells, faces and loops
    // get exactly one parent, which is why parents[0] is enough later.
    size_t most = x.cls == KI_class_edge ? 2 : x.cls == KI_class_vertex ? n : 1;
    if (x.parents.size() > most) return fault(KI_crtoby_too_many_parents, x.id);
  }
  return Fault();
}

// The checks of how the entities connect: wires, loops, shells, vertices.
Fault check_connections(Table &t) {
  size_t n = t.e.size();
  if (t.kind == KI_crtoby_wire) {
    for (const Entity &x : t.e) {
      if (x.cls != KI_class_edge) continue;
      int along = 0, back = 0;
      // The set keeps a loop that uses the edge twice from being scanned twice: with 5 and -5 in
      // one loop the counts would be 2 and 2 instead of 1 and 1.
      std::unordered_set<int> loops(x.parents.begin(), x.parents.end());
      for (int p : loops)
        for (int c : t.e[p].children)
          if (std::abs(c) == x.id) (c > 0 ? along : back)++;
      if (along != 1 || back != 1) return fault(KI_crtoby_disconnected_wire, t.e[x.parents[0]].id);
    }
  }
  for (const Entity &x : t.e) {
    if (x.cls != KI_class_loop || is_vertex_loop(t, x)) continue;
    size_t m = x.children.size();
    for (size_t k = 0; k < m; k++) {
      int s0, e0, s1, e1;
      fin_ends(t, x.children[k], &s0, &e0);
      // The modulo joins the last edge to the first. A loop of one edge is compared with itself,
      // so only a ring edge passes: edge 5 from vertex 1 to 2 alone ends at 2 but starts at 1.
      fin_ends(t, x.children[(k + 1) % m], &s1, &e1);
      if (e0 != s1) return fault(KI_crtoby_invalid_loop, x.id);
    }
  }
  // The shell of each face, and through the loops the faces of each edge.
  std::vector<int> shell_of(n, -1), face_of_loop(n, -1);
  for (size_t i = 0; i < n; i++) {
    if (t.e[i].cls == KI_class_face) shell_of[i] = t.e[i].parents[0];
    if (t.e[i].cls == KI_class_loop) face_of_loop[i] = t.e[i].parents[0];
  }
  // Sets of joined faces, held by table position. Entities other than faces keep their own slot
  // and are never joined.
  std::vector<int> up(n);
  std::iota(up.begin(), up.end(), 0);
  for (const Entity &x : t.e) {
    if (x.cls != KI_class_edge) continue;
    int first = face_of_loop[x.parents[0]];
    for (int p : x.parents) {
      int face = face_of_loop[p];
      // An edge may join faces of one shell only; two shells sharing an edge would really be one.
      if (shell_of[face] != shell_of[first]) return fault(KI_crtoby_connected_shells, x.id);
      up[find_root(up, face)] = find_root(up, first);
    }
  }
  for (const Entity &x : t.e) {
    if (x.cls != KI_class_shell) continue;
    int root = find_root(up, t.index.at(x.children[0]));
    // Faces are joined only across edges, so a face without loops passes as the sole face of its
    // shell but fails beside another.
    for (int c : x.children)
      if (find_root(up, t.index.at(c)) != root) return fault(KI_crtoby_disjoint_shell, x.id);
  }
  // Around a vertex, the edges must be joined through the loops that pass
  // it: two edges are joined where one loop goes from the one to the other
  // at that vertex.
  std::vector<std::vector<std::pair<int, int>>> turns(n);
  for (const Entity &x : t.e) {
    if (x.cls != KI_class_loop || is_vertex_loop(t, x)) continue;
    size_t m = x.children.size();
    for (size_t k = 0; k < m; k++) {
      int a = x.children[k], b = x.children[(k + 1) % m], start, end;
      fin_ends(t, a, &start, &end);
      // The loops are known to close, so the end of a is also the start of b, and the turn is
      // filed under that vertex.
      turns[end].emplace_back(t.index.at(std::abs(a)), t.index.at(std::abs(b)));
    }
  }
  for (size_t i = 0; i < n; i++) {
    if (t.e[i].cls != KI_class_vertex) continue;
    std::unordered_map<int, int> local; // edge index -> its slot in `star`
    std::vector<int> star;
    auto slot = [&](int edge) {
      auto it = local.emplace(edge, static_cast<int>(star.size()));
      if (it.second) star.push_back(static_cast<int>(star.size()));
      return it.first->second;
    };
    // Every edge at the vertex gets its slot first. The turns name only these edges, so `star`
    // does not grow while they are being joined.
    for (int p : t.e[i].parents)
      if (t.e[p].cls == KI_class_edge) slot(p);
    for (const auto &turn : turns[i])
      star[find_root(star, slot(turn.first))] = find_root(star, slot(turn.second));
    // All edges must end in one set. If turns join edges 5 and 6, and 7 and 8, but nothing links
    // the pairs, two separate fans touch at the vertex and it is refused. A vertex without edges
    // has an empty star and passes.
    for (int k = 1; k < static_cast<int>(star.size()); k++)
      if (find_root(star, k) != find_root(star, 0))
        return fault(KI_crtoby_non_manifold_vertex, t.e[i].id);
  }
  return Fault();
}

// Reads the three lists into the table; KI_bad_parameter (or KI_dead_tag)
// when they are not laid out as a table.
int read_table(const int *classes, const int *ids, const int *children, Table *t) {
  // The child lists come as a list of tags, each naming an integer list, in step with the classes
  // and ids.
  List *cl = nullptr, *il = nullptr, *ch = nullptr;
  int code = find_list("CRTOBY", *classes, KI_list_integer, &cl);
  if (code == 0) code = find_list("CRTOBY", *ids, KI_list_integer, &il);
  if (code == 0) code = find_list("CRTOBY", *children, KI_list_tag, &ch);
  if (code != 0) return code;
  size_t n = cl->ints.size();
  if (n == 0 || il->ints.size() != n || ch->ints.size() != n)
    return fail(KI_bad_parameter, "CRTOBY: the lists hold %zu classes, %zu ids, %zu child lists",
                n, il->ints.size(), ch->ints.size());
  t->e.resize(n);
  for (size_t i = 0; i < n; i++) {
    Entity &x = t->e[i];
    x.cls = cl->ints[i];
    x.id = il->ints[i];
    if (x.cls < KI_class_vertex || x.cls > KI_class_body)
      return fail(KI_bad_parameter, "CRTOBY: entity %zu has the class %d", i + 1, x.cls);
    // Ids must be positive because the sign of a child carries its direction.
    if (x.id <= 0) return fail(KI_bad_parameter, "CRTOBY: entity %zu has the id %d", i + 1, x.id);
    int list = ch->ints[i];
    // A zero tag means no children. Whether the class allows that is left to check_children.
    if (list == 0) continue;
    List *c = nullptr;
    code = find_list("CRTOBY", list, KI_list_integer, &c);
    if (code != 0) return code;
    x.children = c->ints;
  }
  return 0;
}

// Makes the body's records and tags, in the order of the table.
int make_body(const Table &t) {
  size_t n = t.e.size();
  int body_tag = new_tag(KI_class_body);
  Body &b = session().bodies[body_tag];
  b.tag = body_tag;
  b.type = t.kind == KI_crtoby_solid ? KI_body_solid
                                     : t.kind == KI_crtoby_sheet ? KI_body_sheet : KI_body_wire;
  std::vector<int> tags(n), record(n, -1);
  tags[0] = body_tag;
  // The first pass makes all records and tags, because a child may stand before or after its
  // parent in the table. The second can then link them by record number.
  for (size_t i = 1; i < n; i++) {
    int cls = t.e[i].cls;
    switch (cls) {
    case KI_class_shell: record[i] = static_cast<int>(b.shells.size()), b.shells.emplace_back(); break;
    case KI_class_face: record[i] = static_cast<int>(b.faces.size()), b.faces.emplace_back(); break;
    case KI_class_loop: record[i] = static_cast<int>(b.loops.size()), b.loops.emplace_back(); break;
    case KI_class_edge: record[i] = static_cast<int>(b.edges.size()), b.edges.emplace_back(); break;
    default: record[i] = static_cast<int>(b.vertices.size()), b.vertices.emplace_back(); break;
    }
    // tags[i] belongs to entity i, so the caller can match the returned list with its own ids by
    // position.
    tags[i] = new_tag(cls, body_tag, record[i]);
  }
  auto rec = [&](int child) { return record[t.index.at(std::abs(child))]; };
  for (size_t i = 1; i < n; i++) {
    const Entity &x = t.e[i];
    int r = record[i];
    switch (x.cls) {
    case KI_class_shell:
      b.shells[r].tag = tags[i];
      for (int c : x.children) b.shells[r].faces.push_back(rec(c)), b.faces[rec(c)].shell = r;
      break;
    case KI_class_face:
      b.faces[r].tag = tags[i];
      for (int c : x.children) b.faces[r].loops.push_back(rec(c)), b.loops[rec(c)].face = r;
      break;
    case KI_class_edge:
      b.edges[r].tag = tags[i];
      // A ring edge gets the same vertex record at both ends.
      b.edges[r].vertex[0] = rec(x.children.front());
      b.edges[r].vertex[1] = rec(x.children.back());
      break;
    case KI_class_vertex: b.vertices[r].tag = tags[i]; break;
    // Only loops are left here; their vertex or fins are set in the pass below.
    default: b.loops[r].tag = tags[i]; break;
    }
  }
  // Fins, loop by loop in table order, after the table's own tags.
  for (size_t i = 1; i < n; i++) {
    const Entity &x = t.e[i];
    if (x.cls != KI_class_loop) continue;
    Loop &loop = b.loops[record[i]];
    // A vertex loop has no edge to run along, so it gets its vertex and no fins.
    if (is_vertex_loop(t, x)) {
      loop.vertex = rec(x.children[0]);
      continue;
    }
    for (int c : x.children) {
      Fin f;
      f.loop = record[i];
      f.edge = rec(c);
      f.sense = c > 0 ? 1 : -1;
      // The number is taken before the push, so it is the fin's own position. The loop and the
      // edge both store it: two loops of three edges get fins 0 to 2 and 3 to 5.
      int index = static_cast<int>(b.fins.size());
      f.tag = new_tag(KI_class_fin, body_tag, index);
      b.fins.push_back(f);
      loop.fins.push_back(index);
      b.edges[f.edge].fins.push_back(index);
    }
  }
  // The fins' tags are not in this list, which has one tag for each entity of the table.
  return make_int_list(KI_list_tag, tags);
}

} // namespace

extern "C" void CRTOBY(const int *kind, const int *classes, const int *ids, const int *children,
                       int *tags, int *state, int *failing_id, int *ifail) {
  if (ifail == nullptr) return;
  if (tags != nullptr) *tags = 0;
  if (state != nullptr) *state = 0;
  if (failing_id != nullptr) *failing_id = 0;
  std::string arguments = int_text(kind) + " " + int_text(classes) + " " + int_text(ids) + " " +
                          int_text(children);
  *ifail = run_call("CRTOBY", arguments, [&](const KernelTestAnswer *queued) {
    if (kind == nullptr || classes == nullptr || ids == nullptr || children == nullptr ||
        tags == nullptr || state == nullptr || failing_id == nullptr)
      return fail(KI_bad_parameter, "CRTOBY: an argument is missing");
    if (*kind != KI_crtoby_solid && *kind != KI_crtoby_sheet && *kind != KI_crtoby_wire)
      return fail(KI_bad_parameter, "CRTOBY: no body kind %d", *kind);
    Table t;
    t.kind = *kind;
    int code = read_table(classes, ids, children, &t);
    if (code != 0) return code;
    Fault f;
    // A queued answer with a nonzero state takes the place of both checks, but only once the lists
    // have been read without error.
    if (queued != nullptr && queued->crtoby_state != 0)
      f = fault(queued->crtoby_state, queued->crtoby_failing_id);
    // check_connections uses the index and parents that check_children fills, so it runs only when
    // that found no fault.
    if (f.state == KI_crtoby_ok) f = check_children(t);
    if (f.state == KI_crtoby_ok) f = check_connections(t);
    *state = f.state;
    *failing_id = f.id;
    // The call itself succeeds: ifail gets 0, tags stays 0, and the fault is told by state and
    // failing_id. No body has been started yet, so there is nothing to undo.
    if (f.state != KI_crtoby_ok) {
      fail(0, "CRTOBY: state %d at identifier %d", f.state, f.id);
      return 0;
    }
    *tags = make_body(t);
    return 0;
  });
}
