// The transform step of a smart CATIA V4 CSG history: a rotation,
// translation, scale or mirror of the solid built so far, filed as one
// PRIMSOL of kind 29 whose record holds the transform's type, signed copy
// count, scale factor and matrix (three rows of the 3x3 part, then the
// translation), with the primitive's own placement in its feature info.
#ifndef QX_CATIA4_READ_CSG_TRANSFORM_PRIM_H
#define QX_CATIA4_READ_CSG_TRANSFORM_PRIM_H

struct cat_id_map;
struct gco_block;

// Transform types as the record holds them.
enum {
    CSG_XFORM_UNKNOWN = -1,
    CSG_XFORM_ROTATION = 1,
    CSG_XFORM_TRANSLATION = 2,
    CSG_XFORM_SCALE = 3,
    CSG_XFORM_MIRROR = 4,
};

// Statuses besides 0 (a mirror may also give the relimited-edge resolver's,
// the face-surface reader's or the sub-record reader's own).
enum {
    CSG_XFORM_NO_VALUES = 1,  // no sub-record 14, or one too short for the transform
    CSG_XFORM_NO_PLANE = 2,   // a mirror whose element is no plane nor an edge on a planar face
    CSG_XFORM_BAD_TYPE = 3,   // a code no transform type stands for
    CSG_XFORM_NO_SCALE = 4,   // a 3x3 part whose first row has no length
};

// Decodes the transform element (data address): *type (table of
// CSG_XFORM_*), *number (its count) and matrix (twelve doubles: rows of the
// 3x3 part, then the translation; for a mirror its plane's origin, first
// and second axis, translation 0). *status 0 or one of the statuses above;
// the matrix is all zero wherever nothing was read.
void read_transform_prim_cat(int model, int unused, int element, int *type, int *number, double matrix[12],
                             int *status);

// Reads the transform element and files its PRIMSOL (he_id the solid) at
// the store's count. A transform that cannot be read, of an unknown code,
// without scale, or a mirror in no plane writes its error line and fails
// (*status nonzero), filing nothing: the walk drops the solid.
void rd_transform_catia(int model, int solid, int element, const double trasfc[12], const double traspa[12],
                        cat_id_map *ids, gco_block *store, int *status);

#endif
