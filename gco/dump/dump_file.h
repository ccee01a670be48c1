// The GCO dump file: a whole store written out of the process for the outside
// converters (to Parasolid, to the viewer format) and for diagnosis, and read
// back into a store. Outside programs read it, so every width, order and
// encoding here is a file format. Each item's encoder is declared beside its
// reader, and the envelope's block writers beside theirs.
//
// The file is a sequence of items in one of two forms. The binary form is one
// continuous stream of big-endian items gathered in 800-byte records; the
// text form writes each item in decimal, joined by commas, in lines of at most
// 80 characters (longer items are cut across lines).
#ifndef QX_GCO_DUMP_FILE_H
#define QX_GCO_DUMP_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct attributes;
struct entity_header;
struct gco_block;
struct gco_data;
struct ogl_fsurf;
struct relations;

enum {
    GCO_DUMP_BINARY = 0,
    GCO_DUMP_TEXT = 1,
    GCO_DUMP_VERSION = 9,
    GCO_DUMP_TEXT_RECORD = 80,
    GCO_DUMP_BINARY_RECORD = 800,
    // Status of a generator whose curve is of a kind the dump cannot write.
    GCO_DUMP_BAD_GENERATOR = 10
};

// The writer's state for the duration of one file. Every encoder and body
// writer does nothing once `status` is non-zero, and sets it on a failed
// write, so the first failure ends the file's content.
struct gco_file_writer {
    int32_t form;  // GCO_DUMP_TEXT or GCO_DUMP_BINARY
    FILE *stream;
    unsigned char record[GCO_DUMP_BINARY_RECORD];
    int32_t record_size;  // 80 text, 800 binary
    int32_t fill;         // bytes in `record` now
    char id_marker;       // '#'
    int32_t status;       // 0 while every write succeeded
};

// The reader's state over the whole file held in memory. Every item reader
// reads nothing once `status` is non-zero and then answers 0 (or an empty
// value); the first bad item stops the reading with a message that names
// its byte offset.
struct gco_file_reader {
    int32_t form;               // GCO_DUMP_TEXT or GCO_DUMP_BINARY
    const unsigned char *data;  // the file's bytes
    int64_t size;
    int64_t pos;            // next byte to read
    int32_t status;         // 0 while every item was read
    int64_t error_at;       // byte offset of the first bad item
    char message[160];      // what was wrong there
    int32_t absent_record;  // set by a body reader that read the written
                            // form of an absent record (no record made)
};

// Writes `count` entries of `entries` to `path` in the text form (form 1) or
// the binary form (any other value). 0 when the file was written completely
// and closed, -1 otherwise (write_status is then set). Entries without a
// header gain a header of type 0 in the store; entries of types the dump
// cannot write are reported, written as type 0 and have that type set in
// the store. Strings are written as they are held: the text form blanks
// carriage returns and line feeds in what it writes, never in the store.
int put_gco_file(const char *path, int form, gco_data *entries, int count);

// The same for a dump that only an outside program of the run reads and
// that is removed after it (the solid converter's input): no final box on
// the screen or in the progress file, since the user gets no such file. A
// failure still sets write_status and says so in the progress file.
int put_gco_temp_file(const char *path, int form, gco_data *entries, int count);

// Loads the dump file at `path` into `block` (set up by the caller with
// init_gco_block and empty). 0 on success. -1 when the file cannot be read,
// is no dump, is of a newer version, is cut short or holds a bad item: one
// error line names the byte offset, and the block is left empty. Entries of
// types the reader does not know are kept as type 0 and counted in
// *unknown (may be null). A facet block at the end is read and checked
// whole; its surface count goes to *facets (may be null, -1 when the file
// has none) and, when `surfaces` is given, its surfaces to *surfaces (free
// them with free_read_facet_block; null when there are none). The header's
// units factor (millimetres per store unit of the run that wrote the file)
// goes to *units (may be null) as it stands.
int get_gco_file(const char *path, gco_block *block, int *unknown = nullptr, int *facets = nullptr,
                 ogl_fsurf ***surfaces = nullptr, double *units = nullptr);

// The same from bytes in memory (the fuzz target's entry).
int get_gco_bytes(const unsigned char *data, int64_t size, gco_block *block, int *unknown = nullptr,
                  int *facets = nullptr, ogl_fsurf ***surfaces = nullptr, double *units = nullptr);

// A diagnostic dump: writes the entries to a new file of the run's temporary
// directory named after `name`, the process id and `extension` (".zym"),
// created exclusively so it never follows a link another user planted.
// Returns the new path (free it), or null when nothing could be written.
char *put_gco_diagnostic_file(const char *name, const char *extension, int form, gco_data *entries, int count);

// 1 when the dump writes a body for this entity type code.
int gco_entity_supported(int type);

// Debug level of the drawing body (PUTGCODEBUG above 20000, less 20000).
extern int gco_dump_debug_level;

// The writer's stream; every item passes through gco_put_bytes.
int open_gco_file(const char *path, int form, gco_file_writer *w);
int close_gco_file(gco_file_writer *w);
void gco_put_bytes(gco_file_writer *w, const void *bytes, int n);
void gco_end_record(gco_file_writer *w);
// Text form only: ends the current line (nothing in the binary form).
void gco_end_text_line(gco_file_writer *w);
// Text form: steps over the separators before an item (line ends, at most
// one comma, line ends again).
void gco_skip_separators(gco_file_reader *r);

// Failures. The reader's first failure names `what` and its offset. The
// writer's count check: 1 when `count` is not negative and its items are
// there (or none are due); otherwise fails the writer with a message naming
// `what` and returns 0. The reader's: 1 when `count` items of at least
// `item_bytes` bytes each (in the binary form; one character each in the
// text form) may still follow, else fails the reader naming `what` and
// answers 0.
void gco_read_fail(gco_file_reader *r, const char *what);
int gco_dump_count_ok(gco_file_writer *w, int32_t count, const void *items, const char *what);
int gco_count_fits(gco_file_reader *r, int64_t count, int item_bytes, const char *what);

