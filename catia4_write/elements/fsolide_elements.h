// Facetted solide elements: a store facetted solid as a CATIA V4 solide
// ("*SOL") whose shape is a polyhedron: the packed facetted-solid buffer
// (host order) and the solide and polyhedral elements made from it. Facets
// are grouped into faces by their colours; edges are numbered and shared
// between facets in 16-bit fields, which limits a solid to 32767 edges.
#ifndef QX_CATIA4_WRITE_ELEMENTS_FSOLIDE_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_FSOLIDE_ELEMENTS_H

#include "catia4_write/file/write_state.h"

#include <vector>

struct fsol;

enum { CAT_FSOL_EDGE_LIMIT = 32767, CAT_FSOL_TOO_MANY_EDGES = 0x8000 };

// Size in bytes of the packed buffer of a facetted solid.
void get_fsol_buffer_size(const fsol *rd, int *size);
// Packs the solid into buffer (get_fsol_buffer_size bytes): header, points,
// facets with vertex numbers from 1; a facet starting a face group (the
// first, and with facet colours on every one whose colour byte is below
// 128) has a negative loop count. The record is not changed.
void pack_fsol_buffer(const fsol *rd, unsigned char *buffer);

// The solide and its polyhedral element from a packed buffer: solide, the
// solide element. ier: 0; 0x8000 more than 32767 edges (nothing written);
// 1, 3 memory; 4 work-file write; or the chain status.
void cat_create_fsolide(cat_write_state *ws, int *model, unsigned char *buffer, int *solide, int *ier);

// The colour half-word of a facet's colour byte b (32767 + c, c = b, or
// 256 - b above 128), as the polyhedral record holds it.
int cat_fsol_colour_word(int b);

#endif
