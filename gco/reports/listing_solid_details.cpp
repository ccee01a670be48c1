// The B-solid, open-solid and facetted-solid blocks of the entity listing.
#include "gco/reports/listing_details.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"

#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

namespace {

// Counts what each solid is made of and prints it per solid or as one sum. For B-solids and open
// solids, list_solid_details hands each one to count_solid, which first tries a silent walk in
// rising id order that collects distinct edges and vertices in two bit sets. If a record fails its
// check, that result is dropped and a second walk in loop order, using stamps, counts the solid
// again and reports the bad records. Facetted solids need just two numbers from their record and
// go through list_facetted. The line printer and the id check shared by the listing's detail
// blocks are defined here too.
const char *const rule = "      +----------------------------------+\n";

void count_line(const char *label, int32_t value)
{
    print_detail_line("                       %-14s%-8d\n", label, value);
}

void count_vertex(gco_data *entries, int32_t vertex_id, int32_t owner, solid_detail_counts *c, solid_detail_marks *m)
{
    // A negative id is an edge end without a vertex.
    if (vertex_id < 0 || !detail_entity_ok(entries, m->num_ents, vertex_id, VERTEX, owner))
        return;
    // A stamp equal to the current solid's number means already counted. Stamps left by earlier
    // solids hold smaller numbers, so the array need not be cleared between solids.
    if (m->vertex_stamp[vertex_id] == m->solid)
        return;
    m->vertex_stamp[vertex_id] = m->solid;
    c->vertices++;
}

void count_curve(gco_data *entries, int32_t curve_id, int32_t edge_id, solid_detail_counts *c, int num_ents)
{
    // Type 0 accepts any kind, since the kind is what decides the counter below.
    if (!detail_entity_ok(entries, num_ents, curve_id, 0, edge_id))
        return;
    const gco_data &e = entries[curve_id];
    if (e.header->entity_type == CONIC) {
        if (static_cast<const conic *>(e.entity)->type == 'a')
            c->arcs++;
        else
            c->conics++;
    } else if (e.header->entity_type == STRING) {
        const string *s = static_cast<const string *>(e.entity);
        // A string of 3 sections adds 3 lines, even though it is one curve of one edge. A count of
        // zero or below adds nothing.
        c->lines += s->nsections > 0 ? s->nsections : 0;
    } else {
        c->curves++;
    }
}

// Works field by field, so a counter added to solid_detail_counts must be added here as well.
// Otherwise it is lost from the level 1 sum and from every solid counted in store order.
void add_counts(solid_detail_counts *sum, const solid_detail_counts &c)
{
    sum->faces += c.faces;
    sum->planes += c.planes;
    sum->surfaces += c.surfaces;
    sum->other_surfs += c.other_surfs;
    sum->edges += c.edges;
    sum->curves += c.curves;
    sum->lines += c.lines;
    sum->arcs += c.arcs;
    sum->conics += c.conics;
    sum->vertices += c.vertices;
}

// Faces and Edges always, the others when above 0.
void print_counts(const solid_detail_counts &c)
{
    // The order of this table is the order of the printed lines.
    const struct {
        const char *label;
        int32_t value;
        bool always;
    } lines[] = {{"Faces", c.faces, true},        {"Planes", c.planes, false},
                 {"Surfaces", c.surfaces, false}, {"Other Surfs", c.other_surfs, false},
                 {"Edges", c.edges, true},        {"Curves", c.curves, false},
                 {"Lines", c.lines, false},       {"Arcs", c.arcs, false},
                 {"Conics", c.conics, false},     {"Vertices", c.vertices, false}};
    for (const auto &l : lines)
        if (l.always || l.value > 0)
            count_line(l.label, l.value);
}

void count_face(gco_data *entries, int32_t face_id, int32_t solid_id, solid_detail_counts *c, solid_detail_marks *m)
{
    if (!detail_entity_ok(entries, m->num_ents, face_id, FACE, solid_id))
        return;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    // Counted before the surface is checked: a face with a bad surface id still counts as a face,
    // adds to none of the surface kinds, and has its edges walked.
    c->faces++;
    if (detail_entity_ok(entries, m->num_ents, f->surfid, 0, face_id)) {
        int type = entries[f->surfid].header->entity_type;
        if (type == PLANE)
            c->planes++;
        else if (type == PSURFACE)
            c->surfaces++;
        else
            c->other_surfs++;
    }
    if (!f->nedges || !f->edgeptr)
        return;
    // Runs on across the domains, because edgeptr is one flat array. With nedges {4, 2} the second
    // domain reads slots 4 and 5. A slot holding 0 is passed over but still advances k.
    int k = 0;
    for (int d = 0; d < f->ndom; d++)
        for (int j = 0; j < f->nedges[d]; j++, k++)
            if (f->edgeptr[k] != 0)
                count_edge_and_vertices(entries, f->edgeptr[k], c, m);
}

// The B-rep records of kinds 26 and 27 share one layout.
void count_solid_in_loop_order(gco_data *entries, int32_t solid_id, solid_detail_counts *c, solid_detail_marks *m)
{
    const brep *b = static_cast<const brep *>(entries[solid_id].entity);
    if (!b->nfaces || !b->faceid)
        return;
    // Flat index over all shells, as with the edges of a face: nfaces {6, 2} puts the second
    // shell's faces at slots 6 and 7.
    int k = 0;
    for (int s = 0; s < b->nshells; s++)
        for (int j = 0; j < b->nfaces[s]; j++, k++)
            count_face(entries, b->faceid[k], solid_id, c, m);
}

bool entity_valid(const gco_data *entries, int num_ents, int32_t id, int type)
{
    // The same conditions as detail_entity_ok, but without a report. The two must stay in step: if
    // this one accepted a record that the other rejects, the store-order walk would count it and
    // no error line would appear.
    return id >= 0 && id < num_ents && entries[id].he_id >= 0 && entries[id].header && entries[id].entity &&
           (type == 0 || entries[id].header->entity_type == type);
}

// One bit per gco id: the distinct edges and vertices of the solid being
// counted in the store's order. A bit set is cheap to keep in the caches
// beside the records the walk reads, where a stamp per id made the walk
// read and clear an array as large as the store's entry count.
struct id_bits {
    uint64_t *words;
    // The span lets the walks and clear_bits touch just the words in use, not the whole array.
    int32_t lo, hi;  // the span of words that may hold bits, hi < lo when empty
};

void set_bit(id_bits *b, int32_t id)
{
    // Id 130 goes to word 2, bit 2. The id is not checked here, so the caller must have made sure
    // that it is at least 0 and below num_ents.
    const int32_t w = id >> 6;
    // The one must be 64 bits wide, since bit numbers go up to 63 and a shift of a plain int that
    // far is undefined.
    b->words[w] |= uint64_t(1) << (id & 63);
    if (w < b->lo)
        b->lo = w;
    if (w > b->hi)
        b->hi = w;
}

void clear_bits(id_bits *b)
{
    for (int32_t w = b->lo; w <= b->hi; w++)
        b->words[w] = 0;
    // The empty state: a loop from lo to hi does not run, and the first set_bit replaces both
    // ends.
    b->lo = INT32_MAX;
    b->hi = -1;
}

// The ids of one word's bits, rising; the word is cleared. Their count.
int take_word(id_bits *b, int32_t w, int32_t ids[64])
{
    uint64_t bits = b->words[w];
    // Clears the word but leaves lo and hi alone, so a caller can go on looping over the span;
    // clear_bits resets it afterwards.
    b->words[w] = 0;
    int n = 0;
    while (bits) {
        // The lowest set bit gives the next id and the line below removes that bit. Word 2 with
        // bits 0 and 5 set yields 128 and 133. A word has at most 64 bits, so the array of 64 is
        // large enough.
        ids[n++] = (w << 6) + __builtin_ctzll(bits);
        bits &= bits - 1;
    }
    return n;
}

// Asks for an entry's header and record ahead of their use: the walk reads
// them in rising id order, and a record's address is known only from its
// entry.
void fetch_records(const gco_data *entries, const int32_t *ids, int n)
{
    for (int i = 0; i < n; i++) {
        // A prefetch is a hint and does not fault on a bad address, so header and record need no
        // check yet. The read of entries[ids[i]] is a real one and relies on the ids being in
        // range.
        __builtin_prefetch(entries[ids[i]].header);
        __builtin_prefetch(entries[ids[i]].entity);
    }
}

// The same for the curves of edges whose records were asked for: an id
// that is no edge's or past the store is left for the check to find.
void fetch_curves(const gco_data *entries, int num_ents, const int32_t *ids, int n)
{
    for (int i = 0; i < n; i++) {
        const gco_data &d = entries[ids[i]];
        // These ids have passed a range check only. Header, record and type must be tested before
        // the record is read as an edge.
        if (!d.entity || !d.header || d.header->entity_type != EDGE)
            continue;
        const int32_t c = static_cast<const edge *>(d.entity)->curvid;
        if (c >= 0 && c < num_ents) {
            __builtin_prefetch(entries[c].header);
            __builtin_prefetch(entries[c].entity);
        }
    }
}

// The counts of a solid whose every record checks out, with the edges and
// vertices read in the store's order rather than in the faces' loop order,
// which on a large solid jumps across the store for every edge. False, with
// nothing counted and every bit cleared, where a record fails its check: the
// loop-order walk then reports it where it is met.
bool count_solid_in_store_order(gco_data *entries, int num_ents, int32_t solid_id, solid_detail_counts *c,
                                id_bits *edges, id_bits *vertices)
{
    // nfaces and faceid are used without a test; count_solid has already turned away a solid that
    // lacks either.
    const brep *b = static_cast<const brep *>(entries[solid_id].entity);
    // Counts gather here and reach c only at the end, so a failed walk leaves nothing that the
    // loop-order walk would count twice.
    solid_detail_counts n = {};
    bool ok = true;
    int k = 0;
    for (int s = 0; ok && s < b->nshells; s++)
        for (int j = 0; ok && j < b->nfaces[s]; j++, k++) {
            const int32_t face_id = b->faceid[k];
            if (!entity_valid(entries, num_ents, face_id, FACE)) {
                ok = false;
                break;
            }
            const face *f = static_cast<const face *>(entries[face_id].entity);
            n.faces++;
            if (!entity_valid(entries, num_ents, f->surfid, 0)) {
                ok = false;
                break;
            }
            const int type = entries[f->surfid].header->entity_type;
            if (type == PLANE)
                n.planes++;
            else if (type == PSURFACE)
                n.surfaces++;
            else
                n.other_surfs++;
            // A face without loops is no failure: it and its surface are counted, and the walk
            // goes on.
            if (!f->nedges || !f->edgeptr)
                continue;
            int at = 0;
            for (int d = 0; ok && d < f->ndom; d++)
                for (int i = 0; i < f->nedges[d]; i++, at++) {
                    const int32_t e = f->edgeptr[at];
                    if (e == 0)
                        continue;
                    // A negative entry names a vertex: -7 stands for vertex 7. INT32_MIN has no
                    // positive counterpart in 32 bits, so it becomes INT32_MAX, which the range
                    // check below always rejects.
                    const int32_t id = e < 0 ? (e == INT32_MIN ? INT32_MAX : -e) : e;
                    // Only the range is checked here, which is what set_bit needs. The type is
                    // checked once per distinct id, when the bits are taken out again.
                    if (id >= num_ents) {
                        ok = false;
                        break;
                    }
                    // An edge used by two faces sets the same bit twice and is therefore counted
                    // once.
                    set_bit(e > 0 ? edges : vertices, id);
                }
        }
    int32_t ids[64];
    // Edges must be finished before vertices start, because the ends of each edge still add bits
    // to the vertex set. The edge set itself does not grow during this loop, so its span is
    // stable.
    for (int32_t w = edges->lo; ok && w <= edges->hi; w++) {
        const int count = take_word(edges, w, ids);
        // The order matters: fetch_curves reads the edge records that fetch_records has just asked
        // for.
        fetch_records(entries, ids, count);
        fetch_curves(entries, num_ents, ids, count);
        for (int i = 0; i < count; i++) {
            const int32_t e = ids[i];
            if (!entity_valid(entries, num_ents, e, EDGE)) {
                ok = false;
                break;
            }
            const edge *ed = static_cast<const edge *>(entries[e].entity);
            // Checked before count_curve, whose own check would print an error. The loop-order
            // walk would then print the same error a second time.
            if (!entity_valid(entries, num_ents, ed->curvid, 0)) {
                ok = false;
                break;
            }
            n.edges++;
            count_curve(entries, ed->curvid, e, &n, num_ents);
            for (int32_t v : ed->vertid) {
                // An id past the store fails the walk, while a negative one is an edge end without
                // a vertex and is simply left out.
                if (v >= num_ents) {
                    ok = false;
                    break;
                }
                if (v >= 0)
                    set_bit(vertices, v);
            }
            if (!ok)
                break;
        }
    }
    for (int32_t w = vertices->lo; ok && w <= vertices->hi; w++) {
        const int count = take_word(vertices, w, ids);
        // Only headers are fetched: a vertex record is tested for null but not read.
        for (int i = 0; i < count; i++)
            __builtin_prefetch(entries[ids[i]].header);
        for (int i = 0; i < count; i++) {
            if (!entity_valid(entries, num_ents, ids[i], VERTEX)) {
                ok = false;
                break;
            }
            n.vertices++;
        }
    }
    // Needed on both paths. A walk that stopped early leaves bits behind, which would be counted
    // into the next solid, and after a full walk the span still has to be reset.
    clear_bits(edges);
    clear_bits(vertices);
    if (!ok)
        return false;
    add_counts(c, n);
    return true;
}

// The stamps of the loop-order walk, made the first time a solid needs it:
// sized from the store, so any solid of it fits. False without memory.
bool have_stamps(solid_detail_marks *m)
{
    // Testing one pointer is enough, since a failure on the second array frees the first and sets
    // it back to null.
    if (m->edge_stamp)
        return true;
    // At least one element, because calloc of zero may return null and look like a lack of memory.
    const size_t n = m->num_ents > 0 ? static_cast<size_t>(m->num_ents) : 1;
    m->edge_stamp = static_cast<int32_t *>(calloc(n, sizeof(int32_t)));
    if (!m->edge_stamp) {
        screen_print("Error malloc'ing edges in gco list entities routine\n");
        return false;
    }
    m->vertex_stamp = static_cast<int32_t *>(calloc(n, sizeof(int32_t)));
    if (!m->vertex_stamp) {
        screen_print("Error malloc'ing vertices in gco list entities routine\n");
        free(m->edge_stamp);
        // Back to null, so that the next solid that needs stamps tries again and the final free in
        // list_solid_details does not release the block twice.
        m->edge_stamp = nullptr;
        return false;
    }
    return true;
}

void count_solid(gco_data *entries, int32_t solid_id, solid_detail_counts *c, solid_detail_marks *m, id_bits *edges,
                 id_bits *vertices)
{
    const brep *b = static_cast<const brep *>(entries[solid_id].entity);
    if (!b->nfaces || !b->faceid)
        return;
    // The stamps are allocated only after the first walk has failed, so a listing of sound solids
    // does without them. If there is no memory for them, the solid keeps its zero counts.
    if (!count_solid_in_store_order(entries, m->num_ents, solid_id, c, edges, vertices) && have_stamps(m))
        count_solid_in_loop_order(entries, solid_id, c, m);
}

void list_facetted(gco_data *entries, int num_ents, const listed_entity *list, int count, int level, bool second_form)
{
    int n = 0;
    // Counts every node of the kind, including those that the id check will pass over later. It is
    // thus an upper limit for slots, and the arrays below cannot be overrun.
    for (int i = 0; i < count; i++)
        n += list[i].type == (second_form ? FSOL2 : FCETSOL);
    int32_t *vertices = static_cast<int32_t *>(calloc(n > 0 ? n : 1, sizeof(int32_t)));
    if (!vertices) {
        screen_print(second_form ? "Error malloc'ing fsol2 vertices array in gco list facets routine\n"
                                 : "Error malloc'ing fsol vertices array in gco list facets routine\n");
        return;
    }
    int32_t *facets = static_cast<int32_t *>(calloc(n > 0 ? n : 1, sizeof(int32_t)));
    if (!facets) {
        screen_print(second_form ? "Error malloc'ing fsol2 facets array in gco list facets routine\n"
                                 : "Error malloc'ing fsol facets array in gco list facets routine\n");
        free(vertices);
        return;
    }
    print_detail_line("%s", rule);
    // Grows only for accepted solids, so a rejected node leaves no gap in the arrays or in the
    // printed numbers.
    int slots = 0;
    int64_t npts = 0, nfac = 0;
    for (int i = 0; i < count; i++) {
        int type = second_form ? FSOL2 : FCETSOL;
        if (list[i].type != type || !detail_entity_ok(entries, num_ents, list[i].id, type, -1))
            continue;
        const void *r = entries[list[i].id].entity;
        // fsol and fsol2 are separate record types, so the pointer must be cast to the one that
        // the type check has confirmed.
        vertices[slots] = second_form ? static_cast<const fsol2 *>(r)->npts : static_cast<const fsol *>(r)->npts;
        facets[slots] = second_form ? static_cast<const fsol2 *>(r)->nfac : static_cast<const fsol *>(r)->nfac;
        npts += vertices[slots];
        nfac += facets[slots];
        slots++;
    }
    if (level < 2) {
        // One header for any number of FSOL2 solids.
        print_detail_line(second_form ? "        Fsolids2  \n" : "        Fsolids  \n");
        count_line("Vertices", static_cast<int32_t>(npts));
        count_line("Facets", static_cast<int32_t>(nfac));
    } else {
        for (int j = 0; j < slots; j++) {
            print_detail_line(second_form ? "        Fsolid2 (%d)   \n" : "        Fsolid (%d)   \n", j + 1);
            count_line("Vertices", vertices[j]);
            count_line("Facets", facets[j]);
        }
    }
    print_detail_line("%s", rule);
    print_detail_line("\n");
    free(vertices);
    free(facets);
}

}  // namespace

