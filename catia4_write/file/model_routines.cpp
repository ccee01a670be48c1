// Model-level interface routines: logon, model creation and close, the
// routines that have nothing to do in a file writer, the transform
// composition of placed details, and the symbol-chain header element.
#include "catia4_write/file/model_routines.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/model_file_writer.h"
#include "frame/log/run_log.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

void cat_wr_noop0(void) {}

void cat_wr_noop(void *) {}

void cat_wr_noop2(void *, void *) {}

void init_cat_interface(void) {}

// Only system_name is used, and ier is left untouched. The name is blank-filled first, so "ABC"
// becomes "ABC" and five blanks, and a null name gives eight blanks. The terminator goes into a
// ninth byte.
void cat_logon_wr(cat_write_state *ws, const char *, const char *, const char *system_name, const char *, int *)
{
    size_t n = system_name ? strnlen(system_name, 8) : 0;
    memset(ws->logon_name, ' ', 8);
    if (n > 0)
        memcpy(ws->logon_name, system_name, n);
    ws->logon_name[8] = '\0';
}

void cat_open_model_wr(cat_write_state *, int *, const char *, const char *, const char *, int *ier)
{
    *ier = -1;
}

void cat_extend_model_wr(cat_write_state *, int *, const char *, const char *, int *, int *, int *ier)
{
    *ier = -1;
}

int init_cat_model(cat_write_state *ws)
{
    int r = open_cat_model_files(ws);
    if (r == 0)
        r = create_cat_model_records(ws);
    return r;
}

// model_dim and units are read through their pointers without a test, so both must be given.
void cat_create_model_wr(cat_write_state *ws, int *, double *model_dim, double *units, double *, double *, int *ier)
{
    *ier = open_cat_work_files(ws, *units, *model_dim);
    if (*ier == 0)
        *ier = init_cat_model(ws);
    // A model that could not be created leaves no work files behind.
    if (*ier != 0 && ws->model_open) {
        // The files are removed before release_cat_writer frees the names they are found by.
        // model_open limits this to a model whose setup got far enough to set that flag.
        remove_cat_work_files(ws);
        ws->model_open = 0;
        release_cat_writer(ws);
    }
}

void cat_get_tolerance_wr(cat_write_state *, int *, double *curve_tol, double *, double *, double *, double *, int *ier)
{
    *curve_tol = 0.0;
    *ier = 0;
}

void set_cat_tolerances(cat_write_state *, int *, double *, double *, double *, double *, double *, int *ier)
{
    *ier = 0;
}

void set_cat_cur_workspace(cat_write_state *, int *, int *, int *ier)
{
    *ier = -1;
}

void set_cat_graphics_standard(cat_write_state *, int *, const int *, int *) {}

// A missing title becomes 80 blanks. The title is converted to EBCDIC whether or not the model is
// an MVS one. Closing without an open model gives ier 4, and a failure in either closing step ends
// in abandon_cat_model.
void cat_close_model_wr(cat_write_state *ws, int *, const char *, const char *title, int *, int *, int *ier)
{
    size_t n = title ? strnlen(title, 80) : 0;
    memset(ws->title, ' ', 80);
    if (n > 0)
        memcpy(ws->title, title, n);
    util_ebcdic_ascii(ws->title, 80, ASCII_TO_EBCDIC);
    *ier = ws->model_open ? finish_cat_sections(ws) : 4;
    if (*ier == 0)
        *ier = assemble_cat_file(ws);
    if (*ier != 0)
        abandon_cat_model(ws);
}

// c must be a separate array, since a and b are still read while c is being filled.
void compose_cat_transform(const cat_write_state *ws, const double a[4][3], const double b[4][3], double c[4][3])
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            // Only the translation row starts from a's translation. With both rotations the
            // identity, a's (5, 0, 0) and b's (1, 2, 0) give (6, 2, 0).
            double s = i == 3 ? a[3][j] : 0.0;
            for (int k = 0; k < 3; ++k)
                s += b[i][k] * a[k][j];
            c[i][j] = s;
        }
    bool debug = ws && ws->opts.debug_level == 25;
    if (debug)
        for (int i = 0; i < 4; ++i)
            progress_debug("%6g %6g %6g   %6g %6g %6g   %6g %6g %6g\n", a[i][0], a[i][1], a[i][2], b[i][0], b[i][1],
                           b[i][2], c[i][0], c[i][1], c[i][2]);
    // Scale is removed from the three rotation rows, so (2, 0, 0) becomes (1, 0, 0). A zero row is
    // left as it is to avoid dividing by zero, and the translation row is not touched.
    for (int i = 0; i < 3; ++i) {
        double length = std::sqrt(c[i][0] * c[i][0] + c[i][1] * c[i][1] + c[i][2] * c[i][2]);
        if (length > 0.0)
            for (int j = 0; j < 3; ++j)
                c[i][j] /= length;
    }
    if (debug)
        for (int i = 0; i < 4; ++i)
            progress_debug("%16.13g %10.8g %10.8g\n", c[i][0], c[i][1], c[i][2]);
}

int build_cat_symchain_rec(cat_write_state *ws, unsigned char **rec, int *size)
{
    cat_rec r;
    // Takes its serial from the running counter, unlike the nine initial elements with their fixed
    // stamps. The counter advances even if building the record then fails.
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 32769, ws->rec_serial++);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, "CH-SYMBD", 8);
    cat_rec_sub(&r, 108);
    cat_rec_word(&r, 0);
    cat_rec_word(&r, 0);
    return cat_rec_end(&r, rec, size);
}

int build_cat_symchain_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    cat_index_fields f = cat_model_entry_fields(ws, 0, 38, data_size);
    // Joins row 5, the row whose last member create_cat_model_records checks before asking for
    // this header.
    return build_cat_chained_entry(ws, &f, 5, entry);
}

int write_cat_symchain(cat_write_state *ws)
{
    return write_cat_built_element(ws, build_cat_symchain_rec, build_cat_symchain_index);
}
