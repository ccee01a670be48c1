// CRTOBY's table for a store B-rep solid and the explanation of a refusal.
#include "parasolid/write/ps_topology_table.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/geometry/ps_lists.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Lays a store B-rep solid out as the table of classes, identifiers and children that CRTOBY
// builds a body from, and explains in the log why a table was refused. In make_ps_topology,
// fill_table collects the rows, lay_down_ps_table turns them into kernel lists and calls CRTOBY,
// and report_ps_topology_fault words a refusal. Everything rests on one numbering: the row at
// position k has identifier k + 1, and rows run body, shells, faces, loops, edges, vertices.
// build_ps_topology wraps this for callers that want plain arrays.
int table_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr ? entries[id].header->entity_type : 0;
}

// The record behind an id, or null unless its header carries the wanted type; the cast relies on
// that check.
template <class T>
T *table_record(gco_data *entries, int id, int type)
{
    return table_type(entries, id) == type ? static_cast<T *>(entries[id].entity) : nullptr;
}

// Closed and open solids share the brep record, so both can go through the same table.
const brep *table_solid(gco_data *entries, int id)
{
    int type = table_type(entries, id);
    return type == BREPSOL || type == OPENSOL ? static_cast<const brep *>(entries[id].entity) : nullptr;
}

// One row of the table. Children of a vertex loop are resolved once the
// edge count is known: `vertex_slot` is then the vertex's list position.
struct TableRow {
    int cls = 0;
    // Decides whether the row gets a child list or a 0 in its place; fill_table also counts these
    // flags as its final check.
    bool has_children = false;
    // Identifiers, not row positions. In a loop, a negative one is an edge used against its own
    // direction.
    std::vector<int> children;
    int vertex_slot = -1;
};

// The table as built: rows in identifier order, with the store ids of its
// edges and vertices and their identifiers looked up through maps.
struct Table {
    // P sums the edge entries of the loops, so an edge shared by two faces counts twice. It serves
    // the diagnostic count only.
    int S = 0, F = 0, L = 0, P = 0;
    std::vector<TableRow> rows;
    // Store ids in order of first use; the place in the list fixes the identifier.
    std::vector<int> edges, vertices;
    std::unordered_map<int, int> edge_index, vertex_index;  // gco id -> list index
};

void print_children(const std::vector<int> &children, int parent)
{
    for (size_t i = 0; i < children.size(); i++) {
        progress_continue(" %d ", children[i]);
        if ((i + 1) % 10 == 0)
            progress_continue(" \n        ");
    }
    progress_info(" \n");
    progress_info(" for children of %d\n", parent);
}

void print_table(const Table &t)
{
    progress_continue("body 1   shells");
    print_children(t.rows[0].children, 1);
    for (size_t i = 1; i < t.rows.size(); i++) {
        const TableRow &r = t.rows[i];
        int id = static_cast<int>(i) + 1;
        switch (r.cls) {
        case KI_class_shell:
            progress_info("shell [%d] faces - ", id);
            break;
        case KI_class_face:
            progress_info("face [%3d] loops - ", id);
            break;
        case KI_class_loop:
            progress_info("loop [%3d] edges -  ", id);
            break;
        case KI_class_edge: {
            // A closed edge has a single child, so front and back are the same and its vertex is
            // printed twice.
            int v0 = r.children.empty() ? 0 : r.children.front();
            progress_info("edge [%3d] vertices -   %d %d", id, v0, r.children.empty() ? 0 : r.children.back());
            progress_info(" \n");
            progress_info(" for children of %d\n", id);
            continue;
        }
        default:
            continue;
        }
        if (r.has_children)
            print_children(r.children, id);
    }
}

