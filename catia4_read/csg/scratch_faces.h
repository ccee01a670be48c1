// Scratch faces of the feature readers of CATIA V4 CSG histories: faces
// and surfaces read into store entries beyond the model's count only to be
// examined (their edges matched against a feature's picks), then released
// before the examining routine returns. The entries lie past num_ents, so
// nothing the model holds names them, and they are read with a copy of the
// id map, so that the model's own map never names a released entry.
#ifndef QX_CATIA4_READ_CSG_SCRATCH_FACES_H
#define QX_CATIA4_READ_CSG_SCRATCH_FACES_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct face;

// The scratch area of one examining routine: the id map its reads set (a
// heap copy of the model's) and the next free scratch entry.
struct scratch_faces {
    cat_id_map *ids;
    int position;
};

// Opens an area at the store's count with a copy of the id map (a model with
// no element address has none). 0, or -1 when the copy cannot be allocated.
int open_scratch_faces_cat(const gco_block *store, const cat_id_map *ids, scratch_faces *s);

// Releases every scratch entry from the store's count to s->position (the
// records freed, the entries left free) and the area's id map.
void release_scratch_faces_cat(gco_block *store, scratch_faces *s);

// Reads the face or surface element (data address) at the scratch position
// *position, advancing it, with the id map ids (the area's). A face: its
// record, *surface_id its surface's entry. A face the map already names
// (read by the model or earlier into this area) is answered as it stands,
// not read again. A surface: null, *surface_id its entry. Any other kind:
// null, status 0. *status the element's information status or the face
// reader's, with a null result; the store grows by 2500 entries whenever
// fewer than 500 are free beyond the scratch position ("ERROR  : unable to
// extend storage - no memory" when it cannot).
face *read_scratch_face_cat(int model, int element, gco_block *store, cat_id_map *ids, int *position, int *surface_id,
                            int *status);

// Drops the entries from first on: their records released, the id map
// entries that named them reset, the count set back to first. A reader
// that maps an element to an entry gives the entry that element as its
// he_id, so the dropped entries name every map entry to reset (the work
// stays linear in what is dropped, however large the model).
void drop_gco_entries_from(gco_block *store, int first, cat_id_map *ids);

#endif
