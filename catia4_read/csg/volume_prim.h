// The volume primitive of a CATIA V4 CSG history: the volume element its
// kind-14 sub-record's element names (entry word 10), read as a B-rep
// solid and filed as a PRIMSOL of kind Volume whose slot holds the
// BREPSOL's GCO id.
#ifndef QX_CATIA4_READ_CSG_VOLUME_PRIM_H
#define QX_CATIA4_READ_CSG_VOLUME_PRIM_H

struct gco_block;

enum {
    PSOL_VOLUME = 14,
    CSG_VOLUME_NOT_VOLUME = 3032,  // the referenced element is no volume (reader type 4, 6 or 7)
};

// The primitive's referenced volume (data address) and the 16-bit count at
// bytes 26-27 of its kind-14 sub-record. *status 0, a walk code (1991,
// 1992, 1999) or CSG_VOLUME_NOT_VOLUME.
void read_volume_prim_cat(int primitive, int *volume, int *count, int *status);

// Reads the volume element into the store (its BREPSOL subordinate, usage
// 'g'), with place != 0 moves it by traspa then trasfc, and appends the
// PRIMSOL (the volume's layer, he_id the CSG solid). *status 0, or -1 with
// no PRIMSOL (entries the volume reader added stay).
void rd_volume_prim_catia(int model, int solid, int volume, const double trasfc[12], const double traspa[12], int place,
                          int *ids, gco_block *store, int *status);

#endif
