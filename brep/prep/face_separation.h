// A solid taken apart into one-face open solids, each with private copies
// of its surface, edge curves, edges and vertices, for the writers that
// make kernel bodies face by face.
#ifndef QX_BREP_PREP_FACE_SEPARATION_H
#define QX_BREP_PREP_FACE_SEPARATION_H

struct gco_data;

// Every face of the BREPSOL or OPENSOL (shell by shell; erased faces, faces
// without loops and faces that fail check_face_edge_links left out) as an
// open solid in a new entry array (*out, the caller's; free it as a store's
// array): per face the open solid (he_id of the face), the face, its
// surface, its edge curves, its edges and its vertices, in that order, the
// references renumbered. The input is not changed. 0; -1 when the entry is
// no solid (nothing made) or a copy failed (the faces made so far are
// handed out, the rest of that shell is left out).
int separate_brep_faces(gco_data *entries, int solid_id, gco_data **out, int *count);

// The face's loops checked: every edge an EDGE linked back to the face,
// with two valid vertices that list it, each starting where the one before
// it in the loop ends. Every fault is reported. 0 (also for a face without
// loops), -1 when the entry is no face or a fault was found.
int check_face_edge_links(gco_data *entries, int face_id);

#endif
