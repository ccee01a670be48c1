// Opening a model of a CATIA V4 model file for the readers, taking its unit,
// and releasing the access layer between models.
#include "catia4_read/file/model_file.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/cat_colour_caches.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/font_map.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstring>

namespace {
// The byte order is settled in the local copy, so out may have any alignment.
void put_be_word(unsigned char *out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    write_u32(&v);
    memcpy(out, &v, 4);
}

// The model's unit becomes the units factor; one that is not a positive
// number would scale every coordinate of the translation into nonsense.
void take_unit(int model, int *status)
{
    unsigned char raw[8];
    get_cat_unit_raw(model, raw, status);
    if (*status != 0)
        return;
    // The raw bytes follow the number format of the file: an MVS model holds IBM floating point,
    // which is converted first. The flag must therefore be right by now; reading the MODEL section
    // sets it from the marker record.
    const void *bytes = translator_options.mvs ? util_ibm_to_ieee_buf(raw) : raw;
    double unit = util_get_model_double(bytes);
    if (!std::isfinite(unit) || unit <= 0.0) {
        progress_error("Error: model unit %g is not a positive number of millimetres\n", unit);
        translator_options.read_status = 1;
        *status = CAT_ST_BAD_UNIT;
        return;
    }
    translator_options.units_factor = unit;
}
}  // namespace

void get_cat_unit_raw(int model, unsigned char *out, int *status)
{
    char title[CAT_TITLE_SIZE];
    // After a successful read the model is current and its reload flag is zero, so this call runs
    // no step and only copies the title. The empty path is not used to open anything, as
    // read_cat_model starts at step 1 at the earliest.
    read_cat_model(model, "", title, status);
    if (*status != 0)
        return;
    int32_t w0 = 0, w1 = 0;
    int i0 = 0, i1 = 1;
    get_cat_unit_word(&w0, &i0);
    get_cat_unit_word(&w1, &i1);
    // Cell 1 holds the word at the unit's own offset and cell 0 the word four bytes on, so cell 1
    // goes out first to restore the order of the file.
    put_be_word(out, w1);
    put_be_word(out + 4, w0);
}

int open_cat_model(const char *section_name, char *title, const char *path, int model)
{
    (void)section_name;
    // Warnings belong to the model being opened, not to the one before.
    translator_options.read_warning_status = 0;
    int debug = translator_options.debug_level;
    if (debug == 9)
        screen_print("ddname : %s\n", path ? path : "");
    char work[CAT_TITLE_SIZE];
    size_t n = title ? strnlen(title, CAT_RECORD_SIZE) : 0;
    // A shorter title is padded with blanks to 80 characters, and a null one gives all blanks.
    // This is also what the caller gets back when the open or the read fails.
    memset(work, ' ', CAT_RECORD_SIZE);
    if (n > 0)
        memcpy(work, title, n);
    work[CAT_RECORD_SIZE] = '\0';
    if (debug == 9) {
        screen_print("title  : \"%.80s\"\n", title ? title : "");
        screen_print("titl   : \"%s\"\n", work);
    }
    int status = 0;
    open_cat_file(path, &status);
    if (status != 0) {
        screen_print("  Cannot open specified model - check title\n");
        screen_print("  %.80s\n", title ? title : "");
    } else {
        if (debug == 21)
            progress_info("INFO: Attempting read with lindex %d ldata %d \n", 0, 0);
        char read_title[CAT_TITLE_SIZE];
        read_cat_model(model, path, read_title, &status);
        if (status != 0) {
            progress_error("ERROR: Reading the model file\n");
            translator_options.read_status = 1;
        } else {
            memcpy(work, read_title, CAT_RECORD_SIZE);
            // The title is copied before the unit is checked, so a model refused for its unit
            // still returns its title record.
            take_unit(model, &status);
        }
    }
    if (title) {
        memcpy(title, work, CAT_RECORD_SIZE);
        title[CAT_RECORD_SIZE] = '\0';
    }
    return status;
}

void release_cat_access(int *status)
{
    forget_cat_entry_damage();
    release_cat_colour_index_map();
    release_cat_colours();
    free_font_map();
    release_cat_colour_cache();
    release_cat_view_by_bpln_cache();
    release_cat_plane_list_cache();
    // Owners are cached by INDEX byte offset, and the next model uses the same offsets for other
    // entries.
    release_cat_owner_cache();
    *status = close_cat_stream();
}

void reset_cat_state(void)
{
    reset_cat_cells();
    int status = 0;
    // The status of the close is dropped here; a caller that needs it calls release_cat_access
    // itself.
    release_cat_access(&status);
    free_cat_draft_table();
}

void cat_noop(const void *anything)
{
    (void)anything;
}
