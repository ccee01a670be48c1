// What the offset, project and close primitives of a CATIA V4 CSG history
// are built on: a surface (reader type 5), a face (6) or a skin (13) named
// by the primitive's kind-14 sub-record, read into the store, its
// psurfaces tidied, placed by the primitive's transforms, and the PRIMSOL
// that names it filed.
#ifndef QX_CATIA4_READ_CSG_SURFACE_BASE_H
#define QX_CATIA4_READ_CSG_SURFACE_BASE_H

struct cat_id_map;
struct gco_block;

enum {
    CSG_BASE_SURFACE = 5,
    CSG_BASE_FACE = 6,
    CSG_BASE_SKIN = 13,
    PSOL_CLOSE = 11,
    PSOL_OFFSET = 12,
    PSOL_PROJECT = 13,
};

// Results of read_base_surface_entry besides 0.
enum {
    CSG_BASE_NO_DESC = 1,   // the description could not be read
    CSG_BASE_NOT_MADE = 2,  // the entry could not be built from it
};

// Builds element `element` (reader type, subtype, description lmat dw,
// layer), a surface or a plane,
// into the next free entry with the usage given; the id map records it and
// its he_id is the element. 0 with *id set, or a result above.
int read_base_surface_entry(int model, int element, int ptype, int stype, int lmat, int layer, int usage,
                            cat_id_map *ids, gco_block *store, int *id);

// The pole snap (1e-4 model units) of the entry's surface when it is a
// psurface; nothing for any other kind of surface. nu, nv: the grid counts
// of the primitive, for the refit that prim_surf asks for.
void tidy_base_psurface(gco_block *store, int surface, int nu, int nv);

// A face element read as an OPENSOL of one face, or a skin (reader type
// 13) as its solid (usage 'g'): the solid's id, or -1 when the reader
// failed or (a skin passed over) made no solid with a face.
int read_base_face(int model, int element, int lmat, int layer, cat_id_map *ids, gco_block *store);
int read_base_skin(int model, int element, int colour, int defaulted, cat_id_map *ids, gco_block *store);

// For the first face of the solid's first shell, or for each face of it
// with all set: the info line (a format taking the surface's id) and the
// tidy of the face's surface.
void tidy_base_faces(gco_block *store, int solid, int all, const char *line, int nu, int nv);

// The surface of the first face of the solid's first shell (OPENSOL or
// BREPSOL), and that face; -1 when the solid has none.
int base_first_face(const gco_block *store, int solid);
int base_face_surface(const gco_block *store, int face);

// Moves the base by traspa, then trasfc: a surface entry (type 5) as a
// psurface, a face's or skin's solid as a B-rep. 0 or -1.
int place_base(gco_block *store, int type, int base, const double traspa[12], const double trasfc[12]);

// 1 when the 3 x 3 part of the transform mirrors (negative determinant).
int transform_mirrors(const double t[12]);

// Appends the PRIMSOL of the kind holding record (which it then owns):
// usage 'n', the layer given, he_id the CSG solid. 0, or -1 with the
// record left to the caller.
int file_surface_primsol(gco_block *store, int kind, void *record, int layer, int solid);

#endif
