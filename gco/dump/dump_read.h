// Reading a GCO dump file back into a store, in either form: the item
// readers that mirror the encoders of dump_file.h, and one body reader per
// body writer. Every count, length and id read is checked against the bytes
// left before it is used; the first bad item stops the reading with a
// message that names its byte offset.
#ifndef QX_GCO_DUMP_READ_H
#define QX_GCO_DUMP_READ_H

#include <cstdint>

struct gco_block;
struct gco_data;

// The reader's state over the whole file held in memory.
struct gco_file_reader {
    int32_t form;               // GCO_DUMP_TEXT or GCO_DUMP_BINARY
    const unsigned char *data;  // the file's bytes
    int64_t size;
    int64_t pos;                // next byte to read
    int32_t status;             // 0 while every item was read
    int64_t error_at;           // byte offset of the first bad item
    char message[160];          // what was wrong there
};

// Loads the dump file at `path` into `block` (set up by the caller with
// init_gco_block and empty). 0 on success. -1 when the file cannot be read,
// is no dump, is of a newer version, is cut short or holds a bad item: one
// error line names the byte offset, and the block is left empty. Entries of
// types the reader does not know are kept as type 0 and counted in
// *unknown (may be null); a facet block at the end is not read, its
// surface count goes to *facets (may be null, -1 when the file has none).
int get_gco_file(const char *path, gco_block *block, int *unknown = nullptr, int *facets = nullptr);

// The same from bytes in memory (the fuzz target's entry).
int get_gco_bytes(const unsigned char *data, int64_t size, gco_block *block, int *unknown = nullptr,
                  int *facets = nullptr);

// Item readers: each reads nothing once the status is non-zero and then
// answers 0 (or an empty value).
void gco_read_fail(gco_file_reader *r, const char *what);
int32_t gco_get_int(gco_file_reader *r);
int16_t gco_get_short(gco_file_reader *r);     // a 16-bit signed field
uint16_t gco_get_ushort(gco_file_reader *r);   // a 16-bit mask word
char gco_get_char(gco_file_reader *r);
double gco_get_double(gco_file_reader *r);
// A string item as a new heap text (free it); null after a failure.
char *gco_get_string(gco_file_reader *r);
int32_t gco_get_id(gco_file_reader *r);
void gco_get_point(gco_file_reader *r, double *xyz);
void gco_get_matrix(gco_file_reader *r, double *nine);
void gco_get_double_array(gco_file_reader *r, double *values, int count);
// 1 when `count` items of at least `item_bytes` bytes each (in the binary
// form; one character each in the text form) may still follow, else fails
// the reader naming `what` and answers 0.
int gco_count_fits(gco_file_reader *r, int64_t count, int item_bytes, const char *what);

// Body readers: one per body writer, each making the record of its kind
// (null after a failure, which the reader's status tells).
typedef void *(*gco_body_reader)(gco_file_reader *r);
gco_body_reader gco_body_reader_of(int type);
void *get_point(gco_file_reader *r);
void *get_conic(gco_file_reader *r);
void *get_string(gco_file_reader *r);
// The text block without its leading version (also the old dimension's).
void *get_text_body(gco_file_reader *r);
void *get_text(gco_file_reader *r);
void *get_pcurve(gco_file_reader *r);
void *get_comp_crv(gco_file_reader *r);
void *get_psurface(gco_file_reader *r);
void *get_plane(gco_file_reader *r);
void *get_cylinder(gco_file_reader *r);
void *get_cone(gco_file_reader *r);
void *get_sphere(gco_file_reader *r);
void *get_torus(gco_file_reader *r);
void *get_vertex(gco_file_reader *r);
void *get_edge(gco_file_reader *r);
void *get_face(gco_file_reader *r);
void *get_brep(gco_file_reader *r);
// The body of a kind whose reader is not built yet: fails the reader with
// one "not built yet" line naming the kind.
void *get_body_pending(gco_file_reader *r);

#endif