// The table of the solid; -1 after its message when it cannot be made (a
// loop without children fails without one when `quiet`).
int fill_table(gco_data *entries, int solid_id, const brep *s, bool quiet, Table &t)
{
    t.S = s->nshells > 0 ? s->nshells : 0;
    std::vector<face *> faces;
    std::vector<int> face_ids;
    int position = 0;
    for (int sh = 0; sh < t.S; sh++)
        for (int k = 0; k < s->nfaces[sh]; k++) {
            // The face ids of the shells lie end to end in one array, so the position runs on
            // across shells: with 2 and 3 faces, the second shell reads entries 2 to 4.
            int fid = s->faceid[position++];
            face *f = table_record<face>(entries, fid, FACE);
            if (f == nullptr) {
                progress_error("Error - entity %d of solid %d is not a face\n", fid, solid_id);
                return -1;
            }
            faces.push_back(f);
            face_ids.push_back(fid);
            t.L += f->ndom > 0 ? f->ndom : 0;
            for (int d = 0; d < f->ndom; d++)
                t.P += f->nedges[d] > 0 ? f->nedges[d] : 0;
        }
    t.F = static_cast<int>(faces.size());
    // An upper estimate, made before shared edges and vertices are known. A cube gives 1 + 1 + 6 +
    // 6 + 2 * 24 = 62, while its finished table has 34 rows.
    if (translator_options.tolm_diags)
        progress_info("Initial topology count total %d, faces %d loops %d edges %d\n", 1 + t.S + t.F + t.L + 2 * t.P,
                      t.F, t.L, t.P);

    // Zero-based row positions; the identifier is one more. A cube with one shell, 6 faces and 6
    // loops gives 2, 8 and 14, so its faces are 3 to 8, its loops 9 to 14, and its edges start at
    // 15.
    const int first_face = 1 + t.S, first_loop = first_face + t.F, first_edge = first_loop + t.L;
    // Only the rows up to the last loop can be sized now, since edges are counted while the loops
    // are walked. The row references taken below stay valid because the vector does not grow until
    // that walk is over.
    t.rows.resize(first_edge);
    t.rows[0].cls = KI_class_body;
    t.rows[0].has_children = t.S > 0;
    position = 0;
    for (int sh = 0; sh < t.S; sh++) {
        TableRow &shell = t.rows[1 + sh];
        shell.cls = KI_class_shell;
        shell.has_children = s->nfaces[sh] > 0;
        t.rows[0].children.push_back(2 + sh);
        for (int k = 0; k < s->nfaces[sh]; k++)
            shell.children.push_back(first_face + 1 + position++);
    }
    int loop = 0;
    for (int k = 0; k < t.F; k++) {
        const face *f = faces[k];
        TableRow &fr = t.rows[first_face + k];
        fr.cls = KI_class_face;
        fr.has_children = f->ndom > 0;
        // On a reversed face the loops are walked backwards and the sense of each edge use is
        // flipped; the two must go together for the edges to still join end to end.
        int sense = f->dirn < 0 ? -1 : 1;
        int start = 0;
        for (int d = 0; d < f->ndom; d++) {
            int n = f->nedges[d] > 0 ? f->nedges[d] : 0;
            TableRow &lr = t.rows[first_loop + loop];
            lr.cls = KI_class_loop;
            fr.children.push_back(first_loop + loop + 1);
            loop++;
            // A single negative entry stands for a vertex, stored as its negated id, rather than
            // an edge.
            if (n == 1 && f->edgeptr[start] < 0) {
                // A vertex loop: its vertex is listed without a search, ahead of
                // the edges' vertices.
                lr.vertex_slot = static_cast<int>(t.vertices.size());
                t.vertex_index.emplace(-f->edgeptr[start], lr.vertex_slot);
                t.vertices.push_back(-f->edgeptr[start]);
                lr.has_children = true;
            } else {
                for (int i = 0; i < n; i++) {
                    // With 4 edges on a reversed face the entries are read in the order start + 3,
                    // + 2, + 1, + 0.
                    int at = start + (sense > 0 ? i : n - 1 - i);
                    int eid = f->edgeptr[at];
                    // Entries that are no edge id are passed over; a loop left with no edges by
                    // this is rejected below.
                    if (eid <= 0)
                        continue;
                    // The first use of an edge gives it the next list position. A later use,
                    // usually from the neighbouring face, finds that position, and the shared
                    // identifier is what connects the two faces.
                    auto found = t.edge_index.emplace(eid, static_cast<int>(t.edges.size()));
                    if (found.second)
                        t.edges.push_back(eid);
                    int use = sense * (f->direction[at] < 0 ? -1 : 1);
                    // For the cube above, the second edge found has index 1 and so identifier 14 +
                    // 1 + 1 = 16, or -16 when used in reverse.
                    lr.children.push_back(use * (first_edge + 1 + found.first->second));
                }
                lr.has_children = !lr.children.empty();
            }
            if (!lr.has_children) {
                if (quiet)
                    return -1;
                int fid = face_ids[k];
                progress_error("Face %d heid %d has no edges !\n", fid, entries[fid].he_id);
                return -1;
            }
            // The edge entries of a face's loops also lie end to end, so the step is the stored
            // count, including entries passed over.
            start += n;
        }
    }
    const int E = static_cast<int>(t.edges.size());
    // Both the number of rows before the first vertex and the identifier of the last edge: 14 + 12
    // = 26 for the cube, whose vertices are then 27 to 34.
    const int last_edge = first_edge + E;
    for (int k = 0; k < E; k++) {
        TableRow r;
        r.cls = KI_class_edge;
        r.has_children = true;
        const edge *e = table_record<edge>(entries, t.edges[k], EDGE);
        if (e == nullptr) {
            progress_error("Error - entity %d of solid %d is not an edge\n", t.edges[k], solid_id);
            return -1;
        }
        // An edge that starts and ends at one vertex lists it once, as a repeated child is one of
        // the faults CRTOBY reports.
        int ends = e->vertid[0] == e->vertid[1] ? 1 : 2;
        for (int j = 0; j < ends; j++) {
            // Vertices of vertex loops are already in the map, so an edge that meets one takes
            // over its position.
            auto found = t.vertex_index.emplace(e->vertid[j], static_cast<int>(t.vertices.size()));
            if (found.second)
                t.vertices.push_back(e->vertid[j]);
            r.children.push_back(last_edge + 1 + found.first->second);
        }
        t.rows.push_back(std::move(r));
    }
    // Vertex loops get their child only now, because vertex identifiers start after the last edge.
    for (int k = first_loop; k < first_edge; k++)
        if (t.rows[k].vertex_slot >= 0)
            t.rows[k].children.push_back(last_edge + 1 + t.rows[k].vertex_slot);
    t.rows.resize(t.rows.size() + t.vertices.size());
    for (size_t k = last_edge; k < t.rows.size(); k++)
        t.rows[k].cls = KI_class_vertex;

    // Each row up to the last edge needs children and vertices have none, so the count must equal
    // last_edge. This is where a solid without shells, a shell without faces or a face without
    // loops is caught.
    int with_children = 0;
    for (const TableRow &r : t.rows)
        with_children += r.has_children ? 1 : 0;
    if (with_children != last_edge) {
        progress_error("Error in edge-vertex topology %d %d\n", with_children, last_edge);
        return -1;
    }
    if (translator_options.tolm_diags)
        print_table(t);
    return 0;
}

