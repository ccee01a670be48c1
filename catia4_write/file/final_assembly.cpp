// Closing a model and assembling its file. Closing writes what only the end
// can know: the drafting standards, the master workspace record with the
// final running counter, the colour table, the section terminators and
// padding, the pointer records, the end records and the header records.
// Assembly then joins the work files, behind an optional export header,
// into the output file, patching the chain links block by block.
#include "catia4_write/file/model_file_writer.h"

#include "catia4_write/file/colour_table.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/standards_records.h"
#include "catia4_write/file/start_part.h"
#include "frame/log/run_log.h"
#include "frame/util/util_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
enum { REC = 80 };

void fill_blanks(unsigned char *out, int words)
{
    memset(out, 0x40, size_t(words) * 4);
}

// Terminator and padding of a section whose next free address is next.
int pad_cat_section(cat_work_file *w, int32_t next)
{
    int used = ((next % 10) * 2 - 2) % 20;
    if (used < 0)
        used += 20;
    int words = 20 - used;
    unsigned char pad[REC];
    fill_blanks(pad, words);
    memset(pad, 0, 8);
    return cat_work_append(w, pad, size_t(words) * 4) == 0 ? 0 : 610;
}

int write_ptr_rec(cat_work_file *w, int32_t next, int code)
{
    unsigned char rec[REC];
    put_cat_word(rec, next * 8);
    fill_blanks(rec + 4, 19);
    return cat_work_append(w, rec, REC) == 0 ? 0 : code;
}

int write_cat_end_recs(cat_work_file *w)
{
    unsigned char rec[REC];
    put_cat_word(rec, -1);
    fill_blanks(rec + 4, 19);
    if (cat_work_append(w, rec, REC) != 0 || cat_work_append(w, rec, REC) != 0)
        return 650;
    return 0;
}

bool env_set(const char *name)
{
    return getenv(name) != nullptr;
}

bool want_2d_standard(const cat_write_options &o)
{
    if (o.rux_options)
        return env_set("QX_INCLUDE_2DP");
    return !env_set("QX_DONT_INCLUDE_2DP");
}

// The master workspace record goes last into the DATA section, with the
// final running counter; its INDEX entry then names it.
int write_master_record(cat_write_state *ws)
{
    unsigned char *rec = ws->master_rec;
    if (!rec)
        return 4;
    int at = find_cat_sub_record(rec, ws->master_rec_size, 108);
    if (at >= 0 && at + 12 <= ws->master_rec_size)
        put_cat_word(rec + at + 8, ws->rec_serial);
    int32_t address = ws->next_data_addr;
    int32_t length = get_cat_word(rec + 4);
    int r = write_cat_data_rec(ws, rec);
    if (r == 0) {
        int64_t p = ws->heads[CAT_HEAD_MASTER];
        unsigned char words[8];
        put_cat_word(words, 0x01000000 + length);
        put_cat_word(words + 4, address);
        if (cat_write_words(&ws->work[CAT_T5], nullptr, 2 * p + 3, 2, words) != 0)
            r = 4;
    }
    free(ws->master_rec);
    ws->master_rec = nullptr;
    ws->master_rec_size = 0;
    return r;
}

int write_colour_override(cat_write_state *ws)
{
    unsigned char *table = nullptr;
    int size = 0;
    if (build_colour_table_rec(ws, &table, &size) != 0)
        return 1;
    int r = cat_write_words(&ws->work[CAT_T3], nullptr, 2 * int64_t(ws->colour_data_addr) + 113, size / 4, table);
    free(table);
    return r == 0 ? 0 : 4;
}

// ---- export header ---------------------------------------------------------
void header_warning(const char *middle, const char *path)
{
    const char *first = "Warning: Unable to create export file because\n";
    const char *last = "         Created model file instead\n\n";
    screen_print("%s", first);
    screen_print(middle, path);
    screen_print("%s", last);
    progress_warning("%s", first);
    progress_warning(middle, path);
    progress_warning("%s", last);
}

std::string export_header_path(const cat_write_options &o)
{
    if (o.export_header && o.export_header[0])
        return o.export_header;
    for (const char *name : {"QX_CATIA_EXPORT_HEADER", "QX_CATIA_EXPORT_HDR"}) {
        const char *v = getenv(name);
        if (v && v[0])
            return v;
    }
    const char *inst = getenv("QX_INST");
    return std::string(inst && inst[0] ? inst : "$QX_INST") + "/data/catia/export_header";
}

