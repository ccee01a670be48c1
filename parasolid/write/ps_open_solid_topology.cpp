// Capped open-solid topology for CRTOBY.
#include "parasolid/write/ps_open_solid_topology.h"

#include "frame/log/run_log.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "parasolid/write/ps_topology_table.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_session.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A negative id or an entry without header or record answers 0, so callers can compare with one
// type and need no null tests of their own.
int ost_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr && entries[id].entity != nullptr ? entries[id].header->entity_type
                                                                                     : 0;
}

// One use of a free edge: the edge and the sense its face uses it in.
struct FreeUse {
    // A sense of 1 runs from vertid[0] to vertid[1], and -1 runs the other way.
    int edge = 0, sense = 1;
    // Set once a chain has taken the use, even if that chain does not close, so no use is tried
    // twice.
    bool used = false;
};

// The free edges' uses, walking the solid's faces; counts in *uses.
std::vector<FreeUse> ost_free_uses(gco_data *E, const brep *s, int *uses)
{
    std::vector<FreeUse> out;
    *uses = 0;
    const int total = brep_face_total(s);
    for (int k = 0; k < total; k++) {
        int fid = s->faceid[k];
        if (ost_type(E, fid) != FACE)
            continue;
        const face *f = static_cast<const face *>(E[fid].entity);
        // The edges of all loops lie one after another in edgeptr, so one index covers the face:
        // loops of 4 and 1 edges give uses 0 to 4.
        int n = 0;
        for (int d = 0; d < f->ndom; d++)
            n += f->nedges[d];
        for (int i = 0; i < n; i++) {
            int eid = f->edgeptr[i];
            // Edge id 0 marks a loop place without an edge. It is left out of the count as well as
            // the result.
            if (eid == 0) {
                progress_debug("DEBUG : NULL geometry edge - skipping\n");
                continue;
            }
            if (eid < 0 || ost_type(E, eid) != EDGE)
                continue;
            (*uses)++;
            const edge *e = static_cast<const edge *>(E[eid].entity);
            // An edge with a single face is on the boundary of the sheet. The others count in
            // *uses but give no free use.
            if (e->nface == 1) {
                progress_debug("DEBUG : f1edges[%d] = %d\n", static_cast<int>(out.size()), eid);
                FreeUse u;
                u.edge = eid;
                u.sense = f->direction[i] < 0 ? -1 : 1;
                out.push_back(u);
            } else {
                progress_debug("DEBUG : edge = %d has > 1 face\n", eid);
            }
            progress_debug("DEBUG : Edge %d, he_id = %d\n", eid, E[eid].he_id);
            progress_debug("DEBUG : edge curve %d, he_id = %d\n", e->curvid, e->curvid >= 0 ? E[e->curvid].he_id : -1);
        }
    }
    if (*uses > 0 && static_cast<int>(out.size()) == *uses)
        progress_debug("DEBUG : all edges are '1-face' edges\n");
    return out;
}

// The use's start and end vertex.
void ost_ends(gco_data *E, const FreeUse &u, int *from, int *to)
{
    // With vertices 5 and 8 in the record, sense 1 gives 5 to 8 and sense -1 gives 8 to 5.
    const edge *e = static_cast<const edge *>(E[u.edge].entity);
    *from = u.sense > 0 ? e->vertid[0] : e->vertid[1];
    *to = u.sense > 0 ? e->vertid[1] : e->vertid[0];
}

// The closed chains of free uses, each in loop order; chains that do not
// close are dropped (their uses stay used). Uses are found by their start
// vertex through a map, so the chaining is linear.
std::vector<std::vector<FreeUse>> ost_chains(gco_data *E, std::vector<FreeUse> &uses)
{
    // Several free uses can start at one vertex, where two openings touch, so each key may hold
    // more than one. Positions are stored rather than copies, so that the used marks are shared.
    std::unordered_multimap<int, size_t> by_start;
    for (size_t k = 0; k < uses.size(); k++) {
        int a = 0, b = 0;
        ost_ends(E, uses[k], &a, &b);
        by_start.emplace(a, k);
    }
    std::vector<std::vector<FreeUse>> out;
    // Each chain grows from the first use not yet taken. Uses 1 to 2, 3 to 1 and 2 to 3 are joined
    // as first, third, second: the end moves to 2, then 3, then back to the start at 1.
    for (size_t k = 0; k < uses.size(); k++) {
        if (uses[k].used)
            continue;
        uses[k].used = true;
        std::vector<FreeUse> chain{uses[k]};
        int start = 0, end = 0;
        ost_ends(E, uses[k], &start, &end);
        // An edge that starts and ends at the same vertex, such as a full circle, is a closed
        // chain by itself.
        bool closed = start == end;
        if (closed)
            progress_debug("DEBUG : single edge with same vertex (arc?)\n");
        while (!closed) {
            bool added = false;
            // The first unused use that starts at the current end is taken, with no going back to
            // try another. Each step marks one use, so the loop must end.
            auto range = by_start.equal_range(end);
            for (auto it = range.first; it != range.second; ++it) {
                FreeUse &next = uses[it->second];
                if (next.used)
                    continue;
                next.used = true;
                chain.push_back(next);
                int a = 0;
                ost_ends(E, next, &a, &end);
                added = true;
                break;
            }
            // Nothing leads on from here, so the chain stays open and gets no cap.
            if (!added)
                break;
            closed = end == start;
        }
        progress_debug("DEBUG : edge_cnt = %d, add_it = %d\n", static_cast<int>(chain.size()), closed ? 1 : 0);
        std::string ids;
        for (size_t i = 0; i < chain.size(); i++) {
            ids += " " + std::to_string(chain[i].edge);
            if ((i + 1) % 20 == 0 || i + 1 == chain.size()) {
                progress_debug("%s\n", ids.c_str());
                ids.clear();
            }
        }
        if (closed)
            out.push_back(std::move(chain));
    }
    return out;
}

