// The CSG preparation of a write; see csg_preparation.h.
#include "nx_write/features/csg_preparation.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/csg/csg_prep_offsets.h"

#include <utility>

// Walks the range by index and lets apply_csg_prep_offsets append what it needs; last is clamped
// once, before the loop, so entries appended meanwhile are not visited in turn.
int prepare_csg_solids_ug(gco_block *store, int first, int last, double tol)
{
    int prepared_count = 0;
    if (tol < 0)
        tol = translator_options.scale_factor * 1e-6;
    if (last > store->num_ents)
        last = store->num_ents;
    for (int i = first < 0 ? 0 : first; i < last; i++) {
        const gco_data *e = &store->gco_data[i];
        if (e->he_id < 0 || !e->header || !e->entity || e->header->entity_type != CSGSOL)
            continue;
        // prepared starts as i and still equals i when the call appended no copy of the solid,
        // which leaves the entry uncounted.
        int prepared = i;
        apply_csg_prep_offsets(store, i, tol, &prepared);
        if (prepared == i)
            continue;
        // Taken again: the store may have moved while it grew.
        gco_data &solid = store->gco_data[i], &as_read = store->gco_data[prepared];
        // Trading the records keeps the prepared solid at index i under its own header, so
        // references to that index still hold.
        std::swap(solid.entity, as_read.entity);
        as_read.header->usage = 'g';
        prepared_count++;
        progress_info(
            "INFO : CSG solid gco id %d prepared (csg_prep): its subtracted operands grown and its "
            "splitting surfaces moved by %g model units, the solid as read kept as gco id %d\n",
            i, tol, prepared);
    }
    return prepared_count;
}
