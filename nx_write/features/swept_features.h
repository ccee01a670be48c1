// The swept primitives of a CSG solid inside this room: the NX faces that
// stand for a primitive's parent faces, the limits and trim objects of a
// prism, and the builders of extrusions, revolutions, sweeps along guides,
// tubes, thickened sheets and pyramids.
#ifndef QX_NX_WRITE_FEATURES_SWEPT_FEATURES_H
#define QX_NX_WRITE_FEATURES_SWEPT_FEATURES_H

#include "nx_write/features/csg_writer.h"

#include <vector>

struct cont_def;

// The faces of the bodies nearest (by box centre) to the store faces that
// the primitive's feature information names (its first face list, else its
// second): *face_lists one NX list per body (heap array; the caller deletes
// each list and frees the array). *match_status 0 every face found, 1 a
// face farther than 10 mm from its store face, 2 fewer faces than distinct
// store faces, 3 faces on more than one body. With feat_diags the store
// faces are also written into the part as named sheets and points. The
// last NX status, 0 on success.
int find_feature_faces_ug(gco_data *entries, int num_ents, int prim_id, int n_bodies, const tag_t *bodies,
                          int *match_status, uf_list_p_t **face_lists);

// The two trim objects (NULL_TAG for none), trim directions (+1 keep the
// side the object's normal points to, -1 the other) and limits (signed
// distances along the sweep direction from the contour's start, model
// units) of the prism entry prism_id: from its limiting elements when its
// limit planes are parallel to the contour, else from its tilted limit
// planes. 0, or the first failing NX status.
int analyse_prism_trims_ug(gco_data *entries, int num_ents, int prism_id, tag_t trims[2], int dirs[2],
                           double limits[2]);
int create_limit_planes_ug(gco_data *entries, int num_ents, int prism_id, tag_t trims[2], int dirs[2],
                           double limits[2]);

// The start of the first curve of the contour's first domain (model
// units), the point a prism's limits are measured from: 0, or -1 when the
// contour has no curve or its ends cannot be asked.
int prism_contour_start(gco_data *entries, const cont_def *contour, double A[3]);

// The features, and a body a feature made alone, deleted; each failure
// checked with `context` (extruded_revolved.cpp).
void delete_features(const std::vector<tag_t> &features, const char *context);

#endif
