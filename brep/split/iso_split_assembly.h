// The faces on either side of an iso-parameter line, made from a face
// whose edges were cut along it: each edge use sorted to a side, the uses
// linked into loops, each loop closed by boundary edges along the line
// (one edge shared by the faces on both sides), every face on its own copy
// of the surface trimmed to its side, inner loops handed to the face that
// surrounds them. The first face keeps the input face's id.
//
// Direction 1 splits along u = iso, 2 along v = iso. Side 1 is the side of
// smaller parameter, side 2 the other.
#ifndef QX_BREP_SPLIT_ISO_SPLIT_ASSEMBLY_H
#define QX_BREP_SPLIT_ISO_SPLIT_ASSEMBLY_H

struct gco_block;
struct pcurve;

// The side (1 or 2) of a uv curve whose control polygon keeps to one side
// of the line within tol; *on_line 1 when it lies wholly on the line (its
// side then by the way it runs along it). 0, or -1 for a missing curve or
// a polygon that reaches across the line.
int classify_split_edge_side(const pcurve *pc, int direction, double iso, double tol, int *side, int *on_line);

// The face split along the line into faces; the number made besides the
// first in *extra_count and their ids in a heap list *extra_ids the caller
// frees (null when none). 0 with the face unchanged when no loop crosses
// the line; -1 with a message and the store as it was on any failure.
int assemble_iso_split_faces(gco_block *store, int face_id, int direction, double iso, double tol, int *extra_count,
                             int **extra_ids);

#endif
