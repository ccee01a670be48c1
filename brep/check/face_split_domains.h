// A face's outer loop that passes twice through one vertex: two loops
// touching there, to be split into separate domains.
#ifndef QX_BREP_CHECK_FACE_SPLIT_DOMAINS_H
#define QX_BREP_CHECK_FACE_SPLIT_DOMAINS_H

struct gco_data;

// The first vertex that the first loop of the face visits twice where the
// two sub-loops between the visits turn the same way in the surface's
// parameters (or one wraps round a closed surface and the other runs
// against the face): 1 with the edge that starts the second sub-loop, the
// edge that starts the first and the vertex; 0 when there is none; -1 when
// the face's uv curves cannot be built or the surface's closure found. uv
// curves built for the question are freed again.
int find_face_split_domains(gco_data *entries, int num_ents, int face_id, int *edge1, int *edge2, int *vertex);

#endif
