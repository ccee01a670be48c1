// Readers of the basic CSG primitives of a CATIA V4 solid's history:
// parallelepipeds, spheres, cylinders, cones and tori. Each finds the
// primitive's kind-14 sub-record (in the primitive's own DATA record or,
// through INDEX pointer 11, in a history element after it), places its
// points and directions by the primitive's transform trasfc (images of the
// x, y and z axes, then the translation) and appends one PRIMSOL entry on
// the CSG solid's layer, its he_id the solid's CATIA id. Status 0, a walk
// code (1991, 1992, 1999), CSG_PRIM_CUT_SHORT or CSG_PRIM_BAD_VALUES with
// the reader's error line, or -1 when the store cannot take the entry.
#ifndef QX_CATIA4_READ_CSG_BASIC_PRIMITIVES_H
#define QX_CATIA4_READ_CSG_BASIC_PRIMITIVES_H

#include "catia4_read/file/element_interface_codes.h"

struct gco_block;

enum {
    CSG_PRIM_CUT_SHORT = CAT_ELEMENT_UNREADABLE,  // the kind-14 sub-record ends before a value
    CSG_PRIM_BAD_VALUES = 1998,                   // an edge of length 0 (no direction)
};

// PRIMSOL kinds of the store.
enum { PSOL_SPHERE = 1, PSOL_PPIPED = 2, PSOL_CYLINDER = 3, PSOL_CONE = 4, PSOL_TORUS = 5, PSOL_ISOL = 15 };

// The kind-14 sub-record of a primitive: DATA byte offset of its header and
// its length in bytes (header included), and with `record` the DATA byte
// offset of the record holding it. 0 or a walk code.
int find_csg_prim_values(int primitive, int *header, int *bytes, int *record = nullptr);

// The values of one kind-14 sub-record (header: its DATA byte offset,
// bytes: its length, header included), read by byte offset from its
// header; a value past its end gives 0 and clears ok.
struct csg_sub14_values {
    int header = 0;
    int bytes = 0;
    bool ok = true;
    double at(int offset);
    void point(int offset, double p[3]);
    int half(int offset);  // a 16-bit big-endian integer
    bool take(int offset, int n, unsigned char *out);
};

// What every primitive reader files: a value's text ("%.16g"), the layer
// of the CSG solid, and the PRIMSOL entry of the kind holding record (usage
// 'n', he_id the solid; the record goes with the entry or is freed with it
// when the store cannot take it: 0 or -1).
void csg_value_text(double value, char text[32]);
int csg_solid_layer(int model, int solid);
int file_csg_primsol(gco_block *store, int kind, void *record, int layer, int solid);

void read_cuboid_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status);
void read_sphere_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status);
void read_cylinder_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status);
void read_cone_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status);
void read_torus_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status);

#endif
