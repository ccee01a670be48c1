// Edge uses of a project primitive's base face; see project_uses.h.
#include "brep/primitives/project_uses.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

bool live_entry(const gco_data *entries, int id, int type)
{
    return id >= 0 && entries[id].header && entries[id].entity && entries[id].header->entity_type == type;
}

bool sound_edge(const gco_data *entries, int id)
{
    if (!live_entry(entries, id, EDGE))
        return false;
    const edge *e = static_cast<const edge *>(entries[id].entity);
    // Any curve type passes, as only its presence is tested. Later steps read the curve's header
    // and both vertices without testing them again.
    return e->curvid >= 0 && entries[e->curvid].header && entries[e->curvid].entity &&
           live_entry(entries, e->vertid[0], VERTEX) && live_entry(entries, e->vertid[1], VERTEX);
}

}  // namespace

int list_project_uses(gco_data *entries, int face_id, const face *f, std::vector<project_use> *uses, int *skipped)
{
    uses->clear();
    // The position runs on across all domains, because edgeptr and direction are each one
    // continuous run.
    int left_out = 0, at = 0;
    for (int d = 0; d < f->ndom; d++) {
        const int count = f->nedges[d] > 0 ? f->nedges[d] : 0;
        const int first = static_cast<int>(uses->size());
        for (int j = 0; j < count; j++, at++) {
            const int id = f->edgeptr[at];
            // A skipped entry still advances the position, so use indices are dense while entry
            // keeps the true place: ids 7, 0, 9 give two uses with entries 0 and 2.
            if (id <= 0) {
                left_out++;
                continue;
            }
            if (!sound_edge(entries, id)) {
                progress_error("Project primitive - face %d loop entry %d names no edge (gco id %d)\n", face_id, at,
                               id);
                uses->clear();
                return -1;
            }
            uses->push_back({at, id, f->direction[at] > 0 ? 1 : -1, 0, 0});
        }
        const int last = static_cast<int>(uses->size()) - 1;
        // Neighbours wrap within the domain: uses 4, 5, 6 get next 5, 6, 4 and prev 6, 4, 5. A
        // lone use is its own neighbour, and a domain without uses leaves last below first, so
        // nothing runs.
        for (int k = first; k <= last; k++) {
            (*uses)[k].next = k == last ? first : k + 1;
            (*uses)[k].prev = k == first ? last : k - 1;
        }
    }
    // The count is written only on success; after a refusal the caller's value is unchanged.
    if (skipped)
        *skipped = left_out;
    return 0;
}

int project_use_start_vertex(const gco_data *entries, const project_use &use)
{
    const edge *e = static_cast<const edge *>(entries[use.edge].entity);
    return use.direction > 0 ? e->vertid[0] : e->vertid[1];
}

int project_use_curve(const gco_data *entries, const project_use &use)
{
    return static_cast<const edge *>(entries[use.edge].entity)->curvid;
}
