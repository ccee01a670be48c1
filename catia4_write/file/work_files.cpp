// Setting up a model in its work files: the temporary directory and the six
// work files (created exclusively under unique names), the writer state of
// a new model with the fixed texts of its header, opening, reopening,
// closing and removing the work files, and the output file, which is
// written under a temporary name and renamed over the final one only when
// it is complete.
#include "catia4_write/file/model_file_writer.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_write/file/colour_table.h"
#include "frame/log/run_log.h"
#include "platform/os/os_files.h"
#include "platform/os/os_temp_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

time_t (*cat_write_clock)(void) = [] { return time(nullptr); };

namespace {
// After the process's own stem (os_temp_stem).
const char *const k_stems[CAT_WORK_FILES] = {"T1XXXXXX", "T2XXXXXX", "T3XXXXXX", "T4XXXXXX", "T5XXXXXX", "T6XXXXXX"};
const int k_chain_capacity[CAT_CHAIN_ROWS] = {100, 1000, 100, 100, 100, 10, 10, 10};
enum { VIEW_TABLE_PAIRS = 256 };

char *dup_text(const std::string &s)
{
    char *p = static_cast<char *>(malloc(s.size() + 1));
    if (p)
        memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

void clear_work_file(cat_work_file *w)
{
    *w = cat_work_file{nullptr, -1, nullptr, 0, nullptr, 0, 0, 0, 0};
}

// Creates a work file under a unique name in dir, named for this process
// and listed, so that a signal that ends the run removes it: the name (new)
// or none.
char *make_work_file(const char *dir, const char *stem, int *fd)
{
    std::string name = std::string(dir) + "/" + os_temp_stem() + stem;
    char *path = dup_text(name);
    if (!path)
        return nullptr;
    *fd = os_create_listed_temp(path);
    if (*fd < 0) {
        free(path);
        return nullptr;
    }
    return path;
}

void remove_path(const char *path, int *failed)
{
    if (!path)
        return;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec && failed)
        *failed = 1;
    os_unlist_temp(path);
}

// The date text "yy.dddhh.mm.ss" of local time now.
void make_date_text(char out[15])
{
    time_t now = cat_write_clock();
    struct tm local;
    memset(&local, 0, sizeof local);
    localtime_r(&now, &local);
    char text[64];
    snprintf(text, sizeof text, "%02d.%03d%02d.%02d.%02d", local.tm_year % 100, local.tm_yday + 1, local.tm_hour,
             local.tm_min, local.tm_sec);
    memcpy(out, text, 14);
    out[14] = '\0';
}

void make_release_text(const cat_write_options &o, unsigned char out[48])
{
    char text[64] = "";
    if (o.mvs_model && o.v3_model)
        snprintf(text, sizeof text, "%s", "CATIA/MVS VERSION 3     RELEASE 2.1          ");
    else if (o.mvs_model)
        snprintf(text, sizeof text, "%s", "CATIA SOLUTIONS V4      RELEASE 1.5 FR 4.1.5 ");
    else if (o.v3_model)
        snprintf(text, sizeof text, "%s", "  CATIA VERSION 3           RELEASE 2.1         ");
    else {
        const char *v = o.version[0] ? o.version : "1.5";
        snprintf(text, sizeof text, "CATIA SOLUTIONS V4      RELEASE %3s 4.%3s ", v, v);
    }
    memset(out, 0, 48);
    memcpy(out, text, strnlen(text, 48));
    if (o.mvs_model)
        util_ebcdic_ascii(reinterpret_cast<char *>(out), 48, ASCII_TO_EBCDIC);
}

int set_up_chains(cat_write_state *ws)
{
    for (int r = 0; r < CAT_CHAIN_ROWS; ++r) {
        cat_chain_row &c = ws->chains[r];
        free(c.entries);
        c.entries = static_cast<int32_t *>(calloc(size_t(k_chain_capacity[r]), sizeof(int32_t)));
        if (!c.entries)
            return 202;
        c.capacity = k_chain_capacity[r];
        c.last = r < 4 ? 0 : -1;
        c.link_cursor = 0;
        c.run_first = c.run_last = -1;
    }
    return 0;
}
}  // namespace

char *cat_work_dir(void)
{
    const char *names[] = {"QXC_TEMP_DIR", "TEMP", "TMPDIR"};
    for (const char *n : names) {
        const char *v = getenv(n);
        if (v && v[0])
            return dup_text(v);
    }
    return dup_text("/tmp");
}

