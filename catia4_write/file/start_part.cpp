// Start part access: finding the model inside the file (behind an export
// header or other items), its header records with the nine chain heads,
// units and model dimension, and reads of its INDEX entries and DATA records
// by address, each checked against the file and the section it lies in.
#include "catia4_write/file/start_part.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/model_file.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {
// The file is addressed in records of 80 bytes. Each section fills whole records and is followed
// by one pointer record, whose first word is the length of the next section; the offsets below
// step from one such word to the next.
enum { REC = 80 };

const unsigned char k_ebcdic_catia[6] = {0xC3, 0xC1, 0xE3, 0xC9, 0xC1, 0x40};

int32_t word_at(const unsigned char *b)
{
    return util_get_be_int(b);
}

// Reads the big-endian word at offset: 0, or the read's failure (a word
// cut short by the end of the file counts as the end).
int read_word(cat_start_part *sp, int64_t offset, int32_t *out)
{
    unsigned char b[4];
    // A word reaching past the end is refused before any read, with the same code as the end of
    // the file; *out is then left as it was.
    if (offset < 0 || offset + 4 > sp->file_size)
        return -1;
    int r = read_start_part_bytes(sp, offset, 4, b);
    if (r == 0)
        *out = word_at(b);
    return r;
}

// A section's length word rounded up to whole records, plus its pointer
// record; none for a length that cannot be one.
bool block_length(int32_t length, int64_t *out)
{
    // Adding 159 rounds up and includes the pointer record in one step: a length of 80 gives 160,
    // 81 gives 240, and 0 still gives the 80 of the pointer record alone.
    if (length < 0)
        return false;
    *out = (int64_t(length) + 159) / REC * REC;
    return true;
}

// The walk over the items of the file to the model in it: 0 with sp->kind
// and the offset of the MODEL section and its block length; else a failure.
int find_start_part_model(cat_start_part *sp, int64_t *offset, int64_t *length)
{
    unsigned char first[8] = {0}, second[8] = {0};
    int64_t at = REC;
    if (read_start_part_bytes(sp, at, 8, first) != 0 || read_start_part_bytes(sp, at + 56, 8, second) != 0)
        return -1;
    // Record 2 identifies an item and record 4 holds the length of its first section, so the walk
    // starts at byte 240. A later item is entered at the same two records.
    at = 3 * REC;
    int32_t word = 0;
    if (read_word(sp, at, &word) != 0)
        return -1;
    bool first_item = true;
    // Each turn moves on by at least one record: the walk ends within the file.
    for (int64_t turns = sp->file_size / REC + 1; turns > 0; --turns) {
        int64_t l = 0;
        if (!block_length(word, &l))
            return -2;
        int kind = sniff_cat_file_kind(first, second);
        if (kind == 1 || kind == 3 || kind == 2) {
            // A model behind other items gets its own kind, which is how
            // copy_start_part_export_header knows that there are bytes in front of it to copy.
            if (first_item)
                sp->kind = kind;
            else
                sp->kind = kind == 1 ? 5 : kind == 3 ? 6 : 0;
            *offset = at + REC;
            *length = l;
            return 0;
        }
        first_item = false;
        // Cleared so that the remaining sections of the same item match no kind and are stepped
        // over; it is filled again only when a new item begins.
        memset(first, 0, sizeof first);
        at += l;
        if (read_word(sp, at, &word) != 0)
            return -1;
        // A length of -1 closes an item. The next record is record 1 of the following item, or a
        // second -1 when there is none, which ends the search with -3.
        if (word == -1) {
            at += REC;
            if (read_word(sp, at, &word) != 0)
                return -1;
            if (word == -1)
                return -3;
            at += REC;
            if (read_start_part_bytes(sp, at, 6, first) != 0)
                return -1;
            at += 2 * REC;
            if (read_word(sp, at, &word) != 0)
                return -1;
        }
    }
    return -2;
}

bool ebcdic_kind(int kind)
{
    return kind == 3 || kind == 6 || kind == 4;
}

bool spool_kind(int kind)
{
    return kind == 2 || kind == 4;
}

