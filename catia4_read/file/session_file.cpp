// Positioned reads of a CATIA V4 session file. A session file is laid out
// like a model file, but its blocks are read here record by record, not
// through the model access layer, so that a model can be opened while the
// session's structure is being collected.
#include "catia4_read/file/session_file.h"

#include "catia4_read/file/byte_order.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Finds the n-th model or session block by following pointer records, notes where its DATA and
// INDEX sections start, and then hands out single entries as heap copies. One static
// session_access carries the stream, offsets and master pointers between calls, so a block must be
// opened before entries are asked for, and only one can be current. Pointers inside the sections
// count 8-byte units from 1, while the sections themselves are laid out in whole 80-byte records.
enum { RECORD = 80, SESSION_HEADER_RECORDS = 27, MODEL_HEADER_RECORDS = 25, TRACE_LEVEL = 30 };

// Owns the stream and the header buffer through raw pointers without a destructor, so both must be
// released before the struct is overwritten. data_start and index_start are file offsets of the
// first data byte, past the section's pointer record.
struct session_access {
    FILE *file = nullptr;
    int kind = 0;
    long header_offset = 0;
    int header_count = 0;
    unsigned char *header = nullptr;  // header_count records
    long data_start = 0, index_start = 0;
    long data_length = 0, index_length = 0;
    int32_t ira[SES_IRA_SIZE] = {0};
};
session_access g_session;

bool tracing(void)
{
    return translator_options.debug_level == TRACE_LEVEL;
}

// Rounds up to whole records and adds one for a pointer record, so a section's data offset plus
// this value is the next section's data offset. A length of 1000 gives 1120: 13 records of data
// and one pointer record. Length 0 gives 80.
long rounded(long length)
{
    return (length + 159) / RECORD * RECORD;
}

// A failed read also sets *value to -1, which is a meaningful stored value too, so callers must
// test the return code before looking at the value.
int read_word(long offset, long *value)
{
    unsigned char w[4];
    const int r = ses_read_cat_file(offset, 4, w);
    *value = r == 0 ? (long)util_get_be_int(w) : -1;
    return r;
}

// Compares exactly six bytes because the file's fields have no terminator; shorter words must be
// padded with blanks to six.
bool same6(const unsigned char *x, const char *y)
{
    return memcmp(x, y, 6) == 0;
}

// The pointer record 80 bytes before a section's data gives its rounded length.
int ses_get_block_length(long data_offset, long *length)
{
    long l = 0;
    const int r = read_word(data_offset - RECORD, &l);
    if (tracing())
        printf("ses_get_block_length %ld %ld %d\n", data_offset, l, r);
    // A negative stored length marks no section here. It is reported as -2, and *length is left
    // untouched.
    if (r != 0 || l < 0)
        return r != 0 ? r : -2;
    *length = rounded(l);
    return 0;
}

// The offset of block n's MODEL data and its rounded MODEL length.
int find_model_block(int n, long *offset, long *length)
{
    unsigned char a[8], b[8], c[8];
    if (ses_read_cat_file(80, 8, a) || ses_read_cat_file(136, 8, b) || ses_read_cat_file(320, 8, c))
        return -1;
    // The first block's header starts at offset 0 and its first pointer record is at 240. Later
    // blocks keep the same distance between header and pointer record.
    long position = 240, l = 0;
    if (read_word(position, &l) != 0)
        return -2;
    int models = 1;
    bool first = true;
    const long size_bound = 1L << 40;
    for (int guard = 0; guard < 1000000; ++guard) {
        const long r = rounded(l);
        const int kind = classify_cat_block(a, b, c);
        if (tracing())
            printf("find_model_block 1 %ld %ld %.8s\n", position, l, (const char *)a);
        if (models == n && (kind == 1 || kind == 3 || kind == 5)) {
            // Kinds 1 and 3 are recorded as 2 and 4 when the block is not the first in the file,
            // so the kind kept in g_session can differ from what classify_cat_block returned.
            int stored = kind;
            if (!first && kind == 1)
                stored = 2;
            if (!first && kind == 3)
                stored = 4;
            g_session.kind = stored;
            *offset = position + RECORD;
            *length = r;
            if (tracing())
                printf("found_model_block %ld\n", *offset);
            return 0;
        }
        // The label belongs only to the section just passed. Without clearing it, the block's
        // following sections would be classified as models too. It also zeroes the two bytes that
        // the later 6-byte read does not fill.
        memset(a, 0, sizeof a);
        // With negative lengths refused, every step moves forward by at least 80 bytes.
        if (l < 0 || r > size_bound)
            return 7;
        position += r;
        if (read_word(position, &l) != 0)
            return 7;
        // A stored -1 ends a block. If it lies at E, the next header starts at E + 80, its label
        // is at E + 160 and its first pointer record at E + 320. Another -1 at E + 80 means that
        // no block follows.
        if (l == -1) {
            position += RECORD;
            long next = 0;
            if (read_word(position, &next) != 0 || next == -1)
                return -3;
            position += RECORD;
            if (ses_read_cat_file(position, 6, a) != 0)
                return 7;
            position += 2 * RECORD;
            if (read_word(position, &l) != 0)
                return 7;
            first = false;
            // Only the label in a is read anew; b and c are still those of the first block, so a
            // MODSES found there also governs how later blocks are classified.
            const int next_kind = classify_cat_block(a, b, c);
            if (next_kind == 1 || next_kind == 3 || next_kind == 5)
                ++models;
        }
    }
    return 7;
}

