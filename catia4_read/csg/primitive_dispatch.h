// The primitive dispatch of the CSG history walk: one primitive named by a
// step of a CATIA V4 CSG solid's history read by the reader of its kind,
// with its two transforms (trasfc, the primitive's own, from its
// sub-record 2; traspa, the parent's, the inverse of its sub-record 34),
// then the entry standing for it given the primitive's TAG and COLOUR.
#ifndef QX_CATIA4_READ_CSG_PRIMITIVE_DISPATCH_H
#define QX_CATIA4_READ_CSG_PRIMITIVE_DISPATCH_H

struct cat_id_map;
struct gco_block;

// Primitive kinds the dispatch names (the feature kinds are named in their
// readers' headers). Every kind of its table has a reader; a kind outside
// the table is unsupported.
enum {
    CSG_KIND_ISOLATE = 0,
    CSG_KIND_SPLIT_PLANE = 1,
    CSG_KIND_CUBOID = 9,
    CSG_KIND_SPHERE = 16,
    CSG_KIND_CYLINDER = 17,
    CSG_KIND_CONE = 18,
    CSG_KIND_TORUS = 19,
    CSG_KIND_SWEEP = 23,
    CSG_KIND_PRISM = 24,
    CSG_KIND_PYRAMID = 25,
    CSG_KIND_TRANSFORM = 35,
    CSG_KIND_IMPORT = 36,
    CSG_KIND_LIMIT_TRIM = 44,
    CSG_KIND_PIPE = 32,
    CSG_KIND_VASE = 40,
    CSG_KIND_VOLUME = 48,
    CSG_KIND_SPLIT_SURFACE = 49,
    CSG_KIND_PLANAR_FACE = 50,
    CSG_KIND_OFFSET = 51,
    CSG_KIND_PROJECT = 52,
    CSG_KIND_CLOSE = 53,
    CSG_KIND_MACRO = 100,
};

// The kind's name in the dispatch's messages ("parallelepiped", "cyl" is
// its debug word only); "unknown" for a kind it does not know.
const char *csg_primitive_name(int kind);

// Whether the solid converter rebuilds the feature primitives of this kind
// (those the dispatch reads only with `smart`): a history that uses one is
// read as under `smart` without the word, so that its solid reaches NX.
bool csg_kind_converted_without_smart(int kind);
// While on (the walk of one such history), the dispatch reads the kinds the
// converter rebuilds without `smart`. Answers the former setting.
int set_csg_feature_read(int on);

// detail and entmask_copy are handed on to the readers that need them.
// *count is the store's entry count (kept equal to store->num_ents). In:
// *gco_id the GCO id read last in the solid; out: the id standing for the
// primitive, or 0. *kind the primitive's kind; *status 0 on success.
void read_csg_primitive_catia(int model, int solid, int primitive, int detail, const int *entmask_copy, cat_id_map *ids,
                              gco_block *store, int *count, int *kind, int *gco_id, int *status);

#endif
