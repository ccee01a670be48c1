// The kernel edges of a new one-face sheet matched to the store edges of
// the face they came from, so that the store edges' attributes reach them.
#ifndef QX_PARASOLID_READ_PS_EDGE_MATCHING_H
#define QX_PARASOLID_READ_PS_EDGE_MATCHING_H

struct gco_data;

// Each kernel edge of the face is read back into a scratch store and
// matched (by curve points, then by vertices); the face's attributes go
// onto the kernel face and each matched store edge's onto its kernel edge.
// With the option no_match nothing is matched and the edges get none.
// Nothing here fails the face.
void match_ps_face_edges(gco_data *entries, int face_id, int face_tag);

// The store edge of the face whose curve holds the scratch curve's start,
// middle and end within 0.00254 / units_factor (the last such use in the
// face's order), else the first whose ends alone do (either way round). 0
// with *edge_id, or -1 with *edge_id -1.
int match_edge_by_curve_points(gco_data *entries, int face_id, gco_data *scratch, int curve_id, int *edge_id);

// The first store edge of the face whose curve's ends lie within 0.0254 /
// units_factor of the scratch edge's two vertices (either way round). 0
// with *edge_id, or -1 with *edge_id -1.
int match_edge_by_vertices(gco_data *entries, int face_id, gco_data *scratch, int scratch_edge, int *edge_id);

#endif