// The export header's bytes, read whole before any of them is written, so
// that a header refused or failing halfway leaves the output as it was. The
// file is opened once and judged by what was opened: never blocking (a FIFO
// without a writer), only a regular file, and no larger than a settings
// file may be. Null with *bytes (new) and *size; else the middle line of the
// warning, and *why (UTIL_OPEN_*) when the file was refused for its kind or
// size.
const char *read_export_header(const std::string &path, unsigned char **bytes, size_t *size, int *why)
{
    *bytes = nullptr;
    *size = 0;
    *why = UTIL_OPEN_OK;
    const char *cannot_open = "         Unable to open export file header %s\n\n";
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return "         CATIA export header %s doesn't exist\n\n";
        if (errno == EACCES || errno == EPERM)
            return "         User cannot read CATIA export header %s\n\n";
        return cannot_open;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return cannot_open;
    }
    if (!S_ISREG(st.st_mode) || int64_t(st.st_size) > UTIL_SETTINGS_FILE_BYTES) {
        *why = S_ISREG(st.st_mode) ? UTIL_OPEN_TOO_LARGE : UTIL_OPEN_NOT_REGULAR;
        close(fd);
        return cannot_open;
    }
    // Read to the end but never past the bound: a file that grows after it
    // was judged is refused as too large.
    const size_t bound = size_t(UTIL_SETTINGS_FILE_BYTES);
    size_t capacity = size_t(st.st_size) + 1, held = 0;
    unsigned char *buffer = static_cast<unsigned char *>(malloc(capacity));
    const char *failure = buffer ? nullptr : cannot_open;
    while (!failure) {
        if (held == capacity) {
            size_t grown_capacity = capacity * 2 > bound + 1 ? bound + 1 : capacity * 2;
            unsigned char *grown = static_cast<unsigned char *>(realloc(buffer, grown_capacity));
            if (!grown) {
                failure = cannot_open;
                break;
            }
            buffer = grown;
            capacity = grown_capacity;
        }
        ssize_t n = read(fd, buffer + held, capacity - held);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = cannot_open;
        } else if (n == 0) {
            break;
        } else {
            held += size_t(n);
            if (held > bound) {
                *why = UTIL_OPEN_TOO_LARGE;
                failure = cannot_open;
            }
        }
    }
    close(fd);
    if (failure) {
        free(buffer);
        return failure;
    }
    *bytes = buffer;
    *size = held;
    return nullptr;
}

// Copies the export header file in front of the model; a header that cannot
// be had is reported and the model is written alone. 0, or 801 when the
// output cannot be written.
int copy_export_header_file(cat_write_state *ws)
{
    std::string path = export_header_path(ws->opts);
    unsigned char *bytes = nullptr;
    size_t size = 0;
    int why = UTIL_OPEN_OK;
    const char *middle = read_export_header(path, &bytes, &size, &why);
    if (middle) {
        header_warning(middle, path.c_str());
        if (why != UTIL_OPEN_OK)
            progress_warning("Warning: export header %s %s - not read\n", path.c_str(), util_open_refusal(why));
        return 0;
    }
    int r = size && fwrite(bytes, 1, size, ws->output.file) != size ? 801 : 0;
    free(bytes);
    return r;
}

int write_export_header(cat_write_state *ws)
{
    if (!has_start_part(ws->start_part))
        return copy_export_header_file(ws);
    int r = copy_start_part_export_header(ws->start_part, ws->output.file);
    if (r == 1) {
        screen_print("Error: Unable to create export file\n");
        progress_error("Error: Unable to create export file\n");
    } else if (r == 2) {
        header_warning("%s", "         start part isn't an export file\n\n");
    } else if (r >= 3) {
        screen_print("Warning: Unable to create export file\n");
        screen_print("         Created model file instead\n\n");
        progress_warning("Warning: Unable to create export file\n");
        progress_warning("         Created model file instead\n\n");
    }
    return r == 5 ? 801 : 0;
}

// The one block of a work file that holds one.
int copy_one_block(cat_work_file *w, FILE *out, int read_error)
{
    unsigned char block[REC];
    int r = read_cat_work_bytes(block, REC, w);
    if (r != 0)
        return read_error;
    return fwrite(block, 1, REC, out) == REC ? 0 : 801;
}

// Every block of a work file to the output, each given to `patch` first
// with its number from 1 (a patch that fails ends the copy with 806). The
// blocks are read and written many at a time, each as a read of its own
// would give it: a short last block keeps, after its bytes, those of the
// block before it.
template <typename Patch>
int copy_all_blocks(cat_work_file *w, FILE *out, int read_error, Patch patch)
{
    if (!w->file)
        return read_error;
    enum { BLOCKS = 512 };
    std::vector<unsigned char> buffer(size_t(BLOCKS) * REC);
    unsigned char *const data = buffer.data();
    unsigned char last[REC] = {0};
    for (int number = 0;;) {
        const size_t got = fread(data, 1, buffer.size(), w->file);
        const size_t whole = got / REC * REC;
        for (size_t at = 0; at < whole; at += REC)
            if (patch(data + at, ++number) != 0) {
                if (at > 0 && fwrite(data, 1, at, out) != at)
                    return 801;
                return 806;
            }
        if (whole > 0) {
            if (fwrite(data, 1, whole, out) != whole)
                return 801;
            memcpy(last, data + whole - REC, REC);
        }
        if (got == buffer.size())
            continue;
        // Short: the end of the file, or a failed read.
        if (ferror(w->file))
            return read_error;
        if (got > whole) {
            memcpy(last, data + whole, got - whole);
            if (patch(last, ++number) != 0)
                return 806;
            if (fwrite(last, 1, REC, out) != REC)
                return 801;
        }
        return 0;
    }
}

