// Reading a GCO dump file back into a store, in either form: the item
// readers that mirror the encoders of dump_file.h, and one body reader per
// body writer. Every count, length and id read is checked against the bytes
// left before it is used; the first bad item stops the reading with a
// message that names its byte offset.
#ifndef QX_GCO_DUMP_READ_H
#define QX_GCO_DUMP_READ_H

#include <cstddef>
#include <cstdint>

struct gco_block;
struct gco_data;
struct ogl_fsurf;

// The reader's state over the whole file held in memory.
struct gco_file_reader {
    int32_t form;               // GCO_DUMP_TEXT or GCO_DUMP_BINARY
    const unsigned char *data;  // the file's bytes
    int64_t size;
    int64_t pos;                // next byte to read
    int32_t status;             // 0 while every item was read
    int64_t error_at;           // byte offset of the first bad item
    char message[160];          // what was wrong there
    int32_t absent_record;      // set by a body reader that read the written
                                // form of an absent record (no record made)
};

// Loads the dump file at `path` into `block` (set up by the caller with
// init_gco_block and empty). 0 on success. -1 when the file cannot be read,
// is no dump, is of a newer version, is cut short or holds a bad item: one
// error line names the byte offset, and the block is left empty. Entries of
// types the reader does not know are kept as type 0 and counted in
// *unknown (may be null). A facet block at the end is read and checked
// whole; its surface count goes to *facets (may be null, -1 when the file
// has none) and, when `surfaces` is given, its surfaces to *surfaces (free
// them with free_read_facet_block; null when there are none).
int get_gco_file(const char *path, gco_block *block, int *unknown = nullptr, int *facets = nullptr,
                 ogl_fsurf ***surfaces = nullptr);

// The same from bytes in memory (the fuzz target's entry).
int get_gco_bytes(const unsigned char *data, int64_t size, gco_block *block, int *unknown = nullptr,
                  int *facets = nullptr, ogl_fsurf ***surfaces = nullptr);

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
// The block version (or marker) a body begins with: 1 when it is `want`,
// else fails the reader and answers 0.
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
// A count item: fails the reader (naming `what`) when it is negative or
// more items of `item_bytes` than the bytes left could hold; -1 then.
int32_t gco_get_count(gco_file_reader *r, int item_bytes, const char *what);
// `count` items as a new array (free it); null for a count below 1, and
// null with the reader failed when they are not all there.
int32_t *gco_get_new_ints(gco_file_reader *r, int32_t count, const char *what);
double *gco_get_new_doubles(gco_file_reader *r, int32_t count, const char *what);
// A new zeroed array of `count` items of `size` bytes (at least one item),
// checked against the bytes left first (`item_bytes` each in the file).
void *gco_get_new_block(gco_file_reader *r, int64_t count, size_t size, int item_bytes, const char *what);
// A count followed by that many ids (the writer's id list); the count
// goes to *count.
int32_t *gco_get_id_list(gco_file_reader *r, int32_t *count, const char *what);
// A count followed by two lists of that many ids; answers the count (0
// after a failure, with both lists then null).
int32_t gco_get_parallel_lists(gco_file_reader *r, int32_t **first, int32_t **second, const char *what);

// The facet block after the entries: its opening string, version and
// surface count, then each surface (the mirror of put_facet_surface). The
// count, or -1 after a failure; the surfaces go to *surfaces when given.
int get_facet_block(gco_file_reader *r, ogl_fsurf ***surfaces);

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

// Swept and ruled surfaces, with the generators that hold their curves.
struct generator;
generator *get_generator(gco_file_reader *r);
void *get_tcylinder(gco_file_reader *r);
void *get_srevolution(gco_file_reader *r);
void *get_rsurface(gco_file_reader *r);

// Drafting records. A detail and a group share their body; the reader of
// each makes the record of its own type.
void *get_design(gco_file_reader *r);
void *get_drawing(gco_file_reader *r);
void *get_view(gco_file_reader *r);
void *get_espace(gco_file_reader *r);
void *get_detail(gco_file_reader *r);
void *get_group(gco_file_reader *r);
void *get_ditto(gco_file_reader *r);
void *get_dimension2(gco_file_reader *r);
void *get_xhatch(gco_file_reader *r);
void *get_view_3d(gco_file_reader *r);
struct dim2_graphics;
dim2_graphics *get_dim2_graphics(gco_file_reader *r);
// A counted list of graphics entries (count to *count).
dim2_graphics **get_dim2_graphics_list(gco_file_reader *r, int32_t *count, const char *what);

// Solids, feature history and materials.
void *get_fsol(gco_file_reader *r);
void *get_fsol2(gco_file_reader *r);
void *get_psol(gco_file_reader *r);
void *get_csol(gco_file_reader *r);
void *get_cst(gco_file_reader *r);
void *get_constraint(gco_file_reader *r);
void *get_sketch(gco_file_reader *r);
void *get_expression(gco_file_reader *r);
void *get_material(gco_file_reader *r);

// The parts primitive solids share, and one reader per primitive kind
// (each its feature info first, as written).
struct feature_info;
struct cont_def;
struct plane;
void gco_get_pair(gco_file_reader *r, double *value, char **text);
feature_info *get_feature_info(gco_file_reader *r);
cont_def *get_cont_def(gco_file_reader *r);
// The plane's items without the leading version (kind 10's body).
plane *get_plane_items(gco_file_reader *r);
// The reader of a primitive kind 1 to 31 (null for 14, 15 and others).
gco_body_reader gco_primitive_reader_of(int kind);
void *get_prot(gco_file_reader *r);
void *get_ppipd(gco_file_reader *r);
void *get_prswp(gco_file_reader *r);
void *get_ppipe(gco_file_reader *r);
void *get_plswp(gco_file_reader *r);
void *get_prmd(gco_file_reader *r);
void *get_pclos(gco_file_reader *r);
void *get_pofst(gco_file_reader *r);
void *get_pproj(gco_file_reader *r);
void *get_phole(gco_file_reader *r);
void *get_pslot(gco_file_reader *r);
void *get_pgrve(gco_file_reader *r);
void *get_pchmf(gco_file_reader *r);
void *get_ppock(gco_file_reader *r);
void *get_pboss(gco_file_reader *r);
void *get_ppad(gco_file_reader *r);
void *get_puser(gco_file_reader *r);
void *get_pfill(gco_file_reader *r);
void *get_pdrft(gco_file_reader *r);
void *get_pthck(gco_file_reader *r);
void *get_pshll(gco_file_reader *r);
void *get_pswgd(gco_file_reader *r);
void *get_pinst(gco_file_reader *r);
void *get_ptransf(gco_file_reader *r);
void *get_pvfll(gco_file_reader *r);

#endif