// A heap copy of length bytes at offset, or none.
unsigned char *read_copy(cat_start_part *sp, int64_t offset, int64_t length)
{
    // An empty or out-of-file range is refused before memory is requested, so a damaged length
    // cannot cause a huge allocation.
    if (length <= 0 || offset < 0 || offset + length > sp->file_size)
        return nullptr;
    unsigned char *b = static_cast<unsigned char *>(malloc(size_t(length)));
    if (b && read_start_part_bytes(sp, offset, int(length), b) != 0) {
        free(b);
        b = nullptr;
    }
    return b;
}

// Only reports: the header read goes on with the head it took first.
void mismatch(const char *what, int32_t head, int32_t word)
{
    printf("Error %s STP_IRA %d %d\n", what, head, word);
}
}  // namespace

int sniff_cat_file_kind(const unsigned char first[8], const unsigned char second[8])
{
    if (memcmp(first, "CATIA ", 6) == 0)
        return 1;
    if (memcmp(first, k_ebcdic_catia, 6) == 0)
        return 3;
    if (memcmp(first, "      ", 6) == 0) {
        if (memcmp(second, "SPOOL ", 6) == 0)
            return 2;
        // This 5 is not the kind 5 of cat_start_part: find_start_part_model does not take it for a
        // model and walks on to the next item.
        if (memcmp(second, "PROJEC", 6) == 0)
            return 5;
    }
    return 0;
}

int read_start_part_bytes(cat_start_part *sp, int64_t offset, int length, void *buffer)
{
    if (!sp || !sp->file || offset < 0 || length < 0)
        return -2;
    // Every read seeks first, so callers may read in any order and need not keep the file
    // position.
    if (fseeko(sp->file, offset, SEEK_SET) != 0)
        return -2;
    size_t got = fread(buffer, 1, size_t(length), sp->file);
    if (got == size_t(length))
        return 0;
    // The error flag of a stream stays set until cleared. Left standing, it would turn a later
    // plain end of file into a read error.
    if (ferror(sp->file)) {
        clearerr(sp->file);
        return -2;
    }
    bool end = feof(sp->file) != 0;
    clearerr(sp->file);
    return end ? -1 : 0;
}

int locate_start_part_sections(cat_start_part *sp)
{
    int64_t offset = 0, length = 0;
    int r = find_start_part_model(sp, &offset, &length);
    if (r != 0)
        return r;
    // The section begins four records after record 1 of a model: a length word in record 4 at byte
    // 240 puts the section at 320 and model_start at 0.
    sp->model_start = offset - (sp->kind == 2 ? 7 * REC : 4 * REC);
    sp->model_block_length = length;
    sp->data_start = offset + length;
    int32_t word = 0;
    // The sections have to be located in this order, as the length of each stands in the last
    // record of the block before it. A MODEL length of 1000 at offset 320 gives a block of 1120,
    // so DATA starts at 1440 and its length word is at 1360.
    if ((r = read_word(sp, sp->data_start - REC, &word)) != 0)
        return r;
    if (!block_length(word, &sp->data_block_length))
        return -2;
    sp->index_start = sp->data_start + sp->data_block_length;
    if ((r = read_word(sp, sp->index_start - REC, &word)) != 0)
        return r;
    if (!block_length(word, &sp->index_block_length))
        return -2;
    // The INDEX section ends before the end of the file.
    if (sp->index_start + sp->index_block_length - REC > sp->file_size)
        return -1;
    return 0;
}

