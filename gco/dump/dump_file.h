// The GCO dump file: a whole store written out of the process for the outside
// converters (to Parasolid, to the viewer format) and for diagnosis. Outside
// programs read it, so every width, order and encoding here is a file format.
//
// The file is a sequence of items in one of two forms. The binary form is one
// continuous stream of big-endian items gathered in 800-byte records; the
// text form writes each item in decimal, joined by commas, in lines of at most
// 80 characters (longer items are cut across lines).
#ifndef QX_GCO_DUMP_FILE_H
#define QX_GCO_DUMP_FILE_H

#include <cstdint>
#include <cstdio>

struct gco_data;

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
    int32_t form;                  // GCO_DUMP_TEXT or GCO_DUMP_BINARY
    FILE *stream;
    unsigned char record[GCO_DUMP_BINARY_RECORD];
    int32_t record_size;           // 80 text, 800 binary
    int32_t fill;                  // bytes in `record` now
    char id_marker;                // '#'
    int32_t status;                // 0 while every write succeeded
};

// Writes `count` entries of `entries` to `path` in the text form (form 1) or
// the binary form (any other value). 0 when the file was written completely
// and closed, -1 otherwise (write_status is then set). Entries without a
// header gain a header of type 0 in the store; entries of types the dump
// cannot write are reported, written as type 0 and have that type set in
// the store. Strings are written as they are held: the text form blanks
// carriage returns and line feeds in what it writes, never in the store.
int put_gco_file(const char *path, int form, gco_data *entries, int count);

// A diagnostic dump: writes the entries to a new file of the run's temporary
// directory named after `name`, the process id and `extension` (".zym"),
// created exclusively so it never follows a link another user planted.
// Returns the new path (free it), or null when nothing could be written.
char *put_gco_diagnostic_file(const char *name, const char *extension, int form,
                              gco_data *entries, int count);

// 1 when the dump writes a body for this entity type code.
int gco_entity_supported(int type);

// Debug level of the drawing body (PUTGCODEBUG above 20000, less 20000).
extern int gco_dump_debug_level;

// Encoders (every item passes through gco_put_bytes).
int open_gco_file(const char *path, int form, gco_file_writer *w);
int close_gco_file(gco_file_writer *w);
void gco_put_bytes(gco_file_writer *w, const void *bytes, int n);
void gco_end_record(gco_file_writer *w);
void gco_put_int(gco_file_writer *w, int32_t value);
void gco_put_short(gco_file_writer *w, int16_t value);    // a 16-bit signed field
void gco_put_ushort(gco_file_writer *w, uint16_t value);  // a 16-bit mask word
void gco_put_char(gco_file_writer *w, char value);
void gco_put_double(gco_file_writer *w, double value);
void gco_put_string(gco_file_writer *w, const char *text);  // null writes ""
void gco_put_id(gco_file_writer *w, int32_t id);
// Text form only: ends the current line (nothing in the binary form).
void gco_end_text_line(gco_file_writer *w);

// Shared item groups: three doubles; nine doubles row by row; a 16-bit
// count and that many points.
void gco_put_point(gco_file_writer *w, const double *xyz);
void gco_put_matrix(gco_file_writer *w, const double *nine);
void gco_put_point_list(gco_file_writer *w, int16_t count, const double *points);
// count int32 items; a null array with a positive count fails the writer.
void gco_put_int_array(gco_file_writer *w, const int32_t *values, int count);
void gco_put_double_array(gco_file_writer *w, const double *values, int count);

// Body writers: one per supported type code, each taking the entity record.
// A null record fails the writer (status -1) with a message.
typedef void (*gco_body_writer)(gco_file_writer *w, const void *record);
gco_body_writer gco_body_writer_of(int type);

#endif
