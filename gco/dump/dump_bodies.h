// Body writers of the GCO dump file, one per record kind. Each writes
// nothing once the writer's status is non-zero; a missing record fails the
// writer with a message.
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
struct dimension2;
struct dim2_graphics;
struct xhatch;
struct view_3d;

// 1 when the record is there and the writer still writes; otherwise fails
// the writer (status -1, one error line naming the kind) and returns 0.
int gco_dump_record_present(gco_file_writer *w, const void *record, const char *kind);

void put_point(gco_file_writer *w, const point *rd);
void put_conic(gco_file_writer *w, const conic *rd);
void put_string(gco_file_writer *w, const string *rd);
void put_pcurve(gco_file_writer *w, const pcurve *rd);
void put_comp_crv(gco_file_writer *w, const comp_crv *rd);
void put_text(gco_file_writer *w, const text *rd);
// The text block without the leading 1 (also the old dimension's blocks).
void put_text_body(gco_file_writer *w, const text *rd);
void put_psurface(gco_file_writer *w, const psurface *rd);
// A generator of a swept or ruled surface: 1, its curve type, the curve's
// body. A curve of any other type than point, conic, string, pcurve and
// psurface ends the dump with status GCO_DUMP_BAD_GENERATOR.
void put_generator(gco_file_writer *w, const generator *rd);
void put_tcylinder(gco_file_writer *w, const tcylinder *rd);
void put_srevolution(gco_file_writer *w, const srevolution *rd);
void put_rsurface(gco_file_writer *w, const rsurface *rd);
void put_plane(gco_file_writer *w, const plane *rd);
// The plane's items without the leading 1 (also the plane primitive's).
void put_plane_items(gco_file_writer *w, const plane *rd);
void put_cylinder(gco_file_writer *w, const cylinder *rd);
void put_cone(gco_file_writer *w, const cone *rd);
void put_sphere(gco_file_writer *w, const sphere *rd);
void put_torus(gco_file_writer *w, const torus *rd);
void put_vertex(gco_file_writer *w, const vertex *rd);
void put_edge(gco_file_writer *w, const edge *rd);
void put_face(gco_file_writer *w, const face *rd);
void put_brep(gco_file_writer *w, const brep *rd);

// 1 when `count` is not negative and its items are there (or none are due);
// otherwise fails the writer with a message naming `what` and returns 0.
int gco_dump_count_ok(gco_file_writer *w, int32_t count, const void *items, const char *what);

// Drafting records. The detail (and group), ditto and 3D view write their
// own form of an absent record; the others fail the writer for one.
void put_design(gco_file_writer *w, const design *rd);
void put_drawing(gco_file_writer *w, const drawing *rd);
void put_view(gco_file_writer *w, const view *rd);
void put_espace(gco_file_writer *w, const espace *rd);
void put_detail(gco_file_writer *w, const detail *rd);
void put_ditto(gco_file_writer *w, const ditto *rd);
void put_dimension2(gco_file_writer *w, const dimension2 *rd);
void put_xhatch(gco_file_writer *w, const xhatch *rd);
void put_view_3d(gco_file_writer *w, const view_3d *rd);
// One graphics entry of a dimension or cross-hatching, and a counted list.
void put_dim2_graphics(gco_file_writer *w, const dim2_graphics *g);
void put_dim2_graphics_list(gco_file_writer *w, int32_t count, dim2_graphics *const *graphics,
                            const char *what);

#endif
