/*
 * Finds the shells of a volume from its edges and makes the face directions within each shell
 * agree. Two faces are neighbours when an edge names both, so the edges must already be shared
 * before either entry point is called. split_volume_shells floods the faces with shell numbers,
 * checks that the list holds the shells one after the other, and then runs
 * propagate_face_directions from the first face of each. The propagation can also be called alone
 * for a shell whose extent is known. Results go straight into the dirn of the face records, and a
 * failure does not restore values already changed.
 */
#include "catia4_read/solids/volume_shells.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <deque>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// Null for an id out of range or an entry that is not a face, so callers can test a face number
// and fetch its record in one step.
face *shell_face(gco_data *entries, int ngco, int id)
{
    if (id <= 0 || id >= ngco || !entries[id].header || entries[id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(entries[id].entity);
}

const edge *shell_edge(gco_data *entries, int ngco, int id)
{
    if (id <= 0 || id >= ngco || !entries[id].header || entries[id].header->entity_type != EDGE)
        return nullptr;
    return static_cast<const edge *>(entries[id].entity);
}

// The face across the edge from face f (f itself for a seam of one face).
int other_face(const edge *e, int f)
{
    // An edge with one face is a free border, and -1 tells the walks to pass over it.
    if (e->nface < 2)
        return -1;
    return e->faceid[0] == f ? e->faceid[1] : e->faceid[0];
}

int position_of(const face *f, int edge_id)
{
    const int n = face_entry_count(f);
    for (int i = 0; i < n; i++)
        if (f->edgeptr[i] == edge_id)
            return i;
    return -1;
}

// Returns the number of shells, or -1. Label 0 means not reached yet; shells are numbered from 1
// in the order their first faces appear in the list, which the order check in split_volume_shells
// depends on.
int label_shells(int nfaces, const int32_t *faces, gco_data *entries, int ngco, std::unordered_map<int, int> &label)
{
    for (int i = 0; i < nfaces; i++)
        label[faces[i]] = 0;
    int next = 0;
    std::vector<int> stack;
    for (int i = 0; i < nfaces; i++) {
        if (label[faces[i]] != 0)
            continue;
        const int shell = ++next;
        label[faces[i]] = shell;
        stack.assign(1, faces[i]);
        while (!stack.empty()) {
            const int id = stack.back();
            stack.pop_back();
            const face *f = shell_face(entries, ngco, id);
            if (!f) {
                progress_error("Invalid face number %d\n", id);
                return -1;
            }
            const int n = face_entry_count(f);
            for (int k = 0; k < n; k++) {
                const edge *e = f->edgeptr[k] > 0 ? shell_edge(entries, ngco, f->edgeptr[k]) : nullptr;
                const int nb = e ? other_face(e, id) : -1;
                if (nb < 0)
                    continue;
                // Looked up with find, because label[nb] would quietly add a face that is not in
                // the volume's list.
                auto it = label.find(nb);
                if (it == label.end()) {
                    progress_error("Error: face %d across edge %d is not a face of the volume\n", nb, f->edgeptr[k]);
                    return -1;
                }
                // Labelled when pushed, not when popped, so a face goes on the stack only once
                // however many edges lead to it.
                if (it->second == 0) {
                    it->second = shell;
                    stack.push_back(nb);
                } else if (it->second != shell) {
                    progress_error("Error: face %d lies in shells %d and %d\n", nb, it->second, shell);
                    return -1;
                }
            }
        }
    }
    return next;
}

}  // namespace

// On success *counts is a malloc array that the caller must free; on failure it stays null and
// *nshells 0.
int split_volume_shells(int nfaces, const int32_t *faces, gco_data *entries, int ngco, int *nshells, int32_t **counts)
{
    *nshells = 0;
    *counts = nullptr;
    if (nfaces <= 0)
        return -1;
    std::vector<int32_t> per_shell;
    try {
        std::unordered_map<int, int> label;
        const int shells = label_shells(nfaces, faces, entries, ngco, label);
        if (shells <= 0)
            return -1;
        per_shell.assign(size_t(shells), 0);
        // The list must hold the shells one after the other, in order.
        int current = 1;
        // Labels 1, 1, 2 pass; 1, 2, 1 fail, because per-shell counts can describe the list only
        // when each shell is one unbroken run.
        for (int i = 0; i < nfaces; i++) {
            const int l = label[faces[i]];
            if (l == current + 1)
                current = l;
            else if (l != current) {
                progress_error("Error: faces of the volume's shells are not listed shell by shell\n");
                return -1;
            }
            per_shell[size_t(l - 1)]++;
        }
    } catch (const std::bad_alloc &) {
        progress_error("Error: Memory malloc failed in split_volume_shells\n");
        return -1;
    }
    // first is the position where the current shell starts, moved on by its face count.
    int first = 0;
    for (int32_t n : per_shell) {
        if (propagate_face_directions(n, faces[first], entries, ngco) != 0)
            return -1;
        first += n;
    }
    *counts = static_cast<int32_t *>(malloc(per_shell.size() * sizeof(int32_t)));
    if (!*counts) {
        progress_error("Error: Memory malloc failed in split_volume_shells\n");
        return -1;
    }
    for (size_t i = 0; i < per_shell.size(); i++)
        (*counts)[i] = per_shell[i];
    *nshells = int(per_shell.size());
    return 0;
}

// Walks breadth first and trusts the dirn of first_face; every other face reached is set from a
// neighbour. nfaces only sizes the map and does not limit the walk.
int propagate_face_directions(int nfaces, int first_face, gco_data *entries, int ngco)
{
    // A face not met yet reads as 0. QUEUED means its dirn is set, TAKEN that its own edges are
    // being or have been gone through.
    enum { QUEUED = 1, TAKEN = 2 };
    try {
        std::unordered_map<int, char> state;
        state.reserve(size_t(nfaces > 0 ? nfaces : 1));
        std::deque<int> queue;
        if (!shell_face(entries, ngco, first_face)) {
            progress_error("Invalid face number %d\n", first_face);
            return -1;
        }
        queue.push_back(first_face);
        state[first_face] = QUEUED;
        while (!queue.empty()) {
            const int id = queue.front();
            queue.pop_front();
            state[id] = TAKEN;
            face *f = shell_face(entries, ngco, id);
            const int n = face_entry_count(f);
            for (int k = 0; k < n; k++) {
                const int eid = f->edgeptr[k];
                const edge *e = eid > 0 ? shell_edge(entries, ngco, eid) : nullptr;
                const int nb = e ? other_face(e, id) : -1;
                if (nb < 0)
                    continue;
                face *g = shell_face(entries, ngco, nb);
                if (nb >= ngco || !g) {
                    progress_error("Invalid face number %d\n", nb);
                    return -1;
                }
                char &s = state[nb];
                // The edge was already compared from the other face's side. This also passes over
                // a seam, where the neighbour is the face itself.
                if (s == TAKEN)
                    continue;
                const int p = position_of(g, eid);
                if (p < 0) {
                    progress_error("Topology error in face sort - edge %d\n", eid);
                    return -1;
                }
                // Two neighbours must run along their common edge in opposite ways once dirn is
                // applied. All factors are 1 or -1, so the rule can be solved for the neighbour:
                // dirn 1 and direction 1 on both sides give -1.
                const int d = -f->dirn * f->direction[k] * g->direction[p];
                if (s == 0) {
                    g->dirn = d;
                    s = QUEUED;
                    queue.push_back(nb);
                } else if (g->dirn != d) {
                    // A second path to a queued face asks for the other direction, so the shell
                    // cannot be oriented consistently. At debug level 100 this is only a warning
                    // and the direction set first stays; otherwise the walk fails.
                    if (translator_options.debug_level == 100) {
                        progress_warning("Warning: Topology error in face sort - faces %d %d edge %d\n", id, nb, eid);
                        progress_warning("dirn %d face dirn set %d\n", d, g->dirn);
                        continue;
                    }
                    progress_error("Topology error in face sort - faces %d %d edge %d\n", id, nb, eid);
                    progress_error("dirn %d face dirn set %d\n", d, g->dirn);
                    return -1;
                }
            }
        }
    } catch (const std::bad_alloc &) {
        progress_error("Error: Memory malloc failed in propagate_face_directions\n");
        return -1;
    }
    return 0;
}
