// Erasing a B-rep's faces, surfaces, edges, curves and vertices by their
// he_id; the entries stay in the store.
#include "nx_read/core/brep_invalidate.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"

namespace {

gco_data *entry_of(gco_data *entries, int last, int id, int type)
{
    if (id < 0 || id > last || entries[id].header == nullptr || entries[id].entity == nullptr)
        return nullptr;
    return type < 0 || entries[id].header->entity_type == type ? &entries[id] : nullptr;
}

void erase(gco_data *entries, int last, int id)
{
    if (id >= 0 && id <= last)
        entries[id].he_id = -1;
}

}  // namespace

int invalidate_brep_entities(gco_data *entries, int last, int solid)
{
    if (qxl_debug_set)
        progress_debug("<FEAT> - invalidating brep %d\n", solid);
    gco_data *s = entries != nullptr ? entry_of(entries, last, solid, -1) : nullptr;
    if (s == nullptr || (s->header->entity_type != BREPSOL && s->header->entity_type != OPENSOL))
        return 0;
    const brep *b = static_cast<const brep *>(s->entity);
    int at = 0;
    for (int sh = 0; sh < b->nshells; sh++) {
        for (int k = 0; k < b->nfaces[sh]; k++, at++) {
            gco_data *fe = entry_of(entries, last, b->faceid[at], FACE);
            if (fe == nullptr)
                continue;
            fe->he_id = -1;
            const face *f = static_cast<const face *>(fe->entity);
            erase(entries, last, f->surfid);
            const int n = face_entry_count(f);
            for (int j = 0; j < n; j++) {
                gco_data *ee = entry_of(entries, last, f->edgeptr[j], EDGE);
                if (ee == nullptr)
                    continue;
                const edge *e = static_cast<const edge *>(ee->entity);
                ee->he_id = -1;
                erase(entries, last, e->curvid);
                erase(entries, last, e->vertid[0]);
                erase(entries, last, e->vertid[1]);
            }
        }
    }
    return 0;
}