void print_detail_line(const char *format, ...)
{
    char line[512];
    va_list ap;
    va_start(ap, format);
    // A line longer than 511 characters is cut, and vsnprintf still terminates it.
    vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    // Passed as an argument to "%s", not as the format, because the finished line may hold a
    // percent sign from a detail's name.
    screen_print("%s", line);
    if (!g_run_log.progress_xml || g_run_log.progress_classify) {
        progress_list_ents("%s", line);
    } else if (g_run_log.progress_list_ents_enabled && line[0] != '\n') {
        // A detail line is no type row: in the XML form it keeps its text
        // in an element of its own inside the entities section.
        progress_xml_element("detail", line);
    }
}

int detail_entity_ok(gco_data *entries, int num_ents, int32_t id, int type, int32_t owner)
{
    // The order of the tests matters: the range comes before any use of entries[id], and the
    // header is known to be set before its type is read.
    bool ok = entries && id >= 0 && id < num_ents && entries[id].he_id >= 0 && entries[id].header &&
              entries[id].entity && (type == 0 || entries[id].header->entity_type == type);
    if (ok)
        return 1;
    const char *name = type ? gco_type_name(type) : "entity";
    // Owner 0 and above is named in the message; -1 stands for an id that no entity named, such as
    // a node of the list itself.
    if (owner >= 0)
        screen_print("Entity type error : gco id %d named by gco id %d is no %s of the store\n", id, owner,
                     name ? name : "entity");
    else
        screen_print("Entity type error : gco id %d is no %s of the store\n", id, name ? name : "entity");
    if (owner >= 0)
        progress_error("Entity type error : gco id %d named by gco id %d is no %s of the store\n", id, owner,
                       name ? name : "entity");
    else
        progress_error("Entity type error : gco id %d is no %s of the store\n", id, name ? name : "entity");
    return 0;
}

