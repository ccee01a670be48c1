// The isolate primitive: the isolated solid it names read as a facetted
// solid, placed by traspa then trasfc, and a PRIMSOL of kind Isol naming it.
#include "catia4_read/csg/isolate_primitive.h"

#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/solids/isol_reader.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/fsol_transformers.h"

#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// INVALID_DATA only chooses the message for a failed data read. ONE_BODY is a status of the body
// count that is not an error.
enum { INVALID_DATA = 1889, ONE_BODY = -1111 };
}

// A single body adds two entries in order: the facetted solid, then the PRIMSOL that refers to it,
// so the solid's id must be known first.
void read_isolate_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                        cat_id_map *ids, gco_block *store, int *status)
{
    int isol = 0;
    get_cat_isol_ref(model, solid, primitive, &isol, status);
    if (*status != 0) {
        progress_error("Error: reading isolated solid identifier - solid %d\n", solid);
        return;
    }
    int bodies = 0;
    count_isol_bodies_catia(model, isol, &bodies, status);
    // ONE_BODY is not zero, so it has to be cleared before the general status test, which would
    // otherwise end the read.
    if (*status == ONE_BODY) {
        *status = 0;
        bodies = 1;
    }
    if (*status != 0)
        return;
    // The multi-body reader receives both transforms and its status is returned as it stands; none
    // of the steps below run for it.
    if (bodies > 1) {
        RD_isol_prim_CATIA(model, solid, isol, bodies, trasfc, traspa, ids, store, status);
        return;
    }
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
    const int info = entity_info(model, isol, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
    if (info != 0) {
        progress_error("Error: in isolated solid processing read %d\n", info);
        *status = info;
        return;
    }
    if (ptype != 117) {
        // The element named is no isolated solid: its description would not
        // make a facetted solid.
        progress_error("Error: isolated solid data is invalid\n");
        *status = -1;
        return;
    }
    // One double more than lmat, and at least two: lmat 10 gives 11, lmat 0 gives 2, so data()
    // always points at real storage.
    std::vector<double> data(size_t(lmat > 0 ? lmat : 1) + 1, 0.0);
    int size = lmat, ier = 0, element = isol;
    dr_cat_data(&model, &element, &size, data.data(), &ier);
    if (ier != 0) {
        if (ier == INVALID_DATA)
            progress_error("Error: isolated solid data is invalid\n");
        else
            progress_error("Error: isolated solid processing data read %d\n", ier);
        // From the data read on, the facet colours are released on each way out, whether the
        // decode succeeds or not.
        release_cat_facet_colours();
        *status = -1;
        return;
    }
    const int id = reserve_cat_entry(store);
    gco_data *entry = id >= 0 ? &store->gco_data[id] : nullptr;
    if (entry)
        *entry = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
    if (!entry || dr_cat_ent(model, isol, data.data(), size, ptype, stype, lay, 'g', entry) != 0) {
        release_cat_facet_colours();
        if (entry)
            entry->he_id = GCO_ID_FREE;
        progress_error("Error: in isolated solid data read - catia id %d type %d\n", solid, ptype);
        *status = -1;
        return;
    }
    release_cat_facet_colours();
    entry->he_id = isol;
    entry->tg_id = 0;
    // The count takes in the entry only after its entity has been decoded. Failures further down
    // return with the solid still filed.
    store->num_ents = id + 1;
    if (ids && isol > 0 && isol <= cat_id_bound(ids))
        set_cat_id(ids, isol, id);
    fsol *rd = static_cast<fsol *>(entry->entity);
    const int layout = get_fsol_data_format(entry);
    // A point p ends as trasfc(traspa(p)). The second transform is skipped when the first fails.
    const bool placed = transform_fsol(layout, traspa, &rd) == 0 && transform_fsol(layout, trasfc, &rd) == 0;
    // transform_fsol takes the pointer by address and may change it, so it is stored back before
    // the outcome is tested.
    store->gco_data[id].entity = rd;
    if (!placed) {
        progress_error("Error: in transformation of facetted solid\n");
        *status = -1;
        return;
    }
    psol *prim = create_psol(PSOL_FULL, int(PSOL_ISOL));
    if (!prim) {
        *status = -1;
        return;
    }
    // The PRIMSOL names the solid by its store index, not by the CATIA element number isol.
    prim->prim_id = id;
    // Once appended, the record belongs to the store; if that fails it is still owned here and
    // must be freed.
    if (append_cat_record(store, PRIMSOL, lay, 'y', 'n', prim, solid) < 0) {
        free_psol(&prim);
        *status = -1;
    }
}
