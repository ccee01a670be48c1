// The macro step: another workspace's content brought in through a space
// ditto, as the DITTO entry or as its CSG solids united into one.
#include "catia4_read/csg/macro_prim.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/hist_tables.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdint>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {

// The CSGSOL uniting the solids (GCO ids, in the order read): row 1
// (1, first, second), row k (1, -(k - 1), solid k + 1). Its id, or -1.
int unite_solids(gco_block *store, const std::vector<int> &solids)
{
    const int rows = int(solids.size()) - 1;
    std::vector<int32_t> table(size_t(3) * size_t(rows)), status(size_t(rows), 0);
    for (int k = 0; k < rows; ++k) {
        table[size_t(3 * k)] = 1;
        table[size_t(3 * k + 1)] = k == 0 ? solids[0] : -k;
        table[size_t(3 * k + 2)] = solids[size_t(k) + 1];
    }
    const int layer = store->gco_data[solids[0]].header->layer_number;
    csol *c = create_csol(CSOL_FULL, rows, table.data(), status.data(), 0, nullptr);
    if (!c)
        return -1;
    const int id = append_cat_record(store, CSGSOL, layer, int('y'), int('g'), c, 0);
    if (id < 0)
        free_csol(&c);
    return id;
}
}  // namespace

void rd_macro_catia(int model, int element, int solid, int detail, const int *entmask_copy, cat_id_map *ids,
                    gco_block *store, int *result, int *status)
{
    if (debug21())
        progress_debug("<FEAT> : macro start \n");
    *status = 0;
    *result = -1;
    const int first = store->num_ents;
    // The solids of the macro's workspace build and free history element
    // tables of their own; those of the solid being read wait meanwhile.
    save_hist_elem_tables();
    int count = store->num_ents;
    const int read = read_space_ditto_cat(model, element, detail, entmask_copy, solid, store, ids, &count);
    store->num_ents = count;
    restore_hist_elem_tables();
    if (read == 0 && translator_options.offditto == 1) {
        if (store->num_ents > first)
            *result = store->num_ents - 1;
    } else if (read == 0) {
        std::vector<int> solids;
        for (int id = first; id < store->num_ents; ++id) {
            const gco_data &e = store->gco_data[id];
            if (e.he_id > 0 && e.header && e.header->entity_type == CSGSOL) {
                e.header->usage = 'g';
                solids.push_back(id);
            }
        }
        if (!solids.empty())
            *result = solids[0];
        // The ditto reader has placed the content by the macro's matrix,
        // which is the primitive's own transform: it is not applied again.
        if (solids.size() > 1) {
            *result = unite_solids(store, solids);
            if (*result < 0) {
                progress_error("Error: in memory allocation for csg solid - entity %d\n", solid);
                *status = 1;
            }
        }
    }
    if (debug21())
        progress_debug("<FEAT> : macro complete \n");
}
