// Stand-ins of the CSG history reader (csg_pending.h). Delete each as its
// real reader lands.
#include "catia4_read/csg/csg_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {
int g_prims_not_built = 0;

// The solid (he_id) of the CSGSOL at id when its history holds one of the
// codes; 0 otherwise.
int solid_with_codes(const gco_block *store, int id, int a, int b)
{
    if (!store || id < 0 || id >= store->num_ents)
        return 0;
    const gco_data &e = store->gco_data[id];
    if (!e.header || e.header->entity_type != CSGSOL || !e.entity)
        return 0;
    const csol *c = static_cast<const csol *>(e.entity);
    for (int k = 0; k < c->num_operations; ++k)
        if (c->operations[k][0] == a || c->operations[k][0] == b)
            return e.he_id > 0 ? e.he_id : 1;
    return 0;
}

void division(const gco_block *store, int csol_id, int a, int b, const char *what, int *status)
{
    *status = 0;
    const int solid = solid_with_codes(store, csol_id, a, b);
    if (solid == 0)
        return;
    progress_error("Error: The %s division is not built yet - solid %d\n", what, solid);
    translator_options.read_status = 1;
    *status = -1;
}
}  // namespace

void read_csg_prim_not_built(int, const char *name, int solid, int *status)
{
    progress_error("Error: The %s primitive reader is not built yet - solid %d\n", name, solid);
    ++g_prims_not_built;
    *status = -1;
}

int take_csg_prims_not_built(void)
{
    const int n = g_prims_not_built;
    g_prims_not_built = 0;
    return n;
}

void divide_thickness_gco(gco_block *store, int csol_id, int *status)
{
    division(store, csol_id, 28, 28, "thickness", status);
}
