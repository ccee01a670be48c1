// Topology consistency of store solids for the tests.
#include "tests/support/store/topology_checker.h"

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// Walks a B-rep solid from its shells through faces and edges to vertices and stops at the first
// inconsistency, keeping a message that names the entry. The face pass gathers the edge uses and
// the vertices of vertex loops; the edge pass compares each edge with those uses and adds its end
// vertices; the vertex pass checks the lists back to the edges. The order matters, since each pass
// casts entries that an earlier one has found live and of the right type. A closed solid must also
// satisfy the Euler-Poincare formula.
struct topo_scan {
    const gco_block *store;
    std::string message;

    // Returns false every time, so a check can record its message and fail in one statement. A
    // format with a single %d leaves b unused.
    bool fail(const char *fmt, int a, int b = 0)
    {
        char line[200];
        std::snprintf(line, sizeof line, fmt, a, b);
        message = line;
        return false;
    }
    // The entry of id is live and of the type wanted.
    bool live(int id, int type, const char *what)
    {
        if (id < 0 || id >= store->num_ents)
            return fail(what, id);
        const gco_data &e = store->gco_data[id];
        if (e.he_id < 0 || !e.header || !e.entity || e.header->entity_type != type)
            return fail(what, id);
        return true;
    }
};

}  // namespace

// Gives 0 when consistent, else -1 with the reason in why, which may be null and is emptied on
// success. The genus matters only for a BREPSOL.
int check_brep_topology(const gco_block *store, int solid_id, int genus, std::string *why)
{
    topo_scan s{store, {}};
    auto done = [&](bool ok) {
        if (why)
            *why = ok ? std::string() : s.message;
        return ok ? 0 : -1;
    };
    if (!store || solid_id < 0 || solid_id >= store->num_ents || !store->gco_data[solid_id].header ||
        !store->gco_data[solid_id].entity)
        return done(s.fail("solid %d is not a live entry", solid_id));
    const int stype = store->gco_data[solid_id].header->entity_type;
    if (stype != BREPSOL && stype != OPENSOL)
        return done(s.fail("entry %d is not a B-rep solid", solid_id));
    const bool closed = stype == BREPSOL;
    const brep *b = static_cast<const brep *>(store->gco_data[solid_id].entity);

    std::set<int> faces, vertices;
    std::map<int, std::vector<std::pair<int, int>>> uses;  // edge -> (face, sense)
    int loops = 0;
    // Runs on across shells, because faceid is one flat list: with 6 faces in the first shell, the
    // second starts at faceid[6].
    int at = 0;
    for (int sh = 0; sh < b->nshells; sh++) {
        for (int k = 0; k < b->nfaces[sh]; k++, at++) {
            const int fid = b->faceid[at];
            if (!s.live(fid, FACE, "shell face %d is not a live face"))
                return done(false);
            if (!faces.insert(fid).second)
                return done(s.fail("face %d is listed twice", fid));
            const face *f = static_cast<const face *>(store->gco_data[fid].entity);
            loops += f->ndom;
            const int n = face_entry_count(f);
            for (int i = 0; i < n; i++) {
                // The sign tells the kind of entry: above 0 an edge id, below 0 the negated id of
                // a vertex that forms a loop by itself; 0 is passed over.
                const int e = f->edgeptr[i];
                if (e > 0 && !s.live(e, EDGE, "face edge %d is not a live edge"))
                    return done(false);
                if (e > 0)
                    uses[e].push_back({fid, f->direction[i]});
                else if (e < 0 && s.live(-e, VERTEX, "vertex loop %d is not a live vertex"))
                    vertices.insert(-e);
                else if (e < 0)
                    return done(false);
            }
        }
    }
    for (const auto &u : uses) {
        const int eid = u.first;
        const edge *E = static_cast<const edge *>(store->gco_data[eid].entity);
        if (E->nface < 0 || E->nface > 2)
            return done(s.fail("edge %d bounds %d faces", eid, E->nface));
        // Compared as sets, so a seam that one face uses twice still matches that face's id.
        std::set<int> listed, using_faces;
        for (int k = 0; k < E->nface; k++)
            listed.insert(E->faceid[k]);
        for (const auto &fu : u.second)
            using_faces.insert(fu.first);
        if (listed != using_faces)
            return done(s.fail("edge %d lists other faces than the %d that use it", eid, (int)using_faces.size()));
        if (closed) {
            // Senses 1 and -1 add up to 0; two uses of sense 1 give 2 and fail. Both uses may lie
            // in the same face.
            if (u.second.size() != 2 || u.second[0].second + u.second[1].second != 0)
                return done(
                    s.fail("edge %d is used %d times, not twice in opposite senses", eid, (int)u.second.size()));
        }
        if (E->curvid != 0 && (E->curvid < 0 || E->curvid >= store->num_ents || store->gco_data[E->curvid].he_id < 0 ||
                               !store->gco_data[E->curvid].entity))
            return done(s.fail("edge %d has the dead curve %d", eid, E->curvid));
        // An edge closed on itself may name one vertex at both ends; the set counts it once.
        for (int k = 0; k < 2; k++) {
            const int vid = E->vertid[k];
            if (!s.live(vid, VERTEX, "edge end %d is not a live vertex"))
                return done(false);
            vertices.insert(vid);
            const vertex *V = static_cast<const vertex *>(store->gco_data[vid].entity);
            bool found = false;
            for (int j = 0; j < V->ncurves; j++)
                found = found || V->edgelist[j] == eid;
            if (!found)
                return done(s.fail("vertex %d does not list its edge %d", vid, eid));
        }
    }
    for (int vid : vertices) {
        const vertex *V = static_cast<const vertex *>(store->gco_data[vid].entity);
        for (int j = 0; j < V->ncurves; j++) {
            const int eid = V->edgelist[j];
            if (!s.live(eid, EDGE, "vertex edge %d is not a live edge"))
                return done(false);
            const edge *E = static_cast<const edge *>(store->gco_data[eid].entity);
            if (E->vertid[0] != vid && E->vertid[1] != vid)
                return done(s.fail("vertex %d lists edge %d that does not end at it", vid, eid));
        }
    }
    if (closed) {
        // This is V - E + 2F - L, with L counting outer loops too. A cylinder with two half side
        // faces gives 4 - 6 + 8 - 4 = 2, as one shell of genus 0 needs; a block with such a hole
        // through it gives 12 - 18 + 16 - 10 = 0, for genus 1.
        const int chi = (int)vertices.size() - (int)uses.size() + 2 * (int)faces.size() - loops;
        if (chi != 2 * (b->nshells - genus))
            return done(s.fail("Euler-Poincare gives %d, not %d", chi, 2 * (b->nshells - genus)));
    }
    return done(true);
}
