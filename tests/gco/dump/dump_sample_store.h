// Small stores holding one entity of each record kind, with fixed values,
// for the dump file's golden files.
#ifndef QX_TESTS_GCO_DUMP_SAMPLE_STORE_H
#define QX_TESTS_GCO_DUMP_SAMPLE_STORE_H

#include "gco/store/store.h"

// Appends one entry of `type` with he_id = its id + 100, holding `record`.
int add_sample_entry(gco_block *store, int type, void *record);

// Fills an empty store with the sample entities; 0, or -1 when one of them
// could not be made.
int make_geometry_sample_store(gco_block *store);

// Fills an empty store with one record of each solid, feature-history and
// material family: a facetted solid of each kind, primitive solids (a
// cylinder, a linear sweep of a profile of two loops, a hole, a shell with
// two face thicknesses, a variable fillet, a plane and a volume), a CSG
// tree, point constraints, a constraint, a sketch, an expression and a
// material. 0, or -1 when one of them could not be made.
int make_solid_sample_store(gco_block *store);

// Fills an empty store with every drafting kind: a design, a drawing,
// views with and without parameters, an axis system, a detail, a group,
// dittos of a detail and of none, a dimension with every piece (dual
// format, UTF-8 sub-text, frames, scores, symbols, datums), a
// cross-hatching, a 3D view, then entries without records of the kinds
// whose writers write a form of their own for that. 0, or -1.
int make_drafting_sample_store(gco_block *store);

// Fills an empty store with one primitive solid of every kind 1 to 31, each
// with its kind's defaults and a feature info of two faces, one of a kind
// past the last, and a plane. 0, or -1.
int make_primitive_sample_store(gco_block *store);

#endif
