// The last step of reading a CATIA V4 face: the face record with its loops
// checked and oriented, an edge record in each edge entry, and one vertex
// per edge, reconciled with the curves that meet at it.
#ifndef QX_CATIA4_READ_SOLIDS_FACE_ASSEMBLY_H
#define QX_CATIA4_READ_SOLIDS_FACE_ASSEMBLY_H

#include <cstddef>
#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct face;
struct gco_data;

// desc: the face's description words (desc_bytes bytes), beginning with its
// loop table of 16-bit big-endian words: the number of loops, then the edge
// count of each loop, outer loop first. edge_ids: the gco ids of the edge
// entries in reading order (nedge_ids of them, as many as the table
// counts); each holds its u,v curve with its links. The face takes slot
// *ngco and its vertices the slots after it, all below capacity; *ngco
// ends behind the last vertex. gco_ids maps element numbers to gco ids
// (entry 0 holds minus its size). 0, or -1 after the error lines with the
// edge entries left without records and their map entries -1.
int build_catia_face(const unsigned char *desc, size_t desc_bytes, int *ngco, int layer, int solid_id,
                     const int32_t *edge_ids, int nedge_ids, gco_data *entries, int capacity, cat_id_map *gco_ids);

// An edge record in each of the face's edge entries that has a 3D curve
// (the face in slot face_slot, the vertices still open); an entry without
// one leaves the face's lists as a degenerate edge. 0, or -1 when a record
// cannot be allocated.
int create_face_edges(int count, face *f, int face_slot, gco_data *entries);

#endif
