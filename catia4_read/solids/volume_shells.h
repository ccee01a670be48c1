// The faces of a sewn CATIA V4 volume grouped into shells (faces reached
// from one another across shared edges), and the faces of each shell given
// directions that agree across every edge.
#ifndef QX_CATIA4_READ_SOLIDS_VOLUME_SHELLS_H
#define QX_CATIA4_READ_SOLIDS_VOLUME_SHELLS_H

#include <cstdint>

struct gco_data;

// Groups the faces into shells by their shared edges and propagates the
// face directions through each. *counts (heap, *nshells long, the caller
// frees it) gets the number of faces of each shell. The face list must
// already hold the shells one after the other; an interleaved list, a
// neighbour outside the list or a failed propagation gives -1 (and no
// counts). 0 on success.
int split_volume_shells(int nfaces, const int32_t *faces, gco_data *entries, int ngco, int *nshells, int32_t **counts);

// Walks the shell breadth-first from first_face, whose dirn stays, and sets
// every other face's dirn so that each shared edge is used in opposite
// senses by its two faces. 0; -1 on a face id outside the store, an edge a
// neighbour does not list, or two paths that disagree on a face (only a
// warning at debug level 100, when the walk goes on).
int propagate_face_directions(int nfaces, int first_face, gco_data *entries, int ngco);

#endif
