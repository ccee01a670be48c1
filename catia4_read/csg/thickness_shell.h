// Skins, thicknesses, shells and until limits of CATIA V4 smart solids,
// and the division of thicknesses whose constraints carry different
// offsets. A thickness becomes a PRIMSOL of kind 31 (pthck: one offset per
// face), a shell one of kind 26 (pshll: two offsets), each with the faces
// its picks designate; an until limit adds the faces it picks to the
// primitive it limits; a skin primitive stands for a skin read as a B-rep.
#ifndef QX_CATIA4_READ_CSG_THICKNESS_SHELL_H
#define QX_CATIA4_READ_CSG_THICKNESS_SHELL_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;

enum {
    CSG_KIND_SKIN = 3,
    CSG_KIND_SHELL = 29,
    CSG_KIND_UNTIL = 31,
    CSG_KIND_THICKNESS = 33,
};

// The thickness's constraint count from its sub-record 14 (bytes 18-19);
// 0 and *ier 1 without one.
void girsec(int model, int element, int *count, int *ier);
// The count offsets (bytes 32 + 24k), propagation 1 and stacks -1 each;
// offsets 0 and *ier 1 without sub-record 14 or when its count differs.
void girseg(int model, int element, int count, int *propagation, double *offsets, int *stacks, int *ier);
// The shell's first and second offsets (bytes 24 and 32) and pick count
// (bytes 42-43); 1.0, 0.0, 0 and *ier 1 without sub-record 14. a, b, c and
// d are not touched.
void get_cat_shell_values(int model, int element, void *a, double *first, double *second, void *b, int *picks, void *c,
                          void *d, int *ier);

// The skin (data address) the skin primitive stands for and its reader
// type; 35 when the primitive has no pointer. *third 0, *status 0.
void read_skin_prim_cat(int model, int solid, int primitive, int *skin, int *type, int *third, int *status);

// The thickness (data address) into a PRIMSOL at the old count (*gco),
// he_id the thickness: one offset per face its picks found (face k with
// constraint k; faces beyond the constraints with the last offset, with a
// warning). *status 0, the constraint reading's failure (no entry), or -10
// when no pick found a face (the entry stays).
void rd_thickness_catia(int model, int solid, int element, const void *trasfc, const void *traspa, cat_id_map *ids,
                        gco_block *store, int *gco, int *status);
// The shell (data address) into a PRIMSOL at the old count (*gco), he_id
// the solid. *status as for a thickness ("WARNING : shell S unsupported
// non-zero offset2" when the second offset is not 0).
void rd_shell_catia(int model, int solid, int element, const void *trasfc, const void *traspa, cat_id_map *ids,
                    gco_block *store, int *gco, int *status);
// The faces the until limit (data address) picks, appended to the face
// list of the limited primitive's PRIMSOL entry. *status 0, or -10 when no
// pick found a face.
void rd_until_catia(int model, int solid, int element, const void *m1, const void *m2, cat_id_map *ids,
                    gco_block *store, int entry, int *status);

// Splits every thickness of the CSGSOL at csol_id whose constraints carry
// different offsets into one thickness line per distinct offset, each
// with the faces of its offset, right after the thickness's line. *status
// the constraint reading's failure (the division stops), else the last
// copy's result (0 when none was made).
void divide_thickness_gco(gco_block *store, int csol_id, int *status);

#endif
