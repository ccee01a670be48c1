// Isolated (facetted) solids of a CATIA V4 model: polyhedra of points,
// facets with normals and facet loops, read into facetted solid records
// (FCETSOL), one per body; the isolate primitive of a CSG history adds a
// primitive solid placed by its two transforms.
#ifndef QX_CATIA4_READ_SOLIDS_ISOL_READER_H
#define QX_CATIA4_READ_SOLIDS_ISOL_READER_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;

// Reads the isolated solid jent into the store, one FCETSOL per body. 0;
// the element-information error; -1 (reported) when its data is invalid or
// a record cannot be made. Bodies read before a failure stay.
int RD_isol_CATIA(int model, int jent, cat_id_map *gco_ids, gco_block *store);

// The isolate primitive of CSG solid csg: nbodies bodies of isolated solid
// isol, each an FCETSOL (usage 'g') moved by transform b then a, followed
// by a PRIMSOL of kind Isol naming it. *ier 0, the element-information
// error, or -1.
void RD_isol_prim_CATIA(int model, int csg, int isol, int nbodies, const double a[12], const double b[12],
                        cat_id_map *gco_ids, gco_block *store, int *ier);

// Body n (from 1) of a multi-body isolated solid: its size in double words,
// and its data in the facetted layout. *ier 0, 1889 invalid, 4002 no such
// body, or a chain error (1991, 1992, 1999).
void get_isol_body_size_catia(int solid, int body, int *size, int *ier);
void read_isol_body_catia(int solid, int body, int *size, double *buffer, int *ier);

#endif