// A cap face for the chain, appended to the first shell; its id, or -1.
int ost_add_cap(gco_block *block, int solid, const std::vector<FreeUse> &chain)
{
    gco_data *E = block->gco_data;
    const edge *first = static_cast<const edge *>(E[chain[0].edge].entity);
    // The cap borrows the surface of the face next to its first edge. It only fills the record:
    // the cap is pierced and out of the face list before any geometry is attached.
    const int owner = first->faceid[0];
    if (ost_type(E, owner) != FACE)
        return -1;
    const face *of = static_cast<const face *>(E[owner].entity);
    const int n = static_cast<int>(chain.size());
    // A single loop with all the chain's edges. The turned dirn alone sets the cap against its
    // neighbour, as the senses are copied unchanged from the free uses.
    face *made = create_face(2100, 0, of->surfid, 1, n, -of->dirn);
    if (made == nullptr)
        return -1;
    made->nedges[0] = n;
    for (int i = 0; i < n; i++) {
        made->edgeptr[i] = chain[i].edge;
        made->direction[i] = chain[i].sense;
    }
    face *cap = copy_face(&made);
    free_face(&made);
    const brep *s0 = static_cast<const brep *>(E[solid].entity);
    // Copied from the solid's first face, so that the new entry carries a face's type.
    entity_header *h = E[s0->faceid[0]].header;
    entity_header *header = copy_entity_header(&h);
    const int id = cap != nullptr && header != nullptr ? add_gco_entry(block) : -1;
    if (id < 0) {
        free_face(&cap);
        return -1;
    }
    // Adding an entry can move the block's array, so the old pointer must not be used after it.
    E = block->gco_data;
    E[id].he_id = 0;
    E[id].header = header;
    E[id].entity = cap;
    brep *s = static_cast<brep *>(E[solid].entity);
    const int total = brep_face_total(s);
    int32_t *grown = static_cast<int32_t *>(std::realloc(s->faceid, sizeof(int32_t) * (total + 1)));
    if (grown == nullptr)
        return -1;
    s->faceid = grown;
    // The ids of later shells move up one place to open a gap at the end of the first shell. With
    // shells of 3 and 2 faces, places 3 and 4 move to 4 and 5, the cap goes to place 3 and the
    // first shell then counts 4.
    for (int k = total; k > s->nfaces[0]; k--)
        s->faceid[k] = s->faceid[k - 1];
    s->faceid[s->nfaces[0]] = id;
    s->nfaces[0]++;
    return id;
}

// The caps taken out of the first shell's face list again.
void ost_remove_caps(gco_data *E, int solid, const std::vector<int> &caps)
{
    // Closes the gaps in place and keeps the order of the other faces. The first shell's count
    // changes only after the loop, because the test of k needs the old one. The cap entries stay
    // in the block, out of the list.
    brep *s = static_cast<brep *>(E[solid].entity);
    const int total = brep_face_total(s);
    int kept = 0, first_shell = 0;
    for (int k = 0; k < total; k++) {
        bool cap = false;
        for (int c : caps)
            cap = cap || s->faceid[k] == c;
        if (cap) {
            if (k < s->nfaces[0])
                first_shell++;
            continue;
        }
        s->faceid[kept++] = s->faceid[k];
    }
    s->nfaces[0] -= first_shell;
}

}  // namespace

