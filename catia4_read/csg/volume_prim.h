// The volume primitive of a CATIA V4 CSG history: the volume element its
// kind-14 sub-record's element names (entry word 10), read as a B-rep
// solid and filed as a PRIMSOL of kind Volume whose slot holds the
// BREPSOL's GCO id.
#ifndef QX_CATIA4_READ_CSG_VOLUME_PRIM_H
#define QX_CATIA4_READ_CSG_VOLUME_PRIM_H

struct cat_id_map;
struct gco_block;

enum {
    PSOL_VOLUME = 14,
    CSG_VOLUME_NOT_VOLUME = 3032,  // the referenced element is no volume (reader type 4, 6 or 7)
};

// The primitive's referenced volume (data address) and the 16-bit count at
// bytes 26-27 of its kind-14 sub-record. *status 0, a walk code (1991,
// 1992, 1999) or CSG_VOLUME_NOT_VOLUME.
void read_volume_prim_cat(int primitive, int *volume, int *count, int *status);

// The other members of the same walk, for the surface-based primitives:
// the referenced element (any reader type) and the grid counts nu, nv at
// bytes 24-27; the offset primitive's two distances (bytes 32-47, the
// first negated), the project primitive's direction (bytes 32-55) and
// plane (56-127), all in model form. *status 0, a walk code, 1992 for a
// reference naming nothing, or 1994 (CSG_PRIM_CUT_SHORT) when the
// sub-record ends before the values.
void read_split_prim_cat(int primitive, int *element, int *nu, int *nv, int *status);
void read_offset_prim_cat(int primitive, int *element, unsigned char first[8], unsigned char second[8], int *nu,
                          int *nv, int *status);
void read_project_prim_cat(int primitive, int *element, unsigned char direction[24], unsigned char plane[72], int *nu,
                           int *nv, int *status);

// Reads the volume element into the store (its BREPSOL subordinate, usage
// 'g'), with place != 0 moves it by traspa then trasfc, and appends the
// PRIMSOL (the volume's layer, he_id the CSG solid). *status 0, or -1 with
// no PRIMSOL (entries the volume reader added stay).
void rd_volume_prim_catia(int model, int solid, int volume, const double trasfc[12], const double traspa[12], int place,
                          cat_id_map *ids, gco_block *store, int *status);

#endif