// Tags of 0 are skipped, so callers may add a list to the collection without asking whether it was
// made.
void delete_lists(std::vector<int> &lists)
{
    for (int tag : lists) {
        if (tag == 0)
            continue;
        int ifail = 0;
        DELENT(&tag, &ifail);
    }
    lists.clear();
}

}  // namespace

// Passes a table to CRTOBY; a null entry in children means a row without any. Returns 0 with one
// tag per row, -1 when a list could not be made, -2 when the kernel refused the table (ifail,
// state and failing tell why), and -3 when the resulting tags could not be read. The kernel lists
// made on the way are deleted on each of these paths.
int lay_down_ps_table(const std::vector<int> &classes, const std::vector<const std::vector<int> *> &children, int kind,
                      std::vector<int> *tags, int *state, int *failing, int *ifail)
{
    tags->clear();
    *state = *failing = *ifail = 0;
    int N = static_cast<int>(classes.size());
    std::vector<int> ids(N), child_tags(N, 0), made;
    // Room for a child list per row plus the class, identifier, child and result lists.
    made.reserve(N + 4);
    int result = 0;
    for (int k = 0; k < N && result == 0; k++) {
        ids[k] = k + 1;
        // The row keeps its 0 in child_tags, so the positions of the three parallel lists still
        // agree.
        if (children[k] == nullptr)
            continue;
        const std::vector<int> &c = *children[k];
        result = create_ps_integer_list(c.data(), static_cast<int>(c.size()), &child_tags[k]);
        made.push_back(child_tags[k]);
    }
    int class_list = 0, id_list = 0, child_list = 0;
    if (result == 0)
        result = create_ps_integer_list(classes.data(), N, &class_list);
    made.push_back(class_list);
    if (result == 0)
        result = create_ps_integer_list(ids.data(), N, &id_list);
    made.push_back(id_list);
    if (result == 0)
        result = create_ps_tag_list(child_tags.data(), N, &child_list);
    made.push_back(child_list);
    if (result != 0) {
        delete_lists(made);
        return -1;
    }
    int tag_list = 0;
    CRTOBY(&kind, &class_list, &id_list, &child_list, &tag_list, state, failing, ifail);
    made.push_back(tag_list);
    // A refusal comes in two forms: ifail for a call that failed, state for a fault in the table,
    // with the identifier at fault in failing.
    if (*ifail != 0 || *state != KI_crtoby_ok) {
        delete_lists(made);
        return -2;
    }
    tags->assign(N, 0);
    int start = 1;
    GTTGLI(&tag_list, &start, &N, tags->data(), ifail);
    delete_lists(made);
    if (*ifail != 0) {
        tags->clear();
        return -3;
    }
    return 0;
}

