// The facet block at the end of a GCO dump file: facetted forms of the
// store's faces and surfaces for a viewer that shows the model without
// evaluating its geometry. Its writers and readers are declared side by
// side.
#ifndef QX_GCO_DUMP_FACETS_H
#define QX_GCO_DUMP_FACETS_H

#include <cstdint>

struct gco_block;
struct gco_data;
struct gco_file_reader;
struct gco_file_writer;

// One facet: a planar loop of points of its facetted surface.
struct ogl_facet {
    double normal[3];  // unit normal of the facet's plane
    int32_t nloops;    // loops; one in every facet the system makes
    int32_t *loops;    // per loop: its point count n, then n point indexes
    int32_t face_id;   // gco id of the face (or surface) it was made from
    double *normals;   // unit surface normal per loop point, or null
};

// All facets of one face, surface, facetted solid or pipe.
struct ogl_fsurf {
    int32_t npts;
    int32_t nfacets;
    double *points;  // npts x (x, y, z)
    double *uvpts;   // npts x (u, v)
    ogl_facet *facets;
    int32_t max_pts;
    int32_t max_facets;
    double box[6];
};

// Builds the records of the facet block from the store: 0 with the array
// (freed with free_read_facet_block) and its length, -1 after a message.
typedef int (*ogl_fsurfs_block_builder)(gco_block *store, ogl_fsurf ***surfaces, int *length);

// The builder the dump writer calls. Facetting lives above this library, so
// a program that writes facet blocks installs it at start; without one the
// block is written empty and the dump counts as failed.
extern ogl_fsurfs_block_builder gco_dump_facet_builder;

// The block after the entries: its opening string, version and surface
// count, then each surface. The writer builds the surfaces of `count`
// entries with gco_dump_facet_builder and writes the block even after a
// failure, with what there is (the writer's status then set). The reader
// answers the count, or -1 after a failure; the surfaces go to *surfaces
// when given.
void write_facet_block(gco_file_writer *w, gco_data *entries, int count);
int get_facet_block(gco_file_reader *r, ogl_fsurf ***surfaces);

// Writes one facetted surface of the block; a null surface writes nothing.
// Point indexes are kept in 16 bits: a surface whose loops name a point
// outside its points or above 32767 is refused with a message and the
// writer's status set (the builder splits larger surfaces beforehand).
void put_facet_surface(gco_file_writer *w, const ogl_fsurf *surface);

// Frees the `count` surfaces of a facet block read back from a dump file,
// and the array; clears the pointer.
void free_read_facet_block(ogl_fsurf ***surfaces, int count);

#endif