int open_cat_work_files(cat_write_state *ws, double units, double model_dim)
{
    // The work files of a model before this one that was never closed go
    // first; the output file opened for this model stays.
    if (ws->model_open)
        remove_cat_work_files(ws);
    ws->model_open = 0;
    release_cat_writer(ws);
    ws->temp_dir = cat_work_dir();
    if (!ws->temp_dir)
        return 202;
    os_remove_stale_temps(ws->temp_dir);
    progress_info("Using temporary directory : %s\n", ws->temp_dir);
    for (int i = 0; i < CAT_WORK_FILES; ++i) {
        cat_work_file *w = &ws->work[i];
        w->path = make_work_file(ws->temp_dir, k_stems[i], &w->fd);
        if (!w->path) {
            progress_error("Error: cannot create work file %s/%s: %s\n", ws->temp_dir, k_stems[i], strerror(errno));
            remove_cat_work_files(ws);
            release_cat_writer(ws);
            return 203;
        }
    }
    // The scratch copy is opened by name when it is used.
    close(ws->work[CAT_T6].fd);
    ws->work[CAT_T6].fd = -1;

    const cat_write_options &o = ws->opts;
    memcpy(ws->code_mark, o.mvs_model ? "DATA" : "ASCI", 4);
    util_ebcdic_ascii(reinterpret_cast<char *>(ws->code_mark), 4, ASCII_TO_EBCDIC);
    memcpy(ws->filler, "  ", 2);
    util_ebcdic_ascii(reinterpret_cast<char *>(ws->filler), 2, ASCII_TO_EBCDIC);
    make_date_text(ws->date_text);
    memcpy(ws->date_copy, ws->date_text, sizeof ws->date_text);
    util_ebcdic_ascii(ws->date_text, 14, ASCII_TO_EBCDIC);
    if (o.mvs_model)
        util_ebcdic_ascii(ws->date_copy, 14, ASCII_TO_EBCDIC);
    make_release_text(o, ws->release_text);

    ws->units = units;
    ws->model_dim = model_dim;
    ws->one = 1.0;
    ws->next_data_addr = 1;
    ws->next_index_addr = 1;
    ws->rec_serial = 4;
    for (int i = 0; i < CAT_ID_COUNT; ++i)
        ws->ident_counters[i] = 1;
    ws->ident_counters[CAT_ID_AXS] = 2;
    ws->ident_counters[CAT_ID_SET] = 2;
    ws->edge_counter = 1;
    clear_cat_edge_curve_cache(ws);
    ws->view_counter = 1;
    ws->draft_counter = 1;
    ws->last_view_stamp = 0;
    ws->solidv_head = 0;
    ws->tag_ident[0] = '\0';
    ws->tag_ident_len = 0;
    ws->cur_layer = 0;
    ws->cur_pick = 1;
    ws->cur_show = 1;
    ws->cur_colour = 0;
    set_cat_display_defaults(ws);
    ws->cur_axis_addr = 34;
    ws->colour_data_addr = 0;
    ws->cur_std_addr = -1;
    for (int i = 0; i < CAT_HEADS; ++i)
        ws->heads[i] = 0;
    ws->view_table = static_cast<int32_t *>(calloc(VIEW_TABLE_PAIRS, 2 * sizeof(int32_t)));
    if (!ws->view_table) {
        remove_cat_work_files(ws);
        release_cat_writer(ws);
        return 202;
    }
    ws->view_capacity = VIEW_TABLE_PAIRS;
    ws->view_count = 0;
    ws->cur_view_number = 1;
    ws->cur_view_id = ws->cur_view_index = ws->cur_draft_index = 0;
    ws->pending_view_name[0] = '\0';
    ws->pending_view_named = 0;
    if (set_up_chains(ws) != 0) {
        remove_cat_work_files(ws);
        release_cat_writer(ws);
        return 202;
    }
    reset_cat_colour_table(ws);
    // Details, saved master rows and a pending ditto name belong to the
    // model before this one.
    for (cat_chain_row &c : ws->saved_rows) {
        free(c.entries);
        c = cat_chain_row{nullptr, 0, -1, 0, -1, -1};
    }
    ws->master_saved = 0;
    ws->detail_count = 0;
    ws->ditto_name[0] = '\0';
    ws->model_open = 1;
    return 0;
}

