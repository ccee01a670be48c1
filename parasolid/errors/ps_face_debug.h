// A debug print of one store face where a kernel face check found a fault.
#ifndef QX_PARASOLID_ERRORS_PS_FACE_DEBUG_H
#define QX_PARASOLID_ERRORS_PS_FACE_DEBUG_H

struct gco_data;

// Only with the environment variable DEBUG_PRINT_FACE set and face_count
// above 0. For each face of the solid (its face list, in order) whose tag
// tags[face_offset + k] is face_tag: the face's id and the position (metres
// in, model units out), the face and its surface, then per edge of the face
// found in edge_ids (its tag at tags[edge_offset + index]) the EDGE_TOL
// attribute, the kernel tolerance, the offset of the position from the
// edge (or that the closest-point enquiry is not available) and both
// vertices with their tolerances. Lines go to the DEBUG level, enquiry
// failures to the error level; nothing is changed and nothing fails.
void print_ps_face_debug_info(int face_tag, const double position[3], gco_data *entries, int solid_id, const int *tags,
                              int face_offset, int face_count, int edge_offset, int edge_count, const int *edge_ids);

#endif
