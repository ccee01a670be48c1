// Drafts of CATIA V4 smart solids: a draft gives faces of the solid an
// angle about a neutral element (a plane, or the supporting plane of a
// picked face) along a draft direction. It becomes a PRIMSOL of kind 24
// (pdrft) whose feature_info holds the neutral plane's origin (first
// vector), the direction (second vector) and the drafted faces.
#ifndef QX_CATIA4_READ_CSG_DRAFT_PRIM_H
#define QX_CATIA4_READ_CSG_DRAFT_PRIM_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;

enum { CSG_KIND_DRAFT = 27 };

// The draft element's sub-record 14: the two 16-bit values at bytes 16 and
// 18, the direction (bytes 40-63) and the angle (80-87), and its neutral
// element (data address): INDEX pointer 1, or for a relimited edge the
// supporting surface of its first face ("WARNING: Draft neutral entity not
// plane" when it is no plane). *status 0; 1 without sub-record 14; the
// relimited edge's failure.
void read_draft_prim_cat(int model, int draft, int *neutral, int *v1, int *v2, double *angle, double direction[3],
                         int *status);

// The neutral plane's origin of the element (data address; a plane, or a
// relimited edge on a planar face) into the first vector of the PRIMSOL
// entry's feature_info. *status 0; the type, surface or description
// reading's failure; -1 when the element gives no plane.
void read_feature_position_cat(int model, int element, gco_block *store, int entry, int *status);

// The supporting surface (data address) of the first face the relimited
// edge element (data address) resolves to; *count 1; *kind 10 for a plane,
// 5 for any other surface. *status 0; 1 no relimited edge; 2 no face.
void eval_functional_surface_cat(int model, int element, int *surface, int *count, int *kind, int *status);

// Reads the draft (data address) of the solid into a PRIMSOL at the old
// count (*gco). *status 0, or the failing step's with its line: no entry
// when the values cannot be read; the entry stays when the position or the
// faces fail (-10 when no pick found a face).
void rd_draft_catia(int model, int solid, int draft, const void *trasfc, const void *traspa, cat_id_map *ids,
                    gco_block *store, int *gco, int *status);

#endif
