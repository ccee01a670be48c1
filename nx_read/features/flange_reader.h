// Stitching a face read on its own (a flange's attachment face) onto the
// open edges of the faces read before it (RD_flange_feature_UG in
// feature_readers.h uses them).
#ifndef QX_NX_READ_FEATURES_FLANGE_READER_H
#define QX_NX_READ_FEATURES_FLANGE_READER_H

struct gco_data;

// 1 when the end vertices of edges a and b lie within 1e-6 (model units,
// each coordinate) of each other, in the same or the reversed order; else 0.
int edges_share_end_points(const gco_data *entries, int a, int b);

// The first face from `attached` on (the entries up to *next_gco_id) takes
// the open edges of the entries from `base` to `attached` - 1 in place of
// its own, which are erased (he_id -1), and its dirn is negated; without a
// one-to-one match its first loop becomes the base's open edges chained.
// Vertices lose the erased edges. 0, or -1 when no face with edges is found.
int reedge_attached_face(gco_data *entries, int *next_gco_id, int base, int attached);

#endif
