// The import primitive of a smart history: the volume the history element
// tables link to it, read as a Volume primitive.
#include "catia4_read/csg/import_prim.h"

#include "catia4_read/csg/hist_tables.h"
#include "catia4_read/csg/volume_prim.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/wire/element_count.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "catia4_read/file/element_id_map.h"

// Sets volume 0 and status -1 before any lookup, so each early return already reports failure. The
// volume is two hops away: the history tables give the linked element, and index pointer 3 of that
// element's entry gives the entry that is turned back into the volume's element.
void find_import_volume_cat(int primitive, int *volume, int *status)
{
    *volume = 0;
    *status = -1;
    int other = 0, operation = 0, type = 0;
    const int linked = get_cat_hist_elem(primitive, &other, &operation, &type);
    if (linked <= 0)
        return;
    const int at = cat_entry_of_element(linked);
    // Entry 0 is accepted as a position, but a pointer of 0 counts as no link, hence >= 0 here and
    // > 0 on the next line.
    const int ref = at >= 0 ? get_cat_index_ptr_n(at, 3) : -1;
    const int v = ref > 0 ? cat_element_of_entry(ref) : 0;
    if (v <= 0)
        return;
    *volume = v;
    *status = 0;
}

void rd_import_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12], int place,
                     cat_id_map *ids, gco_block *store, int *result, int *status)
{
    int volume = 0;
    find_import_volume_cat(primitive, &volume, status);
    if (*status != 0)
        return;
    int highest = 0;
    const int count = count_ents_catia(model, &highest);
    if (translator_options.debug_level == 21)
        progress_debug("<FEAT>: increasing gco_block by %d for primitive - solid %d\n", count, solid);
    if (count > 0)
        expand_gco_block(store, count);
    // The result is set whatever status this call leaves, so it means something only once status
    // has been checked.
    rd_volume_prim_catia(model, solid, volume, trasfc, traspa, place, ids, store, status);
    *result = store->num_ents - 1;
}