int read_start_part_header(cat_start_part *sp)
{
    sp->header_count = spool_kind(sp->kind) ? 27 : 25;
    if (!sp->file)
        return 2;
    if (sp->model_start < 0)
        return 4;
    // Headers from an earlier read are released first, so the function can be called again on the
    // same start part.
    free(sp->headers);
    sp->headers = static_cast<unsigned char *>(calloc(size_t(sp->header_count), REC));
    if (!sp->headers)
        return 5;
    for (int i = 0; i < sp->header_count; ++i) {
        int64_t at = sp->model_start + int64_t(i) * REC;
        if (at + REC > sp->file_size || read_start_part_bytes(sp, at, REC, sp->headers + i * REC) != 0) {
            free(sp->headers);
            sp->headers = nullptr;
            return 7 + i;
        }
    }
    // Records 12 to 20 lie within the 25 or 27 just read, so none of these pointers can be null.
    const unsigned char *r12 = get_start_part_record(sp, 12);
    const unsigned char *r13 = get_start_part_record(sp, 13);
    const unsigned char *r14 = get_start_part_record(sp, 14);
    const unsigned char *r15 = get_start_part_record(sp, 15);
    // k counts 4-byte words from 0 within the record: w(r12, 6) is the word at byte 24.
    auto w = [](const unsigned char *rec, int k) { return word_at(rec + 4 * k); };
    sp->heads[0] = w(r12, 6);
    sp->heads[3] = w(r12, 8);
    sp->heads[4] = w(r12, 13);
    sp->heads[5] = w(r12, 17);
    sp->heads[6] = w(r12, 10);
    sp->heads[7] = w(r12, 11);
    sp->heads[2] = w(r13, 2);
    sp->heads[8] = w(r13, 15);
    sp->heads[1] = w(r15, 18);
    // Several heads are stored more than once in the header. The copies are compared and a
    // difference is printed, but the value already in heads stays in use and the read still
    // succeeds.
    if (w(r13, 14) != sp->heads[2])
        mismatch("master work space", sp->heads[2], w(r13, 14));
    if (w(r13, 4) != sp->heads[3] || w(r13, 16) != sp->heads[3])
        printf("Error draft STP_IRA %d %d %d\n", sp->heads[3], w(r13, 4), w(r13, 16));
    if (w(r13, 18) != sp->heads[6])
        mismatch("axis", sp->heads[6], w(r13, 18));
    if (w(r13, 19) != sp->heads[7])
        mismatch("misc 2", sp->heads[7], w(r13, 19));
    if (w(r14, 1) != sp->heads[4])
        mismatch("view", sp->heads[4], w(r14, 1));
    if (w(r14, 5) != sp->heads[5])
        mismatch("set", sp->heads[5], w(r14, 5));
    fflush(stdout);
    const unsigned char *r20 = get_start_part_record(sp, 20);
    // The character set also decides the number form: EBCDIC kinds hold IBM hexadecimal doubles,
    // the others IEEE.
    bool ibm = ebcdic_kind(sp->kind);
    sp->units = ibm ? util_ibm_to_ieee(r20 + 8) : util_get_ieee_double(r20 + 8);
    sp->model_dim = ibm ? util_ibm_to_ieee(r20 + 16) : util_get_ieee_double(r20 + 16);
    sp->model_dim_from_start_part = 1;
    // Other units leave the 0 that open_start_part put into units_code.
    if (std::fabs(sp->units - 1.0) < 1e-7)
        sp->units_code = 1;
    else if (units_are_inches(sp->units, 1e-7))
        sp->units_code = 2;
    return 0;
}

namespace {
// The start part as a model: what the model reader refuses (a damaged
// pointer record, sections past the end of the file) is never copied into
// an output. The reader keeps the opened model's settings in the option
// state; the run's own are put back.
bool start_part_reads_as_model(const char *path)
{
    translator_option_state &o = translator_options;
    const double units = o.units_factor, curve_tol = o.model_curve_tolerance, point_tol = o.model_point_tolerance,
                 dimension = o.model_dimension;
    const int mvs = o.mvs, read_status = o.read_status, warning = o.read_warning_status;
    char title[CAT_TITLE_SIZE] = "";
    // The reader opens the file again by its path, independently of sp->file. Its status is taken
    // before the reset, and the options are put back after it so that neither call leaves a trace
    // in them.
    const int status = open_cat_model("MODEL   ", title, path, 1);
    reset_cat_state();
    o.units_factor = units;
    o.model_curve_tolerance = curve_tol;
    o.model_point_tolerance = point_tol;
    o.model_dimension = dimension;
    o.mvs = mvs;
    o.read_status = read_status;
    o.read_warning_status = warning;
    return status == 0;
}
}  // namespace

