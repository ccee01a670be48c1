// The space ditto of a macro step, read for the CSG history reader below
// (catia4_read/csg/macro_prim.h) by this room's ditto reader.
#include "catia4_read/csg/macro_prim.h"

#include "catia4_read/driver/dittos.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/element_iteration.h"
#include "frame/log/run_log.h"
#include "gco/store/store.h"
#include "catia4_read/file/element_id_map.h"

namespace {
enum { READER_WORKSPACE = 0 };
}  // namespace

int read_space_ditto_cat(int model, int element, int detail, const int *entmask_copy, int solid, gco_block *store,
                         cat_id_map *ids, int *count)
{
    store->num_ents = *count;
    // The macro element is the space ditto: its matrix (sub-record 2) and
    // the head of the workspace it places (its first pointer).
    int wsp = 0, ier = 0, model_in = model, jent = element;
    unsigned char matrix[CAT_DITTO_MATRIX_BYTES];
    get_cat_ditto_wsp(&model_in, &jent, &wsp, matrix, &ier);
    const int head = ier == 0 ? cat_wsp_word(wsp) : -1;
    if (head < 0 || get_cat_ent_type(head) != READER_WORKSPACE) {
        progress_error("Error: macro catia id %d names no workspace - solid %d\n", element, solid);
        return -1;
    }
    // The workspace's elements are read as the element loop reads them, not
    // as history elements; the walk that called goes on in its own
    // workspace, whatever the ditto reader enters on its way back.
    int current = 0, plane = 0;
    get_cat_cur_wsp(&current);
    get_cat_cur_bpln(&plane);
    const int reading = cat_csg_reading;
    cat_csg_reading = 0;
    int n = store->num_ents;
    const int result = dr_cat_ditto(model, element, detail, entmask_copy, store, ids, &n, 0, nullptr);
    store->num_ents = n;
    cat_csg_reading = reading;
    set_cat_cur_wsp(&current);
    set_cat_cur_bpln(&plane);
    *count = store->num_ents;
    return result;
}
