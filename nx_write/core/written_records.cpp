// Records the model pass gives back once their NX objects exist.
#include "nx_write/core/written_records.h"

#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"

#include <cstddef>
#include <cstdint>

void find_kept_records(const gco_data *entries, int num_ents, std::vector<char> *kept)
{
    kept->assign(num_ents > 0 ? (size_t)num_ents : 0, 0);
    auto keep = [&](int32_t id) {
        if (id >= 0 && id < num_ents)
            (*kept)[(size_t)id] = 1;
    };
    for (int i = 0; i < num_ents; i++) {
        const gco_data *e = &entries[i];
        if (!e->header)
            continue;
        if (e->relations && e->relations->items)
            for (int k = 0; k < e->relations->count; k++)
                keep(e->relations->items[k].value);
        const int type = e->header->entity_type;
        // A dimension's datums name the geometry it measures by GCO id: the
        // dimension pass and the GD&T writer (a datum target's point) read
        // their records after the model pass.
        if (type == DIMENSION2 && e->entity) {
            const dimension2 *d = static_cast<const dimension2 *>(e->entity);
            for (int k = 0; d->datum && k < d->ndatum; k++)
                if (d->datum[k])
                    keep(d->datum[k]->he_id);
        }
        if (type == DIMENSION && e->entity) {
            const dimension *d = static_cast<const dimension *>(e->entity);
            for (int k = 0; d->datum && k < d->ndatum; k++)
                if (d->datum[k])
                    keep(d->datum[k]->he_id);
        }
        if ((type == GROUP || type == DETAIL) && e->entity) {
            const detail *d = static_cast<const detail *>(e->entity);
            for (int k = 0; d->ents && k < d->num_ents; k++)
                keep(d->ents[k]);
        }
    }
}

int store_without_views(const gco_data *entries, int num_ents)
{
    for (int i = 0; i < num_ents; i++) {
        const gco_data *e = &entries[i];
        if (e->he_id < 0 || !e->header)
            continue;
        const int type = e->header->entity_type;
        if (type == VIEW || type == VIEW_3D || type == DRAWING)
            return 0;
    }
    return 1;
}

int release_written_record(gco_data *entries, int id, const std::vector<char> &kept, int no_views)
{
    gco_data *e = &entries[id];
    if (!e->header || !e->entity || e->tg_id <= 0 || e->relations)
        return 0;
    if ((size_t)id < kept.size() && kept[(size_t)id])
        return 0;
    const entity_header *h = e->header;
    const int type = h->entity_type;
    const bool geometry =
        type == POINT || type == STRING || (no_views && (type == CONIC || type == PCURVE || type == PSURFACE));
    if (h->realm != 'm' || h->usage != 'n' || !geometry)
        return 0;
    free_gco_entity(entries, id);
    if (e->entity)
        return 0;
    // Its identifier is the NX object's name now.
    const int dead[2] = {ATTR_TAG, ATTR_DISPLAY_RECORD};
    delete_attributes_and_fit(entries, id, no_views ? 2 : 1, dead);
    return 1;
}