// Reads the header into a new buffer and replaces the old one only when every record has arrived,
// so a failure leaves the previous header and ira as they were. Failures return 7 or more, which
// keeps them apart from the 2 and 3 of ses_open_block.
int ses_read_header(void)
{
    const int count = g_session.kind == SES_BLOCK_SESSION ? SESSION_HEADER_RECORDS : MODEL_HEADER_RECORDS;
    unsigned char *records = static_cast<unsigned char *>(malloc(size_t(count) * RECORD));
    if (!records)
        return 7;
    for (int i = 0; i < count; ++i)
        if (ses_read_cat_file(g_session.header_offset + long(i) * RECORD, RECORD, records + i * RECORD) != 0) {
            free(records);
            return 7 + i;
        }
    free(g_session.header);
    g_session.header = records;
    g_session.header_count = count;
    // Record n of a session block is its (n + 2)-th record.
    const int base = g_session.kind == SES_BLOCK_SESSION ? 1 : -1;
    // Record 12 is at index 13 in a session header and at index 11 otherwise. The highest record
    // used, 15, is at index 16 or 14, inside the 27 or 25 records read.
    auto word = [&](int record, int byte) { return util_get_be_int(records + (record + base) * RECORD + byte); };
    int32_t *ira = g_session.ira;
    ira[0] = word(12, 24);
    ira[3] = word(12, 32);
    ira[4] = word(12, 52);
    ira[5] = word(12, 68);
    ira[6] = word(12, 40);
    ira[7] = word(12, 44);
    ira[2] = word(13, 8);
    ira[8] = word(13, 60);
    ira[9] = word(15, 40);
    ira[1] = word(15, 72);
    // The header holds second copies of several pointers. A mismatch is only printed; the value
    // already stored in ira stays in use and the read still succeeds.
    if (word(13, 56) != ira[2])
        printf("Error master work space SES_IRA %d %d\n", ira[2], word(13, 56));
    if (word(13, 16) != ira[3] || word(13, 64) != ira[3])
        printf("Error draft SES_IRA %d %d %d\n", ira[3], word(13, 16), word(13, 64));
    if (word(13, 72) != ira[6])
        printf("Error axis SES_IRA %d %d %d\n", ira[6], word(13, 72), 0);
    if (word(13, 76) != ira[7])
        printf("Error misc 2 SES_IRA %d %d %d\n", ira[7], word(13, 76), 0);
    if (word(14, 4) != ira[4])
        printf("Error view SES_IRA %d %d %d\n", ira[4], word(14, 4), 0);
    if (word(14, 20) != ira[5])
        printf("Error set SES_IRA %d %d %d\n", ira[5], word(14, 20), 0);
    return 0;
}

// A buffer of n bytes at offset inside [start, start + length). The rounded
// section lengths count the section's pointer record, so callers pass the
// data area alone (rounded length - 80): the end-of-block record after the
// INDEX is never read as an entry.
unsigned char *read_inside(long start, long length, long offset, long n)
{
    // Testing n > length first keeps length - n from going negative, and comparing differences
    // avoids overflow in offset + n. With length 160, an entry 100 bytes in may have 60 bytes but
    // not 61.
    if (n <= 0 || offset < start || n > length || offset - start > length - n)
        return nullptr;
    unsigned char *b = static_cast<unsigned char *>(malloc(size_t(n)));
    if (b && ses_read_cat_file(offset, n, b) != 0) {
        free(b);
        return nullptr;
    }
    return b;
}
}  // namespace

