// The link check of a B-rep or open solid.
#include "brep/facets/solid_topology_check.h"

#include "brep/check/edge_face_usage.h"
#include "brep/facets/facet_entries.h"
#include "frame/log/run_log.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"

#include <climits>
#include <unordered_map>
#include <vector>

namespace {

// Walks the faces of one solid twice: a first pass records where the loops use each edge, and a
// second tests faces, loops, edges and vertices against that record, logging faults and raising
// the matching counter. The walk state is built in check_solid_topology and passed down by
// reference. The first pass has to be complete before an edge is tested, since the two uses of an
// edge can lie in different faces. The counters start at zero for a call and decide both the
// summary block and the returned status.
struct topology_counts {
    int orientation_errors = 0;
    int type_errors = 0;
    int link_errors = 0;
    int loop_errors = 0;
    int unclassified_errors = 0;
    bool any() const { return orientation_errors || type_errors || link_errors || loop_errors || unclassified_errors; }
};

// Where each edge is used in the faces of the solid, collected in one walk
// so that the usage test of an edge reads its uses instead of walking both
// faces' loops again: per edge its (face, position) uses in walk order.
struct edge_use {
    int face_id;
    int position;
};
// An edge's uses: the first two (every edge but a seam's has at most two)
// held in place, further ones in `more`.
struct edge_uses {
    // Both slots are uninitialised until add fills them, so at() may be asked only for k below
    // count.
    edge_use first[2];
    int count = 0;
    std::vector<edge_use> more;
    void add(edge_use u)
    {
        // The third use goes to more[0] and is read back as at(2); count covers both places.
        if (count < 2)
            first[count] = u;
        else
            more.push_back(u);
        count++;
    }
    const edge_use &at(int k) const { return k < 2 ? first[k] : more[size_t(k - 2)]; }
};
struct solid_walk {
    gco_data *entries;
    // Exclusive bound for the ids read from records. It is INT_MAX when the caller gave no count,
    // which lets any nonnegative id through.
    int num_ents;
    int solid;
    int type;
    std::unordered_map<int, edge_uses> uses;
    std::unordered_map<int, const face *> faces;  // the faces of the solid, walked once each
};

// The id is tested before the store is indexed, so a corrupt id in a record comes back as null,
// the same as an entity of the wrong kind.
template <typename T>
T *record_in(const solid_walk &w, int id, int type)
{
    return id >= 0 && id < w.num_ents ? facet_entry_record<T>(w.entries, id, type) : nullptr;
}

void report_topology_summary(int solid_id, const topology_counts &c)
{
    static const char stars[] = "*******************************************************************";
    progress_info("#TMSG0\n");
    progress_info("#TMSG0 %s\n", stars);
    progress_info("#TMSG0 Topology exceptions for solid id %d ...\n", solid_id);
    if (c.orientation_errors) {
        progress_info("#TMSG0\n");
        progress_info("#TMSG0 %5d Orientation errors\n", c.orientation_errors);
    }
    if (c.type_errors) {
        progress_info("#TMSG0\n");
        progress_info("#TMSG0 %5d Entity type errors - corrupt body\n", c.type_errors);
    }
    // The back pointer count is left out once there is a loop error, and the hint about resewing
    // also needs zero type errors. With 3 link errors and 1 type error the count is printed
    // without the hint.
    if (c.link_errors && !c.loop_errors) {
        progress_info("#TMSG0\n");
        progress_info("#TMSG0 %5d Back pointer errors\n", c.link_errors);
        if (!c.type_errors)
            progress_info("#TMSG0 It may be possible to extract and resew the faces\n");
    }
    if (c.unclassified_errors) {
        progress_info("#TMSG0\n");
        progress_info("#TMSG0 %5d Unclassified errors\n", c.unclassified_errors);
    }
    progress_info("#TMSG0\n");
    progress_info("#TMSG0 %s\n", stars);
}

// The usage value of an edge with two faces from the collected uses: the
// sum over its two faces of the use's direction times the face's dirn, the
// second use of a seam sought after its first. A face outside the solid's
// walk is searched as check_edge_face_usage searches it.
int usage_from_walk(const solid_walk &w, int e, const edge *ed)
{
    // With directions and dirn of 1 or -1 the sum is 0, 2 or -2, which leaves 1 and 3 free as
    // codes for a wrong face count and for a use that cannot be found. Two faces of dirn 1 that
    // use the edge as 1 and -1 give 0; if both use it as 1 they give 2.
    if (ed->nface != 2)
        return 1;
    const auto found = w.uses.find(e);
    int sum = 0, after = -1;
    for (int k = 0; k < 2; k++) {
        const int f = ed->faceid[k];
        const auto fit = w.faces.find(f);
        // No uses were collected for a face that was not walked, so the partial sum is dropped and
        // the whole edge is looked up from the store. The range test comes first because that
        // lookup is given no entry count.
        if (fit == w.faces.end()) {
            if (f < 0 || f >= w.num_ents)
                return 3;
            return check_edge_face_usage(w.entries, e);
        }
        const face *fr = fit->second;
        if (fr->ndom <= 0)
            return 3;
        // Both ids of a seam are equal, and without this start the second round would find the
        // first use again. With uses at positions 2 and 5, round 0 takes 2, and round 1 starts at
        // 3 and takes 5.
        const int from = (k == 1 && ed->faceid[1] == ed->faceid[0]) ? after + 1 : 0;
        int at = -1;
        for (int u = 0; found != w.uses.end() && u < found->second.count && at < 0; u++) {
            const edge_use &use = found->second.at(u);
            if (use.face_id == f && use.position >= from)
                at = use.position;
        }
        // Reached when the face does not use the edge, and when a seam has just one use in its
        // face.
        if (at < 0)
            return 3;
        after = at;
        sum += fr->direction[at] * fr->dirn;
    }
    return sum;
}

// The upper bound is tested here because check_vertex_links takes no entry count. The caller has
// already dropped ids of zero and below.
int vertex_links(const solid_walk &w, int v, int e)
{
    if (v >= w.num_ents)
        return 1;
    return check_vertex_links(w.entries, v, e, w.solid);
}

// The tests of one real edge e at loop position p (of the domain running
// from first to last) of face f.
void check_loop_edge(solid_walk &w, int f, const face *fc, int p, int domain, int first, int last,
                     std::unordered_map<int, int> &earlier, topology_counts &c)
{
    const int s = w.solid, e = fc->edgeptr[p];
    const edge *ed = record_in<edge>(w, e, EDGE);
    if (!ed) {
        progress_info("#TMSG1 Error - solid %d face id %d edge id %d is not an edge\n", s, f, e);
        c.type_errors++;
        return;
    }
    bool linked = false;
    for (int k = 0; k < ed->nface && k < 2; k++)
        linked = linked || ed->faceid[k] == f;
    // A missing key starts at 0, so this is the number of earlier uses of the edge in the current
    // loop.
    int &seen = earlier[e];
    if (!linked) {
        progress_info("#TMSG2 Error - solid %d face id %d edge id %d does not link to face\n", s, f, e);
        c.link_errors++;
    } else if (seen > 0 && !(ed->nface == 2 && ed->faceid[0] == ed->faceid[1])) {
        // One fault per earlier use: an edge that is no seam and is used three times adds 0, 1 and
        // 2, three faults in all.
        for (int k = 0; k < seen; k++) {
            progress_info(
                "#TMSG2 Error - solid %d face id %d edge id %d used twice by face does not have double link\n", s, f,
                e);
            c.link_errors++;
        }
    }
    seen++;

    // A boundary edge of an open solid has one face and passes if that face is f. In a BREPSOL the
    // same edge goes to usage_from_walk, which returns 1 for it, a wrong face count.
    const int usage = (w.type == OPENSOL && ed->nface == 1) ? (ed->faceid[0] == f ? 0 : 3) : usage_from_walk(w, e, ed);
    if (usage != 0) {
        progress_info("#TMSG3 Error - solid %d face id %d edge id %d ", s, f, e);
        if (usage == 1) {
            progress_info("- nfaces incorrect %d\n", ed->nface);
            c.link_errors++;
        } else if (usage == 2 || usage == -2) {
            progress_info("- usage incorrect %d\n", usage);
            c.orientation_errors++;
        } else if (usage == 3) {
            progress_info("- linkage incorrect\n");
            c.link_errors++;
        } else {
            progress_info(" \n");
            c.unclassified_errors++;
        }
    }

    // The ends are tested one by one, so a bad first vertex does not hide a bad second. The test
    // runs once per use of the edge, so a bad vertex is logged again from the edge's other face.
    for (int k = 0; k < 2; k++) {
        const int v = ed->vertid[k];
        if (v <= 0) {
            progress_info("#TMSG4 Error - solid %d face id %d  edge id %d  vertex id %d  invalid\n", s, f, e, v);
            c.type_errors++;
            continue;
        }
        const int r = vertex_links(w, v, e);
        if (r == 0)
            continue;
        progress_info("#TMSG4 Error - solid %d face id %d edge id %d ", s, f, e);
        if (r == 1) {
            progress_info("vertex %d (id %d) is not a vertex\n", k, v);
            c.type_errors++;
        } else if (r == 2 || r == 3) {
            progress_info("vertex %d (id %d) %s\n", k, v, r == 2 ? "does not link to edge" : "does not link to solid");
            c.link_errors++;
        } else {
            progress_info(" \n");
            c.unclassified_errors++;
        }
    }

    // The loop leaves an edge at vertid[1] when it runs forwards and at vertid[0] when reversed;
    // the start of the next edge is the mirror of this. An edge from 7 to 9 with direction -1 ends
    // at 7, so the next one has to start at 7.
    const int end = fc->direction[p] > 0 ? ed->vertid[1] : ed->vertid[0];
    int q = -1;
    if (get_next_loop_edge(fc, p, domain, first, last, &q) != 0)
        return;
    // An entry that is no edge has no end vertices to compare. If its id is positive, its own turn
    // in the loop reports it.
    const edge *next = record_in<edge>(w, fc->edgeptr[q], EDGE);
    if (!next)
        return;
    const int start = fc->direction[q] > 0 ? next->vertid[0] : next->vertid[1];
    if (start != end) {
        progress_info("#TMSG2 Error - solid %d face id %d edge id %d vert %d does not link to\n", s, f, e, end);
        progress_info("#TMSG2                        next edge id %d vert %d \n", fc->edgeptr[q], start);
        c.loop_errors++;
    }
}

// The domains lie one after another in edgeptr: counts of 4 and 3 give positions 0 to 3 and 4 to
// 6. The sign of an entry selects the test, positive for an edge id, negative for the negated id
// of a vertex that forms a loop alone.
void check_face_loops(solid_walk &w, int f, const face *fc, topology_counts &c)
{
    const int s = w.solid;
    int first = 0;
    std::unordered_map<int, int> earlier;
    for (int d = 0; d < fc->ndom; d++) {
        const int n = fc->nedges[d];
        const int last = first + n - 1;
        // Repeated edges are counted within one loop, so the map is emptied between domains.
        earlier.clear();
        for (int p = first; p <= last; p++) {
            const int e = fc->edgeptr[p];
            if (e > 0) {
                check_loop_edge(w, f, fc, p, d, first, last, earlier, c);
            } else if (e < 0) {
                // Negating INT_MIN overflows int, so that value is turned away before the minus is
                // applied.
                const vertex *v = e == INT_MIN ? nullptr : record_in<vertex>(w, -e, VERTEX);
                if (!v) {
                    progress_info("#TMSG1 Error - solid %d face id %d edge id %d is not a vertex loop\n", s, f, e);
                    c.type_errors++;
                } else if (v->solid != s) {
                    progress_info("#TMSG5 Error - vertex id %d does not link to solid %d\n", -e, s);
                    c.link_errors++;
                }
            }
        }
        // A negative count must not move the start back over entries already walked.
        first += n > 0 ? n : 0;
    }
}

}  // namespace

