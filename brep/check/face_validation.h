// The faces of a B-rep solid made acceptable to the facetter and the
// Parasolid writer: double edges off faces on closed surfaces, every face
// through the closed-face split, the new faces put into the solid's shells.
#ifndef QX_BREP_CHECK_FACE_VALIDATION_H
#define QX_BREP_CHECK_FACE_VALIDATION_H

struct gco_block;
struct gco_data;

// 0 when done, or at once when the environment variable QXC_VALIDATE is
// exactly "OFF"; -1 when the store cannot grow, memory runs out or a face
// names an edge beyond the store; else the result of the first face split
// that failed (that face erased, the new faces of earlier splits kept).
int validate_solid_faces_block(gco_block *store, int solid);

// Estimates of the faces and entities the closed-face splits of the solid
// may add: per face, its one-edge loops and how far its u,v curves run
// against the periods of its closed surface. 0, or -1 when the entry is no
// BREPSOL or OPENSOL.
int estimate_closed_face_splits(gco_data *entries, int num_ents, int solid, int *faces, int *entities);

#endif
