// Bodies of the GCO dump file, one writer and one reader per record kind,
// declared side by side: curves, text, surfaces, topology and drafting (the
// solids are in dump_solid_bodies.h). Each writer writes nothing once the
// writer's status is non-zero; a missing record fails the writer with a
// message. Each reader makes the record of its kind, or answers null after
// a failure, which the reader's status tells.
#ifndef QX_GCO_DUMP_BODIES_H
#define QX_GCO_DUMP_BODIES_H

#include "gco/dump/dump_file.h"

struct point;
struct conic;
struct string;
struct pcurve;
struct comp_crv;
struct plane;
struct cylinder;
struct cone;
struct sphere;
struct torus;
struct vertex;
struct edge;
struct face;
struct brep;
struct text;
struct psurface;
struct generator;
struct tcylinder;
struct srevolution;
struct rsurface;
struct design;
struct drawing;
struct view;
struct espace;
struct detail;
struct ditto;
struct dimension;
struct dimension2;
struct dim2_graphics;
struct dim2_datum;
struct xhatch;
struct view_3d;

// 1 when the record is there and the writer still writes; otherwise fails
// the writer (status -1, one error line naming the kind) and returns 0.
int gco_dump_record_present(gco_file_writer *w, const void *record, const char *kind);

// `made`, or null with the reader failed when it could not be made (or the
// reader had already failed, in which case `made` is released by the
// caller's gco_read_done).
template <typename T>
T *gco_read_made(gco_file_reader *r, T *made)
{
    if (!made)
        gco_read_fail(r, "no memory for a record");
    return made;
}

// The record when its body was read whole; otherwise it is released and
// null is answered, so nothing half read reaches the store.
template <typename T>
T *gco_read_done(gco_file_reader *r, T *record, void (*release)(T **))
{
    if (record && r->status != 0)
        release(&record);
    return record;
}

// The body writer of one record type as a writer of any record, for the
// tables of bodies by type code or primitive kind.
template <typename R, void (*F)(gco_file_writer *, const R *)>
void gco_body_as(gco_file_writer *w, const void *record)
{
    F(w, static_cast<const R *>(record));
}

// Points and curves.
void put_point(gco_file_writer *w, const point *rd);
void *get_point(gco_file_reader *r);
void put_conic(gco_file_writer *w, const conic *rd);
void *get_conic(gco_file_reader *r);
void put_string(gco_file_writer *w, const string *rd);
void *get_string(gco_file_reader *r);
void put_pcurve(gco_file_writer *w, const pcurve *rd);
void *get_pcurve(gco_file_reader *r);
void put_comp_crv(gco_file_writer *w, const comp_crv *rd);
void *get_comp_crv(gco_file_reader *r);
// The text block without the leading 1 (also the old dimension's blocks).
void put_text_body(gco_file_writer *w, const text *rd);
void *get_text_body(gco_file_reader *r);
void put_text(gco_file_writer *w, const text *rd);
void *get_text(gco_file_reader *r);

// Free-form and swept surfaces. A generator of a swept or ruled surface: 1,
// its curve type, the curve's body. A curve of any other type than point,
// conic, string, pcurve and psurface ends the dump with status
// GCO_DUMP_BAD_GENERATOR, and is refused by the reader.
void put_psurface(gco_file_writer *w, const psurface *rd);
void *get_psurface(gco_file_reader *r);
void put_generator(gco_file_writer *w, const generator *rd);
generator *get_generator(gco_file_reader *r);
void put_tcylinder(gco_file_writer *w, const tcylinder *rd);
void *get_tcylinder(gco_file_reader *r);
void put_srevolution(gco_file_writer *w, const srevolution *rd);
void *get_srevolution(gco_file_reader *r);
void put_rsurface(gco_file_writer *w, const rsurface *rd);
void *get_rsurface(gco_file_reader *r);

// Analytic surfaces. The plane's items without the leading 1 are also the
// plane primitive's body (kind 10).
void put_plane_items(gco_file_writer *w, const plane *rd);
plane *get_plane_items(gco_file_reader *r);
void put_plane(gco_file_writer *w, const plane *rd);
void *get_plane(gco_file_reader *r);
void put_cylinder(gco_file_writer *w, const cylinder *rd);
void *get_cylinder(gco_file_reader *r);
void put_cone(gco_file_writer *w, const cone *rd);
void *get_cone(gco_file_reader *r);
void put_sphere(gco_file_writer *w, const sphere *rd);
void *get_sphere(gco_file_reader *r);
void put_torus(gco_file_writer *w, const torus *rd);
void *get_torus(gco_file_reader *r);

// B-rep topology.
void put_vertex(gco_file_writer *w, const vertex *rd);
void *get_vertex(gco_file_reader *r);
void put_edge(gco_file_writer *w, const edge *rd);
void *get_edge(gco_file_reader *r);
void put_face(gco_file_writer *w, const face *rd);
void *get_face(gco_file_reader *r);
void put_brep(gco_file_writer *w, const brep *rd);
void *get_brep(gco_file_reader *r);

// Drafting records. The detail (and group), ditto and 3D view write their
// own form of an absent record; the others fail the writer for one. A
// detail and a group share their body; the reader of each makes the record
// of its own type.
void put_design(gco_file_writer *w, const design *rd);
void *get_design(gco_file_reader *r);
void put_drawing(gco_file_writer *w, const drawing *rd);
void *get_drawing(gco_file_reader *r);
void put_view(gco_file_writer *w, const view *rd);
void *get_view(gco_file_reader *r);
void put_espace(gco_file_writer *w, const espace *rd);
void *get_espace(gco_file_reader *r);
void put_detail(gco_file_writer *w, const detail *rd);
void *get_detail(gco_file_reader *r);
void *get_group(gco_file_reader *r);
void put_ditto(gco_file_writer *w, const ditto *rd);
void *get_ditto(gco_file_reader *r);
void put_xhatch(gco_file_writer *w, const xhatch *rd);
void *get_xhatch(gco_file_reader *r);
void put_view_3d(gco_file_writer *w, const view_3d *rd);
void *get_view_3d(gco_file_reader *r);

// One datum of a dimension (four int32), shared by both dimension records.
void put_dim2_datum(gco_file_writer *w, const dim2_datum *d);
dim2_datum *get_dim2_datum(gco_file_reader *r);

// The older DIMENSION record (type 11).
void put_dimension(gco_file_writer *w, const dimension *rd);
void *get_dimension(gco_file_reader *r);

// The dimension, and one graphics entry of a dimension or cross-hatching
// with the counted list of them (the reader's count to *count).
void put_dimension2(gco_file_writer *w, const dimension2 *rd);
void *get_dimension2(gco_file_reader *r);
void put_dim2_graphics(gco_file_writer *w, const dim2_graphics *g);
dim2_graphics *get_dim2_graphics(gco_file_reader *r);
void put_dim2_graphics_list(gco_file_writer *w, int32_t count, dim2_graphics *const *graphics, const char *what);
dim2_graphics **get_dim2_graphics_list(gco_file_reader *r, int32_t *count, const char *what);

#endif