namespace {
// Opens the DATA section's work file inside the output model, behind the
// header and pointer records that the assembly writes in front of it: true
// when it was. Only a model without an export header in front has them at a
// known place; kept work files keep their own DATA.
bool open_data_in_output(cat_write_state *ws, cat_work_file *w)
{
    cat_output_file *out = &ws->output;
    if (!out->file || !out->temp_path || ws->opts.export_file || ws->opts.keep_tmp_files)
        return false;
    // A model created before this one and never closed may have left its
    // DATA in the output: it goes. An output still empty is left as it is:
    // the file system takes a file cut to nothing and written again for one
    // being replaced, and the close of the DATA's stream would then start
    // the write-back of every byte written so far inside the run.
    struct stat st;
    if (fflush(out->file) != 0 || fstat(fileno(out->file), &st) != 0)
        return false;
    if (st.st_size != 0 && ftruncate(fileno(out->file), 0) != 0)
        return false;
    FILE *f = fopen(out->temp_path, "r+b");
    if (!f)
        return false;
    if (w->fd >= 0) {
        close(w->fd);
        w->fd = -1;
    }
    w->file = f;
    w->base = CAT_DATA_IN_OUTPUT_AT;
    return true;
}
}  // namespace

int open_cat_model_files(cat_write_state *ws)
{
    ws->data_in_output = 0;
    ws->data_bytes = 0;
    for (int i = CAT_T1; i <= CAT_T5; ++i) {
        cat_work_file *w = &ws->work[i];
        if (w->file)
            cat_work_close(w);
        if (i == CAT_T3 && open_data_in_output(ws, w)) {
            ws->data_in_output = 1;
        } else if (w->fd >= 0) {
            w->file = fdopen(w->fd, "w+b");
            if (!w->file)
                close(w->fd);
            w->fd = -1;
        } else if (w->path) {
            w->file = fopen(w->path, "wb+");
        }
        if (!w->file)
            return 311 + i;
        w->reading = 0;
        w->tail_start = 0;
    }
    return 0;
}

int reopen_cat_work_files(cat_write_state *ws)
{
    for (int i = CAT_T1; i <= CAT_T5; ++i) {
        cat_work_file *w = &ws->work[i];
        if (w->file)
            cat_work_close(w);
        w->file = w->path ? fopen(w->path, "rb") : nullptr;
        if (!w->file)
            return 711 + i;
        w->reading = 1;
        w->tail_start = 0;
    }
    return 0;
}

int close_cat_work_files(cat_write_state *ws)
{
    int failed = 0;
    for (int i = CAT_T1; i <= CAT_T5; ++i) {
        cat_work_file *w = &ws->work[i];
        if (w->file && !w->reading && cat_work_flush(w) != 0)
            failed = 1;
        if (cat_work_close(w) != 0)
            failed = 1;
    }
    return failed ? 99 : 0;
}

int remove_cat_work_files(cat_write_state *ws)
{
    if (ws->opts.keep_tmp_files)
        return 0;
    int failed = 0;
    for (int i = 0; i < CAT_WORK_FILES; ++i) {
        cat_work_file *w = &ws->work[i];
        cat_work_close(w);
        if (w->fd >= 0) {
            close(w->fd);
            w->fd = -1;
        }
        remove_path(w->path, &failed);
        free(w->path);
        w->path = nullptr;
    }
    return failed ? 98 : 0;
}

void release_cat_writer(cat_write_state *ws)
{
    for (int i = 0; i < CAT_WORK_FILES; ++i) {
        cat_work_file *w = &ws->work[i];
        cat_work_close(w);
        if (w->fd >= 0)
            close(w->fd);
        os_unlist_temp(w->path);
        free(w->path);
        clear_work_file(w);
    }
    free(ws->temp_dir);
    ws->temp_dir = nullptr;
    free(ws->view_table);
    ws->view_table = nullptr;
    ws->view_count = ws->view_capacity = 0;
    for (int r = 0; r < CAT_CHAIN_ROWS; ++r) {
        free(ws->chains[r].entries);
        ws->chains[r] = cat_chain_row{nullptr, 0, -1, 0, -1, -1};
    }
    free(ws->master_rec);
    ws->master_rec = nullptr;
    ws->master_rec_size = 0;
    for (int i = 0; i < ws->draft_name_count; ++i)
        free(ws->draft_names[i]);
    free(ws->draft_names);
    ws->draft_names = nullptr;
    ws->draft_name_count = 0;
    free(ws->view_vis_list);
    ws->view_vis_list = nullptr;
    ws->view_vis_size = 0;
    free(ws->crv_vis_list);
    ws->crv_vis_list = nullptr;
    ws->crv_vis_size = 0;
    free(ws->symbol_map);
    ws->symbol_map = nullptr;
    ws->symbol_map_count = ws->symbol_map_capacity = 0;
    for (cat_chain_row &c : ws->saved_rows) {
        free(c.entries);
        c = cat_chain_row{nullptr, 0, -1, 0, -1, -1};
    }
    ws->master_saved = 0;
    free(ws->details);
    ws->details = nullptr;
    ws->detail_count = ws->detail_capacity = 0;
    ws->ditto_name[0] = '\0';
}