// The label in a must be one of the four known forms before b and c count at all. The order of the
// tests matters: a blank label with PROJEC is an export even when c is MODSES, whereas a CATIA
// label with MODSES falls through to the session case.
int classify_cat_block(const unsigned char *a, const unsigned char *b, const unsigned char *c)
{
    static const char ebcdic_catia[6] = {'\xC3', '\xC1', '\xE3', '\xC9', '\xC1', '\x40'};
    static const char ebcdic_blanks[6] = {'\x40', '\x40', '\x40', '\x40', '\x40', '\x40'};
    int kind = SES_BLOCK_NONE;
    const bool ascii_catia = same6(a, "CATIA "), mvs_catia = memcmp(a, ebcdic_catia, 6) == 0;
    const bool ascii_blank = same6(a, "      "), mvs_blank = memcmp(a, ebcdic_blanks, 6) == 0;
    if (ascii_catia || mvs_catia || ascii_blank || mvs_blank) {
        const bool modses = same6(c, "MODSES");
        if (ascii_catia && !modses)
            kind = SES_BLOCK_MODEL;
        else if (mvs_catia && !modses)
            kind = SES_BLOCK_MVS_MODEL;
        else if (ascii_blank && modses && same6(b, "SPOOL "))
            kind = SES_BLOCK_SESSION;
        else if (ascii_blank && same6(b, "PROJEC"))
            kind = SES_BLOCK_EXPORT;
        else if (modses)
            kind = SES_BLOCK_SESSION;
    }
    // The environment setting overrides whatever was detected, including no kind at all; an
    // unrecognised value changes nothing.
    const char *forced = getenv("KOV_CATIA_FILE_TYPE");
    if (forced) {
        if (strcmp(forced, "model") == 0)
            kind = SES_BLOCK_MODEL;
        else if (strcmp(forced, "mvs_model") == 0)
            kind = SES_BLOCK_MVS_MODEL;
        else if (strcmp(forced, "session") == 0)
            kind = SES_BLOCK_SESSION;
        else if (strcmp(forced, "export") == 0)
            kind = SES_BLOCK_EXPORT;
    }
    return kind;
}

// Each read seeks from the start of the file, so calls do not depend on each other's position.
// Returns 0 only when all n bytes arrived, -1 at end of file and -2 for other failures; after a
// short read the buffer may be partly filled.
int ses_read_cat_file(long offset, long n, unsigned char *buffer)
{
    if (tracing())
        printf("ses_read_cat_file 0 addr %ld nbytes %ld\n", offset, n);
    if (!g_session.file || offset < 0 || n < 0 || fseek(g_session.file, offset, SEEK_SET) != 0)
        return -2;
    const size_t got = fread(buffer, 1, size_t(n), g_session.file);
    if (got != size_t(n)) {
        const int r = ferror(g_session.file) ? -2 : -1;
        if (tracing())
            printf(r == -1 ? "ses_read_cat_file 3 end of file %d\n" : "ses_read_cat_file 4 file error %d\n", r);
        // A lingering error flag would make a later plain end of file look like a file error. The
        // flag has to be tested before it is cleared.
        clearerr(g_session.file);
        return r;
    }
    if (tracing())
        for (long i = 0; i < n; ++i)
            printf("ses_read_cat_file 5 byte %ld %d %c\n", i, buffer[i], isprint(buffer[i]) ? buffer[i] : '.');
    return 0;
}