int count_edge_and_vertices(gco_data *entries, int32_t edge_id, solid_detail_counts *c, solid_detail_marks *m)
{
    if (edge_id < 0) {
        count_vertex(entries, -edge_id, -1, c, m);
        return 0;
    }
    if (!detail_entity_ok(entries, m->num_ents, edge_id, EDGE, -1))
        return 0;
    // Must be read before the stamp is set below, or every edge would look as if it had been
    // counted.
    int seen = m->edge_stamp[edge_id] == m->solid;
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    if (!seen) {
        m->edge_stamp[edge_id] = m->solid;
        c->edges++;
        count_curve(entries, e->curvid, edge_id, c, m->num_ents);
    }
    // Done for a repeated edge too; the vertex stamps keep its ends from being counted again.
    count_vertex(entries, e->vertid[0], edge_id, c, m);
    count_vertex(entries, e->vertid[1], edge_id, c, m);
    return seen;
}

void list_solid_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int kind, int level)
{
    // Bits by gco id, sized from the store: any solid of it fits, whatever
    // the listing's totals say.
    const size_t words = (num_ents > 0 ? static_cast<size_t>(num_ents) : 1) / 64 + 1;
    id_bits edges = {static_cast<uint64_t *>(calloc(words, sizeof(uint64_t))), INT32_MAX, -1};
    if (!edges.words) {
        screen_print("Error malloc'ing edges in gco list entities routine\n");
        return;
    }
    id_bits vertices = {static_cast<uint64_t *>(calloc(words, sizeof(uint64_t))), INT32_MAX, -1};
    if (!vertices.words) {
        screen_print("Error malloc'ing vertices in gco list entities routine\n");
        free(edges.words);
        return;
    }
    // The stamp arrays start as null and are made by have_stamps on first need, then kept for the
    // remaining solids.
    solid_detail_marks m = {nullptr, nullptr, num_ents, 0};
    print_detail_line("%s", rule);
    solid_detail_counts sum = {};
    int solids = 0;
    for (int i = 0; i < count; i++) {
        if (list[i].type != kind || !detail_entity_ok(entries, num_ents, list[i].id, kind, -1))
            continue;
        solids++;
        // Numbers start at 1 because calloc leaves the stamps at 0, which must not match a solid.
        m.solid = solids;
        solid_detail_counts c = {};
        count_solid(entries, list[i].id, &c, &m, &edges, &vertices);
        if (level >= 2) {
            print_detail_line(kind == BREPSOL ? "        Bsolid (%d)   \n" : "    Open solid (%d)   \n", solids);
            print_counts(c);
        } else {
            // Distinct means distinct within one solid: an edge named by two solids adds 2 to the
            // sum.
            add_counts(&sum, c);
        }
    }
    // Printed even when no solid was accepted; the block then has the plural heading and the Faces
    // and Edges lines at 0.
    if (level == 1) {
        if (kind == BREPSOL)
            print_detail_line(solids == 1 ? "        Bsolid   \n" : "        Bsolids  \n");
        else
            print_detail_line(solids == 1 ? "    Open solid   \n" : "    Open solids  \n");
        print_counts(sum);
    }
    print_detail_line("%s", rule);
    print_detail_line("\n");
    free(edges.words);
    free(vertices.words);
    // Still null when no solid needed the loop-order walk, which free accepts.
    free(m.edge_stamp);
    free(m.vertex_stamp);
}

void list_fsol_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level)
{
    list_facetted(entries, num_ents, list, count, level, false);
}

void list_fsol2_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level)
{
    list_facetted(entries, num_ents, list, count, level, true);
}