void abandon_cat_model(cat_write_state *ws)
{
    if (ws->output.file) {
        fclose(ws->output.file);
        ws->output.file = nullptr;
    }
    remove_path(ws->output.temp_path, nullptr);
    free(ws->output.temp_path);
    free(ws->output.path);
    ws->output = cat_output_file{nullptr, nullptr, nullptr};
    if (ws->model_open)
        remove_cat_work_files(ws);
    ws->model_open = 0;
}

int open_cat_output_file(cat_output_file *out, const char *path)
{
    if (!path || !path[0])
        return -1;
    // The model is renamed onto its name at the end: never onto a device,
    // a FIFO or a folder.
    if (!os_is_replaceable_output(path)) {
        progress_error("Error: the model file %s exists and is not a regular file - not written\n", path);
        return -1;
    }
    // Beside the output, named for this process and listed, so that a
    // signal that ends the run removes it and a later run knows it for a
    // dead process's file.
    const std::filesystem::path target(path);
    const std::string dir = target.parent_path().empty() ? "." : target.parent_path().string();
    os_remove_stale_temps(dir.c_str());
    std::string temp = dir + "/." + os_temp_stem() + target.filename().string() + ".XXXXXX";
    char *temp_path = dup_text(temp);
    char *final_path = dup_text(path);
    int fd = temp_path && final_path ? os_create_listed_temp(temp_path) : -1;
    if (fd >= 0) {
        // The model gets the permissions of any new file, not the private
        // ones of its temporary name.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    FILE *f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        if (fd >= 0) {
            close(fd);
            remove_path(temp_path, nullptr);
        }
        free(temp_path);
        free(final_path);
        return -1;
    }
    out->file = f;
    out->path = final_path;
    out->temp_path = temp_path;
    return 0;
}

int close_cat_output(cat_write_state *ws)
{
    cat_output_file *out = &ws->output;
    int failed = !out->file || fclose(out->file) != 0;
    out->file = nullptr;
    if (!failed && !os_is_replaceable_output(out->path)) {
        progress_error("Error: the model file %s exists and is not a regular file - not written\n", out->path);
        failed = 1;
    }
    if (!failed) {
        std::error_code ec;
        std::filesystem::rename(out->temp_path, out->path, ec);
        failed = ec ? 1 : 0;
        if (!failed)
            os_unlist_temp(out->temp_path);
        if (failed)
            progress_error("Error: cannot put the model file under its name %s: %s\n", out->path, ec.message().c_str());
    }
    if (failed)
        remove_path(out->temp_path, nullptr);
    free(out->temp_path);
    free(out->path);
    *out = cat_output_file{nullptr, nullptr, nullptr};
    if (failed)
        return 99;
    release_cat_writer(ws);
    return 0;
}

void allocate_cat_model_file(cat_write_state *ws, const char *, const char *path, const void *, int *ok, int *code)
{
    abandon_cat_model(ws);
    *code = open_cat_output_file(&ws->output, path);
    *ok = *code == 0 ? 1 : 0;
}

void util_swap_int_inplace(void *word)
{
    uint32_t v;
    memcpy(&v, word, 4);
    v = util_swap_int(v);
    memcpy(word, &v, 4);
}

void util_float_to_ibm(void *word)
{
    util_swap_int_inplace(word);
    float f;
    memcpy(&f, word, 4);
    double d = f;
    util_swap_double(&d);
    util_ieee_to_ibm(&d);
    memcpy(word, &d, 4);
}
