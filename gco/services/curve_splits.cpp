// Splitting curve and edge entries in two.
#include "gco/services/curve_splits.h"

#include "gco/records/distinct_knots.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include <cstdlib>

namespace {

// A new entry must be free: what a live entry holds is never written over.
bool free_entry(const gco_data *entries, int id)
{
    // Only an answer of exactly 1 counts as free; any other result refuses the entry.
    return gco_entry_is_free(entries, id) == 1;
}

// What an erased entry still holds goes before the entry is filled again.
void release_erased_leftovers(gco_data &e)
{
    // The record goes first, while the entry still has its header. The other parts are tested one
    // by one, since the call may have cleared them already.
    if (e.entity)
        free_gco_entity(&e, 0);
    if (e.entity)
        return;
    if (e.header)
        free_entity_header(&e.header);
    if (e.relations)
        free_relations(&e.relations);
    if (e.attributes)
        free_attributes(&e.attributes);
}

// There is no entry count here to test against, so the caller must pass an id inside the store. A
// negative id, or an entry without header or record, gives -1.
int entry_type(const gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

int split_conic(gco_data *entries, int id, int new_id)
{
    conic *c = static_cast<conic *>(entries[id].entity);
    conic *n = copy_conic(&c);
    if (!n)
        return -1;
    // Angles 0 and 3 give 1.5: the old conic keeps 0 to 1.5 and the copy, whose end angle is
    // untouched, takes 1.5 to 3.
    const double mid = 0.5 * (c->start_angle + c->end_angle);
    n->start_angle = mid;
    if (fill_split_entry(entries, id, new_id, n) != 0) {
        free_conic(&n);
        return -1;
    }
    // Shortened last, so that a failed fill leaves the old conic whole.
    c->end_angle = mid;
    return 0;
}

// The first section's points 0..k stay, k..n-1 start the new string, which
// also takes the later sections. With two points k is the added midpoint.
int split_string(gco_data *entries, int id, int new_id)
{
    string *s = static_cast<string *>(entries[id].entity);
    if (s->nsections < 1 || !s->sections || s->sections[0].npoints < 2 || !s->sections[0].points)
        return -1;
    section &first = s->sections[0];
    const int n = first.npoints;
    const double *P = first.points;
    string *t = create_string(0);
    if (!t)
        return -1;
    int rc = 0;
    if (n == 2) {
        // Points (0,0,0) and (4,0,0) give the midpoint (2,0,0), which becomes the end of the old
        // string and the start of the new one.
        const double m[3] = {0.5 * (P[0] + P[3]), 0.5 * (P[1] + P[4]), 0.5 * (P[2] + P[5])};
        const double second[6] = {m[0], m[1], m[2], P[3], P[4], P[5]};
        modify_string(&t, 1, 2, second);
        rc = (t && t->nsections == 1) ? 0 : -1;
        if (rc == 0) {
            first.points[3] = m[0];
            first.points[4] = m[1];
            first.points[5] = m[2];
        }
    } else {
        // Point k goes into both halves so that they still meet. Five points give k = 2, with
        // points 0 to 2 staying and 2 to 4 moving; four points give k = 1, with 0 to 1 staying and
        // 1 to 3 moving.
        const int k = (n - 1) / 2;
        modify_string(&t, 1, n - k, P + 3 * k);
        for (int j = 1; t && j < s->nsections; j++)
            modify_string(&t, 1, int(s->sections[j].npoints), s->sections[j].points);
        // The old string keeps the first half of its first section only.
        string *o = create_string(0);
        if (o)
            modify_string(&o, 1, k + 1, P);
        // The section counts show whether every append worked. Filling the new entry comes last in
        // the condition, so the store is touched only when both strings are complete.
        if (t && t->nsections == s->nsections && o && o->nsections == 1 &&
            fill_split_entry(entries, id, new_id, t) == 0) {
            // P points into the old string, so that string can go only after both halves have been
            // built from it.
            free_string(&s);
            entries[id].entity = o;
            return 0;
        }
        free_string(&o);
        free_string(&t);
        return -1;
    }
    if (rc != 0 || fill_split_entry(entries, id, new_id, t) != 0) {
        free_string(&t);
        return -1;
    }
    return 0;
}

// The inner distinct knot g with the largest (last - g)(g - first), the
// first winning a tie; the mean of the first two values when there is none.
double pcurve_split_param(const double *d, int count)
{
    // The caller guarantees at least two values; with exactly two there is no inner knot to
    // choose.
    if (count < 3)
        return 0.5 * (d[0] + d[1]);
    const double a = d[0], b = d[count - 1];
    // The product is largest at the middle of the range and falls off evenly on both sides, so the
    // best score marks the knot nearest the middle. For knots 0, 1, 4, 10 the scores are 9 for 1
    // and 24 for 4, so the split is at 4.
    double best = d[1], score = (b - d[1]) * (d[1] - a);
    for (int i = 2; i < count - 1; i++) {
        const double s = (b - d[i]) * (d[i] - a);
        if (s > score) {
            score = s;
            best = d[i];
        }
    }
    return best;
}

int split_pcurve(gco_data *entries, int id, int new_id)
{
    pcurve *pc = static_cast<pcurve *>(entries[id].entity);
    // Curves of the forms 's' and 'z' are refused here; they must be put in NURBS form before they
    // can be split.
    if (pc->form != 'n')
        return -1;
    // Both halves are made on copies: the entry changes only when both
    // exist.
    pcurve *a = copy_pcurve(&pc);
    // The trim is cut away before the knots are read, so the split parameter falls within the part
    // of the curve in use.
    if (!a || (a->trim && trim_pcurve(&a) != 0) || !a->knots) {
        free_pcurve(&a);
        return -1;
    }
    int count = 0;
    double *d = nullptr;
    if (get_distinct_knots(a->knots, gco_knot_count(a->npoints, a->degree), a->degree, &count, &d) != 0 || count < 2) {
        free(d);
        free_pcurve(&a);
        return -1;
    }
    const double t = pcurve_split_param(d, count);
    free(d);
    pcurve *first = nullptr, *second = nullptr;
    const int rc = split_pcurve_record(a, t, &first, &second);
    free_pcurve(&a);
    if (rc != 0)
        return -1;
    if (fill_split_entry(entries, id, new_id, second) != 0) {
        free_pcurve(&first);
        free_pcurve(&second);
        return -1;
    }
    // The new entry owns the second half by now, so the old record can be replaced by the first
    // half without a step left that could fail.
    free_pcurve(&pc);
    entries[id].entity = first;
    return 0;
}

}  // namespace

int split_pcurve_record(pcurve *pc, double t, pcurve **first, pcurve **second)
{
    if (!pc || !first || !second)
        return -1;
    *first = *second = nullptr;
    // The outer ends come from the curve's extents. With extents 0 to 10 and t = 4, one copy is
    // trimmed to 0 to 4 and the other to 4 to 10. t is not checked here and must lie inside the
    // extents.
    double t0 = 0, t1 = 0;
    get_pcurve_extents(pc, &t0, &t1);
    pcurve *a = copy_pcurve(&pc);
    pcurve *b = a ? copy_pcurve(&pc) : nullptr;
    if (!a || !b) {
        if (a)
            free_pcurve(&a);
        return -1;
    }
    a->trim = 1;
    a->trim_start = t0;
    a->trim_end = t;
    b->trim = 1;
    b->trim_start = t;
    b->trim_end = t1;
    if (trim_pcurve(&a) != 0 || trim_pcurve(&b) != 0) {
        free_pcurve(&a);
        free_pcurve(&b);
        return -1;
    }
    // Both pointers are passed by address, so the outputs are set only afterwards; on a failure
    // above they stay null.
    fit_pcurve_record(&a);
    fit_pcurve_record(&b);
    *first = a;
    *second = b;
    return 0;
}

int fill_split_entry(gco_data *entries, int from, int to, void *record)
{
    if (!entries || from < 0 || to < 0 || from == to || !free_entry(entries, to))
        return -1;
    release_erased_leftovers(entries[to]);
    gco_data &src = entries[from];
    // Header, relations and attributes are deep enough copies to be released separately for each
    // entry. Relations or attributes that the source lacks stay null and are no failure, whereas a
    // header is required.
    entity_header *h = copy_entity_header(&src.header);
    relations *r = src.relations ? copy_relations(&src.relations) : nullptr;
    attributes *a = src.attributes ? copy_attributes(&src.attributes) : nullptr;
    if (!h || (src.relations && !r) || (src.attributes && !a)) {
        free_entity_header(&h);
        free_relations(&r);
        free_attributes(&a);
        return -1;
    }
    gco_data &dst = entries[to];
    dst.header = h;
    dst.relations = r;
    dst.attributes = a;
    // Ownership of the record passes to the entry here; on every earlier return it is still the
    // caller's to free.
    dst.entity = record;
    dst.he_id = src.he_id;
    return 0;
}

int split_gco_curve(gco_data *entries, int id, int new_id)
{
    // Checked before any record is built, although fill_split_entry checks it again when it takes
    // the new half.
    if (!entries || new_id < 0 || new_id == id || !free_entry(entries, new_id))
        return -1;
    switch (entry_type(entries, id)) {
    case CONIC:
        return split_conic(entries, id, new_id);
    case STRING:
        return split_string(entries, id, new_id);
    case PCURVE:
        return split_pcurve(entries, id, new_id);
    default:
        return -1;
    }
}

int split_gco_edge(gco_data *entries, int edge_id, int curve_id, const double point[3], int new_edge_id,
                   int new_vertex_id)
{
    // The two new ids must differ, or the vertex would claim the entry just given to the edge.
    if (entry_type(entries, edge_id) != EDGE || new_edge_id < 0 || new_vertex_id < 0 || new_edge_id == new_vertex_id ||
        !free_entry(entries, new_edge_id) || !free_entry(entries, new_vertex_id))
        return -1;
    edge *E = static_cast<edge *>(entries[edge_id].entity);
    const int A = E->vertid[0], B = E->vertid[1];
    if (entry_type(entries, A) != VERTEX || entry_type(entries, B) != VERTEX)
        return -1;
    const vertex *va = static_cast<const vertex *>(entries[A].entity);
    // The new edge starts as a copy of E's faces and both its vertices; only its start is then
    // changed to the new vertex, which leaves it running to B.
    edge *N = create_edge(2200, curve_id, int(E->nface), E->faceid, E->vertid);
    const int32_t pair[2] = {edge_id, new_edge_id};
    vertex *V = create_vertex(2300, point, int(va->solid), 2, pair);
    if (!N || !V) {
        free_edge(&N);
        free_vertex(&V);
        return -1;
    }
    N->vertid[0] = new_vertex_id;
    if (fill_split_entry(entries, edge_id, new_edge_id, N) != 0) {
        free_edge(&N);
        free_vertex(&V);
        return -1;
    }
    // The header is copied from vertex A, as the edge's was from E, so that each new entry carries
    // the type of its record.
    if (fill_split_entry(entries, A, new_vertex_id, V) != 0) {
        // Undo the new edge so that nothing has changed.
        gco_data &n = entries[new_edge_id];
        free_entity_header(&n.header);
        free_relations(&n.relations);
        free_attributes(&n.attributes);
        free_edge(&N);
        // The entry must not keep a pointer to the freed edge, and the free mark lets the id be
        // used again.
        n.entity = nullptr;
        n.he_id = GCO_ID_FREE;
        free_vertex(&V);
        return -1;
    }
    // E is shortened only once both new entries are filled; every failure before this point leaves
    // it as it was.
    E->vertid[1] = new_vertex_id;
    vertex *vb = static_cast<vertex *>(entries[B].entity);
    int listed = 0;
    // Counting tells the closed-edge cases apart. With edge 7 split and new edge 12, a closed edge
    // listed as 7, 7 becomes 12, 7 in the last loop, while one listed as a single 7 becomes 7, 12
    // by growing the list.
    for (int i = 0; i < vb->ncurves && vb->edgelist; i++)
        listed += vb->edgelist[i] == edge_id;
    if (A == B && listed == 1) {
        // A closed edge listed once at its vertex still ends there after the
        // split: the vertex keeps it and gains the new edge.
        int32_t *grown = static_cast<int32_t *>(realloc(vb->edgelist, sizeof(int32_t) * (vb->ncurves + 1)));
        if (!grown)
            return -1;
        grown[vb->ncurves++] = new_edge_id;
        vb->edgelist = grown;
        return 0;
    }
    for (int i = 0; i < vb->ncurves && vb->edgelist; i++)
        if (vb->edgelist[i] == edge_id) {
            vb->edgelist[i] = new_edge_id;
            // Only the first mention is renamed; a closed edge listed twice must keep its other
            // mention, because E still starts at this vertex.
            break;
        }
    return 0;
}