// The DATA section already in the output behind the records just copied:
// the output goes on at its end. 0, or 804 when the records before it did
// not end where it begins.
int pass_data_in_output(cat_write_state *ws, FILE *out)
{
    if (ftello(out) != CAT_DATA_IN_OUTPUT_AT)
        return 804;
    return fseeko(out, CAT_DATA_IN_OUTPUT_AT + ws->data_bytes, SEEK_SET) == 0 ? 0 : 801;
}

// A DATA section in the output ends on a whole block, as a copy of its
// work file would have made it: a short last block keeps, after its bytes,
// those of the block before it (none before it: zeros). 0, or 610.
int close_data_in_output(cat_write_state *ws)
{
    cat_work_file *w = &ws->work[CAT_T3];
    const int64_t size = cat_work_size(w);
    const int64_t short_by = (REC - size % REC) % REC;
    if (short_by > 0) {
        unsigned char rest[REC] = {0};
        if (size >= REC && cat_work_read(w, size - REC, rest, size_t(short_by)) != 0)
            return 610;
        if (cat_work_append(w, rest, size_t(short_by)) != 0)
            return 610;
    }
    ws->data_bytes = cat_work_size(w);
    return 0;
}

int join_cat_work_files(cat_write_state *ws)
{
    FILE *out = ws->output.file;
    if (!out)
        return 801;
    int r = 0;
    if (ws->opts.export_file)
        r = write_export_header(ws);
    auto as_read = [](unsigned char *, int) { return 0; };
    if (r == 0)
        r = copy_all_blocks(&ws->work[CAT_T1], out, 802, as_read);
    if (r == 0)
        r = copy_one_block(&ws->work[CAT_T2], out, 803);
    if (r == 0)
        r = ws->data_in_output ? pass_data_in_output(ws, out) : copy_all_blocks(&ws->work[CAT_T3], out, 804, as_read);
    if (r == 0)
        r = copy_one_block(&ws->work[CAT_T4], out, 805);
    if (r != 0)
        return r;
    static const int k_rows[CAT_CHAIN_ROWS] = {1, 0, 2, 3, 4, 5, 6, 7};
    return copy_all_blocks(&ws->work[CAT_T5], out, 806, [ws](unsigned char *block, int number) {
        for (int row : k_rows)
            if (patch_cat_chain_links(ws, block, number, row) != 0)
                return 806;
        return 0;
    });
}
}  // namespace

int write_cat_final_records(cat_write_state *ws)
{
    const cat_write_options &o = ws->opts;
    int r = 0;
    if (o.draft) {
        if ((o.draw_symbols == 1 || o.draw_symbols == 2 || o.draw_nfigs) && ws->chains[5].last >= 0)
            r = stamp_cat_symbol_counter(ws);
        if (r == 0)
            r = write_cat_dim_std(ws);
        if (r == 0 && want_2d_standard(o))
            r = write_cat_2d_std(ws);
        if (r != 0)
            return r;
    }
    r = write_master_record(ws);
    if (r == 0 && o.override_colour)
        r = write_colour_override(ws);
    if (r != 0)
        return r;
    if (ws->next_index_addr - 1 > CAT_INDEX_LAST_ADDRESS) {
        progress_error(
            "Error: the model's INDEX section would end at double word %d, beyond the last one its "
            "24-bit addresses name (%d): the model cannot hold this many elements\n",
            ws->next_index_addr - 1, CAT_INDEX_LAST_ADDRESS);
        return CAT_INDEX_BEYOND_ADDRESSES;
    }
    if ((r = pad_cat_section(&ws->work[CAT_T3], ws->next_data_addr)) != 0)
        return r;
    if ((r = write_ptr_rec(&ws->work[CAT_T2], ws->next_data_addr, 620)) != 0)
        return r;
    if ((r = pad_cat_section(&ws->work[CAT_T5], ws->next_index_addr)) != 0)
        return r;
    if ((r = write_ptr_rec(&ws->work[CAT_T4], ws->next_index_addr, 640)) != 0)
        return r;
    return write_cat_end_recs(&ws->work[CAT_T5]);
}

int finish_cat_sections(cat_write_state *ws)
{
    int r = write_cat_final_records(ws);
    if (r == 0 && ws->data_in_output)
        r = close_data_in_output(ws);
    if (r == 0)
        r = write_cat_header_records(ws);
    int c = close_cat_work_files(ws);
    return r != 0 ? r : c;
}

int assemble_cat_file(cat_write_state *ws)
{
    int r = reopen_cat_work_files(ws);
    if (r == 0)
        r = join_cat_work_files(ws);
    if (r != 0)
        return r;
    r = close_cat_work_files(ws);
    if (r != 0)
        return r;
    // The model is whole once its work files are joined: it goes under its
    // name even when a work file cannot be removed, which is then reported.
    int removed = remove_cat_work_files(ws);
    ws->model_open = 0;
    if (removed != 0)
        progress_warning("Warning: work files of the model could not all be removed from %s\n",
                         ws->temp_dir ? ws->temp_dir : "");
    r = close_cat_output(ws);
    return r != 0 ? r : removed;
}