int build_open_solid_topology(gco_block *block, int solid, int **tags, int **edge_ids, int **vertex_ids, int *nfaces,
                              int *nloops, int *nedges, int *nverts)
{
    *tags = *edge_ids = *vertex_ids = nullptr;
    *nfaces = *nloops = *nedges = *nverts = 0;
    if (block == nullptr)
        return -1;
    gco_data *E = block->gco_data;
    const int type = ost_type(E, solid);
    if (type != BREPSOL && type != OPENSOL)
        return -1;
    progress_debug("DEBUG : Processing brep (he_id = %d)\n", E[solid].he_id);
    int uses = 0;
    const brep *s = static_cast<const brep *>(E[solid].entity);
    const int faces_before = brep_face_total(s);
    int loops_before = 0;
    // Counted before any cap is added, for the debug lines only.
    for (int k = 0; k < faces_before; k++)
        if (ost_type(E, s->faceid[k]) == FACE)
            loops_before += static_cast<const face *>(E[s->faceid[k]].entity)->ndom;
    // Must also come before the caps: they use the same edges and would be walked as faces of the
    // solid.
    std::vector<FreeUse> free_uses = ost_free_uses(E, s, &uses);
    std::vector<int> caps;
    if (!free_uses.empty())
        for (const std::vector<FreeUse> &chain : ost_chains(E, free_uses)) {
            int cap = ost_add_cap(block, solid, chain);
            // ost_add_cap may have moved the entry array, so E is fetched again before the next
            // use, on failure too.
            E = block->gco_data;
            if (cap < 0) {
                ost_remove_caps(E, solid, caps);
                return -1;
            }
            caps.push_back(cap);
        }
    progress_debug("DEBUG : Total faces = %d, loops = %d\n", faces_before, loops_before);
    progress_debug("DEBUG : Total extra faces = %d, extra loops = %d\n", static_cast<int>(caps.size()),
                   static_cast<int>(caps.size()));
    ps_topology t;
    // The caps are ordinary faces here, so the kernel lays down the sheet with its closed
    // boundaries covered. They are opened again below.
    int r = make_ps_topology(E, solid, KI_crtoby_sheet, 1, &t);
    // Rows of the caps and of their loops, found by face id in table order.
    std::vector<int> cap_rows;
    if (r == 0 && !caps.empty()) {
        progress_debug("DEBUG : nch = %d, ix = %d\n", static_cast<int>(t.tags.size()),
                       2 * static_cast<int>(caps.size()));
        const brep *sc = static_cast<const brep *>(E[solid].entity);
        // Loop rows follow the face rows, face by face. With 1 shell and faces of 1 and 2 loops
        // plus a cap, the loops start at row 5; the cap is face row 4 and its loop is row 5 + 1 +
        // 2 = 8.
        int loop_row = 1 + t.nshells + t.nfaces;
        for (int k = 0; k < t.nfaces; k++) {
            const int fid = sc->faceid[k];
            const face *f = static_cast<const face *>(E[fid].entity);
            bool cap = false;
            for (int c : caps)
                cap = cap || c == fid;
            if (cap) {
                int face_tag = t.tags[1 + t.nshells + k], ifail = 0;
                progress_debug("DEBUG : Piercing face (indx=%d) tag %d\n", k, face_tag);
                // Turns the cap into an opening in the sheet. Its face and loop rows are noted, as
                // their tags must not reach the caller.
                PIERCE(&face_tag, &ifail);
                if (ifail != 0) {
                    progress_error("Error %d in piercing face (tag %d)\n", ifail, face_tag);
                    r = -1;
                    break;
                }
                cap_rows.push_back(1 + t.nshells + k);
                for (int d = 0; d < f->ndom; d++)
                    cap_rows.push_back(loop_row + d);
            }
            // Advances for every face, cap or not; otherwise the loop rows of later caps would be
            // wrong.
            loop_row += f->ndom;
        }
        // The tags exist only in this function, so a half-pierced body has to be deleted here.
        if (r != 0) {
            int body = t.tags[0], ignored = 0;
            DELENT(&body, &ignored);
        }
    }
    // Done on success and failure alike, and only after the rows above were matched against the
    // list with the caps in it. The face list then lines up again with the shortened table.
    ost_remove_caps(E, solid, caps);
    if (r != 0)
        return -1;
    if (!cap_rows.empty()) {
        // Marked first and dropped in one pass, so the row numbers stay valid while they are used
        // and the remaining tags keep their order.
        std::vector<char> gone(t.tags.size(), 0);
        for (int row : cap_rows)
            gone[row] = 1;
        std::vector<int> kept;
        for (size_t k = 0; k < t.tags.size(); k++)
            if (!gone[k])
                kept.push_back(t.tags[k]);
        t.tags.swap(kept);
        // Each cap was made with one loop, so the same number comes off both counts. Edges and
        // vertices stay as they are, because caps bring none of their own.
        t.nfaces -= static_cast<int>(caps.size());
        t.nloops -= static_cast<int>(caps.size());
    }
    // Without the copied tables the caller could not reach the body, so it is deleted.
    if (copy_ps_topology(t, tags, edge_ids, vertex_ids) != 0) {
        int body = t.tags[0], ignored = 0;
        DELENT(&body, &ignored);
        return -1;
    }
    *nfaces = t.nfaces;
    *nloops = t.nloops;
    *nedges = static_cast<int>(t.edge_ids.size());
    *nverts = static_cast<int>(t.vertex_ids.size());
    return 0;
}
