// The import primitive of a smart CATIA V4 CSG history: the volume that
// the solid's history element tables link to the primitive (entry word 12
// of the linked local solid) filed as a Volume primitive, not moved by the
// primitive's transforms.
#ifndef QX_CATIA4_READ_CSG_IMPORT_PRIM_H
#define QX_CATIA4_READ_CSG_IMPORT_PRIM_H

struct cat_id_map;
struct gco_block;

// The imported volume's data address: *status 0, or -1 when the tables link
// nothing to the primitive or the linked element names no volume.
void find_import_volume_cat(int primitive, int *volume, int *status);

// Grows the store by the model's element count, then reads the volume as a
// Volume primitive (place 0 from the dispatch). *result the last entry in
// use once the volume step has run; *status 0, or -1.
void rd_import_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12], int place,
                     cat_id_map *ids, gco_block *store, int *result, int *status);

#endif
