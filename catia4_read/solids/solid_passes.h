// The exact-solid and volume passes of the CATIA V4 reader: every body of
// a selected exact solid (a solide) becomes one B-rep solid through the
// volume reader, then the volume elements no solide claimed are read the
// same way. Both fall back to reading a failed body face by face, and
// decorate what they built with identifier, colour, visibility and mass
// properties.
#ifndef QX_CATIA4_READ_SOLIDS_SOLID_PASSES_H
#define QX_CATIA4_READ_SOLIDS_SOLID_PASSES_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;

// The exact solids of the current workspace. 0, or -1 when the bodies of a
// solid cannot be counted. draft_count and draft_ids are the reader's views,
// passed on to the store's growth.
int read_solide_gco(int model, cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids);
// The volume elements not read yet. 0, or -2 when the element search fails.
int read_vol_gco(int model, cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids);
// Marks the faces, their surfaces and their edges' curves of a solid that is
// not read as an exact solid as claimed (gco_ids 0). 0.
int set_nosolide_gco(int model, int solid, cat_id_map *gco_ids);

// The bodies of an exact solid: the volume companions its link element
// points to. *count -1 on a malformed solid (*ier 1997 a short entry, 1996
// no link element).
void count_solide_bodies_catia(int solid, int *count, int *ier);
// Fills bodies (room for the count above) and *count; -1 as above.
void get_solide_bodies_catia(int solid, int *count, int *bodies, int *ier);

// The volume element a mode-2 solide was written from (its body element
// points to it), 0 when there is none.
int solide_source_volume(int solid);

// Reads each face of a volume as a one-face open solid. 0; -1 the
// reference list fails; -19 a face without element information; -20 a
// member that is not a face.
int RD_volume_faces_CATIA(int model, int jvol, cat_id_map *gco_ids, gco_block *store);

// Element-interface routines of the CSG history reader: extracting a
// volume of a solid does nothing when a file is read; listing the child
// primitives of a solid surface only clears the error.
void cat_noop4(int *model, int *solid, int *index, int *volume);
void cat_clear_ier2(int *model, int *element, int *kind, int *count, int *ier);

#endif