// Items, each encoder beside its reader.
void gco_put_int(gco_file_writer *w, int32_t value);
int32_t gco_get_int(gco_file_reader *r);
void gco_put_short(gco_file_writer *w, int16_t value);  // a 16-bit signed field
int16_t gco_get_short(gco_file_reader *r);
void gco_put_ushort(gco_file_writer *w, uint16_t value);  // a 16-bit mask word
uint16_t gco_get_ushort(gco_file_reader *r);
void gco_put_char(gco_file_writer *w, char value);
char gco_get_char(gco_file_reader *r);
void gco_put_double(gco_file_writer *w, double value);
double gco_get_double(gco_file_reader *r);
void gco_put_string(gco_file_writer *w, const char *text);  // null writes ""
// A string item as a new heap text (free it); null after a failure.
char *gco_get_string(gco_file_reader *r);
void gco_put_id(gco_file_writer *w, int32_t id);
int32_t gco_get_id(gco_file_reader *r);

// Shared item groups: count doubles; three doubles; nine doubles row by
// row; a 16-bit count and that many points.
void gco_put_double_array(gco_file_writer *w, const double *values, int count);
void gco_get_double_array(gco_file_reader *r, double *values, int count);
void gco_put_point(gco_file_writer *w, const double *xyz);
void gco_get_point(gco_file_reader *r, double *xyz);
void gco_put_matrix(gco_file_writer *w, const double *nine);
void gco_get_matrix(gco_file_reader *r, double *nine);
void gco_put_point_list(gco_file_writer *w, int16_t count, const double *points);

// count int32 items; a null array with a positive count fails the writer.
void gco_put_int_array(gco_file_writer *w, const int32_t *values, int count);
// A count item: fails the reader (naming `what`) when it is negative or
// more items of `item_bytes` than the bytes left could hold; -1 then.
int32_t gco_get_count(gco_file_reader *r, int item_bytes, const char *what);
// A new zeroed array of `count` items of `size` bytes (at least one item),
// checked against the bytes left first (`item_bytes` each in the file).
void *gco_get_new_block(gco_file_reader *r, int64_t count, size_t size, int item_bytes, const char *what);
// `count` items as a new array (free it); null for a count below 1, and
// null with the reader failed when they are not all there.
int32_t *gco_get_new_ints(gco_file_reader *r, int32_t count, const char *what);
double *gco_get_new_doubles(gco_file_reader *r, int32_t count, const char *what);
// `count` int32 items into `out`, checked against the bytes left first;
// false after a failure.
bool gco_get_int_vector(gco_file_reader *r, int64_t count, std::vector<int32_t> &out, const char *what);
// The sum of a list of counts read at byte `at` (a solid's faces per
// shell, a face's edges per domain) into *sum: fails the reader at `at`
// naming `what` when one is negative or the sum passes INT32_MAX, since the
// record's users add them up in an int to size and walk the list after it.
bool gco_counts_sum(gco_file_reader *r, const std::vector<int32_t> &counts, int64_t at, int64_t *sum, const char *what);

// A list of ids: the count, then the ids. A negative count or missing ids
// fail the writer; the reader's count goes to *count.
void gco_put_id_list(gco_file_writer *w, int32_t count, const int32_t *ids, const char *what);
int32_t *gco_get_id_list(gco_file_reader *r, int32_t *count, const char *what);
// A count followed by two lists of that many ids; answers the count (0
// after a failure, with both lists then null).
int32_t gco_get_parallel_lists(gco_file_reader *r, int32_t **first, int32_t **second, const char *what);

// Looking ahead as a reader. The block version (or marker) a body begins
// with: 1 when it is `want`, else fails the reader and answers 0.
int gco_get_version(gco_file_reader *r, int32_t want);
// 1 with the value when an int32 item is next, without moving on or
// failing the reader; 0 otherwise.
int gco_peek_int(const gco_file_reader *r, int32_t *value);
// For a record whose absent form is nothing at all: 1 when its body begins
// here with `first` (nothing read yet); otherwise the record is marked
// absent and 0 answered.
int gco_record_follows(gco_file_reader *r, int32_t first);
// 1 when the next item is -1, the written form of an absent record or
// part in place of its first item; it is then read.
int gco_get_absent_form(gco_file_reader *r);
// 1 when the facet block's opening string is next.
int gco_facet_block_next(const gco_file_reader *r);

// The envelope of an entry after its id and he_id, tg_id: its header
// block (2), relations block (10) and attributes block (1). A writer takes
// the store's part (null relations or attributes write an empty block);
// a reader answers a new part, null for an empty block or after a failure.
void put_header_block(gco_file_writer *w, const entity_header *h);
entity_header *get_header_block(gco_file_reader *r);
void put_relations_block(gco_file_writer *w, const relations *r);
relations *get_relations_block(gco_file_reader *r);
void put_attributes_block(gco_file_writer *w, const attributes *list);
attributes *get_attributes_block(gco_file_reader *r);

// Bodies: one writer and one reader per supported type code. A writer takes
// the entity record and fails (status -1, with a message) for a null one; a
// reader makes the record of its kind (null after a failure, which the
// reader's status tells, or for the written form of an absent record).
typedef void (*gco_body_writer)(gco_file_writer *w, const void *record);
typedef void *(*gco_body_reader)(gco_file_reader *r);
gco_body_writer gco_body_writer_of(int type);
gco_body_reader gco_body_reader_of(int type);

#endif
