// The CATIA V4 face reader: one face element (reader type 6) becomes its
// base surface, the 3D curves of its edges, one EDGE entry per CATIA edge
// holding the edge's u,v curve, the face record with its vertices, and the
// face's name, translucency and mass properties. The volume, skin and face
// passes and the CSG history reader call it once per face.
//
// Every read appends to the store through the reader's store growth, so
// that the store always has room; `gco_ids` maps element numbers to gco ids
// (entry 0 holds minus its size, -1 not read) and an entry read from an
// element keeps the element number in its he_id.
#ifndef QX_CATIA4_READ_SOLIDS_FACE_READER_H
#define QX_CATIA4_READ_SOLIDS_FACE_READER_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;

// The gco id at which the current volume, skin or face began: a curve read
// for an earlier item (its gco id below) is read again, so that each item
// owns its curves. The read pass sets it to 0 at its start.
extern int item_start;

// Face-layer bookkeeping of the solid passes: per face layer a count and a
// list of gco ids (heap, the count long). Cleared at the start of a model.
struct face_geom_layers {
    int counts[256];
    int *lists[256];
};
extern face_geom_layers util_face_geom_lays;
void clear_util_face_geom_lays(void);

// Results of RD_face_CATIA besides 0 (read) and the helpers' codes.
enum {
    FACE_NOT_READ = -100,
    FACE_NO_SURFACE = -4,
    FACE_NO_MEMORY = -5000,
};

// Reads face element jent (description of lmat words, layer lay) for the
// solid whose B-rep record will sit at solid_id. accum: the caller's five
// mass-property sums (volume slot, area, area-weighted x, y, z), filled
// with the option mprops. 0 read; FACE_NOT_READ when the face could not be
// made (what was read stays, free-standing); else a negative failure code
// (entries made so far stay for the caller to clean up from item_start).
int RD_face_CATIA(int model, int jent, int lmat, int lay, int solid_id, cat_id_map *gco_ids, gco_block *store,
                  double accum[5]);

// The face's base surface, element *surface, read into the next entry:
// *surface becomes its gco id. 0; -1 no memory, -3 element information not
// available, -4 description not read, -5 neither plane nor surface, -6 the
// element reader failed.
int util_face_srf(int model, int *surface, int lay, cat_id_map *gco_ids, gco_block *store);

// The 3D curve of an edge, element *curve (its gco id out; an id already
// read for this item is taken as it is). buffer and size: the face's
// description buffer (8-byte words), grown when needed. 0; -11 no element
// information or a composite curve, -12 description not read, -1 the
// element reader failed.
int util_face_crv(int model, int *curve, int lay, double **buffer, int *size, cat_id_map *gco_ids, gco_block *store);

// Edge element jedge as an EDGE entry holding its u,v curve, linked to the
// base surface and the 3D curve (0 none). 0; -9 no element information,
// -10 not an edge, -13 description not read, -1 the element reader failed.
int util_dr_edge(int model, int jedge, int surface_id, int curve_id, int lay, double **buffer, int *size,
                 cat_id_map *gco_ids, gco_block *store);

// A 3D curve for the edge from its u,v curve on the base surface, in the
// next entry. 0 made; 1 none (the edge is degenerate); else the failure of
// the conversion.
int util_create_face_crv(int surface_id, int edge_id, double tol, gco_block *store);

// The next element along the connection chain of edge jedge, from element
// prev (0: from the edge). *ier 0 or 1992 (a pointer missing).
void cisedg(int model, int jedge, int prev, int *next, int *is_edge, int *end, int *ier);

// Sub-record 173 of the element: *flag 0 when it says translucent, else 1.
// *ier 1 for an element number that is not positive, 2 without the
// sub-record.
void get_cat_translucency(int model, int jent, int *flag, int *ier);

#endif