// On failure the result stays empty. The kind goes to CRTOBY unchanged, and quiet silences just
// the message about a loop without edges.
int make_ps_topology(gco_data *entries, int solid_id, int kind, int quiet, ps_topology *out)
{
    *out = ps_topology{};
    const brep *s = table_solid(entries, solid_id);
    if (s == nullptr) {
        progress_error("Error - entity %d is not a B-rep solid\n", solid_id);
        return -1;
    }
    Table t;
    if (fill_table(entries, solid_id, s, quiet != 0, t) != 0)
        return -1;

    const int N = static_cast<int>(t.rows.size());
    std::vector<int> classes(N);
    // These point into the rows of t, so the table must stay untouched until lay_down_ps_table has
    // returned.
    std::vector<const std::vector<int> *> children(N, nullptr);
    for (int k = 0; k < N; k++) {
        classes[k] = t.rows[k].cls;
        if (t.rows[k].has_children)
            children[k] = &t.rows[k].children;
    }
    // The same value as in fill_table. The fault report subtracts it from a failing identifier to
    // find the vertex.
    const int last_edge = 1 + t.S + t.F + t.L + static_cast<int>(t.edges.size());
    int state = 0, failing = 0, ifail = 0;
    const int laid = lay_down_ps_table(classes, children, kind, &out->tags, &state, &failing, &ifail);
    if (laid == -2)
        report_ps_topology_fault(ifail, state, failing, static_cast<int>(t.vertices.size()), t.vertices.data(),
                                 last_edge, entries);
    else if (laid == -3)
        progress_error("Error %d in reading list of topology tags\n", ifail);
    if (laid != 0) {
        out->tags.clear();
        return -1;
    }
    // Moved out only now, since the fault report above still reads the vertex list. Tags are in
    // row order: for the cube, tags[14] belongs to edge_ids[0] and tags[26] to vertex_ids[0].
    out->edge_ids = std::move(t.edges);
    out->vertex_ids = std::move(t.vertices);
    out->nshells = t.S;
    out->nfaces = t.F;
    out->nloops = t.L;
    return 0;
}

// The three arrays come from malloc and pass to the caller, who releases them with free. On
// failure the pointers are null and the counts 0.
int build_ps_topology(gco_data *entries, int solid_id, int **tags, int **edge_ids, int **vertex_ids, int *nfaces,
                      int *nloops, int *nedges, int *nverts)
{
    *tags = *edge_ids = *vertex_ids = nullptr;
    *nfaces = *nloops = *nedges = *nverts = 0;
    ps_topology t;
    if (make_ps_topology(entries, solid_id, KI_crtoby_solid, 0, &t) != 0)
        return -1;
    if (copy_ps_topology(t, tags, edge_ids, vertex_ids) != 0) {
        progress_error("Error - no memory for the topology of solid %d\n", solid_id);
        return -1;
    }
    *nfaces = t.nfaces;
    *nloops = t.nloops;
    *nedges = static_cast<int>(t.edge_ids.size());
    *nverts = static_cast<int>(t.vertex_ids.size());
    return 0;
}

