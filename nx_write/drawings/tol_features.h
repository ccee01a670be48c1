// What the true GD&T writers share: the NX tolerance feature that already
// covers a set of faces, the zone shape and tolerance-feature type NX
// needs of a face, and, for a record that cannot become true GD&T, its
// toleranced-geometry relations turned into face datums so that the
// dimension writer can still associate it.
#ifndef QX_NX_WRITE_DRAWINGS_TOL_FEATURES_H
#define QX_NX_WRITE_DRAWINGS_TOL_FEATURES_H

#include "platform/nx_ugopen/uf_defs.h"

#include <cstdint>

struct gco_data;

// Tolerance-feature types and zone shapes of NX.
enum {
    TOL_FEATURE_INTERNAL_CYLINDER = 3,
    TOL_FEATURE_EXTERNAL_CYLINDER = 4,
    TOL_FEATURE_INTERNAL_SPHERE = 5,
    TOL_FEATURE_EXTERNAL_SPHERE = 6,
    TOL_FEATURE_PLANE = 8,
    TOL_FEATURE_REVOLVED = 18
};

// Every 1022 relation of the DIMENSION2 that names no datum it has
// already becomes a face datum (picture 0, type 9, dim_point 0), in
// relation order, except on a linear record with exactly two datums; the
// relations are then released in every case. 0 (also for an entry
// without relations), -1 when memory runs out (the relations are kept) or
// the entry is no DIMENSION2.
int add_face_datums_from_relations(gco_data *entries, int id);

// The NX tag of an existing tolerance feature whose faces are exactly the
// NX faces of these GCO ids (in any order), or 0; every NX failure counts
// as no feature.
tag_t find_tol_feature_ug(gco_data *entries, int nids, const int32_t *ids);

// The zone shape and feature type of a FACE from NX's face data, its
// parameter box and its normal at the box's middle: 0, or -1 (logged).
// Faces NX gives no cylinder, sphere, revolved or planar type are asked
// of the store (get_tol_feature_type_gco).
int get_tol_feature_type_ug(gco_data *entries, int face_id, int *zone, int *type);

// The same from the face's store surface: a PSURFACE flat within 1e-4, or
// a PSURFACE or SREVOLUTION that is a cylinder, sphere or torus within
// 1e-4. 0, or -1 when no type was found (zone and type -1).
int get_tol_feature_type_gco(gco_data *entries, int face_id, int *zone, int *type);

#endif
