// The face curve list with the built-in tolerance: the u,v curve of every
// entry of every loop of a face, rebuilt from the 3D geometry.
#ifndef QX_BREP_CHECK_FACE_CURVELIST_H
#define QX_BREP_CHECK_FACE_CURVELIST_H

struct gco_data;

// make_face_curvelist_tol at 5e-5 with its error lines written, every id
// checked against the store's entry count num_ents. 0, or -1 when a curve
// failed or the face was marked failed already.
int make_face_curvelist(gco_data *entries, int num_ents, int face);

#endif
