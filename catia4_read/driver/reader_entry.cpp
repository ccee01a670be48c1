// get_cat_gco: one CATIA V4 model into an empty store, in the order the
// read needs: figures and comment page, counts, layer filter, the store and
// the CATIA-id map sized from the counts, the DESIGN entry, the read pass.
#include "brep/split/partial_degeneracy.h"
#include "catia4_read/wire/reader_entry.h"
#include "catia4_read/driver/model_read.h"
#include "catia4_read/wire/store_growth.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_id_map.h"
#include "catia4_read/wire/element_count.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/driver/read_passes.h"
#include "catia4_read/driver/dittos.h"
#include "catia4_read/drafting/dim_v4.h"
#include "catia4_read/solids/surface_check_points.h"
#include "catia4_read/solids/face_reader.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/feature_audit_file.h"
#include "gco/store/store.h"

#include <cstdlib>

namespace {
void fail(void)
{
    translator_options.read_status = 1;
}

int debug(int level)
{
    return translator_options.debug_level == level;
}

void close_read_files(void)
{
    close_feature_audit_file();
    close_cat_surf_check_file();
}

// The model's highest element address, which sizes the CATIA-id map. A
// MODEL word that names more than the DATA section holds is damage: the
// map would be allocated from it for nothing, so it is cut to the
// section and reported.
int highest_element_address(void)
{
    int bound = 0, size = 0;
    get_cat_last_jent(&bound);
    get_cat_block_data(CAT_BLOCK_DATA, &size);
    const int most = size / 8 + 1;
    if (bound > most) {
        progress_error(
            "Error: highest element address %d lies beyond the DATA section of %d "
            "double words\n",
            bound, most - 1);
        fail();
        bound = most;
    }
    return bound < 0 ? 0 : bound;
}

// The entry array with capacity entries, else the first of count, count/4
// and count/16 entries that can be had. The entries come zeroed: no header,
// no records, so every walk takes them for free ones; and the system gives
// their pages only as entries are filled, so that room for three entries
// an element costs memory only for those a read uses.
gco_data *allocate_entries(long capacity, int count, int *got)
{
    const long tries[] = {capacity, count, count / 4, count / 16};
    const long limit = cat_store_entry_limit();
    for (long n : tries) {
        if (limit > 0 && n > limit)
            n = limit;
        if (n <= 0 || n > INT32_MAX)
            continue;
        if (debug(20))
            progress_info("Malloc: gco_block->gco_data %ld\n", long(sizeof(gco_data)) * n);
        auto *entries = static_cast<gco_data *>(calloc(size_t(n), sizeof(gco_data)));
        if (entries) {
            *got = int(n);
            return entries;
        }
    }
    return nullptr;
}
}  // namespace

int get_cat_gco(gco_block *store)
{
    translator_option_state *o = &translator_options;
    int model = o->model_number;
    // An audit file asked for and not had is an error of the run.
    if (open_feature_audit_file() != 0)
        fail();
    reset_cat_component_state();
    print_cat_model_figures();
    char *comment = print_cat_comment_page(model);
    take_cat_read_defaults();
    clear_util_face_geom_lays();

    int highest = 0;
    int count = count_ents_catia(model, &highest);
    if (debug(5))
        progress_info("Debug: count_ents_catia() final count = %d\n", count);
    if (count <= 0) {
        progress_error("Error: the CATIA model holds no element to read\n");
        fail();
        free(comment);
        close_read_files();
        return -1;
    }
    int ier = 0;
    dr_cat_filter(model, count, &ier);
    if (ier != 0) {
        fail();
        free(comment);
        close_read_files();
        return -1;
    }
    if (debug(4))
        progress_info("Debug: in get_cat_gco after dr_cat_filter()\n");

    int bound = highest_element_address();
    if (debug(20))
        progress_info("Malloc: gco_ids %ld\n", long(sizeof(cat_id_cell)) * (long(count) + count / 8 + 1));
    cat_id_map ids;
    if (init_cat_id_map(&ids, bound, count) != 0) {
        screen_print("Memory allocation error for ids array size %d\n", bound);
        progress_error("Memory allocation error for ids array size %d\n", bound);
        // The store stays empty: without a failure the run would look clean.
        fail();
        free(comment);
        close_read_files();
        return -1;
    }
    long capacity = cat_store_capacity(count, bound, getenv("KOV_QX_COUNT"));
    int got = 0;
    gco_data *entries = allocate_entries(capacity, count, &got);
    if (!entries) {
        progress_error("Error: in memory allocation for gco read - insufficient memory\n");
        fail();
        free_cat_id_map(&ids);
        free(comment);
        close_read_files();
        return -1;
    }
    store->gco_data = entries;
    store->capacity = got;
    store->num_ents = 0;

    if (make_cat_design_entry(store, current_model_path, model, comment) != 0) {
        progress_error("Error: in memory allocation for gco read - insufficient memory\n");
        fail();
    }
    free(comment);

    // The id map and the read's files go back when a reader throws; the
    // store is its caller's.
    try {
        read_cat_gco(model, &ids, store, count);
    } catch (...) {
        free_cat_id_map(&ids);
        close_read_files();
        throw;
    }
    if (ids.lost > 0) {
        // What was read is kept, but the run must not look clean.
        progress_error("Error: in memory allocation for gco read - insufficient memory\n");
        fail();
    }
    report_dims_without_values_cat();
    report_left_out_cat();

    if (o->pdegen) {
        int found = 0;
        fix_partial_degeneracy_faces(store, &found);
        if (found > 0)
            progress_error("Found checking for partial degeneracies ... continuing\n");
    }
    if (debug(3)) {
        progress_info("Debug: in get_cat_gco after read_cat_gco()\n");
        progress_info("Debug: in get_cat_gco gco_block->num_ents %d\n", store->num_ents);
        progress_info("Debug: ***** DEBUG PRINT ***** \n");
        for (int i = 0; i < store->num_ents; ++i)
            print_gco_data(&store->gco_data[i]);
    }
    // The read grows the array by half again and more ahead of its need, and
    // every entry it grew is written: up to three times the entries stay
    // resident through the whole translation. Later stages that append grow
    // the store themselves, so only a little room is kept.
    trim_gco_block(store, int64_t(store->num_ents) + store->num_ents / 8 + 1000);
    shrink_gco_block(store);
    free_cat_id_map(&ids);
    close_read_files();
    return 0;
}