int copy_ps_topology(const ps_topology &t, int **tags, int **edge_ids, int **vertex_ids)
{
    // At least one element is requested, because malloc(0) may return null and would look like a
    // lack of memory.
    size_t N = t.tags.size(), E = t.edge_ids.size(), V = t.vertex_ids.size();
    *tags = static_cast<int *>(std::malloc(sizeof(int) * (N > 0 ? N : 1)));
    *edge_ids = static_cast<int *>(std::malloc(sizeof(int) * (E > 0 ? E : 1)));
    *vertex_ids = static_cast<int *>(std::malloc(sizeof(int) * (V > 0 ? V : 1)));
    // All three arrays or none: free accepts null, so it does not matter which allocation failed.
    if (*tags == nullptr || *edge_ids == nullptr || *vertex_ids == nullptr) {
        std::free(*tags);
        std::free(*edge_ids);
        std::free(*vertex_ids);
        *tags = *edge_ids = *vertex_ids = nullptr;
        return -1;
    }
    if (N > 0)
        std::memcpy(*tags, t.tags.data(), sizeof(int) * N);
    if (E > 0)
        std::memcpy(*edge_ids, t.edge_ids.data(), sizeof(int) * E);
    if (V > 0)
        std::memcpy(*vertex_ids, t.vertex_ids.data(), sizeof(int) * V);
    return 0;
}

namespace {

// The position counts from 1. Outside the list the answer is null, which lets the caller ask for
// neighbours of the first and last vertex.
const vertex *fault_vertex(gco_data *entries, int nverts, const int *vertex_ids, int p)
{
    if (p < 1 || p > nverts || vertex_ids == nullptr)
        return nullptr;
    return table_record<vertex>(entries, vertex_ids[p - 1], VERTEX);
}

// The position of a face in the first shell of a solid, -1 when absent.
int first_shell_position(gco_data *entries, int solid_id, int face_id)
{
    const brep *s = table_solid(entries, solid_id);
    if (s == nullptr || s->nshells < 1)
        return -1;
    // The first shell's faces lead the face id array, so no offset is needed.
    for (int k = 0; k < s->nfaces[0]; k++)
        if (s->faceid[k] == face_id)
            return k;
    return -1;
}

void report_non_manifold_vertex(int failing_id, int nverts, const int *vertex_ids, int last_edge_id, gco_data *entries)
{
    // With last edge 26, failing identifier 29 is position 3, that is vertex_ids[2].
    int p = failing_id - last_edge_id;
    const vertex *v = fault_vertex(entries, nverts, vertex_ids, p);
    if (v != nullptr) {
        progress_error("INFO : ... Vertex at %f %f %f\n", v->org[0], v->org[1], v->org[2]);
        progress_error("INFO : ... Vertex has %d edges\n", v->ncurves);
        for (int k = 0; k < v->ncurves && v->edgelist != nullptr; k++) {
            int eid = v->edgelist[k];
            const edge *e = table_record<edge>(entries, eid, EDGE);
            if (e == nullptr)
                continue;
            progress_error("INFO : ...  edge %d - faces %d %d, index %d %d\n", eid, e->faceid[0], e->faceid[1],
                           first_shell_position(entries, v->solid, e->faceid[0]),
                           first_shell_position(entries, v->solid, e->faceid[1]));
        }
    } else {
        progress_error("INFO : ... Cannot locate vertex coords - failid %d\n", failing_id);
    }
    // Neighbours in the table's order of first use, not necessarily in space. They are tried even
    // when the vertex itself was not found.
    if (const vertex *next = fault_vertex(entries, nverts, vertex_ids, p + 1))
        progress_error("INFO : ... Next vertex at %f %f %f\n", next->org[0], next->org[1], next->org[2]);
    if (const vertex *last = fault_vertex(entries, nverts, vertex_ids, p - 1))
        progress_error("INFO : ... Last vertex at %f %f %f\n", last->org[0], last->org[1], last->org[2]);
}

}  // namespace

