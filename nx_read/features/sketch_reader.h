// NX sketches as SKETCH entries: the sketch plane, the sweep primitives
// made from it, its curves and points, its dimensions with their
// expressions and its geometric constraints.
#ifndef QX_NX_READ_FEATURES_SKETCH_READER_H
#define QX_NX_READ_FEATURES_SKETCH_READER_H

#include "platform/nx_ugopen/uf_defs.h"

#include <vector>

struct gco_block;
struct gco_data;

// Every sketch of the displayed part (occurrences only when dittos are
// exploded), each into a SKETCH entry at *next_gco_id with its name as
// TAG. The status of the last cycle step (0 at the end of the cycle or
// without a displayed part).
int RD_sketches_UG(gco_block *store, int *next_gco_id);

// One sketch: its entry is reserved at *next_gco_id, its geometry,
// dimensions and constraints follow, and the record goes into the
// reserved entry; `name` (UF_OBJ_NAME_BUFSIZE) receives its name. 0, or
// the failure, after which *next_gco_id is back at the reserved entry and
// every entry made for the sketch is given back. The caller writes the
// sketch entry's header after a 0.
int RD_sketch_UG(gco_block *store, int *next_gco_id, tag_t sketch, char *name);

// The GCO ids of the linear, rotational and guided sweeps below
// next_gco_id made from the sketch's features. The status of the last NX
// call.
int RD_sketch_features_UG(gco_block *store, int next_gco_id, tag_t sketch, std::vector<int> *ids);
// The sketch's geometry in NX's order with one GCO id each (-1 for an
// object not carried); objects already in the store are referred to.
int RD_sketch_geometry_UG(gco_block *store, int *next_gco_id, tag_t sketch, std::vector<tag_t> *tags,
                          std::vector<int> *ids);
// The dimensions read (their DIMENSION2 ids) and their expressions' tags;
// a dimension whose reader fails is left out. The result of the last
// dimension read, or the failed enquiry's status.
int RD_sketch_dimensions_UG(gco_block *store, int *next_gco_id, tag_t sketch, const std::vector<tag_t> &geom_tags,
                            const std::vector<int> &geom_ids, std::vector<int> *ids, std::vector<tag_t> *expressions);
// The EXPRESSION entry below next_gco_id of each tag, -1 for one not in
// the store. 0.
int RD_sketch_expressions_UG(gco_block *store, int next_gco_id, const std::vector<tag_t> &expressions,
                             std::vector<int> *ids);
// The constraints read (their CONSTRAINT ids); as the dimensions.
int RD_sketch_constraints_UG(gco_block *store, int *next_gco_id, tag_t sketch, const std::vector<tag_t> &geom_tags,
                             const std::vector<int> &geom_ids, std::vector<int> *ids);

// Reads a line, arc, conic or spline into the entry's record and gives its
// store type; -1 (with an error line) for another kind.
int RD_curve_by_type_UG(tag_t curve, gco_data *entry, int *gco_type);

#endif