// The edge list is tested before the solid, so a vertex that fails both tests gives 2. A null edge
// list counts as one that does not hold the edge.
int check_vertex_links(gco_data *entries, int vertex_id, int edge_id, int solid_id)
{
    const vertex *v = facet_entry_record<vertex>(entries, vertex_id, VERTEX);
    if (!v)
        return 1;
    bool listed = false;
    for (int k = 0; k < v->ncurves && v->edgelist; k++)
        listed = listed || v->edgelist[k] == edge_id;
    if (!listed)
        return 2;
    return v->solid == solid_id ? 0 : 3;
}

int check_solid_topology(gco_data *entries, int solid_id)
{
    return check_solid_topology(entries, INT_MAX, solid_id);
}

int check_solid_topology(gco_data *entries, int num_ents, int solid_id)
{
    const int type = entries && solid_id < num_ents ? facet_entry_type(entries, solid_id) : -1;
    const brep *b = (type == BREPSOL || type == OPENSOL) && entries[solid_id].he_id >= 0
                        ? static_cast<const brep *>(entries[solid_id].entity)
                        : nullptr;
    if (!b) {
        progress_info("#TMSG0 Error - entity %d is not a brep solid or open solid\n", solid_id);
        return -1;
    }
    if (b->nshells <= 0)
        return 0;
    solid_walk w{entries, num_ents, solid_id, type, {}, {}};
    const int nfaces = brep_face_total(b);

    // First pass: the faces and the uses of every edge in them.
    std::vector<const face *> listed(nfaces > 0 ? nfaces : 0, nullptr);
    w.faces.reserve(listed.size());
    w.uses.reserve(listed.size() * 2);
    for (int j = 0; j < nfaces; j++) {
        const int f = b->faceid[j];
        const face *fc = record_in<face>(w, f, FACE);
        // Null is kept for an entry that is no face, so the second pass can report it by its index
        // without a second lookup.
        listed[j] = fc;
        // A face listed twice adds its uses once, but the second pass still tests it for each
        // listing.
        if (!fc || !w.faces.emplace(f, fc).second)
            continue;
        const int n = face_entry_count(fc);
        for (int p = 0; p < n; p++)
            if (fc->edgeptr[p] > 0)
                w.uses[fc->edgeptr[p]].add({f, p});
    }

    topology_counts c;
    for (int j = 0; j < nfaces; j++) {
        const int f = b->faceid[j];
        const face *fc = listed[j];
        if (!fc) {
            progress_info("#TMSG1 Error - solid %d face %d (id %d) is not a face\n", solid_id, j, f);
            c.type_errors++;
            continue;
        }
        // A face that names another solid is walked all the same, so its loop faults come out in
        // the same run.
        if (fc->solid != solid_id) {
            progress_info("#TMSG2 Error - solid %d face id %d does not link to solid\n", solid_id, f);
            c.link_errors++;
        }
        check_face_loops(w, f, fc, c);
    }
    if (!c.any())
        return 0;
    report_topology_summary(solid_id, c);
    return c.type_errors ? -2 : -1;
}