// The path is used only when no stream is held, so another block of the same file can be opened by
// number; changing files needs close_cat_session first. Returns 2 when the file cannot be opened,
// 3 when the sections cannot be located, else the result of ses_read_header.
int ses_open_block(const char *path, int n)
{
    if (!g_session.file) {
        g_session.file = fopen(path, "rb");
        if (!g_session.file)
            return 2;
    }
    long model_offset = 0, model_length = 0;
    if (find_model_block(n, &model_offset, &model_length) != 0)
        return 3;
    // The MODEL data begins 320 bytes into the block: 240 to the pointer record and 80 for that
    // record.
    g_session.header_offset = model_offset - 320;
    long position = model_offset + model_length;
    // A session block has one more section between MODEL and DATA; it is measured only to step
    // over it.
    if (g_session.kind == SES_BLOCK_SESSION) {
        long extra = 0;
        if (ses_get_block_length(position, &extra) != 0)
            return 3;
        position += extra;
    }
    g_session.data_start = position;
    if (ses_get_block_length(position, &g_session.data_length) != 0)
        return 3;
    g_session.index_start = position + g_session.data_length;
    if (ses_get_block_length(g_session.index_start, &g_session.index_length) != 0)
        return 3;
    if (tracing()) {
        printf("data block length %ld %ld\n", g_session.data_start, g_session.data_length);
        printf("index block length %ld %ld\n", g_session.index_start, g_session.index_length);
    }
    const int r = ses_read_header();
    // Tracing covers just the opening of a block. This changes the program-wide option, and the
    // early returns above leave it set.
    if (translator_options.debug_level == TRACE_LEVEL)
        translator_options.debug_level = 0;
    return r;
}

// Returns 1 only for a session block. A file that opens properly as another kind gives 0 without a
// message.
int open_cat_session(const char *path)
{
    const int r = ses_open_block(path, 1);
    if (r == 2 || r == 3 || r >= 7) {
        const char *what = r == 2 ? "failed to open" : r == 3 ? "failed to read" : "reading";
        const char *word = r >= 7 ? "Error reading CATIA session %s\n" : nullptr;
        if (word) {
            screen_print("\nError reading CATIA session %s\n", path);
            screen_print("\n");
            progress_error("Error reading CATIA session %s\n", path);
        } else {
            screen_print("\nError %s CATIA session %s\n", what, path);
            screen_print("\n");
            progress_error("Error %s CATIA session %s\n", what, path);
        }
        return 0;
    }
    return g_session.kind == SES_BLOCK_SESSION ? 1 : 0;
}

// May be called with nothing open, in which case it returns 1. Entry buffers already handed out
// belong to their callers and stay valid.
int close_cat_session(void)
{
    free(g_session.header);
    const bool was_open = g_session.file != nullptr;
    if (g_session.file)
        fclose(g_session.file);
    g_session = session_access();
    return was_open ? 0 : 1;
}

int ses_block_kind(void)
{
    return g_session.kind;
}

// Points into the shared state: the values change when another block is opened and become 0 on
// close.
const int32_t *ses_ira(void)
{
    return g_session.ira;
}

// This is the rounded length, 80 bytes more than the INDEX data area, as it counts one pointer
// record.
long ses_index_length(void)
{
    return g_session.index_length;
}

long ses_data_length(void)
{
    return g_session.data_length;
}

// Only the low 24 bits of p address the entry: 0x01000003 means unit 3, 16 bytes into DATA. The
// caller frees the result and must test it for null, since *bytes may be set even when the entry
// is refused.
unsigned char *ses_read_ptr_entry(long p, long *bytes)
{
    const long offset = g_session.data_start + ((p & 0xFFFFFF) - 1) * 8;
    unsigned char head[8];
    if ((p & 0xFFFFFF) < 1 || ses_read_cat_file(offset, 8, head) != 0)
        return nullptr;
    // The entry's second word is its whole length in 8-byte units, so 5 means 40 bytes. Zero or
    // negative lengths are refused by read_inside.
    const long n = 8L * util_get_be_int(head + 4);
    *bytes = n;
    return read_inside(g_session.data_start, g_session.data_length - RECORD, offset, n);
}

unsigned char *ses_read_model_entry(long p, long *bytes)
{
    const long offset = g_session.index_start + (p - 1) * 8;
    unsigned char head[40];
    if (p < 1 || ses_read_cat_file(offset, 40, head) != 0)
        return nullptr;
    // Byte 33 counts 4-byte words after the fixed 40 bytes, padded to an even number: 3 gives 40 +
    // 16 = 56 bytes, and 0 gives 40.
    const long n = 40 + (long(head[33]) + 1) / 2 * 8;
    *bytes = n;
    return read_inside(g_session.index_start, g_session.index_length - RECORD, offset, n);
}

// Here i is a position in ira, not a pointer. A slot holding 0, as all do before a block is
// opened, gives null.
unsigned char *ses_get_model_entry(int i, long *bytes)
{
    if (i < 0 || i >= SES_IRA_SIZE)
        return nullptr;
    return ses_read_model_entry(g_session.ira[i], bytes);
}
