// Faces read from CATIA V4 one by one get edges and vertices of their own,
// even where two faces meet: the two edges of a seam only share their 3D
// curve entry. Sewing makes one edge with two faces of each such pair and
// one vertex of every set of vertices lying at the same curve ends, so that
// a skin or volume becomes one connected B-rep.
//
// Entries sewn away keep their slots (nothing is renumbered): their record
// is freed, their entity type becomes 0 and their he_id -24 (edges) or -23
// (vertices).
#ifndef QX_CATIA4_READ_SOLIDS_FACE_SEWING_H
#define QX_CATIA4_READ_SOLIDS_FACE_SEWING_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_data;

// Sews the faces of a skin or volume (face gco ids below 0 are skipped;
// ngco bounds every id met). An edge whose curve no other edge uses stays
// with one face (an open skin). 0; -1 when the faces are no valid solid
// (a curve under more than two edges, an edge already with two faces, a
// vertex that does not match its edges) or memory runs out: the store may
// then be partly sewn and the caller discards the item.
int util_skin_sort(int nfaces, const int32_t *faces, gco_data *entries, int ngco);

// The same over a whole volume, where every curve must be used by exactly
// two edges: a curve under one edge fails, unless the option merge_edges
// is on and a later single-edge curve is the same curve (curves_identical),
// whose edge is then merged with it. An edge sewn away also loses its
// element's gco_ids entry (set to -1). 0 or -1.
int merge_volume_edges(int nfaces, const int32_t *faces, gco_data *entries, int ngco, cat_id_map *gco_ids);

// 1 when the two curve entries hold the same curve: conics of one kind with
// every value within 1e-7, strings with the same sections and points within
// 1e-7, pcurves equal within 0.1 / units_factor; else 0.
int curves_identical(gco_data *entries, int curve_a, int curve_b);

#endif
