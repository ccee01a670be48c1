// Dittos: a detail workspace placed by a matrix, kept as a DETAIL entry
// placed by DITTO entries (the default) or exploded into moved copies of
// the detail's elements (offditto).
#ifndef QX_CATIA4_READ_DITTOS_H
#define QX_CATIA4_READ_DITTOS_H

struct cat_id_map;
struct gco_block;

// Forgets the details read and the component state: at the start of every
// model read.
void reset_cat_component_state(void);

// One ditto element of the workspace wsp (0 the master workspace): 0 when
// entries were made, 1 when the ditto made nothing, another value (reported)
// on failure. entmask_copy: the entity mask inside a wanted component;
// draft_count and draft_ids go on to the solid and text readers.
int dr_cat_ditto(int model, int jent, int wsp, const int *entmask_copy, gco_block *store, cat_id_map *ids,
                 int *num_ents, int draft_count, int *draft_ids);
// The detail workspace read once into a DETAIL entry, and the DITTO entry
// of the placement: 0 with the DITTO the last entry, 1 when none was made,
// -1 on failure.
int read_cat_detail(int model, int jent, int enclosing, int wsp, const double placement[12], const int *entmask_copy,
                    gco_block *store, cat_id_map *ids, int *num_ents, int draft_count, int *draft_ids);
// The detail workspace's elements read again and moved by the placement:
// 0, or -1.
int explode_cat_ditto(int model, int wsp, const double placement[12], const int *entmask_copy, gco_block *store,
                      cat_id_map *ids, int *num_ents, int draft_count, int *draft_ids);

// With csg_brep: each CSG solid of the entries from first on takes the B-rep
// solids read for the same element (its he_id) as its list of back-ups, and
// those B-reps become subordinate ('g'), so that only the CSG solid is
// written unless its history fails.
void link_cat_csg_breps(gco_block *store, int first);

// The placement's scale, the length of its first row, with the rows
// divided by it and the translation as it is in matrix; 0 (matrix not
// filled) when that length is 0 or a value is not finite. The dittos of a
// model and those of an assembly or session file are placed so.
double normalise_cat_placement(const double placement[12], double matrix[12]);

#endif
