// Whether a face runs against its surface, measured from its loops in the
// surface's parameters.
#ifndef QX_BREP_CHECK_FACE_ORIENTATION_H
#define QX_BREP_CHECK_FACE_ORIENTATION_H

struct gco_data;

// *measure: the signed u,v area sum of the face's first (outer) loop
// (calc_pcurve_2d_area, mode 1, over its curves): negative for a loop
// running anticlockwise with u across and v up, positive when the face is
// reversed against its surface. 0, or -1 when the entry is no face or a
// curve of that loop is missing or cannot be evaluated.
int check_face_orientation(gco_data *entries, int num_ents, int face_id, double *measure);

#endif