int open_start_part(cat_start_part *sp, const char *path, int mvs)
{
    // Closing looks at sp->file and sp->headers, so the struct must be zeroed or previously opened
    // before the first call; uninitialised memory would be closed and freed here.
    close_start_part(sp);
    memset(sp, 0, sizeof *sp);
    if (!path || !path[0])
        return 1;
    struct stat st;
    // Directories and devices are refused, because the bounds checks rely on the size of a regular
    // file.
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return 2;
    sp->file = fopen(path, "rb");
    if (!sp->file)
        return 2;
    sp->file_size = int64_t(st.st_size);
    int r = 0;
    // Each step runs only while the previous ones succeeded. Every failure to locate the sections
    // becomes 3, while the codes of the header read pass through unchanged.
    if (locate_start_part_sections(sp) != 0)
        r = 3;
    if (r == 0)
        r = read_start_part_header(sp);
    if (r == 0 && !start_part_reads_as_model(path))
        r = 3;
    if (r == 0) {
        bool ascii = sp->kind == 1 || sp->kind == 5 || sp->kind == 2;
        bool ebcdic = ebcdic_kind(sp->kind);
        // Texts and numbers are copied without conversion between forms, so an ASCII start part
        // with mvs set, or an EBCDIC one without it, gives 6.
        if ((mvs && ascii) || (!mvs && ebcdic))
            r = 6;
    }
    // The start part has one owner: a start part that failed is closed here.
    if (r != 0)
        close_start_part(sp);
    return r;
}

int close_start_part(cat_start_part *sp)
{
    // Headers are freed even when no file is open, and both pointers are set to null, so a
    // repeated call does no harm and answers 1.
    if (!sp || !sp->file) {
        if (sp) {
            free(sp->headers);
            sp->headers = nullptr;
        }
        return 1;
    }
    fclose(sp->file);
    sp->file = nullptr;
    free(sp->headers);
    sp->headers = nullptr;
    return 0;
}

bool has_start_part(const cat_start_part *sp)
{
    // Both are required: while opening, the file is there before the headers, and the readers
    // below must not run on that half-open state.
    return sp && sp->file && sp->headers;
}

const unsigned char *get_start_part_record(const cat_start_part *sp, int n)
{
    if (!sp || !sp->headers)
        return nullptr;
    // A spool file holds two records more in front of record 1.
    int i = spool_kind(sp->kind) ? n + 1 : n - 1;
    // n is tested apart from i because in a spool file record 0 would map to slot 1, which exists.
    if (n < 1 || i < 0 || i >= sp->header_count)
        return nullptr;
    return sp->headers + i * REC;
}

unsigned char *read_start_part_index_entry(cat_start_part *sp, int32_t address)
{
    if (!has_start_part(sp) || sp->index_start < 0 || address <= 0)
        return nullptr;
    // Addresses are 1-based and count double words: address 1 is the start of the section, address
    // 6 lies 40 bytes in. A tag in the top byte must be removed by the caller, or the address
    // falls outside the section.
    int64_t at = sp->index_start + (int64_t(address) - 1) * 8;
    int64_t end = sp->index_start + sp->index_block_length - REC;
    unsigned char head[40];
    if (at + 40 > end || read_start_part_bytes(sp, at, 40, head) != 0)
        return nullptr;
    // The fixed 40 bytes are read first because only they tell the full length, which is then
    // checked against the section again. The caller releases the copy with free().
    int64_t length = start_part_entry_size(head);
    if (at + length > end)
        return nullptr;
    return read_copy(sp, at, length);
}

int32_t start_part_entry_data_address(const unsigned char *entry)
{
    // The top byte is a tag and is masked off. A null entry gives 0, which the readers refuse as
    // an address, so lookups can be chained without a test in between.
    return entry ? word_at(entry + 20) & 0xFFFFFF : 0;
}