// Words the refusal in the log and returns 0 in every case. A nonzero ifail is reported alone,
// without looking at state. The vertex ids, the last edge identifier and the entries are needed
// just for a non-manifold vertex.
int report_ps_topology_fault(int ifail, int state, int failing_id, int nverts, const int *vertex_ids, int last_edge_id,
                             gco_data *entries)
{
    if (ifail != 0) {
        progress_info("INFO : A problem (%d) has been encountered when creating the topology of the body\n", ifail);
        progress_info("INFO : ... The body will be created by sewing\n");
        return 0;
    }
    const char *heading = "INFO : A fault (%d) has been encountered when creating the topology of the body :-\n";
    // This state is logged as an error throughout, the others as information.
    if (state == KI_crtoby_non_manifold_vertex)
        progress_error(heading, state);
    else
        progress_info(heading, state);
    int id = failing_id;
    switch (state) {
    case KI_crtoby_ok:
        progress_info("INFO : ... input is ok, valid topological body created\n");
        break;
    case KI_crtoby_bad_body:
        // Named with its identifier like every other state.
        progress_info(
            "INFO : ... bad body identifier (%d) - either it is not the first id, is not the "
            "only body id, or is not present at all\n",
            id);
        break;
    case KI_crtoby_duplicate_id:
        progress_info("INFO : ... duplicate entry in 'ids' integer id %d occurs more than once\n", id);
        break;
    case KI_crtoby_undefined_child:
        progress_info(
            "INFO : ... undefined child: identifier in 'childs' (%d) is not in 'ids'; this "
            "includes negative ids not referring to edges\n",
            id);
        break;
    case KI_crtoby_duplicate_child:
        progress_info("INFO : ... duplicate child: entity has an id (%d) repeated in its child list\n", id);
        break;
    case KI_crtoby_wrong_child:
        progress_info("INFO : ... wrong type of children of entity %d \n", id);
        break;
    case KI_crtoby_too_few_children:
        progress_info("INFO : ... too few children of entity %d\n", id);
        break;
    case KI_crtoby_too_many_children:
        progress_info("INFO : ... too many children of entity %d\n", id);
        break;
    case KI_crtoby_wrong_parent:
        progress_info("INFO : ... wrong type of parents of entity %d \n", id);
        break;
    case KI_crtoby_too_few_parents:
        progress_info("INFO : ... too few parents of entity %d\n", id);
        break;
    case KI_crtoby_too_many_parents:
        progress_info("INFO : ... too many parents of entity %d\n", id);
        break;
    case KI_crtoby_disconnected_wire:
        progress_info("INFO : ... disconnected wire %d: in a wire with two loops, the loops do not match\n", id);
        break;
    case KI_crtoby_invalid_loop:
        progress_info(
            "INFO : ... invalid loop %d : the start and end vertices of the edges in a loop, "
            "taking sense into account, do not all match up\n",
            id);
        break;
    case KI_crtoby_connected_shells:
        progress_info("INFO : ... connected shells: two faces sharing an edge (%d) are in different shells\n", id);
        break;
    case KI_crtoby_disjoint_shell:
        progress_info("INFO : ... disjoint shell %d : the faces in a shell are not all connected (by edges)\n", id);
        break;
    case KI_crtoby_non_manifold_vertex:
        progress_error(
            "ERROR: ... non-manifold vertex %d : this will be returned where the edges at a "
            "vertex are not all loop-connected.\n",
            id);
        report_non_manifold_vertex(failing_id, nverts, vertex_ids, last_edge_id, entries);
        progress_error("INFO : ... The body will be created by sewing\n");
        // Returns here because its closing line has already gone out as an error; falling through
        // would print it again as information.
        return 0;
    default:
        progress_info("INFO : ... unexpected return code\n");
        break;
    }
    progress_info("INFO : ... The body will be created by sewing\n");
    return 0;
}