int32_t start_part_entry_next(const unsigned char *entry)
{
    return entry ? word_at(entry + 28) & 0xFFFFFF : 0;
}

int32_t start_part_entry_previous(const unsigned char *entry)
{
    return entry ? word_at(entry + 24) & 0xFFFFFF : 0;
}

void start_part_entry_type(const unsigned char *entry, int *type, int *subtype)
{
    *type = entry ? entry[4] : 0;
    *subtype = entry ? entry[5] : 0;
}

int32_t start_part_entry_after(const unsigned char *entry)
{
    // The entry's own address plus its length, both in double words: an entry at 100 that is 6 dw
    // long is followed by one at 106.
    return entry ? word_at(entry + 36) + util_get_be_short(entry) : 0;
}

int start_part_entry_size(const unsigned char *entry)
{
    if (!entry)
        return 0;
    int count = util_get_be_short(entry + 32);
    // Pointers take 4 bytes each and are rounded up to pairs: 3 of them need 16 bytes, 56 in all.
    // A declared 5 dw (40 bytes) then loses to 56, while a declared 8 dw (64) wins.
    int with_pointers = 40 + (count > 0 ? (count + 1) / 2 * 8 : 0);
    int declared = util_get_be_short(entry) * 8;
    return declared > with_pointers ? declared : with_pointers;
}

unsigned char *ses_read_ptr_entry(cat_start_part *sp, int32_t address, int *size)
{
    int32_t a = address & 0xFFFFFF;
    if (!has_start_part(sp) || sp->data_start < 0 || a <= 0)
        return nullptr;
    int64_t at = sp->data_start + (int64_t(a) - 1) * 8;
    int64_t end = sp->data_start + sp->data_block_length - REC;
    unsigned char head[16];
    if (at + 16 > end || read_start_part_bytes(sp, at, 16, head) != 0)
        return nullptr;
    // The length is in double words and is widened before multiplying so that it cannot overflow.
    // Anything shorter than the 16-byte header is refused, and *size is set only when a record is
    // returned.
    int64_t length = int64_t(word_at(head + 4)) * 8;
    if (length < 16 || at + length > end)
        return nullptr;
    unsigned char *rec = read_copy(sp, at, length);
    if (rec && size)
        *size = int(length);
    return rec;
}

unsigned char *ses_get_model_entry(cat_start_part *sp, int n)
{
    if (!has_start_part(sp) || n < 0 || n > 8)
        return nullptr;
    return read_start_part_index_entry(sp, sp->heads[n] & 0xFFFFFF);
}

unsigned char *ses_get_model_ptrs(cat_start_part *sp, int n, int *size)
{
    unsigned char *entry = ses_get_model_entry(sp, n);
    if (!entry)
        return nullptr;
    // The data address is taken out before the entry is freed; its tag may stay on, since
    // ses_read_ptr_entry masks it.
    int32_t data = word_at(entry + 20);
    free(entry);
    return ses_read_ptr_entry(sp, data, size);
}

void split_ses_ptr(int32_t *word, int *tag)
{
    *tag = *word >> 24;
    *word &= 0xFFFFFF;
}

int copy_start_part_export_header(cat_start_part *sp, FILE *out)
{
    if (!out)
        return 1;
    if (!has_start_part(sp) || (sp->kind != 5 && sp->kind != 6))
        return 2;
    const size_t chunk = 65536;
    unsigned char *buffer = static_cast<unsigned char *>(malloc(chunk));
    if (!buffer)
        return 3;
    int r = 0;
    // Copies up to model_start in pieces of at most 64 KB: 100000 bytes go as 65536 and 34464. The
    // first failure ends the loop, and what was already written stays in out.
    for (int64_t at = 0; r == 0 && at < sp->model_start;) {
        size_t n = sp->model_start - at < int64_t(chunk) ? size_t(sp->model_start - at) : chunk;
        if (read_start_part_bytes(sp, at, int(n), buffer) != 0)
            r = 4;
        else if (fwrite(buffer, 1, n, out) != n)
            r = 5;
        at += int64_t(n);
    }
    free(buffer);
    return r;
}
